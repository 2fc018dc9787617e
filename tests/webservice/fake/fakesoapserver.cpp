/*
 * Listens on a loopback port, cuts the incoming byte stream into HTTP requests and answers each
 * from a script, a default function or a built-in echo. Bytes gather per socket in onReadable()
 * until a request is whole; serve() then tells a GET for the description from a SOAP call, picks a
 * Reply and hands it to respond(), which writes it, holds it back or closes the connection. SOAP
 * calls are recorded before their reply is chosen, so a test can inspect ones that were never
 * answered. The service description is generated from the same operation list that tests can
 * replace.
 */
#include "webservice/fake/fakesoapserver.h"

#include "core/xml.h"

#include <QTcpSocket>
#include <QTimer>

#include <pugixml.hpp>

namespace testsupport {

namespace {

// Gives the text of the status line. A status outside the list still yields a valid line, for
// example "HTTP/1.1 418 Status".
QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

// Drops a namespace prefix: "tns:QORQuery" becomes "QORQuery". Without a colon indexOf() gives -1,
// so mid(0) returns the whole name, and an empty name stays empty.
QString localName(const char* name) {
    const QString text = QString::fromUtf8(name);
    return text.mid(text.indexOf(u':') + 1);
}

} // namespace

FakeSoapServer::FakeSoapServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &FakeSoapServer::onConnection);
    // Port 0 lets the system pick a free port, so several servers can run side by side. The real
    // number is known only after this call, which is why address() asks m_server for it each time.
    m_server.listen(QHostAddress::LocalHost, 0);
}

QString FakeSoapServer::address() const {
    return QStringLiteral("http://127.0.0.1:%1/ws.asmx").arg(m_server.serverPort());
}

QList<FakeSoapServer::Operation> FakeSoapServer::standardOperations() {
    // Builds parameters from names alone, which leaves their type at the default s:string.
    // Operations with a boolean, int or double parameter are spelled out below instead.
    auto strings = [](QStringList names) {
        QList<Parameter> list;
        for (const QString& n : names)
            list.append({n});
        return list;
    };
    // The order of the parameters counts: description() declares them in this order, and the tests
    // expect the arguments of a call to arrive in it.
    return {
        {QStringLiteral("Login"),
         {{QStringLiteral("userName")},
          {QStringLiteral("password")},
          {QStringLiteral("isPDAUser"), QStringLiteral("s:boolean")},
          {QStringLiteral("version")},
          {QStringLiteral("minimumVersion"), QStringLiteral("s:double")},
          {QStringLiteral("fullVersion")}}},
        {QStringLiteral("QORQuery"), strings({QStringLiteral("cSQL")})},
        {QStringLiteral("Three"), {{QStringLiteral("first")}, {QStringLiteral("second")}, {QStringLiteral("third")}}},
        {QStringLiteral("QOR_Delete"), strings({QStringLiteral("TableAlias")})},
        {QStringLiteral("QOR_TableUpdate"), strings({QStringLiteral("tName"), QStringLiteral("evt")})},
        {QStringLiteral("XMLS_UpdFields"),
         {{QStringLiteral("valStr")},
          {QStringLiteral("TableName")},
          {QStringLiteral("Icommit"), QStringLiteral("s:boolean")}}},
        {QStringLiteral("GetJobData"), strings({QStringLiteral("servcardid")})},
        {QStringLiteral("AddQuickTime"), strings({QStringLiteral("valStr")})},
        {QStringLiteral("QORQuery_Update"),
         {{QStringLiteral("cSQL")},
          {QStringLiteral("cTable")},
          {QStringLiteral("nSeq"), QStringLiteral("s:int")},
          {QStringLiteral("cDesc")}}},
        {QStringLiteral("GetLogoPath"), {}},
        {QStringLiteral("Logout"), {}},
        {QStringLiteral("UpdateQOR"), strings({QStringLiteral("dataset"), QStringLiteral("deviceID")})},
        {QStringLiteral("IsBusy"), {}, QStringLiteral("s:boolean")},
        {QStringLiteral("JobCount"), {}, QStringLiteral("s:int")},
    };
}

