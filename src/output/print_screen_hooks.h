#pragma once
// The attendance reports print from print screen 1 but belong to the attendance subsystem: its
// report library plugs each run in here by name ("ATPA", "ATPACL", "ATPD", "ATPC"), and the
// screen's Print runs what is plugged in, reading the screen's date panel and attendance
// controls. Until something is plugged in, Print says the report is not available yet.
#include <QString>
#include <functional>

namespace qm {

class FRMPRN1;

using PrintScreen1Report = std::function<void(FRMPRN1& screen)>;

void registerPrintScreen1Report(const QString& name, PrintScreen1Report run);
// The run plugged in under the name; empty when none.
PrintScreen1Report printScreen1Report(const QString& name);

} // namespace qm
