// Test helper: rewrites one file whole, over and over, alternating two contents, until killed.
// Says "ready" once the first rewrite is done.
#include "base/qep_error.h"
#include "base/text_file.h"
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    QStringList a, b;
    for (int i = 0; i < 2000; ++i)
        a << QStringLiteral("first version, line %1").arg(i);
    for (int i = 0; i < 3000; ++i)
        b << QStringLiteral("second version, line %1").arg(i);
    try {
        for (long round = 0;; ++round) {
            qm::writeTextLines(path, round % 2 ? b : a);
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
