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

QVector<int> AlumniPackSort::order(const QVector<AlumnusRecord>& records) {
    QVector<QString> key(records.size());
    QVector<int> out;
    for (int i = 0; i < records.size(); ++i) {
        const QString code = records[i].code();
        if (code.isEmpty() || compareStored(code.left(1), QStringLiteral("A")) < 0)
            continue;
        key[i] = code + u' ' + QString::number(i + 1);
        out << i + 1;
    }
    std::sort(out.begin(), out.end(), [&](int a, int b) { return compareStored(key[a - 1], key[b - 1]) < 0; });
    return out;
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
    // A damaged file is named, never packed; one far too long is refused before it is read.
    const QByteArray before = readAlumniFile(m_alumni, AlumniFileKind::Alumni, QFileInfo(m_alumni).fileName());
    QVector<AlumnusRecord> records;
    const int n = int(before.size() / AlumnusRecord::kLength);
    records.reserve(n);
    for (int i = 0; i < n; ++i) {
        hooks.go(i + 1, n);
        records << AlumnusRecord(before.mid(qsizetype(i) * AlumnusRecord::kLength, AlumnusRecord::kLength));
    }
    hooks.say(QStringLiteral("sorting data"));
    const QVector<int> kept = order(records);
    hooks.say(QStringLiteral("creating new file"));
    QList<QByteArray> packed;
    packed.reserve(kept.size());
    for (int old : kept)
        packed << records[old - 1].raw();
    set.writeFile(oldFilePath(), before);
    set.writeRecords(path, packed, AlumnusRecord::kLength);
    set.commit();
    return int(kept.size());
}

void AlumniPackSort::removeLists() {
    for (const QString& name : {CrossReferences::fileName(m_path, m_year), ZipList::fileName(m_path, m_year),
                                AlphaList::fileName(m_path, m_year)})
        QFile::remove(resolveFileName(name));
}

} // namespace qm
