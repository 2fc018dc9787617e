#include "figures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Starts the program and waits for its "ready": the milliseconds between, or a negative number when
// it never said it.
double untilReady(const QString& program) {
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VARNOCK_EXIT_WHEN_READY"), QStringLiteral("1"));
    // A home of its own, so that the client starts as on a new device and touches no real files.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    // A device that already knows its server's address, as every start after the first; nothing
    // listens there, and the login panel does not wait for it.
    QDir().mkpath(home.filePath(QStringLiteral("data/varnock")));
    QFile address(home.filePath(QStringLiteral("data/varnock/ServerPath.ini")));
    if (address.open(QIODevice::WriteOnly))
        address.write("http://127.0.0.1:9/ws.asmx?wsdl");
    address.close();
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    QByteArray said;
    while (!said.contains("ready") && process.waitForReadyRead(10000))
        said += process.readAllStandardOutput();
    const double taken = said.contains("ready") ? bench::ms(timer) : -1;
    process.waitForFinished(10000);
    return taken;
}

QString built(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

void timeStart(benchmark::State& state, const char* program, const char* figure) {
    bool failed = false;
    bench::timeIterations(state, QString::fromLatin1(figure), [&] {
        const double taken = untilReady(built(program));
        failed = failed || taken < 0;
        return std::max(taken, 0.0);
    });
    if (failed) {
        bench::discard(QString::fromLatin1(figure));
        state.SkipWithError("the program never said it was ready");
    }
}

} // namespace

// Process start to a login panel whose user field has the focus, beside a bare Qt window.
static void StartEmptyWindow(benchmark::State& state) {
    timeStart(state, "varnock-bench-window", "start.window");
}
BENCHMARK(StartEmptyWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

static void StartToLoginPanel(benchmark::State& state) {
    timeStart(state, "varnock", "start.client");
}
BENCHMARK(StartToLoginPanel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
