#include "reports/report_card_fields.h"
#include "students/data/report_card_record.h"

namespace qm {

void CVSTUD(const QByteArray& recordBuffer, ReportCardFields& f) {
    // Each field is decoded over the string it replaces: a run that keeps one set of fields for
    // all its students allocates nothing here after the first.
    const ReportCardRecord r(recordBuffer);
    const FixedRecord& rec = r.record();
    rec.textInto(0, f[1]); // name, homeroom, grade code
    rec.textInto(1, f[2]);
    rec.textInto(2, f[3]);
    for (int s = 1; s <= ReportCardRecord::kSlots; ++s) {
        rec.textInto(ReportCardRecord::courseNoField(s), f[ReportCardFields::courseIndex(s)]);
        const int b = ReportCardFields::markBase(s);
        for (int m = 0; m < ReportCardRecord::kMarkFields; ++m)
            rec.textInto(ReportCardRecord::markField(s, ReportCardRecord::MarkField(m)), f[b + m]);
    }
    for (int q = 1; q <= 4; ++q) {
        rec.textInto(2 + q, f[ReportCardFields::absenceIndex(q)]);
        rec.textInto(6 + q, f[ReportCardFields::tardyIndex(q)]);
    }
}

} // namespace qm
