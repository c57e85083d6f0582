/*
 * Translates between the scheduler's fixed-width records and their values. Width tables become
 * layouts, through which the record classes read and write their fields. Sections and slots also
 * keep lists inside a text field, closed by "*"; entryListEnd finds where such a list stops, and
 * the methods that read, append or look up roster entries build on it. The layouts are registered
 * by file name during static initialisation.
 */
#include "scheduling/data/scheduler_files.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include <QFile>
#include <QSaveFile>

namespace qm {

namespace placement_mark {
QString legend() {
    return QStringLiteral("CODES:  n-not scheduled         p-multi-sectioned preferred q-multi-sectioned preferred+ "
                          "d-forced singleton       c-conflict e-multi-choices         s-singleton m-manual entry         "
                          "o-singleton overload       r-multi-sect.overl'd");
}
} // namespace placement_mark

// Expects a section number of at most three digits: 1000 with "m" would be cut to "1000" and lose
// its mark.
Assignment Assignment::placed(int sectionId, QChar mark) {
    return Assignment((QString::number(sectionId) + mark).rightJustified(kWidth, u' ', true));
}

// Each part is padded or cut to its width, so the text has seven characters, the step by which
// entries() and removeEntry move.
QString SlotEntry::text() const {
    return QChar(kLead) + courseCode.leftJustified(4, u' ', true) + sectionNumber.leftJustified(2, u' ', true);
}

namespace {
// The shared N makes the compiler reject a name table and a width table of different lengths. Each
// offset is the sum of the widths before it: in a course record Subject starts at 4, Credits at 16
// and Gradeable at 21.
template <std::size_t N>
RecordLayout layoutOf(int length, const char* const (&names)[N], const int (&widths)[N]) {
    QVector<FieldDef> f;
    int offset = 0;
    for (std::size_t i = 0; i < N; ++i) {
        f.push_back({QString::fromLatin1(names[i]), offset, widths[i], FieldKind::Text});
        offset += widths[i];
    }
    return RecordLayout(length, f);
}

// The names must stand in the order of the Field enum, because a field is looked up by its enum
// value as an index.
const char* const kCourseFieldNames[] = {"Code", "Subject", "Credits", "Gradeable", "Books", "SectionCount", "FirstSection",
                                         "Reserved"};
const char* const kSectionFieldNames[] = {"CourseCode", "CourseNumber", "SectionNumber", "MeetingGrid", "PreferredSize",
                                          "MaximumSize", "Scheduled", "Roster", "RosterOverflow", "Flag", "Room", "Teacher",
                                          "Reserved"};
const char* const kSlotFieldNames[] = {"Entries", "Spare"};
constexpr int kSlotWidths[] = {255, 1};

QByteArray zeroBytes(int n) { return QByteArray(n, '\0'); }

// The position (from 0) where a list of entries of a field continues: its first "*", or when
// it has none, just after the last character above the blank.
int entryListEnd(const QString& field) {
    // In "  5e. 12m.*" the star is at 10, where the next entry goes. A field of blanks or zero
    // bytes gives 0, so a list without a star can still be started.
    const qsizetype star = field.indexOf(u'*');
    if (star >= 0)
        return int(star);
    qsizetype i = field.size();
    while (i > 0 && field[i - 1].unicode() <= u' ')
        --i;
    return int(i);
}

// Parses entries of five characters from the start of a field up to its "*".
void collectRoster(const QString& field, QList<RosterEntry>& out) {
    const int end = entryListEnd(field);
    // Asks for four characters, not five, so that a last entry without its "." is still read.
    for (int p = 0; p + 4 <= end; p += RosterEntry::kWidth) {
        const QString num = field.mid(p, 3);
        // The 16th overflow entry may have lost its "." to the marker; the marker ends the list.
        if (!num.back().isDigit() || !field.at(p + 3).isLetter())
            break;
        out.push_back({leadingNumber(num), field.at(p + 3)});
    }
}

// The five-character position (from 0) of the student's entry in a list, -1 when absent.
int rosterPosition(const QString& field, int student) {
    // Compares only at entry starts, every fifth character, so digits that straddle two entries
    // cannot match. The number must be padded as it is stored: student 7 is "  7".
    const QString key = rightAlignedNumber(student, 3);
    const int end = entryListEnd(field);
    for (int p = 0; p + 4 <= end; p += RosterEntry::kWidth) {
        if (field.mid(p, 3) == key && field.at(p + 3).isLetter())
            return p;
    }
    return -1;
}
} // namespace

// ----- CourseRecord

CourseRecord::CourseRecord() : TypedRecord(zeroBytes(kLength)) {}

const RecordLayout& CourseRecord::layout() {
    // Built on first use, so the registration during static initialisation can already ask for it,
    // and its address stays good until the program ends.
    static const RecordLayout l = layoutOf(kLength, kCourseFieldNames, kWidths);
    return l;
}

QString CourseRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("QEPCL.L"), yearCode);
}

