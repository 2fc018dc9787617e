#pragma once

#include "core/verdict.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class SqlliteMgr;

namespace remote {
class Session;
}
namespace webservice {
class Webservice;
}

namespace signatures {

// What a signature signs: its type ("SERVCARD", "SERVCARDE", "CHECKLIST", "ASSIGNMENT", "TIME",
// "EQUIPMENT") and the key of the record (negative for a record made on the device).
struct SignatureKey {
    QString type;
    qint64 key = 0;

    bool valid() const { return !type.isEmpty(); }
    bool operator==(const SignatureKey&) const = default;
};

// A signature as stored: the signer and the picture as Base64 JPEG text ("" when none).
struct StoredSignature {
    QString signedBy;
    QString imageText;
};

inline const QString nameMissingText = QStringLiteral("Please enter name for signature");

// Reads and stores signatures: online on the server (the store's own SOAP client, one send and no
// retries), offline in the local database. The verdict of a save always reaches the caller's
// callback while the caller lives; a failed save stores nothing and says why, so that the host
// keeps the strokes and the name for another try.
class SignatureStore : public QObject {
    Q_OBJECT
public:
    // online: the login's mode. The session is needed online, the database offline.
    SignatureStore(bool online, remote::Session* session, SqlliteMgr* db, QObject* parent = nullptr);
    // The local database of the moment, which a synchronisation may open afresh.
    SignatureStore(bool online, remote::Session* session, std::function<SqlliteMgr*()> db, QObject* parent = nullptr);
    // The mode of the moment too: the login panel's choice comes after the screens are made.
    SignatureStore(std::function<bool()> online, remote::Session* session, std::function<SqlliteMgr*()> db,
                   QObject* parent = nullptr);
    ~SignatureStore() override;

    bool online() const { return m_online(); }

    using Loaded = std::function<void(const StoredSignature&)>;
    using Saved = std::function<void(const core::Verdict&)>;

    // Reads the stored signature of the key. Online the answer comes later and is dropped when the
    // owner is gone or the call gives up (the session then shows why); offline it comes at once.
    void load(const SignatureKey& key, QObject* owner, Loaded onLoaded);

    // Stores the picture under the key. An empty name stores nothing and answers nameMissingText;
    // a server that cannot be reached answers "Unable to connect to Varnock server". A server that has
    // lost the login answers a refusal without words: the session has told the user and renews the login.
    void save(const SignatureKey& key, const QString& imageText, const QString& signer, QObject* owner, Saved onSaved);

    // The online read of a stored signature, in the server's dialect.
    static QString storedSignatureQuery(const SignatureKey& key);

private:
    webservice::Webservice& client();

    std::function<bool()> m_online;
    remote::Session* m_session;
    std::function<SqlliteMgr*()> m_db;
    std::unique_ptr<webservice::Webservice> m_client;
    QString m_clientUrl;
};

} // namespace signatures
