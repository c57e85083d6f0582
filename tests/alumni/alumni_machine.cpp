// Test helper: one machine working on the alumni files while another does too.
//   alumni_machine pay    <folder> <alumnus> <amount> <count>
//   alumni_machine pledge <folder> <alumnus> <amount> <count>
//   alumni_machine edit   <folder> <alumnus> <count>
//   alumni_machine add    <folder> <count>
//   alumni_machine gifts  <folder> pay|pledge <count>
//   alumni_machine moveyear <folder>
//   alumni_machine moveyear-school <start folder>
//   alumni_machine packsort <folder>
//   alumni_machine restore  <folder>
//   alumni_machine merge    <folder>
//   alumni_machine gift     <folder> pay|pledge
//   alumni_machine volumes  <folder>
// "pay" and "pledge" enter count gifts as the payment and pledge frames do (the log line and
// the record in one save), a pledge machine writing the pledge counters after each entry as
// the pledge frame does; "edit" saves count full edits of the employer, each from what the
// screen showed; "add" saves count new alumni and prints the numbers they took; "gifts" enters
// count payments (or pledges) of 1 for alumnus 1, the i-th named "GIFT i" in its log line.
// Prints "done" (after the numbers) or "error N". "moveyear" moves the year 26 on (the ID file
// QEP.DAT of the folder rewritten with it); "moveyear-school" does so in a school's layout: the
// folder's "alumni" folder moved on, the QEP.DAT beside it given the new year as its item 9,
// both folders watched as the program watches them. "packsort" packs ALUMNI.L26 and "restore"
// restores the backup in the folder's "bak" folder, "merge" merges the folder's import files
// taking every imported record and removes them, "gift" enters one payment or pledge of 40 for
// alumnus 3 and "volumes" backs the year up to the folder's "vol" volume; each prints the steps
// their save passed, for the kill runs.
#include "alumni/data/alumni_backup.h"
#include "alumni/data/alumni_merge.h"
#include "alumni/data/alumni_pack_sort.h"
#include "alumni/data/alumni_restore.h"
#include "alumni/data/alumni_store.h"
#include "alumni/data/alumni_year.h"
#include "base/commit_record.h"
#include "alumni/data/gift_logs.h"
#include "base/qep_error.h"
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <string>

using namespace qm;

