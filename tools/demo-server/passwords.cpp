/*
 * Turns a password into a salted Argon2id text and later checks a password against such a text.
 * The text carries its own salt and cost, so a change to the limits below affects new hashes while
 * stored ones still verify. A failure while hashing gives an empty string, which the check
 * refuses.
 */
#include "passwords.h"

#include <sodium.h>

namespace demo {

namespace {

constexpr unsigned long long opsLimit = 2;
constexpr size_t memLimit = 8 * 1024 * 1024;

} // namespace

QString hashPassword(const QString& password) {
    // libsodium answers 1 when it is already initialised, so repeated calls are fine and just a
    // negative result is a failure.
    if (sodium_init() < 0)
        return {};
    const QByteArray text = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(hash, text.constData(), static_cast<unsigned long long>(text.size()), opsLimit, memLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString& hash, const QString& password) {
    if (hash.isEmpty() || sodium_init() < 0)
        return false;
    const QByteArray stored = hash.toLatin1();
    const QByteArray text = password.toUtf8();
    return crypto_pwhash_str_verify(stored.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

} // namespace demo
