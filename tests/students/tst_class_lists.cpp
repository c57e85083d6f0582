// The class-list builder: the files of a small school in each order, the teacher parts and
// their file names, the stops, and the screen run through the registry.
#include "app/register_all.h"
#include "base/file_names.h"
#include "shell/screen_registry.h"
#include "shell/screen_services.h"
#include "students/class_list_screen.h"
#include "students/data/class_lists.h"
#include "test_support.h"
#include "tst_grade_fixture.h"
#include "codelists/data/code_list_file.h"
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <csignal>

using namespace qm;
using namespace qm::test;

namespace {
// The year code forms the file extensions: L98 for the school's files and G98 for the class lists.
const QString kYear = QStringLiteral("98");

// The school of these tests. Students (number: name, homeroom, grade, courses):
//  1 Zeller 7A 1 [2,3]   2 Adams 7A 2 [005]   3 @Gone 7A [2]   4 Baker " 7A" 1 [2,4]
//  5 Cole 7a [3]   6 free   7 Adams 10 3 [2]   8 Young 9C A [2]   9 Moss 8B 9 [2]   10 Adams 8B 1 [3]
void writeSchool(const Sandbox& sb) {
    // A student's number is the position in this list counted from 1, so the blank sixth entry
    // must stay or the later numbers shift. The course numbers are written as " 2", "005" and "4 "
    // on purpose: the builder must read them as 2, 5 and 4.
    writeRoster(sb.path(QStringLiteral("data/STUDENT.L98")),
                {{QStringLiteral("Zeller, Amy"), QStringLiteral("7A"), QStringLiteral("1"), {QStringLiteral(" 2"), QStringLiteral("3")}},
                 {QStringLiteral("Adams, Bob"), QStringLiteral("7A"), QStringLiteral("2"), {QStringLiteral("005")}},
                 {QStringLiteral("@Gone, Carl"), QStringLiteral("7A"), QStringLiteral("1"), {QStringLiteral("2")}},
                 {QStringLiteral("Baker, Dana"), QStringLiteral(" 7A"), QStringLiteral("1"), {QStringLiteral("2"), QString(), QStringLiteral("4 ")}},
                 {QStringLiteral("Cole, Eve"), QStringLiteral("7a"), QStringLiteral("2"), {QStringLiteral("3")}},
                 {QString(), QString(), QString(), {}},
                 {QStringLiteral("Adams, Bob"), QStringLiteral("10"), QStringLiteral("3"), {QStringLiteral("2")}},
                 {QStringLiteral("Young, Fay"), QStringLiteral("9C"), QStringLiteral("A"), {QStringLiteral("2")}},
                 {QStringLiteral("Moss, Gil"), QStringLiteral("8B"), QStringLiteral("9"), {QStringLiteral("2")}},
                 {QStringLiteral("Adams, Bob"), QStringLiteral("8B"), QStringLiteral("1"), {QStringLiteral("3")}}});
    // The homerooms "0" and blank must give no list, so no file for NOBODY or EMPTY may appear. 9C
    // has no teacher and falls to TEACHER, and 7A and 10 share SMITH.
    writeLines(sb.path(QStringLiteral("data/HOMEROOM.L98")),
               {QStringLiteral("7A ,SMITH"), QStringLiteral("8B ,Jones"), QStringLiteral("0  ,NOBODY"), QStringLiteral("   ,EMPTY"),
                QStringLiteral("9C ,"), QStringLiteral("10 ,SMITH")});
    writeLines(sb.path(QStringLiteral("data/COURSE.L98")),
               {QStringLiteral("Attendance,,,,"), QStringLiteral("Algebra,MR. SMITH,1,,"), QStringLiteral("Biology,MRS. VAN DYKE,1,,"),
                QStringLiteral("Chemistry,,1,,"), QStringLiteral("Drama,smith,1,,"), QStringLiteral("Empty Course,MR. SMITH,,,")});
}

QStringList fileLines(const Sandbox& sb, const QString& name) { return readTextLines(sb.path(QStringLiteral("data/") + name)); }

QStringList classListNames(const Sandbox& sb) { return classListFiles(sb.path(QStringLiteral("data/")), kYear); }

// The year's lists as a run finds them: file names and bytes.
QMap<QString, QByteArray> listsOnDisk(const Sandbox& sb) {
    // Whole bytes are kept, so a changed order, blank or line end shows up when two of these maps
    // are compared.
    QMap<QString, QByteArray> out;
    for (const QString& name : classListNames(sb))
        out[name] = sb.readBytes(QStringLiteral("data/") + name);
    return out;
}
// A complete set from an earlier run, plus a teacher the new set no longer has.
QMap<QString, QByteArray> writeOldLists(const Sandbox& sb) {
    // The old set is in student-number order, which tests can tell apart from a set built in
    // another order.
    const ClassListResult r = buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::StudentNumber);
    // QVERIFY returns without a value and so cannot be used in a function that returns a map.
    // Going on without old lists would make the later comparisons meaningless.
    if (r.outcome != ClassListResult::Outcome::Completed)
        qFatal("no old lists");
    // A completed run removes this file, so finding it afterwards shows that a stopped run cleared
    // nothing.
    writeLines(sb.path(QStringLiteral("data/GONE.G98")), {QStringLiteral(" 1 "), QStringLiteral(" 3 "), QStringLiteral(" 0 ")});
    return listsOnDisk(sb);
}


