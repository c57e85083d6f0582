// Test helper: one machine's grade entry on a course. Reads the course's rows, types the marks
// given, says "loaded", waits for a line on its input, saves, and reports what it did.
// Arguments: roster course students(comma list) edits... where an edit is student:column:text.
#include "base/record_file.h"
#include "students/data/grade_save.h"
#include "students/data/report_card_record.h"
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char* argv[]) {
    if (argc < 4)
        return 2;
    try {
        qm::RecordFile roster(QString::fromLocal8Bit(argv[1]), qm::ReportCardRecord::kLength);
        const int course = std::stoi(argv[2]);
        QVector<int> students;
        for (const QString& s : QString::fromLocal8Bit(argv[3]).split(u','))
            students << s.toInt();
        QVector<qm::ClassRow> rows = qm::loadCourseRows(roster, students, course);
        for (int i = 4; i < argc; ++i) {
            const QStringList e = QString::fromLocal8Bit(argv[i]).split(u':');
            const int p = int(students.indexOf(e.value(0).toInt()));
            if (p >= 0)
                rows[p].marks[e.value(1).toInt()] = qm::marks::fixed(e.value(2), e.value(1).toInt());
        }
        std::printf("loaded\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        int waits = 0;
        qm::GradeSaveHooks hooks;
        hooks.retry = [&waits](const qm::QepError& e) {
            if (e.number() != 70 || ++waits > 200)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return true;
        };
        hooks.overwriteConflicts = [](const QVector<int>&) { return false; };
        const qm::GradeSaveResult r = qm::saveCourseRows(roster, course, rows, hooks);
        std::printf("written %d conflicts", r.written);
        for (int p : r.conflicts)
            std::printf(" %d", students[p - 1]);
        std::printf("\n");
        return r.stopped ? 1 : 0;
    } catch (const qm::QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
}
