// The document job on a full school: a letter with report-card, student-data and billing
// variables, in alphabetical order, under a three-condition rule, to a text file and to a PDF
// through the output layer. The short run uses a small school.
#include "bench_support.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "billing/data/student_account.h"
#include "documents/data/document_job.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
// As the print screen hands the job's lines to the output layer.
class PrinterOutput : public DocumentOutput {
public:
    // These three calls differ from the method names only in their capital letter: they reach the
    // output layer's free functions, not the methods themselves. They act on whatever output is
    // open, so the job must run between OpenOutput() and CloseOutput().
    void printLine(const QString& text) override { PrintLine(text); }
    void outputTab(int column) override { OutputTab(column); }
    void newPage() override { NewOutputPage(); }
};
} // namespace

// A single test with two rows. Each row builds its own school, letter and rule in a temporary
// folder, then times only the document job and the writing of its result.
class BenchDocuments : public QObject {
    Q_OBJECT
private slots:
    void letterAlphabeticalUnderRule_data() {
        QTest::addColumn<bool>("pdf");
        QTest::newRow("text file") << false;
        QTest::newRow("PDF") << true;
    }
    void letterAlphabeticalUnderRule() {
        QFETCH(bool, pdf);
        // Local to the row, so the folder and all files in it are removed when the function
        // returns.
        QTemporaryDir dir;
        // Keeps the settings inside the temporary folder, apart from those of the user running the
        // bench.
        SettingsStore::setFolder(dir.filePath(QStringLiteral(".settings")));
        ScriptedPrompts prompts;
        const QString data = dir.path() + u'/';
        const int students = bench::schoolSize(999, 40);
        RecordFile roster(data + QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength);
        RecordFile sdf(data + QStringLiteral("SDF.L26"), StudentDataRecord::kLength);
        RecordFile sbl(data + QStringLiteral("SBL.L26"), StudentAccount::kLength);
        // Deliberately not in alphabetical order. The index (n * 7) % 8 visits all eight names
        // before repeating: student 1 gets DUNMORE, 2 QUILL, 3 FAIRWEATHER. The roster is
        // therefore unsorted, and the alphabetical run has real sorting to do.
        const char* last[] = {"MARSH", "ABBOT", "LINDQVIST", "OKORO", "BRENNAN", "FAIRWEATHER", "QUILL", "DUNMORE"};
        for (int n = 1; n <= students; ++n) {
            ReportCardRecord r;
            r.clear();
            r.setName(QStringLiteral("%1, PAT %2").arg(QLatin1String(last[(n * 7) % 8])).arg(n));
            r.setHomeroom(QStringLiteral("%1A").arg(n % 12 + 1));
            // Absences cycle from 0 to 8, so students differ in a variable that both the letter
            // and the rule use.
            r.setAbsences(1, QString::number(n % 9));
            roster.write(n, r.raw());
            StudentDataRecord d;
            d.clear();
            // The same index as the student's own name, so parent and student share a surname.
            d.setText(StudentDataRecord::Parent1Name, QStringLiteral("Mr. Sam %1").arg(QLatin1String(last[(n * 7) % 8])));
            d.setText(StudentDataRecord::Parent1Address, QStringLiteral("%1 Mill Lane").arg(n));
            d.setText(StudentDataRecord::Parent1City, QStringLiteral("Brookfield"));
            d.setText(StudentDataRecord::Class, QString::number(6 + n % 7));
            sdf.write(n, d.raw());
            StudentAccount a = StudentAccount::newAccount();
            a.setText(StudentAccount::BillingPlan, QStringLiteral("T"));
            // Adding n gives every student a different tuition.
            a.setAmount(StudentAccount::Tuition, 250000 + n);
            sbl.write(n, a.raw());
        }
        QDir().mkpath(data + QStringLiteral("DOCS"));
        writeTextLines(data + QStringLiteral("DOCS/LETTER.DOC"),
                       {QStringLiteral("{D2~}\\"), QStringLiteral("{D3~}\\"), QStringLiteral("{D4~}\\"), QString(),
                        QStringLiteral("Dear {DS~},\\"), QString(),
                        QStringLiteral("{RF~F} of homeroom {R2~} has {R4~} absences; the balance due is {BB~}."),
                        QStringLiteral("Plan: {BM~}.")});
        // Three conditions of two lines each: the first line starts with a variable's code, the
        // second holds the value that goes with it.
        writeTextLines(data + QStringLiteral("DOCS/THREE.RUL"), {QStringLiteral("D23,4,A"), QStringLiteral("7"), QStringLiteral("R4,1,O"),
                                                                  QStringLiteral("5"), QStringLiteral("B1,0,L"), QStringLiteral("T")});
        DocumentJobSettings s;
        // One folder serves as all three paths, and year code 26 matches the .L26 ending of the
        // files written above.
        s.dataPath = s.alumniPath = s.billsPath = data;
        s.documentsYearCode = s.alumniYearCode = s.userDatabaseYearCode = QStringLiteral("26");
        s.documentName = QStringLiteral("LETTER");
        s.mode = DocumentJobSettings::UseRule;
        s.listOrRuleName = QStringLiteral("THREE");
        s.alphaOrder = true;
        s.studentEnd = QString::number(students);
        int printed = 0;
        const QString pdfName = data + QStringLiteral("letters.pdf");
        // The printer is set up once, outside the timing, so every pass writes the same PDF again.
        if (pdf) {
            outputPrinter().setOutputFormat(QPrinter::PdfFormat);
            outputPrinter().setOutputFileName(pdfName);
        }
        QBENCHMARK {
            printed = 0;
            if (pdf) {
                // The output is opened first, then the font is set, and only then does the job
                // print its lines.
                OpenOutput(pdfName, DevicePaper, 8.5, 11);
                SetOutputFontName(QStringLiteral("Courier New"));
                SetOutputFontSize(10);
                PrinterOutput out;
                DocumentJob(s, {}, out).run(printed);
                // Closes the output only if the run is still active once the job returns.
                if (outputRunActive())
                    CloseOutput();
            } else {
                // This row gathers the lines in memory and writes them in one go, so its time
                // includes the file but not the output layer.
                TextDocumentOutput out;
                DocumentJob(s, {}, out).run(printed);
                writeTextLines(data + QStringLiteral("DOCS/QEPOUT.DOC"), out.lines);
            }
        }
        // The count is that of the last pass, as each one starts from 0. More than half must get a
        // letter: at least 500 of 999, since 999 / 2 is 499 in whole numbers. This catches a rule
        // that turns nearly everyone away.
        QVERIFY(printed > students / 2);
        if (pdf)
            QVERIFY(QFileInfo(pdfName).size() > 0);
    }
};

QTEST_MAIN(BenchDocuments)
#include "bench_documents.moc"
