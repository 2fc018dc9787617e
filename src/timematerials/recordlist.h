#pragma once

#include "core/layout.h"
#include "dbLayer/sqlite.h"
#include "editing/listrecordtab.h"
#include "editing/recordscreen.h"
#include "jobrecord/package.h"
#include "jobrecord/services.h"
#include "remote/saves.h"
#include "state/loginconfig.h"
#include "timematerials/layouts.h"

#include <functional>
#include <optional>

class QComboBox;

namespace editing {
class ListRecordTab;
}
namespace remote {
struct Outcome;
struct ReadBack;
} // namespace remote

namespace timematerials {

// What the Time and Parts tabs share: the open record's rows in a list beside one record's form, its
// layouts, the saves' answers, the equipment a record belongs to, and Delete.
class RecordList : public editing::RecordScreen, protected remote::RecordAnswers {
    Q_OBJECT
public:
    struct Options {
        QString table;  // the server's and the device's table: "Time", "SevDetl"
        QString tabKey; // "Time", "Parts"
        LayoutSource grid;
        LayoutSource compact;
        QStringList priceColumns; // left out of the layouts when prices are hidden
        jobrecord::JobPackage::Slot slot;
        core::Row (*listRow)(const core::Row&) = nullptr;   // a stored row as the list shows it
        QString state::LoginConfig::*deleteRight = nullptr; // the configuration's right to delete
        QString noDeleteText;
        core::Layout fallback = {}; // the grid's columns when no layout is configured
        QString deleteTable = {};   // the name a delete goes to, when it is not `table`'s
    };

    RecordList(editing::ListRecordTab& tab, jobrecord::Services& services, Options options, std::function<bool()> shown,
               QObject* parent = nullptr);
    ~RecordList() override;

    void setPackage(const jobrecord::JobPackage& package, const jobrecord::JobContext& job);
    // The record view's package of the open record: its slots are what this list reads, and the rows it
    // reads again are kept there, so every tab sees the same rows (the equipment added since the record
    // opened among them).
    void keepIn(std::function<const jobrecord::JobPackage&()> package,
                std::function<void(jobrecord::JobPackage::Slot, core::Rows)> replaceSlot);
    // The rows read again from the server or the device and kept in their slot, for the summary the
    // customer signs; the list shows them. The read runs unseen: the busy indicator belongs to the tab in
    // view, which may still be waiting for its own answer.
    void reread();
    // Before the customer signs: the rows are read again only when something besides this list's own
    // Saves changed them since they were read (a QuickTime leg written, say). An edit saved here is in
    // them already, and a job whose time and materials the server's list leaves out keeps its rows.
    void rereadWhenStale();
    // The job's own row was read again (its customer may have changed); new lines take its context.
    void setJobContext(const jobrecord::JobContext& job) { m_job = job; }
    // The tab was chosen: its list, read when the record or its rows changed.
    void open() override;
    // The header's Refresh: the grid's column layout is read again, with the rows, at the next opening.
    void forgetLayout();
    editing::DeleteCheck deleteCheck() const override;
    // The Yes of the delete question: the record it named.
    void removeRecord(const QString& key) override;
    bool adding() const { return m_adding; }
    // The offline Save, in the header's transaction: the screen's own checks and write.
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    // A kept offline Save moves the form: the new record opens, or the list behind the form shows the
    // new figures when the technician goes back to it.
    void savedOffline() override;
    void savedOfflineInPart(const QString& key) override;
    // An online Save's calls are out.
    bool busy() const override { return m_saving || m_removing || sendingParts(); }
    // The open record's rows as the tab holds them: its package's, read again after an add or a delete.
    const core::Rows& heldRows() const { return slotRows(m_options.slot); }
    const records::JobKey& heldFor() const { return m_package.key; }
    // The record on the form ("" before one opened).
    const QString& openSeq() const { return m_openSeq; }

Q_SIGNALS:
    void listed(); // the list shows its rows

protected:
    // Before the list is shown: the tab's own buttons and covers.
    virtual void prepare() {}
    // The rows read again from the server or the device, as after an add or a delete.
    virtual void requery() = 0;
    // The server's current record after a rule, an append or a calculation.
    virtual void refill(const remote::ReadBack& record) = 0;
    // The record as the form saved it, over its stored row: what an edited record's online Save shows in
    // the list.
    virtual core::Row savedRecord(core::Row stored) const = 0;

