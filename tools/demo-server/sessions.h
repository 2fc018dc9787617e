#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>

namespace demo {

// One login: who it is, and what the server keeps for it between calls.
struct Session {
    QString token;
    QString employeeId;
    QString role; // "technician" or "supervisor"
    QDateTime lastSeen;
    QString lastError; // the last failure of a query, for LastError
};

// The logins the server knows, by the token of their cookie. They live in memory: a restart of the server
// loses them, as it loses a real server's.
class Sessions {
public:
    static constexpr const char* cookieName = "VarnockSession";
    static constexpr int idleMinutes = 30;

    Session& create(const QString& employeeId, const QString& role);
    // The login of a token, or null when it is unknown or has been idle too long; a found login is touched.
    Session* find(const QString& token);
    void end(const QString& token);
    void clear() { m_sessions.clear(); }

private:
    QHash<QString, std::shared_ptr<Session>> m_sessions;
};

} // namespace demo
