#include "state/captions.h"

#include "core/texts.h"
#include "core/xml.h"

namespace state {

const QStringList& CaptionSets::names() {
    static const QStringList n = {QStringLiteral("Job"),         QStringLiteral("Customer"),
                                  QStringLiteral("Equipment"),   QStringLiteral("Assignment"),
                                  QStringLiteral("WorkPerform"), QStringLiteral("Time"),
                                  QStringLiteral("Part"),        QStringLiteral("Complete"),
                                  QStringLiteral("Status"),      QStringLiteral("Hra")};
    return n;
}

QStringList CaptionSets::captions(Set set) const {
    QStringList out;
    // A caption names a field beside it: a long one is cut, so that it neither widens its form past the
    // window nor holds it while it is measured.
    constexpr qsizetype longestCaption = 40;
    for (const core::Row& row : sets[static_cast<size_t>(set)])
        out.append(core::shownPart(row.value(u"caption"), longestCaption));
    return out;
}

QString CaptionSets::labels_str() const {
    QString text;
    for (const core::Rows& rows : sets) {
        text += core::xml::rowsToXml(rows, u"data");
        text += QStringLiteral("xmlseperator");
    }
    return text;
}

} // namespace state
