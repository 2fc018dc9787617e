#pragma once

#include "core/row.h"
#include "state/captions.h"
#include "state/codelists.h"
#include "state/loginconfig.h"

#include <QString>

namespace state {

enum class Mode { Online, Offline };

// What one login session shares: who is logged in, in which mode, and what the server told at login.
// Made afresh at every start, so a new session never sees the last one's values.
struct Session {
    // Mode, device and settings.
    QString deploymentType; // "Web" online, "Device" offline
    QString Device;         // the operating system's name
    QString DeviceID;       // its first letter: "W", "L", ...
    QString ServerURL;      // the service description's address, "" when none is known
    bool isPDAUser = true;
    static constexpr double minimumSversion = 1.69;
    QString vs;  // the short client version
    QString vs1; // the full client version
    double versionNumber = 0;

    // The user.
    QString varUserNam;  // the login name, the user's employee id
    QString userName;    // the login name as typed at online login
    QString varPassword; // the password typed at this login; held in memory only
    bool sessionStart = false;

    // What the login told.
    QString UserName;         // the whole login answer
    QString testExm;          // the login configuration as last applied, as text
    LoginConfig config;       // its settings
    core::Rows logged_EMP_ID; // the employees the user may see or assign
    core::Rows empgrpXML;     // the members of the user's employee groups
    core::Rows Scripts_LogIn_XML;
    QString emp_Def_Lab_Type;
    QString MyEType; // "SUPERVISOR" when the configuration lists more than one employee
    CaptionSets captions;
    CodeLists codes;
    QString pda_CompletedStatus;
    QString pda_RejectedStatus;

    // The employee row the user's defaults (labour type, service area, part location) come from: with more
    // than one listed, the one of the login name; else, or when none is the user's, the first.
    core::Row ownEmployee() const {
        if (logged_EMP_ID.size() > 1)
            for (const core::Row& e : logged_EMP_ID)
                if (e.value(u"employeeid") == varUserNam)
                    return e;
        return logged_EMP_ID.isEmpty() ? core::Row() : logged_EMP_ID.first();
    }

    bool online() const { return deploymentType == u"Web"; }
    bool desktop() const { return DeviceID == u"W" || DeviceID == u"L"; }
};

} // namespace state
