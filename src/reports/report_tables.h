#pragma once
// The look-up tables the report-card print screen prepares for its reports: grade names,
// the pass mark, the course list, the comment lists and the letter grades that earn credit.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace qm {

// COURSE.L: line n = course n, five comma-separated items. A number outside the list reads as
// an empty course without credits.
struct CourseTable {
    static constexpr int kMaxCourses = 500;
    QVector<QString> subjects, teachers, schedules;
    QVector<float> credits;
    int count = 0;

    bool has(int c) const { return c >= 1 && c <= count; }
    QString subject(int c) const { return has(c) ? subjects[c] : QString(); }
    QString teacher(int c) const { return has(c) ? teachers[c] : QString(); }
    QString schedule(int c) const { return has(c) ? schedules[c] : QString(); }
    float credit(int c) const { return has(c) ? credits[c] : 0.0f; }
};

// Reads the course list; a missing file raises 53, a line past maxCourses the subscript error
// 9. With maxCourses 0 every line is read.
CourseTable readCourseTable(const QString& storedPath, int maxCourses = CourseTable::kMaxCourses);
// Reads a comment list (COMMENTS.L, PROGCOMM.L): element k-1 is line k; at most 99 lines,
// a 100th raises the subscript error 9; a missing file raises 53.
QStringList readCommentLines(const QString& storedPath);

// The 16 grade names (9 characters each) by the school level (ID item 41, "E" elementary).
std::array<QString, 16> reportGradeNames(const QString& schoolLevel);
// A grade code read as one hexadecimal digit of either case; anything else 0.
int gradeIndex(const QString& gradeCode);
// The passing mark: ID item 56 when its value is above 0, else 65.
int passMarkOf(const QString& item56);
// The year after a two-digit year code ("98" gives "99", "99" gives "00").
QString nextYearCodeOf(const QString& yearCode);

// The letter marks that earn credit; a 3-character mark is looked up as a substring.
inline const QString kLetterGradeList = QStringLiteral("  P  p A+ A- B+ B- C+ C- D+ D-  A  B  C  D  ");

struct ReportTables {
    std::array<QString, 16> GradeNames;
    int PassMark = 65;
    CourseTable Courses;
    QStringList CommentLines; // line k at index k-1
    QString LetterGradeList = kLetterGradeList;
    std::array<int, 5> EffortConductWidths{0, 3, 3, 3, 2};
    QString SchoolCityLine;

    int CommentCount() const { return int(CommentLines.size()); }
    // Comment line k (1..99); empty outside the list.
    QString comment(int k) const { return k >= 1 && k <= CommentLines.size() ? CommentLines[k - 1] : QString(); }
    QString gradeName(const QString& gradeCode) const { return GradeNames[std::size_t(gradeIndex(gradeCode))]; }
};

} // namespace qm
