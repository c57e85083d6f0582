#include "books/data/locker_save.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "books/data/locker_record.h"
#include "students/data/report_card_record.h"
#include <QSet>

namespace qm {

LockerSaveResult writeLockerNumbers(const QString& rosterPath, const QMap<int, int>& holders,
                                    const QMap<int, int>& holdersAtOpen, const LockerSaveHooks& hooks) {
    LockerSaveResult result;
    QSet<int> students;
    for (auto it = holders.constBegin(); it != holders.constEnd(); ++it)
        students.insert(it.key());
    for (auto it = holdersAtOpen.constBegin(); it != holdersAtOpen.constEnd(); ++it)
        students.insert(it.key());
    if (students.isEmpty())
        return result;
    RecordFile roster;
    try {
        // A save creates no roster: without one there is nobody to write to.
        roster.open(openablePath(rosterPath), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    } catch (const QepError& e) {
        if (e.number() == err::FileNotFound)
            return result;
        throw;
    }
    QList<int> order = students.values();
    std::sort(order.begin(), order.end());
    const int count = ReportCardRecord::recordCount(roster);
    for (int s : order) {
        if (s < 1 || s > count)
            continue;
        const bool holds = holders.contains(s);
        const QString number = QString::number(holds ? holders.value(s) : holdersAtOpen.value(s));
        bool changed = false;
        const auto apply = [&](QByteArray& raw) {
            ReportCardRecord r(raw);
            if (holds) {
                if (r.lockerNo() == number.leftJustified(4, u' '))
                    return false;
                r.setLockerNo(number);
            } else {
                // The number of the locker this student gave up, unless it was changed since.
                if (r.lockerNo().trimmed() != number)
                    return false;
                r.setLockerNo(QString());
            }
            raw = r.raw();
            changed = true;
            return true;
        };
        for (;;) {
            try {
                changed = false;
                updateRecordLocked(roster, s, apply);
                break;
            } catch (const QepError& e) {
                if (!hooks.retry || !hooks.retry(e)) {
                    result.stopped = true;
                    return result;
                }
            }
        }
        if (changed) {
            ++result.rosterWritten;
            result.blanked += holds ? 0 : 1;
        }
    }
    return result;
}

LockerSaveResult saveLockers(LockerTable& table, const QString& lockersPath, const QString& shownName,
                             const QString& rosterPath, const QMap<int, int>& holdersAtOpen, const LockerSaveHooks& hooks) {
    if (!table.save(lockersPath, shownName, hooks.replaceChanged))
        return {};
    LockerSaveResult r = writeLockerNumbers(rosterPath, table.holders(), holdersAtOpen, hooks);
    r.written = true;
    return r;
}

} // namespace qm
