#include "app/remoteserver.h"

#include "remote/session.h"
#include "remote/webservice.h"
#include "sync/proxytransport.h"
#include "webservice/webservice.h"

namespace app {

namespace {
constexpr int silenceMs = 120000; // a login that stays silent this long has failed
}

RemoteServer::RemoteServer(remote::Session& session)
    : m_session(session), m_transport(std::make_unique<synchro::ProxyTransport>(
                              session.network(), [&session] { return session.ServerURL; })) {
}

RemoteServer::~RemoteServer() = default;

void RemoteServer::useAddress(const QString& serverUrl) {
    if (m_session.ServerURL != serverUrl) {
        m_session.ServerURL = serverUrl;
        m_session.web_service_defined = false;
    }
}

void RemoteServer::login(const QString& serverUrl, const QVariantList& parameters, QObject* owner,
                         LoginHandlers handlers) {
    // Every attempt loads the description afresh into a client of its own, which dies with the attempt.
    auto* client = new webservice::Webservice(webservice::descriptionAddress(serverUrl), m_session.network(), owner);
    client->makeCallWithCallback(
        QStringLiteral("Login"),
        [handlers = std::move(handlers)](const webservice::CallOutcome& outcome) {
            if (outcome.success)
                handlers.result(outcome.response.toString());
            else if (outcome.descriptionFault)
                handlers.descriptionFailed();
            else if (outcome.faultCode == 0)
                handlers.fault(remote::unableToConnectText);
            else
                handlers.fault(QStringLiteral("%1 (%2)").arg(outcome.faultDescription).arg(outcome.faultCode));
        },
        parameters, webservice::CallOptions{owner, silenceMs});
}

void RemoteServer::call(const QString& serverUrl, const QString& operation, const QVariantList& parameters,
                        QObject* owner, std::function<void(const QString& answer)> onAnswer) {
    useAddress(serverUrl);
    if (operation == u"GetLogoPath")
        m_session.web_service_defined = false; // the logo request loads the description afresh
    auto* call = new remote::webService(m_session, operation, parameters, owner);
    if (onAnswer)
        QObject::connect(call, &remote::webService::onDataLoad, owner,
                         [call, onAnswer = std::move(onAnswer)] { onAnswer(call->output()); });
}

synchro::Transport& RemoteServer::transport() {
    return *m_transport;
}

void RemoteServer::initService() {
    m_transport->initService();
}

void RemoteServer::sendDetached(const QString& serverUrl, const QString& operation) {
    useAddress(serverUrl);
    remote::webService::sendDetached(m_session, operation);
}

} // namespace app
