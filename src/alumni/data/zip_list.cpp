#include "alumni/data/zip_list.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include <algorithm>

namespace qm {

QString ZipList::fileName(const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, QStringLiteral("ZIPS.L"), yearCode);
}

ZipList ZipList::read(const QString& storedPath) {
    const QStringList all = readTextLines(storedPath);
    ZipList z;
    z.builtOn = all.value(0);
    z.lines = all.mid(1);
    return z;
}

void ZipList::write(const QString& storedPath) const {
    writeTextLines(storedPath, QStringList{builtOn} + lines);
}

bool ZipList::isUsable(const QString& key) { return numericValue(key) >= 1; }

namespace {
bool byCode(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; }
} // namespace

ZipList ZipList::build(const QStringList& zips, const QString& builtOn) {
    ZipList out;
    out.builtOn = builtOn;
    constexpr int kFullLine = kKeyWidth + kEntryWidth * kEntriesPerLine;
    QStringList pending; // the zip lines not yet placed, in the order the reading pass leaves them
    QStringList table;
    QStringList direct;
    const auto addDirect = [&](const QString& key) {
        if (!direct.contains(key))
            direct << key;
    };
    for (int i = 1; i <= zips.size(); ++i) {
        const QString key = zips[i - 1].left(kKeyWidth).leftJustified(kKeyWidth, u' ');
        const QString entry = QString::number(i + 10000).rightJustified(kEntryWidth, u'0');
        const auto it = std::find_if(table.begin(), table.end(), [&](const QString& l) { return l.startsWith(key); });
        if (it == table.end()) {
            table << key + entry;
        } else if (it->size() < kFullLine) {
            *it += entry;
        } else {
            pending << *it;
            *it = key + entry;
            addDirect(key);
        }
    }
    for (const QString& l : table) {
        pending << l;
        if (l.size() > kKeyWidth + kEntryWidth * (kDirectThreshold - 1))
            addDirect(l.left(kKeyWidth));
    }
    std::sort(direct.begin(), direct.end(), byCode);

    for (QString cur : direct) {
        if (pending.isEmpty())
            return out;
        if (!isUsable(cur))
            cur = kNoZip;
        QStringList aside;
        for (QString l : pending) {
            if (!isUsable(l.left(kKeyWidth)))
                l = kNoZip + l.mid(kKeyWidth);
            (l.left(kKeyWidth) == cur ? out.lines : aside) << l;
        }
        pending = aside;
    }
    out.lines << kThreeDigitMark;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        if (pending.isEmpty())
            return out;
        QStringList taken, aside;
        for (QString l : pending) {
            l.replace(3, 2, QStringLiteral("**"));
            (l.startsWith(QChar(digit)) ? taken : aside) << l;
        }
        std::sort(taken.begin(), taken.end(), byCode);
        out.lines << taken;
        pending = aside;
    }
    return out;
}

} // namespace qm
