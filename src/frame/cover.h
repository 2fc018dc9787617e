#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace frame {

class TapGuard;

// A panel that lies over the whole of its parent: while it is shown nothing beneath it takes the
// pointer or the keyboard. Boxes, pop-ups, busy indicators and the login panel are covers, so no
// nested event loop is ever needed. Its buttons take no tap for a double tap's interval after they
// appear, so that the second half of a double tap never presses what came up under the first.
class Cover : public QWidget {
    Q_OBJECT
public:
    // What a cover is to the technician, which decides how it stacks with the covers shown before it.
    // A panel or pop-up comes up over whatever was shown before it. A busy indicator does too, except
    // over a progress pop-up or a box: those tell what is being waited for or wait for an answer, and
    // a busy mark that only holds the screen still stays beneath them. A progress pop-up stays beneath
    // a box shown before it, so that what a synchronisation tells stays readable while it goes on.
    enum class Layer { Busy, Panel, Progress, Box };

    explicit Cover(QWidget* parent, QColor backdrop = QColor(0, 0, 0, 0), Layer layer = Layer::Panel);

    // True while any cover is shown above the given widget, which then must not take input.
    static bool blocks(const QWidget* target);
    // A control of the cover's own that takes taps though it is no button, such as a calendar's days
    // or the backdrop of a pop-up that a tap beside it closes: held back as its buttons are.
    void guardTaps(QWidget* control);

    // Lies over the given ancestor of its parent from now on, not only over the screen it was made for:
    // a search needs more than one tab's height to show more than a row of what it found on a small
    // tablet. It still goes with that screen.
    void liftOver(QWidget* ancestor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The lowest of the covers on top of its parent that stay over this one, if any.
    Cover* stayingOver() const;

    QColor m_backdrop;
    Layer m_layer;
    QPointer<QWidget> m_focusBefore;
    // The buttons of a box or pop-up appear under the finger that tapped what brought it up.
    TapGuard* m_taps = nullptr;
};

} // namespace frame
