#pragma once

#include "platform/paths.h"
#include "platform/wholefile.h"

#include <QString>

#include <functional>
#include <optional>

namespace state {

// config.xml: the last online login's configuration, its user (with a salted hash of the password, never
// the password) and mode, and the support files that offline lists need.
class OfflineSettings {
public:
    struct LastUser {
        QString username;
        QString passwordHash; // hexadecimal
        QString passwordSalt; // hexadecimal
        QString lastMode;     // "Online" or "Offline"
    };

    explicit OfflineSettings(platform::Paths paths);

    QString path() const;
    bool exists() const;
    // The file's whole text, "" when missing.
    QString text() const;

    // The full form: the configuration with the printer password emptied, then the last user right
    // after the employees, then the support files. Replaces the file whole, or leaves it as it was and
    // tells why.
    platform::Written saveFull(const QString& configuration, const QString& supportFiles, const QString& username,
                               const QString& password, const QString& mode) const;
    // Whether a server's answer holds the support files: an error text, a fault's words or nothing is no
    // support files, and is never kept as if it were.
    static bool holdsSupportFiles(QStringView answer);
    // The mode-only form: the file as it is now, with its last mode "Online" turned into "Offline".
    // Replaces the file whole, or leaves it as it was and tells why.
    platform::Written saveModeOnly() const;

    // What the user is told when the file could not be written: the file before stays, whole.
    static QString notWrittenText(const platform::Written& written);

    // The recorded last user; none when the file is missing, damaged or records no user.
    std::optional<LastUser> lastUser() const;
    // True only for the recorded user name, exactly, and the password whose hash was recorded.
    bool matches(const QString& username, const QString& password) const;

    // deviceID.ini: made once with a new id, then read anew at each call. An empty file counts as missing.
    // `kept`, when given, tells whether the id returned is the one the file holds, or why it could not be
    // written there.
    QString genrateGUID(const std::function<QString()>& newId, platform::Written* kept = nullptr) const;
    // What the user is told when the device id could not be written.
    static QString deviceIdNotKeptText(const platform::Written& written);

    // The salted one-way hash offline logins are checked with; both texts hexadecimal.
    static QString hashPassword(const QString& password, const QString& saltHex);
    static QString newSalt();

private:
    platform::Paths m_paths;
};

} // namespace state
