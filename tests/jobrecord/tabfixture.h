/*
 * Builds the world a record tab runs in during a test: a demo server login or a local database, a
 * window with its header and boxes, the open job, and the service bundle that ties them together.
 * A test constructs the surroundings for one of the two modes, calls ready(), and then hands the
 * services and the result of open() to the tab. The callbacks in both read the surroundings'
 * members when they are called, so a test steers the tab by changing those members. The free
 * helpers make rows and drive a list with real keys and clicks.
 */
#pragma once

#include "core/clock.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/listrecordtab.h"
#include "editing/recordscreen.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "jobrecord/package.h"
#include "jobrecord/recordtabs.h"
#include "jobrecord/services.h"
#include "remote/currentrecord.h"
#include "remote/session.h"
#include "signatures/loggedin.h"
#include "state/session.h"
#include "widgets/grid.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QDir>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace tabfixture {

inline core::Row row(std::initializer_list<std::pair<const char*, QString>> values) {
    core::Row r;
    for (const auto& [column, value] : values)
        r.set(QString::fromLatin1(column), value);
    return r;
}

// The row again under keys 1 to count, for a long list.
inline core::Rows copies(const core::Row& row, int count) {
    core::Rows rows;
    for (int seq = 1; seq <= count; ++seq) {
        core::Row r = row;
        // Each copy gets its own key; otherwise all of them would carry the key of the source row.
        r.set(QStringLiteral("Seq"), QString::number(seq));
        rows.append(r);
    }
    return rows;
}

// A list-and-record tab filled with copies of its first row: the grid's arrows stay hidden up to
// `arrowsAbove` rows and show past it. Gives how far one press of the down arrow scrolls a long list.
inline int arrowStep(editing::ListRecordTab& list, int arrowsAbove) {
    // Copied out first, because setRows below replaces the rows it comes from. The list must hold
    // at least one row on entry.
    const core::Row row = list.rows().first();
    list.setRows(copies(row, arrowsAbove));
    // isHidden tells whether the arrow itself was hidden, so it also answers for a window that was
    // not shown; isVisible would be false there in either case.
    EXPECT_TRUE(list.grid()->downArrow()->isHidden()) << arrowsAbove << " rows";
    list.setRows(copies(row, arrowsAbove + 1));
    EXPECT_FALSE(list.grid()->downArrow()->isHidden()) << arrowsAbove + 1 << " rows";
    list.setRows(copies(row, 40));
    QScrollBar* bar = list.grid()->table()->verticalScrollBar();
    // With 40 rows, a range above 250 means the bar does not count in rows, and it leaves room for
    // a full step before the end.
    EXPECT_GT(bar->maximum(), 250);
    list.grid()->downArrow()->click();
    // The position equals the step only as long as the bar stood at 0 before the click.
    return bar->value();
}

