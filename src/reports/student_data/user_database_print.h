#pragma once
// The print of a school-defined database: "&Use" reads its structure, legend, data and designed
// page; Print writes each student's designed page (the values placed at their rows and columns)
// or the items the grid lists, across and down, for a range, a target and a sequence.
#include "output/print_range.h"
#include "userdb/data/user_database.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace qm {

class RecordFile;

struct UserDatabasePrint {
    QChar letter;
    UserDatabaseStructure structure;
    QString dataFile;            // the stored name of SDFx.L
    QStringList descriptions;    // item numbers 0.. (0 blank line, 1 Student #, 2 Name)
    QList<int> sizes;
    QList<int> rows, columns;
    QStringList designLines;     // 17
    int designLineCount = 0;
    QString legend;

    // "&Use": raises QepError (53 for a letter whose structure is missing).
    static UserDatabasePrint use(const QString& dataPath, QChar letter, const QString& yearCode);
    int itemCount() const { return int(structure.items.size()); }
};

struct UserDatabaseRun {
    RecordFile* studentFile = nullptr;
    UserDatabasePrint* db = nullptr;
    PrintRange range;
    bool designed = true;
    bool skipInactive = false;
    bool alphaOrder = false;
    QString targetItemText, targetText, sequenceStartText, sequenceEndText;
    bool includeSequenceNumber = false;
    QStringList parameters; // the 50 entries
    std::function<void(int)> showProgress;
    std::function<void(bool)> showPause;
};

void PrintUserDatabase(UserDatabaseRun& run);

} // namespace qm
