// Any bytes as a roster record, a text file's lines and comma-separated input.
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "students/data/report_card_record.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    qm::ReportCardRecord r(bytes);
    const QStringList fields = r.record().unpack();
    qm::ReportCardRecord copy;
    copy.record().pack(fields);
    // Text fields survive an unpack and pack unchanged.
    if (copy.raw() != r.raw())
        __builtin_trap();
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
