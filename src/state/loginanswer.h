#pragma once

#include "core/row.h"
#include "state/captions.h"

#include <QString>

namespace state {

// The answer of the server's login: fourteen XML parts joined by "xmlseprator".
struct LoginAnswer {
    enum class Kind { Success, Message, OutOfDate };

    Kind kind = Kind::Message;
    QString message;       // what the error line shows, for Kind::Message
    QString configuration; // part 0, the login configuration document as text
    core::Rows codes;      // part 1
    core::Rows scripts;    // part 2, the canned phrases
    CaptionSets captions;  // parts 3 to 11 and 13
    core::Rows empgrpXML;  // part 12, the members of the user's employee groups

    static LoginAnswer parse(const QString& answer);
};

} // namespace state
