/*
 * Shows the assignments of the open job in a grid and edits one of them on a four-page form,
 * against the server when online and the local database when not. Opening a row runs readRecord,
 * which loads the form and emits recordLoaded; add empties the form and, online, lets the server's
 * defaults in afterwards. Both save and saveOffline take the form's values through entriesPass
 * before they write. Server answers arrive later, so m_shown, m_generation and m_recordCall decide
 * whether a record that comes in still belongs to what is on screen.
 */
#include "jobrecord/assignmentstab.h"

#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/assignmentform.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/form.h"
#include "widgets/formmoment.h"
#include "widgets/grid.h"
#include "widgets/pages.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jobrecord {

namespace as = assignment;

namespace {

const QString table = QStringLiteral("Assignment");

} // namespace

AssignmentsTab::AssignmentsTab(QWidget* container, Services& services, OpenRecord record)
    : ListTab(container, services, std::move(record),
              {table, QStringLiteral("ConfigListFileGet_as"), QStringLiteral("Assignment.txt")}) {
    build(container);
}

AssignmentsTab::~AssignmentsTab() = default;

void AssignmentsTab::build(QWidget* container) {
    auto* layout = container->layout() ? container->layout() : new QVBoxLayout(container);
    auto* datafields = new QWidget;
    auto* pagesLayout = new QVBoxLayout(datafields);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    auto* pageBar = new QWidget(datafields);
    pageBar->setObjectName(QStringLiteral("datafieldsPages"));
    auto* buttons = new QHBoxLayout(pageBar);
    buttons->setContentsMargins(12, 8, 12, 0);
    // These names, the widgets added to m_pages and the Page enum must keep the same order: a
    // click casts i to Page, and showPage uses that number for both the stack and pageButtons.
    // Checklist is 2, so its button is the third, named d3.
    const QStringList names = {tr("Details"), tr("More"), tr("Checklist"), tr("Signature")};
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QPushButton(names[i], pageBar);
        b->setObjectName(QStringLiteral("d%1").arg(i + 1));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setProperty("segment", true);
        b->setMinimumHeight(widgets::theme::touchTarget);
        buttons->addWidget(b);
        pageButtons.append(b);
        connect(b, &QPushButton::clicked, this, [this, i] { showPage(Page(i)); });
    }
    buttons->addStretch();
    m_pages = new QStackedWidget(datafields);
    form = new AssignmentForm(m_pages, AssignmentForm::Kind::JobTab, m_s);
    detail2 = form->detail2;
    detail3 = new QWidget(m_pages);
    detail3->setObjectName(QStringLiteral("detail3"));
    new QVBoxLayout(detail3);
    detail4 = new QWidget(m_pages);
    detail4->setObjectName(QStringLiteral("detail4"));
    new QVBoxLayout(detail4);
    // The form makes detail2 itself, but here it becomes a page of the stack beside the form, so
    // the note page is shown in place of the details and not inside them.
    for (QWidget* page : {static_cast<QWidget*>(form), detail2, detail3, detail4})
        m_pages->addWidget(page);
    widgets::sizeToShownPage(m_pages);
    pagesLayout->addWidget(m_pages, 1);

    editing::ListRecordTab::Options o;
    o.name = QStringLiteral("job_contain4");
    o.gridName = QStringLiteral("AssDg");
    o.upArrowName = QStringLiteral("upArrowAss");
    o.downArrowName = QStringLiteral("downArrowAss");
    o.recordName = QStringLiteral("datafields");
    o.gridFields = as::tabFields(m_s.session.captions.captions(state::CaptionSets::Assignment));
    o.compactFields = as::tabCompactFields();
    o.compactWidth = 240;
    o.pageBar = pageBar;
    showIn(new editing::ListRecordTab(container, o, datafields, m_s.edit, m_s.edits));
    layout->addWidget(list);
    AssDg = list->grid();
    smallGrid = list->compactList();
    // showPage reaches into list, so the first page is chosen after showIn and not before.
    showPage(Details);

    connect(form, &AssignmentForm::edited, this, [this] {
        // Every change restarts the unsaved-work warning.
        m_s.startEdit();
    });
    connect(form, &AssignmentForm::timeChanged, this, &AssignmentsTab::timeChanged);
}

