#pragma once
// Money in whole cents. An amount is read once, where it enters (a typed text or a stored
// single-precision field); totals, balances and comparisons are sums of cents; a stored amount
// is the single-precision number nearest its cents.
#include <QString>
#include <cstdint>

namespace qm {

using Cents = int64_t;

// The number a text begins with (blanks skipped, 0 when none), in cents.
Cents centsOfText(const QString& text);
// A stored single-precision amount in cents.
Cents centsOfSingle(float value);
// The single-precision number nearest the cents, as the files store amounts.
float singleOfCents(Cents cents);
// An amount as the screens show and store it: no thousands separator, no trailing zeros, no
// leading zero before the point ("1250", "-100", "37.5", ".25"); exact to the cent.
QString amountText(Cents cents);

} // namespace qm
