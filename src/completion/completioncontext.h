#pragma once

#include "completion/invoicestore.h"
#include "core/row.h"
#include "jobrecord/services.h"
#include "records/jobkey.h"

#include <functional>
#include <optional>

namespace editing {
class RecordScreen;
}
namespace remote {
class Saves;
}

namespace completion {

// What the Payment, Signature and Complete tabs share for the open record: the services of the login,
// the boxes they ask in, the open record and its rows, and the invoice last worked out for it.
struct CompletionContext {
    CompletionContext(jobrecord::Services& services, frame::ConfirmBox& confirmBox, frame::ConfirmBox& completionBox,
                      remote::Saves& recordSaves, InvoiceStore& invoiceStore)
        : s(services), confirm(confirmBox), completeBox(completionBox), saves(recordSaves), invoices(invoiceStore) {}

    jobrecord::Services& s;
    frame::ConfirmBox& confirm;     // confirm_main: the server's messages
    frame::ConfirmBox& completeBox; // confirm_complete: the completion's questions
    remote::Saves& saves;
    InvoiceStore& invoices;

    records::JobKey key;
    core::Rows timeRows; // the job's time entries and part lines as its package brought them
    core::Rows partRows;
    // The time entries and part lines as the Time and Parts tabs hold them now, with the rows added
    // since the package came; the package's where a tab holds none for this record.
    std::function<core::Rows()> heldTimeRows;
    std::function<core::Rows()> heldPartRows;
    core::Row jobRow;
    // What was last read of the open record: its status and completion date, and a job's invoice where it
    // shows; none until it is read, and none again once another record opens.
    std::optional<InvoiceState> invoice;

    // Back to the completion tabs after a save or a completion: the invoice loaded again, or with
    // automatic synchronisation the job list and a synchronisation.
    std::function<void()> showCompGrid;
    // The site note the Customer tab shows.
    std::function<QString()> siteNote;

    bool online() const;
    SqlliteMgr* db() const { return s.db ? s.db() : nullptr; }
    // The invoice belongs to the job alone; the configuration may hide it for every job too.
    bool invoiceHidden() const;
};

// A Save pressed on the device, as the header's dispatch runs it: the screen's writes in one
// transaction, then what follows a kept Save; a refusal leaves the edit open with the database's words.
void saveOnDevice(editing::RecordScreen& screen, CompletionContext& context);

} // namespace completion
