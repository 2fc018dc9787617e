/*
 * Checks how the server's answer is written into the local tables, and that a write which cannot
 * be finished leaves them as they were. Each test puts rows in place, runs a DownloadWriter over a
 * small XML answer and compares the tables afterwards. The failure tests take a text dump of the
 * watched tables before and after, so a difference in any of them shows up. Emptying after an
 * upload is tested together with the download that follows it, because waiting documents must
 * survive both.
 */
#include "dbLayer/fixture.h"
#include "sync/writer.h"

using namespace dbtest;
using synchro::DownloadWriter;
using synchro::WriteResult;

namespace {

// The tables compared before and after a write that must change nothing. A table missing from this
// list is not checked by those tests, so a new one that the answers here touch should be added.
const QStringList kWatched{
    QStringLiteral("ServCard"),      QStringLiteral("Time"),          QStringLiteral("Assignment"),
    QStringLiteral("SevChkList"),    QStringLiteral("Customer"),      QStringLiteral("Signature"),
    QStringLiteral("JobDocument"),   QStringLiteral("Payment"),       QStringLiteral("QuickTime"),
    QStringLiteral("QuestionGroup"), QStringLiteral("tblRefreshDate")};

// Wraps rows into a complete answer. The LastSync time at the end is what a successful download
// stores as the refresh date of 'Synchronize'.
QString answer(const QString& rows) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><NewDataSet>") + rows +
           QStringLiteral("<Sync><LastSync>2025-02-03T09:05:00</LastSync></Sync></NewDataSet>");
}

class Writer : public DbTest {
protected:
    // Makes a fresh writer for each call and runs it once. The flag withReference decides whether
    // the customers are replaced too; by default they stay.
    WriteResult download(const QString& text, bool withReference = false) {
        return DownloadWriter::download(db().connection(), text, withReference)->run();
    }
    // Rows that a download treats in different ways: the job and the ONLINE document are replaced,
    // the customer stays unless reference data comes along, and of the quick times just the one
    // for job -1 goes.
    void someLocalRows() {
        exec(QStringLiteral("insert into ServCard (ServCardID, JobName) values (1, 'old job')"));
        exec(QStringLiteral("insert into Customer (CustomerID, orgname) values ('C1', 'kept customer')"));
        exec(QStringLiteral("insert into QuickTime (ServCardID) values (5)"));
        exec(QStringLiteral("insert into QuickTime (ServCardID) values (-1)"));
        exec(QStringLiteral(
            "insert into JobDocument (seq, servcardid, linkdest, doctype) values (40, 1, 'a.pdf', 'ONLINE')"));
    }
};

} // namespace