// save reads m_page to choose the fields it sends, so a page has to be changed through here and
// not on m_pages directly. The compact list is held back on the Checklist page alone.
void AssignmentsTab::showPage(Page page) {
    m_page = page;
    m_pages->setCurrentIndex(int(page));
    pageButtons[int(page)]->setChecked(true);
    list->setCompactHeldBack(page == Checklist);
}

void AssignmentsTab::applyCaptions() {
    const QStringList captions = m_s.session.captions.captions(state::CaptionSets::Assignment);
    form->applyCaptions(captions);
    setGridFields(as::tabFields(captions));
}

JobPackage::Slot AssignmentsTab::slot() const {
    return JobPackage::Assignments;
}

core::Rows AssignmentsTab::localRows(SqlliteMgr& db) const {
    return db.assignments().AssignmentRetrieveAll(m_record.package().key);
}

QString AssignmentsTab::listStatement() const {
    return as::tabStatement(m_record.package().key);
}

void AssignmentsTab::showRows(const core::Rows& answer) {
    m_s.tabPreloader.hide();
    // The rows go in before the columns are fitted, and listed goes out last, so its receivers
    // find the grid filled.
    list->setRows(as::tabRows(answer));
    AssDg->fitColumns();
    Q_EMIT listed();
}

QAbstractButton* AssignmentsTab::signaturePage() const {
    return pageButtons[Signature];
}

void AssignmentsTab::readRecord(const QString& key) {
    m_shown = key;
    showPage(Details);
    // If assignment 41 is opened and then 42 before the first answer is in, the generation goes
    // from 7 to 8, and the answer for 41, still holding 7, is dropped. add clears m_shown without
    // raising the number, so in that case the key comparison does the dropping.
    const quint64 generation = ++m_generation;
    if (!online()) {
        core::Rows rows;
        // Without a local database rows stays empty; load and recordLoaded still run.
        if (SqlliteMgr* db = m_s.db())
            rows = db->assignments().AssignmentRetrieve(key.toLongLong());
        form->load(rows.value(0));
        return Q_EMIT recordLoaded(key);
    }
    m_s.tabPreloader.show();
    m_recordCall = remote::QORQuery(m_s.remote, as::recordStatement(key.toLongLong()), this);
    connect(m_recordCall, &remote::webService::onDataLoad, this, [this, call = m_recordCall.data(), generation, key] {
        // An answer for an assignment no longer shown is dropped.
        if (call != m_recordCall || generation != m_generation || key != m_shown)
            return;
        // A call that brought no rows counts as an empty answer, and load still runs.
        form->load(call->rows().value_or(core::Rows()).value(0));
        m_s.tabPreloader.hide();
        Q_EMIT recordLoaded(key);
    });
}

void AssignmentsTab::timeChanged(bool fromStart) {
    // While adding, m_shown is empty and cannot name a row, so the row is referred to as the added
    // one; otherwise its seq finds it.
    const remote::RowRef row =
        adding() ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_shown);
    const QString shown = m_shown;
    const as::Values v = form->values();
    m_s.tabPreloader.show();
    // The start goes out as text, hour 08 and minute 30 as 08:30. The date is read from the first
    // ten characters of the joined date and time, the length of yyyy-MM-dd.
    m_s.currentRecord().calculateAssignmentTime(
        row, fromStart ? remote::TimeEnd::Start : remote::TimeEnd::Finish, v.startHour + u':' + v.startMinute,
        widgets::comboTime(form->Time2, form->Time3),
        QDate::fromString(as::dateTime(v.date, v.startHour, v.startMinute).left(10), QStringLiteral("yyyy-MM-dd")),
        this, [this, shown](const remote::Outcome& o, const std::optional<remote::ReadBack>& record) {
            m_s.tabPreloader.hide();
            // Another assignment may have been opened while the server worked, and its times must
            // not be overwritten.
            if (shown != m_shown)
                return;
            if (!o.ok()) {
                if (!o.message.isEmpty())
                    m_s.message.ask(o.message);
                // A failed calculation keeps the edit open, with or without a message to show.
                return m_s.startEdit();
            }
            if (record)
                form->timesAnswered(record->values);
        });
}

as::Open AssignmentsTab::openRecord() const {
    const JobContext& c = m_record.context();
    return {m_record.package().key, c.myStage, c.myVar};
}

