#include "alumni/data/alumni_backup.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/zip_list.h"
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QDir>
#include <QFileInfo>

namespace qm {

QString BackupDiskId::text() const {
    const auto field = [](int v) { return u' ' + QString::number(v) + u' '; };
    return field(diskNo) + u',' + field(disksInSet) + u',' + field(capacityUnits) + u',' + date;
}

std::optional<BackupDiskId> BackupDiskId::parse(const QString& line) {
    const QStringList f = line.split(u',');
    if (f.size() != 4)
        return std::nullopt;
    BackupDiskId id;
    int* const into[] = {&id.diskNo, &id.disksInSet, &id.capacityUnits};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        *into[i] = f[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    id.date = f[3].trimmed();
    return id;
}

QString BackupDiskId::problem(qint64 sliceBytes) const {
    if (capacityUnits < 1 || capacityUnits > 4)
        return QStringLiteral("its disk capacity %1 is not one of 1 to 4").arg(capacityUnits);
    if (disksInSet < 1 || diskNo < 1 || diskNo > disksInSet)
        return QStringLiteral("its disk number %1 is not within a set of %2").arg(diskNo).arg(disksInSet);
    if (sliceBytes > AlumniBackupSlice::kUnitBytes * capacityUnits || sliceBytes % 256 != 0)
        return QStringLiteral("its slice of %1 bytes does not fit a disk of that capacity").arg(sliceBytes);
    if (AlumniBackupSlice::firstRecord(diskNo, capacityUnits) - 1 + sliceBytes / 256 > AlumnusRecord::kMaxRecords)
        return QStringLiteral("its records would pass the %1 an alumni file holds").arg(AlumnusRecord::kMaxRecords);
    return {};
}

int AlumniBackupSlice::disksInSet(qint64 length, int capacityUnits) {
    if (length <= 0 || capacityUnits < 1)
        return 0;
    return int((length - 1) / kUnitBytes / capacityUnits) + 1;
}

int AlumniBackupSlice::recordsOn(int disk, int capacityUnits, int count) {
    const int first = firstRecord(disk, capacityUnits);
    return std::clamp(count - first + 1, 0, kRecordsPerUnit * capacityUnits);
}

AlumniBackup::AlumniBackup(const QString& alumniPath, const QString& yearCode)
    : m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)), m_notes(AlumniNote::fileName(alumniPath, yearCode)) {}

qint64 AlumniBackup::alumniLength() const { return QFileInfo(resolveFileName(m_alumni)).size(); }

void AlumniBackup::toFolder(const QString& folder) {
    copyThroughTemporary(resolveFileName(m_alumni), QDir(folder).filePath(QStringLiteral("ALUMNI.BAK")));
    copyThroughTemporary(resolveFileName(m_notes), QDir(folder).filePath(QStringLiteral("ALUMNOTE.BAK")));
}

AlumniBackup::End AlumniBackup::toVolumes(int capacityUnits, const Volumes& volumes) {
    const QString alumniPath = resolveFileName(m_alumni);
    const RecordFile alumni(alumniPath, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    const int count = alumni.count();
    const int disks = AlumniBackupSlice::disksInSet(alumni.byteLength(), capacityUnits);
    QString root;
    for (int n = 1; n <= disks; ++n) {
        root = volumes.place(n);
        if (root.isEmpty())
            return End::Stopped;
        const QDir volume(root);
        const QString slice = volume.filePath(AlumniBackupSlice::fileName(n));
        if (QFileInfo::exists(slice) && !(volumes.replaceSlice && volumes.replaceSlice(root)))
            return End::Stopped;
        const BackupDiskId id{n, disks, capacityUnits, ZipList::dateText(today)};
        writeTextLines(volume.filePath(QStringLiteral("DISK_ID")), {id.text()});
        const int first = AlumniBackupSlice::firstRecord(n, capacityUnits);
        const int on = AlumniBackupSlice::recordsOn(n, capacityUnits, count);
        hooks.go(n, disks);
        writeFileWhole(slice, alumni.readRecords(first, on));
    }
    // An empty file makes no volume: the notes go to the first one placed.
    if (root.isEmpty()) {
        root = volumes.place(1);
        if (root.isEmpty())
            return End::Stopped;
    }
    hooks.say(QStringLiteral("I will now backup your Alumni Notes file"));
    copyThroughTemporary(resolveFileName(m_notes), QDir(root).filePath(QStringLiteral("ALUMNOTE.BAK")));
    return End::Done;
}

} // namespace qm
