#include "app/shell.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "widgets/grid.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

// Every long choice of the job's screens opens wide, whatever screen holds it: a renamed combo would
// silently fall back to a narrow list that a finger cannot read.
TEST(DropDowns, EveryListedChoiceOfAnOpenedJobOpensWide) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(d.openFirstJob(QStringLiteral("TECH1"), QStringLiteral("demo")));

    const QStringList names = {// job
                               "status", "other2", "department", "seviceCode", "other1", "priority", "jobType", "EmId",
                               "Time0", "Time1", "serRequested", "serRequested_notes",
                               // equipment
                               "jobtype", "serviceCode", "faultCode", "repairCode", "manufacturer", "serviceDD",
                               "comentDD", "group_id",
                               // assignment
                               "noteMemo", "empId", "Time2", "Time3", "typeDD",
                               // quick time and work performed
                               "ttlType", "olType", "tflType", "tttc", "otc", "tftc", "wperformed", "hour", "minute",
                               // time entry and parts
                               "labourType", "costCentre", "SRCmb",
                               // job checklist and header
                               "add_chklist", "add_chkgroup", "reportTypeCB"};
    QStringList narrow;
    for (const QString& name : names) {
        bool wide = false;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->objectName() == name)
                wide = wide || combo->property("wideDropDown").toBool();
        if (!wide)
            narrow << name;
    }
    EXPECT_TRUE(narrow.isEmpty()) << narrow.join(u' ').toStdString();
}
