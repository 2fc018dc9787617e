/*
 * Runs the demo server as a child process and talks to it over plain blocking HTTP. The
 * constructors start the process and take its address from the first line it prints; that address
 * stays empty if anything goes wrong, which is how started() knows. The control methods all go
 * through request(), which opens a new connection each time and reads until the server closes it.
 * Scripts are sent as JSON, and recorded calls come back as JSON.
 */
#include "support/demoserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace testsupport {

namespace {

constexpr int startTimeoutMs = 10000;
constexpr int requestTimeoutMs = 10000;

} // namespace

// Gives the first parameter of that name. An unknown name gives a null string, which compares
// equal to an empty value, so a test that must tell them apart has to look at parameters.
QString DemoCall::value(const QString& name) const {
    for (const auto& [key, value] : parameters)
        if (key == name)
            return value;
    return {};
}

// Fields at their defaults are left out, apart from times, which is always sent. Since answer is
// optional, an empty text can be scripted too: it is sent when set, whatever it holds.
QJsonObject DemoBehaviour::toJson() const {
    QJsonObject object;
    if (answer)
        object.insert(QStringLiteral("answer"), *answer);
    if (delayMs)
        object.insert(QStringLiteral("delayMs"), delayMs);
    if (status)
        object.insert(QStringLiteral("status"), status);
    if (loseLogin)
        object.insert(QStringLiteral("loseLogin"), true);
    if (drop != Drop::None)
        object.insert(QStringLiteral("drop"),
                      drop == Drop::Before ? QStringLiteral("before") : QStringLiteral("after"));
    object.insert(QStringLiteral("times"), times);
    if (!holding.isEmpty())
        object.insert(QStringLiteral("holding"), holding);
    return object;
}

// HTTP header names ignore case, so "content-type" finds "Content-Type". If a header is repeated,
// the first one is returned.
QByteArray DemoServer::Reply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

// Uses m_dir while setting m_database, which works because the class declares m_dir first.
DemoServer::DemoServer(const QStringList& extraArguments) : m_database(m_dir.filePath(QStringLiteral("server.db"))) {
    start(extraArguments);
}

// The database belongs to the caller here, but the log still goes to the temporary folder and is
// removed with it.
DemoServer::DemoServer(const QString& databasePath, const QStringList& extraArguments) : m_database(databasePath) {
    start(extraArguments);
}

// Each early return leaves m_address empty, so a failed start shows as started() being false and
// not as an error.
void DemoServer::start(const QStringList& extraArguments) {
    const QString program = qEnvironmentVariable("VARNOCK_DEMO_SERVER");
    if (program.isEmpty() || !m_dir.isValid())
        return;
    // Has to be set before the process starts, or the redirection does not apply to it.
    m_process.setStandardErrorFile(m_dir.filePath(QStringLiteral("server.log")));
    // Port 0 lets the system pick a free port, so several servers can run side by side. The real
    // port is known only from the line the server prints.
    m_process.start(program, QStringList{QStringLiteral("--database"), m_database, QStringLiteral("--port"),
                                         QStringLiteral("0"), QStringLiteral("--control")} +
                                 extraArguments);
    if (!m_process.waitForStarted(startTimeoutMs))
        return;
    const QDeadlineTimer deadline(startTimeoutMs);
    // Output may arrive in pieces, so the loop goes on until a whole line is there. It ends early
    // if the process dies, and the wait is at least 1 ms even when the time has just run out.
    while (!m_process.canReadLine() && !deadline.hasExpired() && m_process.state() == QProcess::Running)
        m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
    // Any other first line, such as an error text, counts as a failed start.
    if (line.startsWith(QLatin1String("http://127.0.0.1:")))
        m_address = line;
}

