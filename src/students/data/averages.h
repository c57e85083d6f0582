#pragma once
// Class averages and final averages (or letter grades) of one course's mark rows, by the
// school's pass/fail scheme (ID item 34), with the mid-term variant (item 10 "MTE") and the
// 62-65 warning (item 36 "ZW").
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace qm {

// The twelve cells of a mark row, in mark-row order, each its field's fixed width.
using MarkCells = std::array<QString, 12>;

namespace marks {
enum Column { Q1 = 0, Q1EC, Q2, Q2EC, Q3, Q3EC, Q4, Q4EC, ClassAverage, SchoolExam, RegentsExam, FinalAverage };
// The width of each cell (3; 2 for the fourth quarter's effort/conduct).
int width(int column);
// A cell's text as stored: left-aligned, blank-padded, cut to the width.
QString fixed(const QString& text, int column);
// The not-taken marker of a student whose record has no slot with the course.
QString notTaken(int column);
bool isNotTaken(const MarkCells& row);
// 1 when the mark is a numeric mark: its numeric value is not 0, or it holds the digit 0.
int16_t FNV(const QString& mark);
// The 3-character average text of a whole number: " 85", "100", " 7 ".
QString averageText(double r);
} // namespace marks

struct AverageRules {
    QString passFailScheme;     // item 34
    QString examOrAverageLabel; // item 10
    QString lowAverageWarning;  // item 36
};

// Computes one student's columns in place; position is the student's place in the course
// (from 1). Returns the messages to show, in order (each an information box titled "QEP").
QStringList computeStudentAverages(MarkCells& row, int position, const AverageRules& rules);

} // namespace qm
