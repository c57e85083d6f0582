// Two machines printing in alphabetical order at once over one school: one prints the student
// data, the other a school database, whose order goes by another key, so each keeps rewriting
// ALPHADAT.L with an order the other did not sort. Every run of either still prints every
// student exactly once, in its own order.
#include "base/record_file.h"
#include "output/output_layer.h"
#include "reports/data/alpha_order_list.h"
#include "reports/student_data/student_data_run.h"
#include "reports/student_data/user_database_print.h"
#include "student_data_fixture.h"
#include "test_support.h"
#include "userdb/data/user_database.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {
constexpr int kAlphaStudents = 240;
constexpr int kAlphaMilliseconds = 3000;

// Names whose first letters and fourth to sixth letters sort apart, parents apart again.
void writeAlphaSchool() {
    setFixtureItems();
    QDir().mkpath(kFixtureData);
    for (const char* list : {"DISTRICT.L", "PARISHES.L", "DAYDATE.L"})
        writeTextLines(fixtureFile(QLatin1String(list)), {QStringLiteral(" 0 ,45,90,135,180")});
    const QStringList first{QStringLiteral("Marlow"), QStringLiteral("Marden"), QStringLiteral("Haskin"), QStringLiteral("Hasbro"),
                            QStringLiteral("Tillet"), QStringLiteral("Tilbury"), QStringLiteral("Okafor"), QStringLiteral("Okonkwo")};
    const QStringList given{QStringLiteral("Ada"), QStringLiteral("Bram"), QStringLiteral("Cleo"), QStringLiteral("Dov"),
                            QStringLiteral("Esme"), QStringLiteral("Finn")};
    RecordFile sdf(resolveFileName(fixtureFile(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
    QStringList data;
    for (int n = 1; n <= kAlphaStudents; ++n) {
        const int k = (n * 37) % kAlphaStudents;
        SdStudent s;
        s.name = first[k % first.size()] + QStringLiteral(", ") + given[(k / 8) % given.size()];
        s.parent1 = given[(k * 7) % given.size()] + u' ' + first[(k * 3) % first.size()];
        sdf.write(n, sdRecord(s));
        data << QStringLiteral("B%1").arg(n % 17, 2, 10, QChar(u'0'));
    }
    UserDatabaseStructure st;
    st.recordLength = 3;
    st.itemCount = 1;
    st.items = {{QStringLiteral("Bus"), 3, 3, 10}};
    st.writeDefinitionForm(qep().DataPath + QStringLiteral("SDF-C-FD.L26"));
    UserDatabaseData::writeAll(qep().DataPath + QStringLiteral("SDFC.L26"), data, 3);
}

// The student numbers of a free form of "1", "0": one a line.
QList<int> alphaNumbersPrinted(const QByteArray& text) {
    QList<int> numbers;
    for (const QByteArray& line : text.split('\n'))
        if (!line.trimmed().isEmpty())
            numbers << line.trimmed().toInt();
    return numbers;
}

bool eachStudentOnce(const QList<int>& numbers) {
    QList<int> sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    if (sorted.size() != kAlphaStudents)
        return false;
    for (int i = 0; i < kAlphaStudents; ++i)
        if (sorted[i] != i + 1)
            return false;
    return true;
}
} // namespace

class TestAlphaOrderMachines : public QObject {
    Q_OBJECT
private slots:
    void twoAlphabeticalRunsAtOnce() {
        Sandbox sb;
        writeAlphaSchool();
        QProcess machines[2];
        const QStringList codes{QStringLiteral("PRPD"), QStringLiteral("DBPD")};
        for (int m = 0; m < 2; ++m) {
            machines[m].start(QStringLiteral(ALPHA_ORDER_HELPER), {sb.path(), codes[m], QString::number(kAlphaMilliseconds)});
            QVERIFY(machines[m].waitForReadyRead(30000));
            QCOMPARE(machines[m].readLine().trimmed(), QByteArray("ready"));
        }
        // Both told before either is waited for, so they run at the same time.
        for (QProcess& p : machines) {
            p.write("go\n");
            QVERIFY(p.waitForBytesWritten(10000));
        }
        int runs[2] = {0, 0};
        for (int m = 0; m < 2; ++m) {
            QProcess& p = machines[m];
            QVERIFY(p.waitForFinished(120000));
            QVERIFY2(p.exitCode() == 0, p.readAllStandardError().right(3000).constData());
            const QByteArray said = p.readAll().trimmed();
            QVERIFY2(said.startsWith("done "), said.constData());
            runs[m] = said.mid(5).toInt();
        }
        for (int m = 0; m < 2; ++m) {
            const QString& code = codes[m];
            const QList<int> first = alphaNumbersPrinted(sb.readBytes(QStringLiteral("data/%1-1.txt").arg(code)));
            QVERIFY2(eachStudentOnce(first), qPrintable(code));
            for (int k = 2; k <= runs[m]; ++k)
                QCOMPARE(alphaNumbersPrinted(sb.readBytes(QStringLiteral("data/%1-%2.txt").arg(code).arg(k))), first);
        }
        // The two orders differ, so the file did change under each machine.
        QVERIFY(alphaNumbersPrinted(sb.readBytes(QStringLiteral("data/PRPD-1.txt")))
                != alphaNumbersPrinted(sb.readBytes(QStringLiteral("data/DBPD-1.txt"))));
        // What stays is one whole order, never a mix of the two.
        const auto stored = AlphaOrderList::read(AlphaOrderList::fileName(qep().DataPath, kFixtureYear));
        QVERIFY(stored);
        QVERIFY(eachStudentOnce(*stored));
    }
};

QTEST_MAIN(TestAlphaOrderMachines)
#include "tst_alpha_order_machines.moc"
