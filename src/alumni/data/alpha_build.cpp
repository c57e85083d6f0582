/*
 * Rebuilds the alphabetical index of an alumni year from the alumni records. run() passes over the
 * alumni file block by block, keeps a key per record, reports names that give no key or do not fit
 * their code, and can put corrected codes back into the alumni file on the way. order() then sorts
 * the keys, and the finished list is written in one go under the list's lock. A run cancelled
 * during the pass leaves the index untouched, while codes already corrected stay corrected.
 */
#include "alumni/data/alpha_build.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include <QFileInfo>
#include <algorithm>
#include <numeric>

namespace qm {

AlphaListBuild::AlphaListBuild(const QString& alumniPath, const QString& yearCode)
    : m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)), m_alpha(AlphaList::fileName(alumniPath, yearCode)) {}

QString AlphaListBuild::orderText(const QString& key, int recordNo) {
    // The key is cut or filled to 12 characters so that the number starts at the same column in
    // every text. Key "SMITH JOHN" of record 12 gives "SMITH JOHN", two blanks, " 12" and three
    // blanks: 18 characters.
    return (key.leftJustified(AlphaEntry::kKeyWidth, u' ', true) + numberText(recordNo)).leftJustified(18, u' ');
}

QString AlphaListBuild::failedLine(int recordNo, const AlumnusRecord& r) {
    return QStringLiteral("ERROR in") + numberText(recordNo) + r.code() + u' ' + r.name();
}

QVector<AlphaEntry> AlphaListBuild::order(const QVector<QString>& keys, const QVector<bool>& failed) {
    QVector<QString> text(keys.size());
    QVector<int> at;
    at.reserve(keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        // value() gives false past the end, so a failed list shorter than keys counts as no
        // failure there.
        if (failed.value(i))
            continue;
        // The record number makes each text different, so equal keys still get one fixed order
        // although std::sort is not stable.
        text[i] = orderText(keys[i], i + 1);
        at << i;
    }
    // Keys after "Z" (small letters, signs) end the list rather than leave it: one sort over
    // every key gives the letter groups in their order and those after them.
    std::sort(at.begin(), at.end(), [&](int a, int b) { return compareStored(text[a], text[b]) < 0; });
    QVector<AlphaEntry> out;
    out.reserve(at.size());
    for (int i : at)
        out << AlphaEntry::make(i + 1, keys[i]);
    return out;
}

RunEnd AlphaListBuild::run() {
    // Reset first, so a cancelled run reports no entries rather than those of the run before.
    m_entries = m_corrected = 0;
    const QString alumniPath = resolveFileName(m_alumni);
    // A missing alumni file is an empty one; nothing is made for it.
    std::unique_ptr<RecordFile> file;
    if (QFileInfo::exists(alumniPath))
        file = std::make_unique<RecordFile>(alumniPath, AlumnusRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    const int n = file ? file->count() : 0;
    QVector<QString> keys(n);
    QVector<bool> failed(n);
    hooks.say(QStringLiteral("Creating new file - reading data."));
    bool cancelled = false;
    // Record by record through one block: only the keys are kept.
    const auto each = [&](QByteArrayView block, int first) {
        for (qsizetype at = 0; at < block.size(); at += AlumnusRecord::kLength) {
            const int i = first + int(at / AlumnusRecord::kLength);
            // keys and failed are sized for the n records counted at the start; a record beyond
            // that would index past their end.
            if (i > n)
                return false;
            // The flag is needed because returning false also ends the pass at the n limit above,
            // which is not a cancel.
            if (!hooks.go(i, n)) {
                cancelled = true;
                return false;
            }
            AlumnusRecord r(block.sliced(at, AlumnusRecord::kLength).toByteArray());
            AlphaKey k = alphaKeyOf(r.name(), r.code());
            // Tested before found(): the flag is what makes order() leave the record out, since
            // its slot in keys stays an empty string that would otherwise be listed.
            if (k.failed) {
                hooks.line(failedLine(i, r));
                hooks.line(QString());
                failed[i - 1] = true;
                continue;
            }
            if (!k.found()) {
                hooks.line(alphaKeyMessage(i, r.code(), r.name()));
                hooks.line(QString());
                if (askCode) {
                    // Keeps the code's first three characters and takes the letters from the name:
                    // code "XYZABCDE" with "JOHN SMITH" proposes "XYZSMJO".
                    const QString proposed = storedCapitals(r.code().left(3) + k.last.left(2) + k.first.left(2));
                    const QString prompt = r.name() + u'\n' + QStringLiteral("Current code is ") + r.code()
                                         + QStringLiteral(", proposed is ") + proposed + u'.' + u'\n'
                                         + QStringLiteral("Click Cancel for Current, OK for Proposed or type a new code.");
                    const QString answer = storedCapitals(askCode(prompt, proposed));
                    if (!answer.isEmpty()) {
                        hooks.guarded([&] { updateAlumnusField(*file, i, AlumnusRecord::Code, answer); });
                        // r is a copy of the bytes read, so it needs the same change as the file
                        // before the key is worked out again.
                        r.setText(AlumnusRecord::Code, answer);
                        ++m_corrected;
                        // Sorted under the key its new code gives, so the index stays in order.
                        k = alphaKeyOf(r.name(), r.code());
                        if (k.failed) {
                            hooks.line(failedLine(i, r));
                            hooks.line(QString());
                            failed[i - 1] = true;
                            continue;
                        }
                    }
                }
            }
            keys[i - 1] = k.key;
        }
        return true;
    };
    if (file)
        file->readInBlocks(each);
    if (cancelled)
        return RunEnd::Cancelled;
    hooks.say(QStringLiteral("Creating new file"));
    const QVector<AlphaEntry> entries = order(keys, failed);
    QByteArray list;
    list.reserve(qsizetype(entries.size()) * AlphaEntry::kLength);
    for (const AlphaEntry& e : entries)
        list += e.raw();
    const QString alphaPath = resolveFileName(m_alpha);
    // The editor moves entries under this lock; it finds the new list once the lock is free.
    const FileLock lock(alphaPath, QFileInfo(alphaPath).fileName(), FileLock::Kind::Exclusive, FileLock::Missing::IfPresent);
    // With no alumni records the list is empty and is written as such.
    writeFileWhole(alphaPath, list);
    m_entries = int(entries.size());
    hooks.say(QStringLiteral("The alphabetic list has been created."));
    return RunEnd::Done;
}

} // namespace qm
