/*
 * Puts the record frame and its completion tabs into one window with real boxes and header but
 * fake devices. The constructor fills the session state, builds the services on it, the frame on
 * the services and the tabs on both, so its steps depend on their order. A test opens a first
 * record, switches to others or moves between inner tabs, and each record reaches the tabs before
 * the frame shows them. Callbacks leave their traces in edits and buttons for the test to read.
 */
#pragma once

#include "completion/completescreen.h"
#include "completion/completetab.h"
#include "completion/completiontabs.h"
#include "core/clock.h"
#include "fakes.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "jobrecord/jobframe.h"
#include "remote/currentrecord.h"
#include "remote/session.h"
#include "state/session.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include <QDir>
#include <QVBoxLayout>

#include <memory>

namespace completion::fixture {

// The record frame with the completion tabs hung in, in a window with the header, the boxes and the busy
// indicators, over the server of `remote` (online) or the local database `db` (offline).
struct Tabs {
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 2))};
    state::Session session;
    QWidget window;
    // The widgets held by raw pointer belong to window, which deletes them; window is declared
    // earlier because their initialisers take its address.
    frame::HeaderBar* header = new frame::HeaderBar(&window);
    frame::BusyIndicator* busy = new frame::BusyIndicator(&window, QStringLiteral("preloader_mc"));
    frame::BusyIndicator* tabBusy = new frame::BusyIndicator(&window, QStringLiteral("tab_preloader_mc"));
    frame::ConfirmBox* message =
        new frame::ConfirmBox(&window, QStringLiteral("confirm_main_message"), QStringLiteral("confimr_dig_message"),
                              QStringLiteral("confirm_ok_message"), frame::ConfirmBox::Buttons::OkOnly);
    frame::ConfirmBox* confirm =
        new frame::ConfirmBox(&window, QStringLiteral("confirm_main"), QStringLiteral("confimr_dig"),
                              QStringLiteral("confirm_ok"), frame::ConfirmBox::Buttons::OkCancel);
    frame::ConfirmBox* completeBox =
        new frame::ConfirmBox(&window, QStringLiteral("confirm_complete"), QStringLiteral("confimr_dig"),
                              QStringLiteral("confirm_ok"), frame::ConfirmBox::Buttons::OkCancel);
    // Dereferences confirm while the members are being initialised, so it has to stay declared
    // after that box.
    frame::ConfirmDispatch dispatch{*confirm, [] { return false; }, [] {}, [] {}};
    FakeCamera camera;
    FakePicker picker;
    FakeOpener opener;
    int edits = 0;
    QString buttons; // the header's button set last asked for: "grid" (with Add and Delete) or "form"
    std::unique_ptr<remote::CurrentRecord> current;
    std::unique_ptr<jobrecord::Services> services;
    jobrecord::JobFrame* frame = nullptr;
    // Declared last and so destroyed first, while the services and the frame it was built on still
    // exist.
    std::unique_ptr<CompletionTabs> tabs;

    // The remote session and the database are borrowed, not owned, and have to outlive the
    // fixture.
    Tabs(remote::Session& remote, SqlliteMgr* db, bool online, const QString& documents = QDir::tempPath()) {
        session.deploymentType = online ? QStringLiteral("Web") : QStringLiteral("Device");
        session.varUserNam = QStringLiteral("TECH1");
        session.DeviceID = QStringLiteral("L");
        session.ServerURL = remote.ServerURL;
        session.config.CompletedStatus_config = QStringLiteral("COMPLETE");
        session.config.SetCompletionDate_config = QStringLiteral("True");
        session.config.empName = QStringLiteral("Tess Tech");
        current = std::make_unique<remote::CurrentRecord>(remote, QStringLiteral("TECH1"));
        // The values go in by position. The edit, form and grid callbacks look alike, so swapping
        // two of them would still compile and only show as a wrong count or button set.
        services.reset(new jobrecord::Services{
            session, remote, [db] { return db; }, clock, *header, *busy, *tabBusy, *message, [this] { ++edits; },
            [this] { buttons = QStringLiteral("form"); }, [this] { buttons = QStringLiteral("grid"); },
            [] { return false; }, [] {}, [this]() -> remote::CurrentRecord& { return *current; }});
        // These fields are set after the positional ones but before the frame and the tabs are
        // built, as both constructors receive the services.
        services->confirm = confirm;
        services->completeBox = completeBox;
        services->dispatch = &dispatch;
        services->documentsFolder = documents;
        window.resize(1024, 700);
        window.setStyleSheet(widgets::theme::styleSheet());
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(header);
        frame = new jobrecord::JobFrame(&window, *services);
        // The stretch of 1 gives the frame the spare height, while the header, added without one,
        // keeps to its own.
        layout->addWidget(frame, 1);
        tabs = std::make_unique<CompletionTabs>(*frame, *services,
                                                CompletionTabs::Boxes{*confirm, *completeBox, &dispatch},
                                                CompletionTabs::Devices{&camera, &picker, &opener, documents});
        window.show();
    }

    // Opens the record on the Job Completion tabs, as the record view does when its package arrives.
    void open(const records::JobKey& key, const core::Rows& jobRow = {}) {
        // The package goes in before the tab changes, so that the tab being opened finds the new
        // record.
        tabs->setRecord(package(key, jobRow));
        frame->ChangeTab(jobrecord::JobFrame::JobCompletion);
    }
    // Another record's package arrives while the same tab stays shown, as when the compact list's row is chosen.
    void switchTo(const records::JobKey& key, const core::Rows& jobRow = {}) {
        tabs->setRecord(package(key, jobRow));
        // Opens whichever tab is current instead of choosing one, so a test calls open first to
        // get onto the completion tabs.
        frame->openCurrentTab();
    }
    jobrecord::JobPackage package(const records::JobKey& key, const core::Rows& jobRow) const {
        jobrecord::JobPackage p;
        p.key = key;
        p.online = session.online();
        // Only this slot is filled; with the default argument it holds no rows.
        p.slot(jobrecord::JobPackage::JobRow) = jobRow;
        return p;
    }
    void openTab(int index) { frame->changeInnerTab(jobrecord::JobFrame::JobCompletion, index); }
    QStringList invoice() const {
        QStringList out;
        // One entry for each row in the model's order, so positions in the list match positions in
        // the invoice.
        for (const core::Row& row : tabs->completeTab().invoiceRows->rows())
            out << row.value(u"Value");
        return out;
    }
    // A picture of the window into VARNOCK_SHOTS, when it names a folder.
    void shoot(const QString& name) {
        const QString folder = qEnvironmentVariable("VARNOCK_SHOTS");
        if (folder.isEmpty())
            return;
        // Saving a picture does not create folders, so the path is made first; a folder /tmp/shots
        // and the name invoice give /tmp/shots/invoice.png.
        QDir().mkpath(folder);
        window.grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
};

} // namespace completion::fixture
