#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

namespace core {

class FileUtils {
public:
    FileUtils() = delete;

    // Every file directly in the folder and, with INCSUB, every file of its sub-folders at any depth,
    // a sub-folder's files standing where the sub-folder stands in the listing. Folders never appear.
    // A folder that is missing or cannot be read gives an empty list.
    static QList<QFileInfo> GetAllFilesFromDir(const QString& STARTINGFILE, bool INCSUB = true);
};

} // namespace core
