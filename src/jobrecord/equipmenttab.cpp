/*
 * Lists a job's equipment and edits one item of it, against the server when online and the local
 * database otherwise. Opening a row runs readRecord() and fillPages(); a change in the form starts
 * the edit, which ends in save(), saveOffline() or cancel(). A product, typed or picked, passes
 * through takeProduct(), and what the server made of it comes back through productWritten() and
 * fillFromRecord(). m_productOnEntry holds the id last dealt with, so that leaving the field
 * unchanged asks nothing. Answers arrive later, so several handlers compare their call or state
 * with the current one first.
 */
#include "jobrecord/equipmenttab.h"

#include "core/dates.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "frame/headerbar.h"
#include "jobrecord/equipmentfields.h"
#include "jobrecord/equipmentform.h"
#include "jobrecord/productsearch.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/form.h"
#include "widgets/formmoment.h"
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

} // namespace

EquipmentTab::EquipmentTab(QWidget* container, Services& services, OpenRecord record)
    : ListTab(container, services, std::move(record),
              {table, QStringLiteral("ConfigListFileGet_eq"), QStringLiteral("Equipment.txt")}) {
    build(container);
}

EquipmentTab::~EquipmentTab() = default;

// A widget can have one layout, so an existing one of the container is reused. The form comes
// before the list options, which take its page bar, and showIn() before the lines that use list.
void EquipmentTab::build(QWidget* container) {
    auto* layout = container->layout() ? container->layout() : new QVBoxLayout(container);
    m_searchRow = new QWidget(container);
    auto* searchRow = new QHBoxLayout(m_searchRow);
    searchRow->setContentsMargins(12, 8, 12, 0);
    equipGridSearch = new QComboBox(m_searchRow);
    equipGridSearch->setObjectName(QStringLiteral("equipGridSearch"));
    equipGridSearch->setAccessibleName(tr("Search by"));
    equipGridSearch->setMinimumHeight(widgets::theme::touchTarget);
    equipGridSearchInput = new QLineEdit(m_searchRow);
    equipGridSearchInput->setObjectName(QStringLiteral("equipGridSearchInput"));
    equipGridSearchInput->setAccessibleName(tr("Search text"));
    equipGridSearchInput->setPlaceholderText(tr("Search the items"));
    equipGridSearchInput->setMinimumHeight(widgets::theme::touchTarget);
    search = new QPushButton(widgets::theme::icon(QStringLiteral("search")), tr("Search"), m_searchRow);
    search->setObjectName(QStringLiteral("search"));
    search->setMinimumHeight(widgets::theme::touchTarget);
    searchRow->addWidget(equipGridSearch);
    searchRow->addWidget(equipGridSearchInput, 1);
    searchRow->addWidget(search);
    layout->addWidget(m_searchRow);

    datafields = new EquipmentForm(nullptr, m_s.session, m_s.clock);
    editing::ListRecordTab::Options o;
    o.name = QStringLiteral("job_contain3");
    o.gridName = QStringLiteral("EqDg");
    o.upArrowName = QStringLiteral("upArrowEQ");
    o.downArrowName = QStringLiteral("downArrowEQ");
    o.recordName = QStringLiteral("datafields");
    o.gridFields = eq::gridFields(m_s.session.captions.captions(state::CaptionSets::Equipment));
    o.compactFields = eq::compactFields();
    o.compactWidth = 240;
    o.step = 180;
    o.arrowsAbove = 11;
    // Picking an item in the compact list is a single tap; a double one keeps the item open.
    o.compactOpensGrid = false;
    o.pageBar = datafields->pageBar;
    showIn(new editing::ListRecordTab(container, o, datafields, m_s.edit, m_s.edits));
    layout->addWidget(list);
    EqDg = list->grid();
    smallGrid = list->compactList();

    // The position counts as well as the column: the offline search gets the chosen index, so the
    // entries keep the order of searchChoices().
    for (const auto& [label, column] : eq::searchChoices())
        equipGridSearch->addItem(label, column);
    connect(search, &QPushButton::clicked, this, &EquipmentTab::searchGrid);
    connect(equipGridSearchInput, &QLineEdit::returnPressed, this, &EquipmentTab::searchGrid);
    connect(list, &editing::ListRecordTab::gridShown, this, [this] { showSearch(true); });
    connect(datafields, &EquipmentForm::edited, this, &EquipmentTab::startEdit);
    // The checklist and the maintenance search hide the compact list; every other page has it beside it.
    connect(datafields, &EquipmentForm::pageShown, this, [this](EquipmentForm::Page page) {
        list->setCompactHeldBack(page == EquipmentForm::Checklist || page == EquipmentForm::Maintenance);
    });
    connect(datafields, &EquipmentForm::pageChosen, this, [this](EquipmentForm::Page page) {
        if (page == EquipmentForm::Maintenance)
            maintenanceSearch();
    });
    // The search lies on a cover of its own over the tab: closing it must leave the tab shown.
    auto* searchCover = new frame::Cover(container, widgets::theme::cover);
    searchCover->setObjectName(QStringLiteral("equipSearchCover"));
    searchCover->hide();
    products = new ProductSearch(
        searchCover, m_s,
        {ProductSearch::Kind::Equipment, QStringLiteral("upArrow_JE_search"), QStringLiteral("downArrow_JE_search")},
        this);
    connect(datafields->productSearch, &QPushButton::clicked, this,
            [this] { products->open(eq::collapseWhiteSpace(datafields->value(QStringLiteral("productid")))); });
    connect(products, &ProductSearch::productChosen, this, &EquipmentTab::productChosen);
    auto* productId = datafields->detail1->controlAs<QLineEdit>(QStringLiteral("productId"));
    // editingFinished can come on Return and again when the field loses the focus. productLeft()
    // compares the id with m_productOnEntry, so the second signal asks nothing.
    connect(productId, &QLineEdit::editingFinished, this, &EquipmentTab::productLeft);
    connect(datafields->maintenancePick, &QPushButton::clicked, this, &EquipmentTab::maintenancePicked);
    connect(datafields->maintenanceGrid, &widgets::Grid::rowOpened, this, &EquipmentTab::maintenancePicked);
    connect(datafields->maintenanceClose, &QPushButton::clicked, this,
            [this] { datafields->showPage(EquipmentForm::Identity); });
    applyConfiguration();
}

