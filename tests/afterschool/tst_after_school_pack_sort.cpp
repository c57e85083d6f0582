// The after-school pack and sort over a small folder: which children stay and in what order,
// every byte of the roster, the accounts, the journals and the hours files afterwards; the
// checks that stop it before anything changes; and a run that fails part-way or meets another
// machine's lock, after which every file is as it was; a run killed at any of its steps leaves
// the files wholly before or wholly after once the folder is next opened.
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/pack_sort.h"
#include "base/encoding.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "billing/data/payment_journal.h"
#include "control_byte_rows.h"
#include "kill_run.h"
#include "test_support.h"
#include <QDirIterator>
#include <QProcess>

using namespace qm;

namespace {
// Old number n's name; blank names are free records.
const QStringList kNames{QStringLiteral("Young, Ada"),   QString(),                     QStringLiteral("zimmer, Kai"),
                         QStringLiteral("@Home, Test"),  QStringLiteral("Abbott, Mara"), QStringLiteral("\u00c9mile, Rose"),
                         QStringLiteral("7 Pines"),      QStringLiteral("Brook, Lee"),   QString(),
                         QStringLiteral("Cole, Ann"),    QStringLiteral("Dane, Eli"),    QStringLiteral("Abbott, Mara")};
// The old numbers in their new order.
const QVector<int> kOrder{4, 12, 5, 8, 10, 11, 1, 3, 6};

// Old child n's record, with n written into the siblings text and into the place of day n, so that
// a record landing in the wrong place cannot compare equal. This also tells children 5 and 12
// apart, who are both named "Abbott, Mara". n counts from 1, hence kNames[n - 1].
QByteArray child(int n) {
    AfterSchoolStudent a = AfterSchoolStudent::newChild();
    a.setText(AfterSchoolStudent::StudentName, kNames[n - 1]);
    a.setText(AfterSchoolStudent::Siblings, QStringLiteral("old %1").arg(n));
    a.setDayChar(n, u'(');
    return a.raw();
}
// The account of child n, marked in the same way: child 5 gets the comment "old 5" and a rate of
// 500 cents. Account n belongs to roster record n, so a run that reordered one file without the
// other shows up in wholeRun.
QByteArray account(int n) {
    AfterSchoolAccount a = AfterSchoolAccount::newAccount();
    a.setText(AfterSchoolAccount::OfficeComment, QStringLiteral("old %1").arg(n));
    a.setAmount(AfterSchoolAccount::HourlyRate, 100 * n);
    return a.raw();
}
// The method is K and the comment empty in all of these, so two entries differ in nothing but the
// child's number and the amount.
QByteArray entry(const char* no, const char* amount) { return PaymentEntry::make(QLatin1String(no), QLatin1String(amount), u'K', {}).raw(); }

// The bytes as first written; wholeRun compares the ".OLD" copies with the roster and accounts
// held here.
struct Folder {
    QByteArray roster, accounts, journal550, journalBlank, journalMinus, hours1, hours3;
};

// Takes a bare path instead of a Sandbox, because killedAtEveryStep is handed a folder name and
// must lay out the same files.
Folder writeFolderAt(const QString& at) {
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(QDir(at).filePath(name));
        // The journals and hours files lie in folders of their own, and QFile does not create a
        // missing folder when it opens a file.
        QDir().mkpath(QFileInfo(f).absolutePath());
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    };
    Folder f;
    // One account goes with each roster record, free records included; unequal counts would stop
    // the run with CountsDiffer before it did anything.
    for (int n = 1; n <= kNames.size(); ++n) {
        f.roster += child(n);
        f.accounts += account(n);
    }
    // One journal with each case a child's number can meet: children who stay (5 and 12), a free
    // record (2), a number beyond the roster (99), and 30 trailing bytes that make no entry.
    f.journal550 = entry("5", "10.00") + entry("2", "20.00") + entry("12", "30.00") + entry("99", "40.00") + QByteArray(30, 'x');
    f.journalBlank = entry("1", "5");
    f.journalMinus = entry("3", "6") + entry("7", "7");
    // A key is 1000 plus the child's number, so 1005 is child 5. In order: a child who stays, a
    // free record, child 0, a blank key, a key that is no number, another child who stays, and a
    // child beyond the twelve.
    f.hours1 = "1005|(after art\r\n1002|'\r\n1000|#\r\n    |#\r\n10x2|(kept\r\n1012|-\r\n1050|'\r\n";
    f.hours3 = "1007|(\r\n1009|(\r\n";
    write(QStringLiteral("ASDF.L98"), f.roster);
    write(QStringLiteral("ASBL.L98"), f.accounts);
    write(QStringLiteral("ASBILL98/PAYMENTS.550"), f.journal550);
    write(QStringLiteral("ASBILL98/PAYMENTS. 12"), f.journalBlank);
    write(QStringLiteral("ASBILL98/PAYMENTS.-47"), f.journalMinus);
    write(QStringLiteral("ASP98/ASPHOURS.1"), f.hours1);
    write(QStringLiteral("ASP98/ASPHOURS.3"), f.hours3);
    return f;
}
Folder writeFolder(const test::Sandbox& box) { return writeFolderAt(box.path()); }

