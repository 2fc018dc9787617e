#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

// One call that the demo server received, as its control API reports it.
struct DemoCall {
    int index = 0;                             // 1 for the first call since the start or the last reset
    QString operation;                         // the SOAP operation, or "wsdl" for a fetch of the service description
    QList<QPair<QString, QString>> parameters; // name and value, in the order the description declares them
    bool loggedIn = false;                     // the request carried a valid login cookie
    QString outcome;                           // "answered", "status", "dropped-before", "dropped-after"

    QString value(const QString& name) const;
};

// What a scripted call does instead of its usual answer. Fields left at their defaults change nothing;
// several may be combined (a delay with any of the others).
struct DemoBehaviour {
    std::optional<QString> answer; // answer this text as the operation's result, without running it
    int delayMs = 0;               // wait this long before handling the call
    int status = 0;                // answer this HTTP status (500 with a SOAP fault, others plain), without running it
    bool loseLogin = false;        // the caller's login is forgotten before the call is handled
    enum class Drop {
        None,
        Before,
        After
    } drop = Drop::None; // close the connection without answering,
                         // before or after the call took effect
    int times = 1;       // how many calls of the operation it applies to; -1 for every call
    QString holding;     // when set, only calls one of whose parameters holds this text (any letter case)

    QJsonObject toJson() const;
};

// Runs the built demo server (VARNOCK_DEMO_SERVER) on a free loopback port with a fresh database of its own,
// for as long as the object lives.
class DemoServer {
public:
    // Starts the server and waits (a few seconds at most) for its address. started() tells whether it came up.
    explicit DemoServer(const QStringList& extraArguments = {});
    // The same on a database file of the caller's, which outlives the server.
    DemoServer(const QString& databasePath, const QStringList& extraArguments);
    ~DemoServer();
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;

    bool started() const { return !m_address.isEmpty(); }
    // The service description address, "http://127.0.0.1:N/ws.asmx?wsdl".
    QString address() const { return m_address; }
    // The address calls are posted to, "http://127.0.0.1:N/ws.asmx".
    QString serviceAddress() const;
    QString databasePath() const { return m_database; }
    // What the server wrote to its standard error: one line per call, and the reasons of failed queries.
    QString log() const;

    // The calls received since the start or the last reset, in order; with an operation name only its calls.
    QList<DemoCall> calls(const QString& operation = {}) const;
    // The next calls of the operation ("wsdl" for the description) behave as given. Scripts of one operation
    // queue up in the order they were given.
    bool script(const QString& operation, const DemoBehaviour& behaviour);
    // Forgets the calls and the scripts.
    bool reset();
    // Forgets every login, as a restart of the server would.
    bool dropLogins();

    // A blocking request to the server, for tests and for this class: its status (0 when no answer came)
    // and its body.
    struct Reply {
        int status = 0;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray header(const QByteArray& name) const;
    };
    Reply request(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
                  const QList<QPair<QByteArray, QByteArray>>& headers = {}) const;

private:
    void start(const QStringList& extraArguments);

    QTemporaryDir m_dir;
    QString m_database;
    QProcess m_process;
    QString m_address;
};

} // namespace testsupport
