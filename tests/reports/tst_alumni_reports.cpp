// The alumni printouts over the small alumni year, printed to a text file and compared byte for
// byte with their checked-in expected files (QM_UPDATE_EXPECTED=1 rewrites them): master list in
// each format and order with couples, labels across, in zip order and exported, wide and narrow
// pledge cards, plain and laser bills, statistics. Then SelectAlumnus over each switch, the
// state kept between jobs, the labels on paper and the pledge cards' and bills' pages in PDF.
#include "alumni_report_fixture.h"
#include "base/qep_error.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "reports/alumni/alumni_reports.h"
#include "test_support.h"
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

using namespace qm;
using namespace qm::test;

namespace {

// The defaults describe a plain job: a master list (ALPM) in format 2 of records 1 to 10, with no
// switch on. A test changes just the options it is about, so a changed default reaches all the
// expected texts that rely on it.
struct JobOptions {
    QString code = QStringLiteral("ALPM");
    int format = 2;
    bool exportLine = false;
    bool alphabetic = false;
    // As the tests use it, 2 keeps both entries of a couple together, 1 takes the first entries
    // and 0 ignores the cross reference. SelectAlumnus sets it to 0 itself for direct entry.
    int crossRef = 0;
    int couples = 2;
    // For labels, 0, 1 and 2 give one, two and three across, so the value is the number across
    // less one. 3 and 4 are the two export forms. Bills use the same field for a choice of their
    // own.
    int period = 0;
    bool zipOrder = false;
    QString startZip = QStringLiteral("00000"), endZip = QStringLiteral("99999");
    QString start = QStringLiteral("1"), end = QStringLiteral("10");
    // Indexes as selectAlumnus tries them: 0 skips the deceased, 1 filters by code, 2 by what is
    // owed, 3 by a range of amounts, 4 by status, and 5 is direct entry of one number.
    std::array<bool, 6> checks{};
    // A blank is not "no limit": with checks[3] on, a blank maximum rejects the record. A test
    // that turns the range on must therefore fill in both texts.
    QString minText = QStringLiteral(" "), maxText = QStringLiteral(" ");
    bool tracking = false;
    QString target;
    QString title = QStringLiteral("ALUMNI OF HARROWGATE HILL");
    QString direct;
    // Settings by item number, put into qep() by printWith before the job is built. A test that
    // calls jobOf itself has to set its items first.
    QMap<int, QString> items;
};

// The job keeps a pointer to the caller's state, so the state must outlive the job. The fixture
// files must be written before the call, because the code names are read here and the empty path
// leads to the files in the sandbox.
AlumniJob jobOf(const JobOptions& o, AlumniReportState& state) {
    AlumniJob j;
    j.optionCode = o.code;
    j.alumniPath = QString();
    j.yearCode = QStringLiteral("26");
    j.format = o.format;
    j.exportLine = o.exportLine;
    j.alphabetic = o.alphabetic;
    j.sel.crossRef = o.crossRef;
    j.sel.couples = o.couples;
    j.sel.checks = o.checks;
    j.sel.minText = o.minText;
    j.sel.maxText = o.maxText;
    j.period = o.period;
    j.zipOrder = o.zipOrder;
    j.startZip = o.startZip;
    j.endZip = o.endZip;
    j.sequenceStart = o.start;
    j.sequenceEnd = o.end;
    j.tracking = o.tracking;
    j.targetCode = o.target;
    j.title = o.title;
    j.directNumber = o.direct;
    j.device = DeviceTextFile;
    // Worked out from items 68 to 73 at this moment. An item set after jobOf returns no longer
    // changes the bands of this job.
    j.payRange = PayRange();
    j.codeNames = alumniCodeNames(QString(), QStringLiteral("26"));
    // A fixed day, because the printed text is compared with files that must not change from one
    // day to the next.
    j.today = QDate(2027, 1, 15);
    j.state = &state;
    // Static, so that the pointer put in the job stays valid after the return. All jobs share this
    // one gate, and building a second job rearms it for the first as well; stateAcrossJobs
    // therefore builds its second job after the first has run.
    static AlphaMessageGate gate;
    gate.rearm();
    j.gate = &gate;
    return j;
}

// The text is compared without a byte order mark. The expected files are written from this same
// text, so they carry none either.
QString readOut(const Sandbox& sb, const QString& name) {
    QString s = QString::fromUtf8(sb.readBytes(name));
    if (s.startsWith(QChar(0xFEFF)))
        s.remove(0, 1);
    return s;
}

// One job to a new text file; the file's text.
QString printJob(const Sandbox& sb, AlumniJob& j) {
    // Counts through the whole program, not per test, so two jobs printed into one sandbox go to
    // two files and the second never replaces the first.
    static int n = 0;
    const QString name = QStringLiteral("out%1.txt").arg(++n);
    // The option code is held both in the job and in qep(). Both get the same value before the
    // output is opened, and the tests that open the output themselves keep this order.
    qep().OptionCode = j.optionCode;
    OpenOutput(sb.path(name), DeviceTextFile, j.optionCode == u"ALPP" ? 15 : 8.5, 11);
    RunAlumniJob(j);
    CloseOutput();
    return readOut(sb, name);
}

QString printWith(const Sandbox& sb, const JobOptions& o, AlumniReportState& state) {
    // The items go in before jobOf, since jobOf calls PayRange, which reads items 68 to 73. In the
    // other order the statistics would use the bands of the settings before this test.
    for (auto it = o.items.begin(); it != o.items.end(); ++it)
        qep().setItem(it.key(), it.value());
    AlumniJob j = jobOf(o, state);
    return printJob(sb, j);
}

// A missing file gives an empty text instead of an error. golden first checks that the printed
// text is not empty, so a missing expected file fails the comparison and cannot match by chance.
QByteArray expectedText(const QString& name) {
    QFile f(fixturePath(QStringLiteral("reports/expected/alumni/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Needed for JobOptions to be a column type in golden_data and to be fetched in golden. The macro
// has to stand outside any namespace and after the complete type.
Q_DECLARE_METATYPE(JobOptions)

class TestAlumniReports : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test, so the substitutions are in place when
    // cardsAndBillsOnPaper asks for "MS LineDraw".
    void initTestCase() {
        installLineDrawFontSubstitutions();
        // Paper here stands for a printer's: the PDF file it writes is looked at instead.
        setPdfPaperTakenForPrinter(true);
    }

    // One o serves all rows and is copied into the table as it stands. Whatever a row sets stays
    // on for the rows after it until o = JobOptions() clears it, so moving or inserting a row can
    // change what its neighbours print.
    void golden_data() {
        QTest::addColumn<JobOptions>("o");
        // Answers to the questions the job asks, in the order asked. Labels in zip order get one
        // more than other labels, because they first ask whether to create a new ZIP code list;
        // "No" there keeps the fixture's list.
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("expected");
        const QStringList none;
        JobOptions o;
        o.format = 0;
        QTest::newRow("master full entry") << o << none << QStringLiteral("master_full.txt");
        // Format 0 is still on from the row above, so both rows print the same format, once laid
        // out and once as export lines.
        o.exportLine = true;
        QTest::newRow("master export") << o << none << QStringLiteral("master_export.txt");
        o = JobOptions();
        o.crossRef = 2;
        QTest::newRow("master gift category, couples together") << o << none << QStringLiteral("master_gift_both.txt");
        o.format = 1;
        o.crossRef = 1;
        QTest::newRow("master name and code, first entries") << o << none << QStringLiteral("master_code_first.txt");
        o = JobOptions();
        o.format = 3;
        o.alphabetic = true;
        o.end = QStringLiteral("9");
        QTest::newRow("master names, alphabetic") << o << none << QStringLiteral("master_names_alpha.txt");
        o = JobOptions();
        o.checks[3] = true;
        o.couples = 0;
        o.minText = QStringLiteral("0");
        o.maxText = QStringLiteral("200");
        QTest::newRow("master couples in a pledge range") << o << none << QStringLiteral("master_couples_range.txt");
        o = JobOptions();
        o.format = 0;
        // The switch for the deceased is on as well, to show that direct entry goes before it:
        // record 3 is named by its number and must print although it would otherwise be skipped.
        o.checks[0] = true;
        o.checks[5] = true;
        o.direct = QStringLiteral("3");
        QTest::newRow("master direct entry of a deceased alumnus") << o << none << QStringLiteral("master_direct.txt");

        o = JobOptions();
        o.code = QStringLiteral("ALPL");
        QTest::newRow("labels one across") << o << QStringList{"No"} << QStringLiteral("labels_1.txt");
        o.period = 2;
        o.crossRef = 1;
        QTest::newRow("labels three across, first entries") << o << QStringList{"No"} << QStringLiteral("labels_3.txt");
        o.period = 1;
        o.crossRef = 0;
        o.zipOrder = true;
        QTest::newRow("labels two across in zip order") << o << QStringList{"No", "No"} << QStringLiteral("labels_2_zip.txt");
        // zipOrder stays on from the row above, so the two zip limits below apply to a list in zip
        // order and two answers are still needed.
        o.period = 0;
        o.startZip = QStringLiteral("12200");
        o.endZip = QStringLiteral("12984");
        o.start = QStringLiteral("2");
        QTest::newRow("labels one across, zip range, from 2") << o << QStringList{"No", "No"} << QStringLiteral("labels_1_zip_range.txt");
        o = JobOptions();
        o.code = QStringLiteral("ALPL");
        o.period = 4;
        o.zipOrder = true;
        QTest::newRow("labels S+ export in zip order") << o << QStringList{"No", "No"} << QStringLiteral("labels_splus_zip.txt");
        o.period = 3;
        o.zipOrder = false;
        QTest::newRow("labels S export") << o << QStringList{"No"} << QStringLiteral("labels_s.txt");

        o = JobOptions();
        o.code = QStringLiteral("ALPP");
        o.crossRef = 2;
        QTest::newRow("wide cards, couples together") << o << none << QStringLiteral("cards_wide.txt");
        o.crossRef = 0;
        // Item 9 changes between these rows, while jobOf always passes 26 as the year code of the
        // job.
        o.items = {{66, "N"}, {67, "4"}, {75, "P"}, {9, "3"}};
        QTest::newRow("narrow cards, phones beside, year 03") << o << none << QStringLiteral("cards_narrow_p.txt");
        // Item 67 holds a text that is no number, where the row before has "4"; the job must still
        // print. Item 75 is emptied by name so that this row does not depend on what the other one
        // set.
        o.items = {{66, "N"}, {67, "x"}, {75, ""}, {9, "26"}};
        o.couples = 0;
        QTest::newRow("narrow cards of couples, nine lines down") << o << none << QStringLiteral("cards_narrow_couples.txt");

        o = JobOptions();
        o.code = QStringLiteral("ALPB");
        o.crossRef = 2;
        o.period = 1;
        o.items = {{54, "Y"}, {50, "2"}, {77, "5"}};
        QTest::newRow("bills with due date, both entries, third reminder") << o << none << QStringLiteral("bills_plain.txt");
        o.crossRef = 0;
        o.period = 0;
        // The letter in item 77 is small here and a capital in cardsAndBillsOnPaper. Both must
        // give laser bills.
        o.items = {{54, ""}, {50, "D"}, {77, "3l"}};
        QTest::newRow("laser bills three lines down") << o << none << QStringLiteral("bills_laser.txt");

        o = JobOptions();
        o.code = QStringLiteral("ALPS");
        o.title = QStringLiteral("ANNUAL FUND 2026");
        QTest::newRow("statistics") << o << none << QStringLiteral("stats.txt");
        o.tracking = true;
        o.target = QStringLiteral("A");
        // Items 68 to 73 in order. PayRange puts 1 before them and 10000 after, so the bands begin
        // at 1, 5, 20, 40, 80, 150 and 500.
        o.items = {{68, "5"}, {69, "20"}, {70, "40"}, {71, "80"}, {72, "150"}, {73, "500"}};
        QTest::newRow("statistics, tracking, target A, own bands") << o << none << QStringLiteral("stats_tracking.txt");
    }
    void golden() {
        QFETCH(JobOptions, o);
        QFETCH(QStringList, answers);
        QFETCH(QString, expected);
        Sandbox sb;
        writeAlumniFixture(sb);
        // Queued before the job runs, since the questions come up inside RunAlumniJob. Any text
        // other than "Yes" counts as No.
        for (const QString& a : answers)
            sb.prompts.answer(a == u"Yes" ? MsgYes : MsgNo);
        // New for each row, so no label count, half-filled label row or printed export heading
        // reaches the next row.
        AlumniReportState state;
        const QString got = printWith(sb, o, state);
        // Placed before the rewriting, so a job that prints nothing cannot replace a good expected
        // file with an empty one.
        QVERIFY(!got.isEmpty());
        // In this mode the file is rewritten and then compared with the same text, so a pass shows
        // just that it was written. The change in the expected file has to be read by eye before
        // it is kept.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            // f lives inside this block, so it is closed and its data written out before
            // expectedText opens the same file below.
            QFile f(fixturePath(QStringLiteral("reports/expected/alumni/") + expected));
            if (f.open(QIODevice::WriteOnly))
                f.write(got.toUtf8());
        }
        QCOMPARE(got, QString::fromUtf8(expectedText(expected)));
    }

    // SelectAlumnus over each switch and the edge cases of its tests.
    void selectAlumnus_data() {
        QTest::addColumn<QString>("code");
        // An index into sel.checks, with two special values: 10 turns on both 0 and 5 (direct
        // entry with the deceased switch on), and -1 turns on none.
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("box");       // TXTCode, TXTStatus or "min,max"
        QTest::addColumn<bool>("other");        // "<>", "Payment"
        QTest::addColumn<QString>("field");     // field:value of the record
        QTest::addColumn<QString>("rejected");
        QTest::newRow("deceased skipped") << QStringLiteral("ALPM") << 0 << QStringLiteral("") << false << QStringLiteral("Status:D") << QStringLiteral("Y");
        QTest::newRow("deceased kept in direct entry") << QStringLiteral("ALPM") << 10 << QStringLiteral("") << false << QStringLiteral("Status:D") << QStringLiteral("N");
        // A single letter is compared with the first letter of the code: K keeps K71OLMAT, but
        // AK1OLMAT is dropped although it has a K in second place. A text with a digit, such as 9
        // or K9 below, is looked for anywhere in the code.
        QTest::newRow("code letter K keeps K") << QStringLiteral("ALPM") << 1 << QStringLiteral("K") << false << QStringLiteral("Code:K71OLMAT") << QStringLiteral("N");
        QTest::newRow("code letter K drops A") << QStringLiteral("ALPM") << 1 << QStringLiteral("K") << false << QStringLiteral("Code:AK1OLMAT") << QStringLiteral("Y");
        QTest::newRow("code 9 anywhere") << QStringLiteral("ALPM") << 1 << QStringLiteral("9") << false << QStringLiteral("Code:A71OL9AT") << QStringLiteral("N");
        QTest::newRow("code K9 anywhere") << QStringLiteral("ALPM") << 1 << QStringLiteral("K9") << false << QStringLiteral("Code:AK9OLMAT") << QStringLiteral("N");
        // A blank in the box is a text to match, not an unused filter, so a code without a blank
        // is dropped.
        QTest::newRow("design blank of the code box") << QStringLiteral("ALPM") << 1 << QStringLiteral(" ") << false << QStringLiteral("Code:A71OLMAT") << QStringLiteral("Y");
        QTest::newRow("owe: undisclosed stays") << QStringLiteral("ALPM") << 2 << QStringLiteral("") << false << QStringLiteral("Pledge:?") << QStringLiteral("N");
        // The record pledges 100. A payment of 100 leaves 0 and drops it; 99.99 in the next row
        // leaves 0.01, which is enough to keep it.
        QTest::newRow("owe: paid in full dropped") << QStringLiteral("ALPM") << 2 << QStringLiteral("") << false << QStringLiteral("Payment:100") << QStringLiteral("Y");
        QTest::newRow("owe: still owes") << QStringLiteral("ALPM") << 2 << QStringLiteral("") << false << QStringLiteral("Payment:99.99") << QStringLiteral("N");
        // Switch 2 has another meaning for ALPP, so the same paid-up record that the master list
        // drops stays in for the cards.
        QTest::newRow("owe is contact on cards") << QStringLiteral("ALPP") << 2 << QStringLiteral("") << false << QStringLiteral("Payment:100") << QStringLiteral("N");
        // An empty status text matches any status, so "=" keeps even D, and "<>" in the next row
        // drops it. B likewise matches the longer status Bd.
        QTest::newRow("status = empty keeps") << QStringLiteral("ALPM") << 4 << QStringLiteral("") << false << QStringLiteral("Status:D") << QStringLiteral("N");
        QTest::newRow("status <> empty drops") << QStringLiteral("ALPM") << 4 << QStringLiteral("") << true << QStringLiteral("Status:D") << QStringLiteral("Y");
        QTest::newRow("status = B") << QStringLiteral("ALPM") << 4 << QStringLiteral("B") << false << QStringLiteral("Status:Bd") << QStringLiteral("N");
        QTest::newRow("status <> B") << QStringLiteral("ALPM") << 4 << QStringLiteral("B") << true << QStringLiteral("Status:Bd") << QStringLiteral("Y");
        // The range takes in its minimum but not its maximum: from 25 to 100, both 25 and 99.99
        // stay and 100 goes.
        QTest::newRow("range 25-100 keeps 25") << QStringLiteral("ALPB") << 3 << QStringLiteral("25,100") << false << QStringLiteral("Pledge:25") << QStringLiteral("N");
        QTest::newRow("range 25-100 keeps 99.99") << QStringLiteral("ALPB") << 3 << QStringLiteral("25,100") << false << QStringLiteral("Pledge:99.99") << QStringLiteral("N");
        QTest::newRow("range 25-100 drops 100") << QStringLiteral("ALPB") << 3 << QStringLiteral("25,100") << false << QStringLiteral("Pledge:100") << QStringLiteral("Y");
        // A minimum of 0 lets an undisclosed pledge "?" through, yet a pledge of 0 is dropped in
        // the next row, unlike the 25 that equals its minimum above.
        QTest::newRow("range 0-100 keeps ?") << QStringLiteral("ALPB") << 3 << QStringLiteral("0,100") << false << QStringLiteral("Pledge:?") << QStringLiteral("N");
        QTest::newRow("range 0-100 drops 0") << QStringLiteral("ALPB") << 3 << QStringLiteral("0,100") << false << QStringLiteral("Pledge:0") << QStringLiteral("Y");
        // The pledge is still 100, outside 10 to 50, so this record can stay only if the payment
        // of 40 is the amount looked at.
        QTest::newRow("range on payment") << QStringLiteral("ALPL") << 3 << QStringLiteral("10,50") << true << QStringLiteral("Payment:40") << QStringLiteral("N");
        QTest::newRow("blank maximum drops all") << QStringLiteral("ALPB") << 3 << QStringLiteral("10, ") << false << QStringLiteral("Pledge:40") << QStringLiteral("Y");
        QTest::newRow("range not applied to master list") << QStringLiteral("ALPM") << 3 << QStringLiteral("25,100") << false << QStringLiteral("Pledge:500") << QStringLiteral("N");
        QTest::newRow("no city nor zip: no label") << QStringLiteral("ALPL") << -1 << QStringLiteral("") << false << QStringLiteral("City:") << QStringLiteral("Y");
        QTest::newRow("no city nor zip: still on the master list") << QStringLiteral("ALPM") << -1 << QStringLiteral("") << false << QStringLiteral("City:") << QStringLiteral("N");
        QTest::newRow("direct entry still needs an address") << QStringLiteral("ALPB") << 10 << QStringLiteral("") << false << QStringLiteral("City:") << QStringLiteral("Y");
    }
    void selectAlumnus() {
        QFETCH(QString, code);
        QFETCH(int, check);
        QFETCH(QString, box);
        QFETCH(bool, other);
        QFETCH(QString, field);
        QFETCH(QString, rejected);
        // Every row starts from this record with a pledge of 100, and the row's own field is then
        // written over it.
        AlumnusRecord a = alumnusOf({{AF::Code, "A71OLMAT"}, {AF::Name, "MS MARY T OLSEN"}, {AF::Pledge, "100"}});
        const QString fieldName = field.section(u':', 0, 0), v = field.section(u':', 1);
        const QMap<QString, AF> fields{{"Status", AF::Status}, {"Code", AF::Code}, {"Pledge", AF::Pledge}, {"Payment", AF::Payment},
                                       {"City", AF::City}};
        // A name that is not in the map would give the default AF value and so change some other
        // field without a message. A row with a new field name needs an entry in the map as well.
        a.setText(fields.value(fieldName), v);
        // All rows but those about the city get a full address. Without it labels and bills would
        // reject the record for having none, and the switch under test would prove nothing. The
        // city rows leave the zip blank too.
        if (fieldName != u"City") {
            a.setText(AF::City, QStringLiteral("TROY"));
            a.setText(AF::Zip, QStringLiteral("12180"));
        }
        AlumniSelection sel;
        sel.crossRef = 2;
        if (check == 10) {
            sel.checks[0] = true;
            sel.checks[5] = true;
        } else if (check >= 0) {
            sel.checks[std::size_t(check)] = true;
        }
        if (check == 1)
            sel.codeText = box;
        if (check == 4) {
            sel.statusText = box;
            sel.statusEquals = !other;
        }
        if (check == 3) {
            sel.minText = box.section(u',', 0, 0);
            // Takes all after the first comma, blanks included: "10, " gives the maximum " ",
            // which the blank maximum row depends on.
            sel.maxText = box.section(u',', 1);
            sel.onPayment = other;
        }
        QString choice;
        QCOMPARE(SelectAlumnus(a, code, sel, choice), rejected);
        // Direct entry selects Ignore on the screen.
        QCOMPARE(choice, check == 10 ? QStringLiteral("I") : QStringLiteral("B"));
        // SelectAlumnus writes to the selection it is given. It starts at 2 here so that the
        // change to 0 in direct entry can be seen; a caller that uses its selection again gets the
        // changed one.
        QCOMPARE(sel.crossRef, check == 10 ? 0 : 2);
    }

    void payRange_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("range");
        // A blank in item 68 alone brings in the built-in bands; the 5 in each of the other five
        // items is then ignored.
        QTest::newRow("blank item 68") << QStringList{"", "5", "5", "5", "5", "5"} << QList<int>{1, 10, 25, 50, 100, 200, 1000, 10000};
        // 20.5 lies halfway and goes to the even 20, where rounding halves up would give 21. The
        // first and last limits, 1 and 10000, come from PayRange and not from the items.
        QTest::newRow("own limits, halves to even") << QStringList{"5", "20.5", "40", "80", "150", "500"}
                                                     << QList<int>{1, 5, 20, 40, 80, 150, 500, 10000};
    }
    void payRange() {
        QFETCH(QStringList, items);
        QFETCH(QList<int>, range);
        Sandbox sb;
        for (int i = 0; i < 6; ++i)
            qep().setItem(68 + i, items[i]);
        const std::array<int, 8> got = PayRange();
        QCOMPARE(QList<int>(got.begin(), got.end()), range);
    }

    // A letter without a name prints an empty description and the job goes on; a short code
    // list gives the built-in names.
    void codeNames() {
        Sandbox sb;
        writeAlumniFixture(sb);
        QStringList names = alumniCodeNames(QString(), QStringLiteral("26"));
        QCOMPARE(names.size(), 28);
        QCOMPARE(names[2], QStringLiteral("Board member"));
        // One line cannot supply 28 names, so the entries checked at 8, 16 and 27 have to come
        // from the built-in list.
        sb.writeBytes(QStringLiteral("ALUMCODE.L26"), "Only one\r\n");
        names = alumniCodeNames(QString(), QStringLiteral("26"));
        QCOMPARE(names[8], QStringLiteral("Friend"));
        QCOMPARE(names[16], QStringLiteral("Parent"));
        QCOMPARE(names[27], QStringLiteral("?"));
        // A code beginning with a digit: no description, the card printed.
        QByteArray all = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // The record begins with its code, so A71OLMAT becomes 771OLMAT. One byte takes the place
        // of one byte, which keeps the records after it where they were.
        all.replace(0, 1, "7");
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), all);
        JobOptions o;
        o.code = QStringLiteral("ALPP");
        o.end = QStringLiteral("1");
        AlumniReportState state;
        const QString out = printWith(sb, o, state);
        QVERIFY(out.contains(QStringLiteral("  7")));
        QVERIFY(out.contains(QStringLiteral("MS MARY T OLSEN")));
    }

