/*
 * Builds the two-page form of one part line from plain widgets and gives its user calls that
 * switch, hide or lock parts of it. The first page is a form whose controls are fetched by name,
 * the second a choice of four kinds over a supplier box. No line is held here: PartsScreen fills
 * and reads the controls through the public pointers. Their states therefore carry meaning, as
 * PartsScreen takes the kind from the radio buttons and the product lock from the product field.
 */
#include "timematerials/partpage.h"

#include "widgets/amountfield.h"
#include "widgets/caretatend.h"
#include "widgets/form.h"
#include "widgets/pages.h"
#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

namespace timematerials {

namespace {

using widgets::Field;

// Gives a new control its two names and hands it back, so that making and naming fit in one
// expression. Only line edits, push buttons and spin boxes get the touch height; a radio button or
// tick box fails all three casts and keeps its own.
template <typename W> W* named(W* w, const QString& name, const QString& accessible) {
    w->setObjectName(name);
    w->setAccessibleName(accessible);
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPushButton*>(w) || qobject_cast<QSpinBox*>(w))
        w->setMinimumHeight(widgets::theme::touchTarget);
    return w;
}

// A row of controls in one field of the form.
QWidget* row(std::initializer_list<QWidget*> controls) {
    // The box starts without a parent, and its layout makes it the parent of the controls added,
    // so their lifetime hangs on whatever takes the box in.
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(widgets::theme::spacing);
    for (QWidget* w : controls)
        layout->addWidget(w, qobject_cast<QLineEdit*>(w) ? 1 : 0);
    return box;
}

// Order matters here: applyCaptions() finds a supply label's caption by its place in this array.
// Counting from 0, order_lbl is 7 and supplier_lbl 8, so they take captions[7] and captions[8].
const char* const labelNames[] = {"productid_lbl", "description_lbl", "qty_lbl",      "total_lbl",
                                  "price_lbl",     "discount_lbl",    "cost_lbl",     "order_lbl",
                                  "supplier_lbl",  "costcentre_lbl",  "equipment_lbl"};

} // namespace

