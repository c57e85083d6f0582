// The next-year roll-over: promotion at both school levels, the alumni record of a graduate, the
// new year's records byte for byte over a small school (roster, schedule with translated
// requests, student data, the appended alumni record), Append and Destroy with a user database
// carried in the new order, the copy questions, a record locked elsewhere, and the screen.
#include "app/register_all.h"
#include "base/commit_record.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "shell/globals.h"
#include "shell/menu_fixture.h"
#include "shell/screen_registry.h"
#include "students/data/student_data_record.h"
#include "platform/prompts.h"
#include "test_support.h"
#include "control_byte_rows.h"
#include "kill_run.h"
#include "next_year_fixture.h"
#include "utilities/data/next_year.h"
#include "utilities/next_year_screen.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {

void writeSchool(const Sandbox& sb) { writeNextYearSchool(sb.path()); }

// Both paths end in a slash because file names are appended to them directly. The alumni year is
// the old year, so graduates land in ALUMNI.L26 even though their codes carry the new year, as in
// S27SMJOA. Fields not set here keep the defaults of NextYearSetup; a test changes only the
// choices it is about.
NextYearSetup setupFor(const Sandbox& sb) {
    NextYearSetup s;
    s.dataPath = s.alumniPath = sb.path() + u'/';
    s.oldYear = s.alumniYear = QStringLiteral("26");
    s.newYear = QStringLiteral("27");
    s.schoolCode = QStringLiteral("QX");
    s.alumni = true;
    return s;
}

// Runs the roll-over without a screen, the hook standing where the user would answer. A copy is
// agreed to only when its question begins with one of the given names, so "BOOK.L" matches "Do you
// want to copy BOOK.L26 to BOOK.L27". With the default empty list each copy is refused, and the
// questions are still recorded if the caller passes a list.
NextYearResult runWith(const NextYearSetup& s, QStringList* asked = nullptr, const QStringList& yes = {}) {
    NextYearHooks h;
    h.askCopy = [&](const QString& q) {
        if (asked)
            *asked << q;
        for (const QString& y : yes)
            if (q.startsWith(QStringLiteral("Do you want to copy ") + y))
                return true;
        return false;
    };
    return NextYearRun(s, h).run();
}

// The new year's student data differs from the old only in bytes 322 to 506, which go blank. As
// many bytes go in as come out, so the record stays 512 long, and the by-value parameter leaves
// the caller's record as it was.
QByteArray withoutDays(QByteArray r) { return r.replace(322, 185, QByteArray(185, ' ')); }

// The record John A Smith must leave in the alumni file. The code is a letter, the new year and
// the name key: S + 27 + SMJOA, eight bytes, with the name in normal order straight after it at
// offset 8.
QByteArray expectedAlumnus() {
    QByteArray a(256, ' ');
    a = at(a, 0, "S27SMJOA");
    a = at(a, 8, "JOHN A SMITH");
    a = at(a, 38, "12 ELM STREET");
    a = at(a, 88, "BROOKVALE");
    a = at(a, 108, "NY");
    a = at(a, 110, "10001");
    a = at(a, 119, "555");
    a = at(a, 122, "5551234");
    a = at(a, 211, "M");
    // These two pairs of bytes are binary zeroes while unused text is blanks, so a record that was
    // merely blank-filled would fail the byte comparison.
    a.replace(216, 2, QByteArray(2, '\0'));
    a.replace(254, 2, QByteArray(2, '\0'));
    return a;
}

// The Next Year screen opened on the '26 school, its next year '27.
FRMUTNY* openNextYearScreen() {
    // The program state has to be filled before the screen is shown. The result is null if the
    // screen did not open or is of another type, so callers check it first.
    ProgramState& p = qep();
    p.IdItems[2] = QStringLiteral("QX");
    p.IdItems[3] = p.IdItems[9] = QStringLiteral("26");
    p.IdItems[4] = QStringLiteral("27");
    p.ReportCardYearCode = QStringLiteral("26");
    p.OptionCode = QStringLiteral("UTNY");
    return qobject_cast<FRMUTNY*>(ScreenRegistry::show(QStringLiteral("FRMUTNY")));
}

} // namespace

