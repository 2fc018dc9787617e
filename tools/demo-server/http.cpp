/*
 * Reads HTTP requests from loopback sockets, passes each to one handler and writes the answers
 * back. A Connection gathers bytes in m_buffer, and takeRequest cuts one complete request off the
 * front and calls the handler with a Reply that leads back to answer or abandon. m_busy is set
 * from that call until the reply, which may come later from the event loop; bytes arriving
 * meanwhile wait in the buffer. answer then takes up the next waiting request itself, since no
 * further readyRead may come for data already read.
 */
#include "http.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace demo {

namespace {

// Checked only while the end of the header has not been found.
constexpr qsizetype maxHeaderBytes = 64 * 1024;
constexpr qsizetype maxBodyBytes = 512 * 1024 * 1024;

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

} // namespace

HttpResponse HttpResponse::text(int status, const QByteArray& body) {
    HttpResponse response;
    response.status = status;
    response.body = body;
    return response;
}

void Reply::send(const HttpResponse& response) const {
    // The QPointer turns null when the Connection is destroyed, so a late reply finds nothing to
    // do.
    if (m_connection)
        m_connection->answer(response);
}

void Reply::drop() const {
    if (m_connection)
        m_connection->abandon();
}

HttpServer::HttpServer(HttpHandler handler, QObject* parent) : QObject(parent), m_handler(std::move(handler)) {
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            if (!socket->peerAddress().isLoopback()) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            // Has no parent and deletes itself when its socket disconnects. It keeps a reference
            // to m_handler, so the server must outlive its connections.
            new Connection(socket, m_handler);
        }
    });
}

// With port 0 the system picks a free port, which port() then reports. error is written only on
// failure.
bool HttpServer::listen(quint16 port, QString* error) {
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    if (error)
        *error = m_server.errorString();
    return false;
}

Connection::Connection(QTcpSocket* socket, const HttpHandler& handler) : m_socket(socket), m_handler(handler) {
    // Makes the socket a child, so it is destroyed together with the Connection.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &Connection::readMore);
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
}

void Connection::readMore() {
    m_buffer += m_socket->readAll();
    while (!m_busy && takeRequest()) {
    }
}

// Takes one whole request from the buffer and hands it on; false when the buffer holds no whole request.
bool Connection::takeRequest() {
    const qsizetype headerEnd = m_buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0) {
        if (m_buffer.size() > maxHeaderBytes)
            fail(400, "Header too large");
        return false;
    }
    const QList<QByteArray> lines = m_buffer.left(headerEnd).split('\n');
    // The lines were split at the line feed alone; trimmed removes the carriage return left at the
    // end.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        fail(400, "Malformed request line");
        return false;
    }
    HttpRequest request;
    request.method = requestLine[0];
    const QByteArray target = requestLine[1];
    const qsizetype question = target.indexOf('?');
    request.path = question < 0 ? target : target.left(question);
    request.query = question < 0 ? QByteArray() : target.mid(question + 1);
    request.version = requestLine[2];
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // A line without a colon, or with nothing before it, is skipped. When a name is repeated,
        // the last value stays.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // The body is measured by Content-Length alone, so a chunked one could not be delimited and is
    // refused.
    if (!request.header("transfer-encoding").isEmpty()) {
        fail(411, "Send the body with a Content-Length");
        return false;
    }
    bool lengthOk = true;
    const QByteArray lengthText = request.header("content-length");
    const qint64 length = lengthText.isEmpty() ? 0 : lengthText.toLongLong(&lengthOk);
    if (!lengthOk || length < 0) {
        fail(400, "Bad Content-Length");
        return false;
    }
    if (length > maxBodyBytes) {
        fail(413, "Body too large");
        return false;
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (m_buffer.size() - bodyStart < length) {
        // The client is waiting for permission to send its body. It is given only while no body
        // byte has arrived; the header stays in the buffer and is parsed again when more comes.
        if (request.header("expect").toLower() == "100-continue" && m_buffer.size() == bodyStart)
            m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
        return false;
    }
    request.body = m_buffer.mid(bodyStart, length);
    // Removed, and m_busy set, before the handler runs: it may answer at once, and answer ignores
    // a connection that is not busy and then looks for the next request at the front of the
    // buffer.
    m_buffer.remove(0, bodyStart + length);

    const QByteArray connection = request.header("connection").toLower();
    // HTTP/1.0 closes unless keep-alive is asked for; later versions stay open unless close is
    // asked for.
    m_closeAfter = request.version == "HTTP/1.0" ? connection != "keep-alive" : connection == "close";
    m_busy = true;
    m_handler(request, Reply(QPointer<Connection>(this)));
    return true;
}

void Connection::answer(const HttpResponse& response) {
    if (!m_busy)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += m_closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    head += "\r\n";
    m_socket->write(head);
    m_socket->write(response.body);
    m_busy = false;
    if (m_closeAfter) {
        // Data still queued is sent before the socket closes.
        m_socket->disconnectFromHost();
        return;
    }
    // A request that came in while this one was handled is taken now.
    while (!m_busy && takeRequest()) {
    }
}

void Connection::abandon() {
    if (!m_busy)
        return;
    m_busy = false;
    // Emptied so that a loop in readMore or answer that is still running finds no further request.
    m_buffer.clear();
    m_socket->abort();
    deleteLater();
}

// Sets m_busy because answer does nothing without it, and closes afterwards because the rest of
// the stream can no longer be divided into requests. Callers return false to end their loop.
void Connection::fail(int status, const QByteArray& message) {
    m_busy = true;
    m_closeAfter = true;
    answer(HttpResponse::text(status, message));
    m_buffer.clear();
}

} // namespace demo