// Pictures of the screen for looking at it (QM_SCREENSHOTS names a folder): the screen as it
// stands when the run's closing message is asked.
class PicturePrompts : public ScriptedPrompts {
public:
    int message(const QString& text, MsgButtons b, MsgIcon i, const QString& title, int d) override {
        // The picture is taken before the message is answered, because the screen may be gone once
        // the run goes on.
        if (QWidget* w = ScreenRegistry::find(QStringLiteral("FRMEEEL")))
            shot(w, QStringLiteral("class_lists_done"));
        // The base class records the text and gives the scripted answer, so texts() works as with
        // plain ScriptedPrompts.
        return ScriptedPrompts::message(text, b, i, title, d);
    }
    // Static, so that a test can also take the idle screen, when no message is being asked.
    static void shot(QWidget* w, const QString& name) {
        const QString dir = qEnvironmentVariable("QM_SCREENSHOTS");
        // Without the variable nothing is drawn or saved, and an ordinary run leaves no pictures
        // behind.
        if (!dir.isEmpty())
            w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
    }
};
} // namespace

// Most tests write the small school into a fresh Sandbox, call the builder directly and compare
// the resulting files. The later ones drive the same run through the screen and check its
// messages.
class TestClassLists : public QObject {
    Q_OBJECT
private slots:
    // The registry can only show a screen by name once it is registered, so this comes before
    // every test.
    void initTestCase() { registerAllScreens(); }
    // Runs after each test, also a failed one, so a screen left open does not carry over into the
    // next test.
    void cleanup() {
        if (auto* w = qobject_cast<QepScreen*>(ScreenRegistry::find(QStringLiteral("FRMEEEL"))))
            w->closeFromCode();
    }

    // The course column chooses which of the two functions a row tests. Homeroom names have no
    // period check, so their rows expect false.
    void teacherParts_data() {
        QTest::addColumn<bool>("course");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("period");
        QTest::newRow("course title") << true << "MR. SMITH" << "SMITH" << false;
        // Only the last word of a course teacher's name is used, so VAN is lost and the file
        // becomes DYKE.
        QTest::newRow("course last word") << true << "MRS. VAN DYKE" << "DYKE" << false;
        // Course names are cut to eight characters; the last row shows that homeroom names are
        // not.
        QTest::newRow("course cut to 8") << true << "WASHINGTONIAN" << "WASHINGT" << false;
        // With no blank after the period the title cannot be split off, so the whole text stays
        // and the flag is set. "MR. SMITH" leaves only SMITH, which has no period.
        QTest::newRow("course no blank after period") << true << "MR.SMITH" << "MR.SMITH" << true;
        QTest::newRow("course trailing period") << true << "SMITH JR." << "JR." << true;
        QTest::newRow("course empty") << true << "" << "TEACHER" << false;
        QTest::newRow("homeroom as read") << false << "Smith" << "Smith" << false;
        QTest::newRow("homeroom empty") << false << "" << "TEACHER" << false;
        // A homeroom teacher's name that starts with a digit is treated like an empty one.
        QTest::newRow("homeroom digit first") << false << "9LIVES" << "TEACHER" << false;
        QTest::newRow("homeroom not cut") << false << "WASHINGTONIAN" << "WASHINGTONIAN" << false;
    }
    void teacherParts() {
        QFETCH(bool, course);
        QFETCH(QString, item);
        QFETCH(QString, part);
        QFETCH(bool, period);
        // Starts as false because the homeroom function does not touch it; the comparison below
        // then holds for both kinds.
        bool hasPeriod = false;
        QCOMPARE(course ? courseTeacherPart(item, &hasPeriod) : homeroomTeacherPart(item), part);
        QCOMPARE(hasPeriod, period);
    }

