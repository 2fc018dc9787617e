/*
 * Tests signatures from the pad up: the pad turns mouse strokes into a picture held as text, the
 * panel adds the signer's name, a key and a changed mark, and the store saves and loads them by
 * key. Offline the store works on the local database, online through a logged in session with a
 * demo server. Results come back through callbacks, which the online tests have to wait for. The
 * server's scripted failures show what a refused save leaves behind.
 */
#include "core/clock.h"
#include "signatures/loggedin.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "signatures/signaturestore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <tuple>

using signatures::SignatureKey;
using signatures::SignaturePad;
using signatures::SignatureStore;

namespace {

// 0 is black and 255 white. The tests ask for below 90 or above 240 rather than exact values,
// because JPEG does not keep pixels exactly.
int grey(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y));
}

// Presses at the first point, moves through the rest and releases at the last. The list must not
// be empty, as first() and last() need an element.
void stroke(QWidget* pad, const QList<QPoint>& points) {
    QTest::mousePress(pad, Qt::LeftButton, {}, points.first());
    for (const QPoint& p : points.mid(1))
        QTest::mouseMove(pad, p);
    QTest::mouseRelease(pad, Qt::LeftButton, {}, points.last());
}

struct PadTest : ::testing::Test {
    PadTest() {
        pad.resize(300, 150);
        pad.show();
    }
    SignaturePad pad;
};

} // namespace

TEST_F(PadTest, JpegIsDarkStrokesOnWhiteWhereDrawnAtThePadsSize) {
    stroke(&pad, {{20, 40}, {80, 40}, {150, 42}, {260, 44}});
    const QImage stored = SignaturePad::pictureFromText(pad.imageText());
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), QSize(300, 150));
    EXPECT_LT(grey(stored, 80, 40), 90) << "the stroke is dark";
    // Not a point of the stroke but one on its last line: from (150, 42) to (260, 44) the height
    // at x 200 is about 42.9, so the points must be joined.
    EXPECT_LT(grey(stored, 200, 43), 90);
    EXPECT_GT(grey(stored, 150, 110), 240) << "away from the stroke the pad is white";
    EXPECT_GT(grey(stored, 5, 5), 240);

    // The stored picture shows beneath new strokes, and the pad's size at the save decides the picture's.
    pad.clear();
    pad.setPicture(stored);
    pad.resize(260, 130);
    stroke(&pad, {{20, 100}, {180, 100}});
    const QImage again = SignaturePad::pictureFromText(pad.imageText());
    EXPECT_EQ(again.size(), QSize(260, 130));
    // The old line is looked for at its old place although the pad is now 260 by 130; scaled along
    // by 260/300, its middle would have moved from y 40 to about 35.
    EXPECT_LT(grey(again, 80, 40), 90) << "the old signature";
    EXPECT_LT(grey(again, 100, 100), 90) << "the new stroke";
    EXPECT_GT(grey(again, 100, 20), 240);
}

TEST_F(PadTest, StrokeEndsInTheBorderAndAPressAloneDrawsNothing) {
    QSignalSpy pressed(&pad, &SignaturePad::pressed);
    QTest::mousePress(&pad, Qt::LeftButton, {}, {100, 60});
    QTest::mouseRelease(&pad, Qt::LeftButton, {}, {100, 60});
    // The press is signalled even though it leaves nothing to draw.
    EXPECT_EQ(pressed.count(), 1);
    EXPECT_FALSE(pad.hasStrokes());
    const QImage blank = SignaturePad::pictureFromText(pad.imageText());
    EXPECT_GT(grey(blank, 100, 60), 240);

    // Exactly 3 pixels from the top still draws on; 2 pixels ends the stroke, whatever follows.
    stroke(&pad, {{100, 60}, {100, 3}, {120, 60}, {140, 2}, {200, 100}, {220, 100}});
    // The press alone from above is still in the list, hence two entries, though hasStrokes did
    // not count it. The second entry ends with the point at y 2 that closed it; (200, 100) and
    // (220, 100) are not in it.
    ASSERT_EQ(pad.strokes().size(), 2);
    EXPECT_EQ(pad.strokes().last(), (QPolygonF{{100, 60}, {100, 3}, {120, 60}, {140, 2}}));
    const QImage drawn = pad.image();
    // (210, 100) lies between the two points that came after the border, so it would be dark had
    // they been drawn.
    EXPECT_GT(grey(drawn, 210, 100), 240) << "nothing after the border";
}

