#pragma once

#include <QString>

namespace pugi {
class xml_node;
}

namespace state {

// The server's settings for the user who logged in: one field per key of the login configuration's
// "login" element, named after the key as the screens know it. A missing key reads as "" (or 0).
struct LoginConfig {
    QString QORDataPath_config;
    QString SignaturePath_config;
    QString NoOfDaysInJobList_config;
    QString IgnoreConflicts_config;
    QString AppendToWorkPerformed_config;
    QString PasswordRequired_config;
    QString UseQuickTime_config;
    QString HideInvoiceDetails_config;
    QString SetCompletionDate_config;
    QString AutoSync_config;
    QString SetCommTimeToAccepted_config;
    QString DefaultTravelLabourType_config;
    QString DefaultStandardLabourType_config;
    QString DefaultConflictStatus_config;
    QString DefaultEmployeeGroup_config;
    QString DefaultMessagePollingInterval_config;
    QString JobCompleteOnSignature_config;
    QString AutoAcceptJob_config;
    QString OpenStatus_config;
    QString CompletedStatus_config;
    QString RejectedStatus_config;
    QString Title_config;
    QString PrellUser_config;
    QString PrellPwd_config;
    QString PrellPrinter_config;
    QString PrellComPort_config;
    QString EquipmentQuestionsFilter_config;
    QString CheckListWarning_config;
    QString QueryLogging_config;
    QString AutoLaunchSigScreen_config;
    QString CustBySvcArea_config;
    QString QckTimeTravelToStart_config;
    QString AutoSyncStatusUpdate_config;
    QString AutoSyncCreateNewJob_config;
    double servwerDate = 0;
    QString SignatureText_config;
    QString EmpSignatureText_config;
    QString emplabover_Config;
    QString SystemDefLabType_config;
    double RoundTime_config = 0;
    QString TimeStamp_config;
    QString UStamp_config;
    QString Stamp_Workperf_config;
    QString Stamp_Servreq_config;
    QString Stamp_Jobnotes_config;
    QString Stamp_Time_config;
    QString Stamp_Comments_config;
    QString DateStamp_config;
    QString Def_taxtype_config;
    QString Hideother1;
    QString Hideother2;
    QString Hideassignment;
    QString Hideworkperformed;
    QString HideParts;
    QString Sitenotesreq;
    QString Lockemployeeid;
    QString Lockjobdate;
    QString Lockjobtype;
    QString Lockservicerequested;
    QString HidePrices;
    QString HideCost;
    QString Hide_Cost_Site;
    QString Hide_Job_Notes;
    QString signatureRequired_config;
    QString Default_Equipment;
    QString empName;
    QString Chk_Answ_Requ;
    QString HideTravelLabTypes;
    QString LockJobsFilter;
    QString HideTimeTab;
    QString HideJobLogging;
    QString HideteJobEquipDetail2;
    QString HideteJobEquipText;
    QString HideteJobEquipSign;
    QString HidePastDF;
    QString HideRequisition;
    QString HidePurchaseOrder;
    QString DefaultQuatedPart;
    QString CusSerNoRows;
    QString CusResToPDA;
    QString CheckAddJob;
    QString CheckEditJob;
    QString SystemRounding;
    QString OffChklist;
    QString compulsary_cuID;
    QString disable_requ;
    QString commenced_status;
    QString incEmpGrp;
    QString itemdescrip;
    QString ccfeo;
    QString NewJobStatus;
    QString AllowTempParts;
    QString CheckDelTime;
    QString CheckDelPart;
    double syncfreqency = 0;
    double CounterDec = 0;
    QString defPartCostCentre;
    QString defTimeCostCentre;
    QString HideCustomerNotes;
    QString SiteNotesRO;
    QString OpenJobFAssignment;
    QString model_equip_sele = QStringLiteral("False");
    QString magic;
    QString serVersion;

    // Reads every setting of the "login" element under the document's root, in the table's order.
    static LoginConfig read(const pugi::xml_node& root);
};

// A yes/no setting is on when its value, lower-cased, is "true".
inline bool on(const QString& value) {
    return value.compare(u"true", Qt::CaseInsensitive) == 0;
}
// ... and off only when it is "false": an empty setting is neither.
inline bool off(const QString& value) {
    return value.compare(u"false", Qt::CaseInsensitive) == 0;
}

} // namespace state
