// One machine's detention save, for the test of two machines saving at once: "add" adds a
// tardiness entry for students 1 to the count, "attend" records 60 minutes served by each.
#include "detention/data/detention_attendance.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_lock.h"
#include "detention/data/detention_save.h"
#include "base/qep_error.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + u'/';
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    qm::setDetentionLockWait(120000);
    try {
        if (mode == u"add") {
            QVector<QStringList> entries;
            for (int n = 1; n <= count; ++n)
                entries << qm::fitFields({QString::number(n), "T", "15", "late bus", "1", "10/19/26"});
            const qm::AddEntriesResult r = qm::SaveAddedEntries(folder, "26", entries, 99, "10/20/26");
            std::printf("%s\n", r.saved ? "saved" : qPrintable(r.refusal));
            return r.saved ? 0 : 1;
        }
        QVector<qm::ServedRow> rows;
        for (int n = 1; n <= count; ++n)
            rows.push_back({QString::number(n), "60"});
        qm::SaveDetentionAttendance(folder, "26", rows, "10/21/26", false, {});
        std::printf("saved\n");
        return 0;
    } catch (const qm::QepError& e) {
        std::printf("error %d %s\n", e.number(), qPrintable(e.fileName()));
        return 1;
    }
}
