#pragma once
// One school day's attendance list as the daily attendance screen keeps it, without the
// screen: up to 500 rows of student number (plus 1000), code and explanation, each with the
// number it had when the day file was read; the order of code groups and names; and the save
// that writes each student's day-string character and the day file.
#include "base/qep_error.h"
#include <QByteArray>
#include <QChar>
#include <QString>
#include <QVector>
#include <functional>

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
};

struct DaySaveResult {
    bool saved = false;
    QString failure; // what failed, in words for the person
    int recordsChanged = 0;
    int linesWritten = 0;
};

// What the save of a day's list needs to know of its kind: daily attendance, or the
// after-school hours (whose roster's day strings lie where the student data's do).
struct DayListKind {
    // A new day's order.
    std::function<void(QVector<AttendanceRow>& rows, const QString& rosterPath)> sort;
    // A new day ends at its last row naming someone (the sort's rule), not at its last row in use.
    bool newDayEndsAtLastNamed = false;
    // Writes the day file of rows 1..last whole; gives the lines written. Raises QepError.
    std::function<int(const QVector<AttendanceRow>& rows, int last, const QString& dayFilePath)> writeDay;
};
const DayListKind& attendanceDayKind();

// Makes the day permanent: sorts a day not yet recorded, sets (and, for people taken off the
// list, blanks) character `day` of each day string, each record under its lock with only that
// character changed, then replaces the day file whole. A failure puts the characters already
// set back and leaves the day file as it was.
DaySaveResult SaveDayList(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& rosterPath,
                          const QString& dayFilePath, const DayListKind& kind, const DaySaveHooks& hooks = {});
DaySaveResult SaveDayAttendance(QVector<AttendanceRow>& rows, int day, bool newDay, const QString& studentDataPath,
                                const QString& dayFilePath, const DaySaveHooks& hooks = {});

} // namespace qm
