/*
 * Runs the part lines of a job: lists them, opens or adds one on the part page, has it priced and
 * saves it. m_amounts holds the figures at full value while the fields show two decimals, and a
 * save reads m_amounts. Online, a product or a stepped quantity goes to the server as a rule whose
 * answer refills the page; offline, prices and rows come from the local database. m_loading is set
 * while a line is filled in, so that the code's own changes are not taken for the user's. Late
 * answers to list and line reads are dropped once a newer read has begun.
 */
#include "timematerials/partsscreen.h"

#include "core/amounts.h"
#include "core/clock.h"
#include "core/dates.h"
#include "dbLayer/partlines.h"
#include "dbLayer/pricing.h"
#include "dbLayer/removal.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "jobrecord/productsearch.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/recordqueue.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "timematerials/layouts.h"
#include "timematerials/partpage.h"
#include "timematerials/suppliersearch.h"
#include "widgets/combofill.h"
#include "widgets/form.h"
#include "widgets/formmoment.h"
#include "widgets/memo.h"
#include "widgets/searchpopup.h"
#include "widgets/uppercase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <cmath>

namespace timematerials {

namespace {

constexpr int costCentreList = 0;
const QString partsLayout = QStringLiteral("Parts.txt");
const QString table = QStringLiteral("SevDetl");

bool on(const QString& setting) {
    return setting.compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace

// The base class is built before the members, so context.shown is read before the context is moved
// into m_c. wire() comes last because it uses m_c.
PartsScreen::PartsScreen(PartPage& page, editing::ListRecordTab& tab, jobrecord::Services& services,
                         PartsContext context, QObject* parent)
    : RecordList(tab, services,
                 {table,
                  QStringLiteral("Parts"),
                  LayoutSource{QStringLiteral("ConfigListFileGet_pa"), partsLayout, partsLayout},
                  LayoutSource{QStringLiteral("ConfigCompactFileGet"), partsLayout, QStringLiteral("CParts.txt")},
                  {QStringLiteral("Price"), QStringLiteral("Total")},
                  jobrecord::JobPackage::Parts,
                  partline::listRow,
                  &state::LoginConfig::CheckDelPart,
                  noDeletePartText,
                  allShown(partline::listFields({})),
                  QStringLiteral("sevdetl")},
                 context.shown, parent),
      m_page(page), m_c(std::move(context)) {
    wire();
}

void PartsScreen::prepare() {
    // Both choice buttons may be absent, and then there is no choice of kind to show. setChecked()
    // raises no clicked signal, so restoring the choice starts no read.
    if (m_c.actual && m_c.quoted) {
        m_c.actual->show();
        m_c.quoted->show();
        (m_actual ? m_c.actual : m_c.quoted)->setChecked(true);
    }
    const state::LoginConfig& c = m_s.session.config;
    m_page.hidePrices(on(c.HidePrices));
    m_page.hideCost(on(c.HideCost));
    m_page.offerKinds(!on(c.HidePurchaseOrder),
                      !on(c.HideRequisition) && c.disable_requ.compare(u"false", Qt::CaseInsensitive) != 0);
}

void PartsScreen::requery() {
    // A re-read for the summary the customer signs keeps the kind of lines the list shows; any other read
    // lists every line, as after an add.
    if (!unseen())
        m_listedKind.reset();
    query(std::nullopt);
}

void PartsScreen::showingPackageRows() {
    m_listedKind.reset();
}

// Narrows rows to the kind last picked. m_listedKind true means actual lines: a row with quote
// "true" gives true != true and is left out, one with quote "false" gives false != true and stays.
// With no kind picked the rows pass through whole.
core::Rows PartsScreen::listedLines(const core::Rows& all) const {
    if (!m_listedKind)
        return all;
    core::Rows out;
    for (const core::Row& row : all)
        if (on(row.value(u"quote")) != *m_listedKind)
            out.append(row);
    return out;
}

PartsScreen::~PartsScreen() = default;

// textEdited comes from typing and not from setText(), so those handlers need no guard while a
// line loads. valueChanged and toggled are raised by code too, so the handlers that step the
// quantity or ask for an order reference check m_loading.
void PartsScreen::wire() {
    connect(&m_tab, &editing::ListRecordTab::recordOpened, this, &PartsScreen::openLine);
    connect(&m_tab, &editing::ListRecordTab::recordSwitched, this, &PartsScreen::openLine);
    connect(m_page.part1Container, &widgets::Form::edited, this, [this] { userEdited(); });
    if (m_c.actual)
        connect(m_c.actual, &QRadioButton::clicked, this, [this] { showKind(true); });
    if (m_c.quoted)
        connect(m_c.quoted, &QRadioButton::clicked, this, [this] { showKind(false); });
    if (m_c.search) {
        connect(m_c.search, &jobrecord::ProductSearch::productChosen, this, &PartsScreen::productPicked);
        connect(m_page.productS, &QPushButton::clicked, this, [this] { m_c.search->open(m_page.productTxt->text()); });
    }
    // Product ids are capitals; on leaving the field they turn so before the typed id is looked up.
    widgets::toUpperCaseField(m_page.productTxt, widgets::upperCaseOn(m_s.session.desktop()));
    connect(m_page.productTxt, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(m_page.productTxt, &QLineEdit::editingFinished, this, &PartsScreen::productTyped);
    connect(m_page.qtyValue, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_loading)
            stepped(value);
    });
    connect(m_page.txt, &QLineEdit::textEdited, this, [this](const QString& text) {
        // m_amounts takes the text for the sums, while m_typedQty marks it as the user's own,
        // which refill() must keep over the server's answer.
        m_amounts.qty = text;
        m_typedQty = text;
        recalculate();
        userEdited();
    });
    connect(m_page.priceTxt, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_amounts.price = text;
        m_typedPrice = text;
        recalculate();
    });
    // A price the user typed is kept as it then shows, two decimals; one loaded keeps its full value.
    connect(m_page.priceTxt, &QLineEdit::editingFinished, this, [this] {
        // setText() clears the modified flag, so leaving the field again without typing does not
        // turn a full price into a shortened one.
        if (m_page.priceTxt->isModified()) {
            m_amounts.price = core::converterPoint(m_amounts.price);
            m_typedPrice = m_amounts.price;
        }
        m_page.priceTxt->setText(core::converterPoint(m_amounts.price));
    });
    connect(m_page.discountTxt, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_amounts.discount = text; });
    connect(m_page.discountTxt, &QLineEdit::editingFinished, this, &PartsScreen::recalculate);
    // A typed total stands until the next recalculation or refill, and an offline save works the
    // unit price back from it: 50.00 over 4 gives 12.5.
    connect(m_page.totalTxt, &QLineEdit::textEdited, this, [this](const QString& text) { m_amounts.total = text; });
    connect(m_page.costCheckInput, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_amounts.cost = text;
        userEdited();
    });
    // Typing the reference is a change of the line like any other.
    connect(m_page.refno, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(m_page.supplier, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(m_page.orderRef, &QLineEdit::textEdited, this, [this] { userEdited(); });
    connect(m_page.pOrder, &QRadioButton::toggled, m_page.sup_con, &QWidget::setVisible);
    connect(m_page.pOrder, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_loading && m_adding && m_s.session.online() && !m_page.supplier->text().isEmpty())
            askOrderReference();
    });
    if (m_c.suppliers) {
        connect(m_c.suppliers, &SupplierSearch::chosen, this, &PartsScreen::supplierChosen);
        connect(m_page.supp_search, &QPushButton::clicked, this,
                [this] { m_c.suppliers->open(m_page.supplier->text()); });
        // A supplier typed and left opens the search on it.
        connect(m_page.supplier, &QLineEdit::editingFinished, this, [this] {
            // editingFinished can come on Enter and again on losing focus, so m_supplierTyped
            // keeps the search from opening twice on one text. supplierChosen() sets it too, or
            // the supplier just picked would open the search again.
            if (m_adding && m_page.supplier->text() != m_supplierTyped) {
                m_supplierTyped = m_page.supplier->text();
                m_c.suppliers->open(m_supplierTyped);
            }
        });
    }
}

