// The transcripts of a small class year written with the permanent-record classes: each
// variant printed to a text file and compared byte for byte with its checked-in expected file
// (QM_UPDATE_EXPECTED=1 rewrites them; read them before checking them in); the errors of a run;
// and print screen 1 under "RCPT" opened through the registry.
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "records/data/permanent_grade_box.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "report_fixture.h"
#include "reports/frmprn1.h"
#include "reports/register_reports.h"
#include "reports/lists/transcripts.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "print_screen_test.h"
#include "test_support.h"
#include <QComboBox>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace qm;
using namespace qm::test;

namespace {
using PR = PermanentRecord;
using Items = QMap<int, QString>;

// The student codes below begin with this key, and what follows it names the student's own file:
// L27CADI is stored as data\L27\CADI.L27, beside the class year's PERMREC.L27.
const QString kClassKey = QStringLiteral("L27"); // school code "LV", class of 2027

// A grade box of the second year filled from a few marks, the others blank as the editor stamps them.
void placeGradeBoxes(IndividualRecordFile& ind, const QString& name30, bool secondYearFilled) {
    // Builds one filled and one blank box, then stamps one of them into each of the four years.
    // Every student gets the same courses and marks; only the name and the choice for the second
    // year differ.
    QVector<CourseLine> courses;
    // These courses, the finals below and the first five rows run in parallel: row sl takes course
    // number sl + 1 and finals[sl], so Homeroom, first in the list, has a blank final.
    for (const char* c : {"Homeroom,Halloran,0", "English 9,Okonkwo,1", "Algebra I,Pemberton,1", "Biology,Varga,1", "Latin I,Reyes,1"})
        courses << CourseLine::fromFields(QString::fromLatin1(c).split(u','));
    GradeBoxSettings settings;
    settings.schoolCode = QStringLiteral("LV");
    settings.labelScheme = QStringLiteral("CA");
    settings.yearCode = QStringLiteral("24");
    GradeBoxMarks m;
    // leftJustified pads a shorter name to 30 characters but does not cut a longer one. The third
    // student's name is exactly 30 long and passes unchanged.
    m.name = toStored(name30.leftJustified(30));
    // The absences run 0, 1, 2, 3 and the tardies 0, 1, 0, 1, so a swapped row would show in the
    // expected files.
    for (int q = 0; q < 4; ++q) {
        m.absences[q] = QString::number(q);
        m.tardies[q] = QString::number(q % 2);
    }
    const char* finals[5] = {"   ", " 91", " 78", " 85", " 59"};
    for (int sl = 0; sl < 12; ++sl) {
        GradeBoxMarks::Slot& slot = m.rows[sl];
        // Every mark is set to three blanks before the first five rows get theirs. The order
        // matters: blanking afterwards would wipe fa and ca again. Rows 6 to 12 stay blank and
        // have no course number.
        for (QString* t : {&slot.q1, &slot.q2, &slot.q3, &slot.q4, &slot.ca, &slot.se, &slot.re, &slot.fa})
            *t = QStringLiteral("   ");
        if (sl < 5) {
            slot.courseNo = QString::number(sl + 1);
            slot.fa = QString::fromLatin1(finals[sl]);
            slot.ca = QString::fromLatin1(finals[sl]);
        }
    }
    const QList<QByteArray> filled = grade_box::filled(m, GradeBoxCourses(courses), settings);
    const QList<QByteArray> blank = grade_box::blank(QStringLiteral("CA"), QStringLiteral("MT"), QStringLiteral("FE"));
    // Box lines count from 1 and the prepared lists from 0, hence b - 1. With secondYearFilled
    // false all four years get the blank box.
    for (int year = 1; year <= 4; ++year)
        for (int b = 1; b <= IndividualRecordFile::kBoxLines; ++b)
            ind.placeBoxLine(year, b, (year == 2 && secondYearFilled ? filled : blank)[b - 1]);
}

// Holds what the cases tell the students apart by; the other fields are made up from the seed in
// writeTranscriptStudent.
struct TranscriptStudent {
    QString code, name, parent, diploma;
    QList<QByteArray> remaining; // lines after the grade boxes, in place of the template's
};

// Writes a student in both places a transcript is read from: record n of the class year's file,
// and the individual file named by the code. The seed varies the made-up fields, so one student's
// data printed under another's name would show.
void writeTranscriptStudent(PermanentRecordFile& file, int n, const TranscriptStudent& st, int seed) {
    PR r;
    r.setText(PR::Code, st.code);
    r.setText(PR::Name, st.name);
    r.setText(PR::Parent, st.parent);
    r.setText(PR::Address, QStringLiteral("%1 Quarry Road").arg(10 + seed));
    r.setText(PR::City, QStringLiteral("Brackenridge"));
    r.setText(PR::State, QStringLiteral("VT"));
    r.setText(PR::ZipCode, QStringLiteral("05733"));
    r.setText(PR::Phone, QStringLiteral("55501044%1").arg(seed, 2, 10, QChar(u'0')));
    r.setText(PR::Sex, seed % 2 ? QStringLiteral("F") : QStringLiteral("M"));
    // The seed is placed as one digit of the day, so it has to stay between 0 and 9: seed 2 gives
    // 03/12/09.
    r.setText(PR::BirthDate, QStringLiteral("03/1%1/09").arg(seed));
    r.setText(PR::BirthPlace, QStringLiteral("Pike Hollow, VT"));
    r.setText(PR::SocialSecurityNo, QStringLiteral("000-00-00%1").arg(seed, 2, 10, QChar(u'0')));
    r.setText(PR::Parish, QStringLiteral("Holy Cross, Upper Valley")); // longer than its 20 columns
    r.setText(PR::EntranceDate, QStringLiteral("09/05/23"));
    r.setText(PR::LastSchool, QStringLiteral("St. Brendan School"));
    r.setText(PR::GraduationDate, QStringLiteral("06/20/27"));
    r.setText(PR::Diploma, st.diploma);
    // The two calls store different figures, so the one standing printed in place of the other
    // shows in the expected text.
    r.setClassStanding(false, QStringLiteral("91.4375"), QStringLiteral(" %1").arg(seed), QStringLiteral("112"));
    r.setClassStanding(true, QStringLiteral("92.25"), QStringLiteral("  %1").arg(seed), QStringLiteral("110"));
    // Dates and grades alternate in the field numbering, so both move on by two. For t = 2 the
    // date two pairs after MathDate becomes 06/12/25 and the grade beside it "  82".
    for (int t = 0; t < 6; ++t) {
        r.setText(PR::MathDate + 2 * t, QStringLiteral("06/1%1/25").arg(t));
        r.setText(PR::MathGrade + 2 * t, QStringLiteral("  8%1").arg(t));
    }
    r.setText(PR::DescriptionYear, QStringLiteral("11"));
    // The value runs through 5 to 1 and never reaches 0: seed 1 gives 4, 3, 2, 1, 5, 4, 3, 2 over
    // the eight fields.
    for (int d = 0; d < 8; ++d)
        r.setText(PR::Participation + d, QString::number(5 - (d + seed) % 5));
    r.setText(PR::CollegeEntered, QStringLiteral("Harrow Valley University"));
    r.setText(PR::CollegeDate, QStringLiteral("09/01/27"));
    file.write(n, r);

    IndividualRecordFile ind = IndividualRecordFile::fromTemplate(st.name, st.parent);
    // Only seed 2 leaves the second year blank, so the second student's transcript shows four
    // years without marks.
    placeGradeBoxes(ind, st.name, seed != 2);
    // Keeps the grade part and drops the lines the template has after it. With nothing in
    // remaining the record ends right at the last grade line, the shortest one the run accepts;
    // runErrors cuts one line more.
    ind.lines() = ind.lines().mid(0, IndividualRecordFile::kGradeLines) + st.remaining;
    ind.write(PermanentRecordCode::storedPath(qep().DataPath, st.code));
}

// Three students: a full record whose remaining entries share and change blocks; a record of
// exactly 45 lines with no diploma; a distinguished code with a long name and only the sent
// transcripts and notes.
void writeTranscriptFixture() {
    setFixtureItems();
    qep().setItem(63, QStringLiteral("334517"));
    PermanentRecordFile file;
    file.open(qep().DataPath, kClassKey);
    // Builds a stored line from the type letter, the two-character rank, a blank and the data in
    // the stored encoding: 'N', "01" and a text give "N01 " followed by that text.
    const auto w = [](char type, const char* rank, const QString& data) {
        return QByteArray(1, type) + rank + ' ' + toStored(data);
    };
    TranscriptStudent first{QStringLiteral("L27ABCLM"), QStringLiteral("Abernathy, Clara M"), QStringLiteral("Mrs. Ruth Abernathy"),
                            QStringLiteral("R"), {}};
    // The order is deliberate. The second line has a type but no rank or text, only 78 blanks, and
    // stands between two entries of its own type. The later lines change type again and again, and
    // the last has a letter the printing does not know.
    first.remaining = {
        w('M', "01", QStringLiteral("Entered 2023 from St. Brendan School.")),
        QByteArray("M") + QByteArray(78, ' '),
        w('M', "02", QStringLiteral("Summer session course credited to the year.")),
        w('E', "01", QStringLiteral("PSAT 1210  (October 2025)")),
        w('S', "01", QStringLiteral("06/14/26Founders' Scholarship")),
        w('T', "01", QStringLiteral("01/10/27Millbrook State College")),
        w('W', "01", QStringLiteral("Chess Club                    XX  ")),
        w('W', "02", QStringLiteral("Varsity Soccer                 XXX")),
        w('W', "03", QStringLiteral("Key Club")), // saved short: the year columns stay in place
        w('X', "01", QStringLiteral("06/15/24Regents Algebra I             88")),
        w('N', "01", QStringLiteral("Parent conference held on the schedule change.")),
        w('Z', "01", QStringLiteral("a line of no known type")),
    };
    TranscriptStudent second{QStringLiteral("L27CADI"), QStringLiteral("Castellano, Diego"), QStringLiteral("Mr. Tomas Castellano"),
                             QStringLiteral("X"), {}};
    TranscriptStudent third{QStringLiteral("L27DOEVJ1"), QStringLiteral("Dorsey-Whitcombe, Evangeline J"), QStringLiteral("Ms. Lena Dorsey"),
                            QStringLiteral("S"), {}};
    third.remaining = {w('T', "01", QStringLiteral("12/01/26Coldwater Institute")),
                       w('N', "01", QStringLiteral("Transcript held until the fees are paid."))};
    // Record number and seed are the same here, which ties the blank second year to Castellano in
    // record 2.
    writeTranscriptStudent(file, 1, first, 1);
    writeTranscriptStudent(file, 2, second, 2);
    writeTranscriptStudent(file, 3, third, 3);
}

// storedPath gives the name with backslashes, as it also appears in the error texts. Resolving it
// gives the real path that QFile can use.
QString transcriptIndividualPath(const QString& code) {
    return resolveFileName(PermanentRecordCode::storedPath(qep().DataPath, code));
}

// A failed check returns only from this function. The test is marked as failed, but the calling
// case goes on to its remaining checks.
void compareTranscriptExpected(const QByteArray& got, const QString& expected) {
    const QString path = fixturePath(QStringLiteral("reports/expected/") + expected);
    // With the variable set, the expected file is rewritten first and then read back, so the
    // comparison agrees with itself. The inner QFile closes at the end of its block, which puts
    // the bytes on disk before the second one reads them.
    if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(got);
    }
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(f.readAll()));
}

