/*
 * Runs a placement pass over a range of students and holds the combination search behind the final
 * pass. runPlacementPass opens the files, loads the course table, then locks, reads, works on and
 * writes one student at a time. For the final pass FinalPassStudent gathers the candidate sections
 * of each open request, turns their meetings into bit masks, lets CombinationSearch choose one per
 * request and hands the choice to PlaceRequest. PassFiles carries the open files, the table and
 * the running counts from student to student.
 */
#include "scheduling/data/placement_passes.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/serial_dates.h"
#include <unordered_set>

namespace qm {

QString combinationCountText(CombinationCount n) {
    // The loop below yields no digits for zero, so zero is answered here.
    if (n == 0)
        return QStringLiteral("0");
    QString out;
    while (n > 0) {
        out.prepend(QChar(u'0' + int(n % 10)));
        n /= 10;
    }
    return out;
}

QStringList passHeading(PassKind kind, const QDateTime& now) {
    const QString stamp = dateText(now.date()) + QStringLiteral("  ") + now.time().toString(QStringLiteral("hh:mm:ss"));
    switch (kind) {
    case PassKind::Singleton:
        return {QStringLiteral("SINGLETON PASS  ") + stamp, QString()};
    case PassKind::MultiSection:
        return {QString(), QStringLiteral("MULTI-SECTIONS PASS 1  ") + stamp, QString()};
    case PassKind::Final:
        return {QString(), QStringLiteral("FINAL PASS  ") + stamp, QString()};
    }
    return {};
}

SearchRow::Mask meetingMask(const QString& meetingGrid, int slotCount) {
    SearchRow::Mask m;
    // Slots 0 to 63 go into lo and 64 to 119 into hi, so slot 70 is bit 6 of hi. The cap of 120
    // also keeps each shift below the 64 bits of a half.
    const int n = std::min({slotCount, int(meetingGrid.size()), 120});
    for (int p = 0; p < n; ++p) {
        if (meetingGrid[p] != u'1')
            continue;
        if (p < 64)
            m.lo |= quint64(1) << p;
        else
            m.hi |= quint64(1) << (p - 64);
    }
    return m;
}

namespace {

// The search: rows are fixed from the last to the first, candidates in ascending order, which
// is the odometer's order; a branch ends at its first clash, when a row still to fix has no
// candidate left, or when the same rows with the same slots taken already came up empty.
class CombinationSearch {
public:
    explicit CombinationSearch(const QVector<SearchRow>& rows) : m_rows(rows), m_choice(rows.size(), 0) {
        m_below.resize(rows.size());
        SearchRow::Mask acc;
        for (int r = 0; r < rows.size(); ++r) {
            for (const SearchRow::Mask& m : rows[r].masks)
                acc = acc | m;
            // Every slot that some candidate of rows 0 to r meets in; descend uses it to drop
            // slots that cannot matter to the rows still open.
            m_below[r] = acc;
        }
    }

    SearchResult run() {
        SearchResult res;
        if (m_rows.isEmpty()) {
            // The empty combination is free of clashes and places nothing.
            res.found = true;
            res.literalCount = 1;
            return res;
        }
        const bool stopped = descend(int(m_rows.size()) - 1, {}, 0);
        res.found = m_hasBest;
        res.choice = m_best;
        res.visited = m_visited;
        // After a stop m_choice still holds the combination that stopped the walk, which is not
        // the one returned in choice. With rows of 3 and 4 candidates and a stop at choices 2 and
        // 1, the position is 2 + 3 * 1 = 5, so 6 combinations count as tested.
        res.literalCount = stopped ? position(m_choice) + 1 : product();
        return res;
    }

private:
    struct KeyHash {
        std::size_t operator()(const std::pair<quint64, quint64>& k) const {
            // Equality compares the whole pair, so a hash collision costs time but cannot change a
            // result.
            return std::hash<quint64>()(k.first * 0x9E3779B97F4A7C15ULL ^ k.second);
        }
    };

