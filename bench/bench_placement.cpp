// Placing a full school (999 students on a week of 5 days of 8 periods): twenty core courses of
// eleven to sixteen sections, thirty electives of one to five, every section meeting in three or
// four irregular slots; each student asks for five core courses and three electives. Measured:
// the final pass over the reset school, with the steps the odometer walk would take (computed,
// not walked) beside the combinations the search looks at; and the whole auto load (the reset
// of all but manual placements and the three passes).
#include "bench_support.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "scheduling/data/placement_passes.h"
#include "scheduling/data/schedule_resets.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 60);
// Five days of eight periods. Meetings are drawn from slots 1 to 40, and the reset and the passes
// are given the same count.
constexpr int kSlots = 40;
const QString kBenchYear = QStringLiteral("98");

void writeBenchFile(const QString& path, const QList<QByteArray>& records, int length) {
    QFile::remove(path);
    writeRecordsAtomically(path, records, length);
}

// Builds the four files' records in memory and writes them at the end. Courses, sections and
// students refer to each other by record number, which is the place in its list counted from 1, so
// the order of appending fixes the numbers.
void writeFullSchool(const QString& folder) {
    QRandomGenerator rng(1998);
    QList<QByteArray> courses, sections, slotRecords, students;
    QList<int> coreOfGrade[4];
    QList<int> electives;
    // Appends one course and its sections and returns the course number, which the student
    // requests later use.
    const auto addCourse = [&](const QString& code, int count) {
        CourseRecord r;
        r.setField(CourseRecord::Code, code);
        r.setField(CourseRecord::Subject, QStringLiteral("Course ") + code);
        r.setField(CourseRecord::Credits, QStringLiteral("1"));
        r.setField(CourseRecord::Gradeable, QStringLiteral("Y"));
        r.setField(CourseRecord::Books, QString());
        r.setField(CourseRecord::SectionCount, QString::number(count));
        // Taken before this course's sections are appended, so it points at the first of them. ATT
        // has section 1 and ENG9 starts at 2; if ENG9 gets 12 sections, MAT9 starts at 14.
        r.setFirstSection(int(sections.size()) + 1);
        const int c = int(courses.size()) + 1;
        courses << r.raw();
        for (int k = 1; k <= count; ++k) {
            SectionRecord s = SectionRecord::newSection(code, c, k);
            MeetingGrid g;
            // ATT meets in no slot. Other sections draw three or four slots, and a slot drawn
            // twice is simply set again.
            const int meetings = code == u"ATT" ? 0 : 3 + int(rng.bounded(2));
            for (int m = 0; m < meetings; ++m)
                g.set(1 + int(rng.bounded(kSlots)), true);
            s.setMeetingGrid(g);
            s.resetPlacements();
            // At 999 students a grade has at most 250. Even 11 core sections of 25 give 275 seats,
            // so core courses are limited by clashing slots more than by size. Electives average
            // about 100 requests each, while a single section holds 30, so some requests must go
            // unmet.
            s.setField(SectionRecord::PreferredSize, QStringLiteral("25"));
            s.setField(SectionRecord::MaximumSize, QStringLiteral("30"));
            sections << s.raw();
        }
        return c;
    };
    // Comes first and so becomes course 1. Its number is not kept, as no student asks for it.
    addCourse(QStringLiteral("ATT"), 1);
    const QStringList subjects{QStringLiteral("ENG"), QStringLiteral("MAT"), QStringLiteral("SCI"), QStringLiteral("HIS"), QStringLiteral("LAN")};
    for (int g = 0; g < 4; ++g)
        for (const QString& s : subjects)
            coreOfGrade[g] << addCourse(s + QString::number(g + 9), 11 + int(rng.bounded(6)));
    for (int e = 1; e <= 30; ++e)
        electives << addCourse(QStringLiteral("E%1").arg(e, 2, 10, QLatin1Char('0')), 1 + int(rng.bounded(5)));
    // One empty record for each slot the record type provides for, a count taken from SlotRecord
    // and not from the week length above.
    for (int k = 1; k <= SlotRecord::kSlots; ++k)
        slotRecords << SlotRecord::empty().raw();
    for (int n = 1; n <= kStudents; ++n) {
        StudentSchedule s = StudentSchedule::newStudent();
        s.setName(QStringLiteral("Student, Number %1").arg(n));
        // Used from 0 to 3 as an index and stored as 1 to 4: student 4 has index 0, grade 1 and
        // the core courses ending in 9.
        const int grade = n % 4;
        s.setGrade(QString::number(grade + 1));
        int k = 0;
        for (const int c : coreOfGrade[grade])
            s.setRequest(++k, QString::number(c));
        // Draws again on a repeat, so the three electives differ. The loop ends only if there are
        // at least three electives to choose from.
        QList<int> picked;
        while (picked.size() < 3) {
            const int c = electives[int(rng.bounded(int(electives.size())))];
            if (!picked.contains(c))
                picked << c;
        }
        for (const int c : picked)
            s.setRequest(++k, QString::number(c));
        students << s.raw();
    }
    writeBenchFile(folder + QStringLiteral("QEPCL.L98"), courses, CourseRecord::kLength);
    writeBenchFile(folder + QStringLiteral("MASTERC.L98"), sections, SectionRecord::kLength);
    writeBenchFile(folder + QStringLiteral("MASTERP.L98"), slotRecords, SlotRecord::kLength);
    writeBenchFile(folder + QStringLiteral("SCHEDULE.L98"), students, StudentSchedule::kLength);
}

