#include "widgets/focusorder.h"

#include <QWidget>

namespace widgets {

void putAhead(QWidget* block, const QList<QWidget*>& controls) {
    if (controls.isEmpty())
        return;
    // The Tab key's way runs from the window round to it again; a page's controls need not follow the
    // page itself on it, so the first of them is looked for.
    QWidget* window = block->window();
    QList<QWidget*> way;
    for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        way.append(w);
    const auto takesTab = [](QWidget* w) { return (w->focusPolicy() & Qt::TabFocus) != 0; };
    qsizetype first = -1;
    for (qsizetype i = 0; i < way.size() && first < 0; ++i)
        if (takesTab(way[i]) && !controls.contains(way[i]) && (way[i] == block || block->isAncestorOf(way[i])))
            first = i;
    if (first < 0)
        return;
    // The last control the keyboard reaches before the page.
    QWidget* before = window;
    for (qsizetype i = first - 1; i >= 0; --i)
        if (takesTab(way[i]) && !controls.contains(way[i])) {
            before = way[i];
            break;
        }
    QWidget::setTabOrder(before, controls.first());
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

} // namespace widgets
