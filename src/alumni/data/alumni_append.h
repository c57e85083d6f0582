#pragma once
// Append: the alumni of another alumni file (the graduates the school side's year-end leaves)
// added after the last record of the current one. Notes are not copied, so the appended records
// keep no note or link numbers ("CX" links them again); the range stays within the chosen file
// and the current file never passes the 32767 records its numbers can reach.
#include "alumni/data/alumnus_record.h"
#include <QString>
#include <QStringList>

namespace qm {

class AlumniAppend {
public:
    // The files of a folder named "ALUMNI.L" and two more characters, in any letter case.
    static QStringList candidates(const QString& folder);
    // The range list: "New Alumni", then for each record its name, or "~ b blank" for a free one.
    static QStringList listLines(const QString& chosenPath);
    // Records of a file (0 for a missing one).
    static int countOf(const QString& path);

    struct Outcome {
        int appended = 0;
        int first = 0;         // the number the first appended record took
        bool tooMany = false;  // refused: the current file would pass 32767 records
    };
    // Records start..end of the chosen file (held within it) after the current file's last one,
    // under the file's append lock. Raises QepError.
    static Outcome append(const QString& currentStored, const QString& chosenPath, int start, int end);
};

} // namespace qm
