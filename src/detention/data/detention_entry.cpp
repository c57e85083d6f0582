/*
 * Converts the detention files between comma lines and two forms in memory. The typed form,
 * DetentionEntry and OldDetentionEntry, takes one entry per line and turns its numbers into
 * integers. The slot form keeps every field as fixed-width text and lets an entry run on over line
 * ends. Slots go back to lines through trimmedLine, paddedLine or consolidatedOldLine, depending
 * on whether padding is dropped, kept or followed by the consolidation ending. The offense table
 * and FNO share one letter order, which has to stay the same in both.
 */
#include "detention/data/detention_entry.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include <functional>

namespace qm {
namespace {
// Missing fields are filled with empty texts so callers can index up to count - 1; fields beyond
// count stay in the list and are not used.
QStringList fieldsOf(const QString& line, int count) {
    QStringList f = line.split(u',');
    for (QString& s : f)
        s = s.trimmed();
    while (f.size() < count)
        f << QString();
    return f;
}
int16_t intField(const QString& s) { return toInt16(numericValue(s)); }

// Needs at least six fields. Old entries begin with the same six as current ones, so both fromLine
// methods use it.
void fillCommon(DetentionEntry& e, const QStringList& f) {
    e.StudentNo = intField(f[0]);
    e.Offense = f[1];
    e.Minutes = intField(f[2]);
    e.ExplanatoryText = f[3];
    e.AssignedBy = intField(f[4]);
    e.DateCommitted = f[5];
}
} // namespace

DetentionEntry DetentionEntry::fromLine(const QString& line) {
    DetentionEntry e;
    fillCommon(e, fieldsOf(line, 6));
    return e;
}

// Numbers are printed afresh, so minutes read from " 45 " go back as "45".
QString DetentionEntry::line() const {
    return QStringList{QString::number(StudentNo), Offense.trimmed(), QString::number(Minutes), ExplanatoryText.trimmed(),
                       QString::number(AssignedBy), DateCommitted.trimmed()}
        .join(u',');
}

OldDetentionEntry OldDetentionEntry::fromLine(const QString& line) {
    // Asking for eight fields lets a line with only the first six read as 0 minutes fulfilled and
    // an empty date attended.
    OldDetentionEntry e;
    const QStringList f = fieldsOf(line, 8);
    fillCommon(e, f);
    e.MinutesFulfilled = intField(f[6]);
    e.DateAttended = f[7];
    return e;
}

QString OldDetentionEntry::line() const {
    return DetentionEntry::line() + u',' + QString::number(MinutesFulfilled) + u',' + DateAttended.trimmed();
}

QString OffenseCode::listText() const {
    // The names end in a blank, which gives "T-tardiness >15"; a negative default shows as a
    // question mark, as in "M-consolidation of offenses >?".
    return QString(letter) + u'-' + name + u'>' + (defaultMinutes < 0 ? QStringLiteral("?") : QString::number(defaultMinutes));
}

const QList<OffenseCode>& offenseCodes() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A letter added or moved here needs the same change in FNO's string.
    static const QList<OffenseCode> codes = {
        {u'L', QStringLiteral("late for class 3 times "), 60},
        {u'T', QStringLiteral("tardiness "), 15},
        {u'W', QStringLiteral("truancy "), 300},
        {u'I', QStringLiteral("illegal smoking "), 180},
        {u'O', QStringLiteral("out of uniform "), 60},
        {u'R', QStringLiteral("rude or discourteous "), 60},
        {u'F', QStringLiteral("fighting "), 60},
        {u'C', QStringLiteral("cheating/lying "), 60},
        {u'D', QStringLiteral("destructive-school property "), 60},
        {u'S', QStringLiteral("sent out of class "), 60},
        {u'X', QStringLiteral("refusal to obey a teacher "), 60},
        {u'B', QStringLiteral("by office "), 60},
        {u'A', QStringLiteral("did not report to detention "), 60},
        {u'M', QStringLiteral("consolidation of offenses "), -1},
    };
    return codes;
}

int16_t FNO(const QString& letter) {
    // indexOf finds an empty text at 0, which would give position 1, so it is answered here.
    if (letter.isEmpty())
        return 0;
    // An unknown letter gives -1 + 1 = 0, while "t" is found at index 1 and gives 2, its place in
    // offenseCodes().
    return int16_t(QStringLiteral("LTWIORFCDSXBAM").indexOf(letter.toUpper()) + 1);
}

QString detentionFileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("DETNEW.L"), yearCode);
}
QString oldDetentionFileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("DETOLD.L"), yearCode);
}

QString fitField(const QString& value, int width) { return value.left(width).leftJustified(width, u' '); }

