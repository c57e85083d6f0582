#pragma once
// One school day's attendance list as the daily attendance screen keeps it, without the
// screen: up to 500 rows of student number (plus 1000), code and explanation, each with the
// number it had when the day file was read; the order of code groups and names; and the save
// that writes each student's day-string character and the day file.
#include "base/qep_error.h"
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace qm {

struct AttendanceEntry;

struct AttendanceRow {
    QString number = QStringLiteral("    "); // 4: student number + 1000; "1000" or blanks: none
    QChar code = u' ';
    QString explanation = QString(30, u' '); // 30
    QString numberAsRead;                    // the number the row had in the day file; empty otherwise

    int numberValue() const;
    // The student number, 0 when the row names none.
    int student() const;
    bool isBlank() const; // number, code and explanation all blank
};

// The sort key's parts, as bytes of the stored encoding.
// SortClassMark: the byte a code's group sorts by (none for the ordinary codes).
QByteArray SortClassMark(QChar code);
// NameFiller: three characters of code 219 and 27 blanks, the name of a row without a student.
QByteArray NameFiller();
// The whole key: mark, name (30 bytes), "/", number, code, explanation, number as read.
QByteArray attendanceSortKey(const AttendanceRow& row, const QByteArray& name30);

// A day's rows as read from its day file (at most 500), codes in capitals.
QVector<AttendanceRow> rowsOfDayFile(const QVector<AttendanceEntry>& entries);
// The highest row (from 1) whose number names a student; 1 when none does.
int lastRowWithStudent(const QVector<AttendanceRow>& rows);
// The highest row holding anything; 1 when none does.
int lastRowInUse(const QVector<AttendanceRow>& rows);

// Sorts rows 1..lastRowWithStudent by code group, then name, then the row's own fields,
// keeping equal rows in their order; rows after them stay where they are. Numbers below
// 1000 become blanks. studentName gives the first 30 bytes of student n's data record,
// studentCount the number of records.
void SortAttendanceList(QVector<AttendanceRow>& rows, int studentCount,
                        const std::function<QByteArray(int student)>& studentName);
// The same, reading the names from the student data file (SDF.L + year).
void SortAttendanceList(QVector<AttendanceRow>& rows, const QString& studentDataPath);

// The after-school hours list's order, the named variant of the sort above: by the children's
// names alone (the roster's 30 stored bytes), a row without a child keyed by 27 blanks and three
// characters of code 219, so that such rows come first.
QByteArray HoursNameFiller();
QByteArray hoursSortKey(const AttendanceRow& row, const QByteArray& name30);
void SortHoursList(QVector<AttendanceRow>& rows, int childCount, const std::function<QByteArray(int child)>& childName);
// The same, reading the names from the after-school roster (ASDF.L + year).
void SortHoursList(QVector<AttendanceRow>& rows, const QString& rosterPath);

struct DaySaveHooks {
    // A student record is locked by another machine: true tries again, false gives up.
    std::function<bool(const QepError&)> retry;
    // The day file as the screen read it (empty for a new day). Without it the file is taken
    // to be as the screen read it, and another machine's rows saved meanwhile are not kept.
    const QVector<AttendanceRow>* asRead = nullptr;
    // The calendar and the date ("MM-DD-YYYY") the day was chosen by: the save holds the day's
    // lock in the calendar and refuses when the day has another date there now.
    QString calendarPath;
    QString dayDate;
};

struct DaySaveResult {
    bool saved = false;
    QString failure; // what failed, in words for the person
    bool calendarChanged = false; // the day no longer has the date it was chosen by
    int recordsChanged = 0;
    int linesWritten = 0;
    bool othersKept = false;  // another machine had saved rows of the day meanwhile; they stay
    QStringList notApplied;   // this screen's rows that changed rows the other machine changed
};

// What the save of a day's list needs to know of its kind: daily attendance, or the
// after-school hours (whose roster's day strings lie where the student data's do).
struct DayListKind {
    // A new day's order.
    std::function<void(QVector<AttendanceRow>& rows, const QString& rosterPath)> sort;
    // A new day ends at its last row naming someone (the sort's rule), not at its last row in use.
    bool newDayEndsAtLastNamed = false;
    // The day file's rows as it holds them now; nothing when there is none. Raises QepError.
    std::function<std::optional<QVector<AttendanceRow>>(const QString& dayFilePath)> readDay;
    // A row's line in the file; a null string for a row the file does not keep.
    std::function<QString(const AttendanceRow&)> lineOf;
    std::function<AttendanceRow(const QString& line)> rowOf;
    // The file's bytes holding these lines.
    std::function<QByteArray(const QStringList& lines)> bytesOf;
    // The lines the file then holds, when the kind writes more than the rows' lines.
    std::function<int(const QStringList& lines)> linesWritten = [](const QStringList& l) { return int(l.size()); };
    int maxLines = 500;
};
const DayListKind& attendanceDayKind();

// Makes the day permanent: sorts a day not yet recorded, merges what another machine saved in
// the day file since the screen read it, then writes the day file and character `day` of each
// named student's day string (the code of the student's last row; blank for one no row names
// any more) together through one commit record, each record under its lock with only that
// character changed. A failure changes nothing.
DaySaveResult SaveDayList(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& rosterPath,
                          const QString& dayFilePath, const DayListKind& kind, const DaySaveHooks& hooks = {});
DaySaveResult SaveDayAttendance(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& studentDataPath,
                                const QString& dayFilePath, const DaySaveHooks& hooks = {});

} // namespace qm
