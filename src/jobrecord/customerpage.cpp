/*
 * Shows a job's customer and site as two cards filled from one row. DisplayRowDetails fills both
 * cards and hands back the job values read from the same row, while applyConfiguration sets what
 * the login may see or change. Both end in lockCustomerAndSite, because the lock depends on the
 * configuration and the loaded ids together. A pair of switches on each card swaps its address for
 * its notes. The user's changes to the notes leave through edited, and custChange_Flag records
 * that the customer note was among them. The page's width decides whether the cards stand side by
 * side or stacked.
 */
#include "jobrecord/customerpage.h"

#include "state/loginconfig.h"
#include "widgets/form.h"
#include "widgets/memo.h"
#include "widgets/theme.h"
#include "widgets/uppercase.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace jobrecord {

using widgets::Field;
using Kind = widgets::Field::Kind;

namespace {

// Auto-exclusion works among buttons with the same parent. The parent here is a card, so its two
// switches form one group and the other card's pair is not affected. With no focus policy, a click
// on a switch leaves the focus in the field being typed in.
QPushButton* toggle(QWidget* parent, const char* name, const QString& text, bool checked) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setCheckable(true);
    b->setProperty("segment", true);
    b->setChecked(checked);
    b->setAutoExclusive(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(widgets::theme::touchTarget);
    return b;
}

QFrame* card(QWidget* parent, const QString& title) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    // The style sheet selects on this property, so the border and background stay on the card and
    // do not spread to frames inside it; labels are QFrames too. The property is set first so that
    // it is there when the style is worked out.
    f->setProperty("card", true);
    f->setStyleSheet(
        QStringLiteral("QFrame[card=\"true\"] { background: %1; border: 1px solid %2; border-radius: %3px; }")
            .arg(widgets::theme::panel.name(), widgets::theme::border.name())
            .arg(widgets::theme::radius));
    auto* layout = new QVBoxLayout(f);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    auto* heading = new QLabel(title, f);
    heading->setFont(widgets::theme::font(widgets::theme::titlePx, QFont::DemiBold));
    heading->setStyleSheet(QStringLiteral("border: none; padding: 4px 8px;"));
    layout->addWidget(heading);
    return f;
}

QPlainTextEdit* noteArea(QWidget* parent, const char* name, const QString& accessible) {
    auto* note = new QPlainTextEdit(parent);
    note->setObjectName(QString::fromLatin1(name));
    note->setAccessibleName(accessible);
    // Tab moves on to the next control, so a tab character cannot be typed into a note.
    note->setTabChangesFocus(true);
    note->setMinimumHeight(120);
    // Hidden at first, to match the address switch, which starts checked.
    note->hide();
    return note;
}

// The pair of switches between a card's address and its notes.
void addToggles(QFrame* card, QPushButton* address, QPushButton* notes) {
    // The cast holds because card gives its frames a QVBoxLayout. A card with another kind of
    // layout would break this helper, lockNote and actionRow alike.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    row->addWidget(address);
    row->addWidget(notes);
    row->addStretch();
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
}

// The note under a card that says why its fields cannot be changed.
QLabel* lockNote(QFrame* card, const char* name, const QString& text) {
    // The stretch keeps the note at the foot of the card. lockNote is called last for a card, as a
    // widget added afterwards would land below the note.
    static_cast<QVBoxLayout*>(card->layout())->addStretch();
    auto* note = new QLabel(text, card);
    note->setObjectName(QString::fromLatin1(name));
    note->setProperty("muted", true);
    note->hide();
    card->layout()->addWidget(note);
    return note;
}

QPushButton* action(QWidget* parent, const char* name, const QString& text, const char* icon) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setIcon(widgets::theme::icon(QString::fromLatin1(icon)));
    b->setMinimumHeight(widgets::theme::touchTarget);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// A row of a card's buttons under its fields.
void actionRow(QFrame* card, std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(16, 0, 16, 0);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    row->addStretch();
    static_cast<QVBoxLayout*>(card->layout())->addLayout(row);
}

void setText(widgets::Form* form, const QString& name, const QString& value) {
    form->setValue(name, value);
}

} // namespace

