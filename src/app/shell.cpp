#include "app/shell.h"
#include "core/myglobal.h"

#include "app/idletimer.h"
#include "app/loginpanel.h"
#include "app/recordanswers.h"
#include "app/serverapi.h"
#include "core/clock.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/editmode.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "frame/syncdialog.h"
#include "joblist/jobscreens.h"
#include "platform/wholefile.h"
#include "remote/currentrecord.h"
#include "remote/session.h"
#include "sync/synchronisation.h"
#include "widgets/datefield.h"
#include "widgets/memo.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QSysInfo>
#include <QUrl>

namespace app {

Shell::Shell(QMainWindow* window, const LaunchOptions& options, QNetworkAccessManager& network,
             const ServerFactory& makeServer, std::function<QString()> newDeviceId)
    : m_window(window), m_options(options), m_remote(new remote::Session(network, this)),
      m_serverApi(makeServer(*m_remote)), m_server(*m_serverApi), m_newDeviceId(std::move(newDeviceId)),
      m_files(options.paths), m_offline(options.paths) {
    m_logoutTimer.setInterval(10);
    m_expiredLogin.setInterval(10);
    m_expiredLogin.setSingleShot(true);
}

Shell::~Shell() {
    // The screens go with the session; the window stays.
    delete m_rootGuard.data();
}

void Shell::startUp() {
    m_options.paths.ensure();
    QDir().mkpath(m_options.paths.documents);
    m_screens = Screens::build(m_window);
    m_window->setCentralWidget(m_screens.root);
    m_screens.root->show();
    m_rootGuard = m_screens.root;
    m_idle = new IdleTimer(this, m_options.minuteMs);
    connect(m_idle, &IdleTimer::expired, this, &Shell::sessionExpired);
    m_confirm = new frame::ConfirmDispatch(
        *m_screens.confirm_main, [this] { return m_edit->editing(); }, [this] { addButtonShowTab(); },
        [this] { m_screens.tab_preloader_mc->hide(); }, this);

    readDeviceFacts();
    prepareModeBox();
    auto& h = *m_screens.HeaderMc;
    h.reportTypeCB->hide();
    h.printbtn_pdf->hide();
    h.printbtn_html->hide();
    reopenDatabase();
    m_screens.SettingScreen->minsv->setText(QString::number(state::Session::minimumSversion));
    m_screens.SettingScreen->lassv->setText(m_files.lastServerVersion());
    m_session.ServerURL.clear();
    m_screens.SettingScreen->hide();
    m_session.deploymentType = checkSystem_Device();
    offLineServerPath();
    m_remote->ServerURL = m_session.ServerURL;
    pageInit();
    if (core::MyGlobal::myUserName)
        m_screens.login_mc->user_txt->setText(*core::MyGlobal::myUserName);
    deriveVersions();
    showLogos();
    for (QWidget* hidden :
         {m_screens.content->widget(0), static_cast<QWidget*>(m_screens.preloader_mc),
          static_cast<QWidget*>(m_screens.grid_pre), static_cast<QWidget*>(m_screens.tab_preloader_mc),
          static_cast<QWidget*>(m_screens.all_preloader_mc), static_cast<QWidget*>(m_screens.sessionWindow),
          static_cast<QWidget*>(h.todaysOnly), static_cast<QWidget*>(h.incompletedOnly)})
        hidden->hide();
    prepareLoginPanel();
    wireShell();
    wireRemote();
    wireEditing();
    makeJobScreens();
    wireSync();
    if (m_options.positionSource)
        m_position = new platform::Position(this);
    m_session.isPDAUser = true;
    // Told once the window shows, over the server settings that a first start brings up with it.
    if (!keepDeviceId())
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_screens.confirm_main_message->ask(state::OfflineSettings::deviceIdNotKeptText(m_deviceIdKept));
            },
            Qt::QueuedConnection);
}

bool Shell::keepDeviceId() {
    if (m_deviceId.isEmpty() || !m_deviceIdKept)
        m_deviceId = m_offline.genrateGUID(m_newDeviceId, &m_deviceIdKept);
    return m_deviceIdKept.ok();
}

