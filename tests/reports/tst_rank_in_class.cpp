// Rank in class over a small graduating class: the averages from the individual records, ranks
// with ties, only the standing bytes of each record changed, wide numbers stored whole, a Code
// that would name a file outside the class folder refused, both printed orders, and a record
// another machine holds while the compute comes to it.
#include "base/record_file.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "report_fixture.h"
#include "reports/student_data/rank_in_class.h"
#include "test_support.h"
#include <QDir>
#include <QProcess>
#include <cstdio>

using namespace qm;
using namespace qm::test;

namespace {
// An individual record of 41 lines with the four year averages where the rank reads them.
void rankIndividual(const QString& code, int y1, int y2, int y3, int y4) {
    QList<QByteArray> lines;
    for (int i = 1; i <= 45; ++i)
        lines << QByteArray(80, ' ');
    const auto put = [&](int line, int col, int v) {
        if (v)
            lines[line - 1].replace(col - 1, 5, QByteArray::number(v).leftJustified(5, ' '));
    };
    put(20, 20, y1);
    put(20, 60, y2);
    put(41, 20, y3);
    put(41, 60, y4);
    IndividualRecordFile(lines).write(PermanentRecordCode::storedPath(qep().DataPath, code));
}

QByteArray rankRecord(const QString& code, const QString& name) {
    PermanentRecord r;
    for (int f = 0; f < PermanentRecord::kFieldCount; ++f)
        r.setText(f, QString(PermanentRecord::width(f), QChar(u'a' + f % 26)));
    r.setText(PermanentRecord::Code, code);
    r.setText(PermanentRecord::Name, name);
    return r.raw();
}

// Junior averages 95, 90, 90, 85 for four students and one without a junior year.
void writeRankClass() {
    setFixtureItems();
    qep().setItem(2, QStringLiteral("HS"));
    QDir().mkpath(kFixtureData + QStringLiteral("/H27"));
    RecordFile f(resolveFileName(kFixtureData + QStringLiteral("/H27/PERMREC.H27")), 512);
    const QStringList codes{QStringLiteral("H27ALBE"), QStringLiteral("H27BRCO"), QStringLiteral("H27CADA"),
                            QStringLiteral("H27DUEL"), QStringLiteral("H27ESFI")};
    const QStringList names{QStringLiteral("Albright, Bea"), QStringLiteral("Brandt, Cole"), QStringLiteral("Castell, Dara"),
                            QStringLiteral("Dunmore, Eli"), QStringLiteral("Esterhaus, Fay")};
    const int avg[5][3] = {{95, 95, 95}, {85, 0, 95}, {90, 90, 90}, {80, 90, 0}, {85, 85, 85}};
    for (int i = 0; i < 5; ++i) {
        f.write(i + 1, rankRecord(codes[i], names[i]));
        rankIndividual(codes[i], avg[i][0], avg[i][1], avg[i][2], 0);
    }
}

// The error screen's first showing lets the other machine finish first.
class RankLockPrompts : public ScriptedPrompts {
public:
    std::function<void()> onError;
    bool errorScreen(const ErrorScreenRequest& request) override {
        if (onError)
            std::exchange(onError, nullptr)();
        return ScriptedPrompts::errorScreen(request);
    }
};

// Another machine holds Castell's record (3) to change her address, and writes when let go.
bool holdCastellsRecord(QProcess& other, const Sandbox& sb) {
    other.setWorkingDirectory(sb.path());
    other.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("hold"), QStringLiteral("data\\"), QStringLiteral("H27"), QStringLiteral("3"),
                                                   QString::number(PermanentRecord::Address), QStringLiteral("5 Copse Lane")});
    return other.waitForReadyRead(30000) && other.readLine().trimmed() == "locked";
}

bool letGo(QProcess& other) {
    other.write("go\n");
    other.closeWriteChannel();
    return other.waitForFinished(30000);
}

QString rankRun(Sandbox& sb, int action, bool rankOrder) {
    RankInClassRun run;
    run.classYear = QStringLiteral("2027");
    run.action = action;
    run.rankOrder = rankOrder;
    static int round = 0;
    const QString name = QStringLiteral("rank%1.txt").arg(++round);
    OpenOutput(name, DeviceTextFile, 8.5, 11);
    try {
        PrintRankInClass(run);
    } catch (const ReportAbandoned&) {
    }
    CloseOutput();
    return QString::fromUtf8(sb.readBytes(QStringLiteral("data/") + name));
}
} // namespace

