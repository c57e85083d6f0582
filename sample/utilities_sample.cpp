// The year-end utilities' file: the course transfer file that leads this year's courses to the
// next year's scheduler courses, so the roll-over can turn each student's courses into requests.
#include "sample/sample.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "codelists/data/code_list_file.h"
#include "scheduling/data/scheduler_files.h"
#include "utilities/data/course_transfer_file.h"
#include <QDir>
#include <QHash>

namespace qm::sample {

void writeCourseTransfer(const QString& dataFolder) {
    const QString data = QDir(dataFolder).path() + u'/';
    const QVector<CourseLine> old = CourseList::read(CourseList::fileName(data, kYear1));
    RecordFile next(resolveFileName(CourseRecord::fileName(data, kYear2)), CourseRecord::kLength, RecordFile::Mode::ReadOnly);
    QHash<QString, int> bySubject;
    for (int k = 1; k <= next.count(); ++k) {
        const QString subject = CourseRecord(next.read(k)).subject().trimmed().toUpper();
        if (!subject.isEmpty() && !bySubject.contains(subject))
            bySubject.insert(subject, k);
    }
    // A course not taught next year has no line to go to: its entry stays blank.
    QStringList entries;
    for (const CourseLine& c : old) {
        const int n = bySubject.value(c.subject.trimmed().toUpper());
        entries << CourseTransferFile::entry(n ? QString::number(n) : QString());
    }
    if (!entries.isEmpty())
        entries[0] = CourseTransferFile::entry(QStringLiteral("1"));
    CourseTransferFile::write(CourseTransferFile::fileName(data, kYear2), entries, int(old.size()));
}

} // namespace qm::sample
