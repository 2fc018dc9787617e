#include "core/texts.h"

#include <QDebug>

#include <algorithm>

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

QString shownMessage(QStringView text, qsizetype characters, int lines) {
    constexpr qsizetype longestWord = 40;
    QString out;
    out.reserve(std::min(text.size(), characters) + characters / longestWord + messageCutText.size() + 1);
    qsizetype taken = 0;
    qsizetype word = 0;
    int line = 1;
    bool cut = false;
    for (; taken < text.size(); ++taken) {
        const QChar c = text[taken];
        if (taken >= characters || (c == u'\n' && line >= lines)) {
            cut = true;
            break;
        }
        // A pair of surrogates is one letter: it is kept whole or not at all.
        if (c.isHighSurrogate() && taken + 1 < text.size() && taken + 1 >= characters) {
            cut = true;
            break;
        }
        if (c.isSpace()) {
            word = 0;
            line += c == u'\n' ? 1 : 0;
        } else if (++word > longestWord && !c.isLowSurrogate()) {
            out += QChar(0x200B); // a place the line may break
            word = 1;
        }
        out += c;
    }
    if (!cut)
        return out;
    // A cut between words, where a blank is near.
    if (const qsizetype blank = out.lastIndexOf(u' '); blank > 0 && out.size() - blank < longestWord)
        out.truncate(blank);
    // The log keeps more of it than the box, but not megabytes: a log line of that size slows every reader of it.
    constexpr qsizetype logged = 20'000;
    qWarning().noquote() << "A message of" << text.size() << "characters was shown in part; its first"
                         << std::min(text.size(), logged) << "read:" << text.left(logged);
    return out + u'\n' + messageCutText;
}

QString shownPart(const QString& text, qsizetype characters) {
    if (text.size() <= characters)
        return text;
    qsizetype kept = characters;
    if (kept > 0 && text[kept - 1].isHighSurrogate())
        --kept;
    return text.left(kept) + lineCutText;
}

} // namespace core
