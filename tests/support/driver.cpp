/*
 * Runs the whole client against a demo server of its own and works its window as a user would,
 * with clicks, keys and typed text. Controls are named by dotted object paths, which find()
 * resolves afresh at each use, because screens come and go. Most actions return false when the
 * control is missing or hidden, so tests can assert on them. Single actions do not wait for their
 * effect: waitFor(), quiet() and the login helpers let the event loop run until the client has
 * caught up.
 */
#include "support/driver.h"

#include "app/maincontroller.h"
#include "app/remoteserver.h"
#include "app/shell.h"
#include "frame/headerbar.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "widgets/grid.h"
#include "widgets/theme.h"

#include <QApplication>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace testsupport {

// The server starts before the body runs, since its address has to be in the client's storage
// before the controller starts.
Driver::Driver(const QString& osName, int warningMs) : m_server(std::make_unique<DemoServer>()) {
    widgets::theme::apply(*qApp);
    m_paths = platform::Paths::under(m_temp.path(QStringLiteral("client")));
    QDir().mkpath(m_paths.storage);
    TempStorage::copyFromBuild(QStringLiteral("PDA_DB.db"), m_paths.install);
    // The demo's address is already known, as after the settings panel's first OK.
    QFile address(m_paths.inStorage(QStringLiteral("ServerPath.ini")));
    if (address.open(QIODevice::WriteOnly))
        address.write(m_server->address().toUtf8());
    // Closing brings the address to the disk before start(), so the client can read it.
    address.close();
    app::LaunchOptions options;
    options.paths = m_paths;
    options.osName = osName;
    options.positionSource = false;
    options.syncPollMs = 20;
    options.warningMs = warningMs;
    // Each reading moves the clock on by a second, so two presses in quick succession look a
    // second apart. While taps are held the clock stands still, and they all fall in the same
    // moment.
    options.tapClock = [this] { return m_tapsHeld ? m_tapMs : (m_tapMs += 1000); };
    m_controller = std::make_unique<app::MainController>(
        options, m_network, [](remote::Session& session) { return std::make_unique<app::RemoteServer>(session); });
    m_controller->start();
    m_controller->window().resize(1280, 800);
}

Driver::~Driver() = default;

