/*
 * Builds the program state on first use and bounds-checks item numbers in item() and setItem().
 */
#include "shell/globals.h"

namespace qm {
namespace {
ProgramState& instance() {
    static ProgramState s;
    return s;
}
const QString kEmpty;
} // namespace

ProgramState& qep() { return instance(); }

// Assigns in place, so references from qep() stay valid.
void resetProgramState() { instance() = ProgramState(); }

const QString& ProgramState::item(int n) const {
    if (n < 1 || n > kIdItemCount)
        return kEmpty;
    return IdItems[n];
}

void ProgramState::setItem(int n, const QString& v) {
    // Item 0 or 151 is dropped silently.
    if (n >= 1 && n <= kIdItemCount)
        IdItems[n] = v;
}

} // namespace qm
