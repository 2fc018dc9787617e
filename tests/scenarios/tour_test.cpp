#include "app/shell.h"
#include "completion/documentphoto.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "state/captions.h"
#include "state/session.h"
#include "support/driver.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/tabgroup.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <climits>
#include <memory>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {

struct Size {
    int width;
    int height;
    bool online = true; // offline the jobs come from the device's own database
};

// A stepper's own + and - are pressed as buttons are: each takes a finger.
QString smallStepsOf(QWidget* w) {
    auto* spin = qobject_cast<QAbstractSpinBox*>(w);
    if (!spin || spin->buttonSymbols() == QAbstractSpinBox::NoButtons)
        return {};
    QStyleOptionSpinBox o;
    o.initFrom(spin);
    o.rect = spin->rect();
    o.buttonSymbols = spin->buttonSymbols();
    o.subControls = QStyle::SC_All;
    o.frame = spin->hasFrame();
    for (const QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
        const QRect r = spin->style()->subControlRect(QStyle::CC_SpinBox, &o, part, spin);
        if (r.width() < widgets::theme::touchTarget || r.height() < widgets::theme::touchTarget ||
            !spin->rect().contains(r))
            return QStringLiteral("%1 steps by buttons of %2x%3 at %4,%5")
                .arg(w->objectName())
                .arg(r.width())
                .arg(r.height())
                .arg(r.x())
                .arg(r.y());
    }
    return {};
}

// A drop-down shows whichever of its entries is chosen whole: a name cut to "Robin Ashdown | TECH" names
// nobody, so the box is as wide as its longest entry.
QString cutChoiceOf(QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo || combo->count() == 0)
        return {};
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.editable = combo->isEditable();
    o.currentText = combo->currentText();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i) {
        const QString entry = combo->itemText(i);
        const int wanted = combo->fontMetrics().horizontalAdvance(entry);
        // The last letter's advance runs a pixel or two past its ink: that much is no cut.
        if (wanted > field.width() + 2)
            return QStringLiteral("%1 cuts \"%2\" to %3 of %4 px")
                .arg(combo->objectName(), entry)
                .arg(field.width())
                .arg(wanted);
    }
    return {};
}

// A caption shortened by its room reads as another word ("| Log" for "Log out").
QString cutWordsOf(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty() && b->width() < b->sizeHint().width())
        return QStringLiteral("%1 cuts \"%2\" to %3 of %4 px")
            .arg(w->objectName(), b->text())
            .arg(b->width())
            .arg(b->sizeHint().width());
    return {};
}

// The controls a finger presses: a text field is tapped to type in it, a text area takes at least one
// finger's height. A stepper's or a combo's own text field is a part of it.
bool isControl(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) &&
        (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget())))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

QRect inWindow(QWidget* window, QWidget* w) {
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

// The part of a control that shows: its rectangle cut by the window and by each widget it lies in, the
// viewports of its scroll areas too.
QRect shownPart(QWidget* window, QWidget* w) {
    QRect seen = inWindow(window, w) & window->rect();
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        seen &= inWindow(window, p);
    return seen;
}

// The control that a tap at a point of the window reaches, or the widget that takes it where no control
// lies under the finger.
QWidget* tappedAt(QWidget* window, QPoint at) {
    QWidget* hit = window->childAt(at);
    for (QWidget* w = hit; w && w != window; w = w->parentWidget())
        if (isControl(w) && !w->objectName().isEmpty())
            return w;
    return hit;
}

// What a finger finds at nine points of the control (three across, three down), where another control or
// a panel lies over it.
QString coveredPartOf(QWidget* window, QWidget* w) {
    const QRect at = inWindow(window, w);
    QMap<QString, int> covers;
    for (int i = 1; i <= 5; i += 2)
        for (int j = 1; j <= 5; j += 2) {
            QWidget* reached = tappedAt(window, at.topLeft() + QPoint(at.width() * i / 6, at.height() * j / 6));
            if (reached != w)
                ++covers[reached ? (reached->objectName().isEmpty()
                                        ? QString::fromLatin1(reached->metaObject()->className())
                                        : reached->objectName())
                                 : QStringLiteral("nothing")];
        }
    QStringList found;
    for (auto c = covers.cbegin(); c != covers.cend(); ++c)
        found << QStringLiteral("%1 of 9 points reach %2").arg(c.value()).arg(c.key());
    return found.isEmpty() ? QString()
                           : QStringLiteral("%1 lies under another: %2").arg(w->objectName(), found.join(u", "));
}

// Scrolls each page the control lies in until it shows, as a finger does, and back when it is measured.
class ScrolledTo {
public:
    explicit ScrolledTo(QWidget* w) {
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p); area && area->widget() && area->widget()->isAncestorOf(w)) {
                m_was.append({area, area->horizontalScrollBar()->value(), area->verticalScrollBar()->value()});
                // The whole control, not only a text field's caret, as the area's own ensureWidgetVisible does.
                const QRect r(w->mapTo(area->widget(), QPoint(0, 0)), w->size());
                area->ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
            }
    }
    ~ScrolledTo() {
        for (auto i = m_was.crbegin(); i != m_was.crend(); ++i) {
            i->area->horizontalScrollBar()->setValue(i->x);
            i->area->verticalScrollBar()->setValue(i->y);
        }
    }
    ScrolledTo(const ScrolledTo&) = delete;
    ScrolledTo& operator=(const ScrolledTo&) = delete;

