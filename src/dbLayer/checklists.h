#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/jobkey.h"

namespace dbLayer {

class Runner;

// Checklist answers of jobs, assignments and equipment items: the reads of the checklist screens,
// adding a checklist or a checklist group, saving answers, and the checks before completion.
// Reads throw db::Error; rows come with seq, chkresult, comment, descrip, chklistid, resultgrp,
// required, notes and group.
class Checklists {
public:
    explicit Checklists(Runner& runner) : m_runner(runner) {}

    // The job-level answers of the record. autoAcceptJob: the configuration's AutoAcceptJob is
    // "true" (any case); then the health-and-safety questions are listed here too, else only
    // questions of checklists known to be no health-and-safety ones.
    core::Rows JobCheckLists(const records::JobKey& key, bool autoAcceptJob);
    // The job-level health-and-safety answers, answered on the Accept/Reject tab.
    core::Rows OHNSCheckLists(const records::JobKey& key);
    core::Rows AssignmentCheckLists(const records::JobKey& key, qint64 assignment);
    core::Rows EquipmentCheckLists(const records::JobKey& key, qint64 equipment);

    // Adds the questions of a checklist, or of every checklist of a group, to the job, an assignment
    // or an equipment item; a question the job already has at that level, under any stage or
    // variation, is not added again. All or nothing.
    db::Status addJobChecklist(const QString& checklist, const records::JobKey& key);
    db::Status addJobChecklistGroup(const QString& group, const records::JobKey& key);
    db::Status addJobChecklist_ass(const QString& checklist, const records::JobKey& key, qint64 assignment);
    db::Status addJobChecklistGroup_ass(const QString& group, const records::JobKey& key, qint64 assignment);
    db::Status addJobChecklist_equ(const QString& checklist, const records::JobKey& key, qint64 equipment);
    db::Status addJobChecklistGroup_equ(const QString& group, const records::JobKey& key, qint64 equipment);

    // Stores an answer and its comment; a row added on the device keeps its "Add".
    db::Status CheckListItemUpdate(const QString& answer, const QString& comment, qint64 seq);

    // Whether every equipment item of the job that is not deleted has a checklist.
    bool checkForEquipChecklist1(records::JobId job);
    // How many required questions of the job, at every level, are unanswered.
    int checkForRequChecklist1(records::JobId job);

private:
    struct Target {
        qint64 assignment = 0;
        qint64 equipment = 0;
    };
    db::Status add(const QString& code, bool group, const records::JobKey& key, Target target);
    core::Rows read(const QString& joins, const QString& conditions, const db::Values& values);

    Runner& m_runner;
};

} // namespace dbLayer
