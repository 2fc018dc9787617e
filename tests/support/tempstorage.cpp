#include "support/tempstorage.h"

#include <QDir>

namespace testsupport {

TempStorage::TempStorage() {
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("storage"));
    root.mkpath(QStringLiteral("documents"));
    root.mkpath(QStringLiteral("install"));
}

} // namespace testsupport