    // Fixes row r; true when the walk stops.
    bool descend(int r, SearchRow::Mask used, int load) {
        // Taken slots that no candidate of rows 0 to r uses are masked out, so states differing
        // only in those share one entry.
        const SearchRow::Mask key{used.lo & m_below[r].lo, used.hi & m_below[r].hi};
        // This reference outlives the deeper calls. It stays valid because the first call is for
        // the highest row and sizes m_failed for all rows, so no later call resizes it.
        auto& failed = failedAt(r);
        if (failed.count({key.lo, key.hi}))
            return false;
        const quint64 completeBefore = m_complete;
        const SearchRow& row = m_rows[r];
        for (int c = 0; c < row.masks.size(); ++c) {
            ++m_visited;
            if (row.masks[c].meets(used))
                continue;
            m_choice[r] = c;
            const SearchRow::Mask now = used | row.masks[c];
            const int l = load + row.loads[c];
            if (r == 0) {
                ++m_complete;
                // The first whole combination becomes the best, and only a strictly lower load
                // replaces it. With loads 40, 35, 38 in walk order, 35 is kept and 38 stops the
                // walk; a second 35 would stop it as well.
                if (!m_hasBest || l < m_bestLoad) {
                    m_hasBest = true;
                    m_best = m_choice;
                    m_bestLoad = l;
                    continue;
                }
                return true;
            }
            // Each open row is tested alone against the taken slots. A pass here does not promise
            // a whole combination, but a failure rules one out.
            if (!restCanFit(r - 1, now))
                continue;
            if (descend(r - 1, now, l))
                return true;
        }
        // Only a branch without a single whole combination is remembered, because that does not
        // depend on the load. A branch that had one must be walked again, since another load so
        // far can change where the walk stops.
        if (m_complete == completeBefore)
            failed.insert({key.lo, key.hi});
        return false;
    }

    bool restCanFit(int upTo, const SearchRow::Mask& used) const {
        for (int r = upTo; r >= 0; --r) {
            bool any = false;
            for (const SearchRow::Mask& m : m_rows[r].masks)
                if (!m.meets(used)) {
                    any = true;
                    break;
                }
            if (!any)
                return false;
        }
        return true;
    }

    std::unordered_set<std::pair<quint64, quint64>, KeyHash>& failedAt(int r) {
        if (m_failed.size() <= std::size_t(r))
            m_failed.resize(std::size_t(r) + 1);
        return m_failed[std::size_t(r)];
    }

    // The odometer's step count to a combination: row 1 the lowest digit.
    CombinationCount position(const QVector<int>& choice) const {
        CombinationCount pos = 0, weight = 1;
        for (int r = 0; r < m_rows.size(); ++r) {
            pos += weight * CombinationCount(choice[r]);
            weight *= CombinationCount(m_rows[r].masks.size());
        }
        return pos;
    }
    CombinationCount product() const {
        CombinationCount p = 1;
        for (const SearchRow& row : m_rows)
            p *= CombinationCount(row.masks.size());
        return p;
    }

