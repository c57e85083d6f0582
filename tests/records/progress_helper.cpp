// Test helper: one machine's progress work, started by the tests of two machines at once.
//   course <roster> <progress> <course> <students comma list> <edit>...   edit = student:column:text
//     reads the course's rows, types the edits, says "loaded", waits for a line, saves.
//   attendance <roster> <progress> <sdf> <quarter> <date>
//     says "ready", waits for a line, runs Record Attendance with the calendar 0,45,90,135,180.
// A record locked by the other machine is tried again (up to two seconds).
#include "base/record_file.h"
#include "records/data/progress_class_entry.h"
#include "records/data/progress_report_record.h"
#include "students/data/report_card_record.h"
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {
int waits = 0;
bool retryBusy(const qm::QepError& e) {
    if (e.number() != 70 || ++waits > 200)
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}
void waitForGo(const char* said) {
    std::printf("%s\n", said);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3)
        return 2;
    const std::string mode = argv[1];
    try {
        qm::RecordFile roster(QString::fromLocal8Bit(argv[2]), qm::ReportCardRecord::kLength);
        qm::RecordFile progress(QString::fromLocal8Bit(argv[3]), qm::ProgressReportRecord::kLength);
        if (mode == "course" && argc >= 6) {
            const int course = std::stoi(argv[4]);
            QVector<int> students;
            for (const QString& s : QString::fromLocal8Bit(argv[5]).split(u','))
                students << s.toInt();
            QVector<qm::ProgressClassRow> rows = qm::loadClassRows(roster, progress, students, course);
            for (int i = 6; i < argc; ++i) {
                const QStringList e = QString::fromLocal8Bit(argv[i]).split(u':');
                const int p = int(students.indexOf(e.value(0).toInt()));
                const int column = e.value(1).toInt();
                if (p >= 0)
                    rows[p].Cells[column] = qm::fitClassCell(e.value(2), qm::classCellWidth(column, course == 1));
            }
            waitForGo("loaded");
            const qm::ProgressSaveResult r = qm::saveCourseEntries(roster, progress, course, rows, {retryBusy});
            std::printf("written %d\n", r.written);
            return r.stopped ? 1 : 0;
        }
        if (mode == "attendance" && argc >= 7) {
            waitForGo("ready");
            const qm::ProgressAttendanceResult r = qm::recordProgressAttendance(
                roster, progress, QString::fromLocal8Bit(argv[4]), {0, 45, 90, 135, 180}, std::stoi(argv[5]),
                QString::fromLocal8Bit(argv[6]), {{}, retryBusy});
            std::printf("counted %d stamped %d\n", r.counted, r.stamped);
            return r.stopped ? 1 : 0;
        }
        return 2;
    } catch (const qm::QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
}
