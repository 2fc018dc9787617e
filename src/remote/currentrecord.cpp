#include "remote/currentrecord.h"

#include "core/verdict.h"
#include "core/xml.h"
#include "remote/answers.h"

namespace remote {

namespace {

QString endName(TimeEnd end) {
    return end == TimeEnd::Start ? QStringLiteral("START") : QStringLiteral("FINISH");
}

QString siteIdOf(const FieldList& fields) {
    for (const auto& [column, value] : fields.fields())
        if (column.compare(u"siteid", Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace

CurrentRecord::CurrentRecord(Session& session, QString employeeId, QObject* parent)
    : CurrentRecord(
          session, [employeeId] { return employeeId; }, parent) {
}

CurrentRecord::CurrentRecord(Session& session, std::function<QString()> employeeId, QObject* parent)
    : QObject(parent), m_queue(session), m_employeeId(std::move(employeeId)) {
}

void CurrentRecord::writeStep(Chain& chain, const QString& table, const FieldList& fields, bool commit, bool addsRow,
                              std::function<void()> then) {
    const auto resend = commit && addsRow ? webService::Resend::OnlyWithoutConnection : webService::Resend::Always;
    chain.call(
        QStringLiteral("XMLS_UpdFields"), {fields.replaceFields(), table, commit},
        [&chain, then = std::move(then)](const QString& answer) { writeAnswer(chain, answer, then); }, resend);
}

void CurrentRecord::writeAnswer(Chain& chain, const QString& answer, const std::function<void()>& then) {
    chain.judge(answer, then);
}

void CurrentRecord::readBackStep(Chain& chain, const QString& table, const QString& fileName,
                                 std::shared_ptr<std::optional<ReadBack>> into) {
    chain.call(QStringLiteral("QOR_ToXML"), {table, QStringLiteral("CURRENT"), fileName},
               [&chain, table, into](const QString& answer) {
                   std::optional<ReadBack> back = ReadBack::parse(answer);
                   if (back && back->holds(table))
                       *into = std::move(back);
                   chain.finish();
               });
}

void CurrentRecord::refilling(QObject* owner,
                              std::function<void(Chain&, std::shared_ptr<std::optional<ReadBack>>)> steps,
                              Refilled done) {
    auto record = std::make_shared<std::optional<ReadBack>>();
    m_queue.start(
        owner, [steps = std::move(steps), record](Chain& chain) { steps(chain, record); },
        [record, done = std::move(done)](const Outcome& outcome) {
            if (done)
                done(outcome, outcome.ok() ? *record : std::nullopt);
        });
}

void CurrentRecord::open(const RowRef& row, QObject* owner, Finished done) {
    m_queue.start(
        owner,
        [row](Chain& chain) {
            chain.verdict(
                QStringLiteral("QOR_Seek"), {row.key, row.table, row.tag, false}, [&chain] { chain.finish(); }, true);
        },
        std::move(done));
}

void CurrentRecord::append(const QString& table, qlonglong job, const QString& jobType, QObject* owner, Refilled done,
                           bool readBack) {
    const QVariantList parameter{table, job, 0, m_employeeId(), jobType, false, false, QStringLiteral(" ")};
    refilling(
        owner,
        [table, parameter, readBack](Chain& chain, auto record) {
            chain.verdict(QStringLiteral("QOR_Append"), parameter, [&chain, table, readBack, record] {
                if (!readBack)
                    return chain.finish();
                readBackStep(chain, table, QStringLiteral(" "), record);
            });
        },
        std::move(done));
}

void CurrentRecord::addJob(QObject* owner, std::function<void(const Outcome&, const QString& number)> done) {
    auto number = std::make_shared<QString>();
    m_queue.start(
        owner,
        [number](Chain& chain) {
            chain.call(QStringLiteral("QOR_AddJob"), {QStringLiteral("servcard"), true, QString(), QStringLiteral("S")},
                       [&chain, number](const QString& answer) {
                           *number = answer.section(u',', 0, 0).trimmed();
                           chain.note(answer.section(u',', 1, 1));
                           chain.finish();
                       });
        },
        [number, done = std::move(done)](const Outcome& outcome) {
            if (done)
                done(outcome, *number);
        });
}

void CurrentRecord::revert(const QString& table, QObject* owner, Finished done) {
    m_queue.start(
        owner,
        [table](Chain& chain) {
            chain.call(QStringLiteral("QOR_TableRevert"), {table}, [&chain](const QString&) { chain.finish(); });
        },
        std::move(done));
}

void CurrentRecord::remove(const RowRef& row, QObject* owner, Finished done) {
    m_queue.start(
        owner,
        [row](Chain& chain) {
            chain.verdict(
                QStringLiteral("QOR_Seek"), {row.key, row.table, row.tag, false},
                [&chain, row] {
                    chain.call(QStringLiteral("QOR_Delete"), {row.table}, [&chain](const QString& answer) {
                        // Only a plain "false" keeps the row: any other answer counts as deleted.
                        const core::Verdict verdict = core::Verdict::parse(answer);
                        if (answer.section(u',', 0, 0).trimmed().compare(u"false", Qt::CaseInsensitive) == 0)
                            return chain.finish(Outcome::End::Refused, verdict.message);
                        chain.note(verdict.message);
                        chain.finish();
                    });
                },
                true);
        },
        std::move(done));
}

void CurrentRecord::ruleSteps(Chain& chain, const RuleRequest& request,
                              std::shared_ptr<std::optional<ReadBack>> record) {
    const QString table = request.row.table;
    const auto ruleStep = [&chain, rule = request.rule, table, record, site = siteIdOf(request.fields)] {
        const auto readBackWith = [&chain, table, record](const QString& fileName) {
            return [&chain, table, record, fileName] { readBackStep(chain, table, fileName, record); };
        };
        switch (rule) {
        case Rule::Customer:
            return chain.verdict(QStringLiteral("QOR_Sclucodeid_LostFocus"), {}, readBackWith({}));
        case Rule::Site:
            return chain.verdict(QStringLiteral("QOR_SiteID_LostFocus"), {site}, readBackWith({}));
        case Rule::Product:
            return chain.verdict(QStringLiteral("QOR_ProductID_LostFocus"), {false, false}, readBackWith({}));
        case Rule::Quantity:
            return chain.verdict(QStringLiteral("QOR_ProductID_LostFocus"), {false, true}, [&chain, readBackWith] {
                chain.verdict(QStringLiteral("QOR_pQty_Valid"), {QStringLiteral("CHECK")},
                              readBackWith(QStringLiteral(" ")));
            });
        case Rule::Equipment:
            return readBackWith({})();
        case Rule::LabourType:
            return chain.verdict(QStringLiteral("QOR_LabType_Valid"), {true, 0}, readBackWith({}));
        }
    };
    chain.standOn(request.row, [&chain, row = request.row, fields = request.fields, ruleStep] {
        writeStep(chain, row.table, chain.keepingDefaults(row, fields), false, false, ruleStep);
    });
}

void CurrentRecord::applyRule(const RowRef& row, Rule rule, const FieldList& fields, QObject* owner, Refilled done) {
    refilling(
        owner,
        [request = RuleRequest{row, rule, fields}](Chain& chain, auto record) { ruleSteps(chain, request, record); },
        std::move(done));
}

void CurrentRecord::lookUpSteps(Chain& chain, const QString& operation, const QVariantList& parameter,
                                const LookUpNext::Decide& decide, std::shared_ptr<std::optional<ReadBack>> record) {
    chain.call(operation, parameter, [&chain, decide, record](const QString& answer) {
        // An empty answer is the server's "nothing found"; any other that holds no rows is its error, which
        // must not be taken for an id that does not exist: that would clear the record's customer or product.
        const std::optional<core::Rows> rows =
            answer.trimmed().isEmpty() ? std::optional(core::Rows{}) : core::xml::parseRows(answer);
        if (!rows)
            return chain.finish(Outcome::End::Unclear, failedAnswerText(answer));
        const LookUpNext next = decide(*rows);
        if (next.rule)
            return ruleSteps(chain, *next.rule, record);
        if (next.decide)
            return lookUpSteps(chain, QStringLiteral("QORQuery"), {next.sql}, next.decide, record);
        chain.finish();
    });
}

void CurrentRecord::lookUp(const QString& sql, QObject* owner, LookUpNext::Decide decide, Refilled done) {
    lookUp(QStringLiteral("QORQuery"), {sql}, owner, std::move(decide), std::move(done));
}

void CurrentRecord::lookUp(const QString& operation, const QVariantList& parameter, QObject* owner,
                           LookUpNext::Decide decide, Refilled done) {
    refilling(
        owner,
        [operation, parameter, decide = std::move(decide)](Chain& chain, auto record) {
            lookUpSteps(chain, operation, parameter, decide, record);
        },
        std::move(done));
}

void CurrentRecord::calculateAssignmentTime(const RowRef& row, TimeEnd from, const QString& start,
                                            const QString& finish, const QDate& date, QObject* owner, Refilled done) {
    const QVariantList parameter{endName(from), start, finish, date.toString(QStringLiteral("yyyy-MM-dd"))};
    refilling(
        owner,
        [row, parameter](Chain& chain, auto record) {
            chain.standOn(row, [&chain, parameter, record] {
                chain.verdict(QStringLiteral("QOR_Adetl_TimeCalc"), parameter,
                              [&chain, record] { readBackStep(chain, QStringLiteral("Assignment"), {}, record); });
            });
        },
        std::move(done));
}

void CurrentRecord::calculateTime(const RowRef& row, TimeEnd from, const QString& time, bool manualBill, QObject* owner,
                                  Refilled done) {
    const QVariantList parameter{time, endName(from), 0, true, manualBill};
    refilling(
        owner,
        [row, parameter](Chain& chain, auto record) {
            chain.standOn(row, [&chain, parameter, record] {
                chain.verdict(QStringLiteral("QOR_TimeCalc"), parameter,
                              [&chain, record] { readBackStep(chain, QStringLiteral("Time"), {}, record); });
            });
        },
        std::move(done));
}

void CurrentRecord::readBack(const QString& table, const QString& fileName, QObject* owner, Refilled done) {
    refilling(
        owner, [table, fileName](Chain& chain, auto record) { readBackStep(chain, table, fileName, record); },
        std::move(done));
}

} // namespace remote
