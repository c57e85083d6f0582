/*
 * Keeps the list of failing students in a text file: write puts each number on its own line in the
 * form lineOf gives, and read takes the numbers back, splitting each line at its commas.
 */
#include "reports/data/failures_list.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"

namespace qm {

QString FailuresList::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("FAILURES.L"), yearCode);
}

QString FailuresList::lineOf(int student) { return numberText(student); }

void FailuresList::write(const QString& storedPath, const QList<int>& students) {
    QStringList lines;
    for (const int n : students)
        lines << lineOf(n);
    writeTextLines(storedPath, lines);
}

QList<int> FailuresList::read(const QString& storedPath) {
    QList<int> out;
    // A line may hold several numbers, and their order is kept.
    for (const QString& line : readTextLines(storedPath))
        for (const QString& item : splitInputFields(line))
            out << toInt32(numericValue(item));
    return out;
}

} // namespace qm
