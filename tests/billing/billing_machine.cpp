// Test helper: one machine working on the billing files while another does too.
//   billing_machine pay  <accounts> <journal> <student> <date> <amount> <count>
//   billing_machine save <accounts> <student> <tuition> <count>
// "pay" records count payments of the amount; "save" saves count edits of the tuition (the
// tuition as typed plus the round's number of cents), each as the screens do: under the
// record's lock, merging with what the file holds. Prints "done" or "error N".
#include "base/qep_error.h"
#include "base/record_file.h"
#include "billing/data/account_cells.h"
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
    try {
        if (what == "pay" && argc == 8) {
            RecordFile accounts(QString::fromLocal8Bit(argv[2]), StudentAccount::kLength);
            PaymentRequest r;
            r.journalPath = QString::fromLocal8Bit(argv[3]);
            r.studentNo = std::stoi(argv[4]);
            r.packedDate = int16_t(fnrn(QString::fromLocal8Bit(argv[5])));
            r.amountText = QString::fromLocal8Bit(argv[6]);
            const int count = std::stoi(argv[7]);
            for (int i = 0; i < count; ++i) {
                // What the screen showed when the payer was chosen.
                const StudentAccount shown = accountOfCells(cellsOfAccount(StudentAccount(accounts.read(r.studentNo))));
                r.comment = QStringLiteral("pid %1 payment %2").arg(QCoreApplication::applicationPid()).arg(i + 1);
                PaymentProgress progress;
                if (recordPayment(accounts, r, shown, shown, progress) != PaymentOutcome::Recorded) {
                    std::printf("full\n");
                    return 1;
                }
                QThread::usleep(200);
            }
        } else if (what == "save" && argc == 6) {
            RecordFile accounts(QString::fromLocal8Bit(argv[2]), StudentAccount::kLength);
            const int n = std::stoi(argv[3]);
            const Cents tuition = centsOfText(QString::fromLocal8Bit(argv[4]));
            const int count = std::stoi(argv[5]);
            for (int i = 0; i < count; ++i) {
                const StudentAccount shown = accountOfCells(cellsOfAccount(StudentAccount(accounts.read(n))));
                QStringList cells = cellsOfAccount(shown);
                cells[4] = amountText(tuition + i + 1);
                QThread::usleep(300); // the office types
                saveAccountEdits(accounts, n, shown, accountOfCells(cells));
            }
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
