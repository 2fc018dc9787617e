#include "state/loginconfig.h"

#include <pugixml.hpp>

namespace state {

namespace {

enum class ReadAs { Text, Lower, Upper, Number, Date };

struct Setting {
    const char* key;
    ReadAs how;
    QString LoginConfig::*text;
    double LoginConfig::*number;
};

constexpr Setting text(const char* key, QString LoginConfig::*field, ReadAs how = ReadAs::Text) {
    return {key, how, field, nullptr};
}
constexpr Setting number(const char* key, double LoginConfig::*field, ReadAs how = ReadAs::Number) {
    return {key, how, nullptr, field};
}

// The order of reading is the order of the server's settings table.
const Setting settings[] = {
    text("QORDataPath", &LoginConfig::QORDataPath_config),
    text("SignaturePath", &LoginConfig::SignaturePath_config),
    text("NoOfDaysInJobList", &LoginConfig::NoOfDaysInJobList_config),
    text("IgnoreConflicts", &LoginConfig::IgnoreConflicts_config),
    text("AppendToWorkPerformed", &LoginConfig::AppendToWorkPerformed_config),
    text("PasswordRequired", &LoginConfig::PasswordRequired_config),
    text("UseQuickTime", &LoginConfig::UseQuickTime_config),
    text("HideInvoiceDetails", &LoginConfig::HideInvoiceDetails_config),
    text("SetCompletionDate", &LoginConfig::SetCompletionDate_config),
    text("AutoSync", &LoginConfig::AutoSync_config),
    text("SetCommTimeToAccepted", &LoginConfig::SetCommTimeToAccepted_config),
    text("DefaultTravelLabourType", &LoginConfig::DefaultTravelLabourType_config),
    text("DefaultStandardLabourType", &LoginConfig::DefaultStandardLabourType_config),
    text("DefaultConflictStatus", &LoginConfig::DefaultConflictStatus_config),
    text("DefaultEmployeeGroup", &LoginConfig::DefaultEmployeeGroup_config),
    text("DefaultMessagePollingInterval", &LoginConfig::DefaultMessagePollingInterval_config),
    text("JobCompleteOnSignature", &LoginConfig::JobCompleteOnSignature_config),
    text("AutoAcceptJob", &LoginConfig::AutoAcceptJob_config),
    text("OpenStatus", &LoginConfig::OpenStatus_config),
    text("CompletedStatus", &LoginConfig::CompletedStatus_config),
    text("RejectedStatus", &LoginConfig::RejectedStatus_config),
    text("Title", &LoginConfig::Title_config),
    text("PrellUser", &LoginConfig::PrellUser_config),
    text("PrellPwd", &LoginConfig::PrellPwd_config),
    text("PrellPrinter", &LoginConfig::PrellPrinter_config),
    text("PrellComPort", &LoginConfig::PrellComPort_config),
    text("EquipmentQuestionsFilter", &LoginConfig::EquipmentQuestionsFilter_config),
    text("CheckListWarning", &LoginConfig::CheckListWarning_config),
    text("QueryLogging", &LoginConfig::QueryLogging_config),
    text("AutoLaunchSigScreen", &LoginConfig::AutoLaunchSigScreen_config),
    text("CustBySvcArea", &LoginConfig::CustBySvcArea_config),
    text("QckTimeTravelToStart", &LoginConfig::QckTimeTravelToStart_config),
    text("AutoSyncStatusUpdate", &LoginConfig::AutoSyncStatusUpdate_config),
    text("AutoSyncCreateNewJob", &LoginConfig::AutoSyncCreateNewJob_config),
    number("ServerDate", &LoginConfig::servwerDate, ReadAs::Date),
    text("SignatureText", &LoginConfig::SignatureText_config),
    text("EmpSignatureText", &LoginConfig::EmpSignatureText_config),
    text("emplabover", &LoginConfig::emplabover_Config),
    text("SystemDefLabType", &LoginConfig::SystemDefLabType_config),
    number("RoundTime", &LoginConfig::RoundTime_config),
    text("TimeStamp", &LoginConfig::TimeStamp_config),
    text("UStamp", &LoginConfig::UStamp_config),
    text("Stamp_Workperf", &LoginConfig::Stamp_Workperf_config),
    text("Stamp_Servreq", &LoginConfig::Stamp_Servreq_config),
    text("Stamp_Jobnotes", &LoginConfig::Stamp_Jobnotes_config, ReadAs::Lower),
    text("Stamp_Time", &LoginConfig::Stamp_Time_config, ReadAs::Lower),
    text("Stamp_Comments", &LoginConfig::Stamp_Comments_config, ReadAs::Lower),
    text("DateStamp", &LoginConfig::DateStamp_config),
    text("DefTaxCode", &LoginConfig::Def_taxtype_config),
    text("Hideother1", &LoginConfig::Hideother1),
    text("Hideother2", &LoginConfig::Hideother2),
    text("Hideassignment", &LoginConfig::Hideassignment),
    text("Hideworkperformed", &LoginConfig::Hideworkperformed),
    text("HideParts", &LoginConfig::HideParts),
    text("Sitenotesreq", &LoginConfig::Sitenotesreq),
    text("Lockemployeeid", &LoginConfig::Lockemployeeid),
    text("Lockjobdate", &LoginConfig::Lockjobdate),
    text("Lockjobtype", &LoginConfig::Lockjobtype),
    text("Lockservicerequested", &LoginConfig::Lockservicerequested),
    text("HidePrices", &LoginConfig::HidePrices),
    text("HideCost", &LoginConfig::HideCost),
    text("lockcustandsite", &LoginConfig::Hide_Cost_Site),
    text("HideJobNotes", &LoginConfig::Hide_Job_Notes),
    text("SignatureRequired", &LoginConfig::signatureRequired_config),
    text("DefaultEquipment", &LoginConfig::Default_Equipment, ReadAs::Upper),
    text("emp_name", &LoginConfig::empName),
    text("ChkAnsReq", &LoginConfig::Chk_Answ_Requ),
    text("HideTravelLabTypes", &LoginConfig::HideTravelLabTypes, ReadAs::Lower),
    text("LockJobsFilter", &LoginConfig::LockJobsFilter, ReadAs::Lower),
    text("HideTimeTab", &LoginConfig::HideTimeTab, ReadAs::Lower),
    text("HideJobLogging", &LoginConfig::HideJobLogging, ReadAs::Lower),
    text("HideteJobEquipDetail2", &LoginConfig::HideteJobEquipDetail2, ReadAs::Lower),
    text("HideteJobEquipText", &LoginConfig::HideteJobEquipText, ReadAs::Lower),
    text("HideteJobEquipSign", &LoginConfig::HideteJobEquipSign, ReadAs::Lower),
    text("HidePastDF", &LoginConfig::HidePastDF, ReadAs::Lower),
    text("HideRequisition", &LoginConfig::HideRequisition, ReadAs::Lower),
    text("HidePurchaseOrder", &LoginConfig::HidePurchaseOrder, ReadAs::Lower),
    text("DefaultQuatedPart", &LoginConfig::DefaultQuatedPart, ReadAs::Lower),
    text("CusSerNoRows", &LoginConfig::CusSerNoRows, ReadAs::Lower),
    text("CusResToPDA", &LoginConfig::CusResToPDA, ReadAs::Lower),
    text("CheckAddJob", &LoginConfig::CheckAddJob, ReadAs::Lower),
    text("CheckEditJob", &LoginConfig::CheckEditJob, ReadAs::Lower),
    text("SystemRounding", &LoginConfig::SystemRounding, ReadAs::Lower),
    text("OffChklist", &LoginConfig::OffChklist, ReadAs::Lower),
    text("compulsary_cuID", &LoginConfig::compulsary_cuID, ReadAs::Lower),
    text("disable_requ", &LoginConfig::disable_requ, ReadAs::Lower),
    text("commenced_status", &LoginConfig::commenced_status),
    text("incEmpGrp", &LoginConfig::incEmpGrp, ReadAs::Lower),
    text("itemdescrip", &LoginConfig::itemdescrip),
    text("ccfeo", &LoginConfig::ccfeo),
    text("NewJobStatus", &LoginConfig::NewJobStatus),
    text("AllowTempParts", &LoginConfig::AllowTempParts),
    text("CheckDelTime", &LoginConfig::CheckDelTime),
    text("CheckDelPart", &LoginConfig::CheckDelPart),
    number("syncfreqency", &LoginConfig::syncfreqency),
    number("CounterDec", &LoginConfig::CounterDec),
    text("DefMatCostC", &LoginConfig::defPartCostCentre),
    text("DefLabCostC", &LoginConfig::defTimeCostCentre),
    text("HideCustomerNotes", &LoginConfig::HideCustomerNotes, ReadAs::Lower),
    text("SiteNotesRO", &LoginConfig::SiteNotesRO, ReadAs::Lower),
    text("OpenJobFAssignment", &LoginConfig::OpenJobFAssignment, ReadAs::Lower),
    text("Partslistbymodel", &LoginConfig::model_equip_sele),
    text("online_offline", &LoginConfig::magic),
    text("serverVersion", &LoginConfig::serVersion),
};

// "2026-12-28T00:00:00" becomes 20261228: the date's digits, year first.
double dateNumber(const QString& value) {
    QString digits;
    for (const QChar ch : value.left(10)) {
        if (ch.isDigit())
            digits += ch;
    }
    return digits.toDouble();
}

} // namespace

LoginConfig LoginConfig::read(const pugi::xml_node& root) {
    LoginConfig config;
    const pugi::xml_node login = root.child("login");
    for (const Setting& s : settings) {
        const QString value = QString::fromUtf8(login.child(s.key).text().get());
        switch (s.how) {
        case ReadAs::Text:
            config.*s.text = value;
            break;
        case ReadAs::Lower:
            config.*s.text = value.toLower();
            break;
        case ReadAs::Upper:
            config.*s.text = value.toUpper();
            break;
        case ReadAs::Number:
            config.*s.number = value.trimmed().toDouble();
            break;
        case ReadAs::Date:
            config.*s.number = dateNumber(value);
            break;
        }
    }
    if (config.CusSerNoRows.isEmpty())
        config.CusSerNoRows = QStringLiteral("10");
    return config;
}

} // namespace state
