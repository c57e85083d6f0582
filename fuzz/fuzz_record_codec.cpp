// Any bytes as a roster record, a text file's lines and comma-separated input.
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "students/data/report_card_record.h"
#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qm::ReportCardRecord r(bytes);
    const QStringList fields = r.record().unpack();
    // Text fields survive an unpack and pack unchanged, into the record they were read from.
    qm::ReportCardRecord same(r.raw());
    same.record().pack(fields);
    if (same.raw() != r.raw())
        __builtin_trap();
    // Into a blank record too, but for a control character: a writer refuses one the record
    // does not already hold.
    const bool holdsControl = std::any_of(fields.begin(), fields.end(), [](const QString& f) {
        return std::any_of(f.begin(), f.end(), [](QChar c) { return c.unicode() > 0 && c.unicode() < 32; });
    });
    qm::ReportCardRecord copy;
    try {
        copy.record().pack(fields);
        if (copy.raw() != r.raw())
            __builtin_trap();
    } catch (const qm::QepError&) {
        if (!holdsControl)
            __builtin_trap();
    }
    for (int s = 1; s <= qm::ReportCardRecord::kSlots; ++s) {
        (void)qm::numericValue(r.courseNo(s));
        (void)r.markRow(s);
    }
    (void)r.isFree();
    (void)r.gradeValue();
    (void)qm::gradeName(r.gradeValue(), QStringLiteral("E"));
    for (const QString& line : qm::splitStoredLines(bytes)) {
        (void)qm::splitInputFields(line);
        (void)qm::numberText(qm::numericValue(line));
    }
    return 0;
}
