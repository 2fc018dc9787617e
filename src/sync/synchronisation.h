#pragma once

#include "core/clock.h"
#include "sync/transport.h"
#include "sync/upload.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class SqlliteMgr;

namespace state {
class OfflineSettings;
struct Session;
} // namespace state

namespace synchro {

class DownloadWriter;

// The synchronisation: one chain of server calls that carries the device's changed rows up, then its
// waiting documents one per call, and, offline, brings the server's data down into the local database.
//
// A local change is removed only once the server has answered "100" for it, and is not sent again
// after that. One chain runs at a time; each answer belongs to the chain that asked, so that answers
// of a chain that has ended (a second report of one lost connection, say) are dropped.
class Synchronisation : public QObject {
    Q_OBJECT
public:
    struct Environment {
        Transport& transport;
        const state::Session& session; // user, password, mode and versions, read at each call
        const state::OfflineSettings& settings;
        std::function<SqlliteMgr*()> database;       // the session's local database; null when it cannot be opened
        std::function<SqlliteMgr*()> reopenDatabase; // opens it afresh before a download is written
        std::function<QString()> deviceId;
        std::function<std::pair<double, double>()> position = [] { return std::pair<double, double>{0, 0}; };
        QString documents; // the Varnock_DOC folder: the log and the backups
        const core::Clock* clock = &core::Clock::system();
        int pollMs = 5000; // the wait before asking again how far the server is
        int sliceMs = 40;  // how long the writer works before the screen is painted again
    };

    // What the session does once a synchronisation has ended.
    enum class Then {
        ShowList,       // show or reload the current list
        OfflineSession, // rebuild the offline session from the local database
    };
    Q_ENUM(Then)

    explicit Synchronisation(Environment environment, QObject* parent = nullptr);
    ~Synchronisation() override;

    // The starts. Each returns false, doing nothing, while a synchronisation runs, and the first three
    // when there is nothing to do.
    // After an online login's configuration: uploads whatever waits on the device.
    bool afterOnlineLogin();
    // At an offline login: downloads first after an online session, unless changes wait on the device;
    // otherwise the session goes on from the local database at once (ended() follows in both cases).
    bool afterOfflineLogin();
    // The header's Sync question: with or without the reference data; uploads first when something waits.
    bool syncManual(bool withReference);
    // After a save that the configuration wants synchronised: uploads what waits; with nothing to upload
    // the list is only reloaded.
    bool forceSync();

    // Logout: the timers stop, a write under way is undone and answers still due are dropped.
    void stop();
    bool running() const { return m_chain.has_value(); }
    // Whether a logout now can neither lose nor double what the server took: not while an upload is out,
    // whose answer alone lets the device forget the rows the server now holds.
    bool logoutSafe() const { return !m_chain || !m_chain->uploadOut; }

    // A backup copy of the changed rows in the documents folder.
    Upload::Backup saveBackup();

    // The dialog's text: "Synchronizing Data..." until a synchronisation changes it.
    QString dialogText() const { return m_text; }

Q_SIGNALS:
    // The progress dialog: shown with its text, closable once the synchronisation has ended on that
    // text; or hidden. Only Logout stays usable while it is shown and not closable.
    void dialogChanged(bool visible, const QString& text, bool closable);
    // The dialog's Logout is offered, or held while an upload is out.
    void logoutOffered(bool offered);
    // A text for the message box.
    void messageShown(const QString& text);
    // The busy indicators are no longer wanted.
    void busyHidden();
    // The upload of an online session was refused: the header's mode text becomes "Offline".
    void wentOffline();
    // The Work Performed tab's text area is to be emptied.
    void workPerformedCleared();
    // The download's answer has been handled: the next opening of a record list reloads it.
    void downloadHandled();
    void ended(synchro::Synchronisation::Then then);

private:
    enum class Origin { OnlineLogin, OfflineLogin, Manual, Forced };
    struct Chain {
        quint64 generation = 0;
        Origin origin = Origin::Manual;
        bool withReference = false;
        QSet<qint64> refusedDocuments; // refused alone during this chain: not offered again
        bool rowsAlone = false;        // the rows were refused with a document: they go again without one
        bool uploadOut = false;        // an upload has been sent and the server has not said how it ended
    };
    // What one upload call carries: the rows (with the first document), or one document alone.
    struct Unit {
        bool rows = false;
        std::optional<qint64> document;
    };

    bool begin(Origin origin, bool withReference);
    Upload::Waiting pending();
    bool rowsWaiting();
    // Uploads what waits: the rows first (with a document), else the documents that go alone.
    void uploadWaiting(Upload::Waiting waiting);
    Upload upload();
    void call(const QString& operation, const QVariantList& arguments, std::function<void(QString)> onAnswer,
              bool dataSafe = false);
    QVariantList who() const;

    void uploadRows();
    void uploadDocument(const Upload::Document& document);
    void uploadAnswered(const Unit& unit, const QString& answer, bool byUpload);
    void askUploadProgress(const Unit& unit);
    void taken(const Unit& unit);
    void nextDocument();
    void uploadRefused(const Unit& unit, const QString& answer);
    void setUploadOut(bool out);

    void download();
    void askDownloadProgress();
    void fetchFinal();
    void write(QString answer);
    void writeSome();
    void written();
    // Marks the stored settings' last mode "Offline"; the text to tell when they could not be written.
    QString keepOfflineMode() const;

    void lostConnection(bool dataSafe);
    void failed(const QString& text);
    void show(const QString& text, bool closable = false);
    void setText(const QString& text);
    void hide();
    void end(Then then);
    Then endOfChain() const;
    void wait(std::function<void()> next);

    Environment m_env;
    std::optional<Chain> m_chain;
    quint64 m_generations = 0;
    QString m_text;
    bool m_visible = false;
    QTimer m_poll;
    std::function<void()> m_afterPoll;
    QTimer m_writing;
    std::unique_ptr<DownloadWriter> m_writer;
};

} // namespace synchro
