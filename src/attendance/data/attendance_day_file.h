#pragma once
// The attendance day file ABSTARDY.n of school day n, in the year's folder "ABS" + year code:
// one line per entry, the student number plus 1000 in four digits, the code letter (a blank
// for none) and the explanation, trimmed. The file's existence means attendance was taken
// that day, even when it is empty. The attendance codes and their list texts live here too.
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace qm {

// The 21 attendance code letters; a letter's position (from 1) is its place in the reason list.
inline constexpr const char* kAttendanceCodeLetters = "ABDEFGIKLNOPRSTUVWXYZ";
// "A-absent" ... "Z-excused early departure", in code order.
const QStringList& attendanceCodeTexts();
// FNO of the attendance screens (the detention screens have their own): the position
// (1..21) of a code letter in either case, 0 for an empty text or a letter that is no code.
int attendanceCodePosition(const QString& code);
// The meaning of a code as the screens show it beside the code ("absent" for A); empty for
// a blank or a letter that is no code.
QString attendanceCodeMeaning(QChar code);

struct AttendanceEntry {
    static constexpr int kExplanationWidth = 30;
    QString number = QStringLiteral("1000"); // student number + 1000, four characters as read
    QChar code = u' ';
    QString explanation; // up to 30 characters

    // The student number, 0 when the number names no student (1000 or less, or no number).
    int student() const;
    // The line as written: number, code, explanation without outer blanks.
    QString line() const;
    // The reading rule every reader shares: the line up to its first comma, columns 1-4 the
    // number, 5 the code, 6-35 the explanation.
    static AttendanceEntry parse(const QString& line);
    static AttendanceEntry of(int student, QChar code, const QString& explanation = {});
    bool operator==(const AttendanceEntry&) const = default;
};

class AttendanceDayFile {
public:
    static constexpr int kMaxLines = 500;

    // DataPath + "ABS" + year code + "\ABSTARDY." + day.
    static QString fileName(const QString& dataPath, const QString& yearCode, int day);
    // The name relative to the data folder, as the error screen names it ("ABS98\ABSTARDY.7").
    static QString relativeName(const QString& yearCode, int day);
    // The class absence file of the same day, which lives beside it ("ClassAbs." + day).
    static QString classAbsenceFileName(const QString& dataPath, const QString& yearCode, int day);

    // True when the file is there: only a file (or folder) that does not exist is missing.
    static bool exists(const QString& storedPath);
    // The day's entries, at most 500 (later lines are ignored); nothing when the file (or its
    // folder) does not exist. Any other failure raises its QepError.
    static std::optional<QVector<AttendanceEntry>> read(const QString& storedPath);
    // Replaces the file whole (through a temporary file), one line per entry.
    static void write(const QString& storedPath, const QVector<AttendanceEntry>& entries);
};

} // namespace qm
