#pragma once
// The student data file SDF.L: one 512-byte record per student number, parallel to the
// roster; names, parents, addresses and telephones, district and parish numbers, birth date,
// class, the 185-character day string of attendance codes and the packed enrollment date.
#include "base/record.h"
#include <QString>
#include <QStringList>
#include <functional>

namespace qm {

class RecordFile;

class StudentDataRecord : public TypedRecord<StudentDataRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 512;
    static constexpr int kFieldCount = 27;
    static constexpr int kDayCount = 185;
    // Field n of the printed field lists and of the merge codes "D"n is index n - 1.
    enum Field {
        StudentName, Parent1Name, Parent1Address, Parent1City, Parent1State, Parent1Zip, Parent1HomePhone,
        Parent1WorkPhone, DistrictNo, Religion, ParishNo, SocialSecurityNo, BirthDate, Parent2Name, Parent2Address,
        Parent2City, Parent2State, Parent2Zip, Parent2HomePhone, Parent2WorkPhone, EmergencyContact, EmergencyPhone,
        Class, Sex, Siblings, DayString, EnrollmentDate
    };

    static const RecordLayout& layout();
    static QString fileName(const QString& dataPath, const QString& yearCode);
    static int width(Field f) { return layout().field(int(f)).width; }
    static int offset(Field f) { return layout().field(int(f)).offset; }
    // The caption other screens list the field under ("Student Name", "#1 Address", ...).
    static QString caption(Field f);
    // Merge code D1..D27; -1 for any other number.
    static int fieldOfMergeCode(int d) { return d >= 1 && d <= kFieldCount ? d - 1 : -1; }


    QString text(Field f) const { return m_rec.text(int(f)); }
    void setText(Field f, const QString& v) { m_rec.setText(int(f), v); }
    QString mergeCodeText(int d) const { return d >= 1 && d <= kFieldCount ? text(Field(d - 1)) : QString(); }

    QString studentName() const { return text(StudentName); }
    QString dayString() const { return text(DayString); }
    void setDayString(const QString& v) { setText(DayString, v); }
    // The code of school day 1..185; a blank means present.
    QChar dayCode(int day) const;
    void setDayCode(int day, QChar code);

    // Free: the name sorts below "@" (a blank name, a digit, punctuation).
    bool isFree() const;

    // Appends blank records to the open file until it holds toCount, each under its record
    // lock and only where no other machine wrote that record first. progress gets the records
    // written so far; returning false stops. Returns how many were written.
    static int lengthen(RecordFile& file, int toCount, const std::function<bool(int)>& progress = {});

};

// The enrollment date's packed form: month "1".."9", "A".."C", then DDYY.
// digits: the date box's six digits MMDDYY (empty for no date). Gives five characters, blanks
// for no date.
QString enrollmentToStored(const QString& digits);
// The six digits MMDDYY of a stored date, empty when it sorts before "00" (no date).
QString enrollmentToShown(const QString& stored);
// dateenr: the stored date as the printouts show it, "MM/DD/YY" from the stored characters
// as they stand (a month character that is no month gives no month: blanks print "/  /  ").
QString dateenr(const QString& stored);
// A real calendar date written MM/DD/YY (two-digit years by the century rule 80..99, 00..79).
bool isValidShortDate(const QString& mmddyy);

// The student data editor's grade names: the roster's table for an elementary school, and in
// a high school no name for the codes 9 to F.
QString studentDataGradeName(int gradeValue, const QString& schoolLevel);

} // namespace qm
