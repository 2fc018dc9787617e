/*
 * Keeps logins in a hash by token: create files one under a fresh random token, find returns it
 * and renews its idle time, and end forgets it.
 */
#include "sessions.h"

#include <sodium.h>

namespace demo {

Session& Sessions::create(const QString& employeeId, const QString& role) {
    unsigned char random[24];
    randombytes_buf(random, sizeof random);
    auto session = std::make_shared<Session>();
    // The 24 bytes become 48 hex digits, which need no quoting in a cookie.
    session->token = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
    session->employeeId = employeeId;
    session->role = role;
    session->lastSeen = QDateTime::currentDateTimeUtc();
    m_sessions.insert(session->token, session);
    return *session;
}

Session* Sessions::find(const QString& token) {
    const auto found = m_sessions.constFind(token);
    if (token.isEmpty() || found == m_sessions.constEnd())
        return nullptr;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Exactly 1800 idle seconds still pass; at 1801 the login is removed.
    if ((*found)->lastSeen.secsTo(now) > idleMinutes * 60) {
        m_sessions.erase(found);
        return nullptr;
    }
    (*found)->lastSeen = now;
    return found->get();
}

void Sessions::end(const QString& token) {
    m_sessions.remove(token);
}

} // namespace demo
