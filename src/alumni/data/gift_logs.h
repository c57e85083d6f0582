#pragma once
// The running logs of the alumni year's gifts, in the alumni folder: PAYMENTS.L (one line per
// payment entry) and PLEDGES.L (one per pledge). A line holds five comma-separated fields:
// the reference number, then the code, the name and the amount in double quotes, then the
// date. A pledge's amount is a number, "?" (undisclosed) or "REF" (refused).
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
    // AlumniPath & "PAYMENTS.L" (or "PLEDGES.L") & alumni year code.
    static QString fileName(Kind kind, const QString& alumniPath, const QString& yearCode);
    static QString baseName(Kind kind);

    // Every entry, in file order; a line without any text is no entry. A missing file raises
    // QepError 53.
    static QVector<GiftLogEntry> read(const QString& storedPath);
    // The line as the payment and pledge entry appends it.
    static QString lineText(const GiftLogEntry& e);
    // Appends the entries' lines, creating the file when missing.
    static void append(const QString& storedPath, const QVector<GiftLogEntry>& entries);
};

} // namespace qm
