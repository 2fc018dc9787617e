/*
 * Round-trips caption text and employee lists through the database layer and checks order,
 * escaping, replacement and rollback. captionText builds what a login delivers, insert_labels
 * stores it, and captionsOf reads one tab back through labels(). The employee tests go from parsed
 * XML or hand-made rows to replace() and then read the Employ table directly. Failure cases are
 * handed to expectAllOrNothing, which breaks the write at one statement after another.
 */
#include "fixture.h"

#include <pugixml.hpp>

using namespace dbtest;

namespace {

// A login's caption text: one document per set, each followed by the separator.
QString captionText(const QList<QStringList>& sets) {
    // Captions go into the XML as they are, so a caller must pass text without & or <. The test
    // for special characters writes its own escaped document instead.
    QString text;
    for (const QStringList& set : sets) {
        // An empty set still yields <data></data> and a separator. It has to keep its place,
        // because the position of a set decides its tab.
        text += QStringLiteral("<data>");
        for (const QString& caption : set)
            text += QStringLiteral("<myres><caption>%1</caption><other>x</other></myres>").arg(caption);
        text += QStringLiteral("</data>xmlseperator");
    }
    return text;
}

QStringList captionsOf(SqlliteMgr& db, const QString& tab) {
    QStringList captions;
    for (const core::Row& row : db.captions().labels(tab)) {
        // EXPECT rather than ASSERT: this function returns a list, and ASSERT needs a void
        // function.
        EXPECT_EQ(row.value(u"tab"), tab);
        captions.append(row.value(u"caption"));
    }
    return captions;
}

} // namespace

class CaptionStore : public DbTest {};

TEST_F(CaptionStore, StoresEachSetUnderItsTabInOrder) {
    // Index 0 is read back as Job, 1 as Customer, 2 as Equipment and 9 as Hra. The empty sets
    // between them prove that a gap does not shift later sets to an earlier tab.
    const QList<QStringList> sets{
        {QStringLiteral("Service Requested"), QStringLiteral("Job Date")},
        {},
        {QStringLiteral("Product"), QStringLiteral("Asset"), QStringLiteral("Install Date")},
        {},
        {},
        {},
        {},
        {},
        {},
        {QStringLiteral("Date")},
    };
    ASSERT_TRUE(db().captions().insert_labels(captionText(sets)).ok());
    EXPECT_EQ(captionsOf(db(), QStringLiteral("Job")), sets[0]);
    EXPECT_TRUE(captionsOf(db(), QStringLiteral("Customer")).isEmpty());
    EXPECT_EQ(captionsOf(db(), QStringLiteral("Equipment")), sets[2]);
    EXPECT_EQ(captionsOf(db(), QStringLiteral("Hra")), sets[9]);
    // 2 + 3 + 1 = 6: an empty set leaves no row behind.
    EXPECT_EQ(count(QStringLiteral("Labels")), 6);
}

TEST_F(CaptionStore, CaptionsWithQuotesAndBracketsComeBackUnchanged) {
    // The entities must be decoded exactly once, and the apostrophe must survive the trip into SQL
    // and back.
    ASSERT_TRUE(db().captions()
                    .insert_labels(QStringLiteral("<data><myres><caption>Tech&apos;s &lt;note&gt; &amp; "
                                                  "&quot;x&quot;</caption></myres></data>xmlseperator"))
                    .ok());
    EXPECT_EQ(captionsOf(db(), QStringLiteral("Job")), QStringList{QStringLiteral("Tech's <note> & \"x\"")});
}

TEST_F(CaptionStore, ALaterLoginReplacesEveryCaption) {
    ASSERT_TRUE(db().captions().insert_labels(captionText({{QStringLiteral("old")}, {QStringLiteral("old")}})).ok());
    // The second text has one set where the first had two. Customer must end up empty too, so
    // replacing just the tabs that the new text carries would fail here.
    ASSERT_TRUE(db().captions().insert_labels(captionText({{QStringLiteral("new")}})).ok());
    EXPECT_EQ(captionsOf(db(), QStringLiteral("Job")), QStringList{QStringLiteral("new")});
    EXPECT_TRUE(captionsOf(db(), QStringLiteral("Customer")).isEmpty());
}