bool CourseRecord::isGradeable() const {
    const QString g = field(Gradeable);
    return g == u"Y" || g == u"y";
}

// The first character that is not a blank decides: a letter after blanks means used, a zero byte
// means unused, and 75 blanks mean unused.
bool CourseRecord::isUsed() const {
    const QByteArray head = raw().left(75);
    for (const char c : head) {
        // Where char is signed, a byte above 127 would be negative and wrongly count as below the
        // blank.
        const auto u = static_cast<unsigned char>(c);
        if (u > ' ')
            return true;
        if (u < ' ')
            return false;
    }
    return false;
}

// ----- SectionRecord

SectionRecord::SectionRecord() : TypedRecord(zeroBytes(kLength)) {}

const RecordLayout& SectionRecord::layout() {
    static const RecordLayout l = layoutOf(kLength, kSectionFieldNames, kWidths);
    return l;
}

QString SectionRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("MASTERC.L"), yearCode);
}

// Reserved is not in the list and keeps its zero bytes. The two roster fields get no "*";
// appendToRoster copes, since entryListEnd gives 0 for an empty field.
SectionRecord SectionRecord::newSection(const QString& courseCode, int courseNumber, int sectionNumber) {
    SectionRecord s;
    s.setCourse(courseCode, courseNumber, sectionNumber);
    s.setMeetingGrid(MeetingGrid());
    for (Field f : {PreferredSize, MaximumSize, Scheduled, Roster, RosterOverflow, Flag, Room, Teacher})
        s.setField(f, QString());
    return s;
}

void SectionRecord::setCourse(const QString& code, int courseNumber, int sectionNumber) {
    setField(CourseCode, code);
    setField(CourseNumber, blankLedNumber(courseNumber, 3));
    setField(SectionNumber, blankLedNumber(sectionNumber, 2));
}

QList<RosterEntry> SectionRecord::rosterEntries() const {
    QList<RosterEntry> out;
    collectRoster(field(Roster), out);
    collectRoster(field(RosterOverflow), out);
    return out;
}

QString SectionRecord::overflowMarkerText(OverflowMarker m) {
    return m == OverflowMarker::From80 ? QStringLiteral("  PLUS OTHERS *") : QStringLiteral(" PLUS OTHERS *");
}

// The new entry overwrites the old "*" and brings its own. Starting from "*", entries begin at
// positions 1, 6 and so on up to 246, so the roster takes 50; the next "*" position, 251, is past
// the limit. With a threshold of 80 the overflow takes 16 more, beginning at 1 to 76.
SectionRecord::Listed SectionRecord::appendToRoster(int student, QChar mark, int overflowThreshold, OverflowMarker marker) {
    const QString entry = RosterEntry{student, mark}.text() + u'*';
    // Raised before a place is sought, so the count can exceed the number of listed students.
    setScheduled(scheduled() + 1);
    QString roster = field(Roster);
    const int r = entryListEnd(roster) + 1; // positions counted from 1
    if (r <= kRosterThreshold) {
        roster.replace(r - 1, entry.size(), entry);
        setField(Roster, roster);
        return Listed::Roster;
    }
    QString overflow = field(RosterOverflow);
    const int o = entryListEnd(overflow) + 1;
    // The second test guards the field's width when a caller passes a high threshold: entry and
    // "*" need six of the 98 characters.
    if (o <= overflowThreshold && o - 1 + entry.size() <= kOverflowWidth) {
        overflow.replace(o - 1, entry.size(), entry);
        setField(RosterOverflow, overflow);
        return Listed::Overflow;
    }
    const QString m = overflowMarkerText(marker);
    // Both forms end at position 94. The longer one starts at index 79 and replaces the "." of the
    // 16th entry; the shorter one starts at 80 and leaves it. A further student writes the same
    // text again, as the "*" at 94 is past the threshold of 80.
    overflow.replace(94 - m.size(), m.size(), m);
    setField(RosterOverflow, overflow);
    return Listed::NotListed;
}

