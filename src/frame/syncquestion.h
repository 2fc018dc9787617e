#pragma once

#include "frame/cover.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace frame {

// The header's module choice and its Sync question (Syn_main). Choosing a list shows it; choosing
// "Sync" asks whether to synchronise the jobs only (Yes) or the reference data too (SyncAll), or not
// at all (No); choosing "Backup" asks for a backup. The choice always comes back to the list shown.
class SyncQuestion : public Cover {
    Q_OBJECT
public:
    SyncQuestion(QWidget* parent, QComboBox* modules);

    // The index of the list shown last (moduleIndex): 0 "Jobs" until the choice is put on another list.
    int moduleIndex() const { return m_moduleIndex; }
    // Puts the module choice back on the list shown, without choosing it again.
    void restoreModule();
    // Puts the module choice on "Jobs", without choosing it again.
    void toJobs();

    QLabel* question() const { return m_text; }
    QPushButton* yesButton() const { return m_yes; }
    QPushButton* syncAllButton() const { return m_syncAll; }
    QPushButton* noButton() const { return m_no; }

Q_SIGNALS:
    void syncChosen(bool withReference);
    void backupChosen();
    // A list was chosen: the list filters apply and it is fetched.
    void listChosen(int index);

private:
    void ModuleSelection(int index);
    bool isList(int index) const;
    void answered(bool withReference);

    QComboBox* m_modules;
    QLabel* m_text = nullptr;
    QPushButton* m_yes = nullptr;
    QPushButton* m_syncAll = nullptr;
    QPushButton* m_no = nullptr;
    int m_moduleIndex = 0;
};

} // namespace frame
