#pragma once
// The two sorts of a class year's permanent records: the record file into name order (records
// without a name dropped), and a student's individual record into line-letter order.
#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>

namespace qm {

class PermanentRecord;

// The name sort's order: each named record's entry is the first 20 characters of its Name,
// "/", and its number after a blank; entries in byte order, equal ones in record order.
// names: the stored Name fields, record 1 first. Gives the record numbers in their new order.
QVector<int> nameSortOrder(const QVector<QByteArray>& names);

struct NameSortResult {
    int records = 0; // in the file before
    int kept = 0;    // named records written
    bool cancelled = false;
};
enum class NameSortPhase { Reading, Writing };
// Called for every record read and written; false ends the sort with the record file untouched.
using NameSortProgress = std::function<bool(NameSortPhase phase, int done, int total)>;

// Rewrites the class year's record file in name order. The work file TEMP.<key> is written
// afresh beside it and then takes the record file's name in one rename, so a failure at any
// point leaves the old record file whole. Raises QepError when a step fails.
NameSortResult sortStudentNames(const QString& dataPath, const QString& key, const NameSortProgress& progress = {});

struct LineSortResult {
    enum Outcome { Sorted, NoCode, Missing } outcome = Sorted;
    bool nameMismatch = false; // line 1 names someone else (the file is sorted all the same)
};
// Sorts the lines of the record's individual record file and writes it back. A file that is not
// there is reported, not made.
LineSortResult sortIndividualRecord(const QString& dataPath, const PermanentRecord& record);

} // namespace qm
