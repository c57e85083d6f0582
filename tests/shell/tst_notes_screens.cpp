// The notes screen and the notes reader: entries appended, files read and written back.
#include "base/text_file.h"
#include "shell/notes_screens.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;

namespace {
// The one moment that setClock gives the notes screen. The tests build their expected date text by
// passing the same value through noteDateTime, so they hold on whatever day they run and do not
// depend on how the date is written.
QDateTime fixedClock() { return QDateTime(QDate(2026, 3, 9), QTime(10, 15)); }

// One entry for each showing of the stub menu. It is shared by the whole test class, so init
// empties it before each test and each data row.
QStringList g_shown;
class MenuStub : public QWidget {
protected:
    // Records showings that took place, not requests for one. A comparison with a list of one
    // entry therefore also proves that the menu was not shown a second time.
    void showEvent(QShowEvent*) override { g_shown << QStringLiteral("FRMQEP"); }
};

// A deleteLater waits for the event loop, and a test body does not go back to the loop between its
// steps. Sending the DeferredDelete events here, for whatever object they wait on, lets the next
// ScreenRegistry::find tell a closed screen from one still open.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Gives null when the registry returns nothing or a screen of another class. The globals that
// steer the screen, OptionCode above all, have to be set before this call.
FRMCOMMENTS* openNotes() { return qobject_cast<FRMCOMMENTS*>(ScreenRegistry::show(QStringLiteral("FRMCOMMENTS"))); }
// Looks the reader up without showing it, so that null can mean "closed" in the checks. It is the
// counterpart of openNotes, which does show its screen.
FRMOUTPUT* reader() { return qobject_cast<FRMOUTPUT*>(ScreenRegistry::find(QStringLiteral("FRMOUTPUT"))); }

// Tests pass bare names as well as full sandbox paths. A bare name is expected to reach the same
// file that Sandbox::readBytes and writeBytes use for it, so a Sandbox has to be alive.
QStringList fileLines(const QString& name) { return readTextLines(name); }
} // namespace

