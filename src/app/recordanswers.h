#pragma once

#include "remote/saves.h"

#include <functional>

namespace editing {
class RecordScreen;
}

namespace app {

// The login session's side of the online saves: the boxes, the edit mode, the busy marks and the
// lists are the session's; what belongs to one tab goes to the screen that saved.
class RecordAnswers : public remote::RecordAnswers {
public:
    struct Hooks {
        std::function<editing::RecordScreen*()> saving; // the screen whose save is answered
        std::function<void(const QString&)> confirm;    // the confirm box
        std::function<void()> keepEditing;
        std::function<void()> hideBusy;
        std::function<void()> updateJobRow; // the job lists show what was saved
        std::function<void()> reloadHeader; // the job's header row read again
        std::function<void()> rebuildList;  // the job centre list built again
        // Where a committed save leads back to, when not the tab's own grid: true when taken.
        std::function<bool(remote::GridReturn)> returnElsewhere;
    };
    explicit RecordAnswers(Hooks hooks) : m_h(std::move(hooks)) {}

    void showMessage(const QString& text) override;
    void keepEditing() override { m_h.keepEditing(); }
    void hideBusy() override { m_h.hideBusy(); }
    void lockPartProduct(bool locked) override;
    void updateListRow(remote::ListRow row) override;
    void rowsChanged() override;
    void returnToGrid(remote::GridReturn how) override;
    void reloadJobHeader() override { m_h.reloadHeader(); }
    void rebuildJobList() override { m_h.rebuildList(); }
    void showWorkPerformed(const QString& text) override;
    void workPerformedUnread() override;

private:
    Hooks m_h;
};

} // namespace app