DemoServer::~DemoServer() {
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Asks the process to end and kills it only after 3 seconds. Waiting for the end matters
    // because the temporary folder with its log, and often the database, is removed right
    // afterwards.
    m_process.terminate();
    if (!m_process.waitForFinished(3000)) {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
}

QString DemoServer::serviceAddress() const {
    QString address = m_address;
    // Cuts from the question mark on. Without one, indexOf gives -1 and left(-1) returns the whole
    // text, so an empty address stays empty.
    return address.left(address.indexOf(QLatin1Char('?')));
}

QString DemoServer::log() const {
    QFile file(m_dir.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Gives status 0 when the connection fails or no complete header arrives within the time allowed,
// which is also what a deliberately dropped call looks like. A body cut short by the time limit is
// returned as far as it came.
DemoServer::Reply DemoServer::request(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body,
                                      const QList<QPair<QByteArray, QByteArray>>& headers) const {
    Reply reply;
    const QUrl url(m_address);
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(url.port()));
    if (!socket.waitForConnected(requestTimeoutMs))
        return reply;
    // Connection: close makes the server end the connection after its answer, so the loop below
    // can read until then without working out the length of the body.
    QByteArray head = method + ' ' + pathAndQuery.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (const auto& [name, value] : headers)
        head += name + ": " + value + "\r\n";
    // Added for every request, also with an empty body, so callers must not pass this header
    // themselves.
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    socket.write(head + body);
    QByteArray data;
    const QDeadlineTimer deadline(requestTimeoutMs);
    while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
        socket.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        data += socket.readAll();
    }
    // Picks up bytes that were still buffered when the connection closed and the loop ended.
    data += socket.readAll();
    const qsizetype headerEnd = data.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return reply;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    // "HTTP/1.1 200 OK" split at the spaces has 200 at position 1. value() gives an empty text for
    // a missing piece, so a malformed line ends as 0.
    reply.status = lines.value(0).split(' ').value(1).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // A line without a colon, or with nothing before it, is skipped. The lines were split at
        // the line feed alone, so trimming also removes the carriage return left at their ends.
        if (colon > 0)
            reply.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
    }
    // The 4 skips the two line breaks that end the header.
    reply.body = data.mid(headerEnd + 4);
    return reply;
}

QList<DemoCall> DemoServer::calls(const QString& operation) const {
    QString path = QStringLiteral("/control/calls");
    if (!operation.isEmpty()) {
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("operation"), operation);
        // The operation name is percent-encoded, so one with special characters cannot change the
        // query.
        path += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
    }
    QList<DemoCall> calls;
    // A failed request has an empty body, which parses to no calls. An empty list therefore does
    // not prove that the server was reached and had none.
    for (const QJsonValue& item :
         QJsonDocument::fromJson(request("GET", path).body).object().value(QLatin1String("calls")).toArray()) {
        const QJsonObject object = item.toObject();
        DemoCall call;
        call.index = object.value(QLatin1String("index")).toInt();
        call.operation = object.value(QLatin1String("operation")).toString();
        call.loggedIn = object.value(QLatin1String("loggedIn")).toBool();
        call.outcome = object.value(QLatin1String("outcome")).toString();
        for (const QJsonValue& parameter : object.value(QLatin1String("parameters")).toArray())
            call.parameters.append({parameter.toObject().value(QLatin1String("name")).toString(),
                                    parameter.toObject().value(QLatin1String("value")).toString()});
        calls.append(call);
    }
    return calls;
}

bool DemoServer::script(const QString& operation, const DemoBehaviour& behaviour) {
    // The behaviour is nested under its own key beside the operation name. Only status 200 counts
    // as accepted, so no answer at all gives false as well.
    const QJsonObject body{{QStringLiteral("operation"), operation}, {QStringLiteral("behaviour"), behaviour.toJson()}};
    return request("POST", QStringLiteral("/control/script"), QJsonDocument(body).toJson(QJsonDocument::Compact),
                   {{"Content-Type", "application/json"}})
               .status == 200;
}

bool DemoServer::reset() {
    return request("POST", QStringLiteral("/control/reset")).status == 200;
}

bool DemoServer::dropLogins() {
    return request("POST", QStringLiteral("/control/drop-logins")).status == 200;
}

} // namespace testsupport
