#pragma once
// The order of the student lists: alphabetical, letter case aside.
#include <QString>
#include <QVector>
#include <utility>

namespace qm {

// Sorts stably into the order QString::compare(a, b, Qt::CaseInsensitive) gives, each text
// folded once rather than at every comparison.
void sortByNameCaseBlind(QVector<std::pair<QString, int>>& entries);

} // namespace qm
