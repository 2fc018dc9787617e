/*
 * Turns the legs of a visit into time entries, or keeps them in the job's QuickTime row while they
 * are open. legsFromXml reads the tab's document into legs, and save_QuickTime_Offline sorts them:
 * a finished leg with a valid duration goes to writeEntry, and the rest are collected into one
 * replacement row. Entries and row are saved inside a single write, so a failure in one leg undoes
 * the others.
 */
#include "dbLayer/quicktimes.h"

#include "core/clock.h"
#include "core/xml.h"
#include "dbLayer/labour.h"
#include "dbLayer/runner.h"
#include "dbLayer/timeentries.h"

#include <pugixml.hpp>

namespace dbLayer {

namespace {

// The stored row's column prefix of each leg.
QString prefixOf(int leg) {
    // A number that is no known leg gives an empty prefix, which writeEntry takes to mean that
    // there are no columns to clear.
    switch (leg) {
    case int(records::QuickLeg::TravelTo):
        return QStringLiteral("TravelTo");
    case int(records::QuickLeg::OnSite):
        return QStringLiteral("OnSite");
    case int(records::QuickLeg::TravelFrom):
        return QStringLiteral("TravelFrom");
    }
    return {};
}

// A leg that is not open is stored with these blanks.
records::QuickTimeStoredLeg emptyLeg() {
    return {{}, {}, {}, {}, {}, {}};
}

} // namespace

core::Rows QuickTimes::QuickTimeRetrieve(records::JobId job) {
    return m_runner.getData(QStringLiteral("select * from QuickTime where servcardid = ?"), {job.value});
}

db::Status QuickTimes::QuickTimeInsert(const records::QuickTimeRow& row) {
    Fields fields{{QStringLiteral("ServCardID"), row.job.value}};
    // The index is passed to prefixOf as the leg number, so this order must match the values of
    // records::QuickLeg.
    const records::QuickTimeStoredLeg* legs[] = {&row.travelTo, &row.onSite, &row.travelFrom};
    for (int i = 0; i < 3; ++i) {
        const QString prefix = prefixOf(i);
        fields.append({{prefix + QStringLiteral("Type"), legs[i]->type},
                       {prefix + QStringLiteral("Start"), legs[i]->start},
                       {prefix + QStringLiteral("Finish"), legs[i]->finish},
                       {prefix + QStringLiteral("Note"), legs[i]->note},
                       {prefix + QStringLiteral("lat_S"), legs[i]->lat},
                       {prefix + QStringLiteral("long_S"), legs[i]->lon}});
    }
    return m_runner.write([&] { m_runner.insert(QStringLiteral("QuickTime"), fields); });
}

// Runs inside the caller's write. The rate comes first because the billable hours and the total
// are worked out from it.
void QuickTimes::writeEntry(const records::QuickTimeLeg& leg, const QString& hours, const OpenJob& job) {
    const double rate = m_labour.GetLabourRate(leg.type, job.priority, job.billCustomer, job.customerId);
    const double bill = m_labour.GetBillHours(leg.start, leg.finish, leg.type, 0, rate, hours.toDouble(), leg.key.job,
                                              0, job.systemRounding);
    // The total rests on the billable hours, not on the hours worked, and the two can differ.
    const double total = m_labour.GetTotal(leg.type, bill, rate);

    records::TimeEntry entry;
    // getNextID reserves nothing. The next leg gets a different id only because this entry is
    // inserted before it asks: after -3 is stored, the following one is -4.
    entry.seq = m_runner.getNextID(u"Time");
    entry.key = leg.key;
    entry.stage = job.stage;
    entry.varNo = job.varNo;
    entry.bill = numberText(bill);
    entry.cost = QStringLiteral("0");
    entry.customerId = job.customerId;
    // The entry is dated by the device's clock at the time of saving; the leg itself brings no
    // date.
    entry.date = m_clock.now().date().toString(QStringLiteral("dd-MM-yyyy"));
    entry.employeeId = leg.employeeId;
    entry.start = leg.start;
    entry.finish = leg.finish;
    entry.hours = hours;
    entry.rate = numberText(rate);
    entry.taxCode = job.taxCode;
    entry.taxRate = job.taxRate;
    entry.comment = leg.note;
    entry.total = numberText(total);
    entry.type = leg.type;
    entry.latStart = leg.latStart;
    entry.longStart = leg.longStart;
    entry.latEnd = leg.latEnd;
    entry.longEnd = leg.longEnd;
    // TimeInsert reports failure as a status. It has to be raised again as an error, or the
    // surrounding write would carry on without the entry.
    Runner::require(m_time.TimeInsert(entry));

    const QString prefix = prefixOf(leg.leg);
    // Blanks the leg's start and note in the stored row, so the finished leg does not linger there
    // as started. This matters when no leg stays open, as the row is then not replaced. If the job
    // has no row, nothing changes.
    if (!prefix.isEmpty())
        m_runner.update(QStringLiteral("QuickTime"),
                        {{prefix + QStringLiteral("Start"), ""}, {prefix + QStringLiteral("Note"), ""}},
                        QStringLiteral("ServCardID = ?"), {leg.key.job.value});
}

QuickTimes::Saved QuickTimes::save_QuickTime_Offline(const QList<records::QuickTimeLeg>& legs, const OpenJob& job) {
    Saved saved;
    // No legs means no write, and it also protects the legs.last() below.
    if (legs.isEmpty())
        return saved;
    // The row takes its job from the last leg, so all legs passed must belong to the same job.
    records::QuickTimeRow open{legs.last().key.job, emptyLeg(), emptyLeg(), emptyLeg()};
    bool anyOpen = false;
    saved.status = m_runner.write([&] {
        // One leg after another: each entry is written before the next leg's minimum hours are worked out.
        for (const records::QuickTimeLeg& leg : legs) {
            if (leg.finished) {
                // GetHours returns either a duration or a message for the user in the same string,
                // and isDuration tells them apart.
                const QString hours = labour::GetHours(leg.start, leg.finish);
                if (labour::isDuration(hours)) {
                    writeEntry(leg, hours, job);
                    continue;
                }
                saved.keptOpen.append(leg.leg);
                // If several legs are refused, the message of the last one is kept, while keptOpen
                // lists them all.
                saved.message = hours;
            }
            records::QuickTimeStoredLeg& kept = leg.leg == int(records::QuickLeg::TravelTo) ? open.travelTo
                                                : leg.leg == int(records::QuickLeg::OnSite) ? open.onSite
                                                                                            : open.travelFrom;
            // Only the start position is kept, as the row has no columns for the end position.
            kept = {leg.type, leg.start, leg.finish, leg.note, leg.latStart, leg.longStart};
            anyOpen = true;
        }
        if (anyOpen) {
            // The row is replaced as a whole, so an open leg missing from the list is stored
            // blank. Deleting first keeps the job at one row.
            m_runner.exec(QStringLiteral("delete from QuickTime where ServCardID = ?"), {open.job.value});
            Runner::require(QuickTimeInsert(open));
        }
    });
    return saved;
}

QList<records::QuickTimeLeg> QuickTimes::legsFromXml(const QString& xml) {
    QList<records::QuickTimeLeg> legs;
    pugi::xml_document doc;
    // Text that does not parse gives an empty list, and saving that writes nothing.
    if (!core::xml::parse(doc, xml))
        return legs;
    for (const pugi::xml_node field : doc.document_element().children("field")) {
        auto text = [&](const char* name) { return core::xml::childText(field, name); };
        auto position = [&](const char* name) {
            const QString value = text(name);
            // A missing position becomes "0" rather than an empty text.
            return value.isEmpty() ? QStringLiteral("0") : value;
        };
        records::QuickTimeLeg leg;
        // The table named in the field decides whether the leg is finished: "Time", in exactly
        // this case, means that it is.
        leg.finished = text("table") == u"Time";
        leg.leg = text("labtype").toInt();
        leg.start = text("start");
        leg.finish = text("finish");
        leg.type = text("Type");
        leg.note = text("note");
        leg.employeeId = text("employeeid");
        leg.key = {records::JobId{text("servcardid").toLongLong()}, records::StageSeq{text("stageseq").toLongLong()},
                   records::VarSeq{text("varseq").toLongLong()}};
        leg.latStart = position("lat_s");
        leg.longStart = position("long_s");
        leg.latEnd = position("lat_e");
        leg.longEnd = position("long_e");
        legs.append(leg);
    }
    return legs;
}

} // namespace dbLayer
