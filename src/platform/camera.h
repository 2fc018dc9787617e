#pragma once

#include <QImage>
#include <QObject>
#include <QSize>

class QWidget;

namespace platform {

// The device's camera as the Documents tab uses it: a live view inside a screen and still pictures
// taken from it. The client makes one at start and tests put their own in its place.
//
// A camera takes time to start: open() only starts it, and a picture can be taken once readyChanged
// has said true. A camera that cannot start, or stops working, says failed.
class Camera : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether the device has a camera at all.
    virtual bool available() const = 0;
    // Starts the camera with its live view filling host, for pictures of the given size; false when
    // there is no camera to start.
    virtual bool open(QWidget* host, QSize captureSize) = 0;
    // Whether a still picture can be taken now.
    virtual bool isReady() const = 0;
    // Takes a still picture; captured or failed follows.
    virtual void capture() = 0;
    // Takes a still picture into a file of the camera's own naming among the user's pictures; saved or
    // failed follows.
    virtual void captureToFile() = 0;
    // Removes the live view and lets the camera go. Nothing more is said of what was under way.
    virtual void close() = 0;

Q_SIGNALS:
    void readyChanged(bool ready);
    void captured(const QImage& picture);
    void saved(const QString& path);
    void failed(const QString& why);
};

} // namespace platform
