#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

// Shows one empty window and says "ready" once the event loop runs with it on screen, as the client
// says it when its login panel takes typing.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1280, 800);
    window.show();
    QTimer::singleShot(0, &app, [&app] {
        std::puts("ready");
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
