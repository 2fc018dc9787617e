#include "app/loginpanel.h"
#include "app/screens.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNOCK_VERSION_TEXT));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    widgets::theme::apply(app);
    QMainWindow window;
    window.resize(1280, 800);
    auto screens = app::Screens::build(&window);
    window.setCentralWidget(screens.root);
    screens.login_mc->show();
    window.show();
    return app.exec();
}
