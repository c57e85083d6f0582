#pragma once
// The detention files of a school year: DETNEW.L holds the current entries (minutes still
// owed), DETOLD.L the old ones (served, or folded into a consolidated entry). Comma-separated
// lines; the current file may end with the closing line "end,,,,,", which reads as student 0.
#include <QChar>
#include <QList>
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

// DataPath & "DETNEW.L" / "DETOLD.L" & year code.
QString detentionFileName(const QString& dataPath, const QString& yearCode);
QString oldDetentionFileName(const QString& dataPath, const QString& yearCode);

// Every line of the file that names a student (student number not 0), in file order. A missing
// file raises QepError 53.
QList<DetentionEntry> readDetentionEntries(const QString& storedPath);
QList<OldDetentionEntry> readOldDetentionEntries(const QString& storedPath);

} // namespace qm
