#pragma once
// The saves of the detention files: the entry screen's replace-all save and add-entries save
// (merge by homeroom and student, then consolidation of students with too many entries), the
// old-entries editor's save, and what each needs of the roster. The computations are pure;
// the Save* functions hold the files' locks from the first read to the last write.
#include "base/line_merge.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm {

// What the merge needs of a roster record.
struct DetentionRosterEntry {
    QString name;     // 30 characters as stored
    QString homeroom; // 3 characters as stored
};
// The roster of a year, read whole (record n at index n - 1). A missing roster is empty.
QVector<DetentionRosterEntry> readDetentionRoster(const QString& storedPath);

// The replace-all save's lines: slots 1..n trimmed (an empty slot as ",,,,,"), then the entries
// the screen could not show (kept as they were read), then the closing line.
QStringList replaceAllLines(const QVector<QStringList>& entrySlots, const QVector<QStringList>& beyondScreen);

struct AddEntriesOutcome {
    QStringList newLines;      // DETNEW.L whole
    QStringList oldLines;      // appended to DETOLD.L
    QStringList warnings;      // students left unconsolidated: their total would not fit
    int consolidatedStudents = 0;
};
// The add-entries save's result. newEntries are the screen's slots 1..n (six fitted fields);
// existing are DETNEW.L's lines. New entries come before a student's existing ones, entries of
// one student keep their order, lines of students beyond the roster or with a free record are
// dropped, and a student with more than `maximum` entries keeps maximum - 1 of them and an "M"
// entry holding the minutes of the rest, which go to DETOLD.L dated `date`.
AddEntriesOutcome mergeAndConsolidate(const QVector<QStringList>& newEntries, const QStringList& existing,
                                      const QVector<DetentionRosterEntry>& roster, int maximum, const QString& date);

struct AddEntriesResult {
    bool saved = false;
    QString refusal; // why nothing was written
    AddEntriesOutcome outcome;
};
// The add-entries save on the year's files. A missing or empty roster refuses the save (every
// existing line would otherwise be dropped). Raises QepError (70 while another machine saves).
AddEntriesResult SaveAddedEntries(const QString& dataPath, const QString& yearCode, const QVector<QStringList>& newEntries,
                                  int maximum, const QString& date);
// DETNEW.L replaced by newLines and historyLines appended to DETOLD.L, together through one
// commit record. The caller holds both files' locks.
void commitDetentionFiles(const QString& dataPath, const QString& yearCode, const QStringList& newLines,
                          const QStringList& historyLines);
// The replace-all save of the entry screen: the entries as the screen read them (asRead) and as
// it holds them now (slots 1..n, then those it could not show) are merged with DETNEW.L as it
// is now, so the entries another machine added or served meanwhile stay; then the closing line.
LineMerge SaveReplacedEntries(const QString& dataPath, const QString& yearCode, const QVector<QStringList>& asRead,
                              const QVector<QStringList>& entrySlots);
// The old-entries editor's save: entries 1..n, trimmed, no closing line, merged the same way
// with DETOLD.L as it is now (history another machine appended meanwhile stays).
LineMerge SaveOldEntries(const QString& dataPath, const QString& yearCode, const QVector<QStringList>& asRead,
                         const QVector<QStringList>& entries);

// The names the error screen shows for the year's files.
QString detentionShownName(const QString& yearCode);
QString oldDetentionShownName(const QString& yearCode);

} // namespace qm