CustomerPage::CustomerPage(QWidget* parent, bool upperAsTyped) : QWidget(parent) {
    setObjectName(QStringLiteral("customerPage"));
    auto* columns = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_columns = columns;
    columns->setContentsMargins(12, 12, 12, 12);
    columns->setSpacing(12);

    QFrame* customer = card(this, tr("Customer"));
    // In these field lists the first text is the name that value and setLocked take, the third is
    // the row's column, and the label name is what applyCaptions addresses.
    customerCont = new widgets::Form(customer, QStringLiteral("customerCont"),
                                     {{QStringLiteral("ipCustomer"), tr("Customer"), QStringLiteral("customerid"),
                                       Kind::Text, true, QStringLiteral("customer_lbl")},
                                      {QStringLiteral("ipCompany"), tr("Company"), QStringLiteral("company"),
                                       Kind::Text, true, QStringLiteral("company_lbl")},
                                      {QStringLiteral("ipPhone"), tr("Phone"), QStringLiteral("phone"), Kind::Text,
                                       true, QStringLiteral("phone_lbl")}},
                                     1);
    customer->layout()->addWidget(customerCont);
    cusSearch = action(customer, "cusSearch", tr("Find customer"), "search");
    call_customer = action(customer, "call_customer", tr("Call"), "user");
    sms_customer = action(customer, "sms_customer", tr("Message"), "info");
    actionRow(customer, {cusSearch, call_customer, sms_customer});
    address_lbl = toggle(customer, "address_lbl", tr("Address"), true);
    notes_lbl = toggle(customer, "notes_lbl", tr("Notes"), false);
    addToggles(customer, address_lbl, notes_lbl);
    // This address has no single column behind it: DisplayRowDetails joins it from four and sets
    // it by name.
    textArea1 = new widgets::Form(customer, QStringLiteral("textArea1"),
                                  {{QStringLiteral("billing"), tr("Address"), {}, Kind::Memo, true}}, 1);
    customer->layout()->addWidget(textArea1);
    textAreaNote = noteArea(customer, "textAreaNote", tr("Customer notes"));
    customer->layout()->addWidget(textAreaNote);
    hidecusandsite = lockNote(customer, "hidecusandsite", tr("The customer of this job is fixed"));
    columns->addWidget(customer, 1);

    QFrame* site = card(this, tr("Site"));
    siteContainer =
        new widgets::Form(site, QStringLiteral("siteContainer"),
                          {{QStringLiteral("ipSiteId"), tr("Site"), QStringLiteral("siteid"), Kind::Text, true,
                            QStringLiteral("siteid_lbl")},
                           {QStringLiteral("ipContact2"), tr("Contact"), QStringLiteral("contact"), Kind::Text, true,
                            QStringLiteral("sitecontact_lbl")},
                           {QStringLiteral("ipMobile"), tr("Mobile"), QStringLiteral("mobile"), Kind::Text, true,
                            QStringLiteral("mobile_lbl")},
                           {QStringLiteral("ipWPhone"), tr("Work Phone"), QStringLiteral("workphone"), Kind::Text, true,
                            QStringLiteral("workp_lbl")},
                           {QStringLiteral("ipEmail"), tr("Email"), QStringLiteral("email"), Kind::Text, true}},
                          1);
    site->layout()->addWidget(siteContainer);
    siteIdSearch = action(site, "siteIdSearch", tr("Find site"), "search");
    call_site_mob = action(site, "call_site_mob", tr("Call mobile"), "user");
    sms_site_mob = action(site, "sms_site_mob", tr("Message"), "info");
    call_site_wphone = action(site, "call_site_wphone", tr("Call work"), "user");
    sms_site_wphone = action(site, "sms_site_wphone", tr("Message work"), "info");
    email_site_cus = action(site, "email_site_cus", tr("Mail"), "right");
    actionRow(site, {siteIdSearch, call_site_mob, sms_site_mob, call_site_wphone, sms_site_wphone, email_site_cus});
    address_site_lbl = toggle(site, "address_site_lbl", tr("Site Address"), true);
    sitenotes_lbl = toggle(site, "sitenotes_lbl", tr("Site Notes"), false);
    addToggles(site, address_site_lbl, sitenotes_lbl);
    // Field names are unique within a form and not across the page. Both textArea1 and this form
    // have a billing field, and ipEmail carries map_ref here but email in siteContainer, so a
    // field must be reached through its own form.
    textArea2 = new widgets::Form(
        site, QStringLiteral("textArea2"),
        {{QStringLiteral("siteCompany"), tr("Company"), QStringLiteral("siteCompany"), Kind::ReadOnly, false, {}, 2},
         {QStringLiteral("billing"), tr("Address"), QStringLiteral("billing"), Kind::Memo, true, {}, 2},
         {QStringLiteral("siteSub"), tr("Suburb"), QStringLiteral("sitesub"), Kind::Text, true,
          QStringLiteral("suburb_site_label")},
         {QStringLiteral("siteState"), tr("State"), QStringLiteral("sitestate"), Kind::Text, true,
          QStringLiteral("state_site_label")},
         {QStringLiteral("sPCode"), tr("Postcode"), QStringLiteral("sitepcode"), Kind::Text, true,
          QStringLiteral("pcode_site_label")},
         {QStringLiteral("ipEmail"), tr("Map Ref"), QStringLiteral("map_ref"), Kind::Text, true,
          QStringLiteral("mapref_label")}},
        2);
    site->layout()->addWidget(textArea2);
    textAreaNote2 = noteArea(site, "textAreaNote2", tr("Site notes"));
    site->layout()->addWidget(textAreaNote2);
    hidecusandsite1 = lockNote(site, "hidecusandsite1", tr("The site of this job is fixed"));
    columns->addWidget(site, 1);
    // sideBySideWidth and minimumSizeHint measure the cards in this list, so a further card has to
    // be added here as well as to the layout.
    m_boxes = {customer, site};

    // The short fields keep their height; the address and note areas take what the window has to spare.
    for (widgets::Form* form : {customerCont, siteContainer})
        form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // address_site_lbl is left out because it has one caption for both looks. Listening to toggled
    // and not to clicked makes the captions follow changes made by code and by auto-exclusion too.
    for (QPushButton* b : {address_lbl, notes_lbl, sitenotes_lbl})
        connect(b, &QPushButton::toggled, this, [this, b] { showStateCaption(b); });
    // These listen to clicked because the called methods set the marks themselves; with toggled
    // they would be called again from inside their own work.
    connect(address_lbl, &QPushButton::clicked, this, [this] { showCustomerNotes(false); });
    connect(notes_lbl, &QPushButton::clicked, this, [this] { showCustomerNotes(true); });
    connect(address_site_lbl, &QPushButton::clicked, this, [this] { showSiteNotes(false); });
    connect(sitenotes_lbl, &QPushButton::clicked, this, [this] { showSiteNotes(true); });
    for (widgets::Form* form : {customerCont, textArea1, siteContainer, textArea2})
        connect(form, &widgets::Form::edited, this, &CustomerPage::edited);
    for (QPlainTextEdit* note : {textAreaNote, textAreaNote2}) {
        // Both notes report an edit, but the flag is raised for the customer note alone.
        connect(note, &QPlainTextEdit::textChanged, this, [this, note] {
            if (note == textAreaNote)
                custChange_Flag = true;
            Q_EMIT edited();
        });
    }
    auto* siteId = siteContainer->controlAs<QLineEdit>(QStringLiteral("ipSiteId"));
    if (upperAsTyped) {
        widgets::toUpperCaseField(customerCont->controlAs<QLineEdit>(QStringLiteral("ipCustomer")),
                                  widgets::UpperCase::WhileTyping);
        widgets::toUpperCaseField(siteId, widgets::UpperCase::WhileTyping);
    }
    // The address lock follows the id as it changes: the first character locks the address and
    // emptying the field frees it.
    connect(siteId, &QLineEdit::textChanged, this, &CustomerPage::toUpperCaseSite);
}

