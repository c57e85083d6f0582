// Two machines on one data folder at once: two alphabetical document jobs each print every
// student once in order and leave a whole ALPHADAT.L; of two saves of one list, the later one
// is asked before it replaces the other's work, and the file is always one list whole.
#include "base/record_file.h"
#include "base/text_file.h"
#include "documents/data/distribution_list.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_job.h"
#include "documents/data/document_lines.h"
#include "reports/data/alpha_order_list.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QProcess>
#include <algorithm>

using namespace qm;
using namespace qm::test;

namespace {
constexpr int kStudents = 420;

// Names that share their first five letters often, so the number decides between them too.
QString studentName(int n) {
    static const char* const last[] = {"BROWN", "BROWNING", "LANE", "LANGLEY", "OKAFOR", "LI", "ABBOTT", "ZIMMER", "MARTINEZ"};
    static const char* const first[] = {"ANN", "DAN", "MARY", "PAUL", "ROSA", "WEI", "ELLEN"};
    if (n % 53 == 0)
        return QString(); // a free record sorts last
    return QStringLiteral("%1, %2").arg(QLatin1String(last[(n * 7) % 9]), QLatin1String(first[(n * 3) % 7]));
}

QString helper() { return QStringLiteral(DOCUMENT_JOB_HELPER); }
} // namespace

class TestDocumentTwoMachines : public QObject {
    Q_OBJECT
private slots:
    void alphabeticalJobsAtOnce() {
        Sandbox sb;
        QList<int> expected;
        {
            RecordFile roster(sb.path(QStringLiteral("STUDENT.L26")), ReportCardRecord::kLength);
            for (int n = 1; n <= kStudents; ++n) {
                ReportCardRecord r;
                r.clear();
                r.setName(studentName(n));
                roster.write(n, r.raw());
                expected << n;
            }
        }
        std::stable_sort(expected.begin(), expected.end(), [](int a, int b) {
            return QString::compare(alphabeticalKey(studentName(a), a), alphabeticalKey(studentName(b), b), Qt::CaseSensitive) < 0;
        });
        // A stale order from an earlier, smaller roster, to start both from.
        AlphaOrderList::write(sb.path(QStringLiteral("ALPHADAT.L26")), {5, 3, 1, 2, 4});
        QDir().mkpath(sb.path(QStringLiteral("DOCS")));
        writeTextLines(sb.path() + QStringLiteral("/DOCS\\ALPHA.DOC"), {QStringLiteral("\\\\\\LIST"), QStringLiteral("{#I}{R1~}")});

        constexpr int kRuns = 12;
        QProcess a, b;
        for (QProcess* p : {&a, &b})
            p->start(helper(), {QStringLiteral("alpha"), sb.path(), QString::number(kStudents), QString::number(kRuns)});
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForFinished(180000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        QStringList expectedOrder;
        for (int n : expected)
            expectedOrder << QString::number(n);
        for (QProcess* p : {&a, &b}) {
            const QStringList runs = QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(runs.size(), kRuns);
            for (const QString& run : runs) {
                const QStringList parts = run.split(u'|');
                QCOMPARE(parts[0], expectedOrder.join(u','));
                // One printed line a student, in the same order.
                QCOMPARE(parts.size(), kStudents + 1);
                for (int i = 0; i < kStudents; ++i)
                    QVERIFY2(parts[i + 1].startsWith(QStringLiteral("%1").arg(expected[i], 3, 10, QChar(u'0'))),
                             qPrintable(parts[i + 1]));
            }
        }
        const std::optional<QList<int>> stored = AlphaOrderList::read(sb.path(QStringLiteral("ALPHADAT.L26")));
        QVERIFY(stored.has_value());
        QCOMPARE(*stored, expected);
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHADAT.L26")).size(), qsizetype(kStudents * 5));
    }

    // Both open the list, then both save at the same moment: the one that saves second finds
    // the file changed and is asked; No keeps the first one's list, Yes puts its own.
    void listSavesAtOnce_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("second keeps the first one's work") << QStringLiteral("no");
        QTest::newRow("second replaces when told") << QStringLiteral("yes");
    }
    void listSavesAtOnce() {
        QFETCH(QString, answer);
        for (int round = 0; round < 4; ++round) {
            Sandbox sb;
            QDir().mkpath(sb.path(QStringLiteral("DOCS")));
            writeTextLines(sb.path() + QStringLiteral("/DOCS\\HONOR.LSS"), {QStringLiteral("3"), QString(), QStringLiteral("40")});
            const QString go = sb.path(QStringLiteral("go"));
            QProcess a, b;
            a.start(helper(), {QStringLiteral("listsave"), sb.path(), QStringLiteral("HONOR.LSS"), QStringLiteral("1"), answer, go});
            b.start(helper(), {QStringLiteral("listsave"), sb.path(), QStringLiteral("HONOR.LSS"), QStringLiteral("2"), answer, go});
            for (QProcess* p : {&a, &b}) {
                while (!p->canReadLine())
                    QVERIFY2(p->waitForReadyRead(60000), p->readAllStandardError().constData());
                QCOMPARE(p->readLine().trimmed(), QByteArray("opened"));
            }
            sb.writeBytes(QStringLiteral("go"), "go");
            for (QProcess* p : {&a, &b}) {
                QVERIFY(p->waitForFinished(60000));
                QCOMPARE(p->exitCode(), 0);
            }
            const QString outA = QString::fromUtf8(a.readAllStandardOutput());
            const QString outB = QString::fromUtf8(b.readAllStandardOutput());
            QCOMPARE(int(outA.contains(u"asked")) + int(outB.contains(u"asked")), 1);
            const bool aFirst = outB.contains(u"asked");
            const QString asked = aFirst ? outB : outA;
            QVERIFY2(asked.contains(QStringLiteral("asked: HONOR.LSS was saved on another machine since you opened it.")),
                     qPrintable(asked));
            QCOMPARE(asked.contains(u"kept"), answer == u"no");
            const QString firstTag = aFirst ? QStringLiteral("1") : QStringLiteral("2");
            const QString secondTag = aFirst ? QStringLiteral("2") : QStringLiteral("1");
            const QString winner = answer == u"no" ? firstTag : secondTag;
            QStringList entries;
            for (int k = 1; k <= DistributionList::kEditorEntries; ++k)
                entries << (k % 7 == 0 ? QString() : winner + QString::number(k));
            QCOMPARE(sb.readBytes(QStringLiteral("DOCS/HONOR.LSS")), storedTextBytes(DistributionList::lines(entries)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentTwoMachines)
#include "tst_document_two_machines.moc"
