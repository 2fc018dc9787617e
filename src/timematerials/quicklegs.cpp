/*
 * Turns the form's legs into the row text a save needs, and reads stored rows back into timers.
 * Both documents are built by the same row function, so they differ only where it tests the form
 * and in their wrapper and final escaping. What a leg becomes depends on its start and finish
 * alone. Nothing is kept between calls: position, date and job key come in with the context.
 */
#include "timematerials/quicklegs.h"

#include "core/xml.h"
#include "timematerials/timeentry.h"

namespace timematerials::quick {

namespace {

// Only the value is escaped, so the name must already be a valid tag.
QString element(const char* name, const QString& value) {
    const QString tag = QString::fromLatin1(name);
    return u'<' + tag + u'>' + core::xml::escapeText(value) + QStringLiteral("</") + tag + u'>';
}

enum class Form { Online, Offline };

// The leg's index goes out as labtype and its labour type as Type. timerFrom reads the reverse:
// type is the leg there and labtype the labour type.
QString row(const LegInput& leg, int index, const SaveContext& c, Form form) {
    const RowKind kind = kindOf(leg);
    QString start = leg.start;
    // With timerDate 2024-03-05 and start 09:05 this gives 2024-03-05T09:05. A leg stamped since
    // the load has no timerDate and takes today's date.
    if (kind == RowKind::Running && form == Form::Online)
        start = (leg.timerDate.isEmpty() ? c.today.toString(QStringLiteral("yyyy-MM-dd")) : leg.timerDate) + u'T' +
                leg.start;
    const bool finished = kind == RowKind::Finished;
    QString out = QStringLiteral("<field>");
    out += element("start", start);
    out += element("finish", leg.finish);
    out += element("Type", leg.type);
    out += element("employeeid", c.user);
    out += element("note", leg.note);
    out += element("servcardid", QString::number(c.key.job.value));
    out += element("table", finished ? QStringLiteral("Time") : QStringLiteral("EMPTIMER"));
    out += element("stageseq", QString::number(c.key.stage.value));
    out += element("varseq", QString::number(c.key.variation.value));
    out += element("JobType", QStringLiteral("S"));
    out += element("labtype", QString::number(index));
    // A leg keeps where its start was stamped; one without a known place takes where it is saved.
    const bool placed = kind != RowKind::EmptyTimer && !leg.latStart.isEmpty();
    out += element("lat_s", placed ? leg.latStart : c.latitude);
    out += element("long_s", placed ? leg.longStart : c.longitude);
    if (finished) {
        out += element("lat_e", c.latitude);
        out += element("long_e", c.longitude);
    }
    out += element("Seq", leg.timerSeq);
    if (finished && form == Form::Online)
        out += element("stage", QString::number(c.myStage));
    out += QStringLiteral("</field>");
    return out;
}

} // namespace

// The start is tested first, so a leg with a finish but no start counts as an empty timer.
RowKind kindOf(const LegInput& leg) {
    if (leg.start.isEmpty())
        return RowKind::EmptyTimer;
    if (leg.finish.isEmpty())
        return RowKind::Running;
    return RowKind::Finished;
}

QList<int> legsWithoutType(const Legs& legs) {
    QList<int> missing;
    for (int i = 0; i < legCount; ++i)
        if (!legs[i].start.isEmpty() && !legs[i].finish.isEmpty() && legs[i].type.isEmpty())
            missing.append(i);
    return missing;
}

QString onlineText(const Legs& legs, const SaveContext& context) {
    QString document = QStringLiteral("<replaceFields>");
    for (int i = 0; i < legCount; ++i)
        document += row(legs[i], i, context, Form::Online);
    document += QStringLiteral("</replaceFields>");
    // The rows travel as text inside the operation's parameter: their markup is written once more.
    return core::xml::escapeText(document);
}

// Not escaped as a whole, unlike onlineText; the values inside already are.
QString offlineDocument(const Legs& legs, const SaveContext& context) {
    QString document = QStringLiteral("<data>");
    for (int i = 0; i < legCount; ++i)
        document += row(legs[i], i, context, Form::Offline);
    return document + QStringLiteral("</data>");
}

QString onSiteType(const OnSiteDefaults& d) {
    return timeentry::offeredType(d.userType, d.emplabover, d.jobType);
}

// The first non-empty argument wins; the result is empty when all three are.
QString onSiteFallback(const QString& customerType, const QString& systemType, const QString& standardType) {
    if (!customerType.isEmpty())
        return customerType;
    if (!systemType.isEmpty())
        return systemType;
    return standardType;
}

Timer timerFrom(const core::Row& r) {
    Timer t;
    bool ok = false;
    const int leg = r.value(u"type").toInt(&ok);
    // The ok test matters: a blank type converts to 0 and would otherwise pass for the first leg.
    t.leg = ok && leg >= 0 && leg < legCount ? leg : -1;
    const QString timer = r.value(u"timer");
    const qsizetype at = timer.indexOf(u'T');
    t.date = at < 0 ? QString() : timer.left(at);
    // 2024-03-05T09:05:30 yields 09:05, dropping the seconds. Without a T both date and start stay
    // empty.
    t.start = at < 0 ? QString() : timer.mid(at + 1, 5);
    t.note = r.value(u"note");
    t.type = r.value(u"labtype");
    t.seq = r.value(u"seq");
    t.latStart = r.value(u"lat_s");
    t.longStart = r.value(u"long_s");
    return t;
}

// The leg indexes the prefixes directly, so it must be 0 to 2, never timerFrom's -1. Date and seq
// stay empty.
Timer storedLeg(const core::Row& r, int leg) {
    static const char* const prefixes[] = {"travelto", "onsite", "travelfrom"};
    const QString p = QString::fromLatin1(prefixes[leg]);
    Timer t;
    t.leg = leg;
    t.start = r.value(p + QStringLiteral("start"));
    t.note = r.value(p + QStringLiteral("note"));
    t.type = r.value(p + QStringLiteral("type"));
    t.latStart = r.value(p + QStringLiteral("lat_s"));
    t.longStart = r.value(p + QStringLiteral("long_s"));
    return t;
}

QString stampTime(const QTime& time) {
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace timematerials::quick
