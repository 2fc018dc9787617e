#pragma once

#include "checklists/checklistmodel.h"
#include "core/row.h"
#include "core/verdict.h"
#include "records/jobkey.h"

#include <QObject>

#include <functional>

class SqlliteMgr;

namespace remote {
class Session;
}
namespace state {
class CodeLists;
}

namespace checklists {

// Whose checklist a screen shows: the job, stage or variation, and for an assignment's or an
// equipment item's checklist that record's seq (with the stage and variation the record belongs to).
struct Target {
    Use use = Use::Job;
    records::JobKey key;
    qint64 assignment = 0;
    qint64 equipment = 0;

    bool operator==(const Target&) const = default;
};

// The questions of a target as they were read.
struct Loaded {
    core::Rows rows;
    // The job has checklists of this kind at all: online an equipment item or an assignment shows its
    // (maybe empty) list when any record of the job has one; offline only when it has rows itself.
    bool anyChecklist = false;
};

inline const QString incompleteText = QStringLiteral("Please fill all the answers of OH&S Questions");
inline const QString saveFailedText = QStringLiteral("An error has occured");

// The verdict on a save of the answers. A call that gave up has no message, the message box having
// said why, and its answers wait for Save again; a lost login has neither, as the record is opened afresh.
struct SaveVerdict : core::Verdict {
    bool unanswered = false; // the call gave up or the login was lost: the session has told why
};

// The checklists' reads and writes: online through the server's operations, offline in the local
// database. Every text that goes into the server's SQL is quoted; local values are bound. Reads whose
// owner is gone, or which give up (the session then shows why), are dropped; the verdict of a save
// reaches its caller.
class ChecklistStore : public QObject {
    Q_OBJECT
public:
    struct Setup {
        bool online = true;
        remote::Session* session = nullptr;      // online
        SqlliteMgr* db = nullptr;                // offline
        const state::CodeLists* codes = nullptr; // online: the checklist and group codes of the login
        bool autoAcceptJob = false; // offline the job's list then holds the health-and-safety questions too
    };

    explicit ChecklistStore(Setup setup, QObject* parent = nullptr);

    bool online() const { return m_setup.online; }

    // The questions of the target. The job's and the safety list's come with the job's package; this
    // reads them again (online the safety list is only in the package, and gives no rows here).
    void questions(const Target& target, QObject* owner, std::function<void(const Loaded&)> done);
    // The answers of one result group: rows of result and default.
    void answers(const QString& resultGroup, QObject* owner, std::function<void(const core::Rows&)> done);
    // The answers of several result groups: rows of resultgrp, result and default.
    void defaults(const QStringList& resultGroups, QObject* owner, std::function<void(const core::Rows&)> done);

    // Stores every question's answer and comment. Online "true" is success, "incomplete" and any other
    // answer refusals with their message; a call that gives up, or loses its login, has an empty one.
    // Offline every row is written in one transaction.
    void save(const ChecklistModel& model, QObject* owner, std::function<void(const SaveVerdict&)> done);

    // Every question's answer and comment written on the device, inside the caller's transaction; a
    // refused write throws, so that the whole Save is undone.
    static void writeLocal(const ChecklistModel& model, SqlliteMgr& db);

    // The checklist codes (group false) or group codes: rows of codeid and codetext.
    core::Rows codes(bool groups) const;
    // Adds the questions of a checklist, or of a group's checklists, to the target; done runs once the
    // server has answered (whatever it says) or the local rows are written, and is told "" then, or
    // why the device refused them.
    void add(const QString& code, bool group, const Target& target, QObject* owner,
             std::function<void(const QString& refusal)> done);

    // The statements sent to the server, in its dialect.
    static QString jobQuestionsQuery(const records::JobKey& key);
    static QString checklistIdsQuery(const Target& target);
    static QString recordQuestionsQuery(const Target& target, const core::Rows& checklistIds);
    static QString answersQuery(const QString& resultGroup);
    static QString defaultsQuery(const QStringList& resultGroups);

private:
    void offlineQuestions(const Target& target, const std::function<void(const Loaded&)>& done);
    void query(const QString& sql, QObject* owner, std::function<void(const core::Rows&)> done);

    Setup m_setup;
};

} // namespace checklists
