/*
 * Builds the widgets of a time entry's record page and offers small helpers to switch pages, label
 * fields, hide prices and read the chosen times. The constructor makes the page buttons and time
 * choices first, passes the latter into the form, then looks the form's controls up by name to
 * fill the public members. Page numbers run from 1 to 3 and tie together the button group's ids,
 * the buttons and the stack's index. No calculation or saving happens here; the owner of the page
 * connects to the members.
 */
#include "timematerials/timepage.h"

#include "widgets/amountfield.h"
#include "widgets/caretatend.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/pages.h"
#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace timematerials {

namespace {

using widgets::Field;

// Made without a parent: the layout in timePair places the combo in its box, which then owns it.
// The object name is also what the constructor passes to widenDropDowns.
QComboBox* timeCombo(const QString& name, const QString& accessible) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->setAccessibleName(accessible);
    combo->setMinimumHeight(widgets::theme::touchTarget);
    combo->setMaxVisibleItems(20);
    return combo;
}

// An hour and a minute choice with the button that sets them to now.
QWidget* timePair(QComboBox* hour, QComboBox* minute, QPushButton* now) {
    // The box has no parent yet; it is handed to the form as the control of a Custom field. The
    // two combos share the spare width and the button keeps its own.
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(widgets::theme::spacing);
    row->addWidget(hour, 1);
    row->addWidget(new QLabel(QStringLiteral(":"), box));
    row->addWidget(minute, 1);
    row->addWidget(now);
    return box;
}

QPushButton* nowButton(const QString& name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setMinimumHeight(widgets::theme::touchTarget);
    return b;
}

// The order is the order of the caption rows, because applyCaptions hands both lists over side by
// side. The labels of rate, total and phrases are not in the list, so no caption is passed for
// them.
const char* const labelNames[] = {"employeeid_lbl", "date_lbl",     "starttime_lbl",  "finishtime_lbl",
                                  "hours_lbl",      "bill_lbl",     "labourtype_lbl", "costcentre_lbl",
                                  "tscomment_lbl",  "equipment_lbl"};

} // namespace