// Runs the transcripts over the fixture's open record file to data/report.txt.
QByteArray runTranscriptsToFile(const Sandbox& sb, TranscriptOptions o, int* pages = nullptr) {
    // The options come in as a copy because the pointer set below leads to this local file and
    // must not outlive the call.
    PermanentRecordFile file;
    openPermanentRecords(file, qep().DataPath, kClassKey);
    o.permanentRecords = &file;
    // A fixed date keeps the printed text the same from day to day; otherwise it would never match
    // the expected files.
    if (o.printedOn.isEmpty())
        o.printedOn = QStringLiteral("06/22/27");
    OpenOutput(QStringLiteral("report.txt"), DeviceTextFile, 8.5, 11);
    try {
        printTranscripts(o);
        // Set only when the run reaches its end. After an abandoned run the caller's own starting
        // value is still there.
        if (pages)
            *pages = outputState().PageCount;
        CloseOutput();
    } catch (const ReportAbandoned&) {
        // An abandoned run is closed as well, so what was printed up to the error can be read
        // back. The error cases depend on that to see which students came out.
        CloseOutput();
    }
    return sb.readBytes(QStringLiteral("data/report.txt"));
}

// The students whose transcripts a text holds, by their first student line.
QStringList transcriptStudentsIn(const QString& text) {
    // The name fills the first 30 columns of the line that also carries the Parent label, and
    // trimming removes its padding. The text must already be decoded from UTF-8, since left(30)
    // counts characters and the frame characters take several bytes each.
    QStringList names;
    for (const QString& l : text.split(QStringLiteral("\r\n")))
        if (l.contains(QStringLiteral(" │Parent:  ")))
            names << l.left(30).trimmed();
    return names;
}

