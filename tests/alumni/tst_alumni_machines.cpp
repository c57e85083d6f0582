// Two machines at once on the alumni files: payments for one alumnus from both are each added
// and each logged once; a new log started while the other enters gifts never gets its cleared
// lines back, and a log busy with a gift's save says it is in use; a full edit on one and
// pledges on the other lose neither; two pledge desks' counters add up; two new alumni saved at
// once take two numbers; payments entered while the capitals or the cross-references run are
// kept; a move of the year (in the school's layout too), a pack and sort, a restore, a merge, a
// payment, a pledge or a backup to a volume killed at any step leaves the folder (the volume)
// wholly before or wholly after once it is next opened.
#include "alumni/data/alumni_backup.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumni_year.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/cross_references.h"
#include "alumni/data/gift_logs.h"
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "kill_run.h"
#include "test_support.h"
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

using namespace qm;

namespace {
void startMachine(QProcess& p, const QStringList& args) {
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ALUMNI_MACHINE), args);
}
QStringList finish(QProcess& p) {
    if (!p.waitForFinished(120000))
        return {QStringLiteral("timeout")};
    return QString::fromLocal8Bit(p.readAll()).split(u'\n', Qt::SkipEmptyParts);
}
void writeAlumni(const QString& folder, int count) {
    RecordFile f(folder + QStringLiteral("/ALUMNI.L26"), AlumnusRecord::kLength);
    for (int n = 1; n <= count; ++n) {
        AlumnusRecord r;
        r.setText(AlumnusRecord::Code, QStringLiteral("A65BRP%1").arg(n));
        r.setText(AlumnusRecord::Name, QStringLiteral("PETER BROWN"));
        r.setText(AlumnusRecord::Payment, QStringLiteral("5"));
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        f.write(n, r.raw());
    }
}
AlumnusRecord onFile(const QString& folder, int n) {
    RecordFile f(folder + QStringLiteral("/ALUMNI.L26"), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    return AlumnusRecord(f.read(n));
}
// Alumni in pairs that name each other, names in small letters.
void writeLinkedYear(const QString& folder) {
    RecordFile f(folder + QStringLiteral("/ALUMNI.L26"), AlumnusRecord::kLength);
    for (int n = 1; n <= 40; ++n) {
        AlumnusRecord r;
        r.setText(AlumnusRecord::Code, QStringLiteral("A65BR%1").arg(n, 3, 10, QChar(u'0')));
        r.setText(AlumnusRecord::CrossRefCode, QStringLiteral("A65BR%1").arg(n % 2 ? n + 1 : n - 1, 3, 10, QChar(u'0')));
        r.setText(AlumnusRecord::Name, QStringLiteral("peter brown"));
        r.setText(AlumnusRecord::Payment, QStringLiteral("5"));
        f.write(n, r.raw());
    }
    f.write(41, AlumnusRecord().raw());
    QFile code(folder + QStringLiteral("/ALUMCODE.L26"));
    if (code.open(QIODevice::WriteOnly))
        code.write("Alumnus\r\n");
    QFile id(folder + QStringLiteral("/QEP.DAT"));
    if (id.open(QIODevice::WriteOnly))
        id.write("item\r\n");
    // A backup of another year's state for the restore.
    QDir(folder).mkdir(QStringLiteral("bak"));
    for (const char* name : {"bak/ALUMNI.BAK", "bak/ALUMNOTE.BAK"}) {
        QFile b(folder + u'/' + QLatin1String(name));
        if (b.open(QIODevice::WriteOnly))
            b.write(QByteArray(3 * 256, 'b'));
    }
}
// The linked year as a school keeps it: the alumni files in the folder's "alumni" folder, the ID
// file QEP.DAT in the folder itself.
void writeSchoolLayoutYear(const QString& folder) {
    const QString alumni = folder + QStringLiteral("/alumni");
    QDir().mkpath(alumni);
    writeLinkedYear(alumni);
    QVERIFY(QFile::rename(alumni + QStringLiteral("/QEP.DAT"), folder + QStringLiteral("/QEP.DAT")));
}
// The folders of the school's layout watched as the program watches them, and the alumni
// folder settled; true when a save was finished.
bool openSchoolLayout(const QString& folder) {
    watchSaveFolder(folder);
    watchSaveFolder(folder + QStringLiteral("/alumni"));
    const bool finished = !settleInterruptedSaves(folder + QStringLiteral("/alumni")).finished.isEmpty();
    clearWatchedSaveFolders();
    return finished;
}
// The linked year with a note two alumni share, and import files in which some alumni changed,
// the shared note gained a line and two alumni were added.
void writeMergeYear(const QString& folder) {
    writeLinkedYear(folder);
    RecordFile year(folder + QStringLiteral("/ALUMNI.L26"), AlumnusRecord::kLength);
    RecordFile imp(folder + QStringLiteral("/ALUMNI.IMP"), AlumnusRecord::kLength);
    for (int n = 1; n <= 43; ++n) {
        AlumnusRecord r(year.read(n));
        if (n <= 41) {
            if (n <= 2)
                r.setNoteNo(1);
            year.write(n, r.raw());
        } else {
            r.setText(AlumnusRecord::Code, QStringLiteral("A25NE%1").arg(n));
            r.setText(AlumnusRecord::Name, QStringLiteral("NEW GRADUATE %1").arg(n));
            r.setNoteNo(0);
            r.setCrossRefNo(0);
        }
        if (n % 5 == 1)
            r.setText(AlumnusRecord::Employer, QStringLiteral("MOVED ON %1").arg(n));
        if (n % 7 == 3)
            r.setText(AlumnusRecord::Payment, QStringLiteral("15"));
        imp.write(n, r.raw());
    }
    for (const char* name : {"/ALUMNOTE.L26", "/ALUMNOTE.IMP"}) {
        RecordFile notes(folder + QLatin1String(name), AlumniNote::kLength);
        AlumniNote note = AlumniNote::empty();
        note.setLine(0, QStringLiteral("SHARED NOTE"));
        if (QLatin1String(name).endsWith(QLatin1String("IMP")))
            note.setLine(1, QStringLiteral("A LINE ADDED ELSEWHERE"));
        note.setAlumnusNo(1);
        notes.write(1, note.raw());
    }
}
// The linked year with this year's logs already begun (the log frame makes them when the office
// starts entering), its notes, and an older backup of it on the folder's volume "vol".
void writeGivingYear(const QString& folder) {
    writeLinkedYear(folder);
    for (const char* log : {"/payments.l26", "/pledges.l26"}) {
        QFile f(folder + QLatin1String(log));
        if (f.open(QIODevice::WriteOnly))
            f.write("1,\"A65BR001\",\"PETER BROWN\",\"5\",06/01/26\r\n");
    }
    QFile notes(folder + QStringLiteral("/ALUMNOTE.L26"));
    if (notes.open(QIODevice::WriteOnly))
        notes.write(QByteArray(2 * 256, 'n'));
    notes.close();
    // June's backup, made before alumnus 3 gave.
    const QString alumni = folder + QStringLiteral("/ALUMNI.L26");
    QFile f(alumni);
    f.open(QIODevice::ReadOnly);
    const QByteArray now = f.readAll();
    f.close();
    {
        RecordFile year(alumni, AlumnusRecord::kLength);
        updateAlumnusField(year, 3, AlumnusRecord::Payment, QString());
    }
    QDir(folder).mkdir(QStringLiteral("vol"));
    AlumniBackup june(folder + u'/', QStringLiteral("26"));
    june.today = QDate(2026, 6, 1);
    AlumniBackup::Volumes v;
    v.place = [&](int) { return folder + QStringLiteral("/vol"); };
    june.toVolumes(4, v);
    if (f.open(QIODevice::WriteOnly))
        f.write(now);
}
} // namespace

