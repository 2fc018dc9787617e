#pragma once

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh storage, documents and install folder for one test; removed with the object.
class TempStorage {
public:
    TempStorage();
    QString storage() const { return m_dir.filePath(QStringLiteral("storage")); }
    QString documents() const { return m_dir.filePath(QStringLiteral("documents")); }
    QString install() const { return m_dir.filePath(QStringLiteral("install")); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Copies a file the build put into the install folder (the database template, say) into a folder.
    static bool copyFromBuild(const QString& name, const QString& folder);

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