// A switch without an entry in m_stateCaptions keeps the text it has, as it does before
// applyCaptions has given it captions.
void CustomerPage::showStateCaption(QPushButton* b) {
    const auto found = m_stateCaptions.constFind(b);
    if (found != m_stateCaptions.cend())
        b->setText(b->isChecked() ? found->first : found->second);
}

// Qt ignores unchecking the checked button of an exclusive group; checking its partner is what
// moves the mark. Setting both marks here lets the method work from code as well as from a click.
void CustomerPage::showCustomerNotes(bool notes) {
    address_lbl->setChecked(!notes);
    notes_lbl->setChecked(notes);
    textArea1->setVisible(!notes);
    textAreaNote->setVisible(notes);
}

void CustomerPage::showSiteNotes(bool notes) {
    // The site's pair swaps the texts only; the marks stay as they are.
    textArea2->setVisible(!notes);
    textAreaNote2->setVisible(notes);
    // A click on sitenotes_lbl has already moved the mark to it. This moves the mark back to the
    // address switch, and sitenotes_lbl then returns to the caption of its unchecked look.
    address_site_lbl->setChecked(true);
}

// With a site id present, the billing address is locked and marked as covered. Without one it is
// open, so an address can be entered for a job that has no site.
void CustomerPage::toUpperCaseSite() {
    const bool named = !siteContainer->value(QStringLiteral("ipSiteId")).isEmpty();
    textArea2->setLocked(QStringLiteral("billing"), named);
    textArea2->control(QStringLiteral("billing"))->setProperty("covered", named);
}

