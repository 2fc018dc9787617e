#include "remote/query.h"

#include "remote/webservice.h"

namespace remote {

QString quoted(QStringView text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'\'';
    for (const QChar c : text) {
        out += c;
        if (c == u'\'')
            out += c;
    }
    out += u'\'';
    return out;
}

webService* QORQuery(Session& session, const QString& sql, QObject* owner) {
    return new webService(session, QStringLiteral("QORQuery"), {sql}, owner);
}

webService* QORQuery_parts(Session& session, const QString& sql, QObject* owner) {
    return new webService(session, QStringLiteral("QORQuery_parts"), {sql}, owner);
}

webService* QORQuery_Time_Tot(Session& session, const QString& sql, QObject* owner) {
    return new webService(session, QStringLiteral("QORQuery_Time_Tot"), {sql}, owner);
}

webService* QORQuery_Update(Session& session, const QString& sql, const QString& table, QObject* owner) {
    return new webService(session, QStringLiteral("QORQuery_Update"), {sql, table}, owner);
}

webService* QORQuery_Update(Session& session, const QString& sql, int documentSeq, const QString& description,
                            QObject* owner) {
    return new webService(session, QStringLiteral("QORQuery_Update"),
                          {sql, QStringLiteral("LINKDOC"), documentSeq, description}, owner);
}

} // namespace remote
