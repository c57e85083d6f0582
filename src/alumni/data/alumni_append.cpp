/*
 * Finds files that may hold alumni to add, lists and counts their records, tells which of them the
 * current file has already, and copies a range after the current file's last record. The chosen
 * file goes through the checking block reader, so no record is used before its block has been
 * judged. Nothing is kept between calls: each one reads the files again. An append gathers its
 * range first, then takes the append lock and under it checks the current file, drops doubles if
 * asked, tests the total and writes.
 */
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
#include <cstring>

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
constexpr int kRecordBytes = AlumnusRecord::kLength;

// toByteArray copies the bytes, so the record stays valid when the reader fills its block again.
AlumnusRecord recordAt(QByteArrayView block, qsizetype at) { return AlumnusRecord(block.sliced(at, kRecordBytes).toByteArray()); }

// The chosen file's records, once it has passed the check.
QVector<AlumnusRecord> chosenRecords(const QString& path) {
    QVector<AlumnusRecord> out;
    // A missing file gives an empty list here, where the reader would raise an error.
    if (!QFileInfo::exists(path))
        return out;
    // Only a hint for the memory, taken before the file has been judged, hence the cap: a far too
    // long file must not reserve room for all it seems to hold.
    out.reserve(std::min<qint64>(QFileInfo(path).size() / kRecordBytes, AlumnusRecord::kMaxRecords));
    readAlumniFileInBlocks(path, AlumniFileKind::Alumni, [&](QByteArrayView block, int) {
        for (qsizetype at = 0; at < block.size(); at += kRecordBytes)
            out << recordAt(block, at);
    }, QDir::toNativeSeparators(path));
    return out;
}

// The line break keeps the two parts apart: code "AB" with name "C" and code "A" with name "BC"
// give different keys.
QString identity(const AlumnusRecord& r) { return r.code().trimmed() + u'\n' + r.name().trimmed(); }

// The alumni of a block by code and name.
void addIdentities(QSet<QString>& to, QByteArrayView block) {
    // The bound passes over an incomplete tail, so sliced never reaches past the end of the block.
    for (qsizetype at = 0; at + kRecordBytes <= block.size(); at += kRecordBytes) {
        const AlumnusRecord r = recordAt(block, at);
        if (!r.isFree())
            to.insert(identity(r));
    }
}
} // namespace

int AlumniAppend::countOf(const QString& path) {
    // The check lets a missing file pass, hence the test for existence below. After it the size is
    // whole records within the limit, so the cast to int loses nothing.
    checkAlumniFile(path, AlumniFileKind::Alumni);
    return QFileInfo::exists(path) ? int(QFileInfo(path).size() / kRecordBytes) : 0;
}

QStringList AlumniAppend::listLines(const QString& chosenPath) {
    QStringList out{QStringLiteral("New Alumni")};
    const QVector<AlumnusRecord> records = chosenRecords(chosenPath);
    // Free records get a line too, so a line's index is its record number: index 0 is the heading,
    // index 1 is record 1.
    for (int b = 1; b <= records.size(); ++b) {
        const QString name = records[b - 1].name();
        out << (compareStored(name, QStringLiteral("@")) < 0 ? QStringLiteral("~") + numberText(b) + QStringLiteral(" blank") : name.trimmed());
    }
    return out;
}

QVector<int> AlumniAppend::alreadyThere(const QString& currentStored, const QString& chosenPath, int start, int end) {
    const QVector<AlumnusRecord> chosen = chosenRecords(chosenPath);
    QSet<QString> there;
    // A current file that does not exist yet has nobody in it, and the reader would raise an error
    // for it.
    if (QFileInfo::exists(resolveFileName(currentStored)))
        readAlumniFileInBlocks(currentStored, AlumniFileKind::Alumni, [&](QByteArrayView block, int) { addIdentities(there, block); });
    QVector<int> out;
    // Start 0 and end 99 on a file of 10 records test records 1 to 10; a range that ends before it
    // starts tests none.
    for (int i = std::max(start, 1); i <= std::min(end, int(chosen.size())); ++i)
        if (!chosen[i - 1].isFree() && there.contains(identity(chosen[i - 1])))
            out << i;
    return out;
}

AlumniAppend::Outcome AlumniAppend::append(const QString& currentStored, const QString& chosenPath, int start, int end, bool leaveOutThere) {
    Outcome out;
    // Only the range is kept, its links cleared, before the current file's lock is taken.
    QByteArray copied;
    int chosenCount = 0;
    start = std::max(start, 1);
    if (QFileInfo::exists(chosenPath)) {
        readAlumniFileInBlocks(chosenPath, AlumniFileKind::Alumni, [&](QByteArrayView block, int first) {
            // Counts the whole file, not just the range, because end is held to it below. A block
            // that starts at record 257 with 44 records gives 300.
            chosenCount = first - 1 + int(block.size() / kRecordBytes);
            for (qsizetype at = 0; at < block.size(); at += kRecordBytes) {
                const int i = first + int(at / kRecordBytes);
                if (i < start || i > end)
                    continue;
                AlumnusRecord r = recordAt(block, at);
                // These numbers belong to the chosen file's own set; kept, they would point at
                // whatever has the same number beside the current file.
                r.setNoteNo(0);
                r.setCrossRefNo(0);
                copied += r.raw();
            }
        }, QDir::toNativeSeparators(chosenPath));
    }
    // The count is known only once the whole file has been read. For a missing file it is 0, so
    // end falls below start, which is at least 1, and the current file is not even opened.
    end = std::min(end, chosenCount);
    if (end < start)
        return out;
    RecordFile current(resolveFileName(currentStored), kRecordBytes, RecordFile::Mode::ReadWrite);
    PatientRecordLock lock(current, AlumniFiles::kAppendLock);
    refuseReplacedFile(current); // a pack sort that held the lock may have replaced it meanwhile
    // A torn last record would be written over without a word.
    checkAlumniFile(currentStored, AlumniFileKind::Alumni);
    // Counted under the lock, so that another append holding the same lock cannot take the same
    // place.
    const int count = current.count();
    if (leaveOutThere) {
        // Gathered anew under the lock, since what alreadyThere told the caller may be out of date
        // by now.
        QSet<QString> there;
        current.readInBlocks([&](QByteArrayView block, int) {
            addIdentities(there, block);
            return true;
        });
        // Those there already go, the rest close up in place.
        qsizetype kept = 0;
        // kept never passes at, so no record is overwritten before it is looked at. Of A, B, C
        // with B there already, A stays, B is skipped and C moves into B's place.
        for (qsizetype at = 0; at < copied.size(); at += kRecordBytes) {
            const AlumnusRecord r = recordAt(copied, at);
            if (!r.isFree() && there.contains(identity(r))) {
                ++out.leftOut;
                continue;
            }
            if (kept != at)
                std::memmove(copied.data() + kept, copied.constData() + at, kRecordBytes);
            kept += kRecordBytes;
        }
        copied.truncate(kept);
    }
    // Tested before anything is written, so a refusal leaves the file as it was. With 32760
    // records there, 7 more fit and 8 are refused.
    if (count + copied.size() / kRecordBytes > AlumnusRecord::kMaxRecords) {
        out.tooMany = true;
        out.leftOut = 0;
        return out;
    }
    if (!copied.isEmpty()) {
        current.writeRecords(count + 1, copied);
        current.sync();
    }
    // Set even when every record was left out, so a caller must look at appended before using it.
    out.first = count + 1;
    out.appended = int(copied.size() / kRecordBytes);
    return out;
}

} // namespace qm
