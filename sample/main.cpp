// Writes the sample school into the folder given (the program's start folder); with
// "--id-file FILE", only the sample's ID file, as the install carries it.
#include "sample/sample.h"
#include "base/qep_error.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const bool idFileOnly = argc > 2 && std::strcmp(argv[1], "--id-file") == 0;
    const QString target = idFileOnly ? QString::fromLocal8Bit(argv[2]) : argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    try {
        if (idFileOnly) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            qm::sample::writeSampleIdFile(target);
        } else {
            QDir().mkpath(target);
            qm::sample::generateSampleSchool(target);
        }
    } catch (const qm::QepError& e) {
        std::fprintf(stderr, "quillmere-sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
