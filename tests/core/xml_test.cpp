/*
 * Checks the path of XML text in both directions: escaping and parsing, rows and their written
 * form, and the splitting of an answer that holds several documents. It also covers the short
 * answers that carry a verdict and a message.
 */
#include "core/verdict.h"
#include "core/xml.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace core;

TEST(Xml, EscapeRoundTripsEveryTroublesomeCharacter) {
    const QString typed = QStringLiteral("a & b < c > \"d\" 'e'\r\nf");
    const QString escaped = xml::escape(typed);
    // The carriage return is written as a character reference because a parser turns a plain CR LF
    // into LF, and the typed text would not come back whole. escapeText differs only in leaving
    // quotes alone, which are harmless between tags.
    EXPECT_EQ(escaped, QStringLiteral("a &amp; b &lt; c &gt; &quot;d&quot; &apos;e&apos;&#13;\nf"));
    EXPECT_EQ(xml::escapeText(typed), QStringLiteral("a &amp; b &lt; c &gt; \"d\" 'e'&#13;\nf"));
    pugi::xml_document doc;
    ASSERT_TRUE(xml::parse(doc, QStringLiteral("<v>") + escaped + QStringLiteral("</v>")));
    EXPECT_EQ(xml::text(doc.child("v")), typed);
    EXPECT_EQ(xml::unescape(escaped), typed);
}

TEST(Xml, EscapeDropsControlCharactersThatWouldSpoilTheDocument) {
    // The literal is in pieces because a hex escape takes every hex digit that follows: \x01b
    // would be one character.
    EXPECT_EQ(xml::escape(QStringLiteral("a\x01"
                                         "b\x1f"
                                         "c")),
              QStringLiteral("abc"));
    EXPECT_EQ(xml::escape(QStringView(u"\uFFFEx\uFFFF")), QStringLiteral("x"));
}

TEST(Xml, RowsKeepOrderColumnsAndWhiteSpaceValues) {
    const auto rows = xml::parseRows(QStringLiteral(
        "<data><myres><seq>2</seq><note> </note></myres><myres><seq>1</seq><note>x &amp; y</note></myres></data>"));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    // The row with seq 2 stays first, so rows keep the document's order and are not sorted.
    EXPECT_EQ((*rows)[0].value(u"seq"), QStringLiteral("2"));
    EXPECT_EQ((*rows)[0].value(u"note"), QStringLiteral(" "));
    // Column names are found whatever their case, and an unknown column gives an empty value.
    EXPECT_EQ((*rows)[1].value(u"NOTE"), QStringLiteral("x & y"));
    EXPECT_EQ((*rows)[1].value(u"missing"), QString());
    const auto again = xml::parseRows(xml::rowsToXml(*rows));
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *rows);
}

// Text that does not parse gives no result at all, which differs from a result with zero rows.
TEST(Xml, IllFormedTextGivesNoRows) {
    EXPECT_FALSE(xml::parseRows(QStringLiteral("<data><myres>")));
    EXPECT_FALSE(xml::parseRows(QStringLiteral("Authentication Required")));
}

TEST(Row, SetAddsColumnsWithoutDisturbingRowsThatShareThem) {
    const auto rows = xml::parseRows(QStringLiteral("<d><myres><a>1</a></myres><myres><a>2</a></myres></d>"));
    Rows r = *rows;
    // Both rows came from one parse and may share their column list, so adding b has to give the
    // first row a list of its own.
    r[0].set(QStringLiteral("b"), QStringLiteral("x"));
    EXPECT_EQ(r[0].value(u"b"), QStringLiteral("x"));
    EXPECT_FALSE(r[1].has(u"b"));
    EXPECT_EQ(r[1].columns().size(), 1);
}

// Anything but true in front counts as a refusal, even garbage. A further comma ends the message,
// so extra is dropped.
TEST(Verdict, MessageIsTheTextBetweenTheFirstTwoCommas) {
    struct Case {
        const char* answer;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"true", true, ""},
        {"true,Saved", true, "Saved"},
        {"False,Price: not allowed,extra", false, "Price: not allowed"},
        {"false,", false, ""},
        {"garbage", false, ""},
    };
    for (const Case& c : cases) {
        const Verdict v = Verdict::parse(QString::fromUtf8(c.answer));
        EXPECT_EQ(v.ok, c.ok) << c.answer;
        EXPECT_EQ(v.message, QString::fromUtf8(c.message)) << c.answer;
    }
}

// The word that joins documents splits only where it stands between them.
TEST(Xml, SplitsOnlyBetweenDocuments) {
    // The joining word splits only outside elements, so it survives in text, attributes, CDATA and
    // comments; a > inside quotes does not end the tag. Plain text has no elements and splits at
    // once. A joining word at the very end leaves an empty last piece.
    const struct {
        const char* name;
        const char16_t* answer;
        QStringList pieces;
    } cases[] = {
        {"between documents", u"<a/>xmlseprator<b>x</b>xmlseprator", {"<a/>", "<b>x</b>", ""}},
        {"in an element's text",
         u"<a><c>Ray xmlseprator</c></a>xmlseprator<b/>",
         {"<a><c>Ray xmlseprator</c></a>", "<b/>"}},
        {"in an attribute", u"<a t='xmlseprator>'/>xmlseprator<b/>", {"<a t='xmlseprator>'/>", "<b/>"}},
        {"in CDATA and a comment",
         u"<a><![CDATA[<xmlseprator]]><!-- xmlseprator --></a>xmlseprator<b/>",
         {"<a><![CDATA[<xmlseprator]]><!-- xmlseprator --></a>", "<b/>"}},
        {"between bare rows",
         u"<myres/><myres>xmlseprator</myres>xmlseprator<myres/>",
         {"<myres/><myres>xmlseprator</myres>", "<myres/>"}},
        {"with a declaration",
         u"<?xml version='1.0'?><a>&lt;xmlseprator</a>xmlseprator<b/>",
         {"<?xml version='1.0'?><a>&lt;xmlseprator</a>", "<b/>"}},
        {"plain text", u"1001:xmlseprator:no", {"1001:", ":no"}},
        {"none", u"<a>b</a>", {"<a>b</a>"}},
    };
    for (const auto& c : cases) {
        QStringList pieces;
        // The pieces are views into this string, so it needs a name and has to live until the loop
        // has copied them.
        const QString answer = QString::fromUtf16(c.answer);
        for (const QStringView piece : core::xml::splitDocuments(answer))
            pieces.append(piece.toString());
        EXPECT_EQ(pieces, c.pieces) << c.name;
    }
}
