/*
 * Copies a year's alumni and notes files into a folder or cuts the alumni file into slices over
 * several volumes, and writes, reads and judges the labels of such volumes. Both ways of backing
 * up check the sources first. For volumes, each one is asked for in turn, its slice, label and
 * perhaps the notes are put in one commit, and only then comes the next. The label takes its
 * lengths and digests from the very bytes written, so that bytes read back later can be held
 * against it.
 */
#include "alumni/data/alumni_backup.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/zip_list.h"
#include "base/commit_record.h"
#include "base/file_copy.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace qm {

// The line has four fields, six with a slice, or eight with slice and notes. Notes are written
// only behind a slice, because parse looks for them at the seventh and eighth field.
QString BackupDiskId::text() const {
    // A blank goes on both sides of a number; parse trims them off again.
    const auto field = [](qint64 v) { return u' ' + QString::number(v) + u' '; };
    QString out = field(diskNo) + u',' + field(disksInSet) + u',' + field(capacityUnits) + u',' + date;
    if (sliceBytes >= 0) {
        out += u',' + field(sliceBytes) + u',' + QString::fromLatin1(sliceDigest);
        if (notesBytes >= 0)
            out += u',' + field(notesBytes) + u',' + QString::fromLatin1(notesDigest);
    }
    return out;
}

std::optional<BackupDiskId> BackupDiskId::parse(const QString& line) {
    const QStringList f = line.split(u',');
    // split keeps empty fields, so a comma too many or too few changes the count and the line is
    // refused.
    if (f.size() != 4 && f.size() != 6 && f.size() != 8)
        return std::nullopt;
    BackupDiskId id;
    // The targets stand in the order of the label's fields, so one loop reads all three numbers.
    int* const into[] = {&id.diskNo, &id.disksInSet, &id.capacityUnits};
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        *into[i] = f[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    id.date = f[3].trimmed();
    // Reads a length and the digest after it. The digest must be 40 lower-case hex digits, the
    // form digestOf gives a SHA-1, as it is later compared byte for byte.
    const auto file = [&](int at, qint64& bytes, QByteArray& digest) {
        bool ok = false;
        bytes = f[at].trimmed().toLongLong(&ok);
        digest = f[at + 1].trimmed().toLatin1();
        static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}$"));
        return ok && bytes >= 0 && hex.match(QString::fromLatin1(digest)).hasMatch();
    };
    if (f.size() >= 6 && !file(4, id.sliceBytes, id.sliceDigest))
        return std::nullopt;
    if (f.size() == 8 && !file(6, id.notesBytes, id.notesDigest))
        return std::nullopt;
    return id;
}

QByteArray BackupDiskId::digestOf(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex(); }

bool BackupDiskId::vouchesForSlice(const QByteArray& slice) const {
    // The length is compared first, so a digest is worked out only for bytes of the right size.
    return sliceBytes < 0 || (slice.size() == sliceBytes && digestOf(slice) == sliceDigest);
}

bool BackupDiskId::vouchesForNotes(const QByteArray& notes) const {
    // The slice length tells the two cases apart: a label without one is an older label that
    // cannot judge the notes, while a label with one says that the notes stand on another volume.
    if (notesBytes < 0)
        return sliceBytes < 0;
    return notes.size() == notesBytes && digestOf(notes) == notesDigest;
}

bool BackupDiskId::sameSetAs(const BackupDiskId& other) const {
    // The disk number, lengths and digests differ from volume to volume of one set, so they are
    // not compared.
    return disksInSet == other.disksInSet && capacityUnits == other.capacityUnits && date == other.date;
}

// The parameter hides the member of the same name: the length judged is the caller's, not the
// label's. The order counts, as the later sums use the capacity and disk number tested first.
QString BackupDiskId::problem(qint64 sliceBytes) const {
    if (capacityUnits < 1 || capacityUnits > 4)
        return QStringLiteral("its disk capacity %1 is not one of 1 to 4").arg(capacityUnits);
    if (disksInSet < 1 || diskNo < 1 || diskNo > disksInSet)
        return QStringLiteral("its disk number %1 is not within a set of %2").arg(diskNo).arg(disksInSet);
    // A capacity of 2 allows 2 * 1400 * 256 = 716800 bytes.
    if (sliceBytes > AlumniBackupSlice::kUnitBytes * capacityUnits || sliceBytes % 256 != 0)
        return QStringLiteral("its slice of %1 bytes does not fit a disk of that capacity").arg(sliceBytes);
    // Disk 6 at capacity 4 starts at record 28001, so 28000 records stand before it and its slice
    // may hold 4767 at most.
    if (AlumniBackupSlice::firstRecord(diskNo, capacityUnits) - 1 + sliceBytes / 256 > AlumnusRecord::kMaxRecords)
        return QStringLiteral("its records would pass the %1 an alumni file holds").arg(AlumnusRecord::kMaxRecords);
    return {};
}

int AlumniBackupSlice::disksInSet(qint64 length, int capacityUnits) {
    if (length <= 0 || capacityUnits < 1)
        return 0;
    // Taking one off the length keeps an exactly full volume from asking for another. At capacity
    // 1, 358400 bytes need 1 volume and 358656 bytes need 2.
    return int((length - 1) / kUnitBytes / capacityUnits) + 1;
}

