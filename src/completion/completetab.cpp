/*
 * Builds the whole page once, in the constructor: a status form on top, the invoice grid and its
 * edit panel side by side in the middle, and a row of buttons below. Four small helpers make the
 * labels, amount boxes, buttons and check boxes, so that names for lookup and accessibility are
 * set in one way. No signal is connected here: whoever holds the public pointers fills the
 * controls and reacts to them. After construction the one method left is setQuotedOpen, which
 * opens or locks an amount box.
 */
#include "completion/completetab.h"

#include "widgets/amountfield.h"
#include "widgets/grid.h"
#include "widgets/linelabel.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace completion {

namespace {

QLabel* text(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // QLabel guesses the format by default, so a value such as "<b>5</b>" would show as a bold 5;
    // as plain text it shows exactly as it came.
    l->setTextFormat(Qt::PlainText);
    l->setAccessibleName(name);
    return l;
}

QLineEdit* amount(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(name);
    widgets::amountField(e);
    e->setMinimumHeight(widgets::theme::touchTarget);
    return e;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& icon = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(widgets::theme::touchTarget);
    // Without an icon name the theme is not asked for one, and the button shows its caption alone.
    if (!icon.isEmpty())
        b->setIcon(widgets::theme::icon(icon));
    return b;
}

QCheckBox* tick(QWidget* parent, const QString& name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setAccessibleName(caption);
    c->setMinimumHeight(widgets::theme::touchTarget);
    return c;
}

} // namespace

// Each control has the tab or the edit panel as its Qt parent, so the public pointers own nothing
// and must not be deleted by hand.
CompleteTab::CompleteTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("completeTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(widgets::theme::spacing);

    // Made without a parent: addLayout hands it over to outer, as it does with body and buttons
    // further down.
    auto* head = new QFormLayout;
    // The status is the server's text: one line, cut to the room the form gives it.
    jStatus = new widgets::LineLabel(this);
    jStatus->setObjectName(QStringLiteral("jStatus"));
    jStatus->setAccessibleName(QStringLiteral("jStatus"));
    completed = text(this, QStringLiteral("completed"));
    head->addRow(tr("Status"), jStatus);
    head->addRow(tr("Completed"), completed);
    outer->addLayout(head);

    auto* body = new QHBoxLayout;
    invoiceRows = new widgets::RowsModel(this);
    invoiceRows->setColumns({{QStringLiteral("dataType"), tr("Data Type")},
                             {QStringLiteral("Value"),
                              tr("Value"),
                              true,
                              -1,
                              {},
                              widgets::Column::Sort::Number,
                              Qt::AlignRight | Qt::AlignVCenter}});
    // The first column's field doubles as the row's key, as the model has no separate id column.
    invoiceRows->setKeyField(QStringLiteral("dataType"));
    widgets::Grid::Options options;
    options.name = QStringLiteral("completeText");
    // Sorting is off for the grid as a whole, although the Value column names a numeric sort.
    options.sortable = false;
    completeText = new widgets::Grid(this, invoiceRows, options);
    // Grid and panel have the same stretch. A hidden widget takes no room in a layout, so the grid
    // has the full width until the panel is shown beside it.
    body->addWidget(completeText, 1);

    // One container holds all the edit controls, so a single hide or show covers the panel.
    EdictGridC = new QWidget(this);
    EdictGridC->setObjectName(QStringLiteral("EdictGridC"));
    auto* panel = new QFormLayout(EdictGridC);
    partCheck = tick(EdictGridC, QStringLiteral("partCheck"), tr("Quoted parts"));
    labour = tick(EdictGridC, QStringLiteral("labour"), tr("Quoted labour"));
    mcharge = tick(EdictGridC, QStringLiteral("mcharge"), tr("Minimum charge"));
    parts = text(EdictGridC, QStringLiteral("parts"));
    labrs = text(EdictGridC, QStringLiteral("labrs"));
    partt = amount(EdictGridC, QStringLiteral("partt"));
    labourt = amount(EdictGridC, QStringLiteral("labourt"));
    service = amount(EdictGridC, QStringLiteral("service"));
    delivery = amount(EdictGridC, QStringLiteral("delivery"));
    gst = text(EdictGridC, QStringLiteral("gst"));
    totaljob = text(EdictGridC, QStringLiteral("totaljob"));
    paid = text(EdictGridC, QStringLiteral("paid"));
    amtowning = text(EdictGridC, QStringLiteral("amtowning"));
    quoted = text(EdictGridC, QStringLiteral("quoted"));
    quoted->setText(tr("Quoted"));
    quoted->setProperty("muted", true);
    editCClose = button(EdictGridC, QStringLiteral("editCClose"), tr("Close"), QStringLiteral("cancel"));
    auto* ticks = new QHBoxLayout;
    for (QCheckBox* c : {partCheck, labour, mcharge})
        ticks->addWidget(c);
    ticks->addWidget(quoted);
    ticks->addStretch(1);
    panel->addRow(ticks);
    // The captions of these two rows are labels kept as members and empty until filled, so their
    // text can change; the rows below have fixed captions.
    panel->addRow(parts, partt);
    panel->addRow(labrs, labourt);
    panel->addRow(tr("Service fee"), service);
    panel->addRow(tr("Delivery"), delivery);
    panel->addRow(tr("Tax"), gst);
    panel->addRow(tr("Total"), totaljob);
    panel->addRow(tr("Paid"), paid);
    panel->addRow(tr("Owing"), amtowning);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch(1);
    closeRow->addWidget(editCClose);
    panel->addRow(closeRow);
    EdictGridC->hide();
    // Hidden on its own as well as through its parent: showing the panel then does not bring this
    // label up with it, and it needs its own show.
    quoted->hide();
    body->addWidget(EdictGridC, 1);
    outer->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    eidtCom = button(this, QStringLiteral("eidtCom"), tr("Edit invoice"), QStringLiteral("list"));
    jComplete = button(this, QStringLiteral("jComplete"), tr("Complete"), QStringLiteral("check"));
    widgets::theme::setPrimary(jComplete);
    buttons->addWidget(eidtCom);
    // The stretch keeps the two buttons at opposite ends of the row.
    buttons->addStretch(1);
    buttons->addWidget(jComplete);
    outer->addLayout(buttons);
}

// Switches both properties together: a read-only box could still take the focus, and a disabled
// one cannot. The text is left as it is, so locking a box keeps the amount in it. The pointer is
// used unchecked and must not be null.
void CompleteTab::setQuotedOpen(QLineEdit* amountField, bool open) {
    amountField->setReadOnly(!open);
    amountField->setEnabled(open);
}

} // namespace completion
