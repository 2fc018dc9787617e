/*
 * Checks the checklist held in memory: how rows become questions, how they are filtered and
 * grouped, how default answers are filled in and how the save text is written. Small helpers build
 * rows in the shape the model loads. A test loads a model, may change answers through it, and
 * compares what comes back, with no database, server or widget involved. The save text is compared
 * as a whole and also decoded and parsed, so both layers of escaping are checked from each side.
 */
#include "checklists/checklistmodel.h"
#include "core/xml.h"

#include <pugixml.hpp>

#include <gtest/gtest.h>

using checklists::AnswerList;
using checklists::ChecklistModel;
using checklists::Options;
using checklists::StateFilter;
using checklists::Use;

namespace {

// Values are paired with columns by position, so a list in another order would put them under the
// wrong names.
core::Row row(const QStringList& columns, const QStringList& values) {
    core::Row r(std::make_shared<const QStringList>(columns));
    for (const QString& v : values)
        r.appendValue(v);
    return r;
}

// seq, chkresult, comment, descrip, chklistid, resultgrp, required, group
core::Row question(const QString& seq, const QString& result, const QString& group, const QString& resultGroup,
                   bool required = false, const QString& comment = {}) {
    // The group key is cut at its first underscore: " _BOILSVC" gives a blank group and checklist
    // BOILSVC, "ANNUAL_SAFE" gives group ANNUAL and checklist SAFE. The description has two lines
    // so that a test can tell the whole text from its first line.
    return row({"seq", "chkresult", "comment", "descrip", "chklistid", "resultgrp", "required", "group"},
               {seq, result, comment, QStringLiteral("Question %1\nmore about it").arg(seq), group.section('_', 1),
                resultGroup, required ? "True" : "false", group.section('_', 0, 0)});
}

core::Row answer(const QString& group, const QString& result, bool isDefault) {
    return row({"resultgrp", "result", "default"}, {group, result, isDefault ? "true" : "false"});
}

} // namespace

// A value is escaped when it goes into its field, and then the whole document is escaped again as
// text. The ampersand in "A & B" therefore becomes an entity whose own ampersand is escaped once
// more, while the field elements are escaped once. Quotes and apostrophes pass through both steps
// as they are.
TEST(ChecklistSaveText, ValuesWithoutMarkupGoAsTheyAreAndMarkupIsEscapedTwice) {
    struct Case {
        const char* response;
        const char* comment;
        const char* sent; // the one field element as the server receives it
    };
    const Case cases[] = {
        {"Pass", "",
         "&lt;field&gt;&lt;seq&gt;41&lt;/seq&gt;&lt;ChkResult&gt;Pass&lt;/ChkResult&gt;&lt;Comment&gt;"
         "&lt;/Comment&gt;&lt;/field&gt;"},
        {"", "O'Neil said \"fine\"; 100%",
         "&lt;field&gt;&lt;seq&gt;41&lt;/seq&gt;&lt;ChkResult&gt;&lt;/ChkResult&gt;&lt;Comment&gt;O'Neil said "
         "\"fine\"; "
         "100%&lt;/Comment&gt;&lt;/field&gt;"},
        {"A & B", "<5 bar> & falling",
         "&lt;field&gt;&lt;seq&gt;41&lt;/seq&gt;&lt;ChkResult&gt;A &amp;amp; B&lt;/ChkResult&gt;&lt;Comment&gt;"
         "&amp;lt;5 bar&amp;gt; &amp;amp; falling&lt;/Comment&gt;&lt;/field&gt;"},
    };
    for (const Case& c : cases) {
        // A new model for each case keeps the text down to a single field.
        ChecklistModel model(Options::of(Use::Job));
        model.load({question("41", QString::fromUtf8(c.response), " _BOILSVC", "PASSFAIL", false,
                             QString::fromUtf8(c.comment))});
        const QString text = model.saveText();
        EXPECT_EQ(text, QStringLiteral("&lt;replaceFields&gt;") + QString::fromUtf8(c.sent) +
                            QStringLiteral("&lt;/replaceFields&gt;"))
            << c.comment;
        // Read as the server reads it, once for the transport's text and once for the document, the values
        // come back as typed.
        pugi::xml_document document;
        // Unescaping undoes the outer layer and the parser the inner one. Without the inner layer,
        // the brackets around "5 bar" would reach the parser as markup.
        ASSERT_TRUE(core::xml::parse(document, core::xml::unescape(text)));
        const pugi::xml_node field = document.child("replaceFields").child("field");
        EXPECT_EQ(core::xml::childText(field, "ChkResult"), QString::fromUtf8(c.response));
        EXPECT_EQ(core::xml::childText(field, "Comment"), QString::fromUtf8(c.comment));
    }
    EXPECT_TRUE(ChecklistModel().saveText().isEmpty()) << "a checklist without rows sends nothing";
}

