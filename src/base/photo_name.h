#pragma once
// The one rule that names a student's photograph, shared by every screen that looks one up.
#include <QString>

namespace qm {

// Class, "_", the text before the comma, "_", up to 30 characters from two after it; trimmed,
// blanks become "_", periods go, and only characters safe in a file name stay. Empty for a
// name without a comma.
QString photoFileBaseName(const QString& classField, const QString& studentName);

} // namespace qm