private:
    struct Was {
        QScrollArea* area;
        int x;
        int y;
    };
    QList<Was> m_was;
};

// A cell whose text is cut shows a part of a date, a name or an amount. Lists whose lines wrap (the
// compact lists) are cut where a row is lower than its wrapped lines.
QStringList cutCellsOf(QWidget* window) {
    QStringList faults;
    for (QTableView* table : window->findChildren<QTableView*>()) {
        if (!table->isVisible() || table->window() != window)
            continue;
        const QAbstractItemModel* model = table->model();
        if (table->wordWrap()) {
            const QAbstractItemView* view = table;
            for (int r = 0; r < std::min(model->rowCount(), 300); ++r)
                if (view->sizeHintForRow(r) > table->rowHeight(r)) {
                    faults << QStringLiteral("%1 cuts the lines of \"%2\" to %3 of %4 px")
                                  .arg(table->objectName(), model->index(r, 0).data().toString())
                                  .arg(table->rowHeight(r))
                                  .arg(view->sizeHintForRow(r));
                    break;
                }
            continue;
        }
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table->isColumnHidden(c) || table->columnWidth(c) == 0)
                continue;
            for (int r = 0; r < std::min(model->rowCount(), 300); ++r) {
                const QModelIndex index = model->index(r, c);
                const int wanted = table->sizeHintForIndex(index).width();
                if (wanted > table->columnWidth(c)) {
                    faults << QStringLiteral("%1 cuts \"%2\" to %3 of %4 px")
                                  .arg(table->objectName(), index.data().toString())
                                  .arg(table->columnWidth(c))
                                  .arg(wanted);
                    break;
                }
            }
        }
    }
    return faults;
}

// A pop-up lies over the screen without scrolling: each of its buttons is wholly in sight, inside the
// window and inside every area it lies in, and its list's arrows show only for rows it cannot show.
QStringList popupFaultsOf(QWidget* window, QWidget* popup) {
    QStringList faults;
    for (QAbstractButton* b : popup->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->objectName().isEmpty())
            continue;
        const QRect at(b->mapTo(window, QPoint(0, 0)), b->size());
        QRect seen = at & window->rect();
        for (QWidget* p = b->parentWidget(); p && p != window; p = p->parentWidget())
            seen &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
        if (seen != at)
            faults << QStringLiteral("%1 of %2 out of sight at %3,%4")
                          .arg(b->objectName(), popup->objectName())
                          .arg(at.x())
                          .arg(at.y());
    }
    // A search shows a few of the rows it found at once, not one at a time.
    for (widgets::Grid* grid : popup->findChildren<widgets::Grid*>()) {
        const QTableView* table = grid->table();
        const int wanted = std::min(grid->view()->rowCount(), 3);
        if (!grid->isVisible() || wanted == 0)
            continue;
        const int rowHigh = table->rowHeight(0);
        if (rowHigh > 0 && table->viewport()->height() / rowHigh < wanted)
            faults << QStringLiteral("%1 shows %2 of its rows whole")
                          .arg(grid->objectName())
                          .arg(table->viewport()->height() / rowHigh);
    }
    for (widgets::Grid* grid : popup->findChildren<widgets::Grid*>()) {
        if (!grid->isVisible() || !grid->upArrow() || !grid->upArrow()->isVisible())
            continue;
        if (grid->table()->verticalScrollBar()->maximum() == 0)
            faults << QStringLiteral("%1 shows its arrows for %2 rows that it shows whole")
                          .arg(grid->objectName())
                          .arg(grid->view()->rowCount());
    }
    return faults;
}

// The pop-up an opener showed, or null.
QWidget* popupShown(QWidget* window) {
    static const QStringList names{QStringLiteral("searchP"), QStringLiteral("bgSearch"), QStringLiteral("bgsiteId"),
                                   QStringLiteral("splir"),   QStringLiteral("searchM"),  QStringLiteral("Addchk"),
                                   QStringLiteral("popUp_ck")};
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisible() && (names.contains(w->objectName()) || w->objectName().endsWith(u"Calendar")))
            return w;
    return nullptr;
}

