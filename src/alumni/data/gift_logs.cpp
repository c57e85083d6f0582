/*
 * Reads, extends and empties the payment and pledge logs, and keeps the pledge counters that
 * several machines share. Entries are written by lineText and read back by parseLine, so the two
 * must agree on the order of the five fields. Appending, starting a new log and adding to the
 * counters each work under a file lock, while withEntries only builds bytes and leaves the locking
 * to its caller. Counters stay texts throughout and become numbers just for the sums.
 */
#include "alumni/data/gift_logs.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/money.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QFileInfo>

namespace qm {

QString GiftLog::baseName(Kind kind) {
    return kind == Payments ? QStringLiteral("payments.l") : QStringLiteral("pledges.l");
}

QString GiftLog::fileName(Kind kind, const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, baseName(kind), yearCode);
}

// The year has two digits, so the century is lost: 01/05/00 stands for 1900 as well as 2000.
QString GiftLog::dateText(const QDate& day) { return day.toString(QStringLiteral("MM/dd/yy")); }

GiftLogEntry GiftLog::parseLine(const QString& line) {
    const QStringList f = splitInputFields(line);
    GiftLogEntry e;
    // value() gives an empty text for a field the line lacks, so a short line still makes an
    // entry, with the missing texts empty.
    e.reference = toInt32(numericValue(f.value(0)));
    e.code = f.value(1);
    e.name = f.value(2);
    e.amount = f.value(3);
    e.date = f.value(4);
    return e;
}

QVector<GiftLogEntry> GiftLog::read(const QString& storedPath) {
    QVector<GiftLogEntry> out;
    for (const QString& line : readTextLines(storedPath)) {
        if (line.trimmed().isEmpty())
            continue;
        out << parseLine(line);
    }
    return out;
}

QString GiftLog::lineText(const GiftLogEntry& e) {
    const QChar q = u'"';
    return QString::number(e.reference) + u',' + q + e.code + q + u',' + q + e.name + q + u',' + q + e.amount + q + u','
         + e.date;
}

void GiftLog::append(const QString& storedPath, const QVector<GiftLogEntry>& entries) {
    QStringList lines;
    for (const GiftLogEntry& e : entries)
        lines << lineText(e);
    appendTextLinesLocked(storedPath, lines);
}

// Takes no lock itself: the caller has to hold the log's lock from before this read until the new
// copy is in place, or lines appended in between would be lost.
QByteArray GiftLog::withEntries(const QString& storedPath, const QVector<GiftLogEntry>& entries) {
    QByteArray out = fileExists(storedPath) ? readStoredBytes(storedPath) : QByteArray();
    // A last line another program left without its end is not joined to the new one.
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += "\r\n";
    QStringList lines;
    for (const GiftLogEntry& e : entries)
        lines << lineText(e);
    return out + storedTextBytes(lines);
}

void GiftLog::startNew(const QString& storedPath) {
    // Under the lock a payment or a pledge holds from reading the log to putting its new copy in
    // place: a save of another machine never puts the old lines back over the new log. Finding
    // the name waits on such a save as well (one that is putting its files in place is in use),
    // so it is inside what says the log is in use.
    QString shown = QFileInfo(resolveFileName(storedPath)).fileName();
    try {
        shown = QFileInfo(openablePath(storedPath)).fileName();
        // Held to the end of the try block, so the emptying below is finished before another
        // machine can get the lock.
        const FileLock lock(storedPath, shown);
        writeTextLines(storedPath, {});
    } catch (const QepError& e) {
        // Only the busy case is reworded for the user; other errors go on unchanged. shown has a
        // name even when openablePath itself raised the error, as it was set before the try.
        if (e.number() != err::FileInUse)
            throw;
        throw QepError(err::FileInUse, shown,
                       QStringLiteral("%1 is in use: a payment or a pledge is being saved on another machine.  Try again in a moment.")
                           .arg(shown));
    }
}

