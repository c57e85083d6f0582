// What the student data printouts read besides the roster: the after-school program's
// children with their hours on the program's own calendar.
#include "afterschool/data/after_school_student.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "sample/sample.h"
#include "students/data/student_data_record.h"
#include <QDir>

namespace qm::sample {

void writeAfterSchoolRoster(const QString& dataFolder) {
    const QString data = dataFolder + u'/';
    // The program runs on the school's days: its calendar is the school's.
    const QStringList calendar = readTextLines(data + QStringLiteral("DAYDATE.L") + kYear1);
    writeTextLines(data + QStringLiteral("DAYCDATE.L") + kYear1, calendar);
    QRandomGenerator g = seeded(1901);
    RecordFile sdf(resolveFileName(StudentDataRecord::fileName(data, kYear1)), StudentDataRecord::kLength);
    RecordFile asdf(resolveFileName(AfterSchoolStudent::fileName(data, kYear1)), AfterSchoolStudent::kLength);
    int child = 0;
    const int students = sdf.count();
    for (int n = 1; n <= students && child < 36; n += 7) {
        const StudentDataRecord s(sdf.read(n));
        if (s.isFree() || s.studentName().contains(u'@'))
            continue;
        AfterSchoolStudent a = AfterSchoolStudent::newChild();
        // The first 26 fields lie where the student data record has them.
        for (int f = 0; f < 25; ++f)
            a.setText(AfterSchoolStudent::Field(f), s.text(StudentDataRecord::Field(f)));
        a.setText(AfterSchoolStudent::GradeCode, QString::number(1 + g.bounded(8)));
        a.setText(AfterSchoolStudent::Homeroom, QStringLiteral("AS") + QString::number(1 + g.bounded(3)));
        for (int d = 1; d <= 60; ++d) {
            if (g.bounded(4) == 0)
                continue;
            const double hours = 0.25 * (4 + g.bounded(10));
            if (auto c = FNU(QString::number(hours), 4))
                a.setDayChar(d, *c);
        }
        asdf.write(++child, a.raw());
    }
}

} // namespace qm::sample
