#pragma once

class QStackedWidget;

namespace widgets {

// Makes a stack of pages as tall as the page it shows, not as its tallest page: a short page (a list
// with its buttons under it) then fits the window, where it would otherwise stretch to the height of a
// long form and put its buttons below the window's edge. Call it once the pages are added.
void sizeToShownPage(QStackedWidget* pages);

} // namespace widgets
