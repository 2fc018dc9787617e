/*
 * Makes installation ids by hashing a seed text with SHA-1. The create() calls gather the time,
 * the device's description, a random number and the call count into that text, and fromSeed turns
 * it into grouped digits, so one seed gives one id.
 */
#include "GUID/guid.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSysInfo>

#include <limits>

namespace guid {

namespace {

// The same text for every call on one device.
QString capabilities() {
    return QStringList{QSysInfo::prettyProductName(),      QSysInfo::kernelType(), QSysInfo::kernelVersion(),
                       QSysInfo::currentCpuArchitecture(), QSysInfo::buildAbi(),   QSysInfo::machineHostName(),
                       QString::fromLatin1(qVersion())}
        .join(u';');
}

} // namespace

QString GUID::create() {
    return create(core::Clock::system());
}

QString GUID::create(const core::Clock& clock) {
    const double random = QRandomGenerator::global()->generateDouble() * std::numeric_limits<double>::max();
    const QString seed = QString::number(clock.now().toMSecsSinceEpoch()) + capabilities() +
                         QString::number(random, 'g', 17) + QString::number(s_calls++);
    return fromSeed(seed);
}

QString GUID::fromSeed(const QString& seed) {
    QByteArray bytes;
    bytes.reserve(seed.size());
    for (const QChar c : seed) {
        // A character above U+00FF loses its high byte: U+0141 counts as 0x41, the same as "A".
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
    }
    // SHA-1 gives 40 digits; the last 8 are dropped.
    const QString digits =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper()).left(32);
    return digits.left(8) + u'-' + digits.mid(8, 4) + u'-' + digits.mid(12, 4) + u'-' + digits.mid(16, 4) + u'-' +
           digits.mid(20, 12);
}

} // namespace guid
