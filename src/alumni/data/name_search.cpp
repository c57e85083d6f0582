/*
 * Finds alumni by name in two ways: by key prefix in the sorted alpha list, or by any part of a
 * name in the whole alumni file. The prefix search reads few entries but relies on the list being
 * in compareStored order, and it checks each match against the record it points to. The whole-file
 * search needs no list and stops as soon as the caller's answer is Yes or Cancel.
 */
#include "alumni/data/name_search.h"
#include "base/encoding.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include <cmath>

namespace qm {

QString findText(const QString& typed) { return storedCapitals(typed.trimmed()); }

bool findOffered(const QString& typed, int alumniCount) {
    return QString::compare(typed, QStringLiteral(" "), Qt::CaseSensitive) > 0 || alumniCount <= name_search::kListAllLimit;
}

AlphaFind findInAlphaList(const RecordFile* alphaList, const RecordFile* alumni, const QString& text, AlphaMessageGate& gate,
                          StaleEntries stale, const std::function<void(int)>& onStale, bool messageNumberOfEntry) {
    AlphaFind out;
    const int n = alphaList && alphaList->isOpen() ? alphaList->count() : 0;
    const int records = alumni && alumni->isOpen() ? alumni->count() : 0;
    const qsizetype width = text.size();
    const auto entry = [&](int i) {
        ++out.entriesRead;
        return AlphaEntry(alphaList->read(i));
    };
    // Only as many characters as were typed are compared. An empty text therefore equals every
    // entry, and the scan lists them all.
    const auto prefixOrder = [&](const AlphaEntry& e) { return compareStored(QStringView(e.key()).left(width), text); };

    int lo = 1, hi = n, mid = 0;
    for (;;) {
        mid = int(std::floor(lo + (hi - lo) / 2.0 + 0.5));
        // While the bounds are at least 3 apart, mid falls strictly between them, so each turn
        // narrows the range. An empty list stops here at once, with hi 0 and lo 1.
        if (hi - lo < 3 || mid < 1)
            break;
        const int c = prefixOrder(entry(mid));
        if (c > 0)
            hi = mid;
        else if (c < 0)
            lo = mid;
        else
            break;
    }
    // The search may have hit the middle of the matches. With matches at 20 to 40 and mid 32,
    // start goes 27, 22, 17 and stops there; the scan below then skips 17 to 19.
    int start = mid - 5;
    while (start >= 1 && prefixOrder(entry(start)) >= 0)
        start -= 5;
    if (start < 1)
        start = 1;
    for (; start <= n; ++start) {
        const AlphaEntry e = entry(start);
        const int c = prefixOrder(e);
        if (c < 0)
            continue;
        if (c > 0)
            break;
        const int no = e.alumnusNo();
        const bool readable = no >= 1 && no <= records;
        const AlumnusRecord r = readable ? AlumnusRecord(alumni->read(no)) : AlumnusRecord();
        // The number is checked first, so neither the read nor alpha runs for an entry pointing
        // outside the file.
        const bool fits = readable && alpha(messageNumberOfEntry ? no : 0, r.name(), r.code(), gate) == e.key();
        if (!fits) {
            out.stale = true;
            if (onStale)
                onStale(no);
            // Matches found before the stale entry are kept; the stale one itself is not listed.
            if (stale == StaleEntries::EndScan)
                break;
        }
        out.matches.push_back({no, r.name().trimmed()});
    }
    return out;
}

QString wholeFileSearchText(const QString& text) {
    // Starting at index 4 keeps a short first word together with the next: "VAN ABCD EF" becomes
    // "VAN ABCD".
    const qsizetype cut = text.indexOf(u' ', 4);
    return cut < 0 ? text : text.left(cut);
}

QString hitQuestion(const AlumnusRecord& record, int number) {
    QString shown = record.name().trimmed();
    const QString other = record.text(AlumnusRecord::MaidenOrSpouse);
    if (QString::compare(other, QStringLiteral("A"), Qt::CaseSensitive) >= 0)
        shown += QStringLiteral(" (") + other.trimmed() + u')';
    return shown + QStringLiteral(" (") + numberText(number) + QStringLiteral("), is this the right name?");
}

WholeFileSearch searchWholeFile(const RecordFile* alumni, const QString& text,
                                const std::function<HitAnswer(const QString&, int)>& ask) {
    WholeFileSearch out;
    const int n = alumni && alumni->isOpen() ? alumni->count() : 0;
    constexpr int kBlock = 512;
    for (int first = 1; first <= n; first += kBlock) {
        const QByteArray block = alumni->readRecords(first, std::min(kBlock, n - first + 1));
        // A partial record at the end of a short read is left out.
        for (qsizetype o = 0; o + AlumnusRecord::kLength <= block.size(); o += AlumnusRecord::kLength) {
            const AlumnusRecord r(block.mid(o, AlumnusRecord::kLength));
            // The comparison is exact, so text must already be in the capitals the file holds.
            if (!(r.name() + r.text(AlumnusRecord::MaidenOrSpouse)).contains(text, Qt::CaseSensitive))
                continue;
            // The block's first record number plus the place within it: in the block from 513,
            // offset 256 is record 514.
            const int number = first + int(o / AlumnusRecord::kLength);
            switch (ask(hitQuestion(r, number), number)) {
            case HitAnswer::Yes: out.chosen = number; return out;
            case HitAnswer::Cancel: out.cancelled = true; return out;
            case HitAnswer::No: break;
            }
        }
    }
    return out;
}

} // namespace qm
