#include "widgets/theme.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QSvgRenderer>
#include <QWidget>

static void initResources() {
    Q_INIT_RESOURCE(icons);
}

namespace widgets::theme {

namespace {
QString rgb(const QColor& c) {
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}
} // namespace

QFont font(int px, int weight) {
    QFont f(QStringLiteral("Inter"));
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(px);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

QString styleSheet() {
    QString css = QStringLiteral(R"(
QWidget { color: %text; font-size: %textpx; }
QMainWindow, QDialog, QWidget#appRoot { background: %surface; }
QFrame[panel="true"] { background: %panel; border: 1px solid %border; border-radius: %radius; }
QLabel { background: transparent; }
QLabel[muted="true"] { color: %muted; }
QLabel[error="true"] { color: %danger; }
QLabel[title="true"] { font-size: %titlepx; font-weight: 600; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox {
    background: %panel; border: 1px solid %border; border-radius: %radius; padding: 6px 8px;
    selection-background-color: %accent; selection-color: %accentText; }
/* A text area keeps the height its form gives it: a height here would replace it whenever the area is
   styled again, and the fields below it would move. */
QLineEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox { min-height: 30px; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus { border: 2px solid %accent; }
QLineEdit:disabled, QPlainTextEdit:disabled, QComboBox:disabled { background: %surface; color: %muted; }
QLineEdit[readOnly="true"] { background: %surface; }
/* A drop-down's list opens as a list of its own rows, which take the row height below. */
QComboBox { padding-right: 30px; combobox-popup: 0; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 28px; border: none; }
QComboBox::down-arrow { image: url(:/icons/down.svg); width: 18px; height: 18px; }
QComboBox QAbstractItemView { background: %panel; border: 1px solid %border; selection-background-color: %accentSoft;
    selection-color: %text; outline: none; }
QComboBox QAbstractItemView::item { min-height: %target; padding: 0 8px; }
QPushButton, QToolButton {
    background: %panel; border: 1px solid %border; border-radius: %radius; padding: 8px 16px;
    min-height: 26px; font-weight: 500; }
QPushButton:hover, QToolButton:hover { background: %accentSoft; }
QPushButton:pressed, QToolButton:pressed { background: %border; }
QPushButton:focus, QToolButton:focus { border: 2px solid %accent; }
QPushButton:disabled, QToolButton:disabled { color: %muted; background: %surface; }
QPushButton[primary="true"] { background: %accent; color: %accentText; border: 1px solid %accent; }
QPushButton[primary="true"]:hover { background: #0A4F95; }
QPushButton[primary="true"]:focus { border: 2px solid %text; }
QPushButton[primary="true"]:disabled { background: %surface; color: %muted; border: 1px solid %border; }
QPushButton[link="true"] { background: transparent; border: none; color: %accent; text-decoration: underline; padding: 4px;
    min-height: 36px; }
QSpinBox { padding: 6px 4px; }
QSpinBox QLineEdit { border: none; padding: 0; min-height: 0; background: transparent; }
QSpinBox::up-button, QSpinBox::down-button { subcontrol-origin: border; width: %step; height: %step;
    background: %surface; border: 1px solid %border; }
QSpinBox::up-button { subcontrol-position: center right; border-top-right-radius: %radius;
    border-bottom-right-radius: %radius; }
QSpinBox::down-button { subcontrol-position: center left; border-top-left-radius: %radius;
    border-bottom-left-radius: %radius; }
QSpinBox::up-button:pressed, QSpinBox::down-button:pressed { background: %border; }
QSpinBox::up-arrow { image: url(:/icons/add.svg); width: 20px; height: 20px; }
QSpinBox::down-arrow { image: url(:/icons/minus.svg); width: 20px; height: 20px; }
QSpinBox::up-arrow:disabled, QSpinBox::down-arrow:disabled { image: none; }
QCheckBox, QRadioButton { spacing: 10px; min-height: 44px; }
QCheckBox::indicator, QRadioButton::indicator { width: 22px; height: 22px; }
QTabBar::tab { min-height: 30px; padding: 8px 18px; }
QTableView, QListView { background: %panel; border: 1px solid %border; border-radius: %radius;
    selection-background-color: %accentSoft; selection-color: %text; gridline-color: %border; }
QHeaderView::section { background: %surface; border: none; border-bottom: 1px solid %border; padding: 8px;
    font-weight: 600; }
QScrollBar:vertical { width: 14px; } QScrollBar:horizontal { height: 14px; }
)");
    css.replace(QStringLiteral("%textpx"), QString::number(textPx) + QStringLiteral("px"))
        .replace(QStringLiteral("%titlepx"), QString::number(titlePx) + QStringLiteral("px"))
        .replace(QStringLiteral("%radius"), QString::number(radius) + QStringLiteral("px"))
        .replace(QStringLiteral("%target"), QString::number(touchTarget) + QStringLiteral("px"))
        .replace(QStringLiteral("%step"), QString::number(touchTarget - 2) + QStringLiteral("px"))
        .replace(QStringLiteral("%surface"), rgb(surface))
        .replace(QStringLiteral("%panel"), rgb(panel))
        .replace(QStringLiteral("%border"), rgb(border))
        .replace(QStringLiteral("%text"), rgb(text))
        .replace(QStringLiteral("%muted"), rgb(mutedText))
        .replace(QStringLiteral("%accentSoft"), rgb(accentSoft))
        .replace(QStringLiteral("%accentText"), rgb(accentText))
        .replace(QStringLiteral("%accent"), rgb(accent))
        .replace(QStringLiteral("%danger"), rgb(danger));
    return css;
}

namespace {

// A drop-down shows whichever entry is chosen whole, so its narrowest is the width of its longest entry; the
// row it stands in gives it that much, or moves or stacks what does not fit. Only an entry longer than a
// third of a small tablet's window is shortened, so that no odd value widens a form past the window.
constexpr int longestChoice = 340;

void fitLongestChoice(QComboBox* combo) {
    const QFontMetrics metrics = combo->fontMetrics();
    int longest = 0;
    // No entry is given more room than longestChoice, so only as much of each as could fill it is measured:
    // measuring an entry of megabytes would hold the window for seconds at each change of the list.
    constexpr qsizetype measured = 2 * longestChoice / smallTextPx;
    for (int i = 0; i < combo->count(); ++i) {
        const QString entry = combo->itemText(i);
        longest =
            std::max(longest, metrics.horizontalAdvance(entry, static_cast<int>(std::min(entry.size(), measured))));
    }
    QStyleOptionComboBox o;
    o.initFrom(combo);
    o.editable = combo->isEditable();
    // The advance of the last letter may run past its ink: a pixel or two more keeps it whole.
    const QSize content(std::min(longest, longestChoice) + 4, metrics.height());
    combo->setMinimumWidth(combo->style()->sizeFromContents(QStyle::CT_ComboBox, &o, content, combo).width());
}

// Gives every drop-down of the application that rule when it is first shown, and again whenever its
// entries or its look change.
class ChoiceWidths : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Polish && type != QEvent::StyleChange && type != QEvent::FontChange)
            return false;
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo)
            return false;
        if (type == QEvent::Polish && !combo->property(watchedMark).toBool()) {
            combo->setProperty(watchedMark, true);
            const auto refit = [combo] { fitLongestChoice(combo); };
            QAbstractItemModel* model = combo->model();
            connect(model, &QAbstractItemModel::rowsInserted, combo, refit);
            connect(model, &QAbstractItemModel::rowsRemoved, combo, refit);
            connect(model, &QAbstractItemModel::dataChanged, combo, refit);
            connect(model, &QAbstractItemModel::modelReset, combo, refit);
            connect(model, &QAbstractItemModel::layoutChanged, combo, refit);
        }
        fitLongestChoice(combo);
        return false;
    }

private:
    static constexpr char watchedMark[] = "fitsLongestChoice";
};

} // namespace

void apply(QApplication& app) {
    initResources();
    app.setFont(font());
    QPalette p = app.palette();
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::Base, panel);
    p.setColor(QPalette::AlternateBase, surface);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Button, panel);
    p.setColor(QPalette::Highlight, accent);
    p.setColor(QPalette::HighlightedText, accentText);
    p.setColor(QPalette::PlaceholderText, mutedText);
    p.setColor(QPalette::Link, accent);
    app.setPalette(p);
    app.setStyleSheet(styleSheet());
    static QPointer<ChoiceWidths> widths;
    if (!widths) {
        widths = new ChoiceWidths(&app);
        app.installEventFilter(widths);
    }
}