// Collects four runs of XML in one pass over the operations and sets them into the frame at the
// end. Names and types go in unescaped, so an operation set by a test must use names that are
// valid in XML.
QString FakeSoapServer::description() const {
    QString types;
    QString messages;
    QString portOps;
    QString bindingOps;
    for (const Operation& op : m_operations) {
        types += QStringLiteral("<s:element name=\"%1\"><s:complexType><s:sequence>").arg(op.name);
        for (const Parameter& p : op.parameters)
            types += QStringLiteral("<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"%1\" type=\"%2\" />")
                         .arg(p.name, p.type);
        types += QStringLiteral("</s:sequence></s:complexType></s:element>");
        // The names "<operation>Response" and "<operation>Result" are the ones envelope() writes.
        // Change both places together, or the answers no longer match what the description
        // declares.
        types += QStringLiteral("<s:element name=\"%1Response\"><s:complexType><s:sequence>"
                                "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"%1Result\" type=\"%2\" />"
                                "</s:sequence></s:complexType></s:element>")
                     .arg(op.name, op.resultType);
        messages +=
            QStringLiteral("<wsdl:message name=\"%1SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:%1\" />"
                           "</wsdl:message><wsdl:message name=\"%1SoapOut\"><wsdl:part name=\"parameters\" "
                           "element=\"tns:%1Response\" /></wsdl:message>")
                .arg(op.name);
        portOps += QStringLiteral("<wsdl:operation name=\"%1\"><wsdl:input message=\"tns:%1SoapIn\" />"
                                  "<wsdl:output message=\"tns:%1SoapOut\" /></wsdl:operation>")
                       .arg(op.name);
        bindingOps +=
            QStringLiteral("<wsdl:operation name=\"%1\"><soap:operation soapAction=\"%2%1\" style=\"document\" />"
                           "<wsdl:input><soap:body use=\"literal\" /></wsdl:input><wsdl:output>"
                           "<soap:body use=\"literal\" /></wsdl:output></wsdl:operation>")
                .arg(op.name, targetNamespace);
    }
    // The empty ServiceHttpGet port type stands after the SOAP one on purpose of form: a reader
    // that took it would find no operations. All values go into a single arg() call, which
    // replaces the markers in one pass, so a percent sign inside the inserted XML is not taken for
    // a marker.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
               "<wsdl:definitions xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
               "xmlns:tm=\"http://microsoft.com/wsdl/mime/textMatching/\" "
               "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "
               "xmlns:mime=\"http://schemas.xmlsoap.org/wsdl/mime/\" xmlns:tns=\"%1\" "
               "xmlns:s=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://schemas.xmlsoap.org/wsdl/soap12/\" "
               "xmlns:http=\"http://schemas.xmlsoap.org/wsdl/http/\" xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
               "targetNamespace=\"%1\">\r\n"
               "<wsdl:types><s:schema elementFormDefault=\"qualified\" "
               "targetNamespace=\"%1\">%2</s:schema></wsdl:types>\r\n"
               "%3<wsdl:portType name=\"ServiceSoap\">%4</wsdl:portType>"
               "<wsdl:portType name=\"ServiceHttpGet\" />"
               "<wsdl:binding name=\"ServiceSoap\" type=\"tns:ServiceSoap\">"
               "<soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\" />%5</wsdl:binding>"
               "<wsdl:service name=\"Service\"><wsdl:port name=\"ServiceSoap\" binding=\"tns:ServiceSoap\">"
               "<soap:address location=\"%6\" /></wsdl:port></wsdl:service></wsdl:definitions>")
        .arg(targetNamespace, types, messages, portOps, bindingOps, address());
}

// Sets the result in as it is, so the caller must have escaped it; serve() does that for Answer
// replies. An empty result gives an empty result element, not a missing one.
QByteArray FakeSoapServer::envelope(const QString& operation, const QString& escapedResult) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                          "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><%1Response xmlns=\"%2\">"
                          "<%1Result>%3</%1Result></%1Response></soap:Body></soap:Envelope>")
        .arg(operation, targetNamespace, escapedResult)
        .toUtf8();
}

// Returns copies in order of arrival. The name must match exactly, including case, and a request
// whose body could not be parsed is found under the empty name.
QList<FakeSoapServer::Request> FakeSoapServer::calls(const QString& operation) const {
    QList<Request> out;
    for (const Request& r : m_requests) {
        if (r.operation == operation)
            out.append(r);
    }
    return out;
}