// Every file under the folder with its bytes.
QMap<QString, QByteArray> snapshot(const test::Sandbox& box) {
    // Keyed by relative path, so comparing two snapshots also finds files added or removed.
    // Folders do not appear, as the iterator lists files alone.
    QMap<QString, QByteArray> files;
    QDirIterator it(box.path(), QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Paths with "/.settings" in them are left out, so a change there does not count as a
        // change to the folder.
        if (!p.contains(u"/.settings"))
            files.insert(QDir(box.path()).relativeFilePath(p), box.readBytes(QDir(box.path()).relativeFilePath(p)));
    }
    return files;
}
} // namespace

class TestAfterSchoolPackSort : public QObject {
    Q_OBJECT
private slots:
    // The order on its own, without files. Records 2 and 9 have blank names and 7 starts with a
    // digit, so nine of twelve remain. Capitals sort before small letters and the accented name
    // comes last. The two equal names come out as 12 and then 5, so the sort does not keep their
    // old order.
    void order() {
        QVector<AfterSchoolStudent> roster;
        for (int n = 1; n <= kNames.size(); ++n)
            roster << AfterSchoolStudent(child(n));
        QCOMPARE(packSortOrder(roster), kOrder);
        // Indexed by the old number and holding the new one, counted from 1. Child 5 stands third
        // in kOrder, so numbers[5] is 3; 0 marks a child who was dropped.
        const QVector<int> numbers = newNumbersOf(kOrder, 12);
        QCOMPARE(numbers[4], 1);
        QCOMPARE(numbers[12], 2);
        QCOMPARE(numbers[5], 3);
        QCOMPARE(numbers[6], 9);
        QCOMPARE(numbers[2], 0);
        QCOMPARE(numbers[7], 0);
    }

