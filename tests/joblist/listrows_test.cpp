/*
 * Feeds hand-built XML answers to the list code and checks what comes out: rows and their keys,
 * their order, the columns of a layout, the compact cell and the count label. The helpers nest,
 * with job() or myres() making a record and doc() wrapping records into an answer, and buildRows()
 * turns that text into rows. The order tests compare whole lists through keys(), which puts
 * number, identity and order of the rows into one string. The tests share no state and need no
 * server or widget.
 */
#include "joblist/listrows.h"

#include <gtest/gtest.h>

using namespace joblist;

namespace {

QString myres(const QString& columns) {
    return QStringLiteral("<myres>") + columns + QStringLiteral("</myres>");
}
QString doc(const QString& rows) {
    return QStringLiteral("<data>") + rows + QStringLiteral("</data>");
}
// The id doubles as job number and company suffix. The last arg() takes both texts at once, so a
// percent sign inside one is not read as a place marker. An empty assDate stands for a job without
// a next assignment, and `more` goes in as raw XML.
QString job(int id, const QString& assDate, const QString& more = {}) {
    return myres(QStringLiteral("<servcardid>%1</servcardid><jobno>%1</jobno><company>Co %1</company>"
                                "<jobdate>2024-03-05T09:07:00</jobdate><ass_date>%2</ass_date>%3")
                     .arg(id)
                     .arg(assDate, more));
}
QString keys(const core::Rows& rows) {
    QStringList out;
    for (const core::Row& r : rows)
        out << r.value(field::key);
    return out.join(u' ');
}

} // namespace

TEST(ListRows, JobAnswerMergesVariationsStagesJobsAndOrdersByNextAssignmentWithUndatedLast) {
    const QString variations =
        doc(job(7, QStringLiteral("2024-03-09T08:00:00"),
                QStringLiteral("<stage>2</stage><stageseq>72</stageseq><varno>1</varno><varseq>79</varseq>")));
    const QString stages =
        doc(job(7, QString(), QStringLiteral("<stage>1</stage><stageseq>71</stageseq><status>OPEN</status>")));
    // A zone suffix must not spoil the key; a job without a next assignment goes last.
    const QString jobs = doc(job(7, QStringLiteral("2024-03-10T08:00:00+10:00")) + job(8, QString()) +
                             job(9, QStringLiteral("2024-03-01T08:00:00"), QStringLiteral("<status>6</status>")));
    // The three pieces count by position: variations, then stages, then jobs. The word between
    // them must be spelt exactly so.
    const QString sep = QStringLiteral("xmlseprator");
    // Job 9 has status 6 and is expected to show Green, the sixth value of this list.
    core::Rows rows = buildRows(Module::Jobs, variations + sep + stages + sep + jobs,
                                {QStringLiteral("c1"), {}, {}, {}, {}, QStringLiteral("Green")});
    ASSERT_EQ(rows.size(), 5);
    // Before finalOrder() the rows stand in the order of the pieces. A key reads
    // job/stage/variation, with 0 for a part the row does not have.
    EXPECT_EQ(keys(rows), QStringLiteral("7/72/79 7/71/0 7/0/0 8/0/0 9/0/0"));
    finalOrder(rows);
    // Latest first: 10 March, 9 March, 1 March. The undated rows 7/71/0 and 8/0/0 close the list
    // in the order they already had.
    EXPECT_EQ(keys(rows), QStringLiteral("7/0/0 7/72/79 9/0/0 7/71/0 8/0/0"));
    // The +10:00 is cut off, not converted: 08:00 stays 08:00. Fourteen digits of fixed width sort
    // by time even as text.
    EXPECT_EQ(rows[0].value(u"assdate_sort"), QStringLiteral("20240310080000"));
    EXPECT_EQ(rows[0].value(u"JobDate"), QStringLiteral("05-Mar  09:07"));
    EXPECT_EQ(rows[3].value(u"StatusCode"), QStringLiteral("OPEN")) << "a stage shows its own status";
    EXPECT_EQ(rows[2].value(u"Status"), QStringLiteral("Green"));
    EXPECT_TRUE(isJobRow(rows[0]));
    EXPECT_FALSE(isJobRow(rows[1]));

    // A plain message and a missing piece have no rows.
    EXPECT_TRUE(buildRows(Module::Jobs, u"Authentication Required", {}).isEmpty());
    EXPECT_EQ(buildRows(Module::Jobs, jobs, {}).size(), 3) << "an answer without separators is one piece";
}

TEST(ListRows, SortIsStableByKeyAndTextSortsAsText) {
    core::Rows rows = buildRows(
        Module::Jobs,
        QStringLiteral("xmlsepratorxmlseprator") +
            doc(job(1, {}, QStringLiteral("<phone>9</phone>")) + job(2, {}, QStringLiteral("<phone>10</phone>")) +
                job(3, {}, QStringLiteral("<phone>9</phone>")) + job(4, {}, QStringLiteral("<phone>b</phone>")) +
                job(5, {}, QStringLiteral("<phone>A</phone>"))),
        {});
    sortRows(rows, QStringLiteral("Phone"), false);
    // As text 10 comes before 9. Jobs 1 and 3 share the phone 9 and keep their order.
    EXPECT_EQ(keys(rows), QStringLiteral("2/0/0 1/0/0 3/0/0 5/0/0 4/0/0"));
    sortRows(rows, QStringLiteral("Phone"), true);
    // Descending is not the ascending list reversed: the equal rows 1 and 3 still stand as 1, 3.
    EXPECT_EQ(keys(rows), QStringLiteral("4/0/0 5/0/0 1/0/0 3/0/0 2/0/0"));
    sortRows(rows, QStringLiteral("ServiceCardID"), true);
    EXPECT_EQ(keys(rows), QStringLiteral("5/0/0 4/0/0 3/0/0 2/0/0 1/0/0"));

    // Plain digits and other numbers order together by value; no value sorts first.
    const auto assignment = [](const char* seq, const char* job) {
        return myres(QStringLiteral("<seq>%1</seq><servcardid>%2</servcardid>")
                         .arg(QString::fromLatin1(seq), QString::fromLatin1(job)));
    };
    core::Rows assignments = buildRows(
        Module::Assignments,
        doc(assignment("a", "10") + assignment("b", "9.5") + assignment("c", "007") + assignment("d", "")), {});
    sortRows(assignments, QStringLiteral("JobNo"), false);
    // By value this is nothing, 7, 9.5, 10. Compared as text, 10 would come before 9.5 and the
    // last two would change places.
    EXPECT_EQ(keys(assignments), QStringLiteral("d c b a"));
}

