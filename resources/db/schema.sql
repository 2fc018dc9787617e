-- The template of the device's local database. The build turns this script into PDA_DB.db in the
-- install folder; the client copies that file into its storage folder when it has none yet.
--
-- Columns carry the server's names, because a download inserts each row under the names of its
-- elements. Keys and the columns that link rows to them have integer affinity, so that they compare
-- as numbers; every other value is text. No table has an INTEGER PRIMARY KEY: rows come back in the
-- order in which they were written, which the caption store and the screens rely on.

PRAGMA auto_vacuum = NONE;
PRAGMA page_size = 4096;

CREATE TABLE ServCard (
    ServCardID INTEGER, jobno INTEGER, Type TEXT, Quote TEXT, Accepted TEXT, StatusCode TEXT,
    EmployeeID TEXT, name TEXT, groups TEXT, datecomp TEXT, LastUpdate TEXT,
    CustomerID TEXT, Company TEXT, Phone TEXT, BillCust TEXT, custref TEXT, SiteID TEXT, Billing TEXT,
    Contact TEXT, Mobile TEXT, WorkPhone TEXT, email TEXT, SiteNote TEXT, SiteState TEXT, SitePCode TEXT,
    SiteSub TEXT,
    Dept TEXT, Duration TEXT, JobDate TEXT, jobdate1 TEXT, date TEXT, JobName TEXT, JobType TEXT,
    OrderNumbe TEXT, Priority TEXT, ServiceCod TEXT, Servreques TEXT, Servreques1 TEXT, Other TEXT,
    Other2 TEXT, jobnote TEXT,
    Commenced TEXT, Commtime TEXT, Workperf TEXT, Workperf1 TEXT,
    Delivery TEXT, QLabour TEXT, QParts TEXT, ServiceFee TEXT, TaxAmt TEXT, MinCharge TEXT, Taxcode TEXT,
    Taxrate TEXT, Deflabtype TEXT, paidamt TEXT, paytype TEXT, lbhours TEXT, checkround TEXT, rounding TEXT,
    ass_dates TEXT, ass_date TEXT,
    userAction TEXT, changed INTEGER
);
CREATE INDEX ServCard_id ON ServCard (ServCardID);
CREATE INDEX ServCard_employee ON ServCard (EmployeeID);