TEST_F(Writer, ElementNamesAreMatchedToTheTablesRealColumns) {
    someLocalRows();
    // The element names differ in case from the table columns on purpose, and some of them
    // (Primary, group) are SQL keywords. The Unknown element has no table and must be passed over
    // without failing the write.
    const WriteResult result = download(answer(QStringLiteral(
        "<ServCard><SERVCARDID>9</SERVCARDID><Date>2025-02-03T10:00:00+10:00</Date><jobname>&lt;&lt;Pump&gt;&gt; "
        "&lt;b&gt; &amp; co</jobname></ServCard>"
        "<Time><seq>3</seq><date>2025-02-03T00:00:00+10:00</date><tscomment>a+b</tscomment></Time>"
        "<Assignment><Seq>4</Seq><Primary>true</Primary><Type>lead</Type></Assignment>"
        "<SevChkList><seq>6</seq><group>G1</group><chkresult>   </chkresult></SevChkList>"
        "<QuestionGroup><codeid>&lt;q&lt;</codeid></QuestionGroup>"
        "<Signature><id>4</id><type>ASSIGNMENT</type><bytestream>AAAA</bytestream></Signature>"
        "<Documents><seq>41</seq><servcardid>9</servcardid><linkdest>b.pdf</linkdest><doctype>x</doctype></Documents>"
        "<Unknown><anything>1</anything></Unknown>")));
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    // The offset +10:00 is cut off and the time is not converted, so 10:00 stays 10:00. Escaped
    // text is decoded once: &lt;b&gt; arrives as the characters <b>, not as an element.
    EXPECT_EQ(value(QStringLiteral("select ServCardID || '|' || date || '|' || JobName from ServCard")),
              QStringLiteral("9|2025-02-03T10:00:00|<<Pump>> <b> & co"));
    EXPECT_EQ(value(QStringLiteral("select Date || '|' || TScomment from Time")),
              QStringLiteral("2025-02-03T00:00:00|a+b"));
    EXPECT_EQ(value(QStringLiteral("select [primary] || [type] from Assignment")), QStringLiteral("truelead"));
    // The value made of three spaces must arrive as three spaces. A parser set to drop text that
    // is all white space would store nothing here.
    EXPECT_EQ(value(QStringLiteral("select '[' || [group] || ChkResult || ']' from SevChkList")),
              QStringLiteral("[G1   ]"));
    EXPECT_EQ(value(QStringLiteral("select codeid from QuestionGroup")), QStringLiteral("<q<"));
    EXPECT_EQ(value(QStringLiteral("select type from Signature where id = 4")), QStringLiteral("ASSIGNMENT"));
    // The Documents element is written to the JobDocument table, and the doctype 'x' sent with it
    // gives way to ONLINE. The earlier document 40 is no longer there.
    EXPECT_EQ(value(QStringLiteral("select group_concat(linkdest || doctype) from JobDocument")),
              QStringLiteral("b.pdfONLINE"));
    // Of the two quick times, the one for job 5 remains and the one for job -1 is removed.
    EXPECT_EQ(count(QStringLiteral("QuickTime")), 1) << "only the quick times of jobs made on the device go";
    EXPECT_EQ(value(QStringLiteral("select orgname from Customer")), QStringLiteral("kept customer"))
        << "without the reference data the customers stay";
    EXPECT_EQ(value(QStringLiteral("select RefreshDate from tblRefreshDate where TableName = 'Synchronize'")),
              QStringLiteral("2025-02-03T09:05:00"));
}

TEST_F(Writer, AnUnknownColumnRollsTheWholeWriteBack) {
    someLocalRows();
    const QString before = dump(kWatched);
    // An element whose name is close to a real column, or begins with one, must not be matched to
    // it: seq_x003B_... is not seq, and primary_ is not primary.
    for (const QString& row :
         {QStringLiteral("<ServCard><servcardid>2</servcardid><nosuch>1</nosuch></ServCard>"),
          QStringLiteral("<Time><seq>1</seq><seq_x003B_drop_x0020_table>1</seq_x003B_drop_x0020_table></Time>"),
          QStringLiteral("<Assignment><ServCardID>2</ServCardID><primary_>1</primary_></Assignment>")}) {
        // A good job comes first, so the failure happens after rows have been written and there is
        // something to roll back.
        const WriteResult result =
            download(answer(QStringLiteral("<ServCard><servcardid>8</servcardid></ServCard>") + row));
        EXPECT_EQ(result.kind, WriteResult::Kind::Failed);
        EXPECT_TRUE(result.message.contains(u"has no column named")) << result.message.toStdString();
        // The dump still holds the old job 1 and lacks job 8, so both the clearing and the first
        // insert were undone.
        EXPECT_EQ(dump(kWatched), before);
    }
}

