#pragma once
// Every data file the program holds open is listed here, so that leaving a screen can
// close all of them at once, as a reset of every file number does.
#include <QSet>

namespace qm {

class ClosableFile {
public:
    virtual ~ClosableFile();
    virtual void close() = 0;
protected:
    void registerOpen();
    void unregisterOpen();
};

namespace open_files {
void closeAll();
int count();
} // namespace open_files

} // namespace qm