CREATE TABLE Stages (
    StageSeq INTEGER, ServCardID INTEGER, Stage INTEGER, Descrip TEXT, Accepted TEXT, Status TEXT,
    Commenced TEXT, CompDate TEXT, Dept TEXT, Duration TEXT, EmployeeID TEXT, JobDate TEXT, jobdate1 TEXT,
    date TEXT, JobType TEXT, Notes TEXT, OrderNumbe TEXT, Priority TEXT, ServiceCod TEXT, Workperf TEXT,
    workperf1 TEXT, jobno INTEGER, customerid TEXT, cost11 TEXT, ass_date TEXT, ass_dates TEXT,
    LastUpdate TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX Stages_id ON Stages (StageSeq);
CREATE INDEX Stages_job ON Stages (ServCardID);

CREATE TABLE Variatio (
    VarSeq INTEGER, VarNo INTEGER, StageSeq INTEGER, ServCardID INTEGER, Stage INTEGER, Descrip TEXT,
    Accepted TEXT, Status TEXT, Commenced TEXT, CompDate TEXT, Dept TEXT, Duration TEXT, EmployeeID TEXT,
    JobDate TEXT, jobdate1 TEXT, date TEXT, JobType TEXT, Notes TEXT, OrderNumbe TEXT, Priority TEXT,
    ServiceCod TEXT, Workperf TEXT, workperf1 TEXT, jobno INTEGER, customerid TEXT, cost11 TEXT,
    ass_date TEXT, ass_dates TEXT, LastUpdate TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX Variatio_id ON Variatio (VarSeq);
CREATE INDEX Variatio_job ON Variatio (ServCardID);

CREATE TABLE Assignment (
    Seq INTEGER, ServCardID INTEGER, Stage INTEGER, Stageseq INTEGER, Varno INTEGER, Varseq INTEGER,
    EmployeeID TEXT, Jobdate TEXT, Duration TEXT, Note TEXT, Reference TEXT, Asgby TEXT, Compby TEXT,
    Completed TEXT, ackby TEXT, acknowledg TEXT, [primary] TEXT, statuscode TEXT, [type] TEXT,
    ass_dates TEXT, hour TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX Assignment_id ON Assignment (Seq);
CREATE INDEX Assignment_job ON Assignment (ServCardID, Stageseq, Varseq);

CREATE TABLE Daily (
    Seq INTEGER, servcardid INTEGER, stageseq INTEGER, varseq INTEGER, Subject TEXT, Date TEXT, Due TEXT,
    Completed TEXT, comments TEXT, employeeid TEXT, priority TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX Daily_id ON Daily (Seq);
CREATE INDEX Daily_employee ON Daily (employeeid);

CREATE TABLE Time (
    Seq INTEGER, Servcardid INTEGER, Stage INTEGER, Stageseq INTEGER, Varno INTEGER, Varseq INTEGER,
    Employeeid TEXT, customerid TEXT, Date TEXT, Start TEXT, Finish TEXT, Hours TEXT, Bill TEXT, Rate TEXT,
    cost TEXT, Total TEXT, Type TEXT, Taxcode TEXT, Taxrate TEXT, TScomment TEXT, Account TEXT,
    esiseq INTEGER, lat_s TEXT, long_s TEXT, lat_e TEXT, long_e TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX Time_id ON Time (Seq);
CREATE INDEX Time_job ON Time (Servcardid, Stageseq, Varseq);

CREATE TABLE QuickTime (
    ServCardID INTEGER,
    TravelToType TEXT, TravelToStart TEXT, TravelToFinish TEXT, TravelToNote TEXT,
    TravelTolat_S TEXT, TravelTolong_S TEXT,
    OnSiteType TEXT, OnSiteStart TEXT, OnSiteFinish TEXT, OnSiteNote TEXT, OnSitelat_S TEXT, OnSitelong_S TEXT,
    TravelFromType TEXT, TravelFromStart TEXT, TravelFromFinish TEXT, TravelFromNote TEXT,
    TravelFromlat_S TEXT, TravelFromlong_S TEXT
);
CREATE INDEX QuickTime_job ON QuickTime (ServCardID);

CREATE TABLE SevDetl (
    Seq INTEGER, Servcardid INTEGER, Stage INTEGER, Stageseq INTEGER, Varno INTEGER, Varseq INTEGER,
    Productid TEXT, Descrip TEXT, Qty TEXT, Price TEXT, OrigPrice TEXT, Discount TEXT, Cost TEXT, total TEXT,
    Quote TEXT, Taxcode TEXT, Taxrate TEXT, Supplier TEXT, OrderRef TEXT, orderno TEXT, orseq TEXT,
    request TEXT, Account TEXT, accno TEXT, refno TEXT, siteid TEXT, location TEXT, esiseq INTEGER,
    Note TEXT, lastupdate TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX SevDetl_id ON SevDetl (Seq);
CREATE INDEX SevDetl_job ON SevDetl (Servcardid, Stageseq, Varseq);
CREATE INDEX SevDetl_supplier ON SevDetl (Supplier, OrderRef);

CREATE TABLE SevItems (
    Seq INTEGER, ServCardID INTEGER, Productid TEXT, Descrip TEXT, Manuf TEXT, Model TEXT, SerialNum TEXT,
    Assetno TEXT, Qty TEXT, Location TEXT, Master TEXT, Revision TEXT, Version TEXT, ServDesc TEXT,
    ServiceCod TEXT, JobType TEXT, Valid2Date TEXT, Workedon TEXT, installed TEXT, Comments TEXT,
    Counter1 TEXT, Counter2 TEXT, Counter3 TEXT, Counter4 TEXT, Counter5 TEXT, fault TEXT, action TEXT,
    walkorder TEXT, eqhist TEXT, equtype TEXT, lastupdate TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX SevItems_id ON SevItems (Seq);
CREATE INDEX SevItems_job ON SevItems (ServCardID);

CREATE TABLE SevChkList (
    seq INTEGER, CheckSeq INTEGER, ServCardID INTEGER, StageSeq INTEGER, VarSeq INTEGER, asgseq INTEGER,
    equipseq INTEGER, [group] TEXT, gsortseq TEXT, ChkResult TEXT, Comment TEXT, lastupdate TEXT,
    userAction TEXT, changed INTEGER
);
CREATE INDEX SevChkList_id ON SevChkList (seq);
CREATE INDEX SevChkList_job ON SevChkList (ServCardID, CheckSeq);
CREATE INDEX SevChkList_equipment ON SevChkList (equipseq);
CREATE INDEX SevChkList_assignment ON SevChkList (asgseq);

CREATE TABLE JobDocument (
    seq INTEGER, servcardid INTEGER, linkdest TEXT, linkkey INTEGER, linkdesc TEXT, filename TEXT, size TEXT,
    bytestream TEXT, doctype TEXT, hasChanged TEXT, synced TEXT, userAction TEXT, changed INTEGER
);
CREATE INDEX JobDocument_id ON JobDocument (seq);
CREATE INDEX JobDocument_job ON JobDocument (servcardid);

CREATE TABLE Signature (
    id INTEGER, type TEXT, bytestream TEXT, signedby TEXT, date TEXT, changed INTEGER
);
CREATE UNIQUE INDEX Signature_key ON Signature (id, type);

CREATE TABLE Payment (
    servcardid INTEGER, customerid TEXT, refno TEXT, amount NUMERIC, txndate TEXT, details TEXT,
    accname TEXT, authorisno TEXT, expirydate TEXT, bsb TEXT, bank TEXT, branch TEXT, paytype TEXT,
    loggedby TEXT, datepaid TEXT
);
CREATE INDEX Payment_job ON Payment (servcardid);

CREATE TABLE Customer (
    CustomerID TEXT, type INTEGER, orgname TEXT, lastname TEXT, contname TEXT, address TEXT, city TEXT,
    State TEXT, postalcode TEXT, phonenum TEXT, workphone TEXT, mobile TEXT, email TEXT, map_ref TEXT,
    note TEXT, area TEXT, status TEXT, sitesub TEXT, billcust TEXT, deflabtype TEXT, defservfee TEXT,
    costcentre TEXT, Code TEXT, markup TEXT, discmarkup TEXT, userAction TEXT
);
CREATE UNIQUE INDEX Customer_id ON Customer (CustomerID);

CREATE TABLE Product (
    ProductID TEXT, Descrip TEXT, manuf TEXT, model TEXT, alternate TEXT, defsup TEXT, ProdType TEXT,
    ProdSubTyp TEXT, spare TEXT, Cost TEXT, Price1 TEXT, Price2 TEXT, Price3 TEXT, Price4 TEXT, Price5 TEXT,
    costcentre TEXT, taxcode TEXT, a_accno TEXT
);
CREATE INDEX Product_id ON Product (ProductID);
CREATE INDEX Product_id_nocase ON Product (ProductID COLLATE NOCASE);

CREATE TABLE Model (productid TEXT, model TEXT);
CREATE INDEX Model_product ON Model (productid);

CREATE TABLE CustProdX (
    customerid TEXT, productid TEXT, type TEXT, prodtype TEXT, price TEXT, discount TEXT, markup TEXT,
    Expiry TEXT
);
CREATE INDEX CustProdX_customer ON CustProdX (customerid);

CREATE TABLE CustPriceX (customerid TEXT, labtype TEXT, rate TEXT);
CREATE INDEX CustPriceX_customer ON CustPriceX (customerid, labtype);

CREATE TABLE Code (
    type TEXT, CodeID TEXT, codetext TEXT, codeval TEXT, CodeVal2 TEXT, Dept TEXT, charge_p TEXT,
    charge_l TEXT, usual_hrs TEXT, nobill TEXT, billhours TEXT, minhours TEXT, increment TEXT,
    aminhours TEXT, aincrement TEXT, prylabtype TEXT, ohns TEXT
);
CREATE INDEX Code_id ON Code (CodeID, type);

CREATE TABLE Scripts (script TEXT, scriptmemo TEXT);

CREATE TABLE CheckList (
    ChkListID TEXT, seq INTEGER, Descrip TEXT, Notes TEXT, Required TEXT, ResultGrp TEXT, sortseq INTEGER
);
CREATE INDEX CheckList_id ON CheckList (seq);
CREATE INDEX CheckList_list ON CheckList (ChkListID);

CREATE TABLE Chklgrp (ChkListID TEXT, Groups TEXT, seq INTEGER, sortseq INTEGER);
CREATE INDEX Chklgrp_group ON Chklgrp (Groups);

CREATE TABLE Questions (seq INTEGER);

CREATE TABLE QuestionGroup (codeid TEXT, ohns TEXT);
CREATE INDEX QuestionGroup_code ON QuestionGroup (codeid);

CREATE TABLE Answers (resultgrp TEXT, result TEXT, isdefault TEXT);

CREATE TABLE Employ (
    EmployeeID TEXT, name TEXT, area TEXT, deflabtype TEXT, hourlycost TEXT, emptimegrp TEXT, costcentre TEXT
);
CREATE INDEX Employ_id ON Employ (EmployeeID);

CREATE TABLE EmpGroup (EmployeeID TEXT, Groups TEXT, name TEXT);
CREATE INDEX EmpGroup_employee ON EmpGroup (EmployeeID);

CREATE TABLE NextOrder (NextOrder INTEGER, userAction TEXT, changed INTEGER);

CREATE TABLE Ordet (seq INTEGER, servcardid INTEGER);

CREATE TABLE Labels (Tab TEXT, Label TEXT);

CREATE TABLE tblRefreshDate (TableName TEXT, RefreshDate TEXT);
