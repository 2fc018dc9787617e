#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace webservice {

class Response;
class WebserviceCall;

// Text that the caller has already written as XML character data (markup characters as entities).
// It is placed into the request as it stands; every other text argument is escaped on the wire.
struct Markup {
    QString text;
};

// The outcome of one call or of the description download, as the proxy's subscribers see it.
class WebserviceEvent {
public:
    static inline const QString RESPONSE = QStringLiteral("response_event");

    WebserviceEvent() = default;
    WebserviceEvent(QString type, bool success, QString name);

    QString type = RESPONSE;
    bool success = false;
    QString name;      // the operation; "Unknown" for faults of the description download
    int faultCode = 0; // 200 on the proxy's success events
    QString faultDescription;
    QPointer<QObject> faultObject; // the call or the description at fault
    QPointer<WebserviceCall> callObject;

    // The call's decoded result, made on first read; an empty value on failure events.
    QVariant response() const;

    WebserviceEvent clone() const { return *this; }
    QString toString() const;

    std::shared_ptr<const Response> result; // shared with the call object
};

// What a callback receives: exactly one per call.
struct CallOutcome {
    bool success = false;
    QVariant response; // the decoded result on success
    int faultCode = 200;
    QString faultDescription;
    // Bytes of the request were sent, so the server may have acted on it. False when the
    // description could not be loaded, the connection failed, or nothing could be sent.
    bool reachedServer = false;
    // The service description could not be loaded; nothing was sent.
    bool descriptionFault = false;
};

using Callback = std::function<void(const CallOutcome&)>;

} // namespace webservice

Q_DECLARE_METATYPE(webservice::Markup)
Q_DECLARE_METATYPE(webservice::WebserviceEvent)
