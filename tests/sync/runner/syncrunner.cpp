// Runs one synchronisation of technician TECH1's offline work against a server, as the header's Sync question's
// "Yes" does, and exits: 0 when it ended with its dialog closed, 1 when it ended on an error text.
//
// It is the client process that the tests kill at each step: they kill it while the server holds a
// request, and with --die-at-write N it kills itself just before the Nth write step of its database
// (as WriteSteps names them), in the middle of that write's transaction. --list-writes prints each step.

#include "../technician.h"
#include "../writesteps.h"
#include "core/clock.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "state/offlinesettings.h"
#include "state/session.h"
#include "sync/proxytransport.h"
#include "sync/synchronisation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QNetworkAccessManager>

#include <csignal>
#include <cstdio>

namespace {

// The first four fields are filled by position in parse, so their order here must match the order
// of the values there. The last three keep their defaults unless parse sets them.
struct Options {
    platform::Paths paths;
    QString server;
    QString password;
    QString device;
    // Zero turns the kill off: the count it is compared with is already 1 at the first write step.
    int dieAtWrite = 0;
    bool listWrites = false;
    int pollMs = 1;
};

Options parse(const QCoreApplication& app) {
    QCommandLineParser parser;
    const QCommandLineOption storage(QStringLiteral("storage"), QStringLiteral("Storage folder."),
                                     QStringLiteral("dir"));
    const QCommandLineOption documents(QStringLiteral("documents"), QStringLiteral("Documents folder."),
                                       QStringLiteral("dir"));
    const QCommandLineOption install(QStringLiteral("install"), QStringLiteral("Install folder."),
                                     QStringLiteral("dir"));
    const QCommandLineOption server(QStringLiteral("server"), QStringLiteral("Service description address."),
                                    QStringLiteral("url"));
    const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password."), QStringLiteral("text"));
    const QCommandLineOption device(QStringLiteral("device"), QStringLiteral("Device id."), QStringLiteral("id"));
    const QCommandLineOption die(QStringLiteral("die-at-write"), QStringLiteral("Die before this write step."),
                                 QStringLiteral("n"));
    const QCommandLineOption list(QStringLiteral("list-writes"), QStringLiteral("Print each write step."));
    const QCommandLineOption poll(QStringLiteral("poll-ms"), QStringLiteral("Wait between progress requests."),
                                  QStringLiteral("ms"));
    parser.addOptions({storage, documents, install, server, password, device, die, list, poll});
    parser.process(app);
    // The inner braces fill the paths in the order storage, documents, install. These are plain
    // strings, so a swapped pair would still compile and send files to the wrong folder.
    Options options{{parser.value(storage), parser.value(documents), parser.value(install)},
                    parser.value(server),
                    parser.value(password),
                    parser.value(device)};
    // A missing option or text that is not a number gives 0 from toInt, which means no kill.
    options.dieAtWrite = parser.value(die).toInt();
    options.listWrites = parser.isSet(list);
    // Without this check a missing option would turn into 0 and overwrite the default of 1 ms.
    if (parser.isSet(poll))
        options.pollMs = parser.value(poll).toInt();
    return options;
}

// Each line is flushed at once because SIGKILL discards whatever stdio still holds, and a pipe is
// buffered in blocks. The last steps before the kill would otherwise be lost.
void print(const QString& line) {
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const Options options = parse(app);

    synctest::WriteSteps steps;
    int written = 0;
    // Sees each statement but counts just those that WriteSteps gives a name. With --die-at-write
    // 3, steps 1 and 2 run and the process dies before step 3. The step is printed before the
    // kill, so with --list-writes the last line names the step that did not run.
    const auto injector = [&](const QString& sql) {
        const QString step = steps.step(sql);
        if (step.isEmpty())
            return false;
        ++written;
        if (options.listWrites)
            print(QStringLiteral("write ") + step);
        // SIGKILL cannot be caught, so no destructor, commit or rollback of this process runs
        // after it.
        if (written == options.dieAtWrite)
            std::raise(SIGKILL);
        return false;
    };
    std::unique_ptr<SqlliteMgr> database;
    // Serves both the first open and each reopening by the synchronisation. The new connection
    // needs the injector set again, while the count of writes lives outside and carries on. The
    // pointer returned is owned by database and ends with the next call.
    const auto open = [&]() -> SqlliteMgr* {
        // The old manager is destroyed before the new one opens, so the two never hold the file
        // together.
        database.reset();
        auto opened = SqlliteMgr::open(options.paths, core::Clock::system());
        if (!opened.manager) {
            print(QStringLiteral("database: ") + opened.error);
            return nullptr;
        }
        database = std::move(opened.manager);
        database->connection().setFailureInjector(injector);
        return database.get();
    };
    if (!open())
        return 2;

    const state::Session session = synctest::offlineTechnician(options.password);
    core::MyGlobal::myUserName = session.varUserNam;
    const state::OfflineSettings settings(options.paths);
    QNetworkAccessManager network;
    synchro::ProxyTransport transport(network, [&] { return options.server; });
    // The database is passed as a function because reopening replaces the manager and a stored
    // pointer would dangle. The objects passed here are declared earlier in main, so they outlive
    // sync.
    synchro::Synchronisation sync({.transport = transport,
                                   .session = session,
                                   .settings = settings,
                                   .database = [&] { return database.get(); },
                                   .reopenDatabase = open,
                                   .deviceId = [&] { return options.device; },
                                   .documents = options.paths.documents,
                                   .pollMs = options.pollMs});

    // Follows the latest dialog change: a visible dialog that can be closed counts as an error
    // text. A later change that hides it sets this back to false, and the ended handler then exits
    // with 0.
    bool failed = false;
    QObject::connect(&sync, &synchro::Synchronisation::dialogChanged,
                     [&](bool visible, const QString& text, bool closable) {
                         failed = visible && closable;
                         print(QStringLiteral("dialog: ") + text.simplified());
                     });
    QObject::connect(&sync, &synchro::Synchronisation::messageShown,
                     [](const QString& text) { print(QStringLiteral("message: ") + text.simplified()); });
    QObject::connect(&sync, &synchro::Synchronisation::ended, &app, [&] { app.exit(failed ? 1 : 0); });
    // The handlers are connected first so that no signal sent during this call is missed. Exit
    // code 3 stands for a false answer here, apart from 2 for a database that did not open.
    if (!sync.syncManual(false))
        return 3;
    return app.exec();
}
