#include "widgets/memo.h"

#include "core/texts.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace widgets {

namespace {

// Pages of text, laid out in a moment.
constexpr qsizetype shownCharacters = 100'000;

// The rest of a text whose start a field shows, and the mark that stands for it: a cursor whose start is
// the mark's follows it through every edit; once the mark is taken away or the field cleared, no mark stands
// there.
struct Rest {
    QString text;
    QTextCursor mark;
};
QHash<const QPlainTextEdit*, Rest>& rests() {
    static QHash<const QPlainTextEdit*, Rest> kept;
    return kept;
}

} // namespace

void setMemo(QPlainTextEdit* memo, const QString& text) {
    if (text.size() <= shownCharacters) {
        rests().remove(memo);
        memo->setPlainText(text);
        return;
    }
    const QString shown = core::shownPart(text, shownCharacters);
    const qsizetype kept = shown.size() - core::lineCutText.size();
    memo->setPlainText(shown);
    QTextCursor mark(memo->document());
    mark.setPosition(int(kept));
    mark.setPosition(int(shown.size()), QTextCursor::KeepAnchor);
    if (!rests().contains(memo))
        QObject::connect(memo, &QObject::destroyed, [memo] { rests().remove(memo); });
    rests().insert(memo, {text.mid(kept), mark});
}

QString memoText(const QPlainTextEdit* memo) {
    QString text = memo->toPlainText();
    const auto rest = rests().constFind(memo);
    if (rest == rests().cend())
        return text;
    // The cursor's start stays before the mark whatever is typed before or after it.
    const qsizetype at = rest->mark.selectionStart();
    if (QStringView(text).mid(at, core::lineCutText.size()) != core::lineCutText)
        return text;
    // What was typed or stamped after the mark follows the rest.
    text.replace(at, core::lineCutText.size(), rest->text);
    return text;
}

} // namespace widgets
