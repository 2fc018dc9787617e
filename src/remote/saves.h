#pragma once

#include "records/jobkey.h"
#include "remote/currentrecord.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace remote {

// The module chosen in the header, by its index.
enum class Module { Jobs = 0, Assignments = 1, Tasks = 2, Quotes = 3 };

// What a save's commit and its answer depend on, as the screen stands when Save is pressed.
struct ScreenKeys {
    Module module = Module::Jobs;
    QString mainTab;          // "Job", "Job Details", "Job Completion"
    QString innerTab;         // the open tab: "Customer", "Job", "Time", "Parts", "Work Performed", ...
    QString allasSTab;        // the all-assignments page: "One" the record, "Two" its checklist
    records::JobKey open;     // the open job, stage and variation
    qlonglong taskJob = 0;    // the job chosen on the task form (Tasks module)
    qlonglong itemSeq = 0;    // the open equipment item's sequence, for an add on a job's tab
    bool manualBill = false;  // the user has typed a time entry's bill hours since the last calculation
    bool workTouched = false; // the user has clicked into the work-performed text since its last reload
    bool jobShown = false;    // the header shows a job number
    // A record screen of a job is open, not the all-assignments or all-tasks screen.
    bool jobTabs() const { return module == Module::Jobs || module == Module::Quotes; }
};

// How the server commits a record after its fields were written.
struct Commit {
    enum class Kind {
        InUpdate,    // the field write commits it (commit flag true); nothing follows
        TableUpdate, // QOR_TableUpdate with "ADD" or "EDIT" and its twelve parameters
        SaveJob,     // QOR_SaveJob: the job row, "" as the number for a new job
        SaveTime,    // QOR_SaveTime: a time entry
    };
    Kind kind = Kind::TableUpdate;
    QString table;
    bool add = false;
    qlonglong job = 0;
    qlonglong itemSeq = 0;
    bool manualBill = false;

    // The commit of a new record: in the Tasks module with the task's job; a new job from its Customer
    // or Job tab with QOR_SaveJob; a time entry with QOR_SaveTime; an all-assignment in its field write;
    // anything else with QOR_TableUpdate "ADD" and the open equipment item. In the Assignments and Tasks
    // modules the module alone decides.
    static Commit forAdd(const ScreenKeys& keys, const QString& saveTable);
    // The commit of an existing record: the job's Customer and Job tabs with QOR_SaveJob in the Jobs
    // module; a time entry with QOR_SaveTime; Work Performed with QOR_SaveJob for the job and
    // QOR_TableUpdate "EDIT" on the variation, else the stage, that is open; the Complete tab's invoice
    // fields, which belong to the job, with QOR_SaveJob; else QOR_TableUpdate "EDIT".
    static Commit forEdit(const ScreenKeys& keys, const QString& saveTable);

    QString operation() const;
    QVariantList parameter() const;
};

// How a tab goes back to its grid after a save.
enum class GridReturn {
    Added,     // a new record was committed: the rows are queried again and the new one opened
    Committed, // an edit of the Complete tab was committed
};

// The lists a committed edit updates.
enum class ListRow {
    Job,        // the open job's row in the job lists
    Assignment, // the all-assignments list
    Task,       // the all-tasks list
};

// What the record screens do with the answers of a save. They implement it; this layer decides when.
class RecordAnswers {
public:
    virtual ~RecordAnswers() = default;
    // The confirmation box with the text, which may be empty after a refusal.
    virtual void showMessage(const QString& text) = 0;
    // The save did not go through: edit mode with Save and Cancel, the typed values kept.
    virtual void keepEditing() = 0;
    virtual void hideBusy() = 0;
    // The part form's product: not selectable and its search closed once a field write was accepted,
    // open again after a refused commit or a commit message.
    virtual void lockPartProduct(bool locked) = 0;
    // A committed edit updates a row of the lists (on the Parts tab the compact list is reachable again).
    virtual void updateListRow(ListRow row) = 0;
    // The rows of the job's tabs are to be queried again, not taken from the loaded job package.
    virtual void rowsChanged() = 0;
    // Back from the record form to its tab's grid, the job list or the completion view; after an add
    // the rows have changed as well.
    virtual void returnToGrid(GridReturn how) = 0;
    // The job's header row read again (the open variation, stage and job).
    virtual void reloadJobHeader() = 0;
    // The job centre list built again.
    virtual void rebuildJobList() = 0;
    // The work-performed text of the open record as the server now holds it.
    virtual void showWorkPerformed(const QString& text) = 0;
    // The work-performed text was saved, but the server's error came back in place of the text it now holds.
    virtual void workPerformedUnread() {}
};

