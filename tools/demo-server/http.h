#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>

#include <functional>
#include <memory>

class QTcpSocket;

namespace demo {

struct HttpRequest {
    QByteArray method;
    QByteArray path;  // without the query
    QByteArray query; // the text after "?", undecoded
    QByteArray version;
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

struct HttpResponse {
    int status = 200;
    QByteArray contentType = "text/plain; charset=utf-8";
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    static HttpResponse text(int status, const QByteArray& body);
};

class Connection;

// How a handler finishes a request: with an answer, or by closing the connection without one. Either may
// come later (after a delay); once the connection is gone both do nothing. Only the first use counts.
class Reply {
public:
    explicit Reply(QPointer<Connection> connection) : m_connection(std::move(connection)) {}
    void send(const HttpResponse& response) const;
    void drop() const;

private:
    QPointer<Connection> m_connection;
};

using HttpHandler = std::function<void(const HttpRequest&, const Reply&)>;

// HTTP/1.1 on loopback only: requests with a Content-Length body, answered one at a time per connection in
// the order they came, kept alive unless the client asks to close.
class HttpServer : public QObject {
    Q_OBJECT
public:
    explicit HttpServer(HttpHandler handler, QObject* parent = nullptr);
    bool listen(quint16 port, QString* error);
    quint16 port() const { return m_server.serverPort(); }

private:
    QTcpServer m_server;
    HttpHandler m_handler;
};

class Connection : public QObject {
    Q_OBJECT
public:
    Connection(QTcpSocket* socket, const HttpHandler& handler);

    void answer(const HttpResponse& response);
    void abandon();

private:
    void readMore();
    bool takeRequest();
    void fail(int status, const QByteArray& message);

    QTcpSocket* m_socket;
    const HttpHandler& m_handler;
    QByteArray m_buffer;
    bool m_busy = false; // a request is being handled; later ones wait in the buffer
    bool m_closeAfter = false;
};

} // namespace demo
