#include "alumni/data/alumni_append.h"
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

namespace qm {

QStringList AlumniAppend::candidates(const QString& folder) {
    static const QRegularExpression name(QStringLiteral("^ALUMNI\\.L..$"), QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (const QString& f : QDir(folder).entryList(QDir::Files, QDir::Name))
        if (name.match(f).hasMatch())
            out << f;
    return out;
}

int AlumniAppend::countOf(const QString& path) {
    return QFileInfo::exists(path) ? RecordFile(path, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly).count() : 0;
}

QStringList AlumniAppend::listLines(const QString& chosenPath) {
    QStringList out{QStringLiteral("New Alumni")};
    if (!QFileInfo::exists(chosenPath))
        return out;
    const QVector<AlumnusRecord> records = readAlumni(RecordFile(chosenPath, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly));
    for (int b = 1; b <= records.size(); ++b) {
        const QString name = records[b - 1].name();
        out << (compareStored(name, QStringLiteral("@")) < 0 ? QStringLiteral("~") + numberText(b) + QStringLiteral(" blank") : name.trimmed());
    }
    return out;
}

AlumniAppend::Outcome AlumniAppend::append(const QString& currentStored, const QString& chosenPath, int start, int end) {
    Outcome out;
    const RecordFile chosen(chosenPath, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    start = std::max(start, 1);
    end = std::min(end, chosen.count());
    if (end < start)
        return out;
    RecordFile current(resolveFileName(currentStored), AlumnusRecord::kLength, RecordFile::Mode::ReadWrite);
    PatientRecordLock lock(current, AlumniFiles::kAppendLock);
    refuseReplacedFile(current); // a pack sort that held the lock may have replaced it meanwhile
    const int count = current.count();
    if (count + (end - start + 1) > AlumnusRecord::kMaxRecords) {
        out.tooMany = true;
        return out;
    }
    const QByteArray raw = chosen.readRecords(start, end - start + 1);
    QByteArray copied;
    copied.reserve(raw.size());
    for (qsizetype o = 0; o + AlumnusRecord::kLength <= raw.size(); o += AlumnusRecord::kLength) {
        AlumnusRecord r(raw.mid(o, AlumnusRecord::kLength));
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        copied += r.raw();
    }
    current.writeRecords(count + 1, copied);
    current.sync();
    out.first = count + 1;
    out.appended = int(copied.size() / AlumnusRecord::kLength);
    return out;
}

} // namespace qm
