#pragma once
// A file copied whole under another name: through a temporary file in the destination's folder
// (made when missing), so a failed copy never leaves a half file in place of an older good one.
#include <QString>

namespace qm {

// Raises QepError (the source's or the destination's error, 61 for a full disk).
void copyThroughTemporary(const QString& source, const QString& destination);

} // namespace qm
