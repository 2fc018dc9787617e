/*
 * Works out the storage, documents and install folders, from the system's locations or under one
 * root, and joins file names to them. Both factories only build path strings; ensure() is the step
 * that touches the disk.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

Paths Paths::standard() {
    Paths p;
    p.storage = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    p.documents = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                      .filePath(QStringLiteral("Varnock_DOC"));
    // cleanPath folds the "..": an executable in /opt/app/bin gives /opt/app/share/varnock.
    p.install = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/varnock"));
    return p;
}

Paths Paths::under(const QString& root) {
    Paths p;
    QDir dir(root);
    p.storage = dir.filePath(QStringLiteral("storage"));
    p.documents = dir.filePath(QStringLiteral("documents/Varnock_DOC"));
    p.install = dir.filePath(QStringLiteral("install"));
    return p;
}

// QDir::filePath returns an absolute name unchanged, so only a relative name lands under the
// folder.
QString Paths::inStorage(const QString& name) const {
    return QDir(storage).filePath(name);
}
QString Paths::inDocuments(const QString& name) const {
    return QDir(documents).filePath(name);
}
QString Paths::inInstall(const QString& name) const {
    return QDir(install).filePath(name);
}

bool Paths::ensure() const {
    bool ok = QDir().mkpath(storage);
    // The call stands before "&& ok" so that it runs even after mkpath failed.
    ok = QFile::setPermissions(storage, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) && ok;
    return ok;
}

} // namespace platform
