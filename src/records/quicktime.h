#pragma once

#include "records/jobkey.h"

#include <QString>

namespace records {

// The three legs of a visit stamped on the QuickTime tab.
enum class QuickLeg { TravelTo = 0, OnSite = 1, TravelFrom = 2 };

// One leg as the tab hands it over for saving.
struct QuickTimeLeg {
    bool finished = false; // start, finish and labour type all given: it becomes a time entry
    int leg = 0;           // a QuickLeg value
    QString start;         // HH:MM, or ""
    QString finish;
    QString type; // labour type
    QString note;
    QString employeeId;
    JobKey key;
    QString latStart = QStringLiteral("0");
    QString longStart = QStringLiteral("0");
    QString latEnd = QStringLiteral("0"); // finished legs only
    QString longEnd = QStringLiteral("0");
};

// What the job's stored quick-time row keeps of one leg.
struct QuickTimeStoredLeg {
    QString type;
    QString start;
    QString finish;
    QString note;
    QString lat = QStringLiteral("0");
    QString lon = QStringLiteral("0");
};

// The open legs of one job, kept until they are finished.
struct QuickTimeRow {
    JobId job;
    QuickTimeStoredLeg travelTo;
    QuickTimeStoredLeg onSite;
    QuickTimeStoredLeg travelFrom;
};

} // namespace records