    // Held by reference, so the rows must outlive the search.
    const QVector<SearchRow>& m_rows;
    QVector<SearchRow::Mask> m_below;
    QVector<int> m_choice;
    QVector<int> m_best;
    bool m_hasBest = false;
    int m_bestLoad = 0;
    quint64 m_visited = 0;
    quint64 m_complete = 0;
    std::vector<std::unordered_set<std::pair<quint64, quint64>, KeyHash>> m_failed;
};

SectionRecord sectionAt(const RecordFile& sections, int id) {
    if (id < 1 || id > sections.count())
        return SectionRecord();
    return SectionRecord(sections.read(id));
}

QString logTail(const QString& code, const QString& courseNumber, const QString& sectionNumber) {
    return code + QStringLiteral(" c") + courseNumber + QStringLiteral(" s's") + sectionNumber;
}

void printTo(const PassFiles& f, const QString& line) {
    if (f.hooks.printLine)
        f.hooks.printLine(line);
}

// One open request with at least one fitting section; ids and sections run in parallel, and a
// candidate index from the search applies to both. The records were read without a lock, so they
// serve for the choice and the log, while PlaceRequest reads the section again.
struct GatheredRow {
    int q = 0;
    QVector<int> ids;
    QVector<SectionRecord> sections;
};

} // namespace

SearchResult searchCombinations(const QVector<SearchRow>& rows) { return CombinationSearch(rows).run(); }

// Works in three steps: gather candidates, search, then place or refuse. The grid stays unchanged
// while gathering, so candidates are tested only against what the student already has, and clashes
// between the open requests are left to the search.
void FinalPassStudent(PassFiles& f, int st, StudentSchedule& student, QString& grid) {
    QList<GatheredRow> rows;
    for (int q = 1; q <= StudentSchedule::kRequests; ++q) {
        const int course = student.requestedCourse(q);
        if (course == 0 || student.assignedSection(q) != 0)
            continue;
        const CourseSectionTable::Entry e = f.table.entry(course);
        GatheredRow row;
        row.q = q;
        SectionRecord lastRead;
        bool readAny = false;
        // A course's sections are numbered in a row: first 12 and count 3 give 12, 13 and 14. This
        // ascending order is the candidate order the walk depends on.
        for (int id = e.first; id <= e.first + e.count - 1; ++id) {
            lastRead = sectionAt(f.sections, id);
            readAny = true;
            if (SectionFits(lastRead, grid)) {
                row.ids << id;
                row.sections << lastRead;
            }
        }
        if (!row.ids.isEmpty()) {
            rows << row;
            continue;
        }
        // A request without any candidate is refused now and left out of the search, where an
        // empty row would make every combination impossible.
        student.setAssignment(q, Assignment::notScheduled());
        // A course without sections is named from the course list.
        const QString tail = readAny ? logTail(lastRead.courseCode(), lastRead.field(SectionRecord::CourseNumber),
                                               lastRead.sectionNumberText())
                                     : logTail(e.code.leftJustified(4, u' ', true), blankLedNumber(course, 3), QStringLiteral("  "));
        printTo(f, QStringLiteral("UNSCHEDULEABLE") + numberText(st) + u' ' + student.name() + u' ' + tail);
    }

    QVector<SearchRow> search;
    for (const GatheredRow& row : rows) {
        SearchRow s;
        for (const SectionRecord& sec : row.sections) {
            s.masks << meetingMask(sec.field(SectionRecord::MeetingGridField), f.slotCount);
            s.loads << sec.scheduled();
        }
        search << s;
    }
    const SearchResult found = searchCombinations(search);
    f.literalCount += found.literalCount;
    f.visited += found.visited;

    if (found.found) {
        for (int r = 0; r < rows.size(); ++r) {
            // The section may have filled up since it was gathered. PlaceRequest then marks this
            // request as not scheduled, the rows already placed stay placed, and the later rows
            // keep the Assignment they had.
            if (!PlaceRequest(f.sections, st, rows[r].q, rows[r].ids[found.choice[r]], QChar(placement_mark::MultiChoices),
                              student, grid))
                break;
        }
        return;
    }
    // No clash-free combination: the walk's last one takes every row's last candidate; the row
    // given up is the second one meeting in the lowest slot where two of them meet.
    int conflictRow = int(rows.size()) - 1;
    // Example: if the last candidates of rows 0, 1 and 2 meet in slots 3 and 7, 7, and 3, slot 3
    // is the lowest shared one and row 2 is given up. Such a slot exists whenever the search
    // fails, because the combination of last candidates then clashes too.
    bool seen = false;
    for (int s = 0; s < std::min(f.slotCount, 120) && !seen; ++s) {
        int meeting = 0;
        for (int r = 0; r < rows.size(); ++r) {
            const SearchRow::Mask& m = search[r].masks.last();
            if (s < 64 ? (m.lo >> s) & 1 : (m.hi >> (s - 64)) & 1) {
                if (++meeting == 2) {
                    conflictRow = r;
                    seen = true;
                    break;
                }
            }
        }
    }
    // There is at least one row here, since a search without rows reports found and has returned
    // above. Only this one request is marked; nothing is placed for the others.
    student.setAssignment(rows[conflictRow].q, Assignment::notScheduled());
    const SectionRecord& last = rows.last().sections.last();
    printTo(f, QStringLiteral("UNSCHDULEABLE") + numberText(st) + u' ' + student.name() + u' '
                   + logTail(last.courseCode(), last.field(SectionRecord::CourseNumber), last.sectionNumberText()));
}

PassResult runPlacementPass(PassKind kind, const PassSetup& setup, const PassHooks& hooks, const StudentWork& work) {
    PassFiles f;
    f.slotCount = setup.slotCount;
    f.hooks = hooks;
    const auto fileOf = [&](const char* base) {
        return resolveFileName(DataFileName(setup.dataPath, QString::fromLatin1(base), setup.year));
    };
    const auto gauge = [&](double p) {
        if (hooks.gauge)
            hooks.gauge(p);
    };
    f.sections.open(fileOf("MASTERC.L"), SectionRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    f.slotIndex.open(fileOf("MASTERP.L"), SlotRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    {
        RecordFile courses(fileOf("QEPCL.L"), CourseRecord::kLength, RecordFile::Mode::ReadWriteExisting);
        // Reading the courses fills the gauge to 30 percent, and the students take the remaining
        // 70.
        f.table = CourseSectionTable::read(courses, [&](int c, int n) { gauge(30.0 * c / n); });
    }
    f.schedules.open(fileOf("SCHEDULE.L"), StudentSchedule::kLength, RecordFile::Mode::ReadWriteExisting);

    for (const QString& line : passHeading(kind, setup.now))
        printTo(f, line);

    PassResult result;
    // The range ends at the file's last record: a pass never lengthens SCHEDULE.L.
    const int last = std::min(setup.last, f.schedules.count());
    // Records count from 1. With an empty file last is 0 and the loop does not run, so the
    // division by last below never sees zero.
    for (int st = std::max(setup.first, 1); st <= last; ++st) {
        if (hooks.cancelled && hooks.cancelled()) {
            result.cancelled = true;
            break;
        }
        gauge(30.0 + 70.0 * st / last);
        if (kind != PassKind::Singleton)
            gauge(30.0 + 70.0 * st / last);
        // Held until the end of this turn, also when the student is skipped. PlaceRequest takes
        // the section's lock inside it, so the order is student first, then section; code that
        // needs both should keep to it.
        WaitingRecordLock lock(f.schedules, st);
        StudentSchedule student(f.schedules.read(st));
        // A student of another grade is neither written nor counted, and lastStudent stays as it
        // was.
        if (!gradeSelected(setup.gradeFilter, student.grade()))
            continue;
        if (kind == PassKind::Final) {
            // Cut to the slots of the week, so that the fit test and the placement do not look
            // past it.
            QString grid = student.scheduleGrid().left(std::max(0, setup.slotCount));
            if (work)
                work(f, st, student, grid);
            else
                FinalPassStudent(f, st, student, grid);
            // Brings the grid back to the record's full width; the positions past the week become
            // blanks.
            student.setScheduleGrid(grid.leftJustified(ScheduleGrid::kWidth, u' ', true));
        }
        f.schedules.write(st, student.raw());
        ++result.studentsDone;
        result.lastStudent = st;
    }
    // Copied after a cancel too, so the counts then cover the students done so far.
    result.literalCount = f.literalCount;
    result.visited = f.visited;
    return result;
}

} // namespace qm
