#include "app/loginpanel.h"

#include "core/texts.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

using namespace widgets;

namespace {

template <typename W> W* named(QWidget* parent, const char* name, const QString& accessible) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(accessible);
    return w;
}

QFrame* centredCard(QWidget* cover, int width) {
    auto* outer = new QVBoxLayout(cover);
    outer->setContentsMargins(16, 16, 16, 16);
    auto* card = new QFrame(cover);
    card->setProperty("panel", true);
    card->setFixedWidth(width);
    card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    outer->addStretch(1);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(2);
    return card;
}

QPushButton* linkButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = named<QPushButton>(parent, name, text);
    b->setText(text);
    b->setProperty("link", true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(theme::touchTarget);
    return b;
}

} // namespace

LoginPanel::LoginPanel(QWidget* parent) : frame::Cover(parent, theme::surface) {
    setObjectName(QStringLiteral("login_mc"));
    setAccessibleName(tr("Log in"));
    QFrame* card = centredCard(this, 440);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(36, 28, 36, 24);
    layout->setSpacing(12);

    loginlogoMc = named<QLabel>(card, "loginlogoMc", tr("Company logo"));
    loginlogoMc->setAlignment(Qt::AlignCenter);
    loginlogoMc->setMinimumHeight(72);
    layout->addWidget(loginlogoMc);
    auto* title = new QLabel(tr("Sign in to Varnock"), card);
    title->setProperty("title", true);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto* userLabel = new QLabel(tr("User name"), card);
    user_txt = named<QLineEdit>(card, "user_txt", tr("User name"));
    user_txt->setMinimumHeight(theme::touchTarget);
    userLabel->setBuddy(user_txt);
    auto* passwordLabel = new QLabel(tr("Password"), card);
    password_txt = named<QLineEdit>(card, "password_txt", tr("Password"));
    password_txt->setEchoMode(QLineEdit::Password);
    password_txt->setMinimumHeight(theme::touchTarget);
    passwordLabel->setBuddy(password_txt);
    layout->addWidget(userLabel);
    layout->addWidget(user_txt);
    layout->addWidget(passwordLabel);
    layout->addWidget(password_txt);

    goOnline = named<QCheckBox>(card, "goOnline", tr("Work online"));
    goOnline->setText(tr("Work online"));
    layout->addWidget(goOnline);

    errorMessage = named<QLabel>(card, "errorMessage", tr("Error"));
    errorMessage->setProperty("error", true);
    errorMessage->setWordWrap(true);
    errorMessage->setTextFormat(Qt::PlainText);
    errorMessage->hide();
    layout->addWidget(errorMessage);
    errorMessage1 = named<QLabel>(card, "errorMessage1", tr("Notice"));
    errorMessage1->setProperty("muted", true);
    errorMessage1->setWordWrap(true);
    errorMessage1->setTextFormat(Qt::PlainText);
    errorMessage1->setText(restingText());
    errorMessage1->installEventFilter(this);
    layout->addWidget(errorMessage1);

    enter_btn = named<QPushButton>(card, "enter_btn", tr("Log in"));
    enter_btn->setText(tr("Log in"));
    enter_btn->setIcon(theme::icon(QStringLiteral("login"), theme::accentText));
    enter_btn->setMinimumHeight(theme::touchTarget + 4);
    theme::setPrimary(enter_btn);
    layout->addWidget(enter_btn);

    auto* links = new QHBoxLayout;
    usrGuide = linkButton(card, "usrGuide", tr("User guide"));
    readMe = linkButton(card, "readMe", tr("Read me"));
    links->addWidget(usrGuide);
    links->addWidget(readMe);
    links->addStretch();
    settingBtn = named<QPushButton>(card, "settingBtn", tr("Server settings"));
    settingBtn->setIcon(theme::icon(QStringLiteral("settings")));
    settingBtn->setToolTip(tr("Server settings"));
    settingBtn->setMinimumSize(theme::touchTarget, theme::touchTarget);
    links->addWidget(settingBtn);
    ExitBtn = named<QPushButton>(card, "ExitBtn", tr("Exit"));
    ExitBtn->setIcon(theme::icon(QStringLiteral("exit")));
    ExitBtn->setToolTip(tr("Exit"));
    ExitBtn->setMinimumSize(theme::touchTarget, theme::touchTarget);
    links->addWidget(ExitBtn);
    layout->addLayout(links);

    version_main = named<QLabel>(card, "version_main", tr("Version"));
    version_main->setProperty("muted", true);
    version_main->setAlignment(Qt::AlignCenter);
    version_main->setText(tr("Version %1").arg(QStringLiteral(VARNOCK_VERSION_TEXT)));
    layout->addWidget(version_main);

    setTabOrder(user_txt, password_txt);
    setTabOrder(password_txt, enter_btn);
    user_txt->installEventFilter(this);
    password_txt->installEventFilter(this);
    connect(user_txt, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_upperAsTyped || text == text.toUpper())
            return;
        const int cursor = user_txt->cursorPosition();
        user_txt->setText(text.toUpper());
        user_txt->setCursorPosition(cursor);
    });
    connect(user_txt, &QLineEdit::returnPressed, this, [this] { password_txt->setFocus(Qt::TabFocusReason); });
    connect(password_txt, &QLineEdit::returnPressed, this, &LoginPanel::loginRequested);
    connect(enter_btn, &QPushButton::clicked, this, &LoginPanel::loginRequested);
}

