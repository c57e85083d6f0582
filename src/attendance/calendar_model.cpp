/*
 * Keeps the dated cells in memory and, on save, makes the files on disk follow the edits made to
 * them. insertDay() and deleteDay() change the cells at once but only log what this means for day
 * files and student records. save() replays that log in order, first as a rename plan worked out
 * on names alone, then as changes gathered in one CommitRecord with the new calendar text. Cells
 * and log have to change together, and the log is emptied only after a commit. Quarter ends are
 * held twice, as numbers for comparing and as box texts for the file.
 */
#include "attendance/calendar_model.h"
#include "afterschool/data/after_school_student.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "base/commit_record.h"
#include "base/record.h"
#include "base/safe_write.h"
#include "students/data/student_data_record.h"
#include <algorithm>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <memory>

namespace qm {

namespace {
// Shorter than the 190 cells: an edit at cells 186 to 190 moves dates only and touches no day
// string or day file.
constexpr int kDayStringLength = 185;

// Falls back from the error's own description to the standard one for its number, then to "error
// N", so a failure message never ends in an empty reason.
QString reasonOf(const QepError& e) {
    const QString d = e.description().isEmpty() ? QepError::standardDescription(e.number()) : e.description();
    return d.isEmpty() ? QStringLiteral("error %1").arg(e.number()) : d;
}

// One family of day files in the year's folder ("ABSTARDY.", "ClassAbs.", "ASPHOURS.").
struct DayFileFamily {
    QString prefix;             // as the program spells it
    QMap<int, QString> present; // day -> the file's name in the folder
};

struct PlannedRename {
    QString from; // names in the day-file folder
    QString to;
};

// The day number of a file name of the family, 0 when the name is no day file of it.
int dayNumberOf(const QString& fileName, const QString& prefix) {
    if (!fileName.startsWith(prefix, Qt::CaseInsensitive))
        return 0;
    const QString digits = fileName.mid(prefix.size());
    bool ok = false;
    const int n = digits.toInt(&ok);
    // Turning the number back into text rejects spellings toInt() would accept, such as "007" or
    // "+7". A set-aside name such as "ABSTARDY.12.DEL" fails toInt() and gives 0, so a later save
    // does not take it for day 12.
    return ok && n > 0 && QString::number(n) == digits ? n : 0;
}

// Replaces what follows the last dot and keeps the rest as the folder spells it: "abstardy.12"
// with day 13 becomes "abstardy.13".
QString renumbered(const QString& fileName, int day) {
    return fileName.left(fileName.lastIndexOf(u'.') + 1) + QString::number(day);
}

// The day string of a record of either roster, read and written through its own class.
struct DayStringRecord {
    CalendarKind kind;
    QString get(const QByteArray& raw) const {
        if (kind == CalendarKind::Attendance)
            return StudentDataRecord(raw).dayString();
        return AfterSchoolStudent(raw).dayString();
    }
    QByteArray set(const QByteArray& raw, const QString& days) const {
        if (kind == CalendarKind::Attendance) {
            StudentDataRecord r(raw);
            r.setDayString(days);
            return r.raw();
        }
        AfterSchoolStudent r(raw);
        r.setDayString(days);
        return r.raw();
    }
};
} // namespace

QChar applyDayStringEdit(QString& days, const CalendarEdit& e) {
    if (e.day < 1 || e.day > kDayStringLength)
        return {};
    // Brings the string to exactly 185 characters, padded or cut, so that every position from 1 to
    // 185 can be indexed below.
    days = days.leftJustified(kDayStringLength, u' ', true);
    // An insert at day 3 turns "ABCD..." into "AB CD...": days 1 and 2 stay, old day 3 becomes day
    // 4, and the character of day 185 falls off.
    if (e.kind == CalendarEdit::Insert) {
        const QChar dropped = days.at(kDayStringLength - 1);
        days.insert(e.day - 1, u' ');
        days.truncate(kDayStringLength);
        return dropped;
    }
    // A delete at day 3 turns "ABCD..." into "ABD...", and day 185 becomes blank.
    const QChar removed = days.at(e.day - 1);
    days.remove(e.day - 1, 1);
    days.append(u' ');
    return removed;
}

CalendarModel::CalendarModel(CalendarKind kind, QString dataPath, QString yearCode)
    : m_kind(kind), m_dataPath(std::move(dataPath)), m_year(std::move(yearCode)) {
    for (int k = 0; k < kCells; ++k)
        cells << QString();
    quarterTexts = {QStringLiteral("45"), QStringLiteral("90"), QStringLiteral("135"), QStringLiteral("180")};
}

QString CalendarModel::calendarName() const {
    return (m_kind == CalendarKind::Attendance ? QStringLiteral("DAYDATE.L") : QStringLiteral("DAYCDATE.L")) + m_year;
}

QString CalendarModel::calendarFile() const { return m_dataPath + calendarName(); }

bool CalendarModel::load() {
    // Set before the read, so that after a failed load the caller can still tell a missing
    // calendar from one that could not be read whole.
    m_exists = QFileInfo::exists(resolveFileName(calendarFile()));
    try {
        // Both reads go into locals, and an incomplete calendar is thrown into the same catch as a
        // read error, so a partly read calendar never reaches the cells.
        const auto ends = DayDateCalendar::readQuarterEnds(calendarFile());
        const DayDateCalendar cal = DayDateCalendar::read(calendarFile());
        if (!cal.complete())
            throw QepError(err::InputPastEnd, calendarFile());
        for (int k = 0; k < kCells; ++k) // an empty cell was written as "-" and the year
            cells[k] = cal.dates[k].startsWith(u'-') ? QString() : cal.dates[k].left(5);
        quarterEnds = ends;
        for (int k = 1; k <= 4; ++k)
            quarterTexts[size_t(k - 1)] = QString::number(ends[size_t(k)]);
        return true;
    } catch (const QepError&) {
        for (QString& c : cells)
            c.clear();
        quarterEnds = {0, 45, 90, 135, 180};
        quarterTexts = {QStringLiteral("45"), QStringLiteral("90"), QStringLiteral("135"), QStringLiteral("180")};
        return false;
    }
}

bool CalendarModel::checkQuarters() {
    bool allValid = true;
    quarterEnds[0] = 0;
    for (int k = 1; k <= 4; ++k) {
        // Compared as a double before the conversion, so a huge typed number is refused instead of
        // overflowing int; what reaches int(v) is a whole number from 1 to 185.
        const double v = roundHalfEven(numericValue(quarterTexts[size_t(k - 1)]));
        if (v > quarterEnds[size_t(k - 1)] && v < 186) {
            quarterEnds[size_t(k)] = int(v);
        } else {
            // The corrected value is the lower limit for the next box. Boxes 45, 40, 135, 180
            // become 45, 46, 135, 180 with a false return; a valid box keeps its text as typed.
            quarterEnds[size_t(k)] = quarterEnds[size_t(k - 1)] + 1;
            quarterTexts[size_t(k - 1)] = QString::number(quarterEnds[size_t(k)]);
            allValid = false;
        }
    }
    return allValid;
}

// Changes number and text together so that they cannot drift apart; k runs from 1 to 4, and the
// text array starts at 0.
void CalendarModel::setQuarterEnd(int k, int value) {
    quarterEnds[size_t(k)] = value;
    quarterTexts[size_t(k - 1)] = QString::number(value);
}

// Works from the numbers, not the box texts, so checkQuarters() has to take in typed changes
// first. With ends 45, 90, 135, 180, deleting day 90 gives 45, 89, 134, 179. deleteDay() does not
// call this; its caller has to.
void CalendarModel::lowerQuarterEndsFrom(int deletedDay) {
    for (int k = 1; k <= 4; ++k)
        if (quarterEnds[size_t(k)] >= deletedDay)
            setQuarterEnd(k, quarterEnds[size_t(k)] - 1);
}

bool CalendarModel::insertDay(int cell) {
    if (logFull() || cell < 0 || cell >= kCells)
        return false;
    // The log holds the day number as it stands after all earlier edits, which is why the save
    // must replay the entries in this order.
    m_log.append({CalendarEdit::Insert, cell + 1, {}});
    cells.insert(cell, QString());
    cells.removeLast();
    return true;
}

bool CalendarModel::deleteDay(int cell) {
    if (logFull() || cell < 0 || cell >= kCells)
        return false;
    // Logged before the cell goes, because the entry keeps its date for the question save() may
    // ask.
    m_log.append({CalendarEdit::Delete, cell + 1, cells[cell]});
    // Taken before the removal, since deleting cell 189 removes the last date itself and the new
    // last cell is worked out from it.
    const QString oldLast = cells.last();
    cells.removeAt(cell);
    cells.append(weekdayAfterCell(oldLast, m_year));
    return true;
}

void CalendarModel::startNewCalendar(int startSerial) {
    cells = newCalendarCells(startSerial);
    while (cells.size() < kCells)
        cells << QString();
    // From here on a save ignores the logged edits: existing day files and day strings stay as
    // they are and only the calendar is written.
    m_newCalendar = true;
    const QString folder = m_kind == CalendarKind::Attendance ? DayDateCalendar::attendanceFolder(m_dataPath, m_year)
                                                              : DayDateCalendar::afterSchoolFolder(m_dataPath, m_year);
    QDir().mkpath(resolveFileName(folder)); // a folder that is there already is fine
}

// Empty and unreadable cells are passed over without forgetting the last good date. With day 3 at
// 09-08, day 4 empty and day 5 at 09-07 the result is {5, 3}. A repeated date counts as out of
// order too.
std::pair<int, int> CalendarModel::firstDayOutOfOrder() const {
    int previousDay = 0;
    QDate previous;
    const int last = std::min(int(cells.size()), DayDateCalendar::kSchoolDays);
    for (int k = 1; k <= last; ++k) {
        const QString cell = cells[k - 1].trimmed();
        if (cell.isEmpty())
            continue;
        // Compared as full dates with a year, not as "MM-DD" text, which would put January before
        // December.
        const QDate date = QDate::fromString(schoolYearDateText(cell, m_year), QStringLiteral("MM-dd-yyyy"));
        if (!date.isValid())
            continue;
        if (previous.isValid() && date <= previous)
            return {k, previousDay};
        previous = date;
        previousDay = k;
    }
    return {0, 0};
}

// The quarter ends go in as the box texts, and save() does not check them, so checkQuarters() has
// to run beforehand for corrected values to reach the file.
QStringList CalendarModel::fileLines() const { return editorCalendarLines(quarterTexts, cells, m_year); }

CalendarSaveResult CalendarModel::save(const CalendarSaveHooks& hooks) {
    // No day is loaded or saved on any machine while the days move.
    std::unique_ptr<FileLock> calendarLock;
    // Asks again for as long as the retry hook says yes; without a hook the first lock conflict
    // ends the save. The lock lives in a variable outside both loops, so it is held through every
    // later attempt and released on return.
    for (;;) {
        try {
            calendarLock = lockWholeCalendar(calendarFile());
            break;
        } catch (const QepError& e) {
            if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e))
                continue;
            CalendarSaveResult result;
            result.failure = QStringLiteral("The calendar was not saved: %1 (%2). Nothing was changed.").arg(calendarName(), reasonOf(e));
            return result;
        }
    }
    // Each attempt starts over with a fresh folder listing, plan and result, so nothing counted in
    // an abandoned attempt is carried on. A question about set-aside files is therefore asked
    // again.
    for (;;) {
        bool lockedElsewhere = false;
        CalendarSaveResult result = saveUnderLock(hooks, lockedElsewhere);
        if (!lockedElsewhere)
            return result;
    }
}

