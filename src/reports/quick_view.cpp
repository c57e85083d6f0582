/*
 * Prints the ticked reports in box order into one output, framed by the student's name and an end
 * line when a single student is chosen. The roster run supplies the range and the open student
 * file for the reports, and runQuickView copies its settings into those that keep a run structure
 * of their own. Most file paths come from qvFile, which also leaves the bare file name in
 * CurrentFileName. The errors raised here take their name from that shared field, so the file at
 * fault must be the last one named before a throw.
 */
#include "reports/quick_view.h"
#include "base/field_format.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "detention/data/detention_entry.h"
#include "detention/printouts/detention_summaries.h"
#include "output/output_layer.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "reports/report_cards/progress_reports.h"
#include "reports/report_cards/report_cards.h"
#include "reports/report_cards/student_schedules.h"
#include "reports/report_text.h"
#include "reports/student_data/student_data_run.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"

namespace qm {

namespace {

// Has a side effect besides the path: the name without its folder goes into CurrentFileName. With
// base DETOLD.L and year code 98 that name is DETOLD.L98.
QString qvFile(const QString& base) {
    ProgramState& s = qep();
    s.CurrentFileName = base + s.ReportCardYearCode.str();
    return s.DataPath + s.CurrentFileName;
}

int qvNumber(const QString& t) { return toInt32(numericValue(t)); }

// A number that has no student in the file gives an empty name instead of a read outside the
// records.
QString rosterName(const ReportRun& run, int n) {
    if (!studentInFile(run, n))
        return QString();
    return ReportCardRecord(run.studentFile->read(n)).name();
}

void printBillingData(const QuickViewRun& run) {
    ProgramState& s = qep();
    const QString year = s.ReportCardYearCode.str();
    // Set by hand because the accounts object builds its own paths from the two folders and the
    // year.
    s.CurrentFileName = QStringLiteral("SBL.L") + year;
    const TuitionAccounts accounts(s.BillsPath, s.DataPath, year);
    BillingRun b;
    // The run only borrows the accounts, which live on this stack frame until the print call has
    // returned.
    b.accounts = &accounts;
    b.range = run.roster.range;
    b.who = run.billingSelection;
    b.showProgress = run.roster.showProgress;
    printQuickViewBillingData(b);
}

} // namespace

QepError emptyCodeListError() {
    // Reads the name at the moment of the call, so call it before another file is named.
    const QString name = qep().CurrentFileName;
    return QepError(62, name, QStringLiteral("The code list ") + name + QStringLiteral(" is empty."));
}

void PrintDetentionLog(const ReportRun& run) {
    ProgramState& s = qep();
    const QString year = s.ReportCardYearCode.str();
    SetScreenWindowCaption(QStringLiteral("QEP - Print Summaries - ") + year);
    const QStringList teachers = detention_print::teacherNames(qvFile(QStringLiteral("TEACHERS.L")));
    // Names are looked up with the teacher number as index, so a list of one element has nothing
    // for number 1 and counts as empty. The throw has to stay ahead of the next qvFile call, or
    // the error would name the wrong file.
    if (teachers.size() < 2)
        throw emptyCodeListError();
    SetScreenWindowCaption(QStringLiteral("QEP - Print Past Offenses Routine - ") + year);
    // An abort noticed here leaves before any line of the log is printed.
    if (s.PrintAborted == -1)
        return;
    const int n = run.range.first();
    if (run.showProgress)
        run.showProgress(n);
    // Without a student under this number a record of blanks takes its place, so the heading still
    // prints, with a blank name, and the offenses are still matched by number.
    const ReportCardRecord r(studentInFile(run, n) ? run.studentFile->read(n) : QByteArray(ReportCardRecord::kLength, ' '));
    const QList<QStringList> past = detention_print::oldEntryLines(qvFile(QStringLiteral("DETOLD.L")));
    PrintLine(CenterIn80(QStringLiteral("Detention Log")));
    PrintLine(QString());
    PrintLine(numberText(n) + u' ' + leftIn(r.name(), 30) + u' ' + leftIn(r.homeroom(), 3));
    PrintLine(QString());
    PrintLine(QStringLiteral("Past offenses"));
    PrintLine(QString());
    // The file holds the offenses of many students; field 0 is the student number, and the lines
    // keep the order of the file.
    for (const QStringList& f : past)
        if (qvNumber(f[0]) == n)
            for (const QString& line : detention_print::pastOffenseLines(f, teachers))
                PrintLine(line);
    for (int i = 0; i < 3; ++i)
        PrintLine(QString());
    const QList<QStringList> current = detention_print::detentionCurrentLines(qvFile(QStringLiteral("DETNEW.L")));
    PrintLine(QStringLiteral("Current offenses"));
    PrintLine(QString());
    using detention_print::detentionLeft;
    // The columns are meant to fill 80 characters: 27 + 1 + 3 + 2 + 27 + 1 + 10 + 1 + 8. A teacher
    // number outside the list gives an empty name, because value() checks the index.
    for (const QStringList& f : current)
        if (qvNumber(f[0]) == n)
            PrintLine(detentionLeft(OffenseName(FNO(f[1])), 27) + u' ' + detention_print::detentionDigits(qvNumber(f[2]), 3)
                      + QStringLiteral("m ") + detentionLeft(f[3], 27) + u' ' + detentionLeft(teachers.value(qvNumber(f[4])), 10)
                      + u' ' + detentionLeft(f[5], 8));
    for (int i = 0; i < 3; ++i)
        PrintLine(QString());
}

void runQuickView(QuickViewRun& run) {
    const bool one = run.roster.range.one;
    // Fetched once for both the heading and the end line, and trimmed so that centring is not
    // thrown off by the record's padding.
    const QString name = one ? rosterName(run.roster, run.roster.range.first()).trimmed() : QString();
    if (one) {
        PrintLine(QString());
        PrintLine(CenterIn80(name));
        PrintLine(QString());
    }
    // Each report walks the whole range before the next starts; a report given up on with
    // "skip" lets the next one run.
    for (int k = 0; k < QvBoxCount; ++k) {
        if (!run.boxes[std::size_t(k)])
            continue;
        // The step number is the box plus 10: the report card is step 10, the detention log step
        // 15.
        reportStep(k + 10, [&] {
            switch (k) {
            case QvReportCard:
                PrintReportCards(run.roster, ReportCardLayout::QuickView);
                break;
            case QvSchedule:
                PrintStudentSchedules(run.roster, ScheduleLayout::QuickView);
                break;
            case QvStudentData:
                // A ticked box without a data-sheet run prints nothing. The sheets carry their own
                // range and switches, so these are copied from the roster first; with no roster
                // file open the record count passed is 0.
                if (run.studentData) {
                    run.studentData->range = run.roster.range;
                    run.studentData->skipInactive = run.roster.skipInactive;
                    run.studentData->showProgress = run.roster.showProgress;
                    PrintQuickViewStudentData(*run.studentData, run.roster.studentFile ? run.roster.studentFile->count() : 0);
                }
                break;
            case QvProgress: {
                // Works on a copy, so the tables swapped in here do not reach the billing and
                // detention reports that follow.
                ReportRun progress = run.roster;
                if (run.progressTables)
                    progress.tables = run.progressTables;
                if (!progress.progressFile) {
                    // Called only for its side effect: it puts the PRREPORT.L name into
                    // CurrentFileName, which the error on the next line reads.
                    qvFile(QStringLiteral("PRREPORT.L"));
                    throw QepError(53, qep().CurrentFileName);
                }
                SPPP(progress, ProgressLayout::QuickView);
                break;
            }
            case QvBilling:
                printBillingData(run);
                break;
            case QvDetention:
                PrintDetentionLog(run.roster);
                break;
            }
        });
    }
    if (one) {
        PrintLine(CenterIn80(QStringLiteral("^^^^^ END OF DATA FOR ") + name + QStringLiteral(" ^^^^^")));
        PrintLine(QString());
    }
    // Each report names the window while it prints; what it shows in the end is the Quick View.
    SetScreenWindowCaption(QStringLiteral("QEP - Quick View - ") + qep().ReportCardYearCode.str());
}

} // namespace qm
