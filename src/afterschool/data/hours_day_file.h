#pragma once
// The hours file of one after-school program day, ASP + year code + "\ASPHOURS." + day: one
// line per entry, the child's key (child number + 1000, four digits), "|", the hours character
// and the comment, trimmed. The hours entry screen writes it; the day strings of the roster
// follow it; pack and sort renumbers its keys.
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace qm {

struct HoursEntry {
    static constexpr int kExplanationWidth = 30;
    QString key = QStringLiteral("1000"); // columns 1-4 as read ("1000" or blanks: an empty row)
    QChar hoursChar;                       // column 6; null for a line that ends before it
    QString explanation;                   // columns 7-36

    // The child a key names: its value less 1000 when the key is a number above 1000, else 0.
    static int childOfKey(const QString& key);
    int child() const { return childOfKey(key); }
    // The line as written: the key, "|", the hours character without blanks, the comment trimmed.
    QString line() const;
    static HoursEntry of(int child, QChar hoursChar, const QString& explanation = {});
    bool operator==(const HoursEntry&) const = default;
};

// A line the list cannot hold: one that does not have the entry's shape (a key of four digits
// or blanks, then "|"; at most 36 characters, no control characters), or one past the 500th.
// It is kept as it was read and written back after the entries, so no save loses it.
struct HoursKeptLine {
    int lineNumber = 0; // from 1
    QString text;
};

struct HoursDay {
    QVector<HoursEntry> entries; // the first 500 lines of entry shape, in file order
    QVector<HoursKeptLine> kept;
};

class HoursDayFile {
public:
    static constexpr int kMaxLines = 500;

    // DataPath + "ASP" + year code + "\ASPHOURS." + day.
    static QString fileName(const QString& dataPath, const QString& yearCode, int day);
    // The name relative to the data folder, as the error screen names it ("ASP98\ASPHOURS.7").
    static QString relativeName(const QString& yearCode, int day);

    // Whether a line has the shape of an entry.
    static bool isEntryLine(const QString& line);
    static HoursEntry parse(const QString& line);
    // Splits a file's lines into entries and kept lines.
    static HoursDay ofLines(const QStringList& lines);
    // The day as read; nothing when the file (or its folder) does not exist: the day is new.
    // Any other failure raises its QepError.
    static std::optional<HoursDay> read(const QString& storedPath);
    // The file's bytes: one line per entry, then the kept lines, each ended by CR LF.
    static QByteArray bytesOf(const QVector<HoursEntry>& entries, const QVector<HoursKeptLine>& kept = {});
    // "Line 7 of ASP98\ASPHOURS.12 ..." for each kept line; empty when none.
    static QString keptLinesMessage(const QString& relativeName, const QVector<HoursKeptLine>& kept);
};

} // namespace qm
