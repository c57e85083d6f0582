// One machine's attendance save, for the test of two machines saving two days at once: gives
// every student from 1 to the count the code on the day, then says "saved".
#include "attendance/attendance_day.h"
#include "attendance/data/attendance_day_file.h"
#include <QCoreApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc < 6)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]) + u'/';
    const QString year = QString::fromLocal8Bit(argv[2]);
    const int day = QString::fromLocal8Bit(argv[3]).toInt();
    const QChar code = QString::fromLocal8Bit(argv[4]).at(0);
    const int count = QString::fromLocal8Bit(argv[5]).toInt();
    QVector<qm::AttendanceRow> rows(500);
    for (int k = 1; k <= count && k <= 500; ++k) {
        rows[k - 1].number = QString::number(1000 + k);
        rows[k - 1].code = code;
    }
    qm::DaySaveHooks hooks;
    int waits = 0;
    hooks.retry = [&](const qm::QepError&) {
        QThread::msleep(1);
        return ++waits < 100000;
    };
    const qm::DaySaveResult r = qm::SaveDayAttendance(rows, day, true, folder + QStringLiteral("SDF.L") + year,
                                                      qm::AttendanceDayFile::fileName(folder, year, day), hooks);
    std::printf("%s %d\n", r.saved ? "saved" : qPrintable(r.failure), waits);
    return r.saved ? 0 : 1;
}
