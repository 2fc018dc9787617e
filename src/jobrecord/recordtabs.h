#pragma once

#include "core/layout.h"
#include "jobrecord/package.h"
#include "jobrecord/services.h"
#include "remote/saves.h"

#include <QObject>

#include <functional>

namespace jobrecord {

// What a record tab reads of the open record, given by the record view that shows it.
struct OpenRecord {
    std::function<const JobPackage&()> package;
    std::function<const JobContext&()> context;
    // Rows read again for the open record take the place of their slot.
    std::function<void(JobPackage::Slot, core::Rows)> replaceSlot;
    // config.xml's text, whose support files hold the layouts offline.
    std::function<QString()> storedConfiguration;
};

// A column layout: online by the server's layout operation for the file, offline from the stored
// support files (the compact layouts under the name with "C" in front). `then` runs while the owner lives;
// `unanswered` instead when the server's answer holds no layout, which the technician has been told.
void fetchLayout(Services& services, QObject* owner, const QString& operation, const QString& fileName,
                 const std::function<QString()>& storedConfiguration, std::function<void(const core::Layout&)> then,
                 std::function<void()> unanswered = {});
// The layout of a server's answer to a layout operation; an answer that holds none (the server's error
// text, nothing) is told to the technician and gives none, so that it is never kept as the layout.
std::optional<core::Layout> answeredLayout(Services& services, QStringView answer);

// Deletes a record by its key: online the server's record of the table is moved to it and deleted,
// offline the local row goes (or is marked for the upload). `done` gets whether it went.
void deleteRecord(Services& services, QObject* owner, const QString& table, const QString& key,
                  std::function<void(bool)> done);
// Moves the server's record of the table to the key, then goes on while `stillWanted` says the key is
// still the one to show; a refusal shows the server's message, then `refused` takes the user back.
void seekThen(Services& services, QObject* owner, const QString& table, const QString& key,
              std::function<bool()> stillWanted, std::function<void()> then, std::function<void()> refused = {});
void seekThen(Services& services, QObject* owner, const remote::RowRef& row, std::function<bool()> stillWanted,
              std::function<void()> then, std::function<void()> refused = {});
// The end of a seek made beside the record's reading: a refusal, while `stillWanted`, hides the busy
// mark, shows the server's message and calls `refused`.
remote::CurrentRecord::Finished refusedOpening(Services& services, std::function<bool()> stillWanted,
                                               std::function<void()> refused);

// The answers of a tab's online saves, each handed to the tab's own step.
class TabAnswers : public remote::RecordAnswers {
public:
    // Messages in the session's box, a refusal back into edit mode, the tab's busy mark hidden.
    explicit TabAnswers(Services& services);

    std::function<void(const QString&)> message;
    std::function<void()> editAgain;
    std::function<void()> busyDone;
    std::function<void(remote::ListRow)> listRow;
    std::function<void()> changed;
    std::function<void(remote::GridReturn)> backToGrid;

    void showMessage(const QString& text) override {
        if (message && !text.isEmpty())
            message(text);
    }
    void keepEditing() override { call(editAgain); }
    void hideBusy() override { call(busyDone); }
    void lockPartProduct(bool) override {}
    void updateListRow(remote::ListRow row) override {
        if (listRow)
            listRow(row);
    }
    void rowsChanged() override { call(changed); }
    void returnToGrid(remote::GridReturn how) override {
        if (backToGrid)
            backToGrid(how);
    }
    void reloadJobHeader() override {}
    void rebuildJobList() override {}
    void showWorkPerformed(const QString&) override {}

private:
    static void call(const std::function<void()>& f) {
        if (f)
            f();
    }
};

} // namespace jobrecord
