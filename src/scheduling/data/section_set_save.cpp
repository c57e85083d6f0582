/*
 * Saves the set-up course list and the numbered set of sections that follows from it. A section's
 * number is its position in the section file, where sections stand course by course, so changing
 * one course's count can shift the numbers after it. saveSections runs its checks and then builds
 * a fresh set or updates the old one through m_map, which gives each new section's old number, or
 * 0. The new contents are worked out in memory and handed to one CommitRecord, so the questions
 * are answered before anything is written.
 */
#include "scheduling/data/section_set_save.h"
#include "base/commit_record.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "reports/data/conflict_matrix.h"
#include <QSet>

namespace qm {

namespace {
QString setSaveFile(const QString& dataPath, const QString& base, const QString& year) {
    return resolveFileName(DataFileName(dataPath, base, year));
}

// Two versions of a course hold the same values (zero bytes and blanks alike).
bool sameCourse(const CourseRecord& a, const CourseRecord& b) {
    for (auto f : {CourseRecord::Code, CourseRecord::Subject, CourseRecord::Credits, CourseRecord::Gradeable, CourseRecord::Books})
        if (shownField(a.field(f)) != shownField(b.field(f)))
            return false;
    // The first-section number counts too, so a row whose number differs from the old record is a
    // change even when its texts match.
    return a.sectionCount() == b.sectionCount() && a.firstSection() == b.firstSection();
}

// A negative count is taken as no sections, so it cannot lower the total that countsFit checks.
int newSectionCount(const CourseRecord& c) { return std::max(0, c.sectionCount()); }

QList<QByteArray> recordBytes(const QList<CourseRecord>& courses) {
    QList<QByteArray> out;
    for (const CourseRecord& c : courses)
        out << c.raw();
    return out;
}

QList<QByteArray> recordBytes(const QList<SectionRecord>& sections) {
    QList<QByteArray> out;
    for (const SectionRecord& s : sections)
        out << s.raw();
    return out;
}

const QString kSchedulesQuestion = QStringLiteral(
    "Since you changed the number of sections, your schedule is no longer accurate.  Schedules must be corrected.  "
    "However, if you are going to reset schedule pointers, you can skip this step.  Should I adjust student schedules?");
} // namespace

SectionSetSave::SectionSetSave(QString dataPath, QString yearCode, SetSaveQuestions questions, ScheduleShape shape)
    : m_dataPath(std::move(dataPath)), m_year(std::move(yearCode)), m_ask(std::move(questions)), m_shape(shape) {}

// Searches from the end for a course whose first section and count do not add up to 0, and returns
// that sum: first section 10 with 3 sections gives 13, the number after its last one. Trailing
// rows of zeros are passed over, and a list with nothing else gives 0.
int SectionSetSave::nextSectionIdOf(const QList<CourseRecord>& courses) {
    for (qsizetype i = courses.size() - 1; i >= 0; --i) {
        const int sum = courses[i].firstSection() + courses[i].sectionCount();
        if (sum != 0)
            return sum;
    }
    return 0;
}

QString SectionSetSave::fullSlotsMessage(const QList<int>& slotList, const ScheduleShape& shape) {
    QStringList names;
    for (const int s : slotList) {
        // A slot inside the week's shape is named by day letter and period, such as "A 3"; one
        // beyond it has no day or period and is named by its number.
        if (shape.slotCount() >= s && shape.periods() > 0) {
            const Slot at = shape.slotAt(s);
            names << QString(ScheduleShape::dayLetter(at.day)) + u' ' + QString::number(at.period);
        } else {
            names << QStringLiteral("slot %1").arg(s);
        }
    }
    return QStringLiteral("These slots already list %1 sections, so a section meeting there is not listed in them: %2.")
        .arg(SlotRecord::kMaxEntries)
        .arg(names.join(QStringLiteral(", ")));
}

SectionSetSave::Outcome SectionSetSave::saveCourseList(const CourseListTable& table) {
    const QString path = setSaveFile(m_dataPath, QStringLiteral("QEPCL.L"), m_year);
    const QList<QByteArray> old = readAllRecords(path, CourseRecord::kLength);
    const int j = table.lastForSave();
    // The file is never made shorter. Within the table's range the table's rows are written even
    // past j, unlike in mergedList, which returns to the file's records after j.
    const int n = std::max<int>(j, int(old.size()));
    QList<QByteArray> records;
    for (int r = 1; r <= n; ++r)
        records << (r <= CourseListTable::kShown ? table.entry(r).raw() : old[r - 1]);
    writeRecordsAtomically(path, records, CourseRecord::kLength);
    return Outcome::Saved;
}

// Courses past j come from the file, so that they still take part in the section numbering and the
// limits.
QList<CourseRecord> SectionSetSave::mergedList(const CourseListTable& table, int j, const QList<QByteArray>& old) const {
    QList<CourseRecord> out;
    const int n = std::max<int>(j, int(old.size()));
    for (int r = 1; r <= n; ++r)
        out << (r <= j ? table.entry(r) : CourseRecord(old[r - 1]));
    return out;
}

SectionSetSave::Outcome SectionSetSave::saveSections(const CourseListTable& table, QChar setMode) {
    // Both lists belong to a single save; rebuiltSlots only adds to m_fullSlots, so leftovers of
    // an earlier save would show up in the message.
    m_map.clear();
    m_fullSlots.clear();
    const QList<QByteArray> old = readAllRecords(setSaveFile(m_dataPath, QStringLiteral("QEPCL.L"), m_year), CourseRecord::kLength);
    const int j = table.lastForSave();
    const QList<CourseRecord> courses = mergedList(table, j, old);
    bool changed = false;
    // The size test comes first because a row past the old list has no record to compare with;
    // such a row is a change in itself.
    for (int r = 1; r <= j && !changed; ++r)
        changed = r > old.size() || !sameCourse(CourseRecord(old[r - 1]), table.entry(r));

    // Mode D goes on even with an unchanged list, since it replaces the sections by new ones.
    if (setMode != u'D' && !changed) {
        m_ask.message(QStringLiteral("No changes made."));
        return Outcome::NoChanges;
    }
    // Both build and update write the matrix back with new type letters, so it has to exist before
    // either runs.
    if (!fileExists(DataFileName(m_dataPath, QStringLiteral("MATRIX.L"), m_year))) {
        m_ask.untitledMessage(ConflictRow::printItFirstText());
        return Outcome::NoMatrix;
    }
    // Checked before any file is written, and before update asks which sections to keep.
    if (!countsFit(courses))
        return Outcome::TooMany;
    return setMode == u'D' ? build(courses) : update(courses);
}

bool SectionSetSave::countsFit(const QList<CourseRecord>& courses) {
    int total = 0;
    bool courseTooBig = false;
    for (const CourseRecord& c : courses) {
        total += newSectionCount(c);
        courseTooBig = courseTooBig || newSectionCount(c) > SectionRecord::kMaxPerCourse;
    }
    if (total <= SectionRecord::kMaxSections && !courseTooBig)
        return true;
    m_ask.message(QStringLiteral("Nothing was saved: a course can have at most %1 sections and the whole set at most %2 "
                                 "(these counts make %3).")
                      .arg(SectionRecord::kMaxPerCourse)
                      .arg(SectionRecord::kMaxSections)
                      .arg(total));
    return false;
}

// Takes the stored rows and sets only the type letter, from each course's new section count. Rows
// past the last course are written back as read.
QList<QByteArray> SectionSetSave::matrixWithTypes(const QList<CourseRecord>& courses) const {
    QList<ConflictRow> rows = readConflictMatrix(setSaveFile(m_dataPath, QStringLiteral("MATRIX.L"), m_year));
    while (rows.size() < courses.size())
        rows << ConflictRow(); // a row past the end reads as zero bytes
    for (qsizetype c = 0; c < courses.size(); ++c)
        rows[c].setSectionType(ConflictRow::sectionTypeFor(courses[c].sectionCount()));
    QList<QByteArray> out;
    for (const ConflictRow& r : rows)
        out << r.raw();
    return out;
}

// Starts from empty slots and enters the sections in number order, so when a slot fills up it is
// the higher-numbered sections that are left out. A full slot is noted once, however many sections
// it refuses.
QList<QByteArray> SectionSetSave::rebuiltSlots(const QList<SectionRecord>& sections) {
    QVector<SlotRecord> slotList(SlotRecord::kSlots, SlotRecord::empty());
    for (const SectionRecord& s : sections) {
        for (const int k : s.meetingGrid().meetingSlots(SlotRecord::kSlots)) {
            if (!slotList[k - 1].addEntry(s.slotEntry()) && !m_fullSlots.contains(k))
                m_fullSlots << k;
        }
    }
    std::sort(m_fullSlots.begin(), m_fullSlots.end());
    QList<QByteArray> out;
    for (const SlotRecord& r : slotList)
        out << r.raw();
    return out;
}

SectionSetSave::Outcome SectionSetSave::build(const QList<CourseRecord>& input) {
    QList<CourseRecord> courses = input;
    QList<SectionRecord> sections;
    for (int c = 1; c <= courses.size(); ++c) {
        CourseRecord& course = courses[c - 1];
        // Counts of 2, 0 and 3 give first sections 1, 3 and 3. A course without sections shares
        // its number with the next course, which update later reads as an empty range.
        course.setFirstSection(int(sections.size()) + 1);
        for (int k = 1; k <= newSectionCount(course); ++k)
            sections << SectionRecord::newSection(course.code(), c, k);
    }
    // A fresh set starts with every slot empty. The student schedules are not part of this save.
    QList<QByteArray> slotList;
    for (int s = 1; s <= SlotRecord::kSlots; ++s)
        slotList << SlotRecord::empty().raw();
    const QList<QByteArray> matrix = matrixWithTypes(courses);

    CommitRecord set(m_dataPath);
    set.writeRecords(setSaveFile(m_dataPath, QStringLiteral("QEPCL.L"), m_year), recordBytes(courses), CourseRecord::kLength);
    set.writeRecords(setSaveFile(m_dataPath, QStringLiteral("MATRIX.L"), m_year), matrix, ConflictRow::kLength);
    set.writeRecords(setSaveFile(m_dataPath, QStringLiteral("MASTERP.L"), m_year), slotList, SlotRecord::kLength);
    set.writeRecords(setSaveFile(m_dataPath, QStringLiteral("MASTERC.L"), m_year), recordBytes(sections), SectionRecord::kLength);
    set.commit();
    return Outcome::Saved;
}

SectionSetSave::Outcome SectionSetSave::update(QList<CourseRecord> courses) {
    const QString sectionPath = setSaveFile(m_dataPath, QStringLiteral("MASTERC.L"), m_year);
    const QList<QByteArray> oldSections = readAllRecords(sectionPath, SectionRecord::kLength);
    const int oldEnd = int(oldSections.size()) + 1;
    const int n = int(courses.size());

    // The old sections of each course: from its stored first section to the next course's.
    // A course whose first section reads 0 (inserted since the build) or breaks the order owns
    // none; the courses after it keep theirs.
    QVector<int> start(n + 1, 0), oldCount(n + 1, 0);
    // With 8 old sections and stored first sections 1, 3, 0 and 6, the starts are 1, 3, 0 and 6
    // and the old counts come out as 2, 3, 0 and 3. The first course starts at 1 whatever it has
    // stored.
    int last = 1;
    for (int c = 1; c <= n; ++c) {
        const int f = c == 1 ? 1 : courses[c - 1].firstSection();
        if (f >= 1 && f >= last && f <= oldEnd) {
            start[c] = f;
            last = f;
        }
    }
    for (int c = 1; c <= n; ++c) {
        if (start[c] == 0)
            continue;
        int next = oldEnd;
        for (int d = c + 1; d <= n; ++d)
            if (start[d] != 0) {
                next = start[d];
                break;
            }
        // The old count is taken from the starts because a row from the table already holds the
        // newly wanted number in sectionCount.
        oldCount[c] = next - start[c];
    }
    // Cutting sections off the end of the old file shifts none of the kept ones, so the last
    // course that has old sections keeps its first nn without a question.
    int lastWithOld = 0;
    for (int c = 1; c <= n; ++c)
        if (oldCount[c] > 0)
            lastWithOld = c;

    // Entries are added in the new section order, so entry i stands for new section i + 1. A
    // course that starts at 4 with 2 old sections and now wants 3 adds 4, 5 and 0.
    m_map.clear();
    for (int c = 1; c <= n; ++c) {
        const int o = oldCount[c], nn = newSectionCount(courses[c - 1]);
        if (nn >= o) {
            for (int i = 0; i < o; ++i)
                m_map << start[c] + i;
            for (int i = o; i < nn; ++i)
                m_map << 0;
        } else if (nn == 0) {
            // With no section wanted there is nothing to choose, and all old ones of the course
            // are left out of the map.
            continue;
        } else if (c == lastWithOld) {
            for (int i = 0; i < nn; ++i)
                m_map << start[c] + i;
        } else {
            m_ask.message(QStringLiteral("Course ") + courses[c - 1].code() + QStringLiteral(", had") + numberText(o)
                          + QStringLiteral(" section(s).  You now want ") + numberText(nn)
                          + QStringLiteral(" section(s).  Indicate which ") + numberText(nn)
                          + QStringLiteral(" section(s) I should keep."));
            QList<int> kept;
            for (int i = 1; i <= nn; ++i) {
                for (;;) {
                    const QString answer = m_ask.keepSection(numberText(i));
                    if (answer.isEmpty()) {
                        // An empty answer cancels the whole save, not just this course; nothing
                        // has been written yet.
                        m_map.clear();
                        return Outcome::Cancelled;
                    }
                    const int a = leadingNumber(answer.trimmed());
                    // Text without a leading number reads 0 and is asked again, as is a number
                    // that is already kept; a repeat would put one old section into the map twice.
                    if (a >= 1 && a <= o && !kept.contains(a)) {
                        kept << a;
                        break;
                    }
                    m_ask.message(QStringLiteral("Please give a section number from 1 to %1 that is not kept yet.").arg(o));
                }
            }
            // The order of the answers becomes the new order. For a course that starts at 4,
            // answers 3 and 1 add 6 and 4, so its old section 3 becomes section 1.
            for (const int a : kept)
                m_map << start[c] - 1 + a;
        }
    }

    QSet<int> keptOld;
    bool hasNew = false;
    for (const int id : m_map) {
        if (id > 0)
            keptOld.insert(id);
        else
            hasNew = true;
    }
    // If there is no new section and no old one is missing, the map lists the old numbers
    // unchanged, the student schedules still fit and the question is not asked.
    const bool setChanged = hasNew || keptOld.size() < oldSections.size();
    const bool adjust = setChanged && m_ask.yesNo(kSchedulesQuestion);

    // The new course list, sections and slots, all in memory.
    QList<SectionRecord> sections;
    int d = 0;
    for (int c = 1; c <= n; ++c) {
        CourseRecord& course = courses[c - 1];
        course.setFirstSection(int(sections.size()) + 1);
        // d runs on across the courses, in step with the order in which m_map was filled;
        // restarting it for each course would give sections to the wrong course.
        for (int i = 1; i <= newSectionCount(course); ++i, ++d) {
            const int from = d < m_map.size() ? m_map[d] : 0;
            SectionRecord s;
            if (from > 0 && from <= oldSections.size()) {
                s = SectionRecord(oldSections[from - 1]);
                for (auto f : {SectionRecord::PreferredSize, SectionRecord::MaximumSize, SectionRecord::Scheduled, SectionRecord::Roster,
                               SectionRecord::RosterOverflow, SectionRecord::Flag, SectionRecord::Room, SectionRecord::Teacher})
                    if (belowBlanks(s.field(f)))
                        s.setField(f, QString());
                // The kept section gets its course's present code and position and its new number
                // within the course.
                s.setCourse(course.code(), c, i);
            } else {
                s = SectionRecord::newSection(course.code(), c, i);
            }
            sections << s;
        }
    }
    // This turns the map round, from old number to new: a map of 6, 4, 0 gives 6 to 1 and 4 to 2.
    // New sections have no old number and are left out.
    QHash<int, int> newIdOf;
    for (int i = 0; i < m_map.size(); ++i)
        if (m_map[i] > 0)
            newIdOf.insert(m_map[i], i + 1);

    QList<QByteArray> schedules;
    const QString schedulePath = setSaveFile(m_dataPath, QStringLiteral("SCHEDULE.L"), m_year);
    if (adjust) {
        schedules = readAllRecords(schedulePath, StudentSchedule::kLength);
        for (QByteArray& raw : schedules) {
            StudentSchedule s(raw);
            for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
                // A placement moves to its section's new number and keeps its mark; if the section
                // was dropped, the request is freed. Placements without a section number stay as
                // they are.
                const Assignment a = s.assignmentOf(k);
                if (a.sectionId() <= 0)
                    continue;
                if (newIdOf.contains(a.sectionId()))
                    s.placeRequest(k, newIdOf.value(a.sectionId()), a.mark());
                else
                    s.freeRequest(k);
            }
            raw = s.raw();
        }
    }
    const QList<QByteArray> slotList = rebuiltSlots(sections);
    const QList<QByteArray> matrix = matrixWithTypes(courses);

