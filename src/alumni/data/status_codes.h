#pragma once
// The status utility: the different statuses of a range of alumni, and the reset of one status
// code to another over the range ("?" clears every status but the deceased mark "D"). The range
// stays within the alumni file: nothing is added past its end.
#include "alumni/data/alumni_run.h"
#include <QString>
#include <QStringList>

namespace qm {

class StatusCodes {
public:
    StatusCodes(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;

    enum class Refusal { None, NothingToReset, Longer };
    // Why a reset of oldCode to newCode is refused.
    static Refusal check(const QString& oldCode, const QString& newCode);
    // The status a reset leaves (the same text when the record is not to be written).
    static QString reset(const QString& status, const QString& oldCode, const QString& newCode);
    // The different statuses of records start..end in the order they first occur.
    static QStringList distinct(const QVector<AlumnusRecord>& records, int start, int end);

    // The file's record count; 0 for a missing file.
    int count() const;
    // How many records of the range the reset would change; 0 for a missing file.
    int changes(const QString& oldCode, const QString& newCode, int start, int end) const;
    // Prints each different status of the range once, "³" after it. Raises QepError.
    RunEnd list(int start, int end);
    // Rewrites the records of the range that the reset changes, each under its lock, changing only
    // the status. check() must have passed. Raises QepError.
    RunEnd reset(const QString& oldCode, const QString& newCode, int start, int end);

private:
    QString m_alumni;
};

} // namespace qm
