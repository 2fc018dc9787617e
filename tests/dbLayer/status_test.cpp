#include "fixture.h"

using namespace dbtest;
using records::JobId;
using records::JobKey;
using records::StageSeq;
using records::VarSeq;

class StatusChange : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        for (const qint64 id : {qint64(120), qint64(-3)})
            put(QStringLiteral("ServCard"), {{QStringLiteral("ServCardID"), id},
                                             {QStringLiteral("StatusCode"), "NEW"},
                                             {QStringLiteral("Accepted"), "false"}});
        put(QStringLiteral("Stages"),
            {{QStringLiteral("StageSeq"), 4}, {QStringLiteral("ServCardID"), 120}, {QStringLiteral("Status"), "NEW"}});
        put(QStringLiteral("Variatio"),
            {{QStringLiteral("VarSeq"), 7}, {QStringLiteral("ServCardID"), 120}, {QStringLiteral("Status"), "NEW"}});
        rules.openStatus = QStringLiteral("OPEN");
        rules.rejectedStatus = QStringLiteral("REJ");
        rules.completedStatus = QStringLiteral("DONE");
        rules.setCommTimeToAccepted = true;
        rules.setCompletionDate = true;
    }
    core::Row row(const char* table, const char* key, qint64 id) {
        return db()
            .getData(QStringLiteral("select * from %1 where %2 = ?").arg(QLatin1String(table), QLatin1String(key)),
                     {id})
            .value(0);
    }
    dbLayer::StatusRules rules;
};

TEST_F(StatusChange, AcceptingAJob) {
    ASSERT_TRUE(db().jobStatus().AcceptJob({JobId{120}, {}, {}}, u"2024-3-5T9:7:2"_qs, rules).ok());
    const core::Row job = row("ServCard", "ServCardID", 120);
    EXPECT_EQ(job.value(u"statuscode"), QStringLiteral("OPEN"));
    EXPECT_EQ(job.value(u"accepted"), QStringLiteral("true"));
    EXPECT_EQ(job.value(u"commenced"), QStringLiteral("1"));
    EXPECT_EQ(job.value(u"commtime"), QStringLiteral("2024-3-5T9:7:2"));
    EXPECT_EQ(job.value(u"useraction"), QStringLiteral("update"));

    ASSERT_TRUE(db().jobStatus().AcceptJob({JobId{-3}, {}, {}}, u"2024-3-5T9:7:2"_qs, rules).ok());
    EXPECT_EQ(row("ServCard", "ServCardID", -3).value(u"useraction"), QStringLiteral("add"));
}

TEST_F(StatusChange, AcceptingAVariationMarksTheJobCommencedOnly) {
    ASSERT_TRUE(db().jobStatus().AcceptJob({JobId{120}, StageSeq{4}, VarSeq{7}}, u"2024-3-5T9:7:2"_qs, rules).ok());
    const core::Row variation = row("Variatio", "VarSeq", 7);
    EXPECT_EQ(variation.value(u"status"), QStringLiteral("OPEN"));
    EXPECT_EQ(variation.value(u"accepted"), QStringLiteral("true"));
    EXPECT_EQ(variation.value(u"commenced"), QStringLiteral("2024-3-5T9:7:2"));
    EXPECT_EQ(variation.value(u"useraction"), QStringLiteral("update"));
    const core::Row job = row("ServCard", "ServCardID", 120);
    EXPECT_EQ(job.value(u"commenced"), QStringLiteral("1"));
    EXPECT_EQ(job.value(u"accepted") + job.value(u"statuscode") + job.value(u"useraction"), QStringLiteral("falseNEW"));
    EXPECT_EQ(row("Stages", "StageSeq", 4).value(u"status"), QStringLiteral("NEW"));
}

TEST_F(StatusChange, EmptyStatusWords) {
    rules.openStatus.clear();
    rules.rejectedStatus.clear();
    ASSERT_TRUE(db().jobStatus().AcceptJob({JobId{120}, StageSeq{4}, {}}, {}, rules).ok());
    EXPECT_EQ(row("Stages", "StageSeq", 4).value(u"status"), QStringLiteral("NEW"));
    ASSERT_TRUE(db().jobStatus().RejectJob({JobId{120}, StageSeq{4}, {}}, rules).ok());
    EXPECT_EQ(row("Stages", "StageSeq", 4).value(u"status"), QString()) << "rejecting writes the word, even empty";
    EXPECT_EQ(row("Stages", "StageSeq", 4).value(u"accepted"), QStringLiteral("true"));
}

TEST_F(StatusChange, CompletingAStageLeavesTheJob) {
    ASSERT_TRUE(db().jobStatus().completeJob({JobId{120}, StageSeq{4}, {}}, u"2024-3-5T09:07:02"_qs, rules).ok());
    const core::Row stage = row("Stages", "StageSeq", 4);
    EXPECT_EQ(stage.value(u"status") + u'|' + stage.value(u"compdate"), QStringLiteral("DONE|2024-3-5T09:07:02"));
    EXPECT_EQ(row("ServCard", "ServCardID", 120).value(u"statuscode"), QStringLiteral("NEW"));
    rules.setCompletionDate = false;
    ASSERT_TRUE(db().jobStatus().completeJob({JobId{120}, {}, {}}, u"2024-3-5T09:07:02"_qs, rules).ok());
    EXPECT_EQ(row("ServCard", "ServCardID", 120).value(u"datecomp"), QString());
}

