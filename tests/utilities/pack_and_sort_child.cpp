// Test helper: packs and sorts year 98 of the folder it is given (bills in its "bills" folder)
// and prints the steps its commit record passed, or "error" and the failure.
//   pack_and_sort_child <folder>
#include "base/commit_record.h"
#include "utilities/data/pack_and_sort.h"
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 2)
        return 2;
    const QString folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath() + u'/';
    const qm::PackAndSortResult r = qm::packAndSortYear(folder, folder + QStringLiteral("bills/"), QStringLiteral("98"));
    if (!r.done()) {
        std::printf("error %s\n", qPrintable(r.failure));
        return 1;
    }
    std::printf("steps %d\n", qm::saveStepsReached());
    return 0;
}
