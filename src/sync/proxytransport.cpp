#include "sync/proxytransport.h"

#include "webservice/webservice.h"

namespace synchro {

ProxyTransport::ProxyTransport(QNetworkAccessManager& network, std::function<QString()> serverUrl, QObject* parent)
    : QObject(parent), m_network(network), m_serverUrl(std::move(serverUrl)) {
}

ProxyTransport::~ProxyTransport() = default;

void ProxyTransport::initService() {
    // The old proxy stays until the session ends, so that a call under way on it still ends as it would have.
    // The address as configured: only an upper-case "?WSDL" at its end is the proxy's to take off.
    m_proxy = new webservice::Webservice(m_serverUrl(), m_network, this);
}

void ProxyTransport::send(const QString& operation, const QVariantList& arguments, QObject* owner, Done done) {
    if (!m_proxy)
        initService();
    m_proxy->makeCallWithCallback(
        operation,
        [done = std::move(done)](const webservice::CallOutcome& outcome) {
            Outcome result;
            result.success = outcome.success;
            result.faultCode = outcome.faultCode;
            result.faultDescription = outcome.faultDescription;
            if (outcome.success)
                result.text = outcome.response.toString();
            done(std::move(result));
        },
        arguments, webservice::CallOptions{owner, {}});
}

} // namespace synchro
