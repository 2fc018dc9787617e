#include "jobrecord/assignmentstab.h"

#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "editing/listrecordtab.h"
#include "editing/listsave.h"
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
const QString layoutFile = QStringLiteral("Assignment.txt");

} // namespace

AssignmentsTab::AssignmentsTab(QWidget* container, Services& services, OpenRecord record)
    : editing::RecordScreen(container), m_s(services), m_record(std::move(record)), m_answers(services) {
    build(container);
}

AssignmentsTab::~AssignmentsTab() = default;

void AssignmentsTab::build(QWidget* container) {
    auto* layout = container->layout() ? container->layout() : new QVBoxLayout(container);
    auto* datafields = new QWidget;
    auto* pagesLayout = new QVBoxLayout(datafields);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QHBoxLayout;
    const QStringList names = {tr("Details"), tr("More"), tr("Checklist"), tr("Signature")};
    for (int i = 0; i < names.size(); ++i) {
        auto* b = new QPushButton(names[i], datafields);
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
    pagesLayout->addLayout(buttons);
    m_pages = new QStackedWidget(datafields);
    form = new AssignmentForm(m_pages, AssignmentForm::Kind::JobTab, m_s);
    detail2 = form->detail2;
    detail3 = new QWidget(m_pages);
    detail3->setObjectName(QStringLiteral("detail3"));
    new QVBoxLayout(detail3);
    detail4 = new QWidget(m_pages);
    detail4->setObjectName(QStringLiteral("detail4"));
    new QVBoxLayout(detail4);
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
    list = new editing::ListRecordTab(container, o, datafields, m_s.edit);
    layout->addWidget(list);
    AssDg = list->grid();
    smallGrid = list->compactList();
    showPage(Details);

    connect(list, &editing::ListRecordTab::recordOpened, this, &AssignmentsTab::opened);
    connect(list, &editing::ListRecordTab::recordSwitched, this, &AssignmentsTab::switchTo);
    connect(list, &editing::ListRecordTab::compactLayoutWanted, this, [this] {
        fetchLayout(m_s, this, QStringLiteral("ConfigCompactFileGet"), layoutFile, m_record.storedConfiguration,
                    [this](const core::Layout& compact) { list->setCompactLayout(compact); });
    });
    connect(form, &AssignmentForm::edited, this, [this] {
        // Every change restarts the unsaved-work warning.
        m_s.startEdit();
    });
    connect(form, &AssignmentForm::timeChanged, this, &AssignmentsTab::timeChanged);
}

widgets::RowsModel* AssignmentsTab::rows() const {
    return &list->model();
}

QString AssignmentsTab::shownKey() const {
    return list->openKey();
}

bool AssignmentsTab::adding() const {
    return list->adding();
}

bool AssignmentsTab::online() const {
    return m_s.session.online();
}

bool AssignmentsTab::recordShown() const {
    return list->recordShown();
}

void AssignmentsTab::showPage(Page page) {
    m_page = page;
    m_pages->setCurrentIndex(int(page));
    pageButtons[int(page)]->setChecked(true);
    list->setCompactHeldBack(page == Checklist);
}

void AssignmentsTab::applyCaptions() {
    const QStringList captions = m_s.session.captions.captions(state::CaptionSets::Assignment);
    form->applyCaptions(captions);
    list->setGridFields(as::tabFields(captions));
    if (m_layoutRead)
        list->setGridLayout(m_layout);
}

void AssignmentsTab::packageLoaded() {
    m_stale = true;
    if (recordShown() && !adding())
        list->showGrid();
}

void AssignmentsTab::open() {
    m_s.gridButtons();
    list->dropCompactLayout();
    list->showGrid();
    const records::JobKey key = m_record.package().key;
    if (!m_stale && m_listed == key)
        return Q_EMIT listed();
    m_stale = false;
    if (m_listed.job != key.job)
        list->forgetSelection();
    m_listed = key;
    m_s.tabPreloader.show();
    if (m_layoutRead)
        return loadRows();
    fetchLayout(m_s, this, QStringLiteral("ConfigListFileGet_as"), layoutFile, m_record.storedConfiguration,
                [this](const core::Layout& layout) {
                    m_layout = layout;
                    m_layoutRead = true;
                    list->setGridLayout(layout);
                    loadRows();
                });
}

void AssignmentsTab::loadRows() {
    const records::JobKey key = m_record.package().key;
    if (!m_afterAdd)
        return showRows(m_record.package().slot(JobPackage::Assignments));
    if (!online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db())
            rows = db->assignments().AssignmentRetrieveAll(key);
        m_record.replaceSlot(JobPackage::Assignments, rows);
        m_afterAdd = false;
        return showRows(rows);
    }
    m_listCall = remote::QORQuery(m_s.remote, as::tabStatement(key), this);
    connect(m_listCall, &remote::webService::unanswered, this, [this, call = m_listCall.data()] {
        if (call == m_listCall)
            list->releaseNewRow();
    });
    connect(m_listCall, &remote::webService::onDataLoad, this,
            [this, call = m_listCall.data(), asked = m_record.package().key] {
                if (call != m_listCall)
                    return;
                m_afterAdd = false;
                const core::Rows rows = call->rows().value_or(core::Rows());
                // Kept in the package while its record is open: the Time and Parts tabs offer the same items.
                if (m_record.package().key == asked)
                    m_record.replaceSlot(JobPackage::Assignments, rows);
                showRows(rows);
            });
}

