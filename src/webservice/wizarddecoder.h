#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <pugixml.hpp>

#include <functional>
#include <optional>
#include <vector>

namespace webservice {

// Turns the result element of an answer into a value, guided by the response declaration:
// a text, a flag or a number for simple types, a QVariantList for arrays, and for records a
// QVariantMap of named fields, or whatever the class registered for the record's type makes of it.
class WizardDecoder {
public:
    // A class that receives records of one type: it is given the record's fields.
    struct MappedClass {
        QString name;
        std::function<QVariant(const QVariantMap& fields)> make;
    };

    WizardDecoder() = default;

    // The decoded result of an answer, or an empty value when the answer has no body, no response
    // element or a type the description lacks.
    QVariant decode(const pugi::xml_document& xml, const pugi::xml_node& decleration, const QString& methodName) const;

    // Registers the class for records of the named type (its own name when the type name is empty).
    // Refused with "Mapped class cannot be null" when it makes nothing.
    std::optional<QString> insertClass(const MappedClass& mappedClass, const QString& typeName = {});

    void insertComplexTypes(std::vector<pugi::xml_node> complexTypes);

private:
    QVariant decodeValue(const pugi::xml_node& node, const QString& typeName, int depth) const;
    QVariant decodeArray(const pugi::xml_node& node, const QString& typeName, int depth) const;
    QVariant decodeRecord(const pugi::xml_node& node, const QString& typeName, int depth) const;

    std::vector<pugi::xml_node> m_types;
    QHash<QString, MappedClass> m_classes;
};

// A simple value as the decoder reads it: "string" the text, "boolean" true only for "true",
// any other type a decimal number (empty text 0, other text not a number).
QVariant decodeSimple(const QString& text, const QString& localType);

} // namespace webservice