void PartsScreen::showKind(bool actual) {
    m_actual = actual;
    m_listedKind = actual;
    query(actual);
}

void PartsScreen::query(std::optional<bool> actual) {
    // A copy, so that the callback can tell whether another package has been opened since the read
    // went out; if the keys differ, its rows are dropped.
    const records::JobKey key = m_package.key;
    const bool seen = !unseen();
    if (!m_s.session.online()) {
        core::Rows rows;
        if (SqlliteMgr* d = db()) {
            try {
                rows = d->partLines().PartRetrieveAll(key, actual.value_or(true) ? dbLayer::PartLines::Kind::Actual
                                                                                 : dbLayer::PartLines::Kind::Quoted);
            } catch (const std::exception&) {
                // An unreadable list shows empty.
            }
        }
        if (!actual)
            keepRows(key, jobrecord::JobPackage::Parts, rows);
        m_afterAdd = false;
        showRows(actual ? rows : listedLines(rows), seen);
        return;
    }
    // The condition on s sits in WHERE, so a line without a servcard row drops out in spite of the
    // LEFT JOIN: its nopdaptime is null, and null = 0 is not true.
    QString sql = QStringLiteral("SELECT d.* FROM sevdetl d LEFT JOIN servcard s ON s.servcardid = d.servcardid "
                                 "WHERE s.nopdaptime = 0 AND d.ServCardID = %1 AND d.StageSeq = %2 AND d.VarSeq = %3")
                      .arg(key.job.value)
                      .arg(key.stage.value)
                      .arg(key.variation.value);
    if (actual)
        sql += *actual ? QStringLiteral(" AND d.quote = 0") : QStringLiteral(" AND d.quote = 1");
    // m_listCall names the newest read. Pressing the two kind buttons quickly leaves two calls
    // out, and only the answer whose call still matches may fill the list, whatever order they
    // arrive in.
    m_listCall = remote::QORQuery_parts(m_s.remote, sql, this);
    remote::webService* call = m_listCall;
    whenAnswered(
        m_s, this, call,
        [this, call, actual, key, seen](const core::Rows& rows) {
            if (call != m_listCall || !(key == m_package.key))
                return;
            m_afterAdd = false;
            // Only a read without a kind is kept; rows of a single kind would otherwise stand for
            // the package's whole list.
            if (!actual)
                keepRows(key, jobrecord::JobPackage::Parts, rows);
            showRows(actual ? rows : listedLines(rows), seen);
        },
        seen);
    connect(call, &remote::webService::unanswered, this, [this, call] {
        if (call == m_listCall)
            m_tab.releaseNewRow();
    });
}

