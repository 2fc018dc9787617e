/*
 * Parses one answer and decodes its result when value is first called; load must run before that,
 * because the decoded result is then kept.
 */
#include "webservice/response.h"

namespace webservice {

Response::Response(std::shared_ptr<const Description> description, pugi::xml_node decleration,
                   std::shared_ptr<const WizardDecoder> decoder, QString methodName)
    : m_description(std::move(description)), m_decleration(decleration), m_decoder(std::move(decoder)),
      m_methodName(std::move(methodName)) {
}

bool Response::load(const QByteArray& body) {
    // Whitespace that is the sole content of an element is kept, so a text value of one blank
    // survives parsing.
    const auto parsed = m_doc.load_buffer(body.constData(), static_cast<size_t>(body.size()),
                                          pugi::parse_default | pugi::parse_ws_pcdata_single);
    return parsed && m_doc.document_element();
}

QVariant Response::value() const {
    if (!m_value)
        m_value = m_decoder ? m_decoder->decode(m_doc, m_decleration, m_methodName) : QVariant();
    return *m_value;
}

} // namespace webservice
