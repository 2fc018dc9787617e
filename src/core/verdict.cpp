/*
 * Splits an answer at its first two commas: "True,Saved,5" gives ok and "Saved". Without a comma
 * the whole answer is the verdict, and anything but "true" is a refusal.
 */
#include "core/verdict.h"

namespace core {

Verdict Verdict::parse(QStringView answer) {
    Verdict v;
    const qsizetype first = answer.indexOf(u',');
    const QStringView head = first < 0 ? answer : answer.left(first);
    v.ok = head.trimmed().compare(u"true", Qt::CaseInsensitive) == 0;
    if (first >= 0) {
        const qsizetype second = answer.indexOf(u',', first + 1);
        v.message = (second < 0 ? answer.mid(first + 1) : answer.mid(first + 1, second - first - 1)).toString();
    }
    return v;
}

} // namespace core
