// The save of the course list and of the section counts, as a table of small folders: a new
// set, updates that raise, lower (with the user's choice of sections), empty a course, or meet
// courses added since the set was built, and the cases that must write nothing at all.
#include "scheduler_fixture.h"
#include "scheduling/data/section_set_save.h"
#include <QDir>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
using Courses = QList<FixtureCourse>;
} // namespace
// The macro specializes a Qt template, which has to happen outside the unnamed namespace, so that
// namespace is closed before this line and opened again after it. The tables below need the
// registration for their Courses columns.
Q_DECLARE_METATYPE(Courses)
namespace {

// Stands in for the user: the callbacks handed to the save append what they were told or asked to
// `log` and take replies from the front of `answers`. Both kinds of question draw on that one
// list, so a row's answers have to stand in the order the questions come. The callbacks capture
// `this`, so the object must stay in place for as long as the save may call them.
struct ScriptedQuestions {
    QStringList log;
    QStringList answers;
    SetSaveQuestions questions() {
        SetSaveQuestions q;
        q.message = [this](const QString& t) { log << QStringLiteral("msg: ") + t; };
        q.untitledMessage = [this](const QString& t) { log << QStringLiteral("untitled: ") + t; };
        // When the answers run out a null string is returned, which the save takes as the user
        // cancelling; the "cancel at keep" row depends on that.
        q.keepSection = [this](const QString& def) {
            log << QStringLiteral("keep? ") + def;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
        q.yesNo = [this](const QString& t) {
            // Forty characters are kept, which is exactly the length of "Since you changed the
            // number of sections", so the rest of the wording is not checked here.
            log << QStringLiteral("yes/no: ") + t.left(40);
            // An empty list counts as No, so a row that expects the schedules to be adjusted must
            // supply its own "Yes".
            return !answers.isEmpty() && answers.takeFirst() == u"Yes";
        };
        return q;
    }
};

// The order matters: kLengths below is matched to this list by index, so a file added here needs
// its record length at the same place there.
const QStringList kFiles{QStringLiteral("QEPCL.L98"), QStringLiteral("MASTERC.L98"), QStringLiteral("MASTERP.L98"),
                         QStringLiteral("SCHEDULE.L98"), QStringLiteral("MATRIX.L98")};
const int kLengths[] = {CourseRecord::kLength, SectionRecord::kLength, SlotRecord::kLength, StudentSchedule::kLength,
                        ConflictRow::kLength};

// The old set of a course list as a build makes it, each section meeting in the slot of its
// number, and student n placed by request 1 in section n (grid letter "A" in slot n).
void writeOldSet(const Sandbox& sb, const Courses& before, bool withSet, bool withMatrix) {
    writeRecords(sb.path(QStringLiteral("QEPCL.L98")), courseRecords(before));
    if (withMatrix)
        writeRecords(sb.path(QStringLiteral("MATRIX.L98")), matrixRows(int(before.size())));
    // Without a set the folder holds just the course list and, if wanted, the matrix: the state
    // before a first build.
    if (!withSet)
        return;
    const QList<QByteArray> sections = sectionRecords(before);
    QList<QByteArray> slotList, students;
    // A record is written for each slot, filled or not, since records are found by their number.
    // With five sections, slots 1 to 5 get one entry each and the others stay empty.
    for (int k = 1; k <= SlotRecord::kSlots; ++k) {
        SlotRecord r = SlotRecord::empty();
        if (k <= sections.size())
            r.addEntry(SectionRecord(sections[k - 1]).slotEntry());
        slotList << r.raw();
    }
    // There is one student per section, so what happens to section n can be read from student n.
    // With ATT 1 and BIO 3, student 3 requests course 2 and sits in section 3, BIO's second.
    for (int n = 1; n <= sections.size(); ++n) {
        const SectionRecord sec(sections[n - 1]);
        StudentSchedule s = StudentSchedule::newStudent();
        s.setName(QStringLiteral("Student, Number %1").arg(n));
        s.setRequest(1, QString::number(sec.courseNumber()));
        s.placeRequest(1, n, u'e');
        ScheduleGrid g;
        g.mark(sec.meetingGrid(), ScheduleGrid::requestLetter(1));
        s.setGrid(g);
        students << s.raw();
    }
    writeRecords(sb.path(QStringLiteral("MASTERC.L98")), sections);
    writeRecords(sb.path(QStringLiteral("MASTERP.L98")), slotList);
    writeRecords(sb.path(QStringLiteral("SCHEDULE.L98")), students);
}

// The table is loaded from records, the same form the course list file has, and not filled in by
// hand.
CourseListTable tableOf(const Courses& after) {
    CourseListTable t;
    t.load(courseRecords(after));
    return t;
}

// A file that does not exist comes out as empty bytes, so a file that appears with content or
// disappears also shows as a difference.
QMap<QString, QByteArray> snapshot(const Sandbox& sb) {
    QMap<QString, QByteArray> out;
    for (const QString& f : kFiles)
        out[f] = sb.readBytes(f);
    return out;
}
} // namespace

// The tests share one pattern: write an old set into a sandbox folder, run the save on a changed
// course list with scripted answers, then check the outcome, the exact questions and the files.
class TestSectionSetSave : public QObject {
    Q_OBJECT
private slots:
    void sectionSave_data() {
        // A course is given as code, number of sections and first section. In `after` the first
        // section is still the old one, or 0 for a course the set does not know, because working
        // out the new one is the save's job.
        QTest::addColumn<Courses>("before");
        QTest::addColumn<bool>("withSet");
        QTest::addColumn<Courses>("after");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QStringList>("questions");

        const QString question = QStringLiteral("yes/no: Since you changed the number of sections");
        // The messages in the order they must come when the user agrees to have the schedules
        // adjusted.
        const QStringList doneYes{question, QStringLiteral("msg: Student schedules adjusted"), QStringLiteral("msg: place holder 1 adjusted"),
                                  QStringLiteral("msg: transfer completed")};
        const FixtureCourse att{QStringLiteral("ATT"), 1, 1};

        // Mode D builds the set and is expected to ask nothing, here with no old set and in the
        // next row with one to replace.
        QTest::newRow("build") << Courses{{"ATT", 1, 0}, {"BIO", 2, 0}, {"CHEM", 0, 0}} << false
                               << Courses{{"ATT", 1, 0}, {"BIO", 2, 0}, {"CHEM", 0, 0}} << "D" << QStringList{} << QStringList{};
        QTest::newRow("destroy and rebuild") << Courses{att, {"BIO", 2, 2}, {"CHEM", 1, 4}} << true
                                             << Courses{att, {"BIO", 3, 2}, {"CHEM", 1, 4}} << "D" << QStringList{} << QStringList{};
        // The same change as the row above, but as an update (U). BIO grows from sections 2-3 to
        // 2-4, so CHEM's section moves from 4 to 5. Nothing is dropped, so there is no question
        // about which to keep.
        QTest::newRow("raise") << Courses{att, {"BIO", 2, 2}, {"CHEM", 1, 4}} << true << Courses{att, {"BIO", 3, 2}, {"CHEM", 1, 4}}
                               << "U" << QStringList{"Yes"} << doneYes;
        const QString keepText = QStringLiteral(
            "msg: Course BIO , had 3 section(s).  You now want  2 section(s).  Indicate which  2 section(s) I should keep.");
        // The answers "2" and "3" count within BIO, which means sections 3 and 4 of the whole set;
        // section 2 is dropped. The numbers in the "keep?" lines are the suggested defaults. The
        // final "Yes" answers the question about the schedules.
        QTest::newRow("lower with answers")
            << Courses{att, {"BIO", 3, 2}, {"CHEM", 1, 5}} << true << Courses{att, {"BIO", 2, 2}, {"CHEM", 1, 5}} << "U"
            << QStringList{"2", "3", "Yes"} << (QStringList{keepText, "keep?  1", "keep?  2"} + doneYes);
        const QString again = QStringLiteral("msg: Please give a section number from 1 to 3 that is not kept yet.");
        // 7 is outside 1 to 3 and is refused, then 3 is taken; the second 3 is refused as already
        // kept, then 2 is taken. Each refusal repeats the question with the same default.
        QTest::newRow("an answer asked again")
            << Courses{att, {"BIO", 3, 2}, {"CHEM", 1, 5}} << true << Courses{att, {"BIO", 2, 2}, {"CHEM", 1, 5}} << "U"
            << QStringList{"7", "3", "3", "2", "Yes"}
            << (QStringList{keepText, "keep?  1", again, "keep?  1", "keep?  2", again, "keep?  2"} + doneYes);
        // CHEM goes from 3 sections to 1, yet no "keep?" question is expected when the lowered
        // course is the last one.
        QTest::newRow("lower the last course") << Courses{att, {"BIO", 1, 2}, {"CHEM", 3, 3}} << true
                                               << Courses{att, {"BIO", 1, 2}, {"CHEM", 1, 3}} << "U" << QStringList{"Yes"} << doneYes;
        // With no section left there is nothing to choose, so again only the schedules are asked
        // about. CHEM's section moves from 4 to 2.
        QTest::newRow("to none") << Courses{att, {"BIO", 2, 2}, {"CHEM", 1, 4}} << true << Courses{att, {"BIO", 0, 2}, {"CHEM", 1, 4}}
                                 << "U" << QStringList{"Yes"} << doneYes;
        QTest::newRow("added at the end") << Courses{att, {"BIO", 1, 2}} << true << Courses{att, {"BIO", 1, 2}, {"CHEM", 2, 0}} << "U"
                                          << QStringList{"Yes"} << doneYes;
        // NEW takes section 3, so CHEM's two sections move from 3-4 to 4-5, and CHEM itself
        // becomes course 4 instead of 3.
        QTest::newRow("inserted mid-list")
            << Courses{att, {"BIO", 1, 2}, {"CHEM", 2, 3}} << true << Courses{att, {"BIO", 1, 2}, {"NEW", 1, 0}, {"CHEM", 2, 3}} << "U"
            << QStringList{"Yes"} << doneYes;
        // A "No" leaves out the message about the student schedules; the place holder step and the
        // final message still follow.
        QTest::newRow("schedules left as they are")
            << Courses{att, {"BIO", 2, 2}, {"CHEM", 1, 4}} << true << Courses{att, {"BIO", 3, 2}, {"CHEM", 1, 4}} << "U"
            << QStringList{"No"}
            << QStringList{question, QStringLiteral("msg: place holder 1 adjusted"), QStringLiteral("msg: transfer completed")};
    }
    void sectionSave() {
        QFETCH(Courses, before);
        QFETCH(Courses, after);
        QFETCH(QString, mode);
        Sandbox sb;
        QFETCH(bool, withSet);
        writeOldSet(sb, before, withSet, true);
        ScriptedQuestions ask;
        QFETCH(QStringList, answers);
        ask.answers = answers;
        SectionSetSave save(sb.path() + u'/', QStringLiteral("98"), ask.questions(), ScheduleShape(5, 8));
        QCOMPARE(save.saveSections(tableOf(after), mode.at(0)), SectionSetSave::Outcome::Saved);
        QFETCH(QStringList, questions);
        // The whole log is compared, so an extra, missing or reordered message fails the row. The
        // next check catches the opposite slip, an answer that no question used up.
        QCOMPARE(ask.log, questions);
        QVERIFY(ask.answers.isEmpty());
        // The row's name picks the folder of expected files: "lower with answers" reads from
        // set_save/lower_with_answers/. Renaming a row therefore means renaming its folder.
        const QString folder = QStringLiteral("set_save/%1/").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
        for (int i = 0; i < kFiles.size(); ++i)
            if (QFileInfo::exists(sb.path(kFiles[i])))
                QM_COMPARE_EXPECTED(sb.path(kFiles[i]), kLengths[i], folder + kFiles[i] + QStringLiteral(".txt"));
    }

