#include "reports/transcripts.h"
#include "platform/prompts.h"

namespace qm {

// The permanent records are kept by the permanent-record subsystem; until its record classes
// are in the program, the transcripts cannot be printed.
QStringList openPermanentRecords(RecordFile&, const QString&, const QString&) {
    prompts().message(QStringLiteral("Transcripts are not available yet."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
    return {};
}

void printTranscripts(const TranscriptOptions&) {}

} // namespace qm