    // The five files change together or not at all; the messages follow the save.
    CommitRecord set(m_dataPath);
    set.writeRecords(setSaveFile(m_dataPath, QStringLiteral("QEPCL.L"), m_year), recordBytes(courses), CourseRecord::kLength);
    set.writeRecords(setSaveFile(m_dataPath, QStringLiteral("MATRIX.L"), m_year), matrix, ConflictRow::kLength);
    // Without the adjustment the schedule file is not in the set and keeps the old section
    // numbers.
    if (adjust)
        set.writeRecords(schedulePath, schedules, StudentSchedule::kLength);
    set.writeRecords(setSaveFile(m_dataPath, QStringLiteral("MASTERP.L"), m_year), slotList, SlotRecord::kLength);
    set.writeRecords(sectionPath, recordBytes(sections), SectionRecord::kLength);
    set.commit();
    if (adjust)
        m_ask.message(QStringLiteral("Student schedules adjusted"));
    m_ask.message(QStringLiteral("place holder 1 adjusted"));
    // rebuiltSlots filled this list before the commit; a section it left out of a full slot is
    // still saved with its meeting grid.
    if (!m_fullSlots.isEmpty())
        m_ask.message(fullSlotsMessage(m_fullSlots, m_shape));
    m_ask.message(QStringLiteral("transfer completed"));
    return Outcome::Saved;
}

} // namespace qm