TEST(ListRows, LayoutGivesColumnsByNameWithCaptionVisibilityAndEmptyUnknowns) {
    const Layout layout = readLayout(QStringLiteral(
        "<Layout><Row><Column>Job Name - Name</Column><Visibility>True</Visibility><Position>0</Position></Row>"
        "<Row><Column>Nothing Known</Column><Visibility>True</Visibility><Position>1</Position></Row>"
        "<Row><Column>Stage #</Column><Visibility>True</Visibility><Position>2</Position></Row>"
        "<Row><Column>Next Assignment</Column><Visibility>True</Visibility><Position>3</Position></Row>"
        "<Row><Column>Mobile</Column><Visibility>true</Visibility><Position>4</Position></Row></Layout>"));
    ASSERT_EQ(layout.size(), 5);
    const auto all = columnsFor(Module::Jobs, layout, true);
    ASSERT_EQ(all.size(), 6) << "one more: the compact cell";
    // The part before the dash names the field, the part after it is the caption.
    EXPECT_EQ(all[0].field, QStringLiteral("JobName"));
    EXPECT_EQ(all[0].caption, QStringLiteral("Name"));
    // An unknown column keeps its place under its own name, so the columns after it do not shift.
    EXPECT_EQ(all[1].field, QStringLiteral("Nothing Known"));
    EXPECT_EQ(all[2].field, QStringLiteral("StageSeq"));
    EXPECT_EQ(all[3].width, 150);
    EXPECT_FALSE(all[4].visible) << "only True exactly shows a grid column";
    // The last argument decides the field too: with true, Stage # reads StageSeq, with false the
    // name stays as written.
    EXPECT_EQ(columnsFor(Module::Jobs, layout, false)[2].field, QStringLiteral("Stage #"));
    // The task's number is its Seq.
    const auto tasks =
        columnsFor(Module::Tasks,
                   readLayout(QStringLiteral("<L><Row><Column>Task No</Column><Visibility>True</Visibility>"
                                             "</Row></L>")),
                   true);
    EXPECT_EQ(tasks[0].field, QStringLiteral("Seq"));
}

TEST(ListRows, CompactCellStacksVisibleFieldsAndStageLinesUnderAllJobs) {
    core::Rows rows = buildRows(Module::Quotes, doc(job(12, {}, QStringLiteral("<jobname>Boiler</jobname>"))), {});
    const Layout compact = {{QStringLiteral("Job Name - x"), QStringLiteral("TRUE"), 0},
                            {QStringLiteral("Company"), QStringLiteral("false"), 1},
                            {QStringLiteral("Job #"), QStringLiteral("True"), 2}};
    // Here TRUE counts as visible, although a grid column needs exactly True.
    EXPECT_EQ(compactText(rows[0], compact, false), QStringLiteral("Boiler\n12"));
    // With true two more lines follow, 0 and 0 for this job. compactLines() counts just the
    // visible fields, 2.
    EXPECT_EQ(compactText(rows[0], compact, true), QStringLiteral("Boiler\n12\n0\n0"));
    EXPECT_EQ(compactLines(compact), 2);
}

TEST(ListRows, AssignmentsTakeTheContactOfEitherAnswerAndCountsAndFolding) {
    const core::Rows server =
        buildRows(Module::Assignments,
                  doc(myres(QStringLiteral("<seq>4</seq><custcont>Ann</custcont><duration>2.567</duration>"))), {});
    EXPECT_EQ(server[0].value(u"Contact"), QStringLiteral("Ann"));
    // Cut after two decimals, not rounded: 2.567 would round to 2.57.
    EXPECT_EQ(server[0].value(u"Duration"), QStringLiteral("2.56"));
    EXPECT_EQ(server[0].value(field::key), QStringLiteral("4"));
    const core::Rows local =
        buildRows(Module::Assignments, doc(myres(QStringLiteral("<seq>5</seq><contact>Bo</contact>"))), {});
    EXPECT_EQ(local[0].value(u"Contact"), QStringLiteral("Bo"));

    EXPECT_EQ(countLabel(7), QStringLiteral("07"));
    EXPECT_EQ(countLabel(0), QStringLiteral("00"));
    EXPECT_EQ(countLabel(12), QStringLiteral("1-12/12"));
    // Runs are not simply folded to one space: a space with two line breaks gives one space, two
    // line breaks alone give two, a tab gives one.
    EXPECT_EQ(foldWhiteSpace(QStringLiteral("a \n\nb\n\nc\td")), QStringLiteral("a b  c d"));
}
