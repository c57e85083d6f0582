/*
 * Puts an alumni backup back over its target files, either from a folder in one call or from
 * numbered disks. For disks the order is beginSet, then readDisk and addDisk per disk, then
 * finishSet; m_set and m_slices carry the set between these calls, and no target is written before
 * the last. Both ways stage their files in one CommitRecord and commit at the end, so a refused
 * backup leaves the targets as they were.
 */
#include "alumni/data/alumni_restore.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alumni_import_file.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <tuple>

namespace qm {

namespace {
// A file of the backup, read only; a missing one is error 53 naming it.
QByteArray backupFile(const QString& path) {
    QFile f(path);
    if (!f.exists())
        throw QepError(err::FileNotFound, QDir::toNativeSeparators(path));
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    return f.readAll();
}

QString restoreRoot(const QString& alumniPath) {
    return QDir(resolveFileName(alumniPath.isEmpty() ? QStringLiteral(".") : alumniPath)).absolutePath();
}
} // namespace

// For Restore the names are joined as plain text, so alumniPath must be empty or end in a
// separator: year 95 gives ALUMNI.L95 in that folder. For Import yearCode is not used.
AlumniRestore::AlumniRestore(const QString& alumniPath, const QString& yearCode, Target target) : m_path(alumniPath) {
    if (target == Target::Import) {
        m_alumni = AlumniImportFile::alumniName(alumniPath);
        m_notes = AlumniImportFile::notesName(alumniPath);
    } else {
        m_alumni = alumniPath + QStringLiteral("ALUMNI.L") + yearCode;
        m_notes = alumniPath + QStringLiteral("ALUMNOTE.L") + yearCode;
    }
}

QString AlumniRestore::alumniTarget() const { return m_alumni; }
QString AlumniRestore::notesTarget() const { return m_notes; }
// Looks at the alumni file alone; a notes file without one does not count as an existing target.
bool AlumniRestore::targetExists() const { return QFileInfo::exists(resolveFileName(m_alumni)); }

void AlumniRestore::fromFolder(const QString& folder) {
    const QDir dir(folder);
    const QString alumniPath = resolveFileName(dir.filePath(QStringLiteral("ALUMNI.BAK")));
    const QString notesPath = resolveFileName(dir.filePath(QStringLiteral("ALUMNOTE.BAK")));
    // Copied through one block as they are judged, never held whole: a whole-file copy would be
    // mapped, faulted in and handed back to the system on every run. A damaged or missing file
    // stops the set before it commits, so nothing is replaced.
    CommitRecord set(restoreRoot(m_path));
    for (const auto& [from, to, kind] : {std::tuple(alumniPath, m_alumni, AlumniFileKind::Alumni),
                                         std::tuple(notesPath, m_notes, AlumniFileKind::Notes)}) {
        if (!QFileInfo::exists(from))
            throw QepError(err::FileNotFound, QDir::toNativeSeparators(from));
        CommitRecord::StagedFile out = set.stageFile(resolveFileName(to));
        readAlumniFileInBlocks(from, kind, [&out](QByteArrayView block, int) { out.append(block); }, QDir::toNativeSeparators(from));
        saveStepReached();
    }
    set.commit();
}

namespace {
QepError unusableDisk(const QString& why) {
    return QepError(err::InvalidFileFormat, QStringLiteral("DISK_ID"), QStringLiteral("The disk's DISK_ID cannot be used: ") + why
                                                                          + QStringLiteral(".  Nothing was restored."));
}

// The volume's label, once a backup to the volume that was cut short is settled; nullopt when
// it has none.
std::optional<BackupDiskId> diskLabel(const QString& root) {
    // Has to come before the label is looked for, since finishing or undoing a cut-short backup
    // can change DISK_ID itself.
    settleInterruptedSaves(root);
    const QDir dir(root);
    const QString idPath = resolveFileName(dir.filePath(QStringLiteral("DISK_ID")));
    if (!QFileInfo::exists(idPath))
        return std::nullopt;
    const std::optional<BackupDiskId> id = BackupDiskId::parse(readTextLines(idPath).value(0));
    if (!id)
        throw QepError(err::InvalidFileFormat, QStringLiteral("DISK_ID"), QStringLiteral("The disk's DISK_ID is damaged: nothing was restored."));
    return id;
}
} // namespace

// A disk without a label is refused here, because the label's diskNo gives the slice its file
// name. The limits are tested twice, on the length and then on the bytes read, as the file may
// change in between.
AlumniRestore::Disk AlumniRestore::readDisk(const QString& root) {
    const QDir dir(root);
    const std::optional<BackupDiskId> id = diskLabel(root);
    if (!id)
        throw QepError(err::FileNotFound, QDir::toNativeSeparators(dir.filePath(QStringLiteral("DISK_ID"))));
    const QString slicePath = resolveFileName(dir.filePath(AlumniBackupSlice::fileName(id->diskNo)));
    // The label's limits are judged on the slice's length before it is read.
    QString problem = id->problem(QFileInfo(slicePath).size());
    if (!problem.isEmpty())
        throw unusableDisk(problem);
    Disk d{*id, backupFile(slicePath)};
    problem = id->problem(d.slice.size());
    if (!problem.isEmpty())
        throw unusableDisk(problem);
    if (!id->vouchesForSlice(d.slice))
        throw unusableDisk(QStringLiteral("it does not name the %1 beside it (a backup to this disk did not finish)")
                               .arg(AlumniBackupSlice::fileName(id->diskNo)));
    checkAlumniBytes(d.slice, AlumniFileKind::Alumni, slicePath);
    return d;
}

// Call this before each new set: finishSet leaves m_set and m_slices filled, and the old disks
// would count towards the next one.
void AlumniRestore::beginSet() {
    m_set.reset();
    m_slices.clear();
}

// The first disk accepted fixes the set that later ones are compared with, so disks may come in
// any order. In a set of 3, disks 1 and 2 must be exactly full, while disk 3 may have another
// length. Both checks come before any member changes, so a refused disk leaves the set intact;
// adding a number again replaces its slice.
void AlumniRestore::addDisk(const Disk& disk) {
    if (m_set && !disk.id.sameSetAs(*m_set))
        throw unusableDisk(QStringLiteral("disk %1 was made on %2 as one of %3, the set begun on %4 as one of %5")
                               .arg(disk.id.diskNo)
                               .arg(disk.id.date)
                               .arg(disk.id.disksInSet)
                               .arg(m_set->date)
                               .arg(m_set->disksInSet));
    // Only the last disk of a set ends part-way.
    if (disk.id.diskNo < disk.id.disksInSet && disk.slice.size() != AlumniBackupSlice::kUnitBytes * disk.id.capacityUnits)
        throw unusableDisk(QStringLiteral("disk %1 holds fewer records than a full disk of its set").arg(disk.id.diskNo));
    if (!m_set)
        m_set = disk.id;
    m_slices.insert(disk.id.diskNo, disk.slice);
}

// With disks 1 and 3 of 3 added the list holds just 2. It is also empty when no set is begun,
// which is why finishSet tests m_set as well.
QList<int> AlumniRestore::missingDisks() const {
    QList<int> out;
    for (int n = 1; m_set && n <= m_set->disksInSet; ++n)
        if (!m_slices.contains(n))
            out << n;
    return out;
}

void AlumniRestore::finishSet(const QString& notesRoot) {
    const QList<int> missing = missingDisks();
    if (!m_set || !missing.isEmpty()) {
        QStringList numbers;
        for (int n : missing)
            numbers << QString::number(n);
        // The error names the file of the first missing disk, or of disk 1 when no set is begun
        // and the list is empty.
        throw QepError(err::InvalidFileFormat, AlumniBackupSlice::fileName(missing.value(0, 1)),
                       QStringLiteral("Disk %1 of the set has not been restored: nothing was restored.").arg(numbers.join(QStringLiteral(", "))));
    }
    QByteArray image;
    // QMap goes through its keys in ascending order, so the slices join in disk order however they
    // were added.
    for (const QByteArray& slice : std::as_const(m_slices))
        image += slice;
    QByteArray notes;
    if (!notesRoot.isEmpty()) {
        const std::optional<BackupDiskId> label = diskLabel(notesRoot);
        const QString notesPath = resolveFileName(QDir(notesRoot).filePath(QStringLiteral("ALUMNOTE.BAK")));
        notes = readAlumniFile(notesPath, AlumniFileKind::Notes, QDir::toNativeSeparators(notesPath));
        // Notes on a volume without a label pass on their own check alone. A label that is there
        // must belong to this set and match the notes, or another backup's notes could land beside
        // these alumni.
        if (label && (!label->sameSetAs(*m_set) || !label->vouchesForNotes(notes)))
            throw unusableDisk(QStringLiteral("it does not name the ALUMNOTE.BAK beside it as this set's notes (place the "
                                              "last disk of the set)"));
    }
    CommitRecord set(restoreRoot(m_path));
    set.writeFile(resolveFileName(m_alumni), image);
    if (!notesRoot.isEmpty())
        set.writeFile(resolveFileName(m_notes), notes);
    set.commit();
}

} // namespace qm
