#pragma once
// The detention printouts of print screen 3, plugged in under the names its Print runs.

namespace qm {

void registerDetentionPrintouts();

} // namespace qm
