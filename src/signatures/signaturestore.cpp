/*
 * Reads and writes signatures, on the server when online and in the device's database otherwise.
 * The mode is asked at the start of each load and save, so a change takes effect with the next
 * one. Offline, the callbacks run before load or save returns; online, they run later, when the
 * answer arrives. Reading uses a query call, while saving uses a client kept here and so has to
 * recognise a lost login itself.
 */
#include "signatures/signaturestore.h"

#include "dbLayer/sqllitemgr.h"
#include "remote/answers.h"
#include "remote/query.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "webservice/webservice.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSignatures, "varnock.signatures")

namespace signatures {

namespace {

core::Verdict accepted() {
    return {true, {}};
}

core::Verdict refused(const QString& message) {
    return {false, message};
}

} // namespace

// The shorter constructors wrap fixed values in functions and pass them on, so the rest of the
// class deals with one form only.
SignatureStore::SignatureStore(bool online, remote::Session* session, SqlliteMgr* db, QObject* parent)
    : SignatureStore(
          online, session, [db] { return db; }, parent) {
}

SignatureStore::SignatureStore(bool online, remote::Session* session, std::function<SqlliteMgr*()> db, QObject* parent)
    : SignatureStore([online] { return online; }, session, std::move(db), parent) {
}

SignatureStore::SignatureStore(std::function<bool()> online, remote::Session* session, std::function<SqlliteMgr*()> db,
                               QObject* parent)
    : QObject(parent), m_online(std::move(online)), m_session(session), m_db(std::move(db)) {
}

SignatureStore::~SignatureStore() = default;

// The two column names in the result must stay signedby and signature, since load picks the values
// out by them.
QString SignatureStore::storedSignatureQuery(const SignatureKey& key) {
    return QStringLiteral("select signedby, cast(DECOMPRESS(signature) as M) AS signature from signature where nkey=") +
           QString::number(key.key) + QStringLiteral(" and type = ") + remote::quoted(key.type);
}

void SignatureStore::load(const SignatureKey& key, QObject* owner, Loaded onLoaded) {
    if (!m_online()) {
        StoredSignature stored;
        try {
            const core::Rows rows = m_db()->signatures().loadSignature(key.key, key.type);
            if (!rows.isEmpty())
                stored = {rows.first().value(u"signedby"), rows.first().value(u"signature")};
        } catch (const db::Error& error) {
            // A failed read is logged and then shown like a record without a signature; the
            // callback still runs.
            qCWarning(lcSignatures) << "reading a signature failed:" << error.what();
        }
        onLoaded(stored);
        return;
    }
    auto* call = remote::QORQuery(*m_session, storedSignatureQuery(key), owner);
    // The raw pointer is good inside the handler, because the call raises onDataLoad before it
    // schedules its own deletion. An answer that is no query result, or has no rows, gives an
    // empty signature.
    connect(call, &remote::webService::onDataLoad, owner, [call, onLoaded = std::move(onLoaded)] {
        StoredSignature stored;
        if (const auto rows = call->rows(); rows && !rows->isEmpty())
            stored = {rows->first().value(u"signedby"), rows->first().value(u"signature")};
        onLoaded(stored);
    });
}

// The client is kept between saves and rebuilt when the session's server address differs from the
// one it was made for. A returned reference should not be held, since a later call may replace the
// object behind it.
webservice::Webservice& SignatureStore::client() {
    if (!m_client || m_clientUrl != m_session->ServerURL) {
        m_clientUrl = m_session->ServerURL;
        m_client =
            std::make_unique<webservice::Webservice>(webservice::descriptionAddress(m_clientUrl), m_session->network());
    }
    return *m_client;
}

void SignatureStore::save(const SignatureKey& key, const QString& imageText, const QString& signer, QObject* owner,
                          Saved onSaved) {
    // A name of spaces alone counts as missing. The check comes before the choice of mode, so it
    // holds for both, and nothing is written or sent.
    if (signer.trimmed().isEmpty()) {
        onSaved(refused(nameMissingText));
        return;
    }
    if (!m_online()) {
        const db::Status status = m_db()->signatures().saveSignature(key.key, key.type, imageText, signer);
        onSaved(status ? accepted()
                       : refused(QStringLiteral("The signature could not be stored on this device: ") + status.error));
        return;
    }
    // This call does not go through webService, so a failure is reported at once and not sent
    // again. The session is held in a QPointer because it may be gone by the time the answer
    // comes.
    client().makeCallWithCallback(
        QStringLiteral("QOR_SIGNATURE"),
        [session = QPointer<remote::Session>(m_session),
         onSaved = std::move(onSaved)](const webservice::CallOutcome& outcome) {
            if (!outcome.success)
                return onSaved(refused(remote::unableToConnectText));
            if (outcome.response.toString().trimmed() != remote::authenticationRequiredText)
                return onSaved(accepted());
            // The session tells the lost login and renews it: the caller keeps the drawing and says nothing.
            if (session)
                session->loginLostOutsideWrapper();
            // The empty message is deliberate: RecordSignaturePage opens its message box only for
            // a refusal with text, and the panel keeps its changed mark for the next save.
            onSaved(refused({}));
        },
        {key.type, QString::number(key.key), imageText, signer}, webservice::CallOptions{owner, {}});
}

} // namespace signatures
