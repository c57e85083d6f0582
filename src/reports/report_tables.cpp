/*
 * Builds the look-up values the report-card reports share: the course table, comment lines, grade
 * names, pass mark and following year. Each function works from its arguments alone and returns a
 * fresh value, so the calls need no order.
 */
#include "reports/report_tables.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"

namespace qm {
namespace {
QepError subscriptError(const QString& file) { return QepError(9, file, QStringLiteral("Subscript out of range")); }
} // namespace

CourseTable readCourseTable(const QString& storedPath, int maxCourses) {
    // The items as the course list is read everywhere; the reports pad the texts themselves.
    const QVector<QStringList> items = readCommaItems(CodeListFile::readLines(storedPath), CourseLine::kFields);
    if (maxCourses > 0 && items.size() > maxCourses)
        throw subscriptError(storedPath);
    CourseTable t;
    t.count = int(items.size());
    // One element more than there are courses lets course n sit at index n; element 0 stays empty.
    t.subjects.resize(t.count + 1);
    t.teachers.resize(t.count + 1);
    t.schedules.resize(t.count + 1);
    t.credits.resize(t.count + 1);
    for (int n = 1; n <= t.count; ++n) {
        const QStringList& item = items[n - 1];
        // Direct indexing relies on readCommaItems giving every line its full set of fields.
        t.subjects[n] = item[0];
        t.teachers[n] = item[1];
        t.credits[n] = float(numericValue(item[2]));
        t.schedules[n] = item[3];
    }
    return t;
}

QStringList readCommentLines(const QString& storedPath) {
    const QStringList lines = CodeListFile::readLines(storedPath);
    if (lines.size() > 99)
        throw subscriptError(storedPath);
    return lines;
}

std::array<QString, 16> reportGradeNames(const QString& schoolLevel) {
    static const char* const high[16] = {"Staff", "Freshman", "Sophomore", "Junior", "Senior", "Fifth", "Sixth", "Seventh",
                                         "Eighth", "NO GRADE", "NO GRADE", "NO GRADE", "NO GRADE", "K", "Pre-K", "Nursery"};
    static const char* const elementary[16] = {"Staff", "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh",
                                               "Eighth", "Freshman", "Sophomore", "Junior", "Senior", "K", "Pre-K", "Nursery"};
    // Any level other than exactly "E" uses the high school names, where code 1 is Freshman
    // instead of First.
    const bool e = schoolLevel == u"E";
    std::array<QString, 16> names;
    for (int i = 0; i < 16; ++i)
        names[std::size_t(i)] = QString::fromLatin1(e ? elementary[i] : high[i]).leftJustified(9, u' ', true);
    return names;
}

int gradeIndex(const QString& gradeCode) {
    bool ok = false;
    // Just the first character counts: "d" gives 13, "12" gives 1, and an empty code fails to
    // convert and gives 0.
    const int v = gradeCode.left(1).toInt(&ok, 16);
    return ok && v >= 0 && v <= 15 ? v : 0;
}

int passMarkOf(const QString& item56) {
    const double v = numericValue(item56);
    return v > 0 ? int(toInt16(v)) : 65;
}

QString nextYearCodeOf(const QString& yearCode) {
    // The text form of year + 101 (" 199" for 98) read from its third character.
    const QString t = numberText(int(toInt16(numericValue(yearCode) + 101)));
    // Adding 101 instead of 1 keeps the leading zero: "05" becomes 106, the text " 106", and from
    // its third character "06".
    return t.mid(2, 2).leftJustified(2, u' ');
}

} // namespace qm