// Each name is looked up among all descendants of the object before it, not just its direct
// children: "login_mc.user_txt" finds user_txt at any depth under login_mc. There is no way back,
// so if the first name settles on the wrong object, the rest is searched there.
QWidget* Driver::find(const QString& path) const {
    QObject* at = &m_controller->window();
    for (const QString& name : path.split(u'.')) {
        QObject* next = nullptr;
        // Prefer a visible match, since names repeat across screens.
        const auto candidates = at->findChildren<QObject*>(name);
        for (QObject* c : candidates) {
            auto* w = qobject_cast<QWidget*>(c);
            // The first candidate is kept as a fallback and a visible one replaces it. The result
            // can therefore be a hidden widget, and callers have to check visibility themselves.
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

// Tells whether a press at the middle of the control would really arrive there. It may scroll the
// page and settle the layout on the way, so asking can change what is shown.
bool Driver::reachable(QWidget* w) const {
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    // The window is laid out as it is painted before the finger finds the control.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A finger scrolls a page until the control shows.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(p);
            scroll && scroll->widget() && scroll->widget()->isAncestorOf(w))
            scroll->ensureWidgetVisible(w);
    // A box, busy indicator or cover lying over the control takes the press instead.
    QWidget& window = m_controller->window();
    // childAt gives the deepest widget at that point. The control itself or one of its own parts
    // is fine; anything else lies over it. Null means that the point is outside the window or hits
    // no child.
    QWidget* top = window.childAt(w->mapTo(&window, w->rect().center()));
    if (!top || (top != w && !w->isAncestorOf(top)))
        return false;
    // A header button takes no tap while the Save it follows is under way.
    auto* header = qobject_cast<frame::HeaderBar*>(w->parentWidget());
    return !header || header->takesTap(w);
}

// Unlike press(), neither waits nor looks for something lying over the control. The event goes
// straight to the widget, so a covered button is clicked all the same.
bool Driver::click(const QString& path) {
    auto* w = find(path);
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    return true;
}

bool Driver::press(const QString& path) {
    // A user waits for a busy indicator over the control to go before pressing it.
    QWidget* w = nullptr;
    // The path is resolved again at every poll, because the widget found first may be hidden or
    // replaced by the time the screen is ready. On success w is the widget that passed the last
    // check.
    if (!waitFor([&] { return reachable(w = find(path)); }, 5000))
        return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    return true;
}

// Replaces the whole content of a line or text field. An empty text just clears it.
bool Driver::type(const QString& path, const QString& text) {
    QWidget* edit = find(path);
    auto* line = qobject_cast<QLineEdit*>(edit);
    auto* area = qobject_cast<QPlainTextEdit*>(edit);
    if ((!line && !area) || !edit->isVisible() || !edit->isEnabled())
        return false;
    edit->setFocus();
    if (line)
        line->selectAll();
    else
        area->selectAll();
    // Deletes the old text with a key, so the field sees an edit by the user and not a value set
    // by the program.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Letters outside ASCII come as a keyboard's input method gives them: a key whose text is the character.
    qsizetype run = 0;
    // Plain runs are typed when something ends them, and the pass at i equal to the size sends the
    // last one. For "aéb", i = 1 types "a", sends é and sets run to 2; i = 3 types "b" and stops.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i].unicode() < 0x80)
            continue;
        QTest::keyClicks(edit, text.mid(run, i - run));
        if (i == text.size())
            break;
        // A character outside the basic range takes two units in the string. Both go out in one
        // key event, and i then skips the second, since half a pair is no valid character.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
        run = i + 1;
    }
    return true;
}

bool Driver::setChecked(const QString& path, bool checked) {
    auto* box = get<QCheckBox>(path);
    if (!box || !box->isVisible())
        return false;
    // Clicks only if the state differs, as a click toggles. It lands 10 pixels from the left edge,
    // on the mark, because the middle of a wide box may lie beyond the label, where a click does
    // nothing.
    if (box->isChecked() != checked)
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(10, box->height() / 2));
    // Compares the state after the click, so a box that refused the change gives false.
    return box->isChecked() == checked;
}

bool Driver::choose(const QString& path, const QString& text) {
    auto* combo = get<QComboBox>(path);
    if (!combo || !combo->isVisible() || !combo->isEnabled())
        return false;
    // An exact match wins. Otherwise the first item that starts with the text is taken, and the
    // loop stops once index is set.
    int index = combo->findText(text);
    for (int i = 0; index < 0 && i < combo->count(); ++i)
        if (combo->itemText(i).startsWith(text))
            index = i;
    if (index < 0)
        return false;
    combo->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so it
    // is emitted by hand. Handlers then run even if the item was already chosen.
    Q_EMIT combo->activated(index);
    return true;
}

