// Checklist answers, added checklists, and the acceptance or rejection of a job, stage or variation. The answers arrive
// as a field-update text: a replaceFields document written as XML text once more, one field (seq, ChkResult, Comment)
// per answer row.

#include "database.h"
#include "operation.h"
#include "rowxml.h"

#include <pugixml.hpp>

#include <QDateTime>

namespace demo {

namespace {

struct AnswerRow {
    qlonglong seq = 0;
    QString result;
    QString comment;
};

// The text is markup written as character data: read it as such once, then parse the markup.
bool parseAnswers(const QString& text, std::vector<AnswerRow>& rows) {
    pugi::xml_document doc;
    const pugi::xml_node root = replacedFields(text, doc);
    if (!root)
        return false;
    for (const pugi::xml_node field : root.children("field")) {
        bool ok = false;
        AnswerRow row{childText(field, "seq").trimmed().toLongLong(&ok), childText(field, "ChkResult"),
                      childText(field, "Comment")};
        if (!ok)
            return false;
        rows.push_back(row);
    }
    return true;
}

// A required health-and-safety question may not be left unanswered.
bool leavesSafetyQuestionOpen(Database& db, const std::vector<AnswerRow>& rows) {
    for (const AnswerRow& row : rows) {
        if (!row.result.trimmed().isEmpty())
            continue;
        const QString open = db.scalar(QStringLiteral("SELECT count(*) FROM SevChkList a JOIN CheckList q ON q.seq = "
                                                      "a.CheckSeq JOIN QuestionGroup g ON g.codeid = q.ChkListID "
                                                      "WHERE a.seq = ? AND g.ohns = 1 AND q.Required = 1"),
                                       {row.seq});
        if (open.toInt() > 0)
            return true;
    }
    return false;
}

Answer updateChecklists(Call& call) {
    std::vector<AnswerRow> rows;
    if (!parseAnswers(call.value("cXML"), rows) || rows.empty())
        return {QStringLiteral("false"), {}, false};
    if (leavesSafetyQuestionOpen(call.db, rows))
        return {QStringLiteral("incomplete"), {}, false};
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    bool ok = call.db.begin();
    for (const AnswerRow& row : rows) {
        ok = ok &&
             call.db.run(QStringLiteral("UPDATE SevChkList SET ChkResult = ?, Comment = ?, lastupdate = ? "
                                        "WHERE seq = ?"),
                         {row.result, row.comment, now, row.seq}) &&
             call.db.scalar(QStringLiteral("SELECT changes()")) == QLatin1String("1");
    }
    ok = ok && call.db.commit();
    if (!ok)
        call.db.rollback();
    return {ok ? QStringLiteral("true") : QStringLiteral("false"), {}, false};
}

qlonglong number(const Call& call, const char* name) {
    return call.value(name).trimmed().toLongLong();
}

// Adds the questions of one checklist, or of every checklist of a group, to a job, stage or variation, or
// to one of its assignments or equipment items. A question already there at that level is skipped.
Answer addChecklist(Call& call) {
    const QString checklist = call.value("cChkListID").trimmed();
    const QString group = call.value("cGroup").trimmed();
    const qlonglong job = number(call, "nServCardID");
    if (job <= 0 || (checklist.isEmpty() == group.isEmpty()))
        return {QStringLiteral("false"), {}, false};
    // ?1 the checklist or group code, ?2 job, ?3 stage, ?4 variation, ?5 assignment, ?6 equipment item,
    // ?7 the rows' group (a blank for a single checklist), ?8 the time.
    const QString lists = checklist.isEmpty() ? QStringLiteral("SELECT ChkListID FROM Chklgrp WHERE \"group\" = ?1")
                                              : QStringLiteral("SELECT ?1");
    const QString sql =
        QStringLiteral("INSERT INTO SevChkList(CheckSeq, ServCardID, StageSeq, VarSeq, asgseq, equipseq, \"group\", "
                       "gsortseq, ChkResult, Comment, lastupdate) "
                       "SELECT q.seq, ?2, ?3, ?4, ?5, ?6, ?7, coalesce((SELECT sortseq FROM Chklgrp g WHERE "
                       "g.ChkListID = q.ChkListID AND g.\"group\" = ?7), 0), '', '', ?8 FROM CheckList q "
                       "WHERE q.ChkListID IN (") +
        lists +
        QStringLiteral(") AND NOT EXISTS (SELECT 1 FROM SevChkList a WHERE a.CheckSeq = q.seq AND a.ServCardID = ?2 "
                       "AND a.asgseq = ?5 AND a.equipseq = ?6) ORDER BY q.ChkListID, q.sortseq");
    const QVariantList values{checklist.isEmpty() ? group : checklist,
                              job,
                              number(call, "nStageSeq"),
                              number(call, "nVarSeq"),
                              number(call, "nAsgSeq"),
                              number(call, "nEquipSeq"),
                              checklist.isEmpty() ? group : QStringLiteral(" "),
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))};
    return {call.db.run(sql, values) ? QStringLiteral("true") : QStringLiteral("false"), {}, false};
}

// The decision lands on the variation when one is named, else the stage, else the job. The server keeps
// its own status words: an accepted record is open, a rejected one is no longer accepted.
Answer decide(Call& call, bool accept) {
    const qlonglong job = number(call, "nServCardID");
    const qlonglong stage = number(call, "nStageSeq");
    const qlonglong variation = number(call, "nVarSeq");
    if (job <= 0)
        return {QStringLiteral("false"), {}, false};
    QString sql;
    qlonglong key = job;
    if (variation != 0) {
        sql = QStringLiteral("UPDATE Variatio SET Accepted = ?1, Status = ?2, LastUpdate = ?3 WHERE VarSeq = ?4");
        key = variation;
    } else if (stage != 0) {
        sql = QStringLiteral("UPDATE Stages SET Accepted = ?1, Status = ?2, LastUpdate = ?3 WHERE StageSeq = ?4");
        key = stage;
    } else {
        sql =
            QStringLiteral("UPDATE ServCard SET Accepted = ?1, StatusCode = ?2, LastUpdate = ?3 WHERE ServCardID = ?4");
    }
    const QString when = call.value("cDateTime").trimmed();
    const bool ok =
        call.db.run(sql, {accept ? 1 : 0, accept ? QStringLiteral("OPEN") : QStringLiteral("REJECTED"),
                          when.isEmpty() ? QDateTime::currentDateTime().toString(Qt::ISODate) : when, key}) &&
        call.db.scalar(QStringLiteral("SELECT changes()")) == QLatin1String("1");
    return {ok ? QStringLiteral("true") : QStringLiteral("false"), {}, false};
}

} // namespace

std::vector<Operation> checklistOperations() {
    return {
        {"Update_Checklists", {{"cXML"}}, updateChecklists},
        {"AddChkList",
         {{"cChkListID"}, {"nServCardID"}, {"nStageSeq"}, {"nVarSeq"}, {"cGroup"}, {"nAsgSeq"}, {"nEquipSeq"}},
         addChecklist},
        {"JobAccept",
         {{"nServCardID", ParamType::Int}, {"nStageSeq", ParamType::Int}, {"nVarSeq", ParamType::Int}, {"cDateTime"}},
         [](Call& call) { return decide(call, true); }},
        {"JobReject",
         {{"nServCardID", ParamType::Int}, {"nStageSeq", ParamType::Int}, {"nVarSeq", ParamType::Int}, {"cDateTime"}},
         [](Call& call) { return decide(call, false); }},
    };
}

} // namespace demo
