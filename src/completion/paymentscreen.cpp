/*
 * Fills the Payment tab for the open record and stores the payment typed there. loadPaymentData
 * finds the record's invoice, fill shows it and selects the payment type, and the type decides
 * which panel is visible. save takes a snapshot of the inputs and sends it through a chain of two
 * server records, or hands over to the offline save. m_invoice and m_progress belong to one record
 * each and are checked against the open key before use. m_saving keeps a second save out until the
 * chain ends.
 */
#include "completion/paymentscreen.h"

#include "completion/paymenttab.h"
#include "core/amounts.h"
#include "core/dates.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "frame/boxes.h"
#include "remote/currentrecord.h"
#include "remote/recordqueue.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/memo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace completion {

namespace {

// The names have to match the panels PaymentTab builds, because showPanel compares them as text; a
// misspelt one would leave the tab without a panel.
const char* panelOf(PayKind kind) {
    switch (kind) {
    case PayKind::Blank:
        return "";
    case PayKind::Cash:
        return "cashType";
    case PayKind::Cheque:
        return "chequeType";
    case PayKind::Card:
        return "creditType";
    case PayKind::BankAccount:
        return "bankAcType";
    case PayKind::Reference:
        return "bpayType";
    case PayKind::Transfer:
        return "eftType";
    }
    return "";
}

} // namespace

PaymentScreen::PaymentScreen(PaymentTab& tab, CompletionContext& context, QObject* parent)
    : editing::RecordScreen(parent), m_tab(tab), m_c(context),
      m_invoices(new InvoiceStore([this] { return m_c.online(); }, &m_c.s.remote, m_c.s.db, this)) {
    connect(m_tab.payment1, &QRadioButton::clicked, this,
            [this] { m_tab.pages->setCurrentWidget(m_tab.paymentDetail1); });
    connect(m_tab.payment2, &QRadioButton::clicked, this,
            [this] { m_tab.pages->setCurrentWidget(m_tab.paymentDetail2); });
    // The signals connected here, activated, clicked and textEdited, come from the user and not
    // from changes made in code. That is why fill can set the combo and clear the inputs without
    // starting an edit.
    connect(m_tab.pTypeCmb, &QComboBox::activated, this, [this] {
        m_c.s.startEdit();
        paymentTypeHandler();
    });
    connect(m_tab.aPaid, &QLineEdit::textEdited, this, [this] {
        m_c.s.startEdit();
        changeQwningAmount();
    });
    for (QLineEdit* input : m_tab.inputs())
        connect(input, &QLineEdit::textEdited, this, [this] { m_c.s.startEdit(); });
    // The note has no signal for typing alone, so the focus stands in for it: a change made while
    // the cursor is elsewhere does not start an edit.
    connect(m_tab.textArea, &QPlainTextEdit::textChanged, this, [this] {
        if (m_tab.textArea->hasFocus())
            m_c.s.startEdit();
    });
}

void PaymentScreen::loadPaymentData() {
    // Progress is kept while the same record is loaded again, so a Save that stopped half-way can
    // go on from where it got.
    if (!(m_progressKey == m_c.key)) {
        m_progress.reset();
        m_progressKey = m_c.key;
    }
    m_c.s.nonGridButtons();
    // The amount owing, the customer and the recorded type are this job's: its invoice is read first
    // when the tabs have not read it yet. The tab reads it on a reader of its own, so that the Complete
    // tab's reads, which the Signature tab starts too, never take the place of its answer.
    if (m_c.invoice && m_c.invoice->key == m_c.key && m_c.invoice->invoice)
        return fill(*m_c.invoice);
    // Until the answer arrives the tab shows empty inputs and nothing owing, rather than the
    // figures of the record before.
    m_invoice.reset();
    paymentAllDataload();
    const records::JobKey key = m_c.key;
    // The key is captured by value and compared on arrival, so an answer for a record the user has
    // left is dropped.
    m_invoices->load(key, m_c.s.tabPreloader.holdUntil([this, key](const InvoiceState& state) {
        if (key == m_c.key)
            fill(state);
    }));
}

