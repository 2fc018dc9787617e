#pragma once

#include <QList>

class QWidget;

namespace widgets {

// Puts the controls, in the order given, just ahead of everything inside block on the Tab key's way:
// a bar drawn above a page is reached before the page, though it was made after it.
void putAhead(QWidget* block, const QList<QWidget*>& controls);

} // namespace widgets