    // Two jobs on one document print one export header; a device click (a fresh state) starts
    // afresh; the label count runs across runs.
    void stateAcrossJobs() {
        Sandbox sb;
        writeAlumniFixture(sb);
        AlumniReportState state;
        JobOptions o;
        o.format = 0;
        o.exportLine = true;
        o.end = QStringLiteral("2");
        // printJob is not used here because it opens a new file for each job; both jobs have to
        // print between one OpenOutput and one CloseOutput.
        qep().OptionCode = QStringLiteral("ALPM");
        OpenOutput(sb.path(QStringLiteral("two.txt")), DeviceTextFile, 8.5, 11);
        AlumniJob first = jobOf(o, state);
        RunAlumniJob(first);
        // It gets the same state as the first job, which is how the second knows that the heading
        // has been printed. The row of record 1 is still printed by both.
        AlumniJob second = jobOf(o, state);
        RunAlumniJob(second);
        CloseOutput();
        const QString text = readOut(sb, QStringLiteral("two.txt"));
        QCOMPARE(text.count(QStringLiteral("Code~Last Name~")), 1);
        QCOMPARE(text.count(QStringLiteral("A71OLMAT~OLSEN~MARY~T~")), 2);
        // Labels: the count of two runs in the second run's message.
        o = JobOptions();
        o.code = QStringLiteral("ALPL");
        o.end = QStringLiteral("2");
        // The state goes on from the master lists above, which added no labels. Records 1 and 2
        // give two labels in each run, so the count after the second is 4.
        printWith(sb, o, state);
        printWith(sb, o, state);
        QCOMPARE(state.LabelsPrinted, 4);
        // The search matches a whole message, not a part of one. Its place in texts() also serves
        // as the index into the log, where the title is found.
        const int at = sb.prompts.texts().indexOf(QStringLiteral(" 4 labels printed."));
        QVERIFY(at >= 0);
        QCOMPARE(sb.prompts.log.at(at).title, QStringLiteral("QEP - Alumni"));
    }

