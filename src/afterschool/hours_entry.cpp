/*
 * Fits the shared day list screen to after-school hours. A day's file is read into the rows that
 * screen works on, and FNU and FNV swap the hours in a cell for the single character stored. The
 * periods per hour must be known before the base class loads, because the cell limits and both
 * conversions depend on them. Lines of the file that are not entries are put aside when a day is
 * read and handed to the save, which writes them back.
 */
#include "afterschool/hours_entry.h"
#include "afterschool/data/after_school_student.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "shell/checked_entry.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "shell/paged_grid.h"
#include <QLineEdit>
#include <algorithm>

namespace qm {

namespace {
FRMATEA::DayListConfig hoursConfig() {
    FRMATEA::DayListConfig c;
    c.code = QStringLiteral("ASEA");
    c.editorCode = QStringLiteral("ASEC");
    c.caption = QStringLiteral("QEP - After School Attendance '");
    c.dateCaption = QStringLiteral("After School Attendance - Date '");
    c.headings = {QStringLiteral(" Student #"), QStringLiteral("  Hours"), QStringLiteral(" Note")};
    c.locks = {QStringLiteral("Student Number"), QStringLiteral(" Hours"), QStringLiteral(" Comment")};
    c.secondWidth = 6; // "10.125": the hours whole
    c.reasons = false;
    c.calendarOption = QStringLiteral("Add the day with Enter/Edit Calendar on the After School Program panel,");
    return c;
}

QVector<AttendanceRow> hoursRowsOf(const QVector<HoursEntry>& entries) {
    QVector<AttendanceRow> rows;
    for (const HoursEntry& e : entries) {
        AttendanceRow r;
        r.number = e.key;
        // A line that ends before its hours character gets a blank here, which shows as an empty
        // cell and not as zero hours.
        r.code = e.hoursChar.isNull() ? QChar(u' ') : e.hoursChar;
        // Pads the comment to exactly 30 characters, cutting a longer one; the padding is trimmed
        // off again when the line is written.
        r.explanation = e.explanation.leftJustified(HoursEntry::kExplanationWidth, u' ', true);
        r.numberAsRead = e.key;
        rows << r;
    }
    return rows;
}

// The most hours of one day: what one character holds (code 255), and never past the day's 24.
double mostHours(int periodsPerHour) { return std::min(24.0, (255.0 - 35.0) / periodsPerHour); }
} // namespace

// Bundles what the shared save needs to know about an hours file: how to read, sort, and turn rows
// into lines and bytes. The lines put aside are passed in because the rows have no place for them.
DayListKind hoursDayKind(const QVector<HoursKeptLine>& kept) {
    DayListKind kind;
    kind.sort = [](QVector<AttendanceRow>& list, const QString& roster) { SortHoursList(list, roster); };
    kind.newDayEndsAtLastNamed = true;
    kind.readDay = [](const QString& path) -> std::optional<QVector<AttendanceRow>> {
        const auto day = HoursDayFile::read(path);
        if (!day)
            return std::nullopt;
        return hoursRowsOf(day->entries);
    };
    kind.lineOf = [](const AttendanceRow& r) {
        // The number is cut or padded to four characters so that the bar always falls in column 5,
        // where isEntryLine looks for it.
        return HoursEntry{r.number.left(4).leftJustified(4, u' '), r.code, r.explanation}.line();
    };
    kind.rowOf = [](const QString& line) { return hoursRowsOf({HoursDayFile::parse(line)}).value(0); };
    // The kept lines are captured by value, so this function still has them after the caller's
    // list is cleared for another day.
    kind.bytesOf = [kept](const QStringList& lines) {
        QVector<HoursEntry> entries;
        for (const QString& l : lines)
            entries << HoursDayFile::parse(l);
        return HoursDayFile::bytesOf(entries, kept);
    };
    // The kept lines count as written, since bytesOf adds them: 40 entries and 2 kept lines make
    // 42.
    kind.linesWritten = [n = int(kept.size())](const QStringList& lines) { return int(lines.size()) + n; };
    kind.maxLines = HoursDayFile::kMaxLines;
    return kind;
}

FRMASEA::FRMASEA(QWidget* parent) : FRMATEA(hoursConfig(), QStringLiteral("FRMASEA"), parent) {
    grid()->keepsShownFields = true;
}

void FRMASEA::load() {
    // As the main menu does, periods per hour that are not positive count as four.
    const int p = periodsPerHourOf(qep().item(59));
    m_periods = p > 0 ? p : 4;
    for (int r = 0; r < RowsPerPage; ++r) {
        // The cells run three to a row, number, hours and note, so the hours of row 2 (counted
        // from 0) are cell 7.
        checkEntryOn(grid()->txtbk[3 * r], EntryCheck::whole(0, AfterSchoolStudent::kMaxChildren, QStringLiteral("Student #")));
        // The upper limit depends on the periods: with 4 an hour a character could hold 220 / 4 =
        // 55 hours, so 24 applies; with 20 it holds only 11, and 11 is the limit.
        checkEntryOn(grid()->txtbk[3 * r + 1], EntryCheck::decimal(0, mostHours(m_periods), 3, QStringLiteral("Hours")));
    }
    m_kept.clear();
    FRMATEA::load();
}

QString FRMASEA::calendarName() const { return QStringLiteral("DAYCDATE.L") + yearCode(); }
QString FRMASEA::calendarPath() const { return DayDateCalendar::afterSchoolFileName(qep().DataPath, yearCode()); }
QString FRMASEA::rosterName() const { return QStringLiteral("ASDF.L") + yearCode(); }
QString FRMASEA::rosterPath() const { return AfterSchoolStudent::fileName(qep().DataPath, yearCode()); }
QString FRMASEA::dayFileName(int day) const { return HoursDayFile::relativeName(yearCode(), day); }
QString FRMASEA::dayFolder() const { return DayDateCalendar::afterSchoolFolder(qep().DataPath, yearCode()); }

std::optional<QVector<AttendanceRow>> FRMASEA::readDayRows(const QString& path) {
    // Emptied before the read, so that a new day, or a read that throws, cannot leave another
    // day's lines to be saved into this one.
    m_kept.clear();
    const auto day = HoursDayFile::read(path);
    if (!day)
        return std::nullopt;
    const QVector<AttendanceRow> rows = hoursRowsOf(day->entries);
    m_kept = day->kept;
    // The message is a notice only: the entries that could be read are still returned and can be
    // edited.
    if (!m_kept.isEmpty()) {
        // Named, and kept: the save writes them back after the entries.
        const QString name = dayFile();
        showErrorScreen(QepError(err::InvalidFileFormat, name, HoursDayFile::keptLinesMessage(name, m_kept)));
    }
    return rows;
}

// Uses the same sort as hoursDayKind, so the list on the screen and the list saved follow one
// order.
void FRMASEA::sortRows(QVector<AttendanceRow>& rows) { SortHoursList(rows, rosterPath()); }

DaySaveResult FRMASEA::saveRows(QVector<AttendanceRow>& rows, const DaySaveHooks& hooks) {
    // The kept lines reach the save inside the day kind, so m_kept must still belong to the day
    // being saved.
    return SaveDayList(rows, dayText().toInt(), newDay(), rosterPath(), qep().DataPath + dayFile(), hoursDayKind(m_kept), hooks);
}

// At 4 periods an hour, 2.5 hours gives 2.5 x 4 + 35 = 45, stored as "-"; showSecond goes back by
// (45 - 35) / 4 = 2.5.
QString FRMASEA::storeSecond(const QString& cellText) const {
    // An empty cell is zero hours; a value no character holds was refused where it was typed.
    const auto c = FNU(cellText, m_periods);
    return QString(c ? *c : QChar(u'#'));
}

QString FRMASEA::showSecond(const QString& field) const {
    // An empty field is read as a blank, which lies below "#" and so shows nothing. The trim takes
    // off the leading blank of the number's text.
    return FNV(field.isEmpty() ? QChar(u' ') : field.at(0), m_periods).trimmed();
}

QString FRMASEA::filterSecond(const QString& typed) const {
    // The text must not be empty, as its first character is read unchecked. A digit or a point
    // comes back as it is; anything else gives empty text.
    const QChar c = typed.at(0);
    return (c >= u'0' && c <= u'9') || c == u'.' ? QString(c) : QString();
}

QString FRMASEA::warningText(int previous) const {
    return QStringLiteral("WARNING: It does not appear that you took attendance on day ") + QString::number(previous)
           + QStringLiteral(".  If you did not have school on that day, you should delete it from your calendar--NOW.");
}

} // namespace qm