    // Every byte of the four kinds of file after a run, and the ".OLD" copies.
    void wholeRun() {
        test::Sandbox box;
        const Folder before = writeFolder(box);
        QVector<int> reached(4, 0);
        PackSortHooks hooks;
        // Keeps the last percentage reported for each gauge. Gauges 1 to 3 must finish at 100,
        // while slot 0 must still show 0.
        hooks.progress = [&](int gauge, int percent) { reached[gauge] = percent; };
        const PackSortResult r = packAndSortAfterSchool(QString(), QString(), QStringLiteral("98"), hooks);
        QVERIFY2(r.done(), qPrintable(r.failure));
        QCOMPARE(r.kept, 9);
        QCOMPARE(r.journals, 3);
        QCOMPARE(r.dayFiles, 2);
        QCOMPARE(reached, (QVector<int>{0, 100, 100, 100}));

        QByteArray roster, accounts;
        // Records move whole: the expected files are the original records in the new order, their
        // texts still naming the old numbers.
        for (int old : kOrder) {
            roster += child(old);
            accounts += account(old);
        }
        QCOMPARE(box.readBytes(QStringLiteral("ASDF.L98")), roster);
        QCOMPARE(box.readBytes(QStringLiteral("ASBL.L98")), accounts);
        QCOMPARE(box.readBytes(QStringLiteral("ASDF.OLD")), before.roster);
        QCOMPARE(box.readBytes(QStringLiteral("ASBL.OLD")), before.accounts);
        // Children 5, 2 (dropped), 12 and 99 (no child) become 3, 0, 2 and 0; the torn end stays.
        QCOMPARE(box.readBytes(QStringLiteral("ASBILL98/PAYMENTS.550")),
                 entry(" 3", "10.00") + entry(" 0", "20.00") + entry(" 2", "30.00") + entry(" 0", "40.00") + QByteArray(30, 'x'));
        // Child 1 stands seventh in kOrder and child 3 eighth; child 7 was dropped, so its payment
        // stays in the journal under number 0.
        QCOMPARE(box.readBytes(QStringLiteral("ASBILL98/PAYMENTS. 12")), entry(" 7", "5"));
        QCOMPARE(box.readBytes(QStringLiteral("ASBILL98/PAYMENTS.-47")), entry(" 8", "6") + entry(" 0", "7"));
        // The dropped child, the empty rows and the key beyond the roster go; a line that is no
        // entry stays.
        QCOMPARE(box.readBytes(QStringLiteral("ASP98/ASPHOURS.1")), QByteArray("1003|(after art\r\n10x2|(kept\r\n1002|-\r\n"));
        // Its two lines belonged to children 7 and 9, both dropped, so nothing is left.
        QCOMPARE(box.readBytes(QStringLiteral("ASP98/ASPHOURS.3")), QByteArray());

        // Run again: no number changes, and the copies hold the state after the first run.
        const QMap<QString, QByteArray> first = snapshot(box);
        // The two equal names must keep their places this time; a sort that swapped them on each
        // run would change the roster and the numbers here.
        QVERIFY(packAndSortAfterSchool(QString(), QString(), QStringLiteral("98")).done());
        QCOMPARE(box.readBytes(QStringLiteral("ASDF.OLD")), roster);
        QCOMPARE(box.readBytes(QStringLiteral("ASDF.L98")), roster);
        QCOMPARE(box.readBytes(QStringLiteral("ASBILL98/PAYMENTS.550")), first.value(QStringLiteral("ASBILL98/PAYMENTS.550")));
        QCOMPARE(box.readBytes(QStringLiteral("ASP98/ASPHOURS.1")), first.value(QStringLiteral("ASP98/ASPHOURS.1")));
    }

    // With both names blank nobody stays. The payment survives under number 0, while the hours
    // lines go altogether, the same difference as for a single dropped child.
    void allFree() {
        test::Sandbox box;
        box.writeBytes(QStringLiteral("ASDF.L98"), AfterSchoolStudent::newChild().raw() + AfterSchoolStudent::newChild().raw());
        box.writeBytes(QStringLiteral("ASBL.L98"), account(1) + account(2));
        box.writeBytes(QStringLiteral("ASBILL98/PAYMENTS.550"), entry("1", "3"));
        box.writeBytes(QStringLiteral("ASP98/ASPHOURS.9"), "1001|'\r\n1002|(\r\n");
        QVERIFY(packAndSortAfterSchool(QString(), QString(), QStringLiteral("98")).done());
        QCOMPARE(box.readBytes(QStringLiteral("ASDF.L98")), QByteArray());
        QCOMPARE(box.readBytes(QStringLiteral("ASBL.L98")), QByteArray());
        QCOMPARE(box.readBytes(QStringLiteral("ASBILL98/PAYMENTS.550")), entry(" 0", "3"));
        QCOMPARE(box.readBytes(QStringLiteral("ASP98/ASPHOURS.9")), QByteArray());
    }

