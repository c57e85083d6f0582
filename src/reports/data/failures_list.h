#pragma once
// FAILURES.L of the report-card year: the students the last "Failures" run found with more
// than one failing mark, one a line in student-number order, each the number with one blank
// before it. The tracking sheets read it back item by item.
#include <QList>
#include <QString>

namespace qm {

class FailuresList {
public:
    // DataPath & "FAILURES.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // " 12": the line of one student.
    static QString lineOf(int student);
    // Replaces the list whole (through a temporary file), so a run that fails leaves the last
    // complete list.
    static void write(const QString& storedPath, const QList<int>& students);
    // The number value of every comma-separated item, in file order; a missing file raises
    // QepError 53.
    static QList<int> read(const QString& storedPath);
};

} // namespace qm