JobContext CustomerPage::DisplayRowDetails(const core::Row& row, bool online, const QString& siteCompany) {
    JobContext c;
    c.myCusId = row.value(u"customerid");
    c.BillCust = row.value(u"billcust");
    c.myPriority = row.value(u"priority");
    c.myTaxCode = row.value(u"taxcode");
    c.mytaxrate = row.value(u"taxrate");
    c.accepted = row.value(u"accepted");
    // An empty or non-numeric stage or variation becomes 0.
    c.myStage = row.value(u"stage").toInt();
    c.myVar = row.value(u"varno").toInt();

    customerCont->load(row);
    // Empty parts are not skipped: a row without a city gets four spaces between the address and
    // the state.
    setText(textArea1, QStringLiteral("billing"),
            row.value(u"address") + QStringLiteral("  ") + row.value(u"city") + QStringLiteral("  ") +
                row.value(u"state") + QStringLiteral("  ") + row.value(u"postalcode"));
    {
        // Without the blocker, filling the note would emit textChanged and so count as an edit by
        // the user. The site note below is guarded for the same reason.
        const QSignalBlocker quiet(textAreaNote);
        widgets::setMemo(textAreaNote, online ? row.value(u"custnote") : row.value(u"note"));
    }
    siteContainer->load(row);
    // The caller's row is const, so a copy takes the extra siteCompany value that textArea2 shows.
    // Online the name comes from the row itself, offline from the caller.
    core::Row site = row;
    site.set(QStringLiteral("siteCompany"), online ? row.value(u"orgnamesite") : siteCompany);
    textArea2->load(site);
    {
        const QSignalBlocker quiet(textAreaNote2);
        widgets::setMemo(textAreaNote2, row.value(u"sitenote"));
    }
    // The flag starts afresh with the new row, whose note has just replaced the old one.
    custChange_Flag = false;
    showCustomerNotes(false);
    // textChanged stays silent when the next row has the same site id, so the address lock is set
    // here as well. lockCustomerAndSite follows the loading because it reads the ids now on the
    // forms.
    toUpperCaseSite();
    lockCustomerAndSite();
    return c;
}

// Adds the outer margins, the gap between the cards and the least width of each card. With margins
// of 12 and a gap of 12, cards of 300 and 400 need 12 + 12 + 12 + 300 + 400 = 736.
int CustomerPage::sideBySideWidth() const {
    const QMargins m = m_columns->contentsMargins();
    int width = m.left() + m.right() + m_columns->spacing() * (static_cast<int>(m_boxes.size()) - 1);
    for (const QWidget* box : m_boxes)
        width += box->minimumSizeHint().width();
    return width;
}

QSize CustomerPage::minimumSizeHint() const {
    // Narrower than the two boxes side by side, the page puts the site under the customer.
    const QMargins m = m_columns->contentsMargins();
    // Stacked, cards of 300 and 400 need 12 + 12 + 400 = 424, so from 424 to 735 resizeEvent puts
    // one under the other. Reporting the width of the row instead would keep layouts from making
    // the page narrow enough for that.
    int widest = 0;
    for (const QWidget* box : m_boxes)
        widest = std::max(widest, box->minimumSizeHint().width());
    return {m.left() + m.right() + widest, QWidget::minimumSizeHint().height()};
}

void CustomerPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const auto direction = width() >= sideBySideWidth() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // The layout is touched only when the arrangement really changes. The least height differs
    // between the two, so updateGeometry makes the parent's layout ask for it again.
    if (m_columns->direction() != direction) {
        m_columns->setDirection(direction);
        updateGeometry();
    }
}

