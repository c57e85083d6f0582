/*
 * Builds the per-student detention totals from the two detention files and reads them back by
 * student number. The build collects totals in memory, then writes one record per student and a
 * date record in a single replacement of the file. Opening compares the file's size with the
 * roster, and only a match makes the date available. The field order written by the build must
 * stay the one that counts reads.
 */
#include "detention/data/detention_summary.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record.h"
#include "detention/data/detention_entry.h"
#include <QFileInfo>
#include <QSaveFile>
#include <array>
#include <vector>

namespace qm {

QString DetentionSummaryFile::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("DETRC.L"), yearCode);
}

void DetentionSummaryFile::open(const QString& storedPath, int studentCount) {
    close();
    m_file.open(resolveFileName(storedPath), kRecordLength);
    m_students = studentCount;
    // For 200 students the file must hold 201 records and exactly 1608 bytes. The size test also
    // turns away a file with a few stray bytes at its end.
    m_recorded = m_file.count() == studentCount + 1
        && QFileInfo(m_file.path()).size() == qint64(kRecordLength) * (studentCount + 1);
    if (m_recorded)
        m_date = QString::fromLatin1(m_file.read(studentCount + 1));
}

void DetentionSummaryFile::close() {
    if (m_file.isOpen())
        m_file.close();
    m_recorded = false;
    m_date.clear();
}

DetentionCounts DetentionSummaryFile::counts(int n) const {
    if (!m_file.isOpen() || n < 1 || n > m_students)
        return {};
    const QByteArray r = m_file.read(n);
    return {bytes::int16At(r, 0), bytes::int16At(r, 2), bytes::int16At(r, 4), bytes::int16At(r, 6)};
}

namespace {
using FileHook = std::function<void(const QString&)>;
void announce(const FileHook& onFile, const QString& path) {
    if (onFile)
        onFile(QFileInfo(nativeSeparators(path)).fileName());
}

template <class Entry>
QList<Entry> readIfPresent(const QString& path, QList<Entry> (*reader)(const QString&), const FileHook& onFile) {
    announce(onFile, path);
    if (!fileExists(path))
        return {};
    return reader(path);
}

// The sum is kept in 32 bits so that passing 32767 is seen here, before build narrows it to the
// 16-bit field.
void add(int32_t& total, int32_t v, const QString& file) {
    total += v;
    if (total > 32767 || total < -32768)
        throw QepError(6, file, QStringLiteral("Overflow"));
}
} // namespace

QString DetentionSummaryFile::build(const QString& storedPath, int studentCount, const QString& newEntriesPath,
                                    const QString& oldEntriesPath, const QDate& today, const FileHook& onFile) {
    // Slot 0 stays unused, so a student number is its own index; a negative count still gives one
    // slot.
    std::vector<std::array<int32_t, 4>> totals(std::size_t(std::max(studentCount, 0)) + 1, {0, 0, 0, 0});
    const auto inRoster = [&](int s) { return s >= 1 && s <= studentCount; };

    for (const DetentionEntry& e : readIfPresent<DetentionEntry>(newEntriesPath, &readDetentionEntries, onFile)) {
        // A consolidation entry adds neither a detention nor minutes here. In the old entries
        // below, its fulfilled minutes do count, but it is not counted as a detention.
        if (isConsolidation(e.Offense) || !inRoster(e.StudentNo))
            continue;
        auto& t = totals[std::size_t(e.StudentNo)];
        add(t[0], 1, newEntriesPath);
        add(t[1], e.Minutes, newEntriesPath);
    }
    for (const OldDetentionEntry& e : readIfPresent<OldDetentionEntry>(oldEntriesPath, &readOldDetentionEntries, onFile)) {
        if (!inRoster(e.StudentNo))
            continue;
        auto& t = totals[std::size_t(e.StudentNo)];
        add(t[3], e.MinutesFulfilled, oldEntriesPath);
        if (!isConsolidation(e.Offense))
            add(t[2], 1, oldEntriesPath);
    }

    announce(onFile, storedPath);
    const QString date = today.toString(QStringLiteral("MM/dd/yy"));
    QByteArray out;
    out.reserve(kRecordLength * (studentCount + 1));
    for (int n = 1; n <= studentCount; ++n) {
        QByteArray rec(kRecordLength, '\0');
        for (int i = 0; i < 4; ++i)
            bytes::setInt16(rec, 2 * i, int16_t(totals[std::size_t(n)][std::size_t(i)]));
        out += rec;
    }
    // The eight date characters fill one record exactly, at position studentCount + 1, where open
    // looks for them.
    out += date.toLatin1().leftJustified(kRecordLength, ' ', true);
    // Written whole through a new file, so a shorter roster leaves no stale records behind.
    QSaveFile f(resolveFileName(storedPath));
    // QSaveFile puts the new file in place only at commit, so a failed open or write leaves the
    // previous summary as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size() || !f.commit())
        throw QepError::fromFile(f);
    return date;
}

} // namespace qm
