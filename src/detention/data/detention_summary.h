#pragma once
// The detention summary DETRC.L of the report-card year: per student four counts (detentions
// outstanding, minutes due, detentions served, minutes served) as 16-bit integers, then one
// record with the build date "mm/dd/yy". Built from the detention files on demand; it counts
// as recorded only while it holds exactly one record per student of the open roster plus
// the date record.
#include "base/record_file.h"
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>

namespace qm {

struct DetentionCounts {
    int16_t Outstanding = 0;
    int16_t MinutesDue = 0;
    int16_t Served = 0;
    int16_t MinutesServed = 0;
    bool operator==(const DetentionCounts&) const = default;
};

class DetentionSummaryFile {
public:
    static constexpr int kRecordLength = 8;
    // DataPath & "DETRC.L" & year code.
    static QString fileName(const QString& dataPath, const QString& yearCode);

    // Opens the summary (created empty when missing) for a roster of studentCount records and
    // reads its date when it is recorded for that roster.
    void open(const QString& storedPath, int studentCount);
    void close();
    bool isOpen() const { return m_file.isOpen(); }
    bool isRecorded() const { return m_recorded; }
    // The build date, 8 characters; empty when not recorded.
    QString summaryDate() const { return m_date; }
    // The counts of student n; zeros outside the roster.
    DetentionCounts counts(int n) const;

    // Counts the detention files for a roster of studentCount records and replaces the
    // summary whole with the counts and today's date; returns the date written. A missing
    // detention file counts as one without entries. A count beyond 16 bits raises 6.
    // onFile is told the name of each file before it is opened (the error screen names it).
    static QString build(const QString& storedPath, int studentCount, const QString& newEntriesPath,
                         const QString& oldEntriesPath, const QDate& today,
                         const std::function<void(const QString&)>& onFile = {});

private:
    RecordFile m_file;
    int m_students = 0;
    bool m_recorded = false;
    QString m_date;
};

} // namespace qm
