#include "app/maincontroller.h"
#include "app/remoteserver.h"
#include "platform/paths.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QNetworkAccessManager>
#include <QTimer>

#include <cstdio>

namespace {

// --help and --version answer without a display, so they work in a plain terminal.
bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "--version" || arg == "-v")
            return true;
    }
    return false;
}

void describe(QCommandLineParser& parser, const QCommandLineOption& userName, const QCommandLineOption& logos) {
    parser.setApplicationDescription(QStringLiteral("Varnock, the field technician's client"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(userName);
    parser.addOption(logos);
}

// With VARNOCK_EXIT_WHEN_READY set, says "ready" and quits as soon as the login panel takes typing:
// how the start time is measured.
void exitWhenReady(QApplication& app) {
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, &app, [&app] {
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->objectName() != u"user_txt" || !focus->isVisible())
            return;
        std::puts("ready");
        std::fflush(stdout);
        app.quit();
    });
    poll->start(0);
}

} // namespace

int main(int argc, char** argv) {
    const QCommandLineOption userName(QStringLiteral("u_name"), QStringLiteral("Fills the login name."),
                                      QStringLiteral("name"));
    const QCommandLineOption logos(QStringLiteral("logopathIs"),
                                   QStringLiteral("The login and header logo addresses, separated by \";\"."),
                                   QStringLiteral("addresses"));
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication text(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("varnock"));
        QCoreApplication::setApplicationVersion(QStringLiteral(VARNOCK_VERSION_TEXT));
        QCommandLineParser parser;
        describe(parser, userName, logos);
        parser.process(text);
        return 0;
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNOCK_VERSION_TEXT));

    QCommandLineParser parser;
    describe(parser, userName, logos);
    parser.process(app);

    widgets::theme::apply(app);
    app::LaunchOptions options;
    options.paths = platform::Paths::standard();
    options.u_name = parser.value(userName);
    options.logopathIs = parser.value(logos);

    QNetworkAccessManager network;
    app::MainController controller(
        options, network, [](remote::Session& session) { return std::make_unique<app::RemoteServer>(session); });
    controller.start();
    if (qEnvironmentVariableIsSet("VARNOCK_EXIT_WHEN_READY"))
        exitWhenReady(app);
    return app.exec();
}
