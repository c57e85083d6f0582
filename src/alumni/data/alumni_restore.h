#pragma once
// Restore and import of an alumni backup set: back as the alumni year's ALUMNI.L and ALUMNOTE.L,
// or in as the import files ALUMNI.IMP and ALUMNOTE.IMP. Every file of the set is checked, and
// the set is built whole, before anything is replaced; the set replaces both targets whole in one
// save. The backup is only read, and a missing slice, label or note file is reported, never made.
#include "alumni/data/alumni_backup.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace qm {

class AlumniRestore {
public:
    enum class Target { Restore, Import };
    AlumniRestore(const QString& alumniPath, const QString& yearCode, Target target);

    QString alumniTarget() const; // as stored
    QString notesTarget() const;
    bool targetExists() const;

    // ALUMNI.BAK and ALUMNOTE.BAK of the folder replace the targets whole. Raises QepError (321
    // naming a damaged backup file: nothing is replaced).
    void fromFolder(const QString& folder);

    // One volume of a set, once a backup to it that was cut short has been finished or undone:
    // its label and its slice, read and checked. Raises QepError: 53 for a missing DISK_ID or
    // slice, 321 with the reason for a label that is damaged, does not fit or does not vouch for
    // its slice, or a slice that is damaged.
    struct Disk {
        BackupDiskId id;
        QByteArray slice;
    };
    static Disk readDisk(const QString& root);

    // Begins a set: the targets become the set's alone.
    void beginSet();
    // The disk's records at their places; nothing is written yet. Raises QepError 321 for a disk
    // of another set, or one whose slice is short of a full disk before the last.
    void addDisk(const Disk& disk);
    // The disks of the set not yet added, by number (none before the first).
    QList<int> missingDisks() const;
    // Writes the set, and the notes from notesRoot (empty: the notes stay), in one save. Raises
    // QepError, nothing written: 321 while a disk is missing, or for notes that are damaged or
    // that the volume's label does not vouch for.
    void finishSet(const QString& notesRoot);

private:
    QString m_path, m_alumni, m_notes;
    std::optional<BackupDiskId> m_set;
    QMap<int, QByteArray> m_slices;
};

} // namespace qm
