#include "jobrecord/equipmenttab.h"

#include "core/dates.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "jobrecord/equipmentfields.h"
#include "jobrecord/equipmentform.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/session.h"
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
#include <QSet>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace jobrecord {

namespace eq = equipment;

namespace {

const QString table = QStringLiteral("SevItems");
const QString layoutFile = QStringLiteral("Equipment.txt");

QSet<QString> keysOf(const widgets::RowsModel& model) {
    QSet<QString> keys;
    for (int i = 0; i < model.rowCount(); ++i)
        keys.insert(model.keyAt(i));
    return keys;
}

} // namespace

EquipmentTab::EquipmentTab(QWidget* container, Services& services, OpenRecord record)
    : editing::RecordScreen(container), m_s(services), m_record(std::move(record)) {
    build(container);
    m_answers.message = [this](const QString& text) { m_s.message.ask(text); };
    m_answers.editAgain = [this] { m_s.startEdit(); };
    m_answers.busyDone = [this] { m_s.tabPreloader.hide(); };
}

EquipmentTab::~EquipmentTab() = default;

void EquipmentTab::build(QWidget* container) {
    auto* layout = container->layout() ? container->layout() : new QVBoxLayout(container);
    m_views = new QStackedWidget(container);
    m_views->setObjectName(QStringLiteral("job_contain3"));
    layout->addWidget(m_views);

    auto* gridView = new QWidget(m_views);
    auto* gridLayout = new QVBoxLayout(gridView);
    auto* searchRow = new QHBoxLayout;
    equipGridSearch = new QComboBox(gridView);
    equipGridSearch->setObjectName(QStringLiteral("equipGridSearch"));
    equipGridSearch->setAccessibleName(tr("Search by"));
    equipGridSearch->setMinimumHeight(widgets::theme::touchTarget);
    equipGridSearchInput = new QLineEdit(gridView);
    equipGridSearchInput->setObjectName(QStringLiteral("equipGridSearchInput"));
    equipGridSearchInput->setAccessibleName(tr("Search text"));
    equipGridSearchInput->setPlaceholderText(tr("Search the items"));
    equipGridSearchInput->setMinimumHeight(widgets::theme::touchTarget);
    search = new QPushButton(widgets::theme::icon(QStringLiteral("search")), tr("Search"), gridView);
    search->setObjectName(QStringLiteral("search"));
    search->setMinimumHeight(widgets::theme::touchTarget);
    searchRow->addWidget(equipGridSearch);
    searchRow->addWidget(equipGridSearchInput, 1);
    searchRow->addWidget(search);
    gridLayout->addLayout(searchRow);

    m_rows = new widgets::RowsModel(this);
    m_rows->setKeyField(eq::field::seq);
    widgets::Grid::Options options;
    options.name = QStringLiteral("EqDg");
    options.upArrowName = QStringLiteral("upArrowEQ");
    options.downArrowName = QStringLiteral("downArrowEQ");
    options.arrowsAbove = 13;
    EqDg = new widgets::Grid(gridView, m_rows, options);
    gridLayout->addWidget(EqDg, 1);
    m_views->addWidget(gridView);

    auto* recordView = new QWidget(m_views);
    auto* recordLayout = new QHBoxLayout(recordView);
    recordLayout->setContentsMargins(0, 0, 0, 0);
    widgets::Grid::Options compact;
    compact.name = QStringLiteral("smallGrid");
    compact.sortable = false;
    compact.compact = true;
    smallGrid = new widgets::Grid(recordView, m_rows, compact);
    smallGrid->view()->setShownFields({eq::field::compact});
    smallGrid->table()->horizontalHeader()->hide();
    smallGrid->setFixedWidth(240);
    recordLayout->addWidget(smallGrid);
    datafields = new EquipmentForm(recordView, m_s.session, m_s.clock);
    recordLayout->addWidget(datafields, 1);
    m_views->addWidget(recordView);

    for (const auto& [label, column] : eq::searchChoices())
        equipGridSearch->addItem(label, column);
    connect(search, &QPushButton::clicked, this, &EquipmentTab::searchGrid);
    connect(equipGridSearchInput, &QLineEdit::returnPressed, this, &EquipmentTab::searchGrid);
    connect(EqDg, &widgets::Grid::rowSelected, this, [this](const QString& key) { m_chosen = key; });
    connect(EqDg, &widgets::Grid::rowOpened, this, &EquipmentTab::openRow);
    connect(smallGrid, &widgets::Grid::rowSelected, this, [this](const QString& key) {
        if (recordShown() && !m_adding && key != m_shown)
            switchTo(key);
    });
    connect(datafields, &EquipmentForm::edited, this, &EquipmentTab::startEdit);
    connect(datafields, &EquipmentForm::pageChosen, this, [this](EquipmentForm::Page page) {
        smallGrid->setVisible(page != EquipmentForm::Checklist && page != EquipmentForm::Maintenance &&
                              eq::compactCell({}, m_compact).isEmpty() == false);
        if (page == EquipmentForm::Maintenance)
            maintenanceSearch();
    });
    connect(datafields->maintenancePick, &QPushButton::clicked, this, &EquipmentTab::maintenancePicked);
    connect(datafields->maintenanceGrid, &widgets::Grid::rowOpened, this, &EquipmentTab::maintenancePicked);
    connect(datafields->maintenanceClose, &QPushButton::clicked, this,
            [this] { datafields->showPage(EquipmentForm::Identity); });
    applyConfiguration();
}

