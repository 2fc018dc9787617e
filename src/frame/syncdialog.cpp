/*
 * Tells how a synchronisation goes on a cover that is hidden and shown again rather than rebuilt.
 * Its owner drives it through present(), which sets text, buttons and visibility together, while
 * offerLogout() separately sets whether Logout can be pressed. Close hides the dialog by itself;
 * Logout only emits logoutRequested and leaves the dialog as it is.
 */
#include "frame/syncdialog.h"

#include "core/texts.h"
#include "frame/boxes.h"

#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace frame {

using namespace widgets;

SyncDialog::SyncDialog(QWidget* parent) : Cover(parent, theme::cover, Layer::Progress) {
    setObjectName(QStringLiteral("syn_mc"));
    setAccessibleName(tr("Synchronisation"));
    const Panel panel = centredPanel(this, QStringLiteral("synBody"), 440, 640);
    m_body = panel.frame;
    QVBoxLayout* body = panel.content;
    auto* icon = new QLabel(m_body);
    icon->setObjectName(QStringLiteral("synIcon"));
    icon->setPixmap(theme::icon(QStringLiteral("sync"), theme::accent).pixmap(40, 40));
    icon->setAlignment(Qt::AlignCenter);
    body->addWidget(icon);
    m_text = messageLabel(m_body, QStringLiteral("synMsg"), 70);
    body->addWidget(m_text);

    auto* actions = new QHBoxLayout;
    // The stretches on both sides keep whichever button is shown in the middle.
    actions->addStretch();
    m_logout = new QPushButton(theme::icon(QStringLiteral("logout")), tr("Logout"), m_body);
    m_logout->setObjectName(QStringLiteral("synLogout"));
    m_logout->setAccessibleName(tr("Logout"));
    m_logout->setMinimumSize(120, theme::touchTarget);
    actions->addWidget(m_logout);
    m_close = new QPushButton(tr("Close"), m_body);
    m_close->setObjectName(QStringLiteral("synClose"));
    m_close->setAccessibleName(tr("Close"));
    m_close->setMinimumSize(120, theme::touchTarget);
    theme::setPrimary(m_close);
    actions->addWidget(m_close);
    actions->addStretch();
    body->addLayout(actions);

    connect(m_logout, &QPushButton::clicked, this, &SyncDialog::logoutRequested);
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    m_text->setText(tr("Synchronizing Data..."));
}

// Leaves the button in view and only disables it, with the reason as its tip. present() does not
// touch this state, so it lasts from one text to the next.
void SyncDialog::offerLogout(bool offered) {
    m_logout->setEnabled(offered);
    m_logout->setToolTip(offered ? QString() : tr("Logout waits until the server has taken the upload"));
}

// Shows either Close or Logout, never both: closable picks Close. The text and buttons are updated
// even when visible is false.
void SyncDialog::present(bool visible, const QString& text, bool closable) {
    const QString shown = core::shownMessage(text);
    m_text->setText(shown);
    m_text->setAccessibleName(shown);
    m_close->setVisible(closable);
    m_logout->setVisible(!closable);
    setVisible(visible);
    // A box that it waits beneath keeps the keyboard.
    if (visible && closable && !Cover::blocks(m_close))
        m_close->setFocus(Qt::OtherFocusReason);
}

} // namespace frame
