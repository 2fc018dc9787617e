/*
 * Turns a SOAP answer into variants, guided by the types of the service description. decode()
 * finds the result element inside the body and its declared type, then decodeValue() picks the
 * plain, array or record path, and the latter two call it again for their children. The types must
 * be given through insertComplexTypes() beforehand, or records and typed arrays decode to an empty
 * value. A record becomes a map, or whatever a class registered with insertClass() makes of that
 * map.
 */
#include "webservice/wizarddecoder.h"

#include "core/xml.h"
#include "webservice/schema.h"

#include <limits>

namespace webservice {

using schema::qname;

namespace {

// Answers nest records only a few levels deep; this bounds a hostile one.
constexpr int deepestValue = 64;

bool hasElementChildren(const pugi::xml_node& node) {
    return static_cast<bool>(schema::firstElement(node));
}

// The prefix is the sender's choice: xmlns:env bound to the SOAP namespace gives "env", so the
// body is looked up as env:Body.
QString soapPrefixOf(const pugi::xml_node& root) {
    for (const pugi::xml_attribute attribute : root.attributes()) {
        const QString name = qname(attribute.name());
        if (name.startsWith(u"xmlns:") && std::string_view(attribute.value()) == schema::soapEnvelopeNs)
            return name.mid(6);
    }
    return QStringLiteral("soap");
}

} // namespace

// Types other than string and boolean are read as numbers: "42" gives 42.0, empty text 0.0, and
// text that is no number NaN.
QVariant decodeSimple(const QString& text, const QString& localType) {
    if (localType == u"string")
        return text;
    if (localType == u"boolean")
        return text == u"true";
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    return ok ? number : std::numeric_limits<double>::quiet_NaN();
}

QVariant WizardDecoder::decode(const pugi::xml_document& xml, const pugi::xml_node& decleration,
                               const QString& methodName) const {
    Q_UNUSED(methodName);
    const pugi::xml_node root = xml.document_element();
    const QString bodyName = soapPrefixOf(root) + QStringLiteral(":Body");
    const pugi::xml_node body = root.child(core::xml::utf8(bodyName).c_str());
    // The first element in the body wraps the answer, and the first element inside that is the
    // result.
    const pugi::xml_node result = schema::firstElement(schema::firstElement(body));
    const pugi::xml_node sequence = decleration.child("s:complexType").child("s:sequence");
    if (!sequence || !result)
        return {};
    const pugi::xml_node described = schema::firstElement(sequence);
    return decodeValue(result, qname(described.attribute("type").value()), 0);
}

QVariant WizardDecoder::decodeValue(const pugi::xml_node& node, const QString& typeName, int depth) const {
    if (!node || depth > deepestValue)
        return {};
    if (typeName.contains(u"ArrayOf"))
        return decodeArray(node, typeName, depth);
    const pugi::xml_node named =
        schema::prefixOf(typeName) == u"tns" ? schema::findType(m_types, typeName) : pugi::xml_node();
    if (named && std::string_view(named.name()) == "s:simpleType") {
        const QString base = qname(named.child("s:restriction").attribute("base").value());
        return decodeSimple(core::xml::text(node), schema::localOf(base));
    }
    // A named record without children is not plain text: it goes on to decodeRecord(), which still
    // lists its declared fields.
    if (!hasElementChildren(node) && !named)
        return decodeSimple(core::xml::text(node), schema::localOf(typeName));
    return decodeRecord(node, typeName, depth);
}

QVariant WizardDecoder::decodeArray(const pugi::xml_node& node, const QString& typeName, int depth) const {
    QVariantList items;
    if (schema::localOf(typeName) == u"ArrayOfAnyType") {
        for (const pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element)
                continue;
            // Items may differ in type, so each names its own. "xsd:string" is cut to "string",
            // while a tns prefix stays because decodeValue() needs it to look the type up.
            QString itemType = qname(child.attribute("xsi:type").value());
            if (itemType.startsWith(u"xsd:"))
                itemType = itemType.mid(4);
            items.append(decodeValue(child, itemType, depth + 1));
        }
        return items;
    }
    const pugi::xml_node arrayType = schema::findType(m_types, typeName);
    const pugi::xml_node sequence = arrayType.child("s:sequence");
    // An array type that is not found gives an empty value, whereas a known one without items
    // gives an empty list.
    if (!sequence)
        return {};
    const QString itemType = qname(schema::firstElement(sequence).attribute("type").value());
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element)
            items.append(decodeValue(child, itemType, depth + 1));
    }
    return items;
}

QVariant WizardDecoder::decodeRecord(const pugi::xml_node& node, const QString& typeName, int depth) const {
    const pugi::xml_node type = schema::findType(m_types, typeName);
    if (!type)
        return {};
    const auto elements = schema::sequenceOf(m_types, type);
    if (!elements)
        return {};
    QVariantMap fields;
    for (const pugi::xml_node& element : *elements) {
        const QString name = qname(element.attribute("name").value());
        // A declared field missing from the answer is kept in the map with an empty value, so
        // readers find every declared name.
        const pugi::xml_node child = schema::childByLocalName(node, name);
        fields.insert(name,
                      child ? decodeValue(child, qname(element.attribute("type").value()), depth + 1) : QVariant());
    }
    // Attributes come after the elements and replace a field of the same name. A missing attribute
    // decodes as empty text, giving 0.0 for a number.
    for (const pugi::xml_node& attribute : schema::attributesOf(m_types, type)) {
        const QString name = qname(attribute.attribute("name").value());
        const QString value = qname(node.attribute(attribute.attribute("name").value()).value());
        fields.insert(name, decodeSimple(value, schema::localOf(qname(attribute.attribute("type").value()))));
    }
    // Looked up without the prefix, so classes must be registered under the local type name;
    // nested fields are already decoded here.
    const auto mapped = m_classes.constFind(schema::localOf(typeName));
    if (mapped != m_classes.constEnd())
        return mapped->make(fields);
    return fields;
}

std::optional<QString> WizardDecoder::insertClass(const MappedClass& mappedClass, const QString& typeName) {
    if (!mappedClass.make)
        return QStringLiteral("Mapped class cannot be null");
    // Registering a name again replaces the earlier class.
    m_classes.insert(typeName.isEmpty() ? mappedClass.name : typeName, mappedClass);
    return std::nullopt;
}

// Replaces the whole list rather than adding to it.
void WizardDecoder::insertComplexTypes(std::vector<pugi::xml_node> complexTypes) {
    m_types = std::move(complexTypes);
}

} // namespace webservice
