#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace editing {

// The input cover of an edit: while it is up, the controls it lies over (the record's tab buttons, the
// compact list of jobs) take neither pointer nor keyboard, so the user cannot leave the record that is
// being edited. The controls look dimmed.
class EditCover : public QObject {
    Q_OBJECT
public:
    explicit EditCover(QObject* parent = nullptr);

    // Lays the cover over these controls, and lifts it from any it lay over before.
    void cover(const QList<QWidget*>& controls);
    void lift();
    bool covers(const QWidget* control) const;
    bool isUp() const { return !m_covered.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QPointer<QWidget>> m_covered;
};

} // namespace editing
