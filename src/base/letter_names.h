#pragma once
// The name a letter greets a student by.
#include <QString>

namespace qm {

// Fname: for a name stored "Last, First I." the part after its first blank (the first name and
// initial), trimmed; a name without a blank, or with one among its first three characters, is
// used whole, trimmed.
QString Fname(const QString& name);

} // namespace qm
