// The student data printouts of a full-size school (999 students): alphabetical data sheets and
// the attendance register to a text file and to paper (a PDF file), and the rank compute of a
// graduating class of 250. Every round writes a new file; a round that prints other than every
// student, or meets any question but the run's closing message, fails.
#include "bench_support.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "output/output_layer.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "reports/student_data/rank_in_class.h"
#include "reports/student_data/student_data_run.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QDir>
#include <QPrinter>
#include <QRandomGenerator>

using namespace qm;

namespace {
// A full run prints 999 students and a short run 30. QM_BENCH_STUDENTS has no effect here, because
// `growable` stays at its default of false.
const int kStudents = bench::schoolSize(999, 30);
const int kSeniors = bench::schoolSize(250, 12);
} // namespace

// initTestCase builds one school that the cases share; the printing cases differ only in the type
// and device they hand to printAll. The prompt log is cleared before each printing benchmark and
// not between its rounds, so the checks afterwards cover the messages of every round.
class BenchStudentDataPrintouts : public QObject {
    Q_OBJECT
    std::unique_ptr<qm::test::Sandbox> sb;
    // Stays open from initTestCase on, and each run borrows the raw pointer. Declared after `sb`,
    // so it is destroyed before the sandbox.
    std::unique_ptr<RecordFile> sdf;
    StudentDataScreenState state;
    // Counts up across all cases and is never reset, so no two rounds share an output name.
    // rankCompute advances it too, so lastFile() is valid only straight after a printAll to a text
    // file.
    int round = 0;

    QString lastFile() const { return QStringLiteral("data/sd%1.txt").arg(round); }
    // An empty log counts as failure: a run that ends without its closing message must not pass.
    bool onlyAsked(const std::function<bool(const QString&)>& closing) const {
        for (const auto& a : sb->prompts.log)
            if (!closing(a.text))
                return false;
        return !sb->prompts.log.isEmpty();
    }
    bool onlyClosingAsked() const { return onlyAsked(test::saysPrintedToFile); }

