#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace widgets {
class Form;
}

namespace editing {

// Whether the record on screen is being viewed or edited. Only the user starts an edit: a form's
// edited() or a watched control's own user signal, or a call from a screen that a user action
// reached (Add, a pick, a refused save). The session shows what editing means (Save and Cancel, the
// cover, the dimmed List and Refresh, the inert compact lists) on entered() and left().
//
//     EditMode& edit = services.edit;
//     edit.watch(*form);                 // every field that starts an edit
//     edit.watch(myExtraCombo);          // a control outside the form
//     { EditMode::Quiet q(edit); form->load(row); }   // a loader never starts one
//     if (edit.editing()) ...
//
// Online, every change restarts the unsaved-work warning; the automatic save follows the warning,
// and only while the edit that was warned is still open.
class EditMode : public QObject {
    Q_OBJECT
public:
    struct Options {
        int warningMs = 300000;
        int autoSaveMs = 300000;
    };
    // What the session answers: whether the user may edit (the message shows otherwise), whether the
    // session is online, and the keep-alive sent on the way into an edit.
    struct Hooks {
        std::function<bool()> allowed;
        std::function<void()> denied;
        std::function<bool()> online;
        std::function<void()> ping;
        std::function<void()> activity; // an edit counts as activity for the idle timer
    };

    EditMode(Hooks hooks, Options options, QObject* parent = nullptr);

    bool editing() const { return m_editing; }
    // A change by the user, or a direct request from a user's action: enters edit mode, or shows the
    // permission message when editing is denied. False when denied.
    bool userChanged();
    // The same, asked for by a screen (Add, a pick, a refused save): the edit header is shown again even
    // when the edit was already open, as something else may have laid the header out meanwhile.
    bool enter();
    // Save was pressed or a Cancel finished: back to viewing. The warning timers stop, so an automatic
    // save never reaches a later edit.
    void leave();
    // The warning was dismissed with the box's other button: the warning timer stops, the automatic
    // save still follows.
    void warningDismissed();

    // Connects the user's own change signals; programmatic changes never count.
    void watch(widgets::Form& form);
    void watch(QWidget* control);

    bool warningPending() const { return m_warning.isActive(); }
    bool autoSavePending() const { return m_autoSave.isActive(); }

    // While one lives, nothing counts as the user's change (a loader filling a text area).
    class Quiet {
    public:
        explicit Quiet(EditMode& mode) : m_mode(mode) { ++m_mode.m_quiet; }
        ~Quiet() { --m_mode.m_quiet; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        EditMode& m_mode;
    };

Q_SIGNALS:
    // Viewing -> editing: the edit header comes up.
    void entered();
    // Editing -> viewing.
    void left();
    // The unsaved-work warning is due.
    void warningDue();
    // The warned edit is still open and unsaved: save it as the box's Save would.
    void autoSaveDue();

private:
    Hooks m_hooks;
    QTimer m_warning;  // myTimer_warning
    QTimer m_autoSave; // myTimer_warning_save
    bool m_editing = false;
    int m_quiet = 0;
};

} // namespace editing
