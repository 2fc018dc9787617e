/*
 * Creates the three folders inside a temporary one, and copies build files from the folder named
 * by VARNOCK_SHARE, failing when that is unset or the target already exists.
 */
#include "support/tempstorage.h"

#include <QDir>
#include <QFile>

namespace testsupport {

TempStorage::TempStorage() {
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("storage"));
    root.mkpath(QStringLiteral("documents"));
    root.mkpath(QStringLiteral("install"));
}

bool TempStorage::copyFromBuild(const QString& name, const QString& folder) {
    const QString share = qEnvironmentVariable("VARNOCK_SHARE");
    QDir().mkpath(folder);
    return !share.isEmpty() && QFile::copy(QDir(share).filePath(name), QDir(folder).filePath(name));
}

} // namespace testsupport
