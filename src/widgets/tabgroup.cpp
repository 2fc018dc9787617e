/*
 * Builds a row of checkable buttons over a stack of empty containers, filled in one loop so that
 * one index serves button, container and stack page. A click goes through showTab, which sets the
 * current index, the button marks and the page, and then tabClicked announces it. Calling showTab
 * from code changes the same state without that signal.
 */
#include "widgets/tabgroup.h"

#include "widgets/theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

namespace widgets {

TabGroup::TabGroup(QWidget* parent, const QString& name, const QList<Tab>& tabs) : QWidget(parent) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new QWidget(this);
    m_bar->setObjectName(name + QStringLiteral("Bar"));
    auto* bar = new QHBoxLayout(m_bar);
    bar->setSpacing(4);
    bar->setContentsMargins(8, 6, 8, 0);
    m_stack = new QStackedWidget(this);
    for (int i = 0; i < tabs.size(); ++i) {
        auto* button = new QPushButton(tabs[i].label, m_bar);
        button->setObjectName(tabs[i].buttonName);
        button->setAccessibleName(tabs[i].label);
        button->setProperty("Id", i);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(theme::touchTarget);
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: none; border-bottom: 3px solid transparent; border-radius: 0; "
                           "padding: 8px 18px; "
                           "background: transparent; } QPushButton:checked { border-bottom: 3px solid %1; color: %1; "
                           "font-weight: 600; }")
                .arg(theme::accent.name()));
        // A click on the checked button unchecks it, so showTab has to mark it again. It runs
        // before the signal, so a slot already finds current() at the new index.
        connect(button, &QPushButton::clicked, this, [this, i] {
            showTab(i);
            Q_EMIT tabClicked(i);
        });
        bar->addWidget(button);
        m_buttons.append(button);
        auto* container = new QWidget(m_stack);
        container->setObjectName(tabs[i].containerName);
        m_stack->addWidget(container);
        m_containers.append(container);
    }
    bar->addStretch();
    layout->addWidget(m_bar);
    auto* rule = new QWidget(this);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(theme::border.name()));
    layout->addWidget(rule);
    layout->addWidget(m_stack, 1);
    // With no tabs this returns at once and current() stays 0.
    showTab(0);
}

void TabGroup::showTab(int index) {
    if (index < 0 || index >= m_buttons.size())
        return;
    m_current = index;
    // The buttons share no exclusive group, so each mark is set here; setChecked does not emit
    // clicked, so this cannot re-enter showTab.
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(i == index);
    m_stack->setCurrentIndex(index);
}

void TabGroup::setButtonsInTabOrder(bool inOrder) {
    for (QPushButton* b : m_buttons)
        b->setFocusPolicy(inOrder ? Qt::StrongFocus : Qt::NoFocus);
}

// Touches the button only: with tab 1 showing, setTabVisible(1, false) leaves current() at 1 and
// its container on screen.
void TabGroup::setTabVisible(int index, bool visible) {
    if (QPushButton* b = button(index))
        b->setVisible(visible);
}

} // namespace widgets
