#include "frame/cover.h"

#include "frame/tapguard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace frame {

namespace {

// The covers on screen, the last shown on top.
QList<QPointer<Cover>>& shown() {
    static QList<QPointer<Cover>> covers;
    return covers;
}

Cover* topmostOver(const QWidget* target) {
    auto& covers = shown();
    // A cover is held back only by covers shown after the one the target lies in.
    qsizetype own = -1;
    for (qsizetype i = 0; i < covers.size(); ++i) {
        if (covers[i] && (covers[i] == target || covers[i]->isAncestorOf(target)))
            own = i;
    }
    for (qsizetype i = covers.size() - 1; i > own; --i) {
        Cover* c = covers[i];
        if (c && c->isVisible() && c->parentWidget() && c->parentWidget()->isAncestorOf(target))
            return c;
    }
    return nullptr;
}

// Whether a cover of the first layer stays over one of the second that comes up after it.
bool staysOver(Cover::Layer above, Cover::Layer below) {
    using Layer = Cover::Layer;
    switch (above) {
    case Layer::Box:
        return below == Layer::Progress || below == Layer::Busy;
    case Layer::Progress:
        return below == Layer::Busy;
    default:
        return false;
    }
}

// Eats keyboard input aimed beneath a cover, for the whole application, once.
class KeyboardGuard : public QObject {
public:
    static void install() {
        static KeyboardGuard* guard = nullptr;
        if (!guard) {
            guard = new KeyboardGuard;
            qApp->installEventFilter(guard);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod: {
            auto* widget = qobject_cast<QWidget*>(watched);
            return widget && Cover::blocks(widget);
        }
        case QEvent::FocusIn: {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget && Cover::blocks(widget)) {
                if (Cover* c = topmostOver(widget))
                    c->setFocus(Qt::OtherFocusReason);
            }
            return false;
        }
        default:
            return false;
        }
    }
};

} // namespace

Cover::Cover(QWidget* parent, QColor backdrop, Layer layer) : QWidget(parent), m_backdrop(backdrop), m_layer(layer) {
    Q_ASSERT(parent);
    setAttribute(Qt::WA_StyledBackground, false);
    setFocusPolicy(Qt::StrongFocus);
    parent->installEventFilter(this);
    setGeometry(parent->rect());
    KeyboardGuard::install();
    m_taps = new TapGuard(this);
    QWidget::hide();
}

bool Cover::blocks(const QWidget* target) {
    return topmostOver(target) != nullptr;
}

void Cover::guardTaps(QWidget* control) {
    m_taps->watch(control);
    if (control->isVisible())
        m_taps->appeared(control);
}

void Cover::liftOver(QWidget* top) {
    if (!top || !parentWidget() || top == parentWidget() || !top->isAncestorOf(parentWidget()))
        return;
    const bool wasShown = isVisible();
    // It goes with the screen it was made for, as it would have as that screen's child.
    connect(parentWidget(), &QObject::destroyed, this, &QObject::deleteLater);
    parentWidget()->removeEventFilter(this);
    setParent(top);
    top->installEventFilter(this);
    setGeometry(top->rect());
    if (wasShown)
        show();
}

bool Cover::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void Cover::paintEvent(QPaintEvent*) {
    if (m_backdrop.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_backdrop);
}

Cover* Cover::stayingOver() const {
    Cover* lowest = nullptr;
    const QObjectList& siblings = parentWidget()->children();
    for (qsizetype i = siblings.size() - 1; i >= 0; --i) {
        auto* sibling = qobject_cast<QWidget*>(siblings[i]);
        if (!sibling || sibling == this || sibling->isHidden())
            continue;
        auto* cover = qobject_cast<Cover*>(sibling);
        if (!cover || !staysOver(cover->m_layer, m_layer))
            break;
        lowest = cover;
    }
    return lowest;
}

void Cover::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    setGeometry(parentWidget()->rect());
    raise();
    Cover* over = stayingOver();
    if (over)
        stackUnder(over);
    // The covers on screen are listed as they are stacked, so that the keyboard goes to the one on top.
    shown().removeAll(this);
    const qsizetype at = over ? shown().indexOf(over) : -1;
    if (at >= 0)
        shown().insert(at, this);
    else
        shown().append(this);
    // Its buttons showed with it, before it: they are watched from now on and have appeared now.
    const auto buttons = findChildren<QAbstractButton*>();
    for (QAbstractButton* b : buttons) {
        m_taps->watch(b);
        if (b->isVisible())
            m_taps->appeared(b);
    }
    // Beneath another cover it leaves the keyboard to that one.
    if (over)
        return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && !isAncestorOf(focused))
        m_focusBefore = focused;
    // Give the keyboard to the cover's own first field, or to the cover itself.
    QWidget* first = nextInFocusChain();
    while (first && first != this &&
           !(isAncestorOf(first) && first->isVisible() && first->isEnabled() && (first->focusPolicy() & Qt::TabFocus)))
        first = first->nextInFocusChain();
    if (first && first != this)
        first->setFocus(Qt::OtherFocusReason);
    else
        setFocus(Qt::OtherFocusReason);
}

void Cover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    shown().removeAll(this);
    QWidget* back = m_focusBefore;
    m_focusBefore.clear();
    if (!back || !back->isVisible())
        return;
    Cover* over = topmostOver(back);
    if (!over)
        return back->setFocus(Qt::OtherFocusReason);
    // Another cover still lies over the field, whichever order they came and go in: that one gives it the
    // keyboard back when it goes, in place of this cover or another gone meanwhile, and holds the keyboard
    // until then. Left to the next control in turn, the keyboard would select all that the field holds, for
    // the next key to replace.
    QWidget* overBack = over->m_focusBefore;
    if (!overBack || overBack == this || isAncestorOf(overBack) || !overBack->isVisible())
        over->m_focusBefore = back;
    over->setFocus(Qt::OtherFocusReason);
}

} // namespace frame
