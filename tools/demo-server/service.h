#pragma once

#include "control.h"
#include "http.h"
#include "sessions.h"

namespace demo {

class Database;
struct Operation;

// What the server answers at each address: the service description and the SOAP calls at /ws.asmx, the
// logos under /logos/, and the test hooks under /control/.
class Service {
public:
    Service(Database& db, bool controlEnabled) : m_db(db), m_control(controlEnabled) {}
    void setBaseUrl(const QString& baseUrl) { m_baseUrl = baseUrl; }
    void setLargestDocument(qint64 bytes) { m_largestDocument = bytes; }

    void handle(const HttpRequest& request, const Reply& reply);

private:
    void describe(const HttpRequest& request, const Reply& reply);
    void call(const HttpRequest& request, const Reply& reply);
    void run(const Operation& operation, const QStringList& values, const QString& token, const Behaviour& behaviour,
             const std::shared_ptr<CallRecord>& record, const Reply& reply);

    Database& m_db;
    Sessions m_sessions;
    Control m_control;
    QString m_baseUrl;
    qint64 m_largestDocument = 0;
};

} // namespace demo
