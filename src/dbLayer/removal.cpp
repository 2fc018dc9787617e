/*
 * Deletes a row of one of five tables, together with whatever hangs on it. The table's entry in
 * removables() says which signatures and checklist answers belong to it, and the sign of seq
 * decides between marking the row and removing it. All statements run in one write.
 */
#include "dbLayer/removal.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

struct Removable {
    QString table;
    QString signatureType; // "" for rows that are not signed
    QString answerLink;    // the SevChkList column naming the row, "" for none
};

const QList<Removable>& removables() {
    static const QList<Removable> tables{
        {QStringLiteral("SevItems"), QStringLiteral("EQUIPMENT"), QStringLiteral("equipseq")},
        {QStringLiteral("Assignment"), QStringLiteral("ASSIGNMENT"), QStringLiteral("asgseq")},
        {QStringLiteral("Time"), QStringLiteral("TIME"), {}},
        {QStringLiteral("SevDetl"), {}, {}},
        {QStringLiteral("Daily"), {}, {}},
    };
    return tables;
}

} // namespace

db::Status Removal::deleteRow(const QString& table, qint64 seq) {
    const Removable* target = nullptr;
    for (const Removable& known : removables()) {
        // The list's own spelling goes into the SQL text below, never the caller's, so nothing but
        // a listed table can be reached.
        if (known.table.compare(table, Qt::CaseInsensitive) == 0)
            target = &known;
    }
    if (!target)
        return db::Status::failed(QStringLiteral("Rows of %1 cannot be deleted").arg(table));

    return m_runner.write([&] {
        if (!target->answerLink.isEmpty()) {
            // The signatures have to go before the answers, because the subquery finds them
            // through the SevChkList rows.
            m_runner.exec(QStringLiteral("delete from Signature where type = 'CHECKLIST' and id in (select seq from "
                                         "SevChkList where %1 = ?)")
                              .arg(target->answerLink),
                          {seq});
            m_runner.exec(QStringLiteral("delete from SevChkList where %1 = ?").arg(target->answerLink), {seq});
        }
        // The row is still there, so its own signature and the links to it are left as they are.
        if (seq > 0) {
            m_runner.exec(QStringLiteral("update %1 set userAction = 'delete' where seq = ?").arg(target->table),
                          {seq});
            return;
        }
        m_runner.exec(QStringLiteral("delete from %1 where seq = ?").arg(target->table), {seq});
        // Ids of removed rows come round again: if -4 was the lowest and is deleted, getNextID
        // hands out -4 once more. A signature left behind would then attach to the new row.
        if (!target->signatureType.isEmpty())
            m_runner.exec(QStringLiteral("delete from Signature where id = ? and type = ?"),
                          {seq, target->signatureType});
        if (target->table == u"SevItems") {
            // 0 stands for no equipment item, and clearing the links keeps a later item with the
            // same id from taking over these lines.
            m_runner.exec(QStringLiteral("update Time set esiseq = 0 where esiseq = ?"), {seq});
            m_runner.exec(QStringLiteral("update SevDetl set esiseq = 0 where esiseq = ?"), {seq});
        }
    });
}

} // namespace dbLayer