void PartsScreen::openLine(const QString& key) {
    m_openSeq = key;
    m_adding = false;
    m_typedQty.reset();
    m_typedPrice.reset();
    const quint64 load = ++m_loads;
    m_page.showPage(1);
    if (m_c.actual && m_c.quoted) {
        m_c.actual->hide();
        m_c.quoted->hide();
    }
    if (m_s.session.online())
        seek(key);
    readRecord([key](SqlliteMgr& d) { return d.partLines().PartRetrieve(key.toLongLong()); },
               QStringLiteral(
                   "SELECT location, Cost, Descrip, refno, quote, request, esiseq, Discount, Note, OrigPrice, Price, "
                   "productid, Qty, ServCardID, Stage, Stageseq, TaxCode, TaxRate, VarNo, VarSeq, seq, Account, "
                   "Supplier, LastUpdate, Orderno, orseq FROM SevDetl WHERE seq = %1")
                   .arg(key.toLongLong()),
               [this, load] { return load == m_loads; }, [this](const core::Row& r) { loadLine(r); });
}

void PartsScreen::fillCostCentre(const QString& code) {
    widgets::myDropDown(m_s.session.codes.list(costCentreList), m_page.costCentre, code);
}

// Puts m_amounts into the fields with two decimals and leaves m_amounts itself unchanged. The
// stepper takes the whole part, 2 for a quantity of 2.5. Callers set m_loading first, as
// setValue() raises valueChanged and would otherwise count as a step by the user.
void PartsScreen::showAmounts() {
    m_page.txt->setText(core::converterPoint(m_amounts.qty));
    m_page.priceTxt->setText(core::converterPoint(m_amounts.price));
    m_page.discountTxt->setText(core::converterPoint(m_amounts.discount));
    m_page.costCheckInput->setText(core::converterPoint(m_amounts.cost));
    m_page.totalTxt->setText(core::converterPoint(m_amounts.total));
    m_step = static_cast<int>(std::floor(m_amounts.qty.toDouble()));
    m_page.qtyValue->setValue(m_step);
}

void PartsScreen::preselect(const core::Row& r) {
    // A line keeps the kind it was made as: a quote, a requisition, a purchase order or from stock.
    const QString orseq = r.value(u"orseq");
    QRadioButton* kind = m_page.stock;
    if (on(r.value(u"quote")))
        kind = m_page.quote;
    else if (r.value(u"request").trimmed().compare(u".t.", Qt::CaseInsensitive) == 0)
        kind = m_page.requisition;
    else if (orseq != u"0" && !(orseq.isEmpty() && r.value(u"supplier").isEmpty()))
        kind = m_page.pOrder;
    kind->setChecked(true);
    // Set directly as well, since a button that was already checked raises no toggled signal.
    m_page.sup_con->setVisible(kind == m_page.pOrder);
    m_page.setKindEditable(false);
}

void PartsScreen::loadLine(const core::Row& r) {
    m_loading = true;
    m_location = r.value(u"location");
    fillEquipment(m_page.equipment_CB, r.value(u"esiseq"));
    fillCostCentre(r.value(u"account"));
    m_page.productTxt->setText(r.value(u"productid"));
    m_product = r.value(u"productid");
    widgets::setMemo(m_page.descriptArea, r.value(u"descrip"));
    m_page.refno->setText(r.value(u"refno"));
    m_amounts = {r.value(u"qty"), r.value(u"origprice"), r.value(u"discount"), r.value(u"cost"), {}};
    // The total is worked out afresh from quantity, price and discount; a total stored with the
    // line is not read.
    m_amounts.total = partline::total(m_amounts.qty, m_amounts.price, m_amounts.discount);
    showAmounts();
    m_page.supplier->setText(r.value(u"supplier"));
    const QString number = r.value(u"orderno");
    m_page.orderRef->setText(number.isEmpty() ? r.value(u"orderref") : number);
    m_page.order_lbl->setText(number.isEmpty() ? tr("Reference") : tr("Order #"));
    preselect(r);
    m_page.setProductLocked(true);
    m_page.costCheckInput->setVisible(m_page.costCheck->isChecked());
    m_loading = false;
    Q_EMIT lineLoaded();
}