// Qt Test runs the private slots in order, and a slot ending in _data supplies the rows for the
// slot of the same name. Tests that run the roll-over in this process build their own Sandbox, so
// files written by one do not reach the next.
class TestNextYear : public QObject {
    Q_OBJECT
private slots:
    // Screens are opened by name through ScreenRegistry, so they have to be registered before the
    // first test asks for one.
    void initTestCase() { registerAllScreens(); }
    // Runs after each test function and data row, also when a check failed and the function
    // returned early, so an open screen does not carry over. elementaryHighestGrade relies on it,
    // since it never closes its screen.
    void cleanup() { closeAllScreens(); }

    void promotion_data() {
        QTest::addColumn<bool>("elementary");
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QString>("grade");
        QTest::addColumn<QString>("result"); // "G" graduate, "-" not carried, else the new code
        // Pairs of old code and expected result with 4 as the highest grade. Ordinary grades go up
        // by one, a blank becomes 0, and the codes outside the normal range are mapped too: 8 and
        // the letters A to F give 1, 9 gives 0.
        const char* const high[][2] = {{"0", "0"}, {" ", "0"}, {"1", "2"}, {"3", "4"}, {"4", "G"}, {"8", "1"},
                                       {"9", "0"}, {"A", "1"}, {"B", "1"}, {"C", "1"}, {"D", "1"}, {"E", "1"}, {"F", "1"}};
        for (const auto& c : high)
            QTest::addRow("high %s", c[0]) << false << "4" << c[0] << c[1];
        // In an elementary school the codes do not run in character order: F, E, D, 1 is one
        // upward chain and 9, A, B, C another. With 8 as the highest grade an 8 graduates, while a
        // C has nowhere to go and is not carried.
        const char* const elem8[][2] = {{"0", "0"}, {" ", "0"}, {"7", "8"}, {"8", "G"}, {"9", "A"}, {"A", "B"},
                                        {"B", "C"}, {"C", "-"}, {"D", "1"}, {"E", "D"}, {"F", "E"}};
        for (const auto& c : elem8)
            QTest::addRow("elementary to 8, %s", c[0]) << true << "8" << c[0] << c[1];
        // The same 8 that graduates from a school ending at 8 moves on to 9 when the highest grade
        // is C, so the highest grade is compared before the code is advanced.
        QTest::newRow("elementary to C, 8") << true << "C" << "8" << "9";
        QTest::newRow("elementary to C, C") << true << "C" << "C" << "G";
        QTest::newRow("elementary to 6, 6") << true << "6" << "6" << "G";
    }
    void promotion() {
        QFETCH(bool, elementary);
        QFETCH(QString, highest);
        QFETCH(QString, grade);
        QFETCH(QString, result);
        const GradePromotion p = PromoteGradeCode(grade.at(0), highest.at(0), elementary);
        // Graduate is looked at first, then carried; the new code is read only when neither of
        // those settles the result.
        const QString got = p.graduate ? QStringLiteral("G") : !p.carried ? QStringLiteral("-") : QString(p.code);
        QCOMPARE(got, result);
    }

