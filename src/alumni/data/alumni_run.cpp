#include "alumni/data/alumni_run.h"
#include "base/record_file.h"
#include "base/record_update.h"

namespace qm {

namespace {
// A lock another machine holds for a moment is waited for this long before the error screen.
constexpr int kRunLockPatience = 1000;

} // namespace

void updateAlumnus(RecordFile& file, int n, const std::function<void(AlumnusRecord&)>& change) {
    updateRecordLocked(file, n, [&](QByteArray& current) {
        AlumnusRecord r(current);
        const QByteArray before = r.raw();
        change(r);
        if (r.raw() == before)
            return false;
        current = r.raw();
        return true;
    }, kRunLockPatience);
}

void updateAlumnusField(RecordFile& file, int n, AlumnusRecord::Field field, const QString& text) {
    updateAlumnus(file, n, [&](AlumnusRecord& r) { r.setText(field, text); });
}

void updateAlumnusNumber(RecordFile& file, int n, AlumnusRecord::Field field, int value) {
    updateAlumnus(file, n, [&](AlumnusRecord& r) { r.record().setInt16(int(field), int16_t(value)); });
}

QVector<AlumnusRecord> readAlumni(const RecordFile& file) {
    const int n = file.count();
    const QByteArray all = file.readRecords(1, n);
    QVector<AlumnusRecord> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i)
        out.push_back(AlumnusRecord(all.mid(qsizetype(i) * AlumnusRecord::kLength, AlumnusRecord::kLength)));
    return out;
}

} // namespace qm