qint64 EquipmentTab::job() const {
    return m_record.package().key.job.value;
}

void EquipmentTab::showSearch(bool shown) {
    m_searchRow->setVisible(shown);
}

void EquipmentTab::applyCaptions() {
    const QStringList captions = m_s.session.captions.captions(state::CaptionSets::Equipment);
    datafields->applyCaptions(captions);
    setGridFields(eq::gridFields(captions));
}

// The settings say what to hide: True or true hides the page's button, an empty or other value
// leaves it shown. Maintenance depends on being online instead, and starts disabled because only a
// new item can be filled from it; add() enables it and fillPages() disables it again.
void EquipmentTab::applyConfiguration() {
    const auto hidden = [](const QString& setting) { return setting.compare(u"true", Qt::CaseInsensitive) == 0; };
    const auto& c = m_s.session.config;
    datafields->pageButtons[EquipmentForm::Service]->setVisible(!hidden(c.HideteJobEquipDetail2));
    datafields->pageButtons[EquipmentForm::Texts]->setVisible(!hidden(c.HideteJobEquipText));
    datafields->pageButtons[EquipmentForm::Signature]->setVisible(!hidden(c.HideteJobEquipSign));
    datafields->pageButtons[EquipmentForm::Maintenance]->setVisible(online());
    datafields->pageButtons[EquipmentForm::Maintenance]->setEnabled(false);
}

// The connection may have changed since build(), so the button's visibility is worked out again at
// each opening.
void EquipmentTab::open() {
    datafields->pageButtons[EquipmentForm::Maintenance]->setVisible(online());
    ListTab::open();
}

