/*
 * Builds small student files for tests: each Student becomes one fixed-length record, appended in
 * list order, and a record is read back by its number.
 */
#pragma once
// Small rosters for the class-list, grade-entry and attendance tests.
#include "base/record_file.h"
#include "base/text_file.h"
#include "students/data/report_card_record.h"
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVector>

namespace qm::test {

struct Student {
    QString name;
    QString homeroom;
    QString grade;
    QStringList courses; // slot texts from slot 1, as stored (" 5", "005")
};

inline ReportCardRecord studentRecord(const Student& s) {
    ReportCardRecord r;
    r.setName(s.name);
    r.setHomeroom(s.homeroom);
    r.setGradeCode(s.grade);
    // Slots count from 1, so courses[0] goes to slot 1; slots past the end of the list are not
    // set.
    for (int i = 0; i < s.courses.size(); ++i)
        r.setCourseNo(i + 1, s.courses[i]);
    return r;
}

inline void writeRoster(const QString& path, const QVector<Student>& students) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The records are appended, so an old file has to go first for the first student to become
    // record 1.
    QFile::remove(path);
    RecordFile f(path, ReportCardRecord::kLength);
    for (const Student& s : students)
        f.append(studentRecord(s).raw());
}

inline ReportCardRecord readStudent(const QString& path, int n) {
    RecordFile f(path, ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
    return ReportCardRecord(f.read(n));
}
inline void writeLines(const QString& path, const QStringList& lines) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeTextLines(path, lines);
}

} // namespace qm::test
