// Quick View over a full-size school (999 students, twelve courses, a data sheet, a progress
// record and an account each): each report alone and all six together over the whole range to
// a text file. Every round writes a new file; a round that writes nothing, or that meets any
// question but the run's closing message, fails.
#include "bench_school.h"
#include "bench_support.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/data/student_account.h"
#include "detention/data/detention_summary.h"
#include "output/output_layer.h"
#include "records/data/progress_report_record.h"
#include "reports/quick_view.h"
#include "reports/student_data/student_data_run.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QRandomGenerator>

using namespace qm;

namespace {
// One count sizes the roster, data sheets, progress records, accounts, detention lines and printed
// range, so the range never asks for a student that was not written.
const int kStudents = qm::bench::schoolSize(999, 40);

// Writes the whole school by relative paths, so the folder to fill must already be the current one
// when this is called. A student's number n is the record number in all four record files, which
// is what ties the records together.
void writeSchool() {
    // The fixed seed gives the same day codes on every run, so timings of different runs cover the
    // same data.
    QRandomGenerator rng(2026);
    QDir().mkpath(QStringLiteral("data"));
    QDir().mkpath(QStringLiteral("bills"));
    QStringList courses;
    // Course 7 becomes "Course 7,Teacher 7,-1,Period 8 Room 7,": every seventh course gets -1 in
    // the third field and the others 1, and the period runs from 1 to 9. The closing comma leaves
    // an empty last field.
    for (int c = 1; c <= 60; ++c)
        courses << QStringLiteral("Course %1,Teacher %1,%2,Period %3 Room %1,").arg(c).arg(c % 7 == 0 ? -1 : 1).arg(c % 9 + 1);
    writeTextLines(QStringLiteral("data/COURSE.L26"), courses);
    writeTextLines(QStringLiteral("data/COMMENTS.L26"), {QStringLiteral("A) Works hard"), QStringLiteral("B) Needs effort")});
    QStringList comments;
    // The first part is padded to 38 characters, so the second part starts at the same column in
    // each line whether the number has one digit or two. The twenty lines cover the comment
    // numbers 1 to 20 that the progress entries below use.
    for (int k = 1; k <= 20; ++k)
        comments << QStringLiteral("Progress comment %1").arg(k).leftJustified(38) + QStringLiteral("and its second part");
    writeTextLines(QStringLiteral("data/PROGCOMM.L26"), comments);
    writeTextLines(QStringLiteral("data/DISTRICT.L26"), {QStringLiteral("North"), QStringLiteral("South")});
    writeTextLines(QStringLiteral("data/PARISHES.L26"), {QStringLiteral("St. Anselm"), QStringLiteral("St. Brigid")});
    // The first line holds five day counts. After it come 185 dates in a row, weekends included,
    // from 09-02-2026 to 03-05-2027, one for each character of a student's day string.
    QStringList calendar{QStringLiteral("0,45,90,135,180")};
    for (int d = 1; d <= 185; ++d)
        calendar << QDate(2026, 9, 1).addDays(d).toString(QStringLiteral("MM-dd-yyyy"));
    writeTextLines(QStringLiteral("data/DAYDATE.L26"), calendar);
    writeTextLines(QStringLiteral("data/TEACHERS.L26"), {QStringLiteral("Teacher One"), QStringLiteral("Teacher Two")});
    QStringList current, old;
    // Every third student (1, 4, 7 and so on) gets one line in the current file and one in the old
    // file.
    for (int n = 1; n <= kStudents; n += 3) {
        current << QStringLiteral("%1,T,15,late to class,1,10/02/26").arg(n);
        old << QStringLiteral("%1,R,30,rude,2,09/21/26,30,09/23/26").arg(n);
    }
    // Only the current file is closed by an "end" line, which has the same six fields as the lines
    // before it.
    current << QStringLiteral("end,,,,,");
    writeTextLines(QStringLiteral("data/DETNEW.L26"), current);
    writeTextLines(QStringLiteral("data/DETOLD.L26"), old);

    // The four files are locals, so they are gone before initTestCase opens three of them again
    // for reading.
    RecordFile roster(QStringLiteral("data/STUDENT.L26"), ReportCardRecord::kLength);
    RecordFile data(QStringLiteral("data/SDF.L26"), StudentDataRecord::kLength);
    RecordFile progress(QStringLiteral("data/PRREPORT.L26"), ProgressReportRecord::kLength);
    RecordFile accounts(QStringLiteral("bills/SBL.L26"), StudentAccount::kLength);
    // Ten characters, five of them blank, so about half of the days carry a letter. The bound of
    // 10 used below must match this length, or a draw could reach the terminator or miss a code.
    const char codes[] = "    ATSRV ";
    for (int n = 1; n <= kStudents; ++n) {
        ReportCardRecord r = bench::reportCardStudent(n);
        roster.write(n, r.raw());

        StudentDataRecord d;
        using F = StudentDataRecord::Field;
        d.setText(F::StudentName, QStringLiteral("Student %1, Sample").arg(n));
        d.setText(F::Parent1Name, QStringLiteral("Parent %1").arg(n));
        d.setText(F::Parent1City, QStringLiteral("Springfield"));
        d.setText(F::Class, QStringLiteral("29"));
        QString days(185, u' ');
        for (int k = 0; k < 185; ++k)
            days[k] = QChar::fromLatin1(codes[rng.bounded(10)]);
        d.setText(F::DayString, days);
        data.write(n, d.raw());

        // Name, homeroom and grade are taken from the roster record just written, so both files
        // describe the same student. The last value of an entry is 1 + (n + k) % 20: student 1 in
        // course 1 gets 3, student 19 in course 1 gets 1.
        ProgressReportRecord p = ProgressReportRecord::blankFor(r.name(), r.homeroom(), r.gradeCode());
        p.setAsOfDate(QStringLiteral("11-06-2026"));
        for (int k = 1; k <= 12; ++k)
            p.setEntry(k, 2, ProgressEntry{QStringLiteral("P"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                           QStringLiteral("4"), QString::number(1 + (n + k) % 20)});
        progress.write(n, p.raw());

        // storeBalance comes after tuition and payment are set and before the bytes are taken for
        // the file.
        StudentAccount a = StudentAccount::newAccount();
        a.setText(StudentAccount::BillTo, QStringLiteral("1"));
        a.setAmount(StudentAccount::Tuition, 250000);
        a.setPaymentDate(0, 7000);
        a.setPaymentAmount(0, 50000);
        a.storeBalance();
        accounts.write(n, a.raw());
    }
}
} // namespace

class BenchQuickView : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // Declared after the sandbox and therefore destroyed before it, so the files are closed while
    // their folder is still there.
    std::unique_ptr<RecordFile> roster, progress, data;
    DetentionSummaryFile summary;
    // Both hold the same grade names and courses but different comment lines, one set for report
    // cards and one for progress reports.
    ReportTables tables, progressTables;
    // Counts on over all rows, so no two rounds share a file name.
    int round = 0;

private slots:
    void initTestCase() {
        installLineDrawFontSubstitutions();
        sb = std::make_unique<qm::test::Sandbox>();
        ProgramState& s = qep();
        s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
        s.setItem(3, QStringLiteral("26"));
        s.setItem(4, QStringLiteral("27"));
        s.setItem(10, QStringLiteral("CA"));
        s.setItem(84, QStringLiteral("MTE"));
        s.setItem(85, QStringLiteral("FE "));
        s.ReportCardYearCode = QStringLiteral("26");
        s.DataPath = QStringLiteral("data\\");
        s.BillsPath = QStringLiteral("bills\\");
        s.OptionCode = QStringLiteral("VIEW");
        writeSchool();
        // The lengths must equal the kLength values writeSchool used, or record n would be read
        // from the wrong place.
        roster = std::make_unique<RecordFile>(QStringLiteral("data/STUDENT.L26"), 512, RecordFile::Mode::ReadOnly);
        progress = std::make_unique<RecordFile>(QStringLiteral("data/PRREPORT.L26"), 384, RecordFile::Mode::ReadOnly);
        data = std::make_unique<RecordFile>(QStringLiteral("data/SDF.L26"), 512, RecordFile::Mode::ReadOnly);
        // The summary is built from the two detention files, so writeSchool must have run. Its
        // date is the as-of date of the progress records, and wholeRange hands it on through
        // summaryDate.
        DetentionSummaryFile::build(QStringLiteral("data/DETRC.L26"), kStudents, QStringLiteral("data/DETNEW.L26"),
                                    QStringLiteral("data/DETOLD.L26"), QDate(2026, 11, 6));
        summary.open(QStringLiteral("data/DETRC.L26"), kStudents);
        tables.GradeNames = reportGradeNames(QStringLiteral("H"));
        tables.Courses = readCourseTable(QStringLiteral("data/COURSE.L26"));
        tables.CommentLines = readCommentLines(QStringLiteral("data/COMMENTS.L26"));
        // Copied once names and courses are loaded, after which only the comment lines are
        // replaced.
        progressTables = tables;
        progressTables.CommentLines = readCommentLines(QStringLiteral("data/PROGCOMM.L26"));
    }

