// The student data print screen opened through the screen registry for each of its codes: the
// panels each shows, the grid's paging and keys, the document kept open between Prints of
// "PRPD" and started afresh by a device click, the database choice, hunt and pick from "Use" to
// the list. QM_SHOTS_DIR keeps a picture of each code's screen.
#include "base/record_file.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "reports/frmprn7.h"
#include "records/data/permanent_record.h"
#include "reports/register_reports.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "scheduling/data/scheduler_files.h"
#include "scheduling/data/student_schedule.h"
#include "shell/screen_registry.h"
#include "student_data_fixture.h"
#include "print_screen_test.h"
#include "test_support.h"
#include "userdb/data/user_database.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSet>

using namespace qm;
using namespace qm::test;

namespace {
FRMPRN7* openPrn7(const QString& code) { return openPrintScreen<FRMPRN7>(QStringLiteral("FRMPRN7"), code); }

void prn7Shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QM_SHOTS_DIR");
    if (!dir.isEmpty()) {
        w->adjustSize();
        w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
    }
}

void writeHuntSchool() {
    RecordFile courses(resolveFileName(fixtureFile(QStringLiteral("QEPCL.L"))), CourseRecord::kLength);
    CourseRecord c;
    c.setField(CourseRecord::Code, QStringLiteral("EN9"));
    c.setField(CourseRecord::Subject, QStringLiteral("English 9"));
    courses.write(1, c.raw());
    c.setField(CourseRecord::Code, QStringLiteral("CH1"));
    c.setField(CourseRecord::Subject, QStringLiteral("Chemistry"));
    courses.write(2, c.raw());
    RecordFile sched(resolveFileName(fixtureFile(QStringLiteral("SCHEDULE.L"))), StudentSchedule::kLength);
    const auto student = [&](int n, const QString& name, const QString& assignment, const QString& grid) {
        StudentSchedule s;
        s.setName(name);
        s.setRequest(1, QStringLiteral("  2"));
        s.setAssignment(1, assignment);
        s.setScheduleGrid(grid.leftJustified(120, u' '));
        sched.write(n, s.raw());
    };
    // Two days of four periods: A busy at 1A, B busy at 2A and 3B, C not placed ("   n").
    student(1, QStringLiteral("Amberley, Jo"), QStringLiteral("  5c"), QStringLiteral("A       "));
    student(2, QStringLiteral("Bexley, Ian"), QStringLiteral("  6 "), QStringLiteral(" A    A "));
    student(3, QStringLiteral("Corran, Pia"), QStringLiteral("   n"), QStringLiteral("        "));
}
} // namespace

