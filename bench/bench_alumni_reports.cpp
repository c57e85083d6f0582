// The alumni printouts over 10,000 alumni with notes, couples, the alpha list and the zip list:
// the alphabetic master list with couples together, and zip-order labels three across, each to
// a text file and to a PDF; the statistics over the whole file.
#include "bench_support.h"
#include "alumni/data/alpha_build.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/zip_list.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "reports/alumni/alumni_reports.h"
#include "shell/globals.h"
#include <QDir>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kAlumni = bench::schoolSize(10000, 300);

// Writes the records, notes and codes first and then builds the alpha and zip lists from those
// files, so the builds have to stay last.
void writeAlumniYear(const QString& folder) {
    static const char* const first[] = {"MARY", "JOHN", "ANNE", "PETER", "ROSE", "PAUL", "JANE", "MARK", "RUTH", "LUKE",
                                        "CLARE", "DAVID", "EMMA", "FRANK", "GRACE", "HENRY"};
    static const char* const syllables[] = {"BAR", "KEN", "DAL", "MOR", "TEN", "WIL", "SON", "LEY", "HAR", "FORD",
                                            "ING", "TON", "ASH", "BY", "CRO", "DEN", "GAR", "LOW", "MER", "RID"};
    // A fixed seed, so that each run prints the same alumni.
    QRandomGenerator rng(10000);
    QVector<AlumnusRecord> records;
    QByteArray notes;
    for (int n = 1; n <= kAlumni; ++n) {
        const QString fn = QLatin1String(first[rng.bounded(16)]);
        QString ln;
        for (int k = 0; k < 3; ++k)
            ln += QLatin1String(syllables[rng.bounded(20)]);
        // The record starts as all spaces, so a field not set below reads as blank.
        AlumnusRecord r(QByteArray(AlumnusRecord::kLength, ' '));
        // Two digits of the number, then two letters each of surname and first name: alumnus 7,
        // MARY BARKENDAL, gets A07BAMA. The digits come round again after 100 alumni, so a code
        // isn't sure to be unique.
        r.setText(AlumnusRecord::Code, QStringLiteral("A%1").arg(n % 100, 2, 10, QChar(u'0')) + ln.left(2) + fn.left(2));
        r.setText(AlumnusRecord::Name, QStringLiteral("MR ") + fn + u' ' + ln);
        r.setText(AlumnusRecord::Address1, QString::number(1 + rng.bounded(900)) + QStringLiteral(" MAPLE ST"));
        r.setText(AlumnusRecord::City, QStringLiteral("MILLBROOK FALLS"));
        r.setText(AlumnusRecord::State, QStringLiteral("NY"));
        // About one in twenty has no zip. The others run from 10000 to 10000 + 899 * 97 = 97203,
        // so they have five digits throughout.
        r.setText(AlumnusRecord::Zip, rng.bounded(20) == 0 ? QString() : QString::number(10000 + rng.bounded(900) * 97));
        // A tenth of the pledges are a question mark, a tenth are REF, and the rest are amounts
        // from 50 to 225, so the reports meet text as well as numbers in this field.
        const int kind = rng.bounded(10);
        r.setText(AlumnusRecord::Pledge, kind == 0 ? QStringLiteral("?") : kind == 1 ? QStringLiteral("REF") : QString::number(25 * kind));
        r.setText(AlumnusRecord::Payment, QString::number(10 * rng.bounded(20)));
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        if (n % 7 == 0) {
            AlumniNote note = AlumniNote::empty();
            for (int l = 0; l < 3; ++l)
                note.setLine(l, QStringLiteral("NOTE LINE %1 OF ALUMNUS %2").arg(l + 1).arg(n));
            note.setAlumnusNo(n);
            notes += note.raw();
            // Note numbers count from 1, so the note must be appended before its number is worked
            // out. Alumnus 7 gets note 1 and alumnus 14 note 2. The note holds the alumnus number
            // as well, so the link can be followed both ways.
            r.setNoteNo(int(notes.size() / AlumniNote::kLength));
        }
        records << r;
    }
    // One alumnus in ten married to the next.
    QByteArray all;
    // A second pass, because a record needs the code of the one after it. Here n counts from 1 and
    // the vector from 0, so records[n] is the next alumnus.
    for (int n = 1; n <= kAlumni; ++n) {
        // Pairs 1 with 2, 11 with 12 and so on, each side holding the other's code and number. The
        // second test keeps records[n] inside the vector when the last alumnus would begin a pair.
        if (n % 10 == 1 && n < kAlumni) {
            records[n - 1].setText(AlumnusRecord::CrossRefCode, records[n].code());
            records[n - 1].setCrossRefNo(n + 1);
            records[n].setText(AlumnusRecord::CrossRefCode, records[n - 1].code());
            records[n].setCrossRefNo(n);
        }
    }
    for (const AlumnusRecord& r : records)
        all += r.raw();
    // Each RecordFile is a temporary that ends with its statement, so the file is closed before
    // the lists are built from it.
    RecordFile(folder + QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength).writeRecords(1, all);
    RecordFile(folder + QStringLiteral("ALUMNOTE.L26"), AlumniNote::kLength).writeRecords(1, notes);
    QFile codes(folder + QStringLiteral("ALUMCODE.L26"));
    if (codes.open(QIODevice::WriteOnly))
        codes.write("Alumnus\r\nBoard member\r\n");
    // Closed by hand, since the object lives to the end of the function and buffered text might
    // not be on the disk before then.
    codes.close();
    AlphaListBuild(folder, QStringLiteral("26")).run();
    ZipListBuild zips(folder, QStringLiteral("26"));
    zips.listNoZips = false;
    zips.run();
}
} // namespace

