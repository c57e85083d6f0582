#include "base/line_merge.h"
#include <QHash>
#include <algorithm>
#include <vector>

namespace qm {

namespace {

// One run of base lines this screen replaced (possibly by nothing) with lines of its own.
struct Hunk {
    qsizetype baseFrom = 0, baseTo = 0; // [from, to)
    QStringList mine;
};

// The screen's changes to base as hunks, from a longest common subsequence of the keys. A
// middle too large to compare line by line counts as one hunk: more edits are then treated as
// edits, which can only keep more of the other machine's lines.
QVector<Hunk> hunksOf(const QStringList& baseKeys, const QStringList& mineKeys, const QStringList& mine) {
    const qsizetype nb = baseKeys.size(), nm = mineKeys.size();
    qsizetype pre = 0;
    while (pre < nb && pre < nm && baseKeys[pre] == mineKeys[pre])
        ++pre;
    qsizetype suf = 0;
    while (suf < nb - pre && suf < nm - pre && baseKeys[nb - 1 - suf] == mineKeys[nm - 1 - suf])
        ++suf;
    const qsizetype b0 = pre, b1 = nb - suf, m0 = pre, m1 = nm - suf;
    const qsizetype rows = b1 - b0, cols = m1 - m0;
    QVector<Hunk> hunks;
    if (rows == 0 && cols == 0)
        return hunks;
    constexpr qsizetype kMaxCells = 4'000'000;
    if (rows == 0 || cols == 0 || (rows + 1) * (cols + 1) > kMaxCells) {
        hunks.append({b0, b1, mine.mid(m0, cols)});
        return hunks;
    }
    // lcs[i][j]: the common length of base[b0 + i..] and mine[m0 + j..].
    std::vector<uint16_t> lcs(size_t((rows + 1) * (cols + 1)), 0);
    auto at = [&](qsizetype i, qsizetype j) -> uint16_t& { return lcs[size_t(i * (cols + 1) + j)]; };
    for (qsizetype i = rows - 1; i >= 0; --i)
        for (qsizetype j = cols - 1; j >= 0; --j)
            at(i, j) = baseKeys[b0 + i] == mineKeys[m0 + j] ? uint16_t(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
    qsizetype i = 0, j = 0;
    Hunk open{-1, -1, {}};
    auto close = [&] {
        if (open.baseFrom >= 0)
            hunks.append(open);
        open = {-1, -1, {}};
    };
    auto extend = [&] {
        if (open.baseFrom < 0)
            open = {b0 + i, b0 + i, {}};
    };
    while (i < rows || j < cols) {
        if (i < rows && j < cols && baseKeys[b0 + i] == mineKeys[m0 + j]) {
            close();
            ++i;
            ++j;
        } else if (j < cols && (i == rows || at(i, j + 1) >= at(i + 1, j))) {
            extend();
            open.mine << mine[m0 + j];
            ++j;
        } else {
            extend();
            ++i;
            open.baseTo = b0 + i;
        }
    }
    close();
    return hunks;
}

} // namespace

LineMerge mergeLines(const QStringList& base, const QStringList& mine, const QStringList& theirs,
                     const std::function<QString(const QString&)>& key) {
    auto keysOf = [&](const QStringList& lines) {
        if (!key)
            return lines;
        QStringList out;
        out.reserve(lines.size());
        for (const QString& l : lines)
            out << key(l);
        return out;
    };
    const QStringList baseKeys = keysOf(base), mineKeys = keysOf(mine), theirKeys = keysOf(theirs);
    LineMerge m;
    if (theirKeys == baseKeys) {
        m.lines = mine;
        return m;
    }
    m.othersChanged = true;

    // What the other machine removed (by count of each key) and added (in its order).
    QHash<QString, int> removed;
    for (const QString& k : baseKeys)
        ++removed[k];
    QStringList added;
    for (qsizetype t = 0; t < theirs.size(); ++t) {
        int& left = removed[theirKeys[t]];
        if (left > 0)
            --left;
        else
            added << theirs[t];
    }
    auto takeRemoved = [&](const QString& k) {
        auto it = removed.find(k);
        if (it == removed.end() || it.value() == 0)
            return false;
        --it.value();
        return true;
    };

    const QVector<Hunk> hunks = hunksOf(baseKeys, mineKeys, mine);
    qsizetype b = 0, mi = 0; // the next base line and the next line of mine it matches
    auto keepUnchanged = [&](qsizetype to) {
        for (; b < to; ++b, ++mi)
            if (!takeRemoved(baseKeys[b]))
                m.lines << mine[mi];
    };
    for (const Hunk& h : hunks) {
        keepUnchanged(h.baseFrom);
        bool theirsTouched = false;
        QStringList stillThere;
        for (qsizetype k = h.baseFrom; k < h.baseTo; ++k) {
            if (takeRemoved(baseKeys[k]))
                theirsTouched = true;
            else
                stillThere << base[k];
        }
        if (!theirsTouched || h.mine.isEmpty()) {
            m.lines << h.mine;
        } else {
            // An edit of what the other machine removed or changed: theirs stands.
            m.lines << stillThere;
            m.notApplied << h.mine;
        }
        b = h.baseTo;
        mi += h.mine.size();
    }
    keepUnchanged(base.size());
    m.lines << added;
    return m;
}

} // namespace qm
