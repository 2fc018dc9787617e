#include "core/fileutils.h"

#include <QDir>

namespace core {

QList<QFileInfo> FileUtils::GetAllFilesFromDir(const QString& STARTINGFILE, bool INCSUB) {
    QList<QFileInfo> files;
    const QDir dir(STARTINGFILE);
    const auto entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            // A link to a folder is not followed, so that a loop of links cannot walk for ever.
            if (INCSUB && !entry.isSymLink()) {
                files += GetAllFilesFromDir(entry.filePath(), true);
            }
        } else {
            files.append(entry);
        }
    }
    return files;
}

} // namespace core
