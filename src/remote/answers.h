#pragma once

#include "remote/recordqueue.h"

#include <QString>

namespace remote {

// The server's answer to a call whose login it no longer holds.
inline const QString authenticationRequiredText = QStringLiteral("Authentication Required");

// What the technician is told of an answer that is not what was asked for: a plain text is the server's
// own words and shown as they stand; markup or nothing says only that an error has occured.
QString failedAnswerText(QStringView answer);

} // namespace remote
