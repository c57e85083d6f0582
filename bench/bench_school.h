#pragma once
// The generated school several benchmarks share: its name and address items, and a student's
// report-card record with twelve courses of marks.
#include "shell/globals.h"
#include "students/data/report_card_record.h"

namespace qm::bench {

inline void setSchoolAddressItems(ProgramState& s) {
    s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
    s.setItem(11, QStringLiteral("(555) 010-4477"));
    s.setItem(12, QStringLiteral("72 Orchard Lane"));
    s.setItem(13, QStringLiteral("Brackenridge"));
    s.setItem(14, QStringLiteral("VT"));
    s.setItem(15, QStringLiteral("05733"));
}

// Student n of a school with 60 courses: homeroom, grade, absences, and on each slot a course
// and its marks, "AB" in every other early column.
inline ReportCardRecord reportCardStudent(int n) {
    ReportCardRecord r;
    r.setName(QStringLiteral("Student %1, Sample").arg(n));
    r.setHomeroom(QString::number(100 + n % 20));
    r.setGradeCode(QString::number(1 + n % 4));
    for (int q = 1; q <= 4; ++q)
        r.setAbsences(q, QString::number(n % 3));
    for (int slot = 1; slot <= 12; ++slot) {
        r.setCourseNo(slot, QString::number(1 + (n + slot * 5) % 60));
        for (int m = 0; m < 12; ++m)
            r.setMark(slot, ReportCardRecord::MarkField(m),
                      m % 2 && m < 8 ? QStringLiteral("AB") : QString::number(60 + (n + slot + m) % 40).rightJustified(3));
    }
    return r;
}

} // namespace qm::bench
