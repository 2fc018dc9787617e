#include "widgets/devicecamera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace widgets {

DeviceCamera::DeviceCamera(QObject* parent) : platform::Camera(parent) {
}

DeviceCamera::~DeviceCamera() {
    close();
}

bool DeviceCamera::available() const {
    return !QMediaDevices::defaultVideoInput().isNull();
}

bool DeviceCamera::open(QWidget* host, QSize captureSize) {
    close();
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return false;
    m_session = std::make_unique<QMediaCaptureSession>();
    m_camera = std::make_unique<QCamera>(device);
    m_capture = std::make_unique<QImageCapture>();
    m_capture->setQuality(QImageCapture::VeryHighQuality);
    m_capture->setResolution(captureSize);
    // The format closest to the wanted size at 25 frames a second.
    QCameraFormat best;
    for (const QCameraFormat& format : device.videoFormats()) {
        const bool fits = format.minFrameRate() <= 25 && format.maxFrameRate() >= 25;
        if (fits && (best.isNull() || std::abs(format.resolution().width() - captureSize.width()) <
                                          std::abs(best.resolution().width() - captureSize.width())))
            best = format;
    }
    if (!best.isNull())
        m_camera->setCameraFormat(best);
    m_session->setCamera(m_camera.get());
    m_session->setImageCapture(m_capture.get());
    connect(m_capture.get(), &QImageCapture::imageCaptured, this,
            [this](int, const QImage& picture) { Q_EMIT captured(picture); });
    connect(m_capture.get(), &QImageCapture::imageSaved, this,
            [this](int, const QString& path) { Q_EMIT saved(path); });
    connect(m_capture.get(), &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& why) { Q_EMIT failed(why); });
    connect(m_camera.get(), &QCamera::errorOccurred, this,
            [this](QCamera::Error, const QString& why) { Q_EMIT failed(why); });
    if (host) {
        m_view = new QVideoWidget(host);
        m_view->setObjectName(QStringLiteral("videoView"));
        m_view->setAspectRatioMode(Qt::KeepAspectRatio);
        if (!host->layout())
            new QVBoxLayout(host);
        host->layout()->setContentsMargins(0, 0, 0, 0);
        host->layout()->addWidget(m_view);
        m_session->setVideoOutput(m_view);
    }
    m_camera->start();
    return true;
}

void DeviceCamera::capture() {
    if (!m_capture || !m_capture->isReadyForCapture()) {
        Q_EMIT failed(QStringLiteral("The camera is not ready"));
        return;
    }
    m_capture->capture();
}

void DeviceCamera::captureToFile() {
    if (!m_capture || !m_capture->isReadyForCapture()) {
        Q_EMIT failed(QStringLiteral("The camera is not ready"));
        return;
    }
    m_capture->captureToFile();
}

void DeviceCamera::close() {
    if (m_camera)
        m_camera->stop();
    delete m_view;
    m_capture.reset();
    m_camera.reset();
    m_session.reset();
}

} // namespace widgets