QString LoginPanel::restingText() {
    return tr("Enter your user name and password.");
}

void LoginPanel::showError(const QString& text) {
    // The line holds a few lines of a server's message; a longer one is shown in part.
    errorMessage->setText(core::shownMessage(text, 90, 2));
    // As tall as its lines need in the column of the fields, so that none is cut off.
    errorMessage->setMinimumHeight(errorMessage->heightForWidth(user_txt->width()));
    errorMessage->show();
}

void LoginPanel::hideError() {
    errorMessage->hide();
}

void LoginPanel::showOutOfDate() {
    m_outOfDate = true;
    errorMessage1->setText(
        QStringLiteral("Your Varnock Server is out of date, please update.    Click here to read the "
                       "update instructions"));
    errorMessage1->setStyleSheet(QStringLiteral("text-decoration: underline; color: %1;").arg(theme::accent.name()));
    errorMessage1->setCursor(Qt::PointingHandCursor);
    errorMessage1->show();
}

void LoginPanel::showRestingLine() {
    m_outOfDate = false;
    errorMessage1->setText(restingText());
    errorMessage1->setStyleSheet(QString());
    errorMessage1->unsetCursor();
    errorMessage1->show();
}

void LoginPanel::setUpperCaseAsTyped(bool asTyped) {
    m_upperAsTyped = asTyped;
}

bool LoginPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == errorMessage1 && event->type() == QEvent::MouseButtonRelease && m_outOfDate)
        Q_EMIT updateInstructionsRequested();
    if (watched == user_txt && event->type() == QEvent::FocusOut && !m_upperAsTyped)
        user_txt->setText(user_txt->text().toUpper());
    return frame::Cover::eventFilter(watched, event);
}

void LoginPanel::paintEvent(QPaintEvent* event) {
    frame::Cover::paintEvent(event);
    // A band of the accent colour behind the card gives the start screen its calm identity.
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), height() / 3), theme::accent);
}

SettingsPanel::SettingsPanel(QWidget* parent) : frame::Cover(parent, theme::cover) {
    setObjectName(QStringLiteral("SettingScreen"));
    setAccessibleName(tr("Server settings"));
    QFrame* card = centredCard(this, 520);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(12);
    auto* title = new QLabel(tr("Server settings"), card);
    title->setProperty("title", true);
    layout->addWidget(title);
    auto* addressLabel = new QLabel(tr("Server address"), card);
    layout->addWidget(addressLabel);
    serverTxt = named<QPlainTextEdit>(card, "serverTxt", tr("Server address"));
    serverTxt->setPlaceholderText(QStringLiteral("https://server.example.com/ws.asmx?wsdl"));
    serverTxt->setFixedHeight(88);
    serverTxt->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    serverTxt->setWordWrapMode(QTextOption::WrapAnywhere);
    serverTxt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    serverTxt->setTabChangesFocus(true);
    layout->addWidget(serverTxt);
    auto* versions = new QFormLayout;
    versions->setLabelAlignment(Qt::AlignLeft);
    minsv = named<QLabel>(card, "minsv", tr("Minimum server version"));
    lassv = named<QLabel>(card, "lassv", tr("Last server version"));
    versions->addRow(tr("Minimum server version"), minsv);
    versions->addRow(tr("Last server version"), lassv);
    layout->addLayout(versions);
    OkBtn = named<QPushButton>(card, "OkBtn", tr("OK"));
    OkBtn->setText(tr("OK"));
    OkBtn->setMinimumHeight(theme::touchTarget);
    theme::setPrimary(OkBtn);
    layout->addWidget(OkBtn);
}

} // namespace app
