#pragma once

#include <QString>

namespace core {

// A server's verdict on a write: "true" or "false", a comma and a message.
struct Verdict {
    bool ok = false;
    QString message; // the text between the first and the second comma, "" when none

    static Verdict parse(QStringView answer);
};

} // namespace core