    // Direct entry of labels two across: the first number waits in the row, the second prints
    // it, 0 prints a row of one; no end message.
    void directLabelsCarryOn() {
        Sandbox sb;
        writeAlumniFixture(sb);
        AlumniReportState state;
        JobOptions o;
        o.code = QStringLiteral("ALPL");
        o.period = 1;
        o.checks[5] = true;
        o.direct = QStringLiteral("1");
        // With two across, one label does not fill a row, so the file stays empty. The label waits
        // in state, not in the output, and so outlives the file that printJob closes.
        QCOMPARE(printWith(sb, o, state), QString());
        QCOMPARE(state.LabelColumn, 1);
        o.direct = QStringLiteral("7");
        const QString row = printWith(sb, o, state);
        QVERIFY(row.contains(QStringLiteral("MS MARY T OLSEN")));
        QVERIFY(row.contains(QStringLiteral("MS ANNE B DOYLE")));
        o.direct = QStringLiteral("9");
        QCOMPARE(printWith(sb, o, state), QString());
        // 0 is no alumnus but the sign to print what is waiting: Whittaker, number 9, comes out
        // alone and the column goes back to 0.
        o.direct = QStringLiteral("0");
        const QString single = printWith(sb, o, state);
        QVERIFY(single.contains(QStringLiteral("MR GERALD WHITTAKER")));
        QCOMPARE(state.LabelColumn, 0);
        QVERIFY(!sb.prompts.texts().join(u'|').contains(QStringLiteral("labels printed")));
    }

