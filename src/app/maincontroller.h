#pragma once

#include "app/shell.h"
#include "core/clock.h"
#include "platform/keepawake.h"

#include <QMainWindow>
#include <QObject>

#include <memory>

namespace app {

class ServerApi;

// Owns the window and the login session of the moment, and little else: at every logout the session is
// dropped whole and the start-up builds a new one.
class MainController : public QObject {
    Q_OBJECT
public:
    MainController(LaunchOptions options, QNetworkAccessManager& network, Shell::ServerFactory makeServer);
    ~MainController() override;

    // Runs the start-up and shows the window with the login panel.
    void start();

    QMainWindow& window() { return m_window; }
    Shell& shell() { return *m_shell; }

Q_SIGNALS:
    // A new login session has been built (at start and after every logout).
    void sessionStarted(app::Shell* shell);

private:
    void startUp();
    // Sizes the window as a desktop's usual window, but never larger than the screen leaves it with the
    // window's frame: the screens are laid out from 1024x600 up and scroll below that.
    void fitToScreen();
    // Drops the session of the moment and what the style kept of its screens.
    void dropSession();

    LaunchOptions m_options;
    core::TapClock m_tapClockBefore; // given back when the window goes
    QNetworkAccessManager& m_network;
    Shell::ServerFactory m_makeServer;
    QMainWindow m_window;
    platform::KeepAwake* m_keepAwake = nullptr;
    std::unique_ptr<Shell> m_shell;
    // The device id made in this run: one that could not be written at a start is the one tried again at
    // the next, so that it never changes while the device may hold work stored under it.
    QString m_madeDeviceId;
};

} // namespace app