bool EquipmentTab::online() const {
    return m_s.session.online();
}

qint64 EquipmentTab::job() const {
    return m_record.package().key.job.value;
}

bool EquipmentTab::recordShown() const {
    return m_views->currentIndex() == 1;
}

void EquipmentTab::applyCaptions() {
    datafields->applyCaptions(m_s.session.captions.captions(state::CaptionSets::Equipment));
    if (m_layoutRead)
        m_rows->setColumns(m_rows->columns());
}

void EquipmentTab::applyConfiguration() {
    const auto hidden = [this](const QString& setting) { return setting.compare(u"true", Qt::CaseInsensitive) == 0; };
    const auto& c = m_s.session.config;
    datafields->pageButtons[EquipmentForm::Service]->setVisible(!hidden(c.HideteJobEquipDetail2));
    datafields->pageButtons[EquipmentForm::Texts]->setVisible(!hidden(c.HideteJobEquipText));
    datafields->pageButtons[EquipmentForm::Signature]->setVisible(!hidden(c.HideteJobEquipSign));
    datafields->pageButtons[EquipmentForm::Maintenance]->setVisible(online());
    datafields->pageButtons[EquipmentForm::Maintenance]->setEnabled(false);
}

void EquipmentTab::packageLoaded() {
    m_stale = true;
    if (m_views->currentIndex() == 1 && !m_adding)
        showGrid();
}

void EquipmentTab::open() {
    m_s.gridButtons();
    datafields->pageButtons[EquipmentForm::Maintenance]->setVisible(online());
    showGrid();
    if (!m_stale && m_listedJob == job())
        return Q_EMIT listed();
    m_stale = false;
    m_listedJob = job();
    m_s.tabPreloader.show();
    if (m_layoutRead)
        return loadRows();
    fetchLayout(m_s, this, QStringLiteral("ConfigListFileGet_eq"), layoutFile, m_record.storedConfiguration,
                [this](const core::Layout& layout) {
                    m_layout = layout;
                    m_layoutRead = true;
                    loadRows();
                });
}

void EquipmentTab::showGrid() {
    m_shown.clear();
    m_adding = false;
    m_views->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(equipGridSearch), static_cast<QWidget*>(equipGridSearchInput),
                       static_cast<QWidget*>(search)})
        w->show();
    if (!m_chosen.isEmpty() && EqDg->selectKey(m_chosen))
        return;
    if (m_rows->rowCount() > 0)
        EqDg->selectKey(EqDg->view()->keyAt(0));
}

