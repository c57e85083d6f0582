/*
 * Supplies what book printouts look up or print in headings: first sections by course, grade
 * names, the school-year title and the book numbers named by a student's courses. Only the section
 * table reads a file; the rest works on its arguments alone.
 */
#include "reports/report_cards/book_printouts.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"

namespace qm {

QVector<int> readFirstSectionTable(const QString& dataPath, const QString& yearCode) {
    // Element 0 is a filler so that course c sits at index c; a missing file returns just this
    // element.
    QVector<int> table(1, 0);
    qep().CurrentFileName = QStringLiteral("QEPCL.L") + yearCode;
    const QString stored = dataPath + qep().CurrentFileName;
    if (!fileExists(stored))
        return table;
    RecordFile courses(resolveFileName(stored), CourseRecord::kLength, RecordFile::Mode::ReadOnly);
    const int n = std::min(courses.count(), int(CourseRecord::kMaxCourses));
    for (int c = 1; c <= n; ++c)
        table << toInt16(numericValue(CourseRecord(courses.read(c)).field(CourseRecord::FirstSection)));
    return table;
}

std::array<QString, 16> bookGradeNames(const QString& schoolLevel) {
    std::array<QString, 16> g;
    g[0] = QStringLiteral("Staff    ");
    g[1] = QStringLiteral("Freshman ");
    g[2] = QStringLiteral("Sophomore");
    g[3] = QStringLiteral("Junior   ");
    g[4] = QStringLiteral("Senior   ");
    g[7] = QStringLiteral("Seventh  ");
    g[8] = QStringLiteral("Eighth   ");
    if (schoolLevel == u"E") {
        // The upper names must move first, Freshman from 1 to 9 and so on, because the loop below
        // overwrites 1 to 6.
        for (int i = 1; i <= 4; ++i)
            g[std::size_t(8 + i)] = g[std::size_t(i)];
        const char* const grades[] = {"First    ", "Second   ", "Third    ", "Fourth   ", "Fifth    ", "Sixth    "};
        for (int i = 1; i <= 6; ++i)
            g[std::size_t(i)] = QString::fromLatin1(grades[i - 1]);
        g[13] = QStringLiteral("K       ");
        g[14] = QStringLiteral("Pre-K   ");
        g[15] = QStringLiteral("N       ");
    }
    return g;
}

QString bookYearTitle(const QString& yearCode, const QString& title) {
    // Adding 101 instead of 1 keeps a leading zero: 98 gives 199 and '98/'99, 05 gives 106 and
    // '05/'06.
    const QString next = numberText(numericValue(yearCode) + 101);
    return u'\'' + yearCode + QStringLiteral("/'") + next.right(2) + u' ' + title;
}

QList<int> studentBookList(const QStringList& courseBooks) {
    QString list;
    for (const QString& books : courseBooks) {
        // The book text ends at its first double blank; the two appended blanks guarantee one.
        const qsizetype q = (books + QStringLiteral("  ")).indexOf(QStringLiteral("  "));
        if (q > 0 && books > QStringLiteral("!"))
            list += books.left(q) + u'/';
    }
    // Every piece is kept, however many books the courses name.
    QList<int> out;
    // "12/15/" becomes "12/15//", so two empty pieces follow the books and are converted as well.
    const QStringList pieces = (list + u'/').split(u'/');
    for (const QString& piece : pieces)
        out << toInt16(numericValue(piece));
    return out;
}

} // namespace qm
