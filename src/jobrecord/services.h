#pragma once

#include <QString>

#include "editing/aftersave.h"

#include <functional>
#include <utility>

class SqlliteMgr;
namespace core {
class Clock;
}
namespace editing {
class Dispatch;
class EditMode;
} // namespace editing
namespace frame {
class BusyIndicator;
class ConfirmBox;
class ConfirmDispatch;
class HeaderBar;
} // namespace frame
namespace remote {
class CurrentRecord;
class Saves;
class Session;
} // namespace remote
namespace state {
struct Session;
}

namespace jobrecord {

// What the job screens share with the rest of the login session; handed to each screen, never global.
struct Services {
    state::Session& session;
    remote::Session& remote;
    std::function<SqlliteMgr*()> db; // the local database of the moment; null when it could not be opened
    const core::Clock& clock;
    frame::HeaderBar& header;
    frame::BusyIndicator& preloader;    // over the whole screen
    frame::BusyIndicator& tabPreloader; // over the record's tabs
    frame::ConfirmBox& message;         // the one message box
    // The header's button sets and the edit mode, as the session keeps them.
    std::function<void()> startEdit;
    std::function<void()> nonGridButtons;
    std::function<void()> gridButtons;
    std::function<bool()> editing;      // an edit is under way (Save is shown)
    std::function<void()> showListView; // the header's List: back to the list screen
    // The one queue of calls on the server's current record.
    std::function<remote::CurrentRecord&()> currentRecord;
    // The session's edit mode: forms and extra controls are watched through it, and the compact lists
    // of the record tabs follow it.
    editing::EditMode* edit = nullptr;
    // The online saves of the record screens, through that queue.
    std::function<remote::Saves&()> saves = {};
    // The header's Save, Add, Delete and Cancel: whether an add is under way (endAdd once committed).
    editing::Dispatch* edits = nullptr;
    // Back to the list a moment after a save, and what follows it there.
    std::function<void(editing::AfterSave)> backToList = {};
    // The one confirmation box (confirm_main) and what its OK does by the question shown.
    frame::ConfirmBox* confirm = nullptr;
    frame::ConfirmDispatch* dispatch = nullptr;
    // The device's latitude and longitude, 0 until the position source reports.
    std::function<std::pair<double, double>()> position = {};
    // config.xml's text, whose support files hold the column layouts offline.
    std::function<QString()> storedConfiguration = {};
    // The completion box (confirm_complete) and the documents folder (Varnock_DOC).
    frame::ConfirmBox* completeBox = nullptr;
    QString documentsFolder = {};
    // The id that names this installation to the server (deviceID.ini).
    std::function<QString()> deviceId = {};
};

} // namespace jobrecord
