#pragma once

#include "frame/cover.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace app {

// The first screen of every login session: user name, password, the choice of mode and the way to
// the server settings. It only collects input and shows messages; the login itself is elsewhere.
class LoginPanel : public frame::Cover {
    Q_OBJECT
public:
    explicit LoginPanel(QWidget* parent);

    QLabel* loginlogoMc = nullptr;
    QLineEdit* user_txt = nullptr;
    QLineEdit* password_txt = nullptr;
    QPushButton* enter_btn = nullptr;
    QCheckBox* goOnline = nullptr;
    QLabel* errorMessage = nullptr;
    QLabel* errorMessage1 = nullptr;
    QPushButton* usrGuide = nullptr;
    QPushButton* readMe = nullptr;
    QPushButton* settingBtn = nullptr;
    QPushButton* ExitBtn = nullptr;
    QLabel* version_main = nullptr;

    // The resting text of the second message line.
    static QString restingText();

    void showError(const QString& text);
    void hideError();
    // The second line as the link to the server's update instructions.
    void showOutOfDate();
    void showRestingLine();
    // Upper-cases the user name as it is typed (the desktop systems) or when the field is left (others).
    void setUpperCaseAsTyped(bool asTyped);

Q_SIGNALS:
    void loginRequested();
    void updateInstructionsRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_upperAsTyped = true;
    bool m_outOfDate = false;
};

// The server settings panel: the address of the server's service description and the versions.
class SettingsPanel : public frame::Cover {
    Q_OBJECT
public:
    explicit SettingsPanel(QWidget* parent);

    QPlainTextEdit* serverTxt = nullptr;
    QLabel* minsv = nullptr;
    QLabel* lassv = nullptr;
    QPushButton* OkBtn = nullptr;
};

} // namespace app