void EquipmentTab::loadRows(std::function<void()> then) {
    if (!m_afterAdd) {
        const core::Rows& rows = m_record.package().slot(JobPackage::Equipment);
        m_allItems = eq::listRows(rows);
        return showRows(rows, std::move(then));
    }
    if (!online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db())
            rows = db->equipment().EquipmentRetrieveAll(records::JobId{job()});
        m_record.replaceSlot(JobPackage::Equipment, rows);
        m_afterAdd = false;
        m_allItems = eq::listRows(rows);
        return showRows(rows, std::move(then));
    }
    m_listCall = remote::QORQuery(m_s.remote, eq::listStatement(job()), this);
    connect(m_listCall, &remote::webService::onDataLoad, this, [this, call = m_listCall.data(), then] {
        if (call != m_listCall)
            return;
        m_afterAdd = false;
        const core::Rows rows = call->rows().value_or(core::Rows());
        m_allItems = eq::listRows(rows);
        showRows(rows, then);
    });
}

void EquipmentTab::showRows(const core::Rows& answer, std::function<void()> then) {
    QList<widgets::Column> columns =
        eq::gridColumns(m_layout, m_s.session.captions.captions(state::CaptionSets::Equipment));
    widgets::Column compact;
    compact.field = eq::field::compact;
    compact.visible = false;
    columns.append(compact);
    m_rows->setColumns(columns);
    m_rows->setRows(eq::listRows(answer));
    compactCells();
    EqDg->checkScroll();
    EqDg->fitColumns();
    showGrid();
    m_s.tabPreloader.hide();
    if (then)
        then();
    Q_EMIT listed();
}

void EquipmentTab::compactCells() {
    const int lines = core::compactCount(m_compact);
    for (int i = 0; i < m_rows->rowCount(); ++i) {
        core::Row row = m_rows->rows().at(i);
        row.set(eq::field::compact, eq::compactCell(row, m_compact));
        m_rows->updateRow(m_rows->keyAt(i), row);
    }
    smallGrid->table()->verticalHeader()->setDefaultSectionSize(
        std::max(widgets::theme::touchTarget, smallGrid->table()->fontMetrics().lineSpacing() * lines + 8));
}

void EquipmentTab::searchGrid() {
    const QString column = widgets::comboValue(equipGridSearch);
    const QString text = equipGridSearchInput->text().toUpper();
    if (column.isEmpty())
        equipGridSearchInput->clear();
    m_s.tabPreloader.show();
    const auto shown = [this](const core::Rows& rows) {
        m_rows->setRows(eq::listRows(rows));
        compactCells();
        EqDg->checkScroll();
        if (m_rows->rowCount() > 0)
            EqDg->selectKey(m_rows->keyAt(0));
        m_s.tabPreloader.hide();
        Q_EMIT listed();
    };
    if (!online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db())
            rows =
                db->equipment().equipmentSearch(equipGridSearch->currentIndex(), records::JobId{job()}, column, text);
        return shown(rows);
    }
    m_listCall = remote::QORQuery(m_s.remote, eq::listStatement(job(), column, text), this);
    connect(m_listCall, &remote::webService::onDataLoad, this, [this, call = m_listCall.data(), shown] {
        if (call == m_listCall)
            shown(call->rows().value_or(core::Rows()));
    });
}

void EquipmentTab::openRow(const QString& key) {
    if (key.isEmpty() || !m_rows->find(key))
        return;
    m_adding = false;
    m_chosen = key;
    if (online())
        m_s.currentRecord().open(remote::RowRef::existing(table, QStringLiteral("seq"), key), this, {});
    else if (key.toLongLong() >= 0)
        datafields->pageButtons[EquipmentForm::Signature]->setEnabled(true);
    showRecordView();
    readLine(key);
}

