#pragma once
// The Quick View: for one student or a range, each report ticked on the main menu's Quick View
// boxes, one after the other, each over the whole range, in one output job. Widget-free: the
// screen fills a QuickViewRun from its controls; tests fill one directly.
#include "reports/report_run.h"
#include <array>

namespace qm {

struct StudentDataRun;
class QepError;

// The menu's boxes, in the order the reports run.
enum QuickViewBox { QvReportCard = 0, QvSchedule, QvStudentData, QvProgress, QvBilling, QvDetention, QvBoxCount };

struct QuickViewRun {
    // The roster (file 1), the range, "skip inactive students", the report card's tables and
    // message, the detention summary and PRREPORT.L.
    ReportRun roster;
    // The progress report's tables: the same courses with PROGCOMM.L's comments.
    const ReportTables* progressTables = nullptr;
    std::array<bool, QvBoxCount> boxes{};
    // The data sheets: SDF.L, the order and the state the sheets keep.
    StudentDataRun* studentData = nullptr;
    // The billing data's selection: 0 every billable account, 1 "owe $'s", 2 "deliquent".
    int billingSelection = 0;
};

// Input past the end (62) of the code list CurrentFileName names, saying it is empty.
QepError emptyCodeListError();

// The whole run: in "One" the student's name above and the end-of-data line below.
void runQuickView(QuickViewRun& run);

// The detention log of the range's first student: past offences from DETOLD.L, current ones
// from DETNEW.L, teachers from TEACHERS.L, all of the report-card year.
void PrintDetentionLog(const ReportRun& run);

} // namespace qm
