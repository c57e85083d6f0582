// Pack and sort over a small school: the order of the students and the forms their new
// numbers are written in; every file of the year byte for byte afterwards; the checks that stop
// the run before anything changes; a failure at each step, a record another process holds and a
// process killed at each step, after which the files are wholly as before (or wholly after);
// and the screen from the utilities tab on the sample school, ending on the class-list screen.
#include "app/register_all.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "books/data/locker_record.h"
#include "control_byte_rows.h"
#include "platform/prompts.h"
#include "students/data/class_lists.h"
#include "base/qep_error.h"
#include "kill_run.h"
#include "pack_and_sort_fixture.h"
#include "sample_menu_start.h"
#include "sample_school_copy.h"
#include "school_layout.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "students/class_list_screen.h"
#include "test_support.h"
#include "utilities/data/pack_and_sort.h"
#include "utilities/pack_and_sort_screen.h"
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {

QByteArray blanks(int n) { return QByteArray(n, ' '); }

// The sample's last students have no accounts yet: added, as the office adds them before a
// pack and sort.
void addMissingAccounts(const QString& billsPath, const QString& dataPath, const QString& yy) {
    RecordFile accounts(resolveFileName(StudentAccount::fileName(billsPath, yy)), StudentAccount::kLength);
    const int students = int(QFileInfo(resolveFileName(ReportCardRecord::fileName(dataPath, yy))).size() / ReportCardRecord::kLength);
    while (accounts.count() < students)
        accounts.append(StudentAccount::newAccount().raw());
}

// Record X of the expected file: record kPackOrder[X] of the old one, made by `old`.
QByteArray inNewOrder(const std::function<QByteArray(int)>& old) {
    QByteArray out;
    for (int o : kPackOrder)
        out += old(o);
    return out;
}

PackAndSortResult runOn(const Sandbox& sb, const PackAndSortHooks& hooks = {}) {
    return packAndSortYear(sb.path() + u'/', sb.path(QStringLiteral("bills")) + u'/', QStringLiteral("98"), hooks);
}

} // namespace