void AssignmentsTab::showRows(const core::Rows& answer) {
    m_s.tabPreloader.hide();
    list->setRows(as::tabRows(answer));
    AssDg->fitColumns();
    Q_EMIT listed();
}

void AssignmentsTab::opened(const QString& key) {
    m_s.gridButtons();
    if (!online()) {
        if (key.toLongLong() >= 0)
            pageButtons[Signature]->setEnabled(true);
        return readRecord(key);
    }
    // The assignment is read while the server's record is put on it; if the server will not, its words
    // show and the grid comes back.
    readRecord(key);
    m_s.currentRecord().open(remote::RowRef::existing(table, QStringLiteral("seq"), key), this,
                             refusedOpening(
                                 m_s, [this, key] { return key == m_shown; },
                                 [this] {
                                     m_shown.clear();
                                     list->showGrid();
                                 }));
}

void AssignmentsTab::switchTo(const QString& key) {
    if (!online()) {
        if (key.toLongLong() >= 0)
            pageButtons[Signature]->setEnabled(true);
        return readRecord(key);
    }
    m_shown = key;
    seekThen(
        m_s, this, table, key, [this, key] { return key == m_shown; }, [this, key] { readRecord(key); });
}

void AssignmentsTab::readRecord(const QString& key) {
    m_shown = key;
    showPage(Details);
    const quint64 generation = ++m_generation;
    if (!online()) {
        core::Rows rows;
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
        form->load(call->rows().value_or(core::Rows()).value(0));
        m_s.tabPreloader.hide();
        Q_EMIT recordLoaded(key);
    });
}

void AssignmentsTab::timeChanged(bool fromStart) {
    const remote::RowRef row =
        adding() ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_shown);
    // What the user chose stays, whatever the server's record holds.
    const std::array<QString, 3> kept = form->choices();
    const QString shown = m_shown;
    const as::Values v = form->values();
    m_s.tabPreloader.show();
    m_s.currentRecord().calculateAssignmentTime(
        row, fromStart ? remote::TimeEnd::Start : remote::TimeEnd::Finish, v.startHour + u':' + v.startMinute,
        widgets::comboTime(form->Time2, form->Time3),
        QDate::fromString(as::dateTime(v.date, v.startHour, v.startMinute).left(10), QStringLiteral("yyyy-MM-dd")),
        this, [this, kept, shown](const remote::Outcome& o, const std::optional<remote::ReadBack>& record) {
            m_s.tabPreloader.hide();
            if (shown != m_shown)
                return;
            if (!o.ok()) {
                if (!o.message.isEmpty())
                    m_s.message.ask(o.message);
                return m_s.startEdit();
            }
            if (record)
                form->refill(record->values, kept);
        });
}

as::Open AssignmentsTab::openRecord() const {
    const JobContext& c = m_record.context();
    return {m_record.package().key, c.myStage, c.myVar};
}

remote::ScreenKeys AssignmentsTab::keys() const {
    remote::ScreenKeys k;
    k.module = m_s.header.InventoryCB->currentIndex() == int(remote::Module::Quotes) ? remote::Module::Quotes
                                                                                     : remote::Module::Jobs;
    k.mainTab = QStringLiteral("Job");
    k.innerTab = QStringLiteral("Assignments");
    k.open = m_record.package().key;
    return k;
}

remote::Saves& AssignmentsTab::saves() {
    if (!m_saves)
        m_saves = new remote::Saves(m_s.currentRecord(), m_answers, this);
    return *m_saves;
}

