#pragma once

#include "completion/completioncontext.h"
#include "completion/paymentrecord.h"
#include "editing/recordscreen.h"
#include "remote/saves.h"

#include <memory>

namespace completion {

class PaymentTab;

// The Payment tab: records one payment taken for the open job. Online a payment record and its receipt
// are made on the server; offline one payment row is written on the device.
class PaymentScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    PaymentScreen(PaymentTab& tab, CompletionContext& context, QObject* parent = nullptr);

    void open() override { loadPaymentData(); }
    void save() override;
    // Offline one payment row is written, and the completion tabs show the new amount owing.
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    void cancel() override;

    void loadPaymentData();
    void paymentTypeHandler();
    void changeQwningAmount();
    // The inputs as they stand, for the save.
    PaymentInputs inputs() const;

    // A save is under way (online the chain has not ended).
    bool saving() const { return m_saving; }
    bool busy() const override { return m_saving; }

Q_SIGNALS:
    // A payment was stored (online both records, offline the row).
    void paymentSaved();

private:
    // The amount paid is a number; else the message shows and the edit stays open.
    bool amountPass();
    void fill(const InvoiceState& state);
    // The invoice the tab shows, while it is the open record's.
    const InvoiceState* shown() const;
    void paymentAllDataload();
    PayKind kind() const;
    double owingAmount() const;
    void saved();

    PaymentTab& m_tab;
    CompletionContext& m_c;
    InvoiceStore* m_invoices = nullptr; // the tab's own reader
    std::optional<InvoiceState> m_invoice;
    bool m_saving = false;
    // How far the last online Save of this record got; a new record or Cancel starts afresh.
    std::shared_ptr<remote::Saves::PaymentProgress> m_progress;
    records::JobKey m_progressKey;
};

} // namespace completion
