// Test helper: locks one record of a file, says so, and holds the lock until told to stop.
#include "base/record_file.h"
#include "base/qep_error.h"
#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char* argv[]) {
    if (argc < 4)
        return 2;
    try {
        qm::RecordFile f(QString::fromLocal8Bit(argv[1]), std::stoi(argv[2]));
        f.lock(std::stoi(argv[3]));
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        f.unlock(std::stoi(argv[3]));
    } catch (const qm::QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
    return 0;
}
