/*
 * Prints class lists teacher by teacher from files of plain numbers. PRPA opens the roster, and
 * the student data if parents are wanted, then has a ClassListPass print each chosen position of
 * the teacher list. A teacher's file is a run of blocks: a block number, the student numbers and a
 * closing 0, where block 1 is the homeroom and any other number a course. Each student number is
 * also the record number in the roster, and courseLine or homeroomLine turns that record into one
 * line.
 */
#include "reports/lists/class_list_printout.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/report_text.h"
#include "shell/globals.h"
#include "students/data/class_lists.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <cmath>

namespace qm {

namespace {
QString classYearFile(const QString& base) {
    ProgramState& s = qep();
    s.CurrentFileName = base + s.ReportCardYearCode.str();
    return resolveFileName(s.DataPath + s.CurrentFileName);
}

// The fixed width of three columns keeps the separators under each other whatever the mark.
QString mark3(const QString& t) { return FormatTextField(t, QStringLiteral("!@@@")); }

// The teacher of an entry as the list holds it: everything after the entry's " - ".
QString entryTeacher(const QString& entry) {
    const qsizetype dash = entry.indexOf(u'-');
    return dash < 0 ? QString() : entry.mid(dash + 2).trimmed();
}

// PRPA fills this with a brace list, so the order of the members matters there. The options and
// files are references and must outlive the pass; data is open only when o.parents is set.
struct ClassListPass {
    const ClassListOptions& o;
    RecordFile& roster;
    RecordFile& data;
    QString label10;  // "MTE" or "CA" for this run
    bool keyLegend;   // item 32 is KQ

    // From quarter 4 on, the marks of the earlier quarters make the line long, so the name is cut
    // to 18 characters.
    QString nameOf(const ReportCardRecord& r) const { return o.quarter <= 3 ? r.name() : r.name().left(18); }

    QString courseLine(const ReportCardRecord& r, int c, int n) const {
        // Slot 0 means the student's record does not hold this course. After the message, the
        // empty line returned tells teacher() to skip the student.
        const int k = r.slotOfCourse(c);
        if (k == 0) {
            prompts().message(QStringLiteral("Error - student/teacher record does not match. Student #") + QString::number(n));
            return {};
        }
        const int q = o.quarter;
        QString line;
        // Each earlier quarter has two neighbouring fields: quarter 3 prints fields 0 and 1, then
        // 2 and 3. Quarters 0 and 1 have nothing before them, so the loop does not run.
        for (int j = 1; j < q; ++j)
            line += u'|' + mark3(r.mark(k, ReportCardRecord::MarkField(2 * (j - 1)))) + u'/'
                  + mark3(r.mark(k, ReportCardRecord::MarkField(2 * (j - 1) + 1)));
        if (q >= 3)
            line += u'|' + label10 + u'=' + mark3(r.mark(k, ReportCardRecord::ClassAverage));
        if (q <= 4) {
            if (o.entrySheets)
                line += QStringLiteral("|___|___|___|___|___|____|");
            else if (q != 0)
                line += QStringLiteral("|___|____");
            const float credits = o.courses ? o.courses->credit(c) : 0.0f;
            // Exam boxes are added for each course in quarter 4, and in quarter 2 for a
            // half-credit course. The == works because 0.5 is exact in a float. Without a course
            // table the credit is 0, which leaves only quarter 4.
            if ((std::fabs(credits) == 0.5f && q == 2) || q == 4)
                line += keyLegend ? QStringLiteral("MTE=___|FE=___|") : QStringLiteral("SE=___|RE=___|");
            if (q == 0)
                line += QString(6, u' ');
            if (label10 == u"MTE" && q == 2)
                line += QStringLiteral(" MTE=____ ");
        }
        // The final list has no blanks to fill in; it shows the recorded exam marks and the final
        // average instead.
        if (q == 5)
            line += (keyLegend ? QStringLiteral("|MTE=") : QStringLiteral("|SE=")) + r.mark(k, ReportCardRecord::SchoolExam)
                  + (keyLegend ? QStringLiteral("|FE=") : QStringLiteral("|RE=")) + r.mark(k, ReportCardRecord::RegentsExam)
                  + QStringLiteral("|FA=") + r.mark(k, ReportCardRecord::FinalAverage) + u'|';
        return line + nameOf(r);
    }

    QString homeroomLine(const ReportCardRecord& r) const {
        QString line;
        // Quarter 3 shows the absences and tardies of quarters 1 and 2 before its own blank boxes;
        // entry sheets leave them out.
        if (!o.entrySheets)
            for (int j = 1; j < o.quarter; ++j)
                line += u'|' + mark3(r.absences(j)) + u'/' + mark3(r.tardies(j));
        line += o.quarter != 0 ? QStringLiteral("|___|___  ") : QString(6, u' ');
        return line + nameOf(r);
    }