    // A count of -1 means that the file is not written at all.
    void checksChangeNothing_data() {
        QTest::addColumn<int>("rosterRecords");
        QTest::addColumn<int>("accountRecords");
        QTest::addColumn<int>("stop");
        QTest::newRow("no roster") << -1 << 2 << int(PackSortResult::Stop::NoRoster);
        QTest::newRow("no accounts") << 2 << -1 << int(PackSortResult::Stop::NoAccounts);
        QTest::newRow("counts differ") << 5 << 3 << int(PackSortResult::Stop::CountsDiffer);
        QTest::newRow("more than 1000 records") << 1001 << 1001 << int(PackSortResult::Stop::TooManyChildren);
    }
    void checksChangeNothing() {
        QFETCH(int, rosterRecords);
        QFETCH(int, accountRecords);
        QFETCH(int, stop);
        test::Sandbox box;
        // Records filled with "A" have names that start with a letter, so none counts as free.
        if (rosterRecords >= 0)
            box.writeBytes(QStringLiteral("ASDF.L98"), QByteArray(rosterRecords * 512, 'A'));
        if (accountRecords >= 0)
            box.writeBytes(QStringLiteral("ASBL.L98"), QByteArray(accountRecords * 256, ' '));
        box.writeBytes(QStringLiteral("ASP98/ASPHOURS.1"), "1001|'\r\n");
        const QMap<QString, QByteArray> before = snapshot(box);
        const PackSortResult r = packAndSortAfterSchool(QString(), QString(), QStringLiteral("98"));
        QCOMPARE(int(r.stop), stop);
        if (stop == int(PackSortResult::Stop::CountsDiffer)) {
            QCOMPARE(r.rosterCount, 5);
            QCOMPARE(r.accountsCount, 3);
        }
        QCOMPARE(snapshot(box), before);
    }

    // Every file the run rewrites is judged as its own screens judge it: a control byte where
    // they read text (a byte below the blank, a DEL) stops the run naming the file, every file
    // as it was.
    void controlByteInAnyFileStopsTheRun_data() {
        // The last figure is a byte's place in the file. The first three rows fall in the second
        // record: 512 + 2 is the third byte of child 2's name, so even a record about to be
        // dropped is checked. Byte 8 of the hours file is the "t" of "after" in its first line.
        test::addControlByteRows({
            {"children", "ASDF.L98", 512 + 2},
            {"accounts", "ASBL.L98", 256 + AfterSchoolAccount::layout().field(AfterSchoolAccount::OfficeComment).offset + 2},
            {"payment journal", "ASBILL98/PAYMENTS.550", PaymentEntry::kLength + PaymentEntry::layout().field(PaymentEntry::Comment).offset},
            {"hours day", "ASP98/ASPHOURS.1", 8},
        });
    }
    void controlByteInAnyFileStopsTheRun() {
        test::Sandbox box;
        writeFolder(box);
        const QString file = test::putRowsControlByte(box);
        // Taken after the control byte is put in, so "unchanged" here means that the damaged file
        // also keeps its damage.
        const QMap<QString, QByteArray> before = snapshot(box);
        const PackSortResult r = packAndSortAfterSchool(QString(), QString(), QStringLiteral("98"));
        QCOMPARE(r.stop, PackSortResult::Stop::Failed);
        // The one arg() fills both places of %1, so the message must give the file's name twice.
        QVERIFY2(r.failure.startsWith(QStringLiteral("Pack and sort stopped: %1 (%1 ").arg(QFileInfo(file).fileName()))
                     && r.failure.contains(QStringLiteral(": the file is damaged")),
                 qPrintable(r.failure));
        QCOMPARE(snapshot(box), before);
    }

