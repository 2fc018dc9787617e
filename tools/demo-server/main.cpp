// varnock-demo-server: the company's SOAP service for demonstrations and tests, on loopback only.

#include "database.h"
#include "dialect.h"
#include "http.h"
#include "schema.h"
#include "seed.h"
#include "service.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>

#include <cstdio>

// Prepares the database first and opens the port only when the data is ready. It returns 2 for
// wrong arguments and 1 when a step of the start fails. Standard output carries just the address
// of the service description, so that a calling program can read it; messages about errors and
// progress go to standard error.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock-demo-server"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNOCK_VERSION_TEXT));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves an invented company's jobs over SOAP on 127.0.0.1 for the Varnock client. Prints the address of its "
        "service description as its first line."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on; 0 picks a free one."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("The server's SQLite file; a new file gets the demo company."),
                                      QStringLiteral("FILE"));
    const QCommandLineOption password(QStringLiteral("password"),
                                      QStringLiteral("Password of the demo logins (default \"demo\")."),
                                      QStringLiteral("P"));
    const QCommandLineOption control(
        QStringLiteral("control"),
        QStringLiteral("Serve the test hooks under /control/ (they show the calls received)."));
    const QCommandLineOption largestDocument(
        QStringLiteral("largest-document"),
        QStringLiteral("Refuse an uploaded document whose file is larger than this, with \"File too large\"."),
        QStringLiteral("BYTES"), QStringLiteral("0"));
    parser.addOptions({port, database, password, control, largestDocument});
    // process() ends the program itself for --help, --version and unknown options, so the checks
    // below see only options that were parsed.
    parser.process(app);

    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    // The range is checked before the cast to quint16 further down: 65536 would wrap to 0 there
    // and silently pick a free port.
    if (!parser.isSet(database) || !portOk || portNumber > 65535) {
        std::fprintf(stderr, "Usage: varnock-demo-server --database FILE [--port N] [--password P] [--control] "
                             "[--largest-document BYTES]\n");
        return 2;
    }
    QString error;
    const QString path = parser.value(database);
    auto db = demo::Database::open(path, &error);
    if (!db) {
        std::fprintf(stderr, "Cannot open %s: %s\n", qUtf8Printable(path), qUtf8Printable(error));
        return 1;
    }
    // SQLite keeps added functions with the connection, not in the file, so they have to be
    // registered at each start.
    demo::registerDialectFunctions(db->handle());
    if (!demo::ensureSchema(*db, &error)) {
        std::fprintf(stderr, "Cannot prepare %s: %s\n", qUtf8Printable(path), qUtf8Printable(error));
        return 1;
    }
    const QString demoPassword = parser.isSet(password) ? parser.value(password) : QStringLiteral("demo");
    // An existing company keeps its data. Its passwords change only when --password is given; the
    // default "demo" applies just to a newly filled file.
    if (!demo::hasCompany(*db)) {
        if (!demo::seedCompany(*db, demoPassword, QDate::currentDate(), &error)) {
            std::fprintf(stderr, "Cannot fill %s: %s\n", qUtf8Printable(path), qUtf8Printable(error));
            return 1;
        }
    } else if (parser.isSet(password) && !demo::setDemoPasswords(*db, demoPassword, &error)) {
        std::fprintf(stderr, "Cannot set the password: %s\n", qUtf8Printable(error));
        return 1;
    }

    // The handler below holds a reference to service, so service must be declared before server:
    // locals are destroyed in reverse order, and the server goes first.
    demo::Service service(*db, parser.isSet(control));
    demo::HttpServer server(
        [&service](const demo::HttpRequest& request, const demo::Reply& reply) { service.handle(request, reply); });
    if (!server.listen(static_cast<quint16>(portNumber), &error)) {
        std::fprintf(stderr, "Cannot listen on 127.0.0.1:%u: %s\n", portNumber, qUtf8Printable(error));
        return 1;
    }
    // The address can be built only after listen(), because with port 0 the actual number is known
    // only then.
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
    service.setBaseUrl(base);
    service.setLargestDocument(parser.value(largestDocument).toLongLong());
    std::printf("%s/ws.asmx?wsdl\n", qUtf8Printable(base));
    // Output to a pipe is buffered, and app.exec() does not return while the server runs. Without
    // the flush, a program waiting for the first line would not receive it.
    std::fflush(stdout);
    std::fprintf(stderr, "Serving %s from %s\n", qUtf8Printable(QFileInfo(path).absoluteFilePath()),
                 qUtf8Printable(base));
    return app.exec();
}