    // One teacher's file: its blocks as the block choice selects them.
    void teacher(const QString& entry) {
        // The heading shows at most 8 characters of the name, while the file name below is built
        // from the uncut text.
        const QString shown = classListTeacherOf(entry);
        if (shown.isEmpty())
            return;
        PrintLine(QStringLiteral("     ") + shown);
        PrintLine(QString());
        // The builder's own name rule, so the file is the one it wrote, inside the data folder.
        const QString file = classListFileName(homeroomTeacherPart(entryTeacher(entry)), qep().ReportCardYearCode.str());
        qep().CurrentFileName = file;
        const QVector<int> numbers = readClassListFile(resolveFileName(qep().DataPath + file)).numbers;
        // The numbers 1, 12, 15, 0, 204, 12, 0 are a homeroom with students 12 and 15, then course
        // 204 with student 12.
        qsizetype at = 0;
        while (at < numbers.size()) {
            const int c = numbers[at++];
            // Attendance stops at the first course, which relies on the homeroom block standing
            // before the courses in the file.
            if (c != 1 && o.blocks == ClassListOptions::Attendance)
                return;
            // A homeroom gets this heading only in an Attendance run; with Both, its students are
            // printed without one.
            if ((c != 1 && o.blocks != ClassListOptions::Attendance) || (c == 1 && o.blocks == ClassListOptions::Attendance)) {
                const QString subject = o.courses ? o.courses->subject(c) : QString();
                const QString teacherName = o.courses ? o.courses->teacher(c) : QString();
                PrintLine(QStringLiteral("     ") + subject + QStringLiteral(" - ") + teacherName + QStringLiteral(" - ") + QString::number(c));
                if (o.entrySheets && c != 1) {
                    PrintLine(QStringLiteral("|Sta|A&A|CP |Q&T|Hw |Com |"));
                    PrintLine(QStringLiteral("|   |   |   |   |   |    |"));
                }
            }
            int students = 0, lines = 0;
            for (;;) {
                // A file that ends inside a block ends the block there.
                const int n = at < numbers.size() ? numbers[at++] : 0;
                if (n == 0)
                    break;
                const ReportCardRecord r(roster.read(n));
                // Counted before the skips below, so the total includes students whose line is not
                // printed.
                ++students;
                ++lines;
                if (o.onlyCount)
                    continue;
                // In a Courses run the homeroom's students are still read one by one, which brings
                // the position past the closing 0 to the next block.
                if (c == 1 && o.blocks == ClassListOptions::Courses)
                    continue;
                const QString line = c == 1 ? homeroomLine(r) : courseLine(r, c, n);
                if (line.isEmpty())
                    continue;
                PrintLine(line);
                if (o.parents) {
                    Parent(data, n);
                    // With parents printed the counter starts again after each student, so the
                    // blank line at 15 does not come.
                    lines = 0;
                }
                if (lines == 15) {
                    PrintLine(QString());
                    lines = 0;
                }
            }
            if (o.addCount) {
                // The '+' holds the line open, so the count follows on the same line.
                if (c == 1)
                    PrintLine(QStringLiteral("HR +"));
                PrintLine(QStringLiteral("count = ") + QString::number(students));
            }
            PrintLine(QString());
        }
        if (!o.onlyCount)
            NewOutputPage();
    }
};
} // namespace

// "3 - Castellano" gives "Castella". An entry without a dash gives an empty text, which teacher()
// takes as nothing to print.
QString classListTeacherOf(const QString& entry) {
    const qsizetype dash = entry.indexOf(u'-');
    return dash < 0 ? QString() : entry.mid(dash + 2).leftJustified(8, u' ', true).trimmed();
}

void Parent(RecordFile& studentData, int n) {
    using F = StudentDataRecord;
    const F d(studentData.read(n));
    PrintLine(QString(10, u' ') + d.text(F::Parent1Name) + QString(3, u' ') + d.text(F::Parent1HomePhone) + QString(8, u' ')
              + d.text(F::BirthDate));
    PrintLine(QString(10, u' ') + d.text(F::Parent1Address) + QStringLiteral("  ") + d.text(F::Parent1City) + QStringLiteral("  ")
              + d.text(F::Parent1State) + QStringLiteral("  ") + d.text(F::Parent1Zip));
}

void PRPA(const ClassListOptions& o) {
    ProgramState& s = qep();
    // The label is this run's own; the ID item stays as the school wrote it.
    const QString item10 = s.item(10).trimmed().toUpper();
    SetScreenWindowCaption(QStringLiteral("QEP - Print Class Lists - ") + s.ReportCardYearCode.str());
    RecordFile data;
    if (o.parents)
        data.open(classYearFile(QStringLiteral("SDF.L")), StudentDataRecord::kLength);
    RecordFile roster(classYearFile(QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
    ClassListPass pass{o, roster, data, item10 == u"MTE" ? QStringLiteral("MTE") : QStringLiteral("CA"), s.item(32) == u"KQ"};
    for (const int p : o.range.numbers()) {
        // The abort is looked at here between teachers, not inside a teacher's list.
        if (s.PrintAborted == -1)
            return;
        // For a position outside the list value() gives an empty entry, and teacher() returns at
        // once on it.
        reportStep(p, [&] { pass.teacher(o.teacherEntries.value(p)); });
    }
}

} // namespace qm