// The log also holds the pauses and plain messages. Filtering by kind lets a case ask for no
// errors even where the run paused.
QList<ScriptedPrompts::Asked> errorScreensIn(const ScriptedPrompts& p) {
    QList<ScriptedPrompts::Asked> out;
    for (const ScriptedPrompts::Asked& a : p.log)
        if (a.kind == u"error")
            out << a;
    return out;
}

// Stops the run where the user would press Cancel Printing: at the first pause.
class CancelAtPause : public ScriptedPrompts {
public:
    // The flag is set while the pause is being answered, and the scripted answer is still given.
    // The run thus goes on as after a normal pause and finds the cancel later.
    int message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) override {
        if (text == u"Page one printed. Flip page.")
            qep().PrintAborted = -1;
        return ScriptedPrompts::message(text, buttons, icon, title, defaultButton);
    }
};

// Goes through the screen registry, so initTestCase must have registered the screens. Callers
// check the result before using it.
FRMPRN1* openTranscriptScreen() { return openPrintScreen<FRMPRN1>(QStringLiteral("FRMPRN1"), QStringLiteral("RCPT")); }
} // namespace

// The alias is needed here: the comma in QMap<int, QString> would split the macro's argument in
// two.
Q_DECLARE_METATYPE(Items)
Q_DECLARE_METATYPE(TranscriptOptions::Content)

