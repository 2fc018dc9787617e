/*
 * Keeps a download from wiping unsent work. Before a download the writer asks rowsWaiting() and
 * stops when it says yes; otherwise it empties the tables that replaced() names and fills them
 * from the server's answer.
 */
#include "sync/tables.h"

namespace synchro::tables {

// The short list lacks Customer, Product and Code among others, so the emptying after an upload,
// which asks with false, leaves their rows in place.
const QStringList& replaced(bool withReference) {
    static const QStringList all{
        QStringLiteral("ServCard"),      QStringLiteral("Stages"),     QStringLiteral("Variatio"),
        QStringLiteral("Daily"),         QStringLiteral("Time"),       QStringLiteral("SevDetl"),
        QStringLiteral("SevItems"),      QStringLiteral("Assignment"), QStringLiteral("NextOrder"),
        QStringLiteral("Ordet"),         QStringLiteral("Customer"),   QStringLiteral("EmpGroup"),
        QStringLiteral("CheckList"),     QStringLiteral("Chklgrp"),    QStringLiteral("CustPriceX"),
        QStringLiteral("CustProdX"),     QStringLiteral("Product"),    QStringLiteral("Code"),
        QStringLiteral("Scripts"),       QStringLiteral("SevChkList"), QStringLiteral("Questions"),
        QStringLiteral("QuestionGroup"), QStringLiteral("Answers"),    QStringLiteral("Model"),
        QStringLiteral("JobDocument")};
    static const QStringList jobs{
        QStringLiteral("ServCard"),   QStringLiteral("Stages"),     QStringLiteral("Variatio"),
        QStringLiteral("Daily"),      QStringLiteral("Time"),       QStringLiteral("SevDetl"),
        QStringLiteral("SevItems"),   QStringLiteral("Assignment"), QStringLiteral("NextOrder"),
        QStringLiteral("Ordet"),      QStringLiteral("CheckList"),  QStringLiteral("Chklgrp"),
        QStringLiteral("SevChkList"), QStringLiteral("Questions"),  QStringLiteral("QuestionGroup"),
        QStringLiteral("Answers"),    QStringLiteral("Model"),      QStringLiteral("JobDocument")};
    return withReference ? all : jobs;
}

// Adds up one subquery per table: two changed Stages and one Payment give 3, since a Payment row
// counts without any mark. Tables and conditions must agree with uploadTables() in upload.cpp, or
// a download could empty a changed row that was never sent.
QString pendingRowsQuery() {
    static const QString query = [] {
        QStringList parts;
        for (const char* table : {"ServCard", "Stages", "Variatio", "Daily", "SevItems", "SevDetl", "Assignment",
                                  "Customer", "NextOrder", "SevChkList", "Time"})
            parts.append(
                QStringLiteral("(select count(*) from %1 where userAction is not null)").arg(QLatin1String(table)));
        parts.append(QStringLiteral("(select count(*) from Signature where changed is not null)"));
        parts.append(QStringLiteral("(select count(*) from Payment)"));
        return QStringLiteral("select ") + parts.join(u" + ");
    }();
    return query;
}

bool rowsWaiting(db::Connection& connection) {
    db::Statement& pending = connection.prepared(pendingRowsQuery());
    pending.bind({});
    const bool waiting = pending.step() && pending.text(0).toLongLong() > 0;
    // prepared() hands out a reference, so no destructor ends the statement here; left on its row,
    // it would keep its read open.
    pending.reset();
    return waiting;
}

} // namespace synchro::tables
