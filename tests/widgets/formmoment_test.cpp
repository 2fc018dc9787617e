#include "widgets/datefield.h"
#include "widgets/formmoment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using widgets::FormMoment;

namespace {

// A form of every kind of field, as a new record's preparation leaves it.
struct Form {
    QWidget form;
    QLineEdit* reference = new QLineEdit(&form);
    QPlainTextEdit* note = new QPlainTextEdit(&form);
    QComboBox* employee = new QComboBox(&form);
    QCheckBox* done = new QCheckBox(&form);
    QRadioButton* stock = new QRadioButton(&form);
    QRadioButton* quote = new QRadioButton(&form);
    widgets::DateField* due = new widgets::DateField(QStringLiteral("dateTxt"), QStringLiteral("dPicker"), &form);

    Form() {
        employee->addItems({QString(), QStringLiteral("TECH1"), QStringLiteral("TECH2")});
        stock->setChecked(true);
    }

    // The server's defaults: every field filled, the choices made anew.
    void fillWithDefaults() {
        reference->setText(QStringLiteral("server"));
        note->setPlainText(QStringLiteral("server note"));
        employee->clear();
        employee->addItems({QString(), QStringLiteral("TECH2"), QStringLiteral("TECH1")});
        employee->setCurrentIndex(1);
        done->setChecked(true);
        quote->setChecked(true);
        due->setText(QStringLiteral("01-Jan-2027"));
    }
};

} // namespace

TEST(FormMoment, TheRefillFillsWhatNobodyChangedAndLeavesWhatWasTyped) {
    Form f;
    const FormMoment asked(&f.form);
    // Changed while the defaults were out: the reference, the employee and the kind (there and back).
    QTest::keyClicks(f.reference, QStringLiteral("typed"));
    f.employee->setCurrentIndex(1);
    f.quote->setChecked(true);
    f.stock->setChecked(true);
    f.done->setChecked(true);
    f.done->setChecked(false);

    asked.refill([&] { f.fillWithDefaults(); });

    EXPECT_EQ(f.reference->text(), QStringLiteral("typed"));
    EXPECT_EQ(f.employee->currentText(), QStringLiteral("TECH1")) << "found again among the choices made anew";
    // A choice changed and changed back is as the moment found it: the server's.
    EXPECT_TRUE(f.quote->isChecked());
    EXPECT_TRUE(f.done->isChecked());
    // Left alone: the server's.
    EXPECT_EQ(f.note->toPlainText(), QStringLiteral("server note"));
    EXPECT_EQ(f.due->text(), QStringLiteral("01-Jan-2027"));
}

TEST(FormMoment, TypedTextGoesBackAsALoadAndAFieldGoneIsLeftAlone) {
    Form f;
    const FormMoment asked(&f.form);
    QTest::keyClicks(f.note, QStringLiteral("typed note"));
    QTest::keyClicks(f.due->textField(), QStringLiteral("05-03-2024"));
    f.stock->setChecked(false);
    f.quote->setChecked(true);
    delete f.reference;
    f.reference = nullptr;

    QSignalSpy noteEdits(f.note, &QPlainTextEdit::textChanged);
    asked.refill([&] {
        f.note->setPlainText(QStringLiteral("server note"));
        f.due->setText(QStringLiteral("01-Jan-2027"));
        f.stock->setChecked(true);
    });

    EXPECT_EQ(f.note->toPlainText(), QStringLiteral("typed note"));
    EXPECT_EQ(noteEdits.count(), 1) << "only the refill's own load; the typed note goes back as a load does";
    EXPECT_EQ(f.due->text(), QStringLiteral("05-Mar-2024"));
    EXPECT_TRUE(f.quote->isChecked());
    EXPECT_FALSE(f.stock->isChecked());
}

// An answer for some fields only: they take its values, and every other field keeps what it held, a
// choice among items of one text by its value, and a choice the refill no longer offers as an item of
// its own.
TEST(FormMoment, AnAnswerForSomeFieldsLeavesEveryOtherAsItWas) {
    Form f;
    QComboBox equipment(&f.form);
    for (const char* seq : {"0", "11", "12"})
        equipment.addItem(QString::fromLatin1(*seq == '0' ? "" : "BOILER"), QString::fromLatin1(seq));
    equipment.setCurrentIndex(2);
    QTest::keyClicks(f.reference, QStringLiteral("typed"));
    f.employee->setCurrentIndex(2);
    f.quote->setChecked(true);

    FormMoment::refillOnly(&f.form, {f.note, f.due}, [&] {
        f.fillWithDefaults();
        f.employee->clear();
        f.employee->addItems({QString(), QStringLiteral("TECH1")});
        equipment.clear();
        for (const char* seq : {"0", "11", "12"})
            equipment.addItem(QString::fromLatin1(*seq == '0' ? "" : "BOILER"), QString::fromLatin1(seq));
        equipment.setCurrentIndex(1);
        f.stock->setChecked(true);
    });

    EXPECT_EQ(f.note->toPlainText(), QStringLiteral("server note")) << "the answer's";
    EXPECT_EQ(f.due->text(), QStringLiteral("01-Jan-2027")) << "the answer's";
    EXPECT_EQ(f.reference->text(), QStringLiteral("typed"));
    EXPECT_EQ(equipment.currentData().toString(), QStringLiteral("12")) << "the item chosen, not its namesake";
    EXPECT_EQ(f.employee->currentText(), QStringLiteral("TECH2")) << "kept though no longer offered";
    EXPECT_TRUE(f.quote->isChecked());
    EXPECT_FALSE(f.done->isChecked());
}