void PartsScreen::supplierChosen(const QString& supplier) {
    m_page.supplier->setText(supplier);
    m_supplierTyped = supplier;
    userEdited();
    if (m_adding || !m_s.session.online())
        askOrderReference();
}

void PartsScreen::askOrderReference() {
    if (!m_c.suppliers)
        return;
    m_c.suppliers->orderReference(m_page.supplier->text(), m_page.orderRef->text(),
                                  [this](const QString& reference, qint64 number) {
                                      m_page.orderRef->setText(reference);
                                      // A number of 0 leaves m_nextOrder as it was, and
                                      // advanceOrderNumber() does nothing while that is 0.
                                      if (number != 0)
                                          m_nextOrder = number;
                                  });
}

// Acts only for a new purchase order that has been given a number. Holding 1041, it stores 1042:
// online in the signed-in user's employ row, offline in the local NextOrder table. The result of
// the write is not looked at, so the save does not depend on it.
void PartsScreen::advanceOrderNumber() {
    if (!m_adding || kind() != partline::Kind::PurchaseOrder || m_nextOrder == 0)
        return;
    ++m_nextOrder;
    if (m_s.session.online()) {
        // The number is put in before the name is added, so that a percent sign in a user name is
        // not read as a placeholder.
        remote::QORQuery_Update(
            m_s.remote,
            QStringLiteral("UPDATE employ SET NextOrder = %1 WHERE employeeid = ").arg(m_nextOrder) +
                remote::quoted(m_s.session.varUserNam),
            QStringLiteral("employ"), this);
        return;
    }
    if (SqlliteMgr* d = db())
        (void)d->QOR_Insert_Query(QStringLiteral("update NextOrder set NextOrder = ?, userAction = 'update'"),
                                  {QString::number(m_nextOrder)});
}

// Works the total out from quantity, price and discount, as 4 x 25 less 10 percent gives 90.00,
// and writes over a total typed by hand.
void PartsScreen::recalculate() {
    m_amounts.total = partline::total(m_amounts.qty, m_amounts.price, m_amounts.discount);
    m_page.totalTxt->setText(m_amounts.total);
}

void PartsScreen::stepped(int value) {
    const double qty = m_amounts.qty.toDouble() + (value - m_step);
    m_step = value;
    m_amounts.qty = core::numberText(qty);
    m_page.txt->setText(core::converterPoint(m_amounts.qty));
    userEdited();
    recalculate();
    if (!m_s.session.online())
        return;
    // refill() uses this flag to tell the answer to a step from a product's. m_typedQty is dropped
    // because the server is sent the stepped quantity, and its answer may then replace the one
    // shown.
    m_quantityChecked = true;
    m_typedQty.reset();
    m_s.currentRecord().applyRule(
        row(), remote::Rule::Quantity, {{QStringLiteral("Qty"), m_amounts.qty}}, this,
        [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& r) { ruleAnswered(o, r); });
}

namespace {

// The server took the new line's write when a step after it answered: its product is fixed from then on.
bool reachedTheLine(const remote::Outcome& outcome) {
    static const QStringList afterWrite{QStringLiteral("QOR_ProductID_LostFocus"), QStringLiteral("QOR_pQty_Valid"),
                                        QStringLiteral("QOR_ToXML")};
    // The operation names the step that answered. If QOR_pQty_Valid fails, the product is already
    // on the line and the result is true; a failure in a step that is not listed gives false.
    return outcome.ok() || afterWrite.contains(outcome.operation);
}

} // namespace

void PartsScreen::productAnswered(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record) {
    // The product never reached the line (the server's error, no answer, a login lost on the way): the id
    // stays as typed and counts as not yet priced, so that it is asked again and no Save stores it unpriced.
    if (m_adding && !reachedTheLine(outcome))
        m_product.clear();
    ruleAnswered(outcome, record);
}

// Shared end of the product and quantity rules. The lock is set even when a later step failed,
// since the product is on the server's line by then; the refill needs a record, because it is
// dereferenced below.
void PartsScreen::ruleAnswered(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record) {
    if (m_adding && reachedTheLine(outcome))
        m_page.setProductLocked(true);
    if (!refilledRecord(outcome, record))
        return;
    // The product and its quantity answer for the line's prices, its description and cost centre; what
    // else the technician gave the line (its equipment, kind, reference, supplier) stays.
    widgets::FormMoment::refillOnly(m_tab.record(),
                                    {m_page.productTxt, m_page.descriptArea, m_page.txt, m_page.priceTxt,
                                     m_page.discountTxt, m_page.totalTxt, m_page.costCheckInput, m_page.costCentre},
                                    [&] { refill(*record); });
}

