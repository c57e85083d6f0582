// The placement run and its two operations: the fit test and the placement as tables, the
// singleton and multi-section passes leaving every file as it was, the range and the grade
// filter, a missing file, a cancel between students, both resets byte for byte, and a pass
// running while another machine saves requests.
#include "base/qep_error.h"
#include "placement_fixture.h"
#include "scheduler_fixture.h"
#include "scheduling/data/placement_passes.h"
#include "scheduling/data/schedule_resets.h"
#include "scheduling/data/section_edits.h"
#include "test_support.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {

// A fixed time lets a test build the expected heading with passHeading and compare it to the log
// line for line.
const QDateTime kPassTime(QDate(1998, 9, 14), QTime(8, 30, 5));

// A file that cannot be opened gives an empty array, the same result as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs one pass over the folder with the settings these tests share: year 98 and a week of 40
// slots. The folder comes without a trailing slash, which is added here. By default there is no
// log, filter 0 selects every grade, the range is 1 to 999 and nothing cancels. A QepError is not
// caught, so tests that expect one wrap the call.
PassResult runPass(PassKind kind, const QString& folder, QStringList* log = nullptr, int filter = 0, int first = 1,
                   int last = 999, std::function<bool()> cancelled = {}) {
    PassSetup setup;
    setup.dataPath = folder + u'/';
    setup.year = QStringLiteral("98");
    setup.slotCount = 40;
    setup.first = first;
    setup.last = last;
    setup.gradeFilter = filter;
    setup.now = kPassTime;
    PassHooks hooks;
    // The pointer is copied into the hook, and a null log drops the lines.
    hooks.printLine = [log](const QString& l) {
        if (log)
            *log << l;
    };
    hooks.cancelled = cancelled;
    return runPlacementPass(kind, setup, hooks);
}

// A section as the fit table describes it.
SectionRecord fitSection(const QString& scheduled, const QString& maximum, QList<int> meets) {
    // The scheduled count is set after resetPlacements so that the table's value is the one that
    // stays. Slots count from 1. The preferred size is 3, so a fourth student is the first one
    // past it.
    SectionRecord s = SectionRecord::newSection(QStringLiteral("MAT1"), 2, 1);
    MeetingGrid g;
    for (int m : meets)
        g.set(m, true);
    s.setMeetingGrid(g);
    s.resetPlacements();
    s.setField(SectionRecord::Scheduled, scheduled);
    s.setField(SectionRecord::MaximumSize, maximum);
    s.setField(SectionRecord::PreferredSize, QStringLiteral("3"));
    return s;
}

// The test program starts itself again with this argument, and main then runs the saving loop in
// place of the tests.
const QString kOtherMachineFlag = QStringLiteral("--other-machine-saves-requests");

// The other machine: gives every student a homeroom and request 8, one save at a time.
int otherMachineSavesRequests(const QString& folder, int students) {
    // A wait of 20 seconds lets a save outlast the short locks the pass takes on the same records.
    WaitingRecordLock::setWaitMilliseconds(20000);
    for (int n = 1; n <= students; ++n) {
        // Each student is tried until the save goes through. A retry reads the record again,
        // because the pass may have written to it since, and asRead has to be the state the edit
        // started from.
        for (;;) {
            try {
                RecordFile f(folder + QStringLiteral("/SCHEDULE.L98"), StudentSchedule::kLength);
                const StudentSchedule asRead(f.read(n));
                // Closed before the save, which is given the folder and not this handle.
                f.close();
                StudentSchedule edited = asRead;
                // Students get Z0 to Z9 by the last digit of their number, so student 17 gets Z7.
                // The test works out the same value when it checks the file.
                edited.setHomeroom(QStringLiteral("Z%1").arg(n % 10));
                edited.setRequest(8, QStringLiteral("1"));
                saveStudentRequests(folder + u'/', QStringLiteral("98"), n, asRead, edited, false);
                break;
            } catch (const QepError& e) {
                // Only a file in use is worth another try. Any other error ends the process with
                // 1, which the test sees as its exit code.
                if (e.number() != err::FileInUse)
                    return 1;
            }
        }
    }
    return 0;
}

} // namespace