remote::ScreenKeys AssignmentsTab::keys() const {
    remote::ScreenKeys k;
    // Positions of the header's combo other than the Quotes one count as Jobs.
    k.module = m_s.header.InventoryCB->currentIndex() == int(remote::Module::Quotes) ? remote::Module::Quotes
                                                                                     : remote::Module::Jobs;
    k.mainTab = QStringLiteral("Job");
    k.innerTab = QStringLiteral("Assignments");
    k.open = m_record.package().key;
    return k;
}

void AssignmentsTab::save() {
    if (!recordShown())
        return;
    const as::Values v = form->values();
    // The target is fixed before the call and carried into the callback, so the outcome is handled
    // for the row that was saved even if the user has moved on.
    const Target target = saveTarget();
    if (!entriesPass(v))
        return Q_EMIT saveEnded(false);
    // A new assignment, or a save from the Checklist page, sends the list that also takes the open
    // record's key, stage and variation; otherwise the list is built from the form's values alone.
    // It is made now and copied into the callback, so later typing does not slip into this save.
    const remote::FieldList fields =
        adding() || m_page == Checklist ? as::jobTabAssignment(v, openRecord()) : as::changedJobTabAssignment(v);
    m_busy = true;
    m_s.tabPreloader.show();
    // A new assignment is committed by its write and then added: the server takes both.
    saves().save(
        keys(), target.row, [fields] { return fields; }, target.isNew,
        [this, target](const remote::Outcome& o) { committed(o, target); });
}

// When both the date and the duration are wrong, the date's message is the one shown.
bool AssignmentsTab::entriesPass(const as::Values& v) {
    if (as::jobTabDatePasses(v) && as::durationPasses(v))
        return true;
    m_s.startEdit();
    if (!as::jobTabDatePasses(v))
        m_s.message.ask(adding() ? as::selectValidDateText : as::enterValidDateText);
    else
        m_s.message.ask(editing::invalidAmountText);
    return false;
}

// NotSaved means there was no record on the form to save; Held means an entry was refused and the
// edit stays open.
editing::OfflineSave AssignmentsTab::saveOffline(SqlliteMgr& db) {
    if (!recordShown())
        return editing::OfflineSave::NotSaved;
    const as::Values v = form->values();
    if (!entriesPass(v))
        return editing::OfflineSave::Held;
    // One seq goes into the record and becomes the tab's key, which is set after the write has
    // passed require.
    const qint64 seq = offlineSeq(db);
    const records::Assignment a = as::localJobTabAssignment(v, seq, openRecord(), m_savedNew, m_s.session.varUserNam);
    dbLayer::Runner::require(m_savedNew ? db.assignments().AssignmentInsert(a) : db.assignments().AssignmentUpdate(a));
    setOfflineKey(QString::number(seq));
    return editing::OfflineSave::Saved;
}

void AssignmentsTab::add() {
    m_shown.clear();
    const core::Row jobRow = m_record.package().jobRow();
    // Offline the job's own row supplies the employee. Online it is left blank for the server's
    // defaults to fill.
    form->prepareNew(online() ? QString() : jobRow.value(u"employeeid"), {},
                     QString::number(m_record.package().key.job.value));
    list->showNewRecord();
    showPage(Details);
    if (!online())
        return;
    pageButtons[Signature]->setEnabled(true);
    const records::JobKey key = m_record.package().key;
    // Stage 2 with the staff combo at its first position gives C. A job with stage 0 and variation
    // 0 gives S wherever the combo stands.
    const bool onStage = key.stage.value != 0 || key.variation.value != 0;
    const QString kind =
        onStage && m_s.header.myGrpStaffCB->currentIndex() == 0 ? QStringLiteral("C") : QStringLiteral("S");
    m_s.tabPreloader.show();
    // What is typed while the new assignment's defaults are out (the busy mark can be put aside) stays over
    // them.
    m_s.currentRecord().append(table, key.job.value, kind, this,
                               [this, asked = widgets::FormMoment(list->record())](
                                   const remote::Outcome& o, const std::optional<remote::ReadBack>& r) {
                                   m_s.tabPreloader.hide();
                                   if (!o.ok() && !o.message.isEmpty())
                                       m_s.message.ask(o.message);
                                   // The defaults belong to the new assignment, so they are left
                                   // out once the form is no longer adding.
                                   if (r && adding())
                                       asked.refill([&] {
                                           // The refill comes first, because changeFTHand works
                                           // the finish out from the start and duration it has put
                                           // in.
                                           form->refill(r->values);
                                           form->changeFTHand();
                                       });
                               });
}

} // namespace jobrecord