    void alumniName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("normal");
        // The key is two letters of the last name, two of the first and the middle initial: SM +
        // JO + A. Without a middle name the last place is a blank, which keeps the key five
        // characters long.
        QTest::newRow("middle initial") << "Smith, John A" << "SMJOA" << "JOHN A SMITH";
        QTest::newRow("two names") << "Smith, John" << "SMJO " << "JOHN SMITH";
        // The second letter of each pair is expected in capitals and the first as it was typed,
        // hence sMjO, while the normal-order name is capitalised throughout.
        QTest::newRow("small letters only") << "smith, john" << "sMjO " << "JOHN SMITH";
        // A comma where a letter was expected stays a comma: no control byte in the key.
        QTest::newRow("one-letter last name") << "O, Pat" << "O,PA " << "PAT O";
        QTest::newRow("accented") << "Müller, Zoë Ann" << "MÜZOA" << "ZOË ANN MÜLLER";
        QTest::newRow("no comma") << "Prince Rogers" << "PRRO " << "ROGERS PRINCE";
    }
    void alumniName() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QFETCH(QString, normal);
        QCOMPARE(AlumniNameKey(name), key);
        QCOMPARE(NormalOrderName(name), normal);
        QVERIFY(!AlumniNameKey(name).contains(QChar(0)));
    }

    void alumniPhone_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("phone");
        // The expected result is seven characters in each row, to fill the field at offset 122 of
        // the alumni record. Ten digits keep the last seven, 2015551234 giving 5551234, and a form
        // that is not recognised gives seven blanks instead of part of a number.
        QTest::newRow("seven digits") << "5551234" << "5551234";
        QTest::newRow("with a dash") << "555-1234" << "5551234";
        QTest::newRow("ten digits") << "2015551234" << "5551234";
        QTest::newRow("blank") << "" << "       ";
        QTest::newRow("other form") << "555 12 34" << "       ";
    }
    void alumniPhone() {
        QFETCH(QString, typed);
        QFETCH(QString, phone);
        QCOMPARE(alumniHomePhone(typed), phone);
    }

    void graduateWithoutNameGetsNoRecord() {
        // A record of blanks has no name to build a key from, so the result is empty and a caller
        // must test it before using the record.
        StudentDataRecord d(QByteArray(512, ' '));
        QVERIFY(!AddGraduateToAlumni(d, QStringLiteral("QX"), QStringLiteral("27")));
        // The first letter of the code follows the school code: QX gives S in expectedAlumnus, KX
        // gives A here. The year comes next, then the name key.
        QCOMPARE(AddGraduateToAlumni(StudentDataRecord(dataRecord(school()[0])), QStringLiteral("KX"), QStringLiteral("99"))
                     ->code(),
                 QStringLiteral("A99SMJOA"));
    }

    void newYearRecords() {
        Sandbox sb;
        writeSchool(sb);
        QStringList asked;
        const NextYearResult r = runWith(setupFor(sb), &asked);
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Completed));
        // Of the four students in the school the first graduates, the second and fourth are
        // written to the new year, and the third appears in neither count.
        QCOMPARE(r.written, 2);
        QCOMPARE(r.graduates, 1);
        const QList<Student>& s = school();
        // A new roster record is built from blanks with only the name and the new grade code at
        // offset 292, so anything else taken over from the old roster would show up as a
        // difference.
        QByteArray roster = at(at(QByteArray(512, ' '), 0, s[1].name), 292, "4");
        roster += at(at(QByteArray(512, ' '), 0, s[3].name), 292, "1");
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L27")), roster);
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.L27")), withoutDays(dataRecord(s[1])) + withoutDays(dataRecord(s[3])));
        const QByteArray alumni = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // The school starts with one alumni record of 256 bytes; the graduate is appended behind
        // it and the old record keeps its place.
        QCOMPARE(alumni.size(), 512);
        QCOMPARE(alumni.mid(256), expectedAlumnus());
        QCOMPARE(asked.size(), 8);
        QCOMPARE(asked.first(), QStringLiteral("Do you want to copy DISTRICT.L26 to DISTRICT.L27"));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("DISTRICT.L27"))));
    }

    void scheduleRequests() {
        Sandbox sb;
        writeSchool(sb);
        QByteArray transl;
        for (int k = 1; k <= 12; ++k)
            transl += k == 1 ? "1  \r\n" : k == 7 ? "21 \r\n" : k == 12 ? "30 \r\n" : "   \r\n";
        sb.writeBytes(QStringLiteral("TRANSL.L27"), transl);
        NextYearSetup s = setupFor(sb);
        s.scheduler = true;
        s.alumni = false;
        QCOMPARE(int(runWith(s).outcome), int(NextYearResult::Outcome::Completed));
        // At offset 30 stands the new grade code, followed by requests of three characters each:
        // 4, then "1  ", "21 " and "30 ". The 4 and Dorn's 1 are the same codes the roster gets in
        // newYearRecords.
        QByteArray baker = at(at(QByteArray(512, ' '), 0, "Baker, Ann"), 30, "41  21 30 ");
        QByteArray dorn = at(at(QByteArray(512, ' '), 0, "Dorn, Eve"), 30, "11  ");
        QCOMPARE(sb.readBytes(QStringLiteral("SCHEDULE.L27")), baker + dorn);
        // With the scheduler chosen the schedule is written in place of the roster, and with
        // alumni off the graduate adds nothing to the 256 bytes already there.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("STUDENT.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), 256);
    }

    void missingTransferFileWritesNothing() {
        Sandbox sb;
        writeSchool(sb);
        NextYearSetup s = setupFor(sb);
        // The scheduler needs TRANSL.L27, which this test leaves out. Alumni stays on, so the
        // unchanged alumni size shows that the run gives up before it writes the graduate.
        s.scheduler = true;
        const NextYearResult r = runWith(s);
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::NoTransferFile));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("SCHEDULE.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), 256);
    }

    void appendOrDestroy_data() {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("append") << false;
        QTest::newRow("destroy") << true;
    }
    void appendOrDestroy() {
        QFETCH(bool, destroy);
        Sandbox sb;
        writeSchool(sb);
        // Two students go into both the roster and the student data, so the two files have equally
        // many records when the run starts.
        const QByteArray existing = at(QByteArray(512, ' '), 0, "Early, Kim") + at(QByteArray(512, ' '), 0, "Early, Lee");
        sb.writeBytes(QStringLiteral("STUDENT.L27"), existing);
        sb.writeBytes(QStringLiteral("SDF.L27"), existing);
        // A database of four characters a student, with two students already in the new year.
        sb.writeBytes(QStringLiteral("SDF-A-FD.L26"), "4,1\r\nColour,4,3,1\r\n");
        sb.writeBytes(QStringLiteral("SDF-A-RD.L26"), "page\r\n");
        // One group of four characters per student in roster order. Students two and four are
        // carried, so bbbb and dddd must follow them, after xxxxyyyy when appending and alone when
        // destroying.
        sb.writeBytes(QStringLiteral("SDFA.L26"), "aaaabbbbccccdddd");
        sb.writeBytes(QStringLiteral("SDFA.L27"), "xxxxyyyy");
        NextYearSetup s = setupFor(sb);
        s.alumni = false;
        s.destroy = destroy;
        const NextYearResult r = runWith(s);
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Completed));
        QCOMPARE(r.databases, QStringList{"A"});
        const QByteArray roster = sb.readBytes(QStringLiteral("STUDENT.L27"));
        // Two carried students make 1024 bytes; appended to the two already there they make 2048.
        QCOMPARE(roster.size(), destroy ? 1024 : 2048);
        QCOMPARE(roster.left(10), destroy ? QByteArray("Baker, Ann") : QByteArray("Early, Kim"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L27")), destroy ? QByteArray("bbbbdddd") : QByteArray("xxxxyyyybbbbdddd"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-FD.L27")), QByteArray("4,1\r\nColour,4,3,1\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-RD.L27")), QByteArray("page\r\n"));
    }

    void copyQuestions() {
        Sandbox sb;
        writeSchool(sb);
        // Two stretches of 48 bytes. The copy must keep them exactly, including the blanks after
        // 12.
        const QByteArray lockers = QByteArray(48, 'H') + QByteArray("12  ") + QByteArray(44, '7');
        sb.writeBytes(QStringLiteral("LOCKERS.L26"), lockers);
        sb.writeBytes(QStringLiteral("BOOK.L26"), QByteArray(128, 'o'));
        // The new year's file is longer than the old one. The copy overwrites the first 128 bytes
        // and leaves the rest, so the n bytes turn into o and the e bytes stay.
        sb.writeBytes(QStringLiteral("BOOK.L27"), QByteArray(128, 'n') + QByteArray(128, 'e'));
        // The line ends here are bare line feeds and the last line has none. The copy goes line by
        // line and gives both lines a carriage return and line feed.
        sb.writeBytes(QStringLiteral("DISTRICT.L26"), "North\nSouth");
        sb.writeBytes(QStringLiteral("PARISHES.L26"), "St. Ann\r\n");
        NextYearSetup s = setupFor(sb);
        // No students are moved, yet the copy questions are still asked and the graduate is still
        // recorded.
        s.move = false;
        const NextYearResult r = runWith(s, nullptr, {"LOCKERS.L", "BOOK.L", "DISTRICT.L", "COMMENTS.L"});
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Completed));
        // The list follows the order in which the run copies, not the order of the answers given
        // above. COMMENTS.L was agreed to as well but is not reported as copied.
        QCOMPARE(r.copied, (QStringList{"DISTRICT.L", "BOOK.L", "LOCKERS.L"}));
        QCOMPARE(sb.readBytes(QStringLiteral("LOCKERS.L27")), lockers);
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L27")), QByteArray(128, 'o') + QByteArray(128, 'e'));
        QCOMPARE(sb.readBytes(QStringLiteral("DISTRICT.L27")), QByteArray("North\r\nSouth\r\n"));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("PARISHES.L27"))));
        // Graduates only: no roster of the new year, one alumnus more.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("STUDENT.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).mid(256), expectedAlumnus());
    }

    // A file the run carries into the new year is judged as its own screens judge it: a control
    // byte where they read text (a byte below the blank, a DEL) stops the run naming the file,
    // and nothing of it reaches the new year. A user database is passed over, as one that cannot
    // be read is.
    void controlByteIsNotCarriedOver_data() {
        // Each row gives a file and the offset of the bad byte. 512 + 3 and 48 + 6 fall in the
        // second record, so checking only the first record of a file would not be enough.
        addControlByteRows({
            {"student data", "SDF.L26", 512 + 3}, {"the new year's student data", "SDF.L27", 3},
            {"the new year's roster", "STUDENT.L27", 512 + 3}, {"lockers", "LOCKERS.L26", 48 + 6},
            {"user database", "SDFA.L26", 5},
        });
    }
    void controlByteIsNotCarriedOver() {
        Sandbox sb;
        writeNextYearSchoolWithNewYear(sb.path());
        const QString file = putRowsControlByte(sb);
        // Taken after the bad byte is planted, so the final comparison expects the damaged file to
        // be still there, unchanged, along with the rest of the folder.
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        NextYearSetup s = setupFor(sb);
        s.alumni = false;
        const NextYearResult r = runWith(s, nullptr, {"LOCKERS.L"});
        // The run completes with database B alone in its list, and SDFA.L27 keeps the bytes it
        // had.
        if (file == u"SDFA.L26") {
            QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Completed));
            QCOMPARE(r.databases, QStringList{"B"});
            QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L27")), QByteArray("xxxxyyyy"));
            return;
        }
        QVERIFY(r.error);
        QCOMPARE(r.error->number(), int(err::InvalidFileFormat));
        QVERIFY2(r.error->description().startsWith(file + u' ') && r.error->description().endsWith(QStringLiteral(": the file is damaged")),
                 qPrintable(r.error->description()));
        // Lockers are read only when their copy is due, so the outcome is Stopped and the folder
        // is not compared as a whole. The other files fail the run with the folder untouched.
        if (file == u"LOCKERS.L26") { // the students went over before the copies were asked for
            QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Stopped));
            QVERIFY(!QFile::exists(sb.path(QStringLiteral("LOCKERS.L27"))));
            return;
        }
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Failed));
        QCOMPARE(folderContents(sb.path()), before);
    }

    void recordLockedElsewhereStopsTheRun() {
        Sandbox sb;
        writeSchool(sb);
        const QByteArray existing = at(QByteArray(512, ' '), 0, "Early, Kim");
        sb.writeBytes(QStringLiteral("STUDENT.L27"), existing);
        // A grade save on another machine holds record 1 of the new roster.
        RecordFile other(sb.path(QStringLiteral("STUDENT.L27")), 512);
        // The lock lasts until the end of the function and so covers the whole run. It is declared
        // after the file it belongs to and is therefore released before that file is closed.
        RecordLock held(other, 1);
        const NextYearResult r = runWith(setupFor(sb));
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Failed));
        QVERIFY(r.error);
        QCOMPARE(r.error->number(), 70);
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L27")), existing);
        // The student data file did not exist before and must not appear, and the alumni file
        // keeps its single record: the lock is met before anything is written.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("SDF.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), 256);
    }

    // Another process holds a record of the new year or the alumni file's append lock when
    // Begin is pressed: the run stops on error 70 naming the file, with nothing written.
    void heldByAnotherProcess_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("record");
        QTest::newRow("roster record") << "STUDENT.L27" << 512 << 2;
        QTest::newRow("student data record") << "SDF.L27" << 512 << 1;
        // The append lock sits one record past the highest an alumni file may have, so it does not
        // collide with the lock of a real record.
        QTest::newRow("alumni append lock") << "ALUMNI.L26" << 256 << int(AlumnusRecord::kMaxRecords + 1);
    }
    void heldByAnotherProcess() {
        QFETCH(QString, file);
        QFETCH(int, length);
        QFETCH(int, record);
        Sandbox sb;
        writeNextYearSchoolWithNewYear(sb.path());
        QProcess holder;
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(file), QString::number(length), QString::number(record)});
        QVERIFY(holder.waitForStarted());
        // The child prints a word once it has the lock. Starting the run before that would be a
        // race, and the run might go through.
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readAll().trimmed(), QByteArray("locked"));
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        int copyQuestions = 0;
        NextYearHooks h;
        // Counts the question and always answers yes, since the count is above zero after the
        // increment. The first run must not get as far as asking.
        h.askCopy = [&](const QString&) { return ++copyQuestions > 0; };
        const NextYearResult r = NextYearRun(setupFor(sb), h).run();
        // The holder is released before the results are checked, because a failing QCOMPARE
        // returns from the function at once. Waiting for it to finish also makes sure the lock is
        // gone before the second run.
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Failed));
        QVERIFY(r.error);
        QCOMPARE(r.error->number(), 70);
        QVERIFY2(r.error->fileName().endsWith(file), qPrintable(r.error->fileName()));
        QCOMPARE(copyQuestions, 0);
        QCOMPARE(folderContents(sb.path()), before);
        // The refused run must leave no interrupted save behind that the next opening of the
        // folder would have to finish.
        QCOMPARE(settleInterruptedSaves(sb.path()).finished, QStringList());
        // Once it is let go the run goes through.
        QCOMPARE(int(NextYearRun(setupFor(sb), h).run().outcome), int(NextYearResult::Outcome::Completed));
    }

    // The alumni file replaced whole on another machine (a restore, a pack sort) while the run
    // waited on its copy questions: the graduates would go into the old copy, so the run stops
    // with the file-replaced error and nothing in the folder changes.
    void alumniFileReplacedDuringTheRunStopsIt() {
        Sandbox sb;
        writeNextYearSchoolWithNewYear(sb.path());
        const QMap<QString, QByteArray> before = folderContents(sb.path());
        bool replaced = false;
        NextYearHooks h;
        h.askCopy = [&](const QString&) {
            // Several questions come up but the file is swapped only once. The folder compares
            // equal afterwards, so the new file has the same bytes as the old: the run has to
            // notice that the file is a different one, not that its contents changed.
            if (!replaced)
                replaced = replaceFileByRename(sb.path(QStringLiteral("ALUMNI.L26")));
            return true;
        };
        const NextYearResult r = NextYearRun(setupFor(sb), h).run();
        QVERIFY(replaced);
        QCOMPARE(int(r.outcome), int(NextYearResult::Outcome::Failed));
        QVERIFY(r.error);
        QCOMPARE(r.error->number(), 75);
        QCOMPARE(folderContents(sb.path()), before);
    }

    // Killed at any step, the folder is next opened wholly as before the run or wholly as
    // after it: students, graduates, copied files and databases together.
    void killedAtEachStep() {
        KillRun run;
        run.program = QStringLiteral(NEXT_YEAR_CHILD);
        run.args = [](const QString& folder) { return QStringList{folder}; };
        run.prepare = [](const QString& folder) { writeNextYearSchoolWithNewYear(folder); };
        const KillRunFigures fig = killAtEveryStep(run);
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0, qPrintable(fig.summary() + u' ' + fig.mixedFiles.join(u'|')));
        // Both sides must occur. If the kills had fallen only before or only after the point where
        // the run takes effect, a mixed count of zero would prove nothing.
        QVERIFY2(fig.before > 0 && fig.after > 0, qPrintable(fig.summary()));
    }

    // The whole run in the child's folder, as the kill run's "after" takes it.
    void childRunWritesEveryFamily() {
        Sandbox sb;
        writeNextYearSchoolWithNewYear(sb.path());
        QProcess child;
        child.start(QStringLiteral(NEXT_YEAR_CHILD), {sb.path()});
        QVERIFY(child.waitForFinished(60000));
        QVERIFY2(child.exitCode() == 0, child.readAll().constData());
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L27")).size(), 4 * 512);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L27")), QByteArray("xxxxyyyybbbbdddd"));
        // Database B has two characters a student. The two students already in the new year have
        // no entry, so four blanks hold their places and b2 and b4 line up with the appended
        // students.
        QCOMPARE(sb.readBytes(QStringLiteral("SDFB.L27")), QByteArray("    b2b4"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-RD.L27")), QByteArray("page\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("LOCKERS.L27")), sb.readBytes(QStringLiteral("LOCKERS.L26")));
        QCOMPARE(sb.readBytes(QStringLiteral("BOOK.L27")), QByteArray(128, 'o') + QByteArray(128, 'e'));
        QCOMPARE(sb.readBytes(QStringLiteral("DISTRICT.L27")), QByteArray("North\r\nSouth\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), 512);
    }

    void screen() {
        Sandbox sb;
        writeSchool(sb);
        QByteArray existing;
        // 42 records, so that the label has a real count to show; it is expected with two blanks
        // in front of the number.
        for (int i = 0; i < 42; ++i)
            existing += at(QByteArray(512, ' '), 0, "Early, Kim");
        sb.writeBytes(QStringLiteral("STUDENT.L27"), existing);
        sb.writeBytes(QStringLiteral("SDF.L27"), existing);
        auto* w = openNextYearScreen();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Next Year '26"));
        QCOMPARE(w->LbLDESAP->text(), QStringLiteral("The L27 file exists and has  42 students. Should I"));
        QVERIFY(w->PicDESAp->isVisible());
        // Neither Destroy nor Append is chosen in advance; the user has to pick one.
        QVERIFY(!w->OPTDESAP[0]->isChecked() && !w->OPTDESAP[1]->isChecked());
        QVERIFY(!w->Lstgr->isVisible());
        // Unticking the move ticks the alumni and hides the scheduler; unticking alumni ticks move.
        w->CHKSTDA->click();
        QVERIFY(w->CHKALUM->isChecked());
        QVERIFY(!w->CHKSched->isVisible());
        QVERIFY(!w->PicDESAp->isVisible());
        w->CHKALUM->click();
        QVERIFY(w->CHKSTDA->isChecked());
        QVERIFY(w->CHKSched->isVisible());
        // The click before had left alumni off and the move on. This one turns alumni back on, so
        // the run below does both.
        w->CHKALUM->click();
        QVERIFY(w->CHKALUM->isChecked());
        // Destroy asks a second time; No leaves everything as it was.
        w->OPTDESAP[0]->click();
        // The answer is queued before the click because the question comes up and is answered
        // while the click is being handled.
        sb.prompts.answer(MsgNo);
        w->sscsave->click();
        QVERIFY(sb.prompts.texts().last().contains(QStringLiteral("will be destroyed")));
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L27")), existing);
        QVERIFY(w->sscsave->isEnabled());
        sb.prompts.answer(MsgYes);
        w->sscsave->click();
        QCOMPARE(w->Gauge1->value(), 7);
        // The 42 earlier records are gone and only the two carried students remain, 2 * 512 bytes.
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L27")).size(), 1024);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).mid(256), expectedAlumnus());
        // The eight copy questions were asked (no year-1 file to copy).
        QCOMPARE(sb.prompts.texts().filter(QStringLiteral("Do you want to copy")).size(), 8);
        // A second Begin would add every student again.
        QVERIFY(!w->sscsave->isEnabled());
        keepScreenShot(w, QStringLiteral("utilities_UTNY_done"));
        // Closing may delete the screen. The guarded pointer turns null in that case, so the check
        // after the events are processed never touches a deleted widget.
        QPointer<QWidget> guard(w);
        w->close();
        QApplication::processEvents();
        QVERIFY(!guard || !guard->isVisible());
    }

    // The roll-over opens with the focus on Quit, refuses to start while the new year's file
    // waits for Destroy or Append, and asks once more with No the default: nothing is written
    // until the user says Yes.
    void beginAsksFirst_data() {
        QTest::addColumn<bool>("newYearExists");
        QTest::addColumn<int>("choice"); // -1 none, 0 Destroy, 1 Append
        QTest::addColumn<QString>("said");
        QTest::newRow("new year free") << false << -1 << QStringLiteral("Move your students and data up from '26 to '27?  This cannot be undone");
        QTest::newRow("nothing chosen") << true << -1 << QStringLiteral("Should I destroy it or append to it? Choose one");
        QTest::newRow("append") << true << 1 << QStringLiteral("Move your students and data up from '26 to '27");
        QTest::newRow("destroy") << true << 0 << QStringLiteral("Every record of STUDENT.L27 and SDF.L27 will be destroyed");
    }
    void beginAsksFirst() {
        QFETCH(bool, newYearExists);
        QFETCH(int, choice);
        QFETCH(QString, said);
        Sandbox sb;
        writeSchool(sb);
        const QByteArray existing = at(QByteArray(512, ' '), 0, "Early, Kim");
        if (newYearExists) {
            sb.writeBytes(QStringLiteral("STUDENT.L27"), existing);
            sb.writeBytes(QStringLiteral("SDF.L27"), existing);
        }
        auto* w = openNextYearScreen();
        QVERIFY(w);
        QCOMPARE(w->focusWidget(), w->sscquit);
        QCOMPARE(w->PicDESAp->isVisible(), newYearExists);
        // The value -1 means no choice and must not reach the index.
        if (choice >= 0)
            w->OPTDESAP[std::size_t(choice)]->click();
        const QByteArray alumniBefore = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        w->sscsave->click(); // no answer given: the question's default
        // One message and no more in each row: either the demand to choose or the question whose
        // default is No.
        QCOMPARE(sb.prompts.texts().size(), 1);
        QVERIFY2(sb.prompts.texts().constFirst().contains(said), qPrintable(sb.prompts.texts().constFirst()));
        // A missing file reads as empty bytes, so the next line checks separately that the file
        // was not created.
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L27")), newYearExists ? existing : QByteArray());
        QCOMPARE(QFileInfo::exists(sb.path(QStringLiteral("STUDENT.L27"))), newYearExists);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), alumniBefore);
        QCOMPARE(w->Gauge1->value(), 0);
        QVERIFY(w->sscsave->isEnabled());
        w->close();
        QApplication::processEvents();
    }

    void elementaryHighestGrade() {
        Sandbox sb;
        ProgramState& p = qep();
        // The E in this item makes the screen offer the list of highest grades, which stays hidden
        // in the screen test. It is set before the screen is shown, and 8 is expected as the grade
        // selected at the start.
        p.IdItems[41] = QStringLiteral("E");
        p.IdItems[4] = QStringLiteral("27");
        p.OptionCode = QStringLiteral("UTNY");
        auto* w = qobject_cast<FRMUTNY*>(ScreenRegistry::show(QStringLiteral("FRMUTNY")));
        QVERIFY(w);
        QVERIFY(w->Lstgr->isVisible());
        QCOMPARE(w->Lstgr->count(), 15);
        QCOMPARE(w->Lstgr->currentItem()->text(), QStringLiteral("8"));
        // The sandbox is empty, so there is no file of the new year and nothing to destroy or
        // append to.
        QVERIFY(!w->PicDESAp->isVisible());
    }
};

QTEST_MAIN(TestNextYear)
#include "tst_next_year.moc"
