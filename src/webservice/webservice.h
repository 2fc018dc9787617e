#pragma once

#include "webservice/webserviceevent.h"
#include "webservice/wizarddecoder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;

namespace webservice {

class WSDL;
class WebserviceCall;
class WebserviceMethod;

// How a callback call is bound to its caller.
struct CallOptions {
    // When set, the call belongs to this object: once it is destroyed the callback is not called
    // and a request under way is abandoned.
    QObject* context = nullptr;
    // Overrides the operation's time-out for this call, in milliseconds.
    std::optional<int> timeoutMs;
};

// The address to give a proxy for a server address as a user types it: a trailing "?wsdl" in any
// letter case is written "?WSDL", so that the proxy posts to the service itself.
QString descriptionAddress(const QString& serverAddress);

// The client's SOAP 1.1 proxy of one service. It loads the service description once, then calls
// any of the service's operations by name with positional arguments. Calls made before the
// description has arrived wait, in order, and leave as soon as it is ready. Every call ends with
// an event (or its callback): an answer, or a fault with a code. When the description cannot be
// loaded, the waiting calls end with a fault of code 0 and the next call loads it again.
//
// Every proxy of the client should share one network access manager, so that all of them carry
// the one cookie session of the server's login. Certificates of HTTPS servers are verified.
class Webservice : public QObject {
    Q_OBJECT
public:
    static inline const QString RESPONSE_METHOD_CONSTANT = QStringLiteral("response_constant");
    static inline const QString RESPONSE_METHOD_NAME = QStringLiteral("response_name");

    // Nothing is downloaded until the first call or downloadWSDL().
    Webservice(const QString& wsdlURL, QNetworkAccessManager& network, QObject* parent = nullptr);
    ~Webservice() override;

    // Sends or queues the call; its outcome is raised as response(). The call object is returned
    // when it was sent at once (it lives until its last event has been handled), else null.
    WebserviceCall* makeCall(const QString& methodName, const QVariantList& params = {});
    // As makeCall, but the outcome goes to the callback only, exactly once.
    void makeCallWithCallback(const QString& methodName, Callback callback, const QVariantList& params = {},
                              CallOptions options = {});

    // Gives the description directly; false when the text is not a service description.
    bool insertWSDL(const QString& wsdl);
    WizardDecoder& getDecoder();
    // The operation, made once; null with the reason ("Method not found!" for a name the service
    // does not offer, "Method not found" when its request is not declared).
    WebserviceMethod* getMethod(const QString& methodName, QString* error = nullptr);
    bool methodExists(const QString& methodName) const;
    // The SOAP header of one operation's requests; kept until the description is ready.
    void setHeader(const QString& methodName, const QString& header);
    void downloadWSDL();

    QString envelopeHeader() const { return m_envelopeHeader; }
    void setEnvelopeHeader(const QString& header);
    bool wsdlReady() const;
    QString wsdl() const;
    QStringList availableMethods() const { return m_methods; }
    QString responseMethod() const { return m_responseMethod; }
    // False, keeping the setting, for a value other than the two constants.
    bool setResponseMethod(const QString& method);
    // Given to every operation the service offers; before the description is ready it does nothing.
    void setTimeout(int milliseconds);
    bool controlRestrictions() const { return m_controlRestrictions; }
    void setControlRestrictions(bool on);
    QString serviceAddress() const { return m_address; }
    void setDescriptionTimeout(int milliseconds);

    static inline const QString responseMethodError = QStringLiteral(
        "The response method must be set to either the RESPONSE_METHOD_CONSTANT or RESPONSE_METHOD_NAME");

Q_SIGNALS:
    // The outcome of a call made without a callback, and faults of the description download.
    void response(const webservice::WebserviceEvent& event);
    // The description is ready.
    void complete();
    // The description could not be downloaded.
    void ioError(const QString& text);

private:
    struct Pending {
        QString name;
        Callback callback;
        QVariantList params;
        QPointer<QObject> context;
        bool bound = false;
        std::optional<int> timeoutMs;
    };

    WebserviceCall* dispatch(Pending pending);
    WebserviceCall* send(const Pending& pending);
    void fail(const Pending& pending, int code, const QString& description, bool descriptionFault = false,
              bool keepType = false);
    void raise(WebserviceEvent event, bool keepType = false);
    void handleIOError(const QString& text);
    void onReady();
    void onUnavailable(const QString& reason);

    QNetworkAccessManager& m_network;
    QString m_address;
    WSDL* m_wsdl;
    QStringList m_methods;
    std::map<QString, std::unique_ptr<WebserviceMethod>> m_operations;
    std::vector<Pending> m_calls;
    std::vector<std::pair<QString, QString>> m_headers;
    QString m_envelopeHeader;
    QString m_responseMethod = RESPONSE_METHOD_CONSTANT;
    bool m_controlRestrictions = false;
};

} // namespace webservice
