#pragma once
// The detention files are rewritten whole and appended to by four screens on several
// machines. A save holds a lock on each file it changes from its first read to its last write,
// so two saves follow each other instead of one losing the other's lines. The lock is an
// open-file-description lock on the whole file; a file replaced by a rename while a waiter
// held the old one is opened and locked again.
#include "base/file_lock.h"

namespace qm {

using DetentionFilesLock = WholeFilesLock;

// How long a save waits for the other machine's lock before the error screen is shown;
// tests shorten or lengthen it.
void setDetentionLockWait(int ms);
int detentionLockWait();

} // namespace qm
