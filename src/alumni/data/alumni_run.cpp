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
    QVector<AlumnusRecord> out;
    out.reserve(file.count());
    // Through one block: a copy of the whole file beside the records would be mapped, faulted
    // in and handed back to the system on every run.
    file.readEach(file.count(), [&](int, const QByteArray& raw) { out.push_back(AlumnusRecord(raw)); });
    return out;
}

} // namespace qm
