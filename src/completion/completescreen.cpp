/*
 * Shows the open job's status, completion date and invoice, and lets the user edit the invoice
 * amounts in a panel. A load clears the invoice state held in the shared context, asks for the
 * job's own and passes the reply to show(), which stores it there and fills the grid and fields.
 * Typing previews totals from the fields alone, while unticking a quote has the invoice worked out
 * again and shown. Opening the panel takes the snapshot that cancel() puts back. Both ways of
 * saving check the amounts before anything is written.
 */
#include "completion/completescreen.h"

#include "completion/completetab.h"
#include "completion/jobcompletion.h"
#include "core/amounts.h"
#include "core/dates.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/checks.h"
#include "frame/boxes.h"
#include "remote/recordqueue.h"
#include "remote/saves.h"
#include "state/session.h"
#include "widgets/grid.h"
#include "widgets/linelabel.h"
#include "widgets/rowsmodel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace completion {

namespace {

// Blank or unreadable text counts as 0, so the preview can be worked out while an amount is half
// typed.
double amountOf(const QLineEdit* field) {
    return field->text().toDouble();
}

QString dollars(double value) {
    return QStringLiteral("$") + core::amountText(value);
}

// The minimum charge as the job row holds it: a flag, or a number where the server keeps one.
bool minimumCharge(const QString& value) {
    return state::on(value) || value.toDouble() != 0;
}

} // namespace

CompleteScreen::CompleteScreen(CompleteTab& tab, CompletionContext& context, JobCompletion& completion, QObject* parent)
    : editing::RecordScreen(parent), m_tab(tab), m_c(context), m_completion(completion) {
    connect(m_tab.jComplete, &QPushButton::clicked, &m_completion, &JobCompletion::completedSignaturepopup);
    connect(m_tab.eidtCom, &QPushButton::clicked, this, &CompleteScreen::EditComGridHandler);
    connect(m_tab.editCClose, &QPushButton::clicked, this, &CompleteScreen::closeEditCompleteGrid);
    // textEdited fires for the user's typing and not for setText, so filling these fields from an
    // invoice neither starts an edit nor replaces the invoice's totals with the preview. The boxes
    // below use clicked for the same reason.
    for (QLineEdit* e : {m_tab.partt, m_tab.labourt, m_tab.service, m_tab.delivery})
        connect(e, &QLineEdit::textEdited, this, [this] {
            m_c.s.startEdit();
            onChangeAmount();
        });
    connect(m_tab.partCheck, &QCheckBox::clicked, this, [this] { quotedChanged(true); });
    connect(m_tab.labour, &QCheckBox::clicked, this, [this] { quotedChanged(false); });
    connect(m_tab.mcharge, &QCheckBox::clicked, this, [this] { m_c.s.startEdit(); });
}

const QStringList& CompleteScreen::defaultCaptions() {
    // bindInvoiceGrid pairs captions with the invoice's texts by position, so this order has to
    // match that of Invoice::texts(). The list is translated once, at the first call.
    static const QStringList captions = {tr("Parts Total"), tr("Labour Hours"), tr("Labour Total"), tr("Service Fee"),
                                         tr("Delivery"),    tr("Sub Total"),    tr("Tax"),          tr("Total"),
                                         tr("Paid"),        tr("Owing")};
    return captions;
}

void CompleteScreen::loadComplete() {
    m_tab.invoiceRows->setRows({});
    // With the old state gone, nothing can edit or preview against the previous job's invoice
    // while the read is under way.
    m_c.invoice.reset();
    m_c.s.nonGridButtons();
    const records::JobKey key = m_c.key;
    // The key is captured by value: a reply that comes after another job was opened no longer
    // matches the context's key and is dropped.
    m_c.invoices.load(key, m_c.s.tabPreloader.holdUntil([this, key](const InvoiceState& state) {
        if (key == m_c.key)
            show(state);
    }));
}

// Unlike loadComplete, this leaves the invoice rows and the header buttons alone. The reply takes
// the same path through show(), which skips the invoice part when the state carries none.
void CompleteScreen::loadStatus() {
    m_c.invoice.reset();
    const records::JobKey key = m_c.key;
    m_c.invoices.loadStatus(key, m_c.s.tabPreloader.holdUntil([this, key](const InvoiceState& state) {
        if (key == m_c.key)
            show(state);
    }));
}

void CompleteScreen::show(const InvoiceState& state) {
    m_tab.jStatus->setLine(state.status);
    Q_EMIT statusShown(state.status);
    m_tab.completed->setText(core::jobDateFormat(state.completedAt));
    // Stored before invoiceShown goes out, so that a slot reading the context finds the new state.
    m_c.invoice = state;
    if (state.invoice) {
        m_tab.mcharge->setChecked(minimumCharge(state.row.value(u"mincharge")));
        bindInvoiceGrid(*state.invoice);
        Q_EMIT invoiceShown();
    }
}

