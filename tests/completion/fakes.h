#pragma once

#include "platform/camera.h"
#include "platform/filepicker.h"
#include "platform/linkopener.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTimer>
#include <QUrl>

// The platform's camera, file picker and link opener as tests drive them.
//
// Like a real camera, the fake is not ready when open() returns: it becomes ready on the next turn of
// the event loop, or only when the test says so (autoReady false); pictures come later too.
struct FakeCamera : platform::Camera {
    bool present = true;
    bool opened = false;
    bool ready = false;
    bool autoReady = true;
    int captures = 0;
    QImage picture{320, 200, QImage::Format_RGB32};
    QString savedPath; // where captureToFile writes the picture
    qint64 cutBy = 0;  // bytes its file lacks at the end, as on a disk that filled up while it was written

    FakeCamera() { picture.fill(Qt::darkCyan); }
    bool available() const override { return present; }
    bool failsAsItOpens = false;
    bool open(QWidget*, QSize) override {
        opened = present;
        ready = false;
        if (opened && failsAsItOpens)
            Q_EMIT failed(QStringLiteral("the device is busy"));
        if (opened && autoReady)
            QTimer::singleShot(0, this, [this] {
                if (opened)
                    setReady(true);
            });
        return present;
    }
    bool isReady() const override { return ready; }
    // The picture arrives a moment after it was asked for, unless the camera was closed meanwhile.
    void capture() override {
        ++captures;
        QTimer::singleShot(0, this, [this] {
            if (opened)
                Q_EMIT captured(picture);
        });
    }
    void captureToFile() override {
        ++captures;
        QTimer::singleShot(0, this, [this] {
            if (opened && picture.save(savedPath, "JPG") &&
                (cutBy == 0 || QFile::resize(savedPath, QFileInfo(savedPath).size() - cutBy)))
                Q_EMIT saved(savedPath);
        });
    }
    void close() override { opened = ready = false; }

    void setReady(bool now) {
        ready = now;
        Q_EMIT readyChanged(now);
    }
};

struct FakePicker : platform::FilePicker {
    QString lastFilter;
    QStringList lastPatterns;
    void pick(const QString& filterName, const QStringList& patterns, const QString&) override {
        lastFilter = filterName;
        lastPatterns = patterns;
    }
};

struct FakeOpener : platform::LinkOpener {
    QList<QUrl> opened;
    bool openUrl(const QUrl& address) override {
        opened.append(address);
        return true;
    }
};
