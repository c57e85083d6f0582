// The free-form student data print: the items of the parameter grid in order, positive ones
// across, negative ones on a new line, 0 ending the line.
#include "base/field_format.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "reports/student_data/student_data_run.h"
#include "students/data/student_data_record.h"

namespace qm {

void PrintFreeFormEntry(const StudentDataContext& c, const StudentDataFields& f, const FreeFormItems& items) {
    const bool as = c.run->afterSchool;
    for (int j = 1; j <= items.lastItem; ++j) {
        const int v = items.v[std::size_t(j)];
        const int item = v < 0 ? -v : v;
        // A blank entry between filled ones, or a number beyond the legend, names no item.
        if (v == -999 || item > 30)
            continue;
        if (v < 0)
            PrintLine(QString());
        if (item == 1) {
            PrintLine(FormatIntegerRight(c.student, QStringLiteral("####")) + QStringLiteral(" +"));
        } else if (item == 26 && j == 1 && v == 26) {
            PrintLine(QString(15, u' ') + u'[' + f[25] + u']');
        } else if (v == -5 && j < 50 && items.v[std::size_t(j + 1)] == 6 && f[4].indexOf(QStringLiteral("  ")) >= 1) {
            PrintLine(f[4].trimmed() + QStringLiteral(", +"));
        } else if (item >= 2 && item <= 26) {
            PrintLine(f[item - 1] + QStringLiteral("  +"));
        } else if (item == 27) {
            for (const QString& line : attsum(f[26], c.calendarLines, as, billablePeriodsPerHour()))
                PrintLineFixedPitch(line);
        } else if (item == 28) {
            PrintLine(as ? f[27] + QStringLiteral("  +") : dateenr(f[27]) + u'+');
        } else if (item == 29) {
            PrintLine(as ? f[28] + QStringLiteral("  +") : c.districtName(f[9]) + u'+');
        } else if (item == 30) {
            PrintLine(c.parishName(f[11]) + u'+');
        }
        if (v == 0)
            PrintLine(QString());
    }
}

} // namespace qm