TEST(SignaturePanel, PressAndNameMarkTheirOwnPanelOnly) {
    signatures::SignaturePanel first(nullptr, {QStringLiteral("first")});
    signatures::SignaturePanel second(nullptr, {QStringLiteral("second")});
    first.resize(400, 300);
    first.show();
    // The two keys share the number 7 and differ in type only, so a mark kept by number alone
    // would show up on the second panel.
    first.setKey({QStringLiteral("ASSIGNMENT"), 7});
    second.setKey({QStringLiteral("TIME"), 7});
    QSignalSpy edited(&first, &signatures::SignaturePanel::edited);
    stroke(first.pad(), {{30, 30}, {90, 60}});
    EXPECT_TRUE(first.changed());
    EXPECT_FALSE(second.changed());
    EXPECT_TRUE(second.pad()->strokes().isEmpty());
    EXPECT_EQ(edited.count(), 1);

    // Clear on a record page keeps the name and the mark, so the cleared pad is stored at the next save.
    QTest::keyClicks(first.nameField(), QStringLiteral("Lee Barr"));
    QTest::mouseClick(first.clearButton(), Qt::LeftButton);
    EXPECT_FALSE(first.pad()->hasStrokes());
    EXPECT_EQ(first.signer(), QStringLiteral("Lee Barr"));
    EXPECT_TRUE(first.changed());

    // Loading shows the stored one without counting as a change.
    first.showStored({QStringLiteral("Ann Cole"), {}});
    // The panel was marked as changed until here, so showing a stored signature also takes an
    // earlier mark away.
    EXPECT_FALSE(first.changed());
    EXPECT_EQ(first.nameField()->text(), QStringLiteral("Ann Cole"));
}

TEST(SignatureStoreOffline, EmptyNameStoresNothingAndASecondSaveReplacesTheFirst) {
    core::ManualClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 45)));
    testsupport::LocalDb local(clock);
    ASSERT_TRUE(local.db);
    // Offline the store gets by without a session. Its callbacks run before save and load return,
    // so the checks follow at once without waiting.
    SignatureStore store(false, nullptr, local.db.get());
    QObject owner;
    const SignatureKey key{QStringLiteral("CHECKLIST"), -4};
    std::optional<core::Verdict> verdict;
    // Two spaces count as no name. The refusal comes as a verdict with a message, and the table
    // stays empty.
    store.save(key, QStringLiteral("AAAA"), QStringLiteral("  "), &owner, [&](const core::Verdict& v) { verdict = v; });
    ASSERT_TRUE(verdict);
    EXPECT_FALSE(verdict->ok);
    EXPECT_EQ(verdict->message, signatures::nameMissingText);
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from Signature")), QStringLiteral("0"));

    for (const char* picture : {"AAAA", "BBBB"}) {
        // Cleared in each round, so that the first save's verdict cannot pass for the second's.
        verdict.reset();
        store.save(key, QString::fromLatin1(picture), QStringLiteral("Ann Cole"), &owner,
                   [&](const core::Verdict& v) { verdict = v; });
        ASSERT_TRUE(verdict && verdict->ok) << picture;
    }
    // Two saves under one key leave one row, and the load below finds the later picture, BBBB. The
    // store takes the text as it is; it need not be a real picture.
    EXPECT_EQ(local.db->getData1(QStringLiteral("select count(*) from Signature")), QStringLiteral("1"));
    std::optional<signatures::StoredSignature> loaded;
    store.load(key, &owner, [&](const signatures::StoredSignature& s) { loaded = s; });
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->imageText, QStringLiteral("BBBB"));
    EXPECT_EQ(loaded->signedBy, QStringLiteral("Ann Cole"));
}