QString PledgeTotals::fileName(const QString& alumniPath, const QString& yearCode) {
    return DataFileName(alumniPath, QStringLiteral("ALPLAMts.l"), yearCode);
}

bool PledgeTotals::read(const QString& storedPath, PledgeTotals& totals) {
    if (!fileExists(storedPath))
        return false;
    const QStringList lines = readTextLines(storedPath);
    const QStringList f = splitInputFields(lines.value(0));
    if (f.size() < 4)
        return false;
    // Trimming drops the leading blank a caption carries, which is why writeAdding trims since
    // before it compares.
    totals = {f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed()};
    return true;
}

QString PledgeTotals::lineText() const { return QStringList{entries, undisclosed, refusals, total}.join(u','); }

void PledgeTotals::write(const QString& storedPath) const { writeTextLines(storedPath, {lineText()}); }

// since has to be the totals last read or last returned from here. With an older set, what the
// screen had already written would be added a second time.
PledgeTotals PledgeTotals::writeAdding(const QString& storedPath, const PledgeTotals& since, const PledgeTotals& shown, bool replace) {
    // One lock covers the reading, the adding and the writing; otherwise two machines could both
    // read 4 and one count would be lost.
    const FileLock lock(storedPath, QFileInfo(openablePath(storedPath)).fileName());
    PledgeTotals out = shown;
    if (!replace) {
        PledgeTotals now;
        read(storedPath, now);
        // A counter no other machine moved since is written as the screen shows it; one that
        // moved gets what this screen counted added.
        const auto count = [](const QString& onFile, const QString& before, const QString& counted) {
            if (onFile == before.trimmed())
                return counted;
            // With since " 3" and shown " 5", a file still at 3 gets " 5", but a file moved to 4
            // gets 4 + 2 = " 6". A counter this screen did not change keeps the file's value.
            const int added = toInt32(numericValue(counted)) - toInt32(numericValue(before));
            return added == 0 ? onFile : gift_counters::countOn(onFile, added);
        };
        out.entries = count(now.entries, since.entries, shown.entries);
        out.undisclosed = count(now.undisclosed, since.undisclosed, shown.undisclosed);
        out.refusals = count(now.refusals, since.refusals, shown.refusals);
        if (now.total != since.total.trimmed()) {
            // The same rule in cents: since 100, shown 125 and a file at 150 give 150 + 25 = 175.
            const Cents added = centsOfText(shown.total) - centsOfText(since.total);
            out.total = added == 0 ? now.total : gift_counters::sumOn(now.total, amountText(added));
        }
    }
    out.write(storedPath);
    return out;
}

namespace gift_counters {
QString countOn(const QString& caption, int add) { return numberText(toInt32(numericValue(caption)) + add); }

QString sumOn(const QString& caption, const QString& amount) {
    const Cents c = centsOfText(caption) + centsOfText(amount);
    // The blank stands where a minus sign would, so 37.5 becomes " 37.5" and -25 stays "-25".
    return (c < 0 ? QString() : QStringLiteral(" ")) + amountText(c);
}

int signOf(const QString& amount) {
    const Cents c = centsOfText(amount);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}
} // namespace gift_counters

PledgeKind pledgeKindOf(const QString& typed) {
    // Only the single characters are matched, after capitals and trimming, so " u " is
    // undisclosed.
    const QString t = storedCapitals(typed.trimmed());
    if (t == u"?" || t == u"U")
        return PledgeKind::Undisclosed;
    if (t == u"R")
        return PledgeKind::Refused;
    return PledgeKind::Amount;
}

QString pledgeTextOf(const QString& typed) {
    switch (pledgeKindOf(typed)) {
    case PledgeKind::Undisclosed: return QStringLiteral("?");
    case PledgeKind::Refused: return QStringLiteral("REF");
    case PledgeKind::Amount: break;
    }
    return typed;
}

// Compared in cents and strictly above: 100 is not large, 100.01 is (10001 > 10000).
bool isLargePledge(const QString& typed) { return centsOfText(typed) > Cents(kLargePledge) * 100; }

} // namespace qm
