/*
 * Walks the current detention entries in file order and prints a notice for each unbroken run of
 * one student's lines, with name and homeroom taken from the student record. Both halves of a
 * notice carry the same text, except that the right half ends with a line for the minutes
 * attended. The entries are not sorted here, so a student whose lines lie apart in the file gets
 * more than one notice.
 */
#include "detention/printouts/detention_notices.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "detention/data/detention_entry.h"
#include "output/output_layer.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <cmath>

namespace qm {


namespace {
// Forty blanks and the bar put the divider in column 41. The text lines pad their left half to the
// same 40 columns, so a changed field width must be made up in the padding.
const QString kNoticeBlankHalf = QString(40, u' ') + u'|';

int noticeNumber(const QString& s) { return toInt32(numericValue(s)); }

void printNoticeFoot(const DetentionPrintRun& run, int sum) {
    // Flooring keeps the minutes between 0 and 59: a sum of 135 gives 2 hrs. 15 min.
    const int h = int(std::floor(sum / 60.0));
    const int m = sum - 60 * h;
    const QString minutes = detention_print::detentionDigits(h, 3) + QStringLiteral(" hrs. ") + detention_print::detentionDigits(m, 2) + QStringLiteral(" min. of detention remain");
    const QString report = QStringLiteral("Report to detention on ") + run.dueDate;
    PrintLine(kNoticeBlankHalf);
    PrintLine(minutes + QStringLiteral("    | ") + minutes);
    PrintLine(report.leftJustified(40) + QStringLiteral("| ") + report);
    PrintLine(kNoticeBlankHalf);
    PrintLine(kNoticeBlankHalf + QStringLiteral(" Attended for _____minutes"));
}
} // namespace

void DTPN(const DetentionPrintRun& run) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Detention Notices - ") + run.yearCode);
    const int first = run.range.first();
    const int last = run.range.one ? first : run.range.last();
    if (run.openingFile)
        run.openingFile(QStringLiteral("STUDENT.L") + run.yearCode);
    RecordFile roster(resolveFileName(DataFileName(run.dataPath, QStringLiteral("STUDENT.L"), run.yearCode)), ReportCardRecord::kLength);
    if (run.openingFile)
        run.openingFile(QStringLiteral("DETNEW.L") + run.yearCode);
    bool closed = false;
    const QList<QStringList> lines = detention_print::detentionCurrentLines(DataFileName(run.dataPath, QStringLiteral("DETNEW.L"), run.yearCode), &closed);

    int onPage = 0;
    qsizetype i = 0;
    while (i < lines.size()) {
        const int s = noticeNumber(lines[i][0]);
        if (s == 0 || s < first || s > last) {
            ++i;
            continue;
        }
        if (qep().PrintAborted == -1)
            return;
        if (run.showProgress)
            run.showProgress(s);
        const ReportCardRecord r(s >= 1 ? roster.read(s) : QByteArray(ReportCardRecord::kLength, ' '));
        const QString half = detention_print::detentionDigits(s, 3) + u' ' + detention_print::detentionLeft(r.name(), 25) + QStringLiteral(" HR. ") + detention_print::detentionLeft(r.homeroom(), 3);
        PrintLine(kNoticeBlankHalf);
        PrintLine(half + QStringLiteral("   | ") + half);
        PrintLine(kNoticeBlankHalf);
        int sum = 0;
        int rowsLeft = 3;
        // Moves the outer loop's own index, so that loop resumes at the first line after this
        // student's run.
        for (; i < lines.size() && noticeNumber(lines[i][0]) == s; ++i) {
            const QStringList& f = lines[i];
            const QString entry = detention_print::detentionLeft(f[5], 10) + u' ' + detention_print::detentionLeft(OffenseName(FNO(f[1])), 27);
            PrintLine(entry + QStringLiteral("  | ") + entry);
            --rowsLeft;
            sum += noticeNumber(f[2]);
        }
        printNoticeFoot(run, sum);
        // A notice has room for three entry rows: two entries leave one blank row, while more than
        // three lengthen the notice. The fifth notice gets neither padding nor rule, as the page
        // ends after it.
        if (onPage < 4) {
            for (; rowsLeft > 0; --rowsLeft)
                PrintLine(kNoticeBlankHalf);
            PrintLine(QString(79, u'-'));
        }
        if (onPage == 4) {
            NewOutputPage();
            onPage = 0;
        } else {
            ++onPage;
        }
        if (i >= lines.size() && !closed) {
            // The file ended inside the notice.
            NewOutputPage();
            return;
        }
    }
}

} // namespace qm
