#pragma once

#include "core/row.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace checklists {

// The five checklists: of the job itself, its health-and-safety questions before acceptance, of an
// equipment item, of an assignment, and of an assignment opened from the all-assignments screen.
enum class Use { Job, Safety, Equipment, Assignment, AllAssignments };

// How the uses differ. The rest of the checklist behaves the same everywhere.
struct Options {
    Use use = Use::Job;
    bool wholeQuestion = true;        // false: the question's first line only
    bool blankAnswerStored = true;    // an answer that is a single blank is stored like any other
    int autoSelectFrom = 2;           // a load with this many rows or more selects the first
    bool defaultsFollowFilter = true; // All defaults fills the shown rows, else every row
    bool checklistFilter = true;      // the filter by checklist is offered
    bool stateFilterResetAtLoad = false;
    bool stateFilterResetOnline = false; // a load from the server sets the state filter back to "All"
    bool stateFilterStartsEdit = false;
    bool firstRowAfterFilter = false; // a filter selects its first row, else the one selected before
    bool canAdd = false;              // checklists can be added (where the configuration allows)
    bool signatureHidesAdd = false;
    int arrowsAbove = 6;
    int groupFilterItems = 10; // entries the checklist filter shows when opened

    static Options of(Use use);
};

// The answer states a list can be narrowed to, in the order the filter offers them.
enum class StateFilter { All, Answered, Unanswered, Mandatory };

// One question of a checklist with its answer, named by the seq of its answer row.
struct Question {
    QString seq;         // the answer row: key of the saved answer and of the question's signature
    QString description; // the whole text
    QString question;    // the text shown: the whole, or its first line
    QString response;    // "" while unanswered
    QString resultGroup; // "" for a question answered in free text
    QString comment;
    QString checklistId;
    QString group;
    bool required = false;

    // The checklist as the filter and the first column name it: group, "_", checklist id.
    QString groupKey() const { return group + QLatin1Char('_') + checklistId; }
};

// The answers a question's result group offers: "" first, then each in the order given, and the
// default answer (the last one flagged as such).
struct AnswerList {
    QStringList entries;
    std::optional<QString> defaultAnswer;

    // From rows of result and default.
    static AnswerList from(const core::Rows& rows);
};

// The questions of one checklist screen, by key. Loading and filtering never change an answer;
// only the user's changes, through the setters, do, and they mark the model changed.
class ChecklistModel {
public:
    explicit ChecklistModel(Options options = {}) : m_options(options) {}

    const Options& options() const { return m_options; }

    // From query rows with seq, chkresult, comment, descrip, chklistid, resultgrp, required and group.
    void load(const core::Rows& rows);
    void clear();

    const QList<Question>& questions() const { return m_questions; }
    const Question* find(const QString& seq) const;
    bool isEmpty() const { return m_questions.isEmpty(); }

    // The checklists in order of first appearance, as the checklist filter lists them after "All".
    QStringList groupKeys() const;
    // The questions that pass both filters, in question order; an empty group key passes every checklist.
    QList<Question> filtered(const QString& groupKey, StateFilter state) const;

    // false when there is no such question or nothing changed.
    bool setResponse(const QString& seq, const QString& response);
    bool setComment(const QString& seq, const QString& comment);
    // The result groups of those questions (repeats and empty ones kept), for the defaults' query.
    QStringList resultGroups(const QList<Question>& scope) const;
    // Each unanswered question of the scope takes the first default of its result group, from rows of
    // resultgrp, result and default; answered ones keep their answer. Returns how many changed.
    int applyDefaults(const core::Rows& answers, const QList<Question>& scope);

    bool changed() const { return m_changed; }
    void markSaved() { m_changed = false; }
    bool allAnswered() const;

    // The answers as the server stores them: a replaceFields document of one field (seq, ChkResult,
    // Comment) per question, in question order, written as XML text once more. Each value's "&", "<"
    // and ">" are written as entities inside the document, so a value without them is sent as it is.
    QString saveText() const;
    // The questions as query rows again, for the job's package once they are saved.
    core::Rows toRows() const;

private:
    bool set(const QString& seq, QString Question::*field, const QString& value);

    Options m_options;
    QList<Question> m_questions;
    bool m_changed = false;
};

} // namespace checklists
