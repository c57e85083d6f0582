#pragma once
// The billing backup: the year's billing files copied whole, under their own names, into a
// destination folder; each copy through a temporary file, so a failed copy never leaves a half
// file in place of an older good one.
#include "base/file_copy.h"
#include <QString>
#include <QVector>

namespace qm {

struct BackupCopy {
    QString source;      // a native path that exists
    QString destination; // a native path
    int gauge = 0;       // the gauge shown before the copy
    int line = 0;        // the number a failure of this copy is reported with
};

enum class BackupKind { Tuition, AfterSchool };

// The copies in order: every "PAYMENTS." journal of the year's journal folder (any three
// characters after the point), the messages of the sixteen cycles, the codes, the accounts, and
// from the data folder the student data file and (tuition) the roster. Missing sources are left
// out. destination is a native folder; the after-school journals go into its ASBILL folder of
// the year.
QVector<BackupCopy> backupPlan(BackupKind kind, const QString& billsPath, const QString& dataPath, const QString& yearCode,
                               const QString& destination);

// True when a copy of the plan would land in the folder its source lies in.
bool backupOntoItsSource(const QVector<BackupCopy>& plan);

} // namespace qm