// Opens the row of the key, then double-clicks it in the compact list beside the record.
inline void doubleClickCompact(editing::ListRecordTab& list, const QString& key) {
    list.grid()->selectKey(key);
    QTest::keyClick(list.grid()->table(), Qt::Key_Return);
    // A failed check returns from this helper only, and the calling test goes on.
    ASSERT_EQ(list.openKey(), key);
    QTableView* compact = list.compactList()->table();
    const QRect cell = compact->visualRect(compact->currentIndex());
    // An item view takes a double click only on the cell pressed last, so a single click goes
    // first. Both go to the viewport, whose coordinates visualRect uses.
    QTest::mouseClick(compact->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(compact->viewport(), Qt::LeftButton, {}, cell.center());
}

// A record tab's surroundings: the header, the busy marks, the message box and the open record, over a
// local database (offline) or a demo server (online), the clock at 9:07:03 on 5 March 2024.
struct Surroundings {
    std::unique_ptr<testsupport::LoggedIn> li;
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))};
    std::unique_ptr<testsupport::LocalDb> local;
    QNetworkAccessManager network;
    // Gives the services a session to refer to when offline; ready() makes no login on it.
    remote::Session offlineRemote{network};
    state::Session session;
    QWidget window;
    QWidget* container = new QWidget(&window);
    frame::HeaderBar* header = new frame::HeaderBar(&window);
    frame::BusyIndicator* busy = new frame::BusyIndicator(&window, QStringLiteral("preloader_mc"));
    frame::BusyIndicator* tabBusy = new frame::BusyIndicator(&window, QStringLiteral("tab_preloader_mc"));
    frame::ConfirmBox* message =
        new frame::ConfirmBox(&window, QStringLiteral("confirm_main_message"), QStringLiteral("body"),
                              QStringLiteral("ok"), frame::ConfirmBox::Buttons::OkOnly);
    std::unique_ptr<remote::CurrentRecord> current;
    // Set by the startEdit callback and not set back here, so a test that needs a second start
    // clears it itself. The counter below tells one start from several.
    bool editing = false;
    int edits = 0;
    jobrecord::JobPackage package;
    jobrecord::JobContext context;
    QString stored; // config.xml's text
    std::unique_ptr<jobrecord::Services> services;

    // Creates either li or local and leaves the other null; ready() and the db callback tell the
    // modes apart by that.
    explicit Surroundings(bool online) {
        if (online) {
            li = std::make_unique<testsupport::LoggedIn>();
            session.deploymentType = QStringLiteral("Web");
        } else {
            local = std::make_unique<testsupport::LocalDb>(clock);
            session.deploymentType = QStringLiteral("Device");
        }
        session.varUserNam = QStringLiteral("TECH1");
        session.DeviceID = QStringLiteral("L");
        // Bound after li is made, since online the reference points into it. Replacing li later
        // would leave it dangling.
        remote::Session& r = online ? li->session : offlineRemote;
        current = std::make_unique<remote::CurrentRecord>(r, QStringLiteral("TECH1"));
        // The callbacks capture this, so the surroundings must outlive whatever holds them. Online
        // the db callback gives null.
        services = std::make_unique<jobrecord::Services>(
            jobrecord::Services{.session = session,
                                .remote = r,
                                .db = [this] { return local ? local->db.get() : nullptr; },
                                .clock = clock,
                                .header = *header,
                                .preloader = *busy,
                                .tabPreloader = *tabBusy,
                                .message = *message,
                                .startEdit =
                                    [this] {
                                        editing = true;
                                        ++edits;
                                    },
                                .nonGridButtons = [] {},
                                .gridButtons = [] {},
                                .editing = [this] { return editing; },
                                .showListView = [] {},
                                .currentRecord = [this]() -> remote::CurrentRecord& { return *current; },
                                .documentsFolder = {}});
        window.resize(1280, 800);
        window.setStyleSheet(widgets::theme::styleSheet());
        // The constructor installs the layout on the container, which then owns it, so no pointer
        // is kept.
        new QVBoxLayout(container);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(header);
        column->addWidget(container, 1);
        header->InventoryCB->addItems(
            {QStringLiteral("Jobs"), QStringLiteral("Assignments"), QStringLiteral("Tasks"), QStringLiteral("Quotes")});
        header->myGrpStaffCB->addItems({QStringLiteral("All Staff"), QStringLiteral("Me")});
    }
    // The window as it is painted now, into the folder named by VARNOCK_SHOTS, if set.
    void shot(const QString& name) {
        const QString folder = qEnvironmentVariable("VARNOCK_SHOTS");
        if (folder.isEmpty())
            return;
        // Saving a picture creates no folders, so a missing one is made first.
        QDir().mkpath(folder);
        window.grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }
    // The header's Save offline: the screen's writes in one transaction, then its return.
    editing::OfflineSave saveOffline(editing::RecordScreen& screen) {
        editing::OfflineSave result = editing::OfflineSave::NotSaved;
        // The result is set inside the transaction, before it is known whether the transaction
        // succeeds, so it counts only together with the status.
        const db::Status status = db().runner().write([&] { result = screen.saveOffline(db()); });
        if (status.ok() && result == editing::OfflineSave::Saved)
            screen.savedOffline();
        // A failed transaction outweighs the screen's own answer: Saved with a bad status becomes
        // Held, and the screen is not told of a save.
        return status.ok() ? result : editing::OfflineSave::Held;
    }
    // More than a question: online it runs logIn(), so call it before the services are used.
    bool ready() const { return li ? li->logIn() : local && local->db; }
    // For offline use after ready() gave true; online `local` is null.
    SqlliteMgr& db() { return *local->db; }

    jobrecord::OpenRecord open() {
        return {[this]() -> const jobrecord::JobPackage& { return package; },
                [this]() -> const jobrecord::JobContext& { return context; },
                [this](jobrecord::JobPackage::Slot slot, core::Rows rows) { package.slot(slot) = std::move(rows); },
                [this] { return stored; }};
    }
    // A layout file kept in config.xml, as the support files store it offline; "name|visibility" entries.
    void storeLayout(const QString& fileName, const QStringList& columns) {
        // "Qty|False" gives column Qty with visibility False; "Qty" alone gives True.
        QString rows;
        for (const QString& c : columns)
            rows += QStringLiteral("<Row><Column>%1</Column><Visibility>%2</Visibility><Position>0</Position></Row>")
                        .arg(c.section(u'|', 0, 0).toHtmlEscaped(),
                             c.contains(u'|') ? c.section(u'|', 1) : QStringLiteral("True"));
        // Entries add up over calls, so a second layout keeps the first, and `stored` is rebuilt
        // from all of them.
        m_files += QStringLiteral("<TextFile filename=\"%1\">%2</TextFile>").arg(fileName, rows);
        stored = QStringLiteral("<config><dsData>") + m_files + QStringLiteral("</dsData></config>");
    }

private:
    QString m_files;
};

} // namespace tabfixture
