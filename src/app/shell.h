#pragma once

#include "app/screens.h"
#include "editing/aftersave.h"
#include "editing/dispatch.h"
#include "platform/paths.h"
#include "platform/position.h"
#include "state/devicefiles.h"
#include "state/offlinesettings.h"
#include "state/session.h"
#include "sync/transport.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QLabel;
class QMainWindow;
class QPixmap;
class QPushButton;
class QNetworkAccessManager;
namespace remote {
class CurrentRecord;
class RecordAnswers;
class Session;
} // namespace remote
namespace frame {
class ConfirmDispatch;
class SyncDialog;
class SyncQuestion;
} // namespace frame
namespace editing {
class Dispatch;
class EditCover;
class EditMode;
} // namespace editing
namespace remote {
class Saves;
enum class GridReturn;
} // namespace remote
namespace synchro {
class Synchronisation;
}
namespace joblist {
class JobScreens;
}
class SqlliteMgr;
namespace db {
struct Status;
}

namespace app {

class IdleTimer;
class ServerApi;

// Launch parameters and the platform facts a session starts from; tests give their own.
struct LaunchOptions {
    platform::Paths paths;
    QString u_name;     // pre-fills the login name
    QString logopathIs; // two logo addresses, "login;header"
    QString osName;     // the operating system's name; its first letter is the device letter
    int minuteMs = 60000;
    bool positionSource = true;       // tests run without the platform's position plugins
    int syncPollMs = 5000;            // the wait before asking the server again how far a synchronisation is
    int warningMs = 300000;           // the unsaved-work warning after the last change, and the automatic save after it
    std::function<qint64()> tapClock; // the steady clock in ms that taps are told apart by; empty: the system's
    QString makerUrl = QStringLiteral(VARNOCK_MAKER_URL);
};

// One login session: its screens, state and timers, made by the start-up and dropped at logout, so that
// nothing of one session reaches the next.
class Shell : public QObject {
    Q_OBJECT
public:
    using ServerFactory = std::function<std::unique_ptr<ServerApi>(remote::Session&)>;

    Shell(QMainWindow* window, const LaunchOptions& options, QNetworkAccessManager& network,
          const ServerFactory& makeServer, std::function<QString()> newDeviceId);
    ~Shell() override;

    void startUp();

    Screens& screens() { return m_screens; }
    state::Session& session() { return m_session; }
    const state::DeviceFiles& files() const { return m_files; }
    const state::OfflineSettings& offlineSettings() const { return m_offline; }
    IdleTimer& idleTimer() { return *m_idle; }
    joblist::JobScreens& jobScreens() { return *m_jobScreens; }
    // The one queue of calls on the server's current record, for the user logged in; made at first use.
    remote::CurrentRecord& currentRecord();
    // What OK and Cancel of the confirmation box do, by the text it shows.
    frame::ConfirmDispatch& confirm() { return *m_confirm; }
    synchro::Synchronisation& synchronisation() { return *m_sync; }
    frame::SyncQuestion& syncQuestion() { return *m_syncQuestion; }
    QString deviceId() const { return m_deviceId; }
    double latitude() const { return m_position ? m_position->latitude() : 0; }
    double longitude() const { return m_position ? m_position->longitude() : 0; }
    // The keep-alive of an online edit: sent when a screen enters edit mode, before Save shows.
    void myFunctionPing();
    // The local database of this session; null when it could not be opened.
    SqlliteMgr* sqlLiteObj() const { return m_sqlLiteObj.get(); }
    // Opens the local database afresh, as the session does whenever the file may have been replaced.
    void reopenDatabase();

    // The login panel's Enter: the online or the offline branch by the go-online box.
    void checkLogin();
    // Fills the login panel and presses Enter, for a login carried over from an expired session.
    void logInAs(const QString& user, const QString& password, bool online);
    // Makes sure deviceID.ini holds the device id, writing it again when a write before failed; false
    // while it cannot be written.
    bool keepDeviceId();
    // Answers of the online login.
    void DisplayResult(const QString& answer);
    void DisplayError(const QString& fault);
    void errorLoginOccured();
    // The server answered the online login's request for the support files: only the support files
    // themselves are stored, and the job centre then takes over.
    void supportFilesAnswered(const synchro::Transport::Outcome& outcome);
    void supportFilesStored(const QString& supportFiles);
    // The offline session's data is in place (downloaded first where needed): apply the stored configuration.
    void offlineSessionReady();

    // Header button sets.
    void gridTabButton();
    void nonGridTabButton();
    void addButtonShowTab();
    void showListView();
    void dataRefresh();
    void logoutFunction();

    // What the header's Delete finds on the open tab of a record.
    using DeleteCheck = editing::DeleteCheck;
    // The open tab answers for its Delete; the Add dispatch starts a new record of the open tab or list.
    std::function<DeleteCheck()> openTabDeleteCheck;
    std::function<void()> addSelectedTab;
    // Whether a save's calls are still under way; the record screens tell.
    std::function<bool()> saveUnderWay;
    // The header's Add and Delete.
    void confirmAddDelSave(QPushButton* pressed);

