#pragma once
// The three printouts of the book and problem print screen, as widget-free bodies: schedules
// with lockers and book requests (BKPS), the district book summary (BKPT) and the list of
// incompletes and problems (SLLP). Each opens the files it reads itself, never creating one.
#include "output/print_range.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <functional>

namespace qm {

struct BookRequestsRun {
    int studentFileKind = 1;   // 1 STUDENT.L, 2 SCHEDULE.L
    PrintRange range;
    bool skipInactive = false;
    bool full = true;          // "Full", else "Quick"
    bool graphic = false;      // "Graphic format" (schedule file and Full only)
    bool schedules = true;
    bool lockers = false;
    bool books = false;
    bool specifyDistrict = false;
    int district = 0;          // the entry chosen in the district list
    QStringList districtNames; // line k of DISTRICT.L at k - 1, trimmed
    std::array<QString, 16> gradeNames;
    std::function<void(int)> showProgress;
};
void PrintSchedulesAndBookRequests(const BookRequestsRun& run);

struct DistrictSummaryRun {
    int studentFileKind = 1;
    PrintRange range;          // district numbers
    bool composite = false;
    QList<int> compositeDistricts;
    bool skipInactive = false;
    bool sortByPublisher = false;
    QStringList districtNames; // line k of DISTRICT.L at k - 1, trimmed
    std::function<void(int)> showProgress;
};
void DistrictBookSummary(const DistrictSummaryRun& run);

struct ProblemsListRun {
    bool problems = true;       // "Problems", else "Incompletes"
    QVector<int> firstSections; // index = course number (0 unused)
};
void ListIncompletesAndProblems(const ProblemsListRun& run);

// The first sections of the scheduling year's courses, index = course number, at most 200; a
// missing course list gives none.
QVector<int> readFirstSectionTable(const QString& dataPath, const QString& yearCode);

// The book screen's grade names by grade code 0..15, by the school level (ID item 41).
std::array<QString, 16> bookGradeNames(const QString& schoolLevel);

// "'98/'99" and the title after it.
QString bookYearTitle(const QString& yearCode, const QString& title);

// The book numbers of a student's courses: each course's "#/#/#" text up to its first double
// blank, in course order; empty and non-numeric pieces give 0.
QList<int> studentBookList(const QStringList& courseBooks);

} // namespace qm
