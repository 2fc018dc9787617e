#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"

namespace core {
class Clock;
}

namespace dbLayer {

class Runner;

// Signatures drawn on the device, one per signed record and type ("SERVCARD", "SERVCARDE",
// "CHECKLIST", "ASSIGNMENT", "TIME", "EQUIPMENT"), kept until they are uploaded.
class Signatures {
public:
    Signatures(Runner& runner, const core::Clock& clock) : m_runner(runner), m_clock(clock) {}

    // The signatures of the record of that type, or of either type when a second is given: columns
    // id, type, signature (the Base64 JPEG) and signedby. Throws db::Error.
    core::Rows loadSignature(qint64 id, const QString& type, const QString& type1 = {});

    // Stores the signature of the record and type, replacing one signed before, and marks it for
    // upload, also when it replaces a downloaded one.
    db::Status saveSignature(qint64 id, const QString& type, const QString& bytestream, const QString& signedby);

    // The signing time as stored: the device's clock with the fixed offset the server reads,
    // 2024/03/05T09:07:00+10:00.
    QString signatureDate() const;

private:
    Runner& m_runner;
    const core::Clock& m_clock;
};

} // namespace dbLayer