int AlumniBackupSlice::recordsOn(int disk, int capacityUnits, int count) {
    const int first = firstRecord(disk, capacityUnits);
    // 3000 records at capacity 1 are spread as 1400, 1400 and 200: disk 3 starts at record 2801,
    // and 3000 - 2801 + 1 = 200. A disk past the end of the file gets 0.
    return std::clamp(count - first + 1, 0, kRecordsPerUnit * capacityUnits);
}

AlumniBackup::AlumniBackup(const QString& alumniPath, const QString& yearCode)
    : m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)), m_notes(AlumniNote::fileName(alumniPath, yearCode)) {}

// QFileInfo gives 0 for a missing file, for which disksInSet answers 0 volumes.
qint64 AlumniBackup::alumniLength() const { return QFileInfo(resolveFileName(m_alumni)).size(); }

QString AlumniBackup::defaultFolder() { return QDir::homePath() + QStringLiteral("/QEP/BAK"); }

void AlumniBackup::checkSources() const {
    // A damaged file must never take the place of the last good backup.
    checkAlumniFile(m_alumni, AlumniFileKind::Alumni);
    checkAlumniFile(m_notes, AlumniFileKind::Notes);
}

void AlumniBackup::toFolder(const QString& folder) {
    // Both sources are judged before the first copy, so damaged notes cannot leave a new
    // ALUMNI.BAK beside older notes.
    checkSources();
    copyThroughTemporary(resolveFileName(m_alumni), QDir(folder).filePath(QStringLiteral("ALUMNI.BAK")));
    copyThroughTemporary(resolveFileName(m_notes), QDir(folder).filePath(QStringLiteral("ALUMNOTE.BAK")));
}

namespace {
const QString kDiskId = QStringLiteral("DISK_ID");
const QString kNotesBackup = QStringLiteral("ALUMNOTE.BAK");

// Temporary files an earlier version's killed backup left on the volume.
void removeBackupLeftovers(const QDir& volume) {
    // The first group is the name of the file that the leftover was meant to become.
    static const QRegularExpression ours(QStringLiteral("^(DISK_ID|ALUMNOTE\\.BAK|ALUMNI\\.D\\d+)\\.qmtmp-"),
                                         QRegularExpression::CaseInsensitiveOption);
    QSet<QString> done;
    for (const QString& name : volume.entryList(QDir::Files | QDir::Hidden)) {
        const QRegularExpressionMatch m = ours.match(name);
        // Several leftovers may share one target, and a single call for that target is enough.
        if (m.hasMatch() && !done.contains(m.captured(1))) {
            done.insert(m.captured(1));
            removeLeftoverTemporaryFiles(volume.filePath(m.captured(1)));
        }
    }
}
} // namespace

AlumniBackup::End AlumniBackup::toVolumes(int capacityUnits, const Volumes& volumes) {
    checkSources();
    const QString alumniPath = resolveFileName(m_alumni);
    const RecordFile alumni(alumniPath, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    // Counted once for the whole run, so that the slices of all volumes are cut by the same
    // number.
    const int count = alumni.count();
    const int disks = AlumniBackupSlice::disksInSet(alumni.byteLength(), capacityUnits);
    // An empty file makes no volume: the notes go to the first one placed.
    for (int n = 1; n <= std::max(disks, 1); ++n) {
        const QString root = volumes.place(n);
        if (root.isEmpty())
            return End::Stopped;
        const QDir volume(root);
        removeBackupLeftovers(volume);
        // A set of this volume that was cut short goes back or is finished before it is asked about.
        CommitRecord set(root);
        BackupDiskId id;
        id.diskNo = n;
        id.disksInSet = disks;
        id.capacityUnits = capacityUnits;
        id.date = ZipList::dateText(today);
        if (disks > 0) {
            const QString slice = volume.filePath(AlumniBackupSlice::fileName(n));
            // Without a replaceSlice hook an existing slice is kept and the run stops, just as
            // when the user says no. Volumes finished before this one stay as they are.
            if (QFileInfo::exists(slice) && !(volumes.replaceSlice && volumes.replaceSlice(root)))
                return End::Stopped;
            hooks.go(n, disks);
            const QByteArray bytes =
                alumni.readRecords(AlumniBackupSlice::firstRecord(n, capacityUnits), AlumniBackupSlice::recordsOn(n, capacityUnits, count));
            id.sliceBytes = bytes.size();
            id.sliceDigest = BackupDiskId::digestOf(bytes);
            set.writeFile(slice, bytes);
        }
        // On the volumes before the last, notesBytes stays -1, so their labels name no notes.
        if (n == std::max(disks, 1)) {
            hooks.say(QStringLiteral("I will now backup your Alumni Notes file"));
            const QByteArray notes = readStoredBytes(m_notes);
            id.notesBytes = notes.size();
            id.notesDigest = BackupDiskId::digestOf(notes);
            set.writeFile(volume.filePath(kNotesBackup), notes);
        }
        // The label names the files it stands beside, so it vouches for no others.
        if (disks > 0)
            set.writeFile(volume.filePath(kDiskId), storedTextBytes({id.text()}));
        // Committed before the next volume is asked for, since this one may be taken out then.
        // Stopping at a later volume does not undo it.
        set.commit();
    }
    return End::Done;
}

} // namespace qm
