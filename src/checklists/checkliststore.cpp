/*
 * Reads and writes checklist questions by one of two routes, picked in each operation by
 * m_setup.online: SQL and named calls on the session, or the local database. Offline results reach
 * the done callback before the method returns, while server results arrive later through a signal,
 * so callers must cope with both orders. Online, the questions of an equipment item or assignment
 * take two queries, the second built from the checklist ids the first one returns. Both routes
 * give rows with the same column names for answers and defaults, so the screen need not know which
 * one served it.
 */
#include "checklists/checkliststore.h"

#include "core/verdict.h"
#include "dbLayer/sqllitemgr.h"
#include "remote/query.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "state/codelists.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChecklists, "varnock.checklists")

namespace checklists {

namespace {

QString number(qint64 value) {
    return QString::number(value);
}

// Builds the inside of an SQL "in (...)" list, quoting each value by itself so that a comma within
// a value does not split it. An empty list gives an empty text and so no usable condition; callers
// have to stop before that.
QString quotedList(const QStringList& values) {
    QStringList quoted;
    for (const QString& value : values)
        quoted.append(remote::quoted(value));
    return quoted.join(QLatin1Char(','));
}

// A select column for the server's SQL, shared by the two question queries, which both sort by its
// alias gsortseq. It names q and SevChkList, so a query using it must join checklist under the
// alias q.
const QString groupSort =
    QStringLiteral("GETFIELD('chklgrp','sortseq','chklistid',q.chklistid,'group=SevChkList.group') AS gsortseq");

// Chooses between the assignment and equipment columns in the record queries. Anything that is not
// an assignment use is treated there as equipment, so job and safety targets must not reach those
// queries.
bool ofAssignment(Use use) {
    return use == Use::Assignment || use == Use::AllAssignments;
}

// The local reads throw; a screen then shows no rows, and the reason is logged.
template <class Read> core::Rows readLocal(Read&& read) {
    try {
        // Only db::Error is turned into empty rows; any other exception passes through to the
        // caller.
        return read();
    } catch (const db::Error& error) {
        qCWarning(lcChecklists) << "reading checklists failed:" << error.what();
        return {};
    }
}

} // namespace

ChecklistStore::ChecklistStore(Setup setup, QObject* parent) : QObject(parent), m_setup(setup) {
}

// The zero asgseq and equipseq conditions keep to questions attached to the job itself, leaving
// out those of its assignments and equipment.
QString ChecklistStore::jobQuestionsQuery(const records::JobKey& key) {
    return QStringLiteral("select SevChkList.seq, SevChkList.ChkResult, SevChkList.Comment, q.Descrip, q.ChkListID, "
                          "q.ResultGrp, q.required, q.notes, SevChkList.group, ") +
           groupSort +
           QStringLiteral(" from SevChkList join checklist q on SevChkList.CheckSeq = q.seq join servcard on "
                          "servcard.servcardid = SevChkList.ServCardID where SevChkList.ServCardID = ") +
           number(key.job.value) + QStringLiteral(" and SevChkList.StageSeq = ") + number(key.stage.value) +
           QStringLiteral(" and SevChkList.VarSeq = ") + number(key.variation.value) +
           QStringLiteral(" and SevChkList.asgseq = 0 and SevChkList.equipseq = 0 order by SevChkList.group, "
                          "gsortseq, q.ChkListID, q.SortSeq");
}

// Looks across the whole job, not just the target's record: for equipment 7 of job 120 it finds
// the checklists used by any equipment item of job 120. Stage and variation are not compared. A
// checklist found under two groups comes back twice, which does no harm in the later "in" list.
QString ChecklistStore::checklistIdsQuery(const Target& target) {
    const QString level = ofAssignment(target.use) ? QStringLiteral("asgseq") : QStringLiteral("EquipSeq");
    return QStringLiteral("select distinct q.ChkListID, SevChkList.group from SevChkList join checklist q on q.seq = "
                          "SevChkList.CheckSeq where SevChkList.ServCardID = ") +
           number(target.key.job.value) + QStringLiteral(" and SevChkList.") + level +
           QStringLiteral(" <> 0 order by SevChkList.group, q.ChkListID");
}

// Narrows the job to one record: the join ties r.seq to the level column, so r.seq = 7 leaves only
// the questions of record 7. The ids must not be empty, or the "in" list would have nothing in it.
QString ChecklistStore::recordQuestionsQuery(const Target& target, const core::Rows& checklistIds) {
    QStringList ids;
    for (const core::Row& row : checklistIds)
        ids.append(row.value(u"chklistid"));
    const bool assignment = ofAssignment(target.use);
    const QString record = assignment ? QStringLiteral("Assignment r on r.seq = SevChkList.asgseq")
                                      : QStringLiteral("sevitems r on r.seq = SevChkList.equipseq");
    const QString level = assignment ? QStringLiteral("asgseq") : QStringLiteral("equipseq");
    return QStringLiteral("select SevChkList.seq, SevChkList.ChkResult, SevChkList.Comment, SevChkList.group, "
                          "q.chkListID, q.Descrip, q.ResultGrp, q.required, ") +
           groupSort + QStringLiteral(" from SevChkList join checklist q on q.seq = SevChkList.CheckSeq join ") +
           record + QStringLiteral(" where SevChkList.servcardid = ") + number(target.key.job.value) +
           QStringLiteral(" and r.seq = ") + number(assignment ? target.assignment : target.equipment) +
           QStringLiteral(" and q.ChkListID in (") + quotedList(ids) + QStringLiteral(") and SevChkList.") + level +
           QStringLiteral(" <> 0 order by SevChkList.group, gsortseq, q.ChkListID, q.SortSeq");
}

QString ChecklistStore::answersQuery(const QString& resultGroup) {
    return QStringLiteral("select result, default from chkrgrp where resultgrp = ") + remote::quoted(resultGroup);
}

// Selects resultgrp as well, so that the caller can tell which group each default belongs to when
// several are read at once.
QString ChecklistStore::defaultsQuery(const QStringList& resultGroups) {
    return QStringLiteral("select resultgrp, result, default from chkrgrp where resultgrp in (") +
           quotedList(resultGroups) + QLatin1Char(')');
}

// The owner is the connection's context, so Qt drops the callback when the owner is destroyed.
// Only onDataLoad is connected, so callers must not rely on done running for a call that ends
// unanswered. An answer without rows is passed on as an empty list.
void ChecklistStore::query(const QString& sql, QObject* owner, std::function<void(const core::Rows&)> done) {
    auto* call = remote::QORQuery(*m_setup.session, sql, owner);
    connect(call, &remote::webService::onDataLoad, owner,
            [call, done = std::move(done)] { done(call->rows().value_or(core::Rows{})); });
}

void ChecklistStore::questions(const Target& target, QObject* owner, std::function<void(const Loaded&)> done) {
    if (!m_setup.online) {
        offlineQuestions(target, done);
        return;
    }
    switch (target.use) {
    case Use::Job:
        query(jobQuestionsQuery(target.key), owner, [done](const core::Rows& rows) { done({rows, !rows.isEmpty()}); });
        return;
    case Use::Safety:
        done({});
        return;
    case Use::Equipment:
    case Use::Assignment:
    case Use::AllAssignments:
        // The first callback uses this to send the second query, yet the connection is tied to the
        // owner, so the store has to outlive a pending read.
        query(checklistIdsQuery(target), owner, [this, target, owner, done](const core::Rows& ids) {
            if (ids.isEmpty()) {
                done({});
                return;
            }
            // The flag is true even when no rows come back: if only equipment 7 has a checklist,
            // equipment 8 gets an empty list but still counts as having one to show.
            query(recordQuestionsQuery(target, ids), owner, [done](const core::Rows& rows) { done({rows, true}); });
        });
        return;
    }
}

void ChecklistStore::offlineQuestions(const Target& target, const std::function<void(const Loaded&)>& done) {
    dbLayer::Checklists& local = m_setup.db->checklists();
    const core::Rows rows = readLocal([&] {
        switch (target.use) {
        case Use::Job:
            return local.JobCheckLists(target.key, m_setup.autoAcceptJob);
        case Use::Safety:
            return local.OHNSCheckLists(target.key);
        case Use::Equipment:
            return local.EquipmentCheckLists(target.key, target.equipment);
        case Use::Assignment:
        case Use::AllAssignments:
            return local.AssignmentCheckLists(target.key, target.assignment);
        }
        return core::Rows{};
    });
    // A failed local read arrives here as empty rows, so it is reported just like a target without
    // checklists.
    done({rows, !rows.isEmpty()});
}

void ChecklistStore::answers(const QString& resultGroup, QObject* owner, std::function<void(const core::Rows&)> done) {
    if (m_setup.online) {
        query(answersQuery(resultGroup), owner, std::move(done));
        return;
    }
    done(readLocal([&] {
        // The local column isdefault is renamed to match the server's column. The alias is quoted
        // because default is an SQL keyword.
        return m_setup.db->getData(
            QStringLiteral("select result, isdefault as \"default\" from Answers where resultgrp = ?"), {resultGroup});
    }));
}

void ChecklistStore::defaults(const QStringList& resultGroups, QObject* owner,
                              std::function<void(const core::Rows&)> done) {
    // With no groups the condition would be "in ()", so the empty result is given at once on both
    // routes.
    if (resultGroups.isEmpty()) {
        done({});
        return;
    }
    if (m_setup.online) {
        query(defaultsQuery(resultGroups), owner, std::move(done));
        return;
    }
    // One placeholder is made per group, with its value added in the same order: three groups give
    // "?,?,?" and three bound values.
    QStringList marks;
    db::Values values;
    for (const QString& group : resultGroups) {
        marks.append(QStringLiteral("?"));
        values.push_back(group);
    }
    done(readLocal([&] {
        return m_setup.db->getData(QStringLiteral("select resultgrp, result, isdefault as \"default\" from Answers "
                                                  "where resultgrp in (") +
                                       marks.join(QLatin1Char(',')) + QLatin1Char(')'),
                                   values);
    }));
}

void ChecklistStore::save(const ChecklistModel& model, QObject* owner, std::function<void(const SaveVerdict&)> done) {
    const auto verdict = [](bool ok, const QString& message) {
        SaveVerdict v;
        v.ok = ok;
        v.message = message;
        return v;
    };
    if (!m_setup.online) {
        // writeLocal throws at the first refused row, and running it inside write() keeps the rows
        // in one transaction, so a partly stored checklist is not left behind.
        const db::Status status = m_setup.db->runner().write([&] { writeLocal(model, *m_setup.db); });
        done(status ? verdict(true, {}) : verdict(false, saveFailedText + u'\n' + status.error));
        return;
    }
    auto* call =
        new remote::webService(*m_setup.session, QStringLiteral("Update_Checklists"), {model.saveText()}, owner);
    connect(call, &remote::webService::onDataLoad, owner, [call, done, verdict] {
        // Trimming and lower-casing let " True" count as success. Any other text, an empty one
        // included, ends as a failure.
        const QString answer = call->output().trimmed().toLower();
        if (answer == u"true")
            done(verdict(true, {}));
        else
            done(verdict(false, answer == u"incomplete" ? incompleteText : saveFailedText));
    });
    // done runs for every ending this signal reports, but unanswered is set only for GaveUp and
    // LoginLost.
    connect(call, &remote::webService::unanswered, owner, [done](remote::webService::Ending why) {
        SaveVerdict v;
        v.unanswered = why == remote::webService::Ending::GaveUp || why == remote::webService::Ending::LoginLost;
        done(v);
    });
}

// Writes all questions, not only the changed ones. It opens no transaction itself, so calling it
// outside one would lose the undo on failure.
void ChecklistStore::writeLocal(const ChecklistModel& model, SqlliteMgr& db) {
    dbLayer::Checklists& local = db.checklists();
    for (const Question& q : model.questions())
        dbLayer::Runner::require(local.CheckListItemUpdate(q.response, q.comment, q.seq.toLongLong()));
}

// Returns directly on both routes, as the online codes come from lists already held for the login.
// Without such lists the result is empty.
core::Rows ChecklistStore::codes(bool groups) const {
    const QString type = groups ? QStringLiteral("Check Group") : QStringLiteral("Check List");
    if (m_setup.online)
        return m_setup.codes ? m_setup.codes->list(type) : core::Rows{};
    return readLocal([&] {
        return m_setup.db->getData(QStringLiteral("SELECT codeid, codetext FROM code where type = ?"), {type});
    });
}

void ChecklistStore::add(const QString& code, bool group, const Target& target, QObject* owner,
                         std::function<void(const QString&)> done) {
    // Ids that do not belong to the target's use are zeroed: an equipment target with equipment 7
    // and a leftover assignment 3 gives 0 and 7. Zero in both means the job's own list, so a
    // record target must carry its seq.
    const qint64 assignment = ofAssignment(target.use) ? target.assignment : 0;
    const qint64 equipment = target.use == Use::Equipment ? target.equipment : 0;
    if (m_setup.online) {
        // The order is fixed by position: a checklist code goes first and a group code fifth, with
        // the unused one left empty.
        const QVariantList parameters{group ? QString() : code,
                                      target.key.job.value,
                                      target.key.stage.value,
                                      target.key.variation.value,
                                      group ? code : QString(),
                                      assignment,
                                      equipment};
        auto* call = new remote::webService(*m_setup.session, QStringLiteral("AddChkList"), parameters, owner);
        // A refused add shows the server's words, and the panel keeps the checklist chosen for another press.
        connect(call, &remote::webService::onDataLoad, owner, [call, done] {
            const QString answer = call->output();
            // Only the part before the first comma decides, in any letter case: "False,Not
            // allowed" is a refusal, while any other answer, even an empty one, counts as added.
            if (answer.section(u',', 0, 0).trimmed().compare(u"false", Qt::CaseInsensitive) != 0)
                return done({});
            const QString why = core::Verdict::parse(answer).message;
            done(why.isEmpty() ? saveFailedText : why);
        });
        return;
    }
    dbLayer::Checklists& local = m_setup.db->checklists();
    db::Status status = db::Status::done();
    // At most one of the two ids is non-zero here, so the order of these tests does not matter.
    if (assignment != 0)
        status = group ? local.addJobChecklistGroup_ass(code, target.key, assignment)
                       : local.addJobChecklist_ass(code, target.key, assignment);
    else if (equipment != 0)
        status = group ? local.addJobChecklistGroup_equ(code, target.key, equipment)
                       : local.addJobChecklist_equ(code, target.key, equipment);
    else
        status = group ? local.addJobChecklistGroup(code, target.key) : local.addJobChecklist(code, target.key);
    if (!status)
        qCWarning(lcChecklists) << "adding a checklist failed:" << status.error;
    done(status ? QString() : saveFailedText + u'\n' + status.error);
}

} // namespace checklists
