// Test helper: rolls year 26 of the folder it is given over into year 27 (move, alumni,
// Append), answering Yes to the copy of the lockers, the book list and the districts, and
// prints the steps its commit record passed, or "error" and the failure.
//   next_year_child <folder>
#include "base/commit_record.h"
#include "utilities/data/next_year.h"
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    qm::NextYearSetup s;
    s.dataPath = s.alumniPath = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    s.oldYear = s.alumniYear = QStringLiteral("26");
    s.newYear = QStringLiteral("27");
    s.schoolCode = QStringLiteral("QX");
    s.alumni = true;
    qm::NextYearHooks h;
    h.askCopy = [](const QString& q) {
        for (const char* name : {"LOCKERS.L", "BOOK.L", "DISTRICT.L"})
            if (q.startsWith(QStringLiteral("Do you want to copy ") + QLatin1String(name)))
                return true;
        return false;
    };
    const qm::NextYearResult r = qm::NextYearRun(s, h).run();
    if (r.outcome != qm::NextYearResult::Outcome::Completed) {
        std::printf("error %s\n", r.error ? qPrintable(QString::number(r.error->number()) + u' ' + r.error->fileName()) : "outcome");
        return 1;
    }
    std::printf("steps %d\n", qm::saveStepsReached());
    return 0;
}