void Shell::reopenDatabase() {
    m_sqlLiteObj.reset();
    SqlliteMgr::Opened opened = SqlliteMgr::open(m_options.paths, core::Clock::system());
    m_sqlLiteObj = std::move(opened.manager);
    if (!m_sqlLiteObj)
        m_screens.confirm_main_message->ask(opened.error);
}

void Shell::readDeviceFacts() {
    QString os = m_options.osName;
    if (os.isEmpty()) {
        const QString kernel = QSysInfo::kernelType();
        os = kernel == u"winnt"   ? QStringLiteral("Windows")
             : kernel == u"linux" ? QStringLiteral("Linux")
                                  : QSysInfo::productType();
    }
    m_session.Device = os;
    m_session.DeviceID = os.left(1).toUpper();
    m_screens.login_mc->ExitBtn->hide();
    m_screens.login_mc->setUpperCaseAsTyped(m_session.desktop());
}

void Shell::prepareModeBox() {
    QCheckBox* box = m_screens.login_mc->goOnline;
    box->show();
    if (!m_files.exists(QStringLiteral("offline_reg.ini")))
        box->setChecked(true);
    platform::logUnwritten(QStringLiteral("go_online.ini"),
                           m_files.copyTemplate(QStringLiteral("go_online.ini"), QStringLiteral("go_online.ini")));
    if (m_files.exists(QStringLiteral("go_online.ini")))
        box->setChecked(m_files.goOnline());
}

QString Shell::checkSystem_Device() {
    const bool online = m_screens.login_mc->goOnline->isChecked();
    m_session.isPDAUser = true;
    m_screens.HeaderMc->mode->show();
    m_screens.HeaderMc->setMode(online ? QStringLiteral("Online") : QStringLiteral("Offline"));
    moduleSelecter(online ? QStringLiteral("Online") : QStringLiteral("Offline"));
    if (m_session.desktop())
        m_screens.login_mc->ExitBtn->show();
    go_Online();
    return online ? QStringLiteral("Web") : QStringLiteral("Device");
}

void Shell::go_Online() {
    const bool online = m_screens.login_mc->goOnline->isChecked();
    platform::logUnwritten(QStringLiteral("go_online.ini"), m_files.setGoOnline(online));
    m_session.isPDAUser = true;
    m_session.deploymentType = online ? QStringLiteral("Web") : QStringLiteral("Device");
    m_screens.HeaderMc->mode->show();
    m_screens.HeaderMc->setMode(online ? QStringLiteral("Online") : QStringLiteral("Offline"));
    moduleSelecter(online ? QStringLiteral("Online") : QStringLiteral("Offline"));
}

void Shell::moduleSelecter(const QString& mode) {
    // While a lost server login is being restored, the list choice stays as the user left it.
    if (m_remote->do_not_remove)
        return;
    QComboBox* modules = m_screens.HeaderMc->InventoryCB;
    const QSignalBlocker quiet(modules);
    modules->clear();
    modules->addItems({tr("Jobs"), tr("Assignments"), tr("Tasks"), tr("Quotes")});
    if (mode == u"Offline") {
        modules->addItem(tr("Sync"));
        if (m_session.desktop())
            modules->addItem(tr("Backup"));
    }
}

void Shell::offLineServerPath() {
    const QString serverPath = QStringLiteral("ServerPath.ini");
    if (m_files.exists(serverPath)) {
        m_session.ServerURL = m_files.read(serverPath).value_or(QString());
        if (m_session.ServerURL.isEmpty())
            m_screens.SettingScreen->show();
        else
            fillUserFromConfig();
        return;
    }
    platform::logUnwritten(serverPath, m_files.copyTemplate(serverPath, serverPath));
    platform::logUnwritten(QStringLiteral("PrefsObj.ini"), m_files.storeAppCreatedDate());
    QFile copy(m_options.paths.inDocuments(QStringLiteral("ServerPath_copy.ini")));
    if (!copy.open(QIODevice::ReadOnly)) {
        m_screens.SettingScreen->show();
        return;
    }
    m_session.ServerURL = QString::fromUtf8(copy.readAll());
    if (m_session.ServerURL.isEmpty()) {
        m_screens.SettingScreen->show();
        return;
    }
    platform::logUnwritten(serverPath, m_files.write(serverPath, m_session.ServerURL));
    fillUserFromConfig();
}

