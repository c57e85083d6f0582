/*
 * Reads and writes the classes missed on a school day as comma-separated entries of four items.
 * Parsing gathers items across line ends and turns each four into an entry whose fields are cut or
 * blank-filled to fixed widths; writing trims them again. The file's name comes from the day
 * file's class, so both kinds of file stay in one folder.
 */
#include "attendance/data/class_absence_file.h"
#include "attendance/data/attendance_day_file.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"

namespace qm {

namespace {
// "7" in width 3 becomes "7" and two blanks; "1234" becomes "123", losing its last digit.
QString keptIn(const QString& item, int width) { return item.left(width).leftJustified(width, u' '); }
} // namespace

int ClassAbsenceEntry::course() const { return toInt32(numericValue(CourseNo)); }
int ClassAbsenceEntry::student() const { return toInt32(numericValue(StudentNo)); }

ClassAbsenceEntry ClassAbsenceEntry::of(const QString& course, const QString& student, const QString& code,
                                        const QString& explanation) {
    ClassAbsenceEntry e;
    e.CourseNo = keptIn(course, kCourseWidth);
    e.StudentNo = keptIn(student, kStudentWidth);
    e.Code = keptIn(code, kCodeWidth);
    e.Explanation = keptIn(explanation, kExplanationWidth);
    return e;
}

QString ClassAbsenceEntry::line() const {
    QString text = Explanation.trimmed();
    if (text.contains(u',') || text.contains(u'"'))
        text = u'"' + text.replace(u'"', u'\'') + u'"';
    return CourseNo.trimmed() + u',' + StudentNo.trimmed() + u',' + Code.trimmed() + u',' + text;
}

QString ClassAbsenceFile::fileName(const QString& dataPath, const QString& yearCode, int day) {
    return AttendanceDayFile::classAbsenceFileName(dataPath, yearCode, day);
}

QString ClassAbsenceFile::relativeName(const QString& yearCode, int day) { return fileName(QString(), yearCode, day); }

QVector<ClassAbsenceEntry> ClassAbsenceFile::parse(const QStringList& lines) {
    QVector<ClassAbsenceEntry> out;
    // Declared outside the line loop so that an entry begun on one line is completed by the next.
    // A missing or extra item therefore shifts all entries after it, not just its own line.
    QStringList items;
    for (const QString& line : lines) {
        for (const QString& item : splitInputFields(line)) {
            items << item;
            if (items.size() == 4) {
                out << ClassAbsenceEntry::of(items[0], items[1], items[2], items[3]);
                items.clear();
            }
        }
    }
    return out; // what is left in items is an entry the file ends inside
}

std::optional<QVector<ClassAbsenceEntry>> ClassAbsenceFile::read(const QString& storedPath) {
    try {
        return parse(readTextLines(storedPath));
    } catch (const QepError& e) {
        // Absence is learned from the failed open, without asking beforehand, so a file that
        // vanishes in between still counts as no entries.
        if (e.number() == err::FileNotFound || e.number() == err::PathNotFound)
            return std::nullopt;
        throw;
    }
}

void ClassAbsenceFile::write(const QString& storedPath, const QVector<ClassAbsenceEntry>& entries) {
    QStringList lines;
    lines.reserve(entries.size());
    for (const ClassAbsenceEntry& e : entries)
        lines << e.line();
    writeTextLines(storedPath, lines);
}

} // namespace qm
