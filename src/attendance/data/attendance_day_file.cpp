/*
 * Converts a school day's attendance between stored text lines and entries, and maps code letters
 * to their list texts and meanings. Reading first asks whether the file is there, then checks each
 * line it uses before cutting it into fixed columns; writing joins the columns again and replaces
 * the file. The path functions only build names and touch no file.
 */
#include "attendance/data/attendance_day_file.h"
#include <algorithm>
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include <QFileInfo>

namespace qm {

const QStringList& attendanceCodeTexts() {
    // The order must match kAttendanceCodeLetters, since a letter's position there picks the text
    // here. Each text needs its letter and hyphen in front, because the meaning is cut from the
    // third character on.
    static const QStringList texts = {
        QStringLiteral("A-absent"),
        QStringLiteral("B-begin"),
        QStringLiteral("D-deleted code"),
        QStringLiteral("E-education"),
        QStringLiteral("F-family"),
        QStringLiteral("G-excused tardy"),
        QStringLiteral("I-unexcused absence (illegal)"),
        QStringLiteral("K-unexcused mid-day"),
        QStringLiteral("L-excused absence (legal)"),
        QStringLiteral("N-transferred"),
        QStringLiteral("O-drop-out"),
        QStringLiteral("P-expelled"),
        QStringLiteral("R-truant"),
        QStringLiteral("S-sick"),
        QStringLiteral("T-unexcused tardy"),
        QStringLiteral("U-suspended-out of school"),
        QStringLiteral("V-suspended-in school"),
        QStringLiteral("W-weather"),
        QStringLiteral("X-excused mid-day"),
        QStringLiteral("Y-unexcused early departure"),
        QStringLiteral("Z-excused early departure"),
    };
    return texts;
}

int attendanceCodePosition(const QString& code) {
    // An empty search text would be found at index 0 and pass for code A, so it is answered first.
    if (code.isEmpty())
        return 0;
    return int(QLatin1String(kAttendanceCodeLetters).indexOf(code.toUpper())) + 1;
}

QString attendanceCodeMeaning(QChar code) {
    const int k = code == u' ' ? 0 : attendanceCodePosition(QString(code));
    // For "g" the position is 6, the text "G-excused tardy" and the result "excused tardy".
    return k ? attendanceCodeTexts().at(k - 1).mid(2) : QString();
}

int AttendanceEntry::student() const {
    const int v = toInt32(numericValue(number));
    // "1042" gives 42, while "1000", the default of a new entry, gives 0.
    return v > 1000 ? v - 1000 : 0;
}

QString AttendanceEntry::line() const {
    // A null code is written as a blank so that the explanation still starts in column 6.
    return number + (code.isNull() ? QChar(u' ') : code) + explanation.trimmed();
}

AttendanceEntry AttendanceEntry::parse(const QString& line) {
    // A line is one comma-delimited item: leading blanks skipped, a comma ends it.
    const QString item = splitInputFields(line).value(0).left(35).leftJustified(35, u' ');
    AttendanceEntry e;
    e.number = item.left(4);
    // The padding to 35 characters makes this index valid even for an empty line. It also leaves
    // the explanation blank-filled to 30, so a parsed entry can differ under == from one made by
    // of() with the same words.
    e.code = item.at(4);
    e.explanation = item.mid(5, kExplanationWidth);
    return e;
}

AttendanceEntry AttendanceEntry::of(int student, QChar code, const QString& explanation) {
    AttendanceEntry e;
    e.number = QString::number(student + 1000);
    e.code = code;
    e.explanation = explanation.left(kExplanationWidth);
    return e;
}

QString AttendanceDayFile::fileName(const QString& dataPath, const QString& yearCode, int day) {
    return dataPath + relativeName(yearCode, day);
}

QString AttendanceDayFile::relativeName(const QString& yearCode, int day) {
    return QStringLiteral("ABS") + yearCode + QStringLiteral("\\ABSTARDY.") + QString::number(day);
}

QString AttendanceDayFile::classAbsenceFileName(const QString& dataPath, const QString& yearCode, int day) {
    return dataPath + QStringLiteral("ABS") + yearCode + QStringLiteral("\\ClassAbs.") + QString::number(day);
}

bool AttendanceDayFile::exists(const QString& storedPath) {
    return QFileInfo::exists(resolveFileName(storedPath));
}

std::optional<QVector<AttendanceEntry>> AttendanceDayFile::read(const QString& storedPath) {
    if (!exists(storedPath))
        return std::nullopt;
    QStringList lines;
    try {
        lines = readWholeTextLines(storedPath);
    } catch (const QepError& e) {
        // It is there, so whatever kept it from being read is no "file not found".
        if (e.number() != err::FileNotFound)
            throw;
        throw QepError(err::PathFileAccess, storedPath);
    }
    QVector<AttendanceEntry> out;
    for (int i = 0; i < lines.size() && i < kMaxLines; ++i) {
        // Every line the program writes starts with the student number plus 1000.
        const QString& l = lines[i];
        // The test looks at the raw line, so a leading blank that parse would skip is refused
        // here. An empty line passes and still yields an entry.
        if (!l.isEmpty() && (l.size() < 4 || !std::all_of(l.begin(), l.begin() + 4, [](QChar c) { return c.isDigit(); })))
            throw damagedFile(storedPath, QStringLiteral("has a line %1 that names no student").arg(i + 1));
        out << AttendanceEntry::parse(l);
    }
    return out;
}

void AttendanceDayFile::write(const QString& storedPath, const QVector<AttendanceEntry>& entries) {
    QStringList lines;
    lines.reserve(entries.size());
    for (const AttendanceEntry& e : entries)
        lines << e.line();
    // No limit is applied here, but read returns just the first 500 lines, so a longer list would
    // not come back whole.
    writeTextLines(storedPath, lines);
}

} // namespace qm