    void fileNamesAreSafe_data() {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "SMITH" << "SMITH.G98";
        // Slashes and dots are both dropped, so the name cannot lead to another folder:
        // "Z/../../x" leaves Z and x.
        QTest::newRow("folder parts removed") << "Z/../../x" << "Zx.G98";
        QTest::newRow("backslash and colon") << "C:\\WIN" << "CWIN.G98";
        QTest::newRow("apostrophe") << "O'BRIEN" << "OBRIEN.G98";
        QTest::newRow("blank kept inside") << "VAN DYKE" << "VAN DYKE.G98";
        // A name made only of dropped characters would leave just an extension, so it becomes
        // TEACHER as an empty name does.
        QTest::newRow("nothing left") << "*?/" << "TEACHER.G98";
    }
    void fileNamesAreSafe() {
        QFETCH(QString, part);
        QFETCH(QString, file);
        QCOMPARE(classListFileName(part, kYear), file);
    }

    // A file is a row of blocks: the course number, its students and a closing 0. In SMITH the
    // first block is 1, 2, 4: student 3 is left out for the @ in the name, and student 5 because
    // "7a" is not "7A". Only the student-number order writes a blank after the student numbers;
    // headings and zeros have it in every order.
    void filesOfEachOrder_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("smith");
        QTest::addColumn<QStringList>("jones");
        // SMITH: homerooms 7A and 10, then courses 2, 5 (teacher "smith") and 6 (no students).
        QTest::newRow("student number")
            << 0
            << QStringList{" 1 ", " 1 ", " 2 ", " 4 ", " 0 ", " 1 ", " 7 ", " 0 ", " 2 ", " 1 ", " 4 ", " 7 ", " 8 ", " 9 ", " 0 ",
                           " 5 ", " 2 ", " 0 ", " 6 ", " 0 "}
            << QStringList{" 1 ", " 9 ", " 10 ", " 0 "};
        // Homerooms by grade then name; courses by name alone (same names: by number text).
        QTest::newRow("by grade")
            << 1
            << QStringList{" 1 ", " 4", " 1", " 2", " 0 ", " 1 ", " 7", " 0 ", " 2 ", " 7", " 4", " 9", " 8", " 1", " 0 ",
                           " 5 ", " 2", " 0 ", " 6 ", " 0 "}
            << QStringList{" 1 ", " 10", " 9", " 0 "};
        // Homerooms by name; courses by homeroom as text (" 7A" before "10 " before "7A "), then name.
        QTest::newRow("alphabetic")
            << 2
            << QStringList{" 1 ", " 2", " 4", " 1", " 0 ", " 1 ", " 7", " 0 ", " 2 ", " 4", " 7", " 1", " 9", " 8", " 0 ",
                           " 5 ", " 2", " 0 ", " 6 ", " 0 "}
            << QStringList{" 1 ", " 10", " 9", " 0 "};
    }
    void filesOfEachOrder() {
        QFETCH(int, order);
        QFETCH(QStringList, smith);
        QFETCH(QStringList, jones);
        Sandbox sb;
        writeSchool(sb);
        // The number in the table is cast to the enumeration, so 0, 1 and 2 must stay student
        // number, by grade and alphabetic.
        const ClassListResult r = buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder(order));
        QCOMPARE(int(r.outcome), int(ClassListResult::Outcome::Completed));
        // "smith" from course 5 shares the file of SMITH, and Jones keeps the letters of the
        // homeroom list.
        QCOMPARE(classListNames(sb), (QStringList{"DYKE.G98", "Jones.G98", "SMITH.G98", "TEACHER.G98"}));
        QCOMPARE(fileLines(sb, QStringLiteral("SMITH.G98")), smith);
        QCOMPARE(fileLines(sb, QStringLiteral("Jones.G98")), jones);
        // Homeroom 9C has no teacher and course 4 none either: both go to TEACHER.
        QCOMPARE(fileLines(sb, QStringLiteral("TEACHER.G98")).first(), QStringLiteral(" 1 "));
        // The first block takes three lines (1, student 8 and 0), so the block of course 4 starts
        // at index 3. Its student 4 has the trailing blank only in order 0.
        QCOMPARE(fileLines(sb, QStringLiteral("TEACHER.G98")).mid(3), (QStringList{" 4 ", order ? " 4" : " 4 ", " 0 "}));
        // Five lines are the heading, three students and the closing 0.
        QCOMPARE(fileLines(sb, QStringLiteral("DYKE.G98")).size(), 5); // course 3: Zeller, Cole, Adams
        // Checked on the raw bytes, because the list of lines does not show which line ends were
        // written.
        QVERIFY(sb.readBytes(QStringLiteral("data/SMITH.G98")).startsWith(" 1 \r\n"));
    }

    void sameNamesSortByNumberText() {
        Sandbox sb;
        // The roster starts as 112 blank records, and only the entries at 11 and 111 are filled,
        // giving students 12 and 112.
        QVector<Student> roster(112);
        roster[11] = {QStringLiteral("Same, Name"), QStringLiteral("5A"), QStringLiteral("1"), {QStringLiteral("2")}};
        roster[111] = roster[11];
        writeRoster(sb.path(QStringLiteral("data/STUDENT.L98")), roster);
        writeLines(sb.path(QStringLiteral("data/COURSE.L98")), {QStringLiteral("Attendance,,,,"), QStringLiteral("Art,LEE,,,")});
        writeLines(sb.path(QStringLiteral("data/HOMEROOM.L98")), {QStringLiteral("5A ,LEE")});
        buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::Alphabetic);
        // Equal names are ordered by the number as text: " 112" comes before " 12" because 1 is
        // less than 2 in the third character. A numeric comparison would turn them round.
        QCOMPARE(fileLines(sb, QStringLiteral("LEE.G98")),
                 (QStringList{" 1 ", " 112", " 12", " 0 ", " 2 ", " 112", " 12", " 0 "}));
    }

    void largeBlockSorts() {
        Sandbox sb;
        // The names run backwards: student 1 is Name649 and student 650 is Name000, so sorting
        // must reverse the whole block.
        QVector<Student> roster;
        for (int i = 0; i < 650; ++i)
            roster << Student{QStringLiteral("Name%1, X").arg(649 - i, 3, 10, QChar(u'0')), QStringLiteral("1"), QStringLiteral("1"),
                              {QStringLiteral("2")}};
        writeRoster(sb.path(QStringLiteral("data/STUDENT.L98")), roster);
        writeLines(sb.path(QStringLiteral("data/COURSE.L98")), {QStringLiteral("Attendance,,,,"), QStringLiteral("Gym,COACH,,,")});
        // Without homerooms the COACH file holds only the block of course 2, which keeps the line
        // count simple.
        writeLines(sb.path(QStringLiteral("data/HOMEROOM.L98")), {});
        const ClassListResult r = buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::ByGrade);
        QCOMPARE(int(r.outcome), int(ClassListResult::Outcome::Completed));
        const QStringList l = fileLines(sb, QStringLiteral("COACH.G98"));
        // 650 students plus the heading and the closing 0.
        QCOMPARE(l.size(), 652);
        for (int i = 1; i <= 650; ++i)
            QCOMPARE(l[i], QStringLiteral(" %1").arg(651 - i)); // reverse roster order by name
    }

    void runStartsEveryFileEmpty() {
        Sandbox sb;
        writeSchool(sb);
        // Old lists of this year, in any case, go; another year's stay.
        writeLines(sb.path(QStringLiteral("data/smith.g98")), {QStringLiteral(" 3 "), QStringLiteral(" 99 "), QStringLiteral(" 0 ")});
        writeLines(sb.path(QStringLiteral("data/GONE.G98")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
        // Only the year's own extension may be cleared, so this list for 97 has to survive.
        writeLines(sb.path(QStringLiteral("data/KEEP.G97")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
        buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::StudentNumber);
        QCOMPARE(classListNames(sb), (QStringList{"DYKE.G98", "Jones.G98", "SMITH.G98", "TEACHER.G98"}));
        QCOMPARE(fileLines(sb, QStringLiteral("SMITH.G98")).first(5), (QStringList{" 1 ", " 1 ", " 2 ", " 4 ", " 0 "}));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("data/KEEP.G97"))));
    }

    // Every way a run can stop leaves the year's lists exactly as they were: teachers used to
    // be left without a class list.
    void stoppedRunLeavesTheOldLists_data() {
        // The text chooses the way of stopping in the test below, and outcome is the result it
        // must lead to.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("outcome");
        QTest::newRow("period in a teacher's name") << "period" << int(ClassListResult::Outcome::PeriodInTeacher);
        QTest::newRow("failed write") << "write" << int(ClassListResult::Outcome::WriteFailed);
        QTest::newRow("stopped by the user") << "user" << int(ClassListResult::Outcome::Stopped);
    }
    void stoppedRunLeavesTheOldLists() {
        QFETCH(QString, how);
        QFETCH(int, outcome);
        Sandbox sb;
        writeSchool(sb);
        // The old lists are made while the input is still good; the branches below then spoil the
        // input, the target or the run.
        const QMap<QString, QByteArray> old = writeOldLists(sb);
        ClassListHooks hooks;
        int records = 0;
        int asked = 0;
        if (how == u"period") {
            // "MR.DYKE" has no blank after the period, which stops the run. The Algebra line
            // before it is good, so a builder that wrote as it went would already have changed
            // SMITH.
            writeLines(sb.path(QStringLiteral("data/COURSE.L98")),
                       {QStringLiteral("Attendance,,,,"), QStringLiteral("Algebra,MR. SMITH,1,,"), QStringLiteral("Biology,MR.DYKE,1,,"),
                        QStringLiteral("Chemistry,,1,,")});
        } else if (how == u"write") {
            // A folder where the new TEACHER file must go.
            QVERIFY(QFile::remove(sb.path(QStringLiteral("data/TEACHER.G98"))));
            // A folder of that name cannot be replaced by a file, so this write fails every time
            // it is tried.
            QVERIFY(QDir().mkpath(sb.path(QStringLiteral("data/TEACHER.G98"))));
            // The first failure answers true and asks for another try; the second answers false
            // and gives up, so the hook is called twice.
            hooks.retryWrite = [&](const QepError&) { return ++asked < 2; };
        } else {
            // Answers true 24 times and false on the 25th call, so the run is stopped after it has
            // begun its work.
            hooks.keepGoing = [&] { return ++records < 25; };
        }
        // The run builds the lists in another order than the old ones, so any write would show.
        const ClassListResult r = buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::Alphabetic, hooks);
        QCOMPARE(int(r.outcome), outcome);
        // Nothing may be reported as written, even when only one of the files failed.
        QVERIFY(r.written.isEmpty());
        QMap<QString, QByteArray> now = listsOnDisk(sb);
        QMap<QString, QByteArray> before = old;
        if (how == u"write") {
            QCOMPARE(asked, 2); // retried once, then given up
            QCOMPARE(r.failed, QStringList{QStringLiteral("TEACHER.G98")});
            // This name is taken out of both maps because the test itself replaced the old file
            // with a folder; the other files are still compared byte for byte.
            now.remove(QStringLiteral("TEACHER.G98")); // the folder
            before.remove(QStringLiteral("TEACHER.G98"));
        }
        QCOMPARE(now, before);
        // New lists are prepared under temporary names, and a stopped run must not leave those
        // behind either.
        QCOMPARE(QDir(sb.path(QStringLiteral("data"))).entryList({QStringLiteral("*.qmtmp-*")}, QDir::Files), QStringList());
    }

    // A missing, unreadable or damaged input is reported before anything is written; a run
    // used to go on and finish "successfully" over an empty set.
    void missingOrDamagedInputStopsTheRun_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");
        // The expected QepError number: 53 for a missing file, 75 for a folder in its place and
        // 321 for a file beyond its size limit.
        QTest::addColumn<int>("error");
        QTest::newRow("no roster") << "STUDENT.L98" << "remove" << 53;
        QTest::newRow("no homeroom list") << "HOMEROOM.L98" << "remove" << 53;
        QTest::newRow("no course list") << "COURSE.L98" << "remove" << 53;
        QTest::newRow("course list is a folder") << "COURSE.L98" << "folder" << 75;
        QTest::newRow("roster far too large") << "STUDENT.L98" << "grow" << 321;
        QTest::newRow("course list far too long") << "COURSE.L98" << "grow" << 321;
    }
    void missingOrDamagedInputStopsTheRun() {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(int, error);
        Sandbox sb;
        writeSchool(sb);
        const QMap<QString, QByteArray> old = writeOldLists(sb);
        const QString path = sb.path(QStringLiteral("data/") + file);
        // The good file goes first in every case, which leaves the name free for the folder or the
        // oversized file.
        QVERIFY(QFile::remove(path));
        if (damage == u"folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (damage == u"grow" && file.startsWith(u"STUDENT")) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // One record more than the limit, at 512 bytes each. Only the length is set, so the
            // test need not write all that data.
            QVERIFY(f.resize(qint64(ReportCardRecord::kMaxRecords + 1) * 512)); // sparse
        } else if (damage == u"grow") {
            // One line more than the limit. Each line is well formed, so only their number can be
            // the cause of the error.
            sb.writeBytes(QStringLiteral("data/") + file, QByteArray("Gym,COACH,,,\r\n").repeated(CodeListFile::kMaxLines + 1));
        }
        // Stays 0 if the builder returns normally, and the comparison below then fails: these
        // errors must be thrown, not returned as an outcome.
        int number = 0;
        try {
            buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::StudentNumber);
        } catch (const QepError& e) {
            number = e.number();
            // The error must name the damaged file itself, since the user is told which file to
            // look at.
            QVERIFY2(e.fileName().endsWith(file), qPrintable(e.fileName()));
        }
        QCOMPARE(number, error);
        QCOMPARE(listsOnDisk(sb), old);
        // Checked only for the removed file, because the other cases put something at that path
        // themselves.
        if (damage == u"remove")
            QVERIFY(!QFile::exists(path)); // reading created nothing
    }

    void emptyListsComplete() {
        Sandbox sb;
        writeSchool(sb);
        writeLines(sb.path(QStringLiteral("data/HOMEROOM.L98")), {});
        writeLines(sb.path(QStringLiteral("data/COURSE.L98")), {QStringLiteral("Attendance,,,,")});
        // An empty result is still a completed run, so this old list is removed like any other.
        writeLines(sb.path(QStringLiteral("data/OLD.G98")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
        const ClassListResult r = buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::StudentNumber);
        QCOMPARE(int(r.outcome), int(ClassListResult::Outcome::Completed));
        QCOMPARE(classListNames(sb), QStringList{}); // no homerooms and no courses: no lists
    }

    // A roster whose last record was torn by a failed write: the torn record is no student,
    // though its bytes hold a course number (the builder used to round it up to a student).
    void tornRosterTailIsNoStudent() {
        Sandbox sb;
        writeSchool(sb);
        // The torn student would be number 11, in homeroom 7A and course 5, and both of these
        // belong to SMITH.
        const ReportCardRecord torn = studentRecord({QStringLiteral("Torn, Tim"), QStringLiteral("7A"), QStringLiteral("1"), {QStringLiteral("5")}});
        // Only 300 of the record's 512 bytes are added. Rounding the file length up would count an
        // eleventh student.
        sb.writeBytes(QStringLiteral("data/STUDENT.L98"), sb.readBytes(QStringLiteral("data/STUDENT.L98")) + torn.raw().left(300));
        buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::StudentNumber);
        const QStringList smith = fileLines(sb, QStringLiteral("SMITH.G98"));
        // Student 5 is in no block of SMITH, so the first " 5 " is the heading of course 5. From
        // there on only student 2 may follow.
        QCOMPARE(smith.mid(smith.indexOf(QStringLiteral(" 5 "))), (QStringList{" 5 ", " 2 ", " 0 ", " 6 ", " 0 "}));
        QVERIFY(!smith.contains(QStringLiteral(" 11 ")));
    }

    // A build killed at any moment leaves every teacher a whole class list.
    void killedBuildsLeaveEveryTeacherAList() {
        Sandbox sb;
        writeSchool(sb);
        // The set is built once before any kill, so each later build replaces lists that are
        // already whole.
        buildClassLists(sb.path(QStringLiteral("data/")), kYear, ClassListOrder::Alphabetic);
        const QMap<QString, QByteArray> whole = listsOnDisk(sb);
        QCOMPARE(whole.size(), 4);
        constexpr int kKills = 30;
        for (int k = 0; k < kKills; ++k) {
            QProcess builder;
            builder.start(QStringLiteral(CLASS_LIST_HELPER), {sb.path(QStringLiteral("data/")), kYear});
            QVERIFY(builder.waitForStarted());
            // Waits for the helper's first output, so the kill hits a running program and not one
            // that is still starting.
            QVERIFY(builder.waitForReadyRead(20000));
            // A random wait of 0 to 29 milliseconds moves the kill to another point of the build
            // in each round.
            QTest::qSleep(QRandomGenerator::global()->bounded(30));
            ::kill(pid_t(builder.processId()), SIGKILL);
            QVERIFY(builder.waitForFinished(10000));
            // The helper works on the same unchanged school, so old and replaced files have the
            // same bytes. A missing, short or mixed file would show at once.
            QCOMPARE(listsOnDisk(sb), whole);
        }
        qInfo("%d kills of a class-list build: every teacher kept a whole list each time", kKills);
    }

    void readingTeacherFiles() {
        const ClassListFileContents c = parseClassList(
            {QStringLiteral(" 1 "), QStringLiteral(" 12"), QStringLiteral(""), QStringLiteral(" 0 "), QStringLiteral(" 5 "),
             QStringLiteral(" 0 "), QStringLiteral(" 7 "), QStringLiteral(" 3 ")});
        // The blank line gives no number, but the zeros stay in this flat list.
        QCOMPARE(c.numbers, (QVector<int>{1, 12, 0, 5, 0, 7, 3}));
        QCOMPARE(c.blocks.size(), 2); // numbers after the last 0 are no block
        QCOMPARE(c.blocks[0].course, 1);
        // The first number of a block is the course; those up to the next 0 are its students.
        QCOMPARE(c.blocks[0].students, QVector<int>{12});
        QCOMPARE(c.blocks[1].course, 5);
        // A course without students still makes a block, like course 6 in the file of SMITH.
        QVERIFY(c.blocks[1].students.isEmpty());
        // The owner is the file name without its extension, in capitals.
        QCOMPARE(classListOwner(QStringLiteral("smith.g98")), QStringLiteral("SMITH"));
    }

    // The option decides the year: EEEL takes ReportCardYearCode, 98 here, and UTPS takes
    // CurrentYearCode, 97.
    void screenBuildsTheLists_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("caption");
        QTest::newRow("class lists") << "EEEL" << "QEP - Class Lists '98";
        QTest::newRow("pack and sort") << "UTPS" << "QEP - Class Lists '97";
    }
    void screenBuildsTheLists() {
        QFETCH(QString, option);
        QFETCH(QString, caption);
        Sandbox sb;
        writeSchool(sb);
        // The last two characters of the caption are the year, so the files get the extension that
        // the option will look for. The roster's name is also put in small letters, which the run
        // must still find.
        QDir(sb.path(QStringLiteral("data"))).rename(QStringLiteral("STUDENT.L98"), QStringLiteral("student.l") + caption.right(2));
        QDir(sb.path(QStringLiteral("data"))).rename(QStringLiteral("HOMEROOM.L98"), QStringLiteral("HOMEROOM.L") + caption.right(2));
        // For 98 the old and new names are the same, so this rename and the one before it change
        // nothing, and their results are not checked.
        QDir(sb.path(QStringLiteral("data"))).rename(QStringLiteral("COURSE.L98"), QStringLiteral("COURSE.L") + caption.right(2));
        qep().OptionCode = option;
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().CurrentYearCode = QStringLiteral("97");
        // The path is given with a backslash and relative to the sandbox, as the program stores
        // it.
        qep().DataPath = QStringLiteral("data\\");
        PicturePrompts pictures;
        auto* s = qobject_cast<FRMEEEL*>(ScreenRegistry::show(QStringLiteral("FRMEEEL")));
        QVERIFY(s);
        PicturePrompts::shot(s, QStringLiteral("class_lists_idle"));
        QCOMPARE(s->windowTitle(), caption);
        // Alphabetic is the order chosen at the start, so the test must pick another one to show
        // that the buttons are used.
        QVERIFY(s->optorder[2]->isChecked());
        s->optorder[0]->setChecked(true);
        // The run closes the screen, which may delete it. The guarded pointer turns null then,
        // whereas s would be left dangling.
        QPointer<FRMEEEL> guard(s);
        s->sscsave->click();
        QVERIFY(pictures.texts().contains(QStringLiteral("Routine Completed Successfully")));
        QVERIFY(!guard || guard->isUnloaded());
        const QString y = caption.right(2);
        // Student-number order gives 9 before 10, each with a trailing blank; both sorted orders
        // would put 10 first.
        QCOMPARE(readTextLines(sb.path(QStringLiteral("data/Jones.G") + y)), (QStringList{" 1 ", " 9 ", " 10 ", " 0 "}));
        qep().DataPath = QStringLiteral("data\\"); // the menu the run went back to read the start folder's ID file
        QCOMPARE(storedSaveCount(), QStringLiteral("1")); // the school's count
    }

    void screenReportsThePeriod() {
        Sandbox sb;
        writeSchool(sb);
        // The last word of "SMITH JR." is "JR.", so the message names that part and not the whole
        // teacher.
        writeLines(sb.path(QStringLiteral("data/COURSE.L98")), {QStringLiteral("Attendance,,,,"), QStringLiteral("Algebra,SMITH JR.,1,,")});
        qep().OptionCode = QStringLiteral("EEEL");
        qep().ReportCardYearCode = kYear;
        qep().DataPath = QStringLiteral("data\\");
        auto* s = qobject_cast<FRMEEEL*>(ScreenRegistry::show(QStringLiteral("FRMEEEL")));
        QVERIFY(s);
        s->sscsave->click();
        // The only message of the run: after this stop there must be no closing message about
        // success.
        QCOMPARE(sb.prompts.texts(),
                 QStringList{QStringLiteral("Error--there must be a blank after the period in a teacher's name, JR., has a problem. "
                                            "Go to Edit Courses and fix it.\r\nYour class lists were not changed.")});
    }

    void screenReportsAMissingList() {
        Sandbox sb;
        writeSchool(sb);
        QFile::remove(sb.path(QStringLiteral("data/HOMEROOM.L98")));
        // An old list is in place, so the test can show that the second message, that the lists
        // were not changed, is true.
        writeLines(sb.path(QStringLiteral("data/SMITH.G98")), {QStringLiteral(" 1 "), QStringLiteral(" 0 ")});
        qep().OptionCode = QStringLiteral("EEEL");
        qep().ReportCardYearCode = kYear;
        qep().DataPath = QStringLiteral("data\\");
        PicturePrompts pictures;
        auto* s = qobject_cast<FRMEEEL*>(ScreenRegistry::show(QStringLiteral("FRMEEEL")));
        QVERIFY(s);
        s->sscsave->click();
        // The order matters: first the missing file is named, then the outcome of the run is told.
        QCOMPARE(pictures.texts(),
                 (QStringList{QStringLiteral("The file HOMEROOM.L98 does not exist and is used by this routine.  Please remember to create it."),
                              QStringLiteral("The class lists could not be built.\r\nYour class lists were not changed.")}));
        QCOMPARE(classListNames(sb), QStringList{QStringLiteral("SMITH.G98")});
        QCOMPARE(fileLines(sb, QStringLiteral("SMITH.G98")), (QStringList{" 1 ", " 0 "}));
    }

    void closeBoxWhileIdleLeaves() {
        Sandbox sb;
        // No school files are written here, so the screen must be able to open and close without
        // them.
        qep().OptionCode = QStringLiteral("EEEL");
        auto* s = qobject_cast<FRMEEEL*>(ScreenRegistry::show(QStringLiteral("FRMEEEL")));
        QVERIFY(s);
        QPointer<FRMEEEL> guard(s);
        // Closes the screen as the user's close box does, unlike closeFromCode() in cleanup().
        s->close();
        QVERIFY(!guard || guard->isUnloaded());
        // With no run going on there is nothing to stop, so closing must not ask a question.
        QVERIFY(sb.prompts.log.isEmpty());
    }
};

// Supplies main() with an application object, which the screen tests need for their widgets.
QTEST_MAIN(TestClassLists)
#include "tst_class_lists.moc"
