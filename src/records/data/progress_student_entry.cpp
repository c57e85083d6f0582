/*
 * Reads and saves one student's flat list of entry fields in the progress file, into an existing
 * record or as a new one at the end. A save compares the cells with those loaded and touches just
 * the differing fields of a freshly read record, so changes made elsewhere to other fields
 * survive. Cells are matched by element number, so the lists must keep the order studentEntryCells
 * gives.
 */
#include "records/data/progress_student_entry.h"
#include "base/record_file.h"
#include "records/data/progress_report_record.h"
#include "base/record_update.h"
#include "students/data/report_card_record.h"

namespace qm {

QStringList studentEntryCells(const RecordFile& progress, int n) {
    return ProgressReportRecord(n >= 1 ? progress.read(n) : QByteArray()).convtozc().mid(0, ProgressReportRecord::kEntryFieldCount);
}

int saveStudentEntries(RecordFile& progress, int n, const QStringList& loaded, const QStringList& cells) {
    int changed = 0;
    updateRecordLocked(progress, n, [&](QByteArray& raw) {
        ProgressReportRecord rec(raw);
        for (int e = 0; e < ProgressReportRecord::kEntryFieldCount; ++e)
            if (cells.value(e).trimmed() != loaded.value(e).trimmed()) {
                rec.setElement(e, cells.value(e));
                ++changed;
            }
        raw = rec.raw();
        return changed > 0;
    });
    return changed;
}

int saveAddedStudent(RecordFile& progress, const RecordFile& roster, int number, const QStringList& cells) {
    int n = number;
    for (;;) {
        RecordLock lock(progress, n);
        refuseReplacedFile(progress); // a student added to an old copy would be lost
        const int next = progress.count() + 1;
        // Asked for 31 when the file already holds 31 records, next is 32: continue releases the
        // lock on 31, and the test runs again under the lock on 32.
        if (n != next) {
            n = next; // taken meanwhile: the lock moves to the record that is next now
            continue;
        }
        ProgressReportRecord rec = n <= roster.count() ? ProgressReportRecord::blankFor(ReportCardRecord(roster.read(n)))
                                                       : ProgressReportRecord::blankFor(QString(), QString(), QString());
        // A short list is allowed: value(e) gives an empty text past its end, which leaves that
        // field blank.
        for (int e = 0; e < ProgressReportRecord::kEntryFieldCount; ++e)
            rec.setElement(e, cells.value(e));
        progress.write(n, rec.raw());
        return n;
    }
}

QString progressGradeName(int v, const QString& schoolLevel) {
    if (schoolLevel != u"E" && v > 8)
        return QString();
    return gradeName(v, schoolLevel);
}

} // namespace qm
