#pragma once
// The conflict matrix of the scheduling year: how often the students' requests name each pair
// of courses, printed in blocks of 14 course columns; the same counts rebuild MATRIX.L.
namespace qm {

// PrintConflictMatrix: rebuilds MATRIX.L whole from the requests, then prints the counts.
void PrintConflictMatrix();

} // namespace qm
