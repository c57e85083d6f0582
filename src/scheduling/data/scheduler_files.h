#pragma once
// The course scheduler's four files of one school year, in the data folder with the year code
// after the extension: the course list QEPCL.L (CourseRecord), the sections MASTERC.L
// (SectionRecord), the slot index MASTERP.L (SlotRecord) and the students' schedules
// SCHEDULE.L (StudentSchedule). Record n is entity n; no header.
//
// A record built here from nothing holds zero bytes wherever no field is written, as a record
// read past the end of a file does; a record read from a file and written back keeps the bytes
// it read in the fields nobody changed.
#include "base/record.h"
#include "scheduling/data/schedule_shape.h"
#include "scheduling/data/scheduler_numbers.h"
#include "scheduling/data/student_schedule.h"
#include <QChar>
#include <QList>
#include <QString>

namespace qm {

class RecordFile;

// The letters of placements (in an Assignment and a roster entry) and of section flags.
namespace placement_mark {
constexpr char16_t NotScheduled = u'n';
constexpr char16_t Singleton = u's';
constexpr char16_t SingletonOverload = u'o';
constexpr char16_t ForcedSingleton = u'd';
constexpr char16_t MultiChoices = u'e';
constexpr char16_t MultiPreferred = u'p';
constexpr char16_t MultiPreferredPlus = u'q';
constexpr char16_t MultiOverloaded = u'r';
constexpr char16_t Manual = u'm';
constexpr char16_t Conflict = u'c';
// A section's flag after a reset.
constexpr char16_t ResetFlag = u'_';
// The legend of the manual adjustment screen, in one label.
QString legend();
} // namespace placement_mark
using PlacementMark = QChar;
using SectionFlag = QChar;

// Where a request was placed: four characters, the SectionId and the mark right-aligned
// ("  5e", "117m"); blank when not placed; "   n" when it cannot be scheduled.
struct Assignment {
    static constexpr int kWidth = 4;
    QString text = QString(kWidth, u' ');

    Assignment() = default;
    explicit Assignment(const QString& stored) : text(stored.leftJustified(kWidth, u' ', true)) {}
    static Assignment placed(int sectionId, QChar mark);
    static Assignment notScheduled() { return Assignment(QStringLiteral("   n")); }

    // The number part: the SectionId, 0 when blank or "   n".
    int sectionId() const { return leadingNumber(text); }
    QChar mark() const { return text.isEmpty() ? QChar(u' ') : text.back(); }
    bool isPlaced() const { return sectionId() > 0; }
    bool isBlank() const { return text.trimmed().isEmpty(); }
};

// One student in a section's roster: the number right-aligned in 3, the mark and ".".
struct RosterEntry {
    static constexpr int kWidth = 5;
    int student = 0;
    QChar mark;
    QString text() const { return rightAlignedNumber(student, 3) + mark + u'.'; }
};

// One section meeting in a slot: the byte 0xAF ("¯"), the course code (4) and the section
// number (2) as the section record holds them.
struct SlotEntry {
    static constexpr int kWidth = 7;
    static constexpr char16_t kLead = u'\u00AF';
    QString courseCode;    // 4
    QString sectionNumber; // 2
    QString text() const;
};

class CourseRecord : public TypedRecord<CourseRecord> {
public:
    static constexpr int kLength = 128;
    // The course list screen holds this many; the passes keep tables of this size.
    static constexpr int kMaxCourses = 200;
    enum Field { Code, Subject, Credits, Gradeable, Books, SectionCount, FirstSection, Reserved };
    static constexpr int kWidths[] = {4, 12, 5, 1, 50, 3, 3, 50};

    CourseRecord();
    explicit CourseRecord(const QByteArray& raw) : TypedRecord(raw) {}
    static const RecordLayout& layout();
    static QString fileName(const QString& dataPath, const QString& yearCode);

    QString field(Field f) const { return m_rec.text(int(f)); }
    void setField(Field f, const QString& v) { m_rec.setText(int(f), v); }
    QString code() const { return field(Code); }
    QString subject() const { return field(Subject); }
    QString credits() const { return field(Credits); }
    QString books() const { return field(Books); }
    // "Y" or "y": the course goes onto report cards.
    bool isGradeable() const;
    int sectionCount() const { return leadingNumber(field(SectionCount)); }
    // The SectionId of the course's first section; 0 before a section set exists.
    int firstSection() const { return leadingNumber(field(FirstSection)); }
    // Written blank-led, as the section set save writes it.
    void setFirstSection(int id) { setField(FirstSection, blankLedNumber(id, 3)); }
    // The first 75 characters (Code through SectionCount) hold a character above the blank
    // before any character below it.
    bool isUsed() const;
};

class SectionRecord : public TypedRecord<SectionRecord> {
public:
    static constexpr int kLength = 512;
    static constexpr int kMaxSections = 999;      // three characters in an Assignment
    static constexpr int kMaxPerCourse = 99;      // two characters of SectionNumber
    static constexpr int kRosterWidth = 255;
    static constexpr int kOverflowWidth = 98;
    // An entry goes into the roster while its "*" stands at this position or before.
    static constexpr int kRosterThreshold = 250;
    enum Field { CourseCode, CourseNumber, SectionNumber, MeetingGridField, PreferredSize, MaximumSize, Scheduled,
                 Roster, RosterOverflow, Flag, Room, Teacher, Reserved };
    static constexpr int kWidths[] = {4, 3, 2, 120, 3, 3, 3, 255, 98, 1, 4, 14, 2};
    // The twelve fields a section carries (all but Reserved).
    static constexpr int kDataFields = 12;