CalendarSaveResult CalendarModel::saveUnderLock(const CalendarSaveHooks& hooks, bool& lockedElsewhere) {
    CalendarSaveResult result;
    QVector<CalendarEdit> edits;
    if (!m_newCalendar)
        for (const CalendarEdit& e : m_log)
            if (e.day >= 1 && e.day <= kDayStringLength)
                edits << e;

    const bool attendance = m_kind == CalendarKind::Attendance;
    const QString folderName = (attendance ? QStringLiteral("ABS") : QStringLiteral("ASP")) + m_year;
    const QString folderPath = resolveFileName(m_dataPath + folderName);
    auto shown = [&](const QString& name) { return folderName + u'\\' + name; };

    // 1. Plan every rename on the folder's listing and find any collision before touching it.
    QVector<PlannedRename> renames;
    if (!edits.isEmpty() && QFileInfo(folderPath).isDir()) {
        // Folders, hidden and system entries are listed as well, because anything bearing a target
        // name blocks the rename; only plain files are taken as day files below.
        const QStringList entries = QDir(folderPath).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        QSet<QString> occupied; // every name in the folder, in capitals
        for (const QString& e : entries)
            occupied.insert(e.toUpper());
        QVector<DayFileFamily> families;
        if (attendance)
            families = {{QStringLiteral("ABSTARDY."), {}}, {QStringLiteral("ClassAbs."), {}}};
        else
            families = {{QStringLiteral("ASPHOURS."), {}}};
        for (DayFileFamily& f : families)
            for (const QString& e : entries)
                if (const int n = dayNumberOf(e, f.prefix); n > 0 && QFileInfo(QDir(folderPath).filePath(e)).isFile())
                    f.present.insert(n, e);

        // Plans one rename and updates occupied, present and renames together, so that later edits
        // see the folder as it would then be. One file may appear several times: two inserts at
        // day 5 take day 7 to 8, then 8 to 9, and the renames must run in that order.
        auto move = [&](DayFileFamily& f, int from, int to) -> bool {
            const QString source = f.present.value(from);
            const QString target = renumbered(source, to);
            if (occupied.contains(target.toUpper())) {
                result.failure = QStringLiteral("The calendar was not saved: %1 is already there, and the file of day %2 "
                                                "would have to take its name. Nothing was changed.")
                                     .arg(shown(target))
                                     .arg(from);
                return false;
            }
            occupied.remove(source.toUpper());
            occupied.insert(target.toUpper());
            f.present.remove(from);
            f.present.insert(to, target);
            renames.append({source, target});
            return true;
        };

        for (const CalendarEdit& e : edits) {
            // Goes from the highest day down, so each file moves onto a number just vacated: 12 to
            // 13 before 11 to 12. Upwards, 11 would collide with 12.
            if (e.kind == CalendarEdit::Insert) {
                for (DayFileFamily& f : families)
                    for (int n = kDayStringLength; n >= e.day; --n)
                        if (f.present.contains(n) && !move(f, n, n + 1))
                            return result;
                continue;
            }
            // The deleted day's own files stand in the way of the next day's: set aside only
            // with the person's consent, never overwritten.
            QStringList own, aside;
            for (DayFileFamily& f : families) {
                if (!f.present.contains(e.day))
                    continue;
                const QString name = f.present.value(e.day);
                // The first free name is used: ".DEL", then ".DEL2", ".DEL3" and so on, so files
                // set aside by earlier saves are kept.
                QString asideName = name + QStringLiteral(".DEL");
                for (int i = 2; occupied.contains(asideName.toUpper()); ++i)
                    asideName = name + QStringLiteral(".DEL") + QString::number(i);
                own << shown(name);
                aside << shown(asideName);
                occupied.remove(name.toUpper());
                occupied.insert(asideName.toUpper());
                f.present.remove(e.day);
                renames.append({name, asideName});
            }
            // A missing hook counts as a refusal. Returning here leaves the disk untouched, since
            // so far only the plan in memory has changed.
            if (!own.isEmpty()
                && !(hooks.setAsideDeletedDay && hooks.setAsideDeletedDay(e.day, e.monthDay, own, aside))) {
                result.cancelled = true;
                return result;
            }
            // Goes upwards, the reverse of an insert: with day 10 set aside, 11 moves to 10, which
            // frees 11 for 12.
            for (DayFileFamily& f : families)
                for (int n = e.day + 1; n <= kDayStringLength; ++n)
                    if (f.present.contains(n) && !move(f, n, n - 1))
                        return result;
        }
    }

    // 2. The roster whose day strings move; a missing one has none.
    const QString rosterName = (attendance ? StudentDataRecord::fileName(QString(), m_year)
                                           : AfterSchoolStudent::fileName(QString(), m_year));
    const QString rosterPath = resolveFileName(m_dataPath + rosterName);
    const FieldDef dayField = attendance ? StudentDataRecord::layout().field(StudentDataRecord::DayString)
                                         : AfterSchoolStudent::layout().field(AfterSchoolStudent::DayString);
    const DayStringRecord dayStrings{m_kind};
    std::unique_ptr<RecordFile> roster;
    // Names the file being worked on, for the failure message in the catch below.
    QString step = rosterName;
    try {
        if (!edits.isEmpty() && QFileInfo::exists(rosterPath))
            roster = std::make_unique<RecordFile>(rosterPath, StudentDataRecord::kLength, RecordFile::Mode::ReadWriteExisting);

        // 3. One set: the day files moved, every day string shifted in place (its field alone,
        // each record under its lock), the calendar replaced; all of it or none.
        CommitRecord set(m_dataPath);
        const QDir dir(folderPath);
        for (const PlannedRename& r : renames) {
            step = shown(r.from);
            set.moveFile(dir.filePath(r.from), dir.filePath(r.to));
        }
        if (roster) {
            step = rosterName;
            const int count = roster->count();
            for (int n = 1; n <= count; ++n) {
                const QByteArray rec = roster->read(n);
                QString days = dayStrings.get(rec);
                const QString before = days;
                // All edits are applied before comparing, so a record is written only for their
                // net effect. A string of blanks stays the same and is skipped, as is one where an
                // insert and a delete at the same day cancel out and day 185 was blank.
                for (const CalendarEdit& e : edits)
                    applyDayStringEdit(days, e);
                if (days == before)
                    continue;
                // The record is rebuilt whole through its class, then cut down to the day-string
                // field, so the write covers no other field.
                set.writeBytes(*roster, n, dayField.offset, dayStrings.set(rec, days).mid(dayField.offset, dayField.width));
                ++result.recordsChanged;
            }
        }
        step = calendarName();
        set.writeFile(resolveFileName(calendarFile()), storedTextBytes(fileLines()));
        set.commit();
    } catch (const QepError& e) {
        if (e.number() == err::FileInUse && hooks.retry && hooks.retry(e)) {
            lockedElsewhere = true;
            return result;
        }
        // Starts from a fresh result, because recordsChanged may already have counted records
        // whose changes were not committed.
        result = CalendarSaveResult();
        result.failure = e.number() == err::FileInUse
            ? QStringLiteral("The calendar was not saved: %1. Nothing was changed.").arg(reasonOf(e))
            : QStringLiteral("The calendar was not saved: %1 could not be changed (%2). Nothing was changed.").arg(step, reasonOf(e));
        return result;
    }
    result.filesRenamed = int(renames.size());
    result.saved = true;
    // Cleared only on success: a failed or cancelled save keeps the edits for the next try, while
    // edits left here after a commit would shift files and day strings a second time.
    m_log.clear();
    return result;
}

} // namespace qm
