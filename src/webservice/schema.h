#pragma once

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace webservice {

// A service description as parsed, with the named types of its schemas. Shared by the proxy, its
// operations and every answer read through them, so an answer stays readable after its proxy is gone.
struct Description {
    pugi::xml_document doc;
    QString raw;
    // Every s:complexType of the schemas, then every s:simpleType, in document order.
    std::vector<pugi::xml_node> types;
};

namespace schema {

inline constexpr const char* soapEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";

QString qname(const char* text);
QString prefixOf(QStringView qualified);
QString localOf(QStringView qualified);

// The named type, a "tns:" prefix or none; a null node when the list lacks it.
pugi::xml_node findType(const std::vector<pugi::xml_node>& types, QStringView name);

// The element declarations of a complex type's sequence, its extension's own followed by those of
// its base. No value when neither the type nor its extension has a sequence.
std::optional<std::vector<pugi::xml_node>> sequenceOf(const std::vector<pugi::xml_node>& types,
                                                      const pugi::xml_node& complexType);

// The attribute declarations of a complex type, its base's included.
std::vector<pugi::xml_node> attributesOf(const std::vector<pugi::xml_node>& types, const pugi::xml_node& complexType);

// The first element child of a node.
pugi::xml_node firstElement(const pugi::xml_node& node);

// A child element found by its local name, whatever prefix it carries.
pugi::xml_node childByLocalName(const pugi::xml_node& node, QStringView local);

// The namespace bound to "tns" on the node or its ancestors; else the schema's target namespace.
QString targetNamespaceOf(const pugi::xml_node& node);

} // namespace schema
} // namespace webservice
