#pragma once

#include "state/session.h"

namespace synctest {

// The session of technician TECH1 working offline on a Linux device, which keeps the log and backups.
inline state::Session offlineTechnician(const QString& password) {
    state::Session session;
    session.deploymentType = QStringLiteral("Device");
    session.DeviceID = QStringLiteral("L");
    session.varUserNam = QStringLiteral("TECH1");
    session.varPassword = password;
    session.versionNumber = 1.72;
    session.vs1 = QStringLiteral("1.72.4");
    return session;
}

} // namespace synctest
