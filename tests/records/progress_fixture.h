#pragma once
// A small school for the progress-report tests, year 98 in the folder "data":
//   courses 1 Attendance, 2 Algebra, 3 Biology (MR. SMITH), 4 Chemistry (MS. JONES);
//   students 1..14 with the homeroom in slot 1; Algebra in slot 2 for 1..12 and 14 (14 has it
//   in slot 5 too), 13 has Biology in slot 2 instead; Biology in slot 3 for 1..6;
//   SMITH.G98: the homeroom (1, 2, 3), Algebra (1..14), Biology (1..6), Chemistry (nobody);
//   jones.g98: an empty homeroom block;
//   progress entries of Algebra's slot, quarter 1, and Biology's, quarter 2, for every student.
#include "base/record_file.h"
#include "base/text_file.h"
#include "records/data/progress_report_record.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QDir>
#include <QFile>

namespace qm::test {

inline const QString kProgressYear = QStringLiteral("98");

inline QString progressPath(const Sandbox& sb, const QString& base) { return sb.path(QStringLiteral("data/") + base + kProgressYear); }

inline void writeProgressLines(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeTextLines(path, lines);
}

// The progress entry typed for a student in a slot: a status, four ratings and a comment.
inline ProgressEntry sampleProgressEntry(int n, int slot) {
    const QString statuses = QStringLiteral("PDF");
    return ProgressEntry{QString(statuses[(n + slot) % 3]), QString::number(1 + n % 4), QString::number(1 + (n + 1) % 4),
                         QString::number(1 + (n + 2) % 4), QString::number(1 + (n + 3) % 4), QString::number(n)};
}

inline void writeProgressSchool(const Sandbox& sb, bool withProgress = true) {
    QDir().mkpath(sb.path(QStringLiteral("data")));
    writeProgressLines(progressPath(sb, QStringLiteral("COURSE.L")),
                       {QStringLiteral("Attendance,,,,"), QStringLiteral("Algebra,MR. SMITH,1,,"),
                        QStringLiteral("Biology,MR. SMITH,1,,"), QStringLiteral("Chemistry,MS. JONES,1,,")});
    const QString rosterPath = progressPath(sb, QStringLiteral("STUDENT.L"));
    QFile::remove(rosterPath);
    RecordFile roster(rosterPath, ReportCardRecord::kLength);
    for (int n = 1; n <= 14; ++n) {
        ReportCardRecord r;
        r.setName(QStringLiteral("Pupil%1, Ann").arg(n, 2, 10, QChar(u'0')));
        r.setHomeroom(QStringLiteral("7A"));
        r.setGradeCode(QString::number(1 + n % 8));
        r.setCourseNo(1, QStringLiteral("  1"));
        r.setCourseNo(2, n == 13 ? QStringLiteral("  3") : QStringLiteral("  2"));
        if (n <= 6)
            r.setCourseNo(3, QStringLiteral("  3"));
        if (n == 14)
            r.setCourseNo(5, QStringLiteral("002"));
        r.setAbsences(1, n == 1 ? QStringLiteral(" 3") : QStringLiteral("%1").arg(n % 5));
        r.setTardies(2, QStringLiteral("1"));
        r.setMark(2, ReportCardRecord::Q1Grade, QStringLiteral(" 88"));
        roster.append(r.raw());
    }
    writeProgressLines(progressPath(sb, QStringLiteral("SMITH.G")),
                       {QStringLiteral(" 1 "), QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 "), QStringLiteral(" 0 "),
                        QStringLiteral(" 2 "), QStringLiteral(" 1 "), QStringLiteral(" 2 "), QStringLiteral(" 3 "), QStringLiteral(" 4 "),
                        QStringLiteral(" 5 "), QStringLiteral(" 6 "), QStringLiteral(" 7 "), QStringLiteral(" 8 "), QStringLiteral(" 9 "),
                        QStringLiteral(" 10 "), QStringLiteral(" 11 "), QStringLiteral(" 12 "), QStringLiteral(" 13 "),
                        QStringLiteral(" 14 "), QStringLiteral(" 0 "), QStringLiteral(" 3 "), QStringLiteral(" 1 "), QStringLiteral(" 2 "),
                        QStringLiteral(" 3 "), QStringLiteral(" 4 "), QStringLiteral(" 5 "), QStringLiteral(" 6 "), QStringLiteral(" 0 "),
                        QStringLiteral(" 4 "), QStringLiteral(" 0 ")});
    writeProgressLines(sb.path(QStringLiteral("data/jones.g98")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
    writeProgressLines(sb.path(QStringLiteral("data/OLD.G97")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
    writeProgressLines(progressPath(sb, QStringLiteral("DAYDATE.L")), {QStringLiteral("0,45,90,135,180"), QStringLiteral("09-02-1998")});
    if (!withProgress)
        return;
    const QString progressName = progressPath(sb, QStringLiteral("PRREPORT.L"));
    QFile::remove(progressName);
    RecordFile progress(progressName, ProgressReportRecord::kLength);
    for (int n = 1; n <= 14; ++n) {
        ProgressReportRecord p = ProgressReportRecord::blankFor(ReportCardRecord(roster.read(n)));
        p.setEntry(2, 1, sampleProgressEntry(n, 2));
        if (n <= 6)
            p.setEntry(3, 2, sampleProgressEntry(n, 3));
        if (n == 14)
            p.setEntry(5, 1, ProgressEntry{QStringLiteral("F"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("4"),
                                           QStringLiteral("4"), QStringLiteral("9")});
        progress.append(p.raw());
    }
}

inline QByteArray progressRecordBytes(const Sandbox& sb, int n) {
    RecordFile f(progressPath(sb, QStringLiteral("PRREPORT.L")), ProgressReportRecord::kLength, RecordFile::Mode::ReadOnly);
    return f.read(n);
}

inline QByteArray rosterRecordBytes(const Sandbox& sb, int n) {
    RecordFile f(progressPath(sb, QStringLiteral("STUDENT.L")), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
    return f.read(n);
}

// A student data record (SDF.L, 512 bytes) whose day string holds the codes given by day.
inline QByteArray studentDataWithDays(const QString& name, std::initializer_list<std::pair<int, char>> codes) {
    QByteArray r(512, ' ');
    r.replace(0, std::min<int>(30, int(name.size())), name.toLatin1().left(30));
    for (auto [day, code] : codes)
        if (day >= 1 && day <= 185)
            r[322 + day - 1] = code;
    return r;
}

// Pictures of a screen to look at (QM_SCREENSHOTS names a folder).
inline void progressShot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QM_SCREENSHOTS");
    if (!dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace qm::test
