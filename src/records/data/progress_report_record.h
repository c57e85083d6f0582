#pragma once
// The progress file PRREPORT.L: one 384-byte record per student, parallel to the roster.
// A short heading (name, homeroom, grade code, the date attendance was counted to), then for
// each of the 12 course slots and 4 quarters one progress entry of 7 characters: a status, four
// ratings and a comment number. The last 4 bytes hold the year's absence and tardy totals as
// two 16-bit integers, set whenever the as-of date is stamped (two blanks there read as 0).
#include "base/record.h"
#include <QString>
#include <QStringList>
#include <cstdint>

namespace qm {

class RecordFile;
class ReportCardRecord;

// One entry of one course slot and quarter, as stored (one character each, the comment two).
struct ProgressEntry {
    QString Status;             // "P" progress, "D" deficient, "F" failing, blank none
    QString AttitudeAttention;  // ratings: "1" excellent .. "4" poor, blank none
    QString ClassParticipation;
    QString QuizzesTests;
    QString Homework;
    QString CommentNo;          // a line number of PROGCOMM.L, blank none

    QString text() const;       // the 7 stored characters
    static ProgressEntry fromText(const QString& sevenChars);
};

class ProgressReportRecord : public TypedRecord<ProgressReportRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 384;
    static constexpr int kDataLength = 380;
    static constexpr int kSlots = 12;
    static constexpr int kQuarters = 4;
    static constexpr int kEntryWidth = 7;
    static constexpr int kFieldsPerEntry = 6;          // Status, four ratings, CommentNo
    static constexpr int kFieldsPerSlot = 24;
    static constexpr int kEntryFieldCount = 288;       // every field of the 48 entries
    static constexpr int kNameElement = 288;           // EntryFields' last element
    static constexpr int kEntryFieldsSize = 289;

    // The layout's fields 0..287 are the entries' fields in record order (so field i is
    // EntryFields element i), then Name, Homeroom, GradeCode, AsOfDate, AbsenceTotal, TardyTotal.
    static const RecordLayout& layout();
    // DataPath & "PRREPORT.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    static int recordCount(const RecordFile& file);

    // Byte offset of the entry of slot k (1..12), quarter q (1..4).
    static int entryOffset(int slot, int quarter) { return 44 + 28 * (slot - 1) + 7 * (quarter - 1); }
    // EntryFields element of field f (0 Status .. 5 CommentNo) of slot k, quarter q.
    static int entryElement(int slot, int quarter, int field) { return 24 * (slot - 1) + 6 * (quarter - 1) + field; }
    // Width of field f of an entry: 2 for the comment number, else 1.
    static int entryFieldWidth(int field) { return field == 5 ? 2 : 1; }
    // Byte offset of EntryFields element e (0..287).
    static int elementOffset(int element);

    QString name() const;
    void setName(const QString& v);
    QString homeroom() const;
    void setHomeroom(const QString& v);
    QString gradeCode() const;
    void setGradeCode(const QString& v);
    QString asOfDate() const;
    void setAsOfDate(const QString& v);

    ProgressEntry entry(int slot, int quarter) const;
    void setEntry(int slot, int quarter, const ProgressEntry& e);
    // One field of the flat form, at its full width; element 288 is the name.
    QString element(int e) const;
    // Writes element e (0..287) left-aligned, cut or blank-padded to its width.
    void setElement(int e, const QString& v);

    int16_t absenceTotal() const;
    void setAbsenceTotal(int16_t v);
    int16_t tardyTotal() const;
    void setTardyTotal(int16_t v);

    // convtozc: the record taken apart into EntryFields (289 texts, each at its full width).
    QStringList convtozc() const;
    // Puts EntryFields elements 0..287 back; element 288 and the heading stay as they are.
    void setEntryFields(const QStringList& entryFields);

    // Stamps the as-of date with the year's totals taken from the roster record: the sums of
    // its four quarter absence and tardy counts.
    void stampAttendance(const QString& asOfDate, const ReportCardRecord& roster);

    // The record the by-class entry appends for a roster student: the heading copied as
    // stored, the date and every entry blank, the totals zero.
    static ProgressReportRecord blankFor(const QString& name, const QString& homeroom, const QString& gradeCode);
    static ProgressReportRecord blankFor(const ReportCardRecord& roster);
};

// Keeps the progress file as long as the roster: appends the blank record of every roster
// student from the first missing number on; a longer file is left as it is. Each record is
// written under its lock and only while still missing, so two machines opening at once make
// each record once. Returns how many records were made. Raises QepError.
int extendProgressFile(RecordFile& progress, const RecordFile& roster);

} // namespace qm
