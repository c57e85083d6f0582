/*
 * Ties the two detention printouts to their report names; both take a DetentionPrintRun, the type
 * they are registered for.
 */
#include "detention/printouts/detention_print_hooks.h"
#include "detention/printouts/detention_notices.h"
#include "detention/printouts/detention_summaries.h"
#include "output/print_screen_hooks.h"

namespace qm {

void registerDetentionPrintouts() {
    registerPrintScreenReport<DetentionPrintRun>(QStringLiteral("DTPS"), DTPS);
    registerPrintScreenReport<DetentionPrintRun>(QStringLiteral("DTPN"), DTPN);
}

} // namespace qm