TEST(ChecklistModel, SavesEveryRowInOrderWhateverTheFilterShows) {
    ChecklistModel model(Options::of(Use::Assignment));
    model.load({question("3", "Pass", " _BOILSVC", "PASSFAIL"), question("1", "", "ANNUAL_SAFE", "YESNO", true),
                question("2", "", " _BOILSVC", "")});
    // The first key is listed once although two rows carry it.
    EXPECT_EQ(model.groupKeys(), (QStringList{" _BOILSVC", "ANNUAL_SAFE"}));
    auto seqs = [](const QList<checklists::Question>& qs) {
        QStringList out;
        for (const auto& q : qs)
            out.append(q.seq);
        return out;
    };
    // An empty key stands for all groups. Row 3 has an answer, which leaves 1 and 2; asking for
    // answered rows of the boiler checklist drops row 2 and leaves 3.
    EXPECT_EQ(seqs(model.filtered({}, StateFilter::Unanswered)), (QStringList{"1", "2"}));
    EXPECT_EQ(seqs(model.filtered(" _BOILSVC", StateFilter::Answered)), QStringList{"3"});
    EXPECT_EQ(seqs(model.filtered({}, StateFilter::Mandatory)), QStringList{"1"});
    // The use decides how much text is kept: an assignment keeps both lines, while the job model
    // at the end of this test stops at the line break.
    EXPECT_EQ(model.questions()[0].question, QStringLiteral("Question 3\nmore about it"));
    EXPECT_FALSE(model.changed());

    EXPECT_TRUE(model.setResponse("2", "7 bar"));
    EXPECT_TRUE(model.changed());
    const QString text = core::xml::unescape(model.saveText());
    // The rows were loaded as 3, 1, 2, and that order is kept rather than the numeric one. Row 1
    // has no answer and is still sent, with an empty result.
    EXPECT_LT(text.indexOf("<seq>3</seq>"), text.indexOf("<seq>1</seq>"));
    EXPECT_LT(text.indexOf("<seq>1</seq>"), text.indexOf("<seq>2</seq>"));
    EXPECT_TRUE(text.contains("<seq>1</seq><ChkResult></ChkResult>"));
    EXPECT_TRUE(text.contains("<seq>2</seq><ChkResult>7 bar</ChkResult>"));
    // The rows go back into the job's package as they now stand.
    EXPECT_EQ(model.toRows()[2].value(u"chkresult"), QStringLiteral("7 bar"));
    // The flag was loaded as "True" and comes back in lower case, so the rows are written anew
    // from the questions.
    EXPECT_EQ(model.toRows()[1].value(u"required"), QStringLiteral("true"));

    ChecklistModel job(Options::of(Use::Job));
    job.load({question("9", "", " _BOILSVC", "")});
    EXPECT_EQ(job.questions()[0].question, QStringLiteral("Question 9")) << "the job's list shows the first line";
}

TEST(ChecklistModel, DefaultIsTheLastFlaggedAndAllDefaultsTheFirstForUnansweredRowsOfTheScope) {
    // Pass and N/A are both flagged in one group so that the two rules give different answers: the
    // list's default is N/A, the last, and filling in all defaults uses Pass, the first.
    const core::Rows answers{answer("PASSFAIL", "Pass", true), answer("PASSFAIL", "Fail", false),
                             answer("PASSFAIL", "N/A", true), answer("YESNO", "Yes", false)};
    const AnswerList list = AnswerList::from({answers[0], answers[1], answers[2]});
    EXPECT_EQ(list.entries, (QStringList{"", "Pass", "Fail", "N/A"}));
    EXPECT_EQ(list.defaultAnswer, QStringLiteral("N/A"));
    // Without a flagged row the default is unset, which is not the same as an empty answer.
    EXPECT_FALSE(AnswerList::from({answers[3]}).defaultAnswer);

    ChecklistModel model(Options::of(Use::Equipment));
    model.load({question("1", "", " _A", "PASSFAIL"), question("2", "Fail", " _A", "PASSFAIL"),
                question("3", "", " _A", "YESNO"), question("4", "", " _A", ""), question("5", "", " _B", "PASSFAIL")});
    const auto scope = model.filtered(" _A", StateFilter::All);
    // There is one entry for each question in the scope, repeats included, and an empty one for
    // question 4, which has no list of answers.
    EXPECT_EQ(model.resultGroups(scope), (QStringList{"PASSFAIL", "PASSFAIL", "YESNO", ""}));
    // The result counts the rows filled, not the rows looked at. Of the four in the scope, 2 has
    // an answer, 3 has a list without a default and 4 has no list, so only 1 is filled.
    EXPECT_EQ(model.applyDefaults(answers, scope), 1);
    EXPECT_EQ(model.find("1")->response, QStringLiteral("Pass"));
    EXPECT_EQ(model.find("2")->response, QStringLiteral("Fail")) << "answered rows keep their answer";
    EXPECT_EQ(model.find("3")->response, QString()) << "a group without a default";
    EXPECT_EQ(model.find("5")->response, QString()) << "outside the scope";
}