void Shell::fillUserFromConfig() {
    if (const auto user = m_offline.lastUser())
        m_screens.login_mc->user_txt->setText(user->username);
}

void Shell::pageInit() {
    moduleSelecter(QStringLiteral("Online"));
    auto& h = *m_screens.HeaderMc;
    h.viewBtn->show();
    h.jobtotal->clear();
    h.synBase->hide();
    h.synBack->hide();
    h.arrangeRecordButtons({h.viewBtn, h.addBtn, h.refreshBtn});
    h.listView->hide();
    h.open_Job->hide();
    h.photo_prog->hide();
    h.myGrpStaffCB->hide();
    h.cus_account->clear();
    frame::HeaderBar::setHalfOpacity(h.dateTxt, true);
    {
        const QSignalBlocker quiet(h.sele);
        h.sele->clear();
        h.sele->addItems({tr("Job Number"), tr("Asset Number"), tr("Serial Number")});
    }
    const QSignalBlocker quietDates(h.FilterTimeCB);
    h.FilterTimeCB->clear();
    h.FilterTimeCB->addItems({QStringLiteral("All Dates"), QStringLiteral("Today"), QStringLiteral("Past"),
                              QStringLiteral("Future"), QStringLiteral("Selected Date")});
    for (QLabel* l : {h.label_job, h.jobNum, h.label_stage, h.stageNum, h.label_var, h.varNum})
        l->hide();
}

void Shell::deriveVersions() {
    // The header's version caption is "V" and the version: its first four characters are the short form.
    const QStringList pieces = m_screens.HeaderMc->version->text().split(u'V');
    m_session.vs1 = pieces.value(1);
    m_session.vs = m_session.vs1.left(4);
    m_session.versionNumber = m_session.vs.toDouble();
}

void Shell::showLogos() {
    QPointer<Shell> self(this);
    m_server.call(m_session.ServerURL, QStringLiteral("GetLogoPath"), {}, this, [this](const QString& answer) {
        if (m_session.online() && m_options.logopathIs.isEmpty())
            LogoDisplayResult(answer);
    });
    if (!m_session.online())
        LogoDisplayResult(QStringLiteral("loginlogo.jpg;mainlogo.jpg"));
    else if (!m_options.logopathIs.isEmpty())
        LogoDisplayResult(m_options.logopathIs);
}

void Shell::LogoDisplayResult(const QString& answer) {
    const QStringList addresses = answer.split(u';');
    const auto load = [this](QLabel* holder, const QString& address, int height) {
        const QUrl url(address);
        if (url.scheme() == u"http" || url.scheme() == u"https") {
            QNetworkReply* reply = m_remote->network().get(QNetworkRequest(url));
            connect(reply, &QNetworkReply::finished, holder, [this, reply, holder, height] {
                reply->deleteLater();
                QPixmap picture;
                if (reply->error() == QNetworkReply::NoError)
                    picture.loadFromData(reply->readAll());
                logoLoadComplete(holder, picture, height);
            });
            return;
        }
        // Stored logos lie in the install folder, or in storage where the install folder was not writable.
        QPixmap picture(url.isLocalFile() ? url.toLocalFile() : m_options.paths.inStorage(address));
        if (picture.isNull())
            picture.load(m_options.paths.inInstall(address));
        logoLoadComplete(holder, picture, height);
    };
    load(m_screens.login_mc->loginlogoMc, addresses.value(0), 72);
    load(m_screens.HeaderMc->contentlogoMc, addresses.value(1), 40);
}

