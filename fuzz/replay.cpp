// Gives every kept case and seed to its reader again: what the fuzzers once found stays mended. The
// folder holds one folder per reader, named as fuzz::readerNames() names them.
#include "fuzz/readers.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    int cases = 0;
    for (int a = 1; a < argc; ++a) {
        const QDir root(QString::fromLocal8Bit(argv[a]));
        const QStringList& names = fuzz::readerNames();
        for (int r = 0; r < names.size(); ++r) {
            const QDir folder(root.filePath(names[r]));
            for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
                QFile file(folder.filePath(name));
                if (!file.open(QIODevice::ReadOnly)) {
                    std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                    return 1;
                }
                fuzz::read(static_cast<fuzz::Reader>(r), file.readAll());
                ++cases;
            }
        }
    }
    std::printf("%d cases read without a fault\n", cases);
    return cases > 0 ? 0 : 1;
}
