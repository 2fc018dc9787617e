#pragma once

#include "editing/recordscreen.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <functional>

class SqlliteMgr;

namespace editing {

class EditMode;

// The modules of the header's module combo, by its index.
enum class Module { Jobs = 0, Assignments = 1, Tasks = 2, Quotes = 3 };

// The header's Save, Add, Delete and Cancel, sent to the screen the user is on: in the Assignments and
// Tasks modules the module's own screen, whatever tab of a job was open last; in the Jobs and Quotes
// modules the open job's tab. Save leaves edit mode at the press; a save that does not go through
// brings it back with the values typed.
class Dispatch : public QObject {
    Q_OBJECT
public:
    // Where the user is, as the header and the record panel tell.
    struct Place {
        bool listShown = true; // the module combo is shown: a list, no record
        Module module = Module::Jobs;
        QString mainTab;
        QString innerTab;
    };
    struct Hooks {
        std::function<Place()> place;
        std::function<bool()> online;
        std::function<SqlliteMgr*()> db;
        std::function<RecordScreen*(const QString& innerTab)> tab; // the open job's tab screens
        std::function<void(const QString&)> message;               // the message box
        std::function<bool()> mayEdit;                             // CheckEditJob is not "false"
        std::function<bool()> mayAddJob;                           // CheckAddJob is not "false"
        // The list's Add in the Jobs and Quotes modules: a new job or quote; false when none was made.
        // Its screens own its blank row: their cancel() removes it.
        std::function<bool()> newJob;
        // Online Cancel: the server drops what the edit wrote (the table written last), then `done`,
        // told whether the server answered; a revert given up leaves the edit open.
        std::function<void(std::function<void(bool reverted)> done)> revert;
        // The end of a Cancel: the header laid out for viewing and, where the screen asks for it
        // (refresh), the list and the open tab shown again as the server or the device holds them.
        std::function<void(bool refresh)> cancelled;
        // After Save: the header laid out for viewing where the user is: the module's own screen in
        // the Assignments and Tasks modules, else the job's tab (its grid buttons or its form buttons).
        std::function<void(const Place& place)> viewingHeader;
    };

    Dispatch(EditMode& edit, Hooks hooks, QObject* parent = nullptr);

    // The screens of the Assignments and Tasks modules.
    void hangModule(Module module, RecordScreen* screen);
    // The screen the keys name now; null where no screen acts.
    RecordScreen* screen() const;
    // The screen of a module and tab, shown or not: where the answers of its save go.
    RecordScreen* screenOf(Module module, const QString& innerTab) const;

    // addFlag: the open form holds a new record made by Add.
    bool adding() const { return m_adding; }
    // The new record was committed, or the server's record moved away from it.
    void endAdd() { m_adding = false; }

    void save();
    void add();
    // Asked before the delete question: what the screen would delete. The key is kept for the Yes.
    DeleteCheck askDelete();
    // The Yes of the delete question: the record named when it was asked.
    void confirmDelete();
    // Online the server drops what the edit wrote (the table written last) first; then the edit ends
    // and the screen's cancel() drops what it made, such as a new job's blank row on the device.
    void cancel();
    // A save's or delete's calls are still under way.
    bool busy() const;

Q_SIGNALS:
    // A Cancel ended the edit: what any screen held unsaved for it (answers, drawings) is dropped.
    void cancelled();
    // An online Save's calls went out (true) and its screen told their end (false): while they are
    // out, nothing may open another record over the one they read and fill.
    void saving(bool underWay);

private:
    void saveOffline(RecordScreen* screen);
    // The right to edit, asked before an Add makes anything; the message shows when it is denied.
    bool mayEdit();
    void endCancel(const RecordScreen* cancelled);

    EditMode& m_edit;
    Hooks m_h;
    QHash<int, QPointer<RecordScreen>> m_modules;
    QPointer<RecordScreen> m_deleteScreen;
    QString m_deleteKey;
    bool m_adding = false;
    bool m_cancelling = false;
};

} // namespace editing
