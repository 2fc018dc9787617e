#pragma once

#include <QString>

class QObject;

namespace remote {

class Session;
class webService;

// A text value as it stands in the server's SQL: in single quotes, each quote inside doubled.
QString quoted(QStringView text);

// The server's generic query operations. Each starts one call whose answer is query rows
// (webService::rows()), except the updates, whose answer is a verdict or nothing.
webService* QORQuery(Session& session, const QString& sql, QObject* owner);
webService* QORQuery_parts(Session& session, const QString& sql, QObject* owner);
webService* QORQuery_Time_Tot(Session& session, const QString& sql, QObject* owner);
// An update of one table ("employ" for the next purchase-order number); the answer is not read.
webService* QORQuery_Update(Session& session, const QString& sql, const QString& table, QObject* owner);
// A document's new description; the answer is "true" in any letter case on success.
webService* QORQuery_Update(Session& session, const QString& sql, int documentSeq, const QString& description,
                            QObject* owner);

} // namespace remote
