#include "base/money.h"
#include "base/runtime_numbers.h"
#include <cmath>

namespace qm {

Cents centsOfText(const QString& text) { return std::llround(numericValue(text) * 100.0); }

Cents centsOfSingle(float value) {
    const double v = double(value);
    // A blank field read as a number is a tiny value; anything not finite counts as nothing.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e15)
        return 0;
    return std::llround(v * 100.0);
}

float singleOfCents(Cents cents) { return float(double(cents) / 100.0); }

QString amountText(Cents cents) { return plainNumberText(double(cents) / 100.0, false); }

} // namespace qm
