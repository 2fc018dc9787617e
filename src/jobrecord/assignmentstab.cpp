#include "jobrecord/assignmentstab.h"

#include "dbLayer/sqllitemgr.h"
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
#include "widgets/grid.h"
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

QStringList keysOf(const widgets::RowsModel& model) {
    QStringList keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys.append(model.keyAt(i));
    return keys;
}

} // namespace

AssignmentsTab::AssignmentsTab(QWidget* container, Services& services, OpenRecord record)
    : editing::RecordScreen(container), m_s(services), m_record(std::move(record)) {
    build(container);
    m_answers.message = [this](const QString& text) { m_s.message.ask(text); };
    m_answers.editAgain = [this] { m_s.startEdit(); };
    m_answers.busyDone = [this] { m_s.tabPreloader.hide(); };
}

AssignmentsTab::~AssignmentsTab() = default;

void AssignmentsTab::build(QWidget* container) {
    auto* layout = container->layout() ? container->layout() : new QVBoxLayout(container);
    m_views = new QStackedWidget(container);
    m_views->setObjectName(QStringLiteral("job_contain4"));
    layout->addWidget(m_views);
    m_rows = new widgets::RowsModel(this);
    m_rows->setKeyField(as::field::seq);
    widgets::Grid::Options options;
    options.name = QStringLiteral("AssDg");
    options.upArrowName = QStringLiteral("upArrowAss");
    options.downArrowName = QStringLiteral("downArrowAss");
    options.arrowsAbove = 13;
    AssDg = new widgets::Grid(m_views, m_rows, options);
    m_views->addWidget(AssDg);

    auto* recordView = new QWidget(m_views);
    auto* recordLayout = new QHBoxLayout(recordView);
    recordLayout->setContentsMargins(0, 0, 0, 0);
    widgets::Grid::Options compact;
    compact.name = QStringLiteral("smallGrid");
    compact.sortable = false;
    compact.compact = true;
    smallGrid = new widgets::Grid(recordView, m_rows, compact);
    smallGrid->view()->setShownFields({as::field::compact});
    smallGrid->table()->horizontalHeader()->hide();
    smallGrid->setFixedWidth(240);
    recordLayout->addWidget(smallGrid);
    auto* datafields = new QWidget(recordView);
    datafields->setObjectName(QStringLiteral("datafields"));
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
    detail2 = new QWidget(m_pages);
    detail2->setObjectName(QStringLiteral("detail2"));
    detail3 = new QWidget(m_pages);
    detail3->setObjectName(QStringLiteral("detail3"));
    new QVBoxLayout(detail3);
    detail4 = new QWidget(m_pages);
    detail4->setObjectName(QStringLiteral("detail4"));
    new QVBoxLayout(detail4);
    for (QWidget* page : {static_cast<QWidget*>(form), detail2, detail3, detail4})
        m_pages->addWidget(page);
    pagesLayout->addWidget(m_pages, 1);
    recordLayout->addWidget(datafields, 1);
    m_views->addWidget(recordView);
    showPage(Details);

    connect(AssDg, &widgets::Grid::rowSelected, this, [this](const QString& key) { m_chosen = key; });
    connect(AssDg, &widgets::Grid::rowOpened, this, &AssignmentsTab::openRow);
    connect(smallGrid, &widgets::Grid::rowSelected, this, [this](const QString& key) {
        if (recordShown() && !m_adding && key != m_shown)
            switchTo(key);
    });
    connect(smallGrid, &widgets::Grid::rowOpened, this, [this] {
        if (!m_s.editing())
            showGrid();
    });
    connect(form, &AssignmentForm::edited, this, [this] {
        if (!m_s.editing())
            m_s.startEdit();
    });
    connect(form, &AssignmentForm::timeChanged, this, &AssignmentsTab::timeChanged);
}

bool AssignmentsTab::online() const {
    return m_s.session.online();
}

bool AssignmentsTab::recordShown() const {
    return m_views->currentIndex() == 1;
}

void AssignmentsTab::showPage(Page page) {
    m_page = page;
    m_pages->setCurrentIndex(int(page));
    pageButtons[int(page)]->setChecked(true);
    smallGrid->setVisible(page != Checklist && core::compactCount(m_compact) > 0);
}

void AssignmentsTab::applyCaptions() {
    form->applyCaptions(m_s.session.captions.captions(state::CaptionSets::Assignment));
}

