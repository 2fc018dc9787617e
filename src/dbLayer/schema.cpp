/*
 * Prepares the local database in two stages: a template file is copied into storage when no
 * database is there yet, and a database already opened behind a Runner is then brought up to date.
 * The upgrade reads no version number; a list of probe queries decides, step by step, which
 * statements still have to run. Both stages return their problems as text, and an empty result
 * means that nothing went wrong or was refused.
 */
#include "dbLayer/schema.h"

#include "dbLayer/runner.h"
#include "platform/paths.h"
#include "platform/wholefile.h"

#include <QDir>
#include <QFile>

namespace dbLayer {

QString placeWorkingCopy(const platform::Paths& paths) {
    const QString name = QString::fromUtf16(kDatabaseName);
    const QString target = paths.inStorage(name);
    if (QFile::exists(target))
        return {};
    QDir().mkpath(paths.storage);
    QFile source(paths.inInstall(name));
    if (!source.open(QIODevice::ReadOnly))
        return QStringLiteral("The database template %1 cannot be read: %2")
            .arg(source.fileName(), source.errorString());
    if (const platform::Written copied = platform::writeWhole(target, source); !copied)
        return QStringLiteral("The database %1 cannot be made: %2").arg(target, copied.error);
    // The connection opens this file for reading and writing, so the owner is given both rights
    // whatever the template's own permissions were.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return {};
}

namespace {

// One unit of the upgrade: the probe is a select that fails while the column or table it names is
// missing, and only then do the statements run, in order.
struct Step {
    const char* probe;
    QStringList statements;
};

// Splits each entry at its dot, so "stages.jobdate1" gives "ALTER TABLE stages ADD jobdate1 text".
// An entry without a dot would be used whole as both table and column.
QStringList addTextColumns(std::initializer_list<const char*> tableDotColumns) {
    QStringList statements;
    for (const char* entry : tableDotColumns) {
        const QString text = QString::fromLatin1(entry);
        const auto dot = text.indexOf(u'.');
        statements.append(QStringLiteral("ALTER TABLE %1 ADD %2 text").arg(text.left(dot), text.mid(dot + 1)));
    }
    return statements;
}

// A probe answers for its whole group: once NextOrder has its changed column, the other ten tables
// are not looked at. A new column therefore needs a step with its own probe; added to an existing
// group, it would never reach databases that already pass that probe.
QList<Step> steps() {
    QStringList changed;
    for (const char* table : {"ServCard", "Stages", "Variatio", "Time", "SevDetl", "SevItems", "Assignment",
                              "NextOrder", "SevChkList", "JobDocument", "Signature"})
        changed.append(QStringLiteral("ALTER TABLE %1 ADD changed int").arg(QLatin1String(table)));
    return {
        {"select changed from NextOrder", changed},
        {"select emptimegrp from Employ", {QStringLiteral("ALTER TABLE Employ ADD emptimegrp text")}},
        {"select * from Labels", {QStringLiteral("CREATE TABLE Labels(Tab text, Label text)")}},
        {"select date from signature", {QStringLiteral("ALTER TABLE signature ADD date text")}},
        {"select ass_dates from assignment",
         addTextColumns({"assignment.ass_dates", "servcard.ass_dates", "stages.ass_date", "variatio.ass_date",
                         "stages.jobdate1", "variatio.jobdate1", "stages.ass_dates", "variatio.ass_dates",
                         "employ.costcentre", "customer.costcentre", "product.costcentre", "assignment.hour",
                         "sevdetl.siteid", "sevitems.equtype", "stages.workperf1", "variatio.workperf1",
                         "product.a_accno", "sevdetl.accno"})},
        {"select synced from JobDocument", addTextColumns({"JobDocument.synced"})},
        {"select name from ServCard", addTextColumns({"ServCard.name"})},
        {"select groups from ServCard", addTextColumns({"ServCard.groups"})},
        {"select lbhours from ServCard", addTextColumns({"ServCard.lbhours"})},
        {"select email from ServCard", addTextColumns({"ServCard.email"})},
        {"select custref from ServCard", addTextColumns({"ServCard.custref"})},
        {"select paytype from ServCard", addTextColumns({"ServCard.paytype"})},
        {"select cost11 from Variatio", addTextColumns({"Stages.cost11", "Variatio.cost11"})},
        {"select refno from sevdetl", addTextColumns({"sevdetl.refno"})},
        // The job logging save writes the service request into this column.
        {"select Servreques1 from servcard", addTextColumns({"servcard.Servreques1"})},
    };
}

bool probeFails(Runner& runner, const char* probe) {
    try {
        // With "limit 0" the statement is still prepared, which is when SQLite notices an unknown
        // column, but no rows are read.
        runner.getData1(QString::fromLatin1(probe) + QStringLiteral(" limit 0"));
        return false;
    } catch (const db::Error&) {
        return true;
    }
}

} // namespace

QStringList upgradeSchema(Runner& runner) {
    QStringList refused;
    for (const Step& step : steps()) {
        if (!probeFails(runner, step.probe))
            continue;
        // A refusal does not end the loop, so later columns are still tried. If Stages has cost11
        // and Variatio lacks it, the first statement is refused as a duplicate and ignored, and
        // the second adds the column.
        for (const QString& statement : step.statements) {
            const db::Status status = runner.QOR_Insert_Query(statement);
            // Only the probe decides; a companion column that an older client already added is fine.
            if (!status && !status.error.startsWith(u"duplicate column name"))
                refused.append(statement + QStringLiteral(": ") + status.error);
        }
    }
    return refused;
}

} // namespace dbLayer
