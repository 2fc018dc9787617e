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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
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

// A drop-down shows its choice whole: a name cut to "Robin Ashdown | TECH" names nobody.
QString cutChoiceOf(QWidget* w) {
    auto* combo = qobject_cast<QComboBox*>(w);
    if (!combo || combo->currentText().isEmpty())
        return {};
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.editable = combo->isEditable();
    o.currentText = combo->currentText();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, combo);
    const int wanted = combo->fontMetrics().horizontalAdvance(combo->currentText());
    // The last letter's advance runs a pixel or two past its ink: that much is no cut.
    if (wanted <= field.width() + 2)
        return {};
    return QStringLiteral("%1 cuts \"%2\" to %3 of %4 px")
        .arg(combo->objectName(), combo->currentText())
        .arg(field.width())
        .arg(wanted);
}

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

// What a technician would see as broken on the screen shown: a control cut off by the window's edge, or
// one too small for a finger. Controls inside a scrolled area may lie beyond it; that is what scrolling is.
QStringList faultsOf(QWidget* window, bool overlapsCount = true) {
    QStringList faults;
    const QRect bounds = window->rect();
    struct Placed {
        QString name;
        QRect at;
        QAbstractScrollArea* area;
    };
    QList<Placed> placed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().isEmpty() || w->window() != window)
            continue;
        // A text field is tapped to type in it; a text area takes at least one finger's height.
        const bool pressed = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
        // A stepper's or a combo's own text is a part of it, measured with it.
        if (!pressed || (qobject_cast<QLineEdit*>(w) && (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                                                         qobject_cast<QComboBox*>(w->parentWidget()))))
            continue;
        // Controls inside a scrolled area are measured against each other only.
        QAbstractScrollArea* area = nullptr;
        for (QWidget* p = w->parentWidget(); p && p != window && !area; p = p->parentWidget())
            area = qobject_cast<QAbstractScrollArea*>(p);
        if (qobject_cast<QAbstractScrollArea*>(w->parentWidget()))
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!area && !bounds.contains(at))
            faults << QStringLiteral("%1 cut off at %2,%3 %4x%5")
                          .arg(w->objectName())
                          .arg(at.x())
                          .arg(at.y())
                          .arg(at.width())
                          .arg(at.height());
        else if (at.height() < widgets::theme::touchTarget)
            faults << QStringLiteral("%1 only %2 high").arg(w->objectName()).arg(at.height());
        else if (at.width() < widgets::theme::touchTarget)
            faults << QStringLiteral("%1 only %2 wide").arg(w->objectName()).arg(at.width());
        else if (const QString small = smallStepsOf(w); !small.isEmpty())
            faults << small;
        else if (const QString cut = cutChoiceOf(w); !cut.isEmpty())
            faults << cut;
        else if (auto* b = qobject_cast<QPushButton*>(w);
                 b && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            faults << QStringLiteral("%1 cuts its words").arg(w->objectName());
        // A control inside another (a line edit's own button) is part of it, not in its way.
        for (const Placed& other : placed)
            if (overlapsCount && other.area == area && at.intersects(other.at) && !at.contains(other.at) &&
                !other.at.contains(at))
                faults << QStringLiteral("%1 overlaps %2").arg(w->objectName(), other.name);
        placed.append({w->objectName(), at, area});
    }
    // A page that is wider than the window makes the user scroll sideways to reach half a form.
    for (QScrollArea* area : window->findChildren<QScrollArea*>())
        if (area->isVisible() && area->horizontalScrollBar()->isVisible())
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
    QWidget& window = d.client().window();
    window.resize(size.width, size.height);
    const QString suffix = QStringLiteral("-%1%2").arg(size.width).arg(size.online ? "" : "-offline");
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