    // A failure after part of the files are staged: every file as it was, no copies, no
    // temporary files left.
    void failurePartWay_data() {
        QTest::addColumn<int>("where");
        QTest::newRow("the accounts' copy cannot be written") << 0;
        QTest::newRow("the last day file") << 3;
    }
    void failurePartWay() {
        QFETCH(int, where);
        test::Sandbox box;
        writeFolder(box);
        // A folder standing under the copy's name makes the copy impossible to write. The snapshot
        // lists files alone, so this folder does not appear in it.
        if (where == 0)
            QDir().mkpath(box.path(QStringLiteral("ASBL.OLD")));
        const QMap<QString, QByteArray> before = snapshot(box);
        PackSortHooks hooks;
        // An exception thrown from the progress hook plays the part of a full disk while the day
        // files are being worked on, after the earlier gauges have run.
        hooks.progress = [&](int gauge, int percent) {
            if (where == 3 && gauge == 3 && percent >= 50)
                throw QepError(err::DiskFull, QStringLiteral("ASP98\\ASPHOURS.93"));
        };
        const PackSortResult r = packAndSortAfterSchool(QString(), QString(), QStringLiteral("98"), hooks);
        QCOMPARE(r.stop, PackSortResult::Stop::Failed);
        QVERIFY(r.failure.endsWith(QStringLiteral("Nothing was changed.")));
        QCOMPARE(snapshot(box), before);
    }

    // Another machine holding a child's record: the run asks, and given up it changes nothing.
    void anotherMachinesLock() {
        test::Sandbox box;
        writeFolder(box);
        const QMap<QString, QByteArray> before = snapshot(box);
        QProcess holder;
        // A separate process takes the lock, as another machine would.
        holder.start(QStringLiteral(LOCK_HOLDER), {box.path(QStringLiteral("ASBL.L98")), QStringLiteral("256"), QStringLiteral("7")});
        QVERIFY(holder.waitForStarted());
        // The holder's first output is the sign to go on; without this wait the run could start
        // before the lock is held and simply succeed.
        QVERIFY(holder.waitForReadyRead(10000));
        int asked = 0;
        PackSortHooks hooks;
        // Agrees to the first request and refuses the second, so asked ends at 2. An error other
        // than FileInUse is refused at once and would leave asked at 1.
        hooks.retry = [&](const QepError& e) {
            ++asked;
            return e.number() == err::FileInUse && asked < 2;
        };
        const PackSortResult r = packAndSortAfterSchool(QString(), QString(), QStringLiteral("98"), hooks);
        QCOMPARE(asked, 2);
        QCOMPARE(r.stop, PackSortResult::Stop::Failed);
        QCOMPARE(snapshot(box), before);
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        // Once the holder has ended, the same folder packs normally, so the run that gave up left
        // nothing behind that blocks the next one.
        QVERIFY(packAndSortAfterSchool(QString(), QString(), QStringLiteral("98")).done());
    }

    void killedAtEveryStep() {
        test::KillRun run;
        run.program = QStringLiteral(AFTERSCHOOL_MACHINE);
        run.args = [](const QString& folder) { return QStringList{QStringLiteral("packsort"), folder}; };
        run.prepare = [](const QString& folder) { writeFolderAt(folder); };
        // Each kill starts from a folder newly laid out by prepare, and the figures count how the
        // files were found afterwards.
        const test::KillRunFigures fig = test::killAtEveryStep(run);
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0, qPrintable(fig.summary() + u' ' + fig.mixedFiles.join(u'|')));
        // Both outcomes must occur. If each kill fell on the same side of the change, a mixed
        // count of 0 would prove little.
        QVERIFY2(fig.before > 0 && fig.after > 0, qPrintable(fig.summary()));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included here,
// after the class.
QTEST_MAIN(TestAfterSchoolPackSort)
#include "tst_after_school_pack_sort.moc"
