// Test helper: one machine's grade entry on a course. Reads the course's rows, types the marks
// given, says "loaded", waits for a line on its input, saves, and reports what it did.
// Arguments: roster course students(comma list) edits... where an edit is student:column:text.
// With "stress" first: stress roster course students column rounds yes|no: round after round,
// opens the course, counts the cells of its own column that no longer hold what it saved last
// (lost cells), types a new value into its column for every student and saves, answering the
// conflict question as told (after "No", it saves again, as the user would); then reports
// "rounds R saves S conflicts C lost L last V pending P [at round:student:saved>seen ...]"
// (C: rows the question was asked about; P: rows still unsaved after the other machine's
// every write has been answered).
#include "base/record_file.h"
#include "students/data/grade_save.h"
#include "students/data/report_card_record.h"
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>

namespace {
QVector<int> studentList(const char* text) {
    QVector<int> students;
    for (const QString& s : QString::fromLocal8Bit(text).split(u','))
        students << s.toInt();
    return students;
}

int stress(int argc, char* argv[]) {
    if (argc < 8)
        return 2;
    qm::RecordFile roster(QString::fromLocal8Bit(argv[2]), qm::ReportCardRecord::kLength);
    const int course = std::stoi(argv[3]);
    const QVector<int> students = studentList(argv[4]);
    const int column = std::stoi(argv[5]);
    const int rounds = std::stoi(argv[6]);
    const bool yes = std::string(argv[7]) == "yes";
    qm::GradeSaveHooks hooks;
    hooks.retry = [](const qm::QepError& e) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return e.number() == 70;
    };
    long saves = 0, lost = 0, conflicts = 0, pending = 0;
    QString last;
    // What this machine saved last in each row (empty until it saved there): a cell that no
    // longer holds it was lost; a row still unsaved after the saves again is only pending.
    QStringList saved(students.size());
    QStringList lostAt;
    for (int r = 0; r < rounds; ++r) {
        QVector<qm::ClassRow> rows = qm::loadCourseRows(roster, students, course);
        const QString value = QString::number(100 + r % 900);
        for (int i = 0; i < rows.size(); ++i) {
            const QString seen = rows[i].marks[column].trimmed();
            if (!saved[i].isEmpty() && seen != saved[i]) {
                ++lost;
                lostAt << QStringLiteral("%1:%2:%3>%4").arg(r).arg(students[i]).arg(saved[i], seen.isEmpty() ? QStringLiteral("-") : seen);
            }
            rows[i].marks[column] = qm::marks::fixed(value, column);
        }
        // The moment a user takes to type: the other machine saves meanwhile now and then.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        int asked = 0;
        hooks.overwriteConflicts = [yes, &asked](const QVector<int>& p) {
            asked += int(p.size());
            return yes;
        };
        qm::GradeSaveResult result = qm::saveCourseRows(roster, course, rows, hooks);
        saves += result.written;
        // Each conflict answers a write of the other machine, which writes each row at most once
        // a round: past that many saves again, a row still unsaved is a fault, not bad luck.
        const long saveAgainLimit = long(rounds) * students.size() + 1;
        for (long again = 0; again < saveAgainLimit && !result.conflicts.isEmpty(); ++again) {
            result = qm::saveCourseRows(roster, course, rows, hooks);
            saves += result.written;
        }
        if (result.stopped)
            return 1;
        for (int i = 0; i < rows.size(); ++i) {
            if (qm::rowChanged(rows[i], course))
                ++pending;
            else
                saved[i] = value;
        }
        conflicts += asked;
        last = value;
    }
    std::printf("rounds %d saves %ld conflicts %ld lost %ld last %s pending %ld%s%s\n", rounds, saves, conflicts, lost,
                qPrintable(last), pending, lostAt.isEmpty() ? "" : " at ", qPrintable(lostAt.join(u' ')));
    return 0;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc > 1 && std::string(argv[1]) == "stress") {
        try {
            return stress(argc, argv);
        } catch (const qm::QepError& e) {
            std::printf("error %d\n", e.number());
            return 1;
        }
    }
    if (argc < 4)
        return 2;
    try {
        qm::RecordFile roster(QString::fromLocal8Bit(argv[1]), qm::ReportCardRecord::kLength);
        const int course = std::stoi(argv[2]);
        const QVector<int> students = studentList(argv[3]);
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
