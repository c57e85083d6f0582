// The course transfer file: its bytes as the roll-over reads them, and the screen that writes
// it (paging, keys, overtype, Apply's two rules, Save, the close box, a missing course list),
// opened through the registry under its option code.
#include "app/register_all.h"
#include "base/record_file.h"
#include "codelists/data/code_list_file.h"
#include "sample_menu_start.h"
#include "sample_school_copy.h"
#include "scheduling/data/scheduler_files.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "platform/prompts.h"
#include "test_support.h"
#include "utilities/course_transfer_screen.h"
#include "utilities/data/course_transfer_file.h"
#include "utilities/next_year_screen.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {

// COURSE.L26 with n courses "Course k", QEPCL.L26 with m records "Cn"/"New course n".
void writeCourseLists(const Sandbox& sb, int n, int m) {
    QVector<CourseLine> lines;
    for (int k = 1; k <= n; ++k)
        lines << CourseLine::fromFields({QStringLiteral("Course %1").arg(k), QStringLiteral("Teacher"), QStringLiteral("1"),
                                         QString(), QString()});
    CourseList::write(sb.path(QStringLiteral("COURSE.L26")), lines);
    RecordFile f(sb.path(QStringLiteral("QEPCL.L26")), CourseRecord::kLength);
    for (int k = 1; k <= m; ++k) {
        CourseRecord c;
        c.setField(CourseRecord::Code, QStringLiteral("C%1").arg(k));
        c.setField(CourseRecord::Subject, QStringLiteral("New %1").arg(k));
        f.write(k, c.raw());
    }
}

void setYears() {
    ProgramState& s = qep();
    s.IdItems[3] = QStringLiteral("26");
    s.IdItems[4] = QStringLiteral("27");
    s.ReportCardYearCode = QStringLiteral("26");
    s.SchedulingYearCode = QStringLiteral("26");
    s.DataPath.clear();
    s.OptionCode = QStringLiteral("UTTF");
}

FRMUTTF* openScreen() { return qobject_cast<FRMUTTF*>(ScreenRegistry::show(QStringLiteral("FRMUTTF"))); }

void pick(FRMUTTF* w, int index) {
    w->cmbt->setCurrentIndex(index);
    emit w->cmbt->activated(index);
}

} // namespace

