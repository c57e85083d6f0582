/*
 * Selects students by their attendance counts over a range of days and prints a letter or a list
 * entry for each. ATPL settles the range, tallies day codes and class events per student, and
 * tests the eight counts against the eight limits. A selected student goes to ZWLet or ATLet,
 * chosen by ID item 35, or to the list when letters are off or the less-than test is used. The
 * letters share their address block and count lines, and each ends its own page. The sheet length
 * is set once before the first letter, so it must agree with what the letters print.
 */
#include "attendance/printouts/attendance_letters.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "attendance/printouts/attendance_report_files.h"
#include "base/letter_names.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"

namespace qm {

namespace {

// What a letter merges besides the ID items.
struct AttendanceLetterData {
    // Both references point at locals of one pass through ATPL's student loop, so this must not be
    // kept beyond the letter it is built for.
    const StudentDataRecord& student;
    const AttendanceTally& tally;
    QString firstDayLine, lastDayLine;
    bool classData = false;
    QDate today;
};

QString tenBlanks() { return QString(10, u' '); }

// The lines each letter prints, and those "include class data" adds: a letter with its
// signatures must fit one sheet.
constexpr int kWarningLetterLines = 52, kWarningLetterClassLines = 3;
// These are counts of the PrintLine calls and must change with the text. The notice has 4 lines of
// heading, 5 blanks, 11 from letterHead and 38 from there to the signatures, 58 in all; class data
// adds three counts and two blanks, making 63.
constexpr int kNoticeLines = 58, kNoticeClassLines = 5;

void blankLines(int n) {
    for (int i = 0; i < n; ++i)
        PrintLine(QString());
}

// Padding label and colon to 38 characters puts the colons under one another and starts the
// numbers in the same column, whatever the label's length.
void countLine(const QString& label, int count) {
    PrintLine((label + QStringLiteral(": ")).rightJustified(38, u' ') + FormatIntegerRight(count, QStringLiteral("###")) + QStringLiteral(" times"));
}

// Prints seven lines besides the blanks asked for: 8 in the warning letter, 11 in the notice. Both
// figures are part of the line totals above.
void letterHead(const AttendanceLetterData& d, int blanksAfterDate) {
    using F = StudentDataRecord;
    PrintLine(tenBlanks() + d.today.toString(QStringLiteral("MM-dd-yyyy")));
    blankLines(blanksAfterDate);
    PrintLine(tenBlanks() + d.student.text(F::Parent1Name));
    PrintLine(tenBlanks() + d.student.text(F::Parent1Address));
    // The city is trimmed so that the comma follows it directly; the greeting below trims the name
    // for its colon.
    PrintLine(tenBlanks() + d.student.text(F::Parent1City).trimmed() + QStringLiteral(", ") + d.student.text(F::Parent1State)
              + QStringLiteral("  ") + d.student.text(F::Parent1Zip));
    PrintLine(QString());
    PrintLine(tenBlanks() + QStringLiteral("Dear ") + d.student.text(F::Parent1Name).trimmed() + u':');
    PrintLine(QString());
}

// ATLet: the attendance warning letter.
void ATLet(const AttendanceLetterData& d) {
    const ProgramState& g = qep();
    const QString given = Fname(d.student.studentName());
    PrintLine(CenterIn80(g.item(1)));
    blankLines(10);
    letterHead(d, 1);
    PrintLine(QStringLiteral("          I must bring to your attention that our records indicate "));
    PrintLine(tenBlanks() + given + QStringLiteral(" has been"));
    PrintLine(QString());
    countLine(QStringLiteral("Tardy"), d.tally.Tardies);
    countLine(QStringLiteral("Absent"), d.tally.Absences);
    countLine(QStringLiteral("Truant"), d.tally.Truancies);
    // Without class data these lines are dropped rather than printed as zeros, since the class
    // files were not consulted.
    if (d.classData) {
        countLine(QStringLiteral("Cut Class"), d.tally.ClassCuts);
        countLine(QStringLiteral("Tardy for Class"), d.tally.ClassTardies);
        countLine(QStringLiteral("Left Class"), d.tally.ClassDepartures);
    }
    PrintLine(QString());
    PrintLine(QStringLiteral("          This record is from ") + d.firstDayLine + QStringLiteral(" to ") + d.lastDayLine + u'.');
    blankLines(2);
    PrintLine(QStringLiteral("          If these numbers are continued throughout the year academic"));
    PrintLine(QStringLiteral("          progress may be jeopardized."));
    PrintLine(QString());
    PrintLine(QStringLiteral("          Please discuss this report with ") + given + QStringLiteral(" and notify my office"));
    PrintLine(QStringLiteral("          if your records do not agree with the above report."));
    blankLines(2);
    PrintLine(QStringLiteral("          Sincerely,"));
    blankLines(4);
    PrintLine(tenBlanks() + g.item(18));
    PrintLine(tenBlanks() + g.item(19));
    // These trailing blanks belong to the 52 lines of the letter.
    blankLines(9);
    NewOutputPage();
}

// ZWLet: the attendance notice.
void ZWLet(const AttendanceLetterData& d) {
    const ProgramState& g = qep();
    const QString given = Fname(d.student.studentName());
    PrintLine(CenterIn80(g.item(1)));
    PrintLine(CenterIn80(g.item(12)));
    PrintLine(CenterIn80(g.item(13).trimmed() + QStringLiteral(", ") + g.item(14).trimmed() + QStringLiteral("  ") + g.item(15).trimmed()));
    PrintLine(QString(32, u' ') + g.item(11));
    blankLines(5);
    letterHead(d, 4);
    PrintLine(QStringLiteral("          Attendance record for: ") + given);
    PrintLine(QString());
    PrintLine(QStringLiteral("          From:   ") + d.firstDayLine + QStringLiteral(" through ") + d.lastDayLine + u'.');
    PrintLine(QString());
    countLine(QStringLiteral("Tardy"), d.tally.Tardies);
    PrintLine(QString());
    countLine(QStringLiteral("Absent"), d.tally.Absences);
    PrintLine(QString());
    countLine(QStringLiteral("Truant"), d.tally.Truancies);
    PrintLine(QString());
    // The blank between the counts is printed inside the block, so leaving class data out removes
    // exactly five lines.
    if (d.classData) {
        countLine(QStringLiteral("Cut Class"), d.tally.ClassCuts);
        PrintLine(QString());
        countLine(QStringLiteral("Tardy for Class"), d.tally.ClassTardies);
        PrintLine(QString());
        countLine(QStringLiteral("Left a Class"), d.tally.ClassDepartures);
    }
    PrintLine(QString());
    PrintLine(QStringLiteral("          The purpose of this notice is to bring to your attention"));
    PrintLine(tenBlanks() + given + QStringLiteral("'s  record of absence and lateness.  If you"));
    PrintLine(QStringLiteral("          find a discrepancy between your records and ours, please"));
    PrintLine(QStringLiteral("          contact me at school."));
    PrintLine(QString());
    PrintLine(QStringLiteral("          I remind you that our attendance policy for any student who"));
    PrintLine(QStringLiteral("          is absent more than 5 days in a marking period will need to"));
    PrintLine(QStringLiteral("          attend a Saturday Study Hall from 9 a.m. to 11 a.m..  School"));
    PrintLine(QStringLiteral("          dress code and books are required."));
    PrintLine(QString());
    PrintLine(QStringLiteral("             Saturday Study Hall Exemption:  If a student brings in a"));
    PrintLine(QStringLiteral("             doctor's excuse stating that she/he was ill, this will be"));
    PrintLine(QStringLiteral("             considered an excused absence and that absence will not count"));
    PrintLine(QStringLiteral("             toward the Saturday Study Hall.  If a student brings in a written"));
    PrintLine(QStringLiteral("             excuse from her/his parents/guardians stating that she/he was"));
    PrintLine(QStringLiteral("             ill, that will count toward the Saturday Study Hall determination."));
    PrintLine(QString());
    PrintLine(QStringLiteral("          If you have any questions, please call."));
    PrintLine(QString());
    PrintLine(QStringLiteral("          Sincerely,"));
    blankLines(5);
    // Both signature lines use the same picture, so the second column starts at the same place in
    // each.
    const QString picture = u'!' + QString(25, u'@');
    PrintLine(tenBlanks() + FormatTextField(g.item(8), picture) + QString(5, u' ') + g.item(18));
    PrintLine(tenBlanks() + FormatTextField(g.item(17), picture) + QString(5, u' ') + g.item(19));
    NewOutputPage();
}

} // namespace

// The day range must be known before the student loop: typed days are checked at once, while a
// quarter has to wait for the calendar. The tally then starts afresh for every student.
void ATPL(const AttendanceLettersOptions& o) {
    ProgramState& g = qep();
    const QString year = g.item(3).left(2);
    int firstDay = 0, lastDay = 0;
    // Range 0 means typed days; 1 to 4 name a quarter and are resolved below.
    if (o.dayRange == 0) {
        firstDay = toInt16(numericValue(o.firstDay));
        lastDay = toInt16(numericValue(o.lastDay));
        // A day outside the calendar has no code and no date for the letters.
        if (firstDay < 1 || firstDay > lastDay || lastDay > 185) {
            prompts().message(QStringLiteral("Please enter a Starting Day and an Ending Day from 1 to 185, the Starting Day "
                                             "not after the Ending Day."),
                              MsgButtons::Ok, MsgIcon::Exclamation, QStringLiteral("QEP"));
            return;
        }
    }
    SetScreenWindowCaption(QStringLiteral("QEP - Print Letters and Lists - ") + g.item(3));
    const ReportCalendar cal = readReportCalendar(QStringLiteral("DAYDATE.L"), year);
    if (o.dayRange >= 1 && o.dayRange <= 4) {
        // A quarter starts the day after the one before it ended, with element 0 standing before
        // the first quarter. If elements 1 and 2 are 45 and 90, range 2 runs from day 46 to day
        // 90.
        firstDay = cal.quarterEnds[size_t(o.dayRange - 1)] + 1;
        lastDay = cal.quarterEnds[size_t(o.dayRange)];
    }
    g.CurrentFileName = StudentDataRecord::fileName(QString(), year);
    const ReportRecordFile sdf(g.DataPath + g.CurrentFileName, StudentDataRecord::kLength);
    std::array<double, 8> limit{};
    for (size_t i = 0; i < 8; ++i)
        limit[i] = numericValue(o.limits[i]);
    const bool zw = g.item(35) == u"ZW";
    ClassAbsenceDays classDays(year);
    const int first = toInt16(numericValue(o.firstStudent));
    const int last = toInt16(numericValue(o.lastStudent));
    // A letter and its signatures on one sheet, whatever the paper.
    if (!o.lessThan && o.letters)
        SetOutputSheetLines(zw ? kNoticeLines + (o.classData ? kNoticeClassLines : 0)
                               : kWarningLetterLines + (o.classData ? kWarningLetterClassLines : 0));
    // The first number is raised to 1, the lowest record read. A last number below it selects
    // nobody.
    for (int n = std::max(first, 1); n <= last; ++n) {
        const StudentDataRecord rec(sdf.read(n));
        // A free record is no student to write to or list.
        if (rec.isFree())
            continue;
        AttendanceTally t;
        const QString days = rec.dayString(); // decoded once, not once a day
        for (int d = firstDay; d <= lastDay; ++d) {
            // Any day the string does not cover reads as blank, adds nothing and is not looked up
            // in the class files.
            const QChar c = d >= 1 && d <= days.size() ? days.at(d - 1) : QChar(u' ');
            // A day falls into one branch only, so the sum of absences, tardies and truancies
            // counts no day twice. X is tallied apart, appears only in the list as Tx and has no
            // limit.
            if (QStringLiteral("AEIFWUSL").contains(c))
                ++t.Absences;
            else if (c == u'R')
                ++t.Truancies;
            else if (c == u'T')
                ++t.Tardies;
            else if (c == u'X')
                ++t.ExcusedMidDay;
            // As in the month report, class events count only on days with a day code.
            if (!o.classData || c == u' ')
                continue;
            for (const ClassAbsenceEntry& e : classDays.of(d, n)) {
                if (e.code() == ClassAttendanceCode::UnexcusedAbsence)
                    ++t.ClassCuts;
                else if (e.code() == ClassAttendanceCode::UnexcusedTardy)
                    ++t.ClassTardies;
                else if (e.code() == ClassAttendanceCode::UnexcusedDeparture)
                    ++t.ClassDepartures;
            }
        }
        // At -1 each, and -3 for their sum, the class counts lie below even a limit of 0. They are
        // never printed, because a run without class data leaves that part of the list empty.
        if (o.lessThan && !o.classData)
            t.ClassCuts = t.ClassTardies = t.ClassDepartures = -1; // the class limits then exclude nobody
        // The order is that of the limits: three day counts, their sum, three class counts, their
        // sum.
        const std::array<double, 8> counts{double(t.Absences),
                                           double(t.Tardies),
                                           double(t.Truancies),
                                           double(t.Absences + t.Tardies + t.Truancies),
                                           double(t.ClassCuts),
                                           double(t.ClassTardies),
                                           double(t.ClassDepartures),
                                           double(t.ClassCuts + t.ClassTardies + t.ClassDepartures)};
        // The starting value suits each test: less-than needs all eight counts below their limits
        // and starts true, the other needs a single count above its limit and starts false. With
        // an absence limit of 5, exactly 5 absences fail the first test and do not trigger the
        // second.
        bool selected = o.lessThan;
        for (size_t i = 0; i < 8; ++i) {
            if (o.lessThan)
                selected = selected && counts[i] < limit[i];
            else
                selected = selected || counts[i] > limit[i];
        }
        if (!selected)
            continue;
        // Only reached for a selected student, so both the abort and the progress report pass over
        // those who were not chosen.
        if (g.PrintAborted == -1)
            return;
        if (o.showProgress)
            o.showProgress(n);
        // The less-than test always gives a list, even when letters were asked for.
        if (!o.lessThan && o.letters) {
            const AttendanceLetterData data{rec, t, cal.dayLine(firstDay), cal.dayLine(lastDay), o.classData, o.today};
            if (zw)
                ZWLet(data);
            else
                ATLet(data);
            continue;
        }
        const QString three = QStringLiteral("###");
        PrintLine(FormatTextField(rec.studentName(), u'!' + QString(30, u'@')) + QStringLiteral(" Ab=") + FormatIntegerRight(t.Absences, three)
                  + QStringLiteral(" Ta=") + FormatIntegerRight(t.Tardies, three) + QStringLiteral(" Tr=") + FormatIntegerRight(t.Truancies, three)
                  + QStringLiteral(" Tx=") + FormatIntegerRight(t.ExcusedMidDay, three) + u'+');
        // The second call is made for each student, with empty text when there is no class data,
        // and follows a line that ends in a plus sign.
        PrintLine(o.classData ? QStringLiteral(" Cut Cl=") + FormatIntegerRight(t.ClassCuts, three) + QStringLiteral(" Cl TA=")
                                    + FormatIntegerRight(t.ClassTardies, three) + QStringLiteral(" Cl DEP=")
                                    + FormatIntegerRight(t.ClassDepartures, three)
                              : QString());
    }
}

} // namespace qm
