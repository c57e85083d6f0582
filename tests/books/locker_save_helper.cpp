// Test helper: another machine's locker editor.
//   lockers roster students(comma list) rounds: saving round after round; each round opens the
//     locker file, gives student i of the list locker 1 + (i + round) mod n, and saves, waiting
//     for a roster record another machine holds. Reports "rounds R saves S".
//   assign lockers roster locker student: one save giving the student the locker. Reports
//     "saved".
#include "base/qep_error.h"
#include "books/data/locker_record.h"
#include "books/data/locker_save.h"
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {
int assign(const QString& lockers, const QString& roster, int locker, const QString& student) {
    qm::LockerTable table;
    table.load(lockers);
    qm::LockerRecord l = table.locker(locker);
    l.setStudentNo(student);
    table.setLocker(locker, l);
    qm::LockerSaveHooks hooks;
    hooks.saveIntoChanged = [](int) { return true; };
    if (!qm::saveLockers(table, lockers, QStringLiteral("LOCKERS.L"), roster, hooks).written)
        return 1;
    std::printf("saved\n");
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc == 6 && std::string(argv[1]) == "assign") {
        try {
            return assign(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::stoi(argv[4]),
                          QString::fromLocal8Bit(argv[5]));
        } catch (const qm::QepError& e) {
            std::printf("error %d\n", e.number());
            return 1;
        }
    }
    if (argc < 5)
        return 2;
    const QString lockers = QString::fromLocal8Bit(argv[1]), roster = QString::fromLocal8Bit(argv[2]);
    QList<int> students;
    for (const QString& s : QString::fromLocal8Bit(argv[3]).split(u','))
        students << s.toInt();
    const int rounds = std::stoi(argv[4]);
    qm::LockerSaveHooks hooks;
    hooks.saveIntoChanged = [](int) { return true; };
    hooks.retry = [](const qm::QepError& e) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return e.number() == 70;
    };
    long saves = 0;
    try {
        for (int r = 0; r < rounds; ++r) {
            qm::LockerTable table;
            table.load(lockers);
            const int n = int(students.size());
            for (int i = 0; i < n; ++i) {
                qm::LockerRecord l = table.locker(1 + (i + r) % n);
                l.setStudentNo(QString::number(students[i]));
                table.setLocker(1 + (i + r) % n, l);
            }
            const qm::LockerSaveResult result = qm::saveLockers(table, lockers, QStringLiteral("LOCKERS.L"), roster, hooks);
            if (!result.written || result.stopped)
                return 1;
            saves += result.rosterWritten;
        }
    } catch (const qm::QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
    std::printf("rounds %d saves %ld\n", rounds, saves);
    return 0;
}
