#include "state/offlinesettings.h"

#include "core/xml.h"

#include <QDebug>
#include <QFile>
#include <QObject>

#include <pugixml.hpp>
#include <sodium.h>

namespace state {

namespace {

// The file's text; none when it exists but cannot be read, "" when it is missing.
std::optional<QString> readIfThere(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll());
    return file.exists() ? std::nullopt : std::optional<QString>(QString());
}

QString readWhole(const QString& path) {
    return readIfThere(path).value_or(QString());
}

// The support files' element of an answer: its root, or the root's child of that name; null when none.
pugi::xml_node supportFilesOf(const pugi::xml_document& answer) {
    const pugi::xml_node root = answer.document_element();
    return std::string_view(root.name()) == "dsData" ? root : root.child("dsData");
}

} // namespace

OfflineSettings::OfflineSettings(platform::Paths paths) : m_paths(std::move(paths)) {
    if (sodium_init() < 0)
        qFatal("libsodium could not start");
}

QString OfflineSettings::path() const {
    return m_paths.inStorage(QStringLiteral("config.xml"));
}
bool OfflineSettings::exists() const {
    return QFile::exists(path());
}
QString OfflineSettings::text() const {
    return readWhole(path());
}

QString OfflineSettings::newSalt() {
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(salt), sizeof salt).toHex());
}

QString OfflineSettings::hashPassword(const QString& password, const QString& saltHex) {
    const QByteArray salt = QByteArray::fromHex(saltHex.toLatin1());
    if (salt.size() != crypto_pwhash_SALTBYTES)
        return {};
    const QByteArray secret = password.toUtf8();
    unsigned char hash[32];
    if (crypto_pwhash(hash, sizeof hash, secret.constData(), static_cast<unsigned long long>(secret.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                      crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(hash), sizeof hash).toHex());
}

platform::Written OfflineSettings::saveFull(const QString& configuration, const QString& supportFiles,
                                            const QString& username, const QString& password,
                                            const QString& mode) const {
    pugi::xml_document doc;
    if (!core::xml::parse(doc, configuration))
        return platform::Written::failed(QStringLiteral("the server's configuration cannot be read"));
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node printerPassword : root.child("login").children("PrellPwd"))
        printerPassword.text().set("");
    root.remove_child("lastuser");

    const pugi::xml_node employees = root.child("employees");
    pugi::xml_node user = employees ? root.insert_child_after("lastuser", employees) : root.append_child("lastuser");
    const QString salt = newSalt();
    user.append_child("username").text().set(core::xml::utf8(username).c_str());
    user.append_child("password").text().set(core::xml::utf8(hashPassword(password, salt)).c_str());
    user.append_child("passwordSalt").text().set(core::xml::utf8(salt).c_str());
    user.append_child("lastMode").text().set(core::xml::utf8(mode).c_str());

    pugi::xml_document files;
    const pugi::xml_node data = core::xml::parse(files, supportFiles) ? supportFilesOf(files) : pugi::xml_node();
    if (data) {
        root.remove_child("dsData");
        root.insert_copy_after(data, user);
    }
    return platform::writeWhole(path(), core::xml::toString(doc).toUtf8());
}

bool OfflineSettings::holdsSupportFiles(QStringView answer) {
    pugi::xml_document files;
    return core::xml::parse(files, answer) && supportFilesOf(files);
}

platform::Written OfflineSettings::saveModeOnly() const {
    const std::optional<QString> stored = readIfThere(path());
    // A file that cannot be read is never written over with an empty one.
    if (!stored)
        return platform::Written::failed(QStringLiteral("%1 cannot be read").arg(path()));
    QString current = *stored;
    current.replace(QStringLiteral("<lastMode>Online</lastMode>"), QStringLiteral("<lastMode>Offline</lastMode>"));
    // A file that already says so is left as it is: there is nothing to write, even on a full disk.
    if (current == *stored && exists())
        return platform::Written::done();
    return platform::writeWhole(path(), current.toUtf8());
}

QString OfflineSettings::notWrittenText(const platform::Written& written) {
    return QObject::tr("Settings not written: %1\nYour work is kept; free some space.").arg(written.error);
}

std::optional<OfflineSettings::LastUser> OfflineSettings::lastUser() const {
    pugi::xml_document doc;
    if (!core::xml::parse(doc, text()))
        return std::nullopt;
    const pugi::xml_node user = doc.document_element().child("lastuser");
    if (!user)
        return std::nullopt;
    return LastUser{core::xml::childText(user, "username"), core::xml::childText(user, "password"),
                    core::xml::childText(user, "passwordSalt"), core::xml::childText(user, "lastMode")};
}

bool OfflineSettings::matches(const QString& username, const QString& password) const {
    const auto user = lastUser();
    if (!user || user->passwordHash.isEmpty() || user->username != username)
        return false;
    const QString hash = hashPassword(password, user->passwordSalt);
    const QByteArray a = hash.toLatin1();
    const QByteArray b = user->passwordHash.toLatin1();
    return !hash.isEmpty() && a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), a.size()) == 0;
}

QString OfflineSettings::genrateGUID(const std::function<QString()>& newId, platform::Written* kept) const {
    const QString file = m_paths.inStorage(QStringLiteral("deviceID.ini"));
    const QString stored = readWhole(file).trimmed();
    if (!stored.isEmpty()) {
        if (kept)
            *kept = platform::Written::done();
        return stored;
    }
    const QString id = newId();
    // Unkept, the id still serves this run; the caller tries again with the same one.
    const platform::Written written = platform::writeWhole(file, id.toUtf8());
    if (!written)
        qWarning().noquote() << "the device id could not be kept:" << written.error;
    if (kept)
        *kept = written;
    return id;
}

QString OfflineSettings::deviceIdNotKeptText(const platform::Written& written) {
    return QObject::tr("Device id not written: %1\nFree some space; working offline waits until it is kept.")
        .arg(written.error);
}

} // namespace state