class TestRankInClass : public QObject {
    Q_OBJECT
private slots:
    void computeStoresOnlyTheStanding() {
        Sandbox sb;
        writeRankClass();
        const QByteArray before = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        rankRun(sb, 1, false);
        const QByteArray after = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        QCOMPARE(after.size(), before.size());
        // Junior standing: average 288-294, rank 295-297, class size 298-300.
        const char* standing[5] = {" 95     1  4 ", " 90     2  4 ", " 90     2  4 ", nullptr, " 85     4  4 "};
        for (int i = 0; i < 5; ++i) {
            QByteArray expected = before.mid(i * 512, 512);
            if (standing[i])
                expected.replace(288, 13, QByteArray(standing[i]));
            QCOMPARE(after.mid(i * 512, 512), expected);
        }
    }

    // A compute over a class without the year's averages says so and writes nothing.
    void computeWithoutAveragesSaysSo() {
        Sandbox sb;
        writeRankClass();
        const QByteArray before = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        RankInClassRun run;
        run.classYear = QStringLiteral("2027");
        run.senior = true; // nobody has a senior year yet
        run.action = 1;
        OpenOutput(QStringLiteral("senior.txt"), DeviceTextFile, 8.5, 11);
        PrintRankInClass(run);
        CloseOutput();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("No student of the class of 2027 has a senior-year average: run TG first"));
        QCOMPARE(sb.readBytes(QStringLiteral("data/H27/PERMREC.H27")), before);
    }

    void printsBothOrders() {
        Sandbox sb;
        writeRankClass();
        rankRun(sb, 1, false);
        const QString byName = rankRun(sb, 0, false);
        QVERIFY(byName.contains(QStringLiteral("Name                            Average  Rank\r\n")));
        QVERIFY(byName.contains(QStringLiteral("Castell, Dara                    90        2 ")));
        const QString byRank = rankRun(sb, 0, true);
        const qsizetype first = byRank.indexOf(QStringLiteral("  1  Albright, Bea"));
        const qsizetype tieA = byRank.indexOf(QStringLiteral("  2  Brandt, Cole"));
        const qsizetype tieB = byRank.indexOf(QStringLiteral("  2  Castell, Dara"));
        const qsizetype unranked = byRank.indexOf(QStringLiteral("  0  Dunmore, Eli"));
        QVERIFY(unranked >= 0 && first > unranked && tieA > first && tieB > tieA);
    }

    // Another machine holds Castell's record while it changes her address: the compute meets
    // error 70, retries once the other lets go, and the record keeps both changes.
    void computeMeetsAnotherMachinesLock() {
        Sandbox sb;
        writeRankClass();
        QProcess other;
        QVERIFY(holdCastellsRecord(other, sb));
        RankLockPrompts prompts;
        prompts.onError = [&] {
            QVERIFY(letGo(other));
        };
        rankRun(sb, 1, false);
        QCOMPARE(other.readAll().trimmed(), QByteArray("written"));
        const auto errors = std::count_if(prompts.log.begin(), prompts.log.end(), [](const auto& a) { return a.kind == u"error"; });
        QVERIFY2(errors == 1, qPrintable(prompts.texts().join(u'|')));
        QVERIFY(prompts.log[0].text.contains(QStringLiteral("Someone else is using the file")));
        const QByteArray after = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        const PermanentRecord held(after.mid(2 * 512, 512));
        QCOMPARE(held.text(PermanentRecord::Address).trimmed(), QStringLiteral("5 Copse Lane"));
        QCOMPARE(after.mid(2 * 512 + 288, 13), QByteArray(" 90     2  4 "));
        QCOMPARE(after.mid(288, 13), QByteArray(" 95     1  4 "));
    }

    // A name sort on another machine moves Castell from record 3 to record 1 (and Albright, ranked
    // already, to 3) while the compute waits for her record: her standing goes to her record, not
    // to the record number read before the sort.
    void computeFollowsAStudentMovedBySortElsewhere() {
        Sandbox sb;
        writeRankClass();
        QProcess other;
        QVERIFY(holdCastellsRecord(other, sb));
        const QString path = sb.path(QStringLiteral("data/H27/PERMREC.H27"));
        RankLockPrompts prompts;
        prompts.onError = [&] {
            QVERIFY(letGo(other));
            QByteArray sorted = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
            const QByteArray first = sorted.mid(0, 512), third = sorted.mid(2 * 512, 512);
            sorted.replace(0, 512, third);
            sorted.replace(2 * 512, 512, first);
            sb.writeBytes(QStringLiteral("data/H27/PERMREC.new"), sorted);
            QCOMPARE(std::rename(QFile::encodeName(path.left(path.size() - 3) + QStringLiteral("new")).constData(),
                                 QFile::encodeName(path).constData()),
                     0);
        };
        rankRun(sb, 1, false);
        const QByteArray after = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        const PermanentRecord castell(after.mid(0, 512)), albright(after.mid(2 * 512, 512));
        QCOMPARE(castell.name().trimmed(), QStringLiteral("Castell, Dara"));
        QCOMPARE(castell.text(PermanentRecord::Address).trimmed(), QStringLiteral("5 Copse Lane"));
        QCOMPARE(after.mid(288, 13), QByteArray(" 90     2  4 "));
        QCOMPARE(albright.name().trimmed(), QStringLiteral("Albright, Bea"));
        QCOMPARE(after.mid(2 * 512 + 288, 13), QByteArray(" 95     1  4 "));
        QCOMPARE(after.mid(512 + 288, 13), QByteArray(" 90     2  4 ")); // Brandt, never moved
    }

    // The year averages where the grade transfer writes them, in each box's average cell after
    // its label, whatever the layout of ID item 28: the second box's "86.666" is 87, not the
    // ".666" that fixed columns found there.
    void averagesFromTheBoxCells_data() {
        QTest::addColumn<QByteArray>("label");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("Ave, two decimals") << QByteArray(" Ave 86.666") << QByteArray(" Ave 86.666") << QByteArray(" 87   ");
        QTest::newRow("Ave, one decimal") << QByteArray(" Ave  91.5 ") << QByteArray(" Ave  93.5 ") << QByteArray(" 91   ");
        QTest::newRow("Average, whole") << QByteArray("Average 86 ") << QByteArray("Average 90 ") << QByteArray(" 88   ");
    }
    void averagesFromTheBoxCells() {
        QFETCH(QByteArray, label);
        QFETCH(QByteArray, second);
        QFETCH(QByteArray, stored);
        Sandbox sb;
        writeRankClass();
        IndividualRecordFile ir = IndividualRecordFile::read(PermanentRecordCode::storedPath(qep().DataPath, QStringLiteral("H27ALBE")));
        for (int i = 1; i <= 45; ++i)
            ir.lines()[i - 1] = QByteArray(80, ' ');
        const auto box18 = [](const QByteArray& cell) { return QByteArray(9, ' ') + '|' + cell + "| Crs.   6  |"; };
        ir.placeBoxLine(1, 18, box18(label));
        ir.placeBoxLine(2, 18, box18(second));
        ir.placeBoxLine(3, 18, box18("Average 88 "));
        ir.write(PermanentRecordCode::storedPath(qep().DataPath, QStringLiteral("H27ALBE")));
        rankRun(sb, 1, false);
        const QByteArray after = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        QCOMPARE(after.mid(288, 6), stored);
    }

    void wideNumbersStoredWhole_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("stored");
        QTest::newRow("rank 5") << 5 << 3 << QStringLiteral(" 5 ");
        QTest::newRow("rank 99") << 99 << 3 << QStringLiteral(" 99");
        QTest::newRow("rank 100") << 100 << 3 << QStringLiteral("100");
        QTest::newRow("average 87") << 87 << 7 << QStringLiteral(" 87    ");
    }
    void wideNumbersStoredWhole() {
        QFETCH(int, n);
        QFETCH(int, width);
        QFETCH(QString, stored);
        QCOMPARE(standingText(n, width), stored);
    }

    // A Code that would lead out of the class folder is reported for that student, whose record
    // is left as it was; the others are ranked without it.
    void unsafeCodeIsRefused() {
        Sandbox sb;
        writeRankClass();
        RecordFile f(resolveFileName(kFixtureData + QStringLiteral("/H27/PERMREC.H27")), 512);
        f.write(2, rankRecord(QStringLiteral("H27/../x"), QStringLiteral("Brandt, Cole")));
        const QByteArray before = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        rankRun(sb, 1, false);
        const QByteArray after = sb.readBytes(QStringLiteral("data/H27/PERMREC.H27"));
        QCOMPARE(after.mid(512, 512), before.mid(512, 512));
        QCOMPARE(after.mid(288, 13), QByteArray(" 95     1  3 "));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/x"))));
        QVERIFY(sb.prompts.texts().join(u'\n').contains(QStringLiteral("Brandt, Cole")));
    }
};

QTEST_MAIN(TestRankInClass)
#include "tst_rank_in_class.moc"
