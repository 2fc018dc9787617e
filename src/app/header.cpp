#include "app/idletimer.h"
#include "app/loginpanel.h"
#include "app/serverapi.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "editing/editmode.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/jobheader.h"
#include "sync/synchronisation.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace app {

void Shell::gridTabButton() {
    auto& h = *m_screens.HeaderMc;
    const bool viewShown = h.viewBtn->isVisible();
    QList<QPushButton*> order = {h.listView, h.addBtn, h.deleteBtn, h.refreshBtn};
    if (viewShown)
        order.prepend(h.viewBtn);
    h.arrangeRecordButtons(order);
    frame::HeaderBar::setHalfOpacity(h.listView, false);
    frame::HeaderBar::setHalfOpacity(h.refreshBtn, false);
    m_showDelete = true;
    m_otherBtnB = true;
}

void Shell::nonGridTabButton() {
    auto& h = *m_screens.HeaderMc;
    h.arrangeRecordButtons({h.listView, h.refreshBtn});
    frame::HeaderBar::setHalfOpacity(h.listView, false);
    frame::HeaderBar::setHalfOpacity(h.refreshBtn, false);
    m_showDelete = false;
    m_otherBtnB = true;
}

void Shell::showListView() {
    // While a record is being edited, List does nothing: Save or Cancel ends the edit first.
    if (!m_otherBtnB)
        return;
    auto& h = *m_screens.HeaderMc;
    h.printbtn_pdf->hide();
    h.reportTypeCB->hide();
    h.printbtn_html->hide();
    for (QLabel* l : {h.label_job, h.jobNum, h.label_stage, h.stageNum, h.label_var, h.varNum})
        l->hide();
    h.cus_account->clear();
    {
        m_screens.content->setCurrentWidget(m_screens.main_grid);
        h.InventoryCB->show();
        h.arrangeRecordButtons({h.viewBtn, h.addBtn, h.refreshBtn});
        m_showDelete = true;
        m_goList = true;
        const int module = h.InventoryCB->currentIndex();
        // Back on the assignments or tasks, View goes: a held press or Enter opens a row there.
        if (module == 1 || module == 2)
            h.arrangeRecordButtons({h.addBtn, h.deleteBtn, h.refreshBtn});
        else if (!lastOpenWasJob())
            // Back from a stage or a variation its row is still chosen, and Add would start a job.
            h.arrangeRecordButtons({h.viewBtn, h.refreshBtn});
    }
    Q_EMIT listShown();
}

bool Shell::lastOpenWasJob() const {
    const joblist::RecordView* record = m_jobScreens ? m_jobScreens->builtRecord() : nullptr;
    return !record || record->openKey().level() == records::JobKey::Level::Job;
}

void Shell::dataRefresh() {
    if (!m_otherBtnB)
        return;
    m_screens.preloader_mc->show();
    m_screens.tab_preloader_mc->hide();
    m_screens.grid_pre->hide();
    Q_EMIT refreshWanted();
}

void Shell::logoutFunction() {
    // The blank job of an offline Add that no Save kept goes with the session.
    joblist::RecordView* record = m_jobScreens ? m_jobScreens->builtRecord() : nullptr;
    if (jobrecord::JobHeader* header = record ? record->jobHeader() : nullptr)
        header->loggingOut();
    if (m_session.online())
        m_server.sendDetached(m_session.ServerURL, QStringLiteral("Logout"));
    m_sync->stop();
    if (m_userLocFreq)
        m_userLocFreq->stop();
    m_idle->stopAndReset();
    m_screens.login_mc->user_txt->setText(core::MyGlobal::myUserName.value_or(QString()));
    m_screens.login_mc->password_txt->clear();
    m_logoutTimer.start();
}

void Shell::confirmAddDelSave(QPushButton* pressed) {
    auto& h = *m_screens.HeaderMc;
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    m_confirm->messageType = pressed->objectName();
    if (pressed == h.deleteBtn) {
        // On a record the open tab answers; on the lists only the Assignments and Tasks modules delete,
        // and their screens answer. The question's Yes acts on the key named now.
        const int module = h.InventoryCB->currentIndex();
        if (!h.InventoryCB->isHidden() && module != 1 && module != 2)
            return;
        const DeleteCheck check = openTabDeleteCheck ? openTabDeleteCheck() : DeleteCheck{};
        switch (check.kind) {
        case DeleteCheck::Kind::Ask:
            m_confirm->askDelete([this] { m_dispatch->confirmDelete(); });
            h.viewBtn->hide();
            break;
        case DeleteCheck::Kind::NoRecord:
            m_screens.confirm_main->ask(QStringLiteral("\nNo record found"));
            break;
        case DeleteCheck::Kind::Refused:
            m_screens.confirm_main_message->ask(check.message);
            break;
        case DeleteCheck::Kind::Nothing:
            break;
        }
        return;
    }
    if (addSelectedTab)
        addSelectedTab();
    if (!state::off(m_session.config.CheckAddJob))
        h.viewBtn->hide();
}

void Shell::sessionExpired() {
    if (!m_session.online())
        return;
    m_screens.sessionWindow->show();
    // The edit is cancelled by the screen of the module it was made in, before the module goes back to Jobs.
    Q_EMIT cancelWanted();
    auto& h = *m_screens.HeaderMc;
    h.InventoryCB->setCurrentIndex(0);
    m_otherBtnB = true;
    h.todaysOnly->hide();
    h.incompletedOnly->hide();
    m_refpos = true;
    showListView();
}

void Shell::sessionOk() {
    m_idle->stopAndReset();
    m_session.sessionStart = false;
    m_idle->setSessionStarted(false);
    m_screens.sessionWindow->hide();
    m_screens.HeaderMc->saveBtn->hide();
    m_screens.HeaderMc->cancelBtn->hide();
    // The expiry empties the password, so that the next person at the device must type it again, and
    // drops the answers still due to the last login attempt.
    m_screens.login_mc->password_txt->clear();
    m_loginAttempt.reset();
    m_expired = true;
    m_expiredLogin.start();
}

} // namespace app
