/*
 * Tests a record's signature page against the device's database: the page is loaded for a record,
 * drawn on and named through real mouse and key events, and saved. What was stored is then read
 * straight from the database, not back through the page. The fixture holds the database, the store
 * and the message box that the pages share, while a test makes its own pages.
 */
#include "core/clock.h"
#include "frame/boxes.h"
#include "signatures/loggedin.h"
#include "signatures/recordsignaturepage.h"
#include "signatures/signaturepad.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using signatures::RecordSignaturePage;

namespace {

// A record's signature page over the device's database, in a window with the message box.
struct RecordPage : ::testing::Test {
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7))};
    // Members are made in the order they stand: the database needs the clock, and the store below
    // takes the database's pointer, so neither may move above what it uses. The pointer is null
    // when the template could not be copied, hence the check that opens each test.
    testsupport::LocalDb local{clock};
    QNetworkAccessManager network;
    remote::Session session{network};
    signatures::SignatureStore store{false, &session, local.db.get()};
    QWidget window;
    frame::ConfirmBox message{&window, QStringLiteral("confirm_main_message"), QStringLiteral("body"),
                              QStringLiteral("ok"), frame::ConfirmBox::Buttons::OkOnly};

    // The window is the parent but the test holds the pointer. The page goes at the end of the
    // test body, before the fixture's window, so it is not deleted twice.
    std::unique_ptr<RecordSignaturePage> page(const char* type, bool keepStrokes = false) {
        auto p = std::make_unique<RecordSignaturePage>(
            &window, store,
            RecordSignaturePage::Options{QString::fromLatin1(type), QStringLiteral("page"), keepStrokes});
        p->message = &message;
        p->resize(400, 260);
        p->show();
        return p;
    }
    // The move matters: a press and release on one spot leave no stroke, and the page would have
    // nothing to save.
    void draw(RecordSignaturePage& p) {
        QTest::mousePress(p.panel()->pad(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(p.panel()->pad(), QPoint(120, 60));
        QTest::mouseRelease(p.panel()->pad(), Qt::LeftButton, {}, QPoint(120, 60));
    }
    core::Rows stored(qint64 key, const char* type) {
        return local.db->signatures().loadSignature(key, QString::fromLatin1(type));
    }
};

TEST_F(RecordPage, ASignatureIsStoredUnderItsRecordAndShownAgain) {
    ASSERT_TRUE(local.db);
    auto p = page("EQUIPMENT");
    p->load(12, false);
    EXPECT_TRUE(p->panel()->nameField()->text().isEmpty());
    p->save(12); // nothing drawn: nothing stored
    EXPECT_TRUE(stored(12, "EQUIPMENT").isEmpty());

    draw(*p);
    p->save(12);
    // A drawing without a name is refused with a message, and the page stays changed, so the same
    // drawing can be saved once the name is typed.
    EXPECT_EQ(message.text(), signatures::nameMissingText);
    EXPECT_TRUE(stored(12, "EQUIPMENT").isEmpty());
    EXPECT_TRUE(p->changed());

    QTest::keyClicks(p->panel()->nameField(), QStringLiteral("Ann"));
    p->save(12);
    ASSERT_EQ(stored(12, "EQUIPMENT").size(), 1);
    EXPECT_FALSE(p->changed());

    // Another record's page starts empty; the first one's opens with its signature and signer.
    p->load(13, false);
    EXPECT_TRUE(p->panel()->nameField()->text().isEmpty());
    EXPECT_FALSE(p->panel()->pad()->showsPicture());
    p->load(12, false);
    EXPECT_EQ(p->panel()->nameField()->text(), QStringLiteral("Ann"));
    EXPECT_TRUE(p->panel()->pad()->showsPicture());
}

TEST_F(RecordPage, DuringAnAddOnlyATimeEntryKeepsItsStrokes) {
    ASSERT_TRUE(local.db);
    ASSERT_TRUE(
        local.db->signatures().saveSignature(5, QStringLiteral("TIME"), QStringLiteral("x"), QStringLiteral("Old")));
    for (const bool time : {true, false}) {
        SCOPED_TRACE(time);
        auto p = page(time ? "TIME" : "ASSIGNMENT", time);
        p->load(5, false);
        draw(*p);
        QTest::keyClicks(p->panel()->nameField(), QStringLiteral("New"));
        // Key 0 with true starts an add. The name and the stored picture go in both rounds; the
        // strokes just drawn stay only where the page was made with keepStrokes.
        p->load(0, true);
        EXPECT_TRUE(p->panel()->nameField()->text().isEmpty());
        EXPECT_FALSE(p->panel()->pad()->showsPicture());
        EXPECT_EQ(p->panel()->pad()->hasStrokes(), time);
    }
    // The drawing of an add is stored under the record once it was made.
    auto p = page("TIME", true);
    p->load(0, true);
    draw(*p);
    QTest::keyClicks(p->panel()->nameField(), QStringLiteral("Tess"));
    // The page was loaded with key 0, yet the row is expected under -3: the key given to save
    // decides the record, not the one loaded.
    p->save(-3);
    EXPECT_EQ(stored(-3, "TIME").value(0).value(u"signedby"), QStringLiteral("Tess"));
}

} // namespace
