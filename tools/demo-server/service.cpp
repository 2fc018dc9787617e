/*
 * Routes a request by path and method to the control hooks, the service description, a SOAP call,
 * a logo or a stored web file, and answers 404 when nothing fits. A SOAP call is parsed, matched
 * with the registry, recorded and paired with any scripted behaviour, then run at once or after
 * that behaviour's delay. The run lets the script drop, fail or replace the answer; otherwise the
 * operation's handler produces it, and a login or logout becomes a cookie. Delayed work keeps a
 * pointer to the Service, which must therefore outlive pending timers.
 */
#include "service.h"

#include "database.h"
#include "logo.h"
#include "operation.h"
#include "soap.h"
#include "webfiles.h"

#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace demo {

namespace {

HttpResponse xml(int status, const QByteArray& body) {
    HttpResponse response;
    response.status = status;
    response.contentType = "text/xml; charset=utf-8";
    response.body = body;
    return response;
}

// Empty when the cookie is absent, which Sessions::find treats as no login. For "a=1;
// VarnockSession=ab12" the second part is trimmed, matches the prefix and yields "ab12".
QString cookieToken(const HttpRequest& request) {
    for (const QByteArray& part : request.header("cookie").split(';')) {
        const QByteArray pair = part.trimmed();
        // The QByteArray wrapper makes the plus a concatenation; on the bare pointer it would be
        // pointer arithmetic. Matching the equals sign too rules out longer cookie names with the
        // same beginning.
        if (pair.startsWith(QByteArray(Sessions::cookieName) + '='))
            return QString::fromLatin1(pair.mid(qstrlen(Sessions::cookieName) + 1));
    }
    return {};
}

// Runs now, or after the scripted delay.
void later(int delayMs, std::function<void()> work) {
    // Without a delay the work finishes before the caller returns; with one it runs from the event
    // loop, so it must own copies of what it uses.
    if (delayMs <= 0)
        work();
    else
        QTimer::singleShot(delayMs, std::move(work));
}

void log(const QString& operation, const QString& outcome) {
    std::fprintf(stderr, "%s %s: %s\n", qUtf8Printable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss"))),
                 qUtf8Printable(operation), qUtf8Printable(outcome));
}

} // namespace

void Service::handle(const HttpRequest& request, const Reply& reply) {
    const QByteArray path = request.path.toLower();
    if (path.startsWith("/control/")) {
        reply.send(m_control.handle(request, m_sessions));
        return;
    }
    if (path == "/ws.asmx" && request.method == "GET") {
        describe(request, reply);
        return;
    }
    if (path == "/ws.asmx" && request.method == "POST") {
        call(request, reply);
        return;
    }
    if ((path == "/logos/login.bmp" || path == "/logos/main.bmp") && request.method == "GET") {
        HttpResponse response;
        response.contentType = "image/bmp";
        response.body = logoImage(path == "/logos/main.bmp");
        reply.send(response);
        return;
    }
    // Matching uses the lower-cased path, but the name is cut from the original so that its letter
    // case survives: "/WebReports/My%20Job.pdf" looks up "My Job.pdf". An unknown name falls
    // through to the 404.
    if (path.startsWith("/webreports/") && request.method == "GET") {
        const QString name = QUrl::fromPercentEncoding(request.path.mid(qstrlen("/webreports/")));
        if (const auto file = findWebFile(m_db, name)) {
            HttpResponse response;
            response.contentType = file->contentType;
            response.body = file->body;
            reply.send(response);
            return;
        }
    }
    reply.send(HttpResponse::text(404, "Not found"));
}

void Service::describe(const HttpRequest& request, const Reply& reply) {
    // The description is "?wsdl" in any letter case; a client that keeps a typed "?wsdl" in its address and
    // adds its own "?WSDL" asks for "?wsdl?WSDL", which is answered the same.
    const QByteArray query = request.query.toLower();
    // The plain listing returns before anything is recorded or any scripted behaviour is taken.
    if (query != "wsdl" && query != "wsdl?wsdl") {
        QByteArray page = "Varnock service. Its description: " + m_baseUrl.toUtf8() + "/ws.asmx?wsdl\n\nOperations:\n";
        for (const Operation& operation : allOperations())
            page += QByteArray("  ") + operation.name + '\n';
        reply.send(HttpResponse::text(200, page));
        return;
    }
    // Any non-empty cookie token counts as a login here; the session is not looked up, so its idle
    // time is not renewed.
    const auto record = m_control.record(QStringLiteral("wsdl"), {}, !cookieToken(request).isEmpty());
    const Behaviour behaviour = m_control.take(QStringLiteral("wsdl")).value_or(Behaviour{});
    // The record is shared, so the outcome written after a delay still reaches the entry made
    // above. A drop takes precedence over a status, and a status over a scripted answer.
    later(behaviour.delayMs, [this, behaviour, record, reply] {
        if (behaviour.drop != Behaviour::Drop::None) {
            record->outcome = QStringLiteral("dropped-before");
            reply.drop();
        } else if (behaviour.status != 0) {
            record->outcome = QStringLiteral("status");
            reply.send(HttpResponse::text(behaviour.status, "Service description unavailable"));
        } else {
            record->outcome = QStringLiteral("answered");
            reply.send(xml(200, behaviour.answer ? behaviour.answer->toUtf8() : serviceDescription(m_baseUrl)));
        }
    });
}