// Takes the server's record into the page. What the user typed wins over the record, and the total
// is worked out here from the mix: if a product brings quantity 1 and price 12.00 while the user
// has typed 5, the total is 5 x 12.00 = 60.00 before discount.
void PartsScreen::refill(const remote::ReadBack& record) {
    const core::Row& r = record.values;
    m_loading = true;
    m_location = r.value(u"location");
    m_page.productTxt->setText(r.value(u"productid"));
    m_product = r.value(u"productid");
    // The answer to a stepped quantity leaves what the user gave the line alone: its description, cost
    // centre and equipment, and a price typed, which the server has not been told of.
    const bool quantityChecked = std::exchange(m_quantityChecked, false);
    if (!quantityChecked) {
        widgets::setMemo(m_page.descriptArea, r.value(u"descrip"));
        fillCostCentre(r.value(u"account"));
        fillEquipment(m_page.equipment_CB, r.value(u"esiseq"));
        // A product chosen brings its own price.
        m_typedPrice.reset();
    }
    // The price of a product chosen fills in around a quantity typed meanwhile; the save sends that quantity.
    m_amounts = {m_typedQty.value_or(r.value(u"qty")),
                 m_typedPrice.value_or(r.value(u"origprice")),
                 r.value(u"discount"),
                 r.value(u"cost"),
                 {}};
    m_amounts.total = partline::total(m_amounts.qty, m_amounts.price, m_amounts.discount);
    // showAmounts() rewrites both fields, which sends their carets to the end, so the positions
    // are noted first.
    const int caret = m_page.txt->cursorPosition();
    const int priceCaret = m_page.priceTxt->cursorPosition();
    showAmounts();
    // The figures being typed stay as they are typed, caret and all.
    if (m_typedQty) {
        m_page.txt->setText(*m_typedQty);
        m_page.txt->setCursorPosition(caret);
    }
    if (m_typedPrice && m_page.priceTxt->hasFocus()) {
        m_page.priceTxt->setText(*m_typedPrice);
        m_page.priceTxt->setCursorPosition(priceCaret);
    }
    m_page.order_lbl->setText(r.value(u"orderno").isEmpty() ? tr("Reference") : tr("Order #"));
    // Only a new line takes the configured kind; an existing line keeps the kind it was made as.
    if (m_adding && (on(r.value(u"quote")) || on(m_s.session.config.DefaultQuatedPart)))
        m_page.quote->setChecked(true);
    m_loading = false;
    Q_EMIT lineLoaded();
}

void PartsScreen::productTyped() {
    const QString typed = m_page.productTxt->text();
    // Leaving the field unchanged, or after its product was taken, finds typed equal to m_product
    // and asks nothing, so a product is not priced twice.
    if (!m_adding || m_page.productTxt->isReadOnly() || typed == m_product || !m_c.search)
        return;
    if (typed.isEmpty()) {
        if (m_s.session.online())
            m_c.search->open(typed);
        return;
    }
    // The typing began the edit: taking the product found leaves the edit mode alone, so that a Save
    // pressed meanwhile stays under way and commits what the product brought.
    m_c.search->lookUp(
        typed, false, [this](const core::Row& result) { return takeProduct(result, false); },
        [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& r) { productAnswered(o, r); });
}

void PartsScreen::productPicked(const core::Row& result) {
    // A pick from a search left open is for a line being added; a saved line keeps its product.
    if (!m_adding || m_page.productTxt->isReadOnly())
        return;
    userEdited();
    const std::optional<remote::RuleRequest> rule = takeProduct(result, true);
    if (!rule)
        return;
    m_s.tabPreloader.show();
    m_s.currentRecord().applyRule(
        rule->row, rule->rule, rule->fields, this,
        [this](const remote::Outcome& o, const std::optional<remote::ReadBack>& r) { productAnswered(o, r); });
}

// Makes the product the line's own and sees to its price. Online it returns the rule for the
// caller to send, with both prices at 0; offline it prices at once and returns nothing. Setting
// m_product here is what ends productUnpriced(), and productAnswered() clears it again if the
// server never took the product.
std::optional<remote::RuleRequest> PartsScreen::takeProduct(const core::Row& result, bool fromSearch) {
    const QString id = result.value(u"Product");
    m_page.productTxt->setText(id);
    m_product = id;
    if (m_s.session.online()) {
        remote::FieldList fields;
        fields.add(QStringLiteral("productid"), id).add(QStringLiteral("price"), QStringLiteral("0"));
        if (fromSearch)
            fields.add(QStringLiteral("Account"), widgets::comboValue(m_page.costCentre));
        fields.add(QStringLiteral("origprice"), QStringLiteral("0"));
        return remote::RuleRequest{row(), remote::Rule::Product, fields};
    }
    priceLocally(id, fromSearch);
    return std::nullopt;
}

