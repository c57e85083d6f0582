#pragma once
// The import files of the alumni folder: ALUMNI.IMP (alumnus records) and ALUMNOTE.IMP (their
// notes), with no year code. The import writes them from a backup set; the merge compares
// record n of ALUMNI.IMP with record n of the year's ALUMNI.L, so the numbers are the same
// alumni's, and the NoteNo fields of ALUMNI.IMP are note numbers in ALUMNOTE.IMP.
#include <QString>

namespace qm {

class AlumniImportFile {
public:
    // AlumniPath & "ALUMNI.IMP" and AlumniPath & "ALUMNOTE.IMP", as stored.
    static QString alumniName(const QString& alumniPath);
    static QString notesName(const QString& alumniPath);
    // Records of ALUMNI.IMP; 0 when it is missing (looking creates nothing).
    static int count(const QString& alumniPath);
};

} // namespace qm
