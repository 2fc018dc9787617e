/*
 * Reads SOAP requests into an operation name and parameter texts, and writes the result and fault
 * envelopes and the service description. Reading goes by local names, so a client may choose its
 * own namespace prefixes. The description is built from the same registry that incoming calls are
 * matched against, so names, parameters and SOAPAction values agree with what the service accepts.
 */
#include "soap.h"

#include "operation.h"

#include <pugixml.hpp>

#include <cstring>

namespace demo {

namespace {

// String leaves the switch for the shared return, so a value outside the listed ones is also
// described as a string.
const char* schemaType(ParamType type) {
    switch (type) {
    case ParamType::Int:
        return "s:int";
    case ParamType::Double:
        return "s:double";
    case ParamType::Boolean:
        return "s:boolean";
    case ParamType::String:
        break;
    }
    return "s:string";
}

// Turns "soap:Body" into "Body" and returns a name without a colon unchanged. The result points
// into the argument and is valid no longer than it.
const char* localName(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

// Looks at direct children and returns the first match. Without one it returns a null node, which
// pugixml lets callers query as if it were empty.
pugi::xml_node childByLocalName(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && std::strcmp(localName(child.name()), name) == 0)
            return child;
    return {};
}

// Joins the direct text and CDATA pieces, since one value may be split among several nodes. Text
// inside nested elements is left out, and an empty element gives an empty string.
QString textOf(const pugi::xml_node& node) {
    QString text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += QString::fromUtf8(child.value());
    return text;
}

// Leaves the Body open for envelopeEnd to close. The soap prefix declared here is also the one
// that fault codes such as "soap:Client" refer to, so the two must stay the same.
const char envelopeStart[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                             "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                             "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                             "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body>";
const char envelopeEnd[] = "</soap:Body></soap:Envelope>";

} // namespace

QString escapeXml(QStringView text) {
    QString out;
    // Leaves an eighth more room for escapes: 80 characters reserve 90. Longer output still grows
    // as needed.
    out.reserve(text.size() + text.size() / 8);
    // A single pass, so the ampersands it inserts are not escaped again.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\r':
            out += QLatin1String("&#13;");
            break;
        case '\t':
        case '\n':
            out += c;
            break;
        default:
            // The loop sees UTF-16 units; both halves of a surrogate pair pass this test, so
            // characters beyond the basic plane stay whole.
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
        }
    }
    return out;
}

