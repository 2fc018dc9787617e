#pragma once

#include "webservice/schema.h"
#include "webservice/wizarddecoder.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <variant>

class QNetworkAccessManager;
class QObject;

namespace webservice {

class WebserviceCall;

// One operation of the service: writes its SOAP 1.1 request (document/literal: one element named
// after the operation holding the arguments in their declared order) and sends it.
class WebserviceMethod {
public:
    WebserviceMethod(QString name, QString wsdlURL, pugi::xml_node requestXML, pugi::xml_node responseXML,
                     std::shared_ptr<const Description> description, std::shared_ptr<WizardDecoder> decoder,
                     QNetworkAccessManager& network);

    // The request for these arguments, sent; or why it could not be built (then nothing is sent).
    // Text arguments are escaped once; a Markup argument is written as it stands. A time-out given
    // here holds for this call instead of the operation's.
    std::variant<WebserviceCall*, QString> call(const QVariantList& parameters, QObject* parent,
                                                std::optional<int> timeout = std::nullopt) const;

    // The request's text, or why it cannot be built.
    std::variant<QByteArray, QString> envelope(const QVariantList& parameters) const;

    const QString& name() const { return m_name; }
    const QString& targetNamespace() const { return m_targetNamespace; }
    const QString& envelopeHeader() const { return m_envelopeHeader; }
    void setEnvelopeHeader(QString header) { m_envelopeHeader = std::move(header); }
    int timeout() const { return m_timeout; }
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    bool controlRestrictions() const { return m_controlRestrictions; }
    void setControlRestrictions(bool on) { m_controlRestrictions = on; }
    std::shared_ptr<WizardDecoder> decoder() const { return m_decoder; }
    void setDecoder(std::shared_ptr<WizardDecoder> decoder) { m_decoder = std::move(decoder); }
    void setTypes(std::vector<pugi::xml_node> types) { m_types = std::move(types); }

private:
    bool writeValue(QString& out, const QString& element, const QString& type, const QVariant& value, QString& error,
                    int depth) const;
    bool writeNamed(QString& out, const QString& element, const QString& type, const QVariant& value, QString& error,
                    int depth) const;
    // The envelope header with the target namespace, or no value when it is not XML.
    std::optional<QString> headerText() const;

    QString m_name;
    QString m_url;
    pugi::xml_node m_request;
    pugi::xml_node m_response;
    std::shared_ptr<const Description> m_description;
    std::shared_ptr<WizardDecoder> m_decoder;
    QNetworkAccessManager& m_network;
    std::vector<pugi::xml_node> m_types;
    QString m_targetNamespace;
    QString m_envelopeHeader;
    int m_timeout = -1;
    bool m_controlRestrictions = false;
};

// A value as it stands between tags: flags "true" or "false", numbers in decimal without an
// exponent, text escaped once, Markup as it is.
QString argumentText(const QVariant& value);

} // namespace webservice
