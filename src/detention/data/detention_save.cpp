/*
 * Merges what the detention screens hold with what the files on disk hold and writes the result
 * back under file locks. The add save reads the roster, locks both files, reads the current lines,
 * merges and consolidates them, then commits both files together. The two replacing saves lock one
 * file and do a three-way merge of the entries as first read, the entries as edited and the file
 * as it stands. The current file must be read after its lock is taken, or a save by another
 * machine in between would be overwritten.
 */
#include "detention/data/detention_save.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/line_merge.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_lock.h"
#include "students/data/report_card_record.h"
#include <QFile>
#include <algorithm>

namespace qm {

namespace {
int studentValue(const QString& field) { return toInt16(numericValue(field)); }

// Returns exactly kEntryFields fields whatever the line holds: short lines are filled up with
// empty fields and surplus ones are cut, so a caller may index a field without checking the count.
QStringList trimmedFieldsOf(const QString& line) {
    QStringList f = line.split(u',');
    for (QString& s : f)
        s = s.trimmed();
    while (f.size() < kEntryFields)
        f << QString();
    return f.mid(0, kEntryFields);
}

QStringList trimmedLines(const QVector<QStringList>& entries) {
    QStringList out;
    for (const QStringList& e : entries)
        out << trimmedLine(e);
    return out;
}

// A missing file counts as empty, but one that exists and cannot be opened raises an error.
// Returning nothing there would make commitDetentionFiles replace the whole history with just the
// new lines.
QByteArray currentBytes(const QString& storedPath) {
    QFile f(openablePath(storedPath));
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    return f.readAll();
}

// Adding 1000 gives students 0 to 8999 four digits each, so comparing the keys as text orders them
// by number: 7 and 45 become 1007 and 1045, where a plain 7 would sort after 45.
QString digitsAfter1000(int student) { return QString::number(1000 + student); }

// Both lists are sorted and compared by key alone. An empty line also decides the output: such an
// entry is written from its fields, any other exactly as it was read.
struct MergeItem {
    QString key;        // homeroom, a blank and 1000 + student
    QStringList fields; // six fields at their widths
    QString line;       // an existing line as read; empty for an added entry
};
} // namespace

QVector<DetentionRosterEntry> readDetentionRoster(const QString& storedPath) {
    QVector<DetentionRosterEntry> out;
    if (!fileExists(storedPath))
        return out;
    RecordFile f(resolveFileName(storedPath), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
    const int n = f.countAtMost(ReportCardRecord::kMaxRecords);
    out.reserve(n);
    // Free records are appended too. Skipping one here would shift every later student onto the
    // wrong homeroom.
    f.readEach(n, [&](int, const QByteArray& raw) {
        const ReportCardRecord r(raw);
        out.push_back({r.name(), r.homeroom()});
    });
    return out;
}

QStringList replaceAllLines(const QVector<QStringList>& entrySlots, const QVector<QStringList>& beyondScreen) {
    QStringList lines = trimmedLines(entrySlots) + trimmedLines(beyondScreen);
    lines << kDetentionEndLine;
    return lines;
}

AddEntriesOutcome mergeAndConsolidate(const QVector<QStringList>& newEntries, const QStringList& existing,
                                      const QVector<DetentionRosterEntry>& roster, int maximum, const QString& date) {
    const int rosterSize = int(roster.size());
    // New entries by homeroom and student; a stable sort keeps one student's screen order.
    std::vector<MergeItem> added;
    for (const QStringList& slot : newEntries) {
        const QStringList f = fitFields(slot);
        const int s = studentValue(f[0]);
        // Without a positive student number the key sorts behind homerooms of ASCII letters and
        // digits; emitAdded later drops the entries whose number is zero.
        QString homeroom = QStringLiteral("~~~");
        if (s > 0)
            homeroom = s <= rosterSize ? fitField(roster[s - 1].homeroom, 3) : QString(3, u' ');
        // Three homeroom characters, a blank and four digits make eight: student 45 in homeroom
        // 12A gets the key "12A 1045".
        added.push_back({(homeroom + u' ' + digitsAfter1000(s)).left(8), f});
    }
    std::stable_sort(added.begin(), added.end(), [](const MergeItem& a, const MergeItem& b) { return a.key < b.key; });

    // Existing lines of students the roster holds, by the same key, in file order within a key.
    std::vector<MergeItem> kept;
    for (const QString& line : existing) {
        const QStringList f = trimmedFieldsOf(line);
        const int s = studentValue(f[0]);
        if (s <= 0 || s > rosterSize)
            continue;
        const DetentionRosterEntry& r = roster[s - 1];
        QString homeroom = fitField(r.homeroom, 3);
        // Three blanks are not less than themselves and stay; this catches homerooms that sort
        // below them, such as one starting with a NUL character.
        if (homeroom < QStringLiteral("   "))
            homeroom = QStringLiteral("***");
        // An empty name, or one starting with a blank or a digit, sorts below "A" and marks a free
        // record.
        if (r.name < QStringLiteral("A"))
            continue;
        kept.push_back({homeroom + u' ' + digitsAfter1000(s), fitFields(f), line});
    }
    std::stable_sort(kept.begin(), kept.end(), [](const MergeItem& a, const MergeItem& b) { return a.key < b.key; });

    QVector<QStringList> merged;
    QStringList asRead; // per merged entry: its line as read, or empty
    merged.reserve(qsizetype(added.size() + kept.size()));
    std::size_t next = 0;
    auto emitAdded = [&](const MergeItem& m) {
        if (studentValue(m.fields[0]) != 0) {
            merged << m.fields;
            asRead << QString();
        }
    };
    for (const MergeItem& line : kept) {
        // The "or equal" puts a student's new entries ahead of the existing ones. Consolidation
        // keeps the front of each group, so the newest entries are the ones that stay.
        while (next < added.size() && added[next].key <= line.key)
            emitAdded(added[next++]);
        merged << line.fields;
        asRead << line.line;
    }
    while (next < added.size())
        emitAdded(added[next++]);

    // Consolidation: groups of consecutive entries whose student fields are the same text.
    // An entry that stays goes out as it was read: another student's line is not reshaped.
    auto lineOf = [&](qsizetype k) { return asRead[k].isEmpty() ? paddedLine(merged[k]) : asRead[k]; };
    AddEntriesOutcome out;
    // With a maximum of 0, i + max - 1 would point before the group. With 1, the whole group goes
    // into the single "M" entry.
    const int max = std::max(maximum, 1);
    for (qsizetype i = 0; i < merged.size();) {
        qsizetype j = i + 1;
        while (j < merged.size() && merged[j][0] == merged[i][0])
            ++j;
        const qsizetype g = j - i;
        if (g <= max) {
            for (qsizetype k = i; k < j; ++k)
                out.newLines << lineOf(k);
        } else {
            // The total is taken before any line goes out, so a group that does not fit can still
            // be left whole. With a maximum of 3 and five entries of 10, 20, 30, 45 and 60
            // minutes, the first two stay, the last three go to the history, and the new entry
            // holds 30 + 45 + 60 = 135.
            qint64 total = 0;
            for (qsizetype k = i + max - 1; k < j; ++k)
                total += toInt16(numericValue(merged[k][2]));
            if (total > 9999 || total < 0) {
                // The minutes field holds four digits: the entries stay as they are.
                out.warnings << merged[i][0].trimmed();
                for (qsizetype k = i; k < j; ++k)
                    out.newLines << lineOf(k);
            } else {
                for (qsizetype k = i; k < i + max - 1; ++k)
                    out.newLines << lineOf(k);
                for (qsizetype k = i + max - 1; k < j; ++k)
                    out.oldLines << consolidatedOldLine(merged[k], date);
                const QString minutes = total >= 1000 ? QString::number(total) : u' ' + QString::number(total);
                out.newLines << paddedLine({merged[i][0], QStringLiteral("M"), minutes, QString(), QStringLiteral("1"), date});
                ++out.consolidatedStudents;
            }
        }
        i = j;
    }
    return out;
}

QString detentionShownName(const QString& yearCode) { return QStringLiteral("DETNEW.L") + yearCode; }
QString oldDetentionShownName(const QString& yearCode) { return QStringLiteral("DETOLD.L") + yearCode; }

void commitDetentionFiles(const QString& dataPath, const QString& yearCode, const QStringList& newLines,
                          const QStringList& historyLines) {
    CommitRecord set(dataPath);
    set.writeFile(openablePath(detentionFileName(dataPath, yearCode)), storedTextBytes(newLines));
    if (!historyLines.isEmpty()) {
        const QString old = oldDetentionFileName(dataPath, yearCode);
        // The history is written whole, old bytes first, so that the append can go through the
        // same commit as the current file. The entries moved out of one file and into the other
        // then change together.
        set.writeFile(openablePath(old), currentBytes(old) + storedTextBytes(historyLines));
    }
    set.commit();
}

AddEntriesResult SaveAddedEntries(const QString& dataPath, const QString& yearCode, const QVector<QStringList>& newEntries,
                                  int maximum, const QString& date) {
    AddEntriesResult result;
    const QVector<DetentionRosterEntry> roster = readDetentionRoster(ReportCardRecord::fileName(dataPath, yearCode));
    // Checked before any lock is taken, so a refused save neither waits for another machine nor
    // creates a file.
    if (roster.isEmpty()) {
        result.refusal = QStringLiteral("The student file STUDENT.L") + yearCode
            + QStringLiteral(" is missing or empty, so the detention entries cannot be sorted by homeroom.  "
                             "Nothing was saved.");
        return result;
    }
    const QString current = detentionFileName(dataPath, yearCode);
    const QString old = oldDetentionFileName(dataPath, yearCode);
    DetentionFilesLock lock({{current, detentionShownName(yearCode)}, {old, oldDetentionShownName(yearCode)}},
                            detentionLockWait());
    const QStringList existing = readTextLines(current);
    result.outcome = mergeAndConsolidate(newEntries, existing, roster, maximum, date);
    commitDetentionFiles(dataPath, yearCode, result.outcome.newLines, result.outcome.oldLines);
    // Reached only when the commit raised nothing; an error leaves through the exception, and the
    // lock's destructor runs on the way out.
    result.saved = true;
    return result;
}

LineMerge SaveReplacedEntries(const QString& dataPath, const QString& yearCode, const QVector<QStringList>& asRead,
                              const QVector<QStringList>& entrySlots) {
    const QString current = detentionFileName(dataPath, yearCode);
    DetentionFilesLock lock({{current, detentionShownName(yearCode)}}, detentionLockWait());
    // The order is the common starting point, this screen's version, then the file as it is now.
    // All three pass through trimmedLines, so they are compared in the same form.
    LineMerge m = mergeLines(trimmedLines(asRead), trimmedLines(entrySlots), trimmedLines(readEntrySlots(current)));
    QStringList lines = m.lines;
    // Added after the merge, so the returned LineMerge holds entries without the closing line.
    lines << kDetentionEndLine;
    writeTextLines(current, lines);
    return m;
}

LineMerge SaveOldEntries(const QString& dataPath, const QString& yearCode, const QVector<QStringList>& asRead,
                         const QVector<QStringList>& entries) {
    const QString old = oldDetentionFileName(dataPath, yearCode);
    DetentionFilesLock lock({{old, oldDetentionShownName(yearCode)}}, detentionLockWait());
    const LineMerge m = mergeLines(trimmedLines(asRead), trimmedLines(entries), trimmedLines(readOldEntrySlots(old)));
    writeTextLines(old, m.lines);
    return m;
}

} // namespace qm
