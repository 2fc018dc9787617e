#include "app/idletimer.h"
#include "app/loginpanel.h"
#include "app/serverapi.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "core/xml.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "platform/wholefile.h"
#include "remote/answers.h"
#include "remote/recordqueue.h"
#include "remote/session.h"
#include "state/loginanswer.h"
#include "sync/synchronisation.h"
#include "sync/transport.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <pugixml.hpp>

namespace app {

namespace {
const QString invalidOffline = QStringLiteral("Invalid username / password. Re-enter or go online to update");
} // namespace

void Shell::checkLogin() {
    LoginPanel& panel = *m_screens.login_mc;
    if (panel.goOnline->isHidden() || panel.goOnline->isChecked())
        onlineLogin();
    else
        offlineLogin();
}

void Shell::logInAs(const QString& user, const QString& password, bool online) {
    LoginPanel& panel = *m_screens.login_mc;
    panel.goOnline->setChecked(online);
    panel.user_txt->setText(user);
    panel.password_txt->setText(password);
    checkLogin();
}

void Shell::onlineLogin() {
    LoginPanel& panel = *m_screens.login_mc;
    if (freshSessionNeeded())
        return;
    if (QWidget* focused = panel.focusWidget())
        focused->clearFocus();
    if (!m_silentLogin)
        m_remote->loginByUser();
    panel.hideError();
    panel.showRestingLine();
    m_screens.preloader_mc->show();
    const QString user = panel.user_txt->text();
    const QString password = panel.password_txt->text();
    const QVariantList parameters = {
        user, password, m_session.isPDAUser, m_session.vs, state::Session::minimumSversion, m_session.vs1};
    m_session.userName = user;
    m_session.varUserNam = user;
    m_session.varPassword = password;
    core::MyGlobal::myUserName = user;
    auto& h = *m_screens.HeaderMc;
    h.loginName->setText(user);
    h.mode->show();
    h.setMode(QStringLiteral("Online"));
    moduleSelecter(QStringLiteral("Online"));
    // A newer attempt replaces the pending one: only the latest attempt's answer is read.
    m_loginAttempt = std::make_unique<QObject>();
    m_server.login(m_session.ServerURL, parameters, m_loginAttempt.get(),
                   {[this](const QString& answer) { DisplayResult(answer); },
                    [this](const QString& fault) { DisplayError(fault); }, [this] { errorLoginOccured(); }});
    platform::logUnwritten(QStringLiteral("ServerPath_copy.ini"), m_files.backUpServerPath());
}

void Shell::DisplayResult(const QString& answer) {
    LoginPanel& panel = *m_screens.login_mc;
    m_session.UserName = answer;
    const state::LoginAnswer parsed = state::LoginAnswer::parse(answer);
    switch (parsed.kind) {
    case state::LoginAnswer::Kind::Success:
        break;
    case state::LoginAnswer::Kind::OutOfDate:
        panel.hideError();
        panel.showOutOfDate();
        loginFailed();
        return;
    case state::LoginAnswer::Kind::Message:
        panel.errorMessage1->hide();
        // An answer with no words at all still refused the login: the technician is told.
        panel.showError(parsed.message.trimmed().isEmpty() ? remote::anErrorHasOccuredText : parsed.message);
        loginFailed();
        return;
    }
    m_session.captions = parsed.captions;
    m_session.empgrpXML = parsed.empgrpXML;
    ConfigScreenLoaded(parsed.configuration);
    if (m_sqlLiteObj)
        reportLocalFailure(m_sqlLiteObj->captions().insert_labels(m_session.captions.labels_str()));
    m_session.codes.getCodeId(parsed.codes);
    m_session.Scripts_LogIn_XML = parsed.scripts;
    panel.hideError();
    panel.showRestingLine();
    if (m_silentLogin) {
        m_silentLogin = false;
        m_remote->loginEnded();
    }
    m_session.sessionStart = true;
    m_idle->setSessionStarted(true);
    m_idle->restart();
    core::MyGlobal::myUserName = panel.user_txt->text();
    InsertEmployetoPDA();
    applyCaptions();
}

void Shell::loginFailed() {
    m_screens.preloader_mc->hide();
    if (m_silentLogin) {
        // A silent login after the server lost the session: its refusal is shown on the panel.
        m_silentLogin = false;
        m_remote->loginEnded();
        m_screens.login_mc->show();
    }
    m_session.sessionStart = false;
    m_idle->setSessionStarted(false);
    m_idle->stopAndReset();
}

void Shell::errorLoginOccured() {
    m_screens.login_mc->showError(QStringLiteral("Invalid Server URL"));
    loginFailed();
}

void Shell::DisplayError(const QString& fault) {
    // After login the panel is hidden: a fault of the login client then goes to the message box.
    if (m_screens.login_mc->isVisible())
        m_screens.login_mc->showError(fault);
    else
        m_screens.confirm_main_message->ask(fault);
    loginFailed();
}

void Shell::ConfigScreenLoaded(const QString& configuration) {
    pugi::xml_document doc;
    core::xml::parse(doc, configuration);
    const pugi::xml_node root = doc.document_element();
    m_session.config = state::LoginConfig::read(root);
    startPositionReports();
    m_session.testExm = configuration;
    core::Rows employees;
    for (const pugi::xml_node employ : root.child("employees").children("employ")) {
        core::Row row;
        for (const pugi::xml_node column : employ.children())
            row.set(QString::fromUtf8(column.name()), QString::fromUtf8(column.text().get()));
        employees.append(row);
    }
    m_session.logged_EMP_ID = employees;
    m_session.MyEType = employees.size() > 1 ? QStringLiteral("SUPERVISOR") : QString();
    m_session.emp_Def_Lab_Type = m_session.ownEmployee().value(u"deflabtype");
    platform::logUnwritten(QStringLiteral("serverversion.ini"),
                           m_files.writeServerVersion(m_session.config.serVersion));
    platform::logUnwritten(QStringLiteral("offline_reg.ini"), m_files.writeOfflineReg(m_session.config.magic));
    m_server.initService();
    Q_EMIT configurationApplied();
    if (!m_session.online()) {
        showJobCentre();
        return;
    }
    m_screens.HeaderMc->synBase->hide();
    m_screens.HeaderMc->synBack->hide();
    // Should this fail, the full form written once the support files are in is told of.
    platform::logUnwritten(m_offline.path(), m_offline.saveModeOnly());
    // The support files and an upload of work left from an offline session leave in that order on the
    // proxy just made; the job centre waits for the support files.
    m_server.transport().send(QStringLiteral("GetFiles"), {}, m_loginAttempt ? m_loginAttempt.get() : this,
                              [this](const synchro::Transport::Outcome& outcome) { supportFilesAnswered(outcome); });
    m_sync->afterOnlineLogin();
}

void Shell::supportFilesAnswered(const synchro::Transport::Outcome& outcome) {
    if (outcome.success && state::OfflineSettings::holdsSupportFiles(outcome.text)) {
        supportFilesStored(outcome.text);
        return;
    }
    // The server lost the login it has just given (a node that shares no sessions): it is renewed as for
    // any other call, a few times in a row at most.
    if (outcome.success && outcome.text.trimmed() == remote::authenticationRequiredText) {
        m_remote->loginLostOutsideWrapper();
        return;
    }
    // An error is no support files: the configuration kept from the last login stays as it is, and without
    // the support files there is no job centre. The user may try again.
    m_screens.preloader_mc->hide();
    m_screens.confirm_main_message->ask(outcome.success          ? remote::failedAnswerText(outcome.text)
                                        : outcome.faultCode == 0 ? remote::unableToConnectText
                                                                 : outcome.faultDescription);
}

void Shell::supportFilesStored(const QString& supportFiles) {
    pugi::xml_document files;
    core::xml::parse(files, supportFiles);
    const pugi::xml_node lastSync = files.select_node("//Sync/LastSync").node();
    if (m_sqlLiteObj)
        reportLocalFailure(m_sqlLiteObj->insertLastSync(QStringLiteral("SupportFiles"), core::xml::text(lastSync)));
    const platform::Written kept = m_offline.saveFull(m_session.testExm, supportFiles, m_session.varUserNam,
                                                      m_session.varPassword, m_screens.HeaderMc->modeVal->text());
    showJobCentre();
    // The file kept before stays whole: an offline login still works with the login it records.
    if (!kept)
        m_screens.confirm_main_message->ask(
            tr("Login not kept for offline work: %1\nOffline, the login kept before still works.").arg(kept.error));
}

void Shell::applyCaptions() {
    // The captions of the record screens are written by those screens as they are built; the shell keeps
    // the sets and gives the job list its title.
    Q_EMIT captionsApplied();
}

bool Shell::freshSessionNeeded() {
    // After an expiry the session's state is kept for the same user only; anybody else starts afresh.
    const LoginPanel& panel = *m_screens.login_mc;
    if (!m_expired || panel.user_txt->text() == m_session.varUserNam)
        return false;
    Q_EMIT freshLoginWanted(panel.user_txt->text(), panel.password_txt->text(), panel.goOnline->isChecked());
    return true;
}

void Shell::offlineLogin() {
    LoginPanel& panel = *m_screens.login_mc;
    if (freshSessionNeeded())
        return;
    if (!m_offline.exists()) {
        panel.showError(invalidOffline);
        return;
    }
    readStoredCaptions();
    applyCaptions();
    pugi::xml_document stored;
    core::xml::parse(stored, m_offline.text());
    const pugi::xml_node login = stored.document_element().child("login");
    m_session.pda_CompletedStatus = core::xml::childText(login, "CompletedStatus");
    m_session.pda_RejectedStatus = core::xml::childText(login, "RejectedStatus");
    const QString user = panel.user_txt->text();
    if (!m_offline.matches(user, panel.password_txt->text())) {
        panel.showError(invalidOffline);
        return;
    }
    // Work stored offline is synchronised under the device id: none is begun under an id that the next
    // start would not know.
    if (!keepDeviceId()) {
        m_screens.confirm_main_message->ask(state::OfflineSettings::deviceIdNotKeptText(m_deviceIdKept));
        return;
    }
    reopenDatabase();
    panel.hide();
    m_screens.preloader_mc->show();
    core::MyGlobal::myUserName = user;
    m_session.varUserNam = user;
    m_session.varPassword = panel.password_txt->text();
    m_screens.HeaderMc->loginName->setText(user);
    moduleSelecter(QStringLiteral("Offline"));
    Q_EMIT offlineSessionStarting();
    m_server.initService();
    // Downloads first after an online session, unless changes wait on the device; it ends by rebuilding
    // the offline session from the local database.
    m_sync->afterOfflineLogin();
}

void Shell::showJobCentre() {
    m_screens.login_mc->hide();
    if (std::exchange(m_keepRecord, false)) {
        // Logged in again under an edit that a lost login left open: the user goes on with it.
        m_screens.preloader_mc->hide();
        m_remote->do_not_remove = false;
        return;
    }
    // The job centre takes the window from the login panel; the list itself is loaded by the job centre.
    m_screens.content->setCurrentWidget(m_screens.main_grid);
    m_screens.main_grid->show();
    m_screens.preloader_mc->hide();
    m_remote->do_not_remove = false;
    Q_EMIT jobCentreRequested();
}

void Shell::offlineSessionReady() {
    syn_Complete();
    ConfigScreenLoaded(m_offline.text());
    m_screens.preloader_mc->hide();
}

void Shell::syn_Complete() {
    // The offline session's employee groups, code lists and phrases, as the local database now holds them.
    if (!m_sqlLiteObj)
        return;
    try {
        m_session.empgrpXML = m_sqlLiteObj->getData(
            QStringLiteral("SELECT DISTINCT EmployeeID AS employeeid, name FROM EmpGroup WHERE Groups IN "
                           "(SELECT Groups FROM EmpGroup WHERE EmployeeID = ?)"),
            {m_session.varUserNam});
        m_session.codes.getCodeId(m_sqlLiteObj->getData(QStringLiteral("SELECT * FROM Code")));
        m_session.Scripts_LogIn_XML = m_sqlLiteObj->getData(QStringLiteral("SELECT script, scriptmemo FROM Scripts"));
    } catch (const db::Error& error) {
        m_screens.confirm_main_message->ask(error.message());
    }
}

void Shell::InsertEmployetoPDA() {
    reopenDatabase();
    if (m_sqlLiteObj)
        reportLocalFailure(m_sqlLiteObj->employees().replace(m_session.logged_EMP_ID));
}

void Shell::reportLocalFailure(const db::Status& status) {
    // The login goes on with what the device held before; the user is told that it was not kept.
    if (!status.ok())
        m_screens.confirm_main_message->ask(tr("The device could not keep what the server sent: %1").arg(status.error));
}

void Shell::readStoredCaptions() {
    if (!m_sqlLiteObj)
        return;
    const QStringList& names = state::CaptionSets::names();
    for (int i = 0; i < names.size(); ++i) {
        try {
            m_session.captions.sets[static_cast<size_t>(i)] = m_sqlLiteObj->captions().labels(names[i]);
        } catch (const db::Error&) {
            m_session.captions.sets[static_cast<size_t>(i)].clear();
        }
    }
}

void Shell::myFunctionPing() {
    if (!m_session.online() || m_screens.HeaderMc->saveBtn->isVisible())
        return;
    m_server.call(m_session.ServerURL, QStringLiteral("session_ping"), {m_session.varUserNam, m_session.varPassword},
                  this);
}

void Shell::startPositionReports() {
    delete m_userLocFreq;
    m_userLocFreq = nullptr;
    if (m_session.config.syncfreqency <= 0)
        return;
    m_userLocFreq = new QTimer(this);
    m_userLocFreq->setInterval(static_cast<int>(m_options.minuteMs * m_session.config.syncfreqency));
    connect(m_userLocFreq, &QTimer::timeout, this, &Shell::ddd);
    m_userLocFreq->start();
}

void Shell::ddd() {
    if (!m_session.online() || m_screens.login_mc->isVisible())
        return;
    m_server.call(m_session.ServerURL, QStringLiteral("update_emp_location"),
                  {m_session.varUserNam, latitude(), longitude(),
                   QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:00"))},
                  this);
}

} // namespace app
