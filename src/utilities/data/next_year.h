#pragma once
// The next-year roll-over without widgets: every continuing student of school year 1 one grade
// higher into year 2's roster (or, for a school using the scheduler, its schedule file with
// requests translated through TRANSL.L), the student data without the year's attendance, the
// graduates appended to the alumni file, the code and list files copied on request and the user
// databases carried over in the new student order. Year 1's files are only read.
#include "alumni/data/alumnus_record.h"
#include "base/qep_error.h"
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qm {

class CommitRecord;
class FileLock;
class PatientRecordLock;
class RecordFile;
class StudentDataRecord;

// The new year's grade code of a student of this year's grade code. graduate: the school's
// highest grade (the student leaves for the alumni file); carried: the student goes into the
// new year with code.
struct GradePromotion {
    bool graduate = false;
    bool carried = false;
    QChar code = u' ';
};
GradePromotion PromoteGradeCode(QChar grade, QChar highest, bool elementary);

// The five-character name key of "Last, First M": two letters of each name (the second one in
// capitals when it is a small letter) and the first letter after the first name.
QString AlumniNameKey(const QString& studentName);
// "JOHN A SMITH" from "Smith, John A", in capitals as Windows-1252 has them.
QString NormalOrderName(const QString& studentName);
// The seven telephone digits of a parent's home telephone as typed ("5551234", "555-1234",
// "2255551234"); blank for any other form.
QString alumniHomePhone(const QString& parent1HomePhone);

// The area code every new alumnus record gets.
inline constexpr const char* kAlumniDefaultAreaCode = "555";

// The alumnus record of a graduate's data record; none when the student's name sorts before "A".
// schoolCode: ID item 2 ("KX" gives the reference letter "A", any other "S"); newYear: item 4.
std::optional<AlumnusRecord> AddGraduateToAlumni(const StudentDataRecord& data, const QString& schoolCode,
                                                 const QString& newYear);

struct NextYearSetup {
    QString dataPath;     // with its trailing separator, or empty for the current folder
    QString alumniPath;
    QString oldYear;      // ID item 3
    QString newYear;      // ID item 4
    QString alumniYear;   // ID item 9
    QString schoolCode;   // ID item 2
    bool elementary = false;
    QChar highest = u'4';
    bool move = true;     // students and data into the new year
    bool alumni = false;  // graduates to the alumni file
    bool scheduler = false;
    bool destroy = false; // empty the new year's files first ("Destroy it")
};

struct NextYearHooks {
    std::function<void(int)> gauge;                      // the phase, 1 to 7
    std::function<bool(const QString& question)> askCopy; // Yes: copy the file
    // A failure while the code and list files are copied: true retries the step.
    std::function<bool(const QepError&)> retry;
};

struct NextYearResult {
    enum class Outcome { Completed, NoTransferFile, Failed, Stopped };
    Outcome outcome = Outcome::Completed;
    std::optional<QepError> error; // Failed, Stopped: what stopped the run
    int written = 0;               // students written to the new year
    int graduates = 0;             // alumni records appended
    QStringList copied;            // the code and list files copied
    QStringList databases;         // the letters of the user databases carried over
};

// Everything the run writes (new year's files, alumni records, copied files, databases) is one
// commit-record set, committed at the end or where the copying stops: a kill at any moment
// leaves the folders wholly as before the run or wholly as after it.
class NextYearRun {
public:
    NextYearRun(NextYearSetup setup, NextYearHooks hooks);
    ~NextYearRun();
    NextYearResult run();

    // The names the eight copy questions ask about, in their order.
    static const QStringList& copyNames();
    // The alumni file of the setup: its folder, "ALUMNI.L", the alumni year.
    QString alumniFile() const;
    // For each record number of the new target file (1..), the old student number it came from
    // in the last run; 0 for records it did not write.
    const QVector<int>& oldNumberOfNewRecord() const { return m_oldOf; }

    // Limits of the roster files.
    static constexpr int kMaxOldStudents = 1100;
    static constexpr int kMaxNewRecords = 1000;

private:
    void students(NextYearResult& r);
    void copyFiles(NextYearResult& r);
    void databases(NextYearResult& r);
    void gauge(int v) const;
    void commitStaged(NextYearResult& r);
    void release(); // drops an uncommitted set and lets every held file go
    QString dataFile(const QString& base, const QString& year) const;
    NextYearSetup m_s;
    NextYearHooks m_h;
    std::unique_ptr<CommitRecord> m_set;
    // Held from the time a file is read until the set is committed.
    std::vector<std::unique_ptr<FileLock>> m_locks;
    std::unique_ptr<RecordFile> m_alumni;
    std::unique_ptr<PatientRecordLock> m_alumniLock;
    int m_graduates = 0;
    QVector<int> m_oldOf;
    int m_existingRecords = 0; // records of the new year's files ahead of this run's students
    int m_lastUsed = 0;
};

} // namespace qm