TEST_F(Writer, AnAnswerThatIsEmptyCutOffNotXmlOrTheServersErrorChangesNothing) {
    someLocalRows();
    const QString before = dump(kWatched);
    struct Case {
        QString answer;
        WriteResult::Kind kind;
        QString message;
    };
    // The cut-off answer holds one complete job before the break, and that job must not be written
    // either. In the last case the XML is sound and has a job too, but its Error element makes the
    // whole answer a ServerError that passes on the server's own text.
    const QList<Case> cases{
        {QString(), WriteResult::Kind::Unreadable, {}},
        {QStringLiteral("  \n "), WriteResult::Kind::Unreadable, {}},
        {QStringLiteral("An error has occured"), WriteResult::Kind::Unreadable, {}},
        {QStringLiteral("<NewDataSet><ServCard><servcardid>8</servcardid></ServCard><Time><se"),
         WriteResult::Kind::Unreadable,
         {}},
        {answer(QStringLiteral(
             "<ServCard><servcardid>8</servcardid></ServCard><Error><ErrorMessage>Server busy</ErrorMessage></Error>")),
         WriteResult::Kind::ServerError, QStringLiteral("Server busy")},
    };
    for (const Case& c : cases) {
        const WriteResult result = download(c.answer);
        EXPECT_EQ(result.kind, c.kind) << c.answer.toStdString();
        // An empty message in a case means that the wording is not checked, just the kind.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(result.message, c.message);
        }
        EXPECT_EQ(dump(kWatched), before) << c.answer.toStdString();
    }
}

TEST_F(Writer, WithTheReferenceDataCustomersAreReplacedAndARepeatedKeyIsSkipped) {
    someLocalRows();
    const WriteResult result =
        download(answer(QStringLiteral("<Customer><customerid>C2</customerid><orgname>first</orgname></Customer>"
                                       "<Customer><customerid>C2</customerid><orgname>second</orgname></Customer>")),
                 true);
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    // Customer C1 is gone because the reference data replaces the whole table. Of the two rows for
    // C2 the first is kept, and the repeated key does not fail the write.
    EXPECT_EQ(value(QStringLiteral("select group_concat(CustomerID || orgname) from Customer")),
              QStringLiteral("C2first"));
}

TEST_F(Writer, ChangesNotYetUploadedAreNeverDownloadedOver) {
    // One change for each way in which a row can be waiting: a userAction, the changed flag of a
    // signature, or simply being there, as with a payment, which carries no mark.
    const QStringList changed{
        QStringLiteral("insert into ServCard (ServCardID, userAction) values (1, 'update')"),
        QStringLiteral("insert into Time (Seq, userAction) values (-1, 'add')"),
        QStringLiteral("insert into Payment (servcardid, amount) values (1, 20)"),
        QStringLiteral("insert into Signature (id, type, changed) values (1, 'SERVCARD', 1)"),
        QStringLiteral("insert into Customer (CustomerID, userAction) values ('C9', 'update')"),
    };
    for (const QString& change : changed) {
        exec(change);
        const QString before = dump(kWatched);
        // The answer contains nothing but a job, yet a waiting change in any of the five tables
        // stops it. The check covers the whole download, not just the tables that it would write.
        const WriteResult result = download(answer(QStringLiteral("<ServCard><servcardid>8</servcardid></ServCard>")));
        EXPECT_EQ(result.kind, WriteResult::Kind::Failed) << change.toStdString();
        EXPECT_EQ(dump(kWatched), before) << change.toStdString();
        // Each change is removed again so that the next round can fail for its own change alone.
        for (const QString& table : {QStringLiteral("ServCard"), QStringLiteral("Time"), QStringLiteral("Payment"),
                                     QStringLiteral("Signature"), QStringLiteral("Customer")})
            exec(QStringLiteral("delete from ") + table);
    }
}

