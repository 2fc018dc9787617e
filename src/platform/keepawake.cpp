/*
 * Holds a screen saver inhibition on the session bus for the object's lifetime: the constructor
 * obtains a cookie and the destructor hands it back.
 */
#include "platform/keepawake.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>

namespace platform {

namespace {
const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");
} // namespace

KeepAwake::KeepAwake(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusInterface saver(service, path, service, bus);
    if (!saver.isValid())
        return;
    const QDBusReply<uint> reply =
        saver.call(QStringLiteral("Inhibit"), QStringLiteral("Varnock"), QStringLiteral("A technician is at work"));
    // An error reply leaves the cookie at 0, which active() and the destructor both take as no
    // request held.
    if (reply.isValid())
        m_cookie = reply.value();
}

KeepAwake::~KeepAwake() {
    if (!m_cookie)
        return;
    QDBusInterface saver(service, path, service, QDBusConnection::sessionBus());
    saver.call(QStringLiteral("UnInhibit"), m_cookie);
}

} // namespace platform
