#pragma once

#include "app/maincontroller.h"
#include "support/demoserver.h"
#include "support/tempstorage.h"

#include <QNetworkAccessManager>
#include <QWidget>

#include <memory>

namespace testsupport {

// Runs the whole client, in its real window, against a demo server of its own, and reaches its
// controls by their paths of object names ("login_mc.user_txt"), as a person reaches them by sight.
class Driver {
public:
    // warningMs: how long an edit waits for the unsaved-work warning, and the warning for its save.
    explicit Driver(const QString& osName = QStringLiteral("Linux"), int warningMs = 300000);
    ~Driver();

    DemoServer& server() { return *m_server; }
    app::MainController& client() { return *m_controller; }
    app::Shell& shell() { return m_controller->shell(); }
    const platform::Paths& paths() const { return m_paths; }
    // The client's network access, whose finished signal marks when each answer has arrived.
    QNetworkAccessManager& network() { return m_network; }

    // The control at the end of a path of object names, searched from the window; null when none.
    QWidget* find(const QString& path) const;
    template <typename W> W* get(const QString& path) const { return qobject_cast<W*>(find(path)); }
    // Clicks, types into (replacing the text of a line or a text area) or ticks the control, as a user would;
    // false when it is not there, not visible or not enabled.
    bool click(const QString& path);
    // Presses the control as a finger does: scrolled into view, and only once no box or cover lies over
    // it and a header button takes taps again (a few seconds at most are waited for).
    bool press(const QString& path);
    bool type(const QString& path, const QString& text);
    bool setChecked(const QString& path, bool checked);
    // Chooses the item of a combo box whose text is, or starts with, the text given, as a finger
    // choosing from its list would; false when there is no such item or the combo cannot be used.
    bool choose(const QString& path, const QString& text);
    // Touches a row of a list (a grid or a table under the path), as a finger choosing it.
    bool clickRow(const QString& path, int row);
    // Draws one stroke across the control, as a finger signing on a pad.
    bool draw(const QString& path);
    // Chooses a file in the file picker the client has opened, as a user would; false when none is open.
    bool pickFile(const QString& path);
    // Waits until no busy indicator shows and the server has had no call for a while, as after the last
    // answer of a chain of calls; false when that did not come within the time.
    bool quiet(int ms = 15000);
    // No busy indicator of the window is shown: the page's, the tab's or a list's.
    bool idle() const;
    bool visible(const QString& path) const;
    // Lets the event loop run until the condition holds; false when it did not within the time.
    static bool waitFor(const std::function<bool()>& condition, int ms = 10000);
    // The header buttons' clock. Left alone it moves a second at each look, so that every press of a
    // test is a deliberate one; held, it stands still but for passTaps(), so that two presses are a
    // double tap.
    void holdTaps(bool held = true) { m_tapsHeld = held; }
    void passTaps(qint64 ms) { m_tapMs += ms; }
    // The window as it is painted now, into a PNG file under the folder named by VARNOCK_SHOTS, if set.
    void screenshot(const QString& name) const;

    // Logs in as the login panel would be used: the mode box, the name, the password and Enter.
    void logIn(const QString& user, const QString& password, bool online);
    // Logs in online until the job list shows, logs out, and logs in offline, which first takes the
    // technician's jobs down into the local database; true once the offline list shows them.
    bool logInOfflineWithJobs(const QString& user, const QString& password);
    // Logs in online and opens the first job of the list with Enter; true once its record shows.
    bool openFirstJob(const QString& user, const QString& password);

private:
    bool reachable(QWidget* w) const;

    qint64 m_tapMs = 0;
    bool m_tapsHeld = false;
    TempStorage m_temp;
    platform::Paths m_paths;
    std::unique_ptr<DemoServer> m_server;
    QNetworkAccessManager m_network;
    std::unique_ptr<app::MainController> m_controller;
};

} // namespace testsupport
