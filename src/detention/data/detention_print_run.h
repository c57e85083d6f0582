#pragma once
// What the detention printouts are handed by print screen 3: the screen reads its controls
// into a run, and the printout plugged in under the option code runs on it.
#include "output/print_range.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace qm {

struct DetentionPrintRun {
    QString dataPath;
    QString yearCode;                 // the year of every file read (CurrentYearCode)
    int kind = 0;                     // OptDtSum: 0 current, 1 past, 2 letters, 3 teacher analysis
    PrintRange range;
    std::array<QString, 4> minimums;  // TxtDtSum 0..3 as typed
    QStringList listEntries;          // the screen's list by index (teacher analysis: teacher k)
    QString dueDate;                  // txtdueda as typed (notices)
    QDate today = QDate::currentDate();
    std::function<void(int)> showProgress;
    std::function<void(const QString&)> openingFile; // told each file's name before it is opened
};

} // namespace qm
