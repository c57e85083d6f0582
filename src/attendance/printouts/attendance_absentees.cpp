/*
 * Prints the absentee reports of one school day, line by line through PrintLine. The daily report
 * walks the day file's items in stored order, looks each student up in the roster and starts a new
 * heading when the code's group changes. The class report first gathers its entries, turning daily
 * items into the class form when asked, then sorts them by name and perhaps by course or code, and
 * prints one of three layouts. Both set CurrentFileName ahead of the files they read, and the
 * error raised here for a missing hours file takes its name from there.
 */
#include "attendance/printouts/attendance_absentees.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/hours_day_file.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/class_absence_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "platform/prompts.h"
#include "attendance/printouts/absentee_sorts.h"
#include "attendance/printouts/attendance_report_files.h"
#include "shell/error_screen.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <algorithm>

namespace qm {

namespace {

// The fields of the roster record the absentee lists print; the after-school record keeps
// them where the student data record does.
struct AbsenteePerson {
    QString name, parent, home, work;
};

// The flag must match the roster the bytes were read from, since it alone decides which record
// class's field positions are used.
AbsenteePerson absenteePersonOf(const QByteArray& raw, bool afterSchool) {
    if (afterSchool) {
        const AfterSchoolStudent r(raw);
        using F = AfterSchoolStudent;
        return {r.text(F::StudentName), r.text(F::Parent1Name), r.text(F::Parent1HomePhone), r.text(F::Parent1WorkPhone)};
    }
    const StudentDataRecord r(raw);
    using F = StudentDataRecord;
    return {r.text(F::StudentName), r.text(F::Parent1Name), r.text(F::Parent1HomePhone), r.text(F::Parent1WorkPhone)};
}

// The "!" makes the mask fill from the left, so short text is padded with blanks behind it: "Sick"
// in width 11 is followed by seven. Longer text is cut, which keeps the columns in line.
QString absenteeLeft(const QString& text, int width) { return FormatTextField(text, u'!' + QString(width, u'@')); }

// Each field has a fixed width, so the bars of successive call lines stand under each other even
// when a phone or the parent's name is empty.
QString callLine(const AbsenteePerson& p) {
    return QStringLiteral("   h-") + absenteeLeft(p.home, 10) + QStringLiteral(" | ") + absenteeLeft(p.parent, 30) + QStringLiteral(" w-")
           + absenteeLeft(p.work, 10) + QStringLiteral(" |________|______________________|");
}

// The day file's items, read as comma-separated input.
QStringList dayFileItems(const QString& storedPath) {
    // Line ends and commas both part the items, so it makes no difference to the callers how many
    // items share a line.
    QStringList items;
    for (const QString& line : readTextLines(storedPath))
        items << splitInputFields(line);
    return items;
}

// Gives the full text; ATPA cuts it to 11 columns, so "Illegal-Unexcused Absence" prints as
// "Illegal-Une". A character without a case, the null one included, gives "CODE ERROR", and ATPA
// relies on that for items that have no code.
QString dailyCodeText(QChar c) {
    switch (c.unicode()) {
    case u'A': return QStringLiteral("Absent");
    case u'S': return QStringLiteral("Sick");
    case u'I': return QStringLiteral("Illegal-Unexcused Absence");
    case u'R': return QStringLiteral("Truant");
    case u'F': return QStringLiteral("Family");
    case u'W': return QStringLiteral("Weather");
    case u'E': return QStringLiteral("Educational");
    case u'U': return QStringLiteral("Suspended-out of school");
    case u'T': return QStringLiteral("Tardy-Unexcused");
    case u'D': return QStringLiteral("Delete code");
    case u'X': return QStringLiteral("Excused");
    case u'L': return QStringLiteral("Legal-Excused Absence");
    case u'P': return QStringLiteral("Expelled");
    case u'N': return QStringLiteral("Transferred");
    case u'B': return QStringLiteral("Begin");
    case u'O': return QStringLiteral("Drop-out");
    case u'V': return QStringLiteral("Suspended-in school");
    case u'G': return QStringLiteral("Tardy-Excused");
    case u'K': return QStringLiteral("Unexcused Mid-Day Departure");
    case u'Y': return QStringLiteral("Unexcused Early Dismissal");
    case u'Z': return QStringLiteral("Excused Early Dismissal");
    default: return QStringLiteral("CODE ERROR");
    }
}

// The values index kAbsenteeHeadings, so a group added or moved here needs the same change there.
enum AbsenteeGroup { GroupAbsent, GroupOutPartOfDay, GroupNewStudent, GroupTardy, GroupLeft, GroupSuspendedIn, GroupSuspendedOut,
                     GroupExpelled };

// A, S, I, R, F, W, E, L and D have no case of their own and count as absent, as does an unknown
// code, which then shows "CODE ERROR" under that heading.
int absenteeGroupOf(QChar c) {
    switch (c.unicode()) {
    case u'K': case u'X': case u'Y': case u'Z': return GroupOutPartOfDay;
    case u'B': return GroupNewStudent;
    case u'G': case u'T': return GroupTardy;
    case u'O': case u'N': return GroupLeft;
    case u'V': return GroupSuspendedIn;
    case u'U': return GroupSuspendedOut;
    case u'P': return GroupExpelled;
    default: return GroupAbsent;
    }
}

// In the order of AbsenteeGroup, one heading for each value.
const char* const kAbsenteeHeadings[] = {"     Absent", "     Excused or out part of day", "     New Student", "     Tardy",
                                         "     Left", "     Suspended-in school", "     Suspended-out of school", "     Expelled"};

// --- The class absentee report's tables ------------------------------------------------------

const char* const kClassCodeTexts[27] = {
    "",                   "Excused Absence   ", "Unexcused Absence ", "Excused Tardy     ", "Unexcused Tardy   ",
    "Excused Early Dep ", "Unex. Early Depar ", "Absent            ", "Sick              ", "Illegal           ",
    "Truant            ", "Family            ", "Weather           ", "Educational       ", "Suspended-out     ",
    "Tardy             ", "Delete code       ", "Excused           ", "Legal Absence     ", "Expelled          ",
    "Transferred       ", "Begin             ", "Drop-out          ", "Suspended-in      ", "No code           ",
    "Code Error        ", "Code Error        "};

// A digit gives its value, a blank or other sign 0, a letter its code less 59 (B to U: 7 to 26).
int classCodeIndex(QChar c) {
    // The digits lie below "A" in character code, so this branch takes them together with blanks
    // and signs; "4" gives 4, "Unexcused Tardy".
    if (c < u'A')
        return c >= u'0' && c <= u'9' ? c.unicode() - u'0' : 0;
    // Letters after U, and lower case ones, give more than 26, past the end of the text table;
    // classCodeText checks for that before it uses the index.
    return c.unicode() - 59;
}

// With both false, only the class codes 0 to 6 have a text, and the letters that stand for daily
// codes print as nothing. An index past the table shows "Code Error" either way, because that test
// comes first.
QString classCodeText(QChar c, bool both) {
    const int k = classCodeIndex(c);
    if (k > 26)
        return QString::fromLatin1(kClassCodeTexts[25]); // no text of its own: printed, not stopped on
    if (k >= 7 && !both)
        return {};
    return QString::fromLatin1(kClassCodeTexts[k]);
}

// A daily entry shown among the class entries: the homeroom course, and a letter whose text
// is the daily code's (A becomes B, "Absent"); codes without one show as "Code Error".
ClassAbsenceEntry classEntryOfDailyItem(const QString& item) {
    // The order of these letters is tied to kClassCodeTexts from index 7 on. S is second, so p is
    // 2, the letter becomes C (65 + 2), and classCodeIndex turns C into 67 - 59 = 8, "Sick". V,
    // the seventeenth, ends at index 23, "Suspended-in".
    static const QString kDailyCodes = QStringLiteral("ASIRFWEUTDXLPNBOV");
    // The code is the fifth character; an item too short to have one gives 0, just like a letter
    // that is not in the list.
    int p = item.size() > 4 ? int(kDailyCodes.indexOf(item.at(4))) + 1 : 0;
    // 20 makes the letter U, whose index 26 is the last "Code Error" of the table.
    if (p == 0)
        p = 20;
    // The student number is the three digits after the leading one, turned into a number and back
    // to drop leading zeros: "1023Sflu" gives student "23", code "C" and explanation "flu".
    return ClassAbsenceEntry::of(QStringLiteral("1"), QString::number(toInt32(numericValue(item.mid(1, 3)))), QString(QChar(65 + p)),
                                 item.mid(5, ClassAbsenceEntry::kExplanationWidth));
}

// Without "!" the mask fills from the right, so "7" becomes two blanks and "7".
QString rightIn3(const QString& text) { return FormatTextField(text.trimmed(), QStringLiteral("@@@")); }

// The print screen's sorts work on its own entry list.
void sortClassEntries(QVector<ClassAbsenceEntry>& entries, const RecordFile& sdf, int sortBy) {
    AbsenteeList list;
    list.reserve(entries.size());
    for (const ClassAbsenceEntry& e : entries)
        list << AbsenteeEntry{e.CourseNo, e.StudentNo, e.Code, e.Explanation};
    // The name sort has to come first: SortCls is stable, so students within one course or code
    // stay in name order. With any sortBy other than 0 or 2 the name order is the final one.
    SortNam(list, sdf);
    if (sortBy == 0)
        SortCls(list, QStringLiteral("course"));
    else if (sortBy == 2)
        SortCls(list, QStringLiteral("code"));
    // The sorts only reorder the list, so both have the same size and can be copied back by index.
    // The entries also take over the blanks that SortNam puts in place of a missing course number.
    for (int i = 0; i < list.size(); ++i)
        entries[i] = ClassAbsenceEntry{list[i].Course, list[i].Student, list[i].Code, list[i].Explanation};
}

} // namespace

// Files are read and printed in one pass without sorting, so the order of the day file is the
// order of the report.
void ATPA(const AbsenteeReportOptions& o) {
    ProgramState& g = qep();
    const QString yy = g.CurrentYearCode.str();
    const double periods = numericValue(g.item(59));
    // Periods is the divisor for the hours further down. Testing it before the first PrintLine
    // means a report that cannot be worked out leaves no headings behind. The daily report does
    // not use it.
    if (o.afterSchool && periods == 0) {
        prompts().message(QStringLiteral("The periods per hour (ID item 59) are empty or zero, so no hours can be shown.  "
                                         "Please enter them in the ID file."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
        return;
    }
    SetScreenWindowCaption((o.afterSchool ? QStringLiteral("QEP - Print After School Attendance - ") : QStringLiteral("QEP - Print Attendance - "))
                           + g.item(3));
    PrintLine(CenterIn80(o.afterSchool ? QStringLiteral("After School Attendance Report") : QStringLiteral("ABSENTEE REPORT")));
    PrintLine(CenterIn80(o.reportDate));
    PrintLine(CenterIn80(QStringLiteral("Day ") + FormatIntegerRight(o.reportDay, QStringLiteral("###"))));
    if (o.afterSchool) {
        PrintLine(QString());
        PrintLine(QString());
    }
    g.CurrentFileName = o.afterSchool ? HoursDayFile::relativeName(yy, o.reportDay) : AttendanceDayFile::relativeName(yy, o.reportDay);
    QStringList items;
    if (o.afterSchool) {
        // The hours file's lines as its own reader takes them (a comment's comma is no break).
        const auto day = HoursDayFile::read(g.DataPath + g.CurrentFileName);
        if (!day)
            throw QepError(err::FileNotFound, g.CurrentFileName);
        // Each entry is turned back into its text line so that the loop below can treat both kinds
        // of day alike; only the position of the code differs.
        for (const HoursEntry& e : day->entries)
            items << e.line();
    } else {
        items = dayFileItems(g.DataPath + g.CurrentFileName);
    }
    g.CurrentFileName = o.afterSchool ? AfterSchoolStudent::fileName(QString(), yy) : StudentDataRecord::fileName(QString(), yy);
    // One record length serves both rosters.
    const ReportRecordFile roster(g.DataPath + g.CurrentFileName, StudentDataRecord::kLength);

    int group = -1;
    for (const QString& item : items) {
        // Item numbers are the student number plus 1000, so 1023 is student 23. Numbers outside
        // the roster are passed over without a line, which also keeps roster.read within its
        // records.
        const int n = dayItemNumber(item) - 1000;
        if (n < 1 || n > roster.count())
            continue;
        const AbsenteePerson p = absenteePersonOf(roster.read(n), o.afterSchool);
        const int codeAt = o.afterSchool ? 5 : 4;
        // Tested before item.at, which needs the position to exist. The student is still listed,
        // with "CODE ERROR", and the current heading stays in force.
        if (item.size() <= codeAt) {
            PrintLine(QStringLiteral("     ") + absenteeLeft(p.name, 22) + QStringLiteral(" - ") + absenteeLeft(dailyCodeText(QChar(0)), 11)
                      + QStringLiteral(" Please fix!!"));
            continue;
        }
        const QChar code = item.at(codeAt);
        QString text;
        if (o.afterSchool) {
            // The character's code less 35 is the number of periods: code 43 with 4 periods per
            // hour gives (43 - 35) / 4 = 2 hours.
            text = numberText(double(hoursCharCode(code) - 35) / periods);
        } else {
            text = dailyCodeText(code);
            const int gr = absenteeGroupOf(code);
            // Group starts at -1, which no code gives, so the first coded item always prints a
            // heading. Only the previous item is compared: a group that comes back later in the
            // file gets its heading again.
            if (gr != group) {
                PrintLine(QString());
                PrintLine(QString::fromLatin1(kAbsenteeHeadings[gr]));
                group = gr;
            }
            // A deleted entry gets no line. The test stays in the daily branch because an
            // after-school character stands for hours, and a "D" there is an ordinary value.
            if (code == u'D')
                continue;
        }
        // A code's text that fills its 11 columns keeps a blank before the explanation
        // ("Tardy-Unexc overslept", not "Tardy-Unexcoverslept").
        QString explanation = item.mid(codeAt + 1);
        if (text.size() >= 11 && !explanation.isEmpty() && !explanation.startsWith(u' '))
            explanation.prepend(u' ');
        // Type 0 prints the name alone, so the text and explanation worked out above go unused
        // there.
        switch (o.listType) {
        case 0:
            PrintLine(QStringLiteral("     ") + p.name);
            break;
        case 1:
            PrintLine(QStringLiteral("     ") + absenteeLeft(p.name, 22) + QStringLiteral(" - ") + absenteeLeft(text, 11) + explanation);
            break;
        default:
            PrintLine(QStringLiteral("     ") + FormatIntegerRight(n, QStringLiteral("###")) + QStringLiteral(") ")
                      + absenteeLeft(p.name, 22) + QStringLiteral(" - ") + absenteeLeft(text, 11) + explanation);
            PrintLine(callLine(p));
            break;
        }
    }
}

// Builds one list from up to two files before anything is sorted, then prints it; the headings go
// out before the course, student and class files are read.
void ATPACL(const AbsenteeReportOptions& o) {
    ProgramState& g = qep();
    const QString yy = g.CurrentYearCode.str();
    const bool both = o.listType == 4;
    QVector<ClassAbsenceEntry> entries;
    if (both) {
        g.CurrentFileName = AttendanceDayFile::relativeName(yy, o.reportDay);
        for (const QString& item : dayFileItems(g.DataPath + g.CurrentFileName))
            entries << classEntryOfDailyItem(item);
    }
    PrintLine(CenterIn80(QStringLiteral("CLASS ABSENTEE REPORT")));
    PrintLine(CenterIn80(o.reportDate));
    PrintLine(CenterIn80(QStringLiteral("Day ") + FormatIntegerRight(o.reportDay, QStringLiteral("###"))));
    PrintLine(QString());

    g.CurrentFileName = QStringLiteral("COURSE.L");
    const QStringList courseLines = readTextLines(g.DataPath + g.CurrentFileName + yy);
    // The field count must be a multiple of kFields. A remainder is only reported and the run goes
    // on; entries of the incomplete course then print with a blank subject.
    if (readCommaFields(courseLines).size() % CourseLine::kFields != 0)
        prompts().message(QStringLiteral("The course file COURSE.L") + yy
                              + QStringLiteral(" ends inside a course line: its last course has no subject here.  Please check it with EC."),
                          MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
    // Course c has its subject at index c - 1, so the order of the course file must be kept.
    QStringList subjects;
    for (const QStringList& c : readCommaItems(courseLines, CourseLine::kFields))
        subjects << fitText(c.value(0), CourseLine::kWidths[0]);

    // The name is held without its year code here, so the path to open is built separately.
    g.CurrentFileName = QStringLiteral("Sdf.L");
    const ReportRecordFile sdf(g.DataPath + StudentDataRecord::fileName(QString(), yy), StudentDataRecord::kLength);

    g.CurrentFileName = ClassAbsenceFile::relativeName(yy, o.reportDay);
    QDir().mkpath(resolveFileName(DayDateCalendar::attendanceFolder(g.DataPath, yy)));
    QVector<ClassAbsenceEntry> classEntries;
    // A file that is there and cannot be read is not the same as a day without class absences.
    const StepOutcome read = runStep(
        6,
        [&] {
            // Emptied at the start of the step, so a failed read, or one that finds no class file,
            // leaves no entries.
            classEntries.clear();
            if (auto r = ClassAbsenceFile::read(g.DataPath + g.CurrentFileName))
                classEntries = *r;
        },
        StepPolicy{.offerSkip = true});
    // Leaving ends the whole report here. After a skip it goes on with the daily entries, if any
    // were asked for.
    if (read == StepOutcome::Left)
        throw ReportAbandoned{};
    // Class entries go behind the daily ones. As the sorts are stable, a student's daily entry
    // stays ahead of the class entries with equal keys.
    entries += classEntries;

    // A course number outside the list gives 12 blanks instead of an index past the end, and the
    // columns after it keep their place.
    const auto subjectOf = [&](const ClassAbsenceEntry& e) {
        const int c = e.course();
        return c >= 1 && c <= subjects.size() && c <= CourseList::kLimit ? subjects[c - 1] : QString(12, u' ');
    };
    // Only 1 to 999 is looked up; any other number gives 30 blanks, the width of a name.
    const auto nameOf = [&](const ClassAbsenceEntry& e) {
        const int s = e.student();
        return s >= 1 && s <= 999 ? StudentDataRecord(sdf.read(s)).studentName() : QString(30, u' ');
    };

    {
        // Opened as the sorts read it; a missing file is made empty, as a random-access open does.
        const RecordFile names(resolveFileName(g.DataPath + StudentDataRecord::fileName(QString(), yy)), StudentDataRecord::kLength);
        sortClassEntries(entries, names, o.sortBy);
    }
    for (int i = 0; i < entries.size(); ++i) {
        const ClassAbsenceEntry& e = entries[i];
        const QString text = classCodeText(e.code(), both);
        const QString course = u'(' + rightIn3(e.CourseNo) + QStringLiteral(") ") + subjectOf(e);
        const QString student = u'(' + rightIn3(e.StudentNo) + QStringLiteral(") ") + nameOf(e);
        if (o.sortBy == 0) {
            PrintLine(course + QStringLiteral("- ") + student + u'-' + text + u'-' + e.Explanation);
        } else if (o.sortBy == 2) {
            PrintLine(text + QStringLiteral("- ") + course + QStringLiteral("- ") + student + u'-' + e.Explanation);
        } else {
            // Entries are in name order here, so a student's lines follow each other, and a change
            // of number against the neighbour marks the first and last of them. Later lines get 36
            // blanks for the student: 6 for the number in brackets and its blank, 30 for the name.
            // Testing the list's ends first keeps i - 1 and i + 1 in range.
            const bool first = i == 0 || entries[i - 1].student() != e.student();
            PrintLine((first ? student : QString(36, u' ')) + u'-' + text + QStringLiteral("- ") + course + u'-' + e.Explanation);
            const bool last = i + 1 == entries.size() || entries[i + 1].student() != e.student();
            if (last && o.withParent) {
                const int s = e.student();
                // A number without a record is given blank bytes to decode, so its call line still
                // prints, with empty name and phones.
                PrintLine(callLine(absenteePersonOf(s >= 1 && s <= 999 ? sdf.read(s) : QByteArray(512, ' '), false)));
                PrintLine(QString());
            }
        }
    }
}

} // namespace qm