    // `endsBusy` false for an unseen read, which leaves the busy indicator as it is.
    void showRows(const core::Rows& stored, bool endsBusy = true);
    // The screen's offline checks and write of the form's record, through writeLocal().
    virtual editing::OfflineSave writeOffline() = 0;
    // save()'s offline branch, where the screen writes alone: the write and, once kept, its end.
    void saveLocally();
    // A check of an offline Save refused it: its message shows, and the edit stays open.
    editing::OfflineSave refuse(const QString& text);
    // Writes the form's record on the device: a new one under the table's next seq, else over the record
    // open. A write the device refuses is told with the device's words, and the edit stays.
    editing::OfflineSave writeLocal(const std::function<db::Status(qint64 seq)>& insert,
                                    const std::function<db::Status(qint64 seq)>& update);
    // The read requery() is asking for now runs unseen (a re-read): it neither shows nor hides the busy
    // indicator, and its answer must say so to showRows().
    bool unseen() const { return m_unseen; }
    // The list is about to show its package's rows as they came, every one of them.
    virtual void showingPackageRows() {}
    // A slot of the open record's package, as the record view holds it.
    const core::Rows& slotRows(jobrecord::JobPackage::Slot slot) const;
    // Rows read again for `key`: kept in their slot while that record is open; false when another opened.
    bool keepRows(const records::JobKey& key, jobrecord::JobPackage::Slot slot, const core::Rows& rows);
    void fetchLayout(bool compact, std::function<void(const core::Layout&)> then,
                     std::function<void()> unanswered = {});
    // The server's table moves to the row opened; a refusal is told and the edit stays.
    void seek(const QString& key);
    // The end of an online Save: an edited record's row takes what the form saved, in the list, the
    // compact list beside the form and the package, and the form stays; nothing is read again, so a
    // slow link waits no longer and a job whose time and materials the server's list leaves out keeps
    // its rows. An added record is found in the list read again and opens.
    void savedOnline(bool added, const remote::Outcome& outcome);
    // The end of a chain that read the current record back.
    void refilled(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record);
    // The same, telling whether the record read back is this list's, to fill the form.
    bool refilledRecord(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record);
    // A blank item, then the job's equipment items, the one of that seq chosen.
    void fillEquipment(QComboBox* combo, const QString& esiseq) const;
    // A new record that no earlier Save stored: the Save adds it.
    bool addingNew() const;
    remote::RowRef row() const { return row(m_options.table); }
    // The same row under the table name a write of it goes to: the server is given each text's table
    // as its own texts spell it.
    remote::RowRef row(const QString& table) const;
    remote::Saves& saves();
    // Saves the form through the server's current record: the tab is busy() until the save has ended,
    // so that the header takes no second Save, Add or Delete meanwhile.
    void saveRecord(const remote::ScreenKeys& keys, const remote::RowRef& row, remote::Saves::Fields fields,
                    remote::Saves::Finished done);
    // The Save waits for the calls ahead of it in the server's queue (a typed product's lookup) and then
    // goes on with `then`, told whether its turn came (not when the login was lost first): the tab is busy()
    // meanwhile too, so that nothing opens or adds another record over the one the Save is for.
    void afterQueue(std::function<void(bool turnCame)> then);
    // Reads the record into the form: from the device offline, where a record that cannot be read leaves
    // the form as it is; online with `query` from the server, under the tab's busy mark. An answer that
    // comes once `stillWanted` says no (another record opened, or Add) is dropped.
    void readRecord(const std::function<core::Rows(SqlliteMgr& db)>& fromDevice, const QString& query,
                    std::function<bool()> stillWanted, std::function<void(const core::Row& record)> load);
    SqlliteMgr* db() const;
    void userEdited();
    void ask(const QString& text);

    void showMessage(const QString& text) override;
    void keepEditing() override;
    void hideBusy() override;
    void lockPartProduct(bool) override {}
    void updateListRow(remote::ListRow) override {}
    void rowsChanged() override;
    void returnToGrid(remote::GridReturn how) override;
    void reloadJobHeader() override {}
    void rebuildJobList() override {}
    void showWorkPerformed(const QString&) override {}

    editing::ListRecordTab& m_tab;
    jobrecord::Services& m_s;
    Options m_options;
    std::function<bool()> m_shown;
    jobrecord::JobPackage m_package;
    jobrecord::JobContext m_job;
    QString m_openSeq;
    bool m_afterAdd = false;
    bool m_adding = false;
    bool m_loading = false;

private:
    bool m_saving = false;
    bool m_removing = false; // a Delete's call is out
    void fill();
    // After an add: the list read again, and the row whose key is new opens.
    void findAdded();
    // An edited record's Save went through: its row shows what the form saved.
    void showSaved(const QString& key);

    // The record view's package when it holds this record's; else this list's own copy.
    const jobrecord::JobPackage* sharedPackage() const;

    std::function<const jobrecord::JobPackage&()> m_recordPackage;
    std::function<void(jobrecord::JobPackage::Slot, core::Rows)> m_replaceSlot;
    std::optional<records::JobKey> m_filledFor;
    std::optional<core::Layout> m_gridLayout;
    bool m_layoutAsked = false; // the grid layout's request is out
    bool m_unseen = false;      // requery() is running for reread()
    remote::Saves* m_saves = nullptr;
};

// Every field of a list shown, in its order: the layout of a list that has none configured.
core::Layout allShown(const QList<editing::ListRecordTab::Field>& fields);
// A layout without the named columns, whatever caption they carry.
core::Layout withoutColumns(core::Layout layout, const QStringList& names);

} // namespace timematerials
