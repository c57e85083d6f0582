#include "books/data/locker_save.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "books/data/locker_record.h"
#include "students/data/report_card_record.h"
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <vector>

namespace qm {

namespace {
// The roster and the record locks a save holds from its decisions to the end of its set.
struct RosterHold {
    RecordFile roster;
    std::vector<std::unique_ptr<PatientRecordLock>> locks;
    bool open = false;
};

// Stages each holder's locker number and each former holder's blank in the set, every record
// read under its lock (held until the set is done), only the locker field written. A record
// that cannot be locked or read, given up on, stops the whole save.
LockerSaveResult stageLockerNumbers(CommitRecord& set, RosterHold& hold, const QString& rosterPath,
                                    const QMap<int, int>& holders, const QMap<int, int>& holdersAtOpen,
                                    const LockerSaveHooks& hooks) {
    LockerSaveResult result;
    QSet<int> students;
    for (auto it = holders.constBegin(); it != holders.constEnd(); ++it)
        students.insert(it.key());
    for (auto it = holdersAtOpen.constBegin(); it != holdersAtOpen.constEnd(); ++it)
        students.insert(it.key());
    if (students.isEmpty())
        return result;
    try {
        // A save creates no roster: without one there is nobody to write to.
        hold.roster.open(openablePath(rosterPath), ReportCardRecord::kLength, RecordFile::Mode::ReadWriteExisting);
        hold.open = true;
    } catch (const QepError& e) {
        if (e.number() == err::FileNotFound)
            return result;
        throw;
    }
    QList<int> order = students.values();
    std::sort(order.begin(), order.end());
    const int count = ReportCardRecord::recordCount(hold.roster);
    const FieldDef& field = ReportCardRecord::layout().field(ReportCardRecord::kLockerNoField);
    for (int s : order) {
        if (s < 1 || s > count)
            continue;
        QByteArray raw;
        for (;;) {
            try {
                if (!hold.roster.isLocked(s))
                    hold.locks.push_back(std::make_unique<PatientRecordLock>(hold.roster, s));
                raw = hold.roster.read(s);
                break;
            } catch (const QepError& e) {
                if (!hooks.retry || !hooks.retry(e)) {
                    result.stopped = true;
                    return result;
                }
            }
        }
        ReportCardRecord r(raw);
        const bool holds = holders.contains(s);
        const QString number = QString::number(holds ? holders.value(s) : holdersAtOpen.value(s));
        if (holds) {
            if (r.lockerNo() == number.leftJustified(4, u' '))
                continue;
            r.setLockerNo(number);
        } else {
            // The number of the locker this student gave up, unless it was changed since.
            if (r.lockerNo().trimmed() != number)
                continue;
            r.setLockerNo(QString());
        }
        set.writeBytes(hold.roster, s, field.offset, r.raw().mid(field.offset, field.width));
        ++result.rosterWritten;
        result.blanked += holds ? 0 : 1;
    }
    return result;
}
} // namespace

LockerSaveResult writeLockerNumbers(const QString& rosterPath, const QMap<int, int>& holders,
                                    const QMap<int, int>& holdersAtOpen, const LockerSaveHooks& hooks) {
    RosterHold hold;
    CommitRecord set(QFileInfo(openablePath(rosterPath)).absolutePath());
    LockerSaveResult r = stageLockerNumbers(set, hold, rosterPath, holders, holdersAtOpen, hooks);
    if (r.stopped)
        return {false, 0, 0, true};
    set.commit();
    return r;
}

LockerSaveResult saveLockers(LockerTable& table, const QString& lockersPath, const QString& shownName,
                             const QString& rosterPath, const QMap<int, int>& holdersAtOpen, const LockerSaveHooks& hooks) {
    RosterHold hold;
    LockerSaveResult r;
    const bool saved = table.save(lockersPath, shownName, hooks.replaceChanged, [&](CommitRecord& set) {
        r = stageLockerNumbers(set, hold, rosterPath, table.holders(), holdersAtOpen, hooks);
        return !r.stopped;
    });
    if (!saved)
        return {false, 0, 0, r.stopped};
    r.written = true;
    return r;
}

} // namespace qm
