#pragma once

#include "platform/camera.h"

#include <QPointer>

#include <memory>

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
    void capture() override;
    void captureToFile() override;
    void close() override;

private:
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    std::unique_ptr<QImageCapture> m_capture;
    QPointer<QVideoWidget> m_view;
};

} // namespace widgets
