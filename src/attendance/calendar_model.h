#pragma once
// The calendar editor's work without its widgets: the 190 date cells and four quarter ends,
// the log of inserted and deleted days, a new calendar, and the save that carries every
// recorded day (day files and each student's day string) along with its date.
#include "base/qep_error.h"
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <utility>
#include <functional>

namespace qm {

enum class CalendarKind {
    Attendance, // DAYDATE.L, the ABS folder's ABSTARDY and ClassAbs files, SDF.L
    AfterSchool // DAYCDATE.L, the ASP folder's ASPHOURS files, ASDF.L
};

struct CalendarEdit {
    enum Kind { Insert, Delete };
    Kind kind = Insert;
    int day = 0;      // the school day of the cell it was made at, 1..190
    QString monthDay; // a deleted day's date as the cell held it
};

// What the save asks of the person saving.
struct CalendarSaveHooks {
    // A deleted day has recorded files: set them aside under the names given (nothing else
    // would let the later days' files move onto its number)? False cancels the save.
    std::function<bool(int day, const QString& monthDay, const QStringList& files, const QStringList& asideNames)>
        setAsideDeletedDay;
    // A student record is locked by another machine: true tries it again, false gives up.
    std::function<bool(const QepError&)> retry;
};

struct CalendarSaveResult {
    bool saved = false;
    bool cancelled = false; // the person declined a question; nothing was changed
    QString failure;        // what failed, in words for the person; nothing was changed
    int filesRenamed = 0;
    int recordsChanged = 0;
};

class CalendarModel {
public:
    static constexpr int kCells = 190;
    static constexpr int kMaxEdits = 50;

    CalendarModel(CalendarKind kind, QString dataPath, QString yearCode);

    CalendarKind kind() const { return m_kind; }
    const QString& yearCode() const { return m_year; }
    // The calendar's file name under the data folder ("DAYDATE.L98"), and its full name.
    QString calendarName() const;
    QString calendarFile() const;

    // Reads the calendar: true when all of it was there. Otherwise the cells are left empty
    // and the quarter ends take 45, 90, 135, 180; calendarExists() says whether the file was
    // there at all.
    bool load();
    bool calendarExists() const { return m_exists; }

    QStringList cells;                   // "MM-DD", or empty; index k - 1 is school day k
    std::array<QString, 4> quarterTexts; // the quarter-end boxes as they stand
    // q0..q4: q0 is 0, then each box's number (kept by checkQuarters()).
    std::array<int, 5> quarterEnds{0, 45, 90, 135, 180};

    // Checks the four boxes in order: box k is valid when its number is above q(k-1) and
    // below 186; an invalid one becomes q(k-1) + 1. False when a box had to be corrected.
    bool checkQuarters();
    void setQuarterEnd(int k, int value);
    // Lowers by one every quarter end at or after a deleted day, so that no quarter loses a
    // day it still has.
    void lowerQuarterEndsFrom(int deletedDay);

    const QVector<CalendarEdit>& editLog() const { return m_log; }
    bool logFull() const { return m_log.size() >= kMaxEdits; }
    // An empty day before the cell: later dates move one cell on, the 190th is dropped.
    // False (and nothing done) when the log is full.
    bool insertDay(int cell);
    // The cell's day goes: later dates move one cell back, and the last cell gets the
    // weekday after the date it held. False when the log is full.
    bool deleteDay(int cell);

    // A new calendar: 190 weekdays from the start day. Save then renames nothing.
    void startNewCalendar(int startSerial);
    bool newCalendarStarted() const { return m_newCalendar; }
    void setNewCalendarStarted(bool on) { m_newCalendar = on; }

    // The first school day (from 1) whose date is not after the day with a date above it, and
    // that day; {0, 0} when the days go in date order. Only the days the lookups read count
    // (1 to 185): the editor can show each of them, the cells past them never.
    std::pair<int, int> firstDayOutOfOrder() const;

    // The calendar's file as Save writes it.
    QStringList fileLines() const;

    // Moves the day files, shifts the day strings by the logged edits and writes the calendar,
    // all through one commit record and under the calendar's whole lock: every change is made
    // or none is. A collision of day-file names is found before anything is changed.
    CalendarSaveResult save(const CalendarSaveHooks& hooks = {});

private:
    CalendarSaveResult saveUnderLock(const CalendarSaveHooks& hooks, bool& lockedElsewhere);
    CalendarKind m_kind;
    QString m_dataPath;
    QString m_year;
    bool m_exists = false;
    bool m_newCalendar = false;
    QVector<CalendarEdit> m_log;
};

// The day-string change of one edit at position s (1..185): an insert puts a blank at s and
// drops the last character; a delete removes s and ends the string with a blank. Edits past
// 185 change nothing. Returns the character dropped or removed.
QChar applyDayStringEdit(QString& days, const CalendarEdit& e);

} // namespace qm