const InvoiceState* PaymentScreen::shown() const {
    return m_invoice && m_invoice->key == m_c.key ? &*m_invoice : nullptr;
}

void PaymentScreen::fill(const InvoiceState& state) {
    // Stored first, because the owing amount and the recorded type below are read back through
    // shown(). The combo has to be filled before paymentTypeHandler, which picks the panel from
    // its selection.
    m_invoice = state;
    m_tab.aPaid->clear();
    m_tab.payment1->setChecked(true);
    m_tab.pages->setCurrentWidget(m_tab.paymentDetail1);
    paymentAllDataload();
    const QString payType = shown() ? shown()->figures.payType : QString();
    widgets::myDropDown_pType(m_c.s.session.codes.list(QStringLiteral("Payment Type")), m_tab.pTypeCmb, payType);
    paymentTypeHandler();
}

void PaymentScreen::paymentAllDataload() {
    // Signals are blocked so that clearing a note that has the focus does not count as typing.
    m_tab.textArea->blockSignals(true);
    m_tab.textArea->clear();
    m_tab.textArea->blockSignals(false);
    for (QLineEdit* input : m_tab.inputs())
        input->clear();
    const QString owing = core::amountText(owingAmount());
    m_tab.owning->setText(QStringLiteral("$") + owing);
    m_tab.outStanding->setText(QStringLiteral("$") + owing);
}

// The amount owing as the invoice shows it, cut to cents: what remains is worked out from that figure.
double PaymentScreen::owingAmount() const {
    const InvoiceState* state = shown();
    return state && state->invoice ? state->invoice->texts().value(Invoice::Owing).toDouble() : 0;
}

PayKind PaymentScreen::kind() const {
    const int index = m_tab.pTypeCmb->currentIndex();
    // Index 0 is the blank first item and -1 means the combo has no selection; both give Blank.
    return payKind(index <= 0, m_tab.pTypeCmb->itemData(index, widgets::comboCodeval2Role).toString());
}

void PaymentScreen::paymentTypeHandler() {
    m_tab.showPanel(QString::fromLatin1(panelOf(kind())));
}

void PaymentScreen::changeQwningAmount() {
    // Text that is no number counts as 0, so an emptied field shows the full amount again. With
    // 120.50 owing, typing 20.50 leaves 100; paying more than is owed gives a negative figure.
    const double paid = m_tab.aPaid->text().toDouble();
    m_tab.outStanding->setText(QStringLiteral("$ ") + core::amountText(owingAmount() - paid));
}

PaymentInputs PaymentScreen::inputs() const {
    PaymentInputs in;
    in.kind = kind();
    const auto panel = [this](const QString& name) {
        PaymentInputs::Panel p;
        const auto text = [&](const char* input) {
            // Each panel is asked for every field name, and one it does not have reads as empty.
            // This lets a single Panel type serve all six.
            const QLineEdit* e = m_tab.input(name, QString::fromLatin1(input));
            return e ? e->text() : QString();
        };
        p.ref = text("ref");
        p.accname = text("accname");
        p.cheq = text("cheq");
        p.bank = text("bank");
        p.branch = text("branch");
        p.card = text("card");
        p.cardHolder = text("cardHolder");
        p.expiry = text("expiry");
        p.authorisation = text("authorisation");
        p.acc = text("acc");
        p.bsb = text("bsb");
        p.expir = text("expir");
        p.reference = text("reference");
        return p;
    };
    in.cash = panel(QStringLiteral("cashType"));
    in.cheque = panel(QStringLiteral("chequeType"));
    in.credit = panel(QStringLiteral("creditType"));
    in.bankAc = panel(QStringLiteral("bankAcType"));
    in.bpay = panel(QStringLiteral("bpayType"));
    in.eft = panel(QStringLiteral("eftType"));
    in.note = widgets::memoText(m_tab.textArea);
    in.paid = m_tab.aPaid->text();
    in.outstanding = m_tab.outStanding->text();
    if (in.kind != PayKind::Blank) {
        in.payTypeLabel = widgets::comboLabel(m_tab.pTypeCmb);
        in.payTypeId = widgets::comboValue(m_tab.pTypeCmb);
    }
    in.customerId = shown() ? shown()->figures.customerId : QString();
    in.user = m_c.s.session.varUserNam;
    return in;
}

