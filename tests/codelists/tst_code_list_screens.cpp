// The five code-list screens as the user works them: opening, paging, typing, inserting,
// deleting, saving, the close box, and each list's own departures.
#include "app/register_all.h"
#include "codelists/code_list_editor.h"
#include "sample/sample.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "sample_school_copy.h"
#include "test_support.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qm;

namespace {
// Every line, the last one too, ends in CR LF, and the text goes out as Latin-1, so one character
// is one byte. The name is relative and resolves against the current directory. QVERIFY returns
// from this helper alone: if the file cannot be opened the test is marked failed, but its caller
// runs on.
void writeLines(const QString& name, const QStringList& lines) {
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    for (const QString& l : lines)
        f.write(l.toLatin1() + "\r\n");
}
// Gives back what writeLines takes. A missing file comes back as the single line "<missing>",
// which makes a comparison fail with a readable text instead of looking like an empty list. An
// empty file gives an empty list.
QStringList readLines(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    const QByteArray all = f.readAll();
    QStringList out = QString::fromLatin1(all).split(QStringLiteral("\r\n"));
    // The closing CR LF leaves one empty piece after the split, and just that one is dropped:
    // "a\r\n\r\n" splits into "a", "" and "", and comes back as "a" and "", so a blank last line
    // still counts. last() has something to read because split returns at least one piece.
    if (out.last().isEmpty())
        out.removeLast();
    return out;
}
} // namespace

// Each test makes a Sandbox, writes the list file it needs or leaves it missing, opens a form
// through the registry, works the screen's own boxes and buttons, and reads the saved file back.
// The form's name is kept in m_form so that cleanup can unload the screen after a failed check
// too. Program state is global, so whatever a screen reads from qep() has to be set before it is
// shown.
class TestCodeListScreens : public QObject {
    Q_OBJECT
    CodeListScreen* open(const QString& form, const QString& code) {
        // All the state is set afresh because qep() outlives a test. Books get '99 and alumni '97,
        // so a list that took its year from the wrong field would miss its file: the tables expect
        // district.l99 and ALUMCODE.L97 beside the .L98 names.
        qep().DataPath.clear();
        qep().AlumniPath.clear();
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().CurrentYearCode = QStringLiteral("98");
        qep().BooksYearCode = QStringLiteral("99");
        qep().AlumniYearCode = QStringLiteral("97");
        // Must come before show: FRMQEPPA serves five different lists, and the form's name alone
        // does not say which one is meant.
        qep().OptionCode = code;
        auto* w = qobject_cast<CodeListScreen*>(ScreenRegistry::show(form));
        if (w) {
            // Qt reports hasFocus only inside the active window, so the window is activated before
            // a test moves the focus. The outcome of the wait is not checked here.
            QApplication::setActiveWindow(w);
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
        }
        // Recorded even when the cast gave null, so cleanup still unloads whatever the registry
        // showed.
        m_form = form;
        return w;
    }
    // The events are processed between setFocus and the first key so that whatever the screen does
    // on entering a box is done before the typing starts.
    static void typeInto(QLineEdit* cell, const QString& text) {
        cell->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(cell, text);
    }
    QString m_form;

private slots:
    void initTestCase() { registerAllScreens(); }
    // QTest calls this after each test function and after each data row, also when a check has
    // returned early. The test's Sandbox is already destroyed by then. A screen that left by its
    // own Save is unloaded by name here as well.
    void cleanup() {
        if (!m_form.isEmpty())
            ScreenRegistry::unload(m_form);
    }

