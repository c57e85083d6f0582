// Two machines on one database at once: saves of different students, and of one student's
// different items, both land; a fill over a range while the other saves a student loses neither.
#include "test_support.h"
#include "userdb/data/user_database.h"
#include <QProcess>

using namespace qm;

namespace {
// Returns without waiting for the process, so a test can have two running at once. Merged channels
// put error output into the text that finish() returns, so a stray message makes the comparison
// with "done" fail.
void startMachine(QProcess& p, const QStringList& args) {
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(USERDB_MACHINE), args);
}
// Blocks for up to two minutes. A failed wait comes back as the text "timeout", which then shows
// up in the failed comparison. Trimming drops the line ending after "done".
QString finish(QProcess& p) {
    if (!p.waitForFinished(120000))
        return QStringLiteral("timeout");
    return QString::fromLocal8Bit(p.readAll()).trimmed();
}
// Database A of 200 students: items of 10, 10 and 5 characters.
void writeDatabase() {
    // The file names here are relative and resolve against the current directory, so each test
    // creates its Sandbox first.
    UserDatabaseStructure s;
    s.items = {{QStringLiteral("Route"), 10, 3, 1}, {QStringLiteral("Stop"), 10, 3, 12}, {QStringLiteral("Note"), 5, 3, 23}};
    s.recordLength = 25;
    s.writeDefinitionForm(QStringLiteral("SDF-A-FD.L26"));
    UserDatabaseData::writeAll(QStringLiteral("SDFA.L26"), QStringList(200, QString()), 25);
}
QString record(int n) { return UserDatabaseData::readRecord(QStringLiteral("SDFA.L26"), n, 25); }
} // namespace

class TestUserDatabaseMachines : public QObject {
    Q_OBJECT
private slots:
    void twoSaves_data() {
        QTest::addColumn<int>("secondStudent");
        QTest::addColumn<int>("secondItem");
        QTest::newRow("different students") << 8 << 1;
        // Both processes write into record 7, so writing back a stale copy of the whole record
        // would lose the other's item.
        QTest::newRow("one student's different items") << 7 << 2;
    }
    void twoSaves() {
        QFETCH(int, secondStudent);
        QFETCH(int, secondItem);
        test::Sandbox sb;
        writeDatabase();
        QProcess one, two;
        startMachine(one, {"save", sb.path(), "A", "7", "1", "office-", "40"});
        startMachine(two, {"save", sb.path(), "A", QString::number(secondStudent), QString::number(secondItem), "nurse-", "40"});
        QCOMPARE(finish(one), QStringLiteral("done"));
        QCOMPARE(finish(two), QStringLiteral("done"));
        QCOMPARE(record(7).left(10), QStringLiteral("office-40 "));
        // Item 1 starts at offset 0 and item 2 at 10; this holds only while the items before it
        // are 10 wide.
        const QString other = record(secondStudent).mid((secondItem - 1) * 10, 10);
        QCOMPARE(other, QStringLiteral("nurse-40  "));
        // 5000 bytes: the saves must neither lengthen nor shorten the file.
        QCOMPARE(QFile(sb.path(QStringLiteral("SDFA.L26"))).size(), qint64(200 * 25));
    }

    void fillWhileTheOtherSaves() {
        test::Sandbox sb;
        writeDatabase();
        QProcess fill, office;
        startMachine(fill, {"fill", sb.path(), "A", "1", "200", "2", "Gate"});
        // Student 120 lies inside the filled range, and item 1 is next to the item being filled.
        startMachine(office, {"save", sb.path(), "A", "120", "1", "R-", "60"});
        QCOMPARE(finish(fill), QStringLiteral("done"));
        QCOMPARE(finish(office), QStringLiteral("done"));
        // Includes record 120, where the fill must survive the other process's saves.
        for (int n = 1; n <= 200; ++n)
            QCOMPARE(record(n).mid(10, 10), QStringLiteral("Gate      "));
        QCOMPARE(record(120).left(10), QStringLiteral("R-60      "));
    }
};

QTEST_GUILESS_MAIN(TestUserDatabaseMachines)
#include "tst_user_database_machines.moc"
