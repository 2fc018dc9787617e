#pragma once

#include "completion/completioncontext.h"
#include "jobrecord/package.h"
#include "remote/saves.h"

#include <QObject>

#include <memory>

class QLabel;

namespace frame {
class ConfirmDispatch;
}
namespace jobrecord {
class JobFrame;
}
namespace platform {
class Camera;
class FilePicker;
class LinkOpener;
} // namespace platform
namespace signatures {
class SignatureStore;
}

namespace completion {

class CompleteScreen;
class CompleteTab;
class DocumentStore;
class DocumentsScreen;
class DocumentsTab;
class HraScreen;
class HraTab;
class JobCompletion;
class PaymentScreen;
class PaymentTab;
class SignatureScreen;
class SignatureTab;

// The Job Completion tabs (Payment, Signature, Complete), the Documents tab and the HRA tab of the open
// record, hung in its frame: built once per login, told of every record that opens.
class CompletionTabs : public QObject, private remote::RecordAnswers {
    Q_OBJECT
public:
    struct Boxes {
        frame::ConfirmBox& confirm;     // confirm_main
        frame::ConfirmBox& completeBox; // confirm_complete
        frame::ConfirmDispatch* dispatch = nullptr;
    };
    struct Devices {
        platform::Camera* camera = nullptr;
        platform::FilePicker* picker = nullptr;
        platform::LinkOpener* opener = nullptr;
        QString documentsFolder;
    };

    CompletionTabs(jobrecord::JobFrame& frame, jobrecord::Services& services, Boxes boxes, Devices devices,
                   QObject* parent = nullptr);
    ~CompletionTabs() override;

    // A record opened, or its package arrived again: the tabs now belong to it.
    void setRecord(const jobrecord::JobPackage& package);
    // The open record's own row was read again (after a save of its header or its work): the summary
    // the customer signs shows it.
    void setJobRow(const core::Row& row);
    // Back to the completion tabs after a save or a completion on them.
    void ShowCompGrid();
    // Hides the Payment tab and notes the cover where the invoice is not for this record.
    void HideInvoiceDetails();

    CompletionContext& context() { return *m_context; }
    PaymentScreen& payment() { return *m_payment; }
    SignatureScreen& signature() { return *m_signature; }
    CompleteScreen& complete() { return *m_complete; }
    JobCompletion& completion() { return *m_completion; }
    DocumentsScreen& documents() { return *m_documents; }
    HraScreen& hra() { return *m_hra; }
    PaymentTab& paymentTab() { return *m_paymentTab; }
    SignatureTab& signatureTab() { return *m_signatureTab; }
    CompleteTab& completeTab() { return *m_completeTab; }
    HraTab& hraTab() { return *m_hraTab; }
    DocumentsTab& documentsTab() { return *m_documentsTab; }

Q_SIGNALS:
    // A save or a completion ended with automatic synchronisation on: back to the list, and synchronise.
    void syncWanted();

private:
    // The rows a Time or Parts tab holds for the open record, as the Signature tab lists them.
    core::Rows heldRows(const QString& tab, const core::Rows& fromPackage,
                        core::Rows (*shown)(const core::Rows&)) const;
    void showMessage(const QString& text) override;
    void keepEditing() override;
    void hideBusy() override;
    void lockPartProduct(bool) override {}
    void updateListRow(remote::ListRow) override {}
    void rowsChanged() override {}
    void returnToGrid(remote::GridReturn) override { ShowCompGrid(); }
    void reloadJobHeader() override {}
    void rebuildJobList() override {}
    void showWorkPerformed(const QString&) override {}

    jobrecord::JobFrame& m_frame;
    jobrecord::Services& m_s;
    Boxes m_boxes;
    InvoiceStore* m_invoices = nullptr;
    remote::Saves* m_saves = nullptr;
    signatures::SignatureStore* m_signatureStore = nullptr;
    DocumentStore* m_documentStore = nullptr;
    std::unique_ptr<CompletionContext> m_context;
    PaymentTab* m_paymentTab = nullptr;
    SignatureTab* m_signatureTab = nullptr;
    CompleteTab* m_completeTab = nullptr;
    DocumentsTab* m_documentsTab = nullptr;
    HraTab* m_hraTab = nullptr;
    JobCompletion* m_completion = nullptr;
    PaymentScreen* m_payment = nullptr;
    SignatureScreen* m_signature = nullptr;
    CompleteScreen* m_complete = nullptr;
    DocumentsScreen* m_documents = nullptr;
    HraScreen* m_hra = nullptr;
};

} // namespace completion