class BenchAlumniReports : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Owned here and deleted in cleanupTestCase(). It must be there before a job can ask a
    // question.
    ScriptedPrompts* m_prompts = nullptr;
    QString m_folder;
    // Goes up with each run and is not reset, so no two runs of any test share an output file.
    int m_run = 0;

    // The job keeps a pointer to the caller's state, which must live until run() returns. The
    // tests make a new state each round, so nothing is carried over from the round before.
    AlumniJob job(const QString& code, AlumniReportState& state, int device) {
        AlumniJob j;
        j.optionCode = code;
        j.alumniPath = m_folder;
        j.yearCode = QStringLiteral("26");
        j.sequenceEnd = QString::number(kAlumni);
        j.payRange = PayRange();
        j.codeNames = alumniCodeNames(m_folder, QStringLiteral("26"));
        j.device = device;
        j.state = &state;
        j.title = QStringLiteral("MASTER LIST");
        return j;
    }
    // One job on a new output; the text file's or PDF's size.
    qint64 run(AlumniJob& j, int device) {
        const QString name = m_folder + QStringLiteral("run%1.%2").arg(++m_run).arg(device == DevicePaper ? "pdf" : "txt");
        // As the printer takes its file name when printing begins, this has to come before
        // OpenOutput().
        if (device == DevicePaper)
            outputPrinter().setOutputFileName(name);
        // The global option code is kept the same as the job's own.
        qep().OptionCode = j.optionCode;
        OpenOutput(name, device, 8.5, 11);
        SetOutputFontName(QStringLiteral("Courier New"));
        SetOutputFontSize(10);
        RunAlumniJob(j);
        // A job may have ended its output already, so it is closed here just when a run is still
        // active.
        if (outputRunActive())
            CloseOutput();
        // Read after the output is closed, when the file has its full size.
        return QFileInfo(name).size();
    }

private slots:
    void initTestCase() {
        // Comes first, so settings are kept in the temporary folder and not among the user's own.
        SettingsStore::setFolder(m_dir.filePath(QStringLiteral(".settings")));
        QDir::setCurrent(m_dir.path());
        qep().StartFolder = m_dir.path();
        m_prompts = new ScriptedPrompts;
        m_folder = m_dir.path() + u'/';
        qep().AlumniPath = m_folder;
        qep().AlumniYearCode = QStringLiteral("26");
        // Needs m_folder with its slash at the end, as the file names are appended to it directly.
        writeAlumniYear(m_folder);
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
    }
    void cleanupTestCase() { delete m_prompts; }

    void masterListAlphabeticCouples_data() {
        QTest::addColumn<int>("device");
        QTest::newRow("text file") << int(DeviceTextFile);
        QTest::newRow("PDF") << int(DevicePaper);
    }
    void masterListAlphabeticCouples() {
        QFETCH(int, device);
        qint64 size = 0;
        QBENCHMARK {
            AlumniReportState state;
            AlumniJob j = job(QStringLiteral("ALPM"), state, device);
            j.alphabetic = true;
            j.format = 2;
            j.sel.crossRef = 2;
            size = run(j, device);
        }
        QVERIFY(size > 0);
    }

    // Uses the same two rows, so a device added to the master list's data is timed here too.
    void zipLabelsThreeAcross_data() { masterListAlphabeticCouples_data(); }
    void zipLabelsThreeAcross() {
        QFETCH(int, device);
        // Kept outside the timed block, as the state it is copied from ends with each round.
        int printed = 0;
        QBENCHMARK {
            AlumniReportState state;
            AlumniJob j = job(QStringLiteral("ALPL"), state, device);
            j.zipOrder = true;
            j.period = 2;
            m_prompts->answer(MsgNo); // no new zip list
            m_prompts->answer(MsgYes); // eject the last sheet
            run(j, device);
            printed = state.LabelsPrinted;
        }
        // A lower bound, not an exact count: more than 5,000 labels for 10,000 alumni.
        QVERIFY(printed > kAlumni / 2);
    }

    void statistics() {
        qint64 size = 0;
        QBENCHMARK {
            AlumniReportState state;
            AlumniJob j = job(QStringLiteral("ALPS"), state, DeviceTextFile);
            size = run(j, DeviceTextFile);
        }
        QVERIFY(size > 0);
    }
};

QTEST_MAIN(BenchAlumniReports)
#include "bench_alumni_reports.moc"
