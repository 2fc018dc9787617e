#pragma once

#include "core/callsout.h"
#include "core/layout.h"
#include "editing/recordscreen.h"
#include "joblist/jobcentre.h"
#include "jobrecord/recordtabs.h"

#include <QPointer>

class SqlliteMgr;

#include <functional>

class QHBoxLayout;

namespace remote {
class Saves;
class webService;
} // namespace remote
namespace frame {
class HeaderBar;
}
namespace widgets {
class Grid;
class RowsModel;
} // namespace widgets

namespace joblist {

// What the all-assignments and all-tasks screens share: a compact list of the job centre's rows beside
// one record's form, the header of a list record, and the list row brought up to date after a save.
// The compact list holds the list's rows by their key, in the list's order.
class AllRecordsScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    struct Options {
        QString layoutFile;   // "Assignment.txt", "Task.txt"
        QString compactField; // the cell's field
        std::function<QString(const core::Row&, const core::Layout&)> cell;
        QString deleteTable; // the alias Delete removes a row of: "assignment", "Daily"
    };

    AllRecordsScreen(jobrecord::Services& services, ListScreens screens, JobCentre& centre, QWidget* screen,
                     Options options, std::function<QString()> storedConfiguration);

    widgets::Grid* smallGrid = nullptr;
    widgets::RowsModel* compactRows() const { return m_compact; }
    // The list row of the open record; null when the list has none.
    const core::Row* openRow() const;
    const QString& seq() const { return m_seq; }
    bool adding() const { return m_adding; }

    // The record buttons of an assignment or a task being viewed on its screen.
    static void recordButtons(frame::HeaderBar& header);

    // Delete: on the list the row chosen in its grid, on an open record that record; the question is
    // always asked, and with no row chosen a Yes removes nothing.
    editing::DeleteCheck deleteCheck() const override;
    // The row leaves the server or the device, then the list is read again; a refusal shows its words.
    void removeRecord(const QString& seq) override;
    // The record's save is out: Add, Delete and the tabs wait for its answers, which move the screen.
    bool busy() const override { return m_calls.any(); }

Q_SIGNALS:
    // The open record's values are on the form.
    void recordLoaded(const QString& seq);

protected:
    // Shows the screen for the list's row of that Seq (or for a new record when adding).
    void showFor(const QString& seq);
    // The form's place, beside the compact list.
    QHBoxLayout* body() const { return m_body; }
    // Brings the open record's list row up to date and rebuilds the compact list.
    void updateListRow(const std::function<void(core::Row&)>& change);
    // The compact list's record was chosen; `before` is the Seq of the record it leaves.
    virtual void chosen(const core::Row& listRow, const QString& before) = 0;
    // Online the server's record is put on the row first; a refusal shows its words and `refused` takes
    // the user back. Offline `then` runs at once. An answer for a record no longer open is dropped.
    void seekOpen(const remote::RowRef& row, std::function<void()> then, std::function<void()> refused);
    // A refused choice: the record left stays open and the compact list shows it again.
    void stayOn(const QString& seq, const records::JobKey& key);
    // Loads the open record into the form (m_seq).
    virtual void loadRecord() = 0;
    // Reads the open record (online by the statement, offline by `local`) and hands its row to `show`;
    // an answer for a record no longer open is dropped.
    void readRecord(const QString& sql, std::function<core::Rows(SqlliteMgr&)> local,
                    std::function<void(const core::Row&)> show);
    // A save went through: a new record sends the user back to the refreshed list, a changed one
    // updates its list row. Online the save's end is told (saveEnded).
    void finishSave(bool isNew, bool ok, const std::function<void()>& refreshListRow);
    // A new record: the screen without a record, and online the server's new record of the table,
    // whose defaults go to `refill`.
    void beginAdd(const QString& table, std::function<void(const core::Row&)> refill);
    // Cancel: a new record is dropped (online reverted) and the list comes back; a changed one is read
    // again.
    void cancelRecord(const QString& table);
    // An offline Save that its check refused: the message shows and the edit stays open.
    editing::OfflineSave refuse(const QString& text);
    // Offline a new record is the technician's who adds it, as the server's new record is online, and a
    // Save must leave it someone's: with no employee chosen it is refused, since nobody's list would
    // show it.
    QString newRecordsEmployee() const;
    bool employeeMissing(const QString& employee);
    remote::Saves& saves();
    remote::ScreenKeys keys(remote::Module module) const;

    jobrecord::Services& m_s;
    ListScreens m_screens;
    JobCentre& m_centre;
    QWidget* m_screen;
    QString m_seq;
    records::JobKey m_key; // the open record's job, stage and variation keys
    bool m_adding = false;
    bool m_savedNew = false; // the offline save made a new record
    quint64 m_generation = 0;
    jobrecord::TabAnswers m_answers;
    core::CallsOut m_calls;

private:
    void rebuild();
    void followOnList();
    void selectOpenRow();
    void hideListHeader();

    Options m_options;
    std::function<QString()> m_storedConfiguration;
    widgets::RowsModel* m_compact = nullptr;
    QHBoxLayout* m_body = nullptr;
    core::Layout m_layout;
    bool m_layoutRead = false;
    bool m_quiet = false;
    QPointer<remote::webService> m_recordCall;
    remote::Saves* m_saves = nullptr;
};

} // namespace joblist