    // What the expected files of the table show, said once more in numbers.
    void keptSectionsKeepTheirData() {
        Sandbox sb;
        const FixtureCourse att{QStringLiteral("ATT"), 1, 1};
        writeOldSet(sb, {att, {"BIO", 3, 2}, {"CHEM", 1, 5}}, true, true);
        ScriptedQuestions ask;
        ask.answers = QStringList{"2", "3", "Yes"};
        SectionSetSave save(sb.path() + u'/', QStringLiteral("98"), ask.questions());
        QCOMPARE(save.saveSections(tableOf({att, {"BIO", 2, 2}, {"CHEM", 1, 5}}), u'U'), SectionSetSave::Outcome::Saved);
        // Entry n, counted from 1, is the old number of new section n. BIO had sections 2, 3 and 4
        // and lost 2, so the new sections 2, 3 and 4 were 3, 4 and 5.
        QCOMPARE(save.sectionMap(), (QVector<int>{1, 3, 4, 5}));
        RecordFile sections(sb.path(QStringLiteral("MASTERC.L98")), SectionRecord::kLength);
        QCOMPARE(sections.count(), 4);
        const SectionRecord s2(sections.read(2));
        // New section 2 is old section 3 with its teacher and its meeting in slot 3; only its
        // number within the course is new, 1 instead of 2.
        QCOMPARE(s2.teacher().trimmed(), QStringLiteral("Teacher 3"));
        QVERIFY(s2.meetingGrid().meets(3));
        QCOMPARE(s2.sectionNumber(), 1);
        QCOMPARE(SectionRecord(sections.read(4)).courseCode().trimmed(), QStringLiteral("CHEM"));
        RecordFile students(sb.path(QStringLiteral("SCHEDULE.L98")), StudentSchedule::kLength);
        // Student 2 sat in the dropped section: the assignment becomes four blanks and the letter
        // A of request 1 leaves the grid.
        const StudentSchedule dropped(students.read(2));
        QCOMPARE(dropped.assignment(1), QStringLiteral("    "));
        QVERIFY(!dropped.scheduleGrid().contains(u'A'));
        // Students of surviving sections follow the renumbering, 3 to 2 and 5 to 4, and keep the
        // "e" they were placed with.
        QCOMPARE(StudentSchedule(students.read(3)).assignment(1), QStringLiteral("  2e"));
        QCOMPARE(StudentSchedule(students.read(5)).assignment(1), QStringLiteral("  4e"));
        RecordFile courses(sb.path(QStringLiteral("QEPCL.L98")), CourseRecord::kLength);
        QCOMPARE(CourseRecord(courses.read(3)).firstSection(), 4);
        QCOMPARE(CourseRecord(courses.read(3)).field(CourseRecord::FirstSection), QStringLiteral(" 4 "));
        RecordFile slotList(sb.path(QStringLiteral("MASTERP.L98")), SlotRecord::kLength);
        // Slot 2 held just the dropped section, so only the closing mark remains. Slot 3 still
        // lists its section, now under the new number within BIO.
        QCOMPARE(SlotRecord(slotList.read(2)).entriesText().trimmed(), QStringLiteral("*"));
        QCOMPARE(SlotRecord(slotList.read(3)).entries().size(), 1);
        QCOMPARE(SlotRecord(slotList.read(3)).entries().first().sectionNumber, QStringLiteral(" 1"));
    }

