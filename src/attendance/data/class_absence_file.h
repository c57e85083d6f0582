#pragma once
// The class absence file ClassAbs.n of school day n, beside the day files in "ABS" + year code:
// the classes a student missed, came late to or left early that day. Each entry is four
// comma-separated items (course, student, code, explanation) read item by item whatever the
// lines, so an entry may run over two lines; an entry the file ends inside is dropped. No
// screen writes these files; write() gives the canonical form, one entry a line.
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace qm {

struct ClassAbsenceEntry {
    static constexpr int kCourseWidth = 3;
    static constexpr int kStudentWidth = 3;
    static constexpr int kCodeWidth = 1;
    static constexpr int kExplanationWidth = 30;

    // Each item as every reader keeps it: left-aligned in its width, cut or blank-filled.
    QString CourseNo = QString(kCourseWidth, u' ');
    QString StudentNo = QString(kStudentWidth, u' ');
    QString Code = QString(kCodeWidth, u' ');
    QString Explanation = QString(kExplanationWidth, u' ');

    // The numbers by their numeric value (blanks and leading zeros do not matter).
    int course() const;
    int student() const;
    QChar code() const { return Code.at(0); }

    static ClassAbsenceEntry of(const QString& course, const QString& student, const QString& code,
                                const QString& explanation = {});
    // The canonical line: items trimmed and joined by commas, an explanation holding a comma
    // or a quote in double quotes (a quote inside becomes an apostrophe, as no reader could
    // take it back).
    QString line() const;
    bool operator==(const ClassAbsenceEntry&) const = default;
};

// ClassAttendanceCode: "1".."6" excused and unexcused absence, tardiness and early departure;
// the counted ones (2, 4, 6) are the unexcused.
namespace ClassAttendanceCode {
inline constexpr char16_t UnexcusedAbsence = u'2';
inline constexpr char16_t UnexcusedTardy = u'4';
inline constexpr char16_t UnexcusedDeparture = u'6';
} // namespace ClassAttendanceCode

class ClassAbsenceFile {
public:
    // DataPath + "ABS" + year code + "\ClassAbs." + day.
    static QString fileName(const QString& dataPath, const QString& yearCode, int day);
    // Without the data folder, as the error screen names it.
    static QString relativeName(const QString& yearCode, int day);

    // The entries of the stored lines, in file order.
    static QVector<ClassAbsenceEntry> parse(const QStringList& lines);
    // The day's entries; nothing when the file or its folder does not exist. Any other failure
    // raises its QepError.
    static std::optional<QVector<ClassAbsenceEntry>> read(const QString& storedPath);
    // Replaces the file whole, one entry a line.
    static void write(const QString& storedPath, const QVector<ClassAbsenceEntry>& entries);
};

} // namespace qm