class TestFrmPrn7 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        installLineDrawFontSubstitutions();
    }
    void cleanup() {
        closePrintScreen(QStringLiteral("FRMPRN7"));
    }

    void panelsByCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("studentPanel");
        QTest::addColumn<bool>("withRegister");
        QTest::addColumn<bool>("labels");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<int>("legendLines");
        QTest::addColumn<QString>("title");
        QTest::newRow("PRPD") << QStringLiteral("PRPD") << true << true << true << true << 8 << "QEP - Print Student Data '26";
        QTest::newRow("ASPD") << QStringLiteral("ASPD") << true << false << true << false << 9
                              << "QEP - Print After School Student Data '26";
        QTest::newRow("DBPD") << QStringLiteral("DBPD") << true << false << false << true << 1 << "QEP - Print Database Data '26";
        QTest::newRow("STHP") << QStringLiteral("STHP") << false << false << false << false << 0 << "QEP - Hunt and Pick '26";
        QTest::newRow("RCRC") << QStringLiteral("RCRC") << false << false << false << false << 0 << "QEP - Rank in Class '26";
    }
    void panelsByCode() {
        QFETCH(QString, code);
        QFETCH(bool, studentPanel);
        QFETCH(bool, withRegister);
        QFETCH(bool, labels);
        QFETCH(bool, alpha);
        QFETCH(int, legendLines);
        QFETCH(QString, title);
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        if (code == u"STHP")
            writeHuntSchool(); // the courses it hunts in
        FRMPRN7* w = openPrn7(code);
        QVERIFY2(w, qPrintable(sb.prompts.texts().join(u'|')));
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(qep().ActivePrintForm, int16_t(7));
        QCOMPARE(w->PicPRPD->isVisibleTo(w), studentPanel);
        QCOMPARE(w->OPTPStyp[3]->isVisibleTo(w), withRegister && studentPanel);
        QCOMPARE(w->OPTPStyp[2]->isVisibleTo(w), labels && studentPanel);
        QCOMPARE(w->OptLT[1]->isVisibleTo(w), alpha && studentPanel);
        QCOMPARE(w->PicSLHP->isVisibleTo(w), code == u"STHP");
        QCOMPARE(w->PicRCRC->isVisibleTo(w), code == u"RCRC");
        QCOMPARE(w->FRMDBPD->isVisibleTo(w), code == u"DBPD");
        if (legendLines > 1)
            QCOMPARE(w->TxtOut->toPlainText().split(u'\n').size(), legendLines);
        if (code == u"PRPD") {
            QCOMPARE(w->Cmbs->itemText(3), QStringLiteral("~ 3 blank"));
            // The range names stand whole beside their numbers.
            QCOMPARE(w->lblsr->text(), QStringLiteral("Whitcombe, Harriet Anne"));
            // The legend names each item whole, with its width.
            QVERIFY(w->TxtOut->toPlainText().contains(QStringLiteral("28-Enrollment Date 8 ")));
            QCOMPARE(w->txtsren[1]->text(), code == u"ASPD" ? QStringLiteral("2") : QStringLiteral("7"));
        }
        if (code == u"RCRC") {
            QCOMPARE(w->cmdprint->text(), QStringLiteral("&Begin"));
            QCOMPARE(w->HSCYEAR->value(), 2026);
            QCOMPARE(w->HSCYEAR->maximum(), 2034);
        }
        prn7Shot(w, QStringLiteral("frmprn7_") + code);
    }

    // Rank in class opens on the first class year with records, and a year without any is
    // said so before anything is opened or made.
    void rankYearWithoutRecords() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        qep().setItem(2, QStringLiteral("HS"));
        QDir().mkpath(QStringLiteral("data/H28"));
        RecordFile(QStringLiteral("data/H28/PERMREC.H28"), 512).write(1, QByteArray(512, 'x'));
        FRMPRN7* w = openPrn7(QStringLiteral("RCRC"));
        QCOMPARE(w->HSCYEAR->value(), 2028);
        w->HSCYEAR->setValue(2034);
        w->print();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("There are no permanent records for the class of 2034"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("data/H34")));
        w->HSCYEAR->setValue(2027);
        w->print();
        QCOMPARE(sb.prompts.texts().value(1), QStringLiteral("There are no permanent records for the class of 2027"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("data/H27")));
    }

    // The class year is chosen a year at a time, or typed; nothing past its range is taken.
    void rankYearChooser() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        FRMPRN7* w = openPrn7(QStringLiteral("RCRC"));
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        const int first = w->HSCYEAR->value();
        w->HSCYEAR->setFocus();
        QTest::keyClick(w->HSCYEAR, Qt::Key_Up);
        QCOMPARE(w->HSCYEAR->value(), first + 1);
        QTest::keyClick(w->HSCYEAR, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->HSCYEAR, QStringLiteral("2030"));
        QTest::keyClick(w->HSCYEAR, Qt::Key_Return);
        QCOMPARE(w->HSCYEAR->value(), 2030);
        QTest::keyClick(w->HSCYEAR, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->HSCYEAR, QStringLiteral("2099"));
        QTest::keyClick(w->HSCYEAR, Qt::Key_Return);
        QVERIFY(w->HSCYEAR->value() <= w->HSCYEAR->maximum());
        QCOMPARE(w->HSCYEAR->maximum(), 2034);
    }

    // The on-screen window serves the screen that opened last: a title an earlier report left
    // goes; and when a panel grows the screen, or the screen is placed, over the window beside
    // it, the window moves aside.
    void screenWindowFollowsItsScreen() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        writeHuntSchool();
        SetScreenWindowCaption(QStringLiteral("QEP - Report Cards - 26"));
        FRMPRN7* w = openPrn7(QStringLiteral("STHP"));
        QVERIFY(w);
        w->show();
        FRMSCR* window = screenWindow(false);
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), w->windowTitle());
        w->move(0, 0);
        window->resize(150, 150);
        keepOutputWindowsClearOf(w);
        QCoreApplication::processEvents();
        QVERIFY(!window->frameGeometry().intersects(w->frameGeometry()));
        const QRect before = window->frameGeometry();
        w->resize(w->width() + 100, w->height()); // as the parameter grid shown after "Use" grows it
        const auto cover = [w](const QRect& r) {
            const QRect c = r.intersected(w->frameGeometry());
            return c.isEmpty() ? 0 : c.width() * c.height();
        };
        QVERIFY(cover(before) > 0);
        QTRY_VERIFY(cover(window->frameGeometry()) < cover(before));
        QVERIFY(window->isVisible());
        // A window manager places the screen after it is shown, here over the window: the
        // window moves aside again (it was left half under the honour roll's screen).
        QTRY_VERIFY(cover(window->frameGeometry()) == 0);
        w->move(window->frameGeometry().topLeft() + QPoint(20, 20));
        QVERIFY(cover(window->frameGeometry()) > 0);
        QTRY_VERIFY(cover(window->frameGeometry()) == 0);
    }

    // The sample school's class of 2027 is ranked on its junior year: every record gets an
    // average within the marks' range, a rank and the class size (the sample's records had no
    // year averages, so nothing was ranked).
    void sampleClassIsRanked() {
        Sandbox sb;
        copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        qep().ReportCardYearCode = qep().CurrentYearCode.str();
        FRMPRN7* w = openPrn7(QStringLiteral("RCRC"));
        QVERIFY(w);
        w->HSCYEAR->setValue(2027);
        w->OptRCyr[0]->click();
        w->OptRCPC[1]->click();
        w->print();
        QVERIFY2(!sb.prompts.texts().join(u'|').contains(QStringLiteral("No student")), qPrintable(sb.prompts.texts().join(u'|')));
        const QString key = qep().item(2).left(1) + QStringLiteral("27");
        const QByteArray file = sb.readBytes(QString(qep().DataPath).replace(u'\\', u'/') + key + u'/' + QStringLiteral("PERMREC.") + key);
        const int count = int(file.size() / PermanentRecord::kLength);
        QVERIFY(count > 20);
        QSet<int> ranks;
        for (int i = 0; i < count; ++i) {
            const PermanentRecord r(file.mid(i * PermanentRecord::kLength, PermanentRecord::kLength));
            const int average = r.text(PermanentRecord::JuniorAverage).trimmed().toInt();
            QVERIFY2(average >= 60 && average <= 100, qPrintable(r.name() + r.text(PermanentRecord::JuniorAverage)));
            ranks << r.text(PermanentRecord::JuniorAverage + 1).trimmed().toInt();
            QCOMPARE(r.text(PermanentRecord::JuniorAverage + 2).trimmed().toInt(), count);
        }
        QVERIFY(ranks.contains(1) && ranks.size() > count / 4);
    }

    void gridPagesAndKeys() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        FRMPRN7* w = openPrn7(QStringLiteral("PRPD"));
        w->OPTPStyp[0]->click();
        QVERIFY(w->PicDP->isVisibleTo(w));
        w->txtpar[0]->setText(QStringLiteral("2"));
        QVERIFY(w->cmdprint->isEnabled());
        QTest::keyClick(w->txtpar[3], Qt::Key_Comma);
        QCOMPARE(w->txtpar[3]->text(), QStringLiteral("\\"));
        w->txtpar[3]->clear();
        w->pageNext();
        w->txtpar[2]->setText(QStringLiteral("-5"));
        w->pageFirst();
        QCOMPARE(w->txtpar[0]->text(), QStringLiteral("2"));
        w->pageLast();
        QCOMPARE(w->sn, 10);
        QCOMPARE(w->curitem, 2);
        QCOMPARE(w->currentParameters().value(12), QStringLiteral("-5"));
        w->pageNext();
        w->pageNext();
        w->pageNext();
        QCOMPARE(w->sn, 40);
        QVERIFY(!w->sscnext->isEnabled());
        w->txtpar[0]->setText(QString());
        QVERIFY(!w->cmdprint->isEnabled());
    }

    // "PRPD" keeps its document between Prints; a device click starts a new one.
    void documentKeptOpenBetweenPrints() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        FRMPRN7* w = openPrn7(QStringLiteral("PRPD"));
        w->optprint[3]->click();
        w->TXTFNAME->setText(QStringLiteral("out.txt"));
        w->SSCSL->setChecked(true);
        w->txtsren[0]->setText(QStringLiteral("1"));
        w->txtsren[1]->setText(QStringLiteral("2"));
        w->print();
        QCOMPARE(w->OutputOpen, 1);
        w->print();
        QVERIFY(outputRunActive());
        w->optprint[3]->click();
        QCOMPARE(w->OutputOpen, 0);
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/out.txt")));
        QCOMPARE(text.count(QStringLiteral("Student Last Name~")), 1);
        QCOMPARE(text.count(QStringLiteral("~Edmund~")), 2);
        QCOMPARE(printedToFileCount(sb.prompts.texts()), 1);
    }

    // The "~" export to the file offered (a ".DOC") is read by csv readers: no byte-order mark
    // before its first field.
    void exportHasNoByteOrderMark() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        FRMPRN7* w = openPrn7(QStringLiteral("PRPD"));
        w->optprint[3]->click();
        QVERIFY(w->TXTFNAME->text().endsWith(QStringLiteral("QEPOUT.DOC")));
        w->SSCSL->setChecked(true);
        w->txtsren[0]->setText(QStringLiteral("1"));
        w->txtsren[1]->setText(QStringLiteral("2"));
        w->print();
        w->optprint[3]->click(); // ends the run
        QVERIFY(sb.readBytes(QStringLiteral("data/DOCS/QEPOUT.DOC")).startsWith("Student Last Name~"));
    }

    void databaseChoice() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        UserDatabaseStructure s;
        s.recordLength = 12;
        s.itemCount = 2;
        s.items = {{QStringLiteral("Bus"), 4, 3, 10}, {QStringLiteral("Locker"), 8, 4, 10}};
        s.writeDefinitionForm(qep().DataPath + QStringLiteral("SDF-C-FD.L26"));
        UserDatabaseData::writeAll(qep().DataPath + QStringLiteral("SDFC.L26"), {QStringLiteral("B12 L-101"), QStringLiteral("B7  L-222")}, 12);
        UserDatabaseReport::write(qep().DataPath + QStringLiteral("SDF-C-RD.L26"),
                                  {QStringLiteral("Bus:"), QStringLiteral("Locker:"), QString(80, QChar(0x2500))});
        FRMPRN7* w = openPrn7(QStringLiteral("DBPD"));
        QVERIFY(!w->Option1[0]->isEnabled());
        QVERIFY(w->Option1[2]->isEnabled());
        // Until "&Use" the frame lies over the panels, its own logo in place of the screen's.
        w->show();
        QVERIFY(w->FRMDBPD->geometry().contains(w->PicPRPD->geometry()));
        QVERIFY(w->FRMDBPD->geometry().contains(w->QEPPIX->geometry()));
        QCOMPARE(w->Image1->toolTip(), w->QEPPIX->toolTip());
        prn7Shot(w, QStringLiteral("frmprn7_DBPD_choice"));
        // Print and "&Use" before a defined letter is chosen give a message, not a failure.
        w->optprint[3]->click();
        w->TXTFNAME->setText(QStringLiteral("db.txt"));
        w->print();
        QCOMPARE(printedToFileCount(sb.prompts.texts()), 0); // nothing was printed
        w->useDatabase();
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Database A is not defined.")));
        w->Option1[2]->click();
        w->useDatabase();
        QVERIFY(!w->FRMDBPD->isVisibleTo(w));
        QVERIFY(w->TxtOut->toPlainText().startsWith(QStringLiteral(" 0)blank line     ( 0)") + QChar(0x2502)));
        prn7Shot(w, QStringLiteral("frmprn7_DBPD_used"));
        w->TXTFNAME->setText(QStringLiteral("db2.txt"));
        w->txtsren[0]->setText(QStringLiteral("1"));
        w->txtsren[1]->setText(QStringLiteral("2"));
        w->print();
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/db2.txt")));
        QVERIFY(text.contains(QStringLiteral("1 - Whitcombe, Harriet Anne")));
        QVERIFY(text.contains(QStringLiteral("Bus:     B7  ")));
        QVERIFY(text.contains(QStringLiteral("Locker:  L-222   ")));
        QVERIFY(text.contains(QString(80, QChar(0x2500))));
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Document printed to file ")
                                                + QDir::toNativeSeparators(QFileInfo(QStringLiteral("data/db2.txt")).absoluteFilePath()) + u'.');
    }

    void huntAndPick() {
        Sandbox sb;
        setFixtureItems();
        qep().setItem(22, QStringLiteral("2"));
        qep().setItem(23, QStringLiteral("4"));
        QDir().mkpath(kFixtureData);
        writeHuntSchool();
        FRMPRN7* w = openPrn7(QStringLiteral("STHP"));
        QVERIFY(!w->cmdprint->isEnabled());
        QCOMPARE(w->Cmbc->count(), 3);
        w->txtstnu->setText(QStringLiteral("2"));
        w->OptWho[2]->click();
        w->useCourse();
        QVERIFY(w->TxtOut->toPlainText().contains(QStringLiteral("Total # of students =  3")));
        prn7Shot(w, QStringLiteral("frmprn7_STHP_used"));
        w->optprint[3]->click();
        w->TXTFNAME->setText(QStringLiteral("hp.txt"));
        w->txtpar[0]->setText(QStringLiteral("2a"));
        QCOMPARE(w->txtpar[0]->text(), QStringLiteral("2A"));
        w->txtpar[1]->setText(QStringLiteral("9C"));
        w->print();
        const QString text = QString::fromUtf8(sb.readBytes(QStringLiteral("data/hp.txt")));
        QCOMPARE(text, QStringLiteral("\r\nCourse 2 - CH1 - Chemistry\r\n2A  Good for\r\n  1Amberley, Jo") + QString(18, u' ')
                           + QStringLiteral("\r\n  3Corran, Pia") + QString(19, u' ') + QStringLiteral("\r\n"));
        QVERIFY(sb.prompts.texts().join(u'\n').contains(QStringLiteral("9C")));
    }

    // The target item is a number: letters are refused as typed, and a pasted one stops Print
    // (read as 0 it printed every student, unfiltered).
    void targetItemIsANumber() {
        Sandbox sb;
        setFixtureItems();
        writeStudentDataSchool();
        FRMPRN7* w = openPrn7(QStringLiteral("PRPD"));
        QVERIFY(w);
        w->TxtTIN->setFocus();
        QTest::keyClicks(w->TxtTIN, QStringLiteral("ab9"));
        QCOMPARE(w->TxtTIN->text(), QStringLiteral("9"));
        w->TxtTIN->setText(QStringLiteral("x5"));
        w->TxtTIN->setModified(true); // as a paste leaves it
        w->optprint[3]->click();
        w->TXTFNAME->setText(QStringLiteral("pd.txt"));
        w->print();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Target Item #: enter a whole number from 0 to 99."));
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("data/pd.txt"))));
    }

    // The course box takes a number of the course list: letters are refused as typed, and a
    // number past the list is named before Use reads the schedules.
    void huntCourseChecked() {
        Sandbox sb;
        setFixtureItems();
        QDir().mkpath(kFixtureData);
        writeHuntSchool();
        FRMPRN7* w = openPrn7(QStringLiteral("STHP"));
        QVERIFY(w);
        w->txtstnu->setFocus();
        QTest::keyClicks(w->txtstnu, QStringLiteral("ab9"));
        QCOMPARE(w->txtstnu->text(), QStringLiteral("9"));
        w->SSCsn->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Course: enter a whole number from 1 to 2."));
        QVERIFY(!w->PicDP->isVisibleTo(w));
        w->txtstnu->setText(QStringLiteral("2"));
        w->SSCsn->click();
        QVERIFY(w->PicDP->isVisibleTo(w));
    }
};

QTEST_MAIN(TestFrmPrn7)
#include "tst_frmprn7.moc"
