/*
 * Builds an operation's SOAP envelope from positional arguments and sends it as a WebserviceCall.
 * envelope() walks the declared request elements and the arguments side by side, and writeValue()
 * and writeNamed() call each other to descend through arrays and records, looking types up in
 * m_types. Errors travel back as text: the writers return false and fill in the reason, envelope()
 * drops the partly written request, and call() returns the reason without creating a call.
 */
#include "webservice/webservicemethod.h"

#include "core/xml.h"
#include "webservice/response.h"
#include "webservice/webservicecall.h"
#include "webservice/webserviceevent.h"

#include <QLocale>

#include <cmath>

namespace webservice {

using schema::qname;

namespace {

// Counted from 0 at the top-level argument: depth 64 is still written, depth 65 is refused.
constexpr int deepestArgument = 64;

void openTag(QString& out, const QString& name) {
    out += u'<';
    out += name;
    out += u'>';
}

void closeTag(QString& out, const QString& name) {
    out += u"</";
    out += name;
    out += u'>';
}

// The C locale fixes the decimal point, and the format avoids exponents while keeping the shortest
// exact digits: 1e-7 becomes 0.0000001. The words for non-finite numbers are those of XML Schema.
QString decimalText(double number) {
    if (!std::isfinite(number))
        return std::isnan(number) ? QStringLiteral("NaN")
                                  : (number > 0 ? QStringLiteral("INF") : QStringLiteral("-INF"));
    return QLocale::c().toString(number, 'f', QLocale::FloatingPointShortest);
}

} // namespace

QString argumentText(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Markup>())
        return value.value<Markup>().text;
    switch (value.typeId()) {
    // An invalid variant becomes empty text, so a plain argument is still written, as an element
    // with nothing in it.
    case QMetaType::UnknownType:
        return {};
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return decimalText(value.toDouble());
    default:
        return core::xml::escape(value.toString());
    }
}

// The XML nodes are mere handles, so the document they point into must outlive this object.
// m_types is filled from m_description after the move, which relies on m_description being
// declared first; a null description leaves no types.
WebserviceMethod::WebserviceMethod(QString name, QString wsdlURL, pugi::xml_node requestXML, pugi::xml_node responseXML,
                                   std::shared_ptr<const Description> description,
                                   std::shared_ptr<WizardDecoder> decoder, QNetworkAccessManager& network)
    : m_name(std::move(name)), m_url(std::move(wsdlURL)), m_request(requestXML), m_response(responseXML),
      m_description(std::move(description)), m_decoder(std::move(decoder)), m_network(network),
      m_types(m_description ? m_description->types : std::vector<pugi::xml_node>{}),
      m_targetNamespace(schema::targetNamespaceOf(requestXML)) {
}

std::optional<QString> WebserviceMethod::headerText() const {
    // No header is a valid case and gives empty text; only a header that fails to parse gives no
    // value.
    if (m_envelopeHeader.isEmpty())
        return QString();
    pugi::xml_document header;
    if (!core::xml::parse(header, m_envelopeHeader) || !header.document_element())
        return std::nullopt;
    pugi::xml_node root = header.document_element();
    pugi::xml_attribute ns = root.attribute("xmlns");
    if (!ns)
        ns = root.append_attribute("xmlns");
    // Replaces a default namespace the header may already declare, so its unprefixed elements
    // belong to the service's namespace.
    ns.set_value(core::xml::utf8(m_targetNamespace).c_str());
    return core::xml::toString(root);
}

std::variant<QByteArray, QString> WebserviceMethod::envelope(const QVariantList& parameters) const {
    const auto header = headerText();
    if (!header)
        return std::variant<QByteArray, QString>(std::in_place_index<1>,
                                                 QStringLiteral("The envelope header is not XML"));
    QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                  "<soap:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
                                  "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\">");
    text += QStringLiteral("<soap:Header>") + *header + QStringLiteral("</soap:Header><soap:Body>");
    text += u'<' + m_name + QStringLiteral(" xmlns=\"") + core::xml::escape(m_targetNamespace) + QStringLiteral("\">");
    QString error;
    qsizetype index = 0;
    // Arguments are matched by position alone. With three declared elements and two arguments the
    // third element is left out; arguments beyond the declared ones are ignored.
    for (const pugi::xml_node element : m_request.child("s:complexType").child("s:sequence").children("s:element")) {
        if (index >= parameters.size())
            break;
        if (!writeValue(text, qname(element.attribute("name").value()), qname(element.attribute("type").value()),
                        parameters[index++], error, 0))
            return std::variant<QByteArray, QString>(std::in_place_index<1>, error);
    }
    text += QStringLiteral("</") + m_name + QStringLiteral("></soap:Body></soap:Envelope>");
    // Markup arguments and declared names go in unescaped, so the finished text is parsed once
    // before it may be sent.
    pugi::xml_document check;
    if (!core::xml::parse(check, text))
        return std::variant<QByteArray, QString>(
            std::in_place_index<1>, QStringLiteral("The request for %1 is not well-formed XML").arg(m_name));
    return text.toUtf8();
}