    // One timed round, from opening the output to closing it. The range covers records 1 to
    // kStudents, and only the designed sheets ask for alphabetical order.
    void printAll(int type, int device) {
        StudentDataRun run;
        run.studentFile = sdf.get();
        run.printType = type;
        run.range = PrintRange{QStringLiteral("1"), QString::number(kStudents), false};
        run.alphaOrder = type == DesignedType;
        run.device = device;
        run.state = &state;
        for (int i = 0; i < 50; ++i)
            run.parameters << QString();
        qep().OptionCode = QStringLiteral("PRPD");
        // The name is given without a folder, yet lastFile() looks for it under data/.
        OpenOutput(QStringLiteral("sd%1.txt").arg(++round), device, 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        PrintStudentData(run);
        CloseOutput();
    }

private slots:
    void initTestCase() {
        // printAll selects "MS LineDraw", so the substitutions must be in place before the first
        // case prints.
        installLineDrawFontSubstitutions();
        sb = std::make_unique<qm::test::Sandbox>();
        ProgramState& s = qep();
        s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
        s.setItem(2, QStringLiteral("LV"));
        s.setItem(3, QStringLiteral("26"));
        s.setItem(4, QStringLiteral("27"));
        s.setItem(13, QStringLiteral("Brackenridge"));
        s.setItem(59, QStringLiteral("4"));
        s.ReportCardYearCode = QStringLiteral("26");
        // Must be set before the seniors are written: the path of each individual record is built
        // from it.
        s.DataPath = QStringLiteral("data\\");
        QDir().mkpath(QStringLiteral("data/ABS26"));
        writeTextLines(QStringLiteral("data/DISTRICT.L26"), {QStringLiteral("North"), QStringLiteral("South")});
        writeTextLines(QStringLiteral("data/PARISHES.L26"), {QStringLiteral("St. Quill")});
        // One line of numbers, then 190 consecutive dates, weekends included: d = 1 gives
        // 09-02-2026 and d = 190 gives 03-10-2027.
        QStringList cal{QStringLiteral(" 0 ,45,90,135,180")};
        for (int d = 1; d <= 190; ++d)
            cal << QDate(2026, 9, 1).addDays(d).toString(QStringLiteral("MM-dd-yyyy"));
        writeTextLines(QStringLiteral("data/DAYDATE.L26"), cal);
        sdf = std::make_unique<RecordFile>(resolveFileName(QStringLiteral("data/SDF.L26")), 512);
        // The fixed seed gives every run the same school, so times can be compared. An added or
        // removed draw changes all the values after it.
        QRandomGenerator g(19);
        const char* last[] = {"Ashdown", "Brill", "Corvane", "Dallow", "Ember", "Fitch", "Garrow", "Hale"};
        for (int n = 1; n <= kStudents; ++n) {
            StudentDataRecord r;
            // Names may repeat, so the checks count the text ", Pupil ", which each name holds
            // once, and not distinct names.
            r.setText(StudentDataRecord::StudentName, QStringLiteral("%1, Pupil %2").arg(QLatin1String(last[g.bounded(8)])).arg(g.bounded(1000)));
            r.setText(StudentDataRecord::Parent1Name, QStringLiteral("Parent %1").arg(n));
            // The text case counts "Orchard Lane" once per student, so no school item set above
            // may contain it.
            r.setText(StudentDataRecord::Parent1Address, QStringLiteral("%1 Orchard Lane").arg(n));
            r.setText(StudentDataRecord::Parent1City, QStringLiteral("Fernhollow"));
            r.setText(StudentDataRecord::Class, QStringLiteral("29"));
            QString days(185, u' ');
            // Draws may hit the same day twice, so a student has one to six marked days out of
            // 185.
            for (int k = 0; k < 6; ++k)
                days[g.bounded(185)] = QChar(u"ASTRE"[g.bounded(5)]);
            r.setDayString(days);
            sdf->write(n, r.raw());
        }
        QDir().mkpath(QStringLiteral("data/L29"));
        RecordFile perm(resolveFileName(QStringLiteral("data/L29/PERMREC.L29")), 512);
        for (int i = 1; i <= kSeniors; ++i) {
            PermanentRecord r;
            const QString code = QStringLiteral("L29P%1").arg(i, 4, 10, QChar(u'0'));
            r.setText(PermanentRecord::Code, code);
            r.setText(PermanentRecord::Name, QStringLiteral("Senior %1").arg(i));
            perm.write(i, r.raw());
            QList<QByteArray> lines(45, QByteArray(80, ' '));
            // Marks run from 70 to 99, always two digits, so replacing two bytes keeps the line at
            // 80.
            lines[19].replace(19, 2, QByteArray::number(70 + g.bounded(30)));
            lines[19].replace(59, 2, QByteArray::number(70 + g.bounded(30)));
            lines[40].replace(19, 2, QByteArray::number(70 + g.bounded(30)));
            IndividualRecordFile(lines).write(PermanentRecordCode::storedPath(qep().DataPath, code));
        }
    }

    void alphabeticalSheetsToTextFile() {
        sb->prompts.log.clear();
        QBENCHMARK { printAll(DesignedType, DeviceTextFile); }
        const QByteArray text = sb->readBytes(lastFile());
        // The count is taken from the last round's file only.
        QCOMPARE(text.count("Orchard Lane"), kStudents);
        QVERIFY(onlyClosingAsked());
    }
    void registerToTextFile() {
        sb->prompts.log.clear();
        QBENCHMARK { printAll(AttendanceRegisterType, DeviceTextFile); }
        const QByteArray text = sb->readBytes(lastFile());
        QCOMPARE(text.count(", Pupil "), kStudents);
        QVERIFY(onlyClosingAsked());
    }
    void alphabeticalSheetsToPdf() {
        sb->prompts.log.clear();
        const QString pdf = sb->path(QStringLiteral("sheets.pdf"));
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
        outputPrinter().setOutputFileName(pdf);
        QBENCHMARK { printAll(DesignedType, DevicePaper); }
        QVERIFY(outputState().PageCount >= 1);
        // The name comes from the closing message, since later rounds write to other files than
        // the one set above. Any other question makes it empty.
        const QString printed = bench::printedPdf(sb->prompts.texts());
        // value(0) yields a default entry when the log is empty, so the failure message itself
        // cannot go out of range.
        QVERIFY2(!printed.isEmpty(), qPrintable(sb->prompts.log.value(0).text));
        // A floor on size instead of a text count: 99,900 bytes for 999 students.
        QVERIFY(QFileInfo(printed).size() > kStudents * 100);
    }
    void registerToPdf() {
        sb->prompts.log.clear();
        const QString pdf = sb->path(QStringLiteral("register.pdf"));
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
        outputPrinter().setOutputFileName(pdf);
        QBENCHMARK { printAll(AttendanceRegisterType, DevicePaper); }
        QVERIFY(outputState().PageCount >= 1);
        const QString printed = bench::printedPdf(sb->prompts.texts());
        QVERIFY2(!printed.isEmpty(), qPrintable(sb->prompts.log.value(0).text));
        // The register's floor is lower, 20 bytes a student: 19,980 bytes for 999.
        QVERIFY(QFileInfo(printed).size() > kStudents * 20);
    }
    // Compute only: every senior's standing stored, nothing printed.
    void rankCompute() {
        // Class year 2029 matches the L29 folder and codes that initTestCase wrote.
        RankInClassRun run;
        run.classYear = QStringLiteral("2029");
        run.action = 1;
        QBENCHMARK {
            OpenOutput(QStringLiteral("rank%1.txt").arg(++round), DeviceTextFile, 8.5, 11);
            PrintRankInClass(run);
            CloseOutput();
        }
        // Opened after the last round, to read back what the runs stored.
        RecordFile perm(resolveFileName(QStringLiteral("data/L29/PERMREC.L29")), 512, RecordFile::Mode::ReadOnly);
        // Each senior's record must hold the size of the whole class, "250" in a full run, so a
        // senior left out of the compute shows up here.
        for (int i = 1; i <= kSeniors; ++i)
            QCOMPARE(PermanentRecord(perm.read(i)).text(PermanentRecord::JuniorTotal).trimmed(), QString::number(kSeniors));
    }
};

// QPrinter and fonts need a GUI application object, which QTEST_GUILESS_MAIN would not create.
QTEST_MAIN(BenchStudentDataPrintouts)
#include "bench_student_data_printouts.moc"
