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

// The label of one volume of a set: " 1 , 2 , 4 ,12/14/2026".
struct BackupDiskId {
    int diskNo = 0;
    int disksInSet = 0;
    int capacityUnits = 0;
    QString date;
    QString text() const;
    // Four comma-separated fields, the first three whole numbers; nullopt for anything else.
    static std::optional<BackupDiskId> parse(const QString& line);
    // What makes a label read from outside unusable with a slice of sliceBytes bytes: a disk
    // number outside the set, a capacity outside 1 to 4, a slice larger than its capacity or
    // reaching past the records an alumni file can hold.
    // Empty when it may be used.
    QString problem(qint64 sliceBytes) const;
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

    // ALUMNI.BAK and ALUMNOTE.BAK in the folder (made when missing). Raises QepError.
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
    // The set for capacityUnits (1 to 4) on the volumes the hooks name. Raises QepError.
    End toVolumes(int capacityUnits, const Volumes& volumes);

    qint64 alumniLength() const;

private:
    QString m_alumni, m_notes;
};

} // namespace qm
