/*
 * Fetches or accepts a service description and answers lookups into its parsed document. A
 * download runs from downloadWSDL through onDownloaded to insertWSDL, which also takes text given
 * directly; it stores the new description, passes its types to the decoder and emits wsdlReady.
 * Until then lookups come back empty. The nodes handed out are pugixml handles into the stored
 * document, so they hold only while that Description lives.
 */
#include "webservice/wsdl.h"

#include "core/xml.h"
#include "webservice/errorhandler.h"
#include "webservice/webserviceevent.h"
#include "webservice/webservicemethod.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace webservice {

using schema::qname;

namespace {

// Without a description this is a null node, on which pugixml lookups and loops simply find
// nothing, so callers need no check of their own.
pugi::xml_node rootOf(const Description* description) {
    return description ? description->doc.document_element() : pugi::xml_node();
}

std::vector<pugi::xml_node> typesOf(const pugi::xml_node& root) {
    // Complex types of all schemas go in before the first simple type, so a search from the front
    // meets the complex one when both share a name.
    std::vector<pugi::xml_node> types;
    const pugi::xml_node wsdlTypes = root.child("wsdl:types");
    for (const pugi::xml_node schemaNode : wsdlTypes.children("s:schema")) {
        for (const pugi::xml_node type : schemaNode.children("s:complexType"))
            types.push_back(type);
    }
    for (const pugi::xml_node schemaNode : wsdlTypes.children("s:schema")) {
        for (const pugi::xml_node type : schemaNode.children("s:simpleType"))
            types.push_back(type);
    }
    return types;
}

// What lies between the first "<" and the last ">": a byte-order mark, blank lines or trailing
// text around the description are dropped.
QString trimmedToMarkup(const QString& text) {
    // In "\n<a/>\n" first is 1 and last is 4, so four characters, "<a/>", remain.
    const qsizetype first = text.indexOf(u'<');
    const qsizetype last = text.lastIndexOf(u'>');
    if (first < 0 || last < first)
        return {};
    return text.mid(first, last - first + 1);
}

} // namespace

WSDL::WSDL(QString wsdlURL, QNetworkAccessManager& network, QObject* parent)
    : QObject(parent), m_url(std::move(wsdlURL)), m_network(network), m_decoder(std::make_shared<WizardDecoder>()) {
}

WSDL::~WSDL() {
    // abort() makes the reply emit finished, so onDownloaded can still run from here, while the
    // members exist.
    if (m_reply)
        m_reply->abort();
}

bool WSDL::insertWSDL(const QString& wsdl) {
    // Built apart from m_description, so a rejected text leaves the stored description and its
    // nodes untouched.
    auto description = std::make_shared<Description>();
    if (!core::xml::parse(description->doc, wsdl) ||
        qname(description->doc.document_element().name()) != u"wsdl:definitions")
        return false;
    description->raw = wsdl;
    description->types = typesOf(description->doc.document_element());
    m_description = std::move(description);
    m_ready = true;
    // The decoder must know the types before wsdlReady goes out, since a slot may create and call
    // methods at once.
    m_decoder->insertComplexTypes(m_description->types);
    Q_EMIT wsdlReady();
    return true;
}

void WSDL::downloadWSDL() {
    QNetworkRequest request{QUrl(m_url + QStringLiteral("?WSDL"))};
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    if (m_downloadTimeout > 0)
        request.setTransferTimeout(m_downloadTimeout);
    m_downloading = true;
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::finished, this, &WSDL::onDownloaded);
}

void WSDL::onDownloaded() {
    // The member is cleared before any signal is emitted, so a slot that starts a new download
    // does not have its reply overwritten here.
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    // Deletion is deferred because this runs inside the reply's own finished signal.
    reply->deleteLater();
    m_downloading = false;
    const ErrorHandler errors(this);
    const auto fault = errors.handle(*reply);
    // Code 0 is reported with the reply's own error text through ioError, other faults as a failed
    // event; both also raise unavailable.
    if (fault && fault->code == 0) {
        const QString text = reply->errorString();
        Q_EMIT ioError(text);
        Q_EMIT unavailable(text);
        return;
    }
    if (fault) {
        Q_EMIT failed(errors.failure(QStringLiteral("Unknown"), *fault));
        Q_EMIT unavailable(fault->description);
        return;
    }
    // Success needs no signal here, as insertWSDL emits wsdlReady itself.
    if (!insertWSDL(trimmedToMarkup(QString::fromUtf8(reply->readAll()))))
        Q_EMIT unavailable(QStringLiteral("The answer at %1 is not a service description").arg(m_url));
}

std::unique_ptr<WebserviceMethod> WSDL::createMetod(const QString& methodName) const {
    const pugi::xml_node request = getRequestXML(methodName);
    if (!request)
        return nullptr;
    // Only the request element is required; a missing response element is passed on as a null
    // node.
    return std::make_unique<WebserviceMethod>(methodName, m_url, request, getResponseXML(methodName), m_description,
                                              m_decoder, m_network);
}

QStringList WSDL::getMethods() const {
    const pugi::xml_node root = rootOf(m_description.get());
    pugi::xml_node chosen;
    // chosen follows the loop, so without a "Soap" name it ends on the last port type, and without
    // port types it stays null and the list is empty.
    for (const pugi::xml_node portType : root.children("wsdl:portType")) {
        chosen = portType;
        if (qname(portType.attribute("name").value()).endsWith(u"Soap"))
            break;
    }
    QStringList names;
    for (const pugi::xml_node operation : chosen.children("wsdl:operation"))
        names.append(qname(operation.attribute("name").value()));
    return names;
}

pugi::xml_node WSDL::getRequestXML(const QString& methodName) const {
    // Kept in a named string because the pointer from c_str() must outlive the searches below.
    const std::string wanted = core::xml::utf8(methodName);
    for (const pugi::xml_node schemaNode : rootOf(m_description.get()).child("wsdl:types").children("s:schema")) {
        if (const pugi::xml_node element = schemaNode.find_child_by_attribute("s:element", "name", wanted.c_str()))
            return element;
    }
    return {};
}

pugi::xml_node WSDL::getResponseXML(const QString& methodName) const {
    // The response element is found by name alone: for "GetJob" it is "GetJobResponse".
    return getRequestXML(methodName + QStringLiteral("Response"));
}

const std::vector<pugi::xml_node>& WSDL::complexTypes() const {
    // Gives callers a valid reference before a description exists; one into a description lasts
    // only until that description is released.
    static const std::vector<pugi::xml_node> none;
    return m_description ? m_description->types : none;
}

void WSDL::setDecoder(std::shared_ptr<WizardDecoder> decoder) {
    m_decoder = std::move(decoder);
    // insertWSDL feeds only the decoder held at that moment, so a replacement gets the current
    // types here. It must not be null.
    m_decoder->insertComplexTypes(complexTypes());
}

QString WSDL::rawWSDL() const {
    return m_description ? m_description->raw : QString();
}

} // namespace webservice
