#include "reports/report_run.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "shell/error_screen.h"
#include "shell/globals.h"

namespace qm {

int PrintRange::first() const { return toInt16(numericValue(startText)); }
int PrintRange::last() const { return one ? first() : int(toInt16(numericValue(endText))); }

QList<int> PrintRange::numbers() const {
    QList<int> out;
    const int a = first(), b = last(), s = step();
    for (int n = a;; n += s) {
        out << n;
        if (n == b)
            break;
    }
    return out;
}

bool studentInFile(const ReportRun& run, int n) {
    return run.studentFile && n >= 1 && n <= run.studentFile->count();
}

bool startStudent(const ReportRun& run, int n) {
    if (qep().PrintAborted == -1)
        return false;
    if (run.showProgress)
        run.showProgress(n);
    return true;
}

void reportStep(int step, const std::function<void()>& f) {
    const StepOutcome o = runStep(step, f, StepPolicy{.offerSkip = true});
    if (o == StepOutcome::Left)
        throw ReportAbandoned{};
}

void forEachStudent(const ReportRun& run, const std::function<void(int n, ReportCardFields& f)>& print) {
    for (const int n : run.range.numbers()) {
        if (!startStudent(run, n))
            return;
        if (!studentInFile(run, n))
            continue;
        reportStep(n, [&] {
            ReportCardFields f;
            CVSTUD(run.studentFile->read(n), f);
            if (run.skipInactive && f[1].contains(u'@'))
                return;
            print(n, f);
        });
    }
}

} // namespace qm