// Qt Test runs each function that has a _data partner once per row of its table. Tests that touch
// files build them in a Sandbox of their own, so no test depends on what another one left behind.
class TestPassPlacement : public QObject {
    Q_OBJECT
private slots:
    // The rows vary one reason for refusal at a time. Where the count or the maximum decides, the
    // slots are free; where a slot decides, there is room in the section.
    void sectionFits_data() {
        QTest::addColumn<QString>("scheduled");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QList<int>>("meets");
        QTest::addColumn<QString>("grid"); // the working grid: one character per slot of the week
        QTest::addColumn<bool>("fits");
        // The grid here is a week of eight slots, so slot 9 and above lie outside it.
        const QString free8(8, u' ');
        QTest::newRow("room and free slots") << "  3" << "30 " << QList<int>{1, 5} << free8 << true;
        // 30 of 30 is already full: the count has to be below the maximum.
        QTest::newRow("count at the maximum") << " 30" << "30 " << QList<int>{1} << free8 << false;
        QTest::newRow("blank maximum never fits") << "  0" << "   " << QList<int>{1} << free8 << false;
        QTest::newRow("zero maximum") << "  0" << "0  " << QList<int>{1} << free8 << false;
        QTest::newRow("meets nowhere") << "  0" << "30 " << QList<int>{} << free8 << false;
        // The letter at index 4 is slot 5, so one taken slot refuses the section although slot 2
        // is free.
        QTest::newRow("a slot taken") << "  0" << "30 " << QList<int>{2, 5} << "    A   " << false;
        // Slots 9 and 40 are not looked up in the eight-character grid, so a full week does not
        // clash with them. They still count as meetings, unlike the empty list above, which never
        // fits.
        QTest::newRow("meets only past the week") << "  0" << "30 " << QList<int>{9, 40} << "AAAAAAAA" << true;
        QTest::newRow("past the week beside a taken slot") << "  0" << "30 " << QList<int>{3, 9} << "  B     " << false;
    }
    void sectionFits() {
        QFETCH(QString, scheduled);
        QFETCH(QString, maximum);
        QFETCH(QList<int>, meets);
        QFETCH(QString, grid);
        QFETCH(bool, fits);
        QCOMPARE(SectionFits(fitSection(scheduled, maximum, meets), grid), fits);
    }

