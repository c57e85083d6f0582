// The sample school's alumni year serves every alumni printout: couples and notes on the master
// list, a heading zip in zip order, partners on the cards, owed amounts and reminders on the
// bills, and undisclosed, refused and over-paid gifts in the statistics.
#include "output/output_layer.h"
#include "reports/alumni/alumni_reports.h"
#include "sample/sample.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "test_support.h"
#include <QRegularExpression>

using namespace qm;
using namespace qm::test;

namespace {
// Gives the printed text of one alumni job. The fixed fields are filled first and set(j) runs
// after them, so a caller can override any of these defaults. A file that will not open gives an
// empty string, on which the callers' contains checks fail.
QString runOnSample(const Sandbox& sb, const QString& code, const std::function<void(AlumniJob&)>& set) {
    // Counts up over all calls, so the first run prints to sample1.txt and the next to
    // sample2.txt, and no run reads another's output.
    static int n = 0;
    // Made anew in this call and handed to the job by pointer, so no state passes from one
    // printout to the next.
    AlumniReportState state;
    AlumniJob j;
    j.optionCode = code;
    j.alumniPath = qep().AlumniPath;
    j.yearCode = sample::kYear1;
    j.sequenceEnd = QStringLiteral("9999");
    j.payRange = PayRange();
    j.codeNames = alumniCodeNames(j.alumniPath, j.yearCode);
    j.device = DeviceTextFile;
    j.state = &state;
    j.title = QStringLiteral("SAMPLE");
    set(j);
    qep().OptionCode = code;
    const QString name = sb.path(QStringLiteral("sample%1.txt").arg(++n));
    OpenOutput(name, DeviceTextFile, 8.5, 11);
    RunAlumniJob(j);
    CloseOutput();
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestAlumniReportsSample : public QObject {
    Q_OBJECT
private slots:
    void everyReportShowsSomething() {
        Sandbox sb;
        copySampleSchool(sb.path());
        ProgramState& s = qep();
        const IdItemArray items = readIdFile(sb.path(QStringLiteral("QEPDEMO.DAT"))).items;
        // Slot 0 is passed over; the others go into the program state under the number they have
        // in the file.
        for (int i = 1; i < int(items.size()); ++i)
            s.setItem(i, items[std::size_t(i)]);
        s.AlumniPath = sb.path(sample::kDataFolderName) + u'/';
        s.AlumniYearCode = sample::kYear1;

        const QString full = runOnSample(sb, QStringLiteral("ALPM"), [](AlumniJob& j) { j.format = 0; });
        QVERIFY(full.contains(QStringLiteral("\r\n*\r\n")));
        QVERIFY(full.contains(QStringLiteral("   BOTH SERVE ON THE REUNION COMMITTEE")));
        QVERIFY(full.contains(QStringLiteral("| status D")));
        QVERIFY(full.contains(QRegularExpression(QStringLiteral(",NY  \\d{5}-\\d{4}"))));

        const QString both = runOnSample(sb, QStringLiteral("ALPM"), [](AlumniJob& j) { j.sel.crossRef = 2; });
        QVERIFY(both.contains(QRegularExpression(QStringLiteral(" \\(\\d\\) - "))));

        s.setItem(49, QString());
        // The answer is queued before the run, because the question comes up while the labels are
        // being printed.
        sb.prompts.answer(MsgNo); // the zip list as it is
        const QString labels = runOnSample(sb, QStringLiteral("ALPL"), [](AlumniJob& j) {
            j.zipOrder = true;
            j.period = 2;
        });
        QVERIFY(labels.contains(QStringLiteral("          12984")));
        QVERIFY(labels.contains(QStringLiteral("          ZIP_3")));

        const QString cards = runOnSample(sb, QStringLiteral("ALPP"), [](AlumniJob& j) { j.sel.crossRef = 2; });
        QVERIFY(cards.contains(QStringLiteral("thru '")));
        QVERIFY(cards.contains(QStringLiteral("                           MRS ")));

        const QString bills = runOnSample(sb, QStringLiteral("ALPB"), [](AlumniJob&) {});
        QVERIFY(bills.contains(QStringLiteral("reminder, is appreciated.")));
        // Wants three whole-dollar amounts on one line: the first two may touch, the third needs a
        // blank before it, as in "$50$25 $25".
        QVERIFY(bills.contains(QRegularExpression(QStringLiteral("\\$\\d+ *\\$\\d+ +\\$\\d+"))));

        const QString stats = runOnSample(sb, QStringLiteral("ALPS"), [](AlumniJob&) {});
        // Reads the first word after the label's first occurrence, within 60 characters and on the
        // same line. A missing label gives -1 and a word that is no plain number gives 0, so both
        // fail the checks for more than 0. A thousands comma would also give 0.
        const auto figure = [&](const QString& label) {
            const int at = stats.indexOf(label);
            return at < 0 ? -1 : stats.mid(at + label.size(), 60).section(u'\r', 0, 0).simplified().section(u' ', 0, 0).toInt();
        };
        QVERIFY(figure(QStringLiteral("Undisclosed")) > 0);
        QVERIFY(figure(QStringLiteral("Refused")) > 0);
        QVERIFY(figure(QStringLiteral("Total # who still owe")) > 0);
    }
};

QTEST_MAIN(TestAlumniReportsSample)
#include "tst_alumni_reports_sample.moc"
