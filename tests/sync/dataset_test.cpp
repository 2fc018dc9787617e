/*
 * Checks the dataset text that the client sends to the server and the changes made to rows before
 * they are written. Rows are built in memory with row() and passed to the dataset functions. Where
 * the whole document matters, serverReads() takes it apart again, so the test judges what arrives
 * and not how it was escaped.
 */
#include "core/xml.h"
#include "sync/dataset.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

using namespace synchro;

namespace {

// The values belong to the columns by position, so both lists must be in the same order.
core::Row row(const QStringList& columns, const QStringList& values) {
    core::Row r(std::make_shared<const QStringList>(columns));
    for (const QString& v : values)
        r.appendValue(v);
    return r;
}

// What the server reads: the request's text decoded once, then parsed as the dataset document.
bool serverReads(const QString& request, pugi::xml_document& doc) {
    // The order matters: unescaping takes off the layer around the whole document, and the parser
    // takes off the one around each value. A typed & therefore has to be escaped twice to come
    // back as &.
    return core::xml::parse(doc, core::xml::unescape(request));
}

} // namespace

TEST(Dataset, TypedTextCanNeitherBreakTheRequestNorAddAnElement) {
    struct Case {
        QString typed;
        QString stored; // what the server reads back
    };
    // The line break must keep its \r, which XML parsing otherwise folds into \n. The bell
    // character is dropped because XML 1.0 does not allow it, and a value of spaces alone must not
    // be taken for layout.
    const QList<Case> cases{
        {QStringLiteral("Smith & Sons"), QStringLiteral("Smith & Sons")},
        {QStringLiteral("</Workperf><Time><Seq>1</Seq></Time><Workperf>"),
         QStringLiteral("</Workperf><Time><Seq>1</Seq></Time><Workperf>")},
        {QStringLiteral("a &amp; b &lt;c&gt;"), QStringLiteral("a &amp; b &lt;c&gt;")},
        {QStringLiteral("line one\r\nline two"), QStringLiteral("line one\r\nline two")},
        {QStringLiteral("bell\x07 and \"quotes\" 'too'"), QStringLiteral("bell and \"quotes\" 'too'")},
        {QStringLiteral("   "), QStringLiteral("   ")},
    };
    for (const Case& c : cases) {
        const core::Rows jobs{
            row({QStringLiteral("ServCardID"), QStringLiteral("Workperf")}, {QStringLiteral("7"), c.typed})};
        const QString request =
            dataset::forRequest(dataset::open() + dataset::rows(QStringLiteral("ServCard"), jobs) + dataset::close());
        EXPECT_FALSE(request.contains(u'<')) << request.toStdString();
        pugi::xml_document doc;
        ASSERT_TRUE(serverReads(request, doc)) << request.toStdString();
        const pugi::xml_node root = doc.child("DATASET");
        // Typed text that closed its element early would show here as a second child of the root.
        EXPECT_EQ(std::distance(root.children().begin(), root.children().end()), 1);
        EXPECT_FALSE(root.child("Time"));
        EXPECT_EQ(core::xml::childText(root.child("ServCard"), "Workperf"), c.stored) << c.typed.toStdString();
    }
}

TEST(Dataset, OnlyTheStatusLosesTheDeviceMarkOfACommencedJob) {
    core::Rows jobs{
        row({QStringLiteral("StatusCode"), QStringLiteral("Workperf")},
            {QStringLiteral("COMMENCED_1"), QStringLiteral("was COMMENCED_1 yesterday")}),
        row({QStringLiteral("statuscode"), QStringLiteral("Workperf")}, {QStringLiteral("OPEN"), QString()})};
    dataset::serverStatus(jobs);
    EXPECT_EQ(jobs[0].valueAt(0), QStringLiteral("COMMENCED"));
    EXPECT_EQ(jobs[0].valueAt(1), QStringLiteral("was COMMENCED_1 yesterday"));
    EXPECT_EQ(jobs[1].valueAt(0), QStringLiteral("OPEN"));
}

TEST(Dataset, ADatasetWithoutRowsHasItsKnownLength) {
    const QDateTime when(QDate(2025, 2, 3), QTime(9, 5, 41));
    const QString text = dataset::forRequest(
        dataset::open() + dataset::latlong(QStringLiteral("TECH1"), -33.5, 151.25, when) + dataset::close());
    // The 5, 5 and 6 match the lengths of TECH1, -33.5 and 151.25. The expected datetime has 00
    // where the time given had 41 seconds.
    EXPECT_EQ(text.size(), 215 + 5 + 5 + 6);
    EXPECT_TRUE(text.contains(u"&lt;datetime&gt;2025-02-03T09:05:00&lt;/datetime&gt;"));
}

TEST(Dataset, CoordinatesAreWrittenWithoutExponent) {
    EXPECT_EQ(dataset::coordinate(0), QStringLiteral("0"));
    EXPECT_EQ(dataset::coordinate(1000000.0), QStringLiteral("1000000"));
    EXPECT_EQ(dataset::coordinate(-33.86881970), QStringLiteral("-33.8688197"));
    // General number formatting would give 1.2e-07 here.
    EXPECT_EQ(dataset::coordinate(0.00000012), QStringLiteral("0.00000012"));
}

TEST(Dataset, BackupsKeepOnlyTheLastFourDigitsOfACardAndNoExpiry) {
    const QStringList columns{QStringLiteral("paytype"), QStringLiteral("refno"), QStringLiteral("expirydate")};
    core::Rows payments{
        row(columns, {QStringLiteral("VISA"), QStringLiteral("4111 1111 1111 1234"), QStringLiteral("12/27")}),
        row(columns, {QStringLiteral("CHQ"), QStringLiteral("000123456"), QStringLiteral("01/30")})};
    // The list names the payment types to mask, so the CHQ row keeps its number and its expiry
    // date.
    dataset::maskCards(payments, {QStringLiteral("VISA")});
    EXPECT_EQ(payments[0].valueAt(1), QStringLiteral("1234"));
    EXPECT_EQ(payments[0].valueAt(2), QString());
    EXPECT_EQ(payments[1].valueAt(1), QStringLiteral("000123456"));
    EXPECT_EQ(payments[1].valueAt(2), QStringLiteral("01/30"));
}
