#include "detention/data/detention_lock.h"

namespace qm {

namespace {
int g_detentionLockWait = 1000;
} // namespace

void setDetentionLockWait(int ms) { g_detentionLockWait = ms; }
int detentionLockWait() { return g_detentionLockWait; }

} // namespace qm