void FakeSoapServer::onConnection() {
    // Takes every connection that is waiting, not just one per signal, until
    // nextPendingConnection() returns null.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadable(socket); });
        // The socket is the key in m_buffers, so its entry goes when the connection ends;
        // otherwise a later socket at the same address would start with old bytes. deleteLater()
        // is needed because the socket is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

// TCP keeps no message borders: one readyRead may bring half a request or more than one. The loop
// serves each whole request and leaves an unfinished rest in the buffer for the next signal.
void FakeSoapServer::onReadable(QTcpSocket* socket) {
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        request.method = start.value(0);
        request.target = start.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A request without Content-Length, such as a GET, counts as having no body. The 4 is the
        // blank-line separator: with headerEnd at 120 and a length of 300, the request is whole
        // once 424 bytes are there.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        serve(socket, std::move(request));
    }
}

void FakeSoapServer::serve(QTcpSocket* socket, Request request) {
    if (request.method == "GET") {
        // Like the server, the description answers only "?wsdl" (in any letter case), also after a
        // "?wsdl" that the address kept; any other address gets the help page.
        const qsizetype query = request.target.indexOf('?');
        // Only the first question mark divides, so "/ws.asmx?wsdl?WSDL" gives "wsdl?wsdl" and
        // still gets the description.
        const QByteArray asked = query < 0 ? QByteArray() : request.target.mid(query + 1).toLower();
        if (asked != "wsdl" && asked != "wsdl?wsdl") {
            respond(socket, raw(200, QStringLiteral("Varnock service")), "text/plain", "Varnock service");
            return;
        }
        // Counts scripted answers as well as the real description. GET requests end before
        // m_requests is touched, so they show up here and never in requests().
        ++m_descriptionRequests;
        const Reply reply = m_descriptionScript.isEmpty() ? raw(200, description()) : m_descriptionScript.takeFirst();
        respond(socket, reply, "text/xml; charset=utf-8", reply.text.toUtf8());
        return;
    }
    pugi::xml_document doc;
    // By default pugixml drops text made only of white space. The extra flag keeps it where it is
    // an element's sole content, so an argument of " " is recorded as such and not as empty.
    if (doc.load_buffer(request.body.constData(), static_cast<size_t>(request.body.size()),
                        pugi::parse_default | pugi::parse_ws_pcdata_single)) {
        // pugixml does not resolve namespaces, so the body is found only under the literal prefix
        // "soap:". With another prefix the lookups give null nodes, whose name is empty, and the
        // operation stays empty.
        const pugi::xml_node operation = doc.document_element().child("soap:Body").first_child();
        request.operation = localName(operation.name());
        for (const pugi::xml_node argument : operation.children()) {
            request.names.append(localName(argument.name()));
            request.values.append(QString::fromUtf8(argument.text().get()));
        }
    }
    // Recording and signalling come before the reply is chosen. Hung and closed calls are
    // therefore counted too, and a directly connected slot can still script the answer to this
    // very request.
    m_requests.append(request);
    Q_EMIT received(request);
    QList<Reply>& queued = m_scripts[request.operation];
    Reply reply;
    if (!queued.isEmpty())
        reply = queued.takeFirst();
    else if (m_default)
        reply = m_default(request);
    else
        reply = answer(QStringLiteral("ok:") + request.values.value(0));
    // An Answer is escaped once and wrapped, so "<login/>" travels as "&lt;login/&gt;" inside the
    // result element. Raw text goes out untouched, which lets a test send pages that are not SOAP
    // at all.
    const QByteArray body = reply.kind == Reply::Kind::Answer
                                ? envelope(request.operation, core::xml::escape(reply.text))
                                : reply.text.toUtf8();
    respond(socket, reply, "text/xml; charset=utf-8", body);
}

void FakeSoapServer::respond(QTcpSocket* socket, const Reply& reply, const QByteArray& contentType,
                             const QByteArray& body) {
    // Nothing is written and the socket stays open, so the client waits until its own timeout.
    if (reply.kind == Reply::Kind::Hang)
        return;
    if (reply.kind == Reply::Kind::Close) {
        socket->disconnectFromHost();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
    // The length is taken from the encoded bytes, not from characters, since a non-ASCII character
    // takes several bytes in UTF-8.
    head += "Content-Type: " + contentType + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (!reply.setCookie.isEmpty())
        head += "Set-Cookie: " + reply.setCookie + "\r\n";
    head += "\r\n";
    // A delayed answer can outlast its socket, for instance when the client gave up first. The
    // QPointer is null by then and the write is skipped; passing this to the timer drops the
    // answer if the server object itself is gone.
    QPointer<QTcpSocket> target(socket);
    auto send = [target, message = head + body] {
        if (target)
            target->write(message);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, send);
    else
        send();
}

} // namespace testsupport
