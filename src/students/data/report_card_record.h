#pragma once
// The student roster STUDENT.L: one 512-byte record per student, record number = student
// number; name, homeroom, grade code, quarter absences and tardies, the locker number, and
// twelve course slots of a course number and a row of twelve marks.
#include "base/record.h"
#include <QString>
#include <QtGlobal>
#include <QStringList>

namespace qm {

class RecordFile;

class ReportCardRecord : public TypedRecord<ReportCardRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 512;
    static constexpr int kSlots = 12;
    static constexpr int kMarkFields = 12;
    static constexpr int kFieldCount = 170;
    // More records than any roster can hold: student numbers are 16-bit integers in every file
    // that names them (class lists, grade entry). A larger roster is damaged.
    static constexpr int kMaxRecords = 32767;
    // The fields of a mark row, in order.
    enum MarkField { Q1Grade, Q1EffortConduct, Q2Grade, Q2EffortConduct, Q3Grade, Q3EffortConduct, Q4Grade,
                     Q4EffortConduct, ClassAverage, SchoolExam, RegentsExam, FinalAverage };

    // The 170 fields in the order screens unpack them: Name, Homeroom, GradeCode, Absences 1-4,
    // Tardies 1-4, then per slot its CourseNo and twelve marks (the merge-code order R1..R167),
    // then LockerNo, Reserved1, Reserved2.
    static const RecordLayout& layout();
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // The roster's record count: whole records only (file length / 512).
    static int recordCount(qint64 fileLength);
    static int recordCount(const RecordFile& file);

    // Merge codes R1..R167 name the layout's fields in order; -1 for any other number.
    static int fieldOfMergeCode(int r) { return r >= 1 && r <= 167 ? r - 1 : -1; }
    QString mergeCodeText(int r) const;
    // The roster editor's 167 cells: 0 Name, 1 Homeroom, 2 GradeCode, 3..14 the slots' course
    // numbers, 15 + 12(k - 1) + j mark j of slot k, 159..162 absences, 163..166 tardies.
    static constexpr int kEditorCells = 167;
    static int fieldOfEditorCell(int cell);


    QString name() const;
    void setName(const QString& v);
    QString homeroom() const;
    void setHomeroom(const QString& v);
    QString gradeCode() const;
    void setGradeCode(const QString& v);
    // Quarter 1..4.
    QString absences(int quarter) const;
    void setAbsences(int quarter, const QString& v);
    QString tardies(int quarter) const;
    void setTardies(int quarter, const QString& v);
    QString lockerNo() const;
    void setLockerNo(const QString& v);

    // Slot 1..12.
    QString courseNo(int slot) const;
    void setCourseNo(int slot, const QString& v);
    QString mark(int slot, MarkField f) const;
    void setMark(int slot, MarkField f, const QString& v);
    QStringList markRow(int slot) const;
    void setMarkRow(int slot, const QStringList& marks);
    // The slot whose course number has this numeric value, 0 when none.
    int slotOfCourse(int courseNumber) const;

    // Free: the name sorts below "@". Inactive: "@" anywhere in the name.
    bool isFree() const;
    bool isInactive() const;
    // All blanks: a new student's record carries nothing over from another one.
    // 0..15 from the hexadecimal grade code; anything else 0.
    int gradeValue() const;

    // Byte offsets, for tests and for readers that need them.
    static int courseNoOffset(int slot) { return 256 + 3 * (slot - 1); }
    static int markRowOffset(int slot) { return slot % 2 ? 46 + 35 * (slot - 1) / 2 : 302 + 35 * (slot - 2) / 2; }
    // Field index in layout() of a slot's course number and of one of its marks.
    static int courseNoField(int slot) { return 11 + 13 * (slot - 1); }
    static int markField(int slot, MarkField f) { return courseNoField(slot) + 1 + int(f); }

};

// The grade name of a grade code, by school level (item 41: exactly "E" is elementary).
QString gradeName(int gradeValue, const QString& schoolLevel);
int gradeValueOf(const QString& gradeCode);
bool nameIsFree(const QString& name);

// Every name of the roster at the stored path, trimmed, record n at index n - 1 (free records
// blank). A missing roster is empty and is not created. Raises QepError.
QStringList readRosterNames(const QString& storedPath);

} // namespace qm
