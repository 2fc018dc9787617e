#pragma once

#include "core/row.h"
#include "records/jobkey.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <array>

// The rules of the QuickTime tab that do not need its controls: which labour type each leg starts
// with, what a leg becomes when it is saved, and the texts a save sends or hands to the local database.
namespace timematerials::quick {

inline constexpr int legCount = 3;

// One leg as the form holds it, with what the last load kept of its running timer.
struct LegInput {
    QString start;  // HH:MM or ""
    QString finish; // HH:MM or ""
    QString type;   // the labour type's code id, "" for the blank item
    QString note;
    QString timerDate; // yyyy-mm-dd of the loaded running timer, else ""
    QString timerSeq;  // the loaded timer's seq, else ""
    QString latStart;  // the loaded timer's start position, else ""
    QString longStart;
};
using Legs = std::array<LegInput, legCount>;

enum class RowKind {
    Finished,   // start, finish and labour type: a time entry
    EmptyTimer, // no start
    Running,    // a start and no finish
};
RowKind kindOf(const LegInput& leg);

// The legs with a start and a finish but no labour type, which stop the save.
QList<int> legsWithoutType(const Legs& legs);

// What the rows carry besides the legs.
struct SaveContext {
    QString user; // the login name
    records::JobKey key;
    int myStage = 0;
    QString latitude = QStringLiteral("0"); // the current position
    QString longitude = QStringLiteral("0");
    QDate today;
};

// The AddQuickTime text: the replaceFields wrapper and one field element per leg, in leg order, with
// all markup written as entities.
QString onlineText(const Legs& legs, const SaveContext& context);
// The same rows as a document for the local save: a running timer's start is its time alone and a
// finished leg carries no stage of its own.
QString offlineDocument(const Legs& legs, const SaveContext& context);

// The on-site leg's labour type before the customer is asked: the user's own when the configuration
// lets it override, else the job's. "" when neither applies.
struct OnSiteDefaults {
    QString userType;   // the logged-in employee's default labour type
    QString emplabover; // the configuration's emplabover
    QString jobType;    // the job row's deflabtype
};
QString onSiteType(const OnSiteDefaults& defaults);
// After the customer's answer: its deflabtype, else SystemDefLabType, else DefaultStandardLabourType.
QString onSiteFallback(const QString& customerType, const QString& systemType, const QString& standardType);

// A running timer of the job package as the tab shows it.
struct Timer {
    int leg = -1;  // 0, 1, 2; -1 for a row of no leg
    QString start; // HH:MM
    QString date;  // yyyy-mm-dd
    QString note;
    QString type;
    QString seq;
    QString latStart;
    QString longStart;
};
// A row of the job package's quick-time slot: type (the leg "0", "1", "2"), timer (date "T" time), note,
// labtype, seq, lat_s, long_s.
Timer timerFrom(const core::Row& row);
// The job's local quick-time row: one leg's start, note, type and start position.
Timer storedLeg(const core::Row& row, int leg);

// The clock's time as a leg stamps it: "09:05".
QString stampTime(const QTime& time);

} // namespace timematerials::quick
