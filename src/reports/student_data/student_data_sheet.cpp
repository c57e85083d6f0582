// The designed student data sheet: an 80-column box per student with the family's contacts and
// the attendance summary; with "SL" one "~"-separated line per student under a heading.
#include "afterschool/data/after_school_student.h"
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "output/data_export.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "reports/student_data/student_data_run.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"

namespace qm {

namespace {
// These two bring a value to a fixed width so that the bars of the box line up: sheetLeft puts the
// text at the left of its cell, sheetRight at the right.
QString sheetLeft(const QString& t, int w) { return leftIn(t, w); }
QString sheetRight(const QString& t, int w) { return FormatTextField(t, QString(w, u'@')); }
QString sheetDashes(int n) { return QString(n, QChar(0x2500)); }
const QChar kSheetBar(0x2502);

// The heading goes out while ExportHeaderPending is set. That flag lives in the screen state, not
// in the run, so a second Print adds lines without repeating the heading until the flag is set
// again.
void printExportLine(const StudentDataContext& c, const StudentDataFields& f) {
    StudentDataScreenState& st = *c.run->state;
    if (st.ExportHeaderPending) {
        PrintExportHeading(QStringLiteral("Student Last Name~First N~Middle Name~Parent1~Address~City1~State1~zip1~home phone1~work "
                                          "phone1~School District~Religion~Parish~SS#~Birth~Parent2~Address2~City2~State2~Zip2~Home "
                                          "Phone2~Work Phone2~Emergency Contact~Emergency Phone~Class~Sex~Siblings~Start Date"));
        st.ExportHeaderPending = false;
    }
    const QString name = f[1];
    QString last, first, middle;
    const qsizetype comma = name.indexOf(u',');
    // Names are expected as "Last, First Middle". Without a comma the last-name column gets the
    // error text and the other two stay empty, so the line keeps its number of columns.
    if (comma < 0) {
        last = QStringLiteral("error in name");
    } else {
        last = name.left(comma);
        // Skipping two characters passes the comma and the blank after it. The added blank makes
        // sure the search below finds one: "Smith, Ann" gives "Ann" and an empty middle name,
        // "Smith, Ann Marie Lee" gives "Ann" and "Marie Lee".
        const QString rest = name.mid(comma + 2) + u' ';
        const qsizetype blank = rest.indexOf(u' ');
        first = rest.left(blank);
        middle = rest.mid(blank).trimmed();
    }
    // An after-school record holds the grade where the enrollment date stands.
    const QString start = c.run->afterSchool ? sheetLeft(f[27], 8) : sheetLeft(dateenr(f[27]), 8);
    // The 28 values stand in the order of the 28 headings, so a column has to be added in both
    // places. Elements 9 and 11 go out as names instead of codes, and the day string in element 26
    // is left out.
    const QStringList parts{last, first, middle, f[2], f[3], f[4], f[5], f[6], f[7], f[8], c.districtName(f[9]), f[10],
                            c.parishName(f[11]), f[12], f[13], f[14], f[15], f[16], f[17], f[18], f[19], f[20], f[21],
                            f[22], f[23], f[24], f[25], start};
    PrintExportRow(parts);
}
// The student's line and the parents' rows, alike on every designed sheet.
void printSheetFamilyRows(const StudentDataContext& c, const StudentDataFields& f) {
    const QString bar = QString(kSheetBar);
    PrintLineFixedPitch(QStringLiteral("┌───────┬────────────────────────────────┬──────┬───┬─────────────┬────────────┐"));
    PrintLineFixedPitch(bar + QStringLiteral(" # ") + FormatIntegerRight(c.student, QStringLiteral("###")) + u' ' + bar + u' '
                        + sheetLeft(f[1], 30) + u' ' + bar + u' ' + sheetRight(classYearText(f[23]), 4) + u' ' + bar + u' '
                        + sheetRight(f[24], 1) + u' ' + bar + u' ' + sheetRight(f[12], 11) + u' ' + bar + u' '
                        + sheetRight(f[13], 8) + QStringLiteral("   ") + bar);
    PrintLineFixedPitch(QStringLiteral("├───────┴─────────────────────────────┬──┴──────┴───┴─────────────┴────────────┤"));
    PrintLineFixedPitch(bar + u' ' + sheetLeft(f[2], 30) + QStringLiteral("      ") + bar + u' ' + sheetLeft(f[14], 30)
                        + QStringLiteral("         ") + bar);
    PrintLineFixedPitch(bar + u' ' + sheetLeft(f[3], 30) + QStringLiteral("      ") + bar + u' ' + sheetLeft(f[15], 30)
                        + QStringLiteral("         ") + bar);
    // The cells are 37 and 40 wide, each with one leading blank. The second parent's line has no
    // blank after the comma.
    PrintLineFixedPitch(bar + u' ' + sheetLeft(cityLine(f[4], f[5], f[6], QStringLiteral(", ")), 36) + bar + u' '
                        + sheetLeft(cityLine(f[16], f[17], f[18], QStringLiteral(",")), 39) + bar);
    PrintLineFixedPitch(bar + QStringLiteral(" Home ") + sheetLeft(f[7], 10) + u' ' + bar + QStringLiteral(" Work ")
                        + sheetLeft(f[8], 10) + QStringLiteral("   ") + bar + QStringLiteral(" Home ") + sheetLeft(f[19], 10)
                        + QStringLiteral("    ") + bar + QStringLiteral(" Work ") + sheetLeft(f[20], 10) + QStringLiteral("   ")
                        + bar);
}
} // namespace

// An export line replaces the whole box, attendance summary included. Otherwise the family rows
// come first and the lower part depends on the roster, since element 27 is an enrollment date for
// a student but a grade for an after-school child, who also has a homeroom in element 28.
void PrintStudentDataSheet(const StudentDataContext& c, const StudentDataFields& f) {
    if (c.run->exportLine) {
        printExportLine(c, f);
        return;
    }
    const bool as = c.run->afterSchool;
    const QString bar = QString(kSheetBar);
    printSheetFamilyRows(c, f);
    // Every parish of the list (up to 100) has its name here.
    const QString district = sheetLeft(c.districtName(f[9]), 15);
    const QString parish = c.parishName(f[11]);
    if (!as) {
        PrintLineFixedPitch(QStringLiteral("├─────────────────┴───────────────────┴──┬─────────────────┴────────┬──────────┤"));
        PrintLineFixedPitch(bar + QStringLiteral(" EMERGENCY >>> ") + sheetLeft(f[21], 25) + bar + u' ' + sheetLeft(f[22], 11)
                            + QString(14, u' ') + bar + u' ' + sheetLeft(dateenr(f[27]), 8) + u' ' + bar);
        PrintLineFixedPitch(QStringLiteral("├") + sheetDashes(26) + QStringLiteral("┬─────────────┴─────┬────┬───────────────┴──────────┤"));
        // Without its plus sign this piece is 47 columns and the next one 33, together the 80 of
        // the box, so their widths have to be changed as a pair. The after-school and Quick View
        // boxes are split in the same way.
        PrintLineFixedPitch(bar + u' ' + sheetLeft(f[25], 25) + bar + u' ' + district + QStringLiteral("   +"));
        PrintLineFixedPitch(bar + u' ' + sheetRight(f[10], 2) + u' ' + bar + u' ' + sheetLeft(parish, 23) + QStringLiteral("  ")
                            + bar);
        PrintLineFixedPitch(QStringLiteral("└") + sheetDashes(26) + QStringLiteral("┴") + sheetDashes(19) + QStringLiteral("┴────┴")
                            + sheetDashes(26) + QStringLiteral("┘"));
    } else {
        // The grade is used directly as an index into gradeTitles; a number outside the list
        // leaves the title cell blank.
        const int grade = int(numericValue(f[27]));
        const QString title = grade >= 0 && grade < c.run->gradeTitles.size() ? c.run->gradeTitles[grade] : QString();
        PrintLineFixedPitch(QStringLiteral("├─────────────────┴───────────────────┴──┬────────────┬────┴───────────────────┤"));
        PrintLineFixedPitch(bar + QStringLiteral(" EMERGENCY >>> ") + sheetLeft(f[21], 25) + bar + u' ' + sheetLeft(f[22], 11)
                            + bar + sheetLeft(title, 12) + QString(12, u' ') + bar);
        PrintLineFixedPitch(QStringLiteral("├") + sheetDashes(26) + QStringLiteral("┬─────────────┴─────┬────┬─┴────────────────────┬───┤"));
        PrintLineFixedPitch(bar + u' ' + sheetLeft(f[25], 25) + bar + u' ' + district + QStringLiteral("   +"));
        // The parish gives up two characters here to make room for the homeroom: 22 + 1 + 3
        // columns fill the 26 that the parish cell has on the other sheet.
        PrintLineFixedPitch(bar + u' ' + sheetRight(f[10], 2) + u' ' + bar + u' ' + sheetLeft(parish, 21) + bar
                            + sheetLeft(f[28], 3) + bar);
        PrintLineFixedPitch(QStringLiteral("└") + sheetDashes(26) + QStringLiteral("┴") + sheetDashes(19) + QStringLiteral("┴────┴")
                            + sheetDashes(22) + QStringLiteral("┴───┘"));
    }
    // The flag passed here has to agree with the calendar in the context, because the run loads a
    // different calendar file for after-school children.
    for (const QString& line : attsum(f[26], c.calendarLines, as, billablePeriodsPerHour()))
        PrintLineFixedPitch(line);
}

// Shares the family rows with the designed sheet but has no cell for the enrollment date, so the
// emergency phone cell takes the remaining 37 columns. The days are listed and counted here
// instead of through attsum.
void PrintQuickViewDataSheet(const StudentDataContext& c, const StudentDataFields& f) {
    const QString bar = QString(kSheetBar);
    printSheetFamilyRows(c, f);
    // The joints have to meet the bars of the phone row above: 17 and 19 close the first parent's
    // cells, and 2 + 1 + 17 make the 20 of the second parent's Home cell, with the new emergency
    // divider inside it.
    PrintLineFixedPitch(u'├' + sheetDashes(17) + u'┴' + sheetDashes(19) + u'┴' + sheetDashes(2) + u'┬' + sheetDashes(17) + u'┴'
                        + sheetDashes(19) + u'┤');
    PrintLineFixedPitch(bar + QStringLiteral(" EMERGENCY >>> ") + sheetLeft(f[21], 25) + bar + u' ' + sheetLeft(f[22], 11)
                        + QString(25, u' ') + bar);
    PrintLineFixedPitch(u'├' + sheetDashes(26) + u'┬' + sheetDashes(13) + u'┴' + sheetDashes(5) + u'┬' + sheetDashes(4) + u'┬'
                        + sheetDashes(26) + u'┤');
    PrintLineFixedPitch(bar + u' ' + sheetLeft(f[25], 25) + bar + u' ' + sheetLeft(c.districtName(f[9]), 15)
                        + QStringLiteral("   +"));
    PrintLineFixedPitch(bar + u' ' + sheetRight(f[10], 2) + QStringLiteral(" ") + bar + u' ' + sheetLeft(c.parishName(f[11]), 23)
                        + QStringLiteral("  ") + bar);
    PrintLineFixedPitch(u'└' + sheetDashes(26) + u'┴' + sheetDashes(19) + u'┴' + sheetDashes(4) + u'┴' + sheetDashes(26) + u'┘');

    // The coded days, ten to a line, then the totals.
    static const QString listed = QStringLiteral("AaSsIiFfWwUuSsLlRrTtVv");
    const QString& days = f[26];
    int inLine = 0, absent = 0, late = 0, truant = 0;
    QString line;
    for (int d = 1; d <= 185; ++d) {
        const QChar code = d <= days.size() ? days[d - 1] : QChar(u' ');
        if (code != u' ' && listed.contains(code)) {
            // Cutting and padding the date to five characters keeps an entry at 8 columns, so ten
            // of them fill the 80 of the box. A missing calendar line leaves the date blank.
            line += sheetLeft(c.calendarLines.value(d).left(5), 5) + u' ' + code + bar;
            // A full line is printed at once and cleared, so after the loop line holds just the
            // entries left over.
            if (++inLine == 10) {
                PrintLineFixedPitch(line);
                line.clear();
                inLine = 0;
            }
        }
        if (code != u' ' && QStringLiteral("AaSsIiFfWwUuSsLl").contains(code))
            ++absent;
        else if (code == u'R' || code == u'r')
            ++truant;
        else if (code == u'T' || code == u't')
            ++late;
    }
    // With no coded day, or an exact multiple of ten, nothing is left over and a blank line takes
    // its place. Twelve days give a line of ten, a line of two, a blank line and the totals.
    if (!line.isEmpty())
        PrintLineFixedPitch(line);
    else
        PrintLine(QString());
    PrintLine(QString());
    PrintLine(QString(27, u' ') + QStringLiteral("Absent") + numberText(absent) + QStringLiteral("  Late") + numberText(late)
              + QStringLiteral("  Truant") + numberText(truant));
}

} // namespace qm
