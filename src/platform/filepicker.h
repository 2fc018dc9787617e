#pragma once

#include <QObject>
#include <QStringList>

namespace platform {

// The system's file picker, shown beside the screen and never waited for: the choice arrives as chosen,
// and nothing arrives when the user cancels. Tests put their own in its place.
class FilePicker : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Offers the files matching patterns ("*.jpg") under one filter caption, starting in folder.
    virtual void pick(const QString& filterName, const QStringList& patterns, const QString& folder) = 0;

Q_SIGNALS:
    void chosen(const QString& path);
};

} // namespace platform
