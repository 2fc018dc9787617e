/*
 * Shows a camera pop-up and turns its buttons and the Escape key into signals; it does not drive a
 * camera or hide itself. The owner calls start, then setReady as the camera's state changes, and
 * acts on takeRequested and cancelled. Two flags, ready and taken, decide through refresh what can
 * be pressed and whether the starting text shows.
 */
#include "completion/documentphoto.h"

#include "frame/boxes.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace completion {

QLabel* cameraStatusLabel(QWidget* parent) {
    QLabel* label = frame::messageLabel(parent, QStringLiteral("cameraStatus"), 0);
    label->setText(PhotoPopup::tr("Starting the camera…"));
    label->setStyleSheet(QStringLiteral("color: #FFFFFF; background: #1B222C;"));
    return label;
}

PhotoPopup::PhotoPopup(QWidget* window) : frame::Cover(window, widgets::theme::cover) {
    setObjectName(QStringLiteral("cameraPopup"));
    setAccessibleName(tr("Camera"));
    const frame::Panel panel =
        frame::centredPanel(this, QStringLiteral("cameraPanel"), viewSize.width() + 56, viewSize.width() + 56);

    auto* picture = new QWidget(panel.frame);
    picture->setFixedSize(viewSize);
    auto* stack = new QStackedLayout(picture);
    stack->setStackingMode(QStackedLayout::StackAll);
    m_viewfinder = new QWidget(picture);
    m_viewfinder->setObjectName(QStringLiteral("viewfinder"));
    m_viewfinder->setAccessibleName(tr("Camera view"));
    status = cameraStatusLabel(picture);
    stack->addWidget(m_viewfinder);
    stack->addWidget(status);
    panel.content->addWidget(picture, 0, Qt::AlignHCenter);

    cancelPhoto = new QPushButton(widgets::theme::icon(QStringLiteral("cancel")), tr("Cancel"), panel.frame);
    cancelPhoto->setObjectName(QStringLiteral("cancelPhoto"));
    takePhoto = new QPushButton(widgets::theme::icon(QStringLiteral("camera"), widgets::theme::accentText),
                                tr("Take photo"), panel.frame);
    takePhoto->setObjectName(QStringLiteral("takePhoto"));
    widgets::theme::setPrimary(takePhoto);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    for (QPushButton* b : {cancelPhoto, takePhoto}) {
        b->setAccessibleName(b->text());
        b->setMinimumSize(140, widgets::theme::touchTarget);
        actions->addWidget(b);
    }
    actions->addStretch();
    panel.content->addLayout(actions);

    connect(takePhoto, &QPushButton::clicked, this, [this] {
        if (!m_ready || m_taken)
            return;
        // Set before the signal goes out, so a second click finds the photo taken and asks for
        // nothing. The flag stays set until the next start.
        m_taken = true;
        refresh();
        Q_EMIT takeRequested();
    });
    connect(cancelPhoto, &QPushButton::clicked, this, &PhotoPopup::cancelled);
}

void PhotoPopup::start() {
    // The same pop-up can be shown again, so the state of the last photo is cleared before it
    // appears.
    m_ready = false;
    m_taken = false;
    refresh();
    show();
}

void PhotoPopup::setReady(bool ready) {
    m_ready = ready;
    refresh();
}

void PhotoPopup::refresh() {
    takePhoto->setEnabled(m_ready && !m_taken);
    // Once a photo is taken the starting text stays away, even if the camera stops being ready.
    status->setVisible(!m_ready && !m_taken);
    if (takePhoto->isEnabled())
        takePhoto->setFocus(Qt::OtherFocusReason);
}

void PhotoPopup::keyPressEvent(QKeyEvent* event) {
    // Escape sends the same signal as the Cancel button and is not passed on to the base class.
    if (event->key() == Qt::Key_Escape)
        return Q_EMIT cancelled();
    frame::Cover::keyPressEvent(event);
}

} // namespace completion
