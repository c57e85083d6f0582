#pragma once

namespace qm {

// Registers the screens of the permanent record cards and the progress reports.
void registerRecordScreens();

} // namespace qm