    // Every screen opens its list, pages, inserts, deletes and saves.
    void everyListRoundTrips_data() {
        // The lines must stand exactly as a save writes them, since the round trip compares them
        // one by one. That is why the homeroom "9A " carries its blank up to three characters.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("caption");
        QTest::newRow("courses") << "FRMEEEC" << "EEEC" << "COURSE.L98"
                                 << QStringList{"Homeroom,,0,,", "English 9,Ashdown,1,P1,Voices", "Algebra I,Bellamy,1,P2,"}
                                 << "QEP - Courses '98";
        QTest::newRow("homerooms") << "FRMEEEF" << "EEEF" << "HOMEROOM.L98" << QStringList{"9A ,Ashdown", "10B,Bellamy"}
                                   << "QEP - Faculty '98";
        QTest::newRow("comments") << "FRMEEEE" << "EEEE" << "COMMENTS.L98" << QStringList{"A) Excellent effort", "G) Good conduct"}
                                  << "QEP - Effort and Conduct Comments '98";
        // A progress comment has two parts, the first filled up to 38 characters: "Works hard." is
        // 11 long, gets 27 blanks, and "See me." starts at the 39th place. The second line has no
        // second part but keeps the full 38.
        QTest::newRow("progress") << "FRMSPEC1" << "SPEC" << "PROGCOMM.L98"
                                  << QStringList{QStringLiteral("Works hard.").leftJustified(38) + "See me.",
                                                 QStringLiteral("Late work.").leftJustified(38)}
                                  << "QEP - Progress Report Eff/Conduct '98";
        QTest::newRow("parishes") << "FRMQEPPA" << "EEEP" << "PARISHES.L98" << QStringList{"St. Brendan", "Holy Rosary"}
                                  << "QEP - Parishes '98";
        QTest::newRow("districts") << "FRMQEPPA" << "EEED" << "DISTRICT.L98" << QStringList{"North Ridge", "South Vale"}
                                   << "QEP - Districts '98";
        // The name is in small letters both for writing the file and for reading it back, so where
        // the file system tells case apart the screen has to find and save this very file.
        QTest::newRow("book districts") << "FRMQEPPA" << "BKED" << "district.l99" << QStringList{"Books North"}
                                        << "QEP - Districts '99";
        QTest::newRow("teachers") << "FRMQEPPA" << "DTET" << "TEACHERS.L98" << QStringList{"Office", "Mr. Ashdown"}
                                  << "QEP - Teachers '98";
        QTest::newRow("alumni codes") << "FRMQEPPA" << "ALEC" << "ALUMCODE.L97" << QStringList{"Alumnus", "Board member"}
                                      << "QEP - Alumni Codes '97";
    }
    void everyListRoundTrips() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, file);
        QFETCH(QStringList, lines);
        QFETCH(QString, caption);
        test::Sandbox sb;
        writeLines(file, lines);
        CodeListScreen* w = open(form, code);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        // Save is the mark of an unsaved change: it has to be off after loading and come on with
        // the insert below. Paging to and fro between the two must leave the list's content alone.
        QVERIFY(!w->sscsave->isEnabled());
        QVERIFY(w->SSCNEXT->isEnabled());
        QVERIFY(!w->SSCBACK->isEnabled());
        w->SSCNEXT->click();
        QVERIFY(w->SSCBACK->isEnabled());
        // engine().s counts the items in front of the first one shown: 0 on opening, one pageStep
        // after Next, 0 again after Back.
        QCOMPARE(w->engine().s, w->config().pageStep);
        w->SSCBACK->click();
        QCOMPARE(w->engine().s, 0);
        // Insert before item 1 and delete it again: the list is as it was.
        w->txtbk[0]->setFocus();
        QApplication::processEvents();
        QVERIFY(w->sscinsert->isEnabled());
        // Answers are queued before the click because the question is asked while the click runs.
        // The homeroom list inserts without a question, so its row leaves this answer unused at
        // that point.
        sb.prompts.answer(MsgOk);
        w->sscinsert->click();
        QVERIFY(w->txtbk[0]->text().isEmpty());
        QVERIFY(w->sscsave->isEnabled());
        sb.prompts.answer(MsgOk);
        w->sscdelete->click();
        w->sscsave->click();
        // Insert and delete at the same box cancel each other out, so the file must equal the
        // lines it was written from, although Save was enabled and did write.
        QCOMPARE(readLines(file), lines);
        QVERIFY(!ScreenRegistry::find(form)); // Save leaves the screen
    }

    // On the sample school every list opens with content, pages to its end and saves unchanged.
    void sampleSchoolLists_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("courses") << "FRMEEEC" << "EEEC" << "COURSE.L26";
        QTest::newRow("homerooms") << "FRMEEEF" << "EEEF" << "HOMEROOM.L26";
        QTest::newRow("comments") << "FRMEEEE" << "EEEE" << "COMMENTS.L26";
        QTest::newRow("progress") << "FRMSPEC1" << "SPEC" << "PROGCOMM.L26";
        QTest::newRow("parishes") << "FRMQEPPA" << "EEEP" << "PARISHES.L26";
        QTest::newRow("districts") << "FRMQEPPA" << "EEED" << "DISTRICT.L26";
        // Names the same file as the row above it, since the test takes the report card year and
        // the books year from the same moduleYearCode call.
        QTest::newRow("book districts") << "FRMQEPPA" << "BKED" << "DISTRICT.L26";
        QTest::newRow("teachers") << "FRMQEPPA" << "DTET" << "TEACHERS.L26";
        QTest::newRow("alumni codes") << "FRMQEPPA" << "ALEC" << "ALUMCODE.L26";
    }
    void sampleSchoolLists() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, file);
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        // open() is not used here: it would clear the data path and put in its fixed year codes,
        // while this school lies under demodata/ and takes its items from its own ID file. The
        // items are loaded first, before the year codes and folders are worked out.
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        qep().ReportCardYearCode = moduleYearCode(true);
        qep().BooksYearCode = moduleYearCode(true);
        setFoldersFromItems();
        qep().OptionCode = code;
        const QString path = QStringLiteral("demodata/") + file;
        const QByteArray before = sb.readBytes(path);
        // Without this, a missing or empty list could pass the final comparison as empty against
        // empty.
        QVERIFY(!before.isEmpty());
        auto* w = qobject_cast<CodeListScreen*>(ScreenRegistry::show(form));
        m_form = form;
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Either of the first two boxes will do, because they do not mean the same in each list:
        // in the comments list, for one, the text of the first comment stands in box 1.
        QVERIFY(!w->txtbk[0]->text().trimmed().isEmpty() || !w->txtbk[1]->text().trimmed().isEmpty());
        int pages = 0;
        // The limit of 100 ends the loop if Next should stay enabled for good. At least one turn
        // is required afterwards, so a list that cannot page fails.
        while (w->SSCNEXT->isEnabled() && pages < 100) {
            w->SSCNEXT->click();
            ++pages;
        }
        QVERIFY(pages > 0);
        w->ssclast->click();
        // Last puts the focus on the box that curitem names, and Insert and Delete then work at
        // that box. The index is read before the insert so that the same box is looked at
        // afterwards.
        const int cell = w->engine().curitem;
        QVERIFY(w->txtbk[cell]->hasFocus());
        sb.prompts.answer(MsgOk);
        w->sscinsert->click();
        QVERIFY(w->txtbk[cell]->text().isEmpty());
        sb.prompts.answer(MsgOk);
        w->sscdelete->click();
        w->sscsave->click();
        // Compared as bytes and not as lines, so padding and line ends must survive the save too.
        QCOMPARE(sb.readBytes(path), before);
    }

    // Follows one course list through a locked box, a typed comma and a page turn. Each course
    // fills five boxes, so box 0 is the name of course 1 and box 6 the second field of course 2 (5
    // * 1 + 1).
    void courseListTypingLockAndComma() {
        test::Sandbox sb;
        writeLines(QStringLiteral("COURSE.L98"), {"Homeroom,,0,,", "English 9,Ashdown,1,P1,Voices"});
        CodeListScreen* w = open(QStringLiteral("FRMEEEC"), QStringLiteral("EEEC"));
        QCOMPARE(w->lblbk[0]->text(), QStringLiteral("1"));
        QVERIFY(w->txtbk[0]->isReadOnly());
        typeInto(w->txtbk[0], QStringLiteral("X"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Homeroom"));
        QVERIFY(w->sscsave->isEnabled()); // the key still counts
        typeInto(w->txtbk[6], QStringLiteral("Smith, J"));
        // The comma separates the fields of a saved line, so a typed one is turned into a
        // backslash. The typing also replaces the "Ashdown" that stood in the box.
        QCOMPARE(w->txtbk[6]->text(), QStringLiteral("Smith\\ J"));
        w->SSCNEXT->click();
        // The lock belongs to course 1 and not to box 0: after one Next the same box shows course
        // 11 and takes text.
        QVERIFY(!w->txtbk[0]->isReadOnly());
        QCOMPARE(w->lblbk[0]->text(), QStringLiteral("11"));
        typeInto(w->txtbk[0], QStringLiteral("Latin I"));
        w->sscfirst->click();
        QCOMPARE(w->txtbk[6]->text(), QStringLiteral("Smith\\ J")); // kept over the page turn
        w->sscsave->click();
        QStringList expected{"Homeroom,,0,,", "English 9,Smith\\ J,1,P1,Voices"};
        for (int i = 3; i <= 10; ++i)
            expected << QStringLiteral(",,,,");
        expected << QStringLiteral("Latin I,,,,");
        QCOMPARE(readLines(QStringLiteral("COURSE.L98")), expected);
    }

    // A text typed past its box's width keeps what fits, and the cut is said as the box is left.
    void typedPastTheWidthIsSaid_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        // Box 5 is the name of course 2; box 0 is the one courseListTypingLockAndComma finds
        // read-only. "World History" has 13 characters, so the 12 kept lose the "y".
        QTest::newRow("course name") << "FRMEEEC" << "EEEC" << 5 << "World History"
                                     << "Subject: this box holds at most 12 characters; \"World Histor\" is kept.";
        QTest::newRow("teacher's last name") << "FRMEEEF" << "EEEF" << 1 << "Fitzgerald"
                                             << "Last Name: this box holds at most 8 characters; \"Fitzgera\" is kept.";
        // The comma is already a backslash when the text is cut: "Our Lady of Perpetual Help"
        // takes 26 characters, the backslash and the blank make 28, and "Ea" fills the 30. With no
        // column heading, the message starts at "This box".
        QTest::newRow("parish") << "FRMQEPPA" << "EEEP" << 0 << "Our Lady of Perpetual Help, Eastbrook"
                                << "This box holds at most 30 characters; \"Our Lady of Perpetual Help\\ Ea\" is kept.";
    }
    void typedPastTheWidthIsSaid() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(int, cell);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        test::Sandbox sb;
        CodeListScreen* w = open(form, code);
        QVERIFY(w);
        typeInto(w->txtbk[cell], typed);
        QVERIFY(sb.prompts.log.isEmpty());
        // Leaving the box is what brings the message, so the log is still empty just before this
        // line. The message must not hold the focus back: the box that was entered keeps it.
        w->txtbk[cell + 2]->setFocus();
        test::keepScreenShot(w, QStringLiteral("code_list_cut_") + QString(QTest::currentDataTag()).replace(u' ', u'_').remove(u'\''));
        QCOMPARE(sb.prompts.texts(), QStringList{said});
        QVERIFY(w->txtbk[cell + 2]->hasFocus());
    }

    // The screen itself supplies "Attendance" as course 1 and counts it as a change, so Save is
    // enabled before a key is pressed. The teachers list's "Office" does not do this.
    void missingCourseListStartsWithAttendance() {
        test::Sandbox sb;
        CodeListScreen* w = open(QStringLiteral("FRMEEEC"), QStringLiteral("EEEC"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Attendance"));
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("COURSE.L98")), QByteArray("Attendance,,,,\r\n"));
    }

    void insertAndDeleteAskFirst() {
        test::Sandbox sb;
        writeLines(QStringLiteral("COURSE.L98"), {"Homeroom,,,,", "English 9,,,,"});
        CodeListScreen* w = open(QStringLiteral("FRMEEEC"), QStringLiteral("EEEC"));
        w->txtbk[5]->setFocus();
        QApplication::processEvents();
        // Cancel must leave both the course and the Save button untouched. value(0) yields an
        // empty entry if no question was logged, so the comparison fails instead of the program
        // stopping.
        sb.prompts.answer(MsgCancel);
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("CAUTION - continuing will change\n your course numbers."));
        QCOMPARE(sb.prompts.log.value(0).title, QStringLiteral("QEP - Edit"));
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("English 9"));
        QVERIFY(!w->sscsave->isEnabled());
        sb.prompts.answer(MsgOk);
        w->sscdelete->click();
        QCOMPARE(w->txtbk[5]->text(), QString());
        w->sscsave->click();
        // Deleting course 2 leaves it empty at the end of the list, and an empty end is not
        // written, so one line remains.
        QCOMPARE(readLines(QStringLiteral("COURSE.L98")), QStringList{"Homeroom,,,,"});
    }

    // With 52 comments in place Insert gives its notice and changes nothing. No answer is queued,
    // and the log must hold this one text, so the usual question may not come as well.
    void fullListRefusesInsert() {
        test::Sandbox sb;
        QStringList lines;
        for (int i = 1; i <= 52; ++i)
            lines << QStringLiteral("A) comment %1").arg(i);
        writeLines(QStringLiteral("COMMENTS.L98"), lines);
        CodeListScreen* w = open(QStringLiteral("FRMEEEE"), QStringLiteral("EEEE"));
        w->txtbk[1]->setFocus();
        QApplication::processEvents();
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"CAUTION - you cannot insert since\n your file is filled."});
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("comment 1"));
    }

    void homeroomPagesWithoutQuestions() {
        test::Sandbox sb;
        CodeListScreen* w = open(QStringLiteral("FRMEEEF"), QStringLiteral("EEEF"));
        QVERIFY(!w->sscsave->isEnabled()); // a missing list starts empty and unsaved
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  1"));
        typeInto(w->txtbk[0], QStringLiteral("5A"));
        typeInto(w->txtbk[1], QStringLiteral("smith"));
        // Six turns from page 1 reach page 7, the last. A homeroom takes two boxes, so boxes 0 to
        // 19 show ten homerooms there and the boxes from 20 on are hidden.
        for (int i = 0; i < 6; ++i)
            w->SSCNEXT->click();
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  7"));
        QVERIFY(w->txtbk[19]->isVisibleTo(w));
        QVERIFY(!w->txtbk[20]->isVisibleTo(w));
        QVERIFY(!w->SSCNEXT->isEnabled());
        w->ssclast->click();
        // Last goes to the last filled homeroom, not to the last page: just the first is filled,
        // so page 1 comes back.
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  1"));
        w->txtbk[0]->setFocus();
        QApplication::processEvents();
        w->sscinsert->click(); // no question
        QVERIFY(sb.prompts.log.isEmpty());
        w->sscsave->click();
        // The inserted homeroom is saved although it is empty, because a filled one follows it.
        // Its first field is filled up to three characters, hence three blanks and a comma, and
        // "5A" becomes "5A ". CurrentFileName keeps the name without the year.
        QCOMPARE(readLines(QStringLiteral("HOMEROOM.L98")), (QStringList{"   ,", "5A ,smith"}));
        QCOMPARE(qep().CurrentFileName, QStringLiteral("HOMEROOM.L"));
    }

    void missingListsWriteNothingOnQuit() {
        test::Sandbox sb;
        CodeListScreen* w = open(QStringLiteral("FRMEEEE"), QStringLiteral("EEEE"));
        QVERIFY(!w->sscsave->isEnabled());
        // The event is sent straight to the screen, which gets the close handling without the
        // hiding that QWidget::close would add. With Save disabled there must be no question and
        // no file.
        QCloseEvent e;
        QApplication::sendEvent(w, &e);
        QVERIFY(sb.prompts.log.isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral("COMMENTS.L98")));
    }

    // Cancel keeps the screen registered with its typed text, so the second close asks the same
    // question again, and Yes then saves both parishes. Each attempt gets an event of its own,
    // because a QCloseEvent carries its accepted or ignored state.
    void closeBoxAsksWhileSaveIsEnabled() {
        test::Sandbox sb;
        writeLines(QStringLiteral("PARISHES.L98"), {"St. Brendan"});
        CodeListScreen* w = open(QStringLiteral("FRMQEPPA"), QStringLiteral("EEEP"));
        typeInto(w->txtbk[1], QStringLiteral("Holy Rosary"));
        sb.prompts.answer(MsgCancel);
        QCloseEvent e1;
        QApplication::sendEvent(w, &e1);
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMQEPPA")));
        sb.prompts.answer(MsgYes);
        QCloseEvent e2;
        QApplication::sendEvent(w, &e2);
        QCOMPARE(sb.prompts.texts(), (QStringList{"Do you wish to save your work?", "Do you wish to save your work?"}));
        QCOMPARE(readLines(QStringLiteral("PARISHES.L98")), (QStringList{"St. Brendan", "Holy Rosary"}));
    }

    // "Office" is shown but does not count as a change, so Save stays disabled, as do First and
    // Last, until something is typed. The save then writes "Office" along with the typed name.
    void newTeachersListOffersOffice() {
        test::Sandbox sb;
        CodeListScreen* w = open(QStringLiteral("FRMQEPPA"), QStringLiteral("DTET"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Office"));
        QVERIFY(!w->sscfirst->isEnabled());
        QVERIFY(!w->ssclast->isEnabled());
        QVERIFY(!w->sscsave->isEnabled());
        typeInto(w->txtbk[1], QStringLiteral("Mr. Ashdown"));
        QVERIFY(w->sscfirst->isEnabled());
        QVERIFY(w->ssclast->isEnabled());
        w->sscsave->click();
        QCOMPARE(readLines(QStringLiteral("teachers.l98")), (QStringList{"Office", "Mr. Ashdown"}));
    }

    // The 26 codes are lettered, and a turn moves on by ten, half of the twenty boxes. After one
    // turn box 0 holds the 11th letter, K, and box 15 the 26th, Z, which leaves boxes 16 to 19
    // without a code.
    void alumniCodesTurnByColumns() {
        test::Sandbox sb;
        writeLines(QStringLiteral("ALUMCODE.L97"), {"Alumnus"});
        CodeListScreen* w = open(QStringLiteral("FRMQEPPA"), QStringLiteral("ALEC"));
        QCOMPARE(w->lblbk[0]->text(), QStringLiteral("A"));
        QCOMPARE(w->lblbk[19]->text(), QStringLiteral("T"));
        w->SSCNEXT->click();
        QCOMPARE(w->lblbk[0]->text(), QStringLiteral("K"));
        QCOMPARE(w->lblbk[15]->text(), QStringLiteral("Z"));
        QVERIFY(!w->txtbk[16]->isVisibleTo(w));
        QVERIFY(!w->SSCNEXT->isEnabled());
        w->txtbk[15]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[15], Qt::Key_Return); // onto a hidden box: box 0 instead
        QVERIFY(w->txtbk[0]->hasFocus());
        w->SSCBACK->click();
        QCOMPARE(w->lblbk[0]->text(), QStringLiteral("A"));
    }

    void enterAndTabTurnTheColumn() {
        test::Sandbox sb;
        QStringList lines;
        for (int i = 1; i <= 40; ++i)
            lines << QStringLiteral("Parish %1").arg(i);
        writeLines(QStringLiteral("PARISHES.L98"), lines);
        CodeListScreen* w = open(QStringLiteral("FRMQEPPA"), QStringLiteral("EEEP"));
        w->txtbk[19]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[19], Qt::Key_Return);
        // Return on box 19, item 20, moves the list by one column of ten and goes on to item 21,
        // which now stands in box 10 (10 + 10 + 1).
        QCOMPARE(w->engine().s, 10);
        QVERIFY(w->txtbk[10]->hasFocus());
        QCOMPARE(w->txtbk[10]->text(), QStringLiteral("Parish 21"));
        w->txtbk[0]->setFocus(); // Up from box 0 goes back one column
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[0], Qt::Key_Up);
        QCOMPARE(w->engine().s, 0);
        // Box 0 showed item 11, so Up leads to item 10, which is box 9 once the list is back at 0.
        QVERIFY(w->txtbk[9]->hasFocus());
        w->txtbk[19]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[19], Qt::Key_Tab); // onto Next: the page turns, box 0 gets the focus
        QCOMPARE(w->engine().s, 10);
        QVERIFY(w->txtbk[0]->hasFocus());
        QTest::mouseClick(w->SSCNEXT, Qt::LeftButton); // a click turns the page once
        // If gaining the focus and the click itself each turned the page, s would be 30 here.
        QCOMPARE(w->engine().s, 20);
    }

    // Unlike the parishes, this list turns the page on Tab only once a box has been clicked with
    // the mouse. Focus set by code or moved by a key leaves AutoPageFlag empty, and Tab from box
    // 19 then returns to box 0 of the same page.
    void commentsArmThePageTurnByClicksOnly() {
        test::Sandbox sb;
        writeLines(QStringLiteral("COMMENTS.L98"), {"A) Excellent effort"});
        CodeListScreen* w = open(QStringLiteral("FRMEEEE"), QStringLiteral("EEEE"));
        QVERIFY(w->AutoPageFlag.isEmpty());
        w->txtbk[19]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[19], Qt::Key_Tab);
        QCOMPARE(w->engine().s, 0);
        QVERIFY(w->txtbk[0]->hasFocus());
        QTest::mouseClick(w->txtbk[5], Qt::LeftButton);
        QCOMPARE(w->AutoPageFlag, QStringLiteral("YES"));
        w->txtbk[19]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[19], Qt::Key_Tab);
        QCOMPARE(w->engine().s, 10);
        QCOMPARE(w->lblpage->text(), QStringLiteral("Page  2"));
    }

    void progressCommentsFirstAndLast() {
        test::Sandbox sb;
        writeLines(QStringLiteral("PROGCOMM.L98"), {QStringLiteral("Only one.")});
        CodeListScreen* w = open(QStringLiteral("FRMSPEC1"), QStringLiteral("SPEC"));
        QVERIFY(!w->sscfirst->isEnabled());
        QVERIFY(!w->ssclast->isEnabled());
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Only one."));
        typeInto(w->txtbk[3], QStringLiteral("Second part"));
        QVERIFY(w->sscfirst->isEnabled());
        w->sscsave->click();
        QCOMPARE(readLines(QStringLiteral("PROGCOMM.L98")),
                 (QStringList{QStringLiteral("Only one.").leftJustified(38), QString(38, u' ') + QStringLiteral("Second part")}));
    }
};

// Creates the QApplication that widgets need. The class is declared in a .cpp file, so its moc
// output has to be included below it.
QTEST_MAIN(TestCodeListScreens)
#include "tst_code_list_screens.moc"