bool WebserviceMethod::writeValue(QString& out, const QString& element, const QString& type, const QVariant& value,
                                  QString& error, int depth) const {
    if (depth > deepestArgument) {
        error = QStringLiteral("The argument for %1 nests too deeply").arg(element);
        return false;
    }
    // Types outside the service's own namespace prefix need no lookup and are written as plain
    // text.
    if (schema::prefixOf(type) != u"tns") {
        openTag(out, element);
        out += argumentText(value);
        closeTag(out, element);
        return true;
    }
    if (type.contains(u"ArrayOf")) {
        const pugi::xml_node item = schema::firstElement(schema::findType(m_types, type).child("s:sequence"));
        if (!item) {
            error = QStringLiteral("Unkown type of the element ") + type;
            return false;
        }
        // The item's name comes from the array type: the list 1, 2 for an element "ids" with items
        // named "int" gives an ids element holding two int elements. An empty list writes ids with
        // nothing inside.
        const QString itemName = qname(item.attribute("name").value());
        const QString itemType = qname(item.attribute("type").value());
        openTag(out, element);
        for (const QVariant& each : value.toList()) {
            if (!writeValue(out, itemName, itemType, each, error, depth + 1))
                return false;
        }
        closeTag(out, element);
        return true;
    }
    return writeNamed(out, element, type, value, error, depth);
}

bool WebserviceMethod::writeNamed(QString& out, const QString& element, const QString& type, const QVariant& value,
                                  QString& error, int depth) const {
    const pugi::xml_node named = schema::findType(m_types, type);
    const std::string_view kind = named ? named.name() : "";
    if (kind == "s:complexType") {
        const QVariantMap fields = value.toMap();
        openTag(out, element);
        // Fields follow the declared order, not the map's, and map keys the type does not declare
        // are dropped.
        for (const pugi::xml_node& field : schema::sequenceOf(m_types, named).value_or(std::vector<pugi::xml_node>{})) {
            const QString fieldName = qname(field.attribute("name").value());
            // A key missing from the map leaves its element out, while a key present with an
            // invalid value is still passed on to be written.
            const auto found = fields.constFind(fieldName);
            if (found == fields.constEnd())
                continue;
            if (!writeValue(out, fieldName, qname(field.attribute("type").value()), *found, error, depth + 1))
                return false;
        }
        closeTag(out, element);
        return true;
    }
    if (kind == "s:simpleType") {
        const QString text = argumentText(value);
        if (m_controlRestrictions) {
            bool allowed = false;
            // The text is already escaped, so each option is escaped too before comparing;
            // otherwise an option such as R&D would never match.
            for (const pugi::xml_node option : named.child("s:restriction").children("s:enumeration"))
                allowed = allowed || core::xml::escape(qname(option.attribute("value").value())) == text;
            if (!allowed) {
                error = value.toString() + QStringLiteral(" is not a valid value for the element ") + type;
                return false;
            }
        }
        openTag(out, element);
        out += text;
        closeTag(out, element);
        return true;
    }
    // Reached when the type is not found in m_types or is neither a record nor a simple type.
    error = QStringLiteral("Unkown type of the element ") + type;
    return false;
}

std::variant<WebserviceCall*, QString> WebserviceMethod::call(const QVariantList& parameters, QObject* parent,
                                                              std::optional<int> timeout) const {
    auto body = envelope(parameters);
    if (body.index() == 1)
        return std::variant<WebserviceCall*, QString>(std::in_place_index<1>, std::get<1>(body));
    auto response = std::make_shared<Response>(m_description, m_response, m_decoder, m_name);
    auto* sent = new WebserviceCall(m_network, m_url, m_name, m_targetNamespace, std::move(std::get<0>(body)),
                                    std::move(response), parent);
    // Must come before load(), which reads the time-out when it starts the timer.
    sent->setTimeout(timeout.value_or(m_timeout));
    sent->load();
    return sent;
}

} // namespace webservice
