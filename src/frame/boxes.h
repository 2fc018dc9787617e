#pragma once

#include "core/callsout.h"
#include "frame/cover.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QFrame;
class QVariantAnimation;
class QVBoxLayout;

namespace frame {

// The one confirmation box, the one message box and the completion's box: a text and one or two
// buttons on a panel over the window. What OK does is decided by whoever listens, from the text shown.
class ConfirmBox : public Cover {
    Q_OBJECT
public:
    enum class Buttons { OkOnly, OkCancel };

    // name: "confirm_main"; body: "confimr_dig"; ok: "confirm_ok".
    ConfirmBox(QWidget* parent, const QString& name, const QString& bodyName, const QString& okName, Buttons buttons);

    // Writes the text and shows the box. The text stays after the box is hidden. A message box (OK alone)
    // that still shows another text keeps the new one until that one is put away, then shows it, so
    // that every reason told one after another is read; a question is replaced.
    void ask(const QString& text);
    QString text() const;
    void setOkLabel(const QString& label);

    QLabel* myTxt() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    // A text was shown by ask(), whether the box was shown before or not.
    void asked(const QString& text);
    void okPressed();
    void cancelPressed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void present(const QString& shown);

    QFrame* m_body = nullptr;
    bool m_waits = false;
    QStringList m_waiting; // the messages told while another one was shown, in their order
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

// The centred, wrapped message text of a box or pop-up, shown as plain text.
QLabel* messageLabel(QWidget* parent, const QString& name, int minimumHeight);

// The panel of a box or pop-up, centred on the cover that holds it, and the layout of its content.
struct Panel {
    QFrame* frame = nullptr;
    QVBoxLayout* content = nullptr;
};
Panel centredPanel(QWidget* cover, const QString& name, int minimumWidth, int maximumWidth);

// A busy indicator over a part of the screen, with the cancel button that only hides it.
//
// Several reads can keep it up at once: each holds it by its answer (holdUntil), and it goes down only
// once every answer it holds has run or was dropped untold, in whatever order they come, so that one
// read's answer never uncovers a tab whose own read is still out. show() and hide() are one more such
// mark, for the work that raises and lowers it itself. Cancel takes it down and lets go of every hold.
class BusyIndicator : public Cover {
    Q_OBJECT
public:
    BusyIndicator(QWidget* parent, const QString& name);

    QPushButton* cancelButton() const { return m_cancel; }

    // The answer of a read going out now, holding the indicator up until the answer has run, or until
    // it is dropped untold (its call given up or deleted, a newer read answered in its place).
    template <typename Answer> auto holdUntil(Answer answered) {
        return m_held.track(std::move(answered), core::CallsOut::End::AfterAnswer);
    }
    bool held() const { return m_held.any(); }

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    QPushButton* m_cancel = nullptr;
    QVariantAnimation* m_spin = nullptr;
    int m_angle = 0;
    bool m_shown = false; // show() was called since the last hide()
    core::CallsOut m_held{[this] { follow(); }};
};

} // namespace frame
