#pragma once
// Append: the alumni of another alumni file (the graduates the school side's year-end leaves)
// added after the last record of the current one. Both files are checked first (a file that is
// cut, holds no text where text belongs or is far too long is named as damaged, and nothing is
// added); alumni already in the current file under the same code and name are named before they
// are added a second time. Notes are not copied, so the appended records keep no note or link
// numbers ("CX" links them again); the range stays within the chosen file and the current file
// never passes the 32767 records its numbers can reach.
#include "alumni/data/alumnus_record.h"
#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

class AlumniAppend {
public:
    // The files of a folder named "ALUMNI.L" and two more characters, in any letter case.
    static QStringList candidates(const QString& folder);
    // The range list: "New Alumni", then for each record its name, or "~ b blank" for a free one.
    // Raises QepError 321 for a damaged file.
    static QStringList listLines(const QString& chosenPath);
    // Records of a file (0 for a missing one). Raises QepError 321 for a damaged file.
    static int countOf(const QString& path);

    // Records start..end of the chosen file (held within it) whose code and name, blanks aside,
    // an alumnus of the current file has already: their numbers in the chosen file.
    static QVector<int> alreadyThere(const QString& currentStored, const QString& chosenPath, int start, int end);

    struct Outcome {
        int appended = 0;
        int first = 0;         // the number the first appended record took
        int leftOut = 0;       // records left out as already there
        bool tooMany = false;  // refused: the current file would pass 32767 records
    };
    // Records start..end of the chosen file (held within it) after the current file's last one,
    // under the file's append lock; with leaveOutThere, those already there (as the file is
    // then) are left out. Raises QepError (321 naming a damaged file: nothing added).
    static Outcome append(const QString& currentStored, const QString& chosenPath, int start, int end, bool leaveOutThere = false);
};

} // namespace qm
