/*
 * Ties the header, the tabs and the message boxes to the edit state and to the dispatch that
 * carries out add, delete, save and cancel. wireEditing creates both objects and so has to run
 * before wireRecordEdits, which connects the pages of a record already built. Entering an edit
 * rearranges the header and covers the other tabs, and leaving it lifts the covers. The answers of
 * a save arrive through saves(), which finds the screen they belong to; returnAfterSave then
 * decides whether the record is left, and goBack does the leaving from a short timer.
 */
#include "app/idletimer.h"
#include "app/recordanswers.h"
#include "app/shell.h"
#include "core/clock.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/dispatch.h"
#include "editing/editcover.h"
#include "editing/editmode.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "frame/tapguard.h"
#include "joblist/allassignments.h"
#include "joblist/alltasks.h"
#include "joblist/jobscreens.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobheader.h"
#include "jobrecord/jobpage.h"
#include "remote/currentrecord.h"
#include "remote/saves.h"
#include "sync/synchronisation.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>

namespace app {

namespace {
const QString saveLabel = QStringLiteral("Save");
const QString yesLabel = QStringLiteral("Yes");

// The names must match what JobFrame::innerTab() returns, letter for letter: a tab renamed there
// alone would lose its Add and Delete buttons in viewingHeader.
bool listTab(const QString& innerTab) {
    return innerTab == u"Job Equipment" || innerTab == u"Assignments" || innerTab == u"Time" || innerTab == u"Parts";
}
} // namespace

void Shell::wireEditing() {
    // The hooks read the session each time they are called, so a setting or a connection that
    // changes after the wiring is still seen.
    editing::EditMode::Hooks hooks{
        .allowed = [this] { return !state::off(m_session.config.CheckEditJob); },
        .denied =
            [this] {
                m_screens.confirm_complete->hide();
                m_screens.tab_preloader_mc->hide();
                m_screens.confirm_main_message->ask(QStringLiteral("User do not have permission to edit job"));
            },
        .online = [this] { return m_session.online(); },
        .ping = [this] { myFunctionPing(); },
        .activity =
            [this] {
                // Outside a started session, activity must not set the idle timer running.
                if (m_session.sessionStart)
                    m_idle->restart();
            },
    };
    m_edit = new editing::EditMode(hooks, {m_options.warningMs, m_options.warningMs}, this);
    m_saveCover = new editing::EditCover(this);
    connect(m_edit, &editing::EditMode::entered, this, &Shell::showEditHeader);
    connect(m_edit, &editing::EditMode::left, this, &Shell::leaveEditHeader);

    frame::ConfirmBox& box = *m_screens.confirm_main;
    // The warning borrows the shared confirm box and relabels its OK button. The OK, cancel and
    // auto-save handlers below each put "Yes" back, since the box's next question would otherwise
    // offer "Save".
    connect(m_edit, &editing::EditMode::warningDue, this, [this, &box] {
        m_screens.preloader_mc->hide();
        box.setOkLabel(saveLabel);
        box.ask(frame::ConfirmDispatch::unsavedWarning);
    });
    connect(m_edit, &editing::EditMode::autoSaveDue, this, [this, &box] {
        // Only while the box still holds the warning (shown, or closed by its other button); another
        // text by now means something else was asked since.
        if (box.text() != frame::ConfirmDispatch::unsavedWarning)
            return;
        box.hide();
        box.setOkLabel(yesLabel);
        m_dispatch->save();
    });
    m_confirm->onOk(frame::ConfirmDispatch::unsavedWarning, [this, &box] {
        box.setOkLabel(yesLabel);
        m_dispatch->save();
    });
    m_confirm->onCancel(frame::ConfirmDispatch::unsavedWarning, [this, &box] {
        box.setOkLabel(yesLabel);
        m_edit->warningDismissed();
    });

    editing::Dispatch::Hooks d{
        .place = [this] { return place(); },
        .online = [this] { return m_session.online(); },
        .db = [this] { return m_sqlLiteObj.get(); },
        .tab = [this](const QString& innerTab) -> editing::RecordScreen* {
            // Before any record is built there is no tab to name, and the dispatch gets null.
            joblist::RecordView* record = m_jobScreens->builtRecord();
            return record ? record->frame().screen(innerTab) : nullptr;
        },
        .message = [this](const QString& text) { m_screens.confirm_main_message->ask(text); },
        .mayEdit = [this] { return !state::off(m_session.config.CheckEditJob); },
        .mayAddJob = [this] { return !state::off(m_session.config.CheckAddJob); },
        .newJob =
            [this] {
                // True means that a new job was really begun: adding() is asked after
                // addCustomer(), so an add that did not start is reported as false.
                jobrecord::JobHeader* header = m_jobScreens->record().jobHeader();
                if (!header)
                    return false;
                header->addCustomer();
                return header->adding();
            },
        .revert =
            [this](std::function<void(bool)> done) {
                remote::CurrentRecord& record = currentRecord();
                record.revert(record.queue().saveTable(), this, [done](const remote::Outcome& outcome) {
                    // GaveUp is the one outcome passed on as a failure; any other end of the
                    // revert counts as done.
                    done(outcome.end != remote::Outcome::End::GaveUp);
                });
            },
        .cancelled =
            [this](bool refresh) {
                // The header comes first: on a job's tab viewingHeader sets m_otherBtnB, and
                // dataRefresh returns at once while that is false.
                viewingHeader(place());
                if (refresh)
                    dataRefresh();
            },
        .viewingHeader = [this](const editing::Dispatch::Place& p) { viewingHeader(p); },
    };
    m_dispatch = new editing::Dispatch(*m_edit, d, this);
    // Add and Delete on the Assignments and Tasks lists work through those records' screens.
    openTabDeleteCheck = [this] {
        // The record is built before the dispatch is asked, because from the lists the user may
        // not have opened a job yet.
        m_jobScreens->buildRecord();
        return m_dispatch->askDelete();
    };
    addSelectedTab = [this] {
        m_jobScreens->buildRecord();
        m_dispatch->add();
    };
    // One test serves both the header and the tab taps in wireRecordEdits, so they refuse over the
    // same stretch of time.
    saveUnderWay = [this] { return m_dispatch->busy(); };
    m_screens.HeaderMc->setSaveUnderWay(saveUnderWay);
    // The compact list would open another job over the one a save still reads and fills.
    connect(m_dispatch, &editing::Dispatch::saving, this, [this](bool underWay) {
        // The end of a save is not enough to free the grid: if the save was refused and the edit
        // came back, coverForEdit has disabled the grid and it must stay so.
        if (joblist::RecordView* record = m_jobScreens ? m_jobScreens->builtRecord() : nullptr)
            record->smallGrid()->setEnabled(!underWay && !m_edit->editing());
    });
    connect(this, &Shell::cancelWanted, m_dispatch, &editing::Dispatch::cancel);
    auto& h = *m_screens.HeaderMc;
    connect(h.saveBtn, &QPushButton::clicked, m_dispatch, &editing::Dispatch::save);
    connect(h.cancelBtn, &QPushButton::clicked, m_dispatch, &editing::Dispatch::cancel);

    // The timer belongs to goBack. Being single shot, it gives one return for each start, and it
    // fires from the event loop, after returnAfterSave has answered its caller.
    m_goBack.setSingleShot(true);
    m_goBack.setInterval(20);
}

// Needs a built record, which is used here without a check, and is meant for one call per record:
// a second call would connect the handlers again and run them twice.
void Shell::wireRecordEdits() {
    joblist::RecordView& record = *m_jobScreens->builtRecord();
    jobrecord::JobFrame& frame = record.frame();
    connect(frame.customer, &jobrecord::CustomerPage::edited, m_edit, &editing::EditMode::userChanged);
    connect(frame.job, &jobrecord::JobPage::edited, m_edit, &editing::EditMode::userChanged);
    // A save refused while the user was on another tab: back on its tab, Save shows again over the
    // typed values. Another edit or a reload of the job drops what was owed.
    connect(&frame, &jobrecord::JobFrame::tabOpened, this, [this] {
        // The edit returns when three things hold: a screen is owed one, that screen is the one
        // now open, and no edit is running.
        if (m_editOwed && m_editOwed == m_dispatch->screen() && !m_edit->editing()) {
            m_editOwed.clear();
            m_edit->enter();
        }
    });
    // While a save's calls are out the record stays on its tab: their answers fill and move it.
    auto* tabTaps = new frame::TapGuard(&record);
    tabTaps->setRefusal([this](const QWidget*) { return saveUnderWay && saveUnderWay(); });
    for (widgets::TabGroup* group : {frame.tabMc, frame.jobTabs, frame.jobDetailTabs, frame.equipmentTabs}) {
        for (int i = 0; i < group->count(); ++i)
            tabTaps->watch(group->button(i), 0);
    }
    connect(m_edit, &editing::EditMode::entered, this, [this] { m_editOwed.clear(); });
    connect(&record, &joblist::RecordView::packageLoaded, this, [this] { m_editOwed.clear(); });
    // The two list screens are registered under their modules because they are not tabs of the
    // job, so the tab hook's lookup by inner tab does not cover them.
    m_dispatch->hangModule(editing::Module::Assignments, m_jobScreens->equipmentScreens().allAssignments);
    m_dispatch->hangModule(editing::Module::Tasks, m_jobScreens->equipmentScreens().allTasks);
    // A save of the Job Completion tabs with AutoSync goes back to the list and uploads.
    connect(&record, &joblist::RecordView::syncWanted, this, [this] {
        if (m_sync)
            m_sync->forceSync();
    });
}

// A snapshot of where the user is, taken anew on each call. With no record built, the tab names
// keep their defaults.
editing::Dispatch::Place Shell::place() const {
    editing::Dispatch::Place p;
    const auto& h = *m_screens.HeaderMc;
    // isHidden() tells whether the box itself was hidden, so the answer holds even while the
    // window around it is not on screen, where isVisible() would be false.
    p.listShown = !h.InventoryCB->isHidden();
    // An empty selection has index -1 and is raised to 0. The index is cast straight to the enum,
    // so the order of the box's entries and the enum's values must stay in step.
    p.module = static_cast<editing::Module>(std::max(0, h.InventoryCB->currentIndex()));
    if (joblist::RecordView* record = m_jobScreens ? m_jobScreens->builtRecord() : nullptr) {
        const jobrecord::JobFrame& frame = record->frame();
        p.mainTab = frame.selctedMainTab();
        p.innerTab = frame.innerTab();
    }
    return p;
}

// Built on first use and kept from then on.
remote::Saves& Shell::saves() {
    if (!m_saves) {
        // The answers of a save go to the screen that saved, though another may be shown by then.
        const auto saving = [this]() -> editing::RecordScreen* {
            // The null check covers a call made before m_saves is assigned. With no keys, or no
            // screen found for them, the screen now open stands in.
            const remote::ScreenKeys* keys = m_saves ? m_saves->answering() : nullptr;
            editing::RecordScreen* saved =
                keys ? m_dispatch->screenOf(static_cast<editing::Module>(keys->module), keys->innerTab) : nullptr;
            return saved ? saved : m_dispatch->screen();
        };
        RecordAnswers::Hooks a{
            .saving = saving,
            .confirm = [this](const QString& text) { m_screens.confirm_main->ask(text); },
            // The edit comes back only over the screen whose save did not go through.
            .keepEditing =
                [this, saving] {
                    // If a save made on Time is refused while Parts is open, entering the edit now
                    // would put it over Parts; m_editOwed remembers Time until tabOpened finds it
                    // open again.
                    if (saving() == m_dispatch->screen())
                        m_edit->enter();
                    else
                        m_editOwed = saving(); // the edit comes back when its tab is opened again
                },
            .hideBusy =
                [this] {
                    m_screens.tab_preloader_mc->hide();
                    m_screens.preloader_mc->hide();
                },
            .updateJobRow =
                [this] {
                    const remote::ScreenKeys* keys = m_saves->answering();
                    joblist::RecordView& record = m_jobScreens->record();
                    // The row belongs to the tab that saved, which need not be the open one; the
                    // open tab is used when no keys are known.
                    record.invalidateArr(keys ? keys->innerTab : record.frame().innerTab());
                },
            .reloadHeader = [this] { m_jobScreens->record().GetJobData_main(); },
            .rebuildList = [this] { m_jobScreens->centre().refresh(); },
            .returnElsewhere = [this](remote::GridReturn how) { return returnAfterSave(how); },
        };
        // The answers object has to exist first, as Saves is constructed with a reference to what
        // it holds.
        m_answers = std::make_unique<RecordAnswers>(a);
        m_saves = new remote::Saves(currentRecord(), *m_answers, this);
    }
    return *m_saves;
}

// True tells the caller that the record is about to be left and goBack has been scheduled; false
// means that the user stays where the save was made.
bool Shell::returnAfterSave(remote::GridReturn how) {
    const editing::Dispatch::Place p = place();
    // Added assignments and tasks are settled before mainTab is looked at, because place() fills
    // mainTab from the built record whatever the module. Add mode ends before the return is
    // scheduled.
    if (p.module == editing::Module::Assignments && how == remote::GridReturn::Added) {
        m_dispatch->endAdd();
        goBack(editing::AfterSave::Assignment);
        return true;
    }
    if (p.module == editing::Module::Tasks && how == remote::GridReturn::Added) {
        m_dispatch->endAdd();
        goBack(editing::AfterSave::Task);
        return true;
    }
    // A save on a Job Completion tab, payments and invoice edits alike, uploads when the
    // configuration asks for it.
    if (p.mainTab == u"Job Completion" && state::on(m_session.config.AutoSync_config)) {
        goBack(editing::AfterSave::Complete);
        return true;
    }
    if (how == remote::GridReturn::Added)
        m_dispatch->endAdd();
    return false;
}

void Shell::goBack(editing::AfterSave then) {
    // A return still waiting is dropped, so two calls within the 20 ms lead to one return, the
    // later one, counted from the second call.
    m_goBack.disconnect(this);
    connect(&m_goBack, &QTimer::timeout, this, [this, then] {
        // Without this the finished handler would stay connected to the shared timer.
        m_goBack.disconnect(this);
        // The list is shown before any refresh or upload, whichever case follows.
        m_jobScreens->record().gotoJSList();
        switch (then) {
        case editing::AfterSave::Assignment:
            m_screens.preloader_mc->hide();
            dataRefresh();
            return;
        case editing::AfterSave::Task:
            dataRefresh();
            return;
        case editing::AfterSave::Complete:
            m_sync->forceSync();
            return;
        case editing::AfterSave::Job:
            m_screens.HeaderMc->jobNum->hide();
            // One of the two runs. A sync is forced when the session is offline and the setting is
            // on; online, the list is refreshed whatever the setting says.
            if (!m_session.online() && state::on(m_session.config.AutoSyncCreateNewJob_config))
                m_sync->forceSync();
            else
                dataRefresh();
            return;
        }
    });
    m_goBack.start();
}

void Shell::addButtonShowTab() {
    // The header and the tab covers follow from the entered signal, through showEditHeader.
    m_edit->enter();
}

void Shell::showEditHeader() {
    auto& h = *m_screens.HeaderMc;
    h.arrangeRecordButtons({h.listView, h.saveBtn, h.cancelBtn, h.refreshBtn});
    // List and Refresh keep their places but look faded; it is m_otherBtnB, set to false below,
    // that makes showListView and dataRefresh ignore them.
    frame::HeaderBar::setHalfOpacity(h.listView, true);
    frame::HeaderBar::setHalfOpacity(h.refreshBtn, true);
    m_showDelete = false;
    m_otherBtnB = false;
    // Hiding this box also makes place() report that no list is shown.
    h.InventoryCB->hide();
    h.myGrpStaffCB->hide();
    h.synBase->hide();
    h.synBack->hide();
    coverForEdit();
}

// Covers the tabs an edit may not move to. With no record built there is nothing to cover and the
// call does nothing.
void Shell::coverForEdit() {
    if (!m_jobScreens || !m_jobScreens->builtRecord())
        return;
    joblist::RecordView& record = *m_jobScreens->builtRecord();
    record.smallGrid()->setEnabled(false);
    jobrecord::JobFrame& frame = record.frame();
    // The edit keeps to its tab; one begun on Customer or Job may still move between those two, as
    // their one Save writes both.
    const QString open = frame.innerTab();
    const bool header = open == u"Customer" || open == u"Job";
    QList<QWidget*> covered;
    for (widgets::TabGroup* group : {frame.tabMc, frame.jobTabs, frame.jobDetailTabs, frame.equipmentTabs}) {
        for (int i = 0; i < group->count(); ++i) {
            QPushButton* b = group->button(i);
            const bool isOpen = b->isChecked();
            // Takes Customer and Job to be the first two buttons of jobTabs. During an edit on
            // Customer, buttons 0 and 1 stay free; during one on Time, each unchecked button of
            // the four groups is covered.
            const bool headerPair = header && group == frame.jobTabs && i <= 1;
            const bool ownMain = group == frame.tabMc && isOpen;
            if (!isOpen && !headerPair && !ownMain)
                covered.append(b);
        }
    }
    m_saveCover->cover(covered);
}

// Undoes the edit's hold on the header, the tabs and the grid. Setting m_otherBtnB lets List and
// Refresh work again; Add and Delete are not brought back here but by viewingHeader.
void Shell::leaveEditHeader() {
    auto& h = *m_screens.HeaderMc;
    h.saveBtn->hide();
    h.cancelBtn->hide();
    frame::HeaderBar::setHalfOpacity(h.listView, false);
    frame::HeaderBar::setHalfOpacity(h.refreshBtn, false);
    m_otherBtnB = true;
    m_saveCover->lift();
    if (joblist::RecordView* record = m_jobScreens ? m_jobScreens->builtRecord() : nullptr)
        record->smallGrid()->setEnabled(true);
}

// Picks the buttons for looking at a record without editing it. On a list it changes nothing, as
// showListView arranges that header itself.
void Shell::viewingHeader(const editing::Dispatch::Place& p) {
    if (p.listShown)
        return;
    // An assignment or a task on its own screen: the module decides, whatever tab of a job was open last.
    if (p.module == editing::Module::Assignments || p.module == editing::Module::Tasks) {
        joblist::AllRecordsScreen::recordButtons(*m_screens.HeaderMc);
        m_showDelete = false;
        return;
    }
    // Parts, for example, gets Add and Delete beside List and Refresh, while Customer gets List
    // and Refresh alone.
    if (listTab(p.innerTab))
        gridTabButton();
    else
        nonGridTabButton();
}

} // namespace app