    // Nothing at all is written when the matrix is missing, the user cancels a "Keep
    // section" answer, the counts overrun the files or nothing changed.
    void nothingWritten_data() {
        QTest::addColumn<Courses>("after");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("withMatrix");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("lastQuestion");
        const FixtureCourse att{QStringLiteral("ATT"), 1, 1};
        const QString noMatrix = QStringLiteral("untitled: You must first print your Conflict Matrix (PM)");
        QTest::newRow("update without the matrix") << Courses{att, {"BIO", 4, 2}, {"CHEM", 1, 5}} << "U" << false << QStringList{}
                                                   << int(SectionSetSave::Outcome::NoMatrix) << noMatrix;
        QTest::newRow("build without the matrix") << Courses{att, {"BIO", 3, 2}, {"CHEM", 1, 5}} << "D" << false << QStringList{}
                                                  << int(SectionSetSave::Outcome::NoMatrix) << noMatrix;
        // One answer for two questions: the first keep is accepted and the cancel comes at the
        // second, so a choice already made must not reach the files either.
        QTest::newRow("cancel at keep") << Courses{att, {"BIO", 2, 2}, {"CHEM", 1, 5}} << "U" << true << QStringList{"3"}
                                        << int(SectionSetSave::Outcome::Cancelled) << "keep?  2";
        QTest::newRow("more than 99 sections") << Courses{att, {"BIO", 100, 2}, {"CHEM", 1, 5}} << "U" << true << QStringList{}
                                               << int(SectionSetSave::Outcome::TooMany) << "msg: Nothing was saved: a course can";
        // These are the counts of the old set that the test writes, so the update has nothing to
        // do.
        QTest::newRow("no change") << Courses{att, {"BIO", 3, 2}, {"CHEM", 1, 5}} << "U" << true << QStringList{}
                                   << int(SectionSetSave::Outcome::NoChanges) << "msg: No changes made.";
    }
    void nothingWritten() {
        QFETCH(Courses, after);
        QFETCH(QString, mode);
        Sandbox sb;
        const FixtureCourse att{QStringLiteral("ATT"), 1, 1};
        QFETCH(bool, withMatrix);
        writeOldSet(sb, {att, {"BIO", 3, 2}, {"CHEM", 1, 5}}, true, withMatrix);
        const auto before = snapshot(sb);
        ScriptedQuestions ask;
        QFETCH(QStringList, answers);
        ask.answers = answers;
        SectionSetSave save(sb.path() + u'/', QStringLiteral("98"), ask.questions());
        QFETCH(int, outcome);
        QCOMPARE(int(save.saveSections(tableOf(after), mode.at(0))), outcome);
        QFETCH(QString, lastQuestion);
        QVERIFY2(ask.log.last().startsWith(lastQuestion), qPrintable(ask.log.last()));
        QCOMPARE(snapshot(sb), before);
        // The map is sorted by file name, as the folder listing is, so the two lists can be
        // compared directly. Files with no bytes are left out, which covers the missing matrix.
        QStringList present;
        for (auto it = before.begin(); it != before.end(); ++it)
            if (!it.value().isEmpty())
                present << it.key();
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files, QDir::Name), present); // no work file left behind
    }

    // The course list's own save: up to the last course, and blank records where courses were
    // removed from the end of a longer file.
    void courseListSave() {
        Sandbox sb;
        const Courses five{{"ATT", 1, 1}, {"BIO", 1, 2}, {"CHEM", 1, 3}, {"PHYS", 1, 4}, {"ART", 1, 5}};
        writeRecords(sb.path(QStringLiteral("QEPCL.L98")), courseRecords(five));
        CourseListTable t;
        t.load(courseRecords(five));
        // The later course goes first; deleting 2 first would move ART from place 5 to 4. ATT,
        // CHEM and PHYS remain.
        t.deleteAt(5);
        t.deleteAt(2);
        ScriptedQuestions ask;
        SectionSetSave save(sb.path() + u'/', QStringLiteral("98"), ask.questions());
        QCOMPARE(save.saveCourseList(t), SectionSetSave::Outcome::Saved);
        QVERIFY(ask.log.isEmpty());
        RecordFile f(sb.path(QStringLiteral("QEPCL.L98")), CourseRecord::kLength);
        // The file keeps its five records instead of being cut to three; records 4 and 5 are
        // blanked so that no old course is read back from them.
        QCOMPARE(f.count(), 5);
        QCOMPARE(CourseRecord(f.read(2)).code().trimmed(), QStringLiteral("CHEM"));
        QCOMPARE(CourseRecord(f.read(3)).code().trimmed(), QStringLiteral("PHYS"));
        QVERIFY(!CourseRecord(f.read(4)).isUsed());
        QVERIFY(!CourseRecord(f.read(5)).isUsed());
    }

    void nextSectionId() {
        QList<CourseRecord> courses;
        for (const QByteArray& r : courseRecords({{"ATT", 1, 1}, {"BIO", 2, 2}, {"CHEM", 0, 4}, {"", 0, 0}}))
            courses << CourseRecord(r);
        // BIO holds sections 2 and 3, so the next free one is 4. CHEM with no sections and the
        // unnamed course do not push it further, and an empty list gives 0.
        QCOMPARE(SectionSetSave::nextSectionIdOf(courses), 4);
        QCOMPARE(SectionSetSave::nextSectionIdOf({}), 0);
    }
};

QTEST_GUILESS_MAIN(TestSectionSetSave)
#include "tst_section_set_save.moc"