void Shell::logoLoadComplete(QLabel* holder, const QPixmap& picture, int height) {
    // A logo that cannot be loaded leaves its place empty, not the last server's picture; it is not
    // counted, so a fresh pair is kept only once both of its logos have shown.
    if (picture.isNull()) {
        holder->clear();
        return;
    }
    holder->setPixmap(picture.scaled(holder->width() > 0 ? holder->width() : height * 4, height, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation));
    if (!m_newLogo || ++m_logoNumber < 2)
        return;
    m_newLogo = false;
    m_logoNumber = 0;
    storeLogosnow();
}

void Shell::storeLogosnow() {
    const auto store = [this](QLabel* holder, const QString& name) {
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!holder->grab().toImage().save(&buffer, "JPG", 100))
            return;
        // The install folder first, as the logos have always been kept; a device that does not let the
        // client write there keeps them in storage.
        if (!platform::writeWhole(m_options.paths.inInstall(name), jpeg))
            platform::logUnwritten(name, platform::writeWhole(m_options.paths.inStorage(name), jpeg));
    };
    store(m_screens.login_mc->loginlogoMc, QStringLiteral("loginlogo.jpg"));
    store(m_screens.HeaderMc->contentlogoMc, QStringLiteral("mainlogo.jpg"));
}

void Shell::prepareLoginPanel() {
    LoginPanel& panel = *m_screens.login_mc;
    panel.hideError();
    panel.showRestingLine();
    for (frame::BusyIndicator* busy :
         {m_screens.preloader_mc, m_screens.grid_pre, m_screens.tab_preloader_mc, m_screens.all_preloader_mc}) {
        connect(busy->cancelButton(), &QPushButton::clicked, this, [this] {
            for (frame::BusyIndicator* b :
                 {m_screens.preloader_mc, m_screens.grid_pre, m_screens.tab_preloader_mc, m_screens.all_preloader_mc})
                b->hide();
        });
    }
    connect(panel.usrGuide, &QPushButton::clicked, this,
            [this] { openLink(QStringLiteral("qordl/varnock/Varnock_User_Guide.pdf")); });
    connect(panel.readMe, &QPushButton::clicked, this,
            [this] { openLink(QStringLiteral("qordl/varnock/Readme.txt")); });
    connect(&panel, &LoginPanel::updateInstructionsRequested, this,
            [this] { openLink(QStringLiteral("qordl/varnock/Updating_Varnock_Server.pdf")); });
    panel.show();
    if (!m_options.u_name.isEmpty())
        panel.user_txt->setText(m_options.u_name);
    connect(&panel, &LoginPanel::loginRequested, this, &Shell::checkLogin);
    connect(panel.goOnline, &QCheckBox::toggled, this, &Shell::go_Online);
    connect(panel.ExitBtn, &QPushButton::clicked, qApp, &QCoreApplication::quit);
    connect(panel.settingBtn, &QPushButton::clicked, this, &Shell::ShowSettingScreen);
    connect(m_screens.SettingScreen->OkBtn, &QPushButton::clicked, this, &Shell::ChangeServerURL);
    widgets::setMemo(m_screens.SettingScreen->serverTxt, m_session.ServerURL);
    if (m_screens.SettingScreen->isVisible())
        m_screens.SettingScreen->show();
    panel.user_txt->setFocus(Qt::OtherFocusReason);
}

