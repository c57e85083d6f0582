#include "alumni/data/alumni_store.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/gift_logs.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/money.h"
#include "base/qep_error.h"
#include "base/record_update.h"
#include "base/safe_write.h"
#include <QFile>
#include <QFileInfo>

namespace qm {

void AlumniFiles::setYear(const QString& alumniPath, const QString& yearCode) {
    close();
    m_alumniName = AlumnusRecord::fileName(alumniPath, yearCode);
    m_notesName = AlumniNote::fileName(alumniPath, yearCode);
}

RecordFile* AlumniFiles::openFile(RecordFile& f, const QString& stored, int length, bool create) {
    if (f.isOpen())
        return &f;
    const QString path = resolveFileName(stored);
    if (!create && !QFileInfo::exists(path))
        return nullptr;
    // A damaged file is named before a record of it is shown or a new one written after its end.
    checkAlumniFile(stored, &f == &m_notes ? AlumniFileKind::Notes : AlumniFileKind::Alumni);
    f.open(path, length, create ? RecordFile::Mode::ReadWrite : RecordFile::Mode::ReadWriteExisting);
    return &f;
}

RecordFile* AlumniFiles::alumni(bool create) { return openFile(m_alumni, m_alumniName, AlumnusRecord::kLength, create); }
RecordFile* AlumniFiles::notes(bool create) { return openFile(m_notes, m_notesName, AlumniNote::kLength, create); }

int AlumniFiles::count() {
    const RecordFile* f = alumni();
    return f ? f->count() : 0;
}

int AlumniFiles::noteCount() {
    const RecordFile* f = notes();
    return f ? f->count() : 0;
}

AlumnusRecord AlumniFiles::read(int n) {
    const RecordFile* f = alumni();
    return f ? AlumnusRecord(f->read(n)) : AlumnusRecord();
}

AlumniNote AlumniFiles::readNote(int n) {
    const RecordFile* f = notes();
    return f ? AlumniNote(f->read(n)) : AlumniNote();
}

void AlumniFiles::close() {
    m_alumni.close();
    m_notes.close();
}

namespace {
// A lock another machine holds for a moment is waited for this long before the error screen.
constexpr int kLockPatience = 1000;

// Adds a record at the end of f under its append lock; 0 when the file is full.
int appendUnderLock(RecordFile& f, const QByteArray& record) {
    PatientRecordLock lock(f, AlumniFiles::kAppendLock, kLockPatience);
    refuseReplacedFile(f); // a pack or restore elsewhere since the screen opened the file
    if (f.count() >= AlumnusRecord::kMaxRecords)
        return 0;
    const int n = f.append(record);
    f.sync();
    return n;
}

// Rewrites record n under its lock with the fields changed between shown and edited.
QByteArray mergeUnderLock(RecordFile& f, int n, const RecordLayout& layout, const QByteArray& shown, const QByteArray& edited) {
    const QByteArray out = updateRecordLocked(f, n, [&](QByteArray& current) {
        return applyChangedFields(layout, shown, edited, current) > 0;
    }, kLockPatience);
    f.sync();
    return out;
}
} // namespace

bool saveAlumnus(AlumniFiles& files, AlumnusSave& save, AlumnusRecord* written) {
    RecordFile& f = *files.alumni(true);
    if (save.isNew) {
        const int n = appendUnderLock(f, save.edited.raw());
        if (n == 0)
            return false;
        save.number = n;
        if (written)
            *written = save.edited;
        return true;
    }
    const AlumnusRecord out(mergeUnderLock(f, save.number, AlumnusRecord::layout(), save.shown.raw(), save.edited.raw()));
    if (written)
        *written = out;
    return true;
}

int saveNote(AlumniFiles& files, const NoteSave& save) {
    RecordFile& f = *files.notes(true);
    if (save.isNew)
        return appendUnderLock(f, save.edited.raw());
    mergeUnderLock(f, save.noteNo, AlumniNote::layout(), save.shown.raw(), save.edited.raw());
    return save.noteNo;
}

CrossNote linkCrossNote(AlumniFiles& files, int crossRefNo, int noteNo) {
    bool other = false;
    RecordFile& f = *files.alumni(true);
    updateRecordLocked(f, crossRefNo, [&](QByteArray& current) {
        AlumnusRecord r(current);
        if (r.noteNo() != 0) {
            other = r.noteNo() != noteNo;
            return false;
        }
        if (noteNo == 0)
            return false;
        r.setNoteNo(noteNo);
        current = r.raw();
        return true;
    }, kLockPatience);
    f.sync();
    return other ? CrossNote::Other : CrossNote::Linked;
}

QString paymentAfter(const QString& stored, const QString& amount) {
    const QString sum = amountText(centsOfText(stored) + centsOfText(amount));
    return sum.size() <= AlumnusRecord::width(AlumnusRecord::Payment) ? sum : QString();
}

namespace {
// The gift's log line and its record in one save: under the log's lock (so lines of two machines
// never overwrite each other) and then the record's, the field's new text from what the record
// holds now. The lock is taken before the set settles the folder, so a killed entry of another
// machine is finished first and its line is in the log read here.
QByteArray enterInOneSet(RecordFile& f, GiftLog::Kind kind, const GiftEntry& entry, GiftProgress& progress, GiftOutcome& outcome) {
    const AlumnusRecord::Field field = kind == GiftLog::Payments ? AlumnusRecord::Payment : AlumnusRecord::Pledge;
    const QString root = QFileInfo(f.path()).absolutePath();
    const QString logPath = openablePath(entry.logPath);
    const QByteArray logName = QFile::encodeName(logPath);
    const bool hadLog = QFileInfo::exists(logPath);
    for (;;) {
        const FileLock logLock(entry.logPath, QFileInfo(logPath).fileName(), FileLock::Kind::Exclusive, FileLock::Missing::Create,
                               kLockPatience);
        CommitRecord set(root);
        if (!nameLeadsTo(logLock.fd(), logName))
            continue; // the settle put a finished entry's log in place: lock that one
        PatientRecordLock lock(f, entry.number, kLockPatience);
        refuseReplacedFile(f);
        AlumnusRecord r(f.read(entry.number));
        const QString now = kind == GiftLog::Payments ? paymentAfter(r.text(field), entry.amount) : entry.amount;
        // A payment's sum is empty only when it does not fit.
        if ((kind == GiftLog::Payments && now.isEmpty()) || now.size() > AlumnusRecord::width(field)) {
            outcome = GiftOutcome::DoesNotFit;
            // The lock made the log: an entry that enters nothing leaves none.
            if (!hadLog && QFileInfo(logPath).size() == 0)
                QFile::remove(logPath);
            return {};
        }
        r.setText(field, now);
        set.writeFile(logPath, GiftLog::withEntries(logPath, {GiftLogEntry{entry.number, entry.codeCell, entry.nameCell,
                                                                           entry.amount, entry.date}}));
        set.writeBytes(f, entry.number, 0, r.raw());
        try {
            set.commit();
        } catch (const QepError&) {
            // A set whose record is whole is finished by the next open: a retry only settles it.
            progress.logged = set.recorded();
            throw;
        }
        progress.logged = true;
        return r.raw();
    }
}

GiftOutcome enterGift(AlumniFiles& files, GiftLog::Kind kind, const GiftEntry& entry, GiftProgress& progress,
                      AlumnusRecord* written) {
    RecordFile& f = *files.alumni(true);
    GiftOutcome outcome = GiftOutcome::Done;
    QByteArray bytes;
    try {
        if (progress.logged) {
            settleInterruptedSaves(QFileInfo(f.path()).absolutePath());
            PatientRecordLock lock(f, entry.number, kLockPatience);
            bytes = f.read(entry.number);
        } else {
            bytes = enterInOneSet(f, kind, entry, progress, outcome);
        }
    } catch (QepError& e) {
        throw e.atStep(progress.logged ? 2 : 1);
    }
    if (outcome == GiftOutcome::Done) {
        progress.written = true;
        if (written)
            *written = AlumnusRecord(bytes);
    }
    return outcome;
}
} // namespace

GiftOutcome enterPayment(AlumniFiles& files, const GiftEntry& entry, GiftProgress& progress, AlumnusRecord* written) {
    return enterGift(files, GiftLog::Payments, entry, progress, written);
}

GiftOutcome enterPledge(AlumniFiles& files, const GiftEntry& entry, GiftProgress& progress, AlumnusRecord* written) {
    return enterGift(files, GiftLog::Pledges, entry, progress, written);
}

} // namespace qm