void AssignmentsTab::packageLoaded() {
    m_stale = true;
    if (recordShown() && !m_adding)
        showGrid();
}

void AssignmentsTab::open() {
    m_s.gridButtons();
    showGrid();
    const records::JobKey key = m_record.package().key;
    if (!m_stale && m_listed == key)
        return Q_EMIT listed();
    m_stale = false;
    if (m_listed.job != key.job)
        m_chosen.clear();
    m_listed = key;
    m_s.tabPreloader.show();
    if (m_layoutRead)
        return loadRows();
    fetchLayout(m_s, this, QStringLiteral("ConfigListFileGet_as"), layoutFile, m_record.storedConfiguration,
                [this](const core::Layout& layout) {
                    m_layout = layout;
                    m_layoutRead = true;
                    loadRows();
                });
}

void AssignmentsTab::showGrid() {
    m_shown.clear();
    m_adding = false;
    m_views->setCurrentIndex(0);
    if (!m_chosen.isEmpty() && AssDg->selectKey(m_chosen))
        return;
    if (m_rows->rowCount() > 0)
        AssDg->selectKey(AssDg->view()->keyAt(0));
}

void AssignmentsTab::loadRows(std::function<void()> then) {
    const records::JobKey key = m_record.package().key;
    if (!m_afterAdd)
        return showRows(m_record.package().slot(JobPackage::Assignments), std::move(then));
    if (!online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db())
            rows = db->assignments().AssignmentRetrieveAll(key);
        m_record.replaceSlot(JobPackage::Assignments, rows);
        m_afterAdd = false;
        return showRows(rows, std::move(then));
    }
    m_listCall = remote::QORQuery(m_s.remote, as::tabStatement(key), this);
    connect(m_listCall, &remote::webService::onDataLoad, this, [this, call = m_listCall.data(), then] {
        if (call != m_listCall)
            return;
        m_afterAdd = false;
        showRows(call->rows().value_or(core::Rows()), then);
    });
}

void AssignmentsTab::showRows(const core::Rows& answer, std::function<void()> then) {
    QList<widgets::Column> columns =
        as::tabColumns(m_layout, m_s.session.captions.captions(state::CaptionSets::Assignment));
    widgets::Column compact;
    compact.field = as::field::compact;
    compact.visible = false;
    columns.append(compact);
    m_rows->setColumns(columns);
    m_rows->setRows(as::tabRows(answer));
    compactCells();
    AssDg->checkScroll();
    AssDg->fitColumns();
    showGrid();
    m_s.tabPreloader.hide();
    if (then)
        then();
    Q_EMIT listed();
}

void AssignmentsTab::compactCells() {
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        core::Row row = m_rows->rows().at(i);
        row.set(as::field::compact, as::tabCompactCell(row, m_compact));
        m_rows->updateRow(m_rows->keyAt(i), row);
    }
    const int lines = core::compactCount(m_compact);
    smallGrid->table()->verticalHeader()->setDefaultSectionSize(
        std::max(widgets::theme::touchTarget, smallGrid->table()->fontMetrics().lineSpacing() * lines + 8));
}

void AssignmentsTab::openRow(const QString& key) {
    if (key.isEmpty() || !m_rows->find(key))
        return;
    m_adding = false;
    m_chosen = key;
    if (online())
        m_s.currentRecord().open(remote::RowRef::existing(table, QStringLiteral("seq"), key), this, {});
    else if (key.toLongLong() >= 0)
        pageButtons[Signature]->setEnabled(true);
    showRecordView();
    readRecord(key);
}

void AssignmentsTab::showRecordView() {
    m_s.gridButtons();
    showPage(Details);
    m_views->setCurrentIndex(1);
    fetchLayout(m_s, this, QStringLiteral("ConfigCompactFileGet"), layoutFile, m_record.storedConfiguration,
                [this](const core::Layout& layout) {
                    m_compact = layout;
                    compactCells();
                    smallGrid->setVisible(core::compactCount(m_compact) > 0 && m_page != Checklist);
                    if (!m_shown.isEmpty())
                        smallGrid->selectKey(m_shown);
                });
}

