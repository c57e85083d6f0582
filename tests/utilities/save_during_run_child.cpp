// Test helper: one save of another machine made while a pack and sort runs. It says "70" the
// first time it meets the lock, retries as the error screen's Retry does, and says "saved"
// once through (or "error" and the number).
//   save_during_run_child grade <roster> <record> <offset> <text>   a report-card record update
//   save_during_run_child payment <journal> <number> <amount>       a payment appended
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "billing/data/payment_journal.h"
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <functional>

namespace {
int retried(const std::function<void()>& save) {
    bool said = false;
    QElapsedTimer t;
    t.start();
    for (;;) {
        try {
            save();
            std::printf("saved\n");
            return 0;
        } catch (const qm::QepError& e) {
            if (e.number() != qm::err::FileInUse || t.elapsed() > 60000) {
                std::printf("error %d %s\n", e.number(), qPrintable(e.description()));
                return 1;
            }
            if (!said) {
                std::printf("70\n");
                std::fflush(stdout);
                said = true;
            }
        }
        QThread::msleep(20);
    }
}
} // namespace

int main(int argc, char* argv[]) {
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == u"grade" && argc == 6) {
        // The file stays open across the retries, as an editing screen holds it.
        qm::RecordFile roster(QString::fromLocal8Bit(argv[2]), 512);
        const int n = std::atoi(argv[3]);
        const int offset = std::atoi(argv[4]);
        const QByteArray text(argv[5]);
        return retried([&] {
            qm::updateRecordLocked(roster, n, [&](QByteArray& rec) {
                rec.replace(offset, text.size(), text);
                return true;
            });
        });
    }
    if (mode == u"payment" && argc == 5) {
        const QString journal = QString::fromLocal8Bit(argv[2]);
        const qm::PaymentEntry e = qm::PaymentEntry::make(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]), u'K', {});
        return retried([&] { qm::PaymentJournal::append(journal, e); });
    }
    return 2;
}