void EquipmentTab::showRecordView() {
    m_s.gridButtons();
    for (QWidget* w : {static_cast<QWidget*>(equipGridSearch), static_cast<QWidget*>(equipGridSearchInput),
                       static_cast<QWidget*>(search)})
        w->hide();
    datafields->showPage(EquipmentForm::Identity);
    m_views->setCurrentIndex(1);
    // The compact layout is read again at each opening of the tab.
    fetchLayout(m_s, this, QStringLiteral("ConfigCompactFileGet"), layoutFile, m_record.storedConfiguration,
                [this](const core::Layout& layout) {
                    m_compact = layout;
                    compactCells();
                    smallGrid->setVisible(core::compactCount(m_compact) > 0);
                    if (!m_shown.isEmpty())
                        smallGrid->selectKey(m_shown);
                });
}

void EquipmentTab::switchTo(const QString& key) {
    if (m_s.editing())
        return;
    m_chosen = key;
    EqDg->selectKey(key);
    if (!online()) {
        if (key.toLongLong() >= 0)
            datafields->pageButtons[EquipmentForm::Signature]->setEnabled(true);
        return readLine(key);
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
                                 readLine(key);
                             });
}

void EquipmentTab::readLine(const QString& key) {
    m_shown = key;
    smallGrid->selectKey(key);
    datafields->showPage(EquipmentForm::Identity);
    const quint64 generation = ++m_lineGeneration;
    if (!online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db())
            rows = db->equipment().EquipmentRetrieve(key.toLongLong());
        fillPages(rows.value(0));
        return;
    }
    m_s.tabPreloader.show();
    m_lineCall = remote::QORQuery(m_s.remote, eq::lineStatement(key.toLongLong()), this);
    connect(m_lineCall, &remote::webService::onDataLoad, this, [this, call = m_lineCall.data(), generation, key] {
        // An answer for an item no longer shown is dropped.
        if (call != m_lineCall || generation != m_lineGeneration || key != m_shown)
            return;
        fillPages(call->rows().value_or(core::Rows()).value(0));
    });
}

void EquipmentTab::fillPages(const core::Row& row) {
    datafields->pageButtons[EquipmentForm::Maintenance]->setEnabled(false);
    m_mainItemSeq = row.value(u"itemseq");
    datafields->load(row);
    m_s.tabPreloader.hide();
    Q_EMIT recordLoaded(m_shown);
}

void EquipmentTab::startEdit() {
    if (!m_s.editing())
        m_s.startEdit();
}

remote::ScreenKeys EquipmentTab::keys() const {
    remote::ScreenKeys k;
    k.module = remote::Module(m_s.header.InventoryCB->currentIndex() < 0 ? 0 : m_s.header.InventoryCB->currentIndex());
    if (k.module != remote::Module::Quotes)
        k.module = remote::Module::Jobs;
    k.mainTab = QStringLiteral("Job");
    k.innerTab = QStringLiteral("Job Equipment");
    k.open = m_record.package().key;
    k.itemSeq = m_mainItemSeq.toLongLong();
    return k;
}

remote::Saves& EquipmentTab::saves() {
    if (!m_saves)
        m_saves = new remote::Saves(m_s.currentRecord(), m_answers, this);
    return *m_saves;
}

void EquipmentTab::save() {
    if (!recordShown())
        return;
    const core::Row form = datafields->values();
    if (const std::optional<QString> why = eq::check(form)) {
        m_s.startEdit();
        m_s.message.ask(*why);
        return Q_EMIT saved(false);
    }
    online() ? saveOnline(form) : saveOffline(form);
}

