#pragma once

#include "webservice/errorhandler.h"
#include "webservice/webserviceevent.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace pugi {
class xml_document;
}

namespace webservice {

class Response;

// One SOAP request, posted once, and its answer. The body is sent as a sequential device that
// cannot be rewound, so the network layer cannot quietly send it a second time when a connection
// closes unanswered: a write reaches the server at most once per call.
class WebserviceCall : public QObject {
    Q_OBJECT
public:
    WebserviceCall(QNetworkAccessManager& network, QString wsdlURL, QString name, QString targetNamespace,
                   QByteArray requestBody, std::shared_ptr<Response> response, QObject* parent = nullptr);
    ~WebserviceCall() override;

    // Sends the request and starts the time-out.
    void load();
    // Abandons the request: no event follows.
    void close();

    QVariant decodedObject() const;

    int timeout() const { return m_timeout; }
    // A time-out of 0 or less stops a running timer.
    void setTimeout(int milliseconds);

    const QString& name() const { return m_name; }
    const QString& soapAction() const { return m_soapAction; }
    const QByteArray& rawRequest() const { return m_body; }
    const pugi::xml_document& rawResponse() const;
    std::shared_ptr<const Response> response() const { return m_response; }
    // Bytes of the request were sent, so the server may have acted on it.
    bool reachedServer() const { return m_reachedServer; }

    static constexpr int statusZeroRecheckMs = 50;

Q_SIGNALS:
    // A result or a fault. An ending without any status gives a second fault 50 ms later.
    void responseEvent(const webservice::WebserviceEvent& event);
    // The last event has been raised; the call will not speak again.
    void ended();

private:
    void onFinished();
    void onTimeout();
    void raiseFault(const Fault& fault);
    void finish();

    QNetworkAccessManager& m_network;
    QString m_url;
    QString m_name;
    QString m_soapAction;
    QByteArray m_body;
    std::shared_ptr<Response> m_response;
    ErrorHandler m_errors;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    int m_timeout = -1;
    bool m_reachedServer = false;
    bool m_closed = false;
    bool m_ended = false;
};

} // namespace webservice
