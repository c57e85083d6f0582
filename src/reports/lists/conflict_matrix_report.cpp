#include "reports/lists/conflict_matrix_report.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "scheduling/data/section_edits.h"
#include "shell/globals.h"

namespace qm {

namespace {
constexpr int kMatrixColumns = ConflictCounts::kBlockColumns;

// The code a column or row shows: course 1 is the attendance course whatever it is called;
// past the last course nothing.
QString matrixCode(const QStringList& codes, int c) {
    if (c == 1)
        return QStringLiteral(" ATT");
    return c >= 1 && c <= codes.size() ? codes[c - 1] : QString();
}

QString matrixCell(int count) {
    return count == 0 ? QStringLiteral("   . ") : u' ' + rightIn(QString::number(count), 3) + u' ';
}
} // namespace

void PrintConflictMatrix() {
    ProgramState& s = qep();
    const QString year = s.SchedulingYearCode.str();
    SetScreenWindowCaption(QStringLiteral("QEP - Conflicts Matrix '") + year);
    s.CurrentFileName = QStringLiteral("MATRIX.L") + year;
    // Counted whole in memory and written through a temporary file before anything prints, so
    // a failure never leaves a half-built matrix for the set-up screens.
    const ConflictBuild b = rebuildConflictMatrix(s.DataPath, year);
    const int n = b.counts.courseCount();
    for (int first = 1; first <= n; first += kMatrixColumns) {
        PrintLineFixedPitch(QString(10, u' ') + u'+');
        for (int k = 0; k < kMatrixColumns; ++k)
            PrintLineFixedPitch(u' ' + rightIn(QString::number(first + k), 3) + QStringLiteral(" +"));
        PrintLine(QString());
        PrintLine(QString(10, u' ') + u'+');
        for (int k = 0; k < kMatrixColumns; ++k)
            PrintLineFixedPitch(rightIn(matrixCode(b.codes, first + k), 4) + QStringLiteral(" +"));
        PrintLine(QString());
        PrintLine(QString());
        for (int i = 1; i <= n; ++i) {
            PrintLine(rightIn(QString::number(i), 3) + u' ' + rightIn(matrixCode(b.codes, i), 4) + QStringLiteral("|+"));
            for (int k = 0; k < kMatrixColumns; ++k)
                PrintLine(matrixCell(b.counts.at(i, first + k)) + u'+');
            PrintLine(QString());
        }
    }
}

} // namespace qm
