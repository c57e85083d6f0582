// Test helper: another machine's work on a class year's permanent records.
//   hold <dataPath> <key> <n> <field> <value>: locks record n, says "locked", waits for a line,
//       then sets the field (as the base data editor saves it) and releases the lock.
//   edit <file> <line> <text> <answer>: reads the individual record, says "loaded", waits for a
//       line, replaces line <line> and saves as the editor does (answer y or n to a changed file).
//   overwrite <file> <line> <text>: writes the text over the start of line <line> in place (the
//       same file, no length changed), as a program that edits files in place does.
//   sort <dataPath> <key> <records>: a name sort that is killed after writing that many records;
//       says the save steps it passed when it ends.
//   sortwait <dataPath> <key>: a name sort that says "read" once it has read the records, waits
//       for a line, then writes them and says "sorted".
//   grades <perSave> <first> <last>: the grade transfer of the year 97 (school SM) in the current
//       folder, every differing line taken from the report card; says the save steps it passed.
//   transfer <perSave> <first> <last>: the base data transfer of the year 97 (school SM) in the
//       current folder, saving perSave students at a time; says the save steps it passed.
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "records/data/permanent_sorts.h"
#include "records/data/permanent_transfers.h"
#include <QFile>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

using namespace qm;

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    auto arg = [&](int i) { return i < argc ? QString::fromLocal8Bit(argv[i]) : QString(); };
    std::string line;
    try {
        if (mode == "hold" && argc >= 7) {
            PermanentRecordFile f;
            f.open(arg(2), arg(3));
            f.updateLocked(arg(4).toInt(), [&](PermanentRecord& r) {
                std::printf("locked\n");
                std::fflush(stdout);
                std::getline(std::cin, line);
                r.setText(arg(5).toInt(), arg(6));
                return true;
            });
            std::printf("written\n");
            return 0;
        }
        if (mode == "edit" && argc >= 6) {
            const QByteArray before = IndividualRecordFile::readBytes(arg(2));
            IndividualRecordFile file = IndividualRecordFile::fromBytes(before);
            std::printf("loaded\n");
            std::fflush(stdout);
            std::getline(std::cin, line);
            file.lines()[arg(3).toInt() - 1] = arg(4).toLatin1();
            bool asked = false;
            const bool written = writeIfUnchanged(arg(2), before, file, [&] {
                asked = true;
                return arg(5) == u"y";
            });
            std::printf("%s%s\n", asked ? "asked " : "", written ? "written" : "kept");
            return 0;
        }
        if (mode == "overwrite" && argc >= 5) {
            QFile f(arg(2));
            if (!f.open(QIODevice::ReadWrite))
                return 1;
            const QByteArray bytes = f.readAll();
            qsizetype at = 0;
            for (int n = 1; n < arg(3).toInt() && at >= 0; ++n) {
                const qsizetype end = bytes.indexOf('\n', at);
                at = end < 0 ? -1 : end + 1;
            }
            const QByteArray text = arg(4).toLatin1();
            if (at < 0 || at + text.size() > bytes.size() || !f.seek(at) || f.write(text) != text.size())
                return 1;
            std::printf("overwritten\n");
            return 0;
        }
        if (mode == "sort" && argc >= 5) {
            const int stopAt = arg(4).toInt();
            sortStudentNames(arg(2), arg(3), [&](NameSortPhase phase, int done, int) {
                if (phase == NameSortPhase::Writing && done > stopAt)
                    std::raise(SIGKILL);
                return true;
            });
            std::printf("sorted\nsteps %d\n", saveStepsReached());
            return 0;
        }
        if (mode == "sortwait" && argc >= 4) {
            sortStudentNames(arg(2), arg(3), [&](NameSortPhase phase, int done, int) {
                if (phase == NameSortPhase::Writing && done == 1) {
                    std::printf("read\n");
                    std::fflush(stdout);
                    std::getline(std::cin, line);
                }
                return true;
            });
            std::printf("sorted\n");
            return 0;
        }
        if (mode == "grades" && argc >= 5) {
            GradeTransferOptions o;
            o.yearCode = QStringLiteral("97");
            o.box.schoolCode = QStringLiteral("SM");
            o.box.yearCode = QStringLiteral("97");
            o.studentsPerSave = arg(2).toInt();
            o.first = arg(3).toInt();
            o.last = arg(4).toInt();
            const PermanentTransferSummary s = runGradeTransfer(o, {});
            std::printf("written %d skipped %d%s\nsteps %d\n", s.written, s.skipped, s.stopped ? " stopped" : "", saveStepsReached());
            return 0;
        }
        if (mode == "transfer" && argc >= 5) {
            BaseTransferOptions o;
            o.yearCode = QStringLiteral("97");
            o.schoolCode = QStringLiteral("SM");
            o.studentsPerSave = arg(2).toInt();
            o.first = arg(3).toInt();
            o.last = arg(4).toInt();
            BaseTransferHooks h;
            h.report = [](const QString& text) { std::printf("report %s\n", qPrintable(text)); };
            const PermanentTransferSummary s = runBaseTransfer(o, h);
            std::printf("written %d created %d skipped %d%s\nsteps %d\n", s.written, s.created, s.skipped,
                        s.stopped ? " stopped" : "", saveStepsReached());
            return 0;
        }
    } catch (const QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
    return 2;
}