TEST_F(StatusChange, AcceptingIsAllOrNothing) {
    expectAllOrNothing(
        [] {},
        [&] {
            return db().jobStatus().AcceptJob({JobId{120}, StageSeq{4}, {}}, u"2024-3-5T9:7:2"_qs, rules);
        },
        {QStringLiteral("ServCard"), QStringLiteral("Stages")});
}

class Stores : public DbTest {};

TEST_F(Stores, ASignatureIsStoredOncePerRecordAndTypeAndAlwaysUploaded) {
    put(QStringLiteral("Signature"), {{QStringLiteral("id"), 120},
                                      {QStringLiteral("type"), "SERVCARDE"},
                                      {QStringLiteral("bytestream"), "downloaded"}});
    ASSERT_TRUE(db().signatures().saveSignature(120, u"SERVCARD"_qs, u"first"_qs, u"Pat O'Neil"_qs).ok());
    ASSERT_TRUE(db().signatures().saveSignature(120, u"SERVCARD"_qs, u"second"_qs, u"Pat"_qs).ok());
    ASSERT_TRUE(db().signatures().saveSignature(120, u"SERVCARDE"_qs, u"signed again"_qs, u"Sam"_qs).ok());
    EXPECT_EQ(count(QStringLiteral("Signature")), 2);
    const core::Rows both = db().signatures().loadSignature(120, u"SERVCARD"_qs, u"SERVCARDE"_qs);
    ASSERT_EQ(both.size(), 2);
    const core::Rows one = db().signatures().loadSignature(120, u"SERVCARD"_qs);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].value(u"signature"), QStringLiteral("second"));
    EXPECT_EQ(one[0].value(u"signedby"), QStringLiteral("Pat"));
    EXPECT_EQ(value(QStringLiteral("select date from Signature where type = 'SERVCARD'")),
              QStringLiteral("2024/03/05T09:07:00+10:00"));
    EXPECT_EQ(count(QStringLiteral("Signature"), QStringLiteral("changed = 1")), 2)
        << "the downloaded signature signed again is uploaded too";
    EXPECT_TRUE(db().signatures().loadSignature(121, u"SERVCARD"_qs).isEmpty());
}

TEST_F(Stores, DocumentsAreListedReplacedDescribedAndReadBySeq) {
    put(QStringLiteral("JobDocument"), {{QStringLiteral("seq"), 55},
                                        {QStringLiteral("servcardid"), 120},
                                        {QStringLiteral("linkdest"), "photo.jpg"},
                                        {QStringLiteral("synced"), "true"},
                                        {QStringLiteral("doctype"), "ONLINE"},
                                        {QStringLiteral("bytestream"), "server"}});
    records::JobDocument doc;
    doc.seq = db().getNextID(u"jobdocument");
    doc.job = JobId{120};
    doc.content = QStringLiteral("QUJD");
    doc.fileName = QStringLiteral("photo.jpg");
    doc.size = QStringLiteral("3");
    ASSERT_TRUE(db().documents().insertDocument(doc).ok());
    const core::Rows listed = db().documents().DocListing(JobId{120});
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[1].value(u"linkdest_fname"), QStringLiteral("photo.jpg"));
    EXPECT_EQ(value(QStringLiteral("select synced || userAction || hasChanged from JobDocument where seq = -1")),
              QStringLiteral("falseaddtrue"));
    EXPECT_EQ(db().documents().downloadDocument(-1), QStringLiteral("QUJD")) << "same name, told apart by seq";
    EXPECT_EQ(db().documents().downloadDocument(55), QStringLiteral("server"));
    EXPECT_EQ(db().documents().downloadDocument(99), QString());

    ASSERT_TRUE(db().documents().QOR_Insert_Query_doc(u"TkVX"_qs, u"new.jpg"_qs, u"3"_qs, 55).ok());
    const core::Row replaced = db().getData(QStringLiteral("select * from JobDocument where seq = 55")).value(0);
    EXPECT_EQ(replaced.value(u"useraction"), QStringLiteral("update"));
    EXPECT_EQ(replaced.value(u"doctype"), QStringLiteral("OFFLINE"));
    EXPECT_EQ(replaced.value(u"haschanged"), QStringLiteral("true"));
    EXPECT_EQ(replaced.value(u"linkdest") + replaced.value(u"filename"), QStringLiteral("new.jpgnew.jpg"));
    EXPECT_EQ(replaced.value(u"synced"), QStringLiteral("false")) << "a replaced document is uploaded again";

    exec(QStringLiteral("update JobDocument set synced = 'true'"));
    ASSERT_TRUE(db().documents().QOR_Insert_Query_linkdesc(u"Front <door>"_qs, -1).ok());
    EXPECT_EQ(value(QStringLiteral("select linkdesc || userAction || synced from JobDocument where seq = -1")),
              QStringLiteral("Front <door>addfalse"));
}

TEST_F(Stores, CannedPhrases) {
    put(QStringLiteral("Scripts"), {{QStringLiteral("script"), "Fixed"}, {QStringLiteral("scriptmemo"), "All done."}});
    const core::Rows phrases = db().captions().ScriptsList();
    ASSERT_EQ(phrases.size(), 1);
    EXPECT_EQ(phrases[0].value(u"scriptmemo"), QStringLiteral("All done."));
}
