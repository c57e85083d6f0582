#pragma once
// Restore and import of an alumni backup set: back as the alumni year's ALUMNI.L and ALUMNOTE.L,
// or in as the import files ALUMNI.IMP and ALUMNOTE.IMP. The set is built whole before anything
// is replaced, and both files change in one save; the backup is only read, and a missing slice,
// label or note file is reported, never made.
#include "alumni/data/alumni_backup.h"
#include <QByteArray>
#include <QString>

namespace qm {

class AlumniRestore {
public:
    enum class Target { Restore, Import };
    AlumniRestore(const QString& alumniPath, const QString& yearCode, Target target);

    QString alumniTarget() const; // as stored
    QString notesTarget() const;
    bool targetExists() const;

    // ALUMNI.BAK and ALUMNOTE.BAK of the folder replace the targets whole. Raises QepError.
    void fromFolder(const QString& folder);

    // One volume of a set: its label and its slice, read and checked. Raises QepError: 53 for a
    // missing DISK_ID or slice, 321 with the reason for a label that is damaged or does not fit.
    struct Disk {
        BackupDiskId id;
        QByteArray slice;
    };
    static Disk readDisk(const QString& root);

    // Begins a set over the target as it stands (records no slice writes keep their contents).
    void beginSet();
    // The disk's records at their places; nothing is written yet.
    void addDisk(const Disk& disk);
    // Writes the set, and the notes from notesRoot (empty: the notes stay), in one save.
    // Raises QepError.
    void finishSet(const QString& notesRoot);

private:
    QString m_path, m_alumni, m_notes;
    QByteArray m_image;
};

} // namespace qm
