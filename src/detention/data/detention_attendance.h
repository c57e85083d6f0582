#pragma once
// Recording who served detention: the minutes each listed student served are charged to that
// student's current entries in file order; served entries move to DETOLD.L with the minutes
// charged, what is still owed is written back, students with entries who are not listed can
// be given a penalty entry, and minutes served beyond what was owed are reported.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace qm {

struct ServedRow {
    QString StudentNumber; // 3 characters, as typed
    QString Minutes;       // 3 characters; the save leaves the minutes it could not apply
};

struct DetentionAttendanceOutcome {
    QStringList newLines;   // DETNEW.L whole, ending with the closing line
    QStringList oldLines;   // appended to DETOLD.L
    QString report;         // appended to the result box
    QVector<ServedRow> rows; // the rows with their minutes consumed
};

// The penalty question for an unlisted student: the prompt; the answer as typed ("" for Cancel).
using PenaltyQuestion = std::function<QString(const QString& prompt)>;
// The trimmed roster name of a student number (empty when the roster has none).
using StudentName = std::function<QString(int student)>;

// The pass over DETNEW.L's lines. A student on several rows has the rows applied in order to
// each entry; the entry is written back once, with what no row covered. The history lines one
// pass writes for a row add up to its minutes: each carries what was charged to its entry, the
// row's last one also the surplus.
DetentionAttendanceOutcome applyDetentionAttendance(const QVector<ServedRow>& rows, const QStringList& entryLines,
                                                    const QString& date, bool penalty, const StudentName& nameOf,
                                                    const PenaltyQuestion& ask);

// The save on the year's files, under their locks: DETNEW.L must exist (QepError 53, nothing
// changes); it is replaced before the history is appended. Raises QepError (70 while another
// machine saves).
DetentionAttendanceOutcome SaveDetentionAttendance(const QString& dataPath, const QString& yearCode,
                                                   const QVector<ServedRow>& rows, const QString& date, bool penalty,
                                                   const PenaltyQuestion& ask);

// The penalty question's prompt for a student.
QString penaltyPrompt(const QString& name, int student);

} // namespace qm
