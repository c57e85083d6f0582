#include "alumni/data/alumni_restore.h"
#include "alumni/data/alumni_import_file.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
bool AlumniRestore::targetExists() const { return QFileInfo::exists(resolveFileName(m_alumni)); }

void AlumniRestore::fromFolder(const QString& folder) {
    const QDir dir(folder);
    const QByteArray alumni = backupFile(resolveFileName(dir.filePath(QStringLiteral("ALUMNI.BAK"))));
    const QByteArray notes = backupFile(resolveFileName(dir.filePath(QStringLiteral("ALUMNOTE.BAK"))));
    CommitRecord set(restoreRoot(m_path));
    set.writeFile(resolveFileName(m_alumni), alumni);
    set.writeFile(resolveFileName(m_notes), notes);
    set.commit();
}

AlumniRestore::Disk AlumniRestore::readDisk(const QString& root) {
    const QDir dir(root);
    const QString idPath = resolveFileName(dir.filePath(QStringLiteral("DISK_ID")));
    if (!QFileInfo::exists(idPath))
        throw QepError(err::FileNotFound, QDir::toNativeSeparators(dir.filePath(QStringLiteral("DISK_ID"))));
    const QStringList lines = readTextLines(idPath);
    const std::optional<BackupDiskId> id = BackupDiskId::parse(lines.value(0));
    if (!id)
        throw QepError(err::InvalidFileFormat, QStringLiteral("DISK_ID"), QStringLiteral("The disk's DISK_ID is damaged: nothing was restored."));
    Disk d{*id, backupFile(resolveFileName(dir.filePath(AlumniBackupSlice::fileName(id->diskNo))))};
    const QString problem = id->problem(d.slice.size());
    if (!problem.isEmpty())
        throw QepError(err::InvalidFileFormat, QStringLiteral("DISK_ID"),
                       QStringLiteral("The disk's DISK_ID cannot be used: ") + problem + QStringLiteral(".  Nothing was restored."));
    return d;
}

void AlumniRestore::beginSet() {
    const QString path = resolveFileName(m_alumni);
    m_image = QFileInfo::exists(path) ? backupFile(path) : QByteArray();
}

void AlumniRestore::addDisk(const Disk& disk) {
    const qint64 at = qint64(AlumniBackupSlice::firstRecord(disk.id.diskNo, disk.id.capacityUnits) - 1) * AlumnusRecord::kLength;
    if (m_image.size() < at + disk.slice.size())
        m_image.append(QByteArray(at + disk.slice.size() - m_image.size(), ' '));
    m_image.replace(at, disk.slice.size(), disk.slice);
}

void AlumniRestore::finishSet(const QString& notesRoot) {
    QByteArray notes;
    if (!notesRoot.isEmpty())
        notes = backupFile(resolveFileName(QDir(notesRoot).filePath(QStringLiteral("ALUMNOTE.BAK"))));
    CommitRecord set(restoreRoot(m_path));
    set.writeFile(resolveFileName(m_alumni), m_image);
    if (!notesRoot.isEmpty())
        set.writeFile(resolveFileName(m_notes), notes);
    set.commit();
}

} // namespace qm