// What a technician would see as broken on the screen shown: a control not wholly in sight (cut by the
// window's edge or by a panel it lies in, once its page is scrolled to it), one too small for a finger, one
// whose value or words are cut, one that a tap on it does not reach, and a page that scrolls sideways.
// With a pop-up or a box over the screen (taps false) the controls under it are not tapped.
QStringList faultsOf(QWidget* window, bool taps = true) {
    // The window is measured as it is painted: a row that changed asks its parents to lay it out anew,
    // and each of them in turn only at the next pass of the events.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::sendPostedEvents();
    QStringList faults;
    struct Placed {
        QString name;
        QRect at;
        QAbstractScrollArea* area;
    };
    QList<Placed> placed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->window() != window || !isControl(w) ||
            qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
            continue;
        // Controls in a list's cells move with its rows; those in a scrolled page are measured once it shows them.
        QAbstractScrollArea* area = nullptr;
        for (QWidget* p = w->parentWidget(); p && p != window && !area; p = p->parentWidget())
            area = qobject_cast<QAbstractScrollArea*>(p);
        // Where it is laid out among the controls of its page, before the page is scrolled to it.
        const QRect laid = inWindow(window, w);
        const ScrolledTo scrolled(w);
        const QRect at = inWindow(window, w);
        const QRect seen = shownPart(window, w);
        const bool inCells = area && !qobject_cast<QScrollArea*>(area);
        if (!inCells && seen != at)
            faults << QStringLiteral("%1 shows %2x%3 of %4x%5 at %6,%7")
                          .arg(w->objectName())
                          .arg(seen.width())
                          .arg(seen.height())
                          .arg(at.width())
                          .arg(at.height())
                          .arg(at.x())
                          .arg(at.y());
        else if (at.height() < widgets::theme::touchTarget)
            faults << QStringLiteral("%1 only %2 high").arg(w->objectName()).arg(at.height());
        else if (at.width() < widgets::theme::touchTarget)
            faults << QStringLiteral("%1 only %2 wide").arg(w->objectName()).arg(at.width());
        else if (const QString small = smallStepsOf(w); !small.isEmpty())
            faults << small;
        else if (const QString covered = taps ? coveredPartOf(window, w) : QString(); !covered.isEmpty())
            faults << covered;
        if (const QString cut = cutChoiceOf(w); !cut.isEmpty())
            faults << cut;
        if (const QString cut = cutWordsOf(w); !cut.isEmpty())
            faults << cut;
        // A control inside another (a line edit's own button) is part of it, not in its way.
        for (const Placed& other : placed)
            if (taps && other.area == area && laid.intersects(other.at) && !laid.contains(other.at) &&
                !other.at.contains(laid))
                faults << QStringLiteral("%1 overlaps %2").arg(w->objectName(), other.name);
        placed.append({w->objectName(), laid, area});
    }
    // A window that needs more room than it has is pressed together or cut, whatever its parts show.
    if (const QSize needs = window->minimumSizeHint(); needs.width() > window->width())
        faults << QStringLiteral("the window needs %1 px across, not %2").arg(needs.width()).arg(window->width());
    // A page that is wider than the window makes the user scroll sideways to reach half a form.
    for (QScrollArea* area : window->findChildren<QScrollArea*>())
        if (area->isVisible() && (area->horizontalScrollBar()->isVisible() ||
                                  (area->widget() && area->widget()->width() > area->viewport()->width())))
            faults << QStringLiteral("%1 scrolls sideways").arg(area->objectName());
    return faults + cutCellsOf(window);
}

// Tab takes the keyboard through the controls as a reader's eye goes: along a row, then down, or down one
// column and then up into the next on its right. A step back up and to the left is a jump a user would notice.
QStringList tabOrderFaultsOf(QWidget* window) {
    QStringList faults;
    QWidget* start = window->focusWidget() ? window->focusWidget() : window;
    QList<QWidget*> chain;
    QWidget* w = start;
    do {
        w = w->nextInFocusChain();
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty() &&
            w->window() == window && !w->focusProxy())
            chain.append(w);
    } while (w != start && chain.size() < 2000);
    // The chain is a ring: read it from the control a reader meets first, so that the step from the last
    // control back to the first is not taken for a jump.
    const auto at = [window](QWidget* x) { return x->mapTo(window, QPoint(0, 0)); };
    int top = INT_MAX;
    for (QWidget* x : chain)
        top = std::min(top, at(x).y());
    auto first = chain.begin();
    for (auto i = chain.begin(); i != chain.end(); ++i)
        if (at(*i).y() <= top + 20 && (at(*first).y() > top + 20 || at(*i).x() < at(*first).x()))
            first = i;
    std::rotate(chain.begin(), first, chain.end());
    for (int i = 1; i < chain.size(); ++i) {
        const QRect a(chain[i - 1]->mapTo(window, QPoint(0, 0)), chain[i - 1]->size());
        const QRect b(chain[i]->mapTo(window, QPoint(0, 0)), chain[i]->size());
        const bool sameRow = b.center().y() >= a.top() && b.center().y() <= a.bottom();
        const bool backOnRow = sameRow && b.right() <= a.left();
        const bool upAndLeft = b.bottom() < a.top() && b.left() < a.left();
        if (backOnRow || upAndLeft)
            faults << QStringLiteral("%1 -> %2").arg(chain[i - 1]->objectName(), chain[i]->objectName());
    }
    return faults;
}

