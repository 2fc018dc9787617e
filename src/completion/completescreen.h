#pragma once

#include "completion/completioncontext.h"
#include "core/callsout.h"
#include "editing/recordscreen.h"
#include "records/jobheader.h"

namespace completion {

class CompleteTab;
class JobCompletion;

// The Complete tab: the status, completion date and invoice of the open record, the invoice's edit
// panel with its save, and the Complete button.
class CompleteScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    CompleteScreen(CompleteTab& tab, CompletionContext& context, JobCompletion& completion, QObject* parent = nullptr);

    void open() override { loadComplete(); }
    // Writes the edit panel's amounts to the job.
    void save() override;
    // Offline the amounts go into the job row, marked for upload.
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    // Cancel closes the invoice panel and shows the invoice as it stood when the panel opened, so
    // nothing is read again.
    void cancel() override;
    bool refreshesAfterCancel() const override { return false; }
    bool busy() const override { return m_calls.any(); }

    void loadComplete();
    // Only the status and the completion date, where the invoice is hidden.
    void loadStatus();
    void EditComGridHandler();
    void closeEditCompleteGrid();
    void onChangeAmount();

    // The captions of the invoice rows when the server gave none.
    static const QStringList& defaultCaptions();

Q_SIGNALS:
    // An invoice of the open job was shown.
    void invoiceShown();
    // The status of the open record as read; the job's row of the package takes it.
    void statusShown(const QString& status);

private:
    void show(const InvoiceState& state);
    void bindInvoiceGrid(const Invoice& invoice);
    void quotedChanged(bool parts);
    void updateQuotedMark();
    QString quotedAmount(bool ticked, const QString& typed) const;
    // Every amount typed is a number; else the message shows and the edit stays open.
    bool amountsPass();
    records::JobInvoice invoiceFields() const;
    void saved();

    CompleteTab& m_tab;
    CompletionContext& m_c;
    JobCompletion& m_completion;
    std::optional<InvoiceState> m_beforeEdit; // the invoice shown when the edit panel opened
    core::CallsOut m_calls;
};

} // namespace completion
