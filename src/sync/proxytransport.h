#pragma once

#include "sync/transport.h"

#include <QPointer>

#include <functional>

class QNetworkAccessManager;

namespace webservice {
class Webservice;
}

namespace synchro {

// The synchronisation's calls on the client's own SOAP proxy, made on the server address of the moment.
class ProxyTransport : public QObject, public Transport {
    Q_OBJECT
public:
    ProxyTransport(QNetworkAccessManager& network, std::function<QString()> serverUrl, QObject* parent = nullptr);
    ~ProxyTransport() override;

    // Replaces the proxy by a new one, which loads the service description afresh; calls under way on
    // the old one still end as they would have.
    void initService();

    void send(const QString& operation, const QVariantList& arguments, QObject* owner, Done done) override;

private:
    QNetworkAccessManager& m_network;
    std::function<QString()> m_serverUrl;
    QPointer<webservice::Webservice> m_proxy;
};

} // namespace synchro
