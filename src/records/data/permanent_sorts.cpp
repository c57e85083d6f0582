#include "records/data/permanent_sorts.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace qm {

QVector<int> nameSortOrder(const QVector<QByteArray>& names) {
    struct Entry {
        QByteArray text;
        int record;
    };
    QVector<Entry> entries;
    entries.reserve(names.size());
    for (int i = 0; i < names.size(); ++i) {
        const QByteArray& n = names[i];
        if (n.isEmpty() || static_cast<unsigned char>(n.at(0)) <= ' ')
            continue;
        QByteArray name20 = n.left(20);
        if (name20.size() < 20)
            name20.append(QByteArray(20 - name20.size(), ' '));
        entries.push_back({name20 + "/ " + QByteArray::number(i + 1), i + 1});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.text < b.text; });
    QVector<int> order;
    order.reserve(entries.size());
    for (const Entry& e : entries)
        order << e.record;
    return order;
}

NameSortResult sortStudentNames(const QString& dataPath, const QString& key, const NameSortProgress& progress) {
    NameSortResult result;
    PermanentRecordFile file;
    file.open(dataPath, key, false, RecordFile::Mode::ReadWriteExisting);
    // Every save into the record file holds the class year's save lock: what is sorted is the
    // file as the last save left it, and a save waiting for the lock writes into the sorted file.
    file.lockSaves();
    // A save a kill cut short names records by number: it is finished before they move.
    settleInterruptedSaves(dataPath);
    saveStepReached();
    const QByteArray all = file.readAllRecords();
    const int count = int(all.size() / PermanentRecord::kLength);
    result.records = count;
    QVector<QByteArray> records;
    QVector<QByteArray> names;
    records.reserve(count);
    names.reserve(count);
    const int nameAt = PermanentRecord::offset(PermanentRecord::Name);
    for (int i = 1; i <= count; ++i) {
        if (progress && !progress(NameSortPhase::Reading, i, count)) {
            result.cancelled = true;
            return result;
        }
        records << all.mid(qsizetype(i - 1) * PermanentRecord::kLength, PermanentRecord::kLength);
        names << records.last().mid(nameAt, 30);
    }
    const QString recordPath = file.file().path();
    const QVector<int> order = nameSortOrder(names);
    result.kept = int(order.size());

    // The work file is made afresh: a leftover one from an interrupted sort is emptied.
    const QString work = resolveFileName(PermanentRecordFile::workFileName(dataPath, key));
    QFile temp(work);
    errno = 0;
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QepError e = QepError::fromFile(temp);
        throw QepError(e.number(), PermanentRecordFile::workFileName(dataPath, key));
    }
    for (int k = 0; k < order.size(); ++k) {
        if (progress && !progress(NameSortPhase::Writing, k + 1, int(order.size()))) {
            temp.close();
            QFile::remove(work);
            result.cancelled = true;
            return result;
        }
        const QByteArray& rec = records[order[k] - 1];
        if (temp.write(rec) != rec.size()) {
            temp.close();
            QFile::remove(work);
            throw QepError(err::DiskFull, PermanentRecordFile::workFileName(dataPath, key));
        }
        if (k % 256 == 0)
            saveStepReached();
    }
    if (!temp.flush() || ::fsync(temp.handle()) != 0) {
        temp.close();
        QFile::remove(work);
        throw QepError(err::DeviceIo, PermanentRecordFile::workFileName(dataPath, key));
    }
    temp.close();
    saveStepReached();
    // One rename replaces the record file: it is either the old file or the sorted one. The
    // save lock stays on the old file until this one closes; a save that waited for it finds
    // the file renamed and takes the lock of the sorted one.
    if (std::rename(QFile::encodeName(work).constData(), QFile::encodeName(recordPath).constData()) != 0) {
        const int e = errno;
        QFile::remove(work);
        throw QepError::fromErrno(e, PermanentRecordFile::storedName(dataPath, key));
    }
    saveStepReached();
    return result;
}

LineSortResult sortIndividualRecord(const QString& dataPath, const PermanentRecord& record) {
    LineSortResult result;
    const QString code = record.code();
    if (!PermanentRecordCode::isUsable(code)) {
        result.outcome = LineSortResult::NoCode;
        return result;
    }
    const QString path = PermanentRecordCode::storedPath(dataPath, code);
    if (!staysInsideDataFolder(dataPath, path)) {
        result.outcome = LineSortResult::NoCode;
        return result;
    }
    if (!fileExists(path)) {
        result.outcome = LineSortResult::Missing;
        return result;
    }
    // Read, sorted and written under the class year's save lock, so a grade transfer's or the
    // record editor's save cannot come between the read and the write and be lost.
    PermanentRecordFile year;
    lockSavesOfRecordYear(year, path);
    IndividualRecordFile file = IndividualRecordFile::read(path);
    result.nameMismatch = file.identityName() != record.raw().mid(PermanentRecord::offset(PermanentRecord::Name), 30);
    file.sortLines();
    file.write(path);
    return result;
}

} // namespace qm
