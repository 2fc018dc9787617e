#include "app/maincontroller.h"

#include "GUID/guid.h"
#include "app/serverapi.h"

#include <QApplication>
#include <QScreen>

namespace app {

MainController::MainController(LaunchOptions options, QNetworkAccessManager& network, Shell::ServerFactory makeServer)
    : m_options(std::move(options)), m_network(network), m_makeServer(std::move(makeServer)) {
    if (m_options.tapClock)
        m_tapClockBefore = core::setTapClock(m_options.tapClock);
    m_window.setObjectName(QStringLiteral("MainController"));
    m_window.setWindowTitle(QStringLiteral("Varnock"));
    fitToScreen();
}

MainController::~MainController() {
    // The session's screens go before the clock they measure taps by.
    m_shell.reset();
    if (m_options.tapClock)
        core::setTapClock(std::move(m_tapClockBefore));
}

void MainController::start() {
    m_keepAwake = new platform::KeepAwake(this);
    startUp();
    m_window.show();
    // The frame is known only once the window shows.
    fitToScreen();
}

void MainController::fitToScreen() {
    const QRect room = m_window.screen()->availableGeometry();
    const QSize frame = m_window.frameGeometry().size() - m_window.size();
    const QSize fits = room.size() - frame;
    m_window.setMinimumSize(QSize(1024, 600).boundedTo(fits));
    m_window.resize(QSize(1280, 800).boundedTo(fits));
    QRect at(QPoint(), m_window.size() + frame);
    at.moveCenter(room.center());
    m_window.move(at.topLeft());
}

void MainController::dropSession() {
    m_shell.reset();
    // The theme's style keeps what it worked out for each drop-down list's pop-up, and does not let go of
    // it when the list is destroyed: without the session's screens, the theme is applied afresh, which
    // empties those stores at the cost of the window alone.
    if (!qApp->styleSheet().isEmpty())
        qApp->setStyleSheet(qApp->styleSheet());
}

void MainController::startUp() {
    m_shell = std::make_unique<Shell>(&m_window, m_options, m_network, m_makeServer, [this] {
        if (m_madeDeviceId.isEmpty())
            m_madeDeviceId = guid::GUID::create();
        return m_madeDeviceId;
    });
    connect(
        m_shell.get(), &Shell::loggedOut, this,
        [this] {
            // The session's own objects, its timers and the answers still due to it, go with it.
            dropSession();
            startUp();
        },
        Qt::QueuedConnection);
    connect(
        m_shell.get(), &Shell::freshLoginWanted, this,
        [this](const QString& user, const QString& password, bool online) {
            dropSession();
            startUp();
            m_shell->logInAs(user, password, online);
        },
        Qt::QueuedConnection);
    m_shell->startUp();
    Q_EMIT sessionStarted(m_shell.get());
}

} // namespace app