TEST_F(Writer, WaitingDocumentsOutliveEmptyingAndDownloads) {
    exec(QStringLiteral("insert into ServCard (ServCardID, userAction) values (-1, 'add')"));
    exec(QStringLiteral("insert into Customer (CustomerID, userAction) values ('C1', 'update')"));
    exec(QStringLiteral("insert into Payment (servcardid, amount) values (-1, 20)"));
    // Of these four documents only -2 must survive: -1 is named as sent in the call below, -3 has
    // an empty synced value, and 50 came from the server.
    exec(QStringLiteral(
        "insert into JobDocument (seq, servcardid, linkdest, doctype, userAction, synced) values "
        "(-1, -1, 'one.jpg', 'OFFLINE', 'add', 'false'), (-2, -1, 'two.jpg', 'OFFLINE', 'add', 'false'), "
        "(-3, -1, 'odd.jpg', 'OFFLINE', 'add', ''), (50, 7, 'old.pdf', 'ONLINE', null, null)"));
    const WriteResult emptied = DownloadWriter::emptying(db().connection(), -1)->run();
    ASSERT_TRUE(emptied.ok()) << emptied.message.toStdString();
    EXPECT_EQ(value(QStringLiteral("select group_concat(seq) from JobDocument")), QStringLiteral("-2"))
        << "the document that went up with the rows and the ones that were not waiting are gone";
    EXPECT_EQ(count(QStringLiteral("ServCard")) + count(QStringLiteral("Payment")), 0);
    // The customer row is kept and just its mark is cleared, which the '-' in place of userAction
    // shows. Jobs and payments are deleted instead.
    EXPECT_EQ(value(QStringLiteral("select CustomerID || ifnull(userAction, '-') from Customer")),
              QStringLiteral("C1-"));
    // The job table is empty, so counting from it alone would give -1 again. Document -2 still
    // names job -1, so the next free number is -2; otherwise the photo would end up on a different
    // job.
    EXPECT_EQ(db().getNextID(u"servcard"), -2) << "a new job must not take the id that the waiting document names";

    // The first document sent has the same seq as the waiting one, and the local row wins. The
    // second has no linkdest, which ifnull turns into an empty text, giving '60ONLINE' below.
    const WriteResult downloaded = download(answer(QStringLiteral(
        "<Documents><seq>-2</seq><linkdest>server.jpg</linkdest></Documents><Documents><seq>60</seq></Documents>")));
    ASSERT_TRUE(downloaded.ok()) << downloaded.message.toStdString();
    EXPECT_EQ(
        value(QStringLiteral("select group_concat(seq || ifnull(linkdest, '') || doctype, ' ') from JobDocument")),
        QStringLiteral("-2two.jpgOFFLINE 60ONLINE"))
        << "the waiting document stays as it was";
}

TEST_F(Writer, EachStatementFailingInTurnLeavesTheDatabaseAsItWas) {
    // The first function prepares the rows, the second does the write that is made to fail, and
    // the list names the tables to compare. The answer touches several tables, with the reference
    // data included, so that there are many statements to interrupt.
    expectAllOrNothing([this] { someLocalRows(); },
                       [this] {
                           const WriteResult result =
                               download(answer(QStringLiteral(
                                            "<ServCard><servcardid>9</servcardid></ServCard><Time><seq>3</seq></Time>"
                                            "<Customer><customerid>C2</customerid></Customer>"
                                            "<Documents><seq>41</seq></Documents>")),
                                        true);
                           // The helper works with a database status, so the writer's result is
                           // translated and its message kept.
                           return result.ok() ? db::Status::done() : db::Status::failed(result.message);
                       },
                       kWatched);
    EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
}

