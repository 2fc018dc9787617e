#include "figures.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

// Runs the benchmarks as a Qt application, offscreen and in test-mode storage, so that no file of a
// real installation is touched; the demo server and the client are the ones built beside it.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock-bench"));
    const QDir bin(QCoreApplication::applicationDirPath());
    if (qgetenv("VARNOCK_DEMO_SERVER").isEmpty())
        qputenv("VARNOCK_DEMO_SERVER", bin.filePath(QStringLiteral("varnock-demo-server")).toLocal8Bit());
    if (qgetenv("VARNOCK_SHARE").isEmpty())
        qputenv("VARNOCK_SHARE", QDir::cleanPath(bin.filePath(QStringLiteral("../share/varnock"))).toLocal8Bit());

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return bench::printTable() == 0 ? 0 : 2;
}
