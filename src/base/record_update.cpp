#include "base/record_update.h"
#include "base/record.h"
#include "base/record_file.h"

namespace qm {

int applyChangedFields(const RecordLayout& layout, const QByteArray& before, const QByteArray& after,
                       QByteArray& current) {
    int copied = 0;
    for (const FieldDef& f : layout.fields()) {
        const QByteArray a = after.mid(f.offset, f.width);
        if (before.mid(f.offset, f.width) == a)
            continue;
        if (current.size() < f.offset + f.width)
            current.append(QByteArray(f.offset + f.width - current.size(), ' '));
        current.replace(f.offset, f.width, a);
        ++copied;
    }
    return copied;
}

QByteArray updateRecordLocked(RecordFile& file, int n, const std::function<bool(QByteArray&)>& apply, int waitMs) {
    PatientRecordLock lock(file, n, waitMs);
    QByteArray rec = file.read(n);
    if (apply(rec))
        file.write(n, rec);
    return rec;
}

} // namespace qm
