// Report cards of a full-size school (999 students, twelve courses each) printed through the
// output layer to a text file, paired with one plain write of the bytes the text file gets, and
// to paper (a PDF file). Each side removes its file before it writes, so neither pays for the
// disk's backlog of the other's; a round that writes other bytes, or that meets any question
// but the run's closing message, fails. TMPDIR chooses the disk (a tmpfs or a real one).
#include "bench_school.h"
#include "bench_support.h"
#include "base/open_files.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "output/output_layer.h"
#include "reports/report_cards/report_cards.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QPrinter>

using namespace qm;

class BenchReportCards : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    std::unique_ptr<RecordFile> roster;
    ReportTables tables;
    QByteArray cards; // the text file of a whole run, for the plain write and the checks
    const int students = bench::schoolSize(999, 12);

    void printAll(int device, const QString& name) {
        ReportRun run;
        run.studentFile = roster.get();
        run.range = PrintRange{QStringLiteral("1"), QString::number(students), false};
        run.quarter = 4;
        run.messageLines = {QStringLiteral("Conferences are held on Thursday, November 19.")};
        run.tables = &tables;
        OpenOutput(name, device, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        PrintReportCards(run);
        CloseOutput();
    }
    // Only the run's own closing message may have been asked.
    bool onlyAsked(const std::function<bool(const QString&)>& closing) const {
        for (const auto& a : sb->prompts.log)
            if (!closing(a.text))
                return false;
        return !sb->prompts.log.isEmpty();
    }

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
        s.setItem(31, QStringLiteral("1"));
        s.ReportCardYearCode = QStringLiteral("26");
        QStringList courses;
        for (int c = 1; c <= 60; ++c)
            courses << QStringLiteral("Course %1,Teacher %1,%2,Period %3,").arg(c).arg(c % 7 == 0 ? -1 : 1).arg(c % 9 + 1);
        writeTextLines(QStringLiteral("COURSE.L26"), courses);
        writeTextLines(QStringLiteral("COMMENTS.L26"), {QStringLiteral("A) Works hard"), QStringLiteral("B) Needs effort")});
        tables.GradeNames = reportGradeNames(QStringLiteral("H"));
        tables.Courses = readCourseTable(QStringLiteral("COURSE.L26"));
        tables.CommentLines = readCommentLines(QStringLiteral("COMMENTS.L26"));
        roster = std::make_unique<RecordFile>(sb->path(QStringLiteral("STUDENT.L26")), ReportCardRecord::kLength);
        for (int n = 1; n <= students; ++n) {
            ReportCardRecord r = bench::reportCardStudent(n);
            roster->write(n, r.raw());
        }
        printAll(DeviceTextFile, QStringLiteral("reference.txt"));
        cards = sb->readBytes(QStringLiteral("reference.txt"));
        QVERIFY(cards.size() > students * 2000);
        // A copy of the run's text, to compare with another build's byte for byte.
        if (const QString keep = qEnvironmentVariable("QM_BENCH_KEEP_CARDS"); !keep.isEmpty()) {
            QFile out(keep);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(out.write(cards), cards.size());
        }
        QVERIFY(QFile::remove(sb->path(QStringLiteral("reference.txt"))));
        sb->prompts.log.clear();
    }

    // The floor is the same bytes in one write to a new file. Each side's file is removed
    // before its round, outside the time, once the last round's file has been checked for the
    // whole of the cards; every round of the run must end with its closing message, and the
    // last one's file must be the cards byte for byte.
    void toTextFileAgainstPlainWrite() {
        sb->prompts.log.clear();
        const QString plain = sb->path(QStringLiteral("plain.txt")), text = sb->path(QStringLiteral("cards.txt"));
        int rounds = 0;
        const auto clear = [&](const QString& path) {
            if (rounds > 0)
                QCOMPARE(QFileInfo(path).size(), cards.size());
            QVERIFY(!QFile::exists(path) || QFile::remove(path));
        };
        bench::runPaired(
            "report cards to a text file against one plain write", bench::pairedRounds(), [&] { clear(plain); },
            [&] {
                QFile f(plain);
                QVERIFY(f.open(QIODevice::WriteOnly));
                QCOMPARE(f.write(cards), cards.size());
            },
            [&] {
                // The layer holds the last round's file open for adding, as a run's file stays
                // open until its screen closes: closed here, its removal frees it in the set-up
                // and not in the next round's time, as the plain write's removal does.
                open_files::closeAll();
                roster->open(sb->path(QStringLiteral("STUDENT.L26")), ReportCardRecord::kLength);
                clear(text);
                ++rounds;
            },
            [&] { printAll(DeviceTextFile, QStringLiteral("cards.txt")); });
        QCOMPARE(QFileInfo(plain).size(), cards.size());
        QCOMPARE(sb->readBytes(QStringLiteral("cards.txt")), cards);
        QCOMPARE(int(sb->prompts.log.size()), rounds);
        QVERIFY2(onlyAsked(test::saysPrintedToFile),
                 qPrintable(sb->prompts.log.value(0).text));
    }

    // A page per student a round.
    void toPdf() {
        sb->prompts.log.clear();
        const QString pdf = sb->path(QStringLiteral("cards.pdf"));
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
        outputPrinter().setOutputFileName(pdf);
        QFile::remove(pdf);
        QBENCHMARK {
            printAll(DevicePaper, QString());
        }
        QCOMPARE(int(outputState().PageCount), students);
        const QString printed = bench::printedPdf(sb->prompts.texts());
        QVERIFY2(!printed.isEmpty(), qPrintable(sb->prompts.log.value(0).text));
        QVERIFY(QFileInfo(printed).size() > students * 100);
    }

    void cleanupTestCase() {
        roster.reset();
        sb.reset();
    }
};

QTEST_MAIN(BenchReportCards)
#include "bench_report_cards.moc"
