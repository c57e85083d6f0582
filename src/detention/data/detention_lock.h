#pragma once
// The detention files are rewritten whole and appended to by four screens on several
// machines; their saves hold the files' locks (DETNEW.L before DETOLD.L, everywhere).
#include "base/files_lock.h"

namespace qm {

using DetentionFilesLock = WholeFilesLock;

// How long a save waits for the other machine's lock before the error screen is shown;
// tests shorten or lengthen it.
void setDetentionLockWait(int ms);
int detentionLockWait();

} // namespace qm
