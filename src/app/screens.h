#pragma once

class QLabel;
class QStackedWidget;
class QWidget;

namespace frame {
class BusyIndicator;
class ConfirmBox;
class Cover;
class HeaderBar;
} // namespace frame

namespace app {

class LoginPanel;
class SettingsPanel;

// The screens of one login session, built afresh at every start and destroyed at logout.
// The named screen objects are reached through these typed pointers, never searched by name.
struct Screens {
    QWidget* root = nullptr; // fills the window
    frame::HeaderBar* HeaderMc = nullptr;
    QStackedWidget* content = nullptr;
    QWidget* main_grid = nullptr;   // the list screen
    QWidget* dgWithInfo = nullptr;  // the opened record
    QWidget* allAsScreen = nullptr; // all assignments
    QWidget* allTask = nullptr;     // all tasks
    QLabel* noRecord = nullptr;

    LoginPanel* login_mc = nullptr;
    SettingsPanel* SettingScreen = nullptr;
    frame::ConfirmBox* confirm_main = nullptr;
    frame::ConfirmBox* confirm_main_message = nullptr;
    frame::ConfirmBox* confirm_complete = nullptr;
    frame::ConfirmBox* sessionWindow = nullptr;
    frame::BusyIndicator* preloader_mc = nullptr;
    frame::BusyIndicator* grid_pre = nullptr;
    frame::BusyIndicator* tab_preloader_mc = nullptr;
    frame::BusyIndicator* all_preloader_mc = nullptr;

    // Builds every screen inside a new root widget under the given window.
    static Screens build(QWidget* window);
};

} // namespace app
