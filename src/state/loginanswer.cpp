#include "state/loginanswer.h"

#include "core/xml.h"

#include <pugixml.hpp>

namespace state {

namespace {

core::Rows rowsOfPart(const QList<QStringView>& parts, int index, bool wrap) {
    if (index >= parts.size())
        return {};
    const QString text =
        wrap ? QStringLiteral("<data>") + parts[index].toString() + QStringLiteral("</data>") : parts[index].toString();
    return core::xml::parseRows(text).value_or(core::Rows{});
}

QString errorMessage(const QString& answer) {
    const qsizetype colon = answer.indexOf(u':');
    if (colon < 0)
        return answer;
    const qsizetype next = answer.indexOf(u':', colon + 1);
    return next < 0 ? answer.mid(colon + 1) : answer.mid(colon + 1, next - colon - 1);
}

} // namespace

LoginAnswer LoginAnswer::parse(const QString& answer) {
    LoginAnswer a;
    const QList<QStringView> parts = core::xml::splitDocuments(answer);
    pugi::xml_document config;
    const bool parsed = core::xml::parse(config, parts.value(0));
    if (!parsed || !config.document_element().child("login")) {
        if (answer == u"1") {
            a.kind = Kind::OutOfDate;
        } else {
            a.kind = Kind::Message;
            a.message = errorMessage(answer);
        }
        return a;
    }
    a.kind = Kind::Success;
    a.configuration = parts.value(0).toString();
    a.codes = rowsOfPart(parts, 1, false);
    a.scripts = rowsOfPart(parts, 2, false);
    // Caption sets travel as bare runs of rows: parts 3 to 11, then 13.
    static const int captionParts[CaptionSets::Count] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13};
    for (int i = 0; i < CaptionSets::Count; ++i)
        a.captions.sets[static_cast<size_t>(i)] = rowsOfPart(parts, captionParts[i], true);
    a.empgrpXML = rowsOfPart(parts, 12, false);
    return a;
}

} // namespace state