void CompleteScreen::bindInvoiceGrid(const Invoice& invoice) {
    QStringList captions = m_c.s.session.captions.captions(state::CaptionSets::Complete);
    if (captions.isEmpty())
        captions = defaultCaptions();
    const QStringList values = invoice.texts();
    const auto columns =
        std::make_shared<const QStringList>(QStringList{QStringLiteral("dataType"), QStringLiteral("Value")});
    core::Rows rows;
    // The shorter list ends the loop: 12 captions with 10 values give 10 rows. Labour hours are
    // the one value that is not money and gets no dollar sign.
    for (int i = 0; i < captions.size() && i < values.size(); ++i) {
        core::Row row(columns);
        row.appendValue(captions[i]);
        row.appendValue(i == Invoice::LabourHours ? values[i] : QStringLiteral("$") + values[i]);
        rows.append(row);
    }
    m_tab.invoiceRows->setRows(rows);
    m_tab.completeText->fitColumns();
    // The fields take the bare texts, because amountOf would read a text starting with a dollar
    // sign as 0. The indexes are fixed, so texts() has to reach every one used here, however many
    // captions there are.
    m_tab.partt->setText(values[Invoice::Parts]);
    m_tab.labourt->setText(values[Invoice::Labour]);
    m_tab.service->setText(values[Invoice::ServiceFee]);
    m_tab.delivery->setText(values[Invoice::Delivery]);
    m_tab.gst->setText(values[Invoice::Tax]);
    m_tab.totaljob->setText(values[Invoice::Total]);
    m_tab.paid->setText(values[Invoice::Paid]);
    m_tab.amtowning->setText(values[Invoice::Owing]);
}

void CompleteScreen::EditComGridHandler() {
    // Taken before anything in the panel can change, since a recalculation replaces the context's
    // invoice through show().
    m_beforeEdit = m_c.invoice;
    m_c.s.startEdit();
    // A quoted figure of 0 means there is no quote; any other value ticks the box and switches the
    // caption.
    const bool partsQuoted = m_c.invoice && m_c.invoice->figures.quotedParts != 0;
    const bool labourQuoted = m_c.invoice && m_c.invoice->figures.quotedLabour != 0;
    m_tab.partCheck->setChecked(partsQuoted);
    m_tab.labour->setChecked(labourQuoted);
    m_tab.parts->setText(partsQuoted ? tr("Quoted Parts total") : tr("Parts total"));
    m_tab.labrs->setText(labourQuoted ? tr("Quoted Labour Total") : tr("Labour Total"));
    m_tab.setQuotedOpen(m_tab.partt, partsQuoted);
    m_tab.setQuotedOpen(m_tab.labourt, labourQuoted);
    updateQuotedMark();
    m_tab.EdictGridC->show();
    // Refilling the fields drops amounts that were typed but not saved when the panel was last
    // open.
    if (m_c.invoice && m_c.invoice->invoice)
        bindInvoiceGrid(*m_c.invoice->invoice);
}

void CompleteScreen::closeEditCompleteGrid() {
    m_c.s.nonGridButtons();
    m_tab.EdictGridC->hide();
    m_beforeEdit.reset();
}

void CompleteScreen::cancel() {
    // Unticking a quote works the invoice out again on the screen; the cancelled edit takes that back.
    if (const std::optional<InvoiceState> before = std::exchange(m_beforeEdit, std::nullopt))
        show(*before);
    closeEditCompleteGrid();
}

void CompleteScreen::onChangeAmount() {
    // The panel's preview charges a flat 10 %, whatever the job's own rate.
    const double sum =
        amountOf(m_tab.labourt) + amountOf(m_tab.partt) + amountOf(m_tab.delivery) + amountOf(m_tab.service);
    const double tax = sum * 10 / 100;
    const double total = sum + tax;
    // Paid comes from the invoice held, or is 0 without one. With parts 100, labour 50, delivery
    // 10 and service 40 the sum is 200, tax 20 and total 220; with 70 paid, 150 is owing.
    const double paid = m_c.invoice && m_c.invoice->invoice ? m_c.invoice->invoice->values[Invoice::Paid] : 0;
    m_tab.gst->setText(dollars(tax));
    m_tab.totaljob->setText(dollars(total));
    m_tab.amtowning->setText(dollars(total - paid));
}

