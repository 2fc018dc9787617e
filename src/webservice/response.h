#pragma once

#include "webservice/schema.h"
#include "webservice/wizarddecoder.h"

#include <QByteArray>
#include <QVariant>

#include <memory>
#include <optional>

namespace webservice {

// The answer of one call: the document as it came, and its result decoded on first read.
class Response {
public:
    Response(std::shared_ptr<const Description> description, pugi::xml_node decleration,
             std::shared_ptr<const WizardDecoder> decoder, QString methodName);

    // Parses the answer's text; false when it is not XML.
    bool load(const QByteArray& body);

    QVariant value() const;
    const pugi::xml_document& document() const { return m_doc; }

private:
    std::shared_ptr<const Description> m_description;
    pugi::xml_node m_decleration;
    std::shared_ptr<const WizardDecoder> m_decoder;
    QString m_methodName;
    pugi::xml_document m_doc;
    mutable std::optional<QVariant> m_value;
};

} // namespace webservice
