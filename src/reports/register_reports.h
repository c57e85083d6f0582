#pragma once
namespace qm {
// The print screens of the report subsystem, registered by form name.
void registerReportScreens();
} // namespace qm