void EquipmentTab::saveOnline(const core::Row& form) {
    const bool isNew = m_adding;
    const eq::Save kind = isNew                                            ? eq::Save::New
                          : datafields->page() == EquipmentForm::Checklist ? eq::Save::ChecklistPage
                                                                           : eq::Save::Existing;
    const remote::FieldList fields = eq::saveFields(form, m_mainItemSeq, kind);
    const remote::RowRef row =
        isNew ? remote::RowRef::added(table) : remote::RowRef::existing(table, QStringLiteral("seq"), m_shown);
    const QString before = QStringList(keysOf(*m_rows).values()).join(u',');
    m_s.tabPreloader.show();
    saves().save(
        keys(), row, [fields] { return fields; }, false,
        [this, isNew, before](const remote::Outcome& o) {
            m_s.tabPreloader.hide();
            if (o.ok() && isNew)
                afterAdd(before);
            Q_EMIT saved(o.ok());
        });
}

void EquipmentTab::saveOffline(const core::Row& form) {
    SqlliteMgr* db = m_s.db();
    if (!db)
        return Q_EMIT saved(false);
    if (m_adding) {
        const qint64 seq = db->getNextID(table);
        const db::Status status = db->equipment().EquipmentInsert(eq::localItem(form, seq, records::JobId{job()}));
        m_adding = false;
        m_afterAdd = true;
        const QString key = QString::number(seq);
        loadRows([this, key] { openRow(key); });
        return Q_EMIT saved(status.ok());
    }
    const db::Status status =
        db->equipment().SevItemsUpdate(eq::localItem(form, m_shown.toLongLong(), records::JobId{job()}));
    // The list row shows what was saved; the record of the whole job follows from the database.
    m_afterAdd = true;
    const QString key = m_shown;
    loadRows([this, key] { openRow(key); });
    Q_EMIT saved(status.ok());
}

void EquipmentTab::afterAdd(const QString& previousKeys) {
    m_adding = false;
    m_afterAdd = true;
    const QStringList keys = previousKeys.split(u',');
    const QSet<QString> before(keys.begin(), keys.end());
    loadRows([this, before] {
        // The new item is the one whose key was not there before.
        for (int i = 0; i < m_rows->rowCount(); ++i)
            if (!before.contains(m_rows->keyAt(i)))
                return openRow(m_rows->keyAt(i));
    });
}

void EquipmentTab::add() {
    m_adding = true;
    m_shown.clear();
    m_mainItemSeq.clear();
    core::Row blank;
    const QString today = core::current_Date(m_s.clock);
    blank.set(QStringLiteral("installed"), today);
    blank.set(QStringLiteral("valid2date"), today);
    blank.set(QStringLiteral("qty"), QStringLiteral("1"));
    datafields->load(blank);
    m_views->setCurrentIndex(1);
    for (QWidget* w : {static_cast<QWidget*>(equipGridSearch), static_cast<QWidget*>(equipGridSearchInput),
                       static_cast<QWidget*>(search)})
        w->hide();
    smallGrid->clearSelection();
    datafields->showPage(EquipmentForm::Identity);
    datafields->pageButtons[EquipmentForm::Maintenance]->setEnabled(true);
    const QString product = m_s.session.config.Default_Equipment;
    if (!product.isEmpty())
        datafields->setValue(QStringLiteral("productid"), product);
    if (!online())
        return;
    datafields->pageButtons[EquipmentForm::Signature]->setEnabled(true);
    m_s.tabPreloader.show();
    m_s.currentRecord().append(table, job(), QStringLiteral("S"), this,
                               [this, product](const remote::Outcome& o, const std::optional<remote::ReadBack>& r) {
                                   m_s.tabPreloader.hide();
                                   if (!o.ok() && !o.message.isEmpty())
                                       m_s.message.ask(o.message);
                                   if (r && m_adding)
                                       fillFromRecord(r->values, false);
                                   if (!product.isEmpty() && m_adding)
                                       datafields->setValue(QStringLiteral("productid"), product);
                               });
}

