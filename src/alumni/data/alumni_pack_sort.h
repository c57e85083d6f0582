#pragma once
// Pack and sort of the alumni file: the records that have a code, in code order (equal codes by
// their old numbers compared as text, so 10 before 9), numbered afresh; the old file kept as
// ALUMNI.OLD. Both files change in one save, so a failure or a kill before it is done leaves the
// alumni file as it was.
#include "alumni/data/alumni_run.h"
#include <QString>
#include <QVector>

namespace qm {

class AlumniPackSort {
public:
    AlumniPackSort(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;

    // The old record numbers in their new order; codes below "A" are dropped.
    static QVector<int> order(const QVector<AlumnusRecord>& records);

    QString oldFilePath() const;   // ALUMNI.OLD in the alumni folder, as found or to be made
    bool oldFileExists() const;
    // The records of the alumni file; 0 for a missing one. Raises QepError 321 for a damaged one.
    int count() const;
    // Writes the packed file and ALUMNI.OLD. Returns how many records were kept. Raises QepError
    // (nothing changed).
    int run();
    // The alpha, zip and cross-reference lists of the year, built on the old numbers; a file
    // that cannot go stays.
    void removeLists();

private:
    QString m_path, m_year, m_alumni;
};

} // namespace qm
