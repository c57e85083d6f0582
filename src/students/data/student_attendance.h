#pragma once
// What the student data editor shows of a student's day string: the coded school days with
// their dates, and the count of absences, late arrivals and truancies. It counts apart from
// the quarter totals written into the roster: R is a truancy here, and G never counts.
#include <QString>
#include <QStringList>

namespace qm {

struct StudentAttendanceView {
    QString list; // " MM-DD-c │ " per listed day
    int absent = 0;
    int late = 0;
    int truant = 0;
    // "Absent 3  Late 1  Truant 0"
    QString summary() const;
};

// dayDates: the month and day ("MM-DD") of school days 1..185; missing entries read as blanks.
StudentAttendanceView studentAttendance(const QString& dayString, const QStringList& dayDates);

} // namespace qm