class TestPackAndSort : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() { closeAllScreens(); }

    void yearCaptions_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("year");
        QTest::newRow("98") << "98" << 1998;
        QTest::newRow("99") << "99" << 1999;
        QTest::newRow("05") << "05" << 2005;
        QTest::newRow("80") << "80" << 2080;
        QTest::newRow("81") << "81" << 1981;
    }
    void yearCaptions() {
        QFETCH(QString, code);
        QFETCH(int, year);
        QCOMPARE(packYearCaption(code), year);
    }

    // Which names keep their student, and the order of the keys.
    void sortOrder_data() {
        QTest::addColumn<QStringList>("names"); // "grade|name", old numbers from 1
        QTest::addColumn<QVector<int>>("order");
        QTest::newRow("capitals before small letters") << QStringList{"9|adams, Ann", "9|Adams, John"} << QVector<int>{2, 1};
        QTest::newRow("blank grade first, then 0 to 9, then A") << QStringList{"A|Abel", "9|Abel", " |Zed", "0|Zed"}
                                                                << QVector<int>{3, 4, 2, 1};
        QTest::newRow("inactive sorts in grade 0") << QStringList{"1|Aaron", "9|@Brown, Tom"} << QVector<int>{2, 1};
        QTest::newRow("same key: old 12 before old 5")
            << QStringList{"9|x", "9|x", "9|x", "9|x", "9|Same Name", "9|x", "9|x", "9|x", "9|x", "9|x", "9|x", "9|Same Name"}
            << QVector<int>{12, 5, 1, 10, 11, 2, 3, 4, 6, 7, 8, 9};
        QTest::newRow("only the first 20 characters") << QStringList{"9|Abcdefghijklmnopqrst-B", "9|Abcdefghijklmnopqrst-A"}
                                                      << QVector<int>{1, 2};
        QTest::newRow("free below @; z and accented kept") << QStringList{"9|", "9|7 Pines", "9|zoe", "9|\u00c9mile", "9|!x", "9|Bo"}
                                                          << QVector<int>{6, 3, 4};
        QTest::newRow("nobody kept") << QStringList{"9|", "9| late"} << QVector<int>{};
    }
    void sortOrder() {
        QFETCH(QStringList, names);
        QFETCH(QVector<int>, order);
        QVector<QByteArray> keys;
        for (int n = 1; n <= names.size(); ++n) {
            ReportCardRecord rc;
            rc.setGradeCode(names[n - 1].section(u'|', 0, 0));
            rc.setName(names[n - 1].section(u'|', 1));
            if (keptStudent(rc.raw()))
                keys << SortKey(rc.raw(), n);
        }
        sortKeysByByte(keys);
        const RenumberTable t = RenumberTable::fromSortedKeys(keys);
        QVector<int> got;
        for (int x = 1; x <= t.kept(); ++x) {
            got << t.oldOf(x);
            QCOMPARE(t.newOf(t.oldOf(x)), x);
        }
        QCOMPARE(got, order);
        QCOMPARE(t.newOf(0), 0);
    }

    void sortKeyBytes() {
        ReportCardRecord rc;
        rc.setName(QStringLiteral("@Brown, Tom"));
        rc.setGradeCode(QStringLiteral("9"));
        QCOMPARE(SortKey(rc.raw(), 12), QByteArray("0@Brown, Tom          12"));
        QCOMPARE(oldNumberOfKey(SortKey(rc.raw(), 12)), 12);
        QCOMPARE(rc.name().trimmed(), QStringLiteral("@Brown, Tom")); // the record keeps its name and grade
    }

    void numberForms_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("detention");
        QTest::addColumn<QByteArray>("attendance");
        QTest::addColumn<QByteArray>("locker");
        QTest::newRow("0") << 0 << QByteArray(" 0 ") << QByteArray("1000") << QByteArray("    ");
        QTest::newRow("7") << 7 << QByteArray(" 7 ") << QByteArray("1007") << QByteArray("7   ");
        QTest::newRow("12") << 12 << QByteArray(" 12 ") << QByteArray("1012") << QByteArray("12  ");
        QTest::newRow("999") << 999 << QByteArray(" 999 ") << QByteArray("1999") << QByteArray("999 ");
    }
    void numberForms() {
        QFETCH(int, number);
        QFETCH(QByteArray, detention);
        QFETCH(QByteArray, attendance);
        QFETCH(QByteArray, locker);
        QCOMPARE(detentionNumberForm(number), detention);
        QCOMPARE(attendanceNumberForm(number), attendance);
        QCOMPARE(lockerNumberForm(number), locker);
    }

    // Every file family before and after, byte for byte.
    void wholeSchool() {
        Sandbox sb;
        writePackSchool(sb.path());
        const QByteArray oldRoster = sb.readBytes(QStringLiteral("STUDENT.L98"));
        QVector<int> gauges;
        PackAndSortHooks hooks;
        hooks.progress = [&](int g) { gauges << g; };
        const PackAndSortResult r = runOn(sb, hooks);
        QVERIFY2(r.done(), qPrintable(r.failure));
        QCOMPARE(r.rosterCount, 10);
        QCOMPARE(r.kept, 8);
        QCOMPARE(gauges, (QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13}));

        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), inNewOrder(packRosterRecord));
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.OLD")), oldRoster);
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L99")), packRosterRecord(1));
        // One student data record: new number 5 (old 1) has it, the others blank records.
        QCOMPARE(sb.readBytes(QStringLiteral("sdf.l98")),
                 blanks(4 * 512) + tagged("sdf", 1, 512, 'd') + blanks(3 * 512));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.OLD")), tagged("sdf", 1, 512, 'd'));
        QCOMPARE(sb.readBytes(QStringLiteral("SCHEDULE.L98")), inNewOrder([](int n) { return tagged("sched", n, 512, 's'); }));
        QCOMPARE(sb.readBytes(QStringLiteral("SCHEDULE.OLD")).size(), 10 * 512);
        QCOMPARE(sb.readBytes(QStringLiteral("PRREPORT.L98")), inNewOrder([](int n) { return tagged("prog", n, 384, 'p'); }));
        QCOMPARE(sb.readBytes(QStringLiteral("PRREPORT.OLD")).size(), 10 * 384);
        QCOMPARE(sb.readBytes(QStringLiteral("bills/SBL.L98")), inNewOrder(packAccount));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("bills/SBL.OLD"))));
        QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLS98/PAYMENTS.001")),
                 packEntry(" 4 ", "10.00") + packEntry(" 0 ", "20.00") + packEntry(" 3 ", "30.00") + packEntry(" 0 ", "40.00")
                     + QByteArray(30, 'x'));
        QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLS98/PAYMENTS.001")).left(3), QByteArray(" 4 "));
        // The short database: its old blocks at their new places, blanks for the rest.
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L98")), blanks(12) + tagged("A", 4, 12, 'a') + blanks(24) + tagged("A", 1, 12, 'a')
                                                              + blanks(12) + tagged("A", 3, 12, 'a') + blanks(12));
        QCOMPARE(sb.readBytes(QStringLiteral("SDFB.L98")), inNewOrder([](int n) { return tagged("B", n, 7, 'b'); }));
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L98")),
                 QByteArray(" 4 ,A,30,Talking in class,2,09/10/97\r\n 3 ,C,45,Fighting,3,09/12/97\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("DETOLD.L98")), QByteArray(" 7 ,A,30,Gum,2,09/01/97,30,09/02/97\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.1")), QByteArray("1004Asick\r\n1003E dentist\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ABSTARDY.3")), QByteArray("1007A\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("ABS98/ClassAbs.1")), QByteArray("1005 1 2\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("LOCKERS.L98")),
                 tagged("HDR", 1, 48, 'h') + QByteArray("4   ").append(tagged("L", 1, 44, 'l'))
                     + QByteArray("    ").append(tagged("L", 2, 44, 'l')) + QByteArray("    ").append(tagged("L", 3, 44, 'l'))
                     + QByteArray("3   ").append(tagged("L", 4, 44, 'l')));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("SMITH.G98"))));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("jones.g98"))));
        QVERIFY(QFileInfo::exists(sb.path(QStringLiteral("SMITH.G99"))));
        // No temporary file and no record of the set is left.
        const QMap<QString, QByteArray> files = folderContents(sb.path());
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY2(!it.key().contains(QStringLiteral(".qmset-")), qPrintable(it.key()));
        QVERIFY(QDir(sb.path(QStringLiteral(".qmsaves"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A roster with no student kept empties the per-student files.
    void nobodyKept() {
        Sandbox sb;
        writeFixtureFile(sb.path(), QStringLiteral("STUDENT.L98"), blanks(3 * 512));
        writeFixtureFile(sb.path(), QStringLiteral("SCHEDULE.L98"), QByteArray(3 * 512, 's'));
        writeFixtureFile(sb.path(), QStringLiteral("bills/SBL.L98"), QByteArray(3 * 256, 'a'));
        QVERIFY(runOn(sb).done());
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("STUDENT.L98"))).size(), 0);
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("SDF.L98"))).size(), 0);
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("SCHEDULE.L98"))).size(), 0);
        QCOMPARE(QFileInfo(sb.path(QStringLiteral("bills/SBL.L98"))).size(), 0);
    }

    // The checks before the run: each stops it with every file as it was.
    void stopsBeforeAnything_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("stop");
        QTest::newRow("no roster") << "roster" << int(PackAndSortResult::Stop::NoRoster);
        QTest::newRow("student data of 5") << "sdf" << int(PackAndSortResult::Stop::StudentDataDiffers);
        QTest::newRow("accounts of 3") << "accounts" << int(PackAndSortResult::Stop::AccountsDiffer);
        QTest::newRow("database longer than the roster") << "database" << int(PackAndSortResult::Stop::DatabaseTooLong);
        QTest::newRow("1001 records") << "long" << int(PackAndSortResult::Stop::RosterTooLong);
    }
    void stopsBeforeAnything() {
        QFETCH(QString, change);
        QFETCH(int, stop);
        Sandbox sb;
        writePackSchool(sb.path());
        if (change == u"roster")
            QFile::remove(sb.path(QStringLiteral("STUDENT.L98")));
        else if (change == u"sdf")
            writeFixtureFile(sb.path(), QStringLiteral("sdf.l98"), QByteArray(5 * 512, 'd'));
        else if (change == u"accounts")
            writeFixtureFile(sb.path(), QStringLiteral("bills/SBL.L98"), QByteArray(3 * 256, 'a'));
        else if (change == u"database") {
            writeDatabaseStructure(sb.path(), 'C', 5);
            writeFixtureFile(sb.path(), QStringLiteral("SDFC.L98"), QByteArray(11 * 5, 'c'));
        } else if (change == u"long") {
            writeFixtureFile(sb.path(), QStringLiteral("STUDENT.L98"), blanks(1001 * 512));
            QFile::remove(sb.path(QStringLiteral("sdf.l98")));
            QFile::remove(sb.path(QStringLiteral("bills/SBL.L98")));
        }
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        const PackAndSortResult r = runOn(sb);
        QCOMPARE(int(r.stop), stop);
        if (change == u"database")
            QCOMPARE(r.databaseLetter, QChar(u'C'));
        QCOMPARE(folderContents(sb.path()), before);
    }

    // A failure at any step, or a stale ".OLD" that is a folder, leaves every file as it was
    // and names the file.
    void failureAtEachStep_data() {
        QTest::addColumn<int>("gauge");
        for (int g : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13})
            QTest::newRow(qPrintable(QStringLiteral("gauge %1").arg(g))) << g;
        QTest::newRow("SDF.OLD is a folder") << 0;
    }
    void failureAtEachStep() {
        QFETCH(int, gauge);
        Sandbox sb;
        writePackSchool(sb.path());
        if (gauge == 0)
            QDir().mkpath(sb.path(QStringLiteral("SDF.OLD")));
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        PackAndSortHooks hooks;
        hooks.progress = [&](int g) {
            if (g == gauge)
                throw QepError(err::DiskFull, sb.path(QStringLiteral("SDFB.L98")));
        };
        const PackAndSortResult r = runOn(sb, hooks);
        QCOMPARE(r.stop, PackAndSortResult::Stop::Failed);
        QCOMPARE(r.failedFile, gauge == 0 ? QStringLiteral("SDF.OLD") : QStringLiteral("SDFB.L98"));
        QVERIFY2(r.failure.contains(r.failedFile) && r.failure.endsWith(QStringLiteral("Nothing was changed.")), qPrintable(r.failure));
        QCOMPARE(folderContents(sb.path()), before);
        QCOMPARE(settleInterruptedSaves(sb.path()).finished, QStringList());
    }

    // Another process holds a student's record when Begin is pressed: the run asks, and given
    // up it has renamed nothing; once the record is let go the run goes through.
    void recordHeldElsewhere() {
        Sandbox sb;
        writePackSchool(sb.path());
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("STUDENT.L98")), QStringLiteral("512"), QStringLiteral("7")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        int asked = 0;
        PackAndSortHooks hooks;
        hooks.retry = [&](const QepError& e) {
            ++asked;
            return e.number() == err::FileInUse && asked < 2;
        };
        const PackAndSortResult r = runOn(sb, hooks);
        QCOMPARE(asked, 2);
        QCOMPARE(r.stop, PackAndSortResult::Stop::Failed);
        QCOMPARE(r.failedFile, QStringLiteral("STUDENT.L98"));
        QCOMPARE(folderContents(sb.path()), before);
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QVERIFY(runOn(sb).done());
    }

    // Another machine's save tried during the run: an account record's lock, a grade save (the
    // report-card record updated under its lock, the roster held open as an editing screen
    // holds it) and a payment appended to the journal. Each meets error 70; retried, none lands
    // in a half-renumbered file, and the grade is not written into a roster the run replaced.
    void saveTriedDuringRun_data() {
        QTest::addColumn<QString>("save");
        QTest::newRow("account lock") << "account";
        QTest::newRow("grade save") << "grade";
        QTest::newRow("payment") << "payment";
    }
    void saveTriedDuringRun() {
        QFETCH(QString, save);
        Sandbox sb;
        writePackSchool(sb.path());
        const QByteArray oldRoster = sb.readBytes(QStringLiteral("STUDENT.L98"));
        const QString journal = sb.path(QStringLiteral("bills/BILLS98/PAYMENTS.001"));
        QProcess other;
        other.setProcessChannelMode(QProcess::MergedChannels);
        PackAndSortHooks hooks;
        // Past gauge 9 the run holds every file it rewrites, the journals too.
        hooks.progress = [&](int g) {
            if (g != 10)
                return;
            if (save == u"account")
                other.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("bills/SBL.L98")), QStringLiteral("256"), QStringLiteral("3")});
            else if (save == u"grade")
                other.start(QStringLiteral(SAVE_DURING_RUN),
                            {QStringLiteral("grade"), sb.path(QStringLiteral("STUDENT.L98")), QStringLiteral("5"), QStringLiteral("300"), QStringLiteral("95")});
            else
                other.start(QStringLiteral(SAVE_DURING_RUN), {QStringLiteral("payment"), journal, QStringLiteral("6"), QStringLiteral("12.34")});
            QVERIFY(other.waitForStarted(10000));
            QVERIFY(other.waitForReadyRead(20000));
            const QByteArray first = other.readLine().trimmed();
            QVERIFY2(first == "70" || first == "error 70", first.constData());
        };
        const PackAndSortResult r = runOn(sb, hooks);
        QVERIFY2(r.done(), qPrintable(r.failure));
        QVERIFY(other.waitForFinished(60000));
        const QByteArray last = other.readAll().trimmed();
        qInfo("the other machine's save, retried: %s", last.isEmpty() ? "-" : last.constData());
        const QByteArray renumberedRoster = inNewOrder(packRosterRecord);
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.OLD")), oldRoster);
        if (save == u"account") {
            QCOMPARE(last, QByteArray());
        } else if (save == u"grade") {
            // The student it was made for has another number now: the save is refused, nothing
            // written anywhere.
            QVERIFY2(last.startsWith("error 75"), last.constData());
            QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), renumberedRoster);
        } else {
            // A retry that found the journal replaced while it waited is refused (its student
            // number is an old one); a retry that opened the journal only after the run appends
            // to the renumbered one. Never an entry in the old copy, never one lost while saying
            // it was saved.
            const QByteArray renumbered = packEntry(" 4 ", "10.00") + packEntry(" 0 ", "20.00") + packEntry(" 3 ", "30.00")
                                          + packEntry(" 0 ", "40.00");
            if (last.startsWith("error 75"))
                QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLS98/PAYMENTS.001")), renumbered + QByteArray(30, 'x'));
            else
                QCOMPARE(sb.readBytes(QStringLiteral("bills/BILLS98/PAYMENTS.001")),
                         renumbered + PaymentEntry::make(QStringLiteral("6"), QStringLiteral("12.34"), u'K', {}).raw());
            QVERIFY2(last == "saved" || last.startsWith("error 75"), last.constData());
        }
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), renumberedRoster);
    }

    // The lockers of the sample, as generated and in the school's own layout: a locker file cut
    // inside a record, of random bytes or longer than the locker list reads stops the run naming
    // it, every file as it was; the file as the generator wrote it is renumbered; one of zero
    // bytes, which the list reads as no locker in use, is left as it was.
    void damagedLockersRefused_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("how");
        for (const char* layout : {"sample", "school's own"})
            for (const char* how : {"cut", "random bytes", "longer than any list", "as generated", "zero bytes"})
                QTest::addRow("%s, %s", layout, how) << QString::fromLatin1(layout) << QString::fromLatin1(how);
    }
    void damagedLockersRefused() {
        QFETCH(QString, layout);
        QFETCH(QString, how);
        Sandbox sb;
        copySampleSchool(sb.path());
        ProgramState& s = qep();
        s.IdItems = layout == u"sample" ? readIdFile(QStringLiteral("QEPDEMO.DAT")).items : moveSampleToSchoolsOwnLayout(sb.path());
        setFoldersFromItems();
        checkFoldersAtStart(); // as start-up does: the folders a save may span are watched
        QCOMPARE(s.DataPath, layout == u"sample" ? QStringLiteral("demodata\\") : QStringLiteral("data\\"));
        const QString yy = s.item(3);
        addMissingAccounts(s.BillsPath, s.DataPath, yy);
        const QString lockers = resolveFileName(LockerRecord::fileName(s.DataPath, yy));
        QFile f(lockers);
        QVERIFY(f.open(QIODevice::ReadWrite));
        const QByteArray good = f.readAll();
        QVERIFY(good.size() > 2 * LockerRecord::kLength);
        if (how != u"as generated") {
            QByteArray bad = good.left(good.size() - 17);
            if (how == u"random bytes") {
                QRandomGenerator random(69);
                bad = QByteArray(150 * LockerRecord::kLength, '\0');
                for (char& c : bad)
                    c = char(random.bounded(256));
            } else if (how == u"zero bytes") {
                bad = QByteArray(150 * LockerRecord::kLength, '\0');
            } else if (how == u"longer than any list") {
                bad = good + QByteArray(32768 * LockerRecord::kLength, '\0');
            }
            QVERIFY(f.resize(0) && f.seek(0) && f.write(bad) == bad.size());
        }
        f.close();

        const QMap<QString, QByteArray> before = folderContents(sb.path());
        const PackAndSortResult r = packAndSortYear(s.DataPath, s.BillsPath, yy);
        const QString name = QDir(sb.path()).relativeFilePath(lockers);
        if (how == u"as generated") {
            QVERIFY2(r.done(), qPrintable(r.failure));
            QVERIFY(before.contains(name) && folderContents(sb.path()).value(name) != before.value(name));
            return;
        }
        if (how == u"zero bytes") {
            QVERIFY2(r.done(), qPrintable(r.failure));
            QCOMPARE(folderContents(sb.path()).value(name), before.value(name));
            return;
        }
        QCOMPARE(r.stop, PackAndSortResult::Stop::Failed);
        QCOMPARE(r.failedFile, QStringLiteral("LOCKERS.L") + yy);
        QVERIFY2(r.failure.contains(QStringLiteral("damaged")), qPrintable(r.failure));
        QCOMPARE(folderContents(sb.path()), before);
    }

    // Every file the run rewrites is judged as its own screens judge it: a control byte where
    // they read text (a byte below the blank, a DEL) stops the run naming the file, every file
    // as it was, as a damaged locker file does.
    void controlByteInAnyFileStopsTheRun_data() {
        addControlByteRows({
            {"roster", "STUDENT.L98", 2 * 512 + 3},    {"student data", "sdf.l98", 3},
            {"user database", "SDFA.L98", 12 + 3},     {"schedules", "SCHEDULE.L98", 3},
            {"progress reports", "PRREPORT.L98", 3},   {"accounts", "bills/SBL.L98", 1},
            {"payment journal", "bills/BILLS98/PAYMENTS.001", 14}, {"detentions", "DETNEW.L98", 5},
            {"old detentions", "DETOLD.L98", 5},       {"attendance day", "ABS98/ABSTARDY.1", 6},
            {"lockers", "LOCKERS.L98", 48 + 6},
        });
    }
    void controlByteInAnyFileStopsTheRun() {
        Sandbox sb;
        writePackSchool(sb.path());
        const QString file = putRowsControlByte(sb);
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        const PackAndSortResult r = runOn(sb);
        QCOMPARE(r.stop, PackAndSortResult::Stop::Failed);
        QCOMPARE(r.failedFile, QFileInfo(file).fileName());
        QVERIFY2(r.failure.contains(QStringLiteral(": the file is damaged")), qPrintable(r.failure));
        QCOMPARE(folderContents(sb.path()), before);
    }

    void killedAtEachStep() {
        KillRun run;
        run.program = QStringLiteral(PACK_AND_SORT_CHILD);
        run.args = [](const QString& folder) { return QStringList{folder}; };
        run.prepare = [](const QString& folder) { writePackSchool(folder); };
        const KillRunFigures fig = killAtEveryStep(run);
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0, qPrintable(fig.summary() + u' ' + fig.mixedFiles.join(u'|')));
        QVERIFY2(fig.before > 0 && fig.after > 0, qPrintable(fig.summary()));
    }

    // From the utilities tab of the sample school: year 1 packed, the class-list screen opens
    // under "UTPS" for that year and builds its class lists.
    void screenFromTheMenu() {
        Sandbox sb;
        FRMUTPS* w = openFromMenu(sb);
        QVERIFY(w);
        const ProgramState& s = qep();
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Pack and Sort'") + s.ReportCardYearCode.str());
        QCOMPARE(w->OPTYR[0]->text(), QString::number(packYearCaption(s.item(3))));
        QVERIFY(w->OPTYR[0]->isChecked());
        keepScreenShot(w, QStringLiteral("FRMUTPS"));

        const QString yy = s.item(3);
        const QString roster = resolveFileName(s.DataPath + QStringLiteral("STUDENT.L") + yy);
        const qint64 oldLength = QFileInfo(roster).size();
        addMissingAccounts(s.BillsPath, s.DataPath, yy);
        sb.prompts.answer(MsgYes); // pack and sort now?
        sb.prompts.answer(MsgOk);  // course listings will now be created
        const QPointer<FRMUTPS> done(w);
        w->sscsave->click();
        QApplication::processEvents();
        QVERIFY2(sb.prompts.texts().contains(QStringLiteral("Course listings will now be created!")), qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(s.CurrentYearCode.str(), yy);
        QCOMPARE(s.OptionCode.str(), QStringLiteral("UTPS"));
        QVERIFY(!done || !done->isVisible()); // the screen has gone
        auto* lists = qobject_cast<FRMEEEL*>(ScreenRegistry::find(QStringLiteral("FRMEEEL")));
        QVERIFY(lists && lists->isVisible());
        QCOMPARE(lists->yearCode(), yy);
        QVERIFY(QFileInfo(roster).size() < oldLength); // the free records are gone
        QVERIFY(QFileInfo::exists(resolveFileName(s.DataPath + QStringLiteral("STUDENT.OLD"))));
        QVERIFY(classListFiles(s.DataPath, yy).isEmpty());
        lists->sscsave->click();
        QApplication::processEvents();
        QVERIFY(!classListFiles(s.DataPath, yy).isEmpty());
    }

    // The close box acts as Quit: back to the menu, nothing run.
    void closeBoxIsQuit() {
        Sandbox sb;
        const QPointer<FRMUTPS> w = openFromMenu(sb);
        QVERIFY(w);
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        w->close();
        QApplication::processEvents();
        QVERIFY(!w || !w->isVisible());
        QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(folderContents(sb.path()), before);
    }

private:
    // The sample school, the utilities tab's "PS" ticked on the main menu and started.
    static FRMUTPS* openFromMenu(Sandbox& sb) {
        return qobject_cast<FRMUTPS*>(startFromSampleMenu(sb.path(), QStringLiteral("UTPS")));
    }
};

QTEST_MAIN(TestPackAndSort)
#include "tst_pack_and_sort.moc"
