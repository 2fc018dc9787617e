/*
 * Offers one set of document operations over two sources: calls to the server when online, the
 * local database when offline. The mode is asked when an operation starts, not kept. Offline the
 * callback has run before the method returns, while online it runs later, from a signal of the
 * request, so callers must cope with both. tabRow gives the listings of both sources the same
 * fields, and the seq and Link it sets are what later operations use to name a document.
 */
#include "completion/documentstore.h"

#include "completion/documentfiles.h"
#include "core/verdict.h"
#include "dbLayer/sqllitemgr.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/session.h"
#include "remote/webservice.h"

#include <QLoggingCategory>

#include <optional>

Q_LOGGING_CATEGORY(lcDocuments, "varnock.documents")

namespace completion {

namespace {

const QString linkdocTable = QStringLiteral("Linkdoc");

// What the technician is told of a local write the device refused: "" when it was taken.
QString refusal(const db::Status& status) {
    // A status that converts to true means the write was taken. Otherwise the database's own error
    // follows errorText on a new line.
    return status ? QString() : errorText + u'\n' + status.error;
}

// Starts a call whose answer text goes to answered, and whose give-up goes to gaveUp.
void call(remote::Session& session, const QString& operation, const QVariantList& parameters, QObject* owner,
          std::function<void(const QString&)> answered, std::function<void()> gaveUp = {}) {
    // The connections have owner as their context, so no callback runs once the owner is gone. The
    // lambda can hold request as a bare pointer because it runs only on a signal from that
    // request. Without gaveUp, a call that ends unanswered tells the caller nothing.
    auto* request = new remote::webService(session, operation, parameters, owner);
    QObject::connect(request, &remote::webService::onDataLoad, owner,
                     [request, answered = std::move(answered)] { answered(request->output()); });
    if (gaveUp)
        QObject::connect(request, &remote::webService::unanswered, owner, [gaveUp = std::move(gaveUp)] { gaveUp(); });
}

bool isTrue(const QString& answer) {
    // The whole answer must be the word: " TRUE " counts, "true, saved" does not.
    return answer.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
}

// The server's words when its answer says no ("false", a comma and why), else nothing.
std::optional<QString> refusedBy(const QString& answer) {
    // Only the part before the first comma decides. "False, job closed" is a refusal, while
    // "falsehood" and an empty answer are not. A refusal without a reason gets errorText, so the
    // result still has words to show.
    if (answer.section(u',', 0, 0).trimmed().compare(u"false", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    const QString why = core::Verdict::parse(answer).message;
    return why.isEmpty() ? errorText : why;
}

} // namespace

// Wraps the fixed pointer in a function, so the rest of the class has one way to reach the
// database. This store then keeps the same database for its whole life.
DocumentStore::DocumentStore(bool online, remote::Session* session, SqlliteMgr* db, QObject* parent)
    : DocumentStore(
          online, session, [db] { return db; }, parent) {
}

DocumentStore::DocumentStore(bool online, remote::Session* session, std::function<SqlliteMgr*()> db, QObject* parent)
    : DocumentStore([online] { return online; }, session, std::move(db), parent) {
}

// The other constructors end here. A null session is acceptable only while online() is false,
// since the server calls dereference it without a check.
DocumentStore::DocumentStore(std::function<bool()> online, remote::Session* session, std::function<SqlliteMgr*()> db,
                             QObject* parent)
    : QObject(parent), m_online(std::move(online)), m_session(session), m_db(std::move(db)) {
}

// The two sources keep the file name under different fields, fname online and linkdest_fname
// offline, so the flag must match where the row came from. The size is stored twice: as text to
// show in Size and unchanged in bytes for sorting.
core::Row DocumentStore::tabRow(const core::Row& listed, bool online) {
    const QString fileName = online ? listed.value(u"fname") : listed.value(u"linkdest_fname");
    core::Row row;
    row.set(QStringLiteral("Name"), nameOf(fileName));
    row.set(QStringLiteral("Description"), listed.value(u"linkdesc"));
    row.set(QStringLiteral("Type"), typeOf(fileName));
    row.set(QStringLiteral("Size"), sizeText(listed.value(u"size")));
    row.set(QStringLiteral("Status"), online ? QString() : listed.value(u"doctype"));
    row.set(QStringLiteral("Link"), listed.value(u"linkdest"));
    row.set(QStringLiteral("Link_FName"), fileName);
    row.set(QStringLiteral("seq"), listed.value(u"seq"));
    row.set(QStringLiteral("bytes"), listed.value(u"size"));
    return row;
}

void DocumentStore::list(const records::JobKey& job, QObject* owner, Listed listed) {
    // Captures the mode as it is now. An online answer arrives later, and its rows must still be
    // read with the online field names even if the mode has changed by then.
    const auto convert = [online = m_online()](const core::Rows& rows) {
        core::Rows out;
        for (const core::Row& row : rows)
            out.append(tabRow(row, online));
        return out;
    };
    if (!m_online()) {
        core::Rows rows;
        try {
            rows = m_db()->documents().DocListing(job.job);
        } catch (const db::Error& error) {
            // A failed read is logged and then reported as an empty list, so listed still gets its
            // call.
            qCWarning(lcDocuments) << "listing documents failed:" << error.what();
        }
        listed(convert(rows));
        return;
    }
    auto* request = new remote::webService(
        *m_session, QStringLiteral("QOR_LinkDocList"),
        {QString::number(job.job.value), QString::number(job.stage.value), QString::number(job.variation.value)}, owner,
        remote::webService::Resend::Always);
    // An answer without rows gives an empty list. Nothing is connected to unanswered here, so
    // listed is not called when the request gives up.
    connect(request, &remote::webService::onDataLoad, owner, [request, convert, listed = std::move(listed)] {
        listed(convert(request->rows().value_or(core::Rows{})));
    });
}

// Stores a new document or, when replaces is set, puts the file in place of an existing one.
// Online the size is not sent; offline the stage and variation are not stored.
void DocumentStore::upload(const records::JobKey& job, const Upload& upload, QObject* owner, Done done) {
    if (m_online()) {
        const QVariant replaced = upload.replaces ? QVariant(QString::number(*upload.replaces)) : QVariant();
        // The parameters go by position, with the variation before the stage, the reverse of the
        // order in list. A null value for replaced marks a new document; replacing document 57
        // sends "57".
        call(
            *m_session, QStringLiteral("QOR_LinkDoc"),
            {QString::number(job.job.value), upload.content, upload.fileName, upload.description, replaced,
             QString::number(job.variation.value), QString::number(job.stage.value)},
            owner,
            [done](const QString& answer) {
                // A refusal is told; any other answer goes on to the listing, which shows what the server holds.
                const std::optional<QString> refused = refusedBy(answer);
                done({!refused, refused.value_or(QString())});
            },
            [done] {
                // There is no message because the session has already told the user; the last true
                // lets the caller avoid a second one.
                done({false, {}, true});
            });
        return;
    }
    db::Status status;
    // A replacement keeps the seq of the existing row and does not pass on upload.description. A
    // new row first needs a seq of its own from getNextID.
    if (upload.replaces) {
        status =
            m_db()->documents().QOR_Insert_Query_doc(upload.content, upload.fileName, upload.size, *upload.replaces);
    } else {
        records::JobDocument document;
        document.seq = m_db()->getNextID(u"jobdocument");
        document.job = job.job;
        document.content = upload.content;
        document.fileName = upload.fileName;
        document.description = upload.description;
        document.size = upload.size;
        status = m_db()->documents().insertDocument(document);
    }
    if (!status)
        qCWarning(lcDocuments) << "storing a document failed:" << status.error;
    done({status.ok(), refusal(status)});
}

QString DocumentStore::descriptionUpdate(qint64 seq, const QString& description) {
    // The description is typed text, so it goes through remote::quoted; joined in raw, an
    // apostrophe would end the literal early. For seq 12 the statement ends in "where seq = 12".
    return QStringLiteral("update linkdoc set linkdesc = ") + remote::quoted(description) +
           QStringLiteral(" where seq = ") + QString::number(seq);
}

void DocumentStore::describe(qint64 seq, const QString& description, QObject* owner, Done done) {
    if (!m_online()) {
        const db::Status status = m_db()->documents().QOR_Insert_Query_linkdesc(description, seq);
        if (!status)
            qCWarning(lcDocuments) << "storing a description failed:" << status.error;
        done({status.ok(), refusal(status)});
        return;
    }
    auto* request =
        remote::QORQuery_Update(*m_session, descriptionUpdate(seq, description), int(seq), description, owner);
    connect(request, &remote::webService::onDataLoad, owner, [request, done] {
        const QString answer = request->output();
        // Stricter than upload: only "true" is success. "false, locked" fails with the server's
        // reason, and any other answer fails with an empty message.
        done({isTrue(answer), refusedBy(answer).value_or(QString())});
    });
    connect(request, &remote::webService::unanswered, owner, [done] { done({false, {}, true}); });
}

// Online this needs useCurrentRecord to have been called before, as calling an empty std::function
// throws.
void DocumentStore::remove(qint64 seq, QObject* owner, Done done) {
    if (!m_online()) {
        const db::Status status = m_db()->documents().deleteDocument(seq);
        if (!status)
            qCWarning(lcDocuments) << "deleting a document failed:" << status.error;
        done({status.ok(), refusal(status)});
        return;
    }
    // A refusal of either step carries the server's reason, which the technician is shown.
    m_record().remove(remote::RowRef::existing(linkdocTable, QStringLiteral("seq"), seq), owner,
                      [done](const remote::Outcome& outcome) {
                          // told() is passed on so that the caller can tell a refusal it must show
                          // from a failure the user already knows of.
                          done({outcome.ok(), outcome.message, outcome.told()});
                      });
}

// Offline the row is found by its seq, online by its Link. No value means the read failed, which
// differs from an empty string, the contents of an empty file.
void DocumentStore::fetch(const core::Row& row, QObject* owner, Fetched fetched) {
    if (!m_online()) {
        try {
            fetched(m_db()->documents().downloadDocument(row.value(u"seq").toLongLong()));
        } catch (const db::Error& error) {
            qCWarning(lcDocuments) << "reading a document failed:" << error.what();
            fetched(std::nullopt);
        }
        return;
    }
    // The contents can be large: the description is loaded afresh so that a stale client is not reused.
    m_session->web_service_defined = false;
    call(
        *m_session, QStringLiteral("QOR_XferFile"), {row.value(u"Link")}, owner,
        [fetched](const QString& contents) { fetched(contents); }, [fetched] { fetched(std::nullopt); });
}

// Does not ask the mode and always uses the session. The answer is handed over unexamined, so a
// refusal arrives as ordinary text, and published is not called when the call gives up.
void DocumentStore::publish(const QString& link, QObject* owner, Published published) {
    call(*m_session, QStringLiteral("QOR_Docs"), {link}, owner, std::move(published));
}

} // namespace completion
