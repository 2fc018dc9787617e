#pragma once

class QScrollArea;
class QStackedWidget;
class QString;
class QWidget;

namespace widgets {

// Makes a stack of pages as tall as the page it shows, not as its tallest page: a short page (a list
// with its buttons under it) then fits the window, where it would otherwise stretch to the height of a
// long form and put its buttons below the window's edge. Call it once the pages are added.
void sizeToShownPage(QStackedWidget* pages);

// A page in an area that scrolls when the window is shorter than the page and lets the page stretch
// when it is taller, so that its rows keep their height instead of pressing together.
QScrollArea* scrollingPage(QWidget* page, const QString& name);

} // namespace widgets
