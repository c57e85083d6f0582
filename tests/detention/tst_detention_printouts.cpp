// The detention printouts printed to a text file over a small school and compared byte for
// byte with their checked-in expected files; the minutes' wording and the letters' first names
// as tables. QM_UPDATE_EXPECTED=1 rewrites the expected files (read them before checking in).
#include "detention_print_fixture.h"
#include "output/output_layer.h"
#include "detention/printouts/detention_notices.h"
#include "detention/printouts/detention_summaries.h"
#include "base/letter_names.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
using Items = QMap<int, QString>;

// A file that can't be opened gives empty bytes, so a missing expected file shows up as a failed
// comparison with any report that has content.
QByteArray expectedDetentionBytes(const QString& name) {
    QFile f(fixturePath(QStringLiteral("detention/expected/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Lets addColumn and QFETCH carry the map. The macro specialises a Qt template, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Items)

class TestDetentionPrintouts : public QObject {
    Q_OBJECT
private slots:
    void minutesPhrase_data() {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("phrase");
        QTest::newRow("0") << 0 << "0 minutes";
        QTest::newRow("1") << 1 << "1 minute";
        QTest::newRow("45") << 45 << "45 minutes";
        // A part that is zero is left out, so 60 has no minutes in its phrase, while 0 still gives
        // "0 minutes".
        QTest::newRow("60") << 60 << "1 hour";
        QTest::newRow("61") << 61 << "1 hour and 1 minute";
        QTest::newRow("90") << 90 << "1 hour and 30 minutes";
        QTest::newRow("120") << 120 << "2 hours";
        QTest::newRow("150") << 150 << "2 hours and 30 minutes";
        QTest::newRow("121") << 121 << "2 hours and 1 minute";
        // 40000 is past 32767, the top of a signed 16-bit integer. 666 x 60 = 39960, which leaves
        // 40.
        QTest::newRow("past 16 bits") << 40000 << "666 hours and 40 minutes";
        // The sign goes on the hours alone: -90 is -1 hour with a remainder of 30 shown unsigned,
        // and -1 still takes the singular.
        QTest::newRow("below zero") << -90 << "-1 hour and 30 minutes";
    }
    void minutesPhrase() {
        QFETCH(int, minutes);
        QFETCH(QString, phrase);
        QCOMPARE(MinutesPhrase(minutes), phrase);
    }

    void firstName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("first");
        // Everything after the first blank is kept, so the middle initial stays, and the trailing
        // blanks are removed.
        QTest::newRow("last, first initial") << "Ashdown, Mira K.      " << "Mira K.";
        QTest::newRow("no blank") << "  Cher" << "Cher";
        // The blank is the third character, too early to split the name, so the whole name comes
        // back.
        QTest::newRow("blank among the first three") << "Li Wen" << "Li Wen";
        // Here the blank is the fourth character, the earliest place at which it splits the name.
        QTest::newRow("blank fourth after a comma") << "Li, Wen" << "Wen";
        // The blank is the fifth character, after a comma in fourth place.
        QTest::newRow("blank fourth") << "Lim, Wen" << "Wen";
        QTest::newRow("empty") << "" << "";
    }
    void firstName() {
        QFETCH(QString, name);
        QFETCH(QString, first);
        QCOMPARE(Fname(name), first);
    }

    void golden_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("one");
        QTest::addColumn<QStringList>("minimums");
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("expected");

        QTest::newRow("current offenses") << "DTPS" << 0 << "1" << "7" << false << QStringList() << Items() << "detention_current.txt";
        QTest::newRow("past offenses of one student") << "DTPS" << 1 << "2" << "7" << true << QStringList() << Items()
                                                      << "detention_past.txt";
        QTest::newRow("letters, both endings, dean line, free record skipped")
            << "DTPS" << 2 << "1" << "7" << false << QStringList{"", "", "", ""} << Items() << "detention_letters_dean.txt";
        QTest::newRow("letters without a dean, minimum of two detentions")
            << "DTPS" << 2 << "1" << "7" << false << QStringList{"2", "9999", "9999", "9999"} << Items{{42, "A"}}
            << "detention_letters_no_dean.txt";
        QTest::newRow("teacher analysis") << "DTPS" << 3 << "1" << "1" << true << QStringList() << Items()
                                          << "detention_teacher.txt";
        QTest::newRow("notices, a split student, a page break") << "DTPN" << 0 << "1" << "7" << false << QStringList() << Items()
                                                                << "detention_notices.txt";
    }
    // Each row sets up the shared state, fills a DetentionPrintRun, prints to a text file in the
    // sandbox and compares the bytes. The state must be in place before the output is opened and
    // the printout called.
    void golden() {
        QFETCH(QString, code);
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, one);
        QFETCH(QStringList, minimums);
        QFETCH(Items, items);
        QFETCH(QString, expected);
        Sandbox sb;
        // The fixture's items go in before the row's own, so a value given by the row is the one
        // set last.
        setDetentionFixtureItems();
        for (auto it = items.begin(); it != items.end(); ++it)
            qep().setItem(it.key(), it.value());
        writeDetentionFixture();
        qep().OptionCode = code;
        // The rows share qep(), so a cancel left by an earlier printout would otherwise carry into
        // this one.
        qep().PrintAborted = 0;

        DetentionPrintRun run;
        run.dataPath = qep().DataPath;
        run.yearCode = QStringLiteral("26");
        run.kind = kind;
        run.range.startText = start;
        run.range.endText = end;
        run.range.one = one;
        // An empty list leaves the run's own minimums in place. The loop does not check the size,
        // so a row must not give more values than run.minimums holds.
        for (int i = 0; i < minimums.size(); ++i)
            run.minimums[std::size_t(i)] = minimums[i];
        run.listEntries = QStringList{"Teachers", "Office", "Mr. Penrose"};
        run.dueDate = QStringLiteral("10/23/26");
        // A fixed date, like the due date above, keeps the report the same whatever day the test
        // runs.
        run.today = QDate(2026, 10, 21);
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        // For DTPS the kind selects the report; the one DTPN row passes 0.
        if (code == u"DTPN")
            DTPN(run);
        else
            DTPS(run);
        // Closed before the report is read back, so that the comparison sees the finished file.
        CloseOutput();
        const QByteArray got = sb.readBytes(QStringLiteral("data/report.txt"));
        // Any value turns this on, 0 included. The file object goes out of scope and closes before
        // the comparison below reads the file again, so after a successful write the report is
        // compared with itself.
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("detention/expected/") + expected));
            if (f.open(QIODevice::WriteOnly))
                f.write(got);
        }
        QCOMPARE(got, expectedDetentionBytes(expected));
    }

    void cancelStopsLettersAndNotices() {
        Sandbox sb;
        setDetentionFixtureItems();
        writeDetentionFixture();
        DetentionPrintRun run;
        run.dataPath = qep().DataPath;
        run.yearCode = QStringLiteral("26");
        run.kind = 2;
        run.range.startText = QStringLiteral("1");
        run.range.endText = QStringLiteral("7");
        int shown = 0;
        // Counts the progress calls and cancels on the second. A third call would mean that the
        // printout went on to more work after the cancel, so both runs must end with a count of 2.
        run.showProgress = [&](int) {
            if (++shown == 2)
                qep().PrintAborted = -1;
        };
        OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
        qep().PrintAborted = 0;
        DTPS(run);
        QCOMPARE(shown, 2);
        shown = 0;
        // Both values are reset before the notices: a flag still at -1 would start that run
        // cancelled, and the count would go on from 2.
        qep().PrintAborted = 0;
        DTPN(run);
        QCOMPARE(shown, 2);
        CloseOutput();
    }
};

QTEST_MAIN(TestDetentionPrintouts)
#include "tst_detention_printouts.moc"