class TestCourseTransfer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void cleanup() { closeAllScreens(); }

    void fileBytes_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("oldCourses");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("blank lines kept before the last entry")
            << QStringList{"1", "12", "", "", "5", "", ""} << 7 << QByteArray("1  \r\n12 \r\n   \r\n   \r\n5  \r\n");
        QTest::newRow("entries beyond the old courses dropped")
            << QStringList{"1", "2", "3", "4"} << 2 << QByteArray("1  \r\n2  \r\n");
        QTest::newRow("nothing given: one line") << QStringList{"", ""} << 2 << QByteArray("   \r\n");
        QTest::newRow("cut to three characters") << QStringList{"1", "1234", "7\\"} << 3 << QByteArray("1  \r\n123\r\n7\\ \r\n");
    }
    void fileBytes() {
        QFETCH(QStringList, entries);
        QFETCH(int, oldCourses);
        QFETCH(QByteArray, bytes);
        Sandbox sb;
        const QString name = CourseTransferFile::fileName(sb.path() + u'/', QStringLiteral("27"));
        QVERIFY(name.endsWith(QStringLiteral("TRANSL.L27")));
        CourseTransferFile::write(name, entries, oldCourses);
        QCOMPARE(sb.readBytes(QStringLiteral("TRANSL.L27")), bytes);
        // Both readers give the entries back at their stored width.
        const QStringList lines = CourseTransferFile::readLines(name);
        QCOMPARE(CourseTransferFile::readEntries(name), lines);
        QCOMPARE(lines.first(), CourseTransferFile::entry(entries.first()));
    }

    void opensOnItsPages() {
        Sandbox sb;
        setYears();
        writeCourseLists(sb, 16, 40);
        // A file from before: old course 1 held another number; more lines than old courses.
        QByteArray old;
        for (int k = 1; k <= 20; ++k)
            old += k == 1 ? "7  \r\n" : k == 2 ? "3  \r\n" : "   \r\n";
        sb.writeBytes(QStringLiteral("TRANSL.L27"), old);
        FRMUTTF* w = openScreen();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Create Transfer File '26"));
        QCOMPARE(w->cmbt->count(), 41);
        QCOMPARE(w->cmbt->itemText(3), QStringLiteral("C3 - New 3"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("1"));
        QVERIFY(w->txtbk[0]->isReadOnly());
        QCOMPARE(w->lblnewna[1]->text(), QStringLiteral("C3 - New 3"));
        QCOMPARE(w->lbloldna[14]->text(), QStringLiteral("Course 15"));
        QVERIFY(w->SSCNEXT->isEnabled());
        QVERIFY(!w->SSCBACK->isEnabled());
        QVERIFY(!w->sscsave->isEnabled());

        // Apply before any cell had the focus fills the first blank row.
        pick(w, 9);
        QCOMPARE(w->lblcono->text(), QStringLiteral("9"));
        w->SSCapply->click();
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("9"));
        QCOMPARE(w->lblnewna[2]->text(), QStringLiteral("C9 - New 9"));
        QVERIFY(w->sscsave->isEnabled());

        // Next from row 8: the second page has one row, which takes the current row.
        w->activateWindow();
        w->txtbk[7]->setFocus();
        QApplication::processEvents();
        w->SSCNEXT->click();
        QCOMPARE(w->pageTop(), 15);
        QCOMPARE(w->currentRow(), 1);
        QVERIFY(w->txtbk[0]->isVisible() && !w->txtbk[1]->isVisible());
        QVERIFY(!w->txtbk[0]->isReadOnly());
        QVERIFY(!w->SSCNEXT->isEnabled() && w->SSCBACK->isEnabled());
        w->txtbk[0]->setText(QStringLiteral("40"));
        QCOMPARE(w->lblnewna[0]->text(), QStringLiteral("C40 - New 40"));

        // Apply after a cell had the focus goes to the current row.
        w->sscfirst->click();
        QCOMPARE(w->currentRow(), 1);
        pick(w, 4);
        w->SSCapply->click();
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("4"));

        w->sscsave->click();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMUTTF")) || !w->isVisible());
        QByteArray expected = "4  \r\n3  \r\n9  \r\n";
        for (int k = 4; k <= 15; ++k)
            expected += "   \r\n";
        expected += "40 \r\n";
        QCOMPARE(sb.readBytes(QStringLiteral("TRANSL.L27")), expected);
    }

    void keysInACell() {
        Sandbox sb;
        setYears();
        writeCourseLists(sb, 15, 720);
        sb.writeBytes(QStringLiteral("TRANSL.L27"), "1  \r\n12 \r\n");
        FRMUTTF* w = openScreen();
        QVERIFY(w);
        QVERIFY(!w->SSCNEXT->isEnabled());
        w->activateWindow();
        QLineEdit* c = w->txtbk[1];
        c->setFocus();
        QApplication::processEvents();
        // Overtype: 7 before "12" with nothing selected gives "72"; with Insert on "712".
        c->deselect();
        c->setCursorPosition(0);
        QTest::keyClick(c, Qt::Key_7);
        QCOMPARE(c->text(), QStringLiteral("72"));
        c->setText(QStringLiteral("12"));
        c->deselect();
        c->setCursorPosition(0);
        InsertMode::instance().set(true);
        QTest::keyClick(c, Qt::Key_7);
        InsertMode::instance().set(false);
        QCOMPARE(c->text(), QStringLiteral("712"));
        // Only digits go in: a comma or a letter would be a course no list has.
        QLineEdit* d = w->txtbk[2];
        d->setFocus();
        QApplication::processEvents();
        QTest::keyClick(d, Qt::Key_5);
        QTest::keyClick(d, Qt::Key_Comma);
        QTest::keyClick(d, Qt::Key_A);
        QCOMPARE(d->text(), QStringLiteral("5"));
        QVERIFY(sb.prompts.log.isEmpty());
        // Enter moves down; on row 15 with Next off, nothing happens.
        QTest::keyClick(d, Qt::Key_Return);
        QCOMPARE(w->currentRow(), 4);
        w->txtbk[14]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[14], Qt::Key_Down);
        QCOMPARE(w->currentRow(), 15);
        QCOMPARE(w->pageTop(), 0);
        // Up on row 1 of the first page changes nothing.
        w->txtbk[0]->setFocus();
        QApplication::processEvents();
        QTest::keyClick(w->txtbk[0], Qt::Key_Up);
        QCOMPARE(w->currentRow(), 1);
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("1"));
        // End goes to the last entry that is not blank.
        QTest::keyClick(w->txtbk[0], Qt::Key_End);
        QCOMPARE(w->currentRow(), 3);

        // The close box with unsaved work asks; No is Quit: nothing is written.
        sb.prompts.answer(MsgNo);
        QPointer<QWidget> guard(w);
        w->close();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Do you wish to save your work?"));
        QCOMPARE(sb.readBytes(QStringLiteral("TRANSL.L27")), QByteArray("1  \r\n12 \r\n"));
        QVERIFY(!guard || !guard->isVisible());
    }

    // A number past the new list is said as it is typed, with the range, and not kept.
    void numberPastTheListRefusedAsTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("the last course") << QStringLiteral("12") << QStringLiteral("12") << QString();
        QTest::newRow("none") << QStringLiteral("0") << QStringLiteral("0") << QString();
        QTest::newRow("one past") << QStringLiteral("13") << QString()
                                  << QStringLiteral("New #: enter a whole number from 0 to 12.");
        QTest::newRow("letters between digits") << QStringLiteral("1x2") << QStringLiteral("12") << QString();
    }
    void numberPastTheListRefusedAsTyped() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        Sandbox sb;
        setYears();
        writeCourseLists(sb, 15, 12);
        FRMUTTF* w = openScreen();
        QVERIFY(w);
        w->activateWindow();
        QLineEdit* c = w->txtbk[4];
        c->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(c, typed);
        QCOMPARE(c->text(), kept);
        QCOMPARE(sb.prompts.texts().value(0), message);
    }

    // Save checks every entry, those read from an older file and those not on view too: the
    // first refused is named and shown, and nothing is written.
    void saveChecksEveryEntry_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("letter on view") << 3 << QByteArray("x  ");
        QTest::newRow("past the list, second page") << 17 << QByteArray("99 ");
    }
    void saveChecksEveryEntry() {
        QFETCH(int, line);
        QFETCH(QByteArray, entry);
        Sandbox sb;
        setYears();
        writeCourseLists(sb, 20, 12);
        QByteArray old;
        for (int k = 1; k <= line; ++k)
            old += (k == line ? entry : QByteArray("2  ")) + "\r\n";
        sb.writeBytes(QStringLiteral("TRANSL.L27"), old);
        FRMUTTF* w = openScreen();
        QVERIFY(w);
        w->sscsave->setEnabled(true);
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0),
                 QStringLiteral("New # of old course %1: enter a whole number from 0 to 12.").arg(line));
        QVERIFY(w->isVisible());
        QCOMPARE(w->pageTop(), line > 15 ? 15 : 0);
        QCOMPARE(w->currentRow(), line - w->pageTop());
        QCOMPARE(sb.readBytes(QStringLiteral("TRANSL.L27")), old);
        keepScreenShot(w, QStringLiteral("utilities_UTTF_refused_") + QString::number(line));
        // Mended, it saves.
        w->txtbk[w->currentRow() - 1]->setText(QStringLiteral("7"));
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("TRANSL.L27")).right(5), QByteArray("7  \r\n"));
    }

    // A transfer file saved on another machine after this screen read it (or made there since)
    // is replaced only when the user says so.
    void savedElsewhereMeanwhile_data() {
        QTest::addColumn<QByteArray>("opened");
        QTest::addColumn<QByteArray>("elsewhere");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("mine");
        QTest::newRow("changed since read")
            << QByteArray("1  \r\n2  \r\n") << QByteArray("1  \r\n3  \r\n5  \r\n")
            << QStringLiteral("TRANSL.L27 was saved on another machine since you opened it.\nReplace it with your version?")
            << QByteArray("1  \r\n2  \r\n4  \r\n");
        QTest::newRow("made since opened")
            << QByteArray() << QByteArray("1  \r\n5  \r\n")
            << QStringLiteral("TRANSL.L27 already exists.  Do you wish to replace it with this file?")
            << QByteArray("1  \r\n   \r\n4  \r\n");
    }
    void savedElsewhereMeanwhile() {
        QFETCH(QByteArray, opened);
        QFETCH(QByteArray, elsewhere);
        QFETCH(QString, question);
        QFETCH(QByteArray, mine);
        Sandbox sb;
        setYears();
        writeCourseLists(sb, 5, 12);
        if (!opened.isEmpty())
            sb.writeBytes(QStringLiteral("TRANSL.L27"), opened);
        FRMUTTF* w = openScreen();
        QVERIFY(w);
        w->txtbk[2]->setText(QStringLiteral("4"));
        sb.writeBytes(QStringLiteral("TRANSL.L27"), elsewhere);
        sb.prompts.answer(MsgNo);
        w->sscsave->setEnabled(true);
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0), question);
        QCOMPARE(sb.readBytes(QStringLiteral("TRANSL.L27")), elsewhere);
        QVERIFY(w->isVisible()); // the work stays on the screen
        sb.prompts.answer(MsgYes);
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(1), question);
        QCOMPARE(sb.readBytes(QStringLiteral("TRANSL.L27")), mine);
        QVERIFY(!w->isVisible());
    }

    // The course lists are only read: a missing one is said with the option that makes it, the
    // menu comes back and nothing is made.
    void missingCourseList_data() {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        QTest::newRow("both") << QString() << "You must first run routine EC of Schedules.";
        QTest::newRow("next year's") << QStringLiteral("QEPCL.L26") << "You must first run routine EC of Schedules.";
        QTest::newRow("this year's") << QStringLiteral("COURSE.L26") << "You must first run routine EC of Report cards - Edit.";
    }
    void missingCourseList() {
        QFETCH(QString, missing);
        QFETCH(QString, message);
        Sandbox sb;
        setYears();
        if (!missing.isEmpty()) {
            writeCourseLists(sb, 5, 3);
            QVERIFY(QFile::remove(sb.path(missing)));
        }
        FRMUTTF* w = openScreen();
        QVERIFY(!w || !w->isVisible());
        QCOMPARE(sb.prompts.texts().value(0), message); // then the menu's own question
        QCOMPARE(sb.prompts.log.first().title, QStringLiteral("QEP"));
        QCOMPARE(QFile::exists(sb.path(QStringLiteral("QEPCL.L26"))), missing == QStringLiteral("COURSE.L26"));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("TRANSL.L27"))));
    }

    // Each screen opens from its option on the real main menu over the sample school.
    void optionOpensItsScreen_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("TR") << QStringLiteral("UTTF");
        QTest::newRow("NY") << QStringLiteral("UTNY");
    }
    void optionOpensItsScreen() {
        QFETCH(QString, code);
        Sandbox sb;
        auto* screen = qobject_cast<QepScreen*>(startFromSampleMenu(sb.path(), code));
        QVERIFY2(screen, qPrintable(sb.prompts.texts().join(u'\n')));
        QCOMPARE(qep().OptionCode.str(), code);
        if (auto* tr = qobject_cast<FRMUTTF*>(screen)) {
            // The sample school's transfer file leads old course 1 to 1 and names next year's courses.
            QCOMPARE(tr->txtbk[0]->text(), QStringLiteral("1"));
            QVERIFY(tr->oldCourseCount() > 15);
            QVERIFY2(!tr->lblnewna[1]->text().isEmpty(), qPrintable(tr->txtbk[1]->text() + u'|' + qep().SchedulingYearCode.str() + u'|' + QString::number(tr->cmbt->count())));
            keepScreenShot(tr, QStringLiteral("utilities_UTTF"));
        }
        if (auto* ny = qobject_cast<FRMUTNY*>(screen))
            keepScreenShot(ny, QStringLiteral("utilities_UTNY"));
        // The close box is Quit: the menu comes back.
        screen->close();
        QApplication::processEvents();
        QWidget* menu = ScreenRegistry::find(QStringLiteral("FRMQEP"));
        QVERIFY(menu && menu->isVisible());
    }
};

QTEST_MAIN(TestCourseTransfer)
#include "tst_course_transfer.moc"
