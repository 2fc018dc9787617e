#include "core/texts.h"

namespace core {

QString tidyForRow(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\t' || c == u'\n' || c == u'\r') {
            out += u' ';
            continue;
        }
        if (!c.isSpace()) {
            out += c;
            continue;
        }
        // A run of white space begun by any other white-space character takes in all that follows it.
        while (i + 1 < text.size() && text[i + 1].isSpace())
            ++i;
        out += u' ';
    }
    return out;
}

} // namespace core
