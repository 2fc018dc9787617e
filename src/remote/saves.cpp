/*
 * Turns a Save on a screen into a chain of calls on the server's current record: stand on the row,
 * write its fields, then commit it with the call that suits the screen. The screen's keys are
 * turned into a commit when the Save is requested, while the field values are asked for only once
 * the queue runs the chain. A record whose earlier commit lost its answer is looked for first and
 * edited rather than added twice. When a chain ends, its outcome and the commit it carries decide
 * what the screens are told: refresh a row, go back to the grid, read the work text again, or keep
 * editing with a message.
 */
#include "remote/saves.h"

#include "core/verdict.h"
#include "remote/answers.h"
#include "remote/query.h"

namespace remote {

namespace {

// Compares by exact text, letter case included, so a tab called "job" does not count as "Job".
bool is(const QString& text, const char16_t* value) {
    return text == QStringView(value);
}

// A refused commit shows the text between the first and the second colon of its message, when there is one.
QString betweenColons(const QString& message) {
    // "Refused:No stock left:17" gives "No stock left", and a message without a colon is returned
    // whole. "Refused:" gives an empty text, for which ended() shows the general error text if the
    // save was refused.
    const QStringList pieces = message.split(u':');
    return pieces.size() > 1 ? pieces[1] : message;
}

// The two defaulted arguments matter to one kind each: itemSeq is sent only by an adding
// TableUpdate and manualBill only by a SaveTime, so the other callers can leave them out.
Commit make(Commit::Kind kind, QString table, bool add, qlonglong job, qlonglong itemSeq = 0, bool manualBill = false) {
    Commit commit;
    commit.kind = kind;
    commit.table = std::move(table);
    commit.add = add;
    commit.job = job;
    commit.itemSeq = itemSeq;
    commit.manualBill = manualBill;
    return commit;
}

// Both tab levels must match: an inner tab "Customer" under another main tab does not make the
// record a job.
bool customerOrJob(const ScreenKeys& keys) {
    return is(keys.mainTab, u"Job") && (is(keys.innerTab, u"Customer") || is(keys.innerTab, u"Job"));
}

} // namespace

// The tests run from the widest to the narrowest: the module decides before the tabs are looked
// at, so a task or an assignment is never committed as a job or a time entry, whatever tab names
// the keys carry. The last line takes every other new record as a plain table update.
Commit Commit::forAdd(const ScreenKeys& keys, const QString& saveTable) {
    if (keys.module == Module::Tasks)
        return make(Kind::TableUpdate, saveTable, true, keys.taskJob);
    // An assignment has no commit call of its own: InUpdate means that the write of the fields
    // commits as well.
    if (keys.module == Module::Assignments)
        return make(Kind::InUpdate, saveTable, true, keys.open.job.value);
    // The job number is 0 because a new job has none to send yet; parameter() sends an empty text
    // in its place. The table is fixed here and does not follow saveTable.
    if (customerOrJob(keys))
        return make(Kind::SaveJob, QStringLiteral("Servcard"), true, 0);
    if (is(keys.innerTab, u"Time"))
        return make(Kind::SaveTime, saveTable, true, keys.open.job.value, 0, keys.manualBill);
    return make(Kind::TableUpdate, saveTable, true, keys.open.job.value, keys.itemSeq);
}

// Chooses the commit for a row that exists already. Here saveTable can be overruled, since on the
// Work Performed tab the text may belong to a variation or a stage although the caller names the
// job's table.
Commit Commit::forEdit(const ScreenKeys& keys, const QString& saveTable) {
    const qlonglong job = keys.open.job.value;
    if (!keys.jobTabs())
        return make(Kind::TableUpdate, saveTable, false, job);
    // Unlike forAdd, this also asks for the Jobs module. The same tabs in another module that has
    // job tabs, such as a quote's if it has them, fall through to the table update at the end.
    if (customerOrJob(keys) && keys.module == Module::Jobs)
        return make(Kind::SaveJob, saveTable, false, job);
    if (is(keys.innerTab, u"Time"))
        return make(Kind::SaveTime, saveTable, false, job, 0, keys.manualBill);
    // The record that was written is the one committed. The work text went to the variation, else the
    // stage, that is open; the invoice panel's fields went to the job itself.
    if (is(keys.innerTab, u"Work Performed")) {
        if (keys.open.level() == records::JobKey::Level::Variation)
            return make(Kind::TableUpdate, QStringLiteral("variatio"), false, job);
        if (keys.open.level() == records::JobKey::Level::Stage)
            return make(Kind::TableUpdate, QStringLiteral("Stages"), false, job);
        return make(Kind::SaveJob, saveTable, false, job);
    }
    if (is(keys.innerTab, u"Complete"))
        return make(Kind::SaveJob, saveTable, false, job);
    return make(Kind::TableUpdate, saveTable, false, job);
}

// The empty name for InUpdate must not reach the server; commitStep returns before asking for it.
QString Commit::operation() const {
    switch (kind) {
    case Kind::InUpdate:
        break;
    case Kind::TableUpdate:
        return QStringLiteral("QOR_TableUpdate");
    case Kind::SaveJob:
        return QStringLiteral("QOR_SaveJob");
    case Kind::SaveTime:
        return QStringLiteral("QOR_SaveTime");
    }
    return {};
}

// The server takes these values by position, so their order and number must stay as they are.
// Editing the table "Stages" in job 42 gives "Stages", "EDIT", 42, the fixed flags, 0 and a last
// value of 0; an add with itemSeq 7 sends "ADD" and ends in 7 instead.
QVariantList Commit::parameter() const {
    switch (kind) {
    case Kind::InUpdate:
        break;
    case Kind::TableUpdate:
        return {table, add ? QStringLiteral("ADD") : QStringLiteral("EDIT"),
                job,   false,
                false, false,
                false, false,
                false, true,
                0,     add ? itemSeq : 0};
    case Kind::SaveJob:
        // A new job goes out with an empty text where an existing one sends its number as text,
        // such as "42".
        return {add ? QString() : QString::number(job), table, true, false};
    case Kind::SaveTime:
        return {add, true, manualBill};
    }
    return {};
}

Saves::Saves(CurrentRecord& record, RecordAnswers& answers, QObject* parent)
    : QObject(parent), m_record(record), m_answers(answers) {
}

// Sends the commit and goes on with `then` only when it was accepted. Any verdict that is not ok
// ends the chain as Refused, so this step does not report Unclear the way Chain::judge does. The
// chain is held by reference because the queue owns it while it runs; the commit and `then` are
// copied, as the answer comes after this method has returned.
void Saves::commitStep(Chain& chain, const Commit& commit, std::function<void()> then) {
    // The write has already committed the record, so a second call would have nothing to name.
    if (commit.kind == Commit::Kind::InUpdate)
        return then();
    chain.call(commit.operation(), commit.parameter(), [&chain, commit, then](const QString& answer) {
        const core::Verdict verdict = core::Verdict::parse(answer);
        const QString message =
            commit.kind == Commit::Kind::TableUpdate ? betweenColons(verdict.message) : verdict.message;
        if (!verdict.ok)
            return chain.finish(Outcome::End::Refused, message);
        // The message has to be kept before going on, because `then` may finish the chain and the
        // outcome is told from what was noted until then.
        chain.note(message);
        then();
    });
}

// Saves one row, new or existing. The commit is fixed now from the keys as they are, while
// `fields` is called only when the write is sent, after any chains queued earlier and after the
// seek. What the user types in between is therefore still written.
void Saves::save(const ScreenKeys& keys, const RowRef& row, Fields fields, bool commitInWrite, Finished done) {
    const Commit commit = row.isNew() ? Commit::forAdd(keys, row.table) : Commit::forEdit(keys, row.table);
    // Tells the write step to commit too. For InUpdate this is the only commit there is; with
    // commitInWrite and another kind, the commit call still follows the write.
    const bool writeCommits = commitInWrite || commit.kind == Commit::Kind::InUpdate;
    m_record.queue().start(
        this,
        [this, keys, row, fields = std::move(fields), commit, writeCommits](Chain& chain) {
            // Shared by the three ways into the write: an existing row, a new record, and a new
            // record found stored. `to` decides whether the write is an add and which defaults are
            // kept, so the stored case passes the row that was found and not the one the form
            // shows.
            const auto write = [this, &chain, fields](const RowRef& to, const Commit& how, bool commits) {
                CurrentRecord::writeStep(chain, to.table, chain.keepingDefaults(to, fields()), commits, to.isNew(),
                                         [this, &chain, how] {
                                             // Locked once the write has been accepted and before
                                             // the commit goes out; ended() lifts it again when a
                                             // table update fails or comes back with a message.
                                             m_answers.lockPartProduct(true);
                                             commitStep(chain, how, [&chain] { chain.finish(); });
                                         });
            };
            if (!row.isNew())
                return chain.standOn(row, [write, row, commit, writeCommits] { write(row, commit, writeCommits); });
            chain.standOnNew(row, [write, keys, row, commit, writeCommits](const std::optional<RowRef>& stored) {
                if (!stored)
                    return write(row, commit, writeCommits);
                // The first Save stored the record though its answer was lost: this one edits that record,
                // and the screens are told of an add as they would have been then.
                Commit edit = Commit::forEdit(keys, row.table);
                // The keys were taken while the job was still new on the screen, so their job
                // number is not that of the stored record. If the server holds it under 812, the
                // commit must name "812".
                if (edit.kind == Commit::Kind::SaveJob)
                    edit.job = stored->key;
                write(*stored, edit, edit.kind == Commit::Kind::InUpdate);
            });
        },
        ending(keys, std::make_shared<Commit>(commit), std::move(done)));
}

// Saves the work text without a seek: the call carries the stage, variation and job keys itself,
// so the chain does not depend on where the table stands. The commit comes from forEdit, which on
// the Work Performed tab may replace "servcard" by the variation's or stage's table.
void Saves::saveWork(const ScreenKeys& keys, Fields fields, Finished done) {
    const Commit commit = Commit::forEdit(keys, QStringLiteral("servcard"));
    const records::JobKey open = keys.open;
    m_record.queue().start(
        this,
        [this, open, fields = std::move(fields), commit](Chain& chain) {
            chain.call(QStringLiteral("XMLS_UpdFields_work"),
                       {fields().replaceFields(), QStringLiteral("servcard"), false, open.stage.value,
                        open.variation.value, open.job.value},
                       [this, &chain, commit](const QString& answer) {
                           CurrentRecord::writeAnswer(chain, answer, [this, &chain, commit] {
                               m_answers.lockPartProduct(true);
                               commitStep(chain, commit, [&chain] { chain.finish(); });
                           });
                       });
        },
        ending(keys, std::make_shared<Commit>(commit), std::move(done)));
}

// Saves the header of the open record together with the fields that belong to the job. With the
// job itself open, both go out as one write and one commit. With stage 5 of job 42 open, the chain
// seeks stageseq 5 and writes the header with its commit, then seeks servcardid 42, writes the
// job-level fields and commits the job.
void Saves::saveJobHeader(const ScreenKeys& keys, std::function<JobHeaderFields()> fields, Finished done) {
    const records::JobKey open = keys.open;
    const RowRef job = RowRef::existing(QStringLiteral("ServCard"), QStringLiteral("servcardid"), open.job.value);
    const Commit jobCommit = Commit::forEdit(keys, QStringLiteral("ServCard"));
    // What the chain committed last decides what the screens do with its end.
    auto last = std::make_shared<Commit>(jobCommit);
    // `last` is shared between the chain and its ending because the ending is built now, before it
    // is known which commit will come last.
    m_record.queue().start(
        this,
        [this, open, job, jobCommit, last, fields = std::move(fields)](Chain& chain) {
            const JobHeaderFields parts = fields();
            // Used for both routes to the job: directly when the job is open, and as the second
            // half when a stage or variation is.
            const auto writeJob = [this, &chain, job, jobCommit](const FieldList& text) {
                chain.standOn(job, [this, &chain, job, jobCommit, text] {
                    CurrentRecord::writeStep(chain, job.table, text, false, false, [this, &chain, jobCommit] {
                        m_answers.lockPartProduct(true);
                        commitStep(chain, jobCommit, [&chain] { chain.finish(); });
                    });
                });
            };
            // Joined into one list because both parts belong to the same row here; nothing is left
            // for a second write.
            if (open.level() == records::JobKey::Level::Job)
                return writeJob(FieldList(parts.jobLevel).append(parts.header));
            const RowRef header =
                open.level() == records::JobKey::Level::Variation
                    ? RowRef::existing(QStringLiteral("Variatio"), QStringLiteral("varseq"), open.variation.value)
                    : RowRef::existing(QStringLiteral("stages"), QStringLiteral("stageseq"), open.stage.value);
            *last = make(Commit::Kind::InUpdate, header.table, false, open.job.value);
            // The job's own fields go to the job straight after the open record's, by the same seek,
            // write and commit; nothing waits for a later answer.
            chain.standOn(header, [this, &chain, header, parts, writeJob, last, jobCommit] {
                // The write is asked to commit as well, which is why `last` was set to InUpdate:
                // no commit call follows for the header record.
                CurrentRecord::writeStep(chain, header.table, parts.header, true, false,
                                         [this, &chain, parts, writeJob, last, jobCommit] {
                                             m_answers.lockPartProduct(true);
                                             // Without job-level fields the chain ends here and
                                             // `last` stays InUpdate, so committed() announces
                                             // changed rows. Otherwise `last` must change before
                                             // the job is written, since the ending reads it as
                                             // soon as the chain finishes.
                                             if (parts.jobLevel.isEmpty())
                                                 return chain.finish();
                                             *last = jobCommit;
                                             writeJob(parts.jobLevel);
                                         });
            });
        },
        ending(keys, last, std::move(done)));
}

// Stores a payment and then its receipt, whose fields need the payment's key. `progress` records
// how far an earlier Save got, so a caller that passes the same object again gets edits of what is
// stored instead of a second payment. Both parts run in one chain, so no other chain can move the
// tables between them.
void Saves::savePayment(const ScreenKeys& keys, Fields payment, std::function<FieldList(const QString&)> cash,
                        Finished done, std::shared_ptr<PaymentProgress> progress) {
    const qlonglong job = keys.open.job.value;
    const Commit paymentCommit = make(Commit::Kind::TableUpdate, QStringLiteral("Payment"), true, job, keys.itemSeq);
    const Commit cashCommit = make(Commit::Kind::TableUpdate, QStringLiteral("cash"), true, job, keys.itemSeq);
    const QString employee = m_record.employeeId();
    // A progress made here lives only as long as this chain, so a later Save given none starts
    // with nothing remembered.
    if (!progress)
        progress = std::make_shared<PaymentProgress>();
    const auto appendParameter = [job, employee](const QString& table) {
        return QVariantList{table, job, 0, employee, QStringLiteral("S"), false, false, QStringLiteral(" ")};
    };
    // The write step is told not to commit, because the commit always follows as a call of its own
    // here; `adds` only says whether the row is new.
    const auto writeAndCommit = [this](Chain& chain, const QString& table, const FieldList& text, bool adds,
                                       const Commit& commit, std::function<void()> then) {
        CurrentRecord::writeStep(chain, table, text, false, adds, [this, &chain, commit, then] {
            m_answers.lockPartProduct(true);
            commitStep(chain, commit, then);
        });
    };
    // Each record is appended and its key read, so that an add whose answer is lost can be found again, then
    // written and added; `then` gets the key read.
    const auto addRecord = [appendParameter, writeAndCommit, job](Chain& chain, const QString& table,
                                                                  const FieldList& text, const Commit& commit,
                                                                  std::function<void(const QString& key)> then) {
        chain.verdict(QStringLiteral("QOR_Append"), appendParameter(table),
                      [&chain, writeAndCommit, job, table, text, commit, then] {
                          chain.call(QStringLiteral("Qor_Read"), {table.toLower(), keyColumnOf(table), job},
                                     [&chain, writeAndCommit, table, text, commit, then](const QString& key) {
                                         writeAndCommit(chain, table, text, true, commit, [then, key] { then(key); });
                                     });
                      });
    };
    // A record the server already holds is written again as an edit of its row: what was changed on the screen
    // since the Save that stored it reaches it as it reaches the other record.
    const auto editRecord = [writeAndCommit, job](Chain& chain, const QString& table, QStringView key,
                                                  const FieldList& text, std::function<void()> then) {
        const RowRef row = RowRef::existing(table, keyColumnOf(table), key);
        chain.standOn(row, [&chain, writeAndCommit, job, table, text, then] {
            writeAndCommit(chain, table, text, false, make(Commit::Kind::TableUpdate, table, false, job), then);
        });
    };
    m_record.queue().start(
        this,
        [job, addRecord, editRecord, paymentCommit, cashCommit, progress, payment = std::move(payment),
         cash = std::move(cash)](Chain& chain) {
            // A record that an add whose answer was lost had stored is not added again.
            const auto addCash = [&chain, addRecord, editRecord, cashCommit, cash, progress] {
                const auto finish = [&chain] { chain.finish(); };
                if (progress->cashSeq)
                    return editRecord(chain, QStringLiteral("cash"), QString::number(*progress->cashSeq),
                                      cash(*progress->paySeq), finish);
                chain.landed(QStringLiteral("cash"),
                             [&chain, addRecord, editRecord, cashCommit, cash, progress, finish](auto stored) {
                                 if (stored) {
                                     // Like the payment's, the receipt's key is this payment's alone.
                                     progress->cashSeq = *stored;
                                     chain.forgetStored(QStringLiteral("cash"));
                                     return editRecord(chain, QStringLiteral("cash"), QString::number(*stored),
                                                       cash(*progress->paySeq), finish);
                                 }
                                 addRecord(chain, QStringLiteral("cash"), cash(*progress->paySeq), cashCommit,
                                           [finish](const QString&) { finish(); });
                             });
            };
            // The payment that an earlier Save stored takes the fields as they are now, then the receipt follows.
            const auto editPayment = [&chain, editRecord, payment, progress, addCash] {
                editRecord(chain, QStringLiteral("Payment"), *progress->paySeq, payment(), addCash);
            };
            // Reads the key of the payment just committed. The flag is set before the call goes
            // out: if this answer is lost, the next Save reads the key again and does not add the
            // payment a second time.
            const auto readSeq = [&chain, job, progress](std::function<void()> then) {
                progress->paymentCommitted = true;
                chain.call(QStringLiteral("Qor_Read"), {QStringLiteral("payment"), QStringLiteral("payseq"), job},
                           [&chain, progress, then](const QString& paySeq) {
                               // A new login's session no longer holds the payment and reads no key: the key
                               // its append gave serves. Without either, nothing is written under a key that
                               // names no payment.
                               const auto key = [](const QString& text) { return text.trimmed().toLongLong() > 0; };
                               if (key(paySeq))
                                   progress->paySeq = paySeq;
                               else if (key(progress->appendedSeq))
                                   progress->paySeq = progress->appendedSeq.trimmed();
                               else
                                   return chain.finish(Outcome::End::Unclear, anErrorHasOccuredText);
                               then();
                           });
            };
            // Three states of an earlier Save are tried from the furthest on: the key is known,
            // the payment was committed but its key not read, or neither. The first two edit the
            // payment, as the form may have changed since. A first Save passes both tests, finds
            // nothing landed, and adds.
            if (progress->paySeq)
                return editPayment();
            if (progress->paymentCommitted)
                return readSeq(editPayment);
            chain.landed(QStringLiteral("Payment"), [&chain, addRecord, paymentCommit, payment, progress, readSeq,
                                                     addCash, editPayment](auto stored) {
                if (!stored)
                    return addRecord(chain, QStringLiteral("Payment"), payment(), paymentCommit,
                                     [progress, readSeq, addCash](const QString& key) {
                                         // Kept before the key is read again, since readSeq falls
                                         // back on it.
                                         progress->appendedSeq = key;
                                         readSeq(addCash);
                                     });
                progress->paymentCommitted = true;
                progress->paySeq = QString::number(*stored);
                // The progress keeps the payment's key from here on, for this payment alone.
                chain.forgetStored(QStringLiteral("Payment"));
                editPayment();
            });
        },
        ending(keys, std::make_shared<Commit>(cashCommit), std::move(done)));
}

// Builds the handler that the queue runs at the end of a chain. `last` is read only then, so it
// shows what the chain changed it to. The screens are brought up to date before `done` runs, and
// both happen under the keys of the Save, not those of the screen by now.
Saves::Finished Saves::ending(const ScreenKeys& keys, std::shared_ptr<Commit> last, Finished done) {
    return [this, keys, last, done = std::move(done)](const Outcome& outcome) {
        answer(keys, [&] {
            ended(keys, outcome, *last);
            if (done)
                done(outcome);
        });
    };
}

// Keeps the given keys in m_answering while `tell` runs and then puts back what was there, so an
// answer told from inside another one leaves the outer keys in place. `tell` must do its work
// before it returns; anything that answers later has to come through here again, as reloadWork
// does.
void Saves::answer(const ScreenKeys& keys, const std::function<void()>& tell) {
    const std::optional<ScreenKeys> before = std::exchange(m_answering, keys);
    tell();
    m_answering = before;
}

// The commit matters only to a chain that got through. A failed one is judged by
// outcome.operation, the call that really ended it, which may be a seek or a write and not the
// commit at all.
void Saves::ended(const ScreenKeys& keys, const Outcome& outcome, const Commit& commit) {
    switch (outcome.end) {
    case Outcome::End::Done:
        // The screens are updated before the message is shown; an accepted save may carry one too.
        committed(keys, commit);
        if (!outcome.message.isEmpty()) {
            if (commit.kind == Commit::Kind::TableUpdate)
                m_answers.lockPartProduct(false);
            m_answers.showMessage(outcome.message);
        }
        return;
    case Outcome::End::LoginLost:
    case Outcome::End::GaveUp:
        // The wrapper, or the application logging in again, has told the user; the form keeps what was
        // typed, for Save or Cancel.
        m_answers.keepEditing();
        return;
    case Outcome::End::Refused:
    case Outcome::End::Unclear:
    case Outcome::End::NotStanding:
        // Lifts the lock only when the table update itself failed; a write that was refused ended
        // the chain before this save had set it.
        if (outcome.operation == u"QOR_TableUpdate")
            m_answers.lockPartProduct(false);
        // An answer that says nothing is still a save that did not go through: the user is told.
        m_answers.showMessage(outcome.message.isEmpty() ? anErrorHasOccuredText : outcome.message);
        m_answers.keepEditing();
        m_answers.hideBusy();
        return;
    }
}

// Tells the screens what a successful save changed. The tests go from special screens to the
// general case and return early, so a new case belongs above the general one. An add goes back to
// the grid, while an edit mostly refreshes its list row and stays.
void Saves::committed(const ScreenKeys& keys, const Commit& commit) {
    const QString& tab = keys.innerTab;
    switch (commit.kind) {
    case Commit::Kind::InUpdate:
        // Reached by a new assignment and by a stage or variation header. With a stage or
        // variation open the screen stays and only the busy sign goes; at job level it returns to
        // the grid.
        m_answers.rowsChanged();
        if (keys.open.level() != records::JobKey::Level::Job)
            return m_answers.hideBusy();
        return m_answers.returnToGrid(GridReturn::Added);
    case Commit::Kind::TableUpdate:
        if (commit.add)
            return m_answers.returnToGrid(GridReturn::Added);
        if (keys.jobTabs() && is(tab, u"Parts")) {
            m_answers.updateListRow(ListRow::Job);
            return m_answers.hideBusy();
        }
        if (keys.jobTabs() && is(tab, u"Complete")) {
            m_answers.hideBusy();
            return m_answers.returnToGrid(GridReturn::Committed);
        }
        if (keys.module == Module::Assignments && is(keys.allasSTab, u"One")) {
            m_answers.updateListRow(ListRow::Assignment);
            return m_answers.hideBusy();
        }
        if (keys.module == Module::Tasks) {
            m_answers.updateListRow(ListRow::Task);
            return m_answers.hideBusy();
        }
        m_answers.updateListRow(ListRow::Job);
        // A quote's own fields are read back as a job's are.
        if (keys.module == Module::Quotes && (is(tab, u"Customer") || is(tab, u"Job") || is(tab, u"Work Performed")))
            m_answers.reloadJobHeader();
        // reloadWork takes over the busy sign here: it hides it at once when the work text was not
        // touched, or after the text has been read.
        return reloadWork(keys);
    case Commit::Kind::SaveJob:
        if (commit.add)
            return m_answers.returnToGrid(GridReturn::Added);
        m_answers.updateListRow(ListRow::Job);
        if (is(tab, u"Customer") || is(tab, u"Job") || is(tab, u"Work Performed")) {
            m_answers.reloadJobHeader();
        } else if (keys.jobTabs() && is(tab, u"Complete")) {
            m_answers.hideBusy();
            m_answers.returnToGrid(GridReturn::Committed);
        } else {
            m_answers.rebuildJobList();
        }
        return reloadWork(keys);
    case Commit::Kind::SaveTime:
        if (keys.jobTabs() && is(tab, u"QuickTime"))
            return;
        m_answers.hideBusy();
        if (commit.add)
            m_answers.returnToGrid(GridReturn::Added);
        return;
    }
}

// Reads the work text back after a save that touched it, so the tab shows what the server stored.
void Saves::reloadWork(const ScreenKeys& keys) {
    if (!keys.workTouched)
        return m_answers.hideBusy();
    if (!keys.jobShown)
        return;
    const records::JobKey& open = keys.open;
    // The narrowest open record holds the text, and a key of 0 means that level is not open.
    // Variation 0, stage 9 and job 42 read the row with stageseq 9; with variation 3 as well,
    // varseq 3 is read instead.
    const QString sql =
        open.variation.value
            ? QStringLiteral("select workperf from variatio where varseq = %1").arg(open.variation.value)
        : open.stage.value ? QStringLiteral("select workperf from stages where stageseq = %1").arg(open.stage.value)
                           : QStringLiteral("select workperf from servcard where servcardid = %1").arg(open.job.value);
    // Only the newest read fills the tab.
    m_workRead = QORQuery(m_record.queue().session(), sql, this);
    // The query runs beside the queue, so a second save can start another read before this one
    // answers. Each handler keeps its own call and drops the answer when m_workRead has moved on,
    // or an older text could overwrite a newer one.
    QObject::connect(m_workRead, &webService::onDataLoad, this, [this, keys, call = m_workRead.data()] {
        if (call != m_workRead)
            return;
        const std::optional<core::Rows> rows = call->rows();
        // The save's own answer has ended by now, so the keys are set again for what is told here.
        answer(keys, [&] {
            // The record was just saved, so an answer without its row is no empty text: blanking the tab would
            // have the next Save write the blank over the work.
            if (!rows || rows->isEmpty()) {
                m_answers.workPerformedUnread();
                m_answers.hideBusy();
                // Only an answer that could not be read as rows and has some text is shown as a
                // failure; a readable result without a row just marks the text as unread.
                if (!rows && !call->output().trimmed().isEmpty())
                    m_answers.showMessage(failedAnswerText(call->output()));
                return;
            }
            m_answers.showWorkPerformed(rows->first().value(u"workperf"));
            m_answers.hideBusy();
        });
    });
}

} // namespace remote
