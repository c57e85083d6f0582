#include "alumni/data/alumni_append.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_run.h"
#include "alumni/data/alumni_store.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/runtime_numbers.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace qm {

QStringList AlumniAppend::candidates(const QString& folder) {
    static const QRegularExpression name(QStringLiteral("^ALUMNI\\.L..$"), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (name.match(f).hasMatch())
            out << f;
    return out;
}

namespace {
// The chosen file's records, once it has passed the check.
QVector<AlumnusRecord> chosenRecords(const QString& path) {
    QVector<AlumnusRecord> out;
    if (!QFileInfo::exists(path))
        return out;
    const QByteArray all = readAlumniFile(path, AlumniFileKind::Alumni, QDir::toNativeSeparators(path));
    out.reserve(all.size() / AlumnusRecord::kLength);
    for (qsizetype o = 0; o < all.size(); o += AlumnusRecord::kLength)
        out << AlumnusRecord(all.mid(o, AlumnusRecord::kLength));
    return out;
}

QString identity(const AlumnusRecord& r) { return r.code().trimmed() + u'\n' + r.name().trimmed(); }

// The alumni of a file by code and name.
QSet<QString> identities(const QByteArray& records) {
    QSet<QString> out;
    for (qsizetype o = 0; o + AlumnusRecord::kLength <= records.size(); o += AlumnusRecord::kLength) {
        const AlumnusRecord r(records.mid(o, AlumnusRecord::kLength));
        if (!r.isFree())
            out.insert(identity(r));
    }
    return out;
}
} // namespace

int AlumniAppend::countOf(const QString& path) { return int(chosenRecords(path).size()); }

QStringList AlumniAppend::listLines(const QString& chosenPath) {
    QStringList out{QStringLiteral("New Alumni")};
    const QVector<AlumnusRecord> records = chosenRecords(chosenPath);
    for (int b = 1; b <= records.size(); ++b) {
        const QString name = records[b - 1].name();
        out << (compareStored(name, QStringLiteral("@")) < 0 ? QStringLiteral("~") + numberText(b) + QStringLiteral(" blank") : name.trimmed());
    }
    return out;
}

QVector<int> AlumniAppend::alreadyThere(const QString& currentStored, const QString& chosenPath, int start, int end) {
    const QVector<AlumnusRecord> chosen = chosenRecords(chosenPath);
    const QString current = resolveFileName(currentStored);
    const QSet<QString> there = QFileInfo::exists(current) ? identities(readAlumniFile(currentStored, AlumniFileKind::Alumni)) : QSet<QString>();
    QVector<int> out;
    for (int i = std::max(start, 1); i <= std::min(end, int(chosen.size())); ++i)
        if (!chosen[i - 1].isFree() && there.contains(identity(chosen[i - 1])))
            out << i;
    return out;
}

AlumniAppend::Outcome AlumniAppend::append(const QString& currentStored, const QString& chosenPath, int start, int end, bool leaveOutThere) {
    Outcome out;
    const QVector<AlumnusRecord> chosen = chosenRecords(chosenPath);
    start = std::max(start, 1);
    end = std::min(end, int(chosen.size()));
    if (end < start)
        return out;
    RecordFile current(resolveFileName(currentStored), AlumnusRecord::kLength, RecordFile::Mode::ReadWrite);
    PatientRecordLock lock(current, AlumniFiles::kAppendLock);
    refuseReplacedFile(current); // a pack sort that held the lock may have replaced it meanwhile
    // A torn last record would be written over without a word.
    checkAlumniFile(currentStored, AlumniFileKind::Alumni);
    const int count = current.count();
    const QSet<QString> there = leaveOutThere ? identities(current.readRecords(1, count)) : QSet<QString>();
    QByteArray copied;
    copied.reserve(qsizetype(end - start + 1) * AlumnusRecord::kLength);
    for (int i = start; i <= end; ++i) {
        AlumnusRecord r = chosen[i - 1];
        if (!r.isFree() && there.contains(identity(r))) {
            ++out.leftOut;
            continue;
        }
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        copied += r.raw();
    }
    if (count + copied.size() / AlumnusRecord::kLength > AlumnusRecord::kMaxRecords) {
        out.tooMany = true;
        out.leftOut = 0;
        return out;
    }
    if (!copied.isEmpty()) {
        current.writeRecords(count + 1, copied);
        current.sync();
    }
    out.first = count + 1;
    out.appended = int(copied.size() / AlumnusRecord::kLength);
    return out;
}

} // namespace qm
