/*
 * Makes a combo's pop-up list wider each time it is shown. A property on the combo records that it
 * has been handled, and an event filter on the pop-up's window does the work: Show sets the new
 * geometry, Hide takes the backdrop away. The backdrop belongs to the combo's window and is found
 * again by object name, so long lists in one window share it.
 */
#include "widgets/widedropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QVariant>

namespace widgets {
namespace {

constexpr int longList = 10;
constexpr QPoint longListPlace{235, 30};

// The dimmed backdrop of a window, made once and shared by its combos.
QWidget* backdropOf(QWidget* window) {
    auto* backdrop = window->findChild<QWidget*>(QStringLiteral("black"), Qt::FindDirectChildrenOnly);
    if (backdrop)
        return backdrop;
    backdrop = new QWidget(window);
    backdrop->setObjectName(QStringLiteral("black"));
    backdrop->setAttribute(Qt::WA_StyledBackground);
    backdrop->setStyleSheet(QStringLiteral("QWidget#black { background: rgba(27, 34, 44, 102); }"));
    backdrop->hide();
    return backdrop;
}

class WideDropDown : public QObject {
public:
    WideDropDown(QComboBox* combo, QWidget* popup) : QObject(combo), m_combo(combo), m_popup(popup) {
        popup->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_popup)
            return false;
        if (event->type() == QEvent::Show)
            opened();
        else if (event->type() == QEvent::Hide && m_backdrop)
            m_backdrop->hide();
        return false;
    }

private:
    void opened() {
        const QScreen* screen = m_combo->screen();
        const int width = std::max(m_combo->width(), screen->geometry().width() / 3);
        QRect area = m_popup->geometry();
        area.setWidth(width);
        // Exactly ten entries still count as a short list, which keeps the position the combo gave
        // it.
        if (m_combo->count() > longList) {
            QWidget* window = m_combo->window();
            m_backdrop = backdropOf(window);
            m_backdrop->setGeometry(window->rect());
            m_backdrop->raise();
            m_backdrop->show();
            area.moveTopLeft(window->mapToGlobal(longListPlace));
        }
        const QRect bounds = screen->availableGeometry();
        // Keeps the right edge on the screen. On a screen 1200 wide, a 400 wide list starting at
        // 900 would end at 1299; it is moved to start at 800 and end at 1199.
        if (area.right() > bounds.right())
            area.moveRight(bounds.right());
        m_popup->setGeometry(area);
    }

    QComboBox* m_combo;
    QWidget* m_popup;
    // Null until the first long list opens, and null again if the window deletes the backdrop.
    QPointer<QWidget> m_backdrop;
};

} // namespace

void widenDropDown(QComboBox* combo) {
    // A combo is widened once, whichever screen asked first.
    static constexpr char widened[] = "wideDropDown";
    if (combo->property(widened).toBool())
        return;
    combo->setProperty(widened, true);
    // The list's frame is the pop-up window the combo shows; the view makes it on first use.
    QWidget* popup = combo->view()->parentWidget();
    // The combo is the parent, so the filter is deleted with it.
    if (popup)
        new WideDropDown(combo, popup);
}

void widenDropDowns(QWidget* screen, const QStringList& names) {
    for (QComboBox* combo : screen->findChildren<QComboBox*>())
        if (names.contains(combo->objectName()))
            widenDropDown(combo);
}

} // namespace widgets
