// The student data printouts printed to a text file over the small student data school and
// compared byte for byte with their checked-in expected files (QM_UPDATE_EXPECTED=1 rewrites
// them); the print type, order, target, sequence, "SL", ID item 27 and "ASPD" are the rows of
// one table. Then the rules the goldens cannot show alone: state carried across runs, the
// alphabetical list file, the family rule, the summaries and dates.
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "reports/data/alpha_order_list.h"
#include "reports/student_data/student_data_run.h"
#include "student_data_fixture.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QPrinter>
#include <QScopeGuard>

using namespace qm;
using namespace qm::test;

namespace {
// Prints student data through the real output layer and checks the resulting text, files, prompts
// and PDF pages. SdOptions describes one print job, sdRun turns it into a StudentDataRun, and
// sdPrint opens a text output, prints, closes it and returns what was written. Sandbox comes
// first, then sdSchool, which writes the student files, then the printing. StudentDataScreenState
// is passed in from outside because it outlives a run: tests that print twice use the same object
// to see what is carried over. The paper tests build their runs with sdRun too, but switch the
// device and open the output themselves.
struct SdOptions {
    // Selects the after-school file and the ASPD option code in sdPrint, and rules out sequences
    // in sdRun.
    bool afterSchool = false;
    int type = DesignedType;
    bool exportLine = false;
    bool alpha = false;
    // The defaults cover the seven students of the school, so a test names a range when it wants
    // fewer, more or a reversed one.
    QString start = QStringLiteral("1"), end = QStringLiteral("7");
    // In order: the target item's number, the text to look for in it, and the first and last value
    // of a sequence. They stay text, as the run takes them.
    QString tin, tv, s0, s1;
    bool includeSeq = false;
    QStringList params;
    int across = 1;
    QString item27;
    bool skip = false;
};

// A missing expected file gives empty bytes. The comparison then fails, because golden() has
// already required some printed text.
QByteArray sdExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The run keeps the addresses of the file and the state, so both must outlive it. The options are
// copied field by field and may be a temporary.
StudentDataRun sdRun(RecordFile& file, StudentDataScreenState& st, const SdOptions& o) {
    StudentDataRun run;
    run.studentFile = &file;
    run.afterSchool = o.afterSchool;
    run.printType = o.type;
    run.exportLine = o.exportLine;
    run.range = PrintRange{o.start, o.end, false};
    run.alphaOrder = o.alpha;
    run.skipInactive = o.skip;
    run.targetItemText = o.tin;
    run.targetText = o.tv;
    run.sequenceStartText = o.s0;
    run.sequenceEndText = o.s1;
    run.includeSequenceNumber = o.includeSeq;
    // A sequence is allowed for five target items, and not after school. Item 10 with "S"
    // therefore runs as a sequence, while item 2 with "John" is a plain text match. Whole numbers
    // compare exactly as doubles.
    const double tin = numericValue(o.tin);
    run.sequenceAllowed = !o.afterSchool && (tin == 7 || tin == 10 || tin == 12 || tin == 19 || tin == 24);
    run.parameters = o.params;
    // The parameter list is filled up to 50 entries, so a row need name just the leading ones:
    // twelve given means 38 blanks added.
    while (run.parameters.size() < 50)
        run.parameters << QString();
    run.labelsAcross = o.across;
    // Three labels across are narrower, 32 characters each instead of 40.
    run.labelWidth = o.across == 3 ? 32 : 40;
    // Text is the default device. A paper test has to overwrite this after each call, since a new
    // run starts from here again.
    run.device = DeviceTextFile;
    run.gradeTitles = {QStringLiteral("Faculty"), QStringLiteral("Freshman"), QStringLiteral("Sophomore"), QStringLiteral("Junior")};
    run.state = &st;
    // A fixed day keeps the printed dates the same whenever the tests run; the current date would
    // break the expected files.
    run.today = QDate(2027, 1, 15);
    return run;
}

// The unnamed Sandbox parameter is not used. It makes the caller create one before files are
// written and items changed.
void sdSchool(Sandbox&, const QString& item27 = {}) {
    setFixtureItems();
    // Items 59 and 27 are set after the fixture's items, so these values stand over whatever it
    // put there.
    qep().setItem(59, QStringLiteral("4"));
    qep().setItem(27, item27);
    writeStudentDataSchool();
}

// The state belongs to the caller, but the output is opened afresh here, so two calls give two
// documents. Tests that need several runs in one document open the output themselves.
QString sdPrint(Sandbox& sb, const SdOptions& o, StudentDataScreenState& st) {
    qep().OptionCode = o.afterSchool ? QStringLiteral("ASPD") : QStringLiteral("PRPD");
    RecordFile file(resolveFileName(fixtureFile(o.afterSchool ? QStringLiteral("ASDF.L") : QStringLiteral("SDF.L"))), 512);
    StudentDataRun run = sdRun(file, st, o);
    OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
    PrintStudentData(run);
    // The output is closed before the file is read back, so the returned text is the finished
    // document.
    CloseOutput();
    return QString::fromUtf8(sb.readBytes(QStringLiteral("data/report.txt")));
}
} // namespace