QStringList fitFields(const QStringList& fields, const int* widths) {
    QStringList out;
    // The width index stops at 7, so widths must have eight elements and a longer list reuses the
    // last one.
    for (int i = 0; i < fields.size(); ++i)
        out << fitField(fields[i], widths[std::min<qsizetype>(i, 7)]);
    return out;
}

QStringList fitFields(const QStringList& fields) { return fitFields(fields, kEntryFieldWidths); }

bool slotInUse(const QStringList& fields) {
    // Six blank fields join to 54 blanks, and the blank at character 52 sorts below "!", so the
    // slot counts as free. A printed character anywhere in the first 51 places makes it count as
    // used.
    static const QString threshold = QString(51, u' ') + u'!';
    return fields.join(QString()) > threshold;
}

QString trimmedLine(const QStringList& fields) {
    QStringList t;
    for (const QString& f : fields)
        t << f.trimmed();
    return t.join(u',');
}

QString paddedLine(const QStringList& fields) { return fitFields(fields).join(u','); }

QString consolidatedOldLine(const QStringList& fields, const QString& date) {
    QStringList f = fitFields(fields.mid(0, kEntryFields));
    // f.size() is the index of the field about to be added, so each missing field gets its own
    // width.
    while (f.size() < kEntryFields)
        f << fitField(QString(), kEntryFieldWidths[f.size()]);
    // The ending goes on after the fitting, which would otherwise cut it. 33 characters and its 13
    // make 46, the text width of kOldEditorFieldWidths.
    f[3] += kConsolidatedEnding;
    return f.join(u',') + QStringLiteral(",0,") + date;
}

namespace {
// Items of a comma-separated file read one after the other across its lines, `per` to a slot.
QVector<QStringList> readItemSlots(const QString& storedPath, int per, const int* widths,
                                   const std::function<bool(const QStringList&)>& stop) {
    QVector<QStringList> out;
    // A missing file counts as having no entries here, unlike in the typed readers below, which
    // raise an error for it.
    if (!fileExists(storedPath))
        return out;
    const QStringList lines = readWholeTextLines(storedPath);
    // Declared outside the line loop so that an unfinished slot carries over: a line of four items
    // takes two more from the next when per is 6.
    QStringList slot;
    for (const QString& line : lines) {
        for (const QString& item : splitInputFields(line)) {
            // The slot's size before the append is the item's own position, which selects its
            // width.
            slot << fitField(item, widths[slot.size()]);
            if (slot.size() == per) {
                // The test runs on a full slot before it is stored, so the stopping slot and
                // everything after it are left out.
                if (stop && stop(slot))
                    return out;
                out << slot;
                slot.clear();
            }
        }
    }
    // Every entry the program writes is whole: one the file ends inside was cut short.
    if (!slot.isEmpty())
        throw damagedFile(storedPath, QStringLiteral("ends inside entry %1").arg(out.size() + 1));
    return out;
}
} // namespace

QVector<QStringList> readEntrySlots(const QString& storedPath) {
    // "end" is exactly as wide as the student field, so it survives the fitting and can still be
    // recognized.
    return readItemSlots(storedPath, kEntryFields, kEntryFieldWidths,
                         [](const QStringList& slot) { return slot[0].trimmed() == u"end"; });
}

QVector<QStringList> readOldEntrySlots(const QString& storedPath) {
    // The wider text column keeps " Consolidated" from being cut off when an old entry is loaded.
    // The empty stop function means the file is read to its end.
    return readItemSlots(storedPath, kOldEntryFields, kOldEditorFieldWidths, {});
}

QList<DetentionEntry> readDetentionEntries(const QString& storedPath) {
    QList<DetentionEntry> out;
    const QStringList lines = readWholeTextLines(storedPath);
    for (int i = 0; i < lines.size(); ++i) {
        DetentionEntry e = DetentionEntry::fromLine(lines[i]);
        // The closing line reads as student 0 and is dropped by this test. It does not end the
        // loop, so entries after it would still be returned, unlike in readEntrySlots.
        if (e.StudentNo != 0)
            out << e;
    }
    return out;
}
QList<OldDetentionEntry> readOldDetentionEntries(const QString& storedPath) {
    QList<OldDetentionEntry> out;
    const QStringList lines = readWholeTextLines(storedPath);
    for (int i = 0; i < lines.size(); ++i) {
        // Each line is parsed by itself, so a short line gets empty fields here, where
        // readOldEntrySlots would fill them from the next line.
        OldDetentionEntry e = OldDetentionEntry::fromLine(lines[i]);
        if (e.StudentNo != 0)
            out << e;
    }
    return out;
}

} // namespace qm
