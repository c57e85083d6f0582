#pragma once
// Finding an alumnus by name, shared by the alumni editor, the alumni print screen, the
// documents and the merge. "Find" reads the alpha list: a binary search on the key prefix, a
// step back in strides of five to before the first match, a scan forward over the matches,
// each checked against its record with `alpha`. The whole-file search reads every record
// for a part of the name or the maiden name or spouse, asking about each hit.
#include "alumni/data/alpha_list.h"
#include <QString>
#include <QVector>
#include <functional>

namespace qm {

class AlumnusRecord;
class RecordFile;

struct AlumnusMatch {
    int number = 0;
    QString name; // trimmed
};

// What a search does with a matching entry that no longer fits its record (the list is older
// than the alumni file): the editor and the distribution lists end the scan there; the alumni
// print screen and the document print screen list the entry and go on.
enum class StaleEntries { EndScan, ListAndGoOn };

struct AlphaFind {
    QVector<AlumnusMatch> matches;
    bool stale = false;   // an entry out of step was met
    int entriesRead = 0;  // reads of the alpha list
};

namespace name_search {
inline const QString kStaleList = QStringLiteral("ERROR - You must run the CA (Create Alphabetic List Routine).  "
                                                 "There have been  changes since it was last created.");
inline const QString kTotalSearchQuestion =
    QStringLiteral("No match--Do you wish to do a total file search?\nIt may take several minutes. (YN)");
inline const QString kNoMatch = QStringLiteral("NO MATCH");
inline const QString kAskPart = QStringLiteral("Enter any part of your target name");
// An empty box lists every alumnus: Find offers that only up to this many.
constexpr int kListAllLimit = 400;
} // namespace name_search

// The search text of Find: the typed text without surrounding blanks, in capitals.
QString findText(const QString& typed);
// Whether Find is offered: for a text above one blank, or any text while the alumni file holds
// at most kListAllLimit records.
bool findOffered(const QString& typed, int alumniCount);

// Find on the alpha list (null or closed: a list without entries) for the key prefix text,
// reading the matches' records in alumni (null or closed: none can be read). Each match's
// record gives its key with `alpha` through gate (number 0 for the print screens and documents,
// the entry's number for the editor: messageNumberOf). onStale runs for each entry out of step.
AlphaFind findInAlphaList(const RecordFile* alphaList, const RecordFile* alumni, const QString& text, AlphaMessageGate& gate,
                          StaleEntries stale, const std::function<void(int alumnusNo)>& onStale = {},
                          bool messageNumberOfEntry = true);

// The text the whole-file search looks for: cut at its first blank from the fifth character on
// (a blank among the first four does not cut it); the same for every screen that searches.
QString wholeFileSearchText(const QString& text);

enum class HitAnswer { Yes, No, Cancel };
// The question of one hit: the name trimmed, " (maiden or spouse)" when that field sorts at or
// above "A", then " (", the number with its leading blank and "), is this the right name?".
QString hitQuestion(const AlumnusRecord& record, int number);

struct WholeFileSearch {
    int chosen = 0;       // the record answered Yes, 0 when none
    bool cancelled = false;
    bool noMatch() const { return chosen == 0 && !cancelled; }
};
// Proposes, in record order, each record whose name (30) followed by its maiden name or spouse
// (20) holds text, exactly; Yes or Cancel ends the search.
WholeFileSearch searchWholeFile(const RecordFile* alumni, const QString& text,
                                const std::function<HitAnswer(const QString& question, int number)>& ask);

} // namespace qm
