/*
 * Builds, reads and writes an index from zip codes to alumni record numbers. A run reads the zip
 * of each alumnus in record order, optionally printing those without a usable one, and hands the
 * zips to the build. The build first collects entries into lines by key, then moves the lines of
 * large groups to the output, and at last files the rest under three-digit keys. Position in the
 * zip list stands for the record number, so no record may be skipped when it is filled. The file
 * is written only after a complete build.
 */
#include "alumni/data/zip_list.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "base/record_file.h"
#include <QFileInfo>
#include <QHash>
#include <QLocale>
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

// Dereferences the result unchecked, so it relies on default-made hooks letting each pass go on.
ZipList ZipList::build(const QStringList& zips, const QString& builtOn) {
    return *build(zips, builtOn, AlumniRunHooks{});
}

QString ZipList::dateText(const QDate& day) { return day.toString(QStringLiteral("MM/dd/yyyy")); }

std::optional<ZipList> ZipList::build(const QStringList& zips, const QString& builtOn, const AlumniRunHooks& hooks) {
    ZipList out;
    out.builtOn = builtOn;
    constexpr int kFullLine = kKeyWidth + kEntryWidth * kEntriesPerLine;
    QStringList pending; // the zip lines not yet placed, in the order the reading pass leaves them
    QStringList table;
    QHash<QString, int> placeOf; // a key's place in the table
    QStringList direct;
    const auto addDirect = [&](const QString& key) {
        if (!direct.contains(key))
            direct << key;
    };
    const int n = int(zips.size());
    hooks.say(QStringLiteral("Reading Zip Codes"));
    for (int i = 1; i <= n; ++i) {
        if (!hooks.go(i, n))
            return std::nullopt;
        // Cut or padded to exactly five characters, since later steps find the key and the entries
        // by position alone.
        const QString key = zips[i - 1].left(kKeyWidth).leftJustified(kKeyWidth, u' ');
        // Counted in 32 bits: the entry of record 22768 on is still its number plus 10000.
        const QString entry = QString::number(qint32(i) + 10000).rightJustified(kEntryWidth, u'0');
        const auto at = placeOf.constFind(key);
        if (at == placeOf.cend()) {
            placeOf.insert(key, int(table.size()));
            table << key + entry;
            continue;
        }
        QString& l = table[*at];
        // A full line is 5 + 5 * 23 = 120 characters. The 24th entry of a key moves the full line
        // to pending and starts a new one in the same table slot, so placeOf stays right.
        if (l.size() < kFullLine) {
            l += entry;
        } else {
            pending << l;
            l = key + entry;
            // Needed here because the key's last line may end up short: with 24 entries it holds
            // just one and would miss the threshold test below.
            addDirect(key);
        }
    }
    for (const QString& l : table) {
        pending << l;
        // The limit is 5 + 5 * 9 = 50 characters, so nine entries stay below it and the tenth,
        // making 55, gives the key its own group.
        if (l.size() > kKeyWidth + kEntryWidth * (kDirectThreshold - 1))
            addDirect(l.left(kKeyWidth));
    }
    std::sort(direct.begin(), direct.end(), byCode);
    hooks.say(QStringLiteral("Direct zips sort"));

    int pass = 0;
    const int passes = int(direct.size()) + 10;
    for (QString cur : direct) {
        if (!hooks.go(++pass, passes))
            return std::nullopt;
        if (pending.isEmpty())
            return out;
        if (!isUsable(cur))
            cur = kNoZip;
        QStringList aside;
        // Each pass takes the lines of one key and keeps the others in their order. Unusable keys
        // are renamed to one common key first, so different unusable texts fall into the same
        // group.
        for (QString l : pending) {
            if (!isUsable(l.left(kKeyWidth)))
                l = kNoZip + l.mid(kKeyWidth);
            (l.left(kKeyWidth) == cur ? out.lines : aside) << l;
        }
        pending = aside;
    }
    out.lines << kThreeDigitMark;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
        hooks.say(QStringLiteral("ZIP 3 - Sorting ") + QChar(digit));
        if (!hooks.go(++pass, passes))
            return std::nullopt;
        if (pending.isEmpty())
            return out;
        QStringList taken, aside;
        for (QString l : pending) {
            // Turns "12345" into "123**" and leaves the entries behind the key alone. Doing it
            // again in the next pass changes nothing.
            l.replace(3, 2, QStringLiteral("**"));
            (l.startsWith(QChar(digit)) ? taken : aside) << l;
        }
        // Whole lines are compared, so lines sharing a three-digit key are ordered by their
        // entries.
        std::sort(taken.begin(), taken.end(), byCode);
        out.lines << taken;
        pending = aside;
    }
    return out;
}

ZipListBuild::ZipListBuild(const QString& alumniPath, const QString& yearCode)
    : m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)), m_zips(ZipList::fileName(alumniPath, yearCode)) {}

QString ZipListBuild::noZipLine(int n, const AlumnusRecord& r) const {
    const QString code = r.code();
    const QChar letter = code.isEmpty() ? QChar() : code.front();
    // An empty code gives a null character, which sorts below "A" and is turned away by the same
    // test.
    if (letter < u'A' || letter > u'Z' || numericValue(r.zip()) >= 1 || r.text(AlumnusRecord::Status).contains(u'D'))
        return {};
    return QLocale(QLocale::English).toString(n) + QStringLiteral(" >> ") + designations.value(letter.unicode() - u'A')
         + QStringLiteral("---") + code.mid(1, 2) + QStringLiteral("---") + r.name() + u' '
         + r.text(AlumnusRecord::MaidenOrSpouse);
}

RunEnd ZipListBuild::run() {
    QStringList zips;
    if (listNoZips) {
        hooks.line(QStringLiteral("These records do not have zip codes."));
        hooks.line(QString());
        hooks.line(QString());
    }
    const QString path = resolveFileName(m_alumni);
    // A missing alumni file is an empty one; nothing is made for it.
    if (QFileInfo::exists(path)) {
        const RecordFile file(path, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        const QVector<AlumnusRecord> records = readAlumni(file);
        zips.reserve(records.size());
        for (int i = 1; i <= records.size(); ++i) {
            const AlumnusRecord& r = records[i - 1];
            zips << r.zip();
            const QString l = listNoZips ? noZipLine(i, r) : QString();
            if (!l.isEmpty())
                hooks.line(l);
        }
    }
    const std::optional<ZipList> list = ZipList::build(zips, ZipList::dateText(today), hooks);
    if (!list)
        return RunEnd::Cancelled;
    list->write(m_zips);
    hooks.say(QStringLiteral("The zip code list has been created."));
    return RunEnd::Done;
}

} // namespace qm
