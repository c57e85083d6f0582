/*
 * Lays out, appends and reads the 80-byte entries of the payment journals. An append opens the
 * journal, waits for its lock, takes the next number from the file's length, writes and syncs, in
 * that order, so that the number still holds when the entry is written. openForAppend stops before
 * the write, and its caller then writes, syncs and closes. Reading takes no lock and opens the
 * file read-only.
 */
#include "billing/data/payment_journal.h"
#include "base/record_update.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "billing/data/packed_date.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace qm {

namespace {
// The widths add up to the entry's length: 3 + 8 + 1 + 66 + 2 = 80. Journals already on disk
// depend on these offsets.
RecordLayout buildEntryLayout() {
    return RecordLayout(PaymentEntry::kLength, {{QStringLiteral("StudentNo"), 0, 3, FieldKind::Text},
                                                {QStringLiteral("Amount"), 3, 8, FieldKind::Text},
                                                {QStringLiteral("Method"), 11, 1, FieldKind::Text},
                                                {QStringLiteral("Comment"), 12, 66, FieldKind::Text},
                                                {QStringLiteral("Reserved"), 78, 2, FieldKind::Int16}});
}

// The journal's append lock: the first record's bytes, locked by every appender while it
// finds the end and writes there. Readers never lock.
constexpr int kJournalLockRecord = 1;
} // namespace

// Built on the first call and kept for the rest of the program, so references and pointers to it
// stay valid.
const RecordLayout& PaymentEntry::layout() {
    static const RecordLayout l = buildEntryLayout();
    return l;
}

PaymentEntry PaymentEntry::make(const QString& studentNo, const QString& amount, QChar method, const QString& comment) {
    PaymentEntry e;
    e.m_rec.setText(StudentNo, studentNo);
    e.m_rec.setText(Amount, amount);
    e.m_rec.setText(Method, QString(method));
    e.m_rec.setText(Comment, comment);
    e.m_rec.setInt16(Reserved, 0);
    return e;
}

QString PaymentJournal::folderName(const QString& billsPath, const QString& yearCode) {
    return billsPath + QStringLiteral("BILLS") + yearCode;
}

QString PaymentJournal::fileName(const QString& billsPath, const QString& yearCode, int packedDate) {
    return folderName(billsPath, yearCode) + u'\\' + journalFileName(packedDate);
}

QString PaymentJournal::afterSchoolFolderName(const QString& billsPath, const QString& yearCode) {
    return billsPath + QStringLiteral("ASBILL") + yearCode;
}

QString PaymentJournal::afterSchoolFileName(const QString& billsPath, const QString& yearCode, int packedDate) {
    return afterSchoolFolderName(billsPath, yearCode) + u'\\' + journalFileName(packedDate);
}

void syncRecordFile(const RecordFile& file) {
    // fsync reaches the file's data whichever descriptor wrote it.
    const QByteArray native = QFile::encodeName(file.path());
    // A descriptor of its own is enough for the sync, and O_CLOEXEC keeps it from passing to a
    // program started meanwhile.
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int PaymentJournal::openForAppend(const QString& storedPath, RecordFile& file) {
    QString path = resolveFileName(storedPath);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            throw QepError(err::PathNotFound, storedPath);
        // Resolved again because the folder exists only now, and the name may resolve differently
        // once it does.
        path = resolveFileName(storedPath);
    }
    file.open(path, PaymentEntry::kLength);
    lockRecordPatiently(file, kJournalLockRecord);
    // The lock came free because the journal was replaced (renumbered): the entry's student
    // number may mean another student now.
    refuseReplacedFile(file);
    // Counted only after the lock is held; counted earlier, another machine could append in
    // between and both would take the same number. With 160 bytes in the file the next entry is
    // number 3.
    return file.count() + 1;
}

int PaymentJournal::append(const QString& storedPath, const PaymentEntry& entry) {
    // The file stays open, and the lock with it, until the entry has been written and synced.
    RecordFile f;
    const int n = openForAppend(storedPath, f);
    f.write(n, entry.raw());
    syncRecordFile(f);
    return n;
}

QVector<PaymentEntry> PaymentJournal::read(const QString& storedPath) {
    QVector<PaymentEntry> out;
    const QString path = resolveFileName(storedPath);
    if (!QFileInfo::exists(path))
        return out;
    RecordFile f(path, PaymentEntry::kLength, RecordFile::Mode::ReadOnly);
    const int n = f.count();
    out.reserve(n);
    // Records are numbered from 1, as are the entry numbers that append gives.
    for (int i = 1; i <= n; ++i)
        out.push_back(PaymentEntry(f.read(i)));
    return out;
}

namespace {
// Initializing this constant registers the journal's shape at program start, with no call needed
// elsewhere. layout() builds its static on demand, so it does not matter which file's statics are
// initialized first.
const bool registeredJournalShape = [] {
    registerRecordFileShape({QStringLiteral("PAYMENTS."), true, &PaymentEntry::layout(), 0, true});
    return true;
}();
} // namespace

} // namespace qm