void Shell::wireShell() {
    auto& h = *m_screens.HeaderMc;
    connect(h.logoutBtn, &QPushButton::clicked, this, &Shell::logoutFunction);
    // While a save's calls are out, the record stays on screen for its answers.
    const auto idle = [this] { return !saveUnderWay || !saveUnderWay(); };
    connect(h.listView, &QPushButton::clicked, this, [this, idle] {
        if (idle())
            showListView();
    });
    connect(h.refreshBtn, &QPushButton::clicked, this, [this, idle] {
        if (idle())
            dataRefresh();
    });
    connect(h.addBtn, &QPushButton::clicked, this, [this] { confirmAddDelSave(m_screens.HeaderMc->addBtn); });
    connect(h.deleteBtn, &QPushButton::clicked, this, [this] { confirmAddDelSave(m_screens.HeaderMc->deleteBtn); });
    connect(m_screens.sessionWindow, &frame::ConfirmBox::okPressed, this, &Shell::sessionOk);
    connect(&m_logoutTimer, &QTimer::timeout, this, [this] {
        m_logoutTimer.stop();
        Q_EMIT loggedOut();
    });
    connect(&m_expiredLogin, &QTimer::timeout, this, [this] { m_screens.login_mc->show(); });
    connect(m_screens.confirm_main_message, &frame::ConfirmBox::okPressed, this, [this] {
        frame::ConfirmBox& box = *m_screens.confirm_main_message;
        box.hide();
        // After a call given up, Save comes back only where an edit or a save was under way.
        const bool working = !m_otherBtnB || (saveUnderWay && saveUnderWay());
        if (box.text() == remote::unableToConnectText && working)
            addButtonShowTab();
    });
}

void Shell::wireRemote() {
    m_remote->recordOpen = [this] {
        const QWidget* shown = m_screens.content->currentWidget();
        return m_screens.HeaderMc->jobNum->isVisible() || shown == m_screens.allAsScreen || shown == m_screens.allTask;
    };
    connect(m_remote, &remote::Session::unableToConnect, this, [this] {
        if (m_screens.confirm_main_message->isVisible())
            return;
        for (frame::BusyIndicator* b :
             {m_screens.preloader_mc, m_screens.grid_pre, m_screens.tab_preloader_mc, m_screens.all_preloader_mc})
            b->hide();
        if (m_syncDialog)
            m_syncDialog->hide();
        m_screens.confirm_main_message->ask(remote::unableToConnectText);
    });
    connect(m_remote, &remote::Session::serverLoginLost, this, [this](const QString& message, bool recordWasOpen) {
        m_silentLogin = true;
        m_remote->do_not_remove = true;
        // The calls the lost login cut short tell their screens first, and a Save among them brings its
        // edit back with what was typed: what the lost login does next depends on it.
        QMetaObject::invokeMethod(
            this, [this, message, recordWasOpen] { serverLoginLost(message, recordWasOpen); }, Qt::QueuedConnection);
    });
    connect(m_remote, &remote::Session::showListView, this, &Shell::showListView);
    connect(m_remote, &remote::Session::sessionKeepsFailing, this, &Shell::sessionKeepsFailing);
}

void Shell::sessionKeepsFailing() {
    // No further login is tried behind the user's back: the panel says why, with the name and password as
    // they were, and an edit that was open stays to be saved after the next login.
    for (frame::BusyIndicator* b :
         {m_screens.preloader_mc, m_screens.grid_pre, m_screens.tab_preloader_mc, m_screens.all_preloader_mc})
        b->hide();
    if (m_syncDialog)
        m_syncDialog->hide();
    if (m_screens.confirm_main->isVisible() && m_screens.confirm_main->myTxt()->text() == remote::sessionTimedOutText)
        m_screens.confirm_main->hide();
    m_silentLogin = false;
    m_keepRecord = m_edit->editing();
    m_remote->loginEnded();
    m_session.sessionStart = false;
    m_idle->setSessionStarted(false);
    m_idle->stopAndReset();
    m_screens.login_mc->show();
    m_screens.login_mc->showError(remote::sessionRefusedText);
}

void Shell::serverLoginLost(const QString& message, bool recordWasOpen) {
    // An open edit keeps what was typed: the user stays on it, and its next Save goes on the new login.
    const bool keep = m_edit->editing();
    if (recordWasOpen || keep) {
        for (frame::BusyIndicator* b :
             {m_screens.preloader_mc, m_screens.grid_pre, m_screens.tab_preloader_mc, m_screens.all_preloader_mc})
            b->hide();
        m_screens.confirm_main->ask(message);
    }
    if (keep) {
        m_remote->show_details = false;
        m_remote->con_lost = false;
        m_keepRecord = true;
        checkLogin();
        return;
    }
    if (!m_otherBtnB) {
        // The edit that the lost login cut short is ended, so that the list can be shown again.
        Q_EMIT cancelWanted();
        m_otherBtnB = true;
        nonGridTabButton();
    }
    checkLogin();
    showListView();
}

