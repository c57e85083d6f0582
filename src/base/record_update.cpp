#include "base/record_update.h"
#include "base/record.h"
#include "base/qep_error.h"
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

void refuseReplacedFile(const RecordFile& file) {
    // A save that waited while another machine replaced the whole file (a pack and sort
    // renumbers every student) would write into the old copy, and record n may now be another
    // student's: refused, so the screen is opened again on the file as it is.
    if (!file.stillAtItsName())
        throw QepError(err::PathFileAccess, file.path(),
                       QStringLiteral("The file was rewritten by another machine after it was opened here; "
                                      "nothing was saved.  Open the screen again"));
}

QByteArray updateRecordLocked(RecordFile& file, int n, const std::function<bool(QByteArray&)>& apply, int waitMs) {
    PatientRecordLock lock(file, n, waitMs);
    QByteArray rec = file.read(n);
    if (apply(rec)) {
        refuseReplacedFile(file);
        file.write(n, rec);
    }
    return rec;
}

} // namespace qm