// Ticking empties the amount for a quote to be typed. Unticking removes that quote and asks for
// the invoice again, so that the field gets the worked-out total back.
void CompleteScreen::quotedChanged(bool parts) {
    m_c.s.startEdit();
    QCheckBox* box = parts ? m_tab.partCheck : m_tab.labour;
    QLabel* caption = parts ? m_tab.parts : m_tab.labrs;
    QLineEdit* amount = parts ? m_tab.partt : m_tab.labourt;
    if (box->isChecked()) {
        caption->setText(parts ? tr("Quoted Parts total") : tr("Quoted Labour Total"));
        amount->clear();
        m_tab.setQuotedOpen(amount, true);
    } else {
        caption->setText(parts ? tr("Parts total") : tr("Labour Total"));
        m_tab.setQuotedOpen(amount, false);
        if (m_c.invoice && m_c.invoice->invoice) {
            // The quote is zeroed in a copy, and the other quote keeps its figure. The context's
            // invoice changes only when the answer reaches show().
            InvoiceState again = *m_c.invoice;
            (parts ? again.figures.quotedParts : again.figures.quotedLabour) = 0;
            const records::JobKey key = m_c.key;
            m_c.invoices.recalculate(again, m_c.s.tabPreloader.holdUntil([this, key](const InvoiceState& state) {
                if (key == m_c.key)
                    show(state);
            }));
        }
    }
    updateQuotedMark();
}

void CompleteScreen::updateQuotedMark() {
    m_tab.quoted->setVisible(m_tab.partCheck->isChecked() || m_tab.labour->isChecked());
}

// Without a quote the field holds the worked-out total. Sending that would turn it into a quote,
// so an unticked box sends 0, which the panel reads as not quoted when it opens.
QString CompleteScreen::quotedAmount(bool ticked, const QString& typed) const {
    return ticked ? core::numberText(typed.toDouble()) : QStringLiteral("0");
}

bool CompleteScreen::amountsPass() {
    // An unticked amount is not sent, so it is passed to the check as empty text instead of what
    // its field shows.
    const auto typed = [](const QCheckBox* box, const QLineEdit* amount) {
        return box->isChecked() ? amount->text() : QString();
    };
    if (editing::amountsPass({m_tab.delivery->text(), m_tab.service->text(), typed(m_tab.labour, m_tab.labourt),
                              typed(m_tab.partCheck, m_tab.partt)}))
        return true;
    m_c.s.startEdit();
    m_c.s.message.ask(editing::invalidAmountText);
    return false;
}

void CompleteScreen::save() {
    if (!m_c.online())
        return saveOnDevice(*this, m_c);
    if (!amountsPass())
        return Q_EMIT saveEnded(false);
    // Read once, before the call, and captured by value below, so the fields sent are those that
    // passed the check even if the screen changes meanwhile.
    const records::JobInvoice invoice = invoiceFields();
    const records::JobKey key = m_c.key;
    remote::ScreenKeys keys;
    keys.mainTab = QStringLiteral("Job Completion");
    keys.innerTab = QStringLiteral("Complete");
    keys.open = key;
    m_c.s.tabPreloader.show();
    m_c.saves.save(
        keys, remote::RowRef::existing(QStringLiteral("servcard"), QStringLiteral("servcardid"), key.job.value),
        [invoice] {
            return remote::FieldList{{QStringLiteral("Delivery"), invoice.delivery},
                                     {QStringLiteral("Qlabour"), invoice.quotedLabour},
                                     {QStringLiteral("Qparts"), invoice.quotedParts},
                                     {QStringLiteral("MinCharge"), invoice.minCharge},
                                     {QStringLiteral("ServiceFee"), invoice.serviceFee}};
        },
        false, m_calls.track([this](const remote::Outcome& outcome) { Q_EMIT saveEnded(outcome.ok()); }));
}

records::JobInvoice CompleteScreen::invoiceFields() const {
    // Filled by position, so the order has to follow the members of JobInvoice. The online save
    // names the fields it sends and leaves out the constant 0; the offline save passes the whole
    // structure.
    return {m_tab.delivery->text(),
            quotedAmount(m_tab.labour->isChecked(), m_tab.labourt->text()),
            quotedAmount(m_tab.partCheck->isChecked(), m_tab.partt->text()),
            m_tab.service->text(),
            QStringLiteral("0"),
            m_tab.mcharge->isChecked() ? QStringLiteral("true") : QStringLiteral("false")};
}

editing::OfflineSave CompleteScreen::saveOffline(SqlliteMgr& db) {
    // Held means nothing was written: amountsPass has already shown the message and returned to
    // the edit.
    if (!amountsPass())
        return editing::OfflineSave::Held;
    dbLayer::Runner::require(db.jobs().ServCardUpdateInvoice(m_c.key.job, invoiceFields()));
    return editing::OfflineSave::Saved;
}

void CompleteScreen::savedOffline() {
    m_c.s.tabPreloader.hide();
    m_c.showCompGrid();
}

} // namespace completion
