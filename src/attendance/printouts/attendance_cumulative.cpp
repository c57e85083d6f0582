/*
 * Prints either totals of absences, tardies and truancies by month or the AT-6N table by grade
 * group and residence, both worked out from one code letter per school day in a student's record.
 * ATPC picks the report. The month report maps days to month lines, adds the selected students'
 * codes into those lines and prints the totals last. The AT-6N path turns the grid's dates into
 * day numbers, follows each student's enrollment through the group's range, and prints its table
 * only if no student showed attendance while not enrolled.
 */
#include "attendance/printouts/attendance_cumulative.h"
#include "attendance/data/attendance_day_file.h"
#include "base/field_format.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "attendance/printouts/attendance_report_files.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QCoreApplication>
#include <optional>

namespace qm {

namespace {

// Month lines: slot 0 is an August before September, slots 1..11 September to July, slot 12 an
// August after them.
constexpr int kMonthSlots = 13;
const char* const kCumulativeMonthNames[kMonthSlots] = {"Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb",
                                                        "Mar", "Apr", "May", "Jun", "Jul", "Aug"};

// The month line of every school day, by the month its calendar line names: a school day never
// counts in another month's line. A line that names no month stays with the day before it.
struct CumulativeMonths {
    // Indexed by the school day itself, 1 to 185, so element 0 is spare and the size is 186.
    std::array<int, 186> slotOfDay{};
    // The start values are the wrong way round for a range: a calendar that names no month leaves
    // first above last, and the loop over the month lines then prints none.
    int firstSlot = kMonthSlots;
    int lastSlot = -1;
};

// Walks the days in order, because a line without a month takes the slot of the day before and an
// August can only be placed by the months met before it. Days ahead of the first named month take
// slot 1.
CumulativeMonths cumulativeMonthsOf(const ReportCalendar& cal) {
    CumulativeMonths m;
    bool pastAugust = false; // a month after the year's first August has been met
    int slot = 1;
    for (int n = 1; n <= 185; ++n) {
        const int month = toInt32(numericValue(cal.dayLine(n)));
        if (month >= 1 && month <= 12) {
            // A year that opens in August puts those days in slot 0; once another month has been
            // met, August goes to slot 12, so the two are never added together.
            if (month == 8) {
                slot = pastAugust ? 12 : 0;
            } else {
                // Month 9 gives 13 % 12 = 1, December 16 % 12 = 4, January 5 and July 11. August
                // would give 0 at either end of the year, hence its own branch.
                slot = (month + 4) % 12; // September 1 .. July 11
                pastAugust = true;
            }
            // Only days that name a month widen the printed range. A month inside the range
            // without a school day still gets its line, with zeros.
            m.firstSlot = std::min(m.firstSlot, slot);
            m.lastSlot = std::max(m.lastSlot, slot);
        }
        m.slotOfDay[size_t(n)] = slot;
    }
    return m;
}

// The first three totals come from the day code, the last three from the class absence entries;
// those stay 0 in a summary-only run.
struct MonthCounts {
    int absent = 0, tardy = 0, truant = 0, cuts = 0, classTardy = 0, departures = 0;
};

QString cumulativeDetailHead(int s, const QString& name) { return FormatIntegerRight(s, QStringLiteral("###")) + QStringLiteral(") ") + name; }

// Makes one pass over the student file, printing the detail lines as it meets them and adding to
// the month totals, which can only be printed after the last student.
void printMonthReport(const CumulativeAttendanceOptions& o) {
    ProgramState& g = qep();
    const QString year = g.item(3).left(2);
    const ReportCalendar cal = readReportCalendar(QStringLiteral("DAYDATE.L"), year);
    // Handed back before any student is read, so the caller has the quarter ends even if printing
    // is then aborted.
    if (o.quarterEnds)
        *o.quarterEnds = cal.quarterEnds;
    const CumulativeMonths months = cumulativeMonthsOf(cal);
    std::array<MonthCounts, kMonthSlots> counts{};

    g.CurrentFileName = StudentDataRecord::fileName(QString(), year);
    ReportRecordFile sdf(g.DataPath + g.CurrentFileName, StudentDataRecord::kLength);
    const int n = sdf.count();
    if (o.district >= 1) {
        PrintLine(o.districtName);
        PrintLine(QString());
    }
    ClassAbsenceDays classDays(year);
    // R is not in this list because truancy has its own column here: a day adds to at most one of
    // absent, tardy and truant. The AT-6N count uses another list, in which R is an absence as
    // well.
    static const QString kAbsentCodes = QStringLiteral("ASIFWUL");
    for (int s = 1; s <= n; ++s) {
        // An abort leaves before the totals, so no table of a partial run is printed.
        if (g.PrintAborted == -1)
            return;
        if (o.showProgress)
            o.showProgress(n - s);
        QCoreApplication::processEvents();
        const StudentDataRecord rec(sdf.read(s));
        // A district below 1 takes every student; otherwise the record's text is compared as a
        // number.
        if (o.district >= 1 && toInt32(numericValue(rec.text(StudentDataRecord::DistrictNo))) != o.district)
            continue;
        const QString name = rec.studentName();
        const QString days = rec.dayString(); // decoded once, not once a day
        for (int i = 1; i <= 185; ++i) {
            MonthCounts& c = counts[size_t(months.slotOfDay[size_t(i)])];
            // at() needs an existing index, so this loop depends on dayString giving at least 185
            // characters.
            const QChar code = days.at(i - 1);
            if (kAbsentCodes.contains(code))
                ++c.absent;
            else if (code == u'T')
                ++c.tardy;
            else if (code == u'R')
                ++c.truant;
            // Class events are looked up only on days that carry some day code, and not at all in
            // a summary-only run.
            if (o.summaryOnly || code == u' ')
                continue;
            const QString date = cal.dayLine(i);
            for (const ClassAbsenceEntry& e : classDays.of(i, s)) {
                QString what;
                switch (e.code().unicode()) {
                case ClassAttendanceCode::UnexcusedAbsence: ++c.cuts; what = QStringLiteral(" cut class "); break;
                case ClassAttendanceCode::UnexcusedTardy: ++c.classTardy; what = QStringLiteral(" was late for "); break;
                case ClassAttendanceCode::UnexcusedDeparture: ++c.departures; what = QStringLiteral(" left class "); break;
                // Goes on to the next entry, so other class codes are neither counted nor printed.
                default: continue;
                }
                PrintLine(cumulativeDetailHead(s, name) + what + e.CourseNo + QStringLiteral(" on ") + date);
            }
            QString notice;
            // Of these letters only U was also counted above, as an absence; the others print a
            // notice and leave the totals alone.
            switch (code.unicode()) {
            case u'B': notice = QStringLiteral(" began school on "); break;
            case u'N': notice = QStringLiteral(" transfered out of school on "); break;
            case u'O': notice = QStringLiteral(" dropped out of school on "); break;
            case u'P': notice = QStringLiteral(" was expelled from school on "); break;
            case u'U': notice = QStringLiteral(" was suspended-out of school on "); break;
            case u'V': notice = QStringLiteral(" was suspended-in school on "); break;
            default: break;
            }
            if (!notice.isEmpty())
                PrintLine(cumulativeDetailHead(s, name) + notice + date);
        }
    }

    PrintLine(QString());
    PrintLine(QStringLiteral(" Month         Absent   Tardy  Truant +"));
    PrintLine(o.summaryOnly ? QString() : QStringLiteral("Unexcused Class Absence  Tardy  Departure"));
    const QString six = QStringLiteral("##,###");
    for (int k = months.firstSlot; k <= months.lastSlot; ++k) {
        const MonthCounts& c = counts[size_t(k)];
        PrintLine(u' ' + FormatTextField(QString::fromLatin1(kCumulativeMonthNames[k]), u'!' + QString(12, u'@')) + u' '
                  + FormatIntegerRight(c.absent, six) + QStringLiteral("  ") + FormatIntegerRight(c.tardy, six) + QStringLiteral("  ")
                  + FormatIntegerRight(c.truant, six) + u'+');
        // Each month makes two calls, the first ending in a plus sign; a summary-only run still
        // makes the second, with empty text, as it does for the heading.
        PrintLine(o.summaryOnly ? QString()
                                : QString(16, u' ') + FormatIntegerRight(c.cuts, six) + QStringLiteral("   ")
                                      + FormatIntegerRight(c.classTardy, six) + QStringLiteral("  ") + FormatIntegerRight(c.departures, six));
    }
}

// --- AT-6N ------------------------------------------------------------------------------------

enum At6nItem { FirstDay = 0, ConferenceDays, AtStart, Entering, Counted, Leaving, AtEnd, Tardies, Truancies, Absences,
                DaysAttended, DaysEnrolled, Unused, ItemCount };
constexpr int kGroups = 3;
constexpr int kResidences = 3; // 0 All, 1 NR, 2 Res

// The school day of a grid date: the first calendar line of days 1..185 that begins with the
// text. Prints the match; a text that matches none gets its message, naming the grid's box
// (field), and no day.
std::optional<int> at6nLookUp(const QString& text, const QString& field) {
    ProgramState& g = qep();
    if (text.trimmed().isEmpty()) {
        prompts().message(QStringLiteral("The ") + field + QStringLiteral(" is empty.\r\nEnter it as MM/DD."), MsgButtons::Ok,
                          MsgIcon::None, QStringLiteral("QEP"));
        return std::nullopt;
    }
    const ReportCalendar cal = readReportCalendar(QStringLiteral("DAYDATE.L"), g.item(3).left(2), 0);
    for (int d = 1; d <= cal.dayLines.size(); ++d) {
        // The typed text must equal all five leading characters: 9/5 does not find a line that
        // begins 09/05.
        if (!text.isEmpty() && cal.dayLines[d - 1].left(5) == text) {
            PrintLine(text + QStringLiteral(" is day ===> ") + numberText(d));
            return d;
        }
    }
    // Without a match, a calendar of fewer than 185 lines counts as a file that ended too soon and
    // throws; only a full one puts the blame on the typed date.
    if (cal.dayLines.size() < 185)
        throw QepError(err::InputPastEnd, g.CurrentFileName);
    prompts().message(QStringLiteral("NO MATCH ") + text + QStringLiteral(" (") + field
                          + QStringLiteral(") is not listed.\r\nRun ED or reenter the date correctly."),
                      MsgButtons::Ok, MsgIcon::None, QStringLiteral("QEP"));
    return std::nullopt;
}

// Works in three stages: the grid becomes day ranges, each student is counted into reg by group
// and residence, and the remaining items are derived from those counts. A failed look-up or an
// enrollment error ends the run before the table.
void printAt6n(const CumulativeAttendanceOptions& o) {
    ProgramState& g = qep();
    const QString year = g.item(3).left(2);
    const std::array<QString, 9> grid = filledAt6nGrid(o.grid);
    // Indexed by item, grade group and residence. FirstDay and ConferenceDays are kept once a
    // group, in residence 0; the other items are gathered under 1 and 2, and 0 is their sum.
    float reg[ItemCount][kGroups][kResidences] = {};
    std::array<int, kGroups> lastDay{};
    int latestLastDay = 1;
    const char* groups[kGroups] = {"Grades K-6", "Grades 7-8", "Grades 9-12"};
    for (int gr = 0; gr < kGroups; ++gr) {
        const QString forGroup = QStringLiteral(" for ") + QLatin1String(groups[gr]);
        // Each group owns three cells in a row: first day, last day, conference days. Group 1
        // reads cells 3, 4 and 5. The look-up has already shown its message when it returns no
        // day.
        const auto first = at6nLookUp(grid[size_t(3 * gr)], QStringLiteral("First Day of School") + forGroup);
        if (!first)
            return;
        reg[FirstDay][gr][0] = float(*first);
        const auto last = at6nLookUp(grid[size_t(3 * gr + 1)], QStringLiteral("Last Day of School") + forGroup);
        if (!last)
            return;
        lastDay[size_t(gr)] = *last;
        latestLastDay = std::max(latestLastDay, *last);
        reg[ConferenceDays][gr][0] = float(numericValue(grid[size_t(3 * gr + 2)]));
    }
    if (o.quarterEnds)
        *o.quarterEnds = readReportCalendar(QStringLiteral("DAYDATE.L"), year, 0).quarterEnds;

    // Only a warning: a day without an attendance file does not shorten any group's range.
    for (int n = 1; n <= latestLastDay; ++n)
        if (!AttendanceDayFile::exists(AttendanceDayFile::fileName(g.DataPath, year, n)))
            PrintLine(QStringLiteral("Warning: No attendance recorded day") + FormatIntegerRight(n, QStringLiteral("###")));

    g.CurrentFileName = ReportCardRecord::fileName(QString(), year);
    ReportRecordFile roster(g.DataPath + g.CurrentFileName, ReportCardRecord::kLength);
    g.CurrentFileName = StudentDataRecord::fileName(QString(), year);
    ReportRecordFile sdf(g.DataPath + g.CurrentFileName, StudentDataRecord::kLength);
    const int start = std::max(1, int(toInt16(numericValue(o.firstStudent))));
    const int end = toInt16(numericValue(o.lastStudent));
    const bool elementary = g.item(41) == u"E";
    bool errorsFound = false;
    for (int s = start; s <= end; ++s) {
        const ReportCardRecord rc(roster.read(s));
        const StudentDataRecord sd(sdf.read(s));
        const QString days = sd.dayString();
        // An N on day 1 leaves the student out of every count, even if a B follows later.
        if (days.startsWith(u'N'))
            continue;
        const QString state = sd.text(StudentDataRecord::Parent1State);
        int res = 2;
        // PA sorts after AA and is not NY, so it counts as NR. A blank state sorts before AA,
        // keeps the default of 2 and gets the warning.
        if (state != u"NY" && state > QStringLiteral("AA")) {
            res = 1;
        } else if (state != u"NY") {
            PrintLine(QStringLiteral("Warning:  No residence defined for student ") + numberText(s) + QStringLiteral(" NY used."));
        }
        const int v = gradeValueOf(rc.gradeCode());
        if (v > 13)
            continue;
        if (v == 0) {
            PrintLine(numberText(s) + QStringLiteral("- Staff or no grade recorded"));
            continue;
        }
        // Values 1 to 6 and 13 go to group 0, 7 and 8 to group 1, 9 to 12 to group 2. Unless ID
        // item 41 is E, values 1 to 4 are then moved to group 2, while 5, 6 and 13 stay in group
        // 0.
        int gr = v <= 6 || v == 13 ? 0 : v <= 8 ? 1 : 2;
        if (!elementary && v < 5)
            gr = 2;
        reg[Counted][gr][res] += 1;

        // A student whose first entry or exit code is a B was not enrolled before it.
        const auto firstOf = [&](const QString& letters, int from, int to) {
            for (int d = from; d <= to && d <= days.size(); ++d)
                if (letters.contains(days[d - 1]))
                    return d;
            return 0;
        };
        // With no move in the whole year this is 0 and the student counts as enrolled throughout.
        const int firstMove = firstOf(QStringLiteral("BOPN"), 1, 185);
        bool enrolled = !(firstMove > 0 && days[firstMove - 1] == u'B');
        // The state at the start of the group's range follows the moves before it.
        const int from = int(reg[FirstDay][gr][0]);
        for (int d = 1; d < from && d <= days.size(); ++d) {
            if (days[d - 1] == u'B')
                enrolled = true;
            else if (QStringLiteral("OPN").contains(days[d - 1]))
                enrolled = false;
        }
        int enrolledDays = 0;
        QString errorDays;
        // The order of the steps decides which days count: a B enrolls before the day is counted,
        // an exit ends enrollment before it. With a range of 1 to 180, B on day 11 and N on day 51
        // give days 11 to 50, 40 enrolled days, one entry and one leaving.
        for (int d = from; d <= lastDay[size_t(gr)]; ++d) {
            const QChar c = d <= days.size() ? days[d - 1] : QChar(u' ');
            if (c == u'B') {
                // A B after an earlier exit is a return, not an entry, and a B on day 1 is an
                // ordinary start.
                if (d != 1 && !firstOf(QStringLiteral("OPN"), 1, d - 1))
                    reg[Entering][gr][res] += 1;
                enrolled = true;
            }
            // Stands between the two moves, so neither a B nor the exit of an enrolled student is
            // an error, while a second exit without a B between them is.
            if (c != u' ' && c != QChar(0) && c != u'D' && !enrolled)
                errorDays += numberText(d);
            if (c == u'O' || c == u'P' || c == u'N') {
                // Looks through day 185, past the group's last day if need be: a student who comes
                // back later has not left.
                if (!firstOf(QStringLiteral("B"), d + 1, 185))
                    reg[Leaving][gr][res] += 1;
                enrolled = false;
            }
            if (enrolled)
                ++enrolledDays;
            if (QStringLiteral("ASFWULRI").contains(c))
                reg[Absences][gr][res] += 1;
            if (c == u'R' || c == u'I')
                reg[Truancies][gr][res] += 1;
            if (c == u'T')
                reg[Tardies][gr][res] += 1;
        }
        reg[DaysEnrolled][gr][res] += float(enrolledDays);
        if (!errorDays.isEmpty()) {
            PrintLine(QStringLiteral("Correct student") + numberText(s) + QStringLiteral("--shows attendance when not enrolled--Day ") + errorDays);
            errorsFound = true;
        }
    }
    // Checked after the loop so that one run lists every student to correct.
    if (errorsFound) {
        prompts().message(QStringLiteral("Please correct the errors that were found.  (use ES)"), MsgButtons::Ok, MsgIcon::None,
                          QStringLiteral("QEP"));
        return;
    }

    for (int gr = 0; gr < kGroups; ++gr) {
        for (int r = 1; r < kResidences; ++r) {
            // With 100 counted, 4 entering and 3 leaving, 96 were there at the start and 97 at the
            // end. Attended days cannot fall below zero, since an absence on a day not enrolled
            // has already stopped the run.
            reg[AtStart][gr][r] = reg[Counted][gr][r] - reg[Entering][gr][r];
            reg[AtEnd][gr][r] = reg[Counted][gr][r] - reg[Leaving][gr][r];
            reg[DaysAttended][gr][r] = reg[DaysEnrolled][gr][r] - reg[Absences][gr][r];
        }
        // Must follow the derived items above. It starts at AtStart because the two items before
        // it hold grid input in residence 0, which a sum would overwrite with zero.
        for (int item = AtStart; item <= Unused; ++item)
            reg[item][gr][0] = reg[item][gr][1] + reg[item][gr][2];
    }

    static const char* const kGroupLabels[kGroups] = {"K-6", "7-8", "9>"};
    static const char* const kResidenceLabels[kResidences] = {"All", "NR", "Res"};
    const QString labelPicture = QStringLiteral("\\ \\");
    struct Column {
        int item;
        const char* picture;
    };
    // In the order of heading columns 2 to 12; 1a and 1b are worked out per row. Each picture is
    // as wide as its stretch of the ruled line, so change them together.
    static const Column kColumns[] = {{AtStart, "#,###"},     {Entering, "###"},       {Counted, "#,###"},   {Leaving, "###"},
                                      {AtEnd, "#,###"},       {Tardies, "##,###"},     {Truancies, "##,###"}, {Absences, "##,###"},
                                      {DaysAttended, "###,###"}, {DaysEnrolled, "###,###"}, {Unused, "###"}};
    PrintLine(QString());
    PrintLine(QString());
    for (int gr = 0; gr < kGroups; ++gr) {
        PrintLineFixedPitch(FormatTextField(QString::fromLatin1(kGroupLabels[gr]), labelPicture)
                            + QStringLiteral("│ 1a│ 1b│  2  │ 3 │  4  │ 5 │  6  │  7   │   8  │  9   │  10   │   11  │ 12│"));
        PrintLineFixedPitch(QStringLiteral("───┼───┼───┼─────┼───┼─────┼───┼─────┼──────┼──────┼──────┼───────┼───────┼───┤"));
        for (int r = 0; r < kResidences; ++r) {
            const bool any = reg[Counted][gr][r] != 0;
            // Both ends count: days 1 to 180 make 180, and 3 conference days bring 1b to 183. A
            // row without students shows 0 in both.
            const int days = any ? lastDay[size_t(gr)] - int(reg[FirstDay][gr][0]) + 1 : 0;
            const int withConferences = any ? days + toInt32(reg[ConferenceDays][gr][0]) : 0;
            QString row = FormatTextField(QString::fromLatin1(kResidenceLabels[r]), labelPicture) + u'│'
                          + FormatIntegerRight(days, QStringLiteral("###")) + u'│'
                          + FormatIntegerRight(withConferences, QStringLiteral("###")) + u'│';
            for (const Column& c : kColumns)
                row += FormatSingleRight(reg[c.item][gr][r], QString::fromLatin1(c.picture)) + u'│';
            PrintLineFixedPitch(row);
        }
        PrintLine(QString());
    }
}

} // namespace

std::array<QString, 9> filledAt6nGrid(std::array<QString, 9> g) {
    const auto fill = [&g](int target, int from) {
        if (g[size_t(target)].isEmpty())
            g[size_t(target)] = g[size_t(from)];
    };
    for (int col = 0; col < 3; ++col) {
        // The first row is filled before it serves as the source for the others. If only cell 3
        // holds a date, cell 0 takes it and then passes it to cell 6; a column with no entry stays
        // empty.
        fill(col, col + 3);
        fill(col, col + 6);
        fill(col + 3, col);
        fill(col + 6, col);
    }
    return g;
}

// Either report returns the quarter ends through options.quarterEnds when that pointer is set;
// AT-6N does so only after all its dates were found.
void ATPC(CumulativeAttendanceOptions& options) {
    if (options.at6n)
        printAt6n(options);
    else
        printMonthReport(options);
}

} // namespace qm
