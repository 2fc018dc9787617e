#pragma once

#include <QList>
#include <QWidget>

class QPushButton;
class QStackedWidget;

namespace widgets {

// A row of tab buttons over their containers. A button's index never shifts when another is hidden,
// and a click on the tab already shown is still a click: its loader runs again.
class TabGroup : public QWidget {
    Q_OBJECT
public:
    struct Tab {
        QString buttonName;    // "tb1"
        QString label;         // "Job"
        QString containerName; // "tabcontainer1"
    };

    TabGroup(QWidget* parent, const QString& name, const QList<Tab>& tabs);

    QPushButton* button(int index) const { return m_buttons.value(index); }
    // The row of buttons alone, on which a cover can lie while the containers stay usable.
    QWidget* bar() const { return m_bar; }
    // Tab buttons are out of the keyboard's tab order unless a group keeps them in it.
    void setButtonsInTabOrder(bool inOrder);
    QWidget* container(int index) const { return m_containers.value(index); }
    int count() const { return m_buttons.size(); }
    int current() const { return m_current; }
    // Marks the button and shows its container; the others are hidden.
    void showTab(int index);
    void setTabVisible(int index, bool visible);

Q_SIGNALS:
    void tabClicked(int index);

private:
    QList<QPushButton*> m_buttons;
    QList<QWidget*> m_containers;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_bar = nullptr;
    int m_current = 0;
};

} // namespace widgets
