#include "app/shell.h"
#include "core/myglobal.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "support/driver.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/tabgroup.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <climits>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {

struct Size {
    int width;
    int height;
};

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
        const bool pressed =
            qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w);
        if (!pressed)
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
        else if (at.height() < widgets::theme::touchTarget - 4 && !qobject_cast<QLineEdit*>(w))
            faults << QStringLiteral("%1 only %2 high").arg(w->objectName()).arg(at.height());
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
    return faults;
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

struct Tour : ::testing::TestWithParam<Size> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// Every tab of an opened job, at the size of a small tablet and of a desktop screen.
TEST_P(Tour, EveryTabOfAnOpenJobFitsTheWindowAndTakesAFinger) {
    const Size size = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    QWidget& window = d.client().window();
    window.resize(size.width, size.height);
    const QString suffix = QStringLiteral("-%1").arg(size.width);
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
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
            d.screenshot(QStringLiteral("tour-%1").arg(name.toLower().replace(u' ', u'-')) + suffix);
            // A tab that adds records shows its form; the form is looked at too, and left unsaved.
            if (d.visible(QStringLiteral("HeaderMc.addBtn")) && d.press(QStringLiteral("HeaderMc.addBtn"))) {
                d.quiet(5000);
                QCoreApplication::sendPostedEvents();
                EXPECT_EQ(faultsOf(&window).join(QStringLiteral("; ")).toStdString(), "")
                    << name.toStdString() << " form";
                EXPECT_EQ(tabOrderFaultsOf(&window).join(QStringLiteral("; ")).toStdString(), "")
                    << "tab order on " << name.toStdString() << " form";
                d.screenshot(QStringLiteral("tour-%1-form").arg(name.toLower().replace(u' ', u'-')) + suffix);
                // The form's pop-ups: its searches and its calendar. A pop-up lies over the controls under it.
                for (const QString& opener :
                     {QStringLiteral("productS"), QStringLiteral("productSearch"), QStringLiteral("dPicker")}) {
                    QWidget* button = nullptr;
                    for (auto* b : window.findChildren<QAbstractButton*>(opener))
                        if (b->isVisible() && b->isEnabled())
                            button = b;
                    if (!button)
                        continue;
                    QTest::mouseClick(static_cast<QAbstractButton*>(button), Qt::LeftButton);
                    d.quiet(5000);
                    QCoreApplication::sendPostedEvents();
                    EXPECT_EQ(faultsOf(&window, false).join(QStringLiteral("; ")).toStdString(), "")
                        << name.toStdString() << " " << opener.toStdString();
                    d.screenshot(QStringLiteral("tour-%1-%2").arg(name.toLower().replace(u' ', u'-'), opener) + suffix);
                    if (!d.click(QStringLiteral("closeSearch")) && QApplication::focusWidget())
                        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    d.quiet(5000);
                }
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
        EXPECT_EQ(faultsOf(&window).join(QStringLiteral("; ")).toStdString(), "") << "list " << module;
        EXPECT_EQ(tabOrderFaultsOf(&window).join(QStringLiteral("; ")).toStdString(), "")
            << "tab order on list " << module;
        d.screenshot(QStringLiteral("tour-list%1").arg(module) + suffix);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Tour, ::testing::Values(Size{1024, 600}, Size{1280, 800}, Size{1920, 1080}),
                         [](const ::testing::TestParamInfo<Size>& size) { return std::to_string(size.param.width); });
