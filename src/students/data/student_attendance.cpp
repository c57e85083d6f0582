/*
 * Walks a day string once, building the list of coded days with their dates and tallying absences,
 * late arrivals and truancies by code letter.
 */
#include "students/data/student_attendance.h"
#include "base/runtime_numbers.h"
#include "students/data/student_data_record.h"

namespace qm {
namespace {
// Each letter counted below is also listed here. X, N, B, E, O, V and C are listed without being
// counted.
const QString kListed = QStringLiteral("AaSsIiFfWwUuXxLlRrTtNnBbEeOoVvCc");
const QString kAbsent = QStringLiteral("AaSsIiFfWwUuSsLl");
const QString kLate = QStringLiteral("Tt");
const QString kTruant = QStringLiteral("Rr");
// The separator drawn as a vertical line in the list's line-drawing font.
const QString kSeparator = QStringLiteral(" \u2502 ");
} // namespace

QString StudentAttendanceView::summary() const {
    // The labels end without a blank; the one before each count comes from numberText.
    return QStringLiteral("Absent") + numberText(absent) + QStringLiteral("  Late") + numberText(late)
        + QStringLiteral("  Truant") + numberText(truant);
}

StudentAttendanceView studentAttendance(const QString& dayString, const QStringList& dayDates) {
    StudentAttendanceView v;
    for (int k = 1; k <= StudentDataRecord::kDayCount && k <= dayString.size(); ++k) {
        const QChar c = dayString.at(k - 1);
        if (c == u' ')
            continue;
        if (kListed.contains(c)) {
            // The date is padded or cut to five characters, so entries stay aligned: " 09-14-A │
            // ", or five blanks where the date is missing.
            const QString date = dayDates.value(k - 1).leftJustified(5, u' ', true);
            v.list += u' ' + date + u'-' + c + kSeparator;
        }
        if (kAbsent.contains(c))
            ++v.absent;
        else if (kLate.contains(c))
            ++v.late;
        else if (kTruant.contains(c))
            ++v.truant;
    }
    return v;
}

} // namespace qm
