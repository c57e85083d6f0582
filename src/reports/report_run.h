#pragma once
// What a report body of the report-card print screen is handed: the open student file, the
// range and options as the screen's controls hold them, the tables its load prepared, and a
// way to show the running number. Tests build one directly over a fixture school.
#include "output/print_range.h"
#include "reports/report_card_fields.h"
#include "reports/report_tables.h"
#include "shell/globals.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace qm {

class RecordFile;
class DetentionSummaryFile;

// Item n of the ID file, as the report texts read it.
inline const QString& item(int n) { return qep().item(n); }

struct ReportRun {
    RecordFile* studentFile = nullptr; // the open STUDENT.L (or SCHEDULE.L for BKPN)
    int studentFileKind = 1;           // 1 report-card file, 2 schedule file
    PrintRange range;
    bool skipInactive = false;
    bool alphaOrder = false;
    int quarter = 1;                   // 1..4
    QString message;                   // the message box as typed
    QStringList messageLines;          // its wrapped lines (report cards)
    bool includeDetention = false;
    const DetentionSummaryFile* detention = nullptr; // open and recorded, else null
    QString detentionDate;             // the as-of date label
    RecordFile* progressFile = nullptr;               // PRREPORT.L (progress reports)
    const ReportTables* tables = nullptr;
    std::function<void(int)> showProgress;           // "PRINTING" and the number
};

// The numbers of the students to print, in the order the range gives; a number outside the
// file's records is passed over (a range box takes any number of up to three digits).
bool studentInFile(const ReportRun& run, int n);
// Student n's record, in one read; empty when the file holds no whole record n.
QByteArray studentRecord(const ReportRun& run, int n);
// Tests PrintAborted and shows the number: false when the run is to stop.
bool startStudent(const ReportRun& run, int n);

// The Quick View's end of each report and each card: an empty line, ten tildes, an empty line.
void printClosingTildes();

// The loop of the per-student reports: for each number of the range that is in the file, until
// the run is stopped, reads and unpacks the student and prints it unless it is an inactive one
// the run skips; each student is one guarded step.
void forEachStudent(const ReportRun& run, const std::function<void(int n, ReportCardFields& f)>& print);

} // namespace qm
