#pragma once
// The transcripts of one class year from its permanent records: the school's heading, the
// student's base data, the grade boxes of the individual record and, on a second side, the
// graduation box, the description ratings, the competency examinations and the remaining
// entries of the individual record.
#include "output/print_range.h"
#include <QString>
#include <QStringList>

namespace qm {

class PermanentRecordFile;

struct TranscriptOptions {
    enum Content { Complete, GradesOnly, ExcludeSentAndNotes };
    PermanentRecordFile* permanentRecords = nullptr; // the class year's file, opened by "Use"
    PrintRange range;                                // record numbers of the file
    Content content = Complete;
    bool pauseForSecondSide = false;
    QString printedOn;                               // "Transcript printed on"
};

// "Use": opens the permanent records of the class-year key read-only and gives the trimmed
// name of each record, record n at index n - 1. A missing class-year folder raises QepError 76;
// a folder without its record file has no students (nothing is created by looking).
QStringList openPermanentRecords(PermanentRecordFile& file, const QString& dataPath, const QString& key);

// The transcript run over the range, printed through the open output. Errors go to the error
// screen step by step; giving up ends the run (ReportAbandoned).
void printTranscripts(const TranscriptOptions& options);

} // namespace qm
