/*
 * Builds the panel and label of a box, the box that shows a message or a question, and a busy
 * cover with a turning arc. A text given to ask() goes straight to present(), or waits in
 * m_waiting until hideEvent() has the next one shown, so that putting one message away brings up
 * the following one. The busy cover is up while m_shown is set or m_held has a hold; setVisible()
 * and follow() both work that out afresh.
 */
#include "frame/boxes.h"

#include "core/texts.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace frame {

using namespace widgets;

QLabel* messageLabel(QWidget* parent, const QString& name, int minimumHeight) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(theme::font(17));
    label->setMinimumHeight(minimumHeight);
    return label;
}

Panel centredPanel(QWidget* cover, const QString& name, int minimumWidth, int maximumWidth) {
    auto* outer = new QVBoxLayout(cover);
    Panel panel;
    panel.frame = new QFrame(cover);
    panel.frame->setObjectName(name);
    panel.frame->setProperty("panel", true);
    panel.frame->setMinimumWidth(minimumWidth);
    panel.frame->setMaximumWidth(maximumWidth);
    outer->addStretch();
    outer->addWidget(panel.frame, 0, Qt::AlignHCenter);
    outer->addStretch();
    panel.content = new QVBoxLayout(panel.frame);
    panel.content->setContentsMargins(28, 24, 28, 20);
    panel.content->setSpacing(20);
    return panel;
}

ConfirmBox::ConfirmBox(QWidget* parent, const QString& name, const QString& bodyName, const QString& okName,
                       Buttons buttons)
    : Cover(parent, theme::cover, Layer::Box) {
    setObjectName(name);
    setAccessibleName(name);
    const Panel panel = centredPanel(this, bodyName, 420, 640);
    m_body = panel.frame;
    QVBoxLayout* body = panel.content;
    m_text = messageLabel(m_body, QStringLiteral("myTxt"), 60);
    body->addWidget(m_text);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    // With OK alone m_cancel stays null, and cancelButton() returns that.
    if (buttons == Buttons::OkCancel) {
        m_cancel = new QPushButton(tr("Cancel"), m_body);
        m_cancel->setObjectName(QStringLiteral("cancelBtn"));
        m_cancel->setMinimumSize(120, theme::touchTarget);
        actions->addWidget(m_cancel);
        connect(m_cancel, &QPushButton::clicked, this, &ConfirmBox::cancelPressed);
    }
    m_ok = new QPushButton(buttons == Buttons::OkCancel ? tr("Yes") : tr("OK"), m_body);
    m_ok->setObjectName(okName);
    m_ok->setMinimumSize(120, theme::touchTarget);
    m_ok->setDefault(true);
    theme::setPrimary(m_ok);
    actions->addWidget(m_ok);
    actions->addStretch();
    body->addLayout(actions);
    connect(m_ok, &QPushButton::clicked, this, &ConfirmBox::okPressed);
    m_waits = buttons == Buttons::OkOnly;
}

void ConfirmBox::ask(const QString& text) {
    // A server's message of megabytes would hold the window while it is laid out: a part of it is shown.
    const QString shown = core::shownMessage(text);
    if (m_waits && isVisible() && shown != m_text->text()) {
        // A text is queued once: with A shown, asking B, C and B again leaves B, C.
        if (!m_waiting.contains(shown))
            m_waiting.append(shown);
        return;
    }
    // This text is shown now, so a waiting copy must not bring it up a second time.
    m_waiting.removeAll(shown);
    present(shown);
}

void ConfirmBox::hideEvent(QHideEvent* event) {
    Cover::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised: nobody put
    // the message away, so the queue stays.
    if (event->spontaneous() || m_waiting.isEmpty())
        return;
    // After whoever put the box away has read the text it showed.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again, since an ask() between the hide and this call may have shown the box;
            // the queue then waits for its next hide.
            if (!isVisible() && !m_waiting.isEmpty())
                present(m_waiting.takeFirst());
        },
        Qt::QueuedConnection);
}

void ConfirmBox::present(const QString& shown) {
    m_text->setText(shown);
    m_text->setAccessibleName(shown);
    // The panel is as wide as the text asks, up to its widest; the label is then as tall as its lines need,
    // so that no line of a long message is cut off.
    const QMargins margins = m_body->layout()->contentsMargins();
    // Side margins of 28 leave 584 of the 640: a text that asks for 900 is measured wrapped at
    // 584, one that asks for 300 at 300.
    const int widest = m_body->maximumWidth() - margins.left() - margins.right();
    m_text->setMinimumHeight(std::max(60, m_text->heightForWidth(std::min(m_text->sizeHint().width(), widest))));
    show();
    // The cover's show event can give the keyboard to Cancel, which comes before OK in the focus
    // chain, and a box already up gets no such event.
    m_ok->setFocus(Qt::OtherFocusReason);
    Q_EMIT asked(shown);
}

QString ConfirmBox::text() const {
    return m_text->text();
}

void ConfirmBox::setOkLabel(const QString& label) {
    m_ok->setText(label);
}

BusyIndicator::BusyIndicator(QWidget* parent, const QString& name)
    : Cover(parent, QColor(255, 255, 255, 150), Layer::Busy) {
    setObjectName(name);
    setAccessibleName(tr("Working"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addSpacing(110);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelBtn_mc"));
    m_cancel->setMinimumSize(120, theme::touchTarget);
    layout->addWidget(m_cancel, 0, Qt::AlignHCenter);
    // What was waited for is given up on: the answers that still come lower nothing.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        m_shown = false;
        m_held.forget();
    });
    layout->addStretch();
    m_spin = new QVariantAnimation(this);
    m_spin->setStartValue(0);
    m_spin->setEndValue(360);
    m_spin->setDuration(900);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_angle = v.toInt();
        update();
    });
}

void BusyIndicator::setVisible(bool visible) {
    m_shown = visible;
    // A hide() while a read still holds the cover leaves it up; follow() lowers it once no hold is
    // left.
    Cover::setVisible(visible || m_held.any());
}

void BusyIndicator::follow() {
    const bool up = m_shown || m_held.any();
    // isHidden() tells the cover's own state, where isVisible() is also false under a hidden
    // parent. Equal values mean that the cover is not as it should be.
    if (up == isHidden())
        Cover::setVisible(up);
}

void BusyIndicator::showEvent(QShowEvent* event) {
    Cover::showEvent(event);
    m_spin->start();
}

void BusyIndicator::hideEvent(QHideEvent* event) {
    Cover::hideEvent(event);
    m_spin->stop();
}

void BusyIndicator::paintEvent(QPaintEvent* event) {
    Cover::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int size = 56;
    const QRect ring(width() / 2 - size / 2, height() / 2 - size - 20, size, size);
    p.setPen(QPen(theme::border, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(ring);
    p.setPen(QPen(theme::accent, 6, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree, anticlockwise from three o'clock, so the minus turns the
    // arc clockwise. At m_angle 90 it starts at the bottom; it spans 100 degrees.
    p.drawArc(ring, -m_angle * 16, 100 * 16);
}

} // namespace frame
