#include "alumni/data/alumni_pack_sort.h"
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alpha_build.h"
#include "alumni/data/cross_references.h"
#include "alumni/data/zip_list.h"
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace qm {

AlumniPackSort::AlumniPackSort(const QString& alumniPath, const QString& yearCode)
    : m_path(alumniPath), m_year(yearCode), m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)) {}

namespace {
// The old numbers (from 1) of the codes kept, in their new order.
QVector<int> orderOfCodes(const QVector<QString>& codes) {
    QVector<QString> key(codes.size());
    QVector<int> out;
    for (int i = 0; i < codes.size(); ++i) {
        const QString& code = codes[i];
        if (code.isEmpty() || compareStored(code.left(1), QStringLiteral("A")) < 0)
            continue;
        key[i] = code + u' ' + QString::number(i + 1);
        out << i + 1;
    }
    std::sort(out.begin(), out.end(), [&](int a, int b) { return compareStored(key[a - 1], key[b - 1]) < 0; });
    return out;
}
} // namespace

QVector<int> AlumniPackSort::order(const QVector<AlumnusRecord>& records) {
    QVector<QString> codes;
    codes.reserve(records.size());
    for (const AlumnusRecord& r : records)
        codes << r.code();
    return orderOfCodes(codes);
}

QString AlumniPackSort::oldFilePath() const { return resolveFileName(m_path + QStringLiteral("ALUMNI.OLD")); }

bool AlumniPackSort::oldFileExists() const { return QFileInfo::exists(oldFilePath()); }

int AlumniPackSort::count() const {
    const QString path = resolveFileName(m_alumni);
    checkAlumniFile(m_alumni, AlumniFileKind::Alumni);
    return QFileInfo::exists(path) ? RecordFile(path, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly).count() : 0;
}

int AlumniPackSort::run() {
    const QString path = resolveFileName(m_alumni);
    CommitRecord set(QDir(resolveFileName(m_path.isEmpty() ? QStringLiteral(".") : m_path)).absolutePath());
    // Both files go through one block for the run, never a copy of the whole file: a large
    // file's copy would be mapped, faulted in and handed back to the system on every run. The
    // one open file serves both readings, so a file renamed over it meanwhile changes neither.
    QFile in(path);
    if (!in.exists())
        throw QepError(err::FileNotFound, QFileInfo(m_alumni).fileName());
    const int n = int(std::min<qint64>(in.size() / AlumnusRecord::kLength, AlumnusRecord::kMaxRecords));
    QVector<QString> codes;
    codes.reserve(n);
    CommitRecord::StagedFile old = set.stageFile(oldFilePath());
    // A damaged file is named, never packed (the set, not committed, takes its files with it);
    // one far too long is refused before it is read.
    readAlumniFileInBlocks(in, AlumniFileKind::Alumni, [&](QByteArrayView block, int first) {
        old.append(block);
        for (qsizetype at = 0; at < block.size(); at += AlumnusRecord::kLength) {
            hooks.go(first + int(at / AlumnusRecord::kLength), n);
            codes << AlumnusRecord(block.sliced(at, AlumnusRecord::kLength).toByteArray()).code();
        }
    }, QFileInfo(m_alumni).fileName());
    saveStepReached();
    hooks.say(QStringLiteral("sorting data"));
    const QVector<int> kept = orderOfCodes(codes);
    hooks.say(QStringLiteral("creating new file"));
    CommitRecord::StagedFile packed = set.stageFile(path);
    constexpr int kBlockRecords = 256;
    QByteArray block(qsizetype(kBlockRecords) * AlumnusRecord::kLength, Qt::Uninitialized);
    int used = 0;
    for (qsizetype k = 0; k < kept.size();) {
        // Records that stand together in the old file are read at once.
        int run = 1;
        while (used + run < kBlockRecords && k + run < kept.size() && kept[k + run] == kept[k] + run)
            ++run;
        const qint64 bytes = qint64(run) * AlumnusRecord::kLength;
        if (!in.seek(qint64(kept[k] - 1) * AlumnusRecord::kLength) || in.read(block.data() + qsizetype(used) * AlumnusRecord::kLength, bytes) != bytes)
            throw QepError::fromFile(in);
        used += run;
        k += run;
        if (used == kBlockRecords) {
            packed.append(block);
            used = 0;
        }
    }
    packed.append(QByteArrayView(block.constData(), qsizetype(used) * AlumnusRecord::kLength));
    saveStepReached();
    set.commit();
    return int(kept.size());
}

void AlumniPackSort::removeLists() {
    for (const QString& name : {CrossReferences::fileName(m_path, m_year), ZipList::fileName(m_path, m_year),
                                AlphaList::fileName(m_path, m_year)})
        QFile::remove(resolveFileName(name));
}

} // namespace qm
