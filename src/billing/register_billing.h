#pragma once

namespace qm {

// Registers the billing screens: the panel FRMBILL, the editors FRMBLEC and FRMBLEM, the
// accounts FRMBLEP, zeroing FRMBLZA and the backup FRMBLBB.
void registerBillingScreens();

} // namespace qm