// Positions in captions are fixed: 0 to 2 are the customer fields, 3 and 4 the address switch, 5
// and 6 the notes switch, 7 to 10 the site fields, 11 the site address switch, 12 to 15 the site
// address fields, and 16 and 17 the site notes switch.
void CustomerPage::applyCaptions(const QStringList& captions) {
    customerCont->applyCaptions(
        {QStringLiteral("customer_lbl"), QStringLiteral("company_lbl"), QStringLiteral("phone_lbl")}, captions);
    const auto caption = [&](int i, QPushButton* b) {
        if (i < captions.size())
            b->setText(captions[i]);
    };
    // A switch has a caption for its chosen look and one for its other look; a set that stops after
    // the first gives both looks that one.
    const auto stateCaptions = [&](int active, QPushButton* b) {
        // With four captions, address_lbl takes caption 3 for both looks, while notes_lbl, which
        // starts at 5, keeps its text.
        if (active >= captions.size())
            return;
        m_stateCaptions[b] = {captions[active], captions.value(active + 1, captions[active])};
        showStateCaption(b);
    };
    stateCaptions(3, address_lbl);
    stateCaptions(5, notes_lbl);
    caption(11, address_site_lbl);
    stateCaptions(16, sitenotes_lbl);
    // mid gives a shorter or empty list when the set ends early, so a short set does not read past
    // its end.
    siteContainer->applyCaptions({QStringLiteral("siteid_lbl"), QStringLiteral("sitecontact_lbl"),
                                  QStringLiteral("mobile_lbl"), QStringLiteral("workp_lbl")},
                                 captions.mid(7, 4));
    textArea2->applyCaptions({QStringLiteral("suburb_site_label"), QStringLiteral("state_site_label"),
                              QStringLiteral("pcode_site_label"), QStringLiteral("mapref_label")},
                             captions.mid(12, 4));
}

void CustomerPage::applyConfiguration(const state::LoginConfig& config, bool online) {
    m_lockCustomerAndSite = state::on(config.Hide_Cost_Site);
    // The comparison is with the exact text, so another spelling such as True leaves the notes
    // visible.
    const bool hideNotes = config.HideCustomerNotes == u"true";
    notes_lbl->setVisible(!hideNotes);
    // If the notes were open when their switch is hidden, they would stay on screen, so the card
    // goes back to the address.
    if (hideNotes)
        showCustomerNotes(false);
    textAreaNote2->setReadOnly(config.SiteNotesRO == u"true");
    // The customer note is kept only on the server: offline there is nowhere to keep a change.
    textAreaNote->setReadOnly(!online);
    // The configuration can arrive after a row was loaded, so the lock is worked out again from
    // the ids already shown.
    lockCustomerAndSite();
}

// A card is locked when the configuration asks for it and its id is filled; an empty id leaves the
// card open so that one can still be chosen. With a customer but no site, the customer card is
// locked and shows its note, while the site keeps its search button. An open site does not unlock
// its billing address here, because toUpperCaseSite may have locked it for an id that is present.
void CustomerPage::lockCustomerAndSite() {
    const bool customer = m_lockCustomerAndSite && !customerCont->value(QStringLiteral("ipCustomer")).isEmpty();
    const bool site = m_lockCustomerAndSite && !siteContainer->value(QStringLiteral("ipSiteId")).isEmpty();
    hidecusandsite->setVisible(customer);
    hidecusandsite1->setVisible(site);
    cusSearch->setVisible(!customer);
    siteIdSearch->setVisible(!site);
    for (const char* name : {"ipCustomer", "ipCompany", "ipPhone"})
        customerCont->setLocked(QString::fromLatin1(name), customer);
    textArea1->setLocked(QStringLiteral("billing"), customer);
    for (const char* name : {"ipSiteId", "ipContact2", "ipMobile", "ipWPhone", "ipEmail"})
        siteContainer->setLocked(QString::fromLatin1(name), site);
    // The site's address follows its id; its other parts are fixed with the site.
    if (site)
        textArea2->setLocked(QStringLiteral("billing"), true);
    for (const char* name : {"siteSub", "siteState", "sPCode", "ipEmail"})
        textArea2->setLocked(QString::fromLatin1(name), site);
}

} // namespace jobrecord
