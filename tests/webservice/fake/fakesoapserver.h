#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

namespace testsupport {

// A small SOAP server on loopback in the company server's form: an ASP.NET-style description at
// /ws.asmx?wsdl, document/literal operations, and answers scripted per operation. It counts and
// keeps every request it received, so a test can see how often a call really reached it.
class FakeSoapServer : public QObject {
    Q_OBJECT
public:
    static inline const QString targetNamespace = QStringLiteral("http://varnock.example.com/ws/");

    struct Parameter {
        QString name;
        QString type = QStringLiteral("s:string");
    };
    struct Operation {
        QString name;
        QList<Parameter> parameters;
        QString resultType = QStringLiteral("s:string");
    };

    // How the server meets one request.
    struct Reply {
        enum class Kind { Answer, Raw, Close, Hang };
        Kind kind = Kind::Answer;
        QString text;     // the result (Answer) or the whole body (Raw)
        int status = 200; // for Raw
        int delayMs = 0;
        QByteArray setCookie;
    };
    static Reply answer(const QString& result, int delayMs = 0) {
        return {Reply::Kind::Answer, result, 200, delayMs, {}};
    }
    static Reply raw(int status, const QString& body) { return {Reply::Kind::Raw, body, status, 0, {}}; }
    static Reply closeUnanswered() { return {Reply::Kind::Close, {}, 0, 0, {}}; }
    static Reply hang() { return {Reply::Kind::Hang, {}, 0, 0, {}}; }

    struct Request {
        QByteArray method;
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QString operation;  // the body's operation element
        QStringList values; // the text of each argument element, in order
        QStringList names;  // the name of each argument element
        QString argument(const QString& name) const { return values.value(names.indexOf(name)); }
    };

    explicit FakeSoapServer(QObject* parent = nullptr);

    // The service address (…/ws.asmx) and the form a user types (…/ws.asmx?wsdl).
    QString address() const;
    QString wsdlAddress() const { return address() + QStringLiteral("?wsdl"); }
    quint16 port() const { return m_server.serverPort(); }

    // The operations of the description; the standard ones unless set.
    void setOperations(QList<Operation> operations) { m_operations = std::move(operations); }
    QString description() const;
    // Answers to the next description requests, before the description itself is served.
    void scriptDescription(QList<Reply> replies) { m_descriptionScript.append(replies); }

    // Answers to the next calls of an operation; after them every call gets the default.
    void script(const QString& operation, QList<Reply> replies) { m_scripts[operation].append(replies); }
    // The default answer; without one an operation answers "ok:" and its first argument.
    void setDefault(std::function<Reply(const Request&)> reply) { m_default = std::move(reply); }

    const QList<Request>& requests() const { return m_requests; }
    QList<Request> calls(const QString& operation) const;
    int count(const QString& operation) const { return calls(operation).size(); }
    int descriptionRequests() const { return m_descriptionRequests; }

    static QList<Operation> standardOperations();
    // A SOAP answer carrying one result element as the server writes it.
    static QByteArray envelope(const QString& operation, const QString& escapedResult);

Q_SIGNALS:
    void received(const testsupport::FakeSoapServer::Request& request);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void serve(QTcpSocket* socket, Request request);
    void respond(QTcpSocket* socket, const Reply& reply, const QByteArray& contentType, const QByteArray& body);

    QTcpServer m_server;
    QList<Operation> m_operations = standardOperations();
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QHash<QString, QList<Reply>> m_scripts;
    QList<Reply> m_descriptionScript;
    std::function<Reply(const Request&)> m_default;
    QList<Request> m_requests;
    int m_descriptionRequests = 0;
};

} // namespace testsupport