bool SectionRecord::removeFromRoster(int student) {
    for (Field f : {Roster, RosterOverflow}) {
        QString list = field(f);
        const int p = rosterPosition(list, student);
        if (p < 0)
            continue;
        // The "*" moves five places left with the rest, so the next append continues right after
        // the last entry. Overflow entries do not move up into a gap in the roster.
        list.remove(p, RosterEntry::kWidth);
        setField(f, list); // padded with blanks at its end
        return true;
    }
    return false;
}

// Course, meeting grid, sizes, room and teacher are untouched. The lone "*" makes the next append
// start at position 1.
void SectionRecord::resetPlacements() {
    setScheduled(0);
    setField(Roster, QStringLiteral("*"));
    setField(RosterOverflow, QStringLiteral("*"));
    setFlag(QChar(placement_mark::ResetFlag));
}

// ----- SlotRecord

SlotRecord::SlotRecord() : TypedRecord(zeroBytes(kLength)) {}

const RecordLayout& SlotRecord::layout() {
    static const RecordLayout l = layoutOf(kLength, kSlotFieldNames, kSlotWidths);
    return l;
}

QString SlotRecord::fileName(const QString& dataPath, const QString& yearCode) {
    return DataFileName(dataPath, QStringLiteral("MASTERP.L"), yearCode);
}

SlotRecord SlotRecord::empty() {
    SlotRecord s;
    s.m_rec.setText(int(Entries), QStringLiteral("*"));
    return s;
}

QList<SlotEntry> SlotRecord::entries() const {
    QList<SlotEntry> out;
    const QString t = entriesText();
    const int end = entryListEnd(t);
    // Moves on one character at a time until it meets a lead character, so stray characters
    // between entries are passed over; after an entry the two increments together skip its seven.
    for (int p = 0; p + SlotEntry::kWidth <= end; ++p) {
        if (t.at(p) != QChar(SlotEntry::kLead))
            continue;
        out.push_back({t.mid(p + 1, 4), t.mid(p + 5, 2)});
        p += SlotEntry::kWidth - 1;
    }
    return out;
}

bool SlotRecord::addEntry(const SlotEntry& e) {
    QString t = entriesText();
    const int at = entryListEnd(t);
    const QString add = e.text() + u'*';
    // With 35 entries the "*" is at 245 and 245 + 8 = 253 fits; with 36 it is at 252 and 260 does
    // not.
    if (at + add.size() > kEntriesWidth)
        return false;
    t.replace(at, add.size(), add);
    m_rec.setText(int(Entries), t);
    return true;
}

bool SlotRecord::removeEntry(const SlotEntry& e) {
    QString t = entriesText();
    // Searches for all seven characters, so code and section number must be padded just as they
    // were stored.
    const qsizetype p = t.indexOf(e.text());
    if (p < 0)
        return false;
    t.remove(p, SlotEntry::kWidth);
    m_rec.setText(int(Entries), t);
    return true;
}

// ----- files

QByteArray readSchedulerRecord(const RecordFile& file, int n) {
    if (n > file.count())
        return zeroBytes(file.recordLength());
    return file.read(n);
}

// Tells a missing file, which gives an empty list, from one that exists but cannot be opened,
// which throws. No record locks are taken here.
QList<QByteArray> readAllRecords(const QString& path, int recordLength) {
    QList<QByteArray> out;
    QFile f(path);
    if (!f.exists())
        return out;
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    const QByteArray all = f.readAll();
    // An incomplete record at the end is dropped: 1100 bytes at length 512 give two records and
    // leave 76 bytes out. recordLength must be above 0, or the loop would not advance.
    for (qsizetype p = 0; p + recordLength <= all.size(); p += recordLength)
        out.push_back(all.mid(p, recordLength));
    return out;
}

namespace {
// The constant exists to run the registrations before main starts; its value carries no
// information. MASTERP.L also passes its fixed number of records.
const bool registeredSchedulerShapes = [] {
    registerRecordFileShape({QStringLiteral("QEPCL.L"), false, &CourseRecord::layout()});
    registerRecordFileShape({QStringLiteral("MASTERC.L"), false, &SectionRecord::layout()});
    registerRecordFileShape({QStringLiteral("MASTERP.L"), false, &SlotRecord::layout(), SlotRecord::kSlots});
    return true;
}();
} // namespace

} // namespace qm
