/*
 * Posts one SOAP request and turns what comes back into events. load() sends the body and arms the
 * timer; after that the reply's finished signal, the time-out or close() ends the call, and
 * finish() announces the end once. An answer that parses as XML is raised as a result sharing the
 * Response object, a failed or unreadable one as a fault. m_closed silences late signals and is
 * set before a reply is aborted, because the abort itself comes back through onFinished().
 */
#include "webservice/webservicecall.h"

#include "webservice/response.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <cstring>

namespace webservice {

namespace {

// A request body that can be read once and never rewound.
class OnceBody : public QIODevice {
public:
    explicit OnceBody(QByteArray data, QObject* parent) : QIODevice(parent), m_data(std::move(data)) {
        // Unbuffered, so QIODevice keeps no bytes of its own and m_pos alone tells what is left to
        // send.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    bool seek(qint64) override { return false; }
    qint64 bytesAvailable() const override { return m_data.size() - m_pos; }
    bool atEnd() const override { return m_pos >= m_data.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, m_data.size() - m_pos);
        if (n > 0)
            std::memcpy(data, m_data.constData() + m_pos, static_cast<size_t>(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

// Joins the two with exactly one slash: "urn:demo" and "urn:demo/" with the name "Save" both give
// "urn:demo/Save".
QString soapActionOf(const QString& targetNamespace, const QString& name) {
    return targetNamespace + (targetNamespace.endsWith(u'/') ? QString() : QStringLiteral("/")) + name;
}

} // namespace

// The action is built from m_name after the move, which works because m_name is declared before
// m_soapAction.
WebserviceCall::WebserviceCall(QNetworkAccessManager& network, QString wsdlURL, QString name, QString targetNamespace,
                               QByteArray requestBody, std::shared_ptr<Response> response, QObject* parent)
    : QObject(parent), m_network(network), m_url(std::move(wsdlURL)), m_name(std::move(name)),
      m_soapAction(soapActionOf(targetNamespace, m_name)), m_body(std::move(requestBody)),
      m_response(std::move(response)), m_errors(this) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &WebserviceCall::onTimeout);
}

WebserviceCall::~WebserviceCall() {
    // Aborting runs onFinished() on this half-destroyed object; the flag makes it release the
    // reply and raise nothing.
    m_closed = true;
    if (m_reply)
        m_reply->abort();
}

void WebserviceCall::load() {
    QNetworkRequest request{QUrl(m_url)};
    request.setRawHeader("SOAPAction", m_soapAction.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    // A sequential body sent without buffering has no size Qt could find out, so the length must
    // be given here.
    request.setHeader(QNetworkRequest::ContentLengthHeader, m_body.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    auto* body = new OnceBody(m_body, nullptr);
    m_reply = m_network.post(request, body);
    body->setParent(m_reply);
    connect(m_reply, &QNetworkReply::requestSent, this, [this] { m_reachedServer = true; });
    connect(m_reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64) {
        if (sent > 0)
            m_reachedServer = true;
    });
    connect(m_reply, &QNetworkReply::finished, this, &WebserviceCall::onFinished);
    if (m_timeout > 0)
        m_timer.start(m_timeout);
}

void WebserviceCall::close() {
    m_closed = true;
    m_timer.stop();
    if (m_reply)
        m_reply->abort();
    finish();
}

// A positive value is only read by load(), so it must be set before sending; it does not restart a
// running timer.
void WebserviceCall::setTimeout(int milliseconds) {
    m_timeout = milliseconds;
    if (milliseconds <= 0)
        m_timer.stop();
}

QVariant WebserviceCall::decodedObject() const {
    return m_response->value();
}

const pugi::xml_document& WebserviceCall::rawResponse() const {
    return m_response->document();
}

void WebserviceCall::onFinished() {
    m_timer.stop();
    QNetworkReply* reply = m_reply;
    // Cleared before any event goes out, so a close() from a handler finds no reply to abort.
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (m_closed)
        return;
    const QByteArray body = reply->readAll();
    const bool hasStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // A status or a body proves the request arrived, even if no upload signal was seen.
    if (hasStatus || !body.isEmpty())
        m_reachedServer = true;
    if (const auto fault = m_errors.handle(*reply)) {
        raiseFault(*fault);
        // With neither code nor body the call stays open for a second fault; a close() within
        // those 50 ms cancels it, and ended() still comes once.
        if (fault->code == 0 && body.isEmpty()) {
            QTimer::singleShot(statusZeroRecheckMs, this, [this] {
                if (m_closed)
                    return;
                raiseFault({0, ErrorHandler::nothingMoreKnown});
                finish();
            });
            return;
        }
        finish();
        return;
    }
    if (!m_response->load(body)) {
        raiseFault({0, QStringLiteral("The server's answer to %1 is not XML").arg(m_name)});
        finish();
        return;
    }
    WebserviceEvent event(WebserviceEvent::RESPONSE, true, m_name);
    event.faultCode = 200;
    event.callObject = this;
    event.result = m_response;
    Q_EMIT responseEvent(event);
    finish();
}

void WebserviceCall::onTimeout() {
    if (!m_reply || m_closed)
        return;
    // The answer that may still come belongs to nobody now.
    m_closed = true;
    // abort() emits finished() before it returns; with m_closed already set, onFinished() only
    // releases the reply, so the 408 is the one fault raised.
    m_reply->abort();
    raiseFault({408, QStringLiteral("Client timedout (%1 ms passed)").arg(m_timeout)});
    finish();
}

void WebserviceCall::raiseFault(const Fault& fault) {
    WebserviceEvent event = m_errors.failure(m_name, fault);
    event.callObject = this;
    Q_EMIT responseEvent(event);
}

void WebserviceCall::finish() {
    // close() may come after the call has already ended.
    if (m_ended)
        return;
    m_ended = true;
    Q_EMIT ended();
}

} // namespace webservice