class TestAlumniMachines : public QObject {
    Q_OBJECT
private slots:
    void paymentsFromTwoMachines() {
        test::Sandbox sb;
        writeAlumni(sb.path(), 2);
        QProcess one, two;
        startMachine(one, {"pay", sb.path(), "1", "10", "7"});
        startMachine(two, {"pay", sb.path(), "1", "7.25", "7"});
        QCOMPARE(finish(one), QStringList{"done"});
        QCOMPARE(finish(two), QStringList{"done"});
        const QVector<GiftLogEntry> log = GiftLog::read(sb.path(QStringLiteral("payments.l26")));
        QCOMPARE(log.size(), 14);
        int tens = 0, sevens = 0;
        for (const GiftLogEntry& e : log) {
            tens += e.amount == u"10";
            sevens += e.amount == u"7.25";
            QCOMPARE(e.reference, 1);
        }
        QCOMPARE(tens, 7);
        QCOMPARE(sevens, 7);
        QCOMPARE(onFile(sb.path(), 1).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("125.75")); // 5 + 70 + 50.75
        QCOMPARE(onFile(sb.path(), 2).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("5"));
    }

    void fullEditWhilePledging() {
        test::Sandbox sb;
        writeAlumni(sb.path(), 1);
        QProcess office, desk;
        startMachine(office, {"edit", sb.path(), "1", "12"});
        startMachine(desk, {"pledge", sb.path(), "1", "250", "12"});
        QCOMPARE(finish(office), QStringList{"done"});
        QCOMPARE(finish(desk), QStringList{"done"});
        const AlumnusRecord r = onFile(sb.path(), 1);
        QCOMPARE(r.text(AlumnusRecord::Employer).trimmed(), QStringLiteral("EMPLOYER 12"));
        QCOMPARE(r.text(AlumnusRecord::Pledge).trimmed(), QStringLiteral("250"));
        QCOMPARE(GiftLog::read(sb.path(QStringLiteral("pledges.l26"))).size(), 12);
    }

