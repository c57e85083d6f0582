#pragma once
// The generated school several benchmarks share: its name and address items, and a student's
// report-card record with twelve courses of marks.
#include "base/record_file.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <algorithm>
#include <QDir>
#include <QFile>

namespace qm::bench {

inline void setSchoolAddressItems(ProgramState& s) {
    s.setItem(1, QStringLiteral("Larkspur Valley Academy"));
    s.setItem(11, QStringLiteral("(555) 010-4477"));
    s.setItem(12, QStringLiteral("72 Orchard Lane"));
    s.setItem(13, QStringLiteral("Brackenridge"));
    s.setItem(14, QStringLiteral("VT"));
    s.setItem(15, QStringLiteral("05733"));
}

// Student n of a school with 60 courses: homeroom, grade, absences, and on each slot a course
// and its marks, "AB" in every other early column.
inline ReportCardRecord reportCardStudent(int n) {
    ReportCardRecord r;
    r.setName(QStringLiteral("Student %1, Sample").arg(n));
    r.setHomeroom(QString::number(100 + n % 20));
    r.setGradeCode(QString::number(1 + n % 4));
    for (int q = 1; q <= 4; ++q)
        r.setAbsences(q, QString::number(n % 3));
    for (int slot = 1; slot <= 12; ++slot) {
        r.setCourseNo(slot, QString::number(1 + (n + slot * 5) % 60));
        for (int m = 0; m < 12; ++m)
            r.setMark(slot, ReportCardRecord::MarkField(m),
                      m % 2 && m < 8 ? QStringLiteral("AB") : QString::number(60 + (n + slot + m) % 40).rightJustified(3));
    }
    return r;
}

// File content of a given length for files whose bytes no benchmark reads.
inline QByteArray fillerBytes(qsizetype length, int seed) {
    QByteArray b(length, ' ');
    for (qsizetype i = 0; i < length; ++i)
        b[i] = char('A' + (i * 7 + seed) % 26);
    return b;
}

inline void writeFiller(const QString& path, qsizetype length, int seed = 0) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(fillerBytes(length, seed));
}

// The graduating class of student n: four classes, "27" to "30".
inline QString classOfStudent(int n) { return QString::number(27 + n % 4); }

// A whole school's folders as the office keeps them, year codes 26 and 27, school code "HK":
// the roster and student data of both years, schedules, progress reports, accounts and
// lockers of `students` students; code lists and class lists; the attendance folder's day
// and class files for `days` days; payment journals; documents; the permanent-record folders
// of four class years with one individual record per student; the alumni files. Returns the
// number of files written.
inline int writeWholeSchool(const QString& dataFolder, int students, int days) {
    QDir data(dataFolder);
    data.mkpath(QStringLiteral("."));
    int files = 0;
    const auto filler = [&](const QString& name, qsizetype length) {
        writeFiller(data.filePath(name), length, files++);
    };
    for (const QString& yy : {QStringLiteral("26"), QStringLiteral("27")}) {
        RecordFile roster(ReportCardRecord::fileName(dataFolder + u'/', yy), ReportCardRecord::kLength);
        RecordFile sdf(StudentDataRecord::fileName(dataFolder + u'/', yy), StudentDataRecord::kLength);
        for (int n = 1; n <= students; ++n) {
            roster.write(n, reportCardStudent(n).raw());
            StudentDataRecord d;
            d.setText(StudentDataRecord::StudentName, QStringLiteral("Student%1, Sample").arg(n));
            d.setText(StudentDataRecord::Class, classOfStudent(n));
            sdf.write(n, d.raw());
        }
        files += 2;
        filler(QStringLiteral("SCHEDULE.L") + yy, qsizetype(students) * 512);
        for (const char* list : {"COURSE.L", "TEACHERS.L", "HOMEROOM.L", "DISTRICT.L", "PARISHES.L", "COMMENTS.L",
                                 "PROGCOMM.L", "BOOK.L", "QEPCL.L", "MASTERP.L", "ALUMCODE.L"})
            filler(QLatin1String(list) + yy, 6000);
        filler(QStringLiteral("MASTERC.L") + yy, 120000);
    }
    filler(QStringLiteral("PRREPORT.L26"), qsizetype(students) * 384);
    filler(QStringLiteral("SBL.L26"), qsizetype(students) * 256);
    filler(QStringLiteral("LOCKERS.L26"), qsizetype(students) * 40);
    for (const char* f : {"DAYDATE.L26", "DAYCDATE.L26", "DETNEW.L26", "DETOLD.L26", "DETRC.L26", "BILLCOMM.L26",
                          "BILLMES0.L26", "BILLMES1.L26", "RCMESS.L26", "AttNotes.L26"})
        filler(QLatin1String(f), 4000);
    for (int t = 1; t <= std::max(1, students / 20); ++t)
        filler(QStringLiteral("Teacher%1.G26").arg(t), 1000);
    filler(QStringLiteral("README"), 300);
    for (int d = 1; d <= days; ++d) {
        filler(QStringLiteral("ABS26/ABSTARDY.%1").arg(d), std::max(40, students * 2 / 5));
        filler(QStringLiteral("ABS26/ClassAbs.%1").arg(d), 100);
    }
    for (int j = 1; j <= std::max(2, days / 15); ++j)
        filler(QStringLiteral("BILLS26/PAYMENTS.%1").arg(100 + j * 13), qsizetype(students) * 30);
    for (int k = 1; k <= 5; ++k)
        filler(QStringLiteral("DOCS/Letter%1.odt").arg(k), 12000);
    for (int c = 27; c <= 30; ++c) {
        const QString key = QStringLiteral("H%1").arg(c);
        int inClass = 0;
        for (int n = 1; n <= students; ++n)
            if (classOfStudent(n) == QString::number(c)) {
                filler(key + QStringLiteral("/Stu%1.").arg(n) + key, 3900);
                ++inClass;
            }
        filler(key + QStringLiteral("/PERMREC.") + key, qsizetype(inClass) * 512);
        filler(key + QStringLiteral("/PERMRECT.") + key, 432);
    }
    filler(QStringLiteral("ALUMNI.L26"), qsizetype(students) * 2 * 512);
    for (const char* f : {"ALUMNOTE.L26", "alpha.l26", "crossref.l26", "payments.l26", "pledges.l26", "zips.l26"})
        filler(QLatin1String(f), qsizetype(students) * 20);
    return files;
}

} // namespace qm::bench
