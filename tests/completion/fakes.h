#pragma once

#include "platform/camera.h"
#include "platform/filepicker.h"
#include "platform/linkopener.h"

#include <QList>
#include <QUrl>

// The platform's camera, file picker and link opener as tests drive them.
struct FakeCamera : platform::Camera {
    bool present = true;
    bool opened = false;
    QImage picture{320, 200, QImage::Format_RGB32};

    FakeCamera() { picture.fill(Qt::darkCyan); }
    bool available() const override { return present; }
    bool open(QWidget*, QSize) override { return opened = present; }
    QString savedPath; // where captureToFile writes the picture
    void capture() override { Q_EMIT captured(picture); }
    void captureToFile() override {
        picture.save(savedPath, "JPG");
        Q_EMIT saved(savedPath);
    }
    void close() override { opened = false; }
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