bool EquipmentTab::sameRows(const records::JobKey& listed, const records::JobKey& open) const {
    // A job's equipment is the same whichever of its stages or variations is open.
    return listed.job == open.job;
}

JobPackage::Slot EquipmentTab::slot() const {
    return JobPackage::Equipment;
}

core::Rows EquipmentTab::localRows(SqlliteMgr& db) const {
    return db.equipment().EquipmentRetrieveAll(records::JobId{job()});
}

QString EquipmentTab::listStatement() const {
    return eq::listStatement(job());
}

// Takes the full list of the job. m_allItems is set here and not in searchGrid(), so it keeps the
// items that a search leaves out of the grid.
void EquipmentTab::showRows(const core::Rows& answer) {
    m_allItems = eq::listRows(answer);
    m_s.tabPreloader.hide();
    list->setRows(m_allItems);
    EqDg->fitColumns();
    Q_EMIT listed();
}

void EquipmentTab::searchGrid() {
    const QString column = widgets::comboValue(equipGridSearch);
    const QString text = equipGridSearchInput->text().toUpper();
    if (column.isEmpty())
        equipGridSearchInput->clear();
    m_s.tabPreloader.show();
    // A search narrows the grid; the time and part forms still offer every item of the job.
    const auto shown = [this](const core::Rows& rows) {
        list->setRows(eq::listRows(rows));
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
    // A second search replaces m_listCall, and the first one's late answer then fails the
    // comparison with the call it captured. An answer that yields no rows empties the grid.
    m_listCall = remote::QORQuery(m_s.remote, eq::listStatement(job(), column, text), this);
    connect(m_listCall, &remote::webService::onDataLoad, this, [this, call = m_listCall.data(), shown] {
        if (call == m_listCall)
            shown(call->rows().value_or(core::Rows()));
    });
}

void EquipmentTab::opened(const QString& key) {
    showSearch(false);
    ListTab::opened(key);
}

QAbstractButton* EquipmentTab::signaturePage() const {
    return datafields->pageButtons[EquipmentForm::Signature];
}

// Shows one item by its key, starting on the first page. A key the local database does not find
// gives an empty row, which is loaded like any other.
void EquipmentTab::readRecord(const QString& key) {
    m_shown = key;
    datafields->showPage(EquipmentForm::Identity);
    // Raised before the branch, so that an offline read also outdates a server answer still under
    // way; m_lineCall alone would not tell, since the offline route does not replace it.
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

// m_mainItemSeq is the item's itemseq and not its list key; saves send it along. m_productOnEntry
// is read back from the form, not the row, because productLeft() compares it with the field's
// text. recordLoaded goes out last, when the pages are filled.
void EquipmentTab::fillPages(const core::Row& row) {
    datafields->pageButtons[EquipmentForm::Maintenance]->setEnabled(false);
    m_mainItemSeq = row.value(u"itemseq");
    datafields->load(row);
    m_productOnEntry = datafields->value(QStringLiteral("productid"));
    m_s.tabPreloader.hide();
    Q_EMIT recordLoaded(m_shown);
}

// Every change restarts the unsaved-work warning, not only the first of an edit.
void EquipmentTab::startEdit() {
    m_s.startEdit();
}

// Without a selection the combo's index is -1, which becomes 0 before the cast. Anything but
// Quotes then counts as Jobs. An empty m_mainItemSeq converts to 0.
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

// Checks the form, waits for a product look-up still out and then queues the save. Whether the
// item is new and which page is open are read at the press, because both can change before the
// save's turn; the field values are read at that turn instead. A new item counts as New even on
// the checklist page.
void EquipmentTab::save() {
    if (!recordShown())
        return;
    const core::Row form = datafields->values();
    const Target target = saveTarget();
    const eq::Save kind = adding()                                         ? eq::Save::New
                          : datafields->page() == EquipmentForm::Checklist ? eq::Save::ChecklistPage
                                                                           : eq::Save::Existing;
    if (const std::optional<QString> why = eq::check(form)) {
        m_s.startEdit();
        m_s.message.ask(*why);
        return Q_EMIT saveEnded(false);
    }
    // Tells the look-up's handler in productLeft() that a Save is under way, so that it takes the
    // product without starting the edit anew.
    m_busy = true;
    m_s.tabPreloader.show();
    // A product id typed and left just before Save: the Save waits for its look-up, and when the server
    // could not look it up that Save stores nothing and the edit stays, for the id to be asked again.
    if (products->lookingUp())
        return m_s.currentRecord().queue().start(
            this, [](remote::Chain& chain) { chain.finish(); },
            [this](const remote::Outcome& waited) {
                // The chain started here does no work of its own; it just waits its turn in the
                // queue. m_busy is dropped first because save() may be called again below and sets
                // it itself.
                m_busy = false;
                m_s.tabPreloader.hide();
                // The login was lost before the Save's turn came: it ends as a Save lost with it would.
                if (!waited.ok())
                    return Q_EMIT saveEnded(false);
                // productWritten() empties m_productOnEntry when the look-up failed. With PUMP1 in
                // the field, PUMP1 remembered starts the Save afresh, checks included, while an
                // empty one gives the edit back and stores nothing.
                if (datafields->value(QStringLiteral("productid")) == m_productOnEntry)
                    return save();
                m_s.startEdit();
                Q_EMIT saveEnded(false);
            });
    // The fields are read in the save's turn: a product id typed and left just before Save is written
    // with what its lookup brought.
    saves().save(
        keys(), target.row,
        [this, kind] {
            return eq::saveFields(datafields->values(), m_mainItemSeq, kind, datafields->changedColumns());
        },
        false,
        [this, target](const remote::Outcome& o) {
            datafields->clearStamps();
            committed(o, target);
        });
}

// Held means the form was refused and its edit goes on; NotSaved means there was no record to
// save. The item is inserted or updated, depending on m_savedNew, under the number from
// offlineSeq(), and that number becomes the key after the write.
editing::OfflineSave EquipmentTab::saveOffline(SqlliteMgr& db) {
    if (!recordShown())
        return editing::OfflineSave::NotSaved;
    const core::Row form = datafields->values();
    if (const std::optional<QString> why = eq::check(form)) {
        m_s.startEdit();
        m_s.message.ask(*why);
        return editing::OfflineSave::Held;
    }
    const qint64 seq = offlineSeq(db);
    const records::EquipmentItem item = eq::localItem(form, seq, records::JobId{job()});
    dbLayer::Runner::require(m_savedNew ? db.equipment().EquipmentInsert(item) : db.equipment().SevItemsUpdate(item));
    setOfflineKey(QString::number(seq));
    return editing::OfflineSave::Saved;
}

void EquipmentTab::savedOffline() {
    datafields->clearStamps();
    ListTab::savedOffline();
}

core::Rows EquipmentTab::knownRows() const {
    // A search may have narrowed the grid: the keys known are those of the whole job's items.
    return m_allItems;
}

// Opens a blank item and then fills it: offline from the default product, online from the row the
// server appends. Emptying m_shown also makes readRecord() drop an answer still on its way for the
// item shown before, because its key no longer matches. Worked On comes up unticked, since the
// blank row has no value for it.
void EquipmentTab::add() {
    m_shown.clear();
    m_mainItemSeq.clear();
    core::Row blank;
    const QString today = core::current_Date(m_s.clock);
    blank.set(QStringLiteral("installed"), today);
    blank.set(QStringLiteral("valid2date"), today);
    blank.set(QStringLiteral("qty"), QStringLiteral("1"));
    datafields->load(blank);
    list->showNewRecord();
    showSearch(false);
    datafields->showPage(EquipmentForm::Identity);
    datafields->pageButtons[EquipmentForm::Maintenance]->setEnabled(true);
    const QString product = m_s.session.config.Default_Equipment;
    // Emptied so that a configured default product differs from it: with default PUMP1 the field
    // and the empty text differ and productLeft() looks it up.
    m_productOnEntry.clear();
    if (!product.isEmpty())
        datafields->setValue(QStringLiteral("productid"), product);
    if (!online()) {
        if (!product.isEmpty())
            productLeft();
        return;
    }
    datafields->pageButtons[EquipmentForm::Signature]->setEnabled(true);
    m_s.tabPreloader.show();
    // What is typed while the new item's defaults are out (the busy mark can be put aside) stays over them.
    m_s.currentRecord().append(table, job(), QStringLiteral("S"), this,
                               [this, product, asked = widgets::FormMoment(list->record())](
                                   const remote::Outcome& o, const std::optional<remote::ReadBack>& r) {
                                   m_s.tabPreloader.hide();
                                   if (!o.ok() && !o.message.isEmpty())
                                       m_s.message.ask(o.message);
                                   if (r && adding())
                                       asked.refill([&] { fillFromRecord(r->values, false); });
                                   // The default's look-up waits for the appended row: its rule
                                   // writes to that row, and defaults filled in later would load
                                   // over the product's data. If the append failed or the user has
                                   // left the new item, nothing is looked up.
                                   if (!product.isEmpty() && adding() && o.ok()) {
                                       datafields->setValue(QStringLiteral("productid"), product);
                                       productLeft();
                                   }
                               });
}

// maintained tells two sources apart: false for the server's read-back of this item, true for a
// maintenance record copied into a new one. The values to keep are read before load(), which
// overwrites the pages. The history goes back in both cases, the comments just for a read-back; a
// maintenance record brings its own.
void EquipmentTab::fillFromRecord(const core::Row& record, bool maintained) {
    const QString product = datafields->value(QStringLiteral("productid"));
    const QString description = datafields->value(QStringLiteral("descrip"));
    const QString comments = datafields->value(QStringLiteral("comments"));
    const QString history = datafields->value(QStringLiteral("eqhist"));
    // What the user changed and the server was not sent stays; the product's own fields are the server's.
    static const QStringList productColumns{QStringLiteral("productid"), QStringLiteral("descrip"),
                                            QStringLiteral("model"), QStringLiteral("manuf")};
    // A quantity of 3 typed while the look-up ran, against a read-back of 1, is kept here, set
    // again after the load and shown as 3. A changed model is not kept, since it is one of the
    // product's columns.
    core::Row unsent;
    if (!maintained)
        for (const QString& column : datafields->changedColumns())
            if (!productColumns.contains(column))
                unsent.set(column, datafields->value(column));
    core::Row row = record;
    if (record.value(u"productid").isEmpty())
        row.set(QStringLiteral("productid"), product);
    // With itemdescrip 2, product description Pump and details 5 kW give Pump 5 kW; a value
    // outside 1 to 3 keeps the description read from the form above.
    if (maintained)
        row.set(QStringLiteral("descrip"),
                eq::maintainedDescription(m_s.session.config.itemdescrip, record.value(u"descrip"),
                                          record.value(u"details"), description));
    m_mainItemSeq = record.value(u"itemseq");
    datafields->load(row);
    // What the user typed stays, and still counts as a change against what the record holds.
    if (!maintained)
        datafields->setValue(QStringLiteral("comments"), comments);
    datafields->setValue(QStringLiteral("eqhist"), history);
    // Set after load() and not merged into the row, because a value loaded with the row would no
    // longer count as changed, and a checklist save sends some columns by that mark.
    for (int i = 0; i < unsent.size(); ++i)
        datafields->setValue(unsent.columns().at(i), unsent.valueAt(i));
}

// The id is remembered before the look-up, so a second signal for the same text does nothing. Runs
// of blanks are collapsed and letters raised for the key, so ab and 12 with two blanks between
// them are looked up as AB 12. An emptied field opens the search when online and does nothing
// offline.
void EquipmentTab::productLeft() {
    const QString typed = datafields->value(QStringLiteral("productid"));
    if (typed == m_productOnEntry)
        return;
    m_productOnEntry = typed;
    const QString key = eq::collapseWhiteSpace(typed).toUpper();
    if (key.isEmpty()) {
        if (online())
            products->open({});
        return;
    }
    // Returning nullopt from the first handler leaves the server no rule to apply: the edit could
    // not be started, or takeProduct() finished the job offline.
    products->lookUp(
        key, true,
        [this](const core::Row& result) -> std::optional<remote::RuleRequest> {
            // Taking the product is a change of the item, but a Save pressed meanwhile has left the edit
            // and stays under way: the product goes into what it writes.
            if (!m_busy) {
                startEdit();
                if (!m_s.editing())
                    return std::nullopt;
            }
            return takeProduct(result, false);
        },
        [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& record) { productWritten(o, record); });
}

void EquipmentTab::productChosen(const core::Row& result) {
    // Taking a product is a change of the item; without the right to edit it writes nothing.
    startEdit();
    if (!m_s.editing())
        return;
    const std::optional<remote::RuleRequest> rule = takeProduct(result, true);
    if (!rule)
        return;
    m_s.tabPreloader.show();
    m_s.currentRecord().applyRule(
        rule->row, rule->rule, rule->fields, this,
        [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& record) { productWritten(o, record); });
}

// Puts the product into the form and returns what the server has to apply, or nothing offline,
// where the local product table completes the item. m_productOnEntry takes the product's own id,
// so leaving the field afterwards starts no second look-up. The rule's fields are read from the
// form after it was filled, so a pick sends the model the item already had.
std::optional<remote::RuleRequest> EquipmentTab::takeProduct(const core::Row& result, bool picked) {
    datafields->setValue(QStringLiteral("productid"), result.value(u"Product"));
    m_productOnEntry = result.value(u"Product");
    datafields->setValue(QStringLiteral("descrip"), result.value(u"Description"));
    datafields->setCode(QStringLiteral("manuf"), result.value(u"Manufacturer"));
    // A typed id found exactly brings its model; a pick from the search keeps the item's own.
    if (!picked)
        datafields->setValue(QStringLiteral("model"), result.value(u"Model"));
    if (!online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db()) {
            try {
                rows = db->products().ProductRetrieve(result.value(u"Product"));
            } catch (const db::Error&) {
                // A product the database cannot read leaves the form as it is.
            }
        }
        if (!rows.isEmpty())
            fillFromProduct(rows.first());
        return std::nullopt;
    }
    // The server completes the item from the product, and the form shows what it made of it.
    const remote::FieldList fields{{QStringLiteral("descrip"), datafields->value(QStringLiteral("descrip"))},
                                   {QStringLiteral("model"), datafields->value(QStringLiteral("model"))},
                                   {QStringLiteral("productid"), datafields->value(QStringLiteral("productid"))},
                                   {QStringLiteral("manuf"), datafields->value(QStringLiteral("manuf"))}};
    // A new item has no key in m_shown, so it is addressed as the added row; an existing one is
    // found by seq.
    const remote::RowRef row =
        adding() ? remote::RowRef::added(QStringLiteral("Sevitems"))
                 : remote::RowRef::existing(QStringLiteral("Sevitems"), QStringLiteral("seq"), m_shown);
    return remote::RuleRequest{row, remote::Rule::Equipment, fields};
}

// Ends a look-up or an applied rule. Emptying m_productOnEntry makes productLeft() ask again and
// stops a Save that is waiting in save(); if the id stays remembered, such a Save can go ahead.
// Success without a read-back leaves the form as takeProduct() filled it.
void EquipmentTab::productWritten(const remote::Outcome& o, const std::optional<remote::ReadBack>& record) {
    m_s.tabPreloader.hide();
    // The id was not looked up, for the server's error, or its product never reached the item, for no
    // answer or a login lost before the server took it: the same id typed again is asked again. Once the
    // server has taken it, only its read-back is missing.
    if (!o.ok() &&
        (o.operation == QStringLiteral("Productsearch") || (o.told() && o.operation != QStringLiteral("QOR_ToXML"))))
        m_productOnEntry.clear();
    if (!o.ok()) {
        if (!o.message.isEmpty())
            m_s.message.ask(o.message);
        return m_s.startEdit();
    }
    if (record)
        fillFromRecord(record->values, false);
}

// Starts from the product's row and puts the form's values of five columns over it, read before
// load() replaces them. None of the five is a date, so load()'s conversion does not touch them.
void EquipmentTab::fillFromProduct(const core::Row& product) {
    core::Row row = product;
    for (const char* kept : {"productid", "descrip", "qty", "comments", "eqhist"})
        row.set(QString::fromLatin1(kept), datafields->value(QString::fromLatin1(kept)));
    datafields->load(row);
}

// Lists the maintained items a new item can be filled from. The grid's layout is fetched first,
// because the columns are set from it before the rows are asked for.
void EquipmentTab::maintenanceSearch() {
    if (!online() || !adding())
        return;
    m_s.tabPreloader.show();
    fetchLayout(
        m_s, this, QStringLiteral("ConfigListFileGet"), QStringLiteral("Maintenance - Search.txt"),
        m_record.storedConfiguration,
        [this](const core::Layout& layout) {
            QList<widgets::Column> columns = eq::maintenanceColumns(layout);
            datafields->maintenanceRows->setColumns(columns);
            const JobContext& c = m_record.context();
            Q_UNUSED(c);
            const core::Row jobRow = m_record.package().jobRow();
            QString site = jobRow.value(u"siteid");
            // A job without a site is searched by its customer.
            if (site.isEmpty())
                site = jobRow.value(u"customerid");
            m_maintenanceList =
                new remote::webService(m_s.remote, QStringLiteral("QOR_getMainEquip"), {site, job()}, this);
            connect(m_maintenanceList, &remote::webService::onDataLoad, this, [this, call = m_maintenanceList.data()] {
                if (call != m_maintenanceList)
                    return;
                datafields->maintenanceRows->setRows(eq::maintenanceRows(call->rows().value_or(core::Rows())));
                datafields->maintenanceGrid->fitColumns();
                // The first row is selected, so Select works without a tap: maintenancePicked()
                // returns at once when no key is current.
                if (datafields->maintenanceRows->rowCount() > 0)
                    datafields->maintenanceGrid->selectKey(datafields->maintenanceRows->keyAt(0));
                m_s.tabPreloader.hide();
            });
        },
        [this] { m_s.tabPreloader.hide(); });
}

// Copies the picked maintenance item into the new item. Picking again replaces
// m_maintenanceDetail, and the earlier answer is dropped.
void EquipmentTab::maintenancePicked() {
    const QString item = datafields->maintenanceGrid->currentKey();
    if (item.isEmpty())
        return;
    m_s.tabPreloader.show();
    m_maintenanceDetail = remote::QORQuery(m_s.remote, eq::maintenanceDetailStatement(item.toLongLong()), this);
    connect(m_maintenanceDetail, &remote::webService::onDataLoad, this, [this, call = m_maintenanceDetail.data()] {
        if (call != m_maintenanceDetail)
            return;
        const core::Rows rows = call->rows().value_or(core::Rows());
        m_s.tabPreloader.hide();
        if (rows.isEmpty())
            return;
        fillFromRecord(rows.first(), true);
        // The product id the record brought is no typed change: leaving its field looks nothing up.
        m_productOnEntry = datafields->value(QStringLiteral("productid"));
        datafields->showPage(EquipmentForm::Identity);
        startEdit();
    });
}

void EquipmentTab::cancel() {
    datafields->clearStamps();
    ListTab::cancel();
}

} // namespace jobrecord