// Fills in the prices, the description and, for a pick from the search, the cost centre. Without a
// database, or when pricing throws, it returns before touching the page, so the earlier amounts
// stay.
void PartsScreen::priceLocally(const QString& id, bool fromSearch) {
    SqlliteMgr* d = db();
    if (!d)
        return;
    dbLayer::Pricing::PartPrice priced;
    try {
        priced =
            d->pricing().SetPriceEtc(id, m_c.customerId ? m_c.customerId() : m_job.myCusId,
                                     m_c.priority ? m_c.priority() : m_job.myPriority, core::current_Date(m_s.clock));
    } catch (const std::exception&) {
        return;
    }
    m_loading = true;
    m_amounts.price = core::numberText(priced.price);
    m_amounts.cost = core::numberText(priced.cost);
    m_amounts.discount = core::numberText(priced.discount);
    if (m_amounts.qty.isEmpty())
        m_amounts.qty = QStringLiteral("1");
    // The price keeps its full value for the line, but the total is worked from the price shown.
    m_amounts.total = partline::total(m_amounts.qty, core::converterPoint(m_amounts.price), m_amounts.discount);
    widgets::setMemo(m_page.descriptArea, priced.description);
    // Pricing fills the prices around the quantity, which reads as it was written ("1" on a new line).
    const QString quantity = m_page.txt->text();
    showAmounts();
    if (!quantity.isEmpty())
        m_page.txt->setText(quantity);
    if (fromSearch) {
        QString centre = priced.costCentre;
        if (centre.isEmpty())
            centre = widgets::comboValue(m_page.costCentre);
        fillCostCentre(centre);
    }
    m_loading = false;
    Q_EMIT lineLoaded();
}

// The order matters: m_loads goes up early so that a line still being read cannot fill the new
// one, the page is cleared while m_loading is set, and only then do the defaults come, from the
// server or from the local customer record.
void PartsScreen::add() {
    m_adding = true;
    m_quantityChecked = false;
    m_typedQty.reset();
    m_typedPrice.reset();
    ++m_loads;
    m_loading = true;
    m_location.clear();
    m_product.clear();
    m_nextOrder = 0;
    m_supplierTyped.clear();
    m_page.showPage(1);
    m_page.productTxt->clear();
    m_page.descriptArea->clear();
    m_page.refno->clear();
    m_amounts = {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                 QStringLiteral("0")};
    showAmounts();
    // A new line's quantity reads as the plain 1 it is; its prices read 0.00.
    m_page.txt->setText(m_amounts.qty);
    m_page.supplier->clear();
    m_page.orderRef->clear();
    m_page.order_lbl->setText(tr("Reference"));
    (on(m_s.session.config.DefaultQuatedPart) ? m_page.quote : m_page.stock)->setChecked(true);
    m_page.sup_con->setVisible(false);
    m_page.setKindEditable(true);
    m_page.setProductLocked(false);
    fillEquipment(m_page.equipment_CB, {});
    fillCostCentre({});
    m_loading = false;
    if (m_c.actual && m_c.quoted) {
        m_c.actual->hide();
        m_c.quoted->hide();
    }
    if (m_s.session.online()) {
        // The form is busy until the new line's defaults are in, whatever the list's layout answers
        // meanwhile; what is typed while they are out (the busy mark can be put aside) stays over them.
        m_s.tabPreloader.show();
        m_s.currentRecord().append(table, m_package.key.job.value, QStringLiteral("S"), this,
                                   [this, asked = widgets::FormMoment(m_tab.record())](
                                       const remote::Outcome& o, const std::optional<remote::ReadBack>& r) {
                                       asked.refill([&] { refilled(o, r); });
                                   });
    }
    m_tab.showNewRecord();
    if (m_s.startEdit)
        m_s.startEdit();
    if (m_s.session.online())
        return;
    // A missing database and a failed query both give an empty string, so the code below moves on
    // to its next source.
    auto read = [this](const QString& customer) {
        SqlliteMgr* d = db();
        try {
            return d ? d->getData1(QStringLiteral("select costcentre from customer where customerID = ?"), {customer})
                     : QString();
        } catch (const std::exception&) {
            return QString();
        }
    };
    // The billing customer's cost centre comes first, then the job customer's, then the configured
    // default.
    QString centre = read(m_job.BillCust);
    if (centre.isEmpty())
        centre = read(m_job.myCusId);
    if (centre.isEmpty())
        centre = m_s.session.config.defPartCostCentre;
    m_loading = true;
    fillCostCentre(centre);
    m_loading = false;
    Q_EMIT lineLoaded();
}

partline::Kind PartsScreen::kind() const {
    if (m_page.pOrder->isChecked())
        return partline::Kind::PurchaseOrder;
    if (m_page.requisition->isChecked())
        return partline::Kind::Requisition;
    if (m_page.quote->isChecked())
        return partline::Kind::Quote;
    return partline::Kind::Stock;
}

