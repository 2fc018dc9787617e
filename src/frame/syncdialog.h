#pragma once

#include "frame/cover.h"

class QLabel;
class QPushButton;
class QFrame;

namespace frame {

// The synchronisation's progress pop-up (syn_mc): one text, and while the synchronisation runs it
// stops everything beneath it but its own Logout button, which waits while an upload is out. A
// synchronisation that ended on its text leaves it closable.
class SyncDialog : public Cover {
    Q_OBJECT
public:
    explicit SyncDialog(QWidget* parent);

    // Shows or hides the pop-up with the text; closable offers Close and drops Logout.
    void present(bool visible, const QString& text, bool closable);
    // Logout is held while the server has the device's rows and has not said it took them.
    void offerLogout(bool offered);

    QLabel* synMsg() const { return m_text; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* logoutButton() const { return m_logout; }

Q_SIGNALS:
    void logoutRequested();

private:
    QFrame* m_body = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_logout = nullptr;
};

} // namespace frame
