#pragma once
// The permanent record cards of one class year: a folder in the data folder named by the class
// year's key, holding the record file PERMREC.<key> (one 512-byte base-data record per student,
// kept in name order by the sort, not by student number) and one individual record per student
// named from the record's Code.
#include "base/record.h"
#include "base/record_file.h"
#include <QString>
#include <functional>

namespace qm {

// Characters a key or Code may carry: they become folder and file names that saves rewrite,
// so no separators, no "..", no last dot or blank (a shared folder drops them) and nothing a
// shared folder refuses.
bool isSafeNamePart(const QString& part);
// True when the stored path lies inside the data folder (the current folder when empty).
bool staysInsideDataFolder(const QString& dataPath, const QString& storedPath);

// The three characters naming a class year's folder and the extension of its files.
namespace ClassYearKey {
// The school letter: the first character of the school code, a blank when it has none.
QString schoolLetter(const QString& schoolCode);
// From a student: the school letter and the two class characters, "." made "_" and blanks "~".
QString fromStudent(const QString& schoolCode, const QString& classField);
// From a year chosen on a screen: the school letter and the year's last two characters.
// A blank school letter is "~" here too, so both ways name one folder.
QString fromYear(const QString& schoolCode, const QString& yearText);
// The chooser's default year of a two-character year code: 2000 + yy up to 80, else 1900 + yy.
int defaultYear(const QString& yearCode);
// Whether the class year has a record file with a record in it (looked at, never created).
bool hasRecords(const QString& dataPath, const QString& schoolCode, int year);
// The year a chooser opens on: the first from `from` up to `last`, then down to `first`, that
// has records; `from` when none has.
int firstYearWithRecords(const QString& dataPath, const QString& schoolCode, int from, int first, int last);
// What a screen says of a class year without records.
QString noRecordsMessage(const QString& yearText);
} // namespace ClassYearKey

// The nine characters of the record's Code: key, two letters of the last name, two of the first,
// the middle initial, then at most one distinguishing character.
namespace PermanentRecordCode {
// The distinguishing characters, in the order they are tried.
inline const QString kSuffixes = QStringLiteral("1234567890_~`^");
// The eight characters before any distinguishing one (trailing blank kept).
QString baseCode(const QString& schoolCode, const QString& classField, const QString& name30);
// Stored form: trailing blanks dropped, the suffix appended, blank-padded to 9.
QString withSuffix(const QString& base, const QString& suffix);
QString key(const QString& code);
// The last six characters, blanks trimmed: the individual record's name before its extension.
QString studentPart(const QString& code);
// The individual record's file name: student part, ".", key.
QString fileName(const QString& code);
// The individual record as a stored path: DataPath, key, "\", file name.
QString storedPath(const QString& dataPath, const QString& code);
// True when the code names a file safely: a safe key and a safe, non-empty student part.
bool isUsable(const QString& code);
} // namespace PermanentRecordCode

class PermanentRecord : public TypedRecord<PermanentRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 512;
    static constexpr int kFieldCount = 48;
    static constexpr int kDataLength = 440;
    // Field index = the field's number - 1.
    enum Field {
        Code, Name, Address, City, State, ZipCode, Phone, Sex, BirthDate, BirthPlace, SocialSecurityNo, Parent, Parish,
        EntranceDate, LastSchool, WithdrawalDate, TransferredTo, GraduationDate, Diploma,
        JuniorAverage, JuniorRank, JuniorTotal, SeniorAverage, SeniorRank, SeniorTotal,
        MathDate, MathGrade, WritingDate, WritingGrade, ReadingDate, ReadingGrade, ScienceDate, ScienceGrade,
        GlobalDate, GlobalGrade, UsHistoryDate, UsHistoryGrade,
        DescriptionYear, Participation, ClassActivities, IndependentStudy, Evenness, QuestioningAttitude,
        Understanding, Responsibility, Consideration,
        CollegeEntered, CollegeDate
    };

    // The 48 fields, then the unused bytes 440..511 (written as blanks).
    static const RecordLayout& layout();
    static int width(int field) { return layout().field(field).width; }
    static int offset(int field) { return layout().field(field).offset; }
    // The label the base data editor shows for the field ("Code", "Name", ... ).
    static QString label(int field);

    QString text(int field) const { return m_rec.text(field); }
    void setText(int field, const QString& v) { m_rec.setText(field, v); }
    QString code() const { return text(Code); }
    QString name() const { return text(Name); }
    // Unused: the Name begins with a blank or a character below it.
    bool isFree() const;
    // The class standing of the junior or the senior year, as rank in class writes it.
    void setClassStanding(bool senior, const QString& average, const QString& rank, const QString& total);
};

// The record file of a class year.
class PermanentRecordFile {
public:
    // DataPath & key & "\"
    static QString folder(const QString& dataPath, const QString& key);
    // DataPath & key & "\PERMREC." & key
    static QString storedName(const QString& dataPath, const QString& key);
    // The sort's work file: DataPath & key & "\TEMP." & key
    static QString workFileName(const QString& dataPath, const QString& key);
    // Records in a file of this length: length / 512 rounded, a half to the even number, so a
    // short last record still counts.
    static int recordCount(qint64 length);
    // Makes the class year's folder when it is missing (a folder spelt in any case counts).
    static void makeFolder(const QString& dataPath, const QString& key);

    // Opens the record file, creating it empty (and with createFolder its folder) when missing.
    // A key that cannot name a folder raises QepError 52.
    void open(const QString& dataPath, const QString& key, bool createFolder = true,
              RecordFile::Mode mode = RecordFile::Mode::ReadWrite);
    void close() { m_file.close(); }
    bool isOpen() const { return m_file.isOpen(); }
    const QString& key() const { return m_key; }
    RecordFile& file() { return m_file; }

    int count() const;
    PermanentRecord read(int n) const { return PermanentRecord(m_file.read(n)); }
    void write(int n, const PermanentRecord& r) { m_file.write(n, r.raw()); }
    // The first record whose Name equals the 30 characters exactly, 0 when none.
    int findByName(const QString& name30) const;
    // The first record whose Code is this one (it names the student's file), 0 when none.
    int findByCode(const QString& code) const;
    // Under the class year's save lock and record n's lock, reads record n afresh, lets apply
    // change it and writes it when apply says so; a lock held on another machine raises
    // QepError 70. Returns the record as it stands.
    PermanentRecord updateLocked(int n, const std::function<bool(PermanentRecord&)>& apply);
    // Every record's bytes in one read, a short last record filled with blanks: for runs that
    // look up many names.
    QByteArray readAllRecords() const;

    // The class year's save lock: every save that writes records, makes or rewrites individual
    // records, or sorts the record file holds it while it checks what it read and writes, so
    // that two machines never take one free record or file name, nor write over each other's
    // records unseen, nor lose a save to a sort that read the file before it. It is
    // a lock on a record number no class year reaches (a file that long is refused as damaged).
    static constexpr int kSaveLock = 100001;
    // Takes it, waiting up to waitMs for another machine's save (QepError 70 after that). A file
    // a name sort put in place meanwhile is reopened first: its lock is the one others take.
    void lockSaves(int waitMs = 5000);
    void unlockSaves();

private:
    int findByField(int field, const QString& value) const;
    RecordFile m_file;
    QString m_key;
};

} // namespace qm