    // A section file another machine replaced whole (a pack and sort) after this one opened it:
    // the placement stops with the replaced-file error, writes into neither copy and leaves the
    // record unlocked.
    void placeRequestRefusesAReplacedFile() {
        // The section itself would accept the student, with a count of 0, a maximum of 30 and slot
        // 2 free, so only the replaced file can stop the placement.
        Sandbox sb;
        const SectionRecord s = fitSection(QStringLiteral("  0"), QStringLiteral("30 "), {2});
        const QString path = sb.path(QStringLiteral("MASTERC.L98"));
        // Record 1 is a blank section and the one under test is record 2, since a section's number
        // is its record number.
        writePlacementRecords(path, {SectionRecord().raw(), s.raw()}, SectionRecord::kLength);
        RecordFile sections(path, SectionRecord::kLength);
        // The handle is opened before the rename, so it stays on the old copy while the path now
        // leads to the new one. The checks below read the old copy through the handle and the new
        // copy through the path.
        QVERIFY(replaceFileByRename(path));
        const QByteArray onDisk = sb.readBytes(QStringLiteral("MASTERC.L98"));
        StudentSchedule student = StudentSchedule::newStudent();
        QString grid(40, u' ');
        try {
            // The arguments are student 5, request 3, section 2 and the mark e.
            PlaceRequest(sections, 5, 3, 2, u'e', student, grid);
            QFAIL("a placement went into the replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(sections.read(2), s.raw());
        QCOMPARE(sb.readBytes(QStringLiteral("MASTERC.L98")), onDisk);
        QVERIFY(!sections.isLocked(2));
        // The working grid must not show slot 2 as taken, or a later request of the same student
        // would be refused for a placement that was never made.
        QCOMPARE(grid, QString(40, u' '));
    }

    // The roster lists 50 students and the overflow 16 more, five characters each. The 67th would
    // start at overflow index 80, where the marker text goes instead, so the expected tail is the
    // 66th entry followed by that marker.
    void placeRequest_data() {
        QTest::addColumn<int>("already");      // students in the section before
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<bool>("placed");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("overflowTail"); // overflow positions 76..94
        QTest::newRow("first student") << 0 << "99" << true << "p" << QString();
        // With three students already in and a preferred size of 3, the new one is the fourth, and
        // the flag becomes q instead of p.
        QTest::newRow("past the preferred size") << 3 << "99" << true << "q" << QString();
        QTest::newRow("51st goes to the overflow") << 50 << "99" << true << "q" << QString();
        QTest::newRow("67th is counted, not listed") << 66 << "99" << true << "q" << " 66e. PLUS OTHERS *";
        QTest::newRow("68th writes the marker again") << 67 << "99" << true << "q" << " 66e. PLUS OTHERS *";
        QTest::newRow("above the maximum refuses") << 5 << "4" << false << "_" << QString();
    }
    void placeRequest() {
        QFETCH(int, already);
        QFETCH(QString, maximum);
        QFETCH(bool, placed);
        QFETCH(QString, flag);
        QFETCH(QString, overflowTail);
        Sandbox sb;
        // The section meets in slots 2, 9 and 45. Request 3 is written to the working grid as C,
        // so the letter is expected at indexes 1 and 8 and nowhere else in the 40 slots.
        SectionRecord s = fitSection(QString(), maximum, {2, 9, 45});
        // With 67 students the loop itself goes past the last listed place, so the marker is
        // already there before PlaceRequest runs.
        for (int n = 1; n <= already; ++n)
            s.appendToRoster(n, u'e', 80, SectionRecord::OverflowMarker::From81);
        // Set after the loop, so that a p or q found later comes from PlaceRequest, and an
        // underscore shows that a refusal left the flag alone.
        s.setFlag(u'_');
        writePlacementRecords(sb.path(QStringLiteral("MASTERC.L98")), {SectionRecord().raw(), s.raw()}, SectionRecord::kLength);
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        StudentSchedule student = StudentSchedule::newStudent();
        QString grid(40, u' ');
        QCOMPARE(PlaceRequest(sections, 105 + 900, 3, 2, u'e', student, grid), placed);
        const SectionRecord after(sections.read(2));
        QCOMPARE(QString(after.flag()), flag);
        // A refusal is recorded only with the student, as a blank section number and the mark n.
        // The section record and the working grid keep every character.
        if (!placed) {
            QCOMPARE(student.assignment(3), QStringLiteral("   n"));
            QCOMPARE(after.raw(), s.raw());
            QCOMPARE(grid, QString(40, u' '));
            return;
        }
        QCOMPARE(after.scheduled(), already + 1);
        QCOMPARE(student.assignment(3), QStringLiteral("  2e"));
        // Student 1005 is listed by its last three digits; slot 45 lies past the week.
        QCOMPARE(grid, QStringLiteral(" C      C") + QString(31, u' '));
        // An entry is three digits, the mark and a full stop, and an asterisk ends the list, so
        // six characters are compared. With 3 students before, the new entry starts at roster
        // index 15; with 50 before, at overflow index 0.
        const QString roster = after.field(SectionRecord::Roster), overflow = after.field(SectionRecord::RosterOverflow);
        if (already < 50)
            QCOMPARE(roster.mid(already * 5, 6), QStringLiteral("  5e.*"));
        else if (already < 66)
            QCOMPARE(overflow.mid((already - 50) * 5, 6), QStringLiteral("  5e.*"));
        else
            QCOMPARE(overflow.mid(75, 19), overflowTail);
        // The stored count is right-aligned in three characters, so one student reads as two
        // blanks and a 1.
        QCOMPARE(after.field(SectionRecord::Scheduled), QStringLiteral("%1").arg(already + 1, 3));
    }

    // The filter is a number and the grade one character read as a hexadecimal digit in either
    // case, so A matches 10 and c matches 12.
    void gradeCodes_data() {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<bool>("selected");
        QTest::newRow("no filter") << 0 << "K" << true;
        QTest::newRow("digit") << 9 << "9" << true;
        QTest::newRow("other digit") << 9 << "1" << false;
        QTest::newRow("letter A is 10") << 10 << "A" << true;
        QTest::newRow("lower-case c is 12") << 12 << "c" << true;
        // G would be 16 if the letters simply ran on. It reads 0, so no filter number selects that
        // grade alone.
        QTest::newRow("past hexadecimal reads 0") << 16 << "G" << false;
        QTest::newRow("blank grade") << 1 << " " << false;
    }
    void gradeCodes() {
        QFETCH(int, filter);
        QFETCH(QString, grade);
        QFETCH(bool, selected);
        QCOMPARE(gradeSelected(filter, grade), selected);
    }

    void singletonAndMultiSectionLeaveEverything_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("singleton") << int(PassKind::Singleton);
        QTest::newRow("multi-section") << int(PassKind::MultiSection);
    }
    void singletonAndMultiSectionLeaveEverything() {
        QFETCH(int, kind);
        Sandbox sb;
        generateSmallSchool(sb.path(), 7, 12, 30);
        // A grid letter past the week stays too.
        {
            // The inner block ends this handle before the bytes are read for comparison. Index 100
            // is well past the 40 slots the pass is told about.
            RecordFile f(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
            StudentSchedule s(f.read(3));
            QString g = s.scheduleGrid();
            g[100] = u'Q';
            s.setScheduleGrid(g);
            f.write(3, s.raw());
        }
        // Taken after the letter is planted, so the comparison covers it too.
        QMap<QString, QByteArray> before;
        for (const char* n : {"QEPCL.L98", "MASTERC.L98", "MASTERP.L98", "SCHEDULE.L98"})
            before[QLatin1String(n)] = bytesOf(sb.path(QLatin1String(n)));
        QStringList log;
        const PassResult r = runPass(PassKind(kind), sb.path(), &log);
        QCOMPARE(r.studentsDone, 30);
        for (auto it = before.begin(); it != before.end(); ++it)
            QVERIFY2(bytesOf(sb.path(it.key())) == it.value(), qPrintable(it.key()));
        // The log holds the heading and nothing else: two lines for the singleton pass, three for
        // the multi-section one.
        QCOMPARE(log, passHeading(PassKind(kind), kPassTime));
        QCOMPARE(log.size(), kind == int(PassKind::Singleton) ? 2 : 3);
    }

    void rangeAndFilter() {
        Sandbox sb;
        writePlacementYear(sb.path(), {{QStringLiteral("MAT1"), {{{1}, QStringLiteral("30"), QStringLiteral("25"), 0}}}},
                           {{QStringLiteral("Ames, Bo"), QStringLiteral("9"), {1}, {}, {}},
                            {QStringLiteral("Bell, Cy"), QStringLiteral("A"), {1}, {}, {}},
                            {QStringLiteral("Cole, Di"), QStringLiteral("9"), {1}, {}, {}}});
        const QByteArray before = bytesOf(sb.path(QStringLiteral("SCHEDULE.L98")));
        // The range's end past the file's last record: the file keeps its three records.
        const PassResult r = runPass(PassKind::Final, sb.path(), nullptr, 10, 1, 999);
        QCOMPARE(r.studentsDone, 1);
        const QByteArray after = bytesOf(sb.path(QStringLiteral("SCHEDULE.L98")));
        QCOMPARE(after.size(), before.size());
        RecordFile f(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
        QCOMPARE(StudentSchedule(f.read(2)).assignment(1), QStringLiteral("  1e"));
        // Records are 512 bytes, so student 1 starts at byte 0 and student 3 at byte 1024. Both
        // were skipped by the filter and must be unchanged.
        QCOMPARE(f.read(1), before.mid(0, 512));
        QCOMPARE(f.read(3), before.mid(1024, 512));
    }

    void aMissingFileIsReportedNotMade_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("sections") << "MASTERC.L98";
        QTest::newRow("slots") << "MASTERP.L98";
        QTest::newRow("courses") << "QEPCL.L98";
        QTest::newRow("schedules") << "SCHEDULE.L98";
    }
    void aMissingFileIsReportedNotMade() {
        QFETCH(QString, missing);
        Sandbox sb;
        generateSmallSchool(sb.path(), 3, 12, 5);
        QFile::remove(sb.path(missing));
        // Stays 0 if the pass raises no error, which then fails the comparison with FileNotFound.
        int number = 0;
        QString file;
        try {
            runPass(PassKind::Final, sb.path());
        } catch (const QepError& e) {
            number = e.number();
            file = e.fileName();
        }
        QCOMPARE(number, int(err::FileNotFound));
        QVERIFY(file.endsWith(missing));
        // Opening a file for reading and writing can create it, so its absence is checked after
        // the pass and again after the reset.
        QVERIFY(!QFile::exists(sb.path(missing)));
        int resetNumber = 0;
        try {
            ResetAll(sb.path() + u'/', QStringLiteral("98"));
        } catch (const QepError& e) {
            resetNumber = e.number();
        }
        // ResetAll works without MASTERP, so with that file missing it finishes and the number
        // stays 0. The other three files are required.
        QCOMPARE(resetNumber, missing == u"MASTERP.L98" ? 0 : int(err::FileNotFound));
        QVERIFY(!QFile::exists(sb.path(missing)));
    }

    void aCourseListTooLongStopsBeforeAnyStudent() {
        Sandbox sb;
        // The one student asks for course 1, which exists, so an unchanged schedule file shows
        // that the pass stopped before placing anyone.
        QList<PlacementCourse> courses;
        for (int c = 1; c <= 201; ++c)
            courses << PlacementCourse{QStringLiteral("C%1").arg(c), {}};
        writePlacementYear(sb.path(), courses, {{QStringLiteral("Ames, Bo"), QStringLiteral("9"), {1}, {}, {}}});
        const QByteArray before = bytesOf(sb.path(QStringLiteral("SCHEDULE.L98")));
        int number = 0;
        try {
            runPass(PassKind::Final, sb.path());
        } catch (const QepError& e) {
            number = e.number();
        }
        QCOMPARE(number, 9);
        QCOMPARE(bytesOf(sb.path(QStringLiteral("SCHEDULE.L98"))), before);
    }

    void cancelledBetweenStudents() {
        Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("full")));
        QDir().mkpath(sb.path(QStringLiteral("cut")));
        // Both folders are generated from the same numbers and start out identical, so the full
        // run serves as the reference for the cut one.
        generateSmallSchool(sb.path(QStringLiteral("full")), 11, 12, 40);
        generateSmallSchool(sb.path(QStringLiteral("cut")), 11, 12, 40);
        const QByteArray before = bytesOf(sb.path(QStringLiteral("cut/SCHEDULE.L98")));
        runPass(PassKind::Final, sb.path(QStringLiteral("full")));
        // The pass asks before each student. The 18th question is answered with yes, so students 1
        // to 17 are done and student 18 is not started.
        int asked = 0;
        const PassResult r = runPass(PassKind::Final, sb.path(QStringLiteral("cut")), nullptr, 0, 1, 999,
                                     [&asked] { return ++asked == 18; });
        QVERIFY(r.cancelled);
        QCOMPARE(r.lastStudent, 17);
        const QByteArray full = bytesOf(sb.path(QStringLiteral("full/SCHEDULE.L98")));
        const QByteArray cut = bytesOf(sb.path(QStringLiteral("cut/SCHEDULE.L98")));
        // The first 17 records, 8704 bytes, must match the full run, and the rest must be as
        // before the pass. A cancel thus leaves no half-placed student.
        QCOMPARE(cut.left(17 * 512), full.left(17 * 512));
        QCOMPARE(cut.mid(17 * 512), before.mid(17 * 512));
    }

