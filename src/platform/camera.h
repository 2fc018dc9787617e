#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

class QWidget;

namespace platform {

// The device's camera as the Documents tab uses it: a live view inside a screen and still pictures
// taken from it. The client makes one at start and tests put their own in its place.
class Camera : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the device has a camera at all.
    virtual bool available() const = 0;
    // Shows the live view filling host, capturing pictures of the given size; false when no camera
    // can be started.
    virtual bool open(QWidget* host, QSize captureSize) = 0;
    // Takes a still picture; captured or failed follows.
    virtual void capture() = 0;
    // Takes a still picture into a file of the camera's own naming among the user's pictures; saved or
    // failed follows.
    virtual void captureToFile() = 0;
    // Removes the live view and lets the camera go.
    virtual void close() = 0;

Q_SIGNALS:
    void captured(const QImage& picture);
    void saved(const QString& path);
    void failed(const QString& why);
};

} // namespace platform
