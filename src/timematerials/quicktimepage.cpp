/*
 * Builds the form of three stacked leg panels and offers helpers that mark, test and reset their
 * controls. One table supplies the names and titles, and the constructor walks it in step with the
 * legs array, so every panel has the same layout. Stamped and missing states live as dynamic
 * properties on the widgets themselves, where the setters write them and the matching tests read
 * them back. No signals are connected here; the page only holds and shows.
 */
#include "timematerials/quicktimepage.h"

#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace timematerials {

namespace {

// The table below fills these members by position, and all have the same type, so swapping two
// entries still compiles but gives widgets each other's names.
struct LegNames {
    const char* title;
    const char* startButton;
    const char* start;
    const char* startCaption;
    const char* finishButton;
    const char* finish;
    const char* finishCaption;
    const char* clearStart;
    const char* clearFinish;
    const char* typeLabel;
    const char* type;
    const char* phrase;
    const char* commentLabel;
    const char* comment;
};

// The order is the leg order: hideTravelLegs counts on the on-site leg being in the middle, and
// the constructor reads one entry per leg. Titles are only marked for translation here; the
// constructor translates them when it builds the panels.
const LegNames legNames[] = {
    {QT_TRANSLATE_NOOP("QuickTimePage", "Travel to"), "ttlsTime", "startTime1", "st1", "ttlfTime", "finishTime1", "ft1",
     "c_1", "c_2", "ttl_lbl", "ttlType", "tttc", "tttcomment", "travelToComm"},
    {QT_TRANSLATE_NOOP("QuickTimePage", "On site"), "olsTime", "startTime2", "st2", "olfTime", "finishTime2", "ft2",
     "c_3", "c_4", "ol_lbl", "olType", "otc", "otcomment", "onsiteComment"},
    {QT_TRANSLATE_NOOP("QuickTimePage", "Travel from"), "tflsTime", "startTime3", "st3", "tflfTime", "finishTime3",
     "ft3", "c_5", "c_6", "tfl_lbl", "tflType", "tftc", "tftcomment", "travelTimeC"},
};

// Returns the widget with its own type, so creation and naming fit in one expression without a
// cast.
template <typename W> W* named(W* widget, const char* name, const QString& accessible) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setAccessibleName(accessible);
    return widget;
}

// Read-only, so a time gets in only through code. The dashes are a placeholder and not text: an
// unset field still reads as an empty string.
QLineEdit* timeField(QWidget* parent, const char* name, const QString& accessible) {
    auto* field = named(new QLineEdit(parent), name, accessible);
    field->setReadOnly(true);
    field->setAlignment(Qt::AlignCenter);
    field->setPlaceholderText(QStringLiteral("--:--"));
    field->setMinimumWidth(96);
    field->setMinimumHeight(widgets::theme::touchTarget);
    return field;
}

// The caption is stored as a property and not shown; the visible text doubles as the accessible
// name.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const char* caption) {
    auto* b = named(new QPushButton(text, parent), name, text);
    b->setProperty("caption", QString::fromLatin1(caption));
    b->setMinimumHeight(widgets::theme::touchTarget);
    b->setMinimumWidth(110);
    return b;
}

// The button has an icon and no text, so the accessible name and the tooltip are what tell the
// user which time it clears.
QPushButton* clearButton(QWidget* parent, const char* name, const QString& accessible) {
    auto* b = named(new QPushButton(parent), name, accessible);
    b->setIcon(widgets::theme::icon(QStringLiteral("cancel")));
    b->setToolTip(accessible);
    b->setFixedSize(widgets::theme::touchTarget, widgets::theme::touchTarget);
    return b;
}

QPlainTextEdit* commentArea(QWidget* parent, const char* name, const QString& accessible) {
    auto* area = named(new QPlainTextEdit(parent), name, accessible);
    // Tab moves on to the next control instead of entering a tab character, which keeps the form
    // usable from the keyboard.
    area->setTabChangesFocus(true);
    area->setMinimumHeight(88);
    return area;
}

QComboBox* combo(QWidget* parent, const char* name, const QString& accessible) {
    auto* c = named(new QComboBox(parent), name, accessible);
    c->setMinimumHeight(widgets::theme::touchTarget);
    c->setMaxVisibleItems(20);
    // The width follows the minimum of 16 characters and not the longest item, so a long labour
    // type or phrase cannot stretch the panel.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(16);
    return c;
}

// Qt does not re-evaluate style sheet rules that select on a dynamic property when that property
// changes; unpolishing and polishing again makes it do so.
void repolish(QWidget* w) {
    w->style()->unpolish(w);
    w->style()->polish(w);
}

} // namespace

