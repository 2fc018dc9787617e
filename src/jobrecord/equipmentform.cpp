/*
 * Builds the pages of one equipment item and carries its values between the item's columns and the
 * controls. load() turns a row into display form, fills the code combos and then the three field
 * forms; values() merges those forms back into one row, with dates left in display form. Callers
 * address a field by column, and formOf() finds the form that declares it. Clicks and code both
 * change page through showPage(), and user changes leave as edited(). The text stamps last for one
 * edit, so the owner has to call clearStamps() when it ends.
 */
#include "jobrecord/equipmentform.h"

#include "DatePicker/datepicker.h"
#include "frame/dateentry.h"
#include "jobrecord/equipmentfields.h"
#include "state/session.h"
#include "widgets/amountfield.h"
#include "widgets/caretatend.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/pages.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"
#include "widgets/uppercase.h"
#include "widgets/widedropdown.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace jobrecord {

using widgets::Field;
using Kind = widgets::Field::Kind;

namespace {

// The code list of each code combo, by the item's column.
const QList<std::pair<QString, int>> codeLists = {{QStringLiteral("manuf"), 8},
                                                  {QStringLiteral("jobtype"), 5},
                                                  {QStringLiteral("servicecod"), 4},
                                                  {QStringLiteral("fault"), 13},
                                                  {QStringLiteral("action"), 14}};

// load() turns these columns from stored into display form. A date column left out of this list
// would reach its field as yyyy-mm-dd.
const QStringList dateColumns = {QStringLiteral("installed"), QStringLiteral("valid2date")};

// The Equipment captions go to these labels by position; position 25 belongs to the Assignments tab.
const QStringList captionLabels = {QStringLiteral("productid_lbl"),    QStringLiteral("asset_lbl"),
                                   QStringLiteral("instdate_lbl"),     QStringLiteral("manu_lbl"),
                                   QStringLiteral("model_lbl"),        QStringLiteral("location_lbl"),
                                   QStringLiteral("version_lbl"),      QStringLiteral("revision_lbl"),
                                   QStringLiteral("serial_lbl"),       QStringLiteral("description_lbl"),
                                   QStringLiteral("masterserial_lbl"), QStringLiteral("quantity_lbl"),
                                   QStringLiteral("servicecode_lbl"),  QStringLiteral("jobtype_lbl"),
                                   QStringLiteral("fcode_lbl"),        QStringLiteral("wardate_lbl"),
                                   QStringLiteral("rcode_lbl"),        QStringLiteral("counter1_lbl"),
                                   QStringLiteral("counter2_lbl"),     QStringLiteral("counter3_lbl"),
                                   QStringLiteral("counter4_lbl"),     QStringLiteral("counter5_lbl"),
                                   QStringLiteral("wote_lbl"),         QStringLiteral("servreq_lbl"),
                                   QStringLiteral("comments_lbl"),     QString(),
                                   QStringLiteral("worder_lbl")};

// The index counts from 0 and the object name from 1, so index 5 gives d6. Auto-exclusive buttons
// under one parent uncheck each other, which is why showPage() just checks the new one.
QPushButton* pageButton(QWidget* parent, int index, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QStringLiteral("d%1").arg(index + 1));
    b->setAccessibleName(text);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    b->setProperty("segment", true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(widgets::theme::touchTarget);
    return b;
}

QComboBox* phrases(const char* name, const QString& text) {
    auto* c = new QComboBox;
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(text);
    c->setMinimumHeight(widgets::theme::touchTarget);
    return c;
}

} // namespace