void EquipmentTab::fillFromRecord(const core::Row& record, bool maintained) {
    const QString product = datafields->value(QStringLiteral("productid"));
    const QString description = datafields->value(QStringLiteral("descrip"));
    const QString comments = datafields->value(QStringLiteral("comments"));
    core::Row row = record;
    if (record.value(u"productid").isEmpty())
        row.set(QStringLiteral("productid"), product);
    row.set(QStringLiteral("comments"), maintained ? record.value(u"comments") : comments);
    row.set(QStringLiteral("eqhist"), datafields->value(QStringLiteral("eqhist")));
    if (maintained)
        row.set(QStringLiteral("descrip"),
                eq::maintainedDescription(m_s.session.config.itemdescrip, record.value(u"descrip"),
                                          record.value(u"details"), description));
    m_mainItemSeq = record.value(u"itemseq");
    datafields->load(row);
}

void EquipmentTab::maintenanceSearch() {
    if (!online() || !m_adding)
        return;
    m_s.tabPreloader.show();
    fetchLayout(
        m_s, this, QStringLiteral("ConfigListFileGet"), QStringLiteral("Maintenance - Search.txt"),
        m_record.storedConfiguration, [this](const core::Layout& layout) {
            QList<widgets::Column> columns = eq::maintenanceColumns(layout);
            datafields->maintenanceRows->setColumns(columns);
            const JobContext& c = m_record.context();
            Q_UNUSED(c);
            const core::Row jobRow = m_record.package().jobRow();
            QString site = jobRow.value(u"siteid");
            if (site.isEmpty())
                site = jobRow.value(u"customerid");
            m_maintenanceCall =
                new remote::webService(m_s.remote, QStringLiteral("QOR_getMainEquip"), {site, job()}, this);
            connect(m_maintenanceCall, &remote::webService::onDataLoad, this, [this, call = m_maintenanceCall.data()] {
                if (call != m_maintenanceCall)
                    return;
                datafields->maintenanceRows->setRows(eq::maintenanceRows(call->rows().value_or(core::Rows())));
                if (datafields->maintenanceRows->rowCount() > 0)
                    datafields->maintenanceGrid->selectKey(datafields->maintenanceRows->keyAt(0));
                m_s.tabPreloader.hide();
            });
        });
}

void EquipmentTab::maintenancePicked() {
    const QString item = datafields->maintenanceGrid->currentKey();
    if (item.isEmpty())
        return;
    m_s.tabPreloader.show();
    m_maintenanceCall = remote::QORQuery(m_s.remote, eq::maintenanceDetailStatement(item.toLongLong()), this);
    connect(m_maintenanceCall, &remote::webService::onDataLoad, this, [this, call = m_maintenanceCall.data()] {
        if (call != m_maintenanceCall)
            return;
        const core::Rows rows = call->rows().value_or(core::Rows());
        m_s.tabPreloader.hide();
        if (rows.isEmpty())
            return;
        fillFromRecord(rows.first(), true);
        datafields->showPage(EquipmentForm::Identity);
        startEdit();
    });
}

void EquipmentTab::remove() {
    const QString key = recordShown() ? m_shown : EqDg->currentKey();
    if (key.isEmpty() || !m_rows->find(key))
        return;
    if (!online()) {
        SqlliteMgr* db = m_s.db();
        const bool ok = db && db->removal().deleteRow(table, key.toLongLong()).ok();
        m_afterAdd = true;
        m_chosen.clear();
        loadRows();
        return Q_EMIT saved(ok);
    }
    m_s.tabPreloader.show();
    m_s.currentRecord().remove(remote::RowRef::existing(table, QStringLiteral("seq"), key), this,
                               [this](const remote::Outcome& o) {
                                   m_s.tabPreloader.hide();
                                   if (!o.message.isEmpty())
                                       m_s.message.ask(o.message);
                                   if (o.ok()) {
                                       m_afterAdd = true;
                                       m_chosen.clear();
                                       loadRows();
                                   }
                                   Q_EMIT saved(o.ok());
                               });
}

void EquipmentTab::cancel() {
    if (m_adding) {
        if (online())
            m_s.currentRecord().revert(table, this, {});
        return showGrid();
    }
    if (recordShown() && !m_shown.isEmpty())
        readLine(m_shown);
}

} // namespace jobrecord
