#include "support/driver.h"

#include "app/remoteserver.h"
#include "widgets/theme.h"

#include <QApplication>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

Driver::Driver(const QString& osName, int warningMs) : m_server(std::make_unique<DemoServer>()) {
    widgets::theme::apply(*qApp);
    m_paths = platform::Paths::under(m_temp.path(QStringLiteral("client")));
    QDir().mkpath(m_paths.storage);
    TempStorage::copyFromBuild(QStringLiteral("PDA_DB.db"), m_paths.install);
    // The demo's address is already known, as after the settings panel's first OK.
    QFile address(m_paths.inStorage(QStringLiteral("ServerPath.ini")));
    if (address.open(QIODevice::WriteOnly))
        address.write(m_server->address().toUtf8());
    address.close();
    app::LaunchOptions options;
    options.paths = m_paths;
    options.osName = osName;
    options.positionSource = false;
    options.syncPollMs = 20;
    options.warningMs = warningMs;
    m_controller = std::make_unique<app::MainController>(
        options, m_network, [](remote::Session& session) { return std::make_unique<app::RemoteServer>(session); });
    m_controller->start();
    m_controller->window().resize(1280, 800);
}

Driver::~Driver() = default;

QWidget* Driver::find(const QString& path) const {
    QObject* at = &m_controller->window();
    for (const QString& name : path.split(u'.')) {
        QObject* next = nullptr;
        // Prefer a visible match, since names repeat across screens.
        const auto candidates = at->findChildren<QObject*>(name);
        for (QObject* c : candidates) {
            auto* w = qobject_cast<QWidget*>(c);
            if (!next || (w && w->isVisible()))
                next = c;
            if (w && w->isVisible())
                break;
        }
        if (!next)
            return nullptr;
        at = next;
    }
    return qobject_cast<QWidget*>(at);
}

bool Driver::visible(const QString& path) const {
    QWidget* w = find(path);
    return w && w->isVisible();
}

bool Driver::click(const QString& path) {
    auto* w = find(path);
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    return true;
}

bool Driver::type(const QString& path, const QString& text) {
    auto* edit = get<QLineEdit>(path);
    if (!edit || !edit->isVisible() || !edit->isEnabled())
        return false;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    return true;
}

bool Driver::setChecked(const QString& path, bool checked) {
    auto* box = get<QCheckBox>(path);
    if (!box || !box->isVisible())
        return false;
    if (box->isChecked() != checked)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    return box->isChecked() == checked;
}

bool Driver::waitFor(const std::function<bool()>& condition, int ms) {
    return QTest::qWaitFor(condition, ms);
}

void Driver::screenshot(const QString& name) const {
    const QString folder = qEnvironmentVariable("VARNOCK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    m_controller->window().grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void Driver::logIn(const QString& user, const QString& password, bool online) {
    setChecked(QStringLiteral("login_mc.goOnline"), online);
    type(QStringLiteral("login_mc.user_txt"), user);
    type(QStringLiteral("login_mc.password_txt"), password);
    QTest::keyClick(get<QLineEdit>(QStringLiteral("login_mc.password_txt")), Qt::Key_Return);
}

} // namespace testsupport
