// The attendance register: a page per student with a sentence for every coded school day, the
// class attendance of those days and the year's totals.
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/class_absence_file.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "reports/student_data/student_data_run.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"
#include <QDate>
#include <QLocale>

namespace qm {

namespace {
// Builds the part of a day's sentence that follows the student, hence the leading blank. x is the
// explanation in brackets, or empty, and goes after the full stop; "B" takes none. A code without
// a sentence gives an empty string, which PrintAttendanceRegister takes as nothing to print.
QString registerDaySentence(QChar c, const QString& date, const QString& x) {
    const QString end = QStringLiteral(". ") + x;
    switch (c.unicode()) {
    case u'B': return QStringLiteral(" began school on ") + date;
    case u'N': return QStringLiteral(" transfered out of school on ") + date + end;
    case u'O': return QStringLiteral(" dropped out of school on ") + date + end;
    case u'P': return QStringLiteral(" was expelled from school on ") + date + end;
    case u'U': return QStringLiteral(" was suspended-out of school on ") + date + end;
    case u'A': return QStringLiteral(" was absent from school on ") + date + end;
    // Codes with a reason of their own, such as "E", "S" and "W", put it between the date and the
    // full stop, so they cannot use end.
    case u'E': return QStringLiteral(" was absent from school on ") + date + QStringLiteral(" due to an educational experience. ") + x;
    case u'F': return QStringLiteral(" was absent from school on ") + date + QStringLiteral("due to a family need. ") + x;
    case u'I': return QStringLiteral(" had an unexcused absence from school on ") + date + end;
    case u'L': return QStringLiteral(" had an excused absence from school on ") + date + end;
    case u'R': return QStringLiteral(" was truant from school on ") + date + end;
    case u'S': return QStringLiteral(" was absent from school on ") + date + QStringLiteral(" due to sickness. ") + x;
    case u'T': return QStringLiteral(" unexcused tardiness for school on ") + date + end;
    case u'G': return QStringLiteral(" excused tardiness for school on ") + date + end;
    case u'V': return QStringLiteral(" was suspended-in school on ") + date + end;
    case u'W': return QStringLiteral(" was absent from school on ") + date + QStringLiteral(" due to weather. ") + x;
    case u'X': return QStringLiteral(" was excused during school on ") + date + end;
    case u'K': return QStringLiteral(" was unexcused but left during school on ") + date + end;
    case u'Y': return QStringLiteral(" took an unexcused early dismissal on ") + date + end;
    case u'Z': return QStringLiteral(" had an excused early dismissal on ") + date + end;
    default: return {};
    }
}

// The same for one class entry, with the digit characters "1" to "6" as codes. There is no full
// stop and no explanation here, because the caller prints the explanation as a separate piece.
QString registerClassSentence(QChar code, const QString& course, const QString& date) {
    switch (code.unicode()) {
    case u'1': return QStringLiteral(" was excused from class ") + course + QStringLiteral(" on ") + date;
    case u'2': return QStringLiteral(" cut class ") + course + QStringLiteral(" on ") + date;
    case u'3': return QStringLiteral(" had an excused tardiness for ") + course + QStringLiteral(" on ") + date;
    case u'4': return QStringLiteral(" was late for ") + course + QStringLiteral(" on ") + date;
    case u'5': return QStringLiteral(" had an excused early dismissal from class ") + course + QStringLiteral(" on ") + date;
    case u'6': return QStringLiteral(" left class ") + course + QStringLiteral(" on ") + date;
    default: return {};
    }
}
} // namespace

// Prints one student's page from top to bottom: heading, address block, one pass over the school
// days, then the totals gathered in that pass. A day's code comes from the student's own field,
// while explanations and class absences come from two files per day, matched by the student
// number. The shared CurrentFileName is set before each of these reads and is left at the last
// one.
void PrintAttendanceRegister(const StudentDataContext& c, const StudentDataFields& f) {
    ProgramState& s = qep();
    const int n = c.student;
    const QString bar(QChar(0x2502));
    PrintLine(CenterIn80(s.item(1).trimmed() + QStringLiteral(", ") + s.item(13).trimmed() + QStringLiteral("  '") + s.item(3)
                         + QStringLiteral("-'") + s.item(4) + QStringLiteral(" Register of Attendance")));
    PrintLine(QString());
    PrintLineFixedPitch(FormatIntegerRight(n, QStringLiteral("###")) + QStringLiteral("  ") + leftIn(f[1], 30)
                        + QStringLiteral("  Class of ") + FormatTextField(classYearText(f[23]), QStringLiteral("@@@@"))
                        + QStringLiteral("  Date of Birth ") + FormatTextField(f[13], QStringLiteral("@@@@@@@@")));
    PrintLine(QString());
    // The bar stands in column 38 of the whole address block: 1 + 30 + 6 characters come before it
    // here, 1 + 36 in the city line, and 6 + 10 + 1 + 1 + 6 + 10 + 3 before the second bar of the
    // phone line. A change to one width needs a matching change in the others.
    PrintLineFixedPitch(u' ' + leftIn(f[2], 30) + QStringLiteral("      ") + bar + u' ' + leftIn(f[14], 30));
    PrintLineFixedPitch(u' ' + leftIn(f[3], 30) + QStringLiteral("      ") + bar + u' ' + leftIn(f[15], 30));
    PrintLineFixedPitch(u' ' + leftIn(cityLine(f[4], f[5], f[6], QStringLiteral(", ")), 36) + bar + u' '
                        + leftIn(cityLine(f[16], f[17], f[18], QStringLiteral(",")), 39));
    PrintLineFixedPitch(QStringLiteral(" Home ") + leftIn(f[7], 10) + u' ' + bar + QStringLiteral(" Work ") + leftIn(f[8], 10)
                        + QStringLiteral("   ") + bar + QStringLiteral(" Home ") + leftIn(f[19], 10) + QStringLiteral("    ") + bar
                        + QStringLiteral(" Work ") + leftIn(f[20], 10));
    PrintLineFixedPitch(QStringLiteral(" EMERGENCY >>> ") + leftIn(f[21], 25) + QStringLiteral("at ") + leftIn(f[22], 11));
    PrintLine(QStringLiteral("Enrolled on ") + leftIn(dateenr(f[27]), 8));
    for (const QString& l : {QString(), QStringLiteral("-----"), QString(), QStringLiteral("Record of Attendance:"), QString()})
        PrintLine(l);

    // The first three totals count days by their day code, the last three count class entries, so
    // one day can add several to the latter.
    int absent = 0, late = 0, truant = 0, cuts = 0, tardyClass = 0, leftClass = 0;
    const QString year = s.item(3);
    const QString dayString = f[26];
    for (int d = 1; d <= 185; ++d) {
        // Days past the end of the text count as blank, so a year that is only partly filled in
        // needs no special case.
        const QChar c0 = d <= dayString.size() ? dayString[d - 1] : QChar(u' ');
        // Codes outside these three branches, such as "V" or "Y", still get a sentence but change
        // no total.
        if (QStringLiteral("ASIFWUL").contains(c0))
            ++absent;
        else if (c0 == u'T')
            ++late;
        else if (c0 == u'R')
            ++truant;
        // A blank day ends here, before either file is opened, so class entries are looked up only
        // for days that carry a code.
        if (c0 == u' ')
            continue;
        // Indexed by the day itself, unlike dayString, which starts at 0; a day beyond the list
        // gives an empty date.
        const QString date = c.calendarLines.value(d);
        QString x;
        s.CurrentFileName = AttendanceDayFile::relativeName(year, d);
        // Without a file for the day, x stays empty and the sentence is printed without an
        // explanation.
        if (const auto entries = AttendanceDayFile::read(AttendanceDayFile::fileName(s.DataPath, year, d))) {
            for (const AttendanceEntry& e : *entries) {
                // The student's first entry settles the matter, even when its explanation is
                // blank.
                if (e.student() == n) {
                    if (!e.explanation.trimmed().isEmpty())
                        x = u'(' + e.explanation.trimmed() + u')';
                    break;
                }
            }
        }
        const QString sentence = registerDaySentence(c0, date, x);
        // A code without a sentence prints nothing, but the day's class entries below are still
        // handled.
        if (!sentence.isEmpty())
            PrintLine(sentence);
        s.CurrentFileName = ClassAbsenceFile::relativeName(year, d);
        const auto classEntries = ClassAbsenceFile::read(ClassAbsenceFile::fileName(s.DataPath, year, d));
        if (!classEntries)
            continue;
        // There is no break after a match: a student can have an entry for several classes on the
        // same day, and each gets its own sentence.
        for (const ClassAbsenceEntry& e : *classEntries) {
            if (e.student() != n)
                continue;
            const QString cs = registerClassSentence(e.code(), e.CourseNo, date);
            // An unknown class code is dropped as a whole, neither counted nor printed with its
            // explanation.
            if (cs.isEmpty())
                continue;
            // Only codes "2", "4" and "6" are totalled; the excused ones, "1", "3" and "5", are
            // printed but not counted.
            if (e.code() == u'2')
                ++cuts;
            else if (e.code() == u'4')
                ++tardyClass;
            else if (e.code() == u'6')
                ++leftClass;
            // The "+" keeps the output line open for the explanation. The next call is therefore
            // needed even without one: its empty text ends the line.
            PrintLine(cs + u'+');
            PrintLine(e.Explanation.trimmed().isEmpty() ? QString() : QStringLiteral(" (") + e.Explanation + u')');
        }
    }
    for (const QString& l : {QString(), QStringLiteral("-----"), QString()})
        PrintLine(l);
    // The labels end without a blank because numberText puts one before the digits.
    PrintLine(QStringLiteral("    Absent") + numberText(absent) + QStringLiteral("  Late") + numberText(late) + QStringLiteral("  Truant")
              + numberText(truant) + QStringLiteral("  Class Cuts") + numberText(cuts) + QStringLiteral("  Tardy for Class")
              + numberText(tardyClass) + QStringLiteral("  Left Class") + numberText(leftClass));
    PrintLine(QString());
    PrintLine(QStringLiteral("As of ") + QLocale::system().toString(c.run->today, QLocale::ShortFormat));
    // Ends the page, so that whatever is printed next starts on a new one.
    NewOutputPage();
}

} // namespace qm
