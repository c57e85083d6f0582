#pragma once
// The two transfers into the permanent records of the class years: the base data from the
// student data file (new students get a record and an individual record from the template),
// and the year's marks from the roster as a grade box in each student's individual record.
// The screens supply the waits and questions through hooks, so a run works without them.
#include "base/qep_error.h"
#include "records/data/permanent_grade_box.h"
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm {

class StudentDataRecord;
class PermanentRecord;

// What a failing step does next: try again, pass over the student, or end the run.
enum class TransferStepVerdict { Done, Retry, Skip, Stop };
using TransferErrorHook = std::function<TransferStepVerdict(const QepError&)>;

// The name with its first "@" (the inactive mark) taken out, closed up and blank-filled to 30.
QString withoutInactiveMark(const QString& name30);
// The parish names of PARISHES.L: entry k is item k (1..100); entry 0 and missing ones are empty.
QStringList readParishNames(const QString& storedPath);

struct PermanentTransferSummary {
    int handled = 0;  // student numbers gone through
    int written = 0;  // records or individual records written
    int created = 0;  // new records
    int skipped = 0;  // students passed over after a question, a report or an error
    bool stopped = false; // ended before the last number (a quit, a closed screen, an error)
    bool fatal = false;   // ended by a message that closes the screen
};

// ---- Base data ----

// The eleven compared rows: the record field each row writes, and the student data value it copies.
namespace base_rows {
constexpr int kCount = 11;
int recordField(int row);
// The student data values, in row order: phone as 10 characters, the parish name fitted to 20.
QStringList studentValues(const StudentDataRecord& sd, const QString& name30, const QStringList& parishNames);
// The record's values in row order, each cut to its student data width.
QStringList recordValues(const PermanentRecord& r);
// A row differs when the record's field is not blank and, cut to the student data width,
// differs from the student data value.
QVector<bool> differing(const QStringList& studentValues, const PermanentRecord& r);
} // namespace base_rows

struct BaseDifferences {
    int studentNumber = 0;
    QString name;
    QStringList studentValues, recordValues;
    QVector<bool> differs;
};

struct BaseChoice {
    enum Action { Continue, Skip, QuitRemaining } action = Continue;
    QVector<bool> keepRecord; // per row: true keeps the record's value
};

// Students whose changes a run saves together: the files of a group go to the disk at once, and
// a kill or a power cut leaves a group wholly saved or not at all. A run also saves what it holds
// before it waits for a question and when it ends.
constexpr int kTransferStudentsPerSave = 100;

struct BaseTransferOptions {
    QString dataPath, yearCode, schoolCode;
    int first = 1, last = 0;
    bool includeInactive = true;
    int studentsPerSave = kTransferStudentsPerSave;
};

struct BaseTransferHooks {
    // Once per student number; false ends the run (the screen was closed).
    std::function<bool(int done, int total)> progress;
    // A student who gets a new individual record.
    std::function<void(int studentNumber, const QString& name30)> creating;
    // Read for each existing record: true copies every value without asking.
    std::function<bool()> ignoreDifferences;
    std::function<BaseChoice(const BaseDifferences&)> differences;
    // A student passed over for a reason the user should know.
    std::function<void(const QString& text)> report;
    TransferErrorHook onError;
};

PermanentTransferSummary runBaseTransfer(const BaseTransferOptions& options, const BaseTransferHooks& hooks);

// ---- Grades ----

enum class GradeBoxAnswer { UseReportCard, KeepRecord, SkipStudent, Quit };

struct GradeBoxQuestion {
    int studentNumber = 0;
    QString name;
    int boxLine = 0;
    QByteArray differences; // the 22 lines of the side-by-side view
};

struct GradeTransferOptions {
    QString dataPath, yearCode;
    GradeBoxSettings box; // schoolCode and yearCode included
    double first = 1, last = 0;
    bool includeInactive = true;
    int studentsPerSave = kTransferStudentsPerSave;
};

struct GradeTransferHooks {
    std::function<bool(int handled, int total)> progress;
    std::function<void(const QString& recordName)> showName;
    std::function<bool()> ignoreDifferences;
    std::function<GradeBoxAnswer(const GradeBoxQuestion&)> ask;
    // A box line that needs no question.
    std::function<void()> settle;
    // A message the run goes on after (the first line names another student).
    std::function<void(const QString& text)> notice;
    // A student passed over for a reason the user should know.
    std::function<void(const QString& text)> report;
    // A message that ends the run and closes the screen.
    std::function<void(const QString& text)> fatal;
    // The individual record changed on disk since it was read: true replaces it.
    std::function<bool(const QString& name)> replaceChanged;
    TransferErrorHook onError;
};

PermanentTransferSummary runGradeTransfer(const GradeTransferOptions& options, const GradeTransferHooks& hooks);

} // namespace qm
