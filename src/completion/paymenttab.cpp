/*
 * Builds the widgets of the Payment tab and leaves their behaviour to PaymentScreen. Two radio
 * buttons stand above a stack of two pages, one for the details and one for the note. The details
 * page has the fixed amounts and, below them, one panel for each payment type, built from the
 * panelFields table. All panels exist from the start and showPanel changes only their visibility,
 * so typed text survives a change of type.
 */
#include "completion/paymenttab.h"

#include "widgets/amountfield.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace completion {

namespace {

struct Input {
    const char* name;
    const char* caption;
};

struct PanelFields {
    const char* name;
    // The list does not own its elements. Their storage lasts as long as panelFields because that
    // table is initialised directly with braces at namespace scope; a list copied out of a
    // temporary would be left pointing at nothing.
    std::initializer_list<Input> inputs;
};

// These names are a contract with PaymentScreen: panelOf uses the panel names, and inputs() looks
// up both panel and field names. A field renamed here alone would read as empty there. The order
// of the entries is the order on the screen.
const PanelFields panelFields[] = {
    {"cashType", {{"ref", "Reference"}}},
    {"chequeType", {{"accname", "Account name"}, {"cheq", "Cheque number"}, {"bank", "Bank"}, {"branch", "Branch"}}},
    {"creditType",
     {{"card", "Card number"},
      {"cardHolder", "Card holder"},
      {"expiry", "Expiry"},
      {"authorisation", "Authorisation"}}},
    {"bankAcType",
     {{"accname", "Account name"},
      {"acc", "Account number"},
      {"bank", "Bank"},
      {"bsb", "BSB"},
      {"branch", "Branch"},
      {"expir", "Expiry"},
      {"authorisation", "Authorisation"}}},
    {"bpayType", {{"reference", "Payment reference"}}},
    {"eftType", {{"ref", "Reference"}, {"bank", "Bank"}, {"branch", "Branch"}}},
};

QLabel* amountText(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAccessibleName(name);
    // Plain text keeps the label from treating any part of the amount as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(widgets::theme::font(widgets::theme::titlePx, QFont::DemiBold));
    return l;
}

// A field's caption, as high as the field and with its words on the field's middle.
QLabel* caption(QWidget* parent, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setTextFormat(Qt::PlainText);
    l->setMinimumHeight(widgets::theme::touchTarget);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

} // namespace

PaymentTab::PaymentTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("paymentTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    auto* switcher = new QHBoxLayout;
    payment1 = new QRadioButton(tr("Payment details"), this);
    payment1->setObjectName(QStringLiteral("payment1"));
    payment2 = new QRadioButton(tr("Payment note"), this);
    payment2->setObjectName(QStringLiteral("payment2"));
    // Both buttons share one parent, so Qt lets only one be checked at a time. Neither is checked
    // here; PaymentScreen does that when it fills the tab.
    for (QRadioButton* r : {payment1, payment2}) {
        r->setMinimumHeight(widgets::theme::touchTarget);
        r->setAccessibleName(r->text());
        switcher->addWidget(r);
    }
    switcher->addStretch(1);
    outer->addLayout(switcher);

    pages = new QStackedWidget(this);
    outer->addWidget(pages, 1);
    paymentDetail1 = new QWidget(pages);
    paymentDetail1->setObjectName(QStringLiteral("paymentDetail1"));
    paymentDetail2 = new QWidget(pages);
    paymentDetail2->setObjectName(QStringLiteral("paymentDetail2"));
    pages->addWidget(paymentDetail1);
    pages->addWidget(paymentDetail2);

    auto* details = new QVBoxLayout(paymentDetail1);
    auto* form = new QFormLayout;
    pTypeCmb = new QComboBox(paymentDetail1);
    pTypeCmb->setObjectName(QStringLiteral("pTypeCmb"));
    pTypeCmb->setAccessibleName(tr("Payment type"));
    pTypeCmb->setMinimumHeight(widgets::theme::touchTarget);
    owning = amountText(paymentDetail1, QStringLiteral("owning"));
    outStanding = amountText(paymentDetail1, QStringLiteral("outStanding"));
    aPaid = new QLineEdit(paymentDetail1);
    aPaid->setObjectName(QStringLiteral("aPaid"));
    aPaid->setAccessibleName(tr("Amount paid"));
    aPaid->setMinimumHeight(widgets::theme::touchTarget);
    widgets::amountField(aPaid);
    QList<QLabel*> captions;
    // Each caption is also collected for the common width worked out further down. As its field's
    // buddy it names that field for assistive tools.
    const auto addRow = [&captions](QFormLayout* to, QWidget* owner, const QString& text, QWidget* field) {
        captions.append(caption(owner, text));
        captions.last()->setBuddy(field);
        to->addRow(captions.last(), field);
    };
    addRow(form, paymentDetail1, tr("Payment type"), pTypeCmb);
    addRow(form, paymentDetail1, tr("Amount owing"), owning);
    addRow(form, paymentDetail1, tr("Amount paid"), aPaid);
    addRow(form, paymentDetail1, tr("Outstanding"), outStanding);
    details->addLayout(form);
    // The panels go into the same layout one below the other. Hidden ones take no space, so the
    // visible one sits right under the amounts.
    for (const PanelFields& fields : panelFields) {
        const QString panelName = QString::fromLatin1(fields.name);
        auto* panel = new QWidget(paymentDetail1);
        panel->setObjectName(panelName);
        auto* panelForm = new QFormLayout(panel);
        panelForm->setContentsMargins(0, 0, 0, 0);
        for (const Input& input : fields.inputs) {
            auto* edit = new QLineEdit(panel);
            const QString name = QString::fromLatin1(input.name);
            edit->setObjectName(name);
            edit->setAccessibleName(tr(input.caption));
            edit->setMinimumHeight(widgets::theme::touchTarget);
            addRow(panelForm, panel, tr(input.caption), edit);
            // Panel and field name together form the key, because field names repeat:
            // "chequeType.bank" and "eftType.bank" are two different inputs.
            m_inputs.insert(panelName + u'.' + name, edit);
        }
        panels.insert(panelName, panel);
        details->addWidget(panel);
    }
    details->addStretch(1);
    // The panel of each payment type is a form of its own: its fields start where the ones above start.
    int widest = 0;
    // This has to run after the last addRow, or later captions would be missed. Captions that ask
    // for 80, 120 and 95 pixels all get a minimum of 120, which lines up the fields of separate
    // forms.
    for (const QLabel* l : captions)
        widest = std::max(widest, l->sizeHint().width());
    for (QLabel* l : captions)
        l->setMinimumWidth(widest);

    auto* note = new QVBoxLayout(paymentDetail2);
    textArea = new QPlainTextEdit(paymentDetail2);
    textArea->setObjectName(QStringLiteral("textArea"));
    textArea->setAccessibleName(tr("Payment note"));
    note->addWidget(new QLabel(tr("Note"), paymentDetail2));
    note->addWidget(textArea, 1);
    // Gives the tab a defined look before any record is loaded: without this call all the panels
    // would show at once.
    showPanel(QStringLiteral("cashType"));
}

void PaymentTab::showPanel(const QString& name) {
    // Every panel is visited, so the one shown before is hidden in the same pass. A name that no
    // panel has hides them all.
    for (auto it = panels.cbegin(); it != panels.cend(); ++it)
        it.value()->setVisible(it.key() == name);
}

} // namespace completion
