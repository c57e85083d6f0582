#pragma once
// The progress file PRREPORT.L: one 384-byte record per student, parallel to the roster.
// A short heading (name, homeroom, grade code, the date attendance was counted to), then for
// each of the 12 course slots and 4 quarters one progress entry of 7 characters: a status, four
// ratings and a comment number. The last 4 bytes hold the year's absence and tardy totals as
// two 16-bit integers, set when attendance is recorded (two blanks there read as 0).
#include "base/record.h"
#include <QString>
#include <cstdint>

namespace qm {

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

    // Fields: Name, Homeroom, GradeCode, AsOfDate, Entry_<slot>_<quarter> (48, course-major),
    // AbsenceTotal, TardyTotal.
    static const RecordLayout& layout();
    // DataPath & "PRREPORT.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // Byte offset of the entry of slot k (1..12), quarter q (1..4).
    static int entryOffset(int slot, int quarter) { return 44 + 28 * (slot - 1) + 7 * (quarter - 1); }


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

    int16_t absenceTotal() const;
    void setAbsenceTotal(int16_t v);
    int16_t tardyTotal() const;
    void setTardyTotal(int16_t v);

    // The record the by-class entry appends for a roster student: the heading copied, the
    // date and all entries blank, the totals zero.
    static ProgressReportRecord blankFor(const QString& name, const QString& homeroom, const QString& gradeCode);
};

} // namespace qm
