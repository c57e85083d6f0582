/*
 * Copies record fields 0 to 25 into elements 1 to 26 and leaves the other elements unchanged.
 */
#include "reports/student_data_fields.h"
#include "students/data/student_data_record.h"

namespace qm {

void cvsdata(const QByteArray& recordBuffer, StudentDataFields& f) {
    const StudentDataRecord r(recordBuffer);
    for (int i = 1; i < StudentDataFields::kCount; ++i)
        f[i] = r.text(StudentDataRecord::Field(i - 1));
}

} // namespace qm