// Needed to carry SdOptions in a test table column. It has to stand outside any namespace, after
// the struct is complete.
Q_DECLARE_METATYPE(SdOptions)

class TestStudentDataBodies : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The paper setting is shared by the whole program, so a test
    // that changes it must put it back.
    void initTestCase() {
        installLineDrawFontSubstitutions();
        // Paper here stands for a printer's: the PDF file it writes is looked at instead.
        setPdfPaperTakenForPrinter(true);
    }

    void golden_data() {
        QTest::addColumn<SdOptions>("o");
        QTest::addColumn<QString>("expected");
        // One variable serves all rows, since adding it to a row copies it. It is assigned a fresh
        // SdOptions between groups, so that settings do not leak from one row to the next.
        SdOptions o;
        QTest::newRow("designed sheets, numeric order") << o << QStringLiteral("sd_sheets_numeric.txt");
        // Set on top of the defaults of the row before, so the two rows differ in order and in
        // skipping the inactive.
        o.alpha = true;
        o.skip = true;
        QTest::newRow("designed sheets, alphabetical, inactive skipped") << o << QStringLiteral("sd_sheets_alpha.txt");
        o = SdOptions();
        o.exportLine = true;
        QTest::newRow("SL export lines") << o << QStringLiteral("sd_export.txt");
        o = SdOptions();
        o.afterSchool = true;
        o.start = QStringLiteral("1");
        o.end = QStringLiteral("2");
        QTest::newRow("ASPD sheets with hours") << o << QStringLiteral("sd_after_school_sheets.txt");
        o = SdOptions();
        o.type = FreeFormType;
        o.params = {QStringLiteral("-1"), QStringLiteral("2"), QString(), QStringLiteral("-5"), QStringLiteral("6"),
                    QStringLiteral("7"), QStringLiteral("28"), QStringLiteral("29"), QStringLiteral("30"), QStringLiteral("0"),
                    QString(), QStringLiteral("27")};
        QTest::newRow("free form across and down, names and summary") << o << QStringLiteral("sd_free_form.txt");
        o = SdOptions();
        o.type = FreeFormType;
        o.params = {QStringLiteral("26"), QStringLiteral("2"), QStringLiteral("0")};
        QTest::newRow("free form +26: family rule, blank addresses kept") << o << QStringLiteral("sd_free_form_family.txt");
        o = SdOptions();
        o.type = MailingLabelsType;
        o.across = 3;
        QTest::newRow("labels three across") << o << QStringLiteral("sd_labels_3.txt");
        // The label type is kept from the row above; just the number across and item 27 change.
        o.across = 1;
        o.item27 = QStringLiteral("YK");
        QTest::newRow("labels one across, YK siblings and family rule") << o << QStringLiteral("sd_labels_yk.txt");
        o = SdOptions();
        o.type = MailingLabelsType;
        o.exportLine = true;
        QTest::newRow("labels SL export") << o << QStringLiteral("sd_labels_export.txt");
        o = SdOptions();
        o.type = AttendanceRegisterType;
        // The range runs from 2 down to 1, so the order of the printed students is part of what is
        // compared.
        o.start = QStringLiteral("2");
        o.end = QStringLiteral("1");
        QTest::newRow("attendance register, backwards") << o << QStringLiteral("sd_register.txt");
        o = SdOptions();
        o.type = FreeFormType;
        o.params = {QStringLiteral("-2"), QStringLiteral("10")};
        o.tin = QStringLiteral("10");
        o.tv = QStringLiteral("S");
        // The sequence counts down through the values of item 10 while the student range stays at
        // 1 to 7.
        o.s0 = QStringLiteral("3");
        o.s1 = QStringLiteral("1");
        o.includeSeq = true;
        QTest::newRow("district sequence 3 down to 1 with headings") << o << QStringLiteral("sd_sequence_district.txt");
        o = SdOptions();
        o.type = FreeFormType;
        o.params = {QStringLiteral("-2"), QStringLiteral("7")};
        o.tin = QStringLiteral("7");
        o.tv = QStringLiteral("S");
        // Both ends have a leading zero, so the row also covers codes whose text is longer than
        // their number.
        o.s0 = QStringLiteral("05701");
        o.s1 = QStringLiteral("05703");
        QTest::newRow("zip codes as a sequence") << o << QStringLiteral("sd_sequence_zip.txt");
        o = SdOptions();
        o.type = FreeFormType;
        o.params = {QStringLiteral("-2")};
        o.tin = QStringLiteral("2");
        o.tv = QStringLiteral("John");
        QTest::newRow("target text matched with its capitals") << o << QStringLiteral("sd_target_name.txt");
    }
    void golden() {
        QFETCH(SdOptions, o);
        QFETCH(QString, expected);
        Sandbox sb;
        sdSchool(sb, o.item27);
        StudentDataScreenState st;
        const QString got = sdPrint(sb, o, st);
        // A failed check leaves the function here, so an empty printout cannot overwrite an
        // expected file in update mode.
        QVERIFY(!got.isEmpty());
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("reports/expected/") + expected));
            if (f.open(QIODevice::WriteOnly))
                f.write(got.toUtf8());
        }
        // The expected file is read after the update step, so in update mode the text is compared
        // with what has just been written.
        QCOMPARE(got, QString::fromUtf8(sdExpected(expected)));
    }

    // Every sheet line is 80 columns, whatever the fields hold.
    void sheetLinesAreEighty() {
        Sandbox sb;
        sdSchool(sb);
        StudentDataScreenState st;
        const QStringList lines = sdPrint(sb, SdOptions(), st).split(QStringLiteral("\r\n"));
        // Counting the box lines keeps the loop from passing when it finds none: seven sheets with
        // twelve such lines each make 84.
        int boxLines = 0;
        for (const QString& l : lines)
            if (l.startsWith(QChar(0x2502)) || l.startsWith(QChar(0x250C)) || l.startsWith(QChar(0x251C)) || l.startsWith(QChar(0x2514))) {
                // The size counts characters, not bytes: a box character takes three bytes in
                // UTF-8 but one place on the line.
                QCOMPARE(l.size(), 80);
                ++boxLines;
            }
        QCOMPARE(boxLines, 7 * 12);
    }

    // A "~" typed into a field never starts another field: every row of each export has its
    // heading's fields, the "~" written as a blank.
    void tildeInAFieldKeepsEveryExportRowsFields_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("item27");
        QTest::newRow("student data lines") << int(DesignedType) << QString();
        QTest::newRow("labels") << int(MailingLabelsType) << QString();
        QTest::newRow("labels with siblings") << int(MailingLabelsType) << QStringLiteral("YK");
    }
    void tildeInAFieldKeepsEveryExportRowsFields() {
        QFETCH(int, type);
        QFETCH(QString, item27);
        Sandbox sb;
        sdSchool(sb, item27);
        // The first student's record is changed in place, after the school has been written and
        // before the print opens the same file.
        RecordFile sdf(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
        StudentDataRecord r(sdf.read(1));
        r.setText(StudentDataRecord::Parent1Address, QStringLiteral("14 Tansy~Court"));
        r.setText(StudentDataRecord::Parent1City, QStringLiteral("Fern~hollow"));
        r.setText(StudentDataRecord::Siblings, QStringLiteral("Edmund~7"));
        sdf.write(1, r.raw());
        // Closed before printing, because sdPrint opens the file through a RecordFile of its own.
        sdf.close();
        StudentDataScreenState st;
        SdOptions o;
        o.type = type;
        o.exportLine = true;
        // The text ends with a line break, which would leave an empty last part without any "~"
        // and fail the count below.
        const QStringList lines = sdPrint(sb, o, st).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // More than four lines are required, so that the heading is really compared with student
        // rows and not just with itself.
        QVERIFY(lines.size() > 4);
        // The first line is the heading, so its number of separators is the measure for the rows.
        // The siblings text is covered by this count alone.
        for (const QString& line : lines)
            QVERIFY2(line.count(u'~') == lines.first().count(u'~'), qPrintable(line));
        // The "~" in front is the real separator, so this also shows that the address still begins
        // its own field.
        QVERIFY(lines.join(u'|').contains(QStringLiteral("~14 Tansy Court")));
        QVERIFY(lines.join(u'|').contains(QStringLiteral("~Fern hollow")));
    }

    // The export heading and the label count live with the document, not with one run.
    void stateCarriesAcrossRuns() {
        Sandbox sb;
        sdSchool(sb);
        StudentDataScreenState st;
        SdOptions o;
        o.exportLine = true;
        o.start = o.end = QStringLiteral("1");
        qep().OptionCode = QStringLiteral("PRPD");
        RecordFile file(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), 512);
        // The output is opened once and stays open over all four runs, which makes them one
        // document.
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        StudentDataRun run = sdRun(file, st, o);
        PrintStudentData(run);
        PrintStudentData(run);
        o.type = MailingLabelsType;
        o.exportLine = false;
        // The label run is built from the same state object as the exports, which is what lets the
        // counts be checked across runs.
        StudentDataRun labels = sdRun(file, st, o);
        PrintStudentData(labels);
        PrintStudentData(labels);
        CloseOutput();
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/report.txt")));
        // Two export runs give one heading but two student rows. The label runs print no "~"
        // fields, so they do not disturb these counts.
        QCOMPARE(text.count(QStringLiteral("Student Last Name~")), 1);
        QCOMPARE(text.count(QStringLiteral("Whitcombe~Harriet~Anne~")), 2);
        // Each label run prints one student, and the count goes on from the first to the second.
        // The message therefore reports 1 and then 2, the total so far and not that of the run.
        QCOMPARE(st.LabelsPrinted, 2);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral(" 1 labels printed.")));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral(" 2 labels printed.")));
        QCOMPARE(st.PFontSize, 10.0);
    }

    // Paper labels: ten rows a sheet, one inch apart from the same first height on every
    // sheet; the end asks about ejecting a part-used sheet, and No keeps it for the next run.
    void paperLabelRows_data() {
        QTest::addColumn<bool>("eject");
        QTest::addColumn<bool>("printer");
        QTest::newRow("eject") << true << true;
        QTest::newRow("keep the sheet") << false << true;
        // A PDF file keeps no sheet for a later run: it is finished without the question.
        QTest::newRow("PDF file") << true << false;
    }
    void paperLabelRows() {
        QFETCH(bool, eject);
        QFETCH(bool, printer);
        setPdfPaperTakenForPrinter(printer);
        // A failed comparison leaves the function at once, so the guard is what puts the shared
        // setting back for the tests that follow.
        const auto restore = qScopeGuard([] { setPdfPaperTakenForPrinter(true); });
        Sandbox sb;
        sdSchool(sb);
        // 23 students: the seven of the school and sixteen more.
        RecordFile file(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), 512);
        for (int n = 8; n <= 23; ++n)
            file.write(n, sdRecord({QStringLiteral("Pupil, Number %1").arg(n), QStringLiteral("Parent %1").arg(n),
                                    QStringLiteral("%1 Long Row").arg(n), QStringLiteral("Fernhollow"), QStringLiteral("VT"),
                                    QStringLiteral("05701")}));
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb.path(QStringLiteral("labels.pdf"));
        p.setOutputFileName(pdf);
        qep().OptionCode = QStringLiteral("PRPD");
        StudentDataScreenState st;
        SdOptions o;
        o.type = MailingLabelsType;
        o.end = QStringLiteral("23");
        StudentDataRun run = sdRun(file, st, o);
        run.device = DevicePaper;
        // The answer is queued before printing, because the question comes up inside
        // PrintStudentData. The PDF case gets a plain message, so it needs OK instead of Yes or
        // No.
        sb.prompts.answer(printer ? QVariant(eject ? MsgYes : MsgNo) : QVariant(MsgOk));
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        PrintStudentData(run);
        QCOMPARE(st.placedRowTops.size(), 23);
        // Heights are in points, 72 to the inch. Row 13, counted from 0, is the fourth of the
        // second sheet and lies 3 * 72 = 216 below the first; row 20 is back at the top.
        for (int r = 0; r < 23; ++r)
            QCOMPARE(st.placedRowTops[r], st.placedRowTops[0] + (r % 10) * 72);
        const QString question = QStringLiteral(" 23 labels printed.\nDo you wish to eject\nthe page from your printer?");
        QCOMPARE(sb.prompts.texts().contains(question), printer);
        QCOMPARE(sb.prompts.texts().contains(QStringLiteral(" 23 labels printed.")), !printer);
        // Ejecting ends the document, so no output run remains. Answering No leaves it open with
        // three rows used, since 23 labels are two full sheets of ten and three more.
        QCOMPARE(outputRunActive(), !eject);
        QCOMPARE(st.LabelRowsOnPage, eject ? 0 : 3);
        if (!eject) {
            // The next run fills the same sheet from its fourth row.
            const double firstTop = st.placedRowTops[0];
            // The same run object prints again with a shorter range, and its state still points to
            // the part-used sheet.
            run.range = PrintRange{QStringLiteral("1"), QStringLiteral("1"), false};
            sb.prompts.answer(MsgNo);
            PrintStudentData(run);
            // The list holds the rows of the latest run alone, here one row placed 216 points
            // below the first height.
            QCOMPARE(st.placedRowTops, QList<double>{firstTop + 3 * 72});
            QCOMPARE(st.LabelRowsOnPage, 4);
            // Closing is needed in this branch, where the document was kept open; in the others
            // the print has already ended it.
            CloseOutput();
        }
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The line end after "Page" keeps the page tree's "/Pages" entry out of the count. There
        // are three pages in each case, because the extra label goes onto the third sheet.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), qsizetype(3));
        if (qEnvironmentVariableIsSet("QM_SHOTS_DIR") && eject)
            QFile::copy(pdf, qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/labels.pdf"));
    }

    // Labels after data sheets in one paper document start on a sheet of their own, at the
    // first row's height, rather than over the sheets' text.
    void labelsAfterSheetsOnPaper() {
        Sandbox sb;
        sdSchool(sb);
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb.path(QStringLiteral("mixed.pdf"));
        p.setOutputFileName(pdf);
        qep().OptionCode = QStringLiteral("PRPD");
        RecordFile file(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), 512);
        StudentDataScreenState st;
        SdOptions sheets;
        sheets.end = QStringLiteral("1");
        StudentDataRun run = sdRun(file, st, sheets);
        run.device = DevicePaper;
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        PrintStudentData(run);
        SdOptions labels;
        labels.type = MailingLabelsType;
        labels.end = QStringLiteral("2");
        run = sdRun(file, st, labels);
        // sdRun has just reset the device to text, so paper must be chosen again.
        run.device = DevicePaper;
        // Half the page height less half the printable height is the unprintable strip at the top;
        // the first row lies 0.4 points below it. With 792 and 756, for example, that is 18.4.
        const double firstRow = OutputPaperHeights().value().page / 2 - OutputPaperHeights().value().printable / 2 + 0.4;
        // Yes ejects the sheet and ends the document, so the PDF can be read below without a call
        // to CloseOutput.
        sb.prompts.answer(MsgYes);
        PrintStudentData(run);
        QCOMPARE(st.placedRowTops.size(), 2);
        QCOMPARE(st.placedRowTops[0], firstRow);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // One page for the single data sheet and one for both labels.
        QCOMPARE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r"), qsizetype(2));
    }

    // The sheets on paper: the box lines stand in the line-drawing font, page after page.
    void sheetsToPaper() {
        Sandbox sb;
        sdSchool(sb);
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb.path(QStringLiteral("sheets.pdf"));
        p.setOutputFileName(pdf);
        qep().OptionCode = QStringLiteral("PRPD");
        RecordFile file(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), 512);
        StudentDataScreenState st;
        StudentDataRun run = sdRun(file, st, SdOptions());
        run.device = DevicePaper;
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        // The font is chosen after the output is opened and before printing, so the box lines use
        // the substitute that initTestCase installed.
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        PrintStudentData(run);
        CloseOutput();
        // The size is a rough sign that content was written; the text itself is compared in the
        // golden rows.
        QVERIFY(QFileInfo(pdf).size() > 1000);
        if (qEnvironmentVariableIsSet("QM_SHOTS_DIR"))
            QFile::copy(pdf, qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/sheets.pdf"));
    }

    void alphaOrderFile() {
        Sandbox sb;
        sdSchool(sb);
        StudentDataScreenState st;
        SdOptions o;
        o.alpha = true;
        o.type = FreeFormType;
        o.params = {QStringLiteral("-1")};
        // The printed text is not used here: an alphabetical print also stores its order, and that
        // file is what is checked.
        sdPrint(sb, o, st);
        // By the first five letters, then the parent's letters 4 to 6, then the number; the free
        // record last.
        QCOMPARE(sb.readBytes(QStringLiteral("data/ALPHADAT.L26")), QByteArray("006\r\n005\r\n004\r\n007\r\n001\r\n002\r\n003\r\n"));
    }

    // Another machine may leave a file of another roster: each student still prints once.
    void alphaOrderFromAForeignFile_data() {
        QTest::addColumn<QByteArray>("stored");
        // The stored list has a repeated number, one beyond the roster, a zero and a line that is
        // no number. None of these may print, and the students it leaves out must be added.
        QTest::newRow("duplicates and strangers") << QByteArray("002\r\n002\r\n950\r\n000\r\nabc\r\n");
        QTest::newRow("short list") << QByteArray("007\r\n");
        QTest::newRow("empty") << QByteArray();
    }
    void alphaOrderFromAForeignFile() {
        QFETCH(QByteArray, stored);
        Sandbox sb;
        sdSchool(sb);
        sb.writeBytes(QStringLiteral("data/ALPHADAT.L26"), stored);
        StudentDataScreenState st;
        SdOptions o;
        o.alpha = true;
        o.type = FreeFormType;
        o.params = {QStringLiteral("-1")};
        const QString text = sdPrint(sb, o, st);
        // The leading line break and the blanks tie the number to the start of a row, so a digit
        // elsewhere in the text is not counted. Exactly one match rules out both a lost and a
        // repeated student.
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(text.count(QStringLiteral("\r\n   %1 ").arg(n)), 1);
        // The stored file is replaced by the same order that a print without a foreign file
        // produces, so the bad entries do not return next time.
        QCOMPARE(sb.readBytes(QStringLiteral("data/ALPHADAT.L26")), QByteArray("006\r\n005\r\n004\r\n007\r\n001\r\n002\r\n003\r\n"));
    }

    void insertionSortStartsFromTheStoredOrder() {
        // The stored order is kept as the start, and number 4, which it lacks, is added at the
        // end.
        QList<int> order = AlphaOrderList::startOrder(QList<int>{3, 1, 2}, 4);
        QCOMPARE(order, (QList<int>{3, 1, 2, 4}));
        int compared = 0;
        // Numbers start at 1, so the first key is a filler. In the order 3, 1, 2, 4 the keys read
        // A, B, C, D and are already sorted.
        const QStringList keys{QString(), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("D")};
        AlphaOrderList::insertionSort(order, [&](int n) {
            ++compared;
            return keys[n];
        });
        QCOMPARE(order, (QList<int>{3, 1, 2, 4}));
        // The key is fetched once per student, four times in all. Fetching both keys for each of
        // the three comparisons would take six calls, which matters when a key comes from a
        // record.
        QCOMPARE(compared, 4);
    }

    void dateenrForms_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // The first character is the month, with A for 10 and B for 11, so the date fits five
        // characters. Day and year follow with two digits each.
        QTest::newRow("November") << QStringLiteral("B0598") << QStringLiteral("11/05/98");
        QTest::newRow("September") << QStringLiteral("90526") << QStringLiteral("09/05/26");
        QTest::newRow("October") << QStringLiteral("A3126") << QStringLiteral("10/31/26");
        // A character that is no month leaves the month empty, but the slashes and the four
        // characters after it are still written, blank or not.
        QTest::newRow("blank") << QStringLiteral("     ") << QStringLiteral("/  /  ");
        QTest::newRow("no month") << QStringLiteral("X0101") << QStringLiteral("/01/01");
    }
    void dateenrForms() {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QCOMPARE(dateenr(stored), shown);
    }

    void attendanceSummaries() {
        // The calendar is read from index 1, so a filler takes index 0 and day 185 is the last
        // entry.
        QStringList cal{QStringLiteral("q")};
        for (int d = 1; d <= 185; ++d)
            cal << QStringLiteral("09-%1-2026").arg(d % 28 + 1, 2, 10, QChar(u'0'));
        const QStringList s = attsum(sdDays({{3, 'A'}, {4, 'a'}, {5, 'E'}}), cal, false, 4);
        QCOMPARE(s.size(), 2);
        // The first line carries three bars, as many as there are marked days.
        QCOMPARE(s[0].count(QChar(0x2502)), 3);
        QCOMPARE(s[1], QString(27, u' ') + QStringLiteral("Absent 2  Late 0  Truant 0"));
        // Hours are summed exactly and rounded once: eight days of 1.25 hours are 10 hours, not 8.
        QString hours(185, u' ');
        // A day's hours are stored as one character made by FNU. The 4 must match the last
        // argument of attsum, which turns it back. The text starts at 0 while days start at 1,
        // hence d - 1.
        for (int d = 1; d <= 8; ++d)
            hours[d - 1] = *FNU(QStringLiteral("1.25"), 4);
        const QStringList h = attsum(hours, cal, true, 4);
        QCOMPARE(h.last(), QString(29, u' ') + QStringLiteral("Days Attended 8  Hours 10"));
        // With no hours stored, an empty line still stands before the zero totals, so the summary
        // keeps two lines. The extra parentheses protect the commas from the macro.
        QCOMPARE(attsum(QString(185, u' '), cal, true, 4), (QStringList{QString(), QString(29, u' ') + QStringLiteral("Days Attended 0  Hours 0")}));
    }
};

// This creates the application object before the first slot runs; fonts and the printer cannot be
// used without one.
QTEST_MAIN(TestStudentDataBodies)
#include "tst_student_data_bodies.moc"
