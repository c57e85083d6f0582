// The student data editor FRMEEED: picking and opening students, saving byte-exact, the name
// carried into the roster, adding students, two writers on one record, the district and
// parish lists, the enrollment date, and the attendance list and photograph of a student.
#include "app/register_all.h"
#include "base/record_file.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "students/roster_editor.h"
#include "students/student_data_editor.h"
#include "test_support.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace qm;

namespace {
// Builds one student data record in memory; nothing is written here. The codes in days stand one
// per school day from day 1, so "ArTGX" gives day 1 the A and day 4 the G. An empty string leaves
// the student without attendance codes. The other values are the same for each student made, and
// the tests check several of them by their text.
StudentDataRecord data(const QString& name, const QString& cls, const QString& days) {
    StudentDataRecord d;
    d.setText(StudentDataRecord::StudentName, name);
    d.setText(StudentDataRecord::Parent1Name, QStringLiteral("Mr. & Mrs. Luc Bellamy"));
    d.setText(StudentDataRecord::Parent1Address, QStringLiteral("418 Larkspur Ave"));
    d.setText(StudentDataRecord::Parent1State, QStringLiteral("NY"));
    d.setText(StudentDataRecord::DistrictNo, QStringLiteral("2"));
    d.setText(StudentDataRecord::ParishNo, QStringLiteral("1"));
    d.setText(StudentDataRecord::Class, cls);
    d.setDayString(days);
    // The date takes five characters, the month being a single one: "A0598" is shown as 10/05/98,
    // so A stands for month 10.
    d.setText(StudentDataRecord::EnrollmentDate, QStringLiteral("A0598"));
    return d;
}

// Fills the current folder with a small school: data records 1 and 3 hold students, 2 is blank,
// and the roster has as many records as asked for. More than three leaves roster records with no
// data record behind them, which the tests of adding a student need. The names are relative, so a
// Sandbox must exist before this is called.
void writeFiles(int rosterRecords = 3) {
    RecordFile sdf(QStringLiteral("SDF.L98"), 512);
    sdf.write(1, data(QStringLiteral("Zamora, Lucia"), QStringLiteral("30"), QStringLiteral("ArTGX")).raw());
    // A record of spaces is a blank student. It still counts toward the highest number and is
    // listed as "~ 2 blank".
    sdf.write(2, QByteArray(512, ' '));
    sdf.write(3, data(QStringLiteral("Bellamy, Jada A."), QStringLiteral("29"), QString()).raw());
    RecordFile roster(QStringLiteral("STUDENT.L98"), 512);
    for (int n = 1; n <= rosterRecords; ++n) {
        ReportCardRecord r;
        // The roster name is taken from the data record of the same number, because the two files
        // belong together by record number alone. Record 4 has no data record here and gets a name
        // of its own on the next lines.
        r.setName(StudentDataRecord(sdf.read(n)).studentName());
        if (n == 4)
            r.setName(QStringLiteral("Rostered, Only"));
        r.setHomeroom(QStringLiteral("9A"));
        r.setLockerNo(QStringLiteral("12"));
        // The homeroom, locker and mark are there to be lost: a save that rebuilt the roster
        // record instead of changing just its name would drop them, and the byte comparisons would
        // show it.
        r.setMark(1, ReportCardRecord::Q1Grade, QStringLiteral("95"));
        roster.write(n, r.raw());
    }
    // The QVERIFY inside returns from this lambda alone, so after a failed open the test is marked
    // as failed but writeFiles goes on to the next file.
    auto text = [](const char* name, const QByteArray& content) {
        QFile f(QString::fromLatin1(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    text("DISTRICT.L98", "North Ridge CSD\r\nSouth Vale UFSD\r\n");
    text("parishes.l98", "St. Brendan\r\nHoly Rosary\r\n");
    QByteArray cal(" 0 ,45,90,135,180\r\n");
    // The heading line already holds one line end, so counting up to 191 gives 190 dates. Weekends
    // are skipped: day 1 is Tuesday 09-08, day 4 Friday 09-11 and day 5 Monday 09-14.
    for (QDate d(2026, 9, 8); cal.count("\r\n") < 191; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            cal += d.toString(QStringLiteral("MM-dd-yyyy")).toLatin1() + "\r\n";
    text("DAYDATE.L98", cal);
}

// Reads through a handle of its own that closes on return, so the tests compare what is on file
// and not what the editor holds. It is also called while another handle has the record locked, so
// a plain read must not be stopped by a lock.
QByteArray sdfRecord(int n) {
    RecordFile f(QStringLiteral("SDF.L98"), 512, RecordFile::Mode::ReadOnly);
    return f.read(n);
}
QByteArray rosterRecord(int n) {
    RecordFile f(QStringLiteral("STUDENT.L98"), 512, RecordFile::Mode::ReadOnly);
    return f.read(n);
}

// Makes a picture of one plain colour, so that a test can tell by the colour which file was shown.
// Missing folders are made first, as QImage::save does not create them.
void writePhoto(const QString& path, QColor color) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(24, 32, QImage::Format_RGB32);
    img.fill(color);
    // Qt has no writer for GIF, so a path ending in .gif gets PNG content under that name. The
    // format must be given, or save would go by the suffix and fail.
    QVERIFY(img.save(path, path.endsWith(QLatin1String(".gif")) ? "PNG" : "JPG"));
}

// The colour in the middle of what the picture window holds.
QColor shownColor(const FRMPix* pix) {
    // One pixel from the middle is enough for a plain picture and keeps clear of borders. JPEG
    // does not keep colours exactly, so callers test for ranges (blue above 200, red below 80) and
    // not for equality.
    const QImage img = pix->image().toImage();
    return img.pixelColor(img.width() / 2, img.height() / 2);
}
} // namespace

// Each test makes its Sandbox first, then the files, then opens the screen, since the screen reads
// its lists while it opens. The sandbox also keeps the prompts the screen raises and gives the
// answers a test has set, so no message waits for a person.
class TestStudentDataEditor : public QObject {
    Q_OBJECT
    FRMEEED* open(const char* code = "EEED") {
        // The settings behind qep() are shared by the whole run, so they are set again at each
        // opening and nothing is left over from the test before. With an empty data path the file
        // names stay relative, and year 98 leads to the .L98 files of writeFiles.
        qep().DataPath.clear();
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().CurrentYearCode = QStringLiteral("98");
        qep().setItem(41, QStringLiteral("E"));
        qep().OptionCode = QString::fromLatin1(code);
        // The result is null when the screen refuses to open, so a caller that expects trouble
        // checks it before use.
        auto* w = qobject_cast<FRMEEED*>(ScreenRegistry::show(QStringLiteral("FRMEEED")));
        if (w) {
            // Qt gives keyboard focus only within the active window, and many tests depend on a
            // box gaining or losing it. The result of the wait is not checked: a window that never
            // became active shows up later as a failed focus check.
            QApplication::setActiveWindow(w);
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
        }
        return w;
    }
    // Opens a student the way a user does, by typing the number and pressing the button. The
    // picking panel must be showing, so after an earlier student a test saves or quits before
    // calling this again.
    static void openNumber(FRMEEED* w, const QString& n) {
        w->txtstnu->setFocus();
        w->txtstnu->clear();
        QTest::keyClicks(w->txtstnu, n);
        w->SSCsn->click();
    }
    // The old text is not cleared here, yet the tests expect just the typed text on file
    // afterwards. They rely on the box giving up its old value once it has the focus. Events are
    // run before the first key so that work queued by the focus change is done by then.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(box, text);
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    // Runs after each test, a failed one included. The test's local Sandbox is already destroyed
    // by then, so the screen is unloaded after its folder is gone. Deleting the picture window is
    // harmless when a test never opened one, as find is then expected to give null.
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMEEED"));
        // The picture window lives for the run; a test's run ends here.
        delete ScreenRegistry::find(QStringLiteral("FRMPix"));
    }

    void loadBuildsTheLists() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Student Data '98"));
        QStringList entries;
        for (int i = 0; i < w->Cmbs->count(); ++i)
            entries << w->Cmbs->itemText(i);
        // The order is by name and not by number: Bellamy is record 3 and Zamora record 1. The "~"
        // puts blank records last, as it sorts after the letters. The empty first entry makes an
        // index in the list useless as a record number.
        QCOMPARE(entries, (QStringList{"", "Bellamy, Jada A.", "Zamora, Lucia", "~ 2 blank"}));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=3"));
        // Two districts and an empty entry at the top, so the index of an entry is the district's
        // number. The parish list is built alike, with Holy Rosary as 2.
        QCOMPARE(w->cmbd->count(), 3);
        QCOMPARE(w->cmbp->itemText(2), QStringLiteral("Holy Rosary"));
        QCOMPARE(w->dayDates().value(0), QStringLiteral("09-08"));
        QVERIFY(sb.prompts.log.isEmpty());
    }

    void attendanceOptionUsesTheFirstYear() {
        test::Sandbox sb;
        writeFiles();
        qep().ReportCardYearCode = QStringLiteral("99");
        FRMEEED* w = open("ATES");
        QCOMPARE(w->yearCode(), QStringLiteral("98"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=3"));
    }

    void openShowsTheRecordAndItsAttendance() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("1"));
        QVERIFY(!w->frminpst->isVisible());
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 1"));
        // The box holds the name filled with spaces to the 30 characters of its field, which is
        // why other checks trim the text first.
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Zamora, Lucia").leftJustified(30));
        QCOMPARE(w->txtbk[2]->text().trimmed(), QStringLiteral("418 Larkspur Ave"));
        QCOMPARE(w->MEBenrdt->displayText(), QStringLiteral("10/05/98"));
        QCOMPARE(w->lbldistrict->text(), QStringLiteral(" South Vale UFSD"));
        QCOMPARE(w->lblparish->text(), QStringLiteral(" St. Brendan"));
        // Four of the five codes are listed: day 4 (09-11) holds G and is left out. The X of day 5
        // is listed but adds nothing to the three totals below.
        QCOMPARE(w->txtatt->toPlainText(), QString::fromUtf8(" 09-08-A │  09-09-r │  09-10-T │  09-14-X │ "));
        QCOMPARE(w->lblattsm->text(), QStringLiteral("Absent 1  Late 1  Truant 1"));
        // The focus rests on Quit after opening. Save is offered once it moves into a box, so a
        // test that changes a box without typing must set the focus itself.
        QVERIFY(w->sscquit->hasFocus());
    }

    void addressChangeWritesOnlyTheDataRecord() {
        test::Sandbox sb;
        writeFiles();
        const QByteArray roster = sb.readBytes(QStringLiteral("STUDENT.L98"));
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("3"));
        typeInto(w->txtbk[2], QStringLiteral("7 Quarry St"));
        typeInto(w->txtbk[4], QStringLiteral("vt"));
        w->txtbk[5]->setFocus(); // leaving the state box makes it capitals
        QVERIFY(w->sscsave->isEnabled());
        // Taken before the save and then changed only at the two fields typed: 30 bytes from
        // offset 60 for the address, 2 from offset 105 for the state. Comparing all 512 bytes
        // catches a save that disturbs a field it was not asked to change.
        QByteArray expected = sdfRecord(3);
        w->sscsave->click();
        expected.replace(60, 30, QByteArray("7 Quarry St").leftJustified(30, ' '));
        expected.replace(105, 2, "VT");
        QCOMPARE(sdfRecord(3), expected);
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), roster);
        QVERIFY(w->frminpst->isVisible());
    }

    // "~" separates the fields of the data exports: a box refuses it as typed, and a value
    // pasted with one is refused at Save, the record on file unchanged.
    void tildeIsRefusedInTheBoxes() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("3"));
        typeInto(w->txtbk[1], QStringLiteral("~"));
        typeInto(w->txtbk[2], QStringLiteral("7 Quarry~St"));
        QCOMPARE(w->txtbk[2]->text().trimmed(), QStringLiteral("7 QuarrySt"));
        const QByteArray before = sdfRecord(3);
        w->txtbk[3]->setFocus();
        w->txtbk[3]->selectAll();
        w->txtbk[3]->insert(QStringLiteral("Mill~Brook")); // as a paste puts it in
        // The typed "~" may have raised prompts of their own, so the log is emptied to make entry
        // 0 the message of the save.
        sb.prompts.log.clear();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("City: this box does not take \"~\": it separates the fields of the data exports."));
        QCOMPARE(sdfRecord(3), before);
    }

    void nameChangeIsCarriedIntoTheRoster() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("3"));
        typeInto(w->txtbk[0], QStringLiteral("Bellamy-Ross, Jada A."));
        // The name is the first 30 bytes of the roster record as well. Only these may differ after
        // the save.
        QByteArray expectedRoster = rosterRecord(3);
        w->sscsave->click();
        expectedRoster.replace(0, 30, QByteArray("Bellamy-Ross, Jada A.").leftJustified(30, ' '));
        QCOMPARE(rosterRecord(3), expectedRoster); // locker and marks untouched
        QCOMPARE(StudentDataRecord(sdfRecord(3)).studentName().trimmed(), QStringLiteral("Bellamy-Ross, Jada A."));
        QCOMPARE(w->Cmbs->findText(QStringLiteral("Bellamy, Jada A.")), -1);
        // The item data carries the record number, 3 here, which the changed name must keep even
        // if its place in the sorted list moves.
        QCOMPARE(w->Cmbs->itemData(w->Cmbs->findText(QStringLiteral("Bellamy-Ross, Jada A."))).toInt(), 3);
    }

    // Daily attendance wrote a code while the student was open: the save keeps it.
    void dayStringWrittenMeanwhileIsKept() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("1"));
        {
            // The editor read record 1 before this write and still holds day 50 as blank. Saving
            // that copy whole would wipe out the S, so the save has to take the day codes from the
            // file and the other fields from the boxes. The braces close this handle before the
            // save.
            RecordFile other(QStringLiteral("SDF.L98"), 512);
            StudentDataRecord r(other.read(1));
            r.setDayCode(50, u'S');
            other.write(1, r.raw());
        }
        typeInto(w->txtbk[2], QStringLiteral("9 Summit Ave"));
        w->sscsave->click();
        const StudentDataRecord r(sdfRecord(1));
        QCOMPARE(r.dayCode(50), QChar(u'S'));
        QCOMPARE(r.dayCode(1), QChar(u'A'));
        QCOMPARE(r.text(StudentDataRecord::Parent1Address).trimmed(), QStringLiteral("9 Summit Ave"));
    }

    void lockHeldElsewhereIsRetriedOrGivenUp() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("1"));
        typeInto(w->txtbk[2], QStringLiteral("9 Summit Ave"));
        RecordFile other(QStringLiteral("SDF.L98"), 512);
        // The lock is taken through a second handle in the same process, so the test holds only
        // while locks conflict between handles and not just between processes.
        other.lock(1);
        // The answer no to the "stand by" prompt gives up the save. The record must then be
        // unchanged and Save still enabled, so that the second click works without typing anything
        // again.
        sb.prompts.answer(false);
        const QByteArray before = sdfRecord(1);
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Someone else is using the file SDF.L98.  Please stand by."));
        QCOMPARE(sdfRecord(1), before);
        QVERIFY(w->sscsave->isEnabled());
        other.unlock(1);
        w->sscsave->click();
        QCOMPARE(StudentDataRecord(sdfRecord(1)).text(StudentDataRecord::Parent1Address).trimmed(), QStringLiteral("9 Summit Ave"));
    }

    // The roster record is locked by grade entry when the name is carried: given up, the next
    // Save carries it, although the data record already holds the new name.
    void nameIsCarriedOnceTheRosterIsFree() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("3"));
        typeInto(w->txtbk[0], QStringLiteral("Bellamy-Ross, Jada A."));
        // Held by pointer so that reset() can close the handle and let go of the lock in the
        // middle of the test.
        auto grades = std::make_unique<RecordFile>(QStringLiteral("STUDENT.L98"), 512);
        grades->lock(3);
        sb.prompts.answer(false);
        w->sscsave->click();
        // The data record is written before the roster, so giving up here leaves the two names
        // different on file. The picking panel stays hidden to keep the student open. A save that
        // compared the name only with the data record would see no change the second time and
        // never bring the roster into line.
        QCOMPARE(StudentDataRecord(sdfRecord(3)).studentName().trimmed(), QStringLiteral("Bellamy-Ross, Jada A."));
        QCOMPARE(ReportCardRecord(rosterRecord(3)).name().trimmed(), QStringLiteral("Bellamy, Jada A."));
        QVERIFY(!w->frminpst->isVisible());
        grades.reset();
        w->sscsave->click();
        QCOMPARE(ReportCardRecord(rosterRecord(3)).name().trimmed(), QStringLiteral("Bellamy-Ross, Jada A."));
        QVERIFY(w->frminpst->isVisible());
    }

    void addPastTheRosterEndCreatesTheRosterRecord() {
        test::Sandbox sb;
        writeFiles(3);
        FRMEEED* w = open();
        // The new number is one more than the data file holds, 4 here. The roster ends at 3, so
        // homeroom and grade have to be asked for, and the save makes both records.
        w->sscnn->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 4"));
        QVERIFY(w->gradeBoxesShown());
        QVERIFY(w->txtgr->isVisible());
        QCOMPARE(w->txtbk[0]->text().trimmed(), QString());
        typeInto(w->txtbk[0], QStringLiteral("Penrose, Amara"));
        typeInto(w->txthr, QStringLiteral("9B"));
        typeInto(w->txtgr, QStringLiteral("a"));
        QCOMPARE(w->txtgr->text(), QStringLiteral("A"));
        QCOMPARE(w->lblgrade->text(), QStringLiteral("Sophomore"));
        w->sscsave->click();
        StudentDataRecord expected;
        expected.setText(StudentDataRecord::StudentName, QStringLiteral("Penrose, Amara"));
        // A new data record must equal an empty one with just the name set, so anything the editor
        // filled in by itself would fail here.
        QCOMPARE(sdfRecord(4), expected.raw());
        ReportCardRecord roster;
        roster.setName(QStringLiteral("Penrose, Amara"));
        roster.setHomeroom(QStringLiteral("9B"));
        roster.setGradeCode(QStringLiteral("A"));
        QCOMPARE(rosterRecord(4), roster.raw());
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=4"));
        QVERIFY(w->Cmbs->findText(QStringLiteral("Penrose, Amara")) > 0);
    }

    // Opening the screen on a year that has no files creates none (it used to create an empty
    // roster and student data file wherever the ID file pointed): each missing file is warned
    // about, and the save of the first student creates them.
    void openingCreatesNoFile() {
        test::Sandbox sb;
        FRMEEED* w = open();
        QVERIFY(w);
        const QStringList texts = sb.prompts.texts();
        QVERIFY(texts.contains(QStringLiteral("The file STUDENT.L98 does not exist and is used by this routine.  Please remember to create it.")));
        QVERIFY(texts.contains(QStringLiteral("The file SDF.L98 does not exist and is used by this routine.  Please remember to create it.")));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=0"));
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files), QStringList());
        w->sscnn->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 1"));
        typeInto(w->txtbk[0], QStringLiteral("Penrose, Amara"));
        typeInto(w->txthr, QStringLiteral("9B"));
        w->sscsave->click();
        QCOMPARE(StudentDataRecord(sdfRecord(1)).studentName().trimmed(), QStringLiteral("Penrose, Amara"));
        // Exactly one record: the first student goes in as number 1, with no heading or filler
        // before it.
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.L98")).size(), 512);
        QCOMPARE(ReportCardRecord(rosterRecord(1)).homeroom().trimmed(), QStringLiteral("9B"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=1"));
    }

    // A data folder item holding a NUL: the name was cut there on its way to the system, and
    // the screen listed and then wrote the file before the NUL (here the ID file).
    void nulInTheDataFolderIsRefused() {
        test::Sandbox sb;
        writeFiles(3);
        // The text is 3450 bytes, more than six records of 512, so a roster or data file opened
        // under the cut name would have records to list and to overwrite.
        const QByteArray id = QByteArray("Quillmere Test School\r\n").repeated(150);
        sb.writeBytes(QStringLiteral("QEP.DAT"), id);
        const QStringList before = QDir(sb.path()).entryList(QDir::Files | QDir::Hidden);
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().setItem(41, QStringLiteral("E"));
        qep().OptionCode = QStringLiteral("EEED");
        // The settings are made by hand in this test because open() clears the data path.
        qep().DataPath = QStringLiteral("QEP.DAT") + QChar(0) + QStringLiteral("\\");
        QVERIFY(!ScreenRegistry::show(QStringLiteral("FRMEEED"))); // it says so and closes
        QVERIFY(sb.prompts.texts().contains(
            QStringLiteral("The file STUDENT.L98 does not exist and is needed.  Please create it and reselect this routine.")));
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), id);
        // Hidden files are compared too, so a leftover whose name starts with a dot would also be
        // noticed.
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files | QDir::Hidden), before);
    }

    // A student data file far larger than any school's is reported as damaged, not read for
    // minutes, and nothing is added to it.
    void damagedFileIsReported() {
        test::Sandbox sb;
        writeFiles(3);
        QFile f(QStringLiteral("SDF.L98"));
        QVERIFY(f.open(QIODevice::ReadWrite));
        // One record past the limit: 32768 times 512 is 16777216 bytes. Growing the file by resize
        // avoids writing the records one by one.
        QVERIFY(f.resize(qint64(ReportCardRecord::kMaxRecords + 1) * 512));
        f.close();
        FRMEEED* w = open();
        QVERIFY(w);
        QVERIFY(sb.prompts.texts().last().startsWith(QStringLiteral("SDF.L98 holds 32768 records, more than the 32767 it can have")));
        // Just the empty entry is left, so not even the three good records at the start are
        // listed. The screen itself stays open, unlike when a needed file is missing.
        QCOMPARE(w->Cmbs->count(), 1);
        QVERIFY(!w->sscnn->isEnabled());
    }

    void addWithARosterRecordTakesItsName() {
        test::Sandbox sb;
        writeFiles(5);
        const QByteArray roster = sb.readBytes(QStringLiteral("STUDENT.L98"));
        FRMEEED* w = open();
        // The number offered is 4, the first after the data file, although the roster goes on to
        // 5. The name is then taken from roster record 4, and the grade boxes stay away because
        // that record already exists.
        w->sscnn->click();
        QCOMPARE(w->txtbk[0]->text().trimmed(), QStringLiteral("Rostered, Only"));
        QVERIFY(!w->gradeBoxesShown());
        typeInto(w->txtbk[2], QStringLiteral("1 Mill Race Rd"));
        w->sscsave->click();
        const StudentDataRecord r(sdfRecord(4));
        QCOMPARE(r.studentName().trimmed(), QStringLiteral("Rostered, Only"));
        QCOMPARE(r.dayString(), QString(185, u' '));
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")), roster);
        QCOMPARE(w->Cmbs->findText(QStringLiteral("Rostered, Only")), -1); // listed from the next opening
    }

    void districtAndParishPicks() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("1"));
        // The signal is sent by hand because QComboBox emits activated only for a user's choice,
        // not for an index set in code. The pick shows just in the label; the number reaches the
        // box with Apply.
        emit w->cmbd->activated(1);
        QCOMPARE(w->lblcono->text(), QStringLiteral("D -  1"));
        w->SSCapply->click();
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("1"));
        QCOMPARE(w->lbldistrict->text(), QStringLiteral("North Ridge CSD"));
        emit w->cmbp->activated(2);
        w->SSCapply->click();
        QCOMPARE(w->txtbk[10]->text(), QStringLiteral("2"));
        w->sscsave->click();
        const StudentDataRecord r(sdfRecord(1));
        // The number fields are two characters wide and filled on the right, so district 1 is
        // stored as "1 ".
        QCOMPARE(r.text(StudentDataRecord::DistrictNo), QStringLiteral("1 "));
        QCOMPARE(r.text(StudentDataRecord::ParishNo), QStringLiteral("2 "));
    }

    void enrollmentDateBox() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("1"));
        w->MEBenrdt->setFocus();
        w->MEBenrdt->clear();
        // Typed as 13/45/99, which is no date. Leaving the box raises the caution, empties it and
        // brings the focus back, so the next keys go into the same box.
        QTest::keyClicks(w->MEBenrdt, QStringLiteral("134599"));
        w->txtbk[0]->setFocus();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY."));
        QCOMPARE(w->MEBenrdt->displayText(), QStringLiteral("__/__/__"));
        QVERIFY(w->MEBenrdt->hasFocus());
        QTest::keyClicks(w->MEBenrdt, QStringLiteral("010203"));
        w->txtbk[0]->setFocus();
        // Still the one caution from before: 01/02/03 was accepted without another.
        QCOMPARE(sb.prompts.log.size(), 1);
        w->sscsave->click();
        // The month loses its leading zero to fit one character: 01/02/03 becomes "10203". An
        // emptied box is stored as five spaces, as checked at the end.
        QCOMPARE(StudentDataRecord(sdfRecord(1)).text(StudentDataRecord::EnrollmentDate), QStringLiteral("10203"));
        openNumber(w, QStringLiteral("1"));
        w->MEBenrdt->setFocus(); // the focus leaves Quit: Save is offered
        w->MEBenrdt->clear();
        w->sscsave->click();
        QCOMPARE(StudentDataRecord(sdfRecord(1)).text(StudentDataRecord::EnrollmentDate), QStringLiteral("     "));
    }

    void stepsWrap() {
        test::Sandbox sb;
        writeFiles();
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("1"));
        // Quit ends the open student and not the screen, which is used on after it. The steps
        // start from the student last shown: back from 1 gives 3, and forward from 3 gives 1.
        w->sscquit->click();
        w->SSCBACK->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 3"));
        w->sscquit->click();
        w->SSCNEXT->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 1"));
        w->sscquit->click();
        w->txtstnu->setFocus();
        // No button is pressed: a number above the highest record is refused while it is typed,
        // and the box is emptied. A letter goes the same way.
        QTest::keyClicks(w->txtstnu, QStringLiteral("4"));
        QCOMPARE(w->txtstnu->text(), QString());
        QVERIFY(!sb.prompts.texts().isEmpty());
        QVERIFY2(sb.prompts.texts().last().contains(QStringLiteral("from 1 to 3")), qPrintable(sb.prompts.texts().last()));
        QTest::keyClicks(w->txtstnu, QStringLiteral("x"));
        QCOMPARE(w->txtstnu->text(), QString());
    }

    // "Picture" fills the program's own picture window: the photograph of the record's class
    // and name, or the school's logo with "No Picture"; unticked, the window goes.
    void photographFollowsThePictureBox() {
        test::Sandbox sb;
        writeFiles();
        // The file name is made of the class and the name, with the comma and space turned into
        // one underscore: class 30 and "Zamora, Lucia" give 30_Zamora_Lucia. Record 3 has no such
        // file and so gets the logo, which is green to tell the two apart.
        writePhoto(QStringLiteral("pictures/30_Zamora_Lucia.JPG"), Qt::blue);
        writePhoto(QStringLiteral("pictures/rorovuv3.gif"), Qt::green);
        qep().PictureFileType = QStringLiteral("JPG");
        FRMEEED* w = open();
        w->CHKPix->setChecked(true);
        openNumber(w, QStringLiteral("1"));
        auto* pix = qobject_cast<FRMPix*>(ScreenRegistry::find(QStringLiteral("FRMPix")));
        QVERIFY(pix);
        QVERIFY(pix->isVisible());
        QCOMPARE(pix->LBLPIX->text().trimmed(), QStringLiteral("Zamora, Lucia"));
        QVERIFY(shownColor(pix).blue() > 200 && shownColor(pix).red() < 80);
        // Pictures of the windows are kept only when QM_SCREENSHOTS names a folder; the checks do
        // not depend on them.
        if (const QString dir = qEnvironmentVariable("QM_SCREENSHOTS"); !dir.isEmpty()) {
            w->grab().save(QDir(dir).filePath(QStringLiteral("student_data_picture_editor.png")));
            pix->grab().save(QDir(dir).filePath(QStringLiteral("student_data_picture_present.png")));
        }
        w->sscquit->click();
        // Quit hides the window without deleting it, so the pointer stays good for the next
        // student.
        QVERIFY(!pix->isVisible());
        openNumber(w, QStringLiteral("3"));
        QVERIFY(pix->isVisible());
        QCOMPARE(pix->LBLPIX->text(), QStringLiteral("No Picture"));
        QVERIFY(shownColor(pix).green() > 200 && shownColor(pix).red() < 80);
        if (const QString dir = qEnvironmentVariable("QM_SCREENSHOTS"); !dir.isEmpty())
            pix->grab().save(QDir(dir).filePath(QStringLiteral("student_data_picture_absent.png")));
        w->CHKPix->click(); // unticked: hidden
        QVERIFY(!pix->isVisible());
    }

    // A double-click on the name looks the photograph up as the picture window does: under the
    // class codes in their order, the lowest first.
    void doubleClickOnTheNameTriesTheClassCodes() {
        test::Sandbox sb;
        writeFiles();
        writePhoto(QStringLiteral("pictures/05_Zamora_Lucia.JPG"), Qt::red);
        // The student's own class is 30 and has no picture, so the search must go through the
        // codes. The lower code is written second and in another colour: taking the first file
        // made would show red, while 03 before 05 shows blue.
        writePhoto(QStringLiteral("pictures/03_Zamora_Lucia.JPG"), Qt::blue);
        FRMEEED* w = open();
        openNumber(w, QStringLiteral("1"));
        QTest::mouseDClick(w->txtbk[0], Qt::LeftButton);
        auto* pix = qobject_cast<FRMPix*>(ScreenRegistry::find(QStringLiteral("FRMPix")));
        QVERIFY(pix);
        QVERIFY(pix->isVisible());
        QCOMPARE(pix->LBLPIX->text(), w->txtbk[0]->text());
        QVERIFY(shownColor(pix).blue() > 200 && shownColor(pix).red() < 80);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need. The .moc file is included below because
// the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestStudentDataEditor)
#include "tst_student_data_editor.moc"
