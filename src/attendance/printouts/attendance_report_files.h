#pragma once
// What the attendance printouts share of their files: the school calendar as they read it, a
// student file opened for reading only, the class absence files of a run, and the entry
// number of a day file item.
#include "attendance/data/class_absence_file.h"
#include "base/record_file.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

namespace qm {

// The calendar's quarter line and the lines of school days 1..185, as read.
struct ReportCalendar {
    std::array<int, 5> quarterEnds{};
    QStringList dayLines; // element d - 1 is school day d
    // The line of school day d; empty outside 1..185.
    QString dayLine(int d) const { return d >= 1 && d <= dayLines.size() ? dayLines[d - 1] : QString(); }
};

// Reads DataPath + base name + year code, naming it in CurrentFileName first: a missing file
// raises 53, a calendar that ends before the line of day `days` raises 62. At most the lines
// of days 1..185 are kept.
ReportCalendar readReportCalendar(const QString& baseName, const QString& yearCode, int days = 185);

// A roster or student data file a report reads: opened without being written, so a missing
// file reads as one without records rather than being created.
class ReportRecordFile {
public:
    // Names the file in CurrentFileName.
    ReportRecordFile(const QString& storedPath, int recordLength);
    int count() const { return m_count; }
    // Record n, blanks when there is none.
    QByteArray read(int n) const;

private:
    RecordFile m_file;
    int m_length;
    int m_count = 0;
};

// The class absence files of one run, each read once: a student's entries of a day in file
// order, none when its file is missing or cannot be read (the reports that count go on without
// a word). Filed by student, so a report over the school reads each entry once.
class ClassAbsenceDays {
public:
    explicit ClassAbsenceDays(const QString& yearCode) : m_yearCode(yearCode) {}
    const QVector<ClassAbsenceEntry>& of(int day, int student);

private:
    QString m_yearCode;
    QHash<int, QHash<int, QVector<ClassAbsenceEntry>>> m_days;
};

// The number an item of a day file begins with: the digits of its first five characters
// (blanks skipped), so the code letter after the number (an E among them) is never taken
// for part of it. 0 when it begins with no digit.
int dayItemNumber(const QString& item);

} // namespace qm