// A snapshot of the form, filled by position, so the order must follow partline::Line. Amounts
// come from m_amounts and not from the fields: a loaded price of 12.3456 shows two decimals but is
// saved whole. An equipment entry without a value gives 0.
partline::Line PartsScreen::line() const {
    return {m_page.productTxt->text(),
            widgets::memoText(m_page.descriptArea),
            m_amounts.qty,
            m_amounts.price,
            m_amounts.discount,
            m_amounts.cost,
            m_amounts.total,
            widgets::comboValue(m_page.costCentre),
            m_page.refno->text(),
            m_page.supplier->text(),
            m_page.orderRef->text(),
            m_page.equipment_CB->currentData(widgets::comboValueRole).toLongLong(),
            m_location};
}

// Writes the form's values over a copy of the record. The supplier, order reference and location
// are not set here, so they stay as r had them.
core::Row PartsScreen::savedRecord(core::Row r) const {
    const partline::Line l = line();
    r.set(QStringLiteral("productid"), l.productId);
    r.set(QStringLiteral("descrip"), l.description);
    r.set(QStringLiteral("qty"), l.qty);
    r.set(QStringLiteral("origprice"), l.origPrice);
    r.set(QStringLiteral("discount"), l.discount);
    r.set(QStringLiteral("cost"), l.cost);
    r.set(QStringLiteral("total"), l.total);
    r.set(QStringLiteral("account"), l.account);
    r.set(QStringLiteral("refno"), l.refno);
    r.set(QStringLiteral("esiseq"), QString::number(l.esiseq));
    return r;
}

partline::Owner PartsScreen::owner() const {
    return {m_package.key, m_job.myStage, m_job.myVar, m_s.session.ownEmployee().value(u"defloc")};
}

// Decides whether a save may go on, and is more than a test: once quantity and amounts pass, it
// may raise the order counter, so an extra call is not harmless. A refusal calls keepEditing()
// before its message, so the line stays open for correction.
bool PartsScreen::checked(const partline::Line& l, partline::Kind k) {
    if (!partline::validQuantity(l.qty)) {
        keepEditing();
        ask(invalidQuantityText);
        return false;
    }
    for (const QString* amount : {&l.origPrice, &l.discount, &l.cost, &l.total})
        if (!editing::amountEntryOk(*amount)) {
            keepEditing();
            m_s.message.ask(QStringLiteral("An error has occured"));
            return false;
        }
    // Past the quantity, a new purchase-order line moves the counter on, whether its order is then refused
    // or not.
    advanceOrderNumber();
    if (k == partline::Kind::PurchaseOrder && (l.supplier.isEmpty() || l.orderRef.isEmpty())) {
        keepEditing();
        m_s.message.ask(needOrderText);
        return false;
    }
    return true;
}

// True while the id in the field has no product taken for it. add() empties m_product, so typing
// AB12 makes this true, and takeProduct() makes the two equal again. An empty id does not count.
bool PartsScreen::productUnpriced() const {
    return m_adding && !m_page.productTxt->text().isEmpty() && m_page.productTxt->text() != m_product;
}

// Offline the work passes to saveLocally(). Online, the paths below that give up before writing
// emit saveEnded(false), so that whoever waits for the save learns that nothing was stored; a new
// early return has to do the same.
void PartsScreen::save() {
    const partline::Line l = line();
    const partline::Kind k = kind();
    if (!m_s.session.online())
        return saveLocally();
    // A product id typed and not yet priced: its lookup is ahead in the queue. The Save waits for it, and
    // a line whose id matched no product is not committed unpriced while the search waits for a pick.
    if (productUnpriced()) {
        // An id whose product never reached the line, and that nothing asks now, is asked again.
        if (m_c.search && !m_c.search->lookingUp() && !m_c.search->popup()->isVisible())
            productTyped();
        m_s.tabPreloader.show();
        // The callback runs after the lookup ahead of it in the queue. If the product has been
        // taken by then, save() starts again from the top and reads the form anew, with the prices
        // the product brought; if not, the line stays in edit.
        afterQueue([this](bool turnCame) {
            m_s.tabPreloader.hide();
            // The login was lost before the Save's turn came: it ends as a Save lost with it would.
            if (!turnCame)
                return Q_EMIT saveEnded(false);
            if (!productUnpriced())
                return save();
            keepEditing();
            Q_EMIT saveEnded(false);
        });
        return;
    }
    if (!checked(l, k)) {
        Q_EMIT saveEnded(false);
        return;
    }
    remote::ScreenKeys keys;
    keys.module = m_c.module ? m_c.module() : remote::Module::Jobs;
    keys.mainTab = QStringLiteral("Job Details");
    keys.innerTab = QStringLiteral("Parts");
    keys.open = m_package.key;
    keys.jobShown = true;
    m_s.tabPreloader.show();
    const bool adding = addingNew();
    // The server takes a new order's line as "Sevdetl" and every other line's text as "sevdetl", with
    // its commit under the same name.
    const QString saveTable =
        adding && k == partline::Kind::PurchaseOrder ? QStringLiteral("Sevdetl") : QStringLiteral("sevdetl");
    // The kind and adding are fixed when Save is pressed, but line() and owner() are read when the
    // lambda runs, so amounts that an answer has changed in between are written as they then
    // stand.
    saveRecord(
        keys, row(saveTable), [this, adding, k] { return partline::fields(k, adding, line(), owner()); },
        [this, adding](const remote::Outcome& o) { savedOnline(adding, o); });
}

