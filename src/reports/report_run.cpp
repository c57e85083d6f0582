/*
 * Walks the students of a print range for the per-student reports, handing each unpacked record to
 * the report's own print function. A stop request is tested before each student and ends the whole
 * loop.
 */
#include "reports/report_run.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "shell/globals.h"

namespace qm {

bool studentInFile(const ReportRun& run, int n) {
    return run.studentFile && n >= 1 && n <= run.studentFile->count();
}

QByteArray studentRecord(const ReportRun& run, int n) {
    // A missing or closed student file gives an empty record, which the loop takes as nothing to
    // print.
    if (!run.studentFile || !run.studentFile->isOpen() || n < 1)
        return {};
    return run.studentFile->readRecords(n, 1);
}

bool startStudent(const ReportRun& run, int n) {
    if (qep().PrintAborted == -1)
        return false;
    if (run.showProgress)
        run.showProgress(n);
    return true;
}

void printClosingTildes() {
    PrintLine(QString());
    PrintLine(QStringLiteral("~~~~~~~~~~"));
    PrintLine(QString());
}

void forEachStudent(const ReportRun& run, const std::function<void(int n, ReportCardFields& f)>& print) {
    for (const int n : run.range.numbers()) {
        if (!startStudent(run, n))
            return;
        // The returns inside this step skip one student, unlike the return above, which ends the
        // run.
        reportStep(n, [&] {
            const QByteArray record = studentRecord(run, n);
            if (record.isEmpty())
                return;
            ReportCardFields f;
            CVSTUD(record, f);
            if (run.skipInactive && f[1].contains(u'@'))
                return;
            print(n, f);
        });
    }
}

} // namespace qm