// Drives the real notes screen and reader through the registry, with a stub in the menu's place. A
// test that opens a screen first builds a Sandbox, then sets the qep() globals, opens the notes,
// clicks, and flushes the pending deletes before it asks which screens are left. The registrations
// and the clock serve the whole class; files, prompts and screens belong to one test.
class TestNotesScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. The stub stands under the menu's own name, so code that
    // asks the registry for FRMQEP gets it and the showing lands in g_shown.
    void initTestCase() {
        ScreenRegistry::add(QStringLiteral("FRMCOMMENTS"), [] { return new FRMCOMMENTS; });
        ScreenRegistry::add(QStringLiteral("FRMOUTPUT"), [] { return new FRMOUTPUT; });
        ScreenRegistry::add(QStringLiteral("FRMQEP"), [] { return new MenuStub; });
        FRMCOMMENTS::setClock(fixedClock);
    }
    void init() { g_shown.clear(); }
    // Runs after each test and data row, also when a failed check has left the test early with
    // screens open. Deleting a null result does nothing, so screens that are already gone need no
    // test here. A screen deleted directly takes its pending events with it, so the flush cannot
    // delete it twice.
    void cleanup() {
        for (const char* name : {"FRMCOMMENTS", "FRMOUTPUT", "FRMQEP"})
            delete ScreenRegistry::find(QString::fromLatin1(name));
        flushDeletes();
    }

    // The rows fix zones of 14 columns. "ABC" takes 3 and gets 11 blanks, so "DEF" starts at
    // column 14. An item of exactly 14 leaves no blank before the next one. An item of 15 runs
    // into the second zone, and 13 blanks carry the line to column 28.
    void printZones_data() {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("line");
        QTest::newRow("short items") << QStringList{"ABC", "DEF", "G"} << "ABC" + QString(11, u' ') + "DEF" + QString(11, u' ') + "G";
        QTest::newRow("item filling its zone") << QStringList{QString(14, u'x'), "D"} << QString(14, u'x') + "D";
        QTest::newRow("item past its zone") << QStringList{QString(15, u'x'), "D"} << QString(15, u'x') + QString(13, u' ') + "D";
    }
    void printZones() {
        QFETCH(QStringList, items);
        QFETCH(QString, line);
        // The qualifier is needed: inside this class the plain name would find the test slot,
        // which hides the function under test.
        QCOMPARE(qm::printZones(items), line);
    }

    // A comments entry: the rule, the heading in zones, five blanks, the text as typed.
    void saveAppendsEntries() {
        test::Sandbox sb;
        qep().IdItems[1] = QStringLiteral("Hollowbrook School");
        qep().OptionCode = QStringLiteral("EEEG");
        FRMCOMMENTS* w = openNotes();
        QVERIFY(w);
        QCOMPARE(w->kind(), NotesKind::Comments);
        // A comments entry starts from a prepared text. The setPlainText below replaces it, so the
        // expected entry holds just the typed lines.
        QCOMPARE(w->txtcom->toPlainText(), QStringLiteral("\n\nComments by:\n"));
        w->txtcom->setPlainText(QStringLiteral("Grades look right.\nComments by: Ms. Pell"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        flushDeletes();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS")));
        const QString heading = qm::printZones({"Hollowbrook School", noteDateTime(fixedClock()), "EEEG"});
        // Five lines: the rule, the heading, the blanks and the two typed lines. The size check
        // further down counts on this.
        const QStringList entry{QString(47, u'-'), heading, QString(5, u' '), "Grades look right.", "Comments by: Ms. Pell"};
        QCOMPARE(fileLines(QStringLiteral("Comments.qep")), entry);
        QCOMPARE(qep().NotesFileName, QStringLiteral("Comments.qep"));
        QVERIFY(g_shown.isEmpty()); // opened from a screen's logo: no menu

        FRMCOMMENTS* again = openNotes();
        again->txtcom->setPlainText(QStringLiteral("Second."));
        QTest::mouseClick(again->Command1, Qt::LeftButton);
        // The second entry adds four lines, since its text is a single line: rule, heading, blanks
        // and "Second.". The file then has 5 + 4 = 9 lines.
        QCOMPARE(fileLines(QStringLiteral("Comments.qep")).size(), entry.size() + 4);
        // Checked on the raw bytes, because the split lines do not show that the last line also
        // ends in carriage return and line feed.
        QVERIFY(sb.readBytes(QStringLiteral("Comments.qep")).endsWith("Second.\r\n"));
    }

    // Quit and the close box write nothing.
    void quitAndCloseBoxAppendNothing() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("EEER");
        FRMCOMMENTS* w = openNotes();
        w->txtcom->setPlainText(QStringLiteral("not meant to be kept"));
        QTest::mouseClick(w->cmdquit, Qt::LeftButton);
        flushDeletes();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS")));
        w = openNotes();
        w->txtcom->setPlainText(QStringLiteral("nor this"));
        // The route of the close box, as against the Quit button above. The first screen was
        // flushed away, so this is a fresh one.
        w->close();
        flushDeletes();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("Comments.qep"))));
    }

    void personalNoteNames_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("file"); // empty: refused
        // An empty answer is not a refusal: it falls back to the name "mynote". The refused rows
        // are the ones whose file column is empty.
        QTest::newRow("empty answer") << "" << "mynote";
        QTest::newRow("as typed") << "staff.txt" << "staff.txt";
        QTest::newRow("parent folder") << "../outside" << "";
        QTest::newRow("absolute") << "/tmp/outside" << "";
        QTest::newRow("backslash folder") << "sub\\note" << "";
        QTest::newRow("dot dot") << ".." << "";
    }
    void personalNoteNames() {
        QFETCH(QString, answer);
        QFETCH(QString, file);
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data")));
        // The data path ends in a backslash, while the checks below look for the file with a
        // forward slash. The save has to turn this form into a real folder.
        qep().DataPath = sb.path(QStringLiteral("data")) + QStringLiteral("\\");
        qep().OptionCode = QStringLiteral("Menu");
        FRMCOMMENTS* w = openNotes();
        QTest::mouseClick(w->Option1[1], Qt::LeftButton);
        QCOMPARE(w->txtcom->toPlainText(), QString());
        w->txtcom->setPlainText(QStringLiteral("remember the keys"));
        // Queued before the click, because the click runs the whole save, its question included,
        // before it returns.
        sb.prompts.answer(answer);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        flushDeletes();
        // value(0) yields an empty entry when nothing was asked, so the comparison fails cleanly
        // where an index would run past the end.
        QCOMPARE(sb.prompts.log.value(0).text, QStringLiteral("Enter your note's file name"));
        QCOMPARE(sb.prompts.log.value(0).title, QStringLiteral("QEP - Personal Note Pad"));
        if (file.isEmpty()) {
            QVERIFY(ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"))); // stays open with the text
            QCOMPARE(QDir(sb.path(QStringLiteral("data"))).entryList(QDir::Files), QStringList());
        } else {
            QCOMPARE(fileLines(sb.path(QStringLiteral("data/") + file)).last(), QStringLiteral("remember the keys"));
            QCOMPARE(fileLines(sb.path(QStringLiteral("data/") + file)).at(1), noteDateTime(fixedClock()));
        }
    }

    // A note saved under a data file's name used to be appended to that file (the roster).
    void personalNoteNeverGoesIntoADataFile_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("roster") << "STUDENT.L26";
        QTest::newRow("roster in lower case") << "student.l26";
        QTest::newRow("course list") << "COURSE.L26";
        QTest::newRow("class list") << "SMITH.G26";
        QTest::newRow("ID file") << "QEP.DAT";
    }
    void personalNoteNeverGoesIntoADataFile() {
        QFETCH(QString, answer);
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data")));
        // A kilobyte of one letter: an appended entry or a rewritten file would differ from it in
        // the byte comparison at the end.
        const QByteArray roster(1024, 'r');
        for (const char* name : {"STUDENT.L26", "COURSE.L26", "SMITH.G26", "QEP.DAT"})
            sb.writeBytes(QStringLiteral("data/") + QLatin1String(name), roster);
        qep().DataPath = sb.path(QStringLiteral("data")) + QStringLiteral("\\");
        qep().OptionCode = QStringLiteral("Menu");
        FRMCOMMENTS* w = openNotes();
        QTest::mouseClick(w->Option1[1], Qt::LeftButton);
        w->txtcom->setPlainText(QStringLiteral("remember the keys"));
        sb.prompts.answer(answer);
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        flushDeletes();
        // Two prompts: the question for the name, then the refusal, which repeats the answer in
        // the letter case it was typed in.
        QCOMPARE(sb.prompts.log.size(), 2);
        QCOMPARE(sb.prompts.log[1].text, answer + QStringLiteral(" is the name of one of the program's data files.  Please choose "
                                                                 "another name for your note."));
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"))); // stays open with the text
        for (const char* name : {"STUDENT.L26", "COURSE.L26", "SMITH.G26", "QEP.DAT"})
            QCOMPARE(sb.readBytes(QStringLiteral("data/") + QLatin1String(name)), roster);
        // Still the four files written above, so the refused answer made no new file either, such
        // as a lower-case twin of the roster on a disk that tells letter case apart.
        QCOMPARE(QDir(sb.path(QStringLiteral("data"))).entryList(QDir::Files).size(), 4);
    }

    // The notes routine starts on the attendance notes, finds the file whatever its letter case,
    // and brings the menu back when it ends.
    void attendanceNotes() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("ATEN");
        qep().ReportCardYearCode = QStringLiteral("98");
        QCOMPARE(attendanceNotesFileName(QStringLiteral("98")), QStringLiteral("AttNotes.L98"));
        // Stored in capitals, while the name built from the year code is AttNotes.L98. The save
        // has to find this file and add to it, so "earlier" stays its first line.
        sb.writeBytes(QStringLiteral("ATTNOTES.L98"), "earlier\r\n");
        FRMCOMMENTS* w = openNotes();
        QCOMPARE(w->kind(), NotesKind::Attendance);
        QCOMPARE(w->txtcom->toPlainText(), QString());
        w->txtcom->setPlainText(QStringLiteral("Snow day"));
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        QCOMPARE(fileLines(QStringLiteral("ATTNOTES.L98")).first(), QStringLiteral("earlier"));
        QCOMPARE(fileLines(QStringLiteral("ATTNOTES.L98")).last(), QStringLiteral("Snow day"));
        // Presumes a disk that tells letter case apart, where a second file under the built name
        // would be possible. On another disk this name would find the file in capitals.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("AttNotes.L98"))));
        QCOMPARE(g_shown, QStringList{"FRMQEP"});
    }

    // The reader shows the file and writes it back unchanged but for the edit, however often.
    void readerRoundTrip() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("EEEG");
        sb.writeBytes(QStringLiteral("Comments.qep"), "line one\r\n\r\nline three\r\n");
        // The first pass adds a line; the next two save the same text again. A line end gained or
        // lost in a round trip would show by the second or third pass.
        for (int pass = 0; pass < 3; ++pass) {
            FRMCOMMENTS* w = openNotes();
            QTest::mouseClick(w->CMDREAD, Qt::LeftButton);
            flushDeletes();
            FRMOUTPUT* r = reader();
            QVERIFY(r);
            QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS")));
            // Save is offered only once the text has been touched. isVisibleTo asks about the
            // button's own state within the reader, whether or not the window itself is on the
            // screen.
            QVERIFY(!r->sscsave->isVisibleTo(r));
            const QString expected = pass == 0 ? QStringLiteral("line one\n\nline three")
                                               : QStringLiteral("line one\n\nline three\nadded");
            QCOMPARE(r->txtout->toPlainText(), expected);
            if (pass == 0)
                r->txtout->appendPlainText(QStringLiteral("added"));
            else
                r->txtout->setPlainText(r->txtout->toPlainText()); // an edit that changes nothing
            QVERIFY(r->sscsave->isVisibleTo(r));
            QTest::mouseClick(r->sscsave, Qt::LeftButton);
            flushDeletes();
            QVERIFY(!reader());
            QVERIFY(ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"))); // the notes screen comes back
            QCOMPARE(sb.readBytes(QStringLiteral("Comments.qep")), QByteArray("line one\r\n\r\nline three\r\nadded\r\n"));
            // The screen that came back is removed, so the next pass opens a new one in place of
            // reusing it.
            delete ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"));
        }
        // Read wrote nothing itself.
        QCOMPARE(fileLines(QStringLiteral("Comments.qep")).size(), 4);
    }

    void readerMissingFile() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("EEEG");
        FRMCOMMENTS* w = openNotes();
        QTest::mouseClick(w->CMDREAD, Qt::LeftButton);
        FRMOUTPUT* r = reader();
        QVERIFY(r);
        QCOMPARE(r->txtout->toPlainText(), QStringLiteral("NO MESSAGES have been recorded."));
        // Typing does not bring up Save here: the text is a placeholder and no file stands behind
        // it. The last check confirms that closing creates none.
        r->txtout->appendPlainText(QStringLiteral("typed"));
        QVERIFY(!r->sscsave->isVisibleTo(r));
        QVERIFY(sb.prompts.log.isEmpty()); // no error screen
        r->close();
        flushDeletes();
        QVERIFY(!reader());
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("Comments.qep"))));
    }

    void readerCloseBox_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("readerOpen");
        QTest::newRow("yes") << int(MsgYes) << true << false;
        QTest::newRow("no") << int(MsgNo) << false << false;
        // Cancel keeps the reader open with nothing written, and the notes screen stays away. Yes
        // and No both close the reader and bring the notes back, and differ only in the file.
        QTest::newRow("cancel") << int(MsgCancel) << false << true;
    }
    void readerCloseBox() {
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(bool, readerOpen);
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("EEEG");
        sb.writeBytes(QStringLiteral("Comments.qep"), "kept\r\n");
        QTest::mouseClick(openNotes()->CMDREAD, Qt::LeftButton);
        flushDeletes();
        FRMOUTPUT* r = reader();
        r->txtout->setPlainText(QStringLiteral("changed"));
        // The answer has to wait in the queue, since close() asks its question before it returns.
        sb.prompts.answer(answer);
        r->close();
        flushDeletes();
        QCOMPARE(sb.prompts.texts(), QStringList{"Do you wish to save your work?"});
        QCOMPARE(sb.readBytes(QStringLiteral("Comments.qep")), written ? QByteArray("changed\r\n") : QByteArray("kept\r\n"));
        QCOMPARE(bool(reader()), readerOpen);
        QCOMPARE(bool(ScreenRegistry::find(QStringLiteral("FRMCOMMENTS"))), !readerOpen);
    }

    // After an error screen's verdict Read opens no reader; the notes routine goes back to the menu.
    void readAfterErrorVerdict() {
        test::Sandbox sb;
        qep().OptionCode = QStringLiteral("ATEN");
        // Set before Read is clicked, as if an error screen had already given its verdict. ATEN is
        // the option that owes the user the menu, so the stub must be shown exactly once.
        qep().ErrorVerdict = 99;
        QTest::mouseClick(openNotes()->CMDREAD, Qt::LeftButton);
        flushDeletes();
        QVERIFY(!reader());
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMCOMMENTS")));
        QCOMPARE(g_shown, QStringList{"FRMQEP"});
    }
};

QTEST_MAIN(TestNotesScreens)
#include "tst_notes_screens.moc"
