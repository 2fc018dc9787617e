/*
 * Reads a service description that pugixml has parsed: splits qualified names, looks up named
 * types, and flattens a complex type together with the types it extends into one list of
 * declarations. Schema elements are matched by their names as written, with the literal prefix s:,
 * not by namespace. The nodes returned are handles into the caller's document and are valid only
 * while it lives.
 */
#include "webservice/schema.h"

#include <cstring>

namespace webservice::schema {

QString qname(const char* text) {
    return QString::fromUtf8(text);
}

QString prefixOf(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return colon < 0 ? QString() : qualified.left(colon).toString();
}

// Cuts at the first colon: "tns:Job" gives "Job", and a name without a colon comes back whole.
QString localOf(QStringView qualified) {
    const qsizetype colon = qualified.indexOf(u':');
    return (colon < 0 ? qualified : qualified.mid(colon + 1)).toString();
}

pugi::xml_node findType(const std::vector<pugi::xml_node>& types, QStringView name) {
    // Only tns: is removed, so "tns:Job" finds "Job", while a built-in such as "s:string" keeps
    // its prefix and does not match a type named "string".
    const QString wanted = name.startsWith(u"tns:") ? name.mid(4).toString() : name.toString();
    for (const pugi::xml_node& type : types) {
        if (qname(type.attribute("name").value()) == wanted)
            return type;
    }
    return {};
}

namespace {

pugi::xml_node extensionOf(const pugi::xml_node& complexType) {
    return complexType.child("s:complexContent").child("s:extension");
}

// Guards against a description whose types extend one another in a circle.
constexpr int deepestExtension = 32;

bool collectSequence(const std::vector<pugi::xml_node>& types, const pugi::xml_node& complexType,
                     std::vector<pugi::xml_node>& out, int depth) {
    // Depth is 0 for the type asked for, so up to 33 levels are read before the walk stops.
    if (depth > deepestExtension)
        return false;
    // Records that a sequence exists even if it is empty, which lets sequenceOf tell an empty list
    // from no value.
    bool found = false;
    if (const pugi::xml_node seq = complexType.child("s:sequence")) {
        found = true;
        for (const pugi::xml_node element : seq.children("s:element"))
            out.push_back(element);
    }
    if (const pugi::xml_node ext = extensionOf(complexType)) {
        if (const pugi::xml_node seq = ext.child("s:sequence")) {
            found = true;
            for (const pugi::xml_node element : seq.children("s:element"))
                out.push_back(element);
        }
        // The base comes last: a type adding c to a base with a and b yields c, a, b. A base
        // missing from the list ends the walk without an error.
        const pugi::xml_node base = findType(types, qname(ext.attribute("base").value()));
        if (base && collectSequence(types, base, out, depth + 1))
            found = true;
    }
    return found;
}

void collectAttributes(const std::vector<pugi::xml_node>& types, const pugi::xml_node& complexType,
                       std::vector<pugi::xml_node>& out, int depth) {
    if (depth > deepestExtension)
        return;
    for (const pugi::xml_node attribute : complexType.children("s:attribute"))
        out.push_back(attribute);
    if (const pugi::xml_node ext = extensionOf(complexType)) {
        for (const pugi::xml_node attribute : ext.children("s:attribute"))
            out.push_back(attribute);
        if (const pugi::xml_node base = findType(types, qname(ext.attribute("base").value())))
            collectAttributes(types, base, out, depth + 1);
    }
}

} // namespace

std::optional<std::vector<pugi::xml_node>> sequenceOf(const std::vector<pugi::xml_node>& types,
                                                      const pugi::xml_node& complexType) {
    std::vector<pugi::xml_node> out;
    if (!collectSequence(types, complexType, out, 0))
        return std::nullopt;
    return out;
}

std::vector<pugi::xml_node> attributesOf(const std::vector<pugi::xml_node>& types, const pugi::xml_node& complexType) {
    std::vector<pugi::xml_node> out;
    collectAttributes(types, complexType, out, 0);
    return out;
}

pugi::xml_node firstElement(const pugi::xml_node& node) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        // Text and comment nodes can stand before the first element, so first_child alone is not
        // enough.
        if (child.type() == pugi::node_element)
            return child;
    }
    return {};
}

pugi::xml_node childByLocalName(const pugi::xml_node& node, QStringView local) {
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element && localOf(qname(child.name())) == local)
            return child;
    }
    return {};
}

QString targetNamespaceOf(const pugi::xml_node& node) {
    // A tns binding on any ancestor wins over targetNamespace, even when the s:schema element is
    // nearer to the node.
    for (pugi::xml_node at = node; at; at = at.parent()) {
        if (const pugi::xml_attribute tns = at.attribute("xmlns:tns"))
            return qname(tns.value());
    }
    for (pugi::xml_node at = node; at; at = at.parent()) {
        if (std::strcmp(at.name(), "s:schema") == 0)
            return qname(at.attribute("targetNamespace").value());
    }
    return {};
}

} // namespace webservice::schema
