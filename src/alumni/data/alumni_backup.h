#pragma once
// The alumni backup sets: in a folder, ALUMNI.BAK and ALUMNOTE.BAK; on a set of removable
// volumes, the alumni file cut into slices of 1400 records per capacity unit, one slice per
// volume ("ALUMNI.D" and the volume's number) labelled by DISK_ID, the notes on the last volume.
#include "alumni/data/alumni_run.h"
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace qm {

// The label of one volume of a set: " 1 , 2 , 4 ,12/14/2026", then the length and digest of
// the volume's slice, and on the volume with the notes their length and digest too, so a label
// vouches for the files beside it: " 2 , 2 , 4 ,12/14/2026, 102400 ,<digest>, 512 ,<digest>".
// Older sets' labels carry the first four fields only.
struct BackupDiskId {
    int diskNo = 0;
    int disksInSet = 0;
    int capacityUnits = 0;
    QString date;
    qint64 sliceBytes = -1; // -1: the label names no slice (an older set)
    QByteArray sliceDigest;
    qint64 notesBytes = -1; // -1: the notes are not on this volume, or the label is older
    QByteArray notesDigest;
    QString text() const;
    // Four comma-separated fields, the first three whole numbers, then the slice's and the
    // notes' lengths and digests when the label has them; nullopt for anything else.
    static std::optional<BackupDiskId> parse(const QString& line);
    // What makes a label read from outside unusable with a slice of sliceBytes bytes: a disk
    // number outside the set, a capacity outside 1 to 4, a slice larger than its capacity or
    // reaching past the records an alumni file can hold.
    // Empty when it may be used.
    QString problem(qint64 sliceBytes) const;
    // The digest a label gives a file's bytes.
    static QByteArray digestOf(const QByteArray& bytes);
    // Whether the label names these bytes as its slice (an older label names none and passes).
    bool vouchesForSlice(const QByteArray& slice) const;
    // Whether it names these bytes as the set's notes; false when it names none and is new.
    bool vouchesForNotes(const QByteArray& notes) const;
    // The same set as another volume's label: its size, capacity and date.
    bool sameSetAs(const BackupDiskId& other) const;
};

struct AlumniBackupSlice {
    static constexpr int kRecordsPerUnit = 1400;
    static constexpr qint64 kUnitBytes = qint64(kRecordsPerUnit) * 256;
    // The volumes a file of length bytes needs: 0 for an empty file.
    static int disksInSet(qint64 length, int capacityUnits);
    // The first record (from 1) of volume n and how many records it holds of a file of count.
    static int firstRecord(int disk, int capacityUnits) { return (disk - 1) * kRecordsPerUnit * capacityUnits + 1; }
    static int recordsOn(int disk, int capacityUnits, int count);
    static QString fileName(int disk) { return QStringLiteral("ALUMNI.D") + QString::number(disk); }
};

class AlumniBackup {
public:
    AlumniBackup(const QString& alumniPath, const QString& yearCode);
    AlumniRunHooks hooks;
    QDate today = QDate::currentDate();

    // The folder the backup proposes and the restore looks in first: the same one, so a backup
    // made with the defaults is restored with them.
    static QString defaultFolder();
    // ALUMNI.BAK and ALUMNOTE.BAK in the folder (made when missing). Raises QepError, the
    // damaged-file error for a damaged source before anything is copied.
    void toFolder(const QString& folder);

    // What the volume backup asks of the screen.
    struct Volumes {
        // The root of the volume that holds disk n once the user has placed it; empty when the
        // user stopped.
        std::function<QString(int disk)> place;
        // Whether the slice already on the volume may be replaced.
        std::function<bool(const QString& root)> replaceSlice;
    };
    enum class End { Done, Stopped };
    // The set for capacityUnits (1 to 4) on the volumes the hooks name. Each volume's slice,
    // label and (on the last) notes change in one save, so a volume is wholly the old set's or
    // wholly the new one's. Raises QepError, for a damaged source before a volume is asked for.
    End toVolumes(int capacityUnits, const Volumes& volumes);

    qint64 alumniLength() const;

private:
    // Raises the damaged-file error for a damaged alumni or notes file.
    void checkSources() const;
    QString m_alumni, m_notes;
};

} // namespace qm