// The steps build on each other: the form takes controls made before it, the stack takes both
// finished containers, and showPage() needs the stack and both page buttons, so it runs near the
// end.
PartPage::PartPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("partDetails"));
    // The page choice is made first, so that Tab reaches it before the fields under it.
    auto* pageGroup = new QButtonGroup(this);
    partDetail1 = named(new QRadioButton(tr("Part"), this), QStringLiteral("partDetail1"), tr("Part"));
    partDetail2 = named(new QRadioButton(tr("Supply"), this), QStringLiteral("partDetail2"), tr("Supply"));
    // The ids are the page numbers showPage() expects, since idClicked passes them straight to it.
    pageGroup->addButton(partDetail1, 1);
    pageGroup->addButton(partDetail2, 2);
    productTxt = named(new QLineEdit, QStringLiteral("productTxt"), tr("Product"));
    productTxt->setMaxLength(40);
    productS = named(new QPushButton(tr("Search")), QStringLiteral("productS"), tr("Search products"));
    productS->setIcon(widgets::theme::icon(QStringLiteral("search")));
    qtyValue = named(new QSpinBox, QStringLiteral("qtyValue"), tr("Quantity step"));
    qtyValue->setRange(0, 99999);
    // Its - and + are buttons of a finger's size either side of the number (the theme draws them).
    qtyValue->setButtonSymbols(QAbstractSpinBox::PlusMinus);
    qtyValue->setAlignment(Qt::AlignCenter);
    qtyValue->setMinimumWidth(3 * widgets::theme::touchTarget + 16);
    txt = named(new QLineEdit, QStringLiteral("txt"), tr("Quantity"));
    costCheck = named(new QCheckBox(tr("Show")), QStringLiteral("costCheck"), tr("Show cost"));
    costCheckInput = named(new QLineEdit, QStringLiteral("costCheckInput"), tr("Cost"));

    // Custom rows bring a finished widget and the form makes the control for the others, which is
    // why the product, quantity and cost controls exist before this point.
    part1Container =
        new widgets::Form(this, QStringLiteral("part1Container"),
                          {
                              {QStringLiteral("productPair"),
                               tr("Product"),
                               {},
                               Field::Kind::Custom,
                               false,
                               QStringLiteral("productid_lbl"),
                               1,
                               row({productTxt, productS})},
                              {QStringLiteral("qtyPair"),
                               tr("Qty"),
                               {},
                               Field::Kind::Custom,
                               false,
                               QStringLiteral("qty_lbl"),
                               1,
                               row({txt, qtyValue})},
                              {QStringLiteral("descriptArea"), tr("Description"), QStringLiteral("descrip"),
                               Field::Kind::Memo, true, QStringLiteral("description_lbl"), 2},
                              {QStringLiteral("priceTxt"), tr("Price"), QStringLiteral("origprice"), Field::Kind::Text,
                               true, QStringLiteral("price_lbl")},
                              {QStringLiteral("discountTxt"), tr("Discount %"), QStringLiteral("discount"),
                               Field::Kind::Text, true, QStringLiteral("discount_lbl")},
                              {QStringLiteral("totalTxt"), tr("Total"), QStringLiteral("total"), Field::Kind::Text,
                               true, QStringLiteral("total_lbl")},
                              {QStringLiteral("costPair"),
                               tr("Cost"),
                               {},
                               Field::Kind::Custom,
                               false,
                               QStringLiteral("cost_lbl"),
                               1,
                               row({costCheck, costCheckInput})},
                              {QStringLiteral("costCentre"), tr("Cost Centre"), QStringLiteral("account"),
                               Field::Kind::Combo, true, QStringLiteral("costcentre_lbl")},
                              {QStringLiteral("equipment_CB"), tr("Equipment"), QStringLiteral("esiseq"),
                               Field::Kind::Combo, true, QStringLiteral("equipment_lbl")},
                              {QStringLiteral("refno"), tr("Reference"), QStringLiteral("refno"), Field::Kind::Text,
                               false, QStringLiteral("refno_lbl")},
                          });
    // These names must match the rows above. hidePrices() and hideCost() look rows up by the same
    // names, so a renamed row has to change there too.
    auto* f = part1Container;
    descriptArea = f->controlAs<QPlainTextEdit>(QStringLiteral("descriptArea"));
    priceTxt = f->controlAs<QLineEdit>(QStringLiteral("priceTxt"));
    discountTxt = f->controlAs<QLineEdit>(QStringLiteral("discountTxt"));
    totalTxt = f->controlAs<QLineEdit>(QStringLiteral("totalTxt"));
    costCentre = f->controlAs<QComboBox>(QStringLiteral("costCentre"));
    equipment_CB = f->controlAs<QComboBox>(QStringLiteral("equipment_CB"));
    refno = f->controlAs<QLineEdit>(QStringLiteral("refno"));
    for (QLineEdit* edit : {txt, priceTxt, discountTxt, totalTxt, costCheckInput})
        widgets::amountField(edit);
    new widgets::CaretAtEnd(this, {priceTxt, txt, totalTxt, costCheckInput, refno});
    costCheckInput->hide();
    connect(costCheck, &QCheckBox::toggled, costCheckInput, &QWidget::setVisible);

    part2Container = new QWidget(this);
    part2Container->setObjectName(QStringLiteral("part2Container"));
    auto* kinds = new QVBoxLayout(part2Container);
    kinds->setContentsMargins(16, 16, 16, 16);
    auto* kindGroup = new QButtonGroup(this);
    // Each tuple carries the address of a member pointer, so writing through button fills stock,
    // pOrder, requisition or quote itself even though the binding is a copy.
    for (auto [button, name, text] :
         {std::tuple{&stock, "stock", tr("Stock")}, std::tuple{&pOrder, "pOrder", tr("Purchase Order")},
          std::tuple{&requisition, "requisition", tr("Requisition")}, std::tuple{&quote, "quote", tr("Quote")}}) {
        *button = named(new QRadioButton(text, part2Container), QString::fromLatin1(name), text);
        kindGroup->addButton(*button);
        kinds->addWidget(*button);
    }
    sup_con = new QWidget(part2Container);
    sup_con->setObjectName(QStringLiteral("sup_con"));
    auto* supplierForm = new QFormLayout(sup_con);
    supplier = named(new QLineEdit(sup_con), QStringLiteral("supplier"), tr("Supplier"));
    supp_search = named(new QPushButton(tr("Search"), sup_con), QStringLiteral("supp_search"), tr("Search suppliers"));
    orderRef = named(new QLineEdit(sup_con), QStringLiteral("orderRef"), tr("Order reference"));
    order_lbl = named(new QLabel(tr("Reference"), sup_con), QStringLiteral("order_lbl"), tr("Reference"));
    supplier_lbl = named(new QLabel(tr("Supplier"), sup_con), QStringLiteral("supplier_lbl"), tr("Supplier"));
    supplierForm->addRow(supplier_lbl, row({supplier, supp_search}));
    supplierForm->addRow(order_lbl, orderRef);
    kinds->addWidget(sup_con);
    kinds->addStretch(1);
    sup_con->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QHBoxLayout;
    choices->setContentsMargins(16, 8, 16, 0);
    choices->addWidget(partDetail1);
    choices->addWidget(partDetail2);
    choices->addStretch(1);
    column->addLayout(choices);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("partPages"));
    // The order of these two calls fixes the stack's indexes: 0 for the part, 1 for the supply.
    pages->addWidget(part1Container);
    pages->addWidget(part2Container);
    widgets::sizeToShownPage(pages);
    column->addWidget(pages, 1);
    // idClicked comes from a user's click and not from setChecked(), so showPage() can set the
    // buttons without being called again.
    connect(pageGroup, &QButtonGroup::idClicked, this, &PartPage::showPage);
    showPage(1);
    widgets::widenDropDowns(this, {QStringLiteral("costCentre")});
}

