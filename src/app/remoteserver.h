#pragma once

#include "app/serverapi.h"

#include <memory>

class QNetworkAccessManager;

namespace remote {
class Session;
}
namespace synchro {
class ProxyTransport;
}

namespace app {

// The server as the shell reaches it: the login on a client of its own, every other call through the
// one-call wrapper of the session, and the synchronisation's proxy. All share one network manager, so
// the server's login cookie goes with every call.
class RemoteServer : public ServerApi {
public:
    explicit RemoteServer(remote::Session& session);
    ~RemoteServer() override;

    void login(const QString& serverUrl, const QVariantList& parameters, QObject* owner,
               LoginHandlers handlers) override;
    void call(const QString& serverUrl, const QString& operation, const QVariantList& parameters, QObject* owner,
              std::function<void(const QString& answer)> onAnswer) override;
    synchro::Transport& transport() override;
    void initService() override;
    void sendDetached(const QString& serverUrl, const QString& operation) override;

private:
    void useAddress(const QString& serverUrl);

    remote::Session& m_session;
    std::unique_ptr<synchro::ProxyTransport> m_transport;
};

} // namespace app
