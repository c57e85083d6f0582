/*
 * Prints a numbered list of student names and homerooms for a range of list positions. The order
 * is worked out first as a list of student numbers, and each position of the range is then looked
 * up in it, so in alphabetical order position 1 may be student 37. The record is read by that
 * student number, in the layout of the chosen student file.
 */
#include "reports/report_cards/name_list.h"
#include "base/encoding.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "reports/report_text.h"
#include "scheduling/data/student_schedule.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include <algorithm>

namespace qm {

QList<int> nameListOrder(RecordFile& file, bool alphaOrder) {
    const int count = file.count();
    QList<int> order;
    order.reserve(count);
    for (int k = 1; k <= count; ++k)
        order << k;
    if (!alphaOrder)
        return order;
    // One entry more than there are students, so that a student number indexes its own key.
    QStringList keys(count + 1);
    for (int k = 1; k <= count; ++k) {
        QString name = ReportCardRecord(file.read(k)).name();
        // The filler key is capitalized like the others, which sorts free records behind ordinary
        // names.
        if (nameIsFree(name))
            name = leftIn(QStringLiteral("zzzzz"), 30);
        keys[k] = storedCapitals(name);
    }
    // Compared by character code; equal names keep their number order.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return QString::compare(keys[a], keys[b], Qt::CaseSensitive) < 0; });
    return order;
}

void PRPN(ReportRun& run) {
    SetScreenWindowCaption(QStringLiteral("QEP - Names - ") + qep().CurrentYearCode.str());
    QList<int> order;
    reportStep(1, [&] { order = nameListOrder(*run.studentFile, run.alphaOrder); });
    for (const int k : run.range.numbers()) {
        if (!startStudent(run, k))
            return;
        // Positions beyond the list name no student.
        if (k < 1 || k > order.size())
            continue;
        const int n = order[k - 1];
        reportStep(k, [&] {
            const QByteArray raw = run.studentFile->read(n);
            QString name, homeroom;
            if (run.studentFileKind == 2) {
                const StudentSchedule s(raw);
                name = s.name();
                homeroom = s.homeroom();
            } else {
                const ReportCardRecord r(raw);
                name = r.name();
                homeroom = r.homeroom();
            }
            // This return leaves just the step for this student; the loop goes on with the next
            // position.
            if (run.skipInactive && name.contains(u'@'))
                return;
            PrintLine(FormatIntegerRight(n, QStringLiteral("&&&) ")) + name + u' ' + homeroom);
        });
    }
}

} // namespace qm
