// Product ids and the part search turn upper case as typed on the desktop, and on leaving the field on
// the other devices, whose keyboards fight a text that changes under them; the customer and site ids turn
// upper case as typed on the desktop only.

#include "app/shell.h"
#include "core/myglobal.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "support/driver.h"
#include "widgets/form.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {

struct Typing : ::testing::TestWithParam<const char*> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// Types the text into the field, then leaves it by pressing another control (or, with none, by taking the
// focus away); gives the field's text while typed and once left.
std::pair<QString, QString> typeAndLeave(Driver& d, const QString& field, const QString& text,
                                         const QString& next = {}) {
    auto* line = d.get<QLineEdit>(field);
    if (!line || !d.type(field, text))
        return {};
    const QString typed = line->text();
    if (next.isEmpty())
        line->clearFocus();
    else
        d.press(next);
    return {typed, line->text()};
}

} // namespace

TEST_P(Typing, IdsAndThePartSearchTurnUpperCaseAsTheDeviceWants) {
    const QString os = QString::fromLatin1(GetParam());
    Driver d(os);
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));
    ASSERT_TRUE(d.quiet());
    const bool desktop = os == u"Linux";
    const auto expect = [&](const std::pair<QString, QString>& seen, const QString& lower, const char* what,
                            bool onLeaving = true) {
        EXPECT_EQ(seen.first.toStdString(), (desktop ? lower.toUpper() : lower).toStdString())
            << what << " while typed";
        EXPECT_EQ(seen.second.toStdString(), (desktop || onLeaving ? lower.toUpper() : lower).toStdString())
            << what << " once left";
    };

    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb2")));
    ASSERT_TRUE(d.press(QStringLiteral("jobDetailTabs.tb4")));
    ASSERT_TRUE(d.quiet());
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")));
    ASSERT_TRUE(d.quiet());
    ASSERT_TRUE(d.press(QStringLiteral("partDetails.productS")));
    expect(typeAndLeave(d, QStringLiteral("searchP.input"), QStringLiteral("bf7")), QStringLiteral("bf7"),
           "the part search's text");
    ASSERT_TRUE(d.press(QStringLiteral("searchP.closeSearch")));
    expect(typeAndLeave(d, QStringLiteral("partDetails.productTxt"), QStringLiteral("flt-200"),
                        QStringLiteral("partDetails.txt")),
           QStringLiteral("flt-200"), "the part's product id");
    ASSERT_TRUE(d.quiet());
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.cancelBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.visible(QStringLiteral("HeaderMc.cancelBtn")); }));
    ASSERT_TRUE(d.quiet());

    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb1")));
    ASSERT_TRUE(d.press(QStringLiteral("jobTabs.tb1")));
    jobrecord::CustomerPage* page = d.shell().jobScreens().record().frame().customer;
    const QString customer = page->customerCont->value(QStringLiteral("ipCustomer")).toLower();
    ASSERT_FALSE(customer.isEmpty());
    expect(typeAndLeave(d, QStringLiteral("customerCont.ipCustomer"), customer, QStringLiteral("customerCont.ipPhone")),
           customer, "the customer id", false);
    ASSERT_TRUE(d.quiet()); // the customer found fills its site first
    expect(typeAndLeave(d, QStringLiteral("siteContainer.ipSiteId"), QStringLiteral("site-b")),
           QStringLiteral("site-b"), "the site id", false);
}

INSTANTIATE_TEST_SUITE_P(Devices, Typing, ::testing::Values("Linux", "Android"));
