// Test helper: one machine working on the after-school files while another does too.
//   afterschool_machine pay     <accounts> <roster> <journal> <child> <date> <amount> <count>
//   afterschool_machine parents <roster> <child> <count>
//   afterschool_machine hours   <roster> <dayfile> <child> <day> <count>
//   afterschool_machine packsort <folder>
// "pay" records count payments of the amount as the payments screen does; "parents" saves
// count edits of the child's first parent's name as the student data screen does (the fields
// it changed, under the record's lock); "hours" saves the day count times as the hours entry
// does, the child's hours one period more each time; "packsort" packs and sorts the year 98 of the
// folder and prints the steps its commit record passed. Prints "done" or "error N".
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/pack_sort.h"
#include "afterschool/hours_entry.h"
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "billing/data/account_store.h"
#include "billing/data/packed_date.h"
#include <QCoreApplication>
#include <QString>
#include <QThread>
#include <cstdio>
#include <string>

using namespace qm;

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const std::string what = argv[1];
    auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    try {
        if (what == "pay" && argc == 9) {
            RecordFile accounts(arg(2), AfterSchoolAccount::kLength);
            RecordFile roster(arg(3), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
            PaymentRequest r;
            r.journalPath = arg(4);
            r.studentNo = std::stoi(argv[5]);
            r.packedDate = int16_t(fnrn(arg(6)));
            r.amountText = arg(7);
            const int count = std::stoi(argv[8]);
            for (int i = 0; i < count; ++i) {
                const AccountShape shape =
                    AfterSchoolAccount::shape(tallyHours(AfterSchoolStudent(roster.read(r.studentNo)).dayString()), 4);
                const QByteArray shown = accountOfCells(shape, cellsOfAccount(shape, accounts.read(r.studentNo)));
                r.comment = QStringLiteral("pid %1 payment %2").arg(QCoreApplication::applicationPid()).arg(i + 1);
                PaymentProgress progress;
                if (recordPayment(accounts, shape, r, shown, shown, progress) != PaymentOutcome::Recorded) {
                    std::printf("full\n");
                    return 1;
                }
                QThread::usleep(200);
            }
        } else if (what == "parents" && argc == 5) {
            RecordFile roster(arg(2), AfterSchoolStudent::kLength);
            const int n = std::stoi(argv[3]);
            const int count = std::stoi(argv[4]);
            for (int i = 0; i < count; ++i) {
                const AfterSchoolStudent shown(roster.read(n));
                AfterSchoolStudent edited = shown;
                edited.setText(AfterSchoolStudent::Parent1Name, QStringLiteral("Parent edit %1").arg(i + 1));
                QThread::usleep(300); // the office types
                for (;;) {
                    try {
                        updateRecordLocked(roster, n, [&](QByteArray& rec) {
                            applyChangedFields(AfterSchoolStudent::layout(), shown.raw(), edited.raw(), rec);
                            return true;
                        });
                        break;
                    } catch (const QepError& e) {
                        if (e.number() != err::FileInUse)
                            throw;
                        QThread::usleep(500); // the error screen's retry
                    }
                }
            }
        } else if (what == "hours" && argc == 7) {
            const int child = std::stoi(argv[4]);
            const int day = std::stoi(argv[5]);
            const int count = std::stoi(argv[6]);
            for (int i = 0; i < count; ++i) {
                QVector<AttendanceRow> rows(1);
                rows[0].number = QString::number(child + 1000);
                rows[0].code = *FNU(QString::number(0.25 * (i + 1)), 4);
                rows[0].numberAsRead = rows[0].number;
                DaySaveHooks hooks;
                hooks.retry = [](const QepError&) {
                    QThread::usleep(500); // the error screen's retry
                    return true;
                };
                const DaySaveResult r = SaveDayList(rows, day, false, arg(2), arg(3), hoursDayKind(), hooks);
                if (!r.saved) {
                    std::printf("failed %s\n", qPrintable(r.failure));
                    return 1;
                }
            }
        } else if (what == "packsort" && argc == 3) {
            const QString folder = arg(2) + u'/';
            const PackSortResult r = packAndSortAfterSchool(folder, folder, QStringLiteral("98"));
            if (!r.done()) {
                std::printf("failed %s\n", qPrintable(r.failure));
                return 1;
            }
            std::printf("steps %d\n", saveStepsReached());
            return 0; // the kill run reads the steps last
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
