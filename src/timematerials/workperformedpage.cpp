/*
 * Builds the commence controls, the phrase list and two text areas in one grid, and switches
 * between the areas. The areas share a grid cell, so one is hidden while the other shows: the All
 * work tick drives this through allwork(), and setAppending(false) clears the tick and brings the
 * writable area back. No job data is loaded or stored here; the public widgets are filled and read
 * from outside.
 */
#include "timematerials/workperformedpage.h"

#include "widgets/datefield.h"
#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

namespace timematerials {

namespace {

// Hands the same pointer back in its own type, so a widget can be made, named and stored in one
// expression.
template <typename W> W* named(W* widget, const QString& name, const QString& accessible) {
    widget->setObjectName(name);
    widget->setAccessibleName(accessible);
    return widget;
}

QComboBox* combo(QWidget* parent, const QString& name, const QString& accessible) {
    auto* c = named(new QComboBox(parent), name, accessible);
    c->setMinimumHeight(widgets::theme::touchTarget);
    c->setMaxVisibleItems(20);
    return c;
}

} // namespace

WorkPerformedPage::WorkPerformedPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workPerformed"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(widgets::theme::spacing);

    commenced = named(new QCheckBox(tr("Commenced"), this), QStringLiteral("commenced"), tr("Commenced"));
    dateTxt = new widgets::DateField(QStringLiteral("dateTxt"), QStringLiteral("dPicker"), this);
    dateTxt->setCaption(tr("Commenced date"));
    hour = combo(this, QStringLiteral("hour"), tr("Commenced hour"));
    minute = combo(this, QStringLiteral("minute"), tr("Commenced minute"));
    auto* when = new QHBoxLayout;
    when->setSpacing(widgets::theme::spacing);
    when->addWidget(commenced);
    when->addSpacing(12);
    when->addWidget(dateTxt, 2);
    when->addWidget(hour, 1);
    when->addWidget(new QLabel(QStringLiteral(":"), this));
    when->addWidget(minute, 1);
    when->addStretch(1);
    grid->addLayout(when, 0, 0, 1, 3);

    workper_lbl = named(new QLabel(tr("Work Performed"), this), QStringLiteral("workper_lbl"), tr("Work Performed"));
    workper_lbl->setProperty("title", true);
    wperformed = combo(this, QStringLiteral("wperformed"), tr("Work performed phrases"));
    All_work = named(new QCheckBox(tr("All work"), this), QStringLiteral("All_work"), tr("All work"));
    grid->addWidget(workper_lbl, 1, 0);
    grid->addWidget(wperformed, 1, 1);
    grid->addWidget(All_work, 1, 2);

    workPTextArea = named(new QPlainTextEdit(this), QStringLiteral("workPTextArea"), tr("Work performed"));
    workPTextArea1 = named(new QPlainTextEdit(this), QStringLiteral("workPTextArea1"), tr("Earlier work performed"));
    workPTextArea1->setReadOnly(true);
    for (QPlainTextEdit* area : {workPTextArea, workPTextArea1}) {
        area->setTabChangesFocus(true);
        area->setMinimumHeight(220);
        // Same cell for both, row 2 across three columns: without the hide() below they would lie
        // over each other.
        grid->addWidget(area, 2, 0, 1, 3);
    }
    workPTextArea1->hide();
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(2, 1);
    // toggled also fires for setChecked() from code, but only when the state really changes.
    connect(All_work, &QCheckBox::toggled, this, &WorkPerformedPage::allwork);
    widgets::widenDropDowns(this, {QStringLiteral("wperformed"), QStringLiteral("hour"), QStringLiteral("minute")});
}

// A caption missing from the list leaves the built-in wording: with one entry only the tick box
// changes. An empty entry blanks its text.
void WorkPerformedPage::applyCaptions(const QStringList& captions) {
    if (captions.size() > 0)
        commenced->setText(captions[0]);
    if (captions.size() > 1)
        workper_lbl->setText(captions[1]);
}

// Changes visibility only; the tick stays as it is, so code that wants both to agree sets both.
void WorkPerformedPage::allwork(bool all) {
    workPTextArea1->setVisible(all);
    workPTextArea->setVisible(!all);
}

void WorkPerformedPage::setAppending(bool appending) {
    All_work->setVisible(appending);
    // With the box already unticked setChecked(false) emits nothing, so the areas are also set by
    // hand.
    if (!appending) {
        All_work->setChecked(false);
        workPTextArea1->hide();
        workPTextArea->show();
    }
}

} // namespace timematerials
