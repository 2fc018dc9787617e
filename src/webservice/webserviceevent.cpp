/*
 * Gives access to the decoded answer carried by a call's event and writes the event as one line of
 * text.
 */
#include "webservice/webserviceevent.h"

#include "webservice/response.h"

namespace webservice {

WebserviceEvent::WebserviceEvent(QString type_, bool success_, QString name_)
    : type(std::move(type_)), success(success_), name(std::move(name_)) {
}

// A success event without a result also gives an empty value, as result may be null.
QVariant WebserviceEvent::response() const {
    return success && result ? result->value() : QVariant();
}

QString WebserviceEvent::toString() const {
    return QStringLiteral("[WebserviceEvent type=\"%1\" success=%2 name=\"%3\" faultCode=%4 faultDescription=\"%5\"]")
        .arg(type, success ? QStringLiteral("true") : QStringLiteral("false"), name)
        .arg(faultCode)
        .arg(faultDescription);
}

} // namespace webservice