// Opens each pop-up the screen offers (its searches, with every row they find, the maintenance search
// and the calendar) and measures it over the screen. A pop-up lies over the controls under it.
void tourPopups(Driver& d, QWidget& window, const QString& screen, const QString& suffix) {
    const struct {
        QStringList before; // what opens the way to it, such as the supply page of a part
        QString opener;
        QString closer = {}; // a pop-up without a Close of its own name
    } openers[] = {{{}, QStringLiteral("cusSearch")},
                   {{}, QStringLiteral("siteIdSearch")},
                   {{}, QStringLiteral("productS")},
                   {{}, QStringLiteral("productSearch")},
                   {{}, QStringLiteral("d6")},
                   {{}, QStringLiteral("dPicker")},
                   {{QStringLiteral("partDetail2"), QStringLiteral("pOrder")}, QStringLiteral("supp_search")},
                   {{}, QStringLiteral("Add_chkpanel"), QStringLiteral("clo_addch")},
                   {{}, QStringLiteral("signature"), QStringLiteral("okSig")}};
    const auto usable = [&window](const QString& name) -> QAbstractButton* {
        QAbstractButton* found = nullptr;
        for (auto* b : window.findChildren<QAbstractButton*>(name))
            if (b->isVisible() && b->isEnabled())
                found = b;
        return found;
    };
    for (const auto& o : openers) {
        for (const QString& step : o.before)
            if (QAbstractButton* b = usable(step))
                QTest::mouseClick(b, Qt::LeftButton);
        QAbstractButton* button = usable(o.opener);
        if (!button)
            continue;
        QTest::mouseClick(button, Qt::LeftButton);
        d.quiet(5000);
        QWidget* popup = popupShown(&window);
        if (QAbstractButton* all = popup ? usable(QStringLiteral("searchAll")) : nullptr) {
            QTest::mouseClick(all, Qt::LeftButton);
            d.quiet(5000);
        }
        QCoreApplication::sendPostedEvents();
        const std::string where = (screen + QStringLiteral(" ") + o.opener).toStdString();
        EXPECT_NE(popup, nullptr) << where << " opens nothing";
        EXPECT_EQ(faultsOf(&window, false).join(QStringLiteral("; ")).toStdString(), "") << where;
        if (popup) {
            EXPECT_EQ(popupFaultsOf(&window, popup).join(QStringLiteral("; ")).toStdString(), "") << where;
        }
        d.screenshot(
            QStringLiteral("tour-%1-%2").arg(screen.toLower().replace(u' ', u'-').replace(u'/', u'-'), o.opener) +
            suffix);
        QAbstractButton* close = o.closer.isEmpty() ? nullptr : usable(o.closer);
        for (auto* b :
             popup ? popup->findChildren<QAbstractButton*>(QStringLiteral("closeSearch")) : QList<QAbstractButton*>())
            if (b->isVisible())
                close = b;
        if (close)
            QTest::mouseClick(close, Qt::LeftButton);
        else if (QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        d.quiet(5000);
        // A signature closed unsigned says so; its message is read and put away.
        if (QAbstractButton* ok = usable(QStringLiteral("confirm_ok_message"))) {
            QTest::mouseClick(ok, Qt::LeftButton);
            d.quiet(5000);
        }
        if (o.opener == u"d6" && usable(QStringLiteral("d1")))
            QTest::mouseClick(usable(QStringLiteral("d1")), Qt::LeftButton);
    }
    if (QAbstractButton* first = usable(QStringLiteral("partDetail1")))
        QTest::mouseClick(first, Qt::LeftButton);
}

// The fields of a form start in one line, under each other, whatever panel shows below the first ones.
QStringList unalignedFieldsOf(QWidget* window, QWidget* form) {
    QStringList faults;
    int left = -1;
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)) ||
            qobject_cast<QComboBox*>(w->parentWidget()))
            continue;
        const int x = w->mapTo(window, QPoint(0, 0)).x();
        if (left < 0)
            left = x;
        else if (x != left)
            faults << QStringLiteral("%1 starts at %2, not %3").arg(w->objectName()).arg(x).arg(left);
    }
    return faults;
}

// A drop-down list opens within the window, each of its rows a finger high.
QStringList dropDownFaultsOf(QWidget* window, QComboBox* combo) {
    QStringList faults;
    QAbstractItemView* list = combo->view();
    const QRect at(list->window()->mapToGlobal(QPoint(0, 0)), list->window()->size());
    const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    if (!bounds.contains(at))
        faults << QStringLiteral("%1 drops its list out of the window at %2,%3 %4x%5")
                      .arg(combo->objectName())
                      .arg(at.x() - bounds.x())
                      .arg(at.y() - bounds.y())
                      .arg(at.width())
                      .arg(at.height());
    for (int r = 0; r < combo->count(); ++r)
        if (const int high = list->visualRect(combo->model()->index(r, 0)).height();
            high < widgets::theme::touchTarget) {
            faults << QStringLiteral("%1 shows \"%2\" %3 high").arg(combo->objectName(), combo->itemText(r)).arg(high);
            break;
        }
    return faults;
}

