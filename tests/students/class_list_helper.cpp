// Test helper: builds one year's class lists over and over until killed; says "ready" once the
// first build is done. Arguments: data folder, year code.
#include "students/data/class_lists.h"
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString year = QString::fromLocal8Bit(argv[2]);
    try {
        for (long round = 0;; ++round) {
            const qm::ClassListResult r = qm::buildClassLists(folder, year, qm::ClassListOrder::Alphabetic);
            if (r.outcome != qm::ClassListResult::Outcome::Completed)
                return 1;
            if (round == 0) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        }
    } catch (const qm::QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
}
