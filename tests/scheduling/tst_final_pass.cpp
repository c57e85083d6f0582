// The final pass: its choices as a table of small students with their golden logs, and the
// plain odometer walk kept here as the reference, compared with the pass's search on random
// small schools over several seeds: the same files byte for byte, the same log, and the walk's
// step count the search computes equal to the steps the walk takes.
#include "base/runtime_numbers.h"
#include "placement_fixture.h"
#include "scheduling/data/placement_passes.h"
#include "test_support.h"
#include <QDir>

using namespace qm;
using namespace qm::test;

// Runs the final placement pass over record files written into a sandbox folder and checks what it
// stores and logs. runFinal is the common entry: it fills the setup, collects the printed lines
// and hands runPlacementPass either an empty work, which leaves the pass its own search, or
// literalFinalPassStudent. The table cases read the stored records back, the search cases feed
// rows to searchCombinations without files, and the seeded cases run both ways on twin folders.
// The twins must start identical and get their runs in the same order, since a run changes the
// files the next one reads.
Q_DECLARE_METATYPE(qm::test::PlacementCourse)
Q_DECLARE_METATYPE(qm::test::PlacementStudent)

namespace {

// The heading is built from the run time, so a fixed one lets a log be compared with passHeading
// and with another run's log.
const QDateTime kRunTime(QDate(1998, 9, 14), QTime(8, 30, 5));

// Record numbers start at 1. A number outside 1 to count gives a default-built record, so the walk
// can go on when a table entry points past the end of the file.
SectionRecord readSectionOrZero(const RecordFile& sections, int id) {
    return id >= 1 && id <= sections.count() ? SectionRecord(sections.read(id)) : SectionRecord();
}

// The final pass's work for one student, walked literally: gather each unplaced request's
// fitting sections, then turn the odometer (request 1 fastest) over every combination, test
// each slot for two rows meeting, read the loads of a clash-free one anew, keep it while it
// lowers the load and stop at the first that does not.
void literalFinalPassStudent(PassFiles& f, int st, StudentSchedule& student, QString& grid) {
    // One unplaced request: q is its number and course the course it asks for. candidates and
    // grids run in parallel, so grids[i] is the meeting grid of section candidates[i].
    struct Row {
        int q = 0;
        int course = 0;
        QVector<int> candidates;
        QVector<QString> grids;
    };
    QList<Row> rows;
    // A request marked "   n" earlier has no assigned section and is gathered again. Rows come out
    // in request order, which makes the lowest request the fastest wheel of the odometer.
    for (int q = 1; q <= 20; ++q)
        if (student.requestedCourse(q) != 0 && student.assignedSection(q) == 0)
            rows << Row{q, student.requestedCourse(q), {}, {}};

    // Holds the section read last across both loops below. The refusal lines take the course code
    // and numbers from it, so the order of the reads is part of the expected log.
    SectionRecord lastRead;
    // i moves on only when a row has a candidate. A row given up is removed, which brings the next
    // one to the same index.
    for (int i = 0; i < rows.size();) {
        const CourseSectionTable::Entry e = f.table.entry(rows[i].course);
        bool readAny = false;
        // A course's sections have consecutive numbers: first 2 and count 3 read 2, 3 and 4. With
        // count 0 the loop does not run and readAny stays false.
        for (int id = e.first; id <= e.first + e.count - 1; ++id) {
            lastRead = readSectionOrZero(f.sections, id);
            readAny = true;
            // The grid is still the one the student came in with, as nothing is placed until the
            // walk is over. Two rows meeting each other is left to the walk.
            if (SectionFits(lastRead, grid))
                rows[i].candidates << id;
        }
        if (!rows[i].candidates.isEmpty()) {
            ++i;
            continue;
        }
        // With no section that fits, the request is marked and logged at once and the other rows
        // go on without it.
        student.setAssignment(rows[i].q, QStringLiteral("   n"));
        QString code = lastRead.courseCode(), cn = lastRead.field(SectionRecord::CourseNumber),
                sn = lastRead.sectionNumberText();
        // Without a read, lastRead is an earlier row's section or an empty record. The code then
        // comes from the table entry, cut or padded to 4, and the section number is two blanks, as
        // in "LAT3 c 3  s's  ".
        if (!readAny) {
            code = e.code.leftJustified(4, u' ', true);
            cn = blankLedNumber(rows[i].course, 3);
            sn = QStringLiteral("  ");
        }
        f.hooks.printLine(QStringLiteral("UNSCHEDULEABLE") + numberText(st) + u' ' + student.name() + u' ' + code
                          + QStringLiteral(" c") + cn + QStringLiteral(" s's") + sn);
        rows.removeAt(i);
    }
    // Reading the candidates again in row order leaves lastRead at the last candidate of the last
    // row, which is what the refusal line after the walk prints.
    for (Row& row : rows)
        for (const int id : row.candidates) {
            lastRead = readSectionOrZero(f.sections, id);
            row.grids << lastRead.field(SectionRecord::MeetingGridField);
        }

    const int n = int(rows.size());
    // current[r] is an index into row r's candidates, not a section number. best is a copy of it
    // at the lowest load so far and means something once hasBest is true.
    QVector<int> current(n, 0), best;
    bool hasBest = false;
    int bestLoad = 0;
    int conflictRow = -1;
    bool place = false;
    // With no rows the loop still runs once: the empty combination is clash-free with load 0, the
    // carry ends at once with k == n, and the count goes up by 1.
    for (;;) {
        ++f.literalCount;
        conflictRow = -1;
        // Slots are the outer loop, so conflictRow is the second row to meet in the earliest
        // shared slot. With row 0 meeting in 4 and 7 and row 1 in 7, slot 7 gives row 1. Slots
        // past the week are not looked at.
        for (int s = 0; s < f.slotCount && conflictRow < 0; ++s) {
            int meeting = 0;
            for (int r = 0; r < n; ++r)
                if (rows[r].grids[current[r]][s] == u'1' && ++meeting == 2) {
                    conflictRow = r;
                    break;
                }
        }
        if (conflictRow < 0) {
            // The load is the sum of the students already scheduled in the chosen sections, so a
            // lower one means emptier classes.
            int load = 0;
            for (int r = 0; r < n; ++r)
                load += readSectionOrZero(f.sections, rows[r].candidates[current[r]]).scheduled();
            // An equal load counts as not lower. Loads 5, 9, 2 stop at the 9 and keep the first
            // section, though the 2 was not reached.
            if (!hasBest || load < bestLoad) {
                hasBest = true;
                best = current;
                bestLoad = load;
            } else {
                place = true;
                break;
            }
        }
        // Steps like a counter with carry: a wheel past its last candidate goes back to 0 and
        // turns the next. With 2 and 3 candidates the order is (0,0), (1,0), (0,1), (1,1), (0,2),
        // (1,2), and the next carry passes the last row.
        int k = 0;
        while (k < n) {
            if (++current[k] < rows[k].candidates.size())
                break;
            current[k] = 0;
            ++k;
        }
        // Each combination has been walked. If hasBest is still false they all clashed, the last
        // one too, so conflictRow holds a valid row for the refusal below.
        if (k == n) {
            place = hasBest;
            break;
        }
    }
    // Sections are placed in request order. A false from PlaceRequest ends the loop, and the later
    // rows are then left unplaced.
    if (place) {
        for (int r = 0; r < n; ++r)
            if (!PlaceRequest(f.sections, st, rows[r].q, rows[r].candidates[best[r]], u'e', student, grid))
                break;
        return;
    }
    // One request gets the mark, the row at which the last combination clashed; the other rows
    // keep their stored assignments. The first word of this line is spelled differently from the
    // one printed while gathering, and the expected logs tell the two refusals apart by it.
    student.setAssignment(rows[conflictRow].q, QStringLiteral("   n"));
    f.hooks.printLine(QStringLiteral("UNSCHDULEABLE") + numberText(st) + u' ' + student.name() + u' ' + lastRead.courseCode()
                      + QStringLiteral(" c") + lastRead.field(SectionRecord::CourseNumber) + QStringLiteral(" s's")
                      + lastRead.sectionNumberText());
}

// log holds the printed lines in order, heading first. From result the tests use studentsDone and
// literalCount.
struct FinalRun {
    QStringList log;
    PassResult result;
};

// The folder comes without a closing slash, which is added here. The hook refers to the local run,
// so it is good for the length of the runPlacementPass call and no longer.
FinalRun runFinal(const QString& folder, int weekSlots, const StudentWork& work = {}, int first = 1, int last = 999) {
    FinalRun run;
    PassSetup setup;
    setup.dataPath = folder + u'/';
    // These two digits end the names of the files the tests read back, such as SCHEDULE.L98.
    setup.year = QStringLiteral("98");
    setup.slotCount = weekSlots;
    setup.first = first;
    setup.last = last;
    setup.now = kRunTime;
    PassHooks hooks;
    hooks.printLine = [&](const QString& l) { run.log << l; };
    run.result = runPlacementPass(PassKind::Final, setup, hooks, work);
    return run;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// meets lists slots counted from 1, and scheduled is the starting count that goes into the load.
// An empty max makes a section that takes nobody, which the ART1 case uses.
PlacementSection sec(QList<int> meets, int scheduled = 0, const QString& max = QStringLiteral("30")) {
    return PlacementSection{meets, max, QStringLiteral("25"), scheduled};
}

// The log prints the name 30 wide, so expected lines use the padded form while the student is
// written with the plain one.
const QString kName = QStringLiteral("Marlow, Ines");
QString paddedName() { return kName.leftJustified(30); }

} // namespace

class TestFinalPass : public QObject {
    Q_OBJECT
private slots:
    // Section numbers run on through the courses: ATT has section 1, so course 2 starts at 2. An
    // assignment is the number in three places and a mark, and an empty expected string stands for
    // four blanks.
    void choices_data() {
        QTest::addColumn<QList<PlacementCourse>>("courses");
        QTest::addColumn<PlacementStudent>("student");
        QTest::addColumn<QStringList>("assignments"); // requests 1.. as stored afterwards
        QTest::addColumn<QStringList>("log");         // lines after the heading
        const PlacementCourse att{QStringLiteral("ATT"), {sec({})}};
        // Course 2: three sections that all fit.
        QTest::newRow("stops at the first load not lower")
            << QList<PlacementCourse>{att, {QStringLiteral("MAT1"), {sec({1}, 5), sec({2}, 9), sec({3}, 2)}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2}, {}, {}} << QStringList{QStringLiteral("  2e")}
            << QStringList{};
        // The loads 5, 3, 2 fall at each step, so the walk ends by running out and places section
        // 4, the lightest.
        QTest::newRow("runs to the end while the load falls")
            << QList<PlacementCourse>{att, {QStringLiteral("MAT1"), {sec({1}, 5), sec({2}, 3), sec({3}, 2)}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2}, {}, {}} << QStringList{QStringLiteral("  4e")}
            << QStringList{};
        // There is one combination and it clashes in slot 7. HIS2 is the second row to meet there
        // and gets the mark; ENG1 is not placed either and stays blank.
        QTest::newRow("two single choices that clash")
            << QList<PlacementCourse>{att, {QStringLiteral("ENG1"), {sec({4, 7})}}, {QStringLiteral("HIS2"), {sec({7})}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2, 3}, {}, {}} << QStringList{QString(), QStringLiteral("   n")}
            << QStringList{QStringLiteral("UNSCHDULEABLE 1 ") + paddedName() + QStringLiteral(" HIS2 c 3  s's 1")};
        // Section 2 stands at its maximum of 30 and section 3 has none, so ART1 is refused, and
        // the line names the one read last, number 2 of its course. BIO1 is then the single row
        // left and gets section 4.
        QTest::newRow("every section full or taken")
            << QList<PlacementCourse>{att, {QStringLiteral("ART1"), {sec({5}, 30), sec({6}, 0, QString())}},
                                      {QStringLiteral("BIO1"), {sec({9})}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2, 3}, {}, {}} << QStringList{QStringLiteral("   n"), QStringLiteral("  4e")}
            << QStringList{QStringLiteral("UNSCHEDULEABLE 1 ") + paddedName() + QStringLiteral(" ART1 c 2  s's 2")};
        // Requests 2 and 5 unplaced (1, 3 and 4 placed by hand), request 2 without a free section.
        QTest::newRow("a request given up, the next still placed")
            << QList<PlacementCourse>{att, {QStringLiteral("CHE1"), {sec({3})}}, {QStringLiteral("PHY1"), {sec({8}), sec({9})}}}
            << PlacementStudent{kName, QStringLiteral("9"), {1, 2, 1, 1, 3},
                                {{1, QStringLiteral("  1m")}, {3, QStringLiteral("  1m")}, {4, QStringLiteral("  1m")}},
                                QStringLiteral("  A")}
            << QStringList{QStringLiteral("  1m"), QStringLiteral("   n"), QStringLiteral("  1m"), QStringLiteral("  1m"), QStringLiteral("  3e")}
            << QStringList{QStringLiteral("UNSCHEDULEABLE 1 ") + paddedName() + QStringLiteral(" CHE1 c 2  s's 1")};
        // No row is gathered, so nothing is placed or logged and the hand-placed "m" stays.
        QTest::newRow("everything already placed")
            << QList<PlacementCourse>{att, {QStringLiteral("MAT1"), {sec({1})}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2}, {{1, QStringLiteral("  2m")}}, QStringLiteral("A")}
            << QStringList{QStringLiteral("  2m")} << QStringList{};
        QTest::newRow("a course without sections is named")
            << QList<PlacementCourse>{att, {QStringLiteral("MUS1"), {sec({1})}}, {QStringLiteral("LAT3"), {}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2, 3}, {}, {}} << QStringList{QStringLiteral("  2e"), QStringLiteral("   n")}
            << QStringList{QStringLiteral("UNSCHEDULEABLE 1 ") + paddedName() + QStringLiteral(" LAT3 c 3  s's  ")};
        QTest::newRow("a request marked n is tried again")
            << QList<PlacementCourse>{att, {QStringLiteral("MAT1"), {sec({1})}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2}, {{1, QStringLiteral("   n")}}, {}}
            << QStringList{QStringLiteral("  2e")} << QStringList{};
        // In a week of 40 slots, 41 and 42 lie outside the grid that is marked: the section is
        // assigned but no letter appears.
        QTest::newRow("meetings past the week fit and mark nothing")
            << QList<PlacementCourse>{att, {QStringLiteral("GYM1"), {sec({41, 42})}}}
            << PlacementStudent{kName, QStringLiteral("9"), {2}, {}, {}} << QStringList{QStringLiteral("  2e")}
            << QStringList{};
    }
    void choices() {
        QFETCH(QList<PlacementCourse>, courses);
        QFETCH(PlacementStudent, student);
        QFETCH(QStringList, assignments);
        QFETCH(QStringList, log);
        Sandbox sb;
        writePlacementYear(sb.path(), courses, {student});
        const FinalRun run = runFinal(sb.path(), 40);
        // The heading is three lines, so the student's own lines start at index 3.
        QCOMPARE(run.log.mid(0, 3), passHeading(PassKind::Final, kRunTime));
        QCOMPARE(run.log.mid(3), log);
        RecordFile schedules(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
        const StudentSchedule after(schedules.read(1));
        for (int k = 1; k <= assignments.size(); ++k)
            QCOMPARE(after.assignment(k), assignments[k - 1].leftJustified(4));
        // Each placement is listed with "e" and marks the grid within the week only.
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        for (int k = 1; k <= assignments.size(); ++k) {
            // The mark "e" belongs to this pass. Requests placed by hand or refused have no new
            // roster entry to check.
            if (!assignments[k - 1].endsWith(u'e'))
                continue;
            const int id = leadingNumber(assignments[k - 1]);
            const SectionRecord s(sections.read(id));
            QCOMPARE(s.rosterEntries().last().student, 1);
            QCOMPARE(s.rosterEntries().last().mark, QChar(u'e'));
            // Request k is drawn as the letter 64 + k: 1 is A, 5 is E. The comparison works both
            // ways, so the letter must stand in each slot the section meets within the week and in
            // no other of the 120.
            for (int slot = 1; slot <= 120; ++slot)
                QCOMPARE(after.scheduleGrid()[slot - 1] == QChar(64 + k), slot <= 40 && s.meetingGrid().meets(slot));
        }
    }

    void theHeadingAndNothingElseWhenTheRangeIsEmpty() {
        Sandbox sb;
        writePlacementYear(sb.path(), {{QStringLiteral("MAT1"), {sec({1})}}}, {{kName, QStringLiteral("9"), {1}, {}, {}}});
        const QByteArray before = fileBytes(sb.path(QStringLiteral("SCHEDULE.L98")));
        // First 2 and last 1 make a range with no student in it.
        const FinalRun run = runFinal(sb.path(), 40, {}, 2, 1);
        QCOMPARE(run.log, passHeading(PassKind::Final, kRunTime));
        QCOMPARE(run.result.studentsDone, 0);
        QCOMPARE(fileBytes(sb.path(QStringLiteral("SCHEDULE.L98"))), before);
    }

    // The search on rows given directly: where the odometer stops and how far it walked.
    void searchCountsTheWalk_data() {
        QTest::addColumn<QList<QList<int>>>("slotsPerCandidate"); // row r: candidate i meets in slot [r][i]
        QTest::addColumn<QList<QList<int>>>("loads");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QList<int>>("choice");
        QTest::addColumn<QString>("literal");
        QTest::newRow("no rows") << QList<QList<int>>{} << QList<QList<int>>{} << true << QList<int>{} << "1";
        // Row 1 turns fastest: (0,0) clashes, (1,0) is clash-free, (0,1) is not lower: stop at position 2.
        QTest::newRow("second clash-free stops")
            << QList<QList<int>>{{1, 2}, {1, 3}} << QList<QList<int>>{{0, 0}, {0, 0}} << true << QList<int>{1, 0} << "3";
        QTest::newRow("no clash-free combination, all walked")
            << QList<QList<int>>{{1, 1, 1}, {1, 1}} << QList<QList<int>>{{0, 0, 0}, {0, 0}} << false << QList<int>{} << "6";
    }
    void searchCountsTheWalk() {
        QFETCH(QList<QList<int>>, slotsPerCandidate);
        QFETCH(QList<QList<int>>, loads);
        QFETCH(bool, found);
        QFETCH(QList<int>, choice);
        QFETCH(QString, literal);
        QVector<SearchRow> rows;
        for (int r = 0; r < slotsPerCandidate.size(); ++r) {
            SearchRow row;
            for (int i = 0; i < slotsPerCandidate[r].size(); ++i) {
                // The table counts slots from 1 and the string from 0. masks and loads are filled
                // in step, since entry i of both belongs to candidate i.
                QString g(120, u'0');
                g[slotsPerCandidate[r][i] - 1] = u'1';
                row.masks << meetingMask(g, 40);
                row.loads << loads[r][i];
            }
            rows << row;
        }
        const SearchResult res = searchCombinations(rows);
        QCOMPARE(res.found, found);
        if (found)
            QCOMPARE(QList<int>(res.choice.begin(), res.choice.end()), choice);
        // The count is compared as text because it can be too large for a 64-bit integer.
        QCOMPARE(combinationCountText(res.literalCount), literal);
    }

    // Twenty requests of fourteen sections each, none clashing, loads all equal: the walk would
    // stop at its second combination; twenty requests that cannot all fit (two slots for three
    // requests) walk 14^20 combinations, a count past 64 bits, which the search skips.
    void theCountOfAHugeWalk() {
        QVector<SearchRow> free, tight;
        for (int r = 0; r < 20; ++r) {
            SearchRow a, b;
            for (int i = 0; i < 14; ++i) {
                QString g(120, u'0');
                // The first combination takes slots 0, 14, 28 and so on, wrapping at 120: twenty
                // different even slots. The second moves row 0 to slot 1, still clash-free and
                // with the same load of 20, so the count is 2.
                g[(r * 14 + i) % 120] = u'1';
                a.masks << meetingMask(g, 120);
                a.loads << 1;
                QString h(120, u'0');
                // Rows 0 to 2 share slots 0 and 1, so two of them meet in any combination. A later
                // row r has the five slots from 2 + 5r, 17 to 21 for row 3 and 97 to 101 for row
                // 19, and clashes with no other row.
                h[r < 3 ? i % 2 : 2 + r * 5 + i % 5] = u'1';
                b.masks << meetingMask(h, 120);
                b.loads << 1;
            }
            free << a;
            tight << b;
        }
        const SearchResult f = searchCombinations(free);
        QVERIFY(f.found);
        QCOMPARE(combinationCountText(f.literalCount), QStringLiteral("2"));
        const SearchResult t = searchCombinations(tight);
        QVERIFY(!t.found);
        QCOMPARE(combinationCountText(t.literalCount), QStringLiteral("83668255425284801560576")); // 14^20
        // visited is the work the search really did, as against the count it computes. The bound
        // fails a search that goes through the combinations one by one.
        QVERIFY(t.visited < 100000);
    }

    void sameAsTheWalk_data() {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("weekSlots");
        // Seeds 3, 6, 9 and 12 get a week of 6 slots, where sections meet each other more readily
        // than in one of 12.
        for (quint32 seed = 1; seed <= 12; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed << int(seed % 3 == 0 ? 6 : 12);
    }
    void sameAsTheWalk() {
        QFETCH(quint32, seed);
        QFETCH(int, weekSlots);
        Sandbox sb;
        const QString a = sb.path(QStringLiteral("search")), b = sb.path(QStringLiteral("walk"));
        QDir().mkpath(a);
        QDir().mkpath(b);
        // Both folders are filled from the same seed and arguments, so the two runs start from the
        // same school.
        generateSmallSchool(a, seed, weekSlots, 40);
        generateSmallSchool(b, seed, weekSlots, 40);
        const FinalRun fast = runFinal(a, weekSlots);
        const FinalRun literal = runFinal(b, weekSlots, literalFinalPassStudent);
        QCOMPARE(fast.log, literal.log);
        // The file's name is also the failure message, so it shows which of the four differs.
        for (const char* name : {"MASTERC.L98", "SCHEDULE.L98", "QEPCL.L98", "MASTERP.L98"})
            QVERIFY2(fileBytes(a + u'/' + QLatin1String(name)) == fileBytes(b + u'/' + QLatin1String(name)), name);
        QCOMPARE(combinationCountText(fast.result.literalCount), combinationCountText(literal.result.literalCount));
        // Something happened: placements and refusals both.
        QVERIFY(fast.log.size() > 3);
        QVERIFY(fileBytes(a + QStringLiteral("/SCHEDULE.L98")).contains("e"));
        // A second run over the placed school tries the requests marked "n" again, also alike.
        const FinalRun fast2 = runFinal(a, weekSlots);
        const FinalRun literal2 = runFinal(b, weekSlots, literalFinalPassStudent);
        QCOMPARE(fast2.log, literal2.log);
        QVERIFY(fileBytes(a + QStringLiteral("/MASTERC.L98")) == fileBytes(b + QStringLiteral("/MASTERC.L98")));
        QVERIFY(fileBytes(a + QStringLiteral("/SCHEDULE.L98")) == fileBytes(b + QStringLiteral("/SCHEDULE.L98")));
    }
};


// A core application is enough here, as no window is opened.
QTEST_GUILESS_MAIN(TestFinalPass)
#include "tst_final_pass.moc"
