#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnock"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNOCK_VERSION_TEXT));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    QLabel window(QStringLiteral("Varnock"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
