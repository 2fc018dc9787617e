/*
 * Creates the server's SQLite tables, views and triggers, brings older files up to the present
 * column names, and tells whether the database already holds a company. ensureSchema() has to run
 * before anything else uses the tables: it runs the whole script first and then adjusts single
 * columns. Job totals are kept by the database itself. A change to a SevDetl or Time row sets the
 * job's Delivery to its own value, which fires servcard_totals, and that trigger writes sctotal,
 * TaxAmt and lbhours from the JobTotals view.
 */
#include "schema.h"

#include "database.h"

namespace demo {

namespace {

// Logical columns are BOOLEAN (0 or 1, written out as "true" or "false"); amounts and hours REAL; keys INTEGER;
// everything else, dates included ("yyyy-mm-ddTHH:MM:SS"), TEXT.
const char schema[] = R"sql(
CREATE TABLE IF NOT EXISTS ServerInfo(name TEXT PRIMARY KEY, value TEXT);
-- The last key given to a new record of each table, stored or not, so that none is given twice.
CREATE TABLE IF NOT EXISTS KeyGiven(tablename TEXT PRIMARY KEY, last INTEGER);
CREATE TABLE IF NOT EXISTS WebUser(EmployeeID TEXT PRIMARY KEY COLLATE NOCASE, pwhash TEXT NOT NULL, role TEXT NOT NULL);

CREATE TABLE IF NOT EXISTS ServCard(
  ServCardID INTEGER PRIMARY KEY, jobno TEXT, Type TEXT, Quote BOOLEAN NOT NULL DEFAULT 0,
  Accepted BOOLEAN NOT NULL DEFAULT 0, StatusCode TEXT, EmployeeID TEXT, name TEXT, groups TEXT, datecomp TEXT,
  LastUpdate TEXT, CustomerID TEXT, Company TEXT, Phone TEXT, BillCust TEXT, custref TEXT, SiteID TEXT,
  Billing TEXT, Contact TEXT, Mobile TEXT, WorkPhone TEXT, email TEXT, SiteNote TEXT, SiteState TEXT,
  SitePCode TEXT, SiteSub TEXT, Dept TEXT, Duration REAL, JobDate TEXT, jobdate1 TEXT, date TEXT, JobName TEXT,
  JobType TEXT, OrderNumbe TEXT, Priority TEXT, ServiceCod TEXT, Servreques TEXT, Servreques1 TEXT, Other TEXT,
  Other2 TEXT, jobnote TEXT, Commenced BOOLEAN NOT NULL DEFAULT 0, Commtime TEXT, Workperf TEXT, Workperf1 TEXT,
  Delivery REAL DEFAULT 0, QLabour REAL DEFAULT 0, QParts REAL DEFAULT 0, ServiceFee REAL DEFAULT 0,
  TaxAmt REAL DEFAULT 0, MinCharge BOOLEAN NOT NULL DEFAULT 0, Taxcode TEXT, Taxrate REAL DEFAULT 0, Deflabtype TEXT,
  paidamt REAL DEFAULT 0, paytype TEXT, lbhours REAL DEFAULT 0, sctotal REAL DEFAULT 0,
  checkround BOOLEAN NOT NULL DEFAULT 0, rounding REAL DEFAULT 0, ass_dates TEXT, ass_date TEXT,
  nopdaptime BOOLEAN NOT NULL DEFAULT 0, userAction TEXT, changed INTEGER);
CREATE INDEX IF NOT EXISTS servcard_employee ON ServCard(EmployeeID);
CREATE INDEX IF NOT EXISTS servcard_jobdate ON ServCard(JobDate);

CREATE TABLE IF NOT EXISTS Stages(
  StageSeq INTEGER PRIMARY KEY, ServCardID INTEGER, Stage INTEGER, Descrip TEXT, Accepted BOOLEAN NOT NULL DEFAULT 0,
  Status TEXT, Commenced BOOLEAN NOT NULL DEFAULT 0, datecomp TEXT, Dept TEXT, Duration REAL, EmployeeID TEXT,
  JobDate TEXT, jobdate1 TEXT, date TEXT, JobType TEXT, Notes TEXT, OrderNumbe TEXT, Priority TEXT,
  ServiceCod TEXT, Workperf TEXT, workperf1 TEXT, jobno TEXT, customerid TEXT, cost11 TEXT, ass_date TEXT,
  ass_dates TEXT, LastUpdate TEXT, userAction TEXT, changed INTEGER, Commtime TEXT);
CREATE INDEX IF NOT EXISTS stages_job ON Stages(ServCardID);

CREATE TABLE IF NOT EXISTS Variatio(
  VarSeq INTEGER PRIMARY KEY, VarNo INTEGER, StageSeq INTEGER DEFAULT 0, ServCardID INTEGER, Stage INTEGER DEFAULT 0,
  Descrip TEXT, Accepted BOOLEAN NOT NULL DEFAULT 0, Status TEXT, Commenced BOOLEAN NOT NULL DEFAULT 0,
  datecomp TEXT, Dept TEXT, Duration REAL, EmployeeID TEXT, JobDate TEXT, jobdate1 TEXT, date TEXT, JobType TEXT,
  Notes TEXT, OrderNumbe TEXT, Priority TEXT, ServiceCod TEXT, Workperf TEXT, workperf1 TEXT, jobno TEXT,
  customerid TEXT, cost11 TEXT, ass_date TEXT, ass_dates TEXT, LastUpdate TEXT, userAction TEXT, changed INTEGER,
  Commtime TEXT);
CREATE INDEX IF NOT EXISTS variatio_job ON Variatio(ServCardID);

CREATE TABLE IF NOT EXISTS Assignment(
  Seq INTEGER PRIMARY KEY, ServCardID INTEGER, Stage INTEGER DEFAULT 0, Stageseq INTEGER DEFAULT 0,
  Varno INTEGER DEFAULT 0, Varseq INTEGER DEFAULT 0, EmployeeID TEXT, Jobdate TEXT, Duration REAL, Note TEXT,
  Reference TEXT, Asgby TEXT, Compby TEXT, Completed TEXT, ackby TEXT, acknowledg TEXT,
  "primary" BOOLEAN NOT NULL DEFAULT 0, statuscode TEXT, type TEXT, ass_dates TEXT, hour TEXT, userAction TEXT,
  changed INTEGER);
CREATE INDEX IF NOT EXISTS assignment_job ON Assignment(ServCardID);
CREATE INDEX IF NOT EXISTS assignment_employee ON Assignment(EmployeeID);

CREATE TABLE IF NOT EXISTS Daily(
  Seq INTEGER PRIMARY KEY, servcardid INTEGER, stageseq INTEGER DEFAULT 0, varseq INTEGER DEFAULT 0,
  stage INTEGER DEFAULT 0, varno INTEGER DEFAULT 0, Subject TEXT,
  Date TEXT, Due TEXT, Completed TEXT, comments TEXT, note TEXT, customerid TEXT, employeeid TEXT, priority TEXT,
  loggedby TEXT, userAction TEXT, changed INTEGER);

CREATE TABLE IF NOT EXISTS Time(
  Seq INTEGER PRIMARY KEY, Servcardid INTEGER, Stage INTEGER DEFAULT 0, Stageseq INTEGER DEFAULT 0,
  Varno INTEGER DEFAULT 0, Varseq INTEGER DEFAULT 0, Employeeid TEXT, customerid TEXT, Date TEXT, Start TEXT,
  Finish TEXT, Hours REAL, Bill REAL, Rate REAL, cost REAL, Total REAL, Type TEXT, Taxcode TEXT, Taxrate REAL,
  TScomment TEXT, Account TEXT, esiseq INTEGER DEFAULT 0, lat_s TEXT, long_s TEXT, lat_e TEXT, long_e TEXT,
  userAction TEXT, changed INTEGER);
CREATE INDEX IF NOT EXISTS time_job ON Time(Servcardid);

CREATE TABLE IF NOT EXISTS QuickTime(
  ServCardID INTEGER, TravelToType TEXT, TravelToStart TEXT, TravelToFinish TEXT, TravelToNote TEXT,
  TravelTolat_S TEXT, TravelTolong_S TEXT, OnSiteType TEXT, OnSiteStart TEXT, OnSiteFinish TEXT, OnSiteNote TEXT,
  OnSitelat_S TEXT, OnSitelong_S TEXT, TravelFromType TEXT, TravelFromStart TEXT, TravelFromFinish TEXT,
  TravelFromNote TEXT, TravelFromlat_S TEXT, TravelFromlong_S TEXT);

CREATE TABLE IF NOT EXISTS EMPTIMER(
  seq INTEGER PRIMARY KEY, servcardid INTEGER, stageseq INTEGER DEFAULT 0, varseq INTEGER DEFAULT 0,
  employeeid TEXT, leg TEXT, type TEXT, start TEXT, note TEXT, lat_s TEXT, long_s TEXT);

CREATE TABLE IF NOT EXISTS SevDetl(
  Seq INTEGER PRIMARY KEY, Servcardid INTEGER, Stage INTEGER DEFAULT 0, Stageseq INTEGER DEFAULT 0,
  Varno INTEGER DEFAULT 0, Varseq INTEGER DEFAULT 0, Productid TEXT, Descrip TEXT, Qty REAL, Price REAL,
  OrigPrice REAL, Discount REAL DEFAULT 0, Cost REAL, total REAL, Quote BOOLEAN NOT NULL DEFAULT 0, Taxcode TEXT,
  Taxrate REAL, Supplier TEXT, OrderRef TEXT, orderno TEXT, orseq INTEGER DEFAULT 0, request TEXT, Account TEXT,
  accno TEXT, refno TEXT, siteid TEXT, location TEXT, esiseq INTEGER DEFAULT 0, Note TEXT, lastupdate TEXT,
  userAction TEXT, changed INTEGER);
CREATE INDEX IF NOT EXISTS sevdetl_job ON SevDetl(Servcardid);

CREATE TABLE IF NOT EXISTS SevItems(
  Seq INTEGER PRIMARY KEY, ServCardID INTEGER, itemseq INTEGER DEFAULT 0, Productid TEXT, Descrip TEXT, Manuf TEXT,
  Model TEXT, SerialNum TEXT, Assetno TEXT, Qty REAL DEFAULT 1, Location TEXT, Master TEXT, Revision TEXT,
  Version TEXT, ServDesc TEXT, ServiceCod TEXT, JobType TEXT, Valid2Date TEXT, Workedon BOOLEAN NOT NULL DEFAULT 0,
  installed TEXT, Comments TEXT, Counter1 REAL DEFAULT 0, Counter2 REAL DEFAULT 0, Counter3 REAL DEFAULT 0,
  Counter4 REAL DEFAULT 0, Counter5 REAL DEFAULT 0, fault TEXT, action TEXT, walkorder INTEGER, eqhist TEXT,
  equtype TEXT, lastupdate TEXT, userAction TEXT, changed INTEGER);
CREATE INDEX IF NOT EXISTS sevitems_job ON SevItems(ServCardID);

CREATE TABLE IF NOT EXISTS maindetl(
  itemseq INTEGER PRIMARY KEY, customerid TEXT, siteid TEXT, productid TEXT, descrip TEXT, manuf TEXT, model TEXT,
  serialnum TEXT, assetno TEXT, location TEXT, master TEXT, revision TEXT, version TEXT, installed TEXT,
  valid2date TEXT, walkorder INTEGER, equtype TEXT, qty REAL DEFAULT 1);

CREATE TABLE IF NOT EXISTS SevChkList(
  seq INTEGER PRIMARY KEY, CheckSeq INTEGER, ServCardID INTEGER, StageSeq INTEGER DEFAULT 0, VarSeq INTEGER DEFAULT 0,
  asgseq INTEGER DEFAULT 0, equipseq INTEGER DEFAULT 0, "group" TEXT DEFAULT ' ', gsortseq INTEGER DEFAULT 0,
  ChkResult TEXT, Comment TEXT, lastupdate TEXT, userAction TEXT, changed INTEGER);
CREATE INDEX IF NOT EXISTS sevchklist_job ON SevChkList(ServCardID);

CREATE TABLE IF NOT EXISTS CheckList(
  seq INTEGER PRIMARY KEY, ChkListID TEXT, Descrip TEXT, Notes TEXT, Required BOOLEAN NOT NULL DEFAULT 0,
  ResultGrp TEXT, sortseq INTEGER);
CREATE TABLE IF NOT EXISTS Chklgrp(ChkListID TEXT, Groups TEXT, "group" TEXT, seq INTEGER, sortseq INTEGER);
CREATE TABLE IF NOT EXISTS Questions(
  seq INTEGER PRIMARY KEY, ChkListID TEXT, Descrip TEXT, Required BOOLEAN NOT NULL DEFAULT 0, ResultGrp TEXT,
  sortseq INTEGER);
CREATE TABLE IF NOT EXISTS QuestionGroup(codeid TEXT, ohns BOOLEAN NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS chkrgrp(resultgrp TEXT, result TEXT, "default" BOOLEAN NOT NULL DEFAULT 0, sortseq INTEGER);
CREATE VIEW IF NOT EXISTS Answers AS SELECT resultgrp, result, "default" AS isdefault FROM chkrgrp;

CREATE TABLE IF NOT EXISTS linkdoc(
  seq INTEGER PRIMARY KEY, servcardid INTEGER, stageseq INTEGER DEFAULT 0, varseq INTEGER DEFAULT 0,
  linkdest TEXT, linkkey TEXT, linkdesc TEXT, fname TEXT, size INTEGER, bytestream TEXT, lastupdate TEXT);
CREATE VIEW IF NOT EXISTS JobDocument AS
  SELECT seq, servcardid, linkdest, linkkey, linkdesc, fname AS filename, size, bytestream FROM linkdoc;

CREATE TABLE IF NOT EXISTS signature(nkey INTEGER, type TEXT, signedby TEXT, signature TEXT, date TEXT);
CREATE TABLE IF NOT EXISTS Payment(
  payseq INTEGER PRIMARY KEY, servcardid INTEGER, customerid TEXT, refno TEXT, amount TEXT, txndate TEXT,
  details TEXT, accname TEXT, authorisno TEXT, expirydate TEXT, bsb TEXT, bank TEXT, branch TEXT, paytype TEXT,
  loggedby TEXT);
CREATE TABLE IF NOT EXISTS cash(
  seq INTEGER PRIMARY KEY, servcardid INTEGER, payseq INTEGER, customerid TEXT, refno TEXT, amount REAL, paidamt REAL, txndate TEXT,
  details TEXT, accname TEXT, authorisno TEXT, expirydate TEXT, bsb TEXT, bank TEXT, branch TEXT, paytype TEXT,
  loggedby TEXT, datepaid TEXT);

-- The job's sub-total, its tax and its billed hours, as the server keeps them whenever a job's amounts,
-- parts or time change: a quoted amount stands in for its lines.
CREATE VIEW IF NOT EXISTS JobTotals AS
  SELECT j.ServCardID AS job,
    (CASE WHEN j.QParts <> 0 THEN j.QParts ELSE
       (SELECT total(d.total) FROM SevDetl d WHERE d.Servcardid = j.ServCardID AND NOT d.Quote) END) +
    (CASE WHEN j.QLabour <> 0 THEN j.QLabour ELSE
       (SELECT total(t.Total) FROM Time t WHERE t.Servcardid = j.ServCardID) END) +
    ifnull(j.Delivery, 0) + ifnull(j.ServiceFee, 0) AS sctotal,
    (SELECT total(t.Bill) FROM Time t WHERE t.Servcardid = j.ServCardID) AS lbhours
  FROM ServCard j;
CREATE TRIGGER IF NOT EXISTS servcard_totals AFTER UPDATE OF Delivery, QLabour, QParts, ServiceFee, Taxrate ON ServCard
BEGIN
  UPDATE ServCard SET sctotal = (SELECT round(sctotal, 2) FROM JobTotals WHERE job = NEW.ServCardID),
    TaxAmt = (SELECT round(sctotal * ifnull(NEW.Taxrate, 0) / 100, 2) FROM JobTotals WHERE job = NEW.ServCardID),
    lbhours = (SELECT lbhours FROM JobTotals WHERE job = NEW.ServCardID)
  WHERE ServCardID = NEW.ServCardID;
END;
CREATE TRIGGER IF NOT EXISTS servcard_totals_new AFTER INSERT ON ServCard
BEGIN UPDATE ServCard SET Delivery = Delivery WHERE ServCardID = NEW.ServCardID; END;
CREATE TRIGGER IF NOT EXISTS sevdetl_totals AFTER INSERT ON SevDetl
BEGIN UPDATE ServCard SET Delivery = Delivery WHERE ServCardID = NEW.Servcardid; END;
CREATE TRIGGER IF NOT EXISTS sevdetl_totals_change AFTER UPDATE ON SevDetl
BEGIN UPDATE ServCard SET Delivery = Delivery WHERE ServCardID IN (OLD.Servcardid, NEW.Servcardid); END;
CREATE TRIGGER IF NOT EXISTS sevdetl_totals_delete AFTER DELETE ON SevDetl
BEGIN UPDATE ServCard SET Delivery = Delivery WHERE ServCardID = OLD.Servcardid; END;
CREATE TRIGGER IF NOT EXISTS time_totals AFTER INSERT ON Time
BEGIN UPDATE ServCard SET Delivery = Delivery WHERE ServCardID = NEW.Servcardid; END;
CREATE TRIGGER IF NOT EXISTS time_totals_change AFTER UPDATE ON Time
BEGIN UPDATE ServCard SET Delivery = Delivery WHERE ServCardID IN (OLD.Servcardid, NEW.Servcardid); END;
CREATE TRIGGER IF NOT EXISTS time_totals_delete AFTER DELETE ON Time
BEGIN UPDATE ServCard SET Delivery = Delivery WHERE ServCardID = OLD.Servcardid; END;

CREATE TABLE IF NOT EXISTS Customer(
  CustomerID TEXT PRIMARY KEY, type INTEGER, orgname TEXT, lastname TEXT, contname TEXT, address TEXT, city TEXT,
  State TEXT, postalcode TEXT, phonenum TEXT, workphone TEXT, mobile TEXT, email TEXT, map_ref TEXT, note TEXT,
  area TEXT, status TEXT, sitesub TEXT, billcust TEXT, deflabtype TEXT, defservfee REAL DEFAULT 0,
  costcentre TEXT, Code INTEGER DEFAULT 1, markup REAL DEFAULT 0, discmarkup REAL DEFAULT 0,
  pilot BOOLEAN NOT NULL DEFAULT 1, userAction TEXT, seq INTEGER);

CREATE TABLE IF NOT EXISTS Product(
  ProductID TEXT PRIMARY KEY, Descrip TEXT, manuf TEXT, model TEXT, alternate TEXT, defsup TEXT, ProdType TEXT,
  ProdSubTyp TEXT, spare TEXT, Cost REAL, Price1 REAL, Price2 REAL, Price3 REAL, Price4 REAL, Price5 REAL,
  costcentre TEXT, taxcode TEXT, a_accno TEXT);
CREATE TABLE IF NOT EXISTS Model(productid TEXT, model TEXT);
CREATE TABLE IF NOT EXISTS CustProdX(
  customerid TEXT, productid TEXT, type TEXT, prodtype TEXT, price REAL, discount REAL, markup REAL, Expiry TEXT);
CREATE TABLE IF NOT EXISTS CustPriceX(customerid TEXT, labtype TEXT, rate REAL);

CREATE TABLE IF NOT EXISTS Code(
  type TEXT, CodeID TEXT, codetext TEXT, codeval REAL DEFAULT 0, CodeVal2 TEXT, Dept TEXT, charge_p REAL,
  charge_l REAL, usual_hrs REAL, nobill BOOLEAN NOT NULL DEFAULT 0, billhours REAL, minhours REAL, increment REAL,
  aminhours REAL, aincrement REAL, prylabtype TEXT, ohns BOOLEAN NOT NULL DEFAULT 0, sortseq INTEGER,
  PRIMARY KEY(type, CodeID));
CREATE TABLE IF NOT EXISTS Scripts(script TEXT, scriptmemo TEXT);

CREATE TABLE IF NOT EXISTS Employ(
  EmployeeID TEXT PRIMARY KEY COLLATE NOCASE, name TEXT, area TEXT, deflabtype TEXT, defloc TEXT,
  hourlycost REAL, emptimegrp TEXT, costcentre TEXT, NextOrder INTEGER DEFAULT 1, lat TEXT, long TEXT,
  locationtime TEXT);
CREATE TABLE IF NOT EXISTS EmpGroup(EmployeeID TEXT, Groups TEXT, name TEXT);
CREATE TABLE IF NOT EXISTS NextOrder(NextOrder INTEGER, userAction TEXT, changed INTEGER);
CREATE TABLE IF NOT EXISTS Ordet(orderno TEXT, orseq INTEGER, productid TEXT, descrip TEXT, qty REAL, supplier TEXT,
  servcardid INTEGER);
CREATE TABLE IF NOT EXISTS Labels(Tab TEXT, Label TEXT, sortseq INTEGER);
CREATE TABLE IF NOT EXISTS tblRefreshDate(TableName TEXT, RefreshDate TEXT);

CREATE TABLE IF NOT EXISTS HRA(
  seq INTEGER PRIMARY KEY, servcardid INTEGER, sortseq REAL, date TEXT, task TEXT, hazard TEXT, riskclass TEXT,
  applicable TEXT, ariskcls TEXT, equipment TEXT, control TEXT);
CREATE TABLE IF NOT EXISTS reports(
  repname TEXT, "desc" TEXT, "default" BOOLEAN NOT NULL DEFAULT 0, reptype TEXT, jobtype TEXT,
  detail BOOLEAN NOT NULL DEFAULT 1, visible BOOLEAN NOT NULL DEFAULT 1, varnock BOOLEAN NOT NULL DEFAULT 1);

CREATE TABLE IF NOT EXISTS LayoutRow(filename TEXT, "Column" TEXT, Visibility TEXT, Position INTEGER);
CREATE TABLE IF NOT EXISTS LoginSetting(role TEXT NOT NULL DEFAULT '', name TEXT, value TEXT, sortseq INTEGER,
  PRIMARY KEY(role, name));
CREATE TABLE IF NOT EXISTS LocationReport(seq INTEGER PRIMARY KEY, employeeid TEXT, latitude TEXT, longitude TEXT,
  devicetime TEXT, received TEXT);
)sql";

} // namespace

// Can be called on a new file and on an existing one. The script skips whatever exists, and each
// ALTER runs just when the schema shows it is needed, so a call after a failed one picks up where
// that one stopped. The first failure ends the work with false. No transaction is opened here, so
// earlier steps stay done unless the caller has opened one.
bool ensureSchema(Database& db, QString* error) {
    // IF NOT EXISTS leaves an existing table, view or trigger exactly as it is. A column added to
    // the script therefore reaches new files alone, and older ones need an ALTER step in the loop
    // below. Example of the totals: parts of 100 and 50, labour of 80, Delivery 10 and Taxrate 10
    // give sctotal 240 and TaxAmt 24. With QParts at 120 the part lines no longer count, and the
    // results are 210 and 21. servcard_totals must not list the columns it writes itself, or its
    // own update could fire it again.
    if (!db.script(schema, error))
        return false;
    // A stage's and a variation's completion date is datecomp on the server, as on its jobs; files made
    // before named it as the device does.
    for (const char* table : {"Stages", "Variatio"}) {
        // The script has run by now, so both tables exist. A table just created has datecomp
        // already and gives no result here, while one from an older file still shows CompDate. The
        // comparison is case-sensitive, so the name must match this spelling.
        const QString old = db.scalar(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = 'CompDate'"),
                                      {QLatin1String(table)});
        // Renaming keeps the dates already stored, which dropping and adding the column would
        // lose. ALTER TABLE takes no bound parameters, so the table name is put into the text, and
        // it comes from the fixed list above. Rows that were there before Commtime is added hold
        // NULL in it.
        if (!old.isEmpty() &&
            !db.run(QStringLiteral("ALTER TABLE %1 RENAME COLUMN CompDate TO datecomp").arg(QLatin1String(table)), {},
                    error))
            return false;
        // A stage and a variation keep the time they were commenced at, as a job does.
        if (db.scalar(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name = 'Commtime'"),
                      {QLatin1String(table)})
                .isEmpty() &&
            !db.run(QStringLiteral("ALTER TABLE %1 ADD COLUMN Commtime TEXT").arg(QLatin1String(table)), {}, error))
            return false;
    }
    // Reached when the script and every ALTER that was needed went through, and also when an
    // up-to-date file needed none.
    return true;
}

// Needs the ServerInfo table, so it belongs after ensureSchema(). It changes nothing and can be
// asked at any time after that.
bool hasCompany(Database& db) {
    // The name is the table's primary key, so at most one row can match. A row with an empty value
    // counts as no company, the same as no row.
    return db.scalar(QStringLiteral("SELECT value FROM ServerInfo WHERE name = 'company'")).size() > 0;
}

} // namespace demo
