#pragma once

#include <QString>

namespace demo {

// A salted Argon2id hash of a password, in libsodium's self-describing text form. The cost is kept low: these
// are demo logins, and the server seeds two of them at every new start.
QString hashPassword(const QString& password);
bool verifyPassword(const QString& hash, const QString& password);

} // namespace demo
