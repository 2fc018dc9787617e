#pragma once

#include "webservice/schema.h"
#include "webservice/wizarddecoder.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace webservice {

class WebserviceEvent;
class WebserviceMethod;

// The service description: downloaded from the service address followed by "?WSDL", or given,
// and read through the prefixes the server's descriptions use ("wsdl" and "s").
class WSDL : public QObject {
    Q_OBJECT
public:
    WSDL(QString wsdlURL, QNetworkAccessManager& network, QObject* parent = nullptr);
    ~WSDL() override;

    // Keeps the description and becomes ready; false, and not ready, for a text that is not a
    // service description.
    bool insertWSDL(const QString& wsdl);
    void downloadWSDL();

    // The operation, or null when the schema does not declare its request element.
    std::unique_ptr<WebserviceMethod> createMetod(const QString& methodName) const;
    // The operations of the first port type whose name ends with "Soap", else of the last one.
    QStringList getMethods() const;
    pugi::xml_node getRequestXML(const QString& methodName) const;
    pugi::xml_node getResponseXML(const QString& methodName) const;

    bool ready() const { return m_ready; }
    // The description as read, which each call's answer is decoded against.
    std::shared_ptr<const Description> description() const { return m_description; }
    bool downloading() const { return m_downloading; }
    const std::vector<pugi::xml_node>& complexTypes() const;
    std::shared_ptr<WizardDecoder> decoder() const { return m_decoder; }
    void setDecoder(std::shared_ptr<WizardDecoder> decoder);
    QString rawWSDL() const;
    const QString& serviceAddress() const { return m_url; }

    // How long a download may stay silent before it counts as failed.
    void setDownloadTimeout(int milliseconds) { m_downloadTimeout = milliseconds; }

Q_SIGNALS:
    void wsdlReady();
    // The download ended with an HTTP status other than 200 or a security error; named "Unknown".
    void failed(const webservice::WebserviceEvent& event);
    void ioError(const QString& text);
    // The download ended without a description, for the reason given.
    void unavailable(const QString& reason);

private:
    void onDownloaded();

    QString m_url;
    QNetworkAccessManager& m_network;
    std::shared_ptr<Description> m_description;
    std::shared_ptr<WizardDecoder> m_decoder;
    QPointer<QNetworkReply> m_reply;
    int m_downloadTimeout = 120000;
    bool m_ready = false;
    bool m_downloading = false;

    friend class Webservice;
};

} // namespace webservice
