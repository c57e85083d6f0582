/*
 * Derives the sort key of an alumnus from name and code, and keeps the index ordered by it when a
 * key changes. alpha() gets the key from alphaKeyOf() and offers a message to a gate when the
 * code's letters are not in the name. AlphaList::replace() locks the file, reads its entries, lets
 * replaceIn() shift them in memory and writes back the stretch that changed. compareStored() sets
 * the order for that search, so the entries must already be ascending by it.
 */
#include "alumni/data/alpha_list.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include <QFileInfo>

namespace qm {

namespace {
// The position (from 1) of find in s at or after start; 0 when none or start is past the end.
int instr(int start, const QString& s, const QString& find) {
    if (start < 1 || start > s.size())
        return 0;
    // indexOf counts from 0 and gives -1 for no match, so adding 1 yields both the position from 1
    // and the 0 for none.
    return int(s.indexOf(find, start - 1)) + 1;
}

// Characters first..last (from 1) of s; empty when the part ends before it starts.
QString part(const QString& s, int first, int last) {
    if (last < first || first < 1)
        return {};
    // mid() stops at the end of s, so last may lie beyond it; alphaKeyOf relies on this for short
    // surnames.
    return s.mid(first - 1, last - first + 1);
}

// Every entry of the list, read through one block rather than a copy of the whole file.
QVector<AlphaEntry> entriesOf(const RecordFile& f) {
    QVector<AlphaEntry> out;
    out.reserve(f.count());
    f.readEach(f.count(), [&](int, const QByteArray& raw) { out.push_back(AlphaEntry(raw)); });
    return out;
}
} // namespace

const RecordLayout& AlphaEntry::layout() {
    static const RecordLayout l(kLength, {
        {QStringLiteral("AlumnusNo"), 0, 2, FieldKind::Int16},
        {QStringLiteral("Key"), 2, kKeyWidth, FieldKind::Text},
    });
    return l;
}

AlphaEntry AlphaEntry::make(int alumnusNo, const QString& key) {
    AlphaEntry e;
    // The number is stored in 16 bits, so 32767 is the highest an entry can carry.
    e.m_rec.setInt16(AlumnusNo, int16_t(alumnusNo));
    e.m_rec.setText(Key, key);
    return e;
}

int compareStored(QStringView a, QStringView b) {
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        // Compared as unsigned bytes, so stored codes above 127 come after the plain letters even
        // where char is signed.
        const auto x = static_cast<unsigned char>(toStoredChar(a[i]));
        const auto y = static_cast<unsigned char>(toStoredChar(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text begins the other, the shorter comes first: "LEE" before "LEEDS".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

AlphaKey alphaKeyOf(const QString& name, const QString& code) {
    const QString n = name.trimmed();
    const QString c = code.leftJustified(8, u' ', true);
    AlphaKey k;
    // The blank put before the name lets its first word match too, and makes the blank's position
    // equal that of the word's first letter in n. For "JOHN A SMITH" with code "XYZSMJOA", f is 1,
    // e1 is 5, b is 7 and e2 is 13, giving the key "SMITH JOHN" and the middle part "A".
    int f = instr(1, u' ' + n, u' ' + c.mid(5, 2));
    k.firstFound = f > 0;
    if (!k.firstFound)
        f = 1;
    int e1 = instr(f, n, u' ' + c.mid(7, 1));
    if (e1 == 0)
        e1 = instr(f, n + u' ', QStringLiteral(" "));
    int b = instr(f + 1, n, u' ' + c.mid(3, 2));
    k.lastFound = b > 0;
    // Without a match the last name is taken to start right after the first-name word.
    if (!k.lastFound)
        b = e1;
    int e2 = instr(b, n, QStringLiteral(","));
    // The search starts at the surname's fifth character: in "ANN ST JOHN" b is 4, the search
    // starts at 9 and the last name is "ST JOHN". The four added blanks let a short surname end:
    // in "ANN LI" the search starts at 9, past the 6 letters, and finds a blank there.
    if (e2 == 0)
        e2 = instr(b + 5, n + QStringLiteral("    "), QStringLiteral(" "));
    // For the single word "CHER", e1 and b are both 5, the search from 10 finds nothing and e2 is
    // 0, which is below b + 1.
    k.failed = e1 < f || e2 < b + 1;
    k.first = part(n, f, e1 - 1);
    k.last = part(n, b + 1, e2 - 1);
    if (b != e1)
        k.middle = part(n, e1 + 1, b - 1);
    k.key = (k.last + u' ' + k.first + QString(AlphaEntry::kKeyWidth, u' ')).left(AlphaEntry::kKeyWidth);
    return k;
}

QString alphaKeyMessage(int recordNo, const QString& code, const QString& name) {
    return QStringLiteral("Error in name/code >>") + numberText(recordNo) + QStringLiteral("  ") + code.leftJustified(8, u' ', true)
         + QStringLiteral("  ") + name.leftJustified(30, u' ', true);
}

void AlphaMessageGate::offer(const QString& text) {
    if (m_shown)
        return;
    // Shut before the message is shown, so an offer made while it is on screen is dropped. The
    // gate shuts and counts even when no Show is set.
    m_shown = true;
    ++m_times;
    if (m_show)
        m_show(text);
}

AlphaMessageGate& AlphaMessageGate::oncePerRun() {
    static AlphaMessageGate gate;
    return gate;
}

QString alpha(int recordNo, const QString& name, const QString& code, AlphaMessageGate& gate) {
    const AlphaKey k = alphaKeyOf(name, code);
    if (!k.found())
        gate.offer(alphaKeyMessage(recordNo, code, name));
    return k.key;
}

QString AlphaList::fileName(const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, QStringLiteral("ALPHA.L"), yearCode);
}

AlphaList::Replace AlphaList::replaceIn(QVector<AlphaEntry>& entries, int alumnusNo, const QString& oldKey, const QString& newKey,
                                        int* from, int* to) {
    const int n = int(entries.size());
    // An unchanged key takes the upward branch and lands after the last entry with an equal key.
    const bool down = compareStored(newKey, oldKey) < 0;
    int oldPlace = -1, place = -1;
    // Number and key must both match, so another alumnus with the same key is not moved by
    // mistake.
    const auto isOld = [&](int i) { return entries[i].alumnusNo() == alumnusNo && entries[i].key() == oldKey; };
    if (down) {
        for (int i = 0; i < n && (oldPlace < 0 || place < 0); ++i) {
            if (place < 0 && compareStored(entries[i].key(), newKey) >= 0)
                place = i;
            if (oldPlace < 0 && isOld(i))
                oldPlace = i;
        }
    } else {
        for (int i = n - 1; i >= 0 && (oldPlace < 0 || place < 0); --i) {
            if (place < 0 && compareStored(entries[i].key(), newKey) <= 0)
                place = i;
            if (oldPlace < 0 && isOld(i))
                oldPlace = i;
        }
    }
    if (oldPlace < 0 || place < 0)
        return Replace::NotFound;
    // The entries between the two places shift by one to close the gap. With keys A, B, D, F,
    // changing F to C finds place 2 and old place 3, so D moves to 3 and C goes into 2. Equal
    // places shift nothing.
    const int d = place >= oldPlace ? 1 : -1;
    for (int j = oldPlace + d; j != place + d; j += d)
        entries[j - d] = entries[j];
    entries[place] = AlphaEntry::make(alumnusNo, newKey);
    if (from)
        *from = oldPlace;
    if (to)
        *to = place;
    return Replace::Moved;
}

QVector<AlphaEntry> AlphaList::read(const QString& storedPath) {
    QVector<AlphaEntry> out;
    const QString path = resolveFileName(storedPath);
    if (!QFileInfo::exists(path))
        return out;
    return entriesOf(RecordFile(path, AlphaEntry::kLength, RecordFile::Mode::ReadOnly));
}

AlphaList::Replace AlphaList::replace(const QString& storedPath, int alumnusNo, const QString& oldKey, const QString& newKey) {
    const QString path = resolveFileName(storedPath);
    // Taken before the entries are read, so the places worked out below still hold when the
    // stretch is written. It is declared before f and so is released after f is gone.
    const FileLock lock(path, QFileInfo(path).fileName(), FileLock::Kind::Exclusive, FileLock::Missing::IfPresent);
    if (!lock.held())
        return Replace::NotFound;
    RecordFile f(path, AlphaEntry::kLength, RecordFile::Mode::ReadWriteExisting);
    QVector<AlphaEntry> entries = entriesOf(f);
    int from = 0, to = 0;
    if (replaceIn(entries, alumnusNo, oldKey, newKey, &from, &to) != Replace::Moved)
        return Replace::NotFound;
    // Entries outside from..to are unchanged. A move from place 3 to 2 writes two entries, 28
    // bytes, starting at record 3, as records count from 1.
    const int first = std::min(from, to), last = std::max(from, to);
    QByteArray run;
    run.reserve(qsizetype(last - first + 1) * AlphaEntry::kLength);
    for (int i = first; i <= last; ++i)
        run += entries[i].raw();
    f.writeRecords(first + 1, run);
    f.sync();
    return Replace::Moved;
}

} // namespace qm
