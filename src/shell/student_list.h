#pragma once
// The student list (Cmbs) the editing screens pick a student from: an empty entry carrying the
// number 0, then each roster name (blank ones too) carrying its student number, kept sorted by
// name; and nst, the list position of a student number.
#include <QString>
#include <QStringList>
#include <QVector>
#include <utility>

class QComboBox;

namespace qm {

// Sorts stably into the order QString::compare(a, b, Qt::CaseInsensitive) gives, each text
// folded once rather than at every comparison: the lists' alphabetical order, letter case aside.
void sortByNameCaseBlind(QVector<std::pair<QString, int>>& entries);
// names: the roster's names, record n at index n - 1.
void fillStudentList(QComboBox* Cmbs, const QStringList& names);
// The same from each entry's text and number, in any order.
void fillStudentList(QComboBox* Cmbs, QVector<std::pair<QString, int>> entries);
// Adds the entries after the list's own, each text carrying its number, in one insertion: a
// school's students added one by one cost the list a round of change notices each.
void appendListEntries(QComboBox* list, const QVector<std::pair<QString, int>>& entries);
// nst: the list position of a student number among positions 1..count, 0 when none.
int studentListPosition(const QComboBox* Cmbs, int count, int student);
// A list entry's text, empty beyond the list.
QString listEntry(const QComboBox* list, int position);

} // namespace qm
