/*
 * Sets up a documents screen for a test: the tab in a window, both boxes, fake camera, picker and
 * opener, a clock set by hand and a store, passed to the screen in one context. A test lists the
 * rows, selects one or takes a picture, then reads back the selection, the question asked or the
 * count of edits. The context points at members and its callbacks capture this, so the fixture has
 * to stay where it was built.
 */
#pragma once

#include "completion/documentphoto.h"
#include "completion/documentsscreen.h"
#include "completion/documentstab.h"
#include "core/clock.h"
#include "fakes.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "remote/currentrecord.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace completion::fixture {

// The tab in a window with the confirm and message boxes, over a store of the given mode.
struct Screen {
    // Declared first and so destroyed last: photoProgress, a member with this parent, detaches
    // itself before the window deletes its remaining children.
    QWidget window;
    DocumentsTab* tab = new DocumentsTab(&window);
    frame::ConfirmBox confirm{&window, QStringLiteral("confirm_main"), QStringLiteral("confimr_dig"),
                              QStringLiteral("confirm_ok"), frame::ConfirmBox::Buttons::OkCancel};
    frame::ConfirmBox message{&window, QStringLiteral("confirm_main_message"), QStringLiteral("confimr_dig_message"),
                              QStringLiteral("confirm_ok_message"), frame::ConfirmBox::Buttons::OkOnly};
    frame::ConfirmDispatch dispatch{confirm, [] { return false; }, [] {}, [] {}};
    QLabel photoProgress{&window};
    FakeCamera camera;
    FakePicker picker;
    FakeOpener opener;
    core::ManualClock clock{QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7))};
    DocumentStore store;
    std::unique_ptr<remote::CurrentRecord> current;
    std::unique_ptr<DocumentsScreen> screen;
    int edits = 0;

    Screen(bool online, remote::Session* session, SqlliteMgr* db, const QString& folder, const QString& device,
           const QString& serverUrl = {})
        : store(online, session, db) {
        // Without a session current stays null, so the store gets no callback that would
        // dereference it.
        if (session) {
            current = std::make_unique<remote::CurrentRecord>(*session, QStringLiteral("TECH1"));
            store.useCurrentRecord([this]() -> remote::CurrentRecord& { return *current; });
        }
        window.resize(1024, 600);
        window.setStyleSheet(widgets::theme::styleSheet());
        new QVBoxLayout(&window);
        window.layout()->addWidget(tab);
        DocumentsScreen::Context c;
        c.store = &store;
        c.confirm = &confirm;
        c.message = &message;
        c.dispatch = &dispatch;
        c.picker = &picker;
        c.camera = &camera;
        c.photoProgress = &photoProgress;
        c.opener = &opener;
        c.clock = &clock;
        c.documentsFolder = folder;
        // Copies the text into the callback, since the constructor's reference parameter may be
        // gone by the time a test runs.
        c.serverUrl = [serverUrl] { return serverUrl; };
        c.deviceId = [device] { return device; };
        c.startEdit = [this] { ++edits; };
        c.progressIntervalMs = 5;
        screen = std::make_unique<DocumentsScreen>(*tab, c);
        window.show();
        photoProgress.hide(); // as the header starts
    }

    const core::Rows& rows() const { return tab->documentRows->rows(); }
    QString selectedName() const {
        const core::Row* row = tab->documentRows->find(tab->documentGD->currentKey());
        return row ? row->value(u"Link_FName") : QString();
    }
    // The first row with the name wins and the grid is asked for its seq; a name that is not
    // listed gives false.
    bool select(const QString& fileName) {
        for (const core::Row& row : rows())
            if (row.value(u"Link_FName") == fileName)
                return tab->documentGD->selectKey(row.value(u"seq"));
        return false;
    }
    // Lists again and waits for the rows.
    bool list() {
        // The spy is in place before open, because the rows may be listed during that call; wait
        // alone would only notice a later signal.
        QSignalSpy listed(screen.get(), &DocumentsScreen::listed);
        screen->open();
        return !listed.isEmpty() || listed.wait(10000);
    }
    // The button that takes the picture: the tab's own in the desktop's view, the pop-up's elsewhere.
    QPushButton* takeButton() const {
        if (!tab->cameraView->isHidden())
            return tab->cap_photo;
        // Null means neither view offers a button yet, which takePhoto treats as a reason to go on
        // waiting.
        return screen->photoPopup() && screen->photoPopup()->isVisible() ? screen->photoPopup()->takePhoto : nullptr;
    }
    // Waits until the camera is ready and takes a picture.
    bool takePhoto() {
        // Looks the button up afresh at each poll, as it can change from null to the pop-up's
        // while waiting.
        if (!QTest::qWaitFor([this] { return takeButton() && takeButton()->isEnabled(); }, 5000))
            return false;
        QTest::mouseClick(takeButton(), Qt::LeftButton);
        return true;
    }
    bool confirmAsked(const QString& text) const { return confirm.isVisible() && confirm.text() == text; }
    void grab(const QString& name) { window.grab().save(QStringLiteral("/tmp/documents-%1.png").arg(name)); }
};

} // namespace completion::fixture
