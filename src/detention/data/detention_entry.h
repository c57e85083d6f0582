#pragma once
// The detention files of a school year: DETNEW.L holds the current entries (minutes still
// owed), DETOLD.L the old ones (served, or folded into a consolidated entry). Comma-separated
// lines; the current file may end with the closing line "end,,,,,", which reads as student 0.
#include <QChar>
#include <QList>
#include <QStringList>
#include <QVector>
#include <QString>
#include <cstdint>

namespace qm {

struct DetentionEntry {
    int16_t StudentNo = 0;        // record number in the roster; 0 = no detention on the line
    QString Offense;              // one OffenseCode letter
    int16_t Minutes = 0;          // minutes owed
    QString ExplanatoryText;
    int16_t AssignedBy = 0;       // line number in TEACHERS.L
    QString DateCommitted;        // "MM/DD/YY" as the screens write it

    // Splits at the commas and trims each field; a number field that is empty or not a
    // number reads as 0.
    static DetentionEntry fromLine(const QString& line);
    // The line with every field trimmed, as the replace-all save writes it.
    QString line() const;
};

struct OldDetentionEntry : DetentionEntry {
    int16_t MinutesFulfilled = 0;
    QString DateAttended;

    static OldDetentionEntry fromLine(const QString& line);
    QString line() const;
};

// The closing line of the current file.
inline const QString kDetentionEndLine = QStringLiteral("end,,,,,");

struct OffenseCode {
    QChar letter;
    QString name;
    int defaultMinutes = -1; // -1: none ("?")
    QString listText() const;
};
// The offense letters in the order of the entry screen's list (position 1 first).
const QList<OffenseCode>& offenseCodes();
// The 1-based list position of an offense letter (any case), 0 for an empty or unknown text.
int16_t FNO(const QString& letter);
// "M" marks an entry consolidating several others.
inline bool isConsolidation(const QString& offense) { return offense == u"M"; }

// The fields as the screens hold them: fixed-width texts, cut or blank-padded to these widths
// (student 3, offense 1, minutes 4, text 33, teacher 3, date; then minutes fulfilled and the
// date attended of an old entry).
inline constexpr int kEntryFieldWidths[8] = {3, 1, 4, 33, 3, 10, 3, 10};
inline constexpr int kEntryFields = 6;
inline constexpr int kOldEntryFields = 8;
// The old-entries editor's widths: its text field holds a consolidated entry's whole text.
inline constexpr int kOldEditorFieldWidths[8] = {3, 1, 4, 46, 3, 10, 3, 10};
// A consolidated entry's text in DETOLD.L: the 33-character text and this ending.
inline const QString kConsolidatedEnding = QStringLiteral(" Consolidated");

// A value stored into a fixed field: cut to the width or padded with blanks.
QString fitField(const QString& value, int width);
// The slot's fields, each fitted to its width (six or eight fields).
QStringList fitFields(const QStringList& fields);
QStringList fitFields(const QStringList& fields, const int* widths);
// A slot holds an entry when its fields, joined, sort above 51 blanks and "!".
bool slotInUse(const QStringList& fields);
// Fields joined by commas, each without its outer blanks (the editors' saves).
QString trimmedLine(const QStringList& fields);
// Fields joined by commas at their widths (the add-entries save's lines, 59 characters).
QString paddedLine(const QStringList& fields);
// The consolidation's old-entry line: the six fields at their widths with the ending after
// the text, minutes fulfilled 0 and the consolidation's date.
QString consolidatedOldLine(const QStringList& fields, const QString& date);

// DataPath & "DETNEW.L" / "DETOLD.L" & year code.
QString detentionFileName(const QString& dataPath, const QString& yearCode);
QString oldDetentionFileName(const QString& dataPath, const QString& yearCode);

// Every line of the file that names a student (student number not 0), in file order. A missing
// file raises QepError 53, one that stops inside a line the damaged-file error.
QList<DetentionEntry> readDetentionEntries(const QString& storedPath);
QList<OldDetentionEntry> readOldDetentionEntries(const QString& storedPath);

// The entry screen's reading of DETNEW.L: six items per slot, an item ending at a comma or a
// line end, until a slot whose student field reads "end" (that slot is not kept). A missing
// file gives nothing; a file that stops inside a line or a slot is damaged (QepError 321).
QVector<QStringList> readEntrySlots(const QString& storedPath);
// The old-entries editor's reading of DETOLD.L: eight items per entry, read the same way
// (a short line takes its missing items from the next), no line skipped. The text field keeps
// a consolidated entry's whole text. An entry cut short by the end of the file is damaged.
QVector<QStringList> readOldEntrySlots(const QString& storedPath);

} // namespace qm
