/*
 * Sends web service calls by method name and hands the answer to the callback given with the call,
 * or else to the response signal. A call needs the service description, so calls and headers made
 * before it is loaded wait in m_calls and m_headers; onReady replays both, and onUnavailable fails
 * the waiting calls. Operations are built on first use by getMethod and kept in m_operations.
 * Failures found before sending go through fail, which makes the same choice between callback and
 * signal.
 */
#include "webservice/webservice.h"

#include "webservice/webservicecall.h"
#include "webservice/webservicemethod.h"
#include "webservice/wsdl.h"

#include <QLoggingCategory>
#include <QMetaMethod>

namespace webservice {

namespace {

Q_LOGGING_CATEGORY(soapLog, "varnock.webservice")

const QString wsdlSuffix = QStringLiteral("?WSDL");

} // namespace

QString descriptionAddress(const QString& serverAddress) {
    // Any letter case of the suffix is accepted and rewritten, so "host?wsdl" becomes "host?WSDL",
    // the one spelling the constructor cuts off.
    if (serverAddress.endsWith(wsdlSuffix, Qt::CaseInsensitive))
        return serverAddress.chopped(wsdlSuffix.size()) + wsdlSuffix;
    return serverAddress;
}

Webservice::Webservice(const QString& wsdlURL, QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_network(network),
      m_address(wsdlURL.endsWith(wsdlSuffix) ? wsdlURL.chopped(wsdlSuffix.size()) : wsdlURL),
      m_wsdl(new WSDL(m_address, network, this)) {
    connect(m_wsdl, &WSDL::wsdlReady, this, &Webservice::onReady);
    connect(m_wsdl, &WSDL::failed, this, [this](const WebserviceEvent& event) { raise(event); });
    connect(m_wsdl, &WSDL::ioError, this, &Webservice::handleIOError);
    connect(m_wsdl, &WSDL::unavailable, this, &Webservice::onUnavailable);
}

// Defined here, where WebserviceMethod is a complete type, as destroying the unique_ptrs in
// m_operations requires.
Webservice::~Webservice() = default;

WebserviceCall* Webservice::makeCall(const QString& methodName, const QVariantList& params) {
    return dispatch({methodName, {}, params, {}, false, std::nullopt});
}

void Webservice::makeCallWithCallback(const QString& methodName, Callback callback, const QVariantList& params,
                                      CallOptions options) {
    dispatch({methodName, std::move(callback), params, options.context, options.context != nullptr, options.timeoutMs});
}

WebserviceCall* Webservice::dispatch(Pending pending) {
    if (!m_wsdl->ready()) {
        // Queued before the download is started, so the call is already in m_calls whenever
        // onReady or onUnavailable runs. The null returned below means waiting, not failure.
        m_calls.push_back(std::move(pending));
        if (!m_wsdl->downloading())
            m_wsdl->downloadWSDL();
        return nullptr;
    }
    return send(pending);
}

WebserviceCall* Webservice::send(const Pending& pending) {
    // The bound flag tells a call that was given a context from one that never had any; if that
    // context has since been destroyed, the call is dropped without telling the callback.
    if (pending.bound && !pending.context)
        return nullptr;
    if (!methodExists(pending.name)) {
        // The last argument keeps the event type at RESPONSE even when method names are used as
        // types.
        fail(pending, 501, QStringLiteral("Method not found"), false, true);
        return nullptr;
    }
    QString error;
    WebserviceMethod* method = getMethod(pending.name, &error);
    if (!method) {
        fail(pending, 501, error);
        return nullptr;
    }
    auto sent = method->call(pending.params, this, pending.timeoutMs);
    if (sent.index() == 1) {
        // The reason may quote an argument, which is never logged.
        qCWarning(soapLog).noquote() << "The request for" << pending.name << "could not be written";
        fail(pending, 0, std::get<1>(sent));
        return nullptr;
    }
    WebserviceCall* call = std::get<0>(sent);
    if (pending.callback) {
        // Shared by all copies of the lambda, so the callback runs at most once per call. It is
        // set before the callback, which may itself cause another event.
        auto delivered = std::make_shared<bool>(false);
        connect(call, &WebserviceCall::responseEvent, this, [pending, call, delivered](const WebserviceEvent& event) {
            if (*delivered || (pending.bound && !pending.context))
                return;
            *delivered = true;
            CallOutcome outcome;
            outcome.success = event.success;
            outcome.response = event.response();
            outcome.faultCode = event.success ? 200 : event.faultCode;
            outcome.faultDescription = event.faultDescription;
            outcome.reachedServer = call->reachedServer();
            pending.callback(outcome);
        });
        if (pending.bound)
            connect(pending.context, &QObject::destroyed, call, &WebserviceCall::close);
    } else {
        connect(call, &WebserviceCall::responseEvent, this, [this](const WebserviceEvent& event) { raise(event); });
    }
    // The call is deleted after it ends, so a pointer returned by makeCall must not be kept beyond
    // that; deleteLater leaves it alive for slots still running.
    connect(call, &WebserviceCall::ended, call, &QObject::deleteLater);
    return call;
}

void Webservice::fail(const Pending& pending, int code, const QString& description, bool descriptionFault,
                      bool keepType) {
    if (pending.callback) {
        if (pending.bound && !pending.context)
            return;
        CallOutcome outcome;
        outcome.faultCode = code;
        outcome.faultDescription = description;
        outcome.descriptionFault = descriptionFault;
        pending.callback(outcome);
        return;
    }
    WebserviceEvent event(WebserviceEvent::RESPONSE, false, pending.name);
    event.faultCode = code;
    event.faultDescription = description;
    event.faultObject = descriptionFault ? static_cast<QObject*>(m_wsdl) : this;
    raise(event, keepType);
}

void Webservice::raise(WebserviceEvent event, bool keepType) {
    // A failure with no listener on response is logged, as the signal would otherwise go unseen.
    // Calls with a callback do not depend on this, since their outcome bypasses raise.
    if (!event.success && !isSignalConnected(QMetaMethod::fromSignal(&Webservice::response))) {
        qCWarning(soapLog).noquote() << "Unhandled error: " + event.toString();
        return;
    }
    // With RESPONSE_METHOD_NAME the answer to a method GetJob is raised with the type
    // "GetJobResponse".
    if (!keepType && m_responseMethod == RESPONSE_METHOD_NAME)
        event.type = event.name + QStringLiteral("Response");
    else
        event.type = WebserviceEvent::RESPONSE;
    if (event.success)
        event.faultCode = 200;
    Q_EMIT response(event);
}

void Webservice::handleIOError(const QString& text) {
    Q_EMIT ioError(text);
}

void Webservice::onReady() {
    m_methods = m_wsdl->getMethods();
    // Operations built from an earlier description are destroyed here, so pointers from getMethod
    // do not outlive a new description.
    m_operations.clear();
    const auto headers = std::exchange(m_headers, {});
    const auto calls = std::exchange(m_calls, {});
    // Headers go first, so that the waiting calls are sent with them; for a name queued twice the
    // later header wins.
    for (const auto& [name, header] : headers)
        setHeader(name, header);
    for (const Pending& pending : calls)
        send(pending);
    Q_EMIT complete();
}

void Webservice::onUnavailable(const QString& reason) {
    // The list is emptied before the callbacks run, so a call made inside one is queued afresh and
    // not added to the list being walked. Waiting headers stay for a later download.
    const auto calls = std::exchange(m_calls, {});
    const QString description = QStringLiteral("The service description could not be loaded: ") + reason;
    for (const Pending& pending : calls)
        fail(pending, 0, description, true);
}

bool Webservice::insertWSDL(const QString& wsdl) {
    return m_wsdl->insertWSDL(wsdl);
}

WizardDecoder& Webservice::getDecoder() {
    return *m_wsdl->decoder();
}

WebserviceMethod* Webservice::getMethod(const QString& methodName, QString* error) {
    if (const auto found = m_operations.find(methodName); found != m_operations.end())
        return found->second.get();
    if (!methodExists(methodName)) {
        if (error)
            *error = QStringLiteral("Method not found!");
        return nullptr;
    }
    std::unique_ptr<WebserviceMethod> method = m_wsdl->createMetod(methodName);
    if (!method) {
        if (error)
            *error = QStringLiteral("Method not found");
        return nullptr;
    }
    // Brings a newly built operation up to date with settings made before it existed; setHeader
    // may replace the header afterwards.
    method->setEnvelopeHeader(m_envelopeHeader);
    method->setControlRestrictions(m_controlRestrictions);
    return m_operations.emplace(methodName, std::move(method)).first->second.get();
}

bool Webservice::methodExists(const QString& methodName) const {
    return m_wsdl->ready() && m_methods.contains(methodName);
}

void Webservice::setHeader(const QString& methodName, const QString& header) {
    if (!m_wsdl->ready()) {
        m_headers.emplace_back(methodName, header);
        return;
    }
    // An unknown method name is ignored without a message.
    if (WebserviceMethod* method = getMethod(methodName))
        method->setEnvelopeHeader(header);
}

void Webservice::downloadWSDL() {
    if (!m_wsdl->ready() && !m_wsdl->downloading())
        m_wsdl->downloadWSDL();
}

void Webservice::setEnvelopeHeader(const QString& header) {
    // Kept for operations built later; the loop also replaces any header that setHeader gave to a
    // known method.
    m_envelopeHeader = header;
    for (const QString& name : std::as_const(m_methods)) {
        if (WebserviceMethod* method = getMethod(name))
            method->setEnvelopeHeader(header);
    }
}

bool Webservice::wsdlReady() const {
    return m_wsdl->ready();
}

QString Webservice::wsdl() const {
    return m_wsdl->rawWSDL();
}

bool Webservice::setResponseMethod(const QString& method) {
    // Any other value is refused and the previous setting stays in force.
    if (method != RESPONSE_METHOD_CONSTANT && method != RESPONSE_METHOD_NAME) {
        qCWarning(soapLog).noquote() << responseMethodError;
        return false;
    }
    m_responseMethod = method;
    return true;
}

void Webservice::setTimeout(int milliseconds) {
    for (const QString& name : std::as_const(m_methods)) {
        if (WebserviceMethod* method = getMethod(name))
            method->setTimeout(milliseconds);
    }
}

void Webservice::setControlRestrictions(bool on) {
    m_controlRestrictions = on;
    for (const QString& name : std::as_const(m_methods)) {
        if (WebserviceMethod* method = getMethod(name))
            method->setControlRestrictions(on);
    }
}

void Webservice::setDescriptionTimeout(int milliseconds) {
    m_wsdl->setDownloadTimeout(milliseconds);
}

} // namespace webservice