// The equipment list searched: its choice of column dropped down, then the items that the first one's
// word finds.
void tourEquipmentSearch(Driver& d, QWidget& window, const QString& suffix) {
    auto* by = d.get<QComboBox>(QStringLiteral("equipGridSearch"));
    auto* text = d.get<QLineEdit>(QStringLiteral("equipGridSearchInput"));
    ASSERT_TRUE(by && text && by->isVisible());
    ASSERT_GT(by->count(), 0);
    by->showPopup();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(dropDownFaultsOf(&window, by).join(QStringLiteral("; ")).toStdString(), "") << "equipGridSearch";
    d.screenshot(QStringLiteral("tour-job-equipment-equipGridSearch") + suffix);
    // The location is chosen by a tap on its row of the list.
    const int location = by->findText(QStringLiteral("Location"));
    ASSERT_GE(location, 0);
    QAbstractItemView* list = by->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(by->model()->index(location, 0)).center());
    if (by->view()->isVisible())
        by->hidePopup();
    EXPECT_EQ(by->currentIndex(), location);
    // The list was a window of its own: the client's window takes the keyboard back.
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
    QTest::keyClicks(text, QStringLiteral("o"));
    ASSERT_TRUE(d.press(QStringLiteral("search")));
    d.quiet(5000);
    QCoreApplication::sendPostedEvents();
    auto* items = d.get<widgets::Grid>(QStringLiteral("EqDg"));
    ASSERT_TRUE(items);
    EXPECT_GT(items->view()->rowCount(), 0) << "the search found nothing to look at";
    EXPECT_EQ(faultsOf(&window).join(QStringLiteral("; ")).toStdString(), "") << "equipment search";
    d.screenshot(QStringLiteral("tour-job-equipment-search") + suffix);
    text->clear();
    by->setCurrentIndex(0);
    d.press(QStringLiteral("search"));
    d.quiet(5000);
}

// The camera's pop-up as a device other than a desktop shows it, over the Documents tab.
void tourCameraPopup(Driver& d, QWidget& window, const QString& suffix) {
    completion::PhotoPopup popup(&window);
    popup.start();
    popup.setReady(true);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(faultsOf(&window, false).join(QStringLiteral("; ")).toStdString(), "") << "camera";
    EXPECT_EQ(popupFaultsOf(&window, &popup).join(QStringLiteral("; ")).toStdString(), "") << "camera";
    d.screenshot(QStringLiteral("tour-document-camera") + suffix);
}

// Gives each of the technician's jobs hazard assessments, worded at length, where it has none.
void assessEveryJob(const QString& serverDatabase) {
    db::Connection server(serverDatabase);
    db::Statement insert(
        server,
        QStringLiteral(
            "insert into HRA (servcardid, sortseq, date, task, hazard, riskclass, applicable, ariskcls, equipment, "
            "control) select s.ServCardID, n.o, '06/03/2024', n.task, n.hazard, 'H', 'Yes', 'L', n.equipment, "
            "'Permit to work issued.' || char(10) || 'Area barriered off.' from ServCard s, (select 1 as o, 'Isolate "
            "the supply and lock off the main switch before opening any panel' as task, 'Live electrical parts' as "
            "hazard, 'Insulated gloves and face shield' as equipment union all select 2, 'Work from the fixed "
            "ladder with a harness clipped to the rail', 'Working at height', 'Harness') n where s.EmployeeID = "
            "'TECH1' and not exists (select 1 from HRA h where h.servcardid = s.ServCardID)"));
    insert.step();
}

// Expects the screen shown to fit, and keeps its picture.
void expectFits(Driver& d, QWidget& window, const QString& screen, const QString& suffix, bool taps = true) {
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(faultsOf(&window, taps).join(QStringLiteral("; ")).toStdString(), "") << screen.toStdString();
    d.screenshot(QStringLiteral("tour-%1").arg(QString(screen).toLower().replace(u' ', u'-').replace(u'/', u'-')) +
                 suffix);
}

// The record of a list-and-record tab opened from its first row, and each of its pages (the buttons that
// choose a page of the record) looked at in turn.
void tourRecordPages(Driver& d, QWidget& window, const QString& tab, const QString& suffix) {
    widgets::Grid* grid = nullptr;
    for (const QString& name :
         {QStringLiteral("EqDg"), QStringLiteral("AssDg"), QStringLiteral("timeDG"), QStringLiteral("partDG")})
        if (auto* g = d.get<widgets::Grid>(name); g && g->isVisible() && g->view()->rowCount() > 0)
            grid = g;
    if (!grid)
        return;
    ASSERT_TRUE(grid->selectKey(grid->view()->keyAt(0)));
    QTest::keyClick(grid->table(), Qt::Key_Return);
    d.quiet(5000);
    expectFits(d, window, tab + QStringLiteral(" record"), suffix);
    QList<QPushButton*> pages;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->isVisible() && b->property("segment").toBool() && b->isCheckable() && !b->isChecked())
            pages.append(b);
    for (QPushButton* page : pages) {
        if (!page->isVisible() || !page->isEnabled())
            continue;
        QTest::mouseClick(page, Qt::LeftButton);
        d.quiet(5000);
        expectFits(d, window, tab + QStringLiteral(" record ") + page->text(), suffix);
    }
}