    // "Create a new list?" Yes: the marker file, whole, and the builder; nothing printed.
    void newZipListMarker() {
        Sandbox sb;
        writeAlumniFixture(sb);
        AlumniReportState state;
        JobOptions o;
        o.code = QStringLiteral("ALPL");
        o.zipOrder = true;
        sb.prompts.answer(MsgYes);
        AlumniJob j = jobOf(o, state);
        int built = 0;
        // A counter takes the place of the real builder, so the test sees that the job called it
        // once without a list being built.
        j.buildZipList = [&] { ++built; };
        QCOMPARE(printJob(sb, j), QString());
        QCOMPARE(built, 1);
        // The date belongs to the fixture's list; the job's own day is January 15, 2027.
        QCOMPARE(sb.prompts.texts().first(), QStringLiteral("The ZIP code list was created 10/30/2026.\nCreate a new list?"));
        QCOMPARE(sb.readBytes(QStringLiteral("QEP") + QChar(200)), QByteArray("CZ\r\n"));
        QCOMPARE(state.LabelsPrinted, 0);
    }

    // An owed amount is printed whole; a longer one pushes the rest of its line right.
    void owedAmountWhole() {
        Sandbox sb;
        writeAlumniFixture(sb);
        qep().setItem(54, QStringLiteral("Y"));
        QByteArray all = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // Records are numbered from 1, so number 7 starts after six whole records. The changed
        // record goes back to the same place below.
        AlumnusRecord r(all.mid(6 * AlumnusRecord::kLength, AlumnusRecord::kLength));
        r.setText(AF::Pledge, QStringLiteral("99999"));
        r.setText(AF::Payment, QStringLiteral("0.25"));
        all.replace(6 * AlumnusRecord::kLength, AlumnusRecord::kLength, r.raw());
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), all);
        JobOptions o;
        o.code = QStringLiteral("ALPB");
        o.checks[5] = true;
        o.direct = QStringLiteral("7");
        AlumniReportState state;
        const QString bill = printWith(sb, o, state);
        // 99999 less 0.25 is 99998.75. The gaps of 20, 9 and 10 blanks are part of the check, and
        // so is the line end right after the last amount, which shows that no digit was cut off.
        QVERIFY(bill.contains(QString(20, u' ') + QStringLiteral("$99999") + QString(9, u' ') + QStringLiteral("$0.25")
                              + QString(10, u' ') + QStringLiteral("$99998.75\r\n")));
        QVERIFY(bill.contains(QStringLiteral("MM/DD/YY      $99998.75\r\n")));
    }

    // Label export: every field whole, so a line has its header's fields even when reference
    // numbers of four or five digits fill the first twenty columns.
    void labelExportFieldsWhole() {
        Sandbox sb;
        writeAlumniFixture(sb);
        QByteArray all = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        AlumnusRecord r(all.mid(8 * AlumnusRecord::kLength, AlumnusRecord::kLength));
        r.setCrossRefNo(12345);
        // The fixture holds ten records. 1234 - 11 = 1223 blank ones fill numbers 11 to 1233, so
        // the copy of record 9 added next becomes number 1234, a reference number of four digits.
        all.append(QByteArray(AlumnusRecord::kLength * (1234 - 11), ' '));
        all.append(r.raw());
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), all);
        JobOptions o;
        o.code = QStringLiteral("ALPL");
        o.period = 3;
        o.checks[5] = true;
        o.direct = QStringLiteral("1234");
        AlumniReportState state;
        // The text ends in a line end, which would leave an empty last part. Without it, two lines
        // remain: the heading and the one row.
        const QStringList lines = printWith(sb, o, state).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[1].count(u'~'), lines[0].count(u'~'));
        QVERIFY(lines[1].startsWith(QStringLiteral(" 1234~A60WHGE ~12345~~MR GERALD WHITTAKER")));
    }

    // A "~" typed into a field never starts another field: every row of each export has its
    // heading's fields, the "~" written as a blank.
    void tildeInAFieldKeepsEveryExportRowsFields_data() {
        QTest::addColumn<JobOptions>("o");
        QTest::addColumn<QString>("heading");
        JobOptions o;
        o.format = 0;
        o.exportLine = true;
        QTest::newRow("master list") << o << QStringLiteral("Code~Last Name~");
        o = JobOptions();
        o.code = QStringLiteral("ALPL");
        o.period = 3;
        QTest::newRow("labels") << o << QStringLiteral("ALum#~");
        o.period = 4;
        QTest::newRow("labels with the phone") << o << QStringLiteral("ALum#~");
    }
    void tildeInAFieldKeepsEveryExportRowsFields() {
        QFETCH(JobOptions, o);
        QFETCH(QString, heading);
        Sandbox sb;
        writeAlumniFixture(sb);
        QByteArray all = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        AlumnusRecord r(all.left(AlumnusRecord::kLength));
        r.setText(AlumnusRecord::Address1, QStringLiteral("14 MAPLE ST~REAR"));
        r.setText(AlumnusRecord::City, QStringLiteral("MILL~BROOK"));
        all.replace(0, AlumnusRecord::kLength, r.raw());
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), all);
        AlumniReportState state;
        const QStringList lines = printWith(sb, o, state).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // A search with an expression must match the whole line, hence the ".*" after the heading.
        // The heading is looked for because the export need not start with it.
        const qsizetype first = lines.indexOf(QRegularExpression(QRegularExpression::escape(heading) + QStringLiteral(".*")));
        QVERIFY(first >= 0);
        const qsizetype fields = lines[first].count(u'~');
        // Asks for at least five rows below the heading, so the loop cannot pass by comparing the
        // heading with itself.
        QVERIFY(lines.size() - first > 5);
        for (qsizetype i = first; i < lines.size(); ++i)
            QVERIFY2(lines[i].count(u'~') == fields, qPrintable(lines[i]));
        QVERIFY(lines.join(u'|').contains(QStringLiteral("~14 MAPLE ST REAR")));
        QVERIFY(lines.join(u'|').contains(QStringLiteral("~MILL BROOK")));
    }

    // A missing zip list ends the run through the error screen.
    void missingZipList() {
        Sandbox sb;
        writeAlumniFixture(sb);
        QFile::remove(sb.path(QStringLiteral("ZIPS.L26")));
        AlumniReportState state;
        JobOptions o;
        o.code = QStringLiteral("ALPL");
        o.zipOrder = true;
        // The output is opened by hand because the error leaves RunAlumniJob by an exception. In
        // printJob that would skip CloseOutput, which this test calls after the catch.
        AlumniJob j = jobOf(o, state);
        qep().OptionCode = j.optionCode;
        OpenOutput(sb.path(QStringLiteral("z.txt")), DeviceTextFile, 8.5, 11);
        try {
            RunAlumniJob(j);
            QFAIL("no error");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
        }
        CloseOutput();
    }

    // The alumni files are only read: a write-protected year prints.
    void readOnlyFiles() {
        Sandbox sb;
        writeAlumniFixture(sb);
        // With owner reading as the sole permission, a job that opened one of these files for
        // writing would be refused.
        for (const char* f : {"ALUMNI.L26", "ALUMNOTE.L26", "ALPHA.L26"})
            QFile::setPermissions(sb.path(QLatin1String(f)), QFileDevice::ReadOwner);
        JobOptions o;
        o.alphabetic = true;
        AlumniReportState state;
        QVERIFY(printWith(sb, o, state).contains(QStringLiteral("OLSEN")));
    }

    // A sequence end past the file reads free records: nothing printed, nothing asked.
    void pastTheFile() {
        Sandbox sb;
        writeAlumniFixture(sb);
        JobOptions o;
        o.code = QStringLiteral("ALPB");
        o.start = QStringLiteral("11");
        o.end = QStringLiteral("14");
        AlumniReportState state;
        QCOMPARE(printWith(sb, o, state), QString());
        // Numbers 11 to 14 are four free records, so the cards give four messages. The log still
        // holds what the bills did in the same sandbox; a count of 1 for number 11 shows that the
        // bills gave no such message.
        o.code = QStringLiteral("ALPP");
        printWith(sb, o, state);
        // The cards report each free record.
        QCOMPARE(sb.prompts.texts().count(QStringLiteral("Alumnus  11 is blank")), 1);
        QCOMPARE(sb.prompts.texts().filter(QStringLiteral("is blank")).size(), 4);
    }

    // Paper: label rows one inch apart, the eleventh on a new sheet; the eject question both ways.
    void labelsOnPaper_data() {
        QTest::addColumn<bool>("eject");
        QTest::newRow("eject") << true;
        QTest::newRow("keep the sheet") << false;
    }
    void labelsOnPaper() {
        QFETCH(bool, eject);
        Sandbox sb;
        writeAlumniFixture(sb);
        // Twenty-three more alumni: 31 labels three across, eleven rows.
        QByteArray all = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // Numbers 11 to 33 are 23 records. With the eight fixture records that have an address
        // they make 31 labels: ten full rows of three and an eleventh with a single label.
        for (int n = 11; n <= 33; ++n)
            all += alumnusOf({{AF::Code, "A80ZZAA"}, {AF::Name, QStringLiteral("ALUMNUS %1").arg(n)}, {AF::City, "TROY"},
                              {AF::State, "NY"}, {AF::Zip, "12180"}})
                       .raw();
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), all);
        // The printer belongs to the output layer, so its format and file name must be set before
        // OpenOutput starts the run on it.
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb.path(QStringLiteral("labels.pdf"));
        p.setOutputFileName(pdf);
        AlumniReportState state;
        JobOptions o;
        o.code = QStringLiteral("ALPL");
        o.period = 2;
        o.end = QStringLiteral("33");
        AlumniJob j = jobOf(o, state);
        // jobOf always sets a text file. The device in the job has to agree with the one given to
        // OpenOutput.
        j.device = DevicePaper;
        qep().OptionCode = j.optionCode;
        sb.prompts.answer(eject ? MsgYes : MsgNo);
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        SetOutputFontName(QStringLiteral("Courier New"));
        SetOutputFontSize(10);
        RunAlumniJob(j);
        // 31 labels (records 4 and 6 have no address), eleven rows.
        QCOMPARE(state.LabelsPrinted, 31);
        QCOMPARE(state.placedRowTops.size(), 11);
        // 72 units are one inch here. Rows 0 to 9 go down in steps of 72, and for row 10 the
        // remainder is 0, so it must stand at the same height as the first row, on the new sheet.
        for (int r = 0; r < 11; ++r)
            QCOMPARE(state.placedRowTops[r], state.placedRowTops[0] + (r % 10) * 72);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral(" 31 labels printed.\nDo you wish to eject\nthe page from your printer?")));
        // Yes ends the run. No keeps it open with the second sheet in the printer, where the
        // eleventh row is the one row counted so far.
        QCOMPARE(outputRunActive(), !eject);
        QCOMPARE(state.LabelRowsOnPage, eject ? 0 : 1);
        // A kept sheet has to be closed here, so that the PDF is finished before its size is read
        // and no open run is left for the next test.
        if (outputRunActive())
            CloseOutput();
        QVERIFY(QFileInfo(pdf).size() > 0);
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        // Copied for one of the two rows, as both would use the same name. QFile::copy does not
        // replace an existing file, so an older copy stays until it is removed.
        if (!keep.isEmpty() && eject)
            QFile::copy(pdf, keep + QStringLiteral("/alumni_labels.pdf"));
    }

    // The PDF pages of wide cards and laser bills, kept for a look when asked; each prints.
    void cardsAndBillsOnPaper_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("item77");
        QTest::newRow("wide cards") << QStringLiteral("ALPP") << QStringLiteral("");
        QTest::newRow("laser bills") << QStringLiteral("ALPB") << QStringLiteral("3L");
    }
    void cardsAndBillsOnPaper() {
        QFETCH(QString, code);
        QFETCH(QString, item77);
        Sandbox sb;
        writeAlumniFixture(sb);
        qep().setItem(77, item77);
        QPrinter& p = outputPrinter();
        p.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = sb.path(QStringLiteral("job.pdf"));
        p.setOutputFileName(pdf);
        AlumniReportState state;
        JobOptions o;
        o.code = code;
        AlumniJob j = jobOf(o, state);
        j.device = DevicePaper;
        qep().OptionCode = code;
        // Cards need the 15 inch width and bills the usual 8.5, as in printJob.
        OpenOutput(QString(), DevicePaper, code == u"ALPP" ? 15 : 8.5, 11);
        SetOutputFontName(QStringLiteral("MS LineDraw"));
        SetOutputFontSize(12);
        RunAlumniJob(j);
        // Read while the run is still open. Eight bills at three a page change the page twice,
        // after the third and after the sixth.
        const int pages = outputState().PageCount;
        CloseOutput();
        QVERIFY(QFileInfo(pdf).size() > 0);
        if (code == u"ALPB")
            QCOMPARE(pages, 2); // eight bills, three a page
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/alumni_") + code + QStringLiteral(".pdf"));
    }
};

// The test class is declared in this source file, so its generated moc code has to be included at
// the end, after the class.
QTEST_MAIN(TestAlumniReports)
#include "tst_alumni_reports.moc"
