/*
 * Reads the ends of a print range from text and lists its numbers, and runs report steps, turning
 * a step that was left into an exception.
 */
#include "output/print_range.h"
#include "base/runtime_numbers.h"
#include "shell/error_screen.h"

namespace qm {

int PrintRange::first() const { return toInt16(numericValue(startText)); }
int PrintRange::last() const { return one ? first() : int(toInt16(numericValue(endText))); }

QList<int> PrintRange::numbers() const {
    QList<int> out;
    const int a = first(), b = last(), s = step();
    for (int n = a;; n += s) {
        out << n;
        // Both ends are included, and equal ends give one number.
        if (n == b)
            break;
    }
    return out;
}

void reportStep(int step, const std::function<void()>& f) {
    const StepOutcome o = runStep(step, f, StepPolicy{.offerSkip = true});
    if (o == StepOutcome::Left)
        throw ReportAbandoned{};
}

} // namespace qm