// Opens each job of the list in turn (stages, variations, jobs not yet accepted and customers on hold
// among them) and looks at the screen each opens on, header included.
void tourEveryJob(Driver& d, QWidget& window, const QString& who, const QString& suffix) {
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    joblist::RecordView& record = d.shell().jobScreens().record();
    QStringList keys;
    for (int row = 0; row < centre.grid()->view()->rowCount(); ++row)
        keys << centre.grid()->view()->keyAt(row);
    for (const QString& key : keys) {
        if (record.isOpen()) {
            ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
        }
        d.quiet(5000);
        ASSERT_TRUE(centre.grid()->selectKey(key)) << key.toStdString();
        QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
        ASSERT_TRUE(Driver::waitFor(
            [&] { return record.isOpen() && !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
        d.quiet(5000);
        const QString job = QStringLiteral("%1 job %2").arg(who, QString(key).replace(u'/', u'-'));
        expectFits(d, window, job, suffix);
        // A job not yet accepted opens few tabs, Accept/Reject among them: each is looked at.
        jobrecord::JobFrame& frame = record.frame();
        if (!frame.tabsLocked())
            continue;
        for (int i = 0; i < frame.jobTabs->count(); ++i)
            if (QAbstractButton* tab = frame.jobTabs->button(i); tab->isVisible() && tab->isEnabled()) {
                QTest::mouseClick(tab, Qt::LeftButton);
                d.quiet(5000);
                expectFits(d, window, job + QStringLiteral(" ") + frame.innerTab(), suffix);
            }
    }
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    d.quiet(5000);
}

// Gives each equipment item and assignment of the technician's jobs the questions of the boiler service list,
// so that their checklist pages show rows.
void questionEveryRecord(const QString& serverDatabase) {
    db::Connection server(serverDatabase);
    for (const char* records :
         {"select ServCardID, Seq as e, 0 as a from SevItems", "select ServCardID, 0 as e, Seq as a from Assignment"}) {
        db::Statement insert(
            server,
            QStringLiteral("insert into SevChkList (CheckSeq, ServCardID, equipseq, asgseq, \"group\", gsortseq, "
                           "ChkResult, Comment, lastupdate) select q.seq, r.ServCardID, r.e, r.a, ' ', 0, '', "
                           "'Checked with the site manager', '06/03/2024' from (%1) r, "
                           "Questions q where q.ChkListID = 'BOILSVC'")
                .arg(QString::fromLatin1(records)));
        insert.step();
    }
}

struct Tour : ::testing::TestWithParam<Size> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// Every tab of an opened job, at the size of a small tablet and of a desktop screen.
TEST_P(Tour, EveryTabOfAnOpenJobFitsTheWindowAndTakesAFinger) {
    const Size size = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    assessEveryJob(d.server().databasePath());
    questionEveryRecord(d.server().databasePath());
    QWidget& window = d.client().window();
    window.resize(size.width, size.height);
    const QString suffix = QStringLiteral("-%1%2").arg(size.width).arg(size.online ? "" : "-offline");
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("login_mc")); }));
    // The login panel lies over the window: only its own controls take taps.
    expectFits(d, window, QStringLiteral("login"), suffix, false);
    if (size.online)
        d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    else
        ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("TECH1"), QStringLiteral("demo")));
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));

    joblist::RecordView& record = d.shell().jobScreens().record();
    jobrecord::JobFrame* frame = nullptr;
    // A job that the technician has accepted, so that every tab opens.
    for (int row = 0; row < centre.grid()->view()->rowCount() && !frame; ++row) {
        const QString key = centre.grid()->view()->keyAt(row);
        if (!key.endsWith(u"/0/0"))
            continue;
        if (record.isOpen()) {
            ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
        }
        ASSERT_TRUE(centre.grid()->selectKey(key));
        QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
        ASSERT_TRUE(Driver::waitFor(
            [&] { return record.isOpen() && !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
        if (!record.frame().tabsLocked())
            frame = &record.frame();
    }
    ASSERT_NE(frame, nullptr) << "no accepted job in the demo data";
    // The record's title: its caption, then the job's name a gap after it.
    const QLabel* caption = d.get<QLabel>(QStringLiteral("joblistlabel"));
    const QLabel* jobName = d.get<QLabel>(QStringLiteral("joblist_jn"));
    ASSERT_TRUE(caption && jobName);
    const int captionEnd = caption->mapTo(&window, caption->contentsRect().topLeft()).x() +
                           caption->fontMetrics().horizontalAdvance(caption->text());
    EXPECT_GE(jobName->mapTo(&window, jobName->contentsRect().topLeft()).x() - captionEnd, widgets::theme::spacing)
        << caption->text().toStdString() << jobName->text().toStdString();

    const struct {
        widgets::TabGroup* group;
        jobrecord::JobFrame::Main main;
    } groups[] = {{frame->jobTabs, jobrecord::JobFrame::Job},
                  {frame->jobDetailTabs, jobrecord::JobFrame::JobDetails},
                  {frame->equipmentTabs, jobrecord::JobFrame::JobCompletion}};
    for (const auto& g : groups) {
        QTest::mouseClick(frame->tabMc->button(g.main), Qt::LeftButton);
        for (int i = 0; i < g.group->count(); ++i) {
            QAbstractButton* tab = g.group->button(i);
            if (!tab->isVisible())
                continue;
            QTest::mouseClick(tab, Qt::LeftButton);
            Driver::waitFor([&] { return !d.visible(QStringLiteral("tab_preloader_mc")); }, 5000);
            QCoreApplication::sendPostedEvents();
            const QString name = frame->innerTab();
            EXPECT_EQ(faultsOf(&window).join(QStringLiteral("; ")).toStdString(), "") << name.toStdString();
            EXPECT_EQ(tabOrderFaultsOf(&window).join(QStringLiteral("; ")).toStdString(), "")
                << "tab order on " << name.toStdString();
            d.screenshot(QStringLiteral("tour-%1").arg(name.toLower().replace(u' ', u'-').replace(u'/', u'-')) +
                         suffix);
            tourPopups(d, window, name, suffix);
            if (name == u"Payment") {
                QWidget* details = d.get<QWidget>(QStringLiteral("paymentDetail1"));
                ASSERT_TRUE(details);
                EXPECT_EQ(unalignedFieldsOf(&window, details).join(QStringLiteral("; ")).toStdString(), "");
            }
            if (name == u"Job Equipment")
                tourEquipmentSearch(d, window, suffix);
            else if (name == u"Document")
                tourCameraPopup(d, window, suffix);
            else if (name.compare(u"Hra", Qt::CaseInsensitive) == 0 && size.online) {
                auto* assessments = d.get<widgets::Grid>(QStringLiteral("hraDG"));
                ASSERT_TRUE(assessments);
                ASSERT_GT(assessments->view()->rowCount(), 0) << "no assessments to look at";
                // The first assessment opened in its form.
                QTest::keyClick(assessments->table(), Qt::Key_Return);
                ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HRADetails")); }, 5000));
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(faultsOf(&window).join(QStringLiteral("; ")).toStdString(), "") << "Hra form";
                d.screenshot(QStringLiteral("tour-hra-form") + suffix);
                tourPopups(d, window, QStringLiteral("Hra-form"), suffix);
            }
            tourRecordPages(d, window, name, suffix);
            // A tab that adds records shows its form; the form is looked at too, and left unsaved.
            if (d.visible(QStringLiteral("HeaderMc.addBtn")) && d.press(QStringLiteral("HeaderMc.addBtn"))) {
                d.quiet(5000);
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(faultsOf(&window).join(QStringLiteral("; ")).toStdString(), "")
                    << name.toStdString() << " form";
                EXPECT_EQ(tabOrderFaultsOf(&window).join(QStringLiteral("; ")).toStdString(), "")
                    << "tab order on " << name.toStdString() << " form";
                d.screenshot(
                    QStringLiteral("tour-%1-form").arg(name.toLower().replace(u' ', u'-').replace(u'/', u'-')) +
                    suffix);
                tourPopups(d, window, name + QStringLiteral("-form"), suffix);
                EXPECT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn"))) << name.toStdString();
                d.quiet(5000);
            }
        }
    }

    // The lists of the four modules, with the filters each shows.
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.listView")));
    QComboBox* modules = d.get<QComboBox>(QStringLiteral("HeaderMc.InventoryCB"));
    for (int module = 0; module < modules->count(); ++module) {
        modules->setCurrentIndex(module);
        Q_EMIT modules->activated(module);
        Driver::waitFor(
            [&] { return !d.visible(QStringLiteral("grid_pre")) && !d.visible(QStringLiteral("preloader_mc")); }, 5000);
        QCoreApplication::sendPostedEvents();
        // The device's own modules (synchronise, back up) ask first: their box lies over the list.
        QAbstractButton* cancel = nullptr;
        for (const QString& name : {QStringLiteral("No"), QStringLiteral("cancelBtn")})
            for (auto* b : window.findChildren<QAbstractButton*>(name))
                if (b->isVisible())
                    cancel = b;
        EXPECT_EQ(faultsOf(&window, !cancel).join(QStringLiteral("; ")).toStdString(), "") << "list " << module;
        if (!cancel) {
            EXPECT_EQ(tabOrderFaultsOf(&window).join(QStringLiteral("; ")).toStdString(), "")
                << "tab order on list " << module;
        }
        d.screenshot(QStringLiteral("tour-list%1").arg(module) + suffix);
        // The all-assignments and all-tasks screens hold their record beside the list: its new form and
        // its pop-ups are looked at too, and left unsaved.
        const QString shown = modules->itemText(module);
        if (!cancel && (shown == u"Assignments" || shown == u"Tasks") && d.press(QStringLiteral("HeaderMc.addBtn"))) {
            d.quiet(5000);
            QCoreApplication::sendPostedEvents();
            EXPECT_EQ(faultsOf(&window).join(QStringLiteral("; ")).toStdString(), "") << shown.toStdString() << " form";
            d.screenshot(QStringLiteral("tour-list%1-form").arg(module) + suffix);
            tourPopups(d, window, shown + QStringLiteral("-form"), suffix);
            EXPECT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn"))) << shown.toStdString();
            d.quiet(5000);
        }
        if (cancel) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            d.quiet(5000);
        }
    }
    modules->setCurrentIndex(0);
    Q_EMIT modules->activated(0);
    d.quiet(5000);
    tourEveryJob(d, window, QStringLiteral("technician"), suffix);

    // The supervisor's list filters by staff and date as well, and holds the staged jobs: online, and
    // offline from the jobs the device took with it.
    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(started.wait(5000));
    if (size.online)
        d.logIn(QStringLiteral("SUPER1"), QStringLiteral("demo"), true);
    else
        ASSERT_TRUE(d.logInOfflineWithJobs(QStringLiteral("SUPER1"), QStringLiteral("demo")));
    joblist::JobCentre& theirs = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return theirs.model().rowCount() > 0; }));
    d.quiet(5000);
    expectFits(d, window, QStringLiteral("supervisor list"), suffix);
    auto* when = d.get<QComboBox>(QStringLiteral("HeaderMc.FilterTimeCB"));
    ASSERT_TRUE(when && when->isVisible());
    for (int i = 0; i < when->count(); ++i) {
        ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.FilterTimeCB"), when->itemText(i)));
        d.quiet(5000);
        expectFits(d, window, QStringLiteral("supervisor list %1").arg(when->itemText(i)), suffix);
    }
    tourEveryJob(d, window, QStringLiteral("supervisor"), suffix);
}