TEST_F(Writer, QuestionsAndOrderDetailsTakeEveryColumnTheServerSends) {
    // The second question leaves out Descrip, Required and ResultGrp, so columns taken from the
    // first row must not be demanded of the next.
    const QString rows = answer(QStringLiteral(
        "<Questions><seq>1</seq><ChkListID>BOILSVC</ChkListID><Descrip>Flue &amp; terminal clear</Descrip>"
        "<Required>true</Required><ResultGrp>PASSFAIL</ResultGrp><sortseq>1</sortseq></Questions>"
        "<Questions><seq>2</seq><chklistid>ACSVC</chklistid><sortseq>4</sortseq></Questions>"
        "<Ordet><orderno>PO10405</orderno><orseq>1</orseq><productid>P100</productid><descrip>Pump</descrip>"
        "<qty>2.0</qty><supplier>SUP02</supplier><servcardid>10405</servcardid></Ordet>"));
    // The second time the columns are there already.
    for (int round = 0; round < 2; ++round) {
        // Names the round in a failure message, as both rounds run the same checks.
        SCOPED_TRACE(round);
        const WriteResult result = download(rows);
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        // The fields that were not sent are null and show as '-'. The result is the same in both
        // rounds, so a second download replaces the rows and does not add to them.
        EXPECT_EQ(value(QStringLiteral("select group_concat(seq || '|' || ChkListID || '|' || ifnull(Descrip, '-') || "
                                       "'|' || ifnull(Required, '-') || '|' || ifnull(ResultGrp, '-') || '|' || "
                                       "sortseq, ' ') from Questions")),
                  QStringLiteral("1|BOILSVC|Flue & terminal clear|true|PASSFAIL|1 2|ACSVC|-|-|-|4"));
        // The parts are joined without separators: PO10405, 1, P100, Pump, 2.0, SUP02, 10405 and
        // '-' for the seq that was not sent. The quantity keeps its '.0' as it came.
        EXPECT_EQ(value(QStringLiteral("select orderno || orseq || productid || descrip || qty || supplier || "
                                       "servcardid || ifnull(seq, '-') from Ordet")),
                  QStringLiteral("PO104051P100Pump2.0SUP0210405-"));
    }
    // After two rounds each column is there once, under the spelling and type listed here.
    EXPECT_EQ(value(QStringLiteral("select group_concat(name || ' ' || type) from pragma_table_info('Questions')")),
              QStringLiteral("seq INTEGER,ChkListID TEXT,Descrip TEXT,Required TEXT,ResultGrp TEXT,sortseq TEXT"));
}

TEST_F(Writer, AColumnAddedForTheServerGoesBackWithAFailedWriteAndOnlyPlainNamesAreAdded) {
    someLocalRows();
    // The dump is taken of kWatched, which does not include Questions or Ordet, so the column
    // lists of these two tables are compared separately. A column left behind by a failed write
    // would show here even with no rows in the table.
    const auto columns = [this] {
        return value(QStringLiteral("select (select group_concat(name) from pragma_table_info('Questions')) || ' ' || "
                                    "(select group_concat(name) from pragma_table_info('Ordet'))"));
    };
    const QString before = columns() + dump(kWatched);
    struct Case {
        QString rows;
        QString reason;
    };
    // The first case writes a question before it fails on the job, so anything added to Questions
    // on the way has to go back. The next three names contain a dot, a hyphen and a letter outside
    // ASCII, and each is refused. CheckList gets the plain 'no column' message although 'extra' is
    // a simple name, because columns are not added to that table.
    const QList<Case> cases{
        {QStringLiteral("<Questions><seq>1</seq><ChkListID>A</ChkListID></Questions>"
                        "<ServCard><servcardid>2</servcardid><nosuch>1</nosuch></ServCard>"),
         QStringLiteral("table ServCard has no column named nosuch")},
        {QStringLiteral("<Ordet><orderno>1</orderno><order.no>1</order.no></Ordet>"),
         QStringLiteral("table Ordet cannot take a column named order.no")},
        {QStringLiteral("<Questions><seq>1</seq><_x0022_-a>1</_x0022_-a></Questions>"),
         QStringLiteral("table Questions cannot take a column named _x0022_-a")},
        {QStringLiteral("<Questions><seq>1</seq><Ünder>1</Ünder></Questions>"),
         QStringLiteral("table Questions cannot take a column named Ünder")},
        {QStringLiteral("<CheckList><seq>1</seq><ChkListID>A</ChkListID><extra>1</extra></CheckList>"),
         QStringLiteral("table CheckList has no column named extra")},
    };
    for (const Case& c : cases) {
        const WriteResult result = download(answer(c.rows));
        EXPECT_EQ(result.kind, WriteResult::Kind::Failed) << c.rows.toStdString();
        // The whole message is compared, as its wording tells a column that is merely missing from
        // a name that may not be added.
        EXPECT_EQ(result.message, c.reason);
        EXPECT_EQ(columns() + dump(kWatched), before) << c.rows.toStdString();
    }
}
