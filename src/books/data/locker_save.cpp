#include "books/data/locker_save.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/safe_write.h"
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
                                    const QMap<int, int>& holders, const QMap<int, int>& formerHolders,
                                    const LockerSaveHooks& hooks) {
    LockerSaveResult result;
    QSet<int> students;
    for (auto it = holders.constBegin(); it != holders.constEnd(); ++it)
        students.insert(it.key());
    for (auto it = formerHolders.constBegin(); it != formerHolders.constEnd(); ++it)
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
        const QString number = QString::number(holds ? holders.value(s) : formerHolders.value(s));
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
                                    const QMap<int, int>& formerHolders, const LockerSaveHooks& hooks) {
    RosterHold hold;
    CommitRecord set(QFileInfo(openablePath(rosterPath)).absolutePath());
    LockerSaveResult r = stageLockerNumbers(set, hold, rosterPath, holders, formerHolders, hooks);
    if (r.stopped)
        return {false, false, 0, 0, true};
    set.commit();
    return r;
}

namespace {
// Whether this editor changed locker k (an entry it inserted counts as changed).
bool changedHere(const LockerTable& mine, const LockerTable& atOpen, int k) {
    const int o = mine.origin(k);
    return o == 0 || mine.entry(k) != atOpen.entry(o);
}
} // namespace

LockerTable mergeLockers(const LockerTable& mine, const LockerTable& atOpen, const LockerTable& now, int* conflicts) {
    LockerTable out = now;
    int both = 0;
    QVector<bool> kept(LockerRecord::kMaxLockers + 1, false);
    for (int k = 1; k <= LockerRecord::kMaxLockers; ++k) {
        const int o = mine.origin(k);
        if (o > 0)
            kept[o] = true;
        const bool elsewhere = o > 0 && now.entry(o) != atOpen.entry(o);
        if (changedHere(mine, atOpen, k)) {
            out.setEntry(k, mine.entry(k));
            both += elsewhere ? 1 : 0;
        } else {
            // Untouched here, perhaps moved by an insert or delete: the other machine's entry.
            out.setEntry(k, now.entry(o));
        }
    }
    // A locker deleted here that the other machine changed.
    for (int o = 1; o <= LockerRecord::kMaxLockers; ++o)
        if (!kept[o] && now.entry(o) != atOpen.entry(o))
            ++both;
    if (mine.header() != atOpen.header())
        out.setHeader(mine.header());
    if (conflicts)
        *conflicts = both;
    return out;
}

void settleDoubleHolders(LockerTable& table, const LockerTable& mine, const LockerTable& atOpen,
                         const std::function<bool(int, int, int)>& move) {
    QList<int> students = table.holders().keys();
    for (int s : students) {
        for (QList<int> held = table.lockersOf(s); held.size() > 1; held = table.lockersOf(s)) {
            int to = held.last();
            for (int k : held)
                if (changedHere(mine, atOpen, k))
                    to = k;
            int from = 0;
            for (int k : held)
                if (k != to)
                    from = k;
            if (!move || move(s, from, to)) {
                LockerRecord l = table.locker(from);
                l.setStudentNo(QString());
                table.setLocker(from, l);
                continue;
            }
            // Kept where they were: the new locker gets back its holder as read, unless that was
            // this student too.
            const int o = mine.origin(to);
            const LockerRecord before(o > 0 ? atOpen.entry(o) : QByteArray(LockerRecord::kLength, ' '));
            LockerRecord l = table.locker(to);
            l.setStudentNo(before.student() == s ? QString() : before.studentNo());
            table.setLocker(to, l);
        }
    }
}

LockerSaveResult saveLockers(LockerTable& table, const QString& lockersPath, const QString& shownName,
                             const QString& rosterPath, const LockerSaveHooks& hooks) {
    const FileLock lock(lockersPath, shownName);
    LockerTable now;
    now.loadBytes(RecordTable::readWhole(lockersPath, LockerRecord::kLength), shownName);
    LockerTable atOpen;
    atOpen.loadBytes(table.bytesRead(), shownName);
    LockerSaveResult r;
    LockerTable result = table;
    if (now.bytesRead() != table.bytesRead()) {
        int conflicts = 0;
        result = mergeLockers(table, atOpen, now, &conflicts);
        if (!hooks.saveIntoChanged || !hooks.saveIntoChanged(conflicts))
            return r;
        r.merged = true;
    }
    settleDoubleHolders(result, table, atOpen, hooks.moveStudent);
    // Whoever held a locker before, as the editor read it or as another machine saved it since.
    QMap<int, int> former = atOpen.holders();
    const QMap<int, int> nowHolders = now.holders();
    for (auto it = nowHolders.constBegin(); it != nowHolders.constEnd(); ++it)
        former[it.key()] = it.value();

    const QByteArray bytes = result.fileBytes();
    const QString path = QFileInfo(openablePath(lockersPath)).absoluteFilePath();
    RosterHold hold; // its record locks outlast the set
    CommitRecord set(QFileInfo(path).absolutePath());
    set.writeFile(path, bytes);
    const LockerSaveResult roster = stageLockerNumbers(set, hold, rosterPath, result.holders(), former, hooks);
    if (roster.stopped) {
        r.stopped = true;
        return r;
    }
    set.commit();
    table = result;
    table.markWritten(bytes);
    r.written = true;
    r.rosterWritten = roster.rosterWritten;
    r.blanked = roster.blanked;
    return r;
}

QString lockerMoveQuestion(const QString& name, QChar sex, int from, int to) {
    const QChar s = sex.toUpper();
    const QString whom = s == u'F' ? QStringLiteral("her") : s == u'M' ? QStringLiteral("him") : QStringLiteral("them");
    return QStringLiteral("%1 already has locker %2: move %3 to %4?").arg(name.trimmed()).arg(from).arg(whom).arg(to);
}

} // namespace qm
