// The after-school screens as the office uses them, each opened through the registry with its
// option code: the panel's colours and buttons and the way back to it; the student data screen
// (choosing, editing under the record lock, adding, the transfer from the school); and the
// accounts screen in its after-school configuration (the hourly tuition, Save, payments).
#include "afterschool/after_school_accounts.h"
#include "afterschool/after_school_data_screen.h"
#include "afterschool/after_school_panel.h"
#include "afterschool/pack_sort_screen.h"
#include "afterschool_fixture.h"
#include "app/register_all.h"
#include "base/record_update.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "shell/menu_fixture.h"
#include "shell/pick_list.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace qm;

namespace {
// The three fills that panelColours tells apart. A shape of some other colour turns up as a
// question mark in its comparison.
const QColor kRed(255, 0, 0), kYellow(255, 255, 0), kGreen(0, 255, 0);

// Makes the folders on the way and a file of one blank. The panel test needs no more, since its
// colours follow from which files exist under which name and folder, not from records in them.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(" ");
}

// Opens a form the way a menu does: the option code and the way back are set first, because the
// screen takes its configuration from them (FRMASEB has one title for ASEB and another for ASEP).
// Gives null when the form is not a T or when the screen closed itself while loading, which
// aMissingFileClosesTheScreen relies on.
template <class T>
T* openScreen(const QString& form, const QString& code) {
    // Both have to stand before show(), which loads the screen. ReturnMenu 3 is the after-school
    // panel, so Quit on such a screen leads to FRMASP.
    qep().OptionCode = code;
    qep().ReturnMenu = 3;
    auto* w = qobject_cast<T*>(ScreenRegistry::show(form));
    if (w) {
        // Focus changes and typed keys need an active window. The result of the wait is dropped,
        // so a window that does not become active fails later, at the check that depends on it.
        QApplication::setActiveWindow(w);
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

// Opens the roster anew at each call, so a test compares with what was saved and not with what the
// screen holds. Records count from 1, and the relative name needs the test's data folder as the
// current one.
AfterSchoolStudent childOnFile(int n) {
    RecordFile f(QStringLiteral("ASDF.L98"), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
    return AfterSchoolStudent(f.read(n));
}
// Counts records, not names: a free record in the middle of the roster counts too, as
// packAndSortScreen shows with 3 for two named children.
int childrenOnFile() {
    RecordFile f(QStringLiteral("ASDF.L98"), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
    return f.count();
}
AfterSchoolAccount accountOnFile(int n) {
    RecordFile f(QStringLiteral("ASBL.L98"), AfterSchoolAccount::kLength, RecordFile::Mode::ReadOnly);
    return AfterSchoolAccount(f.read(n));
}

// Replaces the contents of the box by real key strokes. setText would not do, because QLineEdit
// sends textEdited only for edits by the user, and the screens follow that signal.
void typeNumber(QLineEdit* box, int n) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, QString::number(n));
}
} // namespace

// Each test has a sandbox of its own, lays down its files there before it opens a screen, and then
// works the widgets by clicks and keys. Results are read back from the record files, from the
// registry and from the sandbox's log of prompts, whose answers are queued before the click that
// asks.
class TestAfterSchoolScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. The forms have to be registered here because the tests
    // open and find them by name through ScreenRegistry.
    void initTestCase() {
        test::mapLineDrawFonts();
        registerAllScreens();
    }
    // Runs after each test and each data row, when the sandbox of that test is already gone.
    // ReturnMenu is cleared before the screens are closed, since a 3 left in it stands for going
    // back to the panel.
    void cleanup() {
        qep().ReturnMenu = 0;
        test::closeAllScreens();
    }

    // ---- The panel --------------------------------------------------------------------------

    void panelColours_data() {
        QTest::addColumn<QStringList>("files");
        // One letter for each shape, so a wrong fill shows its place in the string: the fifth
        // letter is Shape5.
        QTest::addColumn<QString>("colours"); // Shape1..Shape12: R, Y, G, - for no fill
        // The billing files belong in the folder that item 55 names, which the test sets to bills;
        // the others lie in the data folder itself. The ending 26 is the year the panel is
        // expected to look for.
        const QString calendar = "DAYCDATE.L26", parishes = "PARISHES.L26", districts = "DISTRICT.L26", codes = "bills/ASBILCOM.L26",
                      roster = "ASDF.L26", accounts = "bills/ASBL.L26";
        // The base that the other rows are read against: Shape3 has no fill, Shape6 is yellow even
        // with no file, and the rest are red.
        QTest::newRow("a new year: nothing") << QStringList{} << "RR-RRYRRRRRR";
        // Against the base, shapes 1, 5 and 12 turn green.
        QTest::newRow("calendar and code lists") << QStringList{calendar, parishes, districts} << "GR-RGYRRRRRG";
        QTest::newRow("billing codes") << QStringList{codes} << "RG-GRYRRRRGR";
        // The roster alone turns Shape9 green and Shape10 yellow. panelButtons uses Shape9 as its
        // sign that the panel has looked at the files.
        QTest::newRow("roster") << QStringList{roster} << "RR-RRYRRGYRR";
        QTest::newRow("accounts in the bills folder") << QStringList{accounts} << "RR-RRYYGRRRR";
        // The right name in the wrong folder counts as missing, so the colours are those of the
        // empty year.
        QTest::newRow("accounts in the data folder only") << QStringList{"ASBL.L26"} << "RR-RRYRRRRRR";
        // The rows above laid over one another: each shape has the colour that its own files gave
        // it, and no further shape changes because all are present.
        QTest::newRow("everything") << QStringList{calendar, parishes, districts, codes, roster, accounts} << "GG-GGYYGGYGG";
        // Files for year 27 leave the colours of the empty year, although the report-card year is
        // 27 by then.
        QTest::newRow("another year's files") << QStringList{"DAYCDATE.L27", "ASDF.L27", "bills/ASBL.L27"} << "RR-RRYRRRRRR";
    }
    void panelColours() {
        QFETCH(QStringList, files);
        QFETCH(QString, colours);
        test::Sandbox sb;
        for (const QString& f : files)
            touch(sb.path(f));
        test::setSchoolItems();
        qep().IdItems[55] = QStringLiteral("bills");
        FRMQEP* m = test::loadMenu();
        // Chosen before the panel opens, so that the year code checked below has a choice to
        // follow: it comes to 27 while the panel's files stay with 26.
        m->optrcyr2->setChecked(true);
        m->openPanel(3);
        auto* p = qobject_cast<FRMASP*>(ScreenRegistry::find(QStringLiteral("FRMASP")));
        QVERIFY(p && p->isVisible());
        // The menu is hidden while the panel stands, and ReturnMenu holds the panel's number for
        // the screens opened from it.
        QVERIFY(!m->isVisible());
        QCOMPARE(qep().ReturnMenu, int16_t(3));
        QCOMPARE(p->windowTitle(), QStringLiteral("QEP - After School Program"));
        // The panel recomputes the report-card year; its own files keep item 3.
        QCOMPARE(qep().ReportCardYearCode.str(), QStringLiteral("27"));
        QString got;
        for (int n = 1; n <= 12; ++n) {
            const QColor c = p->shapeColor(n);
            // The test for an invalid colour comes first, as a shape without a fill has no colour
            // to compare.
            got += !c.isValid() ? u'-' : c == kRed ? u'R' : c == kYellow ? u'Y' : c == kGreen ? u'G' : u'?';
        }
        QCOMPARE(got, colours);
        // Every button works, whatever the colours.
        for (QPushButton* b : p->findChildren<QPushButton*>())
            QVERIFY(b->isEnabled());
    }

    // Button, the form it must open and the option code it must leave. Both of the last two are
    // needed: FRMASEB and FRMPRN10 each serve two buttons and differ by code, while ASPD serves
    // two forms.
    void panelButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("student data") << "CMDASES" << "FRMASED" << "ASES";
        QTest::newRow("accounts") << "CMDASEB" << "FRMASEB" << "ASEB";
        QTest::newRow("payments") << "CMDASEY" << "FRMASEB" << "ASEP";
        QTest::newRow("calendar") << "CMDASEC" << "FRMATED" << "ASEC";
        // The one row whose code does not begin with AS: the panel opens the district list with
        // the code EEED.
        QTest::newRow("districts") << "CMDASED" << "FRMQEPPA" << "EEED";
        QTest::newRow("print calendar") << "CMDASPD" << "FRMPRN1" << "ASPD";
        QTest::newRow("print student data: the same code, another screen") << "CMDASPS" << "FRMPRN7" << "ASPD";
        QTest::newRow("print labels") << "CMDASPL" << "FRMPRN3" << "ASPL";
        QTest::newRow("print bills") << "CMDASPB" << "FRMPRN10" << "ASPB";
        QTest::newRow("print entry form") << "CMDASPE" << "FRMPRN10" << "ASPE";
        QTest::newRow("hours") << "CMDASEA" << "FRMASEA" << "ASEA";
        QTest::newRow("pack and sort") << "CMDASCF" << "FRMASCF" << "ASCF";
    }
    void panelButtons() {
        QFETCH(QString, button);
        QFETCH(QString, form);
        QFETCH(QString, code);
        test::Sandbox sb;
        // The files have to be there before a button is clicked, because a screen that lacks one
        // it needs closes with a message instead of opening.
        test::writeAfterSchoolFixture();
        qep().ReturnMenu = 3;
        auto* p = qobject_cast<FRMASP*>(ScreenRegistry::show(QStringLiteral("FRMASP")));
        QVERIFY(p);
        p->findChild<QPushButton*>(button)->click();
        QWidget* w = ScreenRegistry::find(form);
        // When the form did not open, the prompts shown so far are printed with the failure, and
        // they usually say which file was wanted.
        QVERIFY2(w && w->isVisible(), qPrintable(sb.prompts.texts().join(u'|')));
        QCOMPARE(qep().OptionCode.str(), code);
        // The panel leaves the registry once the other screen is up, so p must not be used from
        // here on; the panel that comes back is looked up afresh.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMASP")));
        // Leaving the screen shows the panel again, coloured afresh.
        CloseFormToMenu(w);
        auto* back = qobject_cast<FRMASP*>(ScreenRegistry::find(QStringLiteral("FRMASP")));
        QVERIFY(back && back->isVisible());
        // Shape9 is the one that goes green for the roster, which the fixture has written.
        QCOMPARE(back->shapeColor(9), kGreen);
    }

    void panelReturnsToTheMenu() {
        // Unlike a screen opened from the panel, the panel's own return button clears ReturnMenu,
        // so the way leads to the main menu and not to the panel again.
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        qep().ReturnMenu = 3;
        auto* p = qobject_cast<FRMASP*>(ScreenRegistry::show(QStringLiteral("FRMASP")));
        QVERIFY(p->isVisible());
        p->CMDRet->click();
        QCOMPARE(qep().ReturnMenu, int16_t(0));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMASP")));
        QVERIFY(test::menuVisible());
    }

    // ---- The student data screen ------------------------------------------------------------

    void chooseAndShowAChild() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - After School Student Data '98"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=3"));
        // Three children and one entry before them: Cmbs has its first child at index 1. The
        // transfer list likewise holds school record 4 at index 4, and shows it by number because
        // it has no name.
        QCOMPARE(w->Cmbs->count(), 4);
        QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("Abbott, Mara"));
        QCOMPARE(w->lblmxfr->text(), QStringLiteral("max=4"));
        QCOMPARE(w->CMBfrom->itemText(4), QStringLiteral("~ 4 blank"));
        typeNumber(w->txtstnu, 2);
        // The list follows the number while it is typed; the record itself is opened by Return,
        // which hides the choosing panel.
        QCOMPARE(w->Cmbs->currentText(), QStringLiteral("Baird, Theo"));
        QTest::keyClick(w->txtstnu, Qt::Key_Return);
        QVERIFY(w->frminpst->isHidden());
        // The boxes in txtbk are indexed by the record's field numbers, so txtbk[1] is
        // Parent1Name.
        QCOMPARE(w->txtbk[1]->text().trimmed(), QStringLiteral("Parent One 2"));
        QCOMPARE(w->txthr->text().trimmed(), QStringLiteral("A2"));
        QCOMPARE(w->lblgrade->text(), QStringLiteral("Third"));
        QCOMPARE(w->lbldistrict->text(), QStringLiteral(" Riverside"));
        QCOMPARE(w->lblparish->text(), QStringLiteral(" St. Anselm"));
        // Hours shown whole; the total counts the stored characters.
        QVERIFY(w->txtatt->toPlainText().contains(QStringLiteral("09-09: 10.25")));
        // The same 15 hours are charged to this child in accountWithHourlyTuition.
        QCOMPARE(w->lblattsm->text(), QStringLiteral("Days Attended 4  Total Hours 15"));
        // Stepping wraps at both ends.
        w->sscquit->click();
        // Quit keeps the number, so the steps run on from child 2: next gives 3, next again gives
        // 1, and back from 1 gives 3.
        w->SSCNEXT->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 3"));
        w->sscquit->click();
        w->SSCNEXT->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 1"));
        w->sscquit->click();
        w->SSCBACK->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 3"));
        // A number beyond the roster shows nothing.
        w->sscquit->click();
        typeNumber(w->txtstnu, 9);
        w->SSCsn->click();
        // With three children on file, 9 opens no record and the choosing panel stays for another
        // number.
        QVERIFY(w->frminpst->isVisible());
    }

    // Save writes only what the screen changed: another machine's hours, put into the day string
    // while the child was open, stay.
    void saveKeepsAnotherMachinesHours() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES"));
        typeNumber(w->txtstnu, 2);
        w->SSCsn->click();
        {
            // Stands for the other machine: a second handle on the roster changes day 20 while the
            // screen still holds the record as it was before. The block ends the handle's life
            // before Save needs the file.
            RecordFile f(QStringLiteral("ASDF.L98"), AfterSchoolStudent::kLength);
            updateRecordLocked(f, 2, [](QByteArray& rec) {
                AfterSchoolStudent a(rec);
                // A plus sign is code 43, which is (43 - 35) / 4 = 2 hours.
                a.setDayChar(20, u'+');
                rec = a.raw();
                return true;
            });
        }
        w->txtbk[1]->setFocus();
        w->txtbk[1]->selectAll();
        QTest::keyClicks(w->txtbk[1], QStringLiteral("Rowan Baird"));
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QVERIFY(w->frminpst->isVisible());
        // Read from disk, the record must hold both changes. Had Save written the screen's whole
        // copy, day 20 would have gone back to its old character.
        const AfterSchoolStudent a = childOnFile(2);
        QCOMPARE(a.text(AfterSchoolStudent::Parent1Name).trimmed(), QStringLiteral("Rowan Baird"));
        QCOMPARE(a.dayChar(20), QChar(u'+'));
        // Day 7 comes from the fixture and nobody touched it: L is code 76, or 10.25 hours.
        QCOMPARE(a.dayChar(7), QChar(u'L'));
        // Quit drops what was typed.
        w->SSCsn->click();
        w->txtbk[2]->setFocus();
        QTest::keyClicks(w->txtbk[2], QStringLiteral("nowhere"));
        w->sscquit->click();
        // The whole record is compared, so a change in another field would show as well.
        QCOMPARE(childOnFile(2).raw(), a.raw());
    }

    // Adds two children in one sitting, so that the second must get a number that counts the
    // first: 4, then 5.
    void addTwoChildren() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES"));
        for (const QString& name : {QStringLiteral("Dunn, Ava"), QStringLiteral("Ellis, Noor")}) {
            w->sscnn->click();
            // Asked anew on each pass, because the Save at the end of the loop has lengthened the
            // roster. The label puts a blank before the number.
            QCOMPARE(w->lblstn->text(), QString::number(childrenOnFile() + 1).prepend(u' '));
            w->txtbk[0]->setFocus();
            QTest::keyClicks(w->txtbk[0], name);
            w->txtgr->setFocus();
            QTest::keyClicks(w->txtgr, QStringLiteral("b"));
            QCOMPARE(w->lblgrade->text(), QStringLiteral("Junior"));
            w->sscsave->click();
        }
        QCOMPARE(childrenOnFile(), 5);
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=5"));
        // positionOf turns a record number into its place in the list, so the check does not
        // depend on where the name is sorted in.
        QCOMPARE(w->Cmbs->itemText(w->Cmbs->positionOf(5)), QStringLiteral("Ellis, Noor"));
        QCOMPARE(w->CMBto->positionOf(4) > 0, true);
        const AfterSchoolStudent a = childOnFile(4);
        QCOMPARE(a.studentName().trimmed(), QStringLiteral("Dunn, Ava"));
        // A child added by hand starts with 185 zero-hour characters, not with blanks.
        QCOMPARE(a.dayString(), QString(185, u'#'));
        // The grade code is stored in the case it was typed; b is the code shown as Junior.
        QCOMPARE(a.text(AfterSchoolStudent::GradeCode), QStringLiteral("b"));
    }

    // A grade or district that is no code is refused where it is typed.
    void typedCodesChecked() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES"));
        typeNumber(w->txtstnu, 1);
        w->SSCsn->click();
        w->txtbk[AfterSchoolStudent::DistrictNo]->setFocus();
        w->txtbk[AfterSchoolStudent::DistrictNo]->selectAll();
        // The letter is dropped as it is typed and the 3 stays, and the district's name follows at
        // once.
        QTest::keyClicks(w->txtbk[AfterSchoolStudent::DistrictNo], QStringLiteral("x3"));
        QCOMPARE(w->txtbk[AfterSchoolStudent::DistrictNo]->text(), QStringLiteral("3"));
        QCOMPARE(w->lbldistrict->text(), QStringLiteral(" Hilltop"));
        w->txtgr->setFocus();
        w->txtgr->selectAll();
        QTest::keyClicks(w->txtgr, QStringLiteral("G"));
        w->sscsave->click();
        // G passes the typing but not Save, and the message names the field and the range.
        QVERIFY(sb.prompts.texts().join(u'|').contains(QStringLiteral("Grade: G is not a grade code from 0 to F.")));
        // One refused field holds back the whole record: the district shown as 3 was not written,
        // and the file keeps 2, padded to the field's width of two.
        QCOMPARE(childOnFile(1).text(AfterSchoolStudent::DistrictNo), QStringLiteral("2 "));
    }

    void transferFromTheSchool() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES"));
        // SSCTRNS opens the transfer panel; SSCTrans on that panel takes the chosen child over.
        w->SSCTRNS->click();
        QVERIFY(w->FrmTrans->isVisible());
        typeNumber(w->TXTfrom, 3);
        // The name appears as soon as the number is typed, before anything is transferred.
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Egan, Finn"));
        w->SSCTrans->click();
        // No question is asked, because no child on the roster has this name. The new child gets
        // the next number, 4 after three records.
        QVERIFY(sb.prompts.log.isEmpty());
        QCOMPARE(w->lblstn->text(), QStringLiteral("4"));
        QCOMPARE(w->txtbk[1]->text().trimmed(), QStringLiteral("School Parent 3"));
        QCOMPARE(w->txtgr->text(), QStringLiteral("C"));
        QCOMPARE(w->txthr->text().trimmed(), QStringLiteral("13B"));
        // Attendance does not come over with the family's data; the day string starts at zero
        // hours, as for a child added by hand.
        QCOMPARE(w->lblattsm->text(), QStringLiteral("Days Attended 0  Total Hours 0"));
        // So far the child is on the screen only. Save is what adds record 4 to the roster.
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QVERIFY(w->FrmTrans->isVisible()); // back to the transfer panel, for the next
        const AfterSchoolStudent a = childOnFile(4);
        QCOMPARE(a.text(AfterSchoolStudent::Parent1City).trimmed(), QStringLiteral("Eastbrook"));
        QCOMPARE(a.dayString(), QString(185, u'#'));
        QCOMPARE(a.text(AfterSchoolStudent::Homeroom), QStringLiteral("13B"));
        QCOMPARE(a.text(AfterSchoolStudent::Reserved), QStringLiteral(" "));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=4"));
        // The school's files are only read.
        RecordFile sdf(QStringLiteral("SDF.L98"), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        QCOMPARE(sdf.count(), 4);
    }

    void transferOfAnEnrolledName_data() {
        QTest::addColumn<QStringList>("children");
        QTest::addColumn<QVariantList>("answers");
        // Queued in the order they are given; questions is how many prompts must have been shown
        // in the end.
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("transferred");
        const QStringList twice{QStringLiteral("Abbott, Mara"), QStringLiteral("Baird, Theo"), QStringLiteral("Abbott, Mara")};
        QTest::newRow("once, OK") << QStringList{QStringLiteral("Abbott, Mara")} << QVariantList{MsgOk} << 1 << true;
        QTest::newRow("once, Cancel") << QStringList{QStringLiteral("Abbott, Mara")} << QVariantList{MsgCancel} << 1 << false;
        // The name stands in records 1 and 3 and is asked about once for each. The OK to the first
        // does not settle the second, whose Cancel stops the transfer.
        QTest::newRow("twice, Cancel at the second") << twice << QVariantList{MsgOk, MsgCancel} << 2 << false;
        // Names are compared with their capitals, so this one counts as another child and no
        // answer is queued.
        QTest::newRow("other capitals: not enrolled") << QStringList{QStringLiteral("ABBOTT, MARA")} << QVariantList{} << 0 << true;
    }
    void transferOfAnEnrolledName() {
        QFETCH(QStringList, children);
        QFETCH(QVariantList, answers);
        QFETCH(int, questions);
        QFETCH(bool, transferred);
        test::Sandbox sb;
        test::AfterSchoolFixture f;
        f.children = children;
        test::writeAfterSchoolFixture(f);
        for (const QVariant& a : answers)
            sb.prompts.answer(a);
        auto* w = openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES"));
        w->SSCTRNS->click();
        typeNumber(w->TXTfrom, 2);
        w->SSCTrans->click();
        QCOMPARE(sb.prompts.log.size(), questions);
        // The log is empty in the row without questions, and first() may not be called on an empty
        // list.
        if (questions)
            QCOMPARE(sb.prompts.log.first().text, QStringLiteral("Abbott, Mara already exists. Click OK to transfer "));
        // A transfer that went through leaves its panel and can be saved; one that was cancelled
        // stays on the panel with Save off.
        QCOMPARE(w->FrmTrans->isHidden(), transferred);
        QCOMPARE(w->sscsave->isEnabled(), transferred);
    }

    void transferNothing() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES"));
        w->SSCTRNS->click();
        // 0 chooses nobody and passes without a message. The comparison further down proves it, as
        // the list of prompts holds just the one for 7.
        typeNumber(w->TXTfrom, 0);
        w->SSCTrans->click();
        QVERIFY(w->FrmTrans->isVisible());
        typeNumber(w->TXTfrom, 7);
        w->SSCTrans->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("There is no student 7 in the school's student data.")});
        QVERIFY(w->FrmTrans->isVisible());
        QCOMPARE(childrenOnFile(), 3);
    }

    // A list or the calendar the screen needs is missing: it says which, and closes rather than
    // stand open with half its lists; the roster is not made on the way.
    void aMissingFileClosesTheScreen_data() {
        QTest::addColumn<QString>("missing");
        QTest::newRow("districts") << "DISTRICT.L98";
        QTest::newRow("calendar") << "DAYCDATE.L98";
        QTest::newRow("parishes") << "PARISHES.L98";
    }
    void aMissingFileClosesTheScreen() {
        QFETCH(QString, missing);
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        QVERIFY(QFile::remove(missing));
        // Taken away as well, so that the last check can tell whether the screen made a new roster
        // before it gave up.
        QFile::remove(QStringLiteral("ASDF.L98"));
        // The screen is gone by the time show() returns, so openScreen gives null and there is
        // nothing to close.
        QVERIFY(!openScreen<FRMASED>(QStringLiteral("FRMASED"), QStringLiteral("ASES")));
        QCOMPARE(sb.prompts.texts(),
                 QStringList{QStringLiteral("The file %1 does not exist and is needed.  Please create it and reselect this routine.").arg(missing)});
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMASED")));
        QVERIFY(!QFile::exists(QStringLiteral("ASDF.L98")));
    }

    // ---- Pack and sort --------------------------------------------------------------------

    void packAndSortScreen() {
        test::Sandbox sb;
        test::AfterSchoolFixture f;
        // The empty name makes record 2 a free record, which the pack has to remove, and the other
        // two stand in the wrong order for the sort.
        f.children = {QStringLiteral("Ward, Ola"), QString(), QStringLiteral("Abbott, Mara")};
        test::writeAfterSchoolFixture(f);
        auto* w = openScreen<FRMASCF>(QStringLiteral("FRMASCF"), QStringLiteral("ASCF"));
        QVERIFY(w);
        // Three children, two accounts: nothing changes, and Begin stays spent.
        sb.prompts.answer(MsgYes);
        // The free record counts among the 3 students, so the two accounts of the fixture do not
        // match and the run is refused even after Yes.
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().last(),
                 QStringLiteral("Your BILLING DATA file must first match your roster.\nYou show 3 students, but only 2 accounts.\n"
                                "Run Enter/Edit Student's Account to add missing students."));
        QVERIFY(!w->sscsave->isEnabled());
        QVERIFY(w->sscquit->isEnabled());
        QVERIFY(w->lbldone->isHidden());
        QCOMPARE(childrenOnFile(), 3);
        w->sscquit->click();
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMASP")));

        // With an account for each: asked a second time (No the default), then run.
        {
            RecordFile asbl(QStringLiteral("ASBL.L98"), AfterSchoolAccount::kLength);
            // Writing record 3 lengthens the accounts file from two records to three, which is the
            // match the run asks for.
            asbl.write(3, AfterSchoolAccount::newAccount().raw());
        }
        w = openScreen<FRMASCF>(QStringLiteral("FRMASCF"), QStringLiteral("ASCF"));
        w->sscsave->click(); // the default answer: No
        // After No the button stays usable, unlike after the refusal above, and the roster is as
        // it was.
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(childrenOnFile(), 3);
        sb.prompts.answer(MsgYes);
        w->sscsave->click();
        QVERIFY(w->lbldone->isVisible());
        QCOMPARE(w->Gauge1->value(), 100);
        QCOMPARE(w->Gauge3->value(), 100);
        // The free record is gone, so 3 records become 2, and Abbott has moved from record 3 to
        // record 1.
        QCOMPARE(childrenOnFile(), 2);
        QCOMPARE(childOnFile(1).studentName().trimmed(), QStringLiteral("Abbott, Mara"));
        QVERIFY(QFileInfo::exists(QStringLiteral("ASDF.OLD")));
    }

    // ---- The accounts screen ----------------------------------------------------------------

    void accountWithHourlyTuition() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASEB>(QStringLiteral("FRMASEB"), QStringLiteral("ASEB"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - After School Individual Accounts '98"));
        QCOMPARE(w->txtbk.size(), 70);
        // Two accounts for three children; addAccountOrChild builds on the one that is missing.
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=2"));
        w->txtstnu->setFocus();
        QTest::keyClicks(w->txtstnu, QStringLiteral("2"));
        QTest::keyClick(w->txtstnu, Qt::Key_Return);
        QVERIFY(w->editing());
        QCOMPARE(w->lblstna->text(), QStringLiteral("Baird, Theo"));
        // 15 hours at 4.00.
        QCOMPARE(w->LBLTuit->text(), QStringLiteral("60"));
        QCOMPARE(w->lbltot->text(), QStringLiteral("60"));
        w->txtbk[5]->setFocus();
        // The code typed in cell 5 brings its amount into cell 6 by itself: E is 40.00 in the
        // fixture's codes.
        QTest::keyClicks(w->txtbk[5], QStringLiteral("E"));
        QCOMPARE(w->txtbk[6]->text(), QStringLiteral("40.00"));
        w->txtbk[AccountGrid::BillTo]->setFocus();
        w->txtbk[AccountGrid::BillTo]->selectAll();
        QTest::keyClicks(w->txtbk[AccountGrid::BillTo], QStringLiteral("5"));
        w->txtbk[2]->setFocus();
        // The check of Bill to runs when the cell loses the focus, so the pending events are
        // worked off before the prompt is looked for.
        QApplication::processEvents();
        QVERIFY(sb.prompts.texts().join(u'|').contains(QStringLiteral("Bill to: 5 is not")));
        w->txtbk[AccountGrid::BillTo]->selectAll();
        QTest::keyClicks(w->txtbk[AccountGrid::BillTo], QStringLiteral("2"));
        w->txtbk[2]->setFocus();
        // With 2 in Bill to, the address shown changes to the second parent's.
        QCOMPARE(w->lblparent[1]->text(), QStringLiteral("Parent Two 2"));
        QCOMPARE(w->lblparent[3]->text(), QStringLiteral("Coldwater"));
        w->sscsave->click();
        const AfterSchoolAccount a = accountOnFile(2);
        QCOMPARE(a.text(AfterSchoolAccount::BillTo), QStringLiteral("2"));
        QCOMPARE(a.amount(AfterSchoolAccount::feeAmountField(0)), Cents(4000));
        // Tuition of 60.00 and the fee of 40.00 make 100.00, kept in cents.
        QCOMPARE(a.storedBalance(), Cents(10000));
    }

    void addAccountOrChild() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASEB>(QStringLiteral("FRMASEB"), QStringLiteral("ASEB"));
        w->sscnn->click();
        // The next account belongs to the child without one: three children less two accounts
        // leaves number 3. Bill to starts at 1, the first parent.
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 3"));
        QCOMPARE(w->txtbk[AccountGrid::BillTo]->text(), QStringLiteral("1"));
        w->sscsave->click();
        QCOMPARE(accountOnFile(3).text(AfterSchoolAccount::BillTo), QStringLiteral("1"));
        // Every child has an account now: the student data screen comes instead.
        sb.prompts.answer(MsgOk);
        // With three accounts for three children there is no account left to add. The prompt is
        // answered OK, and the option code changes to that of the student data screen.
        w->sscnn->click();
        QWidget* data = ScreenRegistry::find(QStringLiteral("FRMASED"));
        QVERIFY(data && data->isVisible());
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("ASES"));
    }

    void paymentIntoTheJournal() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        auto* w = openScreen<FRMASEB>(QStringLiteral("FRMASEB"), QStringLiteral("ASEP"));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Enter After School Payments '98"));
        w->txtdate->setText(QStringLiteral("09/15/03"));
        w->sscbegin->click();
        // The day's journal lies in the year's billing folder. Its ending has the same last three
        // digits as the packed date checked below.
        QCOMPARE(w->journalPath(), QStringLiteral("ASBILL98\\PAYMENTS.647"));
        w->txtstnu->setText(QStringLiteral("2"));
        // setText does not send textEdited, so the signal is sent by hand to make the screen take
        // up the number.
        emit w->txtstnu->textEdited(w->txtstnu->text());
        w->SSCsn->click();
        QCOMPARE(w->frmpay->title(), QStringLiteral("Payment # 1 made on 09/15/03"));
        w->TXTAm->setFocus();
        QTest::keyClicks(w->TXTAm, QStringLiteral("25.5"));
        w->sscrecord->click();
        const AfterSchoolAccount a = accountOnFile(2);
        // The packed date is kept in a signed 16-bit field, and dates this late come out negative.
        QCOMPARE(a.paymentDate(0), int16_t(-8647));
        QCOMPARE(a.paymentAmount(0), Cents(2550));
        // The balance written counts the payment: 60 of hours less 25.50.
        QCOMPARE(a.storedBalance(), Cents(3450));
        const QVector<PaymentEntry> j = PaymentJournal::read(QStringLiteral("ASBILL98\\PAYMENTS.647"));
        QCOMPARE(j.size(), 1);
        // The journal pads the student number to three characters, and keeps the amount as typed
        // while the account stores 2550 cents.
        QCOMPARE(j[0].studentNo(), QStringLiteral("2  "));
        QCOMPARE(j[0].amountText().trimmed(), QStringLiteral("25.5"));
        // The next payment of the child shows the second slot, its date written as shown.
        w->txtstnu->setText(QStringLiteral("2"));
        emit w->txtstnu->textEdited(w->txtstnu->text());
        w->SSCsn->click();
        // The date read back from the slot has a blank where the year's leading zero was, while
        // the title repeats the date as it was entered.
        QCOMPARE(w->txtbk[AccountGrid::paymentDateCell(0)]->text(), QStringLiteral("09/15/ 3"));
        QCOMPARE(w->frmpay->title(), QStringLiteral("Payment # 2 made on 09/15/03"));
    }
};

// The class is declared in this source file, so its moc output has to be included after it;
// without that the test does not link.
QTEST_MAIN(TestAfterSchoolScreens)
#include "tst_after_school_screens.moc"