// The path may name the view itself or a widget that contains a table.
bool Driver::clickRow(const QString& path, int row) {
    QWidget* w = find(path);
    auto* view = qobject_cast<QAbstractItemView*>(w);
    if (!view && w)
        view = w->findChild<QTableView*>();
    if (!view || !view->model() || row < 0 || row >= view->model()->rowCount() || !reachable(view))
        return false;
    const QModelIndex index = view->model()->index(row, 0);
    // visualRect is relative to the visible part, so the row has to be scrolled into view first.
    // For the same reason the click goes to the viewport and not to the view.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

bool Driver::draw(const QString& path) {
    QWidget* pad = find(path);
    if (!reachable(pad))
        return false;
    const QRect r = pad->rect();
    // Draws a zigzag that stays inside the pad at any size. On a pad of 700 by 300 it starts at
    // (140, 100), goes through (240, 200), (340, 100) and (440, 200), and is released at (540,
    // 100).
    const QPoint from(r.width() / 5, r.height() / 3);
    QTest::mousePress(pad, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(pad, from + QPoint(step * r.width() / 7, (step % 2) * r.height() / 3));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, from + QPoint(4 * r.width() / 7, 0));
    return true;
}

bool Driver::pickFile(const QString& path) {
    auto* dialog = m_controller->window().findChild<QFileDialog*>(QStringLiteral("file"));
    if (!dialog || !dialog->isVisible())
        return false;
    dialog->selectFile(path);
    // accept is protected in QFileDialog, so it is called by name as a slot. True means that it
    // was called, not that the dialog took the file.
    QMetaObject::invokeMethod(dialog, "accept");
    return true;
}

bool Driver::idle() const {
    for (const char* name : {"preloader_mc", "tab_preloader_mc", "grid_pre", "all_preloader_mc"})
        if (visible(QString::fromLatin1(name)))
            return false;
    return true;
}

// Succeeds once no new call has reached the server and no busy indicator has shown for 400 ms.
// Starting calls at -1 makes the first pass restart that period, so ms has to be well above 400.
bool Driver::quiet(int ms) {
    constexpr int stillMs = 400;
    QDeadlineTimer deadline(ms);
    qsizetype calls = -1;
    QDeadlineTimer still(stillMs);
    while (!deadline.hasExpired()) {
        const qsizetype now = m_server->calls().size();
        if (now != calls || !idle()) {
            calls = now;
            still.setRemainingTime(stillMs);
        } else if (still.hasExpired()) {
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

// Events are processed between the checks, so the client goes on working while a test waits.
bool Driver::waitFor(const std::function<bool()>& condition, int ms) {
    return QTest::qWaitFor(condition, ms);
}

// Does nothing unless the variable names a folder, so tests can call it freely.
void Driver::screenshot(const QString& name) const {
    const QString folder = qEnvironmentVariable("VARNOCK_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    m_controller->window().grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Sends the login with Return in the password field and comes back at once. It does not report
// failure, so the caller has to wait for what the login should bring.
void Driver::logIn(const QString& user, const QString& password, bool online) {
    setChecked(QStringLiteral("login_mc.goOnline"), online);
    type(QStringLiteral("login_mc.user_txt"), user);
    type(QStringLiteral("login_mc.password_txt"), password);
    QTest::keyClick(get<QLineEdit>(QStringLiteral("login_mc.password_txt")), Qt::Key_Return);
}

// Logs in online first and waits for the jobs to be listed, then logs out and logs in again
// offline. The list is reached through shell() at every poll, so no reference is kept across the
// change of session.
bool Driver::logInOfflineWithJobs(const QString& user, const QString& password) {
    const auto listed = [this] { return shell().jobScreens().centre().model().rowCount() > 0; };
    QSignalSpy started(&client(), &app::MainController::sessionStarted);
    logIn(user, password, true);
    // wait() is satisfied only by a signal that comes after it is called, so the one from the
    // first session does not count. Without this wait the second login could be typed into the
    // session that is ending.
    if (!waitFor(listed) || !click(QStringLiteral("HeaderMc.logoutBtn")) || !started.wait(5000))
        return false;
    logIn(user, password, false);
    return waitFor(listed, 20000);
}

bool Driver::openFirstJob(const QString& user, const QString& password) {
    joblist::JobCentre& centre = shell().jobScreens().centre();
    logIn(user, password, true);
    if (!waitFor([&] { return centre.model().rowCount() > 0; }))
        return false;
    // Return on the table opens the current row, and the job number in the header shows that the
    // job screen is up.
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    return waitFor([this] { return visible(QStringLiteral("HeaderMc.jobNum")); });
}

} // namespace testsupport
