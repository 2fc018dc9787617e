/*
 * Gives the screen tests a ready set of services: one struct owns the session, clock, window and
 * boxes and wires them into a Services object. A fixture derives from it, and the callbacks read
 * its members at each call, so a test steers a screen through clock, here, database or session and
 * reads the result from message, confirm and edits. Two helpers build rows from literals and
 * choose combo values as a user would.
 */
#pragma once

#include "core/clock.h"
#include "core/row.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "jobrecord/services.h"
#include "remote/currentrecord.h"
#include "remote/session.h"
#include "state/session.h"

#include <QComboBox>
#include <QNetworkAccessManager>
#include <QWidget>

#include <gtest/gtest.h>

namespace tmtest {

inline core::Row row(std::initializer_list<std::pair<const char*, QString>> values) {
    core::Row r;
    for (const auto& [column, value] : values)
        r.set(QString::fromLatin1(column), value);
    return r;
}

// The shared services of a record screen with their boxes, and the clock at 9:05 on 5 March 2024.
struct Screens {
    // Members are initialised in the order of their declaration, so keep it: remote is built on
    // network, the widgets on window, dispatch on confirm, and services on nearly all of them.
    QNetworkAccessManager network;
    remote::Session remote{network};
    state::Session session;
    core::ManualClock clock{QDateTime(QDate(2024, 3, 5), QTime(9, 5))};
    QWidget window;
    frame::HeaderBar* header = new frame::HeaderBar(&window);
    frame::BusyIndicator* busy = new frame::BusyIndicator(&window, QStringLiteral("preloader_mc"));
    frame::BusyIndicator* tabBusy = new frame::BusyIndicator(&window, QStringLiteral("tab_preloader_mc"));
    frame::ConfirmBox* message =
        new frame::ConfirmBox(&window, QStringLiteral("confirm_main_message"), QStringLiteral("body"),
                              QStringLiteral("ok"), frame::ConfirmBox::Buttons::OkOnly);
    frame::ConfirmBox* confirm =
        new frame::ConfirmBox(&window, QStringLiteral("confirm_main"), QStringLiteral("confimr_dig"),
                              QStringLiteral("confirm_ok"), frame::ConfirmBox::Buttons::OkCancel);
    frame::ConfirmDispatch dispatch{*confirm, [] { return false; }, [] {}, [] {}};
    // Null until a fixture sets it. Services fetches it through a callback, so a pointer set later
    // in SetUp is still seen.
    SqlliteMgr* database = nullptr;
    int edits = 0;
    // Latitude first, then longitude.
    std::pair<double, double> here{0, 0};
    // Empty here. The last callback of services dereferences it, so a fixture whose screen asks
    // for the current record has to fill it first.
    std::unique_ptr<remote::CurrentRecord> current;
    jobrecord::Services services{session,
                                 remote,
                                 [this] { return database; },
                                 clock,
                                 *header,
                                 *busy,
                                 *tabBusy,
                                 *message,
                                 [this] { ++edits; },
                                 [] {},
                                 [] {},
                                 [] { return false; },
                                 [] {},
                                 [this]() -> remote::CurrentRecord& { return *current; }};

    Screens() {
        services.confirm = confirm;
        services.dispatch = &dispatch;
        services.position = [this] { return here; };
        session.deploymentType = QStringLiteral("Web");
        session.varUserNam = QStringLiteral("TECH1");
        // script is the short name offered in the phrase list, scriptmemo the text that goes into
        // the comment.
        session.Scripts_LogIn_XML = {row({{"script", "Arrived"}, {"scriptmemo", "Arrived on site"}}),
                                     row({{"script", "left"}, {"scriptmemo", "Left site"}})};
        session.codes.dp_Array[9] = {row({{"codeid", "NORMAL"}, {"codetext", "Normal Time"}}),
                                     row({{"codeid", "TRAVEL"}, {"codetext", "Travel"}}),
                                     row({{"codeid", "OT"}, {"codetext", "Overtime"}})};
        session.config.DefaultTravelLabourType_config = QStringLiteral("TRAVEL");
        window.resize(1024, 700);
    }

    static void choose(QComboBox* combo, const QString& value);
};

// Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is sent by
// hand. For a value not in the list the assertion leaves this function only; the calling test is
// marked as failed but runs on.
inline void Screens::choose(QComboBox* combo, const QString& value) {
    const int index = combo->findData(value);
    ASSERT_GE(index, 0) << value.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace tmtest