// Each panel is a four-column grid: title, times, the two drop-downs with their labels, then the
// comment. The title, times and comment rows span all four columns. Every control is a child of
// its box and every box a child of the page, so Qt deletes them with it.
QuickTimePage::QuickTimePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("quickTime"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(12);
    for (size_t i = 0; i < legs.size(); ++i) {
        const LegNames& n = legNames[i];
        Leg& leg = legs[i];
        const QString title = tr(n.title);
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("quickLeg%1").arg(i + 1));
        box->setProperty("panel", true);
        leg.box = box;
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(14, 10, 14, 12);
        grid->setHorizontalSpacing(widgets::theme::spacing);
        grid->setVerticalSpacing(widgets::theme::spacing);

        leg.title = new QLabel(title, box);
        leg.title->setObjectName(QStringLiteral("quickLegTitle%1").arg(i + 1));
        leg.title->setProperty("title", true);
        grid->addWidget(leg.title, 0, 0, 1, 4);

        leg.startButton = button(box, n.startButton, tr("Start"), n.startCaption);
        leg.start = timeField(box, n.start, title + tr(" start"));
        leg.clearStart = clearButton(box, n.clearStart, tr("Clear %1 start").arg(title));
        leg.finishButton = button(box, n.finishButton, tr("Finish"), n.finishCaption);
        leg.finish = timeField(box, n.finish, title + tr(" finish"));
        leg.clearFinish = clearButton(box, n.clearFinish, tr("Clear %1 finish").arg(title));
        auto* times = new QHBoxLayout;
        times->setSpacing(widgets::theme::spacing);
        // The casts give the braced list one element type; a mix of button and line edit pointers
        // would not compile.
        for (QWidget* w : {static_cast<QWidget*>(leg.startButton), static_cast<QWidget*>(leg.start),
                           static_cast<QWidget*>(leg.clearStart)})
            times->addWidget(w);
        times->addSpacing(24);
        for (QWidget* w : {static_cast<QWidget*>(leg.finishButton), static_cast<QWidget*>(leg.finish),
                           static_cast<QWidget*>(leg.clearFinish)})
            times->addWidget(w);
        times->addStretch(1);
        grid->addLayout(times, 1, 0, 1, 4);

        leg.typeLabel = named(new QLabel(tr("Labour Type"), box), n.typeLabel, tr("Labour Type"));
        leg.type = combo(box, n.type, title + tr(" labour type"));
        leg.typeLabel->setBuddy(leg.type);
        grid->addWidget(leg.typeLabel, 2, 0, Qt::AlignVCenter);
        grid->addWidget(leg.type, 2, 1);
        leg.commentLabel = named(new QLabel(tr("Comment"), box), n.commentLabel, tr("Comment"));
        leg.phrase = combo(box, n.phrase, title + tr(" phrases"));
        grid->addWidget(leg.commentLabel, 2, 2, Qt::AlignVCenter);
        grid->addWidget(leg.phrase, 2, 3);
        leg.comment = commentArea(box, n.comment, title + tr(" comment"));
        grid->addWidget(leg.comment, 3, 0, 1, 4);
        // Columns 1 and 3 hold the drop-downs and share the spare width equally, leaving the
        // labels at their natural size.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(3, 1);
        column->addWidget(box);
    }
    column->addStretch(1);
    // These names repeat the type and phrase entries of legNames, so a rename there has to be made
    // here as well. The call comes after the loop, once the combos exist.
    widgets::widenDropDowns(this, {QStringLiteral("ttlType"), QStringLiteral("olType"), QStringLiteral("tflType"),
                                   QStringLiteral("tttc"), QStringLiteral("otc"), QStringLiteral("tftc")});
}

// Changes the button alone; the time field beside it is set separately. isStamped reads only the
// stamped property.
void QuickTimePage::setStamped(QPushButton* button, bool stamped) {
    button->setProperty("primary", stamped);
    button->setProperty("stamped", stamped);
    repolish(button);
}

// A button that was never marked has no such property, and the invalid variant converts to false.
bool QuickTimePage::isStamped(const QPushButton* button) {
    return button->property("stamped").toBool();
}

// The border is the field's own style sheet, which takes effect when set, so no repolish is
// needed. Setting an empty sheet removes it and lets the inherited style show again.
void QuickTimePage::setMissing(QLineEdit* field, bool missing) {
    field->setProperty("missing", missing);
    field->setStyleSheet(missing ? QStringLiteral("QLineEdit { border: 2px solid #FF0000; }") : QString());
}

bool QuickTimePage::isMissing(const QLineEdit* field) {
    return field->property("missing").toBool();
}

// Hiding a box hides the controls in it, but they keep their values and clearQTComment still
// resets them.
void QuickTimePage::hideTravelLegs() {
    legs[0].box->hide();
    legs[2].box->hide();
}

// Resets far more than the comment: phrase, labour type, both times and both stamps go too, for
// hidden legs as well. Widgets whose value changes emit their usual signals, so connected handlers
// run during the reset.
void QuickTimePage::clearQTComment() {
    for (Leg& leg : legs) {
        leg.comment->clear();
        // The first item is selected, or -1 for no selection while the list is still empty.
        leg.phrase->setCurrentIndex(leg.phrase->count() ? 0 : -1);
        leg.type->setCurrentIndex(leg.type->count() ? 0 : -1);
        leg.start->clear();
        leg.finish->clear();
        setStamped(leg.startButton, false);
        setStamped(leg.finishButton, false);
    }
}

} // namespace timematerials
