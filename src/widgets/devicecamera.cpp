/*
 * Runs at most one camera session at a time: open() builds the session with its camera, its
 * capture and, given a host, a view, and close() takes it all down. open() begins with close(), so
 * opening again replaces the session. Pictures and failures come back as signals, since the
 * capture methods only ask for a picture. The m_starting timer runs from open() until the capture
 * reports ready, something fails or close() is called. fail() stops that timer and reports, but
 * leaves the session standing.
 */
#include "widgets/devicecamera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <cstdlib>

namespace widgets {

namespace {

// The format closest to the wanted width that runs at 25 frames a second.
QCameraFormat closestFormat(const QCameraDevice& device, QSize captureSize) {
    // Stays null when no format covers 25 frames a second; open() then leaves the camera's own
    // format alone. Only widths are compared, and of two equally near the first listed wins: for
    // 1920 wanted, 1280 and 2560 both miss by 640.
    QCameraFormat best;
    for (const QCameraFormat& format : device.videoFormats()) {
        const bool fits = format.minFrameRate() <= 25 && format.maxFrameRate() >= 25;
        if (fits && (best.isNull() || std::abs(format.resolution().width() - captureSize.width()) <
                                          std::abs(best.resolution().width() - captureSize.width())))
            best = format;
    }
    return best;
}

} // namespace

DeviceCamera::DeviceCamera(QObject* parent) : platform::Camera(parent) {
    m_starting.setSingleShot(true);
    m_starting.setInterval(startLimitMs);
    connect(&m_starting, &QTimer::timeout, this, [this] { fail(QStringLiteral("The camera did not start")); });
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
    m_session = new QMediaCaptureSession(this);
    m_camera = new QCamera(device, m_session);
    m_capture = new QImageCapture(m_session);
    m_capture->setQuality(QImageCapture::VeryHighQuality);
    m_capture->setResolution(captureSize);
    if (const QCameraFormat format = closestFormat(device, captureSize); !format.isNull())
        m_camera->setCameraFormat(format);
    m_session->setCamera(m_camera);
    m_session->setImageCapture(m_capture);
    connect(m_capture, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
        // Going unready later does not restart the timer, so the limit covers the start alone.
        if (ready)
            m_starting.stop();
        Q_EMIT readyChanged(ready);
    });
    connect(m_capture, &QImageCapture::imageCaptured, this,
            [this](int, const QImage& picture) { Q_EMIT captured(picture); });
    connect(m_capture, &QImageCapture::imageSaved, this, [this](int, const QString& path) { Q_EMIT saved(path); });
    connect(m_capture, &QImageCapture::errorOccurred, this,
            [this](int, QImageCapture::Error, const QString& why) { fail(why); });
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& why) {
        if (error != QCamera::NoError)
            fail(why);
    });
    if (host) {
        m_view = new QVideoWidget(host);
        m_view->setObjectName(QStringLiteral("videoView"));
        m_view->setAspectRatioMode(Qt::KeepAspectRatio);
        // A host used before already has its layout, and a widget can hold only one.
        if (!host->layout())
            new QVBoxLayout(host);
        host->layout()->setContentsMargins(0, 0, 0, 0);
        host->layout()->addWidget(m_view);
        m_session->setVideoOutput(m_view);
    }
    // Started before the camera, so that a ready or error report raised inside start() finds the
    // timer running and can stop it.
    m_starting.start();
    m_camera->start();
    return true;
}

bool DeviceCamera::isReady() const {
    return m_capture && m_capture->isReadyForCapture();
}

void DeviceCamera::capture() {
    if (!isReady())
        return fail(QStringLiteral("The camera is not ready"));
    m_capture->capture();
}

void DeviceCamera::captureToFile() {
    if (!isReady())
        return fail(QStringLiteral("The camera is not ready"));
    m_capture->captureToFile();
}

void DeviceCamera::fail(const QString& why) {
    m_starting.stop();
    Q_EMIT failed(why);
}

void DeviceCamera::close() {
    m_starting.stop();
    if (m_camera) {
        // Cut off before stop(), so that what stopping raises is not reported to the listeners.
        disconnect(m_camera, nullptr, this, nullptr);
        m_camera->stop();
    }
    if (m_capture)
        disconnect(m_capture, nullptr, this, nullptr);
    if (m_session) {
        m_session->setVideoOutput(nullptr);
        m_session->deleteLater();
    }
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
    }
    // deleteLater() leaves the objects alive until the event loop runs, so the pointers are
    // cleared by hand: isReady() turns false at once and open() can fill them again.
    m_session.clear();
    m_camera.clear();
    m_capture.clear();
    m_view.clear();
}

} // namespace widgets