void AssignmentsTab::save() {
    if (!recordShown())
        return;
    const as::Values v = form->values();
    // An assignment that an earlier Save stored while its signature did not go is edited, not added again.
    const QString landed = list->landedKey();
    const bool isNew = adding() && landed.isEmpty();
    const QString key = landed.isEmpty() ? m_shown : landed;
    if (!entriesPass(v))
        return Q_EMIT saveEnded(false);
    const remote::FieldList fields =
        adding() || m_page == Checklist ? as::jobTabAssignment(v, openRecord()) : as::changedJobTabAssignment(v);
    const remote::RowRef row =
        isNew ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), key);
    m_busy = true;
    m_s.tabPreloader.show();
    // A new assignment is committed by its write and then added: the server takes both.
    saves().save(
        keys(), row, [fields] { return fields; }, isNew,
        [this, isNew, key](const remote::Outcome& o) {
            if (!o.ok()) {
                m_busy = false;
                m_s.tabPreloader.hide();
                return Q_EMIT saveEnded(false);
            }
            editing::CommittedSave committed;
            committed.screen = this;
            committed.list = list;
            if (isNew)
                committed.findNew = [this] { reloadAfterSave(true); };
            committed.key = key;
            committed.reread = [this] { reloadAfterSave(false); };
            committed.ended = [this](bool saved) {
                m_busy = false;
                m_s.tabPreloader.hide();
                if (!saved)
                    m_s.startEdit();
                Q_EMIT saveEnded(saved);
            };
            editing::endCommittedSave(std::move(committed));
        });
}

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

editing::OfflineSave AssignmentsTab::saveOffline(SqlliteMgr& db) {
    if (!recordShown())
        return editing::OfflineSave::NotSaved;
    const as::Values v = form->values();
    if (!entriesPass(v))
        return editing::OfflineSave::Held;
    m_savedNew = adding();
    const qint64 seq = m_savedNew ? db.getNextID(table) : m_shown.toLongLong();
    const records::Assignment a = as::localJobTabAssignment(v, seq, openRecord(), m_savedNew, m_s.session.varUserNam);
    dbLayer::Runner::require(m_savedNew ? db.assignments().AssignmentInsert(a) : db.assignments().AssignmentUpdate(a));
    setOfflineKey(QString::number(seq));
    return editing::OfflineSave::Saved;
}

void AssignmentsTab::savedOffline() {
    reloadAfterSave(m_savedNew);
}

void AssignmentsTab::reloadAfterSave(bool added) {
    if (added)
        list->expectNewRow();
    m_afterAdd = true;
    loadRows();
}

void AssignmentsTab::add() {
    m_shown.clear();
    const core::Row jobRow = m_record.package().jobRow();
    form->prepareNew(online() ? QString() : jobRow.value(u"employeeid"), {},
                     QString::number(m_record.package().key.job.value));
    list->showNewRecord();
    showPage(Details);
    if (!online())
        return;
    pageButtons[Signature]->setEnabled(true);
    const records::JobKey key = m_record.package().key;
    const bool onStage = key.stage.value != 0 || key.variation.value != 0;
    const QString kind =
        onStage && m_s.header.myGrpStaffCB->currentIndex() == 0 ? QStringLiteral("C") : QStringLiteral("S");
    m_s.tabPreloader.show();
    m_s.currentRecord().append(table, key.job.value, kind, this,
                               [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& r) {
                                   m_s.tabPreloader.hide();
                                   if (!o.ok() && !o.message.isEmpty())
                                       m_s.message.ask(o.message);
                                   if (r && adding()) {
                                       form->refill(r->values);
                                       form->changeFTHand();
                                   }
                               });
}

editing::DeleteCheck AssignmentsTab::deleteCheck() const {
    return list->deleteCheck();
}

void AssignmentsTab::remove() {
    const editing::DeleteCheck check = deleteCheck();
    if (check.kind == editing::DeleteCheck::Kind::Ask)
        removeRecord(check.key);
}

void AssignmentsTab::removeRecord(const QString& key) {
    m_busy = true;
    deleteRecord(m_s, this, table, key, [this](bool ok) {
        m_busy = false;
        if (ok) {
            m_afterAdd = true;
            list->showGrid();
            loadRows();
        }
        Q_EMIT removed(ok);
    });
}

void AssignmentsTab::cancel() {
    // The server's record is reverted by the header's Cancel itself.
    if (adding())
        return list->showGrid();
    if (recordShown() && !m_shown.isEmpty())
        readRecord(m_shown);
}

} // namespace jobrecord
