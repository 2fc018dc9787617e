#include "jobrecord/customerqueries.h"
#include "jobrecord/headerfields.h"

#include <gtest/gtest.h>

using namespace jobrecord;

namespace {

HeaderValues header() {
    HeaderValues v;
    v.customerId = QStringLiteral("C1");
    v.jobName = QStringLiteral("Boiler");
    v.notes = QStringLiteral("A&B <x> 'q'");
    v.serviceRequest = QStringLiteral("Leaks");
    v.employee = {};
    v.user = QStringLiteral("TECH1");
    v.quote = true;
    return v;
}

QStringList columns(const remote::FieldList& f) {
    QStringList names;
    for (const auto& field : f.fields())
        names.append(field.first);
    return names;
}

const QString kCustomerAndSite = QStringLiteral(
    "Customerid company contact Siteid phone mobile workphone Billing Sitesub SiteState Sitepcode sitenote");

QStringList split(const QString& text) {
    return text.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

TEST(HeaderFields, NewJobTextsListTheirColumnsInOrder) {
    const HeaderValues v = header();
    struct Case {
        HeaderTab tab;
        bool both;
        QString columns;
        QString employee;
    };
    const QString job = QStringLiteral(
        "JobName group ordernumbe duration jobdate statuscode jobtype dept servicecod employeeid priority ");
    const QList<Case> cases{
        {HeaderTab::Customer, false, kCustomerAndSite + QStringLiteral(" employeeid Quote"), QStringLiteral("TECH1")},
        {HeaderTab::Customer, true, job + kCustomerAndSite + QStringLiteral(" servreques jobnote Quote"),
         QStringLiteral("TECH1")},
        {HeaderTab::Job, false, job + QStringLiteral("servreques jobnote Quote other other2"), QString()},
        {HeaderTab::Job, true,
         job + kCustomerAndSite + QStringLiteral(" chkpilot servreques jobnote Quote other other2"), QString()},
    };
    for (const Case& c : cases) {
        const remote::FieldList f = newJobFields(v, c.tab, c.both);
        EXPECT_EQ(columns(f), split(c.columns)) << int(c.tab) << c.both;
        EXPECT_EQ(f.value(u"Quote"), QStringLiteral("true"));
        EXPECT_EQ(f.value(u"employeeid"), c.employee) << "the Customer tab falls back to the user, the Job tab not";
    }
}

TEST(HeaderFields, AStageKeepsItsNotesAndNeverWritesTheJobsOwnTexts) {
    const HeaderValues v = header();
    struct Case {
        HeaderTab tab;
        bool both;
        bool stage;
        QString job;
        QString header;
    };
    const QString head = QStringLiteral("ordernumbe group duration jobdate ");
    const QString codes = QStringLiteral(" jobtype dept servicecod employeeid priority");
    const QList<Case> cases{
        // A job: its texts stand where they always did.
        {HeaderTab::Customer, true, false, kCustomerAndSite + QStringLiteral(" servreques jobnote"),
         head + QStringLiteral("Statuscode JobName") + codes},
        {HeaderTab::Job, false, false, QStringLiteral("servreques other other2"),
         head + QStringLiteral("Statuscode") + codes + QStringLiteral(" JobName jobnote")},
        {HeaderTab::Job, true, false,
         QStringLiteral("servreques jobnote ") + kCustomerAndSite + QStringLiteral(" other other2"),
         head + QStringLiteral("Statuscode") + codes + QStringLiteral(" JobName")},
        // A stage: the notes are its own, and nothing of the job is sent that its form does not show.
        {HeaderTab::Customer, true, true, kCustomerAndSite,
         head + QStringLiteral("Status Descrip") + codes + QStringLiteral(" notes")},
        {HeaderTab::Job, false, true, QString(),
         head + QStringLiteral("Status") + codes + QStringLiteral(" Descrip notes")},
        {HeaderTab::Job, true, true, kCustomerAndSite,
         head + QStringLiteral("Status") + codes + QStringLiteral(" Descrip notes")},
    };
    for (const Case& c : cases) {
        const remote::JobHeaderFields parts = existingRecordFields(v, c.tab, c.both, c.stage);
        EXPECT_EQ(columns(parts.jobLevel), split(c.job)) << int(c.tab) << c.both << c.stage;
        EXPECT_EQ(columns(parts.header), split(c.header)) << int(c.tab) << c.both << c.stage;
    }
    EXPECT_EQ(existingRecordFields(v, HeaderTab::Job, false, true).header.value(u"notes"), v.notes);
}

TEST(HeaderFields, JobDatesAndTheirCheck) {
    EXPECT_EQ(jobDateTime(QStringLiteral("03-Mar-2024"), QStringLiteral("09:15")),
              QStringLiteral("2024-03-03T09:15:00"));
    for (const char* none : {"", "  ", "Select Date"}) {
        EXPECT_EQ(jobDateTime(QString::fromLatin1(none), QStringLiteral("09:15")), QString()) << none;
        EXPECT_TRUE(jobDateValid(QString::fromLatin1(none))) << none;
    }
    for (const char* bad : {"31-Feb-2024", "3-Mrz-2024", "tomorrow"})
        EXPECT_FALSE(jobDateValid(QString::fromLatin1(bad))) << bad;
}

TEST(CustomerSql, TypedTextStaysALiteralAndTheLimitANumber) {
    CustomerQuery q;
    q.column = QStringLiteral("orgname");
    q.text = QStringLiteral("O'BRIEN");
    q.contains = false;
    q.rowLimit = QStringLiteral("5; drop table customer");
    EXPECT_EQ(
        customerSql::customerSearch(q),
        QStringLiteral("select customerid, area, orgname, lastname, city, phonenum, workphone, address, contname, "
                       "postalcode, seq from customer where type = 1 and upper(orgname) like 'O''BRIEN%' order "
                       "by orgname"));
    EXPECT_TRUE(customerSql::customerShowAll(q).startsWith(QStringLiteral("select top 10 "))) << "not a number";
    q.column = QStringLiteral("address; delete");
    q.byArea = true;
    q.area = QStringLiteral("N'TH");
    q.rowLimit = QStringLiteral("25");
    q.pilotOnly = true;
    EXPECT_EQ(customerSql::customerShowAll(q).section(QStringLiteral(" from "), 1),
              QStringLiteral("customer where Area = 'N''TH' and type = 1 and pilot = .t. and customerid like '%' order "
                             "by customerid"))
        << "a column outside the list never enters";
    q.column = QStringLiteral("address");
    EXPECT_TRUE(customerSql::siteSearch(q).endsWith(QStringLiteral("order by customerID"))) << "address orders by id";
    EXPECT_TRUE(customerSql::siteSearch(q).startsWith(QStringLiteral("select top 25 ")));
}

TEST(HeaderFields, AChangedMailOrOtherCodeRidesOnTheTextsThatWouldDropIt) {
    HeaderValues v = header();
    v.email = QStringLiteral("site@example.com");
    v.other = QStringLiteral("O1");
    v.emailChanged = v.otherChanged = true;
    const QStringList e = columns(customerFields(v));
    EXPECT_EQ(e.count(QStringLiteral("email")), 1) << "the text that lists it does not repeat it";
    EXPECT_EQ(e.last(), QStringLiteral("other"));
    EXPECT_EQ(newJobFields(v, HeaderTab::Customer, false).value(u"email"), v.email);
    const remote::JobHeaderFields f = existingRecordFields(v, HeaderTab::Customer, true, false);
    EXPECT_EQ(f.jobLevel.value(u"email"), v.email);
    EXPECT_EQ(f.jobLevel.value(u"other"), v.other);
    EXPECT_TRUE(existingRecordFields(v, HeaderTab::Job, false, true).jobLevel.isEmpty())
        << "a stage's Job tab shows nothing of the job's own, so nothing more is sent";
    for (const char* ok : {"", ".00", "1.5", "2"})
        EXPECT_TRUE(durationValid(QString::fromLatin1(ok))) << ok;
    EXPECT_FALSE(durationValid(QStringLiteral("1.2.3")));
}