bool parseSoapRequest(const QByteArray& body, SoapRequest& request, QString* error) {
    pugi::xml_document doc;
    // Keeping whitespace-only text preserves a parameter made of blanks, which the default options
    // would drop. It also turns the indentation between elements into text nodes, which is why the
    // loops below check for elements.
    const auto parsed = doc.load_buffer(body.constData(), body.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed) {
        *error = QStringLiteral("The request is not well-formed XML: ") + QString::fromUtf8(parsed.description());
        return false;
    }
    const pugi::xml_node envelope = doc.document_element();
    if (std::strcmp(localName(envelope.name()), "Envelope") != 0) {
        *error = QStringLiteral("The request is not a SOAP envelope");
        return false;
    }
    const pugi::xml_node soapBody = childByLocalName(envelope, "Body");
    // With no Body this is a null node, the loop does not run, and the request gets the same error
    // as an empty Body.
    pugi::xml_node call = soapBody.first_child();
    while (call && call.type() != pugi::node_element)
        call = call.next_sibling();
    if (!call) {
        *error = QStringLiteral("The SOAP body names no operation");
        return false;
    }
    // The request is first written here, after the checks, so a failed parse leaves it untouched.
    // Parameters are added to those it already holds, so callers pass a fresh one.
    request.operation = QString::fromUtf8(localName(call.name()));
    for (pugi::xml_node child = call.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            request.parameters.insert(QString::fromUtf8(localName(child.name())), textOf(child));
    return true;
}

// The operation name goes into the tags unescaped and must be a valid XML name; the service passes
// the registry's. The result is escaped, so XML in it reaches the client as plain text.
QByteArray soapResult(const QString& operation, const QString& result) {
    QByteArray out = envelopeStart;
    out += '<' + operation.toUtf8() + "Response xmlns=\"" + serviceNamespace + "\">";
    out += '<' + operation.toUtf8() + "Result>" + escapeXml(result).toUtf8() + "</" + operation.toUtf8() + "Result>";
    out += "</" + operation.toUtf8() + "Response>";
    out += envelopeEnd;
    return out;
}

// The message is escaped because it can quote text from the client, such as an unknown operation
// name.
QByteArray soapFault(const QString& code, const QString& message) {
    QByteArray out = envelopeStart;
    out += "<soap:Fault><faultcode>" + escapeXml(code).toUtf8() + "</faultcode><faultstring>" +
           escapeXml(message).toUtf8() + "</faultstring><detail /></soap:Fault>";
    out += envelopeEnd;
    return out;
}

QByteArray serviceDescription(const QString& baseUrl) {
    const QByteArray ns = serviceNamespace;
    // One pass over the registry fills four buffers, because WSDL wants the types, messages, port
    // type and binding as separate sections in that order.
    QByteArray types, messages, portType, binding;
    for (const Operation& operation : allOperations()) {
        const QByteArray name = operation.name;
        types += "<s:element name=\"" + name + "\"><s:complexType><s:sequence>";
        for (const Param& param : operation.params) {
            // A string may be absent, which the service reads as empty text; numbers and booleans
            // are described as required. The parser does not enforce this.
            const bool text = param.type == ParamType::String;
            types += "<s:element minOccurs=\"" + QByteArray(text ? "0" : "1") + "\" maxOccurs=\"1\" name=\"" +
                     param.name + "\" type=\"" + schemaType(param.type) + "\" />";
        }
        types += "</s:sequence></s:complexType></s:element>";
        types += "<s:element name=\"" + name +
                 "Response\"><s:complexType><s:sequence>"
                 "<s:element minOccurs=\"0\" maxOccurs=\"1\" name=\"" +
                 name +
                 "Result\" type=\"s:string\" />"
                 "</s:sequence></s:complexType></s:element>";
        // The names ending in SoapIn and SoapOut are referred to by the port type below, so they
        // must change together.
        messages += "<wsdl:message name=\"" + name + "SoapIn\"><wsdl:part name=\"parameters\" element=\"tns:" + name +
                    "\" /></wsdl:message>";
        messages += "<wsdl:message name=\"" + name + "SoapOut\"><wsdl:part name=\"parameters\" element=\"tns:" + name +
                    "Response\" /></wsdl:message>";
        portType += "<wsdl:operation name=\"" + name + "\"><wsdl:input message=\"tns:" + name +
                    "SoapIn\" /><wsdl:output message=\"tns:" + name + "SoapOut\" /></wsdl:operation>";
        // This soapAction is the value that Service::call compares with the request's header.
        binding += "<wsdl:operation name=\"" + name + "\"><soap:operation soapAction=\"" + ns + name +
                   "\" style=\"document\" /><wsdl:input><soap:body use=\"literal\" /></wsdl:input>"
                   "<wsdl:output><soap:body use=\"literal\" /></wsdl:output></wsdl:operation>";
    }
    QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                     "<wsdl:definitions xmlns:wsdl=\"http://schemas.xmlsoap.org/wsdl/\" "
                     "xmlns:s=\"http://www.w3.org/2001/XMLSchema\" "
                     "xmlns:soap=\"http://schemas.xmlsoap.org/wsdl/soap/\" "
                     "xmlns:tns=\"" +
                     ns + "\" targetNamespace=\"" + ns + "\">";
    // Qualified elements match soapResult, whose default namespace covers the result element as
    // well as the response.
    out += "<wsdl:types><s:schema elementFormDefault=\"qualified\" targetNamespace=\"" + ns + "\">" + types +
           "</s:schema></wsdl:types>";
    out += messages;
    out += "<wsdl:portType name=\"VarnockServiceSoap\">" + portType + "</wsdl:portType>";
    out += "<wsdl:binding name=\"VarnockServiceSoap\" type=\"tns:VarnockServiceSoap\">"
           "<soap:binding transport=\"http://schemas.xmlsoap.org/soap/http\" />" +
           binding + "</wsdl:binding>";
    // The address stands in a quoted attribute, so an ampersand or quote in the base URL has to be
    // escaped.
    out += "<wsdl:service name=\"VarnockService\"><wsdl:port name=\"VarnockServiceSoap\" "
           "binding=\"tns:VarnockServiceSoap\"><soap:address location=\"" +
           escapeXml(baseUrl).toUtf8() + "/ws.asmx\" /></wsdl:port></wsdl:service>";
    out += "</wsdl:definitions>\n";
    return out;
}

} // namespace demo