remote::CurrentRecord& Shell::currentRecord() {
    if (!m_currentRecord)
        m_currentRecord = new remote::CurrentRecord(
            *m_remote, [this] { return m_session.varUserNam; }, this);
    return *m_currentRecord;
}

void Shell::makeJobScreens() {
    jobrecord::Services services{m_session,
                                 *m_remote,
                                 [this] { return m_sqlLiteObj.get(); },
                                 core::Clock::system(),
                                 *m_screens.HeaderMc,
                                 *m_screens.preloader_mc,
                                 *m_screens.tab_preloader_mc,
                                 *m_screens.confirm_main_message,
                                 [this] { m_edit->enter(); },
                                 [this] { nonGridTabButton(); },
                                 [this] { gridTabButton(); },
                                 [this] { return m_edit->editing(); },
                                 [this] { showListView(); },
                                 [this]() -> remote::CurrentRecord& { return currentRecord(); },
                                 m_edit,
                                 [this]() -> remote::Saves& { return saves(); }};
    services.confirm = m_screens.confirm_main;
    services.dispatch = m_confirm;
    services.position = [this] { return std::pair{latitude(), longitude()}; };
    services.edits = m_dispatch;
    services.backToList = [this](editing::AfterSave then) { goBack(then); };
    services.storedConfiguration = [this] { return m_offline.text(); };
    services.completeBox = m_screens.confirm_complete;
    services.documentsFolder = m_options.paths.documents;
    services.deviceId = [this] { return m_deviceId; };
    m_jobScreens = new joblist::JobScreens(
        services,
        {m_screens.content, m_screens.main_grid, m_screens.dgWithInfo, m_screens.allAsScreen, m_screens.allTask,
         m_screens.noRecord},
        [this] { return m_offline.text(); }, this);
    connect(this, &Shell::jobCentreRequested, m_jobScreens, &joblist::JobScreens::jobCentreRequested);
    connect(this, &Shell::configurationApplied, m_jobScreens, &joblist::JobScreens::configurationApplied);
    connect(this, &Shell::refreshWanted, m_jobScreens, &joblist::JobScreens::refreshWanted);
    connect(this, &Shell::listShown, m_jobScreens, &joblist::JobScreens::listShown);
    connect(this, &Shell::captionsApplied, m_jobScreens, &joblist::JobScreens::captionsApplied);
    connect(m_jobScreens, &joblist::JobScreens::recordBuilt, this, &Shell::wireRecordEdits);
}

void Shell::ShowSettingScreen() {
    widgets::setMemo(m_screens.SettingScreen->serverTxt, m_session.ServerURL);
    m_screens.SettingScreen->lassv->setText(m_files.lastServerVersion());
    m_screens.SettingScreen->show();
}

void Shell::ChangeServerURL() {
    const QString address =
        state::DeviceFiles::removeCarriageReturnsAndNewLines(widgets::memoText(m_screens.SettingScreen->serverTxt));
    // Unkept, the address still serves until the client is closed; the user is told so.
    if (const platform::Written kept = m_files.write(QStringLiteral("ServerPath.ini"), address); !kept)
        m_screens.confirm_main_message->ask(
            tr("Server address not kept: %1\nIt is used until the client is closed.").arg(kept.error));
    m_session.ServerURL = address;
    m_remote->ServerURL = address;
    m_remote->web_service_defined = false;
    m_screens.SettingScreen->hide();
    m_server.call(address, QStringLiteral("GetLogoPath"), {}, this, [this](const QString& answer) {
        m_newLogo = true;
        LogoDisplayResult(answer);
    });
}

void Shell::openLink(const QString& path) {
    QDesktopServices::openUrl(QUrl(m_options.makerUrl).resolved(QUrl(path)));
}

} // namespace app
