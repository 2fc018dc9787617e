#include "widgets/linelabel.h"

#include "core/texts.h"

#include <QEvent>

namespace widgets {

namespace {

// More than the widest window shows in the smallest text.
constexpr qsizetype keptCharacters = 400;

} // namespace

LineLabel::LineLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

void LineLabel::setLine(const QString& text) {
    // One line: a break in a name would push what follows out of the row's height.
    m_line = core::shownPart(text, keptCharacters);
    m_line.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    fit();
    updateGeometry();
}

QSize LineLabel::minimumSizeHint() const {
    return {fontMetrics().horizontalAdvance(core::lineCutText) * 4, QLabel::minimumSizeHint().height()};
}

QSize LineLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_line) + m.left() + m.right() + 2 * margin(), QLabel::sizeHint().height()};
}

void LineLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void LineLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}

void LineLabel::fit() {
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(m_line, Qt::ElideRight, std::max(room, 0));
    // The label's own text is the shown part: what it paints, and what a screen reader reads.
    if (shown != text())
        setText(shown);
}

} // namespace widgets