void PaymentScreen::save() {
    if (m_saving)
        return;
    // Inputs, job and date are taken once and copied into the callbacks, so both records of the
    // chain describe the same payment even if the screen changes meanwhile.
    const PaymentInputs in = inputs();
    const qint64 job = m_c.key.job.value;
    const QString today = core::current_Date1(m_c.s.clock);
    if (!m_c.online())
        return saveOnDevice(*this, m_c);
    if (!amountPass())
        return Q_EMIT saveEnded(false);
    // A failed attempt leaves its progress in place, and the next Save passes the same object on
    // instead of a fresh one.
    if (!m_progress)
        m_progress = std::make_shared<remote::Saves::PaymentProgress>();
    remote::ScreenKeys keys;
    keys.mainTab = QStringLiteral("Job Completion");
    keys.innerTab = QStringLiteral("Payment");
    keys.open = m_c.key;
    m_saving = true;
    m_c.s.tabPreloader.show();
    m_c.saves.savePayment(
        keys, [in] { return paymentRecord(in); },
        [in, job, today](const QString& paySeq) { return cashRecord(in, job, paySeq, today); },
        [this](const remote::Outcome& outcome) {
            m_saving = false;
            if (outcome.ok()) {
                // Dropped only on success, so the next payment starts a chain of its own. m_saving
                // is already false when saveEnded is emitted, so its receivers may save again.
                m_progress.reset();
                saved();
            }
            Q_EMIT saveEnded(outcome.ok());
        },
        m_progress);
}

bool PaymentScreen::amountPass() {
    if (editing::amountEntryOk(m_tab.aPaid->text()))
        return true;
    m_c.s.startEdit();
    m_c.s.message.ask(editing::invalidAmountText);
    return false;
}

editing::OfflineSave PaymentScreen::saveOffline(SqlliteMgr& db) {
    if (m_saving)
        return editing::OfflineSave::NotSaved;
    // Held is returned after the user has been told about the amount, whereas NotSaved above means
    // an online save is still running.
    if (!amountPass())
        return editing::OfflineSave::Held;
    dbLayer::Runner::require(
        db.payments().PaymentInsert(localPayment(inputs(), m_c.key.job.value, core::current_Date1(m_c.s.clock))));
    return editing::OfflineSave::Saved;
}

void PaymentScreen::savedOffline() {
    saved();
    m_c.showCompGrid();
}

// Unlike in inputs(), the two lookups are used without a test, so "card" and "expiry" have to stay
// in the creditType panel.
void PaymentScreen::saved() {
    // The card's number and expiry do not stay on the screen once they were sent.
    for (const char* name : {"card", "expiry"})
        m_tab.input(QStringLiteral("creditType"), QString::fromLatin1(name))->clear();
    Q_EMIT paymentSaved();
}

// Which record is pending depends on how far the chain got: once the payment is committed it is
// the cash record, before that the payment itself. Progress is dropped afterwards, since the
// revert needs it, and the reload then restores the tab from the invoice.
void PaymentScreen::cancel() {
    // A Save that stopped half-way leaves a new record pending on the server: it is dropped.
    if (m_progress && m_c.online())
        m_c.s.currentRecord().revert(m_progress->paymentCommitted ? QStringLiteral("cash") : QStringLiteral("Payment"),
                                     this, [](const remote::Outcome&) {});
    m_progress.reset();
    loadPaymentData();
}

} // namespace completion
