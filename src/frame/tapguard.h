#pragma once

#include "core/clock.h"

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

namespace frame {

// Keeps the second half of a hurried double tap off the controls it watches. A control that has just
// appeared, or moved into the place of one that went, is new under the finger: it takes no tap for a
// double tap's interval. A control watched for repeats also takes no second tap within that interval
// after one it took.
class TapGuard : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 settleMs = 400;
    enum Rule { Appearing = 1, Repeating = 2 };

    explicit TapGuard(QObject* parent);

    // The clock the controls are measured by; empty: the client's tap clock.
    void setClock(core::TapClock clock) { m_clock = std::move(clock); }
    // A further reason for a control to take no tap, asked at each tap.
    void setRefusal(std::function<bool(const QWidget*)> refuses) { m_refuses = std::move(refuses); }
    // Watches the control (again: no change). rules: a combination of Rule.
    void watch(QWidget* control, int rules = Appearing);
    // The control counts as having appeared now.
    void appeared(const QWidget* control);
    // Whether a tap on the control reaches it now.
    bool takesTap(const QWidget* control) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 now() const;

    core::TapClock m_clock;
    std::function<bool(const QWidget*)> m_refuses;
    QHash<const QObject*, int> m_rules;
    QHash<const QObject*, qint64> m_placedAt; // when each control last appeared or moved
    QHash<const QObject*, qint64> m_tappedAt; // when each control watched for repeats last took a tap
};

// What starts a tap on a button: a finger or the pointer going down, or the keys that press it.
bool startsTap(const QEvent* event);

} // namespace frame