void AssignmentsTab::switchTo(const QString& key) {
    if (m_s.editing())
        return;
    m_chosen = key;
    AssDg->selectKey(key);
    if (!online()) {
        if (key.toLongLong() >= 0)
            pageButtons[Signature]->setEnabled(true);
        return readRecord(key);
    }
    m_shown = key;
    m_s.tabPreloader.show();
    m_s.currentRecord().open(remote::RowRef::existing(table, QStringLiteral("seq"), key), this,
                             [this, key](const remote::Outcome& outcome) {
                                 if (key != m_shown)
                                     return;
                                 if (!outcome.ok()) {
                                     m_s.tabPreloader.hide();
                                     if (!outcome.message.isEmpty())
                                         m_s.message.ask(outcome.message);
                                     return;
                                 }
                                 readRecord(key);
                             });
}

void AssignmentsTab::readRecord(const QString& key) {
    m_shown = key;
    smallGrid->selectKey(key);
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
        m_adding ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_shown);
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
    if (!online()) {
        SqlliteMgr* db = m_s.db();
        if (!db)
            return Q_EMIT saved(false);
        const bool isNew = m_adding;
        const qint64 seq = isNew ? db->getNextID(table) : m_shown.toLongLong();
        const records::Assignment a = as::localJobTabAssignment(v, seq, openRecord(), isNew, m_s.session.varUserNam);
        const db::Status status = isNew ? db->assignments().AssignmentInsert(a) : db->assignments().AssignmentUpdate(a);
        m_adding = false;
        m_afterAdd = true;
        const QString key = QString::number(seq);
        loadRows([this, key] { openRow(key); });
        return Q_EMIT saved(status.ok());
    }
    if (!as::jobTabDatePasses(v)) {
        m_s.startEdit();
        m_s.message.ask(m_adding ? as::selectValidDateText : as::enterValidDateText);
        return Q_EMIT saved(false);
    }
    const bool isNew = m_adding;
    const remote::FieldList fields =
        isNew || m_page == Checklist ? as::jobTabAssignment(v, openRecord()) : as::changedJobTabAssignment(v);
    const remote::RowRef row =
        isNew ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_shown);
    const QStringList before = keysOf(*m_rows);
    m_s.tabPreloader.show();
    saves().save(
        keys(), row, [fields] { return fields; }, isNew,
        [this, isNew, before](const remote::Outcome& o) {
            m_s.tabPreloader.hide();
            if (o.ok() && isNew)
                afterAdd(before);
            Q_EMIT saved(o.ok());
        });
}

void AssignmentsTab::afterAdd(const QStringList& before) {
    m_adding = false;
    m_afterAdd = true;
    loadRows([this, before] {
        for (int i = 0; i < m_rows->rowCount(); ++i)
            if (!before.contains(m_rows->keyAt(i)))
                return openRow(m_rows->keyAt(i));
    });
}

void AssignmentsTab::add() {
    m_adding = true;
    m_shown.clear();
    const core::Row jobRow = m_record.package().jobRow();
    form->prepareNew(online() ? QString() : jobRow.value(u"employeeid"), {},
                     QString::number(m_record.package().key.job.value));
    showPage(Details);
    m_views->setCurrentIndex(1);
    smallGrid->clearSelection();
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
                                   if (r && m_adding) {
                                       form->refill(r->values);
                                       form->changeFTHand();
                                   }
                               });
}

void AssignmentsTab::remove() {
    const QString key = recordShown() ? m_shown : AssDg->currentKey();
    if (key.isEmpty() || !m_rows->find(key))
        return;
    const auto done = [this](bool ok) {
        if (ok) {
            m_afterAdd = true;
            m_chosen.clear();
            loadRows();
        }
        Q_EMIT saved(ok);
    };
    if (!online()) {
        SqlliteMgr* db = m_s.db();
        return done(db && db->removal().deleteRow(table, key.toLongLong()).ok());
    }
    m_s.tabPreloader.show();
    m_s.currentRecord().remove(remote::RowRef::existing(table, QStringLiteral("seq"), key), this,
                               [this, done](const remote::Outcome& o) {
                                   m_s.tabPreloader.hide();
                                   if (!o.message.isEmpty())
                                       m_s.message.ask(o.message);
                                   done(o.ok());
                               });
}

void AssignmentsTab::cancel() {
    if (m_adding) {
        if (online())
            m_s.currentRecord().revert(table, this, {});
        return showGrid();
    }
    if (recordShown() && !m_shown.isEmpty())
        readRecord(m_shown);
}

} // namespace jobrecord