TimePage::TimePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("timeDetails"));
    // The page choice is made first, so that Tab reaches it before the fields under it.
    auto* group = new QButtonGroup(this);
    int i = 0;
    // Each tuple holds the address of a member pointer, so the loop fills time1, time2 and time3
    // themselves.
    for (auto [button, name, text] : {std::tuple{&time1, "time1", tr("Entry")}, std::tuple{&time2, "time2", tr("More")},
                                      std::tuple{&time3, "time3", tr("Signature")}}) {
        *button = new QRadioButton(text, this);
        (*button)->setObjectName(QString::fromLatin1(name));
        (*button)->setAccessibleName(text);
        // Ids start at 1, so that the id of a click can go straight to showPage as the page
        // number.
        group->addButton(*button, ++i);
    }
    // The combos and Now buttons must exist before the form, whose field list below takes them in
    // through timePair.
    Time0 = timeCombo(QStringLiteral("Time0"), tr("Start hour"));
    Time1 = timeCombo(QStringLiteral("Time1"), tr("Start minute"));
    Time2 = timeCombo(QStringLiteral("Time2"), tr("Finish hour"));
    Time3 = timeCombo(QStringLiteral("Time3"), tr("Finish minute"));
    strtNow = nowButton(QStringLiteral("strtNow"), tr("Now"));
    finishNow = nowButton(QStringLiteral("finishNow"), tr("Now"));

    // The first text of each field is the name by which controlAs, hidePrices and widenDropDowns
    // refer to it. A renamed field must be renamed there too.
    timeContainer1 = new widgets::Form(
        this, QStringLiteral("timeContainer1"),
        {
            {QStringLiteral("empId"), tr("Employee"), QStringLiteral("employeeid"), Field::Kind::Combo, true,
             QStringLiteral("employeeid_lbl")},
            {QStringLiteral("dateTxt"), tr("Date"), QStringLiteral("date"), Field::Kind::Date, true,
             QStringLiteral("date_lbl")},
            {QStringLiteral("startPair"),
             tr("Start"),
             {},
             Field::Kind::Custom,
             false,
             QStringLiteral("starttime_lbl"),
             1,
             timePair(Time0, Time1, strtNow)},
            {QStringLiteral("finishPair"),
             tr("Finish"),
             {},
             Field::Kind::Custom,
             false,
             QStringLiteral("finishtime_lbl"),
             1,
             timePair(Time2, Time3, finishNow)},
            {QStringLiteral("hourTxt"), tr("Hours"), QStringLiteral("hours"), Field::Kind::Text, true,
             QStringLiteral("hours_lbl")},
            {QStringLiteral("billTxt"), tr("Bill"), QStringLiteral("bill"), Field::Kind::Text, true,
             QStringLiteral("bill_lbl")},
            {QStringLiteral("labourType"), tr("Labour Type"), QStringLiteral("type"), Field::Kind::Combo, true,
             QStringLiteral("labourtype_lbl")},
            {QStringLiteral("rateTxt"), tr("Rate"), QStringLiteral("rate"), Field::Kind::Text, true,
             QStringLiteral("rate_lbl")},
            {QStringLiteral("costCentre"), tr("Cost Centre"), QStringLiteral("account"), Field::Kind::Combo, true,
             QStringLiteral("costcentre_lbl")},
            {QStringLiteral("totTxt"), tr("Total"), QStringLiteral("total"), Field::Kind::ReadOnly, false,
             QStringLiteral("total_lbl")},
            {QStringLiteral("equipment_CB"), tr("Equipment"), QStringLiteral("esiseq"), Field::Kind::Combo, true,
             QStringLiteral("equipment_lbl")},
            {QStringLiteral("SRCmb"), tr("Phrases"), {}, Field::Kind::Combo, false, QStringLiteral("srcmb_lbl")},
            {QStringLiteral("memoNotes"), tr("Comment"), QStringLiteral("tscomment"), Field::Kind::Memo, true,
             QStringLiteral("tscomment_lbl"), 2},
        });
    // The type asked for has to fit the field's kind above: Combo is read as QComboBox, Memo as
    // QPlainTextEdit, and Text and ReadOnly as QLineEdit.
    auto* f = timeContainer1;
    empId = f->controlAs<QComboBox>(QStringLiteral("empId"));
    dateTxt = f->controlAs<widgets::DateField>(QStringLiteral("dateTxt"));
    hourTxt = f->controlAs<QLineEdit>(QStringLiteral("hourTxt"));
    billTxt = f->controlAs<QLineEdit>(QStringLiteral("billTxt"));
    labourType = f->controlAs<QComboBox>(QStringLiteral("labourType"));
    rateTxt = f->controlAs<QLineEdit>(QStringLiteral("rateTxt"));
    totTxt = f->controlAs<QLineEdit>(QStringLiteral("totTxt"));
    costCentre = f->controlAs<QComboBox>(QStringLiteral("costCentre"));
    equipment_CB = f->controlAs<QComboBox>(QStringLiteral("equipment_CB"));
    SRCmb = f->controlAs<QComboBox>(QStringLiteral("SRCmb"));
    memoNotes = f->controlAs<QPlainTextEdit>(QStringLiteral("memoNotes"));
    // The total is left out because it is a ReadOnly field, filled by calculation and not by
    // typing.
    for (QLineEdit* edit : {hourTxt, billTxt, rateTxt})
        widgets::amountField(edit);
    new widgets::CaretAtEnd(this, {hourTxt, billTxt});

    timeContainer2 = new QWidget(this);
    timeContainer2->setObjectName(QStringLiteral("timeContainer2"));
    timeContainer3 = new QWidget(this);
    timeContainer3->setObjectName(QStringLiteral("timeContainer3"));
    // Passing the widget to the layout installs it there, so the page has a layout ready for what
    // is added to it later; timeContainer2 gets none.
    new QVBoxLayout(timeContainer3);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* choices = new QHBoxLayout;
    choices->setContentsMargins(16, 8, 16, 0);
    for (QRadioButton* b : {time1, time2, time3})
        choices->addWidget(b);
    choices->addStretch(1);
    column->addLayout(choices);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("timePages"));
    // The order of adding sets the stack's index, and showPage counts on the form being index 0.
    for (QWidget* page : {static_cast<QWidget*>(timeContainer1), timeContainer2, timeContainer3})
        pages->addWidget(page);
    widgets::sizeToShownPage(pages);
    column->addWidget(pages, 1);
    // idClicked comes from a click and not from setChecked, so showPage can set the buttons
    // without calling itself again.
    connect(group, &QButtonGroup::idClicked, this, &TimePage::showPage);
    showPage(1);
    // Runs last, when the combos named here are already children of the page through the form.
    widgets::widenDropDowns(this, {QStringLiteral("empId"), QStringLiteral("Time0"), QStringLiteral("Time1"),
                                   QStringLiteral("Time2"), QStringLiteral("Time3"), QStringLiteral("labourType"),
                                   QStringLiteral("costCentre"), QStringLiteral("SRCmb")});
}

// Page 2 is index 1 of the stack. The buttons are set as well because callers also change the page
// from code. In an exclusive group the checked button cannot be unchecked directly: the false
// calls leave it, and checking the new button releases it.
void TimePage::showPage(int page) {
    pages->setCurrentIndex(page - 1);
    time1->setChecked(page == 1);
    time2->setChecked(page == 2);
    time3->setChecked(page == 3);
}

void TimePage::applyCaptions(const QStringList& captions) {
    QStringList names;
    for (const char* name : labelNames)
        names << QString::fromLatin1(name);
    timeContainer1->applyCaptions(names, captions);
}

// The label goes with its control, else it would stand alone in the form. Hiding touches no value,
// so rate and total can still be filled and saved while they are out of sight.
void TimePage::hidePrices(bool hidden) {
    for (const char* name : {"rateTxt", "totTxt"}) {
        const QString n = QString::fromLatin1(name);
        timeContainer1->control(n)->setHidden(hidden);
        timeContainer1->label(n)->setHidden(hidden);
    }
}

// Joins the texts as the combos show them. A combo without a choice adds nothing, so two of them
// give just ":".
QString TimePage::start() const {
    return Time0->currentText() + u':' + Time1->currentText();
}

QString TimePage::finish() const {
    return Time2->currentText() + u':' + Time3->currentText();
}

} // namespace timematerials
