#include "app/maincontroller.h"
#include "app/remoteserver.h"
#include "platform/paths.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QNetworkAccessManager>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNOCK_VERSION_TEXT));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Varnock, the field technician's client"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption userName(QStringLiteral("u_name"), QStringLiteral("Fills the login name."),
                                      QStringLiteral("name"));
    const QCommandLineOption logos(QStringLiteral("logopathIs"),
                                   QStringLiteral("The login and header logo addresses, separated by \";\"."),
                                   QStringLiteral("addresses"));
    parser.addOption(userName);
    parser.addOption(logos);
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
    return app.exec();
}
