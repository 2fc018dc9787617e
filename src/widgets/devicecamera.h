#pragma once

#include "platform/camera.h"

#include <QPointer>
#include <QTimer>

class QCamera;
class QImageCapture;
class QMediaCaptureSession;
class QVideoWidget;

namespace widgets {

// The system's default camera through Qt Multimedia: a live view in the host the tab gives it and
// still pictures captured at full quality. Made once; the camera runs only while the view is open.
class DeviceCamera : public platform::Camera {
    Q_OBJECT
public:
    explicit DeviceCamera(QObject* parent = nullptr);
    ~DeviceCamera() override;

    bool available() const override;
    bool open(QWidget* host, QSize captureSize) override;
    bool isReady() const override;
    void capture() override;
    void captureToFile() override;
    void close() override;

    // How long a camera may take to become ready before it counts as failed.
    static constexpr int startLimitMs = 15000;

private:
    void fail(const QString& why);

    // The session owns the camera and the capture; all three go together, later, since a failure is
    // often reported from inside one of them.
    QPointer<QMediaCaptureSession> m_session;
    QPointer<QCamera> m_camera;
    QPointer<QImageCapture> m_capture;
    QPointer<QVideoWidget> m_view;
    QTimer m_starting;
};

} // namespace widgets