editing::OfflineSave PartsScreen::writeOffline() {
    const partline::Line l = line();
    const partline::Kind k = kind();
    if (m_adding && l.productId.isEmpty())
        return refuse(needProductText);
    // The id typed matched no product: the search is open for a pick.
    if (productUnpriced()) {
        keepEditing();
        return editing::OfflineSave::Held;
    }
    // The product is fixed before the remaining checks, so a line refused for its quantity comes
    // back with its product locked.
    if (m_adding)
        m_page.setProductLocked(true);
    if (!checked(l, k))
        return editing::OfflineSave::Held;
    const partline::Owner o = owner();
    records::PartLine p;
    p.key = o.key;
    p.stage = o.stage;
    p.varNo = o.varNo;
    p.cost = l.cost;
    p.description = l.description;
    p.discount = l.discount;
    p.note = QStringLiteral("Note");
    p.origPrice = l.origPrice;
    // The stored price is the one after discount, worked back from the total: 90.00 over 4 is
    // 22.5.
    p.price = partline::unitPrice(l.total, l.qty);
    p.productId = l.productId;
    p.qty = l.qty;
    // In the Quotes module a line is stored as a quote whichever kind button is checked.
    const bool quotes = m_c.module && m_c.module() == remote::Module::Quotes;
    p.quote = k == partline::Kind::Quote || quotes ? QStringLiteral("true") : QStringLiteral("false");
    p.taxCode = m_job.myTaxCode;
    p.taxRate = m_job.mytaxrate;
    const bool ordered = k == partline::Kind::PurchaseOrder;
    p.supplier = ordered ? l.supplier : QString();
    p.orderRef = ordered ? l.orderRef : QString();
    p.total = l.total;
    p.account = l.account;
    // preselect() knows a requisition by .t. when the line is opened again. A new quote gets .f.,
    // and the remaining cases an empty text.
    p.request = k == partline::Kind::Requisition         ? QStringLiteral(".t.")
                : k == partline::Kind::Quote && m_adding ? QStringLiteral(".f.")
                                                         : QString();
    // checked() has made sure that an order has a supplier, and an empty orseq beside a supplier
    // is what preselect() reads as a purchase order; 0 rules that out.
    p.orseq = ordered ? QString() : QStringLiteral("0");
    p.esiseq = QString::number(l.esiseq);
    p.refno = l.refno;
    p.siteId = m_c.siteId ? m_c.siteId() : QString();
    // Both lambdas hold p by reference, so they can run only while this method is still active.
    // The number passed in becomes the line's seq, for an insert as for an update.
    return writeLocal(
        [this, &p](qint64 seq) {
            p.seq = seq;
            return db()->partLines().SevDetlInsert(p);
        },
        [this, &p](qint64 seq) {
            p.seq = seq;
            return db()->partLines().SevDetlUpdate(p);
        });
}

// With m_adding off, productTyped() and productPicked() turn away, so a search left open cannot
// put a product on the line afterwards.
void PartsScreen::cancel() {
    m_adding = false;
    m_page.setProductLocked(true);
    m_tab.showGrid();
}

void PartsScreen::lockPartProduct(bool locked) {
    m_page.setProductLocked(locked);
}

void PartsScreen::updateListRow(remote::ListRow) {
    // The edited line shows in the list as it was saved.
    core::Row shown;
    shown.set(QStringLiteral("Seq"), m_openSeq);
    shown.set(QStringLiteral("productid"), m_page.productTxt->text());
    shown.set(QStringLiteral("qty"), m_amounts.qty);
    shown.set(QStringLiteral("origprice"), m_amounts.price);
    shown.set(QStringLiteral("discount"), m_amounts.discount);
    shown.set(QStringLiteral("descrip"), widgets::memoText(m_page.descriptArea));
    // The row is built from the form, without reading the line again. listRow() gives it the same
    // shape as the other rows, and Seq is set on the result so that the row carries its key
    // whatever listRow() passes on.
    core::Row row = partline::listRow(shown);
    row.set(QStringLiteral("Seq"), m_openSeq);
    m_tab.updateRow(m_openSeq, row);
    m_s.tabPreloader.hide();
}

} // namespace timematerials
