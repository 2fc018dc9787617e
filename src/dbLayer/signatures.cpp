/*
 * Reads and stores signature rows through the shared Runner, keyed by id and type. Saving updates
 * the row first and inserts only when there was none, both inside one transaction.
 */
#include "dbLayer/signatures.h"

#include "core/clock.h"
#include "dbLayer/runner.h"

namespace dbLayer {

core::Rows Signatures::loadSignature(qint64 id, const QString& type, const QString& type1) {
    const QString select =
        QStringLiteral("select id, type, bytestream as signature, signedby from Signature where id = ? and ");
    if (type1.isEmpty())
        return m_runner.getData(select + QStringLiteral("type = ?"), {id, type});
    return m_runner.getData(select + QStringLiteral("(type = ? or type = ?)"), {id, type, type1});
}

QString Signatures::signatureDate() const {
    // Seconds are written as 00 and the offset is appended as plain text, without converting the
    // time: a clock at 09:07:42 is stored as 09:07:00+10:00.
    return m_clock.now().toString(QStringLiteral("yyyy/MM/ddTHH:mm")) + QStringLiteral(":00+10:00");
}

db::Status Signatures::saveSignature(qint64 id, const QString& type, const QString& bytestream,
                                     const QString& signedby) {
    const QString date = signatureDate();
    return m_runner.write([&] {
        m_runner.update(QStringLiteral("Signature"),
                        {{QStringLiteral("bytestream"), bytestream},
                         {QStringLiteral("signedby"), signedby},
                         {QStringLiteral("date"), date},
                         {QStringLiteral("changed"), 1}},
                        QStringLiteral("id = ? and type = ?"), {id, type});
        // Read the count before any other write replaces it. SQLite counts matched rows even when
        // their values stay the same, so saving an identical signature again does not insert a
        // second row.
        if (m_runner.changes() > 0)
            return;
        m_runner.insert(QStringLiteral("Signature"), {{QStringLiteral("id"), id},
                                                      {QStringLiteral("type"), type},
                                                      {QStringLiteral("bytestream"), bytestream},
                                                      {QStringLiteral("signedby"), signedby},
                                                      {QStringLiteral("date"), date},
                                                      {QStringLiteral("changed"), 1}});
    });
}

} // namespace dbLayer