// Page numbers start at 1 and stack indexes at 0, so page 2 shows index 1. The buttons are set
// here as well, because a caller such as PartsScreen changes the page without a click.
void PartPage::showPage(int page) {
    pages->setCurrentIndex(page - 1);
    partDetail1->setChecked(page == 1);
    partDetail2->setChecked(page == 2);
}

void PartPage::applyCaptions(const QStringList& captions) {
    QStringList names;
    for (const char* name : labelNames)
        names << QString::fromLatin1(name);
    part1Container->applyCaptions(names, captions);
    // The supply page's labels stand outside the part form.
    for (QLabel* label : {order_lbl, supplier_lbl}) {
        // Both labels are in labelNames, so indexOf() finds them; a label added to this loop must
        // be listed there too, or the index would be -1. When the caption list is too short to
        // reach it, a label keeps its text.
        const qsizetype at = names.indexOf(label->objectName());
        if (at < captions.size())
            label->setText(captions[at]);
    }
}

// Hides field and label together and leaves the values in place, so a hidden price still loads and
// saves.
void PartPage::hidePrices(bool hidden) {
    for (const char* name : {"priceTxt", "discountTxt", "totalTxt"}) {
        const QString n = QString::fromLatin1(name);
        part1Container->control(n)->setHidden(hidden);
        part1Container->label(n)->setHidden(hidden);
    }
}

void PartPage::setKindEditable(bool editable) {
    for (QRadioButton* b : {stock, pOrder, requisition, quote})
        b->setEnabled(editable);
    supplier->setReadOnly(!editable);
    orderRef->setReadOnly(!editable);
    supp_search->setVisible(editable);
}

// Hiding a button leaves its checked state alone, so an existing line of a kind no longer offered
// is still read as that kind.
void PartPage::offerKinds(bool orders, bool requisitions) {
    pOrder->setVisible(orders);
    requisition->setVisible(requisitions);
}

void PartPage::hideCost(bool hidden) {
    costCheck->setHidden(hidden);
    part1Container->label(QStringLiteral("costPair"))->setHidden(hidden);
}

// The read-only flag doubles as the lock's state: productTyped() and productPicked() in
// PartsScreen read it and do nothing when it is set. Without a focus policy the field is also
// passed over by Tab.
void PartPage::setProductLocked(bool locked) {
    productTxt->setReadOnly(locked);
    productTxt->setFocusPolicy(locked ? Qt::NoFocus : Qt::StrongFocus);
    productS->setEnabled(!locked);
}

} // namespace timematerials
