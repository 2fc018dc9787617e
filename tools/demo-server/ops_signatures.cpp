// Signatures drawn on the client: one picture per signed record and type, kept as Base64 JPEG text.

#include "database.h"
#include "operation.h"

#include <QDateTime>

namespace demo {

namespace {

// Stores the signature of a record and type, replacing the one signed before.
Answer saveSignature(Call& call) {
    bool keyOk = false;
    const qlonglong key = call.value("nKey").trimmed().toLongLong(&keyOk);
    const QString type = call.value("cType").trimmed().toUpper();
    if (!keyOk || type.isEmpty())
        return {QStringLiteral("false"), {}, false};
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QVariantList values{call.value("cSignedBy"), call.value("cBytestream"), date, key, type};
    bool ok = call.db.begin() &&
              call.db.run(QStringLiteral("DELETE FROM signature WHERE nkey = ? AND type = ?"), {key, type}) &&
              call.db.run(QStringLiteral("INSERT INTO signature(signedby, signature, date, nkey, type) "
                                         "VALUES (?, ?, ?, ?, ?)"),
                          values);
    ok = ok && call.db.commit();
    if (!ok)
        call.db.rollback();
    return {ok ? QStringLiteral("true") : QStringLiteral("false"), {}, false};
}

} // namespace

std::vector<Operation> signatureOperations() {
    return {
        {"QOR_SIGNATURE", {{"cType"}, {"nKey"}, {"cBytestream"}, {"cSignedBy"}}, saveSignature},
    };
}

} // namespace demo