class TestListTranscripts : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the cases. The registry has to know FRMPRN1 before any case opens it by
    // name.
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
    }
    // Runs after every case and every table row, also when a check failed, so no screen is carried
    // into the next one. The golden rows open no print screen and pass through here as well.
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMPRN1"));
    }

    // The pauses and pages follow from the range: three students with two sides each make 3 pauses
    // and 6 new pages. For a single one with item 64 set, only the page after the transcript is
    // left, so 1 and 1.
    void golden_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("one");
        QTest::addColumn<TranscriptOptions::Content>("content");
        QTest::addColumn<Items>("items");
        QTest::addColumn<int>("pauses");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("expected");
        // The end of the range has a leading blank, the same text the screen puts into its second
        // field.
        QTest::newRow("complete, ascending, pausing for each second side")
            << QStringLiteral("1") << QStringLiteral(" 3") << false << TranscriptOptions::Complete << Items{} << 3 << 6
            << QStringLiteral("transcripts_complete.txt");
        // A range whose start lies above its end is printed downwards, from record 3 to record 1.
        QTest::newRow("grades only, descending, no pause and no page break")
            << QStringLiteral("3") << QStringLiteral("1") << false << TranscriptOptions::GradesOnly << Items{} << 0 << 0
            << QStringLiteral("transcripts_grades_only.txt");
        // With "one" set, the end of the range is ignored: only record 1 is printed although the
        // row says 3.
        QTest::newRow("one, three lines down in place of the heading")
            << QStringLiteral("1") << QStringLiteral("3") << true << TranscriptOptions::Complete << Items{{64, QStringLiteral("3")}} << 1 << 1
            << QStringLiteral("transcripts_lines_down.txt");
        QTest::newRow("without transcripts sent and notes")
            << QStringLiteral("1") << QStringLiteral("3") << false << TranscriptOptions::ExcludeSentAndNotes << Items{} << 3 << 6
            << QStringLiteral("transcripts_exclude_sent.txt");
    }
    void golden() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, one);
        QFETCH(TranscriptOptions::Content, content);
        QFETCH(Items, items);
        QFETCH(int, pauses);
        QFETCH(int, pages);
        QFETCH(QString, expected);
        Sandbox sb;
        writeTranscriptFixture();
        // The row's items go on top of the fixture's, so they are applied after it has set its
        // own.
        applyItems(items);
        qep().OptionCode = QStringLiteral("RCPT");
        // Printing must only read the class year's records. The bytes kept here are compared again
        // at the end.
        const QByteArray before = sb.readBytes(QStringLiteral("data/L27/PERMREC.L27"));
        TranscriptOptions o;
        o.range = PrintRange{from, to, one};
        o.content = content;
        // Asked for in every row, the grades-only one included, which shows that a transcript
        // without a second side does not pause.
        o.pauseForSecondSide = true;
        // -1 stands for a run that never reached its end, to keep it apart from the row that
        // rightly counts 0 pages.
        int pagesDone = -1;
        compareTranscriptExpected(runTranscriptsToFile(sb, o, &pagesDone), expected);
        // A new page before each second side unless item 64 moves the heading down, and after each transcript.
        QCOMPARE(pagesDone, pages);
        QCOMPARE(sb.prompts.texts().count(QStringLiteral("Page one printed. Flip page.")), pauses);
        QVERIFY(errorScreensIn(sb.prompts).isEmpty());
        QCOMPARE(screenWindow(true)->windowTitle(), QStringLiteral("QEP - Print Transcripts - 26"));
        QCOMPARE(sb.readBytes(QStringLiteral("data/L27/PERMREC.L27")), before);
    }

    // A run that meets a bad individual record: the error screen names it; a missing or short
    // file ends the run, a code naming a file outside the class year's folder skips that student.
    void runErrors_data() {
        // Each row names what is done to the second student's files, a part of the error text, and
        // the students still printed. Damaging the middle one shows both that the first is kept
        // and whether the run goes on to the third.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("printed");
        const QString missing = QStringLiteral("The file data\\L27\\CADI.L27 does not exist and is needed.  Please create it and reselect this routine.");
        QTest::newRow("missing individual record ends the run")
            << QStringLiteral("missing") << missing << QStringList{QStringLiteral("Abernathy, Clara M")};
        QTest::newRow("44 lines end the run at the error screen")
            << QStringLiteral("short") << QStringLiteral("Input past end of file") << QStringList{QStringLiteral("Abernathy, Clara M")};
        QTest::newRow("a code leaving its folder is skipped")
            << QStringLiteral("unsafe") << QStringLiteral("The file data\\L27\\..\\x.L27 does not exist and is needed.")
            << QStringList{QStringLiteral("Abernathy, Clara M"), QStringLiteral("Dorsey-Whitcombe, Evangeline J")};
    }
    // The files are changed after the fixture is complete and before the run opens them. Each kind
    // of damage must give exactly one error screen.
    void runErrors() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QFETCH(QStringList, printed);
        Sandbox sb;
        writeTranscriptFixture();
        qep().OptionCode = QStringLiteral("RCPT");
        const QString second = transcriptIndividualPath(QStringLiteral("L27CADI"));
        if (damage == u"missing") {
            QVERIFY(QFile::remove(second));
        } else if (damage == u"short") {
            // One line less than the second student's record, which has nothing after its grade
            // part, so reading it hits the end of the file.
            IndividualRecordFile f = IndividualRecordFile::read(second);
            f.lines().removeLast();
            f.write(second);
        } else {
            // Only the code in record 2 changes. It leads to data\L27\..\x.L27, which is
            // data/x.L27, one folder up from the class year. The block closes the file before the
            // run opens it again.
            PermanentRecordFile file;
            file.open(qep().DataPath, kClassKey);
            PR r = file.read(2);
            r.setText(PR::Code, QStringLiteral("L27..\\x"));
            file.write(2, r);
            // The file that code would name exists: it must not be printed.
            sb.writeBytes(QStringLiteral("data/x.L27"), IndividualRecordFile::fromTemplate(QStringLiteral("Intruder"), QString()).toBytes());
        }
        TranscriptOptions o;
        o.range = PrintRange{QStringLiteral("1"), QStringLiteral("3"), false};
        const QString text = QString::fromUtf8(runTranscriptsToFile(sb, o));
        const QList<ScriptedPrompts::Asked> errors = errorScreensIn(sb.prompts);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].text.contains(message), qPrintable(errors[0].text));
        // The short record is read before anything of it is printed, so its student does not
        // appear even in part.
        QCOMPARE(transcriptStudentsIn(text), printed);
        QVERIFY(!text.contains(QStringLiteral("Intruder")));
    }

    // Cancel Printing stops the run before the next student; a class year of more than 999
    // records prints its last ones.
    void cancelAndLargeClassYear() {
        Sandbox sb;
        writeTranscriptFixture();
        qep().OptionCode = QStringLiteral("RCPT");
        {
            // The inner block limits this object's life to the first run, so the second run meets
            // the ordinary prompts again.
            CancelAtPause cancel;
            TranscriptOptions o;
            o.range = PrintRange{QStringLiteral("1"), QStringLiteral("3"), false};
            o.pauseForSecondSide = true;
            const QString text = QString::fromUtf8(runTranscriptsToFile(sb, o));
            // The cancel comes at the pause in the middle of the first transcript, yet that one is
            // printed to its end: the run looks at the flag between students, not between pages.
            QCOMPARE(text.count(QStringLiteral("End of Transcript")), 1);
            QCOMPARE(transcriptStudentsIn(text), QStringList{QStringLiteral("Abernathy, Clara M")});
        }
        PermanentRecordFile file;
        file.open(qep().DataPath, kClassKey);
        const PR last = file.read(3);
        // The 998 added records are copies of record 3 and share its code, so they all print from
        // the one individual file and no more files are needed.
        for (int n = 4; n <= 1001; ++n)
            file.write(n, last);
        // Closed before the run opens the same file, so the added records are on disk by then.
        file.close();
        // Without the old report, the text read back can only come from the second run.
        QFile::remove(sb.path(QStringLiteral("data/report.txt")));
        TranscriptOptions o;
        // Counting down from 1001 to 1000 covers four-digit numbers and the descending order in
        // one run of two transcripts.
        o.range = PrintRange{QStringLiteral("1001"), QStringLiteral("1000"), false};
        o.content = TranscriptOptions::GradesOnly;
        const QString text = QString::fromUtf8(runTranscriptsToFile(sb, o));
        QCOMPARE(transcriptStudentsIn(text), QStringList(2, QStringLiteral("Dorsey-Whitcombe, Evangeline J")));
        QVERIFY(errorScreensIn(sb.prompts).isEmpty());
    }

    // The screen: Print stays disabled until "Use" finds students; "Use" lists them and sets the
    // range and maximum; a year without a folder or without students says so.
    void screenUseAndPrint() {
        Sandbox sb;
        writeTranscriptFixture();
        QDir(sb.path(QStringLiteral("data"))).mkdir(QStringLiteral("L28")); // a folder without its record file
        // Set before the screen opens, because the date field and the class year first offered are
        // both taken from it.
        FRMPRN1::setToday(QDate(2027, 6, 22));
        FRMPRN1* w = openTranscriptScreen();
        QVERIFY(w);
        // isVisibleTo asks whether the widget would show if its window did, so these checks work
        // without putting the screen on display.
        QVERIFY(w->PicYr->isVisibleTo(w) && w->FRMDate->isVisibleTo(w));
        QVERIFY(!w->picqrs->isVisibleTo(w) && !w->rangePanel->isVisibleTo(w));
        QVERIFY(!w->cmdprint->isEnabled());
        QCOMPARE(w->txtdueda->text(), QStringLiteral("06/22/27"));
        // The scroll bar holds the year as a negative number, -2034 to -1980. Its top arrow lowers
        // the value, so -2027 becomes -2028 and the label moves on to 2028.
        QCOMPARE(-w->VSCYr->minimum(), 2034);
        QCOMPARE(-w->VSCYr->maximum(), 1980);
        QCOMPARE(w->LblYR->text(), QStringLiteral("2027"));
        // The top arrow goes to later years, the bottom one to earlier years.
        w->VSCYr->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(w->LblYR->text(), QStringLiteral("2028"));
        // Two steps down from 2028 lead past the starting year to 2026, which shows that the
        // number behind the label moves with it.
        w->VSCYr->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        w->VSCYr->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(w->classYear(), 2026);

        // A year never recorded: its folder is missing; said so, nothing made.
        w->setClassYear(2031);
        QCOMPARE(w->LblYR->text(), QStringLiteral("2031"));
        pressButton(w->CMDYR);
        QCOMPARE(sb.prompts.texts(), QStringList{"There are no permanent records for the class of 2031"});
        QVERIFY(errorScreensIn(sb.prompts).isEmpty());
        QVERIFY(!w->cmdprint->isEnabled());
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/L31"))));
        sb.prompts.log.clear();

        w->setClassYear(2027);
        pressButton(w->CMDYR);
        QVERIFY(w->cmdprint->isEnabled());
        QVERIFY(w->rangePanel->isVisibleTo(w) && w->PicRC->isVisibleTo(w));
        // Three students make four entries, because one stands ahead of them. The index of a
        // student in the list is therefore the record number.
        QCOMPARE(w->Cmbs->count(), 4);
        QCOMPARE(w->Cmbs->itemText(3), QStringLiteral("Dorsey-Whitcombe, Evangeline J"));
        QCOMPARE(w->Cmbs->itemData(3).toInt(), 3);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("1"));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral(" 3"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max= 3"));
        QCOMPARE(w->RecordCount, 3);
        // The two names beside the range are cut to eight characters.
        QCOMPARE(w->lblsr->text(), QStringLiteral("Abernath"));
        QCOMPARE(w->lblen->text(), QStringLiteral("Dorsey-W"));
        // Pictures are saved only when a folder is given in the environment; no check depends on
        // them.
        const QString shots = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            w->show();
            w->grab().save(shots + QStringLiteral("/FRMPRN1_RCPT.png"));
        }

        // Printed from the screen: one student picked from the list, grades only.
        pressButton(w->optsren[2]);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user. The signal is sent by hand so that the screen copies the record number into
        // the range.
        w->Cmbs->setCurrentIndex(2);
        emit w->Cmbs->activated(2);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("2"));
        pressButton(w->OptRC[1]);
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("transcripts.txt"));
        pressButton(w->cmdprint);
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/transcripts.txt")));
        QCOMPARE(transcriptStudentsIn(text), QStringList{QStringLiteral("Castellano, Diego")});
        // The closing line belongs to the full transcript, so its absence shows that the
        // grades-only choice reached the run.
        QVERIFY(!text.contains(QStringLiteral("End of Transcript")));
        QVERIFY(w->cmdprint->isEnabled());

        // A folder without its record file: said so, nothing left to print, nothing made.
        sb.prompts.log.clear();
        w->setClassYear(2028);
        // Print was enabled for 2027, so this also checks that a year without records takes it
        // away again.
        pressButton(w->CMDYR);
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("There are no permanent records for the class of 2028"));
        QVERIFY(!w->cmdprint->isEnabled() && !w->rangePanel->isVisibleTo(w));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/L28/PERMREC.L28"))));
        // The day is held by the class and not by the screen, so it would outlast this case. An
        // empty date clears it.
        FRMPRN1::setToday(QDate());
    }

    // The class year offered first is one that has records: the calendar year's class has none
    // in December, so the next class with a record file is shown, and nothing is made.
    void opensOnAClassYearWithRecords() {
        Sandbox sb;
        writeTranscriptFixture();
        // In December 2026 the calendar year alone would point to the class of 2026, which has no
        // folder in this fixture.
        FRMPRN1::setToday(QDate(2026, 12, 15));
        FRMPRN1* w = openTranscriptScreen();
        QVERIFY(w);
        QCOMPARE(w->LblYR->text(), QStringLiteral("2027"));
        QCOMPARE(w->classYear(), 2027);
        // Looking for a year with records must not create the folders it tries on the way.
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/L26"))));
        pressButton(w->CMDYR);
        QVERIFY(w->cmdprint->isEnabled());
        FRMPRN1::setToday(QDate());
    }

    // The sample school's class of 2027: every record has its individual record, so the whole
    // class prints without an error; two of them on paper.
    void sampleSchoolClassYear() {
        Sandbox sb;
        copySampleSchool(sb.path());
        // The order counts: the id file is there only once the sample school is copied, and the
        // folders are worked out from the items read here.
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        qep().ReportCardYearCode = qep().CurrentYearCode.str();
        FRMPRN1::setToday(QDate(2026, 12, 14));
        FRMPRN1* w = openTranscriptScreen();
        w->setClassYear(2027);
        pressButton(w->CMDYR);
        QVERIFY(w->cmdprint->isEnabled());
        // Guards against a copy with next to no students, for which the checks below would pass
        // without saying much.
        QVERIFY(w->RecordCount > 10);
        pressButton(w->optprint[DeviceTextFile]);
        w->TXTFNAME->setText(QStringLiteral("sample.txt"));
        pressButton(w->cmdprint);
        QVERIFY2(errorScreensIn(sb.prompts).isEmpty(), qPrintable(sb.prompts.texts().join(u'|')));
        QCOMPARE(w->txtsren[1]->text(), numberText(w->RecordCount));
        // DataPath is kept with backslashes, which the sandbox path needs as forward slashes.
        const QString text = QString::fromUtf8(sb.readBytes(QString(qep().DataPath).replace(u'\\', u'/') + QStringLiteral("sample.txt")));
        // One closing line per record proves that nobody was skipped, and its date comes from the
        // day set above.
        QCOMPARE(text.count(QStringLiteral("End of Transcript - printed on 12/14/26")), w->RecordCount);

        const QString pdf = sb.path(QStringLiteral("paper.pdf"));
        // Paper output goes through this printer, so naming a file turns it into a PDF and no real
        // printer is used.
        outputPrinter().setOutputFileName(pdf);
        // The range still covers the whole class from the run before; two students are enough on
        // paper.
        w->txtsren[1]->setText(QStringLiteral("2"));
        pressButton(w->optprint[DevicePaper]);
        pressButton(w->cmdprint);
        QFile f(pdf);
        // The PDF is checked only for being there and starting with the right four bytes, not for
        // its pages.
        QVERIFY(f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF");
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty()) {
            // QFile::copy does not overwrite, so a PDF left by an earlier run has to go first.
            QFile::remove(keep + QStringLiteral("/RCPT.pdf"));
            QFile::copy(pdf, keep + QStringLiteral("/RCPT.pdf"));
            w->show();
            w->grab().save(keep + QStringLiteral("/FRMPRN1_RCPT_sample.png"));
        }
        FRMPRN1::setToday(QDate());
    }
};

// The screens are widgets, so unlike the sort tests this one needs the main that creates a full
// QApplication.
QTEST_MAIN(TestListTranscripts)
#include "tst_list_transcripts.moc"
