#pragma once

#include "core/callsout.h"
#include "dbLayer/sqlite.h"
#include "editing/recordscreen.h"
#include "jobrecord/package.h"
#include "jobrecord/services.h"
#include "jobrecord/textstamp.h"
#include "remote/fields.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace timematerials {

class WorkPerformedPage;

// What the Work Performed tab needs of the rest of the open record.
struct WorkPerformedContext {
    std::function<bool()> shown; // the tab is the one on screen
    // Online: the fields written to the open job, stage or variation and committed; `done` is told
    // whether they were stored.
    std::function<void(std::function<remote::FieldList()>, std::function<void(bool)> done)> sendWork;
    std::function<void()> reloadJob; // offline, after the save: the job read again
    // The record view's package of the open record, which the tab shows when it is opened; a stored
    // Save writes the job row it saved back into it, so that the tab shown again shows what was saved.
    std::function<const jobrecord::JobPackage&()> package;
    std::function<void(const core::Rows&)> keepJobRow;
};

// The Work Performed tab: whether and when the work commenced, and what was done, with one stamp of
// date, time and user per edit and canned phrases.
class WorkPerformedScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    WorkPerformedScreen(WorkPerformedPage& page, jobrecord::Services& services, WorkPerformedContext context,
                        QObject* parent = nullptr);

    void setContext(WorkPerformedContext context) { m_c = std::move(context); }
    void setPackage(const jobrecord::JobPackage& package);
    void open() override { laodworkpDetails(); }
    void save() override;
    // The header's offline Save: written inside its transaction, so a refusal keeps the edit open
    // with the typed text.
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    void cancel() override { m_stamp.reset(); }
    bool busy() const override { return m_calls.any(); }

    void laodworkpDetails();
    void commencedChangeHandler();
    // A quick-time save on a job not yet commenced: ticked now, and saved.
    void commenceAndSave();
    // The work text as the server holds it after a save.
    void showWorkPerformed(const QString& text) override;
    // The save went through, but what the server now holds could not be read back.
    void workPerformedUnread() override;
    // An acceptance that sets the commence time: the tab shows it ticked at that time until another
    // job opens. Without a time the tab shows what the job row says.
    void presetCommenced(std::optional<QDateTime> when);

    // The fields the save writes.
    remote::FieldList fields() const;
    // The text was clicked or a phrase chosen since the last save.
    bool work() const { return m_work; }
    QString dateText() const;

private:
    // What the last save (or an acceptance) showed, kept across the reloads until another job opens.
    struct Memory {
        enum class State { None, Ticked, Unticked } state = State::None;
        QString date;
        int hour = 0;
        int minuteIndex = 0; // in the minute combo: a quarter, or the exact minute after the quarters
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void loadworkPerformedData(const core::Row& row);
    // The record view's package while it holds this record's; else the tab's own copy.
    const jobrecord::JobPackage& package() const;
    // An online Save's end: what it stored becomes the package's.
    void savedOnline(bool stored);
    // The job row with these of its values replaced, kept in the package.
    void keep(const remote::FieldList& values);
    void workPerformDD_timestamp();
    void workPerformDD(int index);
    void setTime(int hour, int minute);
    void remember();
    // A commence date typed in part or wrongly: the user is told, and the Save goes no further.
    bool dateRefused();
    // The save of a quick-time commence, outside the header's Save.
    void saveOffline();
    db::Status writeOffline(SqlliteMgr& db);
    void userEdited();

    WorkPerformedPage& m_page;
    jobrecord::Services& m_s;
    WorkPerformedContext m_c;
    jobrecord::JobPackage m_package;
    remote::FieldList m_sent; // what the online Save under way wrote
    std::optional<QDateTime> m_commencedTime;
    Memory m_memory;
    jobrecord::TextStamp m_stamp;
    bool m_work = false;
    bool m_loading = false;
    core::CallsOut m_calls;
};

} // namespace timematerials