// The two parts of a job header's save: fields of the job row itself, and fields of the record that is
// open (the job, or its stage or variation).
struct JobHeaderFields {
    FieldList jobLevel;
    FieldList header;
};

// The online saves: the fields of the record shown are written and committed through the one queue,
// and the answers go to the screens. Fields are built when the save's turn comes, after any rule or
// lookup started before it has read its record back.
class Saves : public QObject {
    Q_OBJECT
public:
    using Fields = std::function<FieldList()>;
    using Finished = std::function<void(const Outcome&)>;

    Saves(CurrentRecord& record, RecordAnswers& answers, QObject* parent = nullptr);

    // A record's Save: its fields written to the row shown (XMLS_UpdFields, commit flag `commitInWrite`)
    // and committed as the keys say: forAdd for a new record, forEdit for an existing one. An
    // all-assignment is committed by its write alone.
    void save(const ScreenKeys& keys, const RowRef& row, Fields fields, bool commitInWrite = false, Finished done = {});
    // The Work Performed tab: written with XMLS_UpdFields_work to "servcard" with the open stage,
    // variation and job, which the server opens itself, then committed as forEdit says.
    void saveWork(const ScreenKeys& keys, Fields fields, Finished done = {});
    // The job header of the Customer and Job tabs. With only the job open, both parts go to the job in
    // one write and are committed. With a stage or variation open, the header part is written to it with
    // commit; then, when there is a job-level part, it is written to the job and committed.
    void saveJobHeader(const ScreenKeys& keys, std::function<JobHeaderFields()> fields, Finished done = {});
    // How far a payment got: a Save after a refusal or a failed call goes on from there, so that a
    // payment the server took is not made twice and its receipt carries the same sequence.
    struct PaymentProgress {
        bool paymentCommitted = false;
        std::optional<QString> paySeq;
        QString appendedSeq;              // the key read right after the payment's append
        std::optional<qlonglong> cashSeq; // the receipt's key, once it was found stored
    };
    // A payment: the payment record appended, written and added; its sequence read back; the cash record
    // appended, written with it and added. With a progress, a payment it records as stored is not added
    // again: its row is written as an edit, with the fields as they are now, and its receipt follows. A
    // receipt the server holds though its answer was lost is written as an edit of its row in the same way.
    void savePayment(const ScreenKeys& keys, Fields payment, std::function<FieldList(const QString& paySeq)> cash,
                     Finished done = {}, std::shared_ptr<PaymentProgress> progress = nullptr);
    // Reads the work-performed text again when the user touched it and a job is shown; else hides the
    // busy indicator.
    void reloadWork(const ScreenKeys& keys);
    // While the answers of a save are told: the keys of the screen as it stood when Save was pressed,
    // so that they reach the screen that saved, whatever is shown now.
    const ScreenKeys* answering() const { return m_answering ? &*m_answering : nullptr; }

private:
    // The commit in the chain: "true" goes on with `then`, anything else ends the chain as refused.
    void commitStep(Chain& chain, const Commit& commit, std::function<void()> then);
    // The end of a save chain, told to the screens by what it committed last.
    Finished ending(const ScreenKeys& keys, std::shared_ptr<Commit> last, Finished done);
    void ended(const ScreenKeys& keys, const Outcome& outcome, const Commit& commit);
    void committed(const ScreenKeys& keys, const Commit& commit);
    // Tells the answers of the save of `keys`.
    void answer(const ScreenKeys& keys, const std::function<void()>& tell);

    CurrentRecord& m_record;
    RecordAnswers& m_answers;
    QPointer<webService> m_workRead;
    std::optional<ScreenKeys> m_answering;
};

} // namespace remote