// Each caption of the sets that name the record screens' fields lands on a label, a tick box or a page
// button: none is lost to a label that its form calls by another name.
TEST(Captions, EverySetReachesEachOfItsLabels) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0; }));
    using Set = state::CaptionSets::Set;
    const struct {
        Set set;
        const char* name;
        int count;
        QList<int> looks; // pairs of a switch's two looks, of which it shows one at a time
    } sets[] = {{Set::Job, "Job", 15, {}},
                {Set::Customer, "Customer", 18, {3, 4, 5, 6, 16, 17}},
                {Set::Equipment, "Equipment", 27, {}},
                {Set::Assignment, "Assignment", 9, {}},
                {Set::WorkPerform, "WorkPerform", 2, {}},
                {Set::Time, "Time", 10, {}},
                {Set::Part, "Part", 11, {}},
                {Set::Hra, "Hra", 9, {}}};
    state::CaptionSets& captions = d.shell().session().captions;
    const auto columns = std::make_shared<const QStringList>(QStringList{QStringLiteral("caption")});
    for (const auto& s : sets) {
        core::Rows rows;
        for (int i = 0; i < s.count; ++i) {
            core::Row row(columns);
            row.appendValue(QStringLiteral("%1 %2").arg(QString::fromLatin1(s.name)).arg(i));
            rows.append(row);
        }
        captions.sets[static_cast<size_t>(s.set)] = rows;
    }
    Q_EMIT d.shell().captionsApplied();
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    joblist::RecordView& record = d.shell().jobScreens().record();
    ASSERT_TRUE(Driver::waitFor(
        [&] { return record.isOpen() && !record.package().slot(jobrecord::JobPackage::JobRow).isEmpty(); }));
    d.quiet(5000);

    QSet<QString> shown;
    for (QWidget* w : d.client().window().findChildren<QWidget*>()) {
        if (auto* label = qobject_cast<QLabel*>(w))
            shown.insert(label->text());
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            shown.insert(button->text());
    }
    for (const auto& s : sets) {
        const auto caption = [&s](int i) { return QStringLiteral("%1 %2").arg(QString::fromLatin1(s.name)).arg(i); };
        for (int i = 0; i < s.count; ++i) {
            const qsizetype look = s.looks.indexOf(i);
            const bool found = shown.contains(caption(i)) ||
                               (look >= 0 && shown.contains(caption(s.looks[look % 2 ? look - 1 : look + 1])));
            EXPECT_TRUE(found) << caption(i).toStdString() << " is on no label";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Tour,
                         ::testing::Values(Size{1024, 600}, Size{1280, 800}, Size{1920, 1080}, Size{1024, 600, false},
                                           Size{1920, 1080, false}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                             return std::to_string(size.param.width) + (size.param.online ? "" : "Offline");
                         });
