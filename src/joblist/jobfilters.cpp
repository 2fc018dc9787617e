// The header's filters, staff choice and job search, as they set the list's keys.

#include "joblist/jobcentre.h"

#include "core/texts.h"
#include "editing/dispatch.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

namespace joblist {

namespace {

const QString selectDateText = QStringLiteral("Select Date");

QString jobStatusKey(const QString& label) {
    if (label == u"Open Jobs")
        return QStringLiteral("openjobs");
    if (label == u"Completed Jobs")
        return QStringLiteral("completedjobs");
    if (label == u"Unaccepted Jobs")
        return QStringLiteral("unacceptedjobs");
    if (label == u"Rejected Jobs")
        return QStringLiteral("rejectedjobs");
    return QStringLiteral("alljobs");
}

} // namespace

void JobCentre::staffCombo() {
    QComboBox* staff = m_s.header.myGrpStaffCB;
    const QSignalBlocker quiet(staff);
    staff->clear();
    staff->addItems({tr("All Staff"), tr("Me")});
    const core::Rows& employees = m_s.session.logged_EMP_ID;
    if (employees.size() > 1) {
        for (const core::Row& e : employees) {
            const QString id = e.value(u"employeeid");
            if (id != m_s.session.varUserNam)
                staff->addItem(core::shownPart(id, widgets::choiceCharacters), id);
        }
    }
    if (m_s.session.MyEType.toUpper() == u"SUPERVISOR" && !m_recordOpen)
        staff->show();
    staff->setCurrentIndex(m_staffChosen ? std::min(m_selectedStaff, staff->count() - 1) : 1);
}

void JobCentre::GoApplyJsFilter(bool fromStaffCombo) {
    auto& h = m_s.header;
    const Module m = module();
    // A Refresh or a Cancel on an assignment's or a task's own screen reads the list behind it again; the
    // header stays the screen's.
    if (!h.InventoryCB->isHidden()) {
        for (QLabel* l : {h.label_job, h.jobNum, h.label_stage, h.stageNum, h.label_var, h.varNum})
            l->hide();
        arrangeHeader(m);
    }
    m_lastClicked.clear();
    static const QStringList kinds = {QStringLiteral("jobs"), QStringLiteral("assignments"), QStringLiteral("tasks"),
                                      QStringLiteral("quotes")};
    const QString kind = kinds.value(int(m));
    if (m == Module::Jobs || m == Module::Quotes)
        m_keys.job_LBL = jobStatusKey(h.FilterCB->currentText());
    m_keys.dateSele = h.dateTxt->text();
    const QString dateLabel = h.FilterTimeCB->currentText();
    static const QHash<QString, QString> dateKeys = {{QStringLiteral("Today"), QStringLiteral("today")},
                                                     {QStringLiteral("Past"), QStringLiteral("past")},
                                                     {QStringLiteral("Future"), QStringLiteral("future")},
                                                     {QStringLiteral("All Dates"), QStringLiteral("alldates")},
                                                     {selectedDateChoice, selectDateText}};
    if (dateKeys.contains(dateLabel))
        m_keys.date_Status = dateKeys.value(dateLabel);
    frame::HeaderBar::setHalfOpacity(h.dateTxt, dateLabel != selectedDateChoice);
    if (dateLabel == selectedDateChoice)
        m_byDate = true;
    if (m_keys.dateSele == selectDateText)
        m_keys.dateSele.clear();
    QComboBox* staff = h.myGrpStaffCB;
    if (staff->isHidden())
        m_keys.emp_staff.clear();
    else if (staff->currentIndex() == 0)
        m_keys.emp_staff = QStringLiteral("allstaff");
    else if (staff->currentIndex() == 1)
        m_keys.emp_staff = QStringLiteral("me");
    else
        m_keys.emp_staff = staff->currentData().toString();
    m_s.preloader.show();
    const bool withDate = m_byDate;
    m_byDate = false;
    requestList(m_keys.job_LBL, m == Module::Jobs || m == Module::Quotes ? m_keys.date_Status : QString(),
                m_keys.emp_staff, kind, h.todaysOnly->isChecked(), h.incompletedOnly->isChecked(),
                withDate ? m_keys.dateSele : QString());
    if (fromStaffCombo) {
        m_staffChosen = true;
        m_selectedStaff = staff->currentIndex();
    }
}

void JobCentre::arrangeFilters(Module m) {
    auto& h = m_s.header;
    const bool jobs = m == Module::Jobs;
    const bool datesShown = jobs || m == Module::Quotes;
    h.FilterTimeCB->setVisible(datesShown);
    h.dateTxt->setVisible(datesShown);
    h.FilterCB->setVisible(jobs);
    h.filterByLabel->setVisible(datesShown);
    h.searchField->setVisible(datesShown);
    h.sele->setVisible(datesShown);
    h.todaysOnly->setVisible(!datesShown);
    h.incompletedOnly->setVisible(!datesShown);
    // The company fixes the filters of the job and quote lists; the assignments' and tasks' own choices
    // of today's and unfinished work stay the technician's.
    h.lockJobFilters(datesShown && m_s.session.config.LockJobsFilter == u"true");
}

void JobCentre::arrangeHeader(Module m) {
    auto& h = m_s.header;
    arrangeFilters(m);
    // The assignments and tasks lists add and delete their rows; a held press or Enter opens one, so
    // View goes there, as it does on the way back from a record.
    if (m == Module::Assignments || m == Module::Tasks)
        return h.arrangeRecordButtons({h.addBtn, h.deleteBtn, h.refreshBtn});
    QList<QPushButton*> buttons = {h.viewBtn};
    if (m == Module::Quotes || h.addBtn->isVisible())
        buttons << h.addBtn;
    buttons << h.refreshBtn;
    h.arrangeRecordButtons(buttons);
}

void JobCentre::afterSynJobcenter() {
    auto& h = m_s.header;
    // An answer still due for the list left is dropped.
    ++m_listGeneration;
    m_built = Module::Jobs;
    m_searchIndex.clear();
    m_model.setColumns(columnsFor(Module::Jobs, m_jobLayout, allJobs()));
    m_model.setRows({});
    h.jobtotal->setText(countLabel(0));
    arrangeFilters(Module::Jobs);
    h.open_Job->hide();
    h.arrangeRecordButtons({h.viewBtn, h.addBtn, h.refreshBtn});
}

bool JobCentre::eventFilter(QObject* watched, QEvent* event) {
    // Each press into the search field starts a new search text, so a number is typed without first
    // deleting the last one.
    if (event->type() == QEvent::MouseButtonPress && watched == m_searchText)
        m_searchText->clear();
    // Tab in the search field runs the search, as Enter does.
    if (event->type() == QEvent::KeyPress && watched == m_searchText &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        jobSearch();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void JobCentre::jobSearch() {
    auto& h = m_s.header;
    // While a record is being edited, or its save's calls are still out, another record must not
    // take its place.
    if ((m_s.editing && m_s.editing()) || (m_s.edits && m_s.edits->busy()))
        return;
    const QString text = h.searchjob->text();
    h.searchjob->clearFocus();
    const int kind = h.sele->currentIndex();
    if (kind == 1 || kind == 2) {
        m_s.preloader.show();
        const bool byDate = h.FilterTimeCB->currentText() == selectedDateChoice;
        requestList(m_keys.job_LBL.isEmpty() ? QStringLiteral("alljobs") : m_keys.job_LBL,
                    module() == Module::Jobs ? m_keys.date_Status : QString(),
                    m_keys.emp_staff.isEmpty() ? QStringLiteral("me") : m_keys.emp_staff, moduleLabel(), false, false,
                    byDate ? m_keys.dateSele : QString(), kind == 1 ? text : QString(), kind == 2 ? text : QString());
        return;
    }
    if (m_searchIndex.isEmpty())
        return;
    for (const auto& [number, key] : m_searchIndex) {
        if (number != text)
            continue;
        if (!key.endsWith(u"/0/0")) {
            // A stage or variation of the job: the list shows it, second in view.
            m_grid->selectKey(key);
            QTableView* table = m_grid->table();
            const int row = m_grid->view()->viewRowOf(key);
            table->verticalScrollBar()->setValue(std::max(0, row - 1) * table->verticalHeader()->defaultSectionSize());
            return;
        }
        if (m_recordOpen) {
            Q_EMIT recordSearched(key);
        } else {
            m_grid->selectKey(key);
            getRowDetails();
        }
        return;
    }
    h.noSearchF->show();
}

void JobCentre::listShown() {
    auto& h = m_s.header;
    m_recordOpen = false;
    arrangeFilters(module());
    h.InventoryCB->show();
    if (m_s.session.MyEType == u"SUPERVISOR")
        h.myGrpStaffCB->show();
    if (QWidget* focused = m_grid->table())
        focused->setFocus(Qt::OtherFocusReason);
    if (std::exchange(m_backToAssignments, false)) {
        h.InventoryCB->setCurrentIndex(int(Module::Assignments));
        GoApplyJsFilter();
    }
}

} // namespace joblist