void Service::call(const HttpRequest& request, const Reply& reply) {
    SoapRequest soap;
    QString error;
    if (!parseSoapRequest(request.body, soap, &error)) {
        reply.send(xml(500, soapFault(QStringLiteral("soap:Client"), error)));
        return;
    }
    const Operation* operation = findOperation(soap.operation);
    QByteArray action = request.header("soapaction").trimmed();
    // SOAPAction usually arrives in quotes. The size check keeps a lone quote character from
    // counting as both the opening and the closing one.
    if (action.size() >= 2 && action.startsWith('"') && action.endsWith('"'))
        action = action.mid(1, action.size() - 2);
    // An empty action is accepted and the body alone decides; any other must equal the namespace
    // plus the operation's name exactly. The fault names the action if the body's operation is
    // known, otherwise the body's operation.
    if (!operation || (!action.isEmpty() && action != QByteArray(serviceNamespace) + operation->name)) {
        const QString name = operation ? QString::fromUtf8(action) : soap.operation;
        reply.send(
            xml(500, soapFault(QStringLiteral("soap:Client"),
                               QStringLiteral("Server did not recognize the operation or SOAPAction: ") + name)));
        return;
    }
    QStringList values;
    QList<QPair<QString, QString>> named;
    // Values follow the declared order, whatever the order in the request. With A and B declared
    // and just B=2 sent, the list is an empty text, then "2"; undeclared parameters are ignored.
    for (const Param& param : operation->params) {
        const QString value = soap.parameters.value(QString::fromUtf8(param.name));
        values << value;
        named.append({QString::fromUtf8(param.name), value});
    }
    const QString token = cookieToken(request);
    // This lookup also renews the login's idle time. The session pointer is not kept, because the
    // login may be gone when a delayed run starts; run looks the token up again.
    const auto record = m_control.record(soap.operation, named, m_sessions.find(token) != nullptr);
    const Behaviour behaviour = m_control.take(soap.operation, named).value_or(Behaviour{});
    later(behaviour.delayMs, [this, operation, values, token, behaviour, record, reply] {
        run(*operation, values, token, behaviour, record, reply);
    });
}

void Service::run(const Operation& operation, const QStringList& values, const QString& token,
                  const Behaviour& behaviour, const std::shared_ptr<CallRecord>& record, const Reply& reply) {
    const QString name = QString::fromUtf8(operation.name);
    // Ending the login before the lookup below makes an operation that needs one answer as if the
    // client had never logged in.
    if (behaviour.loseLogin)
        m_sessions.end(token);
    // The handler has not run at this point, so the call leaves no changes of its own behind.
    if (behaviour.drop == Behaviour::Drop::Before) {
        record->outcome = QStringLiteral("dropped-before");
        log(name, record->outcome);
        reply.drop();
        return;
    }
    if (behaviour.status != 0) {
        record->outcome = QStringLiteral("status");
        log(name, QStringLiteral("HTTP %1").arg(behaviour.status));
        reply.send(behaviour.status == 500
                       ? xml(500, soapFault(QStringLiteral("soap:Server"), QStringLiteral("Internal Server Error")))
                       : HttpResponse::text(behaviour.status, "Scripted failure"));
        return;
    }
    HttpResponse response = xml(200, {});
    // A scripted answer skips the login check and the handler, and sets no cookie.
    if (behaviour.answer) {
        response.body = soapResult(name, *behaviour.answer);
    } else {
        Call call{name, values, {}, m_sessions.find(token), m_db, m_sessions, m_baseUrl, m_largestDocument};
        for (const Param& param : operation.params)
            call.names << QString::fromUtf8(param.name);
        Answer answer;
        // A missing login is reported as an ordinary result with status 200, not as a SOAP fault.
        // Handlers of operations that need no login can receive a null session.
        if (operation.needsLogin && !call.session)
            answer.result = QString::fromUtf8(authenticationRequired);
        else
            answer = operation.handler(call);
        response.body = soapResult(name, answer.result);
        const QByteArray cookie = QByteArray(Sessions::cookieName) + '=';
        // A new session wins if both are set. Browsers identify a cookie by name and path among
        // others, so the expiring cookie must repeat the same Path to remove the one set at login.
        if (!answer.setSession.isEmpty())
            response.headers.append(
                {"Set-Cookie", cookie + answer.setSession.toLatin1() + "; Path=/; HttpOnly; SameSite=Strict"});
        else if (answer.endSession)
            response.headers.append({"Set-Cookie", cookie + "; Path=/; Max-Age=0; HttpOnly; SameSite=Strict"});
    }
    // By now the handler has done its work, so its changes stay although the client sees a broken
    // connection.
    if (behaviour.drop == Behaviour::Drop::After) {
        record->outcome = QStringLiteral("dropped-after");
        log(name, record->outcome);
        reply.drop();
        return;
    }
    record->outcome = QStringLiteral("answered");
    log(name, QStringLiteral("answered"));
    reply.send(response);
}

} // namespace demo
