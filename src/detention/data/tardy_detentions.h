#pragma once
// Detention for tardiness: every student coded T in an attendance day file gets an entry.
#include <QString>
#include <QVector>
#include <optional>

namespace qm {

struct TardyDetention {
    int student = 0;
    QString text; // the attendance explanation
};
// The tardy students of a day file in file order; nothing when the day has no file (no
// attendance was taken). An empty file is a day taken with no tardies.
std::optional<QVector<TardyDetention>> tardyStudents(const QString& dayFilePath);
// The entries' date: "MM/DD/YY" of the attendance day ("MM-DD-YYYY" as the calendar holds it).
QString tardyEntryDate(const QString& calendarDate);

} // namespace qm