EquipmentForm::EquipmentForm(QWidget* parent, const state::Session& session, const core::Clock& clock)
    : QWidget(parent), m_session(session), m_requestStamp(session, clock, TextStamp::Placement::Reversed),
      m_commentStamp(session, clock) {
    setObjectName(QStringLiteral("datafields"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pageBar = new QWidget(this);
    pageBar->setObjectName(QStringLiteral("datafieldsPages"));
    auto* buttons = new QHBoxLayout(pageBar);
    buttons->setContentsMargins(12, 8, 12, 0);
    const QStringList names = {tr("Item"),      tr("Service"),   tr("Notes"),
                               tr("Checklist"), tr("Signature"), tr("Maintenance")};
    for (int i = 0; i < names.size(); ++i) {
        pageButtons.append(pageButton(pageBar, i, names[i]));
        buttons->addWidget(pageButtons.last());
        // The page is shown before pageChosen goes out, so a listener already reads the new
        // page(). pageChosen comes from a click alone; a page change made by code sends just
        // pageShown, and so does not start what the tab ties to a choice, such as the maintenance
        // search.
        connect(pageButtons.last(), &QPushButton::clicked, this, [this, i] {
            showPage(Page(i));
            Q_EMIT pageChosen(Page(i));
        });
    }
    buttons->addStretch();
    layout->addWidget(pageBar);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    productSearch = new QPushButton(tr("Find product"));
    productSearch->setObjectName(QStringLiteral("productSearch"));
    productSearch->setIcon(widgets::theme::icon(QStringLiteral("search")));
    // A field's control name and its column are separate: inst_date holds column installed, and
    // serialTxt holds serialnum. Rows and saves use the column, control look-ups the name.
    // productSearch has no column, since it is a button and stores nothing.
    detail1 = new widgets::Form(
        m_pages, QStringLiteral("detail1"),
        {{QStringLiteral("productId"), tr("Product"), QStringLiteral("productid"), Kind::Text, true,
          QStringLiteral("productid_lbl")},
         {QStringLiteral("productSearch"), QString(), QString(), Kind::Custom, false,
          QStringLiteral("productSearch_lbl"), 1, productSearch},
         {QStringLiteral("descTxt"), tr("Description"), QStringLiteral("descrip"), Kind::Memo, true,
          QStringLiteral("description_lbl"), 2},
         {QStringLiteral("manufacturer"), tr("Manufacturer"), QStringLiteral("manuf"), Kind::Combo, true,
          QStringLiteral("manu_lbl")},
         {QStringLiteral("model"), tr("Model"), QStringLiteral("model"), Kind::Text, true, QStringLiteral("model_lbl")},
         {QStringLiteral("serialTxt"), tr("Serial No"), QStringLiteral("serialnum"), Kind::Text, true,
          QStringLiteral("serial_lbl")},
         {QStringLiteral("asset"), tr("Asset No"), QStringLiteral("assetno"), Kind::Text, true,
          QStringLiteral("asset_lbl")},
         {QStringLiteral("location"), tr("Location"), QStringLiteral("location"), Kind::Text, true,
          QStringLiteral("location_lbl")},
         {QStringLiteral("version"), tr("Version"), QStringLiteral("version"), Kind::Text, true,
          QStringLiteral("version_lbl")},
         {QStringLiteral("revision"), tr("Revision"), QStringLiteral("revision"), Kind::Text, true,
          QStringLiteral("revision_lbl")},
         {QStringLiteral("inst_date"), tr("Installed"), QStringLiteral("installed"), Kind::Date, true,
          QStringLiteral("instdate_lbl"), 1, nullptr, QStringLiteral("dPicker")},
         {QStringLiteral("WOrder"), tr("Walk Order"), QStringLiteral("walkorder"), Kind::ReadOnly, false,
          QStringLiteral("worder_lbl")}});
    // The handler of edited() recognises the counters by names that start with counter. Another
    // field named that way would have its text cut to the configured decimals too.
    detail2 =
        new widgets::Form(m_pages, QStringLiteral("detail2"),
                          {{QStringLiteral("masterSerial"), tr("Master Serial"), QStringLiteral("master"), Kind::Text,
                            true, QStringLiteral("masterserial_lbl")},
                           {QStringLiteral("quantity"), tr("Quantity"), QStringLiteral("qty"), Kind::Text, true,
                            QStringLiteral("quantity_lbl")},
                           {QStringLiteral("serviceCode"), tr("Service Code"), QStringLiteral("servicecod"),
                            Kind::Combo, true, QStringLiteral("servicecode_lbl")},
                           {QStringLiteral("jobtype"), tr("Job Type"), QStringLiteral("jobtype"), Kind::Combo, true,
                            QStringLiteral("jobtype_lbl")},
                           {QStringLiteral("faultCode"), tr("Fault Code"), QStringLiteral("fault"), Kind::Combo, true,
                            QStringLiteral("fcode_lbl")},
                           {QStringLiteral("repairCode"), tr("Repair Code"), QStringLiteral("action"), Kind::Combo,
                            true, QStringLiteral("rcode_lbl")},
                           {QStringLiteral("dateTxt"), tr("Warranty Date"), QStringLiteral("valid2date"), Kind::Date,
                            true, QStringLiteral("wardate_lbl"), 1, nullptr, QStringLiteral("dPicker")},
                           {QStringLiteral("work"), tr("Worked On"), QStringLiteral("workedon"), Kind::Check, true,
                            QStringLiteral("wote_lbl")},
                           {QStringLiteral("counter1"), tr("Counter 1"), QStringLiteral("counter1"), Kind::Text, true,
                            QStringLiteral("counter1_lbl")},
                           {QStringLiteral("counter2"), tr("Counter 2"), QStringLiteral("counter2"), Kind::Text, true,
                            QStringLiteral("counter2_lbl")},
                           {QStringLiteral("counter3"), tr("Counter 3"), QStringLiteral("counter3"), Kind::Text, true,
                            QStringLiteral("counter3_lbl")},
                           {QStringLiteral("counter4"), tr("Counter 4"), QStringLiteral("counter4"), Kind::Text, true,
                            QStringLiteral("counter4_lbl")},
                           {QStringLiteral("counter5"), tr("Counter 5"), QStringLiteral("counter5"), Kind::Text, true,
                            QStringLiteral("counter5_lbl")}});
    serviceDD = phrases("serviceDD", tr("Service requested phrases"));
    comentDD = phrases("comentDD", tr("Comment phrases"));
    detail3 = new widgets::Form(m_pages, QStringLiteral("detail3"),
                                {{QStringLiteral("serviceDD"), tr("Add a phrase"), QString(), Kind::Custom, false,
                                  QStringLiteral("serviceDD_lbl"), 1, serviceDD},
                                 {QStringLiteral("comentDD"), tr("Add a phrase"), QString(), Kind::Custom, false,
                                  QStringLiteral("comentDD_lbl"), 1, comentDD},
                                 {QStringLiteral("serviceRequ"), tr("Service Requested"), QStringLiteral("servdesc"),
                                  Kind::Memo, true, QStringLiteral("servreq_lbl")},
                                 {QStringLiteral("comments"), tr("Comments"), QStringLiteral("comments"), Kind::Memo,
                                  true, QStringLiteral("comments_lbl")},
                                 {QStringLiteral("history"), tr("History"), QStringLiteral("eqhist"), Kind::Memo, false,
                                  QStringLiteral("history_lbl"), 2}});
    detail3->setLocked(QStringLiteral("history"), true);
    // This page and the signature page start with an empty layout, installed on the widget by the
    // layout's constructor, so that their content can be added through layout().
    detail4 = new QWidget(m_pages);
    detail4->setObjectName(QStringLiteral("detail4"));
    new QVBoxLayout(detail4);
    equip_sig = new QWidget(m_pages);
    equip_sig->setObjectName(QStringLiteral("equip_sig"));
    new QVBoxLayout(equip_sig);

    searchM = new QWidget(m_pages);
    searchM->setObjectName(QStringLiteral("searchM"));
    auto* search = new QVBoxLayout(searchM);
    maintenanceRows = new widgets::RowsModel(this);
    maintenanceRows->setKeyField(QStringLiteral("Itemseq"));
    widgets::Grid::Options options;
    options.name = QStringLiteral("searchDataGrid");
    options.upArrowName = QStringLiteral("upArrow_maintenance");
    options.downArrowName = QStringLiteral("downArrow_maintenance");
    options.arrowsAbove = 8; // as the other searches: arrows only for more rows than show at once
    maintenanceGrid = new widgets::Grid(searchM, maintenanceRows, options);
    search->addWidget(maintenanceGrid, 1);
    auto* searchButtons = new QHBoxLayout;
    // As in the other searches: Close, then the main action.
    const auto searchButton = [this](const QString& text, const char* name, const char* icon) {
        auto* b = new QPushButton(widgets::theme::icon(QString::fromLatin1(icon)), text, searchM);
        b->setObjectName(QString::fromLatin1(name));
        b->setAccessibleName(text);
        b->setMinimumHeight(widgets::theme::touchTarget);
        return b;
    };
    maintenanceClose = searchButton(tr("Close"), "closeSearch", "cancel");
    maintenancePick = searchButton(tr("Select"), "productSele", "check");
    widgets::theme::setPrimary(maintenancePick);
    searchButtons->addStretch();
    searchButtons->addWidget(maintenanceClose);
    searchButtons->addWidget(maintenancePick);
    search->addLayout(searchButtons);

    // Added in the order of the Page enum, which the page buttons follow too, since showPage()
    // uses the enum value as index into both. Swapping two entries would open the wrong page
    // behind a button.
    for (QWidget* page : {static_cast<QWidget*>(detail1), static_cast<QWidget*>(detail2),
                          static_cast<QWidget*>(detail3), detail4, equip_sig, searchM})
        m_pages->addWidget(page);
    widgets::sizeToShownPage(m_pages);

    // A counter is cut before edited() goes out, so a listener that reads the form finds the cut
    // text.
    for (widgets::Form* form : {detail1, detail2, detail3})
        connect(form, &widgets::Form::edited, this, [this, form](const QString& name) {
            if (name.startsWith(u"counter"))
                trimCounter(form->control(name));
            Q_EMIT edited();
        });
    for (const char* name : {"inst_date"})
        new frame::DateEntry(detail1->controlAs<widgets::DateField>(QString::fromLatin1(name)), clock);
    new frame::DateEntry(detail2->controlAs<widgets::DateField>(QStringLiteral("dateTxt")), clock);
    // Upper case depends on the session's desktop setting, for the product id as for the model.
    // The tab upper-cases the id again for its look-up, so the key does not depend on that
    // setting.
    auto* product = detail1->controlAs<QLineEdit>(QStringLiteral("productId"));
    product->setMaxLength(40);
    widgets::toUpperCaseField(product, widgets::upperCaseOn(session.desktop()));
    widgets::toUpperCaseField(detail1->controlAs<QLineEdit>(QStringLiteral("model")),
                              widgets::upperCaseOn(session.desktop()));
    auto* quantity = detail2->controlAs<QLineEdit>(QStringLiteral("quantity"));
    widgets::amountField(quantity);
    new widgets::CaretAtEnd(this, {quantity});
    // A click into a text stamps it once per edit; a chosen phrase follows the stamp.
    for (QPlainTextEdit* text : {serviceRequ(), comments()})
        text->viewport()->installEventFilter(this);
    // activated comes from the user's choice and not from code filling the list, so fillPhrases()
    // adds no text. It also comes when the same entry is chosen again, so one phrase can be added
    // twice in a row.
    const auto appendPhrase = [this](QComboBox* combo, bool request) {
        connect(combo, &QComboBox::activated, this, [this, combo, request] {
            const QString phrase = widgets::comboValue(combo);
            if (phrase.isEmpty())
                return;
            if (request)
                m_requestStamp.phrase(serviceRequ(), m_session.config.Stamp_Servreq_config, phrase);
            else
                m_commentStamp.phrase(comments(), m_session.config.Stamp_Comments_config, phrase);
            // The text was written by code and not typed, so the change is announced here.
            Q_EMIT edited();
        });
    };
    appendPhrase(serviceDD, true);
    appendPhrase(comentDD, false);
    showPage(Identity);
    widgets::widenDropDowns(this,
                            {QStringLiteral("jobtype"), QStringLiteral("serviceCode"), QStringLiteral("faultCode"),
                             QStringLiteral("repairCode"), QStringLiteral("manufacturer"), QStringLiteral("serviceDD"),
                             QStringLiteral("comentDD")});
}

QPlainTextEdit* EquipmentForm::serviceRequ() const {
    return detail3->controlAs<QPlainTextEdit>(QStringLiteral("serviceRequ"));
}

QPlainTextEdit* EquipmentForm::comments() const {
    return detail3->controlAs<QPlainTextEdit>(QStringLiteral("comments"));
}

void EquipmentForm::clearStamps() {
    m_requestStamp.reset();
    m_commentStamp.reset();
}

// Watches the viewports, because a scrolling text edit receives its mouse presses there and not on
// the widget itself. A press in either text stamps it under that text's own configuration.
bool EquipmentForm::eventFilter(QObject* watched, QEvent* event) {
    // The type first: other events also come while the form is being destroyed.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == serviceRequ()->viewport())
            m_requestStamp.stamp(serviceRequ(), m_session.config.Stamp_Servreq_config);
        else if (watched == comments()->viewport())
            m_commentStamp.stamp(comments(), m_session.config.Stamp_Comments_config);
    }
    // The base returns false, so the press still reaches the text, which handles it as a normal
    // click.
    return QWidget::eventFilter(watched, event);
}

// m_page is set first, so that handlers of the signal sent from here read the new page.
// setChecked() does not send clicked, so no pageChosen follows. pageShown goes out even when the
// page was already the current one.
void EquipmentForm::showPage(Page page) {
    m_page = page;
    m_pages->setCurrentIndex(int(page));
    pageButtons[int(page)]->setChecked(true);
    Q_EMIT pageShown(page);
}

// Letter case counts: qty is found, Qty is not. An unknown column gives null, which value() turns
// into an empty text and setValue() into doing nothing, so a misspelt column passes without a
// message.
widgets::Form* EquipmentForm::formOf(const QString& column) const {
    for (widgets::Form* form : {detail1, detail2, detail3})
        for (const Field& f : form->fields())
            if (f.column == column)
                return form;
    return nullptr;
}

QString EquipmentForm::value(const QString& column) const {
    widgets::Form* form = formOf(column);
    if (!form)
        return {};
    for (const Field& f : form->fields())
        if (f.column == column)
            return form->value(f.name);
    return {};
}

// Writes the value as given: a date has to be in display form already, unlike in load(), which
// converts it. Filling a code combo's list is left to setCode().
void EquipmentForm::setValue(const QString& column, const QString& value) {
    widgets::Form* form = formOf(column);
    if (!form)
        return;
    for (const Field& f : form->fields())
        if (f.column == column)
            form->setValue(f.name, value);
}

// Takes the list that belongs to the column, fills the combo from it and selects the code; fault,
// for example, uses list 13 and the control faultCode. A column without a code list is skipped.
// The result of formOf() is used untested, so a column put into codeLists has to be declared in
// one of the three forms.
void EquipmentForm::setCode(const QString& column, const QString& code) {
    for (const auto& [c, list] : codeLists)
        if (c == column)
            widgets::myDropDown(m_session.codes.list(list),
                                formOf(column)->controlAs<QComboBox>(
                                    std::find_if(formOf(column)->fields().begin(), formOf(column)->fields().end(),
                                                 [&](const Field& f) { return f.column == column; })
                                        ->name),
                                code);
}

void EquipmentForm::fillPhrases() {
    widgets::allServiceReq(m_session.Scripts_LogIn_XML, serviceDD);
    widgets::allServiceReq(m_session.Scripts_LogIn_XML, comentDD);
}

// The code combos get their lists before the forms load, so the entries are there when the forms
// take their values. workedon is set even if the row lacks it: True ticks the box, while 1 or an
// empty text leaves it clear. Changes count from this point, so a caller that wants to keep typed
// values reads them before and sets them again after.
void EquipmentForm::load(const core::Row& row) {
    core::Row shown = row;
    for (const QString& column : dateColumns)
        shown.set(column, equipment::storedToDisplay(row.value(column)));
    // "true" in any letter case ticks the box.
    shown.set(QStringLiteral("workedon"), row.value(u"workedon").compare(u"true", Qt::CaseInsensitive) == 0
                                              ? QStringLiteral("true")
                                              : QStringLiteral("false"));
    for (const auto& [column, list] : codeLists)
        setCode(column, row.value(column));
    for (widgets::Form* form : {detail1, detail2, detail3})
        form->load(shown);
    fillPhrases();
}

// Merges the three forms into one row by column. A column declared in two forms would take the
// later form's value, so the columns have to stay distinct across the forms.
core::Row EquipmentForm::values() const {
    core::Row row;
    for (widgets::Form* form : {detail1, detail2, detail3}) {
        const core::Row part = form->values();
        for (int i = 0; i < part.size(); ++i)
            row.set(part.columns().at(i), part.valueAt(i));
    }
    return row;
}

// These are column names, not control names. The tab uses them to decide what a checklist save
// sends and which typed values survive a read-back.
QStringList EquipmentForm::changedColumns() const {
    return detail1->changedColumns() + detail2->changedColumns() + detail3->changedColumns();
}

// Each form gets the complete lists, though it holds just part of the labels. Label and caption
// are matched by position, so an entry removed from captionLabels would shift the captions after
// it.
void EquipmentForm::applyCaptions(const QStringList& captions) {
    for (widgets::Form* form : {detail1, detail2, detail3})
        form->applyCaptions(captionLabels, captions);
}

// With two decimals configured, 12.345 becomes 12.34 and 12.3 stays. The text is set only if it
// changed, because setText() moves the cursor to the end and would disturb typing in the middle of
// the number. A control that is no line edit is left alone.
void EquipmentForm::trimCounter(QWidget* counter) {
    auto* edit = qobject_cast<QLineEdit*>(counter);
    if (!edit)
        return;
    const QString cut = equipment::trimCounter(edit->text(), int(m_session.config.CounterDec));
    if (cut != edit->text())
        edit->setText(cut);
}

} // namespace jobrecord
