/*
 * Runs a synchronisation as a chain of asynchronous server calls: changed rows go up first, then
 * waiting documents one by one, then the download is asked for, polled, fetched and written to the
 * local database. m_chain exists exactly while a chain is under way; it holds the chain's number,
 * origin and upload state, and the start methods refuse a second one. Each answer picks the next
 * step, and a single-shot timer spaces the polls. The writing runs in slices on a second timer. A
 * chain finishes through end(), which emits ended, or is dropped silently by stop().
 */
#include "sync/synchronisation.h"

#include "core/myglobal.h"
#include "core/xml.h"
#include "dbLayer/sqllitemgr.h"
#include "state/offlinesettings.h"
#include "state/session.h"
#include "sync/tables.h"
#include "sync/writer.h"
#include "webservice/webserviceevent.h"

#include <pugixml.hpp>

namespace synchro {

namespace {

const QString kStarting = QStringLiteral("Synchronizing Data...");
const QString kRequest = QStringLiteral("Synchronising Data \n Processing Sync Request (1/3)...");
const QString kCompiling = QStringLiteral("Synchronising Data \n Compiling Data on Server (2/3)... ");
const QString kDownloading = QStringLiteral("Synchronising Data \n Downloading Data (3/3)...");
const QString kError = QStringLiteral("An error has occured");
// Shown only for calls made with dataSafe set, which is the upload of rows.
const QString kDataSafe = QStringLiteral("Error Occured : Data is safe on PDA Please try again");
const QString kNoInternet = QStringLiteral("Error Occured : No Internet Connection Please Logout and try again Later");
const QString kNoInternetOffline = QStringLiteral("No Internet connection to sync Please try again");

// An answer read as XML: its text, without the white space around it.
QString plain(const QString& answer) {
    // A bare 100 and a 100 wrapped in an element come out alike. Text that does not start with an
    // angle bracket, or does not parse, is returned trimmed, so that an error message keeps its
    // words.
    const QString text = answer.trimmed();
    if (!text.startsWith(u'<'))
        return text;
    pugi::xml_document doc;
    if (!core::xml::parse(doc, text))
        return text;
    return core::xml::text(doc.document_element()).trimmed();
}

// The upload operations tell "finished" by number.
bool finished(const QString& answer) {
    // Compared as a number, so "100" and "100.0" both count, while "10", words or an empty answer
    // do not.
    bool number = false;
    const double value = answer.toDouble(&number);
    return number && value == 100;
}

} // namespace

Synchronisation::Synchronisation(Environment environment, QObject* parent)
    : QObject(parent), m_env(std::move(environment)), m_text(kStarting) {
    m_poll.setSingleShot(true);
    m_poll.setInterval(m_env.pollMs);
    // The step is moved out before it runs, because it may lead to wait() and store its successor;
    // clearing m_afterPoll afterwards would wipe that one.
    connect(&m_poll, &QTimer::timeout, this, [this] {
        if (auto next = std::exchange(m_afterPoll, {}))
            next();
    });
    // With interval 0 the timer fires whenever the event loop comes round, so other events get
    // their turn between two slices of writing.
    m_writing.setInterval(0);
    connect(&m_writing, &QTimer::timeout, this, &Synchronisation::writeSome);
}

Synchronisation::~Synchronisation() {
    stop();
}

void Synchronisation::stop() {
    // Must come before the chain is reset: without a chain setUploadOut() does nothing, and logout
    // would stay withheld. No ended signal follows from here, and answers still on their way are
    // dropped in call().
    setUploadOut(false);
    m_poll.stop();
    m_afterPoll = {};
    m_writing.stop();
    m_writer.reset();
    m_chain.reset();
}

// ---- Starts

bool Synchronisation::begin(Origin origin, bool withReference) {
    if (m_chain)
        return false;
    // Each chain gets a number of its own, by which call() tells its answers from those of an
    // earlier chain.
    m_chain = Chain{++m_generations, origin, withReference, {}};
    return true;
}

Upload::Waiting Synchronisation::pending() {
    if (!m_env.database())
        return Upload::Waiting::Nothing;
    try {
        const bool online = m_env.session.online();
        return upload().pending(online ? QStringLiteral("online") : QStringLiteral("offline"));
    } catch (const db::Error& error) {
        Q_EMIT messageShown(kError + u'\n' + shortReason(error.message()));
        return Upload::Waiting::Nothing;
    }
}

bool Synchronisation::rowsWaiting() {
    if (!m_env.database())
        return false;
    try {
        return tables::rowsWaiting(m_env.database()->connection());
    } catch (const db::Error& error) {
        Q_EMIT messageShown(kError + u'\n' + shortReason(error.message()));
        return false;
    }
}

// Needs a begun chain. Rows go first; once they are taken, taken() moves on to the documents, so
// both branches end up in nextDocument().
void Synchronisation::uploadWaiting(Upload::Waiting waiting) {
    if (waiting == Upload::Waiting::Rows)
        uploadRows();
    else
        nextDocument();
}

// False means that no chain was started and ended is not emitted. No reference data is asked for,
// as an online chain stops after its uploads.
bool Synchronisation::afterOnlineLogin() {
    const Upload::Waiting waiting = m_chain ? Upload::Waiting::Nothing : pending();
    if (waiting == Upload::Waiting::Nothing)
        return false;
    begin(Origin::OnlineLogin, false);
    show(m_text);
    uploadWaiting(waiting);
    return true;
}

// True also covers the case without a chain, where ended has already been emitted before this
// returns.
bool Synchronisation::afterOfflineLogin() {
    if (m_chain)
        return false;
    const auto user = m_env.settings.lastUser();
    // No recorded user counts as not online. After a successful download written() turns the
    // recorded mode to "Offline", so the next offline login goes straight to the device's data
    // unless an online login was recorded in between.
    const bool lastOnline = user && user->lastMode == u"Online";
    // Changes waiting on the device are never downloaded over: the session goes on from them. Documents
    // waiting for their upload outlive a download and do not hold it up.
    if (!lastOnline || rowsWaiting()) {
        hide();
        const QString unkept = keepOfflineMode();
        Q_EMIT ended(Then::OfflineSession);
        // The session starts from the settings kept before; the user learns that they were not rewritten.
        if (!unkept.isEmpty())
            Q_EMIT messageShown(unkept);
        return true;
    }
    begin(Origin::OfflineLogin, true);
    show(kRequest);
    download();
    return true;
}

bool Synchronisation::syncManual(bool withReference) {
    if (m_chain)
        return false;
    begin(Origin::Manual, withReference);
    show(kRequest);
    // With nothing waiting the download starts at once in either mode. After an upload,
    // nextDocument() downloads only in an offline session.
    if (const Upload::Waiting waiting = pending(); waiting != Upload::Waiting::Nothing)
        uploadWaiting(waiting);
    else
        download();
    return true;
}

bool Synchronisation::forceSync() {
    if (m_chain)
        return false;
    // Set back first, because m_text still holds the last text shown, perhaps an earlier error.
    // False has two meanings here: a chain is running and nothing is emitted, or nothing waits and
    // ended has been emitted.
    m_text = kStarting;
    const Upload::Waiting waiting = pending();
    if (waiting == Upload::Waiting::Nothing) {
        Q_EMIT ended(Then::ShowList);
        return false;
    }
    begin(Origin::Forced, true);
    show(m_text);
    uploadWaiting(waiting);
    return true;
}

Upload::Backup Synchronisation::saveBackup() {
    if (!m_env.database())
        return {false, QStringLiteral("The local database cannot be opened"), {}};
    return upload().SaveBackup();
}

// ---- Calls

Upload Synchronisation::upload() {
    // Built anew for each use, so it works with the position and connection of the moment; write()
    // may have reopened the database since the last one. m_env.database() must not be null here.
    const auto [latitude, longitude] = m_env.position();
    Upload::Context context;
    context.employee = core::MyGlobal::myUserName;
    context.latitude = latitude;
    context.longitude = longitude;
    context.desktop = m_env.session.desktop();
    context.documents = m_env.documents;
    context.clock = m_env.clock;
    return Upload(m_env.database()->connection(), context);
}

// The leading arguments of the upload and of the download request, in the order they are sent;
// callers append their own behind them. The progress calls send the device id alone.
QVariantList Synchronisation::who() const {
    return {m_env.session.varUserNam, m_env.session.varPassword, m_env.session.isPDAUser, m_env.deviceId()};
}

void Synchronisation::call(const QString& operation, const QVariantList& arguments,
                           std::function<void(QString)> onAnswer, bool dataSafe) {
    // Needs a chain. The number is copied now and compared when the answer comes: if chain 3 was
    // stopped and chain 4 begun meanwhile, the answer for 3 is ignored instead of driving 4.
    const quint64 generation = m_chain->generation;
    m_env.transport.send(operation, arguments, this,
                         [this, generation, onAnswer = std::move(onAnswer), dataSafe](Transport::Outcome outcome) {
                             // An answer of a chain that has ended, or a second report of one fault.
                             if (!m_chain || m_chain->generation != generation)
                                 return;
                             if (!outcome.success)
                                 lostConnection(dataSafe);
                             else
                                 onAnswer(std::move(outcome.text));
                         });
}

// Holds a single step: a second call before the timer fires replaces the first. end() and stop()
// clear it, so no poll outlives its chain.
void Synchronisation::wait(std::function<void()> next) {
    m_afterPoll = std::move(next);
    m_poll.start(m_env.pollMs);
}

// ---- Upload

void Synchronisation::uploadRows() {
    Upload::Dataset built;
    try {
        // The last argument lets a waiting document travel with the rows. It turns false once
        // uploadRefused() has set rowsAlone, and the rows then go up without one.
        built = upload().getPDADataForSync(Upload::Mode::Send, QStringLiteral("offline"), !m_chain->rowsAlone);
    } catch (const db::Error& error) {
        failed(kError + u'\n' + shortReason(error.message()));
        return;
    }
    // The upload does not wait for its backup copy, but the technician knows that none was kept.
    if (!built.backupUnwritten.isEmpty())
        Q_EMIT messageShown(built.backupUnwritten + tr("\nThe upload goes on without it."));
    // Remembers what was sent, since the final answer may come only after several progress calls
    // and must mark exactly these rows and this document.
    const Unit unit{true, built.document};
    setUploadOut(true);
    QVariantList arguments = who();
    arguments << QVariant::fromValue(webservice::Markup{built.text}) << m_env.session.versionNumber;
    // Until the server has answered, the rows are the device's alone: a lost connection keeps them.
    call(
        QStringLiteral("UpdateQOR"), arguments,
        [this, unit](const QString& answer) { uploadAnswered(unit, plain(answer), true); }, true);
}

void Synchronisation::uploadDocument(const Upload::Document& document) {
    const Unit unit{false, document.seq};
    setUploadOut(true);
    QVariantList arguments = who();
    arguments << QVariant::fromValue(webservice::Markup{document.text}) << m_env.session.versionNumber;
    call(QStringLiteral("UpdateQOR"), arguments,
         [this, unit](const QString& answer) { uploadAnswered(unit, plain(answer), true); });
}

// Sorts the answers of both the upload and the progress call. "100" from either is taken. "10" or
// "0" from the upload leads to the first progress call at once, while "10" or an empty text from a
// progress call is asked again after the poll interval. The rest is a refusal, an empty upload
// answer included.
void Synchronisation::uploadAnswered(const Unit& unit, const QString& answer, bool byUpload) {
    if (finished(answer)) {
        taken(unit);
        return;
    }
    // "0" is busy for the upload call only; the progress call's "0" is an error.
    if (byUpload && (answer == u"10" || answer == u"0")) {
        askUploadProgress(unit);
        return;
    }
    if (!byUpload && (answer == u"10" || answer.isEmpty())) {
        wait([this, unit] { askUploadProgress(unit); });
        return;
    }
    uploadRefused(unit, answer);
}

void Synchronisation::askUploadProgress(const Unit& unit) {
    call(QStringLiteral("CheckUpdateProgressQORData"), {m_env.deviceId()},
         [this, unit](const QString& answer) { uploadAnswered(unit, plain(answer), false); });
}

void Synchronisation::taken(const Unit& unit) {
    setUploadOut(false);
    db::Status recorded = db::Status::done();
    try {
        // With rows, unit.document is the document that travelled along, and may be unset. Without
        // rows it must be set, as it is dereferenced.
        recorded = unit.rows ? upload().rowsTaken(unit.document) : upload().documentTaken(*unit.document);
    } catch (const db::Error& error) {
        recorded = db::Status::failed(error.message());
    }
    if (!recorded) {
        // The server has the rows, but the device could not note it: they go up again next time.
        failed(kError + u'\n' + shortReason(recorded.error));
        return;
    }
    nextDocument();
}

void Synchronisation::nextDocument() {
    std::optional<Upload::Document> document;
    try {
        // Documents refused in this chain are handed over so that they can be passed by; otherwise
        // the same one could come up again and again.
        document = upload().checkDocuments(m_chain->refusedDocuments);
    } catch (const db::Error& error) {
        failed(kError + u'\n' + shortReason(error.message()));
        return;
    }
    if (document) {
        uploadDocument(*document);
        return;
    }
    // An online session ends after its uploads; only an offline one goes on to fetch fresh data.
    if (m_env.session.online()) {
        hide();
        end(Then::ShowList);
        return;
    }
    setText(kRequest);
    download();
}

// Three cases: rows with a document are sent again without it, a lone document is reported and the
// next one tried, and rows refused by themselves end the chain without a download.
void Synchronisation::uploadRefused(const Unit& unit, const QString& answer) {
    setUploadOut(false);
    if (unit.rows && unit.document && !m_chain->rowsAlone) {
        // The document may be what the server refuses (a file too large, say). From now on it travels
        // alone, where a refusal is reported and leaves it waiting, and the rows go again without it, so
        // that it holds up neither them nor the download.
        bool marked = false;
        try {
            marked = upload().documentRefused(*unit.document).ok();
        } catch (const db::Error&) {
        }
        // Only a stored mark allows the second try; otherwise the refusal is handled below as one
        // of the rows. As rowsAlone stays set for the rest of the chain, the rows are sent again
        // at most once. rowsWaiting() is false when the document was all there was to send.
        if (marked) {
            m_chain->rowsAlone = true;
            if (rowsWaiting())
                uploadRows();
            else
                nextDocument();
            return;
        }
    }
    if (!unit.rows) {
        // A refused document does not stop the others, and never again holds up the rows.
        // Should the mark not be written, the document only travels with the rows once more.
        try {
            (void)upload().documentRefused(*unit.document);
        } catch (const db::Error&) {
        }
        m_chain->refusedDocuments.insert(*unit.document);
        Q_EMIT messageShown(answer + QStringLiteral("\n Please fix above error"));
        nextDocument();
        return;
    }
    m_poll.stop();
    hide();
    if (m_env.session.online()) {
        // The recorded mode changes too, so that the next offline login starts from the refused
        // rows on the device instead of asking for a download.
        Q_EMIT wentOffline();
        const QString unkept = keepOfflineMode();
        Q_EMIT messageShown(answer + QStringLiteral("\n Please Logout and go offline to fix above error") +
                            (unkept.isEmpty() ? QString() : u'\n' + unkept));
    } else {
        Q_EMIT messageShown(answer + QStringLiteral("\n Please fix above error"));
    }
    end(endOfChain());
}

// ---- Download

void Synchronisation::download() {
    QVariantList arguments = who();
    arguments << m_chain->withReference << m_env.session.vs1 << false;
    call(QStringLiteral("GetQORData"), arguments, [this](const QString& raw) {
        const QString answer = plain(raw);
        Q_EMIT workPerformedCleared();
        // Only the exact text "True" means that the server has begun to compile. Any other answer
        // ends the chain, and the user sees it as it came, not the trimmed text compared here.
        if (answer == u"True") {
            askDownloadProgress();
            return;
        }
        hide();
        // A refusal without words is still a download that did not come: the user is told.
        Q_EMIT messageShown(answer.trimmed().isEmpty() ? kError : raw);
        end(endOfChain());
    });
}

void Synchronisation::askDownloadProgress() {
    call(QStringLiteral("CheckProgressQORData"), {m_env.deviceId()}, [this](const QString& raw) {
        const QString answer = plain(raw);
        // Both "-1" and "100" lead to the fetch, but only "100" changes the text shown. Any other
        // answer, an empty one included, is asked again after the poll interval.
        if (answer == u"-1") {
            fetchFinal();
        } else if (answer == u"100") {
            setText(kDownloading);
            fetchFinal();
        } else {
            setText(kCompiling);
            wait([this] { askDownloadProgress(); });
        }
    });
}

void Synchronisation::fetchFinal() {
    // The answer goes on raw, without plain(), because the writer needs the markup and not just
    // its text.
    call(QStringLiteral("GetFinalQORData"), {m_env.deviceId()}, [this](QString answer) { write(std::move(answer)); });
}

void Synchronisation::write(QString answer) {
    // Brings the dialog back with its current text, in case it was hidden.
    show(m_text);
    SqlliteMgr* database = m_env.reopenDatabase();
    if (!database) {
        // downloadHandled is emitted on this way out as well as in writeSome(), so it follows
        // whether or not the answer could be written.
        Q_EMIT downloadHandled();
        failed(kError + QStringLiteral("\nthe local database cannot be opened"));
        return;
    }
    m_writer = DownloadWriter::download(database->connection(), std::move(answer), m_chain->withReference,
                                        [this](const QString& text) { setText(text); });
    // The writing goes on in writeSome(), slice by slice. m_writer must live until then, and
    // stop() ends the work early by dropping it.
    m_writing.start();
}

void Synchronisation::writeSome() {
    // step() works for about sliceMs and returns true once there is nothing more to do; until then
    // the timer keeps calling.
    if (!m_writer || !m_writer->step(m_env.sliceMs))
        return;
    m_writing.stop();
    // The result is copied out before the writer goes. The writer is released before the signals
    // below, whose receivers may start another chain or reopen the database.
    const WriteResult result = m_writer->result();
    m_writer.reset();
    Q_EMIT downloadHandled();
    // Only a server error is shown in its own words alone. An unreadable answer gets the general
    // text, and a failed write adds a short reason to it.
    switch (result.kind) {
    case WriteResult::Kind::Written:
        written();
        return;
    case WriteResult::Kind::Unreadable:
        failed(kError);
        return;
    case WriteResult::Kind::ServerError:
        failed(result.message);
        return;
    case WriteResult::Kind::Failed:
        failed(kError + u'\n' + shortReason(result.message));
        return;
    }
}

// Ends in an offline session even when the session was online, unlike the other ends, which ask
// endOfChain(). The warning comes after ended, so that it does not hold up the session.
void Synchronisation::written() {
    const QString unkept = keepOfflineMode();
    hide();
    end(Then::OfflineSession);
    if (!unkept.isEmpty())
        Q_EMIT messageShown(unkept);
}

// An empty text means that the mode was kept; otherwise it is the message for the user.
QString Synchronisation::keepOfflineMode() const {
    const platform::Written written = m_env.settings.saveModeOnly();
    return written ? QString() : state::OfflineSettings::notWrittenText(written);
}

// ---- Ends

void Synchronisation::lostConnection(bool dataSafe) {
    Q_EMIT busyHidden();
    if (m_chain->origin == Origin::OfflineLogin) {
        // An offline login that cannot reach the server goes on with what the device holds.
        hide();
        Q_EMIT messageShown(kNoInternetOffline);
        end(Then::OfflineSession);
        return;
    }
    // The dialog stays open with the error and can be closed by the user, as end() does not hide
    // it. The same holds for failed().
    show(dataSafe ? kDataSafe : kNoInternet, true);
    end(endOfChain());
}

void Synchronisation::failed(const QString& text) {
    Q_EMIT busyHidden();
    show(text, true);
    end(endOfChain());
}

Synchronisation::Then Synchronisation::endOfChain() const {
    // Asks the session at the moment of the end, so a change of mode made during the chain counts.
    return m_env.session.online() ? Then::ShowList : Then::OfflineSession;
}

void Synchronisation::setUploadOut(bool out) {
    // Emits only on a real change, so repeated calls from taken(), uploadRefused() and end() do no
    // harm. It needs the chain, whose flag it keeps.
    if (!m_chain || m_chain->uploadOut == out)
        return;
    m_chain->uploadOut = out;
    Q_EMIT logoutOffered(!out);
}

void Synchronisation::end(Then then) {
    // The order matters: the upload flag is cleared while the chain still exists, and the chain is
    // gone before ended is emitted, so that a receiver can start the next one, which begin() would
    // otherwise refuse.
    setUploadOut(false);
    m_poll.stop();
    m_afterPoll = {};
    m_chain.reset();
    Q_EMIT ended(then);
}

void Synchronisation::show(const QString& text, bool closable) {
    m_text = text;
    m_visible = true;
    Q_EMIT dialogChanged(true, m_text, closable);
}

void Synchronisation::setText(const QString& text) {
    m_text = text;
    // Keeps the dialog as visible or hidden as it was, so a progress text never opens it. It does
    // take away the closing that show() may have allowed.
    Q_EMIT dialogChanged(m_visible, m_text, false);
}

void Synchronisation::hide() {
    m_visible = false;
    Q_EMIT dialogChanged(false, m_text, false);
}

} // namespace synchro