    void resetsByteForByte_data() {
        QTest::addColumn<bool>("keepManual");
        QTest::newRow("all") << false;
        QTest::newRow("all but manual") << true;
    }
    void resetsByteForByte() {
        QFETCH(bool, keepManual);
        Sandbox sb;
        // Course 2 of one section in slots 1 and 9, course 3 of two sections.
        QList<PlacementCourse> courses{
            {QStringLiteral("ATT"), {{{}, QStringLiteral("99"), QStringLiteral("99"), 0}}},
            {QStringLiteral("ENG1"), {{{1, 9}, QStringLiteral("30"), QStringLiteral("25"), 0}}},
            {QStringLiteral("MAT2"), {{{2}, QStringLiteral("30"), QStringLiteral("25"), 0}, {{3, 50}, QStringLiteral("30"), QStringLiteral("25"), 0}}}};
        QList<PlacementStudent> students;
        // 70 students placed by hand into section 2 as request 3 and, every other one, into
        // section 4 as request 7; student 5 also has a final-pass placement and a "   n".
        for (int n = 1; n <= 70; ++n) {
            // Assignments are keyed by request number. Request 3 is course 2, whose only section
            // is number 2; requests 2 and 7 are both course 3, which has sections 3 and 4. Section
            // 2 ends up with 70 students by hand, more than its maximum of 30 and more than the 66
            // a section can list.
            PlacementStudent ps{QStringLiteral("Student %1, Kept").arg(n), QStringLiteral("9"), {1, 3, 2, 0, 0, 0, 3}, {}, QString(120, u'?')};
            ps.assignments[3] = QStringLiteral("  2m");
            if (n % 2 == 0)
                ps.assignments[7] = QStringLiteral("  4m");
            if (n == 5) {
                ps.assignments[1] = QStringLiteral("  1e");
                ps.assignments[2] = QStringLiteral("   n");
                // Seven requests are there already. Twelve zeros fill 8 to 19, and the last value
                // makes request 20, the highest one, course 3, placed by hand in section 3.
                ps.requests << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 3;
                ps.assignments[20] = QStringLiteral("  3m");
            }
            students << ps;
        }
        writePlacementYear(sb.path(), courses, students);
        // Placed lists and flags, as a pass would have left them.
        {
            RecordFile f(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
            // The three courses have 1, 1 and 2 sections, so records 1 to 4 are all of them. Each
            // gets 12 old entries marked e that do not match the students' own assignments.
            for (int id = 1; id <= 4; ++id) {
                SectionRecord s(f.read(id));
                for (int n = 1; n <= 12; ++n)
                    s.appendToRoster(n, u'e');
                s.setFlag(u'q');
                f.write(id, s.raw());
            }
        }
        QList<double> gauge;
        const ResetHooks hooks{[&gauge](double p) { gauge << p; }};
        if (keepManual)
            ResetAllButManual(sb.path() + u'/', QStringLiteral("98"), 40, hooks);
        else
            ResetAll(sb.path() + u'/', QStringLiteral("98"), hooks);
        // The two resets have separate expected files, because only one of them keeps the
        // placements marked m.
        const QString dir = keepManual ? QStringLiteral("resets/all_but_manual/") : QStringLiteral("resets/all/");
        QM_COMPARE_EXPECTED(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength, dir + QStringLiteral("MASTERC.L98"));
        QM_COMPARE_EXPECTED(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength, dir + QStringLiteral("SCHEDULE.L98"));
        // Both resets report progress 73 times for this school of three courses and 70 students,
        // and the last report is 100 percent.
        QCOMPARE(gauge.size(), 3 + 70);
        QCOMPARE(gauge.last(), 100.0);
    }

    // Two processes write to the same student records at once. The test checks that neither loses
    // the other's work: the saved homerooms and requests survive the pass, and the students'
    // placements agree with the section rosters.
    void aPassWhileAnotherMachineSavesRequests() {
        Sandbox sb;
        generateSmallSchool(sb.path(), 21, 12, 200);
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {kOtherMachineFlag, sb.path(), QStringLiteral("200")});
        // Waits only for the start, not for the end, so that the pass can overlap with the saves.
        QVERIFY(other.waitForStarted());
        runPass(PassKind::Final, sb.path());
        // The other process must be done before the files are read, or the last students might not
        // have their homeroom yet.
        QVERIFY(other.waitForFinished(120000));
        QCOMPARE(other.exitCode(), 0);
        RecordFile schedules(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        QMap<int, int> placedIn;
        for (int n = 1; n <= 200; ++n) {
            const StudentSchedule s(schedules.read(n));
            // The homeroom field is three characters wide, so student 17 reads as Z7 and a blank.
            QCOMPARE(s.homeroom(), QStringLiteral("Z%1").arg(n % 10).leftJustified(3));
            QCOMPARE(s.request(8).trimmed(), QStringLiteral("1"));
            // Counts the placements by section as the student records tell them, over all 20
            // requests.
            for (int k = 1; k <= 20; ++k)
                if (s.placementMark(k) == u'e')
                    ++placedIn[s.assignedSection(k)];
        }
        // Without a single placement the loop below would check nothing and the test would pass.
        QVERIFY(!placedIn.isEmpty());
        // Every placement of the pass is counted and listed in its section.
        for (auto it = placedIn.begin(); it != placedIn.end(); ++it) {
            const SectionRecord s(sections.read(it.key()));
            int listed = 0;
            for (const RosterEntry& e : s.rosterEntries())
                listed += e.mark == u'e';
            // The comparison relies on no section taking more than 66 students, since those beyond
            // that are counted but not listed. Keep this in mind when changing the size of the
            // school.
            QCOMPARE(listed, it.value());
        }
    }
};

// The flag is checked before Qt Test sees the arguments, because qExec would reject an option it
// does not know. The four arguments are the program, the flag, the folder and the number of
// students.
int main(int argc, char* argv[]) {
    if (argc == 4 && QString::fromLocal8Bit(argv[1]) == kOtherMachineFlag) {
        QCoreApplication app(argc, argv);
        return otherMachineSavesRequests(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
    }
    QCoreApplication app(argc, argv);
    TestPassPlacement t;
    // QTEST_MAIN would do this itself. With a main written by hand it has to be called so that Qt
    // Test can find test data relative to the source file.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_pass_placement.moc"