namespace {

// One icon per name and colour for the whole run. Qt keeps what an icon has drawn in its pixmap cache
// under that icon's own key, so a fresh icon for each screen of each session would leave the cache
// holding another copy of every image at each login, until it reached its limit of 10 MB.
QHash<QString, QIcon>& madeIcons() {
    static QHash<QString, QIcon>* icons = nullptr;
    if (!icons) {
        icons = new QHash<QString, QIcon>;
        // Dropped with the application, while the icon engines it loaded are still there.
        qAddPostRoutine([] {
            delete icons;
            icons = nullptr;
        });
    }
    return *icons;
}

} // namespace

QIcon icon(const QString& name) {
    static const bool loaded = (initResources(), true);
    Q_UNUSED(loaded);
    QHash<QString, QIcon>& icons = madeIcons();
    if (const auto made = icons.constFind(name); made != icons.cend())
        return *made;
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    return icons.insert(name, QFile::exists(path) ? QIcon(path) : QIcon()).value();
}

QIcon icon(const QString& name, const QColor& colour) {
    static const bool loaded = (initResources(), true);
    Q_UNUSED(loaded);
    QHash<QString, QIcon>& icons = madeIcons();
    const QString key = name + colour.name(QColor::HexArgb);
    if (const auto made = icons.constFind(key); made != icons.cend())
        return *made;
    QFile file(QStringLiteral(":/icons/") + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return icons.insert(key, QIcon()).value();
    QByteArray svg = file.readAll();
    svg.replace(text.name(QColor::HexRgb).toUpper().toLatin1(), colour.name(QColor::HexRgb).toLatin1());
    QSvgRenderer renderer(svg);
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return icons.insert(key, QIcon(pixmap)).value();
}

void setPrimary(QWidget* button) {
    button->setProperty("primary", true);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace widgets::theme