    void twoNewAlumniAtOnce() {
        test::Sandbox sb;
        writeAlumni(sb.path(), 3);
        QProcess one, two;
        startMachine(one, {"add", sb.path(), "6"});
        startMachine(two, {"add", sb.path(), "6"});
        QStringList taken = finish(one) + finish(two);
        QCOMPARE(taken.count(QStringLiteral("done")), 2);
        taken.removeAll(QStringLiteral("done"));
        QSet<int> numbers;
        for (const QString& t : taken)
            numbers.insert(t.toInt());
        QCOMPARE(numbers.size(), 12);
        QCOMPARE(*std::min_element(numbers.begin(), numbers.end()), 4);
        QCOMPARE(*std::max_element(numbers.begin(), numbers.end()), 15);
        RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        QCOMPARE(f.count(), 15);
        QSet<QString> names;
        for (int n = 4; n <= 15; ++n)
            names.insert(AlumnusRecord(f.read(n)).name().trimmed());
        QCOMPARE(names.size(), 12); // no record written over another
    }

    // The other machine pays alumnus 3 forty times while this one runs the capitals and the
    // cross-references over and over: every payment stays, and so does every run's work.
    void paymentsKeptWhileUtilitiesRun() {
        test::Sandbox sb;
        writeLinkedYear(sb.path());
        QProcess payer;
        startMachine(payer, {"pay", sb.path(), "3", "1", "40"});
        QVERIFY(payer.waitForStarted());
        int runs = 0;
        while (payer.state() != QProcess::NotRunning || runs < 2) {
            {
                RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadWriteExisting);
                updateAlumnusField(f, 3, AlumnusRecord::Employer, QStringLiteral("small firm"));
            }
            AlumniFixCaps(sb.path() + u'/', QStringLiteral("26")).run();
            CrossReferences(sb.path() + u'/', QStringLiteral("26")).run();
            ++runs;
            payer.waitForFinished(1);
        }
        QCOMPARE(QString::fromLocal8Bit(payer.readAll()).trimmed(), QStringLiteral("done"));
        const AlumnusRecord r = onFile(sb.path(), 3);
        QCOMPARE(r.text(AlumnusRecord::Payment).trimmed(), QStringLiteral("45"));
        QCOMPARE(r.text(AlumnusRecord::Employer).trimmed(), QStringLiteral("SMALL FIRM"));
        QCOMPARE(r.name().trimmed(), QStringLiteral("PETER BROWN"));
        QCOMPARE(r.crossRefNo(), 4);
        QCOMPARE(GiftLog::read(sb.path(QStringLiteral("payments.l26"))).size(), 40);
    }

    // Two pledge desks count into one totals file: each adds what it counted to what the file
    // holds, so the entries and the total are those of both logs.
    void pledgeCountersOfTwoMachinesAddUp() {
        test::Sandbox sb;
        writeAlumni(sb.path(), 2);
        QProcess one, two;
        startMachine(one, {"pledge", sb.path(), "1", "25", "20"});
        startMachine(two, {"pledge", sb.path(), "2", "100", "20"});
        QCOMPARE(finish(one), QStringList{"done"});
        QCOMPARE(finish(two), QStringList{"done"});
        QCOMPARE(GiftLog::read(sb.path(QStringLiteral("pledges.l26"))).size(), 40);
        PledgeTotals totals;
        QVERIFY(PledgeTotals::read(sb.path(QStringLiteral("ALPLAMts.l26")), totals));
        QCOMPARE(totals.entries, QStringLiteral("40"));
        QCOMPARE(totals.total, QStringLiteral("2500"));
    }

    // A desk entering payments is killed at random moments: after the next open, the record's
    // payment is always what its log lines add up to.
    void paymentsKilledAtRandomAgreeWithTheLog() {
        QRandomGenerator random(58);
        int killed = 0, agreed = 0;
        for (int run = 0; run < 20; ++run) {
            test::Sandbox sb;
            writeAlumni(sb.path(), 3);
            QProcess desk;
            startMachine(desk, {"pay", sb.path(), "3", "10", "200"});
            QVERIFY(desk.waitForStarted());
            QThread::msleep(random.bounded(100, 900));
            if (desk.state() != QProcess::NotRunning) {
                desk.kill();
                ++killed;
            }
            QVERIFY(desk.waitForFinished());
            settleInterruptedSaves(sb.path());
            const QString log = sb.path(QStringLiteral("payments.l26"));
            const int lines = QFile::exists(log) ? int(GiftLog::read(log).size()) : 0;
            const QString payment = onFile(sb.path(), 3).text(AlumnusRecord::Payment).trimmed();
            QVERIFY2(payment == QString::number(5 + 10 * lines), qPrintable(QStringLiteral("%1 lines, payment %2").arg(lines).arg(payment)));
            ++agreed;
        }
        qInfo("%d kills of 20 runs; the record agreed with its log after all %d", killed, agreed);
    }

    // "Create New Log" here while another machine enters gifts: the lines a new log cleared never
    // come back with a gift saved at that moment. Each gift's line is numbered, in order. The
    // folder is watched for saves cut short, as the program watches it: a log found busy, at any
    // step of the other machine's save, says it is in use.
    void aNewLogIsNeverUndone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("payments") << QStringLiteral("pay");
        QTest::newRow("pledges") << QStringLiteral("pledge");
    }
    void aNewLogIsNeverUndone() {
        QFETCH(QString, kind);
        test::Sandbox sb;
        writeAlumni(sb.path(), 1);
        const QString log = GiftLog::fileName(kind == u"pay" ? GiftLog::Payments : GiftLog::Pledges, sb.path() + u'/', QStringLiteral("26"));
        QProcess desk;
        startMachine(desk, {QStringLiteral("gifts"), sb.path(), kind, QStringLiteral("300")});
        QVERIFY(desk.waitForStarted());
        QRandomGenerator random(69);
        watchSaveFolder(sb.path());
        const auto unwatch = qScopeGuard([] { clearWatchedSaveFolders(); });
        int cleared = 0, resets = 0, busy = 0;
        QStringList back;
        // The entries of the log, read again while the other machine is putting its save in place.
        const auto entries = [&] {
            for (;;) {
                try {
                    return GiftLog::read(log);
                } catch (const QepError& e) {
                    if (e.number() != int(err::FileInUse))
                        throw;
                }
            }
        };
        // The highest gift in the log; any it holds that a new log cleared is noted.
        const auto highest = [&] {
            int top = 0;
            for (const GiftLogEntry& e : entries()) {
                const int i = e.name.mid(5).toInt();
                if (i <= cleared)
                    back << e.name;
                top = std::max(top, i);
            }
            return top;
        };
        while (desk.state() != QProcess::NotRunning) {
            if (QFile::exists(log)) {
                const int seen = highest();
                try {
                    GiftLog::startNew(log);
                    cleared = std::max(cleared, seen);
                    ++resets;
                } catch (const QepError& e) {
                    QCOMPARE(e.number(), int(err::FileInUse));
                    QVERIFY2(e.description().startsWith(QFileInfo(log).fileName() + QStringLiteral(" is in use")), qPrintable(e.description()));
                    ++busy;
                }
            }
            desk.waitForFinished(random.bounded(1, 15));
        }
        QCOMPARE(QString::fromLocal8Bit(desk.readAll()).trimmed(), QStringLiteral("done"));
        highest();
        qInfo("%d new logs, %d found the log busy", resets, busy);
        QVERIFY(resets >= 10);
        QVERIFY2(back.isEmpty(), qPrintable(QStringLiteral("%1 lines back after a new log, the first %2").arg(back.size()).arg(back.value(0))));
    }

    // A log held by a gift's save stays as it is, and the new log says the log is in use.
    void aBusyLogSaysItIsInUse() {
        test::Sandbox sb;
        const QByteArray lines = "1,\"A65BRP1\",\"PETER BROWN\",\"5\",06/01/26\r\n";
        sb.writeBytes(QStringLiteral("payments.l26"), lines);
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("payments.l26")), QStringLiteral("1"), QStringLiteral("1")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
        try {
            GiftLog::startNew(sb.path(QStringLiteral("payments.l26")));
            QFAIL("a new log was started over a log being saved into");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::FileInUse));
            QCOMPARE(e.fileName(), QStringLiteral("payments.l26"));
            QVERIFY2(e.description().startsWith(QStringLiteral("payments.l26 is in use")), qPrintable(e.description()));
        }
        QCOMPARE(sb.readBytes(QStringLiteral("payments.l26")), lines);
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        GiftLog::startNew(sb.path(QStringLiteral("payments.l26")));
        QCOMPARE(sb.readBytes(QStringLiteral("payments.l26")), QByteArray());
    }

    void killedAtEveryStep_data() {
        QTest::addColumn<QStringList>("run");
        QTest::newRow("move year") << QStringList{"moveyear"};
        QTest::newRow("move year, the school's layout") << QStringList{"moveyear-school"};
        QTest::newRow("pack and sort") << QStringList{"packsort"};
        QTest::newRow("restore") << QStringList{"restore"};
        QTest::newRow("merge") << QStringList{"merge"};
        QTest::newRow("payment") << QStringList{"gift", "pay"};
        QTest::newRow("pledge") << QStringList{"gift", "pledge"};
        QTest::newRow("volume backup") << QStringList{"volumes"};
    }
    void killedAtEveryStep() {
        QFETCH(QStringList, run);
        test::KillRun k;
        k.program = QStringLiteral(ALUMNI_MACHINE);
        k.args = [run](const QString& folder) { return QStringList{run[0], folder} + run.mid(1); };
        k.prepare = [run](const QString& folder) {
            if (run[0] == u"merge")
                writeMergeYear(folder);
            else if (run[0] == u"moveyear-school")
                writeSchoolLayoutYear(folder);
            else if (run[0] == u"gift" || run[0] == u"volumes")
                writeGivingYear(folder);
            else
                writeLinkedYear(folder);
        };
        // A volume is settled where the restore and the next backup meet it.
        if (run[0] == u"volumes")
            k.root = QStringLiteral("vol");
        if (run[0] == u"moveyear-school")
            k.open = &openSchoolLayout;
        const test::KillRunFigures fig = test::killAtEveryStep(k);
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0, qPrintable(fig.summary() + u' ' + fig.mixedFiles.join(u'|')));
        QVERIFY2(fig.before > 0 && fig.after > 0, qPrintable(fig.summary()));
    }
};

QTEST_GUILESS_MAIN(TestAlumniMachines)
#include "tst_alumni_machines.moc"
