#pragma once
// What the attendance tests share: a small school year 98 in the test's folder (calendar,
// student data records with distinct bytes everywhere, day files), and readers of the result.
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/encoding.h"
#include "base/record_file.h"
#include "base/serial_dates.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QDir>

namespace qm::test {

inline const QString kYear = QStringLiteral("98");

// A record whose every byte says where it is: the name, then a byte pattern (high bytes
// too, no control byte) outside the day string, and the day string given.
inline QByteArray studentBytes(int n, const QString& name, const QString& days) {
    QByteArray raw(512, ' ');
    for (int i = 30; i < 512; ++i) {
        const int c = 0x21 + (i * 7 + n * 13) % 0xDD; // 0x21..0xFD
        raw[i] = char(c < 0x7F ? c : c + 1);           // DEL passed over
    }
    StudentDataRecord r(raw);
    r.setText(StudentDataRecord::StudentName, name);
    r.setDayString(days);
    return r.raw();
}

// A day string of 185 characters from a start: position k holds a letter that names k.
inline QString patternDays(int seed) {
    QString s;
    for (int k = 1; k <= 185; ++k)
        s += QChar(u'A' + (k * 3 + seed) % 26);
    return s;
}

inline void writeStudents(const QString& path, const QVector<QByteArray>& records) {
    RecordFile f(path, 512);
    for (int n = 1; n <= records.size(); ++n)
        f.write(n, records[n - 1]);
}

inline QByteArray readRecord(const QString& path, int n) {
    RecordFile f(path, 512, RecordFile::Mode::ReadOnly);
    return f.read(n);
}

// 190 weekdays from Tuesday 1 September 1998 with the usual quarters.
inline DayDateCalendar weekdayCalendar(int yearNumber = 98, int month = 9, int day = 1) {
    DayDateCalendar c;
    for (int n = fndn(yearNumber, month, day); c.dates.size() < DayDateCalendar::kDaysInFile; ++n)
        if (fny(n) != u'S')
            c.dates << fnro(n).left(2) + u'-' + fnro(n).mid(3, 2) + u'-' + QString::number(fnry(n) + 1900);
    return c;
}

// Day files with a text naming the day they were written for.
inline void writeDayFiles(const QString& folder, const QString& prefix, const QList<int>& days) {
    QDir().mkpath(folder);
    for (int d : days) {
        QFile f(QDir(folder).filePath(prefix + QString::number(d)));
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray("10") + QByteArray::number(10 + d % 90) + "Awritten for day " + QByteArray::number(d) + "\r\n");
    }
}

// The day each file of a family says it was written for, by its present number.
inline QMap<int, int> dayFilesIn(const QString& folder, const QString& prefix) {
    QMap<int, int> out;
    for (const QString& e : QDir(folder).entryList(QDir::Files)) {
        if (!e.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const int n = e.mid(prefix.size()).toInt(&ok);
        if (!ok)
            continue;
        QFile f(QDir(folder).filePath(e));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray t = f.readAll().trimmed();
        out.insert(n, t.mid(t.lastIndexOf(' ') + 1).toInt());
    }
    return out;
}

} // namespace qm::test
