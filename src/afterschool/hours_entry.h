#pragma once
// FRMASEA ("ASEA"): the hours of one after-school program day. Daily attendance's screen in a
// second configuration: the same date frame with its warning and calendar deletion, the same
// paged list of 500 positions with column locks, Apply, Insert and Delete on a new day, Sort
// and Save; its second column holds hours (shown whole, stored as one character each), the
// list sorts by the children's names and the day's hours file keeps every row it held.
#include "afterschool/data/hours_day_file.h"
#include "attendance/daily_attendance.h"

namespace qm {

// The hours list's save: a new day sorted by the children's names and ended at its last child;
// every position up to the last written with its key as held, then the kept lines.
DayListKind hoursDayKind(const QVector<HoursKeptLine>& kept = {});

class FRMASEA : public FRMATEA {
    Q_OBJECT
public:
    explicit FRMASEA(QWidget* parent = nullptr);
    // The hours file's lines that are no entries, kept to be written back.
    const QVector<HoursKeptLine>& keptLines() const { return m_kept; }
    int periodsPerHour() const { return m_periods; }

protected:
    void load() override;
    QString calendarName() const override;
    QString calendarPath() const override;
    QString rosterName() const override;
    QString rosterPath() const override;
    QString dayFileName(int day) const override;
    QString dayFolder() const override;
    std::optional<QVector<AttendanceRow>> readDayRows(const QString& path) override;
    void sortRows(QVector<AttendanceRow>& rows) override;
    DaySaveResult saveRows(QVector<AttendanceRow>& rows, const DaySaveHooks& hooks) override;
    QString storeSecond(const QString& cellText) const override;
    QString showSecond(const QString& field) const override;
    QString filterSecond(const QString& typed) const override;
    QString warningText(int previous) const override;
    void dayDeleted() override {}

private:
    int m_periods = 4;
    QVector<HoursKeptLine> m_kept;
};

} // namespace qm
