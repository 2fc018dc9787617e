#pragma once

#include "core/row.h"

#include <QString>

namespace core {
class Clock;
}

namespace dbLayer {

class Runner;

// The filter keys of the job centre list, as the server's job-list operation takes them.
struct JobCentreQuery {
    QString jobStatus;           // "alljobs", "openjobs", "completedjobs", "unacceptedjobs", "rejectedjobs"
    QString dateStatus;          // "today", "past", "future"; anything else sets no date condition
    QString staffStatus;         // "allstaff", "me", "" (no staff filter shown) or an employee id
    QString listKind;            // "jobs", "assignments", "tasks" or "quotes", any case
    QString employee;            // the logged-in user's employee id
    bool todayOnly = false;      // assignments and tasks dated today only
    bool incompleteOnly = false; // assignments and tasks not completed only
    QString today;               // yyyy-mm-dd
    QString pickedDate;          // yyyy-mm-dd, or ""
    QString assetNo;             // the header search by asset number, or ""
    QString serialNo;            // the header search by serial number, or ""
};

// What the login configuration says of the offline job list.
struct JobCentreSettings {
    QString noOfDaysInJobList;       // NoOfDaysInJobList: days a completed job stays under "alljobs"
    bool openJobFAssignment = false; // OpenJobFAssignment is "true": jobs with assignments of the staff too
    bool incEmpGrp = false;          // incEmpGrp is "true": the jobs of the user's employee groups too
    QString rejectedStatus;          // the stored configuration's RejectedStatus
};

// The rows of one list. For jobs, the variations, stages and jobs that the list merges (with an
// asset or serial number only jobs); for the other kinds the rows are in jobs.
struct JobCentreRows {
    core::Rows variations;
    core::Rows stages;
    core::Rows jobs;
};

// The offline job centre: jobs, assignments, tasks or quotes from the local tables.
class JobCentre {
public:
    JobCentre(Runner& runner, const core::Clock& clock) : m_runner(runner), m_clock(clock) {}

    // Brings the next-assignment dates of jobs, stages and variations up to date for the staff
    // chosen, then reads the list. Throws db::Error.
    JobCentreRows GetPdaJobCenterData(const JobCentreQuery& query, const JobCentreSettings& settings);

private:
    void refreshAssignmentDates(const JobCentreQuery& query);
    core::Rows assignments(const JobCentreQuery& query, const JobCentreSettings& settings);
    core::Rows tasks(const JobCentreQuery& query);
    core::Rows quotes(const JobCentreQuery& query);
    core::Rows subRecords(bool variations, const JobCentreQuery& query, const JobCentreSettings& settings);
    core::Rows jobs(const JobCentreQuery& query, const JobCentreSettings& settings);

    Runner& m_runner;
    const core::Clock& m_clock;
};

} // namespace dbLayer