int main(int argc, char* argv[]) {
    if (argc < 3)
        return 2;
    const std::string what = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]) + u'/';
    AlumniFiles files(folder, QStringLiteral("26"));
    const qint64 pid = QCoreApplication::applicationPid();
    try {
        if ((what == "pay" || what == "pledge") && argc == 6) {
            const int n = std::stoi(argv[3]);
            const bool pay = what == "pay";
            const QString amount = QString::fromLocal8Bit(argv[4]);
            // The pledge frame's counters: read when the log is opened, written after each entry.
            const QString totalsFile = PledgeTotals::fileName(folder, QStringLiteral("26"));
            PledgeTotals since;
            PledgeTotals::read(totalsFile, since);
            for (int i = 0; i < std::stoi(argv[5]); ++i) {
                const AlumnusRecord shown = files.read(n);
                GiftEntry e{n, amount, shown.code(), shown.name(),
                            GiftLog::fileName(pay ? GiftLog::Payments : GiftLog::Pledges, folder, QStringLiteral("26")),
                            GiftLog::dateText(QDate::currentDate())};
                GiftProgress progress;
                if ((pay ? enterPayment(files, e, progress) : enterPledge(files, e, progress)) != GiftOutcome::Done) {
                    std::printf("does not fit\n");
                    return 1;
                }
                if (!pay) {
                    PledgeTotals counted = since;
                    counted.entries = gift_counters::countOn(counted.entries, gift_counters::signOf(amount));
                    counted.total = gift_counters::sumOn(counted.total, amount);
                    since = PledgeTotals::writeAdding(totalsFile, since, counted, false);
                }
                QThread::usleep(200);
            }
        } else if (what == "gifts" && argc == 5) {
            const bool pay = std::string(argv[3]) == "pay";
            const QString log = GiftLog::fileName(pay ? GiftLog::Payments : GiftLog::Pledges, folder, QStringLiteral("26"));
            for (int i = 1; i <= std::stoi(argv[4]); ++i) {
                const AlumnusRecord shown = files.read(1);
                GiftEntry e{1, QStringLiteral("1"), shown.code(), QStringLiteral("GIFT %1").arg(i), log, QStringLiteral("06/15/26")};
                GiftProgress progress;
                if ((pay ? enterPayment(files, e, progress) : enterPledge(files, e, progress)) != GiftOutcome::Done) {
                    std::printf("does not fit\n");
                    return 1;
                }
            }
        } else if (what == "gift" && argc == 4) {
            // One payment (or pledge) for alumnus 3, for the kill runs.
            const bool pay = std::string(argv[3]) == "pay";
            const AlumnusRecord shown = files.read(3);
            GiftEntry e{3, QStringLiteral("40"), shown.code(), shown.name(),
                        GiftLog::fileName(pay ? GiftLog::Payments : GiftLog::Pledges, folder, QStringLiteral("26")),
                        QStringLiteral("06/15/26")};
            GiftProgress progress;
            pay ? enterPayment(files, e, progress) : enterPledge(files, e, progress);
            std::printf("steps %d\n", saveStepsReached());
            return 0;
        } else if (what == "volumes") {
            AlumniBackup backup(folder, QStringLiteral("26"));
            backup.today = QDate(2026, 7, 14);
            AlumniBackup::Volumes v;
            v.place = [&](int) { return folder + QStringLiteral("vol"); };
            v.replaceSlice = [](const QString&) { return true; };
            backup.toVolumes(4, v);
            std::printf("steps %d\n", saveStepsReached());
            return 0;
        } else if (what == "edit" && argc == 5) {
            const int n = std::stoi(argv[3]);
            for (int i = 0; i < std::stoi(argv[4]); ++i) {
                AlumnusSave s;
                s.number = n;
                s.shown = files.read(n);
                s.edited = s.shown;
                s.edited.setText(AlumnusRecord::Employer, QStringLiteral("EMPLOYER %1").arg(i + 1));
                QThread::usleep(300); // the office types
                saveAlumnus(files, s);
            }
        } else if (what == "add" && argc == 4) {
            for (int i = 0; i < std::stoi(argv[3]); ++i) {
                AlumnusSave s;
                s.isNew = true;
                s.number = files.count() + 1;
                s.edited.setText(AlumnusRecord::Code, QStringLiteral("A99NE%1").arg(i));
                s.edited.setText(AlumnusRecord::Name, QStringLiteral("NEW %1 %2").arg(pid).arg(i));
                if (!saveAlumnus(files, s)) {
                    std::printf("full\n");
                    return 1;
                }
                std::printf("%d\n", s.number);
            }
        } else if (what == "moveyear-school") {
            watchSaveFolder(folder);
            watchSaveFolder(folder + QStringLiteral("alumni"));
            // QEP.DAT as it stands, its item 9 (the alumni year) the new one.
            QFile id(folder + QStringLiteral("QEP.DAT"));
            QList<QByteArray> items = id.open(QIODevice::ReadOnly) ? id.readAll().split('\n') : QList<QByteArray>();
            if (!items.isEmpty() && items.last().isEmpty())
                items.removeLast();
            for (QByteArray& item : items)
                item = item.trimmed();
            while (items.size() < 9)
                items << QByteArray();
            items[8] = "27";
            AlumniYearMove(folder + QStringLiteral("alumni\\"), QStringLiteral("26")).run(folder + QStringLiteral("QEP.DAT"), items.join("\r\n") + "\r\n");
            std::printf("steps %d\n", saveStepsReached());
            return 0;
        } else if (what == "moveyear") {
            AlumniYearMove(folder, QStringLiteral("26")).run(folder + QStringLiteral("QEP.DAT"), "moved\r\n");
            std::printf("steps %d\n", saveStepsReached());
            return 0;
        } else if (what == "restore") {
            AlumniRestore(folder, QStringLiteral("26"), AlumniRestore::Target::Restore).fromFolder(folder + QStringLiteral("bak"));
            std::printf("steps %d\n", saveStepsReached());
            return 0;
        } else if (what == "merge") {
            AlumniMerge m(folder, QStringLiteral("26"));
            m.autoFix = true;
            m.begin(1, AlumnusRecord::kMaxRecords);
            while (m.advance() == AlumniMerge::State::Waiting)
                m.decide(MergeChoice::Imported);
            m.save(true);
            std::printf("steps %d\n", saveStepsReached());
            return 0;
        } else if (what == "packsort") {
            AlumniPackSort(folder, QStringLiteral("26")).run();
            std::printf("steps %d\n", saveStepsReached());
            return 0;
        } else {
            return 2;
        }
    } catch (const QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
    std::printf("done\n");
    return 0;
}
