#pragma once
// The running logs of the alumni year's gifts, in the alumni folder: "payments.l" (one line per
// payment entry) and "pledges.l" (one per pledge), and the pledge counters "ALPLAMts.l". A log
// line holds five comma-separated fields: the reference number, then the code, the name and
// the amount in double quotes, then the date (MM/DD/YY). A pledge's amount is a number, "?"
// (undisclosed) or "REF" (refused). Several machines append to one log: each line goes whole
// under the log's lock.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

struct GiftLogEntry {
    int reference = 0;
    QString code, name, amount, date;
};

class GiftLog {
public:
    enum Kind { Payments, Pledges };
    // AlumniPath & "payments.l" (or "pledges.l") & alumni year code.
    static QString fileName(Kind kind, const QString& alumniPath, const QString& yearCode);
    static QString baseName(Kind kind);
    // The one date form of the logs.
    static QString dateText(const QDate& day);

    // Every entry, in file order; a line without any text is no entry. A missing file raises
    // QepError 53.
    static QVector<GiftLogEntry> read(const QString& storedPath);
    // A line read back as its five fields.
    static GiftLogEntry parseLine(const QString& line);
    // The line as the payment and pledge entry appends it.
    static QString lineText(const GiftLogEntry& e);
    // Appends the entries' lines whole under the log's lock, creating the file when missing.
    static void append(const QString& storedPath, const QVector<GiftLogEntry>& entries);
    // The log's bytes as they stand with the entries' lines after them, for a save that writes
    // the log whole with other files.
    static QByteArray withEntries(const QString& storedPath, const QVector<GiftLogEntry>& entries);
    // "Create New Log": the log emptied (rewritten whole), under the lock a gift's save holds.
    // A log another machine is saving into stays busy past a moment: QepError 70, "in use".
    static void startNew(const QString& storedPath);
};

// The pledge frame's four counters as last written: entries, undisclosed, refusals and total,
// each the caption of its counter exactly as shown.
struct PledgeTotals {
    QString entries, undisclosed, refusals, total;

    // AlumniPath & "ALPLAMts.l" & alumni year code.
    static QString fileName(const QString& alumniPath, const QString& yearCode);
    // The four fields, each without surrounding blanks; false (totals untouched) when the file
    // is missing or its line holds fewer than four fields.
    static bool read(const QString& storedPath, PledgeTotals& totals);
    QString lineText() const;
    // Rewrites the file whole.
    void write(const QString& storedPath) const;
    // Writes a screen's counters so that machines counting at once add up: under the file's
    // lock, a counter the file still holds as `since` (the totals the screen last read or wrote)
    // is written as the screen shows it, and one another machine moved gets what the screen
    // counted since then added; with replace (after "reset" or "Create New Log") the screen's
    // counters replace the file's. Gives the totals written.
    static PledgeTotals writeAdding(const QString& storedPath, const PledgeTotals& since, const PledgeTotals& shown, bool replace);
};

// The gift frames' counters, each kept as the caption of its label: a number written with its
// leading blank (" 3", " 37.5", "-25"); an empty caption counts as 0.
namespace gift_counters {
QString countOn(const QString& caption, int add);
// Summed in cents.
QString sumOn(const QString& caption, const QString& amount);
// What an amount counts: 1 above zero, 0 for zero (or no number), -1 below.
int signOf(const QString& amount);
} // namespace gift_counters

// How a typed pledge counts: "?" or "U" undisclosed, "R" refused (either case, blanks around
// ignored), anything else an amount.
enum class PledgeKind { Undisclosed, Refused, Amount };
PledgeKind pledgeKindOf(const QString& typed);
// What the record's pledge becomes: "?", "REF" or the amount as typed.
QString pledgeTextOf(const QString& typed);
// A pledge above this many dollars is confirmed before it is entered (not under Full Edit).
constexpr int kLargePledge = 100;
bool isLargePledge(const QString& typed);

} // namespace qm
