#pragma once

#include "completion/completioncontext.h"
#include "editing/recordscreen.h"
#include "signatures/signaturestore.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QRadioButton;

namespace remote {
class webService;
}
namespace signatures {
class SignaturePanel;
}
namespace widgets {
class Grid;
class RowsModel;
} // namespace widgets

namespace completion {

class JobCompletion;

// The Signature tab's controls: what was done on the job, and the customer's and the employee's pads,
// one shown at a time.
class SignatureTab : public QWidget {
    Q_OBJECT
public:
    explicit SignatureTab(QWidget* parent = nullptr);

    QRadioButton* cus_sig = nullptr;
    QRadioButton* emp_sig = nullptr;
    signatures::SignaturePanel* customer = nullptr; // pad "signature", name "nameTxt", Clear "clearSig_e"
    signatures::SignaturePanel* employee = nullptr; // pad "signature1", name "nameTxt_e", Clear "clearSig"
    widgets::RowsModel* timeRows = nullptr;
    widgets::RowsModel* partRows = nullptr;
    widgets::Grid* timeDG_c = nullptr;
    widgets::Grid* partDG_c = nullptr;
    QPlainTextEdit* workPTextArea_c = nullptr;

    void showCustomerSide(bool customerSide);
};

// What the two pads show of the job's stored signatures.
struct JobSignatures {
    signatures::StoredSignature customer;
    signatures::StoredSignature employee;
};
// The stored rows (type, signedby, signature) as the tab shows them; employeeName fills the employee's
// name where the rows leave it empty.
JobSignatures jobSignatures(const core::Rows& rows, const QString& employeeName);

// The Signature tab: loads the job's stored signatures and saves the changed pads.
class SignatureScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    SignatureScreen(SignatureTab& tab, CompletionContext& context, signatures::SignatureStore& store,
                    JobCompletion& completion, QObject* parent = nullptr);

    void open() override { loadSignature(); }
    void save() override;
    // Offline the changed pads are written at once; a pad without its signer's name holds the Save.
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    // What a stored pad leads to (its signal, the completion question) once the Save is kept.
    void savedOffline() override;
    void cancel() override { loadSignature(); }
    bool busy() const override { return m_pending > 0; }

    void loadSignature();
    // The time entries and part lines the Time and Parts tabs now hold for the open job.
    void showDone();
    void callSaveSignature();
    // The Complete tab's completion date of the open record, read when the customer's signature was
    // stored; none while that record's status has not been read.
    std::function<std::optional<QString>()> completedText;
    // Both pads' changed marks go, as the return from another completion tab's save asks.
    void clearMarks();

Q_SIGNALS:
    // The stored signatures of the open job are shown.
    void loaded();
    // A pad was stored.
    void signatureSaved(const QString& type);

private:
    void loadSignatureQuery(const core::Rows& rows);
    void formatjobsignlabel(const core::Rows& rows);
    void saveCustomer();
    void callSaveSignature1();
    // One pad's save ended; the tab's save ends with the last.
    void padDone(const core::Verdict& verdict);
    // Online at once; offline once the Save's transaction is kept, never for a Save undone.
    void whenKept(std::function<void()> then);

    SignatureTab& m_tab;
    CompletionContext& m_c;
    signatures::SignatureStore& m_store;
    JobCompletion& m_completion;
    QPointer<remote::webService> m_query;
    int m_pending = 0;
    bool m_onDevice = false; // the offline Save tells its own end
    bool m_allStored = true;
    QString m_refusal; // why the last pad not stored was refused, "" when none said
    QList<std::function<void()>> m_whenKept;
};

} // namespace completion