TEST_F(CaptionStore, AnIllFormedSetKeepsTheCaptionsStoredBefore) {
    ASSERT_TRUE(db().captions().insert_labels(captionText({{QStringLiteral("kept")}})).ok());
    // The first document is well formed and the second is never closed. Storing set by set would
    // already have replaced "kept" with "a" before the error was met.
    const db::Status status = db().captions().insert_labels(
        QStringLiteral("<data><myres><caption>a</caption></myres></data>xmlseperator<data><myres>xmlseperator"));
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(captionsOf(db(), QStringLiteral("Job")), QStringList{QStringLiteral("kept")});
}

TEST_F(CaptionStore, ARefusedRowRollsTheWholeStoreBack) {
    expectAllOrNothing(
        [&] { ASSERT_TRUE(db().captions().insert_labels(captionText({{QStringLiteral("kept")}})).ok()); },
        [&] {
            // Three captions over two tabs, so that failures can fall between rows and between
            // tabs.
            return db().captions().insert_labels(
                captionText({{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c")}}));
        },
        {QStringLiteral("Labels")});
}

class EmployeeCopy : public DbTest {};

TEST_F(EmployeeCopy, TheLoginsEmployeesReplaceThoseStored) {
    // GONE is not among the login's employees; the row count of 3 below shows that it was removed.
    exec(QStringLiteral("insert into Employ (EmployeeID, name) values ('GONE', 'Left the company')"));
    pugi::xml_document login;
    // TECH2 and SUP carry just an id and a name, so absent elements must not stop a row from being
    // stored.
    ASSERT_TRUE(
        login.load_string("<login_config><login/><employees>"
                          "<employ><employeeid>TECH1</employeeid><name>Pat &lt;Lead&gt; O'Neil</name><area>NORTH</area>"
                          "<deflabtype>NORMAL</deflabtype><hourlycost>45</hourlycost><emptimegrp>G1</emptimegrp>"
                          "<costcentre>CC1</costcentre><defloc>X</defloc></employ>"
                          "<employ><employeeid>TECH2</employeeid><name>Sam</name></employ>"
                          "<employ><employeeid>SUP</employeeid><name>Lee</name></employ>"
                          "</employees></login_config>"));
    ASSERT_TRUE(db().employees().replace(dbLayer::Employees::fromConfiguration(login)).ok());
    // Sorting by rowid shows the order of insertion, which must be the order in the login.
    const core::Rows rows = db().getData(QStringLiteral("select * from Employ order by rowid"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].value(u"employeeid"), QStringLiteral("TECH1"));
    EXPECT_EQ(rows[0].value(u"name"), QStringLiteral("Pat <Lead> O'Neil"));
    EXPECT_EQ(rows[0].value(u"area"), QStringLiteral("NORTH"));
    EXPECT_EQ(rows[0].value(u"deflabtype"), QStringLiteral("NORMAL"));
    EXPECT_EQ(rows[0].value(u"hourlycost"), QStringLiteral("45"));
    EXPECT_EQ(rows[0].value(u"emptimegrp"), QStringLiteral("G1"));
    EXPECT_EQ(rows[0].value(u"costcentre"), QStringLiteral("CC1"));
    EXPECT_EQ(rows[2].value(u"employeeid"), QStringLiteral("SUP"));
}

TEST_F(EmployeeCopy, ARefusedRowKeepsTheEmployeesStoredBefore) {
    core::Rows employees;
    // Both rows share this one column list. Values are matched to it by position, so they must be
    // appended in the same order.
    auto columns =
        std::make_shared<const QStringList>(QStringList{QStringLiteral("employeeid"), QStringLiteral("name")});
    for (const char* id : {"A", "B"}) {
        core::Row row(columns);
        row.appendValue(QString::fromLatin1(id));
        row.appendValue(QStringLiteral("Name"));
        employees.append(row);
    }
    expectAllOrNothing([&] { exec(QStringLiteral("insert into Employ (EmployeeID) values ('OLD')")); },
                       [&] { return db().employees().replace(employees); }, {QStringLiteral("Employ")});
}
