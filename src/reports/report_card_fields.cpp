#include "reports/report_card_fields.h"
#include "students/data/report_card_record.h"

namespace qm {

void CVSTUD(const QByteArray& recordBuffer, ReportCardFields& f) {
    const ReportCardRecord r(recordBuffer);
    f[1] = r.name();
    f[2] = r.homeroom();
    f[3] = r.gradeCode();
    for (int s = 1; s <= ReportCardRecord::kSlots; ++s) {
        f[ReportCardFields::courseIndex(s)] = r.courseNo(s);
        const int b = ReportCardFields::markBase(s);
        for (int m = 0; m < ReportCardRecord::kMarkFields; ++m)
            f[b + m] = r.mark(s, ReportCardRecord::MarkField(m));
    }
    for (int q = 1; q <= 4; ++q) {
        f[ReportCardFields::absenceIndex(q)] = r.absences(q);
        f[ReportCardFields::tardyIndex(q)] = r.tardies(q);
    }
}

} // namespace qm