TEST(SignatureStoreOnline, RoundTripAndFailuresSayTheServerCannotBeReached) {
    testsupport::LoggedIn online;
    ASSERT_TRUE(online.logIn()) << online.server.log().toStdString();
    SignatureStore store(true, &online.session, nullptr);
    QObject owner;
    SignaturePad pad;
    pad.resize(240, 120);
    stroke(&pad, {{20, 20}, {200, 100}});
    const QString picture = pad.imageText();
    const SignatureKey key{QStringLiteral("CHECKLIST"), 12};

    // Saves the same picture under the given name and waits up to 10 seconds for the verdict.
    // ASSERT cannot be used in a lambda that returns a value, so a missing answer becomes a failed
    // verdict with a text of its own.
    auto save = [&](const QString& name) {
        std::optional<core::Verdict> verdict;
        store.save(key, picture, name, &owner, [&](const core::Verdict& v) { verdict = v; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return verdict.has_value(); }, 10000));
        return verdict.value_or(core::Verdict{false, QStringLiteral("no answer")});
    };
    // The quote, the ampersand and the angle brackets have a meaning in SQL or XML; the load below
    // must return the name just as it was given.
    const core::Verdict saved = save(QStringLiteral("O'Neil & Sons <site>"));
    EXPECT_TRUE(saved.ok) << saved.message.toStdString();
    const auto sent = online.server.calls(QStringLiteral("QOR_SIGNATURE"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value(QStringLiteral("nKey")), QStringLiteral("12"));
    EXPECT_EQ(sent[0].value(QStringLiteral("cType")), QStringLiteral("CHECKLIST"));

    std::optional<signatures::StoredSignature> loaded;
    store.load(key, &owner, [&](const signatures::StoredSignature& s) { loaded = s; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.has_value(); }, 10000));
    EXPECT_EQ(loaded->signedBy, QStringLiteral("O'Neil & Sons <site>"));
    // The text must come back character for character, so the picture may not be encoded anew on
    // the way.
    EXPECT_EQ(loaded->imageText, picture);

    testsupport::DemoBehaviour lost;
    lost.drop = testsupport::DemoBehaviour::Drop::Before;
    testsupport::DemoBehaviour loggedOut;
    loggedOut.loseLogin = true;
    // A lost login is the session's to tell, once: the store's refusal then says nothing of its own.
    for (const auto& [behaviour, message, losses] :
         {std::tuple{lost, remote::unableToConnectText, 0}, std::tuple{loggedOut, QString(), 1}}) {
        // The reset also empties the server's list of calls, so the count of 1 at the end of each
        // round is that round's own save.
        ASSERT_TRUE(online.server.reset());
        ASSERT_TRUE(online.server.script(QStringLiteral("QOR_SIGNATURE"), behaviour));
        // Made anew in each round, so a lost login is counted for the round it belongs to: none
        // when the connection drops, one when the login is gone.
        QSignalSpy loginLost(&online.session, &remote::Session::serverLoginLost);
        const core::Verdict failed = save(QStringLiteral("Ann Cole"));
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.message, message);
        EXPECT_EQ(loginLost.size(), losses);
        EXPECT_EQ(online.server.calls(QStringLiteral("QOR_SIGNATURE")).size(), 1) << "sent once, never again";
    }
}

TEST(SignaturePanelOnline, RefusedSaveKeepsStrokesNameAndMarkForTheNextSave) {
    testsupport::LoggedIn online;
    ASSERT_TRUE(online.logIn()) << online.server.log().toStdString();
    SignatureStore store(true, &online.session, nullptr);
    signatures::SignaturePanel panel(nullptr, {QStringLiteral("signatureSkin")});
    panel.resize(500, 300);
    panel.show();
    panel.setKey({QStringLiteral("TIME"), 31});
    stroke(panel.pad(), {{30, 30}, {120, 90}, {200, 40}});
    QTest::keyClicks(panel.nameField(), QStringLiteral("Lee Barr"));
    testsupport::DemoBehaviour lost;
    lost.drop = testsupport::DemoBehaviour::Drop::After;
    // The script holds for one call: the first save meets it, and the second goes through with no
    // further setting.
    ASSERT_TRUE(online.server.script(QStringLiteral("QOR_SIGNATURE"), lost));
    // The loop's value is the result expected: the first save is refused, the second stored. The
    // changed mark is its opposite, while strokes and name stay after both.
    for (bool stored : {false, true}) {
        std::optional<core::Verdict> verdict;
        panel.save(store, [&](const core::Verdict& v) { verdict = v; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return verdict.has_value(); }, 10000));
        EXPECT_EQ(verdict->ok, stored);
        EXPECT_EQ(panel.changed(), !stored);
        EXPECT_TRUE(panel.pad()->hasStrokes());
        EXPECT_EQ(panel.signer(), QStringLiteral("Lee Barr"));
    }
    // Two saves, two calls: the refused one was not repeated by the panel or the store, only by
    // the second save.
    EXPECT_EQ(online.server.calls(QStringLiteral("QOR_SIGNATURE")).size(), 2);
}
