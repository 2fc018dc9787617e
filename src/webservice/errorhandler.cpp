/*
 * Sorts a finished network reply into success or a Fault, and turns a Fault into the failed event
 * that subscribers receive. The HTTP status decides where there is one; without it the network
 * error supplies the reason.
 */
#include "webservice/errorhandler.h"

#include "webservice/webserviceevent.h"

#include <QNetworkReply>

namespace webservice {

Fault ErrorHandler::statusFault(int status) {
    switch (status) {
    case 0:
        return {0, lostConnection};
    case 500:
        return {500, QStringLiteral("Internal Server Error")};
    case 501:
        return {501, QStringLiteral("Not Implemented")};
    case 502:
        return {502, QStringLiteral("Bad Gateway")};
    case 503:
        return {503, QStringLiteral("Service Unavailable")};
    case 504:
        return {504, QStringLiteral("Gateway Timeout")};
    default:
        return {status, QStringLiteral("HTTP Status Error")};
    }
}

std::optional<Fault> ErrorHandler::handle(QNetworkReply& reply) const {
    const QVariant statusValue = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusValue.isValid() ? statusValue.toInt() : 0;
    // A reply that breaks off after its 200 header carries a network error too, so both must be
    // good.
    if (status == 200 && reply.error() == QNetworkReply::NoError)
        return std::nullopt;
    if (status != 0)
        return statusFault(status);
    // A failed TLS handshake ends the request before any HTTP status exists; the 401 is assigned
    // here, not received.
    if (reply.error() == QNetworkReply::SslHandshakeFailedError)
        return Fault{401, QStringLiteral("Security ") + reply.errorString()};
    return statusFault(0);
}

WebserviceEvent ErrorHandler::failure(const QString& name, const Fault& fault) const {
    WebserviceEvent event(WebserviceEvent::RESPONSE, false, name);
    event.faultCode = fault.code;
    event.faultDescription = fault.description;
    event.faultObject = m_collaborator;
    return event;
}

} // namespace webservice