    SectionRecord();
    explicit SectionRecord(const QByteArray& raw) : TypedRecord(raw) {}
    static const RecordLayout& layout();
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // A section as a new set holds it: the course, its numbers, 120 "0" and blanks elsewhere.
    static SectionRecord newSection(const QString& courseCode, int courseNumber, int sectionNumber);

    QString field(Field f) const { return m_rec.text(int(f)); }
    void setField(Field f, const QString& v) { m_rec.setText(int(f), v); }
    QString courseCode() const { return field(CourseCode); }
    int courseNumber() const { return leadingNumber(field(CourseNumber)); }
    // The stored two characters (" 1") and their value.
    QString sectionNumberText() const { return field(SectionNumber); }
    int sectionNumber() const { return leadingNumber(field(SectionNumber)); }
    void setCourse(const QString& code, int courseNumber, int sectionNumber);
    MeetingGrid meetingGrid() const { return MeetingGrid(field(MeetingGridField)); }
    void setMeetingGrid(const MeetingGrid& g) { setField(MeetingGridField, g.text()); }
    int preferredSize() const { return leadingNumber(field(PreferredSize)); }
    int maximumSize() const { return leadingNumber(field(MaximumSize)); }
    int scheduled() const { return leadingNumber(field(Scheduled)); }
    void setScheduled(int n) { setField(Scheduled, rightAlignedNumber(n, 3)); }
    QChar flag() const { return field(Flag).at(0); }
    void setFlag(QChar f) { setField(Flag, QString(f)); }
    QString room() const { return field(Room); }
    QString teacher() const { return field(Teacher); }
    SlotEntry slotEntry() const { return {courseCode(), sectionNumberText()}; }

    // The students listed in the roster and its overflow, in order.
    QList<RosterEntry> rosterEntries() const;

    // The two forms of the overflow marker: from position 80 ("  PLUS OTHERS *") or 81
    // (" PLUS OTHERS *"); both end with the "*" at position 94.
    enum class OverflowMarker { From80, From81 };
    static QString overflowMarkerText(OverflowMarker m);
    // Where an appended entry went.
    enum class Listed { Roster, Overflow, NotListed };
    // Appends the student with the mark: into the roster while its "*" stands at 250 or
    // before, else into the overflow while its "*" stands at overflowThreshold or before, else
    // the marker goes over the overflow's tail. Scheduled rises by one in every case. A list
    // that lost its "*" continues after its last entry.
    Listed appendToRoster(int student, QChar mark, int overflowThreshold = 80,
                          OverflowMarker marker = OverflowMarker::From80);
    // Deletes the student's entry from the roster, else from the overflow, closing the gap;
    // false when neither lists the student. Scheduled is left to the caller.
    bool removeFromRoster(int student);
    // The state a reset leaves: "  0", "*" lists, flag "_".
    void resetPlacements();
};

class SlotRecord : public TypedRecord<SlotRecord> {
public:
    static constexpr int kLength = 256;
    static constexpr int kSlots = 120;       // MASTERP.L always has this many records
    static constexpr int kEntriesWidth = 255;
    static constexpr int kMaxEntries = 36;   // 36 x 7 characters and the closing "*"
    enum Field { Entries, Spare };

    SlotRecord();
    explicit SlotRecord(const QByteArray& raw) : TypedRecord(raw) {}
    static const RecordLayout& layout();
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // A slot no section meets in: "*", 254 blanks and a zero byte.
    static SlotRecord empty();

    QString entriesText() const { return m_rec.text(int(Entries)); }
    QList<SlotEntry> entries() const;
    // Writes the entry over the closing "*" followed by a new "*". False, and nothing
    // changed, when the entry and its "*" do not fit in the 255 characters.
    bool addEntry(const SlotEntry& e);
    // Deletes the first occurrence of the entry and closes the gap; false when not found.
    bool removeEntry(const SlotEntry& e);
};

// Record n of a scheduler file: past the end of the file it reads as zero bytes.
QByteArray readSchedulerRecord(const RecordFile& file, int n);
// Every whole record of a file, or none when the file is missing.
QList<QByteArray> readAllRecords(const QString& path, int recordLength);

} // namespace qm
