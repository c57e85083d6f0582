// Report cards of a full-size school (999 students, twelve courses each) printed through the
// output layer to a text file and to paper (a PDF file), beside one plain write of the bytes the
// text file gets. Every round writes a new file; a round that writes nothing, or that meets any
// question but the run's closing message, fails.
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
    int round = 0;    // every round's file is new, however often a case is run

    void printAll(int device, const QString& name) {
        ReportRun run;
        run.studentFile = roster.get();
        run.range = PrintRange{QStringLiteral("1"), QStringLiteral("999"), false};
        run.quarter = 4;
        run.messageLines = {QStringLiteral("Conferences are held on Thursday, November 19.")};
        run.tables = &tables;
        OpenOutput(name, device, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        PrintReportCards(run);
        CloseOutput();
    }
    QString nextName(const char* stem) { return QStringLiteral("%1%2.txt").arg(QLatin1String(stem)).arg(++round); }

    // Only the run's own closing message may have been asked.
    // Every message the run showed begins as its closing message does (a PDF's names its file).
    bool onlyAsked(const QString& closing) const {
        for (const auto& a : sb->prompts.log)
            if (!a.text.startsWith(closing))
                return false;
        return true;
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
        for (int n = 1; n <= 999; ++n) {
            ReportCardRecord r;
            r.setName(QStringLiteral("Student %1, Sample").arg(n));
            r.setHomeroom(QString::number(100 + n % 20));
            r.setGradeCode(QString::number(1 + n % 4));
            for (int q = 1; q <= 4; ++q)
                r.setAbsences(q, QString::number(n % 3));
            for (int slot = 1; slot <= 12; ++slot) {
                r.setCourseNo(slot, QString::number(1 + (n + slot * 5) % 60));
                for (int m = 0; m < 12; ++m)
                    r.setMark(slot, ReportCardRecord::MarkField(m),
                              m % 2 && m < 8 ? QStringLiteral("AB") : QString::number(60 + (n + slot + m) % 40).rightJustified(3));
            }
            roster->write(n, r.raw());
        }
        printAll(DeviceTextFile, QStringLiteral("reference.txt"));
        cards = sb->readBytes(QStringLiteral("reference.txt"));
        QVERIFY(cards.size() > 999 * 2000);
        sb->prompts.log.clear();
    }

    // The floor: the same bytes in one write to a new file.
    void plainWrite() {
        const int first = round + 1;
        QBENCHMARK {
            QFile f(sb->path(nextName("plain")));
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(cards), cards.size());
        }
        for (int r = first; r <= round; ++r)
            QCOMPARE(QFileInfo(sb->path(QStringLiteral("plain%1.txt").arg(r))).size(), cards.size());
    }

    void toTextFile() {
        sb->prompts.log.clear();
        const int first = round + 1;
        QBENCHMARK {
            printAll(DeviceTextFile, nextName("cards"));
        }
        for (int r = first; r <= round; ++r)
            QCOMPARE(QFileInfo(sb->path(QStringLiteral("cards%1.txt").arg(r))).size(), cards.size());
        QCOMPARE(sb->readBytes(QStringLiteral("cards%1.txt").arg(round)), cards);
        QVERIFY(!sb->prompts.log.isEmpty());
        QVERIFY2(onlyAsked(QStringLiteral("Document printed to file")), qPrintable(sb->prompts.log.first().text));
    }

    // 999 pages a round.
    void toPdf() {
        sb->prompts.log.clear();
        const QString pdf = sb->path(QStringLiteral("cards.pdf"));
        outputPrinter().setOutputFileName(pdf);
        QFile::remove(pdf);
        QBENCHMARK {
            printAll(DevicePaper, QString());
        }
        QCOMPARE(outputState().PageCount, int16_t(999));
        QVERIFY(QFileInfo(pdf).size() > 100000);
        QVERIFY(!sb->prompts.log.isEmpty());
        QVERIFY2(onlyAsked(QStringLiteral("Document printed to the file ")), qPrintable(sb->prompts.log.first().text));
    }

    void cleanupTestCase() {
        roster.reset();
        sb.reset();
    }
};

QTEST_MAIN(BenchReportCards)
#include "bench_report_cards.moc"