    // Each letter of a row ticks one box. Their order within a row does not matter, because
    // wholeRange looks up each box's letter in the string.
    void wholeRange_data() {
        QTest::addColumn<QString>("boxes");
        QTest::newRow("report cards") << QStringLiteral("R");
        QTest::newRow("schedules") << QStringLiteral("S");
        QTest::newRow("data sheets") << QStringLiteral("D");
        QTest::newRow("progress reports") << QStringLiteral("P");
        QTest::newRow("billing data") << QStringLiteral("B");
        QTest::newRow("detention log") << QStringLiteral("T");
        QTest::newRow("all six") << QStringLiteral("RSDPBT");
    }
    // Box k is ticked when the k-th letter of RSDPBT is in the row, so "P" sets only boxes[3]. The
    // run keeps pointers to members and to locals of the round, which must live until runQuickView
    // returns. The size is read after CloseOutput, and the checks below see the size and prompts
    // of the last round.
    void wholeRange() {
        QFETCH(QString, boxes);
        qint64 size = 0;
        QBENCHMARK {
            const QString name = QStringLiteral("qv%1.txt").arg(++round);
            sb->prompts.log.clear();
            QuickViewRun run;
            ReportRun& r = run.roster;
            r.studentFile = roster.get();
            r.range = PrintRange{QStringLiteral("1"), QString::number(kStudents), false};
            r.quarter = 4;
            r.messageLines = {QStringLiteral("Conferences are held on Thursday, November 19.")};
            r.includeDetention = true;
            r.detention = &summary;
            r.detentionDate = summary.summaryDate();
            r.progressFile = progress.get();
            r.tables = &tables;
            run.progressTables = &progressTables;
            const QString letters = QStringLiteral("RSDPBT");
            for (int k = 0; k < 6; ++k)
                run.boxes[std::size_t(k)] = boxes.contains(letters[k]);
            StudentDataScreenState state;
            StudentDataRun sd;
            sd.studentFile = data.get();
            sd.state = &state;
            run.studentData = &sd;
            OpenOutput(name, DeviceTextFile, 8.5, 11);
            SetOutputFontName(QStringLiteral("MS LineDraw"));
            SetOutputFontSize(12);
            runQuickView(run);
            CloseOutput();
            size = QFileInfo(QStringLiteral("data/") + name).size();
        }
        // QFileInfo gives 0 for a missing file as well as for an empty one, so this catches both.
        QVERIFY(size > 0);
        for (const auto& a : sb->prompts.log)
            QVERIFY2(a.text.startsWith(QStringLiteral("Document printed to file")), qPrintable(a.text));
    }
};

QTEST_MAIN(BenchQuickView)
#include "bench_quick_view.moc"
