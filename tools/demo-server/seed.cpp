/*
 * Fills an empty database with a demo building-services company in one transaction, and can later
 * give all its logins a new password. seedCompany opens the transaction and hands one Writer to
 * the seed functions in turn; the first failed insert stops the rest, and the final state of the
 * Writer decides between rollback and commit. Staff, customers, products, questions and job plans
 * sit in constant tables that are addressed by position as well as by id, so their order matters.
 * Dates are offsets from the day passed in, and many other values are worked out from running job
 * and item numbers.
 */
#include "seed.h"

#include "database.h"
#include "passwords.h"

#include <QStringList>
#include <QVariantList>

#include <array>

namespace demo {

namespace {

// Inserts rows; the first failure is kept and every later row is skipped.
class Writer {
public:
    // Keeps references to the caller's database and error text, so a Writer must not outlive
    // either. A null error is allowed: failures then show only through ok().
    Writer(Database& db, QString* error) : m_db(db), m_error(error) {}
    bool ok() const { return m_ok; }

    // Columns and values are paired purely by position, and their counts are not compared here.
    // When a column is added or removed, the matching value must move with it, which matters most
    // in the long job rows further down.
    void row(const char* table, const QString& columns, const QVariantList& values) {
        // This early return lets the seed functions insert row after row without testing each
        // result. After a failure they still run to the end, but nothing more reaches the database
        // and the first error text is not overwritten.
        if (!m_ok)
            return;
        QStringList marks;
        for (qsizetype i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        // Only the table and column names become part of the SQL text; the values are bound to the
        // question marks. Three values for Labels give INSERT INTO Labels(Tab,Label,sortseq)
        // VALUES(?,?,?). Column names that are SQL keywords must therefore arrive already in
        // double quotes.
        const QString sql = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                .arg(QLatin1String(table), columns, marks.join(QLatin1Char(',')));
        if (!m_db.run(sql, values, m_error)) {
            m_ok = false;
            // Puts the table name before the database's own message, as in "Code: ...", because
            // the message alone need not tell which of the many inserts failed.
            if (m_error)
                *m_error = QLatin1String(table) + QStringLiteral(": ") + *m_error;
        }
    }

private:
    Database& m_db;
    QString* m_error;
    bool m_ok = true;
};

// Builds the date and time text used for the time columns: hour 8 and minute 30 give the day
// followed by T08:30:00. Hour and minute are padded to two digits, so texts for different times
// sort in time order. Their range is not checked, and seconds are written as 00.
QString stamp(const QDate& day, int hour, int minute = 0) {
    return day.toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral("T%1:%2:00").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}
// The date alone, in the same year-month-day order as stamp(), for columns that hold no time of
// day.
QString dayText(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// One employee. The id is the key that the job plans, assignments and tasks refer to, and its
// prefix also counts: seedPeople treats ids beginning with APPR as apprentices.
struct Staff {
    const char* id;
    const char* name;
    const char* area;
    const char* role; // empty: no login
    const char* group;
    // Cost of an hour's work, used for the cost column of Time rows. What the customer is charged
    // comes from separate rates in seedJobs.
    double hourlyCost;
};
// The first entry is also what person() returns for an unknown id. The size is written out, so a
// count larger than the number of rows would leave entries with null pointers, and seedPeople
// reads through role without a null test.
const std::array<Staff, 5> staff = {{
    {"TECH1", "Robin Ashdown", "NORTH", "technician", "NORTH", 38.50},
    {"TECH2", "Priya Kellaway", "NORTH", "", "NORTH", 41.00},
    {"TECH3", "Owen Marlstone", "SOUTH", "", "SOUTH", 39.75},
    {"APPR1", "Sam Fenwright", "SOUTH", "", "SOUTH", 22.00},
    {"SUPER1", "Dana Whitcombe", "NORTH", "supervisor", "FIELD", 52.00},
}};

// One customer's main address. seedPeople derives further values from the id and company: the last
// digits of the id end the postcode and mobile number, and a second row for the site takes the id
// plus "-S1".
struct Customer {
    const char* id;
    const char* company;
    const char* contact;
    const char* address;
    const char* suburb;
    const char* area;
    const char* phone;
};
// JobPlan::customer is an index into this array, and equipment numbers follow from the same index.
// Appending a customer leaves the existing links alone; inserting or reordering one moves jobs and
// equipment to other customers.
const std::array<Customer, 10> customers = {{
    {"C1001", "Harbourside Medical Centre", "Alys Penrose", "14 Quay Street", "Easterbrook", "NORTH", "01632 960 114"},
    {"C1002", "Millbrook Primary School", "Tom Hendry", "2 School Lane", "Millbrook", "NORTH", "01632 960 227"},
    {"C1003", "Greyfriars Hotel", "Marguerite Olsen", "88 Abbey Road", "Easterbrook", "NORTH", "01632 960 338"},
    {"C1004", "Oakhurst Retail Park", "Dev Lambert", "Unit 4, Oakhurst Way", "Fenmoor", "SOUTH", "01632 960 445"},
    {"C1005", "Elmstead Council Offices", "Grace Whitlow", "1 Civic Square", "Elmstead", "SOUTH", "01632 960 551"},
    {"C1006", "Kingsmere Dental", "Ravi Chandran", "7 Market Row", "Kingsmere", "NORTH", "01632 960 662"},
    {"C1007", "Riverbend Apartments", "Helen Stroud", "30 Riverside Drive", "Caddon", "SOUTH", "01632 960 773"},
    {"C1008", "Fallowfield Library", "Isaac Brennan", "5 Reading Place", "Fallowfield", "NORTH", "01632 960 884"},
    {"C1009", "Stonegate Brewery", "Nora Quill", "Mill Yard", "Marrowvale", "SOUTH", "01632 960 995"},
    {"C1010", "Ashcombe Veterinary Clinic", "Felix Durand", "19 Ashcombe Road", "Ashcombe", "SOUTH", "01632 960 106"},
}};

// One catalogue item. An empty model means that the item gets neither a Model code nor a row in
// the Model table; the call-out fee is the one entry like that.
struct Product {
    const char* id;
    const char* descrip;
    const char* manuf;
    const char* model;
    // Must be one of the "Product Type" codes written by seedCodes.
    const char* type;
    const char* spare;
    double cost;
    double price;
};
// Positions 8 to 11 have to stay the four UNIT items, because seedMaintenance and seedJobs pick
// installed equipment with 8 + n % 4. seedJobs also picks parts by index modulo the array size, so
// adding a product changes which parts the existing jobs receive.
const std::array<Product, 16> products = {{
    {"FLT-100", "Pleated air filter 500x500", "BRK", "PF500", "FILT", "C", 6.20, 14.50},
    {"FLT-200", "Bag filter F7 592x592", "BRK", "BF7", "FILT", "C", 18.40, 39.00},
    {"PMP-2560", "Circulating pump 25-60", "DUN", "CP25", "PUMP", "S", 96.00, 185.00},
    {"VLV-TRV15", "Thermostatic radiator valve 15mm", "CRS", "TRV15", "VALV", "S", 11.30, 24.90},
    {"VLV-BALL22", "Ball valve 22mm", "CRS", "BV22", "VALV", "S", 7.80, 16.20},
    {"ELC-CON25", "Contactor 25A 230V coil", "ALD", "K25", "ELEC", "S", 21.50, 44.00},
    {"ELC-CAP35", "Run capacitor 35uF", "ALD", "RC35", "ELEC", "S", 9.90, 22.50},
    {"GAS-R32", "Refrigerant R32 (per kg)", "ALD", "R32", "CONS", "C", 31.00, 68.00},
    {"UNIT-AC35", "Split system air conditioner 3.5kW", "ALD", "SPX35", "UNIT", "E", 640.00, 1290.00},
    {"UNIT-BLR30", "Condensing boiler 30kW", "CRS", "CB30", "UNIT", "E", 1120.00, 2150.00},
    {"UNIT-EXT5", "CO2 extinguisher 5kg", "BRK", "X5", "UNIT", "E", 58.00, 112.00},
    {"UNIT-EXTF6", "Foam extinguisher 6L", "BRK", "F6", "UNIT", "E", 41.00, 86.00},
    {"CONS-SEAL", "Thread sealant 50ml", "CRS", "TS50", "CONS", "C", 3.10, 7.95},
    {"CONS-COIL5", "Coil cleaner 5L", "BRK", "CC5", "CONS", "C", 14.00, 29.50},
    {"ACC-REMOTE", "Wall controller", "ALD", "WC2", "ELEC", "A", 27.00, 59.00},
    {"SVC-CALL", "Call-out fee", "", "", "CONS", "V", 0.00, 75.00},
}};

// Writes the pick lists, all into the one Code table and told apart by type. Many ids here are
// repeated as plain text in the settings, people and jobs below, so renaming a code means changing
// those places too.
void seedCodes(Writer& w) {
    struct Code {
        const char* type;
        const char* id;
        const char* text;
        // Carries a number for two kinds of code: the hourly rate of a labour type and the rate of
        // a tax code. The others hold 0. seedJobs repeats 95, 65 and 20 from here as literals.
        double value;
        // Filled for payment types only, with "1" to "4"; an empty text elsewhere.
        const char* value2;
    };
    // The order of the entries is the order of sortseq, so moving a line changes its place within
    // its type. An id needs to be distinct only within its type: ELEC occurs as a department, a
    // product type, a fault and a hazard.
    static const Code codes[] = {
        {"Cost Centre", "LAB", "Labour", 0, ""},
        {"Cost Centre", "MAT", "Materials", 0, ""},
        {"Cost Centre", "TRV", "Travel", 0, ""},
        {"Department", "HVAC", "Heating and Cooling", 0, ""},
        {"Department", "ELEC", "Electrical", 0, ""},
        {"Department", "PLMB", "Plumbing", 0, ""},
        {"Department", "FIRE", "Fire Safety", 0, ""},
        {"Priority Code", "1", "Emergency", 0, ""},
        {"Priority Code", "2", "Urgent", 0, ""},
        {"Priority Code", "3", "Normal", 0, ""},
        {"Priority Code", "4", "Planned", 0, ""},
        {"Status Code", "NEW", "New", 0, ""},
        {"Status Code", "OPEN", "Open", 0, ""},
        {"Status Code", "INPROG", "In Progress", 0, ""},
        {"Status Code", "COMMENCED", "Commenced", 0, ""},
        {"Status Code", "ONHOLD", "On Hold", 0, ""},
        {"Status Code", "COMPLETE", "Completed", 0, ""},
        {"Status Code", "REJECTED", "Rejected", 0, ""},
        {"Status Code", "INVOICED", "Invoiced", 0, ""},
        {"Service Code", "PM", "Planned Maintenance", 0, ""},
        {"Service Code", "BD", "Breakdown", 0, ""},
        {"Service Code", "INST", "Installation", 0, ""},
        {"Service Code", "INSP", "Inspection", 0, ""},
        {"Job Code", "SVC", "Service Call", 0, ""},
        {"Job Code", "MNT", "Maintenance", 0, ""},
        {"Job Code", "INS", "Install", 0, ""},
        {"Job Code", "QTE", "Quotation", 0, ""},
        {"Other", "WARR", "Warranty", 0, ""},
        {"Other", "CONT", "Contract", 0, ""},
        {"Other", "CHG", "Chargeable", 0, ""},
        {"Other2", "BH", "Business Hours", 0, ""},
        {"Other2", "AH", "After Hours", 0, ""},
        {"Manufacturer", "ALD", "Aldermoor Climate", 0, ""},
        {"Manufacturer", "BRK", "Brackenfield", 0, ""},
        {"Manufacturer", "CRS", "Corriston Heating", 0, ""},
        {"Manufacturer", "DUN", "Dunmere Pumps", 0, ""},
        {"Labour Type", "NORMAL", "Normal Time", 95.00, ""},
        {"Labour Type", "OT", "Overtime", 142.50, ""},
        {"Labour Type", "TRAVEL", "Travel", 65.00, ""},
        {"Labour Type", "APPR", "Apprentice", 55.00, ""},
        {"Payment Type", "CASH", "Cash", 0, "1"},
        {"Payment Type", "CHQ", "Cheque", 0, "2"},
        {"Payment Type", "CARD", "Card", 0, "3"},
        {"Payment Type", "EFT", "Bank Transfer", 0, "4"},
        {"Product Type", "FILT", "Filters", 0, ""},
        {"Product Type", "PUMP", "Pumps", 0, ""},
        {"Product Type", "VALV", "Valves", 0, ""},
        {"Product Type", "ELEC", "Electrical", 0, ""},
        {"Product Type", "UNIT", "Units", 0, ""},
        {"Product Type", "CONS", "Consumables", 0, ""},
        {"Assignment Type", "ATT", "Attend", 0, ""},
        {"Assignment Type", "SUP", "Supervise", 0, ""},
        {"Assignment Type", "FOL", "Follow-up", 0, ""},
        {"Fault Code", "NFF", "No Fault Found", 0, ""},
        {"Fault Code", "LEAK", "Leak", 0, ""},
        {"Fault Code", "ELEC", "Electrical Fault", 0, ""},
        {"Fault Code", "WEAR", "Wear and Tear", 0, ""},
        {"Fault Code", "BLOCK", "Blockage", 0, ""},
        {"Repair Code", "REPL", "Replaced Part", 0, ""},
        {"Repair Code", "ADJ", "Adjusted", 0, ""},
        {"Repair Code", "CLEAN", "Cleaned", 0, ""},
        {"Repair Code", "TEST", "Tested Only", 0, ""},
        {"Employee Group", "FIELD", "Field Team", 0, ""},
        {"Employee Group", "NORTH", "North Crew", 0, ""},
        {"Employee Group", "SOUTH", "South Crew", 0, ""},
        {"Risk Class", "H", "High", 0, ""},
        {"Risk Class", "M", "Medium", 0, ""},
        {"Risk Class", "L", "Low", 0, ""},
        {"Hazards", "ELEC", "Live electrical parts", 0, ""},
        {"Hazards", "HEIGHT", "Working at height", 0, ""},
        {"Hazards", "CONF", "Confined space", 0, ""},
        {"Hazards", "HOT", "Hot surfaces", 0, ""},
        {"Hazards", "ASB", "Asbestos-containing material", 0, ""},
        {"PP Equipment", "GLOV", "Insulated gloves", 0, ""},
        {"PP Equipment", "HARN", "Harness", 0, ""},
        {"PP Equipment", "MASK", "P2 mask", 0, ""},
        {"PP Equipment", "GLAS", "Safety glasses", 0, ""},
        {"PP Equipment", "EAR", "Ear protection", 0, ""},
        {"Check List", "BOILSVC", "Boiler service", 0, ""},
        {"Check List", "ACSVC", "Air conditioning service", 0, ""},
        {"Check List", "SAFE", "Site safety", 0, ""},
        {"Check List", "FIREXT", "Extinguisher check", 0, ""},
        {"Check Group", "ANNUAL", "Annual service", 0, ""},
        {"Check Group", "HANDOVER", "Handover", 0, ""},
        {"Assignment Status", "OPEN", "Open", 0, ""},
        {"Assignment Status", "ACK", "Acknowledged", 0, ""},
        {"Assignment Status", "DONE", "Done", 0, ""},
        {"Tax Codes", "STD", "Standard rate", 20.00, ""},
        {"Tax Codes", "ZERO", "Zero rate", 0.00, ""},
    };
    // Runs on across all types and into the model and rule rows below, so no two rows of Code
    // share a sortseq. Within one type the numbers rise but need not start at 1.
    int sort = 0;
    // Every priority charges labour; a device working offline reads that from the priority's code.
    for (const Code& code : codes)
        w.row("Code", QStringLiteral("type,CodeID,codetext,codeval,CodeVal2,charge_l,sortseq"),
              {QString::fromUtf8(code.type), QString::fromUtf8(code.id), QString::fromUtf8(code.text), code.value,
               QString::fromUtf8(code.value2),
               qstrcmp(code.type, "Priority Code") == 0 ? QVariant(QStringLiteral("true")) : QVariant(), ++sort});
    // Turns each product model into a code whose id is the model and whose text is the product's
    // description. The test looks at the first character, so an empty model is skipped instead of
    // producing a code with an empty id.
    for (const Product& product : products)
        if (*product.model)
            w.row("Code", QStringLiteral("type,CodeID,codetext,sortseq"),
                  {QStringLiteral("Model"), QString::fromUtf8(product.model), QString::fromUtf8(product.descrip),
                   ++sort});
    // Labour rules: emergencies are charged at overtime; the apprentice is not billed below an hour.
    w.row("Code", QStringLiteral("type,CodeID,codetext,prylabtype,sortseq"),
          {QStringLiteral("Priority Rule"), QStringLiteral("1"), QStringLiteral("Emergency labour"),
           QStringLiteral("OT"), ++sort});
}

// Writes the field captions of each tab as numbered rows. A tab may use the same caption twice,
// such as "Address" at 4 and 5 under Customer, and then only sortseq tells the two apart. Captions
// must therefore keep their positions; inserting one in the middle renumbers those after it.
void seedCaptions(Writer& w) {
    struct Set {
        const char* tab;
        QStringList captions;
    };
    const Set sets[] = {
        {"Job",
         {"Service Requested", "Job Date", "Employee", "Order No", "Priority", "Department", "Service Code", "Status",
          "Est. Hours", "Billing Type", "Job Type", "Hours Band", "Job Notes", "Job Name", "Employee Group"}},
        {"Customer",
         {"Customer", "Company", "Phone", "Address", "Address", "Notes", "Notes", "Site", "Site Contact", "Mobile",
          "Work Phone", "Site Address", "Suburb", "State", "Postcode", "Map Ref", "Site Notes", "Site Notes"}},
        {"Equipment",
         {"Product",      "Asset No",          "Installed", "Manufacturer",   "Model",         "Location",
          "Version",      "Revision",          "Serial No", "Description",    "Master Serial", "Qty",
          "Service Code", "Job Type",          "Fault",     "Warranty Until", "Repair",        "Run Hours",
          "Starts",       "Counter 3",         "Counter 4", "Counter 5",      "Worked On",     "Service Requested",
          "Comments",     "Checklist Comment", "Walk Order"}},
        {"Assignment", {"Employee", "Date", "Start", "Job", "Finish", "Reference", "Status", "Type", "Notes"}},
        {"WorkPerform", {"Commenced", "Work Performed"}},
        {"Time",
         {"Employee", "Date", "Start", "Finish", "Hours", "Billable", "Labour Type", "Cost Centre", "Comment",
          "Equipment"}},
        {"Part",
         {"Product", "Description", "Qty", "Total", "Price", "Discount %", "Cost", "Order Ref", "Supplier",
          "Cost Centre", "Equipment"}},
        {"Complete",
         {"Parts Total", "Labour Hours", "Labour Total", "Service Fee", "Delivery", "Sub-Total", "Tax", "Total", "Paid",
          "Owing"}},
        {"Status",
         {"Account OK", "Account on Hold", "Cash Only", "Credit Limit Reached", "30 Days Overdue", "60 Days Overdue",
          "90 Days Overdue", "Account Closed"}},
        {"Hra",
         {"Date", "Order", "Risk Class", "Risk After Control", "Applicable", "Hazard", "Protective Equipment", "Tasks",
          "Control Measures"}},
    };
    for (const Set& set : sets) {
        // Starts again for each tab, so the first caption of every tab has sortseq 1.
        int sort = 0;
        for (const QString& caption : set.captions)
            w.row("Labels", QStringLiteral("Tab,Label,sortseq"), {QString::fromUtf8(set.tab), caption, ++sort});
    }
}

// Writes the column layout of each list, one row per column, with the list's file name as the key.
// The order of the names in the table becomes the column order.
void seedLayouts(Writer& w) {
    struct File {
        const char* name;
        QStringList columns; // a leading "-" hides the column
    };
    // Only a dash in first place is a marker. A dash inside a name, as in "Job No - Job" or
    // "Product -Product Code", is part of the text and is stored unchanged.
    const File files[] = {
        {"Job Centre.txt",
         {"Job #",
          "Stage #",
          "Var #",
          "Job Date",
          "Company",
          "Site Sub",
          "Job Name",
          "Status Code",
          "Priority",
          "Employee",
          "Next Assignment",
          "Job Type",
          "Contact",
          "Phone",
          "-Mobile",
          "-Work Phone",
          "-Service Requested",
          "-Customer ID",
          "-Department",
          "-Quote",
          "-Date Received",
          "-Customer Ref"}},
        {"CJob Centre.txt", {"Job #", "Company", "Job Name", "Job Date", "Status Code"}},
        {"Task.txt",
         {"Task No", "Job No", "Subject", "Employee", "Date", "Due", "Priority", "Completed", "Customer", "-Note",
          "-Comments"}},
        {"CTask.txt", {"Job No - Job", "Subject", "Due", "Employee"}},
        {"Assignment.txt",
         {"Job no", "Employee", "Date", "Duration", "Company", "Site Suburb", "Job Type", "Contact", "Phone",
          "Completed", "-Stage", "-Var No", "-Mobile", "-Work Phone"}},
        {"CAssignment.txt", {"Job no - Job", "Employee", "Date", "Duration"}},
        {"Equipment.txt",
         {"Product", "Description", "Serial No", "Asset No", "Location", "Qty", "Worked On", "Walk Order",
          "Manufacturer", "-Version", "-Master", "-Equipment Type"}},
        {"CEquipment.txt", {"Product", "Description", "Location", "Serial No"}},
        {"Parts.txt", {"Product", "Description", "Qty", "Price", "Total", "-Discount", "-Cost"}},
        {"CParts.txt", {"Product", "Description", "Qty"}},
        {"Time.txt", {"Employee", "Date", "Start", "Finish", "Hours", "Bill", "Type", "Rate", "Total"}},
        {"CTime.txt", {"Employee", "Date", "Hours"}},
        {"Customer - Site - Supplier Search.txt",
         {"Customer ID", "Company", "Surname", "Address", "Suburb", "Work Phone", "Home Phone", "-City",
          "-Department"}},
        {"Part - Equipment Search.txt",
         {"Product -Product Code", "Description", "Manufacturer -Make", "Model", "Type", "Supplier"}},
        {"Maintenance - Search.txt",
         {"Product ID", "Description", "Serial # - Serial No.", "Asset #", "Model", "Master Serial #", "-Version"}},
    };
    for (const File& file : files) {
        // Counts from 0, unlike the sort numbers elsewhere in the seeding, and hidden columns use
        // up a position as well. In "Job Centre.txt" the hidden Mobile column follows fourteen
        // visible ones and is stored as Mobile, False, 14.
        int position = 0;
        // Takes each name by value because the marker is cut off below, while the table itself is
        // const.
        for (QString column : file.columns) {
            const bool hidden = column.startsWith(QLatin1Char('-'));
            if (hidden)
                column.remove(0, 1);
            // Column is an SQL keyword, so its name is passed in double quotes. Visibility is
            // stored as the text True or False, not as a number.
            w.row("LayoutRow", QStringLiteral("filename,\"Column\",Visibility,Position"),
                  {QString::fromUtf8(file.name), column, hidden ? QStringLiteral("False") : QStringLiteral("True"),
                   position++});
        }
    }
}

// Writes the settings as name and value texts. The general rows have a null role; a row with a
// role holds a value for that role under the same name.
void seedSettings(Writer& w) {
    // Values that name a code have to exist in seedCodes: ONHOLD, COMPLETE and INPROG are status
    // codes, TRAVEL and NORMAL labour types, MAT and LAB cost centres, STD a tax code and FIELD an
    // employee group. The doubled backslashes are C++ escapes, so the stored paths contain single
    // ones and end in one.
    const char* const settings[][2] = {
        {"QORDataPath", "D:\\TarnwellData\\"},
        {"SignaturePath", "D:\\TarnwellData\\Signatures\\"},
        {"NoOfDaysInJobList", "14"},
        {"IgnoreConflicts", "False"},
        {"AppendToWorkPerformed", "False"},
        {"PasswordRequired", "True"},
        {"UseQuickTime", "False"},
        {"HideInvoiceDetails", "False"},
        {"SetCompletionDate", "True"},
        {"AutoSync", "False"},
        {"SetCommTimeToAccepted", "False"},
        {"DefaultTravelLabourType", "TRAVEL"},
        {"DefaultStandardLabourType", "NORMAL"},
        {"DefaultConflictStatus", "ONHOLD"},
        {"DefaultEmployeeGroup", "FIELD"},
        {"DefaultMessagePollingInterval", "5"},
        {"JobCompleteOnSignature", "False"},
        {"AutoAcceptJob", "False"},
        {"OpenStatus", "OPEN"},
        {"CompletedStatus", "COMPLETE"},
        {"RejectedStatus", "REJECTED"},
        {"Title", "Tarnwell Building Services"},
        {"PrellUser", ""},
        {"PrellPwd", ""},
        {"PrellPrinter", ""},
        {"PrellComPort", ""},
        {"EquipmentQuestionsFilter", ""},
        {"CheckListWarning", "True"},
        {"QueryLogging", "False"},
        {"AutoLaunchSigScreen", "False"},
        {"CustBySvcArea", "False"},
        {"QckTimeTravelToStart", "True"},
        {"AutoSyncStatusUpdate", "False"},
        {"AutoSyncCreateNewJob", "False"},
        {"SignatureText", "I confirm that the work described above has been carried out to my satisfaction."},
        {"EmpSignatureText", "Technician"},
        {"emplabover", "False"},
        {"SystemDefLabType", "NORMAL"},
        {"RoundTime", "15"},
        {"TimeStamp", "True"},
        {"UStamp", "True"},
        {"Stamp_Workperf", "True"},
        {"Stamp_Servreq", "False"},
        {"Stamp_Jobnotes", "True"},
        {"Stamp_Time", "False"},
        {"Stamp_Comments", "False"},
        {"DateStamp", "True"},
        {"DefTaxCode", "STD"},
        {"Hideother1", "False"},
        {"Hideother2", "False"},
        {"Hideassignment", "False"},
        {"Hideworkperformed", "False"},
        {"HideParts", "False"},
        {"Sitenotesreq", "False"},
        {"Lockemployeeid", "False"},
        {"Lockjobdate", "False"},
        {"Lockjobtype", "False"},
        {"Lockservicerequested", "False"},
        {"HidePrices", "False"},
        {"HideCost", "False"},
        {"lockcustandsite", "False"},
        {"HideJobNotes", "False"},
        {"SignatureRequired", "True"},
        {"DefaultEquipment", ""},
        {"ChkAnsReq", "False"},
        {"HideTravelLabTypes", "False"},
        {"LockJobsFilter", "False"},
        {"HideTimeTab", "False"},
        {"HideJobLogging", "False"},
        {"HideteJobEquipDetail2", "False"},
        {"HideteJobEquipText", "False"},
        {"HideteJobEquipSign", "False"},
        {"HidePastDF", "False"},
        {"HideRequisition", "False"},
        {"HidePurchaseOrder", "False"},
        {"DefaultQuatedPart", "False"},
        {"CusSerNoRows", "20"},
        {"CusResToPDA", "False"},
        {"CheckAddJob", "True"},
        {"CheckEditJob", "True"},
        {"SystemRounding", "0.25"},
        {"OffChklist", "True"},
        {"compulsary_cuID", "False"},
        {"disable_requ", "True"},
        {"commenced_status", "INPROG"},
        {"incEmpGrp", "False"},
        {"itemdescrip", "1"},
        {"ccfeo", "False"},
        {"NewJobStatus", "NEW"},
        {"AllowTempParts", "true"},
        {"CheckDelTime", "True"},
        {"CheckDelPart", "True"},
        {"syncfreqency", "15"},
        {"CounterDec", "0"},
        {"DefMatCostC", "MAT"},
        {"DefLabCostC", "LAB"},
        {"HideCustomerNotes", "False"},
        {"SiteNotesRO", "False"},
        {"OpenJobFAssignment", "True"},
        {"Partslistbymodel", "False"},
        {"online_offline", "True"},
        {"serverVersion", "1.72"},
    };
    // General settings are numbered from 1. The technician row written after the loop has 0 and so
    // sorts ahead of them; it repeats the name Lockemployeeid, which the general list sets to
    // False.
    int sort = 0;
    for (const auto& setting : settings)
        w.row("LoginSetting", QStringLiteral("role,name,value,sortseq"),
              {QString(), QString::fromUtf8(setting[0]), QString::fromUtf8(setting[1]), ++sort});
    // Technicians book their own time only; the supervisor may book anyone's.
    w.row("LoginSetting", QStringLiteral("role,name,value,sortseq"),
          {QStringLiteral("technician"), QStringLiteral("Lockemployeeid"), QStringLiteral("True"), 0});
}

// Writes employees with their logins and groups, then customers with their sites, suppliers,
// products, special prices and the order counter. The password is used for each login created
// here.
void seedPeople(Writer& w, const QString& password) {
    for (const Staff& person : staff) {
        const QString id = QString::fromUtf8(person.id);
        // The id prefix decides the default labour type, not a field of Staff. APPR1 gets APPR and
        // the others get NORMAL; a new apprentice needs an id with the same prefix to be treated
        // alike.
        const bool apprentice = id.startsWith(QLatin1String("APPR"));
        w.row("Employ",
              QStringLiteral("EmployeeID,name,area,deflabtype,defloc,hourlycost,emptimegrp,costcentre,NextOrder"),
              {id, QString::fromUtf8(person.name), QString::fromUtf8(person.area),
               apprentice ? QStringLiteral("APPR") : QStringLiteral("NORMAL"), QStringLiteral("VAN"), person.hourlyCost,
               QStringLiteral("STD"), QStringLiteral("LAB"), 1001});
        // Only staff with a role can log in, here TECH1 and SUPER1. The password goes through
        // hashPassword first, so its plain text is not written to the table.
        if (*person.role)
            w.row("WebUser", QStringLiteral("EmployeeID,pwhash,role"),
                  {id, hashPassword(password), QString::fromUtf8(person.role)});
        // Everyone is in the field team as well as in their own crew.
        QStringList groups = {QString::fromUtf8(person.group)};
        // Keeps a person whose own group is already FIELD from being entered in it twice. TECH1
        // gets the two rows NORTH and FIELD, SUPER1 gets the single row FIELD.
        if (groups.first() != QLatin1String("FIELD"))
            groups << QStringLiteral("FIELD");
        for (const QString& group : groups)
            w.row("EmpGroup", QStringLiteral("EmployeeID,Groups,name"), {id, group, QString::fromUtf8(person.name)});
    }
    // Each customer yields two rows of the Customer table: the main address under its own id and
    // the site under that id plus "-S1". Both have the customer's id in billcust, which ties the
    // site back to its customer. The jobs and equipment records build the site id in the same way.
    for (const Customer& c : customers) {
        const QString id = QString::fromUtf8(c.id);
        // C1009 alone has status 2, which gives the data one account unlike the rest. Its site row
        // receives the same status, so the two agree.
        const QString status = id == QLatin1String("C1009") ? QStringLiteral("2") : QStringLiteral("1");
        // Values derived from the id: C1001 has postcode NV01 and a mobile number ending in 001,
        // while C1010 has NV10 and 010. The mail domain uses the first word of the company name in
        // lower case. C1003 is given a default service fee of 45 and C1005 a Code of 2, so that
        // not all customers are alike.
        w.row("Customer",
              QStringLiteral("CustomerID,type,orgname,contname,address,city,State,postalcode,phonenum,"
                             "workphone,mobile,email,area,status,sitesub,billcust,deflabtype,defservfee,"
                             "costcentre,Code,note"),
              {id,
               1,
               QString::fromUtf8(c.company),
               QString::fromUtf8(c.contact),
               QString::fromUtf8(c.address),
               QString::fromUtf8(c.suburb),
               QStringLiteral("North Vale"),
               QStringLiteral("NV%1").arg(id.right(2)),
               QString::fromUtf8(c.phone),
               QString::fromUtf8(c.phone),
               QStringLiteral("07700 900 %1").arg(id.right(3)),
               QStringLiteral("facilities@%1.example.com")
                   .arg(QString::fromUtf8(c.company).section(QLatin1Char(' '), 0, 0).toLower()),
               QString::fromUtf8(c.area),
               status,
               QString::fromUtf8(c.suburb),
               id,
               QStringLiteral("NORMAL"),
               id == QLatin1String("C1003") ? 45.0 : 0.0,
               QStringLiteral("LAB"),
               id == QLatin1String("C1005") ? 2 : 1,
               QStringLiteral("Sign in at reception. Parking behind the building.")});
        // Each customer has one site of its own besides its main address.
        w.row("Customer",
              QStringLiteral("CustomerID,type,orgname,contname,address,city,State,postalcode,phonenum,"
                             "workphone,area,status,sitesub,billcust,note"),
              {id + QStringLiteral("-S1"), 1, QString::fromUtf8(c.company) + QStringLiteral(" (Annex)"),
               QString::fromUtf8(c.contact), QStringLiteral("Annex, ") + QString::fromUtf8(c.address),
               QString::fromUtf8(c.suburb), QStringLiteral("North Vale"), QStringLiteral("NV%1").arg(id.right(2)),
               QString::fromUtf8(c.phone), QString::fromUtf8(c.phone), QString::fromUtf8(c.area), status,
               QString::fromUtf8(c.suburb), id,
               QStringLiteral("Plant room key is in the key safe, code from the office.")});
    }
    // Suppliers share the Customer table with customers and sites; type 2 marks them, where the
    // others have type 1. The ids must stay SUP01 to SUP03, since seedJobs builds them from a
    // digit for its purchase orders.
    const char* const suppliers[][3] = {{"SUP01", "Pellworth Trade Supplies", "01632 961 010"},
                                        {"SUP02", "Clayridge Electrical Wholesale", "01632 961 020"},
                                        {"SUP03", "Norbury Pipe and Fittings", "01632 961 030"}};
    for (const auto& s : suppliers)
        w.row("Customer", QStringLiteral("CustomerID,type,orgname,phonenum,workphone,address,city,status"),
              {QString::fromUtf8(s[0]), 2, QString::fromUtf8(s[1]), QString::fromUtf8(s[2]), QString::fromUtf8(s[2]),
               QStringLiteral("Trade Park"), QStringLiteral("Fenmoor"), QStringLiteral("1")});
    int index = 0;
    for (const Product& p : products) {
        // Deals the suppliers out in turn: the first product gets SUP01, the second SUP02, the
        // third SUP03 and the fourth SUP01 again. The 3 has to match the number of suppliers, or
        // the index would leave some out or run past the end.
        const QString supplier = QString::fromUtf8(suppliers[index++ % 3][0]);
        // Price2 to Price4 are 95, 90 and 85 percent of the list price, but Price5 is worked out
        // from the cost with 20 percent added. FLT-100, with cost 6.20 and price 14.50, gets
        // 13.775, 13.05, 12.325 and 7.44. The results are stored without rounding.
        w.row("Product",
              QStringLiteral("ProductID,Descrip,manuf,model,defsup,ProdType,spare,Cost,Price1,Price2,Price3,"
                             "Price4,Price5,costcentre,taxcode"),
              {QString::fromUtf8(p.id), QString::fromUtf8(p.descrip), QString::fromUtf8(p.manuf),
               QString::fromUtf8(p.model), supplier, QString::fromUtf8(p.type), QString::fromUtf8(p.spare), p.cost,
               p.price, p.price * 0.95, p.price * 0.9, p.price * 0.85, p.cost * 1.2, QStringLiteral("MAT"),
               QStringLiteral("STD")});
        // Uses the same test as the model codes in seedCodes, so each model in this table also has
        // a code of type Model.
        if (*p.model)
            w.row("Model", QStringLiteral("productid,model"), {QString::fromUtf8(p.id), QString::fromUtf8(p.model)});
    }
    // The P row carries a price and no discount: C1003 has 12.00 for FLT-100, against a list price
    // of 14.50. Customer and product are given as texts, so they must be kept equal to the ids in
    // the arrays above.
    w.row("CustProdX", QStringLiteral("customerid,productid,type,price,discount,markup,Expiry"),
          {QStringLiteral("C1003"), QStringLiteral("FLT-100"), QStringLiteral("P"), 12.00, 0.0, 0.0,
           QStringLiteral("2099-12-31")});
    // The D row is the opposite case, with a discount of 10 and the price left at 0.
    w.row("CustProdX", QStringLiteral("customerid,productid,type,price,discount,markup,Expiry"),
          {QStringLiteral("C1005"), QStringLiteral("UNIT-EXT5"), QStringLiteral("D"), 0.0, 10.0, 0.0,
           QStringLiteral("2099-12-31")});
    // Labour rates of single customers, keyed by labour type. C1005 has 88 for NORMAL where the
    // code table says 95; the next row gives C1003 130 for OT instead of 142.50.
    w.row("CustPriceX", QStringLiteral("customerid,labtype,rate"),
          {QStringLiteral("C1005"), QStringLiteral("NORMAL"), 88.00});
    w.row("CustPriceX", QStringLiteral("customerid,labtype,rate"),
          {QStringLiteral("C1003"), QStringLiteral("OT"), 130.00});
    // A single-row counter with the value 5001. It is separate from the NextOrder column that each
    // employee has, which starts at 1001.
    w.row("NextOrder", QStringLiteral("NextOrder"), {5001});
}

// One line of a checklist. Its number is not stored here: it is the position in the questions
// array, counted from 1.
struct Question {
    const char* list;
    const char* text;
    const char* group; // result group
    bool required;
};
// The position of a question becomes its seq, and seedJobs relies on these ranges: 1 to 4 for
// BOILSVC, 5 to 8 for ACSVC, 9 to 11 for SAFE and 12 to 14 for FIREXT. Adding or moving a question
// means changing the start numbers and counts there.
const Question questions[] = {
    {"BOILSVC", "Flue and terminal clear and secure", "PASSFAIL", true},
    {"BOILSVC", "Combustion reading within limits", "PASSFAIL", true},
    {"BOILSVC", "Burner and heat exchanger cleaned", "YESNO", false},
    {"BOILSVC", "System pressure (bar)", "", false},
    {"ACSVC", "Filters cleaned or replaced", "YESNO", true},
    {"ACSVC", "Condensate drain clear", "PASSFAIL", true},
    {"ACSVC", "Refrigerant leak test", "PASSFAIL", true},
    {"ACSVC", "Supply air temperature (C)", "", false},
    {"SAFE", "Site induction completed", "YESNO", true},
    {"SAFE", "Isolation points identified and locked off", "YESNO", true},
    {"SAFE", "Work area safe for the public", "YESNO", true},
    {"FIREXT", "Extinguisher in date", "PASSFAIL", true},
    {"FIREXT", "Pin and tamper seal intact", "PASSFAIL", true},
    {"FIREXT", "Mounted and signed", "PASSFAIL", false},
};

// Picks an answer for finished work from the question's result group. "Pass" and "Yes" have to be
// spelled as in the answer rows of seedChecklists. A question without a result group takes a free
// value, and gets the same text 1.4 whether it asks for a pressure or a temperature.
QString usualAnswer(const Question& question) {
    const QString group = QString::fromUtf8(question.group);
    return group == QLatin1String("PASSFAIL") ? QStringLiteral("Pass")
           : group == QLatin1String("YESNO")  ? QStringLiteral("Yes")
                                              : QStringLiteral("1.4");
}

// Writes the checklists in three layers: the questions, the groups that bundle whole lists, and
// the permitted answers of each result group. SevChkList rows on the jobs refer back to the
// question numbers given out here.
void seedChecklists(Writer& w) {
    int seq = 0;
    for (const Question& q : questions) {
        // Raised before use, so questions[0] has number 1. seedJobs subtracts 1 again when it goes
        // from a number to the array.
        ++seq;
        // Built once because CheckList and Questions receive identical rows; both then agree on
        // number, text and order. seq is used a second time as sortseq.
        const QVariantList values = {seq,        QString::fromUtf8(q.list),  QString::fromUtf8(q.text),
                                     q.required, QString::fromUtf8(q.group), seq};
        w.row("CheckList", QStringLiteral("seq,ChkListID,Descrip,Required,ResultGrp,sortseq"), values);
        w.row("Questions", QStringLiteral("seq,ChkListID,Descrip,Required,ResultGrp,sortseq"), values);
    }
    // Names each list that occurs in the questions array; a new list must be added by hand. The
    // second value is a comparison, so ohns is true for SAFE and false for the other three.
    for (const char* list : {"BOILSVC", "ACSVC", "SAFE", "FIREXT"})
        w.row("QuestionGroup", QStringLiteral("codeid,ohns"),
              {QString::fromUtf8(list), QString::fromUtf8(list) == QLatin1String("SAFE")});
    // The third text is the place of the list within its group: ANNUAL has BOILSVC first and SAFE
    // second. It is turned into a number for sortseq, while seq runs from 1 to 4 over both groups.
    const char* const groups[][3] = {
        {"BOILSVC", "ANNUAL", "1"}, {"SAFE", "ANNUAL", "2"}, {"ACSVC", "HANDOVER", "1"}, {"FIREXT", "HANDOVER", "2"}};
    int groupSeq = 0;
    for (const auto& g : groups)
        w.row("Chklgrp", QStringLiteral("ChkListID,Groups,\"group\",seq,sortseq"),
              {QString::fromUtf8(g[0]), QString::fromUtf8(g[1]), QString::fromUtf8(g[1]), ++groupSeq,
               QString::fromUtf8(g[2]).toInt()});
    // The third text marks the default answer of its result group, and just one answer in each has
    // "1": Pass for PASSFAIL and Yes for YESNO. These are also the answers that usualAnswer gives.
    const char* const answers[][3] = {{"PASSFAIL", "Pass", "1"},
                                      {"PASSFAIL", "Fail", "0"},
                                      {"PASSFAIL", "N/A", "0"},
                                      {"YESNO", "Yes", "1"},
                                      {"YESNO", "No", "0"}};
    int sort = 0;
    for (const auto& a : answers)
        w.row("chkrgrp", QStringLiteral("resultgrp,result,\"default\",sortseq"),
              {QString::fromUtf8(a[0]), QString::fromUtf8(a[1]), QString::fromUtf8(a[2]).toInt(), ++sort});
}

// Writes the stock phrases for reports on work done, and the list of printable reports.
void seedReference(Writer& w) {
    const char* const scripts[][2] = {
        {"No fault", "Unit inspected and tested; no fault found. Operating normally on departure."},
        {"Filters", "Filters cleaned and refitted. Recommend replacement at the next service."},
        {"Parts on order", "Part ordered; a return visit will be booked when it arrives."},
        {"Customer absent", "No one on site to give access. Card left; office to re-book."},
        {"Safe to use", "Equipment left safe and in working order."},
        {"Isolated", "Equipment isolated and labelled DO NOT USE pending repair."},
    };
    for (const auto& s : scripts)
        w.row("Scripts", QStringLiteral("script,scriptmemo"), {QString::fromUtf8(s[0]), QString::fromUtf8(s[1])});
    // The third text says whether a report is the default of its type. JOB CARDS has two reports,
    // so only jobcard is marked; each of the other types has a single report and it is the
    // default.
    const char* const reports[][4] = {{"jobcard", "Job Card", "1", "JOB CARDS"},
                                      {"jobsheet", "Job Sheet with Parts", "0", "JOB CARDS"},
                                      {"quote", "Quotation", "1", "QUOTE"},
                                      {"stagecard", "Stage Report", "1", "STAGES"},
                                      {"varcard", "Variation Report", "1", "VARIATIONS"}};
    for (const auto& r : reports) {
        // Stage and variation reports belong to contract jobs and get job type C, the same letter
        // that seedJobs stores as the Type of staged jobs. The remaining reports get S.
        const bool contract = QString::fromUtf8(r[3]) == QLatin1String("STAGES") ||
                              QString::fromUtf8(r[3]) == QLatin1String("VARIATIONS");
        w.row("reports", QStringLiteral("repname,\"desc\",\"default\",reptype,jobtype"),
              {QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]).toInt(),
               QString::fromUtf8(r[3]), contract ? QStringLiteral("C") : QStringLiteral("S")});
    }
}

// Equipment installed at each site, with its maintenance record: two items a site.
void seedMaintenance(Writer& w, const QDate& today) {
    // Counts items over all customers. The customer at index i owns items 2 * i + 1 and 2 * i + 2,
    // so the first has 1 and 2 and the tenth has 19 and 20. seedJobs uses this rule to find a
    // site's equipment without a query.
    int itemseq = 0;
    for (const Customer& c : customers) {
        const QString site = QString::fromUtf8(c.id) + QStringLiteral("-S1");
        for (int k = 0; k < 2; ++k) {
            // Read before itemseq is raised, so item 1 is products[8]. The four UNIT products
            // repeat in turn: customers at even positions get the air conditioner and the boiler,
            // those at odd positions the two extinguishers.
            const Product& p = products[8 + (itemseq % 4)];
            ++itemseq;
            // Serial number, asset number and both dates follow from the item number: item 1 has
            // SN40247 and TBS-0001, was installed three years less 11 days ago and is valid for a
            // year and 5 days. seedJobs repeats these formulas for the SevItems rows, so a change
            // has to be made in both places.
            w.row("maindetl",
                  QStringLiteral("itemseq,customerid,siteid,productid,descrip,manuf,model,serialnum,assetno,"
                                 "location,installed,valid2date,walkorder,equtype"),
                  {itemseq, QString::fromUtf8(c.id), site, QString::fromUtf8(p.id), QString::fromUtf8(p.descrip),
                   QString::fromUtf8(p.manuf), QString::fromUtf8(p.model),
                   QStringLiteral("SN%1").arg(40210 + itemseq * 37),
                   QStringLiteral("TBS-%1").arg(itemseq, 4, 10, QLatin1Char('0')),
                   k == 0 ? QStringLiteral("Plant room") : QStringLiteral("Level 1 corridor"),
                   dayText(today.addYears(-3).addDays(itemseq * 11)), dayText(today.addYears(1).addDays(itemseq * 5)),
                   k + 1,
                   QString::fromUtf8(p.type) == QLatin1String("UNIT") ? QStringLiteral("Plant")
                                                                      : QStringLiteral("Other")});
        }
    }
}

// The part of a job that differs from job to job; seedJobs derives the rest. The entries are not
// independent: status decides which time, part and answer rows appear, and the first letter of
// service decides on the call-out fee and the risk assessment.
struct JobPlan {
    // Days from the seeding day, negative for the past, so the mix of finished, current and coming
    // jobs stays the same on whatever day the company is created.
    int dayOffset;
    // Index into customers, counted from 0 and used without a range check, so it must stay between
    // 0 and 9.
    int customer;
    // A staff id. SUPER1 has a second effect: it makes the job a contract with three stages and a
    // variation.
    const char* employee;
    const char* status;
    bool accepted;
    bool quote;
    const char* service;
    const char* jobType;
    const char* priority;
    const char* request;
};

// The position fixes the job number: the first plan is 10401 and the last, the 32nd, is 10432. The
// tasks at the end of seedJobs refer to plans by these positions, so new plans belong at the end.
// In this table the jobs with status NEW are exactly those not yet accepted.
const JobPlan jobs[] = {
    {-12, 0, "TECH1", "COMPLETE", true, false, "PM", "MNT", "4", "Annual boiler service, plant room."},
    {-10, 1, "TECH1", "COMPLETE", true, false, "BD", "SVC", "2", "Classroom 4 radiators cold."},
    {-9, 2, "TECH2", "COMPLETE", true, false, "PM", "MNT", "4", "Quarterly air conditioning filter change."},
    {-8, 3, "TECH3", "COMPLETE", true, false, "BD", "SVC", "1", "Store unit 4 no cooling, customers complaining."},
    {-7, 4, "TECH1", "COMPLETE", true, false, "INSP", "MNT", "3", "Six-monthly extinguisher inspection, all floors."},
    {-6, 5, "TECH2", "INVOICED", true, false, "BD", "SVC", "2", "Surgery 2 air conditioner dripping water."},
    {-5, 6, "TECH3", "INPROG", true, false, "INST", "INS", "3", "Replace circulating pump on the heating loop."},
    {-4, 7, "TECH1", "INPROG", true, false, "BD", "SVC", "2", "Reading room too warm; controller shows fault E4."},
    {-3, 8, "TECH3", "ONHOLD", true, false, "BD", "SVC", "2",
     "Cellar cooling unit tripping breaker. Waiting on contactor."},
    {-3, 9, "TECH1", "COMPLETE", true, false, "PM", "MNT", "4", "Service both split systems in the kennel ward."},
    {-2, 0, "TECH2", "OPEN", true, false, "BD", "SVC", "3", "Hot water slow to reach the treatment rooms."},
    {-2, 2, "TECH1", "OPEN", true, false, "INSP", "MNT", "3", "Check kitchen extract fan and filters."},
    {-1, 3, "TECH3", "OPEN", true, false, "PM", "MNT", "4", "Monthly plant check, units 1 to 6."},
    {-1, 4, "TECH1", "COMMENCED", true, false, "BD", "SVC", "2", "Council chamber cold this morning."},
    {0, 1, "TECH1", "OPEN", true, false, "PM", "MNT", "3", "Boiler service before the winter term."},
    {0, 6, "TECH1", "NEW", false, false, "BD", "SVC", "1", "No heating or hot water in block B."},
    {0, 5, "TECH2", "OPEN", true, false, "INSP", "MNT", "3", "Compressor noise reported by reception."},
    {0, 8, "TECH3", "NEW", false, false, "BD", "SVC", "2", "Fermentation room temperature drifting."},
    {1, 7, "TECH1", "NEW", false, false, "PM", "MNT", "4", "Annual service of the library air handling unit."},
    {1, 9, "TECH2", "OPEN", true, false, "INST", "INS", "3", "Fit wall controller in the surgery."},
    {2, 0, "TECH1", "OPEN", true, false, "INSP", "MNT", "3", "Fire extinguisher service, ground floor."},
    {2, 3, "TECH3", "OPEN", true, false, "PM", "MNT", "4", "Replace bag filters on the roof plant."},
    {3, 2, "TECH1", "NEW", false, false, "BD", "SVC", "3", "Guest room 12 air conditioner noisy at night."},
    {4, 4, "TECH2", "OPEN", true, false, "PM", "MNT", "4", "Planned maintenance visit, civic offices."},
    {5, 5, "TECH1", "OPEN", true, false, "INSP", "MNT", "3", "Check the dental chair compressor room ventilation."},
    {7, 6, "TECH3", "NEW", false, false, "INST", "INS", "3", "Install new condensing boiler, block A."},
    {9, 1, "TECH1", "OPEN", true, false, "PM", "MNT", "4", "Half-term heating system flush."},
    {-4, 2, "TECH1", "OPEN", true, true, "INST", "QTE", "3", "Quote: replace the two guest lounge split systems."},
    {-1, 8, "TECH3", "OPEN", true, true, "INST", "QTE", "3", "Quote: new cellar cooling unit with controller."},
    {3, 7, "TECH1", "OPEN", true, true, "INSP", "QTE", "4", "Quote: upgrade the extinguishers to the new standard."},
    {-20, 4, "SUPER1", "OPEN", true, false, "INST", "INS", "3",
     "Heating refurbishment of the civic offices, in stages."},
    {-15, 6, "SUPER1", "OPEN", true, false, "INST", "INS", "3", "Riverbend block C plant replacement, in stages."},
};

// Converts table text to a QString, reading it as UTF-8. It serves for any text, not only for
// names.
QString name(const char* text) {
    return QString::fromUtf8(text);
}
// Finds a staff entry by its id and returns a reference into the constant array, so the result
// stays valid.
const Staff& person(const char* id) {
    for (const Staff& s : staff)
        if (qstrcmp(s.id, id) == 0)
            return s;
    // An id that is not in the table gets the first entry instead of an error. A mistyped employee
    // in a plan would then appear on the job with its own id but with the name, group and hourly
    // cost of TECH1.
    return staff[0];
}

// Writes each planned job with what hangs on it: assignments, time, parts, equipment, checklists,
// documents, risk assessments, payments and stages; the office tasks follow at the end. Variety
// comes from remainders of the job number, not from random numbers, so the same plans and day give
// the same rows.
void seedJobs(Writer& w, const QDate& today) {
    // Each table has its own running key, kept across all jobs. The counters are raised inside the
    // braced value lists, where C++ evaluates from left to right; a later item of the same list,
    // such as the reference built from assignSeq, therefore sees the new value, and assignment 1
    // is A1.
    int jobId = 10400, assignSeq = 0, taskSeq = 0, timeSeq = 0, partSeq = 0, itemSeq = 0, checkSeq = 0, docSeq = 0,
        hraSeq = 0, cashSeq = 0;
    for (const JobPlan& plan : jobs) {
        // Raised before use, so 10400 itself is not a job and plan number n becomes job 10400 + n.
        // The tasks below count on this.
        ++jobId;
        const Customer& c = customers[plan.customer];
        const QString cust = name(c.id);
        const QString site = cust + QStringLiteral("-S1");
        const QDate day = today.addDays(plan.dayOffset);
        // A finished job has a completion time, a work report, a DONE assignment and a full set of
        // answers. INVOICED counts as finished too, being a later state of the same job.
        const bool done = QString::fromUtf8(plan.status) == QLatin1String("COMPLETE") ||
                          QString::fromUtf8(plan.status) == QLatin1String("INVOICED");
        // Includes the finished jobs, so done implies started. ONHOLD belongs here because work
        // had begun before the job was halted: it has time and parts, but no completion date.
        const bool started = done || QString::fromUtf8(plan.status) == QLatin1String("INPROG") ||
                             QString::fromUtf8(plan.status) == QLatin1String("COMMENCED") ||
                             QString::fromUtf8(plan.status) == QLatin1String("ONHOLD");
        // Contracts are recognised by the supervisor's id, not by a field of the plan. Giving an
        // ordinary job to SUPER1 would turn it into a staged one of 40 hours.
        const bool staged = qstrcmp(plan.employee, "SUPER1") == 0;
        const Staff& who = person(plan.employee);
        const QString workDone = done ? QStringLiteral("Serviced and tested. Left operating normally.") : QString();
        // The 48 values follow the column list strictly by position. Examples for job 10401:
        // customer reference PO-1401 from jobId - 9000, order number WO2807 from the last four
        // digits of jobId * 7, and a start at 09:00 from 8 + jobId % 5, which keeps starts between
        // 08:00 and 12:00. A service starting with B carries a fee of 75, the price of SVC-CALL.
        // Times that do not apply yet are null, not empty text.
        w.row(
            "ServCard",
            QStringLiteral("ServCardID,jobno,Type,Quote,Accepted,StatusCode,EmployeeID,name,groups,datecomp,LastUpdate,"
                           "CustomerID,Company,Phone,BillCust,custref,SiteID,Billing,Contact,Mobile,WorkPhone,email,"
                           "SiteNote,SiteState,SitePCode,SiteSub,Dept,Duration,JobDate,jobdate1,date,JobName,JobType,"
                           "OrderNumbe,Priority,ServiceCod,Servreques,Other,Other2,jobnote,Commenced,Commtime,Workperf,"
                           "ServiceFee,Taxcode,Taxrate,Deflabtype,ass_date"),
            {jobId,
             QString::number(jobId),
             staged ? QStringLiteral("C") : QStringLiteral("J"),
             plan.quote,
             plan.accepted,
             name(plan.status),
             name(plan.employee),
             name(who.name),
             name(who.group),
             done ? QVariant(stamp(day, 15, 30)) : QVariant(),
             stamp(day.addDays(-2), 9),
             cust,
             name(c.company),
             name(c.phone),
             cust,
             QStringLiteral("PO-%1").arg(jobId - 9000),
             site,
             QStringLiteral("Annex, ") + name(c.address),
             name(c.contact),
             QStringLiteral("07700 900 %1").arg(cust.right(3)),
             name(c.phone),
             QStringLiteral("facilities@example.com"),
             QStringLiteral("Plant room key is in the key safe, code from the office."),
             QStringLiteral("North Vale"),
             QStringLiteral("NV%1").arg(cust.right(2)),
             name(c.suburb),
             QStringLiteral("HVAC"),
             staged ? 40.0 : 2.0,
             stamp(day, 8 + (jobId % 5)),
             dayText(day),
             stamp(day.addDays(-3), 10, 15),
             name(c.company) + QStringLiteral(" - ") + name(plan.request).section(QLatin1Char(' '), 0, 2),
             name(plan.jobType),
             QStringLiteral("WO%1").arg(jobId * 7 % 10000, 4, 10, QLatin1Char('0')),
             name(plan.priority),
             name(plan.service),
             name(plan.request),
             QStringLiteral("CONT"),
             QStringLiteral("BH"),
             QStringLiteral("Call the contact on arrival."),
             started,
             started ? QVariant(stamp(day, 9)) : QVariant(),
             workDone,
             plan.service[0] == 'B' ? 75.0 : 0.0,
             QStringLiteral("STD"),
             20.0,
             QStringLiteral("NORMAL"),
             stamp(day, 8 + (jobId % 5))});

        // Who is sent: the job's own technician, and an apprentice on larger visits.
        w.row("Assignment",
              QStringLiteral("Seq,ServCardID,EmployeeID,Jobdate,Duration,Note,Reference,Asgby,Completed,"
                             "acknowledg,\"primary\",statuscode,type,ass_dates,hour"),
              {++assignSeq, jobId, name(plan.employee), stamp(day, 8 + (jobId % 5)), 2.0, name(plan.request),
               QStringLiteral("A%1").arg(assignSeq), QStringLiteral("SUPER1"),
               done ? QVariant(stamp(day, 15, 30)) : QVariant(), plan.accepted ? stamp(day.addDays(-1), 16) : QString(),
               true,
               done            ? QStringLiteral("DONE")
               : plan.accepted ? QStringLiteral("ACK")
                               : QStringLiteral("OPEN"),
               QStringLiteral("ATT"), stamp(day, 8 + (jobId % 5)), QString::number(8 + (jobId % 5))});
        // Job numbers divisible by four, from 10404 to 10432, get APPR1 as a second person in the
        // afternoon. The row has "primary" false, so the plan's employee remains the one primary
        // assignment at job level.
        if (jobId % 4 == 0)
            w.row("Assignment",
                  QStringLiteral("Seq,ServCardID,EmployeeID,Jobdate,Duration,Note,Reference,Asgby,"
                                 "\"primary\",statuscode,type,ass_dates,hour"),
                  {++assignSeq, jobId, QStringLiteral("APPR1"), stamp(day, 13), 3.0,
                   QStringLiteral("Assist with lifting."), QStringLiteral("A%1").arg(assignSeq),
                   QStringLiteral("SUPER1"), false, QStringLiteral("OPEN"), QStringLiteral("SUP"), stamp(day, 13),
                   QStringLiteral("13")});

        // Two time rows for each job on which work has begun: the work itself and the journey
        // before it. Quotes are left out, as nothing has been carried out on them.
        if (started && !plan.quote) {
            // Gives 1.5, 2.0 or 2.5 hours. Keep to whole and half hours: the finish time below
            // knows only the minutes 00 and 30. Job 10401 has 1.5 hours and ends at 10:30, job
            // 10402 has 2.0 and ends at 11:00.
            const double hours = 1.5 + (jobId % 3) * 0.5;
            // Equal to the value of labour type NORMAL in seedCodes and not read from there, so
            // both need changing together.
            const double rate = 95.0;
            // Cost and total have different bases: for TECH1 and 1.5 hours the cost is 38.50 * 1.5
            // = 57.75 and the total 1.5 * 95 = 142.50. Hours and billed hours are the same.
            w.row("Time",
                  QStringLiteral("Seq,Servcardid,Employeeid,customerid,Date,Start,Finish,Hours,Bill,Rate,cost,Total,"
                                 "Type,Taxcode,Taxrate,TScomment,Account"),
                  {++timeSeq, jobId, name(plan.employee), cust, stamp(day, 9), QStringLiteral("09:00"),
                   QStringLiteral("%1:%2")
                       .arg(9 + int(hours), 2, 10, QLatin1Char('0'))
                       .arg(hours == int(hours) ? 0 : 30, 2, 10, QLatin1Char('0')),
                   hours, hours, rate, who.hourlyCost * hours, hours * rate, QStringLiteral("NORMAL"),
                   QStringLiteral("STD"), 20.0, QStringLiteral("On site"), QStringLiteral("LAB")});
            // The journey ends at 09:00, just when the work row begins, so the two do not overlap.
            // The total 32.5 is written out as 0.5 hours at 65, the rate of labour type TRAVEL; it
            // does not follow if either number is changed.
            w.row("Time",
                  QStringLiteral("Seq,Servcardid,Employeeid,customerid,Date,Start,Finish,Hours,Bill,Rate,cost,Total,"
                                 "Type,Taxcode,Taxrate,TScomment,Account"),
                  {++timeSeq, jobId, name(plan.employee), cust, stamp(day, 8, 30), QStringLiteral("08:30"),
                   QStringLiteral("09:00"), 0.5, 0.5, 65.0, who.hourlyCost * 0.5, 32.5, QStringLiteral("TRAVEL"),
                   QStringLiteral("STD"), 20.0, QStringLiteral("Travel from depot"), QStringLiteral("TRV")});
        }
        // Parts: used on started jobs, quoted on quotes.
        if (started || plan.quote) {
            // One to three parts, by the remainder of the job number: 10401 has one, 10402 two and
            // 10403 three.
            for (int k = 0; k < 1 + jobId % 3; ++k) {
                // The step of 5 gives different products within a job, since 0, 5 and 10 stay
                // distinct modulo the 16 products. Job 10403 takes indexes 3, 8 and 13: a radiator
                // valve, an air conditioner and coil cleaner.
                const Product& p = products[(jobId + k * 5) % products.size()];
                // From 1 to 3 and different for each part of a job: the three parts of 10403 have
                // quantities 3, 1 and 2. The total of the first is then 3 * 24.90 = 74.70.
                const double qty = 1 + (k + jobId) % 3;
                // The Quote flag separates parts offered from parts used. The price is stored
                // twice, as current and as original price, and they are equal because no discount
                // is given.
                w.row("SevDetl",
                      QStringLiteral("Seq,Servcardid,Productid,Descrip,Qty,Price,OrigPrice,Discount,Cost,total,Quote,"
                                     "Taxcode,Taxrate,Supplier,Account,siteid,location,lastupdate"),
                      {++partSeq, jobId, name(p.id), name(p.descrip), qty, p.price, p.price, 0.0, p.cost, qty * p.price,
                       plan.quote, QStringLiteral("STD"), 20.0, QString(), QStringLiteral("MAT"), site,
                       QStringLiteral("VAN"), stamp(day, 11)});
                // The first part of a started job came on a purchase order.
                if (started && k == 0)
                    w.row("Ordet", QStringLiteral("orderno,orseq,productid,descrip,qty,supplier,servcardid"),
                          {QStringLiteral("PO%1").arg(jobId), 1, name(p.id), name(p.descrip), qty,
                           QStringLiteral("SUP0%1").arg(1 + jobId % 3), jobId});
            }
        }
        // The site's equipment, linked to its maintenance records.
        const int firstItem = plan.customer * 2 + 1;
        // Odd job numbers cover both items of the site, even ones only the first. Adding k to the
        // first item number stays within the customer's own pair.
        for (int k = 0; k < (jobId % 2 ? 2 : 1); ++k) {
            const int maint = firstItem + k;
            // The same choice as in seedMaintenance, where the index is taken before the item
            // number is raised; hence the minus 1 here. Item 2 gives products[9] in both places.
            const Product& p = products[8 + ((maint - 1) % 4)];
            // Repeats the serial number, asset number, location and dates of the maindetl row with
            // the same item number, so that a job shows the same equipment as the maintenance
            // record. Only finished jobs have the item marked as worked on, with fault, action and
            // comment filled in.
            w.row("SevItems",
                  QStringLiteral("Seq,ServCardID,itemseq,Productid,Descrip,Manuf,Model,SerialNum,Assetno,Qty,"
                                 "Location,ServDesc,ServiceCod,JobType,Valid2Date,Workedon,installed,Comments,"
                                 "Counter1,Counter2,fault,action,walkorder,equtype,lastupdate"),
                  {++itemSeq,
                   jobId,
                   maint,
                   name(p.id),
                   name(p.descrip),
                   name(p.manuf),
                   name(p.model),
                   QStringLiteral("SN%1").arg(40210 + maint * 37),
                   QStringLiteral("TBS-%1").arg(maint, 4, 10, QLatin1Char('0')),
                   1.0,
                   k == 0 ? QStringLiteral("Plant room") : QStringLiteral("Level 1 corridor"),
                   name(plan.request),
                   name(plan.service),
                   name(plan.jobType),
                   dayText(today.addYears(1).addDays(maint * 5)),
                   done,
                   dayText(today.addYears(-3).addDays(maint * 11)),
                   done ? QStringLiteral("Serviced.") : QString(),
                   1200.0 + maint * 310,
                   40.0 + maint * 3,
                   done ? QStringLiteral("WEAR") : QString(),
                   done ? QStringLiteral("CLEAN") : QString(),
                   k + 1,
                   QStringLiteral("Plant"),
                   stamp(day, 12)});
        }
        // Checklists: a boiler or air conditioning service list on the job, and the safety list before acceptance.
        if (!plan.quote) {
            // The number of the first question in the list: 12 for the extinguisher list on
            // inspections, otherwise 1 for the boiler list on odd jobs and 5 for air conditioning
            // on even ones. These are positions in the questions array counted from 1.
            const int list = QString::fromUtf8(plan.service) == QLatin1String("INSP") ? 12 : (jobId % 2 ? 1 : 5);
            // The extinguisher list has three questions and the other two have four. One more
            // would run into the next list or, after question 14, past the end of the array.
            const int count = list == 12 ? 3 : 4;
            for (int q = 0; q < count; ++q) {
                // Finished jobs have all answers, those under way only the first two. Job 10407 is
                // in progress with the boiler list: questions 1 and 2 say Pass, questions 3 and 4
                // are blank. Jobs not started have rows without answers.
                const bool answered = done || (started && q < 2);
                // CheckSeq holds the question number and seq the row's own key. The array counts
                // from 0, so question 12 is read as questions[11].
                w.row("SevChkList",
                      QStringLiteral("seq,CheckSeq,ServCardID,\"group\",gsortseq,ChkResult,Comment,lastupdate"),
                      {++checkSeq, list + q, jobId, QStringLiteral(" "), 0,
                       answered ? usualAnswer(questions[list + q - 1]) : QString(), QString(), stamp(day, 10)});
            }
            // The three SAFE questions. Their answer depends on acceptance, not on the state of
            // the work, so an accepted job that is still OPEN already says Yes while a NEW one is
            // blank.
            for (int q = 9; q <= 11; ++q)
                w.row("SevChkList", QStringLiteral("seq,CheckSeq,ServCardID,\"group\",gsortseq,ChkResult,lastupdate"),
                      {++checkSeq, q, jobId, QStringLiteral(" "), 0, plan.accepted ? QStringLiteral("Yes") : QString(),
                       stamp(day, 8)});
        }
        // Every fifth job, from 10405 to 10430, has a small text file attached.
        if (jobId % 5 == 0) {
            // Kept as UTF-8 bytes because both its length and its encoded form are needed below.
            // Filling the three places in a single arg call means that a percent sign in a
            // customer's text is not taken for another place.
            const QByteArray note = QStringLiteral("Access notes for %1\nReport to %2 on arrival.\nPlant room: %3.\n")
                                        .arg(name(c.company), name(c.contact), QStringLiteral("basement, north stair"))
                                        .toUtf8();
            // size is the length of the file itself, while bytestream holds it as Base64, which is
            // about a third longer. A reader has to decode before comparing the two.
            w.row("linkdoc",
                  QStringLiteral("seq,servcardid,linkdest,linkkey,linkdesc,fname,size,bytestream,lastupdate"),
                  {++docSeq, jobId, QStringLiteral("access-notes-%1.txt").arg(jobId), QString::number(jobId),
                   QStringLiteral("Site access notes"), QStringLiteral("access-notes-%1.txt").arg(jobId), note.size(),
                   QString::fromLatin1(note.toBase64()), stamp(day.addDays(-2), 14)});
        }
        // Both INST and INSP begin with I, so installations and inspections get a risk assessment,
        // contracts included; quotes do not.
        if (plan.service[0] == 'I' && !plan.quote) {
            // Each row holds the task, the hazard, the risk class before and after control, and
            // the protective equipment. Apart from the task, these are ids from the code lists
            // Hazards, Risk Class and PP Equipment.
            const char* const risks[][5] = {
                {"Isolate supply before opening panels", "ELEC", "H", "L", "GLOV"},
                {"Use the fixed ladder with a harness on the roof", "HEIGHT", "M", "L", "HARN"}};
            int order = 0;
            // The date is written as day/month/year here, unlike the other dates of the seeding,
            // so it neither sorts nor parses like them. The order number starts again at 1 for
            // each job, while seq goes on counting.
            for (const auto& r : risks)
                w.row("HRA",
                      QStringLiteral(
                          "seq,servcardid,sortseq,date,task,hazard,riskclass,applicable,ariskcls,equipment,control"),
                      {++hraSeq, jobId, ++order, day.toString(QStringLiteral("dd/MM/yyyy")), name(r[0]), name(r[1]),
                       name(r[2]), QStringLiteral("Yes"), name(r[3]), name(r[4]),
                       QStringLiteral("Permit to work issued.\nArea barriered off.")});
        }
        // Applies to job 10406, the only one invoiced. The amount of 150 is fixed and not added up
        // from the job's time and parts; CARD is a payment type from seedCodes.
        if (QString::fromUtf8(plan.status) == QLatin1String("INVOICED"))
            w.row("cash",
                  QStringLiteral(
                      "seq,servcardid,customerid,refno,amount,paidamt,txndate,details,paytype,loggedby,datepaid"),
                  {++cashSeq, jobId, cust, QStringLiteral("R%1").arg(jobId), 150.0, 150.0, dayText(day),
                   QStringLiteral("Paid on site"), QStringLiteral("CARD"), name(plan.employee), dayText(day)});

        // Stages come in addition to the job's own rows, so a contract also has the job-level
        // assignment for SUPER1 written above.
        if (staged) {
            for (int s = 1; s <= 3; ++s) {
                // The key is the job number with the stage as an extra digit: job 10431 has 104311
                // to 104313. That leaves room for eight stages, since the digit 9 is taken by the
                // variation, and a tenth would reach the range of the next job.
                const int stageSeq = jobId * 10 + s;
                // Stages lie a week apart, starting one week after the job's date. Job 10431
                // begins 20 days back, so its stages fall 13 and 6 days before the seeding day and
                // 1 day after it.
                const QDate stageDay = day.addDays(s * 7);
                // The three stages show three situations: the first is accepted, commenced and
                // complete, the second accepted and open, the third open and not yet accepted.
                // cost11 is stored as text: 30, 60 and 90.
                w.row("Stages",
                      QStringLiteral("StageSeq,ServCardID,Stage,Descrip,Accepted,Status,Commenced,Dept,Duration,"
                                     "EmployeeID,JobDate,jobdate1,date,JobType,Notes,Priority,ServiceCod,jobno,"
                                     "customerid,cost11,ass_date"),
                      {stageSeq,
                       jobId,
                       s,
                       s == 1   ? QStringLiteral("Strip out old plant")
                       : s == 2 ? QStringLiteral("First fix pipework")
                                : QStringLiteral("Commission and handover"),
                       s < 3,
                       s == 1 ? QStringLiteral("COMPLETE") : QStringLiteral("OPEN"),
                       s == 1,
                       QStringLiteral("HVAC"),
                       12.0,
                       s == 2 ? QStringLiteral("TECH1") : QStringLiteral("TECH3"),
                       stamp(stageDay, 8),
                       dayText(stageDay),
                       stamp(day, 9),
                       QStringLiteral("INS"),
                       QStringLiteral("Stage %1 of 3").arg(s),
                       QStringLiteral("3"),
                       QStringLiteral("INST"),
                       QString::number(jobId),
                       cust,
                       QString::number(s * 30),
                       stamp(stageDay, 8)});
                // Sends one person to each stage and links to it by both stage number and stage
                // key. The choice of TECH1 for stage 2 and TECH3 otherwise is repeated from the
                // row above and must stay the same.
                w.row("Assignment",
                      QStringLiteral("Seq,ServCardID,Stage,Stageseq,EmployeeID,Jobdate,Duration,Note,Reference,"
                                     "Asgby,\"primary\",statuscode,type,ass_dates,hour"),
                      {++assignSeq, jobId, s, stageSeq, s == 2 ? QStringLiteral("TECH1") : QStringLiteral("TECH3"),
                       stamp(stageDay, 8), 8.0, QStringLiteral("Stage %1").arg(s), QStringLiteral("A%1").arg(assignSeq),
                       QStringLiteral("SUPER1"), true, QStringLiteral("OPEN"), QStringLiteral("ATT"),
                       stamp(stageDay, 8), QStringLiteral("8")});
            }
            // Ends in 9 to stay apart from the stage keys of the same job: 104319 for job 10431.
            const int varSeq = jobId * 10 + 9;
            // The variation belongs to stage 2, so its StageSeq is that stage's key, 104312 for
            // job 10431. It is dated 15 days after the job, the day after stage 2, and is neither
            // accepted nor started.
            w.row("Variatio",
                  QStringLiteral("VarSeq,VarNo,StageSeq,ServCardID,Stage,Descrip,Accepted,Status,Dept,Duration,"
                                 "EmployeeID,JobDate,jobdate1,date,JobType,Notes,Priority,ServiceCod,jobno,customerid,"
                                 "cost11,ass_date"),
                  {varSeq,
                   1,
                   jobId * 10 + 2,
                   jobId,
                   2,
                   QStringLiteral("Extra radiator in the meeting room"),
                   false,
                   QStringLiteral("NEW"),
                   QStringLiteral("HVAC"),
                   4.0,
                   QStringLiteral("TECH1"),
                   stamp(day.addDays(15), 8),
                   dayText(day.addDays(15)),
                   stamp(day.addDays(10), 11),
                   QStringLiteral("INS"),
                   QStringLiteral("Requested by the customer on site"),
                   QStringLiteral("3"),
                   QStringLiteral("INST"),
                   QString::number(jobId),
                   cust,
                   QStringLiteral("10"),
                   stamp(day.addDays(15), 8)});
            // Carries the keys of both the variation and the stage it belongs to; with the stage
            // alone it would look like a second assignment to stage 2.
            w.row("Assignment",
                  QStringLiteral("Seq,ServCardID,Stage,Stageseq,Varno,Varseq,EmployeeID,Jobdate,Duration,Note,"
                                 "Reference,Asgby,\"primary\",statuscode,type,ass_dates,hour"),
                  {++assignSeq, jobId, 2, jobId * 10 + 2, 1, varSeq, QStringLiteral("TECH1"), stamp(day.addDays(15), 8),
                   4.0, QStringLiteral("Variation 1"), QStringLiteral("A%1").arg(assignSeq), QStringLiteral("SUPER1"),
                   true, QStringLiteral("OPEN"), QStringLiteral("ATT"), stamp(day.addDays(15), 8),
                   QStringLiteral("8")});
        }
    }
    // Tasks: office follow-ups for the technicians, some tied to a job.
    const char* const tasks[][4] = {
        {"TECH1", "Order replacement contactor", "1", "2"},
        {"TECH1", "Return keys to Millbrook school office", "0", "3"},
        {"TECH1", "Photograph plant room labels at Greyfriars", "12", "4"},
        {"TECH1", "Van stock check", "0", "4"},
        {"TECH2", "Send filter sizes to the office", "3", "3"},
        {"TECH3", "Book crane for block A boiler", "26", "2"},
        {"TECH3", "Chase supplier for cellar unit price", "29", "3"},
        {"SUPER1", "Review overdue jobs", "0", "3"},
        {"TECH1", "Renew refrigerant handling licence", "0", "4"},
        {"TECH2", "Confirm access times with Kingsmere", "17", "3"},
    };
    // Position of the task, used for its date and to decide which tasks are done.
    int k = 0;
    for (const auto& t : tasks) {
        // The position of the job in the jobs array counted from 1, with 0 for a task without a
        // job. The 12 of one task stands for job 10412 and jobs[11], whose customer is C1003, the
        // one its subject mentions. The position is not checked against the size of the array.
        const int jobIndex = QString::fromUtf8(t[2]).toInt();
        // Spreads the ten tasks over ten days, from four days before the seeding day to five days
        // after it. Each is due three days after its date.
        const QDate day = today.addDays(k - 4);
        // The first two tasks are completed one day after their date, which is 3 and 2 days before
        // the seeding day, so no completion lies in the future. A task without a job gets job
        // number 0 and a null customer.
        w.row("Daily",
              QStringLiteral("Seq,servcardid,Subject,Date,Due,Completed,comments,note,customerid,employeeid,priority"),
              {++taskSeq, jobIndex ? 10400 + jobIndex : 0, name(t[1]), stamp(day, 9), stamp(day.addDays(3), 17),
               k < 2 ? QVariant(stamp(day.addDays(1), 12)) : QVariant(), QString(),
               QStringLiteral("Added by the office"),
               jobIndex ? name(customers[jobs[jobIndex - 1].customer].id) : QString(), name(t[0]), name(t[3])});
        ++k;
    }
}

} // namespace

// Needs the tables that ensureSchema creates, and is meant for a database without a company, since
// it inserts rows without looking for existing ones. After a failed insert the rollback removes
// what was written before, so no half-filled company remains.
bool seedCompany(Database& db, const QString& password, const QDate& today, QString* error) {
    // Nothing has been written at this point, so no rollback is needed. The message is fetched
    // here because the Writer, which reports later failures, does not exist yet.
    if (!db.begin()) {
        if (error)
            *error = db.lastError();
        return false;
    }
    // Shared by all the seed functions, so a failure in one of them silences those that follow.
    Writer w(db, error);
    w.row("ServerInfo", QStringLiteral("name,value"),
          {QStringLiteral("company"), QStringLiteral("Tarnwell Building Services")});
    // The same version text stands in the setting serverVersion in seedSettings; change both
    // together.
    w.row("ServerInfo", QStringLiteral("name,value"), {QStringLiteral("version"), QStringLiteral("1.72")});
    // Start of the day passed in, not the current time, so it matches the day from which the other
    // dates are counted.
    w.row("ServerInfo", QStringLiteral("name,value"), {QStringLiteral("seeded"), stamp(today, 0)});
    w.row("tblRefreshDate", QStringLiteral("TableName,RefreshDate"), {QStringLiteral("SupportFiles"), stamp(today, 0)});
    seedCodes(w);
    seedCaptions(w);
    seedLayouts(w);
    seedSettings(w);
    seedPeople(w, password);
    seedChecklists(w);
    seedReference(w);
    seedMaintenance(w, today);
    seedJobs(w, today);
    // One test is enough for all the inserts above, as the Writer remembers a failure. By then the
    // error text already holds the table name and the message.
    if (!w.ok()) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// Gives each login the same new password and leaves roles and all other data alone. It opens no
// transaction of its own: if an update fails, those before it stay in force unless the caller has
// started one and rolls it back. With no logins it changes nothing and returns true.
bool setDemoPasswords(Database& db, const QString& password, QString* error) {
    Table users;
    // Reads all ids before the first update, so the table is not changed while it is being read.
    if (!db.query(QStringLiteral("SELECT EmployeeID FROM WebUser"), {}, users, error))
        return false;
    // The hash is computed anew for each login. The id in column 0 is bound as a value, like the
    // hash, and so needs no quoting.
    for (const auto& row : users.rows)
        if (!db.run(QStringLiteral("UPDATE WebUser SET pwhash = ? WHERE EmployeeID = ?"),
                    {hashPassword(password), row[0].text}, error))
            return false;
    return true;
}

} // namespace demo