// Puts the work folder back to the untouched school. The old file goes first because QFile::copy
// does not overwrite an existing one.
void copySchool(const QString& from, const QString& to) {
    for (const char* name : {"QEPCL.L98", "MASTERC.L98", "MASTERP.L98", "SCHEDULE.L98"}) {
        QFile::remove(to + QLatin1String(name));
        QFile::copy(from + QLatin1String(name), to + QLatin1String(name));
    }
}

PassSetup benchSetup(const QString& folder) {
    PassSetup setup;
    setup.dataPath = folder;
    setup.year = kBenchYear;
    setup.slotCount = kSlots;
    setup.first = 1;
    setup.last = kStudents;
    return setup;
}
} // namespace

class BenchPlacement : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // The template is written once and only copied from; the passes change the work folder. Both
    // paths end in a slash, as file names are appended directly.
    QString m_template, m_work;
private slots:
    void initTestCase() {
        m_template = m_dir.filePath(QStringLiteral("template")) + u'/';
        m_work = m_dir.filePath(QStringLiteral("work")) + u'/';
        QDir().mkpath(m_template);
        QDir().mkpath(m_work);
        writeFullSchool(m_template);
    }

    void finalPassOfAFullSchool() {
        copySchool(m_template, m_work);
        PassResult r;
        QElapsedTimer t;
        // A second run would start from a school already placed and measure different work, so the
        // pass is timed once on a fresh copy.
        QBENCHMARK_ONCE {
            t.start();
            r = runPlacementPass(PassKind::Final, benchSetup(m_work), {});
        }
        const qint64 ms = t.elapsed();
        RecordFile schedules(m_work + QStringLiteral("SCHEDULE.L98"), StudentSchedule::kLength);
        int placed = 0, refused = 0, requests = 0;
        for (int n = 1; n <= kStudents; ++n) {
            const StudentSchedule s(schedules.read(n));
            // The outcome is counted from the saved schedules, outside the timed block. A request
            // counts as placed when its section number is above 0, and as not schedulable when the
            // field is exactly three spaces and an n.
            for (int k = 1; k <= StudentSchedule::kRequests; ++k) {
                requests += s.requestedCourse(k) != 0;
                placed += s.assignedSection(k) > 0;
                refused += s.assignment(k) == u"   n";
            }
        }
        // Zero when the search looked at nothing, which avoids a division by zero. Casting first
        // keeps the fraction: 500 over 200 gives 2.5.
        const long double ratio = r.visited ? (long double)r.literalCount / (long double)r.visited : 0;
        qInfo().noquote() << QStringLiteral("final pass: %1 students, %2 requests, %3 placed, %4 not schedulable, %5 ms")
                                 .arg(r.studentsDone).arg(requests).arg(placed).arg(refused).arg(ms);
        qInfo().noquote() << QStringLiteral("odometer walk (computed): %1 combinations; search looked at %2; %3 times fewer")
                                 .arg(combinationCountText(r.literalCount)).arg(r.visited).arg(double(ratio), 0, 'g', 4);
        QVERIFY(placed > 0);
    }

    void wholeAutoLoad() {
        // The case before this one leaves its placements in the work folder, so the school is
        // copied afresh, outside the timing.
        copySchool(m_template, m_work);
        QElapsedTimer t;
        // The order matters: the reset comes first, and each pass works on the files the previous
        // step left in the work folder.
        QBENCHMARK_ONCE {
            t.start();
            ResetAllButManual(m_work, kBenchYear, kSlots);
            for (const PassKind kind : {PassKind::Singleton, PassKind::MultiSection, PassKind::Final})
                runPlacementPass(kind, benchSetup(m_work), {});
        }
        qInfo().noquote() << QStringLiteral("auto load (reset and three passes): %1 ms").arg(t.elapsed());
    }
};

QTEST_GUILESS_MAIN(BenchPlacement)
#include "bench_placement.moc"
