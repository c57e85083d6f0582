// Writes the sample school into the folder given (the program's start folder).
#include "sample/sample.h"
#include "base/qep_error.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    try {
        QDir().mkpath(folder);
        qm::sample::generateSampleSchool(folder);
    } catch (const qm::QepError& e) {
        std::fprintf(stderr, "quillmere-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
