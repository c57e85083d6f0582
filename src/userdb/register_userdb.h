#pragma once

namespace qm {

// The screens of the school's own databases: FRMDBES, FRMDBMS, FRMDBDR, FRMDBED, FRMDBTD.
void registerUserDatabaseScreens();

} // namespace qm