    // The edit mode of this session, and the Save, Add, Delete and Cancel of the header.
    editing::EditMode& edit() { return *m_edit; }
    editing::Dispatch& dispatch() { return *m_dispatch; }
    // The online saves through the one queue, made at first use.
    remote::Saves& saves();

    bool otherBtnB() const { return m_otherBtnB; }
    bool showDelete() const { return m_showDelete; }
    bool goList() const { return m_goList; }

Q_SIGNALS:
    // The logout is done: the controller drops this session and starts a new one.
    void loggedOut();
    // A login has reached the job centre, which now has the window: it loads the list for this configuration.
    void jobCentreRequested();
    // The login configuration was applied (online after the login answer, offline at the end of login).
    void configurationApplied();
    void captionsApplied();
    // The offline credentials matched: the offline session starts (a download first, where one is due).
    void offlineSessionStarting();
    // The list is on screen again; the job centre refreshes or reloads it as its state says.
    void listShown();
    // A list of the header's module choice was chosen: its filters apply and it is fetched.
    void listChosen(int index);
    // After an expiry another user logs in: the controller starts a fresh session and logs them in there.
    void freshLoginWanted(const QString& user, const QString& password, bool online);
    void refreshWanted();
    // The header's Cancel, as the idle expiry runs it.
    void cancelWanted();

private:
    void readDeviceFacts();
    void prepareModeBox();
    QString checkSystem_Device();
    void go_Online();
    void moduleSelecter(const QString& mode);
    void offLineServerPath();
    void fillUserFromConfig();
    void pageInit();
    void deriveVersions();
    // The record last opened, if any, was a job rather than a stage or a variation.
    bool lastOpenWasJob() const;
    void showLogos();
    void LogoDisplayResult(const QString& answer);
    void logoLoadComplete(QLabel* holder, const QPixmap& picture, int height);
    void storeLogosnow();
    void prepareLoginPanel();
    void wireShell();
    void wireRemote();
    void serverLoginLost(const QString& message, bool recordWasOpen);
    void sessionKeepsFailing();
    void makeJobScreens();
    void ChangeServerURL();
    void ShowSettingScreen();
    void openLink(const QString& path);

    void onlineLogin();
    void offlineLogin();
    void ConfigScreenLoaded(const QString& configuration);
    void applyCaptions();
    void loginFailed();
    void sessionExpired();
    void sessionOk();
    void startPositionReports();
    void InsertEmployetoPDA();
    void showJobCentre();
    void syn_Complete();
    void wireSync();
    bool freshSessionNeeded();
    void reportLocalFailure(const db::Status& status);
    void readStoredCaptions();
    void ddd();

    void wireEditing();
    void wireRecordEdits();
    editing::Dispatch::Place place() const;
    void showEditHeader();
    void leaveEditHeader();
    void coverForEdit();
    void viewingHeader(const editing::Dispatch::Place& p);
    bool returnAfterSave(remote::GridReturn how);
    // The return to the list a moment after a save, and what follows it.
    void goBack(editing::AfterSave then);

    QMainWindow* m_window;
    LaunchOptions m_options;
    remote::Session* m_remote = nullptr;
    std::unique_ptr<ServerApi> m_serverApi;
    ServerApi& m_server;
    std::function<QString()> m_newDeviceId;
    state::DeviceFiles m_files;
    state::OfflineSettings m_offline;
    state::Session m_session;
    Screens m_screens;
    QPointer<QWidget> m_rootGuard;
    IdleTimer* m_idle = nullptr;
    frame::ConfirmDispatch* m_confirm = nullptr;
    QTimer m_logoutTimer;  // logoutprocesstime
    QTimer m_expiredLogin; // logoutprocesstime1
    QTimer* m_userLocFreq = nullptr;
    std::unique_ptr<QObject> m_loginAttempt;
    std::unique_ptr<SqlliteMgr> m_sqlLiteObj;
    // Made after the database and so gone before it, as a write under way must be undone first.
    std::unique_ptr<synchro::Synchronisation> m_sync;
    frame::SyncDialog* m_syncDialog = nullptr;
    frame::SyncQuestion* m_syncQuestion = nullptr;
    QString m_deviceId;
    platform::Written m_deviceIdKept;
    QString m_supportFiles;
    bool m_otherBtnB = true;
    QPointer<editing::RecordScreen> m_editOwed; // a save refused while another tab was shown
    bool m_showDelete = true;
    bool m_goList = true;
    bool m_refpos = false;
    bool m_silentLogin = false;
    bool m_keepRecord = false; // the silent login after a lost one leaves the user on the edit it kept
    bool m_expired = false;
    bool m_newLogo = false; // the logos loading came after a change of address and are to be kept
    int m_logoNumber = 0;   // the logos of such an answer loaded so far
    platform::Position* m_position = nullptr;
    joblist::JobScreens* m_jobScreens = nullptr;
    remote::CurrentRecord* m_currentRecord = nullptr;
    editing::EditMode* m_edit = nullptr;
    editing::EditCover* m_saveCover = nullptr;
    editing::Dispatch* m_dispatch = nullptr;
    std::unique_ptr<remote::RecordAnswers> m_answers;
    remote::Saves* m_saves = nullptr;
    QTimer m_goBack; // goBack
};

} // namespace app
