#include "reports/report_card_fields.h"
#include "base/encoding.h"
#include "students/data/report_card_record.h"
#include <algorithm>
#include <array>
#include <vector>

namespace qm {

namespace {
// Where each of the 167 fields lies in the record: its index here, its offset and width there.
struct FieldPlace {
    int index, offset, width;
};

std::vector<FieldPlace> fieldPlaces() {
    const RecordLayout& layout = ReportCardRecord::layout();
    std::vector<FieldPlace> places;
    const auto add = [&](int index, int field) {
        const FieldDef& d = layout.field(field);
        places.push_back({index, d.offset, d.width});
    };
    for (int i = 0; i < 3; ++i)
        add(i + 1, i); // name, homeroom, grade code
    for (int s = 1; s <= ReportCardRecord::kSlots; ++s) {
        add(ReportCardFields::courseIndex(s), ReportCardRecord::courseNoField(s));
        for (int m = 0; m < ReportCardRecord::kMarkFields; ++m)
            add(ReportCardFields::markBase(s) + m, ReportCardRecord::markField(s, ReportCardRecord::MarkField(m)));
    }
    for (int q = 1; q <= 4; ++q) {
        add(ReportCardFields::absenceIndex(q), 2 + q);
        add(ReportCardFields::tardyIndex(q), 6 + q);
    }
    return places;
}
} // namespace

void CVSTUD(const QByteArray& recordBuffer, ReportCardFields& f) {
    // A short buffer is a record blank-filled to its length: the record class decides.
    if (recordBuffer.size() < ReportCardRecord::kLength) {
        const ReportCardRecord r(recordBuffer);
        CVSTUD(r.raw(), f);
        return;
    }
    // Each field is decoded over the string it replaces: a run that keeps one set of fields for
    // all its students allocates nothing here after the first.
    static const std::vector<FieldPlace> places = fieldPlaces();
    // The whole record widened at once (a record of plain ASCII in one simple loop), then each
    // field copied out of it.
    constexpr int kLength = ReportCardRecord::kLength;
    const auto* record = reinterpret_cast<const unsigned char*>(recordBuffer.constData());
    std::array<char16_t, kLength> wide;
    unsigned char high = 0;
    for (int i = 0; i < kLength; ++i)
        high |= record[i];
    if (high < 0x80) {
        for (int i = 0; i < kLength; ++i)
            wide[std::size_t(i)] = record[i];
    } else {
        for (int i = 0; i < kLength; ++i)
            wide[std::size_t(i)] = fromStoredChar(record[i]).unicode();
    }
    for (const FieldPlace& p : places) {
        QString& out = f[p.index];
        if (out.size() != p.width || !out.isDetached())
            out = QString(p.width, Qt::Uninitialized);
        auto* d = reinterpret_cast<char16_t*>(out.data());
        const char16_t* s = wide.data() + p.offset;
        switch (p.width) { // marks, codes and counts: too short for a call to copy them
        case 3: d[2] = s[2]; [[fallthrough]];
        case 2: d[1] = s[1]; [[fallthrough]];
        case 1: d[0] = s[0]; break;
        default: std::copy_n(s, p.width, d);
        }
    }
}

} // namespace qm
