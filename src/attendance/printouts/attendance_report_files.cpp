/*
 * Gives the attendance reports read-only access to their files. A calendar that falls short raises
 * an error, while a missing student file or class absence file reads as blanks or an empty list,
 * so a report can go on without it.
 */
#include "attendance/printouts/attendance_report_files.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "shell/globals.h"

namespace qm {

ReportCalendar readReportCalendar(const QString& baseName, const QString& yearCode, int days) {
    ProgramState& s = qep();
    s.CurrentFileName = baseName + yearCode;
    const QString path = s.DataPath + s.CurrentFileName;
    const DayDateCalendar cal = DayDateCalendar::read(path);
    // Measured against the caller's days, not 185: with days = 180 a calendar of 182 lines passes,
    // and dayLines then holds 182.
    if (cal.dates.size() < days)
        throw QepError(err::InputPastEnd, s.CurrentFileName);
    ReportCalendar out;
    out.quarterEnds = cal.quarterEnds;
    out.dayLines = cal.dates.mid(0, DayDateCalendar::kSchoolDays);
    return out;
}

ReportRecordFile::ReportRecordFile(const QString& storedPath, int recordLength) : m_length(recordLength) {
    if (!fileExists(storedPath))
        return;
    m_file.open(resolveFileName(storedPath), recordLength, RecordFile::Mode::ReadOnly);
    m_count = m_file.count();
}

QByteArray ReportRecordFile::read(int n) const {
    // Records count from 1. A missing file leaves m_count at 0, so every n ends here and the
    // unopened m_file is not read.
    if (n < 1 || n > m_count)
        return QByteArray(m_length, ' ');
    return m_file.read(n);
}

const QVector<ClassAbsenceEntry>& ClassAbsenceDays::of(int d, int student) {
    static const QVector<ClassAbsenceEntry> none;
    auto it = m_days.find(d);
    if (it == m_days.end()) {
        QHash<int, QVector<ClassAbsenceEntry>> byStudent;
        try {
            if (auto read = ClassAbsenceFile::read(ClassAbsenceFile::fileName(qep().DataPath, m_yearCode, d)))
                for (const ClassAbsenceEntry& e : *read)
                    byStudent[e.student()].append(e);
        } catch (const QepError&) {
            // A file in use or unreadable counts as none for this run.
        }
        // Stored even when empty, so a missing or unreadable file is not tried again for each
        // student.
        it = m_days.insert(d, byStudent);
    }
    const auto found = it->constFind(student);
    return found == it->cend() ? none : *found;
}

int dayItemNumber(const QString& item) {
    int v = 0;
    // "12E" gives 1, then 12, and stops at the E; "1 2" also gives 12. Five characters keep the
    // result at 99999 or less.
    for (QChar c : item.left(5)) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

} // namespace qm
