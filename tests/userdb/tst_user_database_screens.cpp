// The five screens of the school's own databases as the user works them, each opened through
// the registry: defining and reordering a structure, designing its page, entering, filling and
// deleting a student's data, removing files and transferring an item; the files they leave
// compared byte for byte.
#include "app/register_all.h"
#include "base/record_file.h"
#include "shell/grid_cells.h"
#include "shell/paged_grid.h"
#include "shell/screen_registry.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include "base/safe_write.h"
#include "userdb/character_page.h"
#include "userdb/data/user_database.h"
#include "userdb/frmdbdr.h"
#include "userdb/frmdbed.h"
#include "userdb/frmdbes.h"
#include "userdb/frmdbms.h"
#include "userdb/frmdbtd.h"
#include "userdb/student_range.h"
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace qm;
using namespace qm::test;

namespace {
// The year shows up twice: here as a setting the screens read, and spelled out as the .L26 ending
// of the file names throughout the tests. Changing one without the other leaves the screens
// looking for files the tests never wrote.
const QString kYear = QStringLiteral("26");

// Four students on the roster and in the student data file.
void writeSchool() {
    // Students are numbered from 1, so student n takes names[n - 1] and sexes[n - 1]. The order is
    // part of later expectations: copying Sex for students 2 to 4 must give M, F, M, and the name
    // lengths decide what is cut to ten characters.
    const char* names[] = {"Whitcombe, Harriet", "Oduya, Samuel", "Lisowski, Marta", "Tremayne, Ivo"};
    const char* sexes = "FMFM";
    RecordFile roster(QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength);
    RecordFile sdf(QStringLiteral("SDF.L26"), StudentDataRecord::kLength);
    for (int n = 1; n <= 4; ++n) {
        ReportCardRecord r;
        r.clear();
        r.setName(QLatin1String(names[n - 1]));
        roster.write(n, r.raw());
        StudentDataRecord d;
        d.clear();
        d.setText(StudentDataRecord::StudentName, QLatin1String(names[n - 1]));
        d.setText(StudentDataRecord::Sex, QString(QChar(sexes[n - 1])));
        sdf.write(n, d.raw());
    }
}

// Database A: bus (4), stop (6), phone (3); with a page; data for students 1 and 2 when asked.
UserDatabaseStructure writeBusDatabase(bool withData) {
    UserDatabaseStructure s;
    // Each item is its description, size, row and column. The sizes 4, 6 and 3 add up to a record
    // of 13 bytes, and the rows 4, 5 and 6 in column 10 are the starting places that the design
    // test moves the boxes from.
    s.items = {{QStringLiteral("Bus"), 4, 4, 10}, {QStringLiteral("Stop"), 6, 5, 10}, {QStringLiteral("Phone"), 3, 6, 10}};
    s.recordLength = s.sizeSum();
    s.itemCount = 3;
    s.writeDefinitionForm(QStringLiteral("SDF-A-FD.L26"));
    // The page is a file apart from the structure. Entry refuses a database without one, so tests
    // of that refusal or of a blank page remove this file again after calling here.
    UserDatabaseReport::write(QStringLiteral("SDF-A-RD.L26"), {QStringLiteral("Bus:"), QStringLiteral("Stop:")});
    if (withData)
        UserDatabaseData::writeAll(QStringLiteral("SDFA.L26"), {QStringLiteral("R-1 Mill  555"), QStringLiteral("R-2 Heron 556")}, 13);
    // The data file has no separators: a record is its items padded to size and set end to end.
    // "R-1 Mill  555" splits as "R-1 " for Bus, "Mill  " for Stop and "555" for Phone, and student
    // n starts at byte (n - 1) * 13.
    return s;
}

// Database B: two items (Name 10, Sex 3), shorter than the student data file's.
UserDatabaseStructure writeShortDatabaseB() {
    UserDatabaseStructure b;
    // Both sizes matter to the transfer tests. Ten characters are too few for the names on the
    // roster, so those are cut, while the one-letter Sex goes into three characters and comes out
    // as the letter and two blanks.
    b.items = {{QStringLiteral("Name"), 10, 3, 1}, {QStringLiteral("Sex"), 3, 3, 20}};
    b.recordLength = 13;
    b.writeDefinitionForm(QStringLiteral("SDF-B-FD.L26"));
    return b;
}

QByteArray fileBytes(const QString& name) {
    // A file that cannot be opened gives a marker text instead of empty bytes, so a comparison
    // with an empty or blank file cannot pass because the file is absent.
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Counts the paint events that reach a widget it is installed on. The filter returns false, so the
// widget still gets the event and paints as usual; returning true would swallow it.
struct PaintCounter : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        count += e->type() == QEvent::Paint;
        return false;
    }
};

// Replaces the text of a box by real key presses, so the screen's own key filtering and its work
// on leaving the previous box both run. With an empty text no key is pressed and the box keeps
// what it held: the call then only moves the focus.
void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
}
} // namespace

// A test builds its files in a Sandbox, opens one screen, works its buttons and boxes, and
// compares the files afterwards. Answers to prompts are queued before the click that raises them
// and are used in the order they were queued, so an answer too many or too few shifts the later
// ones.
class TestUserDatabaseScreens : public QObject {
    Q_OBJECT
    QWidget* open(const QString& form, const QString& code) {
        // The shared settings are filled before the screen is shown, because the screen reads them
        // as it opens. The code has to be among them: FRMDBED is the entry screen under DBED and
        // the deletion screen under DBDD.
        qep().DataPath.clear();
        qep().ReportCardYearCode = kYear;
        qep().CurrentYearCode = QStringLiteral("25");
        qep().OptionCode = code;
        // The name is kept before the screen is shown, so cleanup unloads the form even when
        // showing it gives null or the test stops at a failed check.
        m_form = form;
        QWidget* w = ScreenRegistry::show(form);
        if (w)
            QApplication::setActiveWindow(w);
        // Null means the screen declined to open, as it does when no database is defined. Tests
        // that expect a screen check the pointer before using it.
        return w;
    }
    // The form opened last, empty when there is nothing to unload. It holds one name, so a test
    // that opens a second screen needs the first one unloaded by then.
    QString m_form;

    // The transfer screen on a school with the bus database and the short database B.
    FRMDBTD* openTransferWithShortItems(Sandbox& sb) {
        // The roster, database A with two records and database B without a data file together make
        // B shorter than the student data file, which is what raises the question answered below.
        writeSchool();
        writeBusDatabase(true);
        writeShortDatabaseB();
        // The answer is queued here but used later, when the caller has chosen the letters and
        // clicks Edit. A caller that chooses files of equal length would leave it waiting for the
        // next question.
        sb.prompts.answer(MsgYes); // lengthen B to the student data file
        return qobject_cast<FRMDBTD*>(open(QStringLiteral("FRMDBTD"), QStringLiteral("DBTD")));
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    // The test framework calls this after each test function and each data row. Insert mode is one
    // shared object for the whole program, so it is switched off here; left on, it would change
    // how typed keys land in the next test.
    void cleanup() {
        if (!m_form.isEmpty())
            ScreenRegistry::unload(m_form);
        m_form.clear();
        InsertMode::instance().set(false);
    }

    // Every screen opens from the registry under its code; without a database all but the
    // definition screen say so and close.
    void everyScreenOpens_data() {
        // A row holds the form, the option code and the expected title. FRMDBED stands in two rows
        // because the code decides both its title and its behaviour.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("caption");
        QTest::newRow("define") << "FRMDBES" << "DBES" << "QEP - Database File Structure '26";
        QTest::newRow("modify") << "FRMDBMS" << "DBMS" << "QEP - Modify Database File Structure '26";
        QTest::newRow("design") << "FRMDBDR" << "DBDR" << "QEP - Design Report '26";
        QTest::newRow("edit") << "FRMDBED" << "DBED" << "QEP - Edit Data '26";
        QTest::newRow("delete") << "FRMDBED" << "DBDD" << "QEP - Delete Data '26";
        QTest::newRow("transfer") << "FRMDBTD" << "DBTD" << "QEP - Transfer Data '26";
    }
    void everyScreenOpens() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, caption);
        {
            // The inner block gives this part a sandbox of its own, which ends before the second
            // one with real databases is made.
            Sandbox sb;
            // An emptied structure is no database.
            sb.writeBytes(QStringLiteral("SDF-C-FD.L26"), QByteArray());
            QWidget* w = open(form, code);
            // The comparison covers both outcomes in one line: a screen is returned for DBES and
            // null for the other codes. The next check pairs it with the message, expected exactly
            // where no screen came.
            QCOMPARE(w != nullptr, code == u"DBES");
            QCOMPARE(sb.prompts.texts().contains(
                         QStringLiteral("You do not have any databases to modify\nYou should first create one using ES")),
                     code != u"DBES");
            // Called by hand so the definition screen is unloaded while its sandbox still stands.
            // Without it the second open below would meet a form already loaded from the first
            // sandbox.
            cleanup();
        }
        Sandbox sb;
        writeSchool();
        writeBusDatabase(true);
        auto* w = qobject_cast<UserDatabaseScreen*>(open(form, code));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(w->frminpst->isVisible());
        // The first defined letter is chosen; on the definition screen every letter is offered.
        QVERIFY(w->frminpst->Option1[0]->isEnabled());
        // Option1 is indexed from 0 for A, so entry 1 is B, which has no structure here. Only the
        // definition screen may offer it, since that is where a new database begins.
        QCOMPARE(w->frminpst->Option1[1]->isEnabled(), code == u"DBES");
        // A defined letter is red, as dark as it needs to read on the frame.
        {
            QRadioButton* a = w->frminpst->Option1[0];
            // A widget's palette may be settled only when it is polished, so this is forced before
            // the colours are read.
            a->ensurePolished();
            const QColor said = a->palette().color(QPalette::WindowText);
            // Hue 0 with full saturation means pure red at whatever brightness, so the shade may
            // be darkened freely. The contrast of 4.5 to 1 is the usual accessibility minimum for
            // normal text.
            QVERIFY2(said.hue() == 0 && said.saturation() == 255 && contrastRatio(said, a->palette().color(QPalette::Window)) >= 4.5,
                     qPrintable(said.name()));
        }
        // The letters lie over the screen, outside its layout: the screen shows them whole, Edit
        // and Quit too, and paints itself (or the cover over its page) around them.
        QApplication::processEvents();
        // The frame's geometry is in its parent's coordinates, the same as the screen's rect, so
        // one containment test covers all four edges. The message gives the screen's size on
        // failure.
        QVERIFY2(w->rect().contains(w->frminpst->geometry()), qPrintable(QStringLiteral("%1x%2").arg(w->width()).arg(w->height())));
        PaintCounter painted;
        QWidget* cover = w->findChild<QWidget*>(QStringLiteral("qmPageCover"), Qt::FindDirectChildrenOnly);
        // While the cover is visible it is what paints the area around the letters, so the filter
        // goes on it; otherwise the screen paints itself. Watching the wrong one could wait for a
        // paint that never comes.
        QWidget* around = cover && cover->isVisible() ? cover : w;
        around->installEventFilter(&painted);
        around->update();
        // update() only asks for a repaint, which arrives later through the event loop. The wait
        // runs that loop for up to two seconds and ends as soon as one paint has been counted.
        QVERIFY(QTest::qWaitFor([&] { return painted.count > 0; }, 2000));
        keepScreenShot(w, QStringLiteral("userdb_letters_") + code);
        // The transfer's letters take nearly all of it: nothing of its own page shows around
        // them, not a fragment of a line.
        if (code != u"DBTD")
            return;
        // The grabbed image is read with widget coordinates, one image pixel to one widget pixel.
        // Each pixel outside the letters must equal the window colour exactly, and the first that
        // differs fails the test with its position.
        const QImage shot = w->grab().toImage();
        const QRect letters = w->frminpst->geometry();
        const QRgb plain = w->palette().color(QPalette::Window).rgb();
        for (int y = 0; y < w->height(); ++y)
            for (int x = 0; x < w->width(); ++x)
                if (!letters.contains(x, y) && shot.pixel(x, y) != plain)
                    QFAIL(qPrintable(QStringLiteral("the page shows at %1,%2 beside the letters").arg(x).arg(y)));
    }

    // --- Definition -------------------------------------------------------------------------

    void defineNewDatabase() {
        Sandbox sb;
        auto* w = qobject_cast<FRMDBES*>(open(QStringLiteral("FRMDBES"), QStringLiteral("DBES")));
        QVERIFY(w);
        // Entry 1 is the letter B. Choosing it only marks it; the click on SSCsn takes the choice,
        // hides the letters and puts the file name in the title.
        w->frminpst->Option1[1]->click();
        w->frminpst->SSCsn->click();
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Database File Structure '26  -  SDF-B-FD.L26"));
        QVERIFY(!w->frminpst->isVisible());
        // The boxes run four to an item: description, size, row, column. Boxes 0 to 3 are the
        // first item, 4 to 7 the second and 8 to 11 the third, so box 11 below is the third item's
        // column.
        typeInto(w->txtbk[0], QStringLiteral("Club, first"));
        // The x is dropped as it is typed and the digits on either side stay, leaving 20, which is
        // the size the saved file shows.
        typeInto(w->txtbk[1], QStringLiteral("2x0")); // the letter is refused where it is typed
        typeInto(w->txtbk[4], QStringLiteral("Instrument"));
        typeInto(w->txtbk[5], QStringLiteral("16"));
        typeInto(w->txtbk[8], QStringLiteral("Team"));
        typeInto(w->txtbk[9], QStringLiteral("70"));
        typeInto(w->txtbk[11], QStringLiteral("5"));
        QVERIFY(w->sscsave->isEnabled());
        keepScreenShot(w, QStringLiteral("userdb_DBES_typed"));
        // No data file: Insert asks nothing.
        w->txtbk[4]->setFocus();
        // Insert works at the item whose box has the focus, so the focus change must be delivered
        // before the click. The new blank item takes boxes 4 to 7 and Instrument moves down to box
        // 8.
        QApplication::processEvents();
        w->sscinsert->click();
        QVERIFY(sb.prompts.log.isEmpty());
        QCOMPARE(w->txtbk[4]->text(), QString());
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("Instrument"));
        w->sscsave->click();
        QVERIFY(w->frminpst->isVisible());
        // The header holds the record length 20 + 16 + 70 = 106 and the item count 4, the blank
        // item included. Descriptions are padded to 67, and a comma in one is stored as a
        // backslash because commas part the fields. Rows left empty become 3; the columns follow
        // as 1, then 1 + 20 + 1 = 22, then 22 + 0 + 1 = 23 after the blank item, while the typed 5
        // stands.
        QCOMPARE(fileBytes(QStringLiteral("SDF-B-FD.L26")),
                 QByteArray(" 106") + QByteArray(10, ' ') + " 4 \r\n" + "Club\\ first" + QByteArray(56, ' ') + ",20 ,3 ,1 \r\n"
                     + QByteArray(67, ' ') + ",   ,3 ,22\r\n" + "Instrument" + QByteArray(57, ' ') + ",16 ,3 ,23\r\n"
                     + "Team" + QByteArray(63, ' ') + ",70 ,3 ,5 \r\n");
        // Defining a structure makes no data file; that is left to the entry or transfer screen,
        // which ask first.
        QVERIFY(!QFile::exists(QStringLiteral("SDFB.L26")));
    }

    // Over a database with data: each Insert and Delete asks first, and the save converts the
    // data file to the new structure.
    void restructureConvertsTheData() {
        Sandbox sb;
        writeSchool();
        writeBusDatabase(true);
        auto* w = qobject_cast<FRMDBES*>(open(QStringLiteral("FRMDBES"), QStringLiteral("DBES")));
        QVERIFY(w);
        // No letter is clicked because the first defined one, A, is already chosen when the screen
        // opens.
        w->frminpst->SSCsn->click();
        QVERIFY(w->hasDataFile());
        QCOMPARE(w->txtbk[4]->text(), QStringLiteral("Stop"));
        w->txtbk[4]->setFocus();
        QApplication::processEvents();
        // The same delete is tried twice, first refused and then agreed to, to show that the rows
        // move only after the answer.
        sb.prompts.answer(MsgCancel);
        w->sscdelete->click();
        QCOMPARE(w->txtbk[4]->text(), QStringLiteral("Stop")); // cancelled: nothing moved
        sb.prompts.answer(MsgOk);
        w->sscdelete->click(); // Stop goes
        QCOMPARE(w->txtbk[4]->text(), QStringLiteral("Phone"));
        sb.prompts.answer(MsgOk);
        w->sscinsert->click(); // a new item before Phone
        typeInto(w->txtbk[4], QStringLiteral("Seat"));
        typeInto(w->txtbk[5], QStringLiteral("2"));
        // Sizes are changed by typing, which asks nothing. That is why the log below holds exactly
        // three entries: the cancelled delete, the agreed delete and the insert.
        typeInto(w->txtbk[1], QStringLiteral("3")); // Bus cut to 3
        QCOMPARE(sb.prompts.log.size(), 3);
        // The capitals tell the two questions apart: entry 0 comes from Delete, while entry 2, in
        // small letters, comes from Insert.
        QVERIFY(sb.prompts.log[0].text.startsWith(QStringLiteral("THIS ROUTINE NOT WRITTEN CAUTION")));
        QVERIFY(sb.prompts.log[2].text.startsWith(QStringLiteral("this routine not written CAUTION")));
        w->sscsave->click();
        const UserDatabaseStructure s = UserDatabaseStructure::read(QStringLiteral("SDF-A-FD.L26"));
        // Bus 3, Seat 2 and Phone 3 make 8.
        QCOMPARE(s.recordLength, 8);
        // Values follow their items and not their positions. "R-1 Mill  555" becomes "R-1" cut
        // from four characters, two blanks for the new Seat, and "555" moved up from its old
        // place; the deleted Stop is gone.
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), QByteArray("R-1  555R-2  556"));
    }

    // An insert pushes the following items down one row, so with something in the last row it
    // would push that item out. The screen has to refuse before anything moves.
    void insertWithTheTableFull() {
        Sandbox sb;
        auto* w = qobject_cast<FRMDBES*>(open(QStringLiteral("FRMDBES"), QStringLiteral("DBES")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        // Row 500 is filled through the grid directly, which saves paging to it. One filled last
        // row is enough to count as full, though the rows above are empty.
        w->grid->setField(500, 0, QStringLiteral("Last"));
        w->txtbk[0]->setFocus();
        QApplication::processEvents();
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("CAUTION - you cannot insert since\n your file is filled.")});
        QCOMPARE(w->grid->row(500)[0].trimmed(), QStringLiteral("Last"));
        // No page shows an item past 500.
        w->grid->Last();
        // A page shows sixteen items, from pageTop to pageTop + 15, so the last page must begin at
        // 485.
        QCOMPARE(w->grid->pageTop() + 15, 500);
    }

    // --- Modification -----------------------------------------------------------------------

    void reorderOverItsLetter() {
        Sandbox sb;
        writeSchool();
        writeBusDatabase(true);
        auto* w = qobject_cast<FRMDBMS*>(open(QStringLiteral("FRMDBMS"), QStringLiteral("DBMS")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        // The page shows as many lines as the database has items, so of the boxes numbered from 0
        // the fourth, box 3, is hidden.
        QCOMPARE(w->rowsPerPage(), 3);
        QVERIFY(!w->txtbk[3]->isVisible());
        QCOMPARE(w->lbloldlab[2]->text(), QStringLiteral("Phone"));
        // A box stands for a new position and takes the old number of the item to put there. Old
        // item 3 is Phone, so Phone comes first and its name appears beside the box at once.
        typeInto(w->txtbk[0], QStringLiteral("3"));
        QCOMPARE(w->lblstud[0]->text(), QStringLiteral("Phone"));
        typeInto(w->txtbk[1], QStringLiteral("9")); // past the item count: emptied when left
        // The empty text types nothing; the call is here to move the focus out of box 1, because
        // the range is checked only when the box is left.
        typeInto(w->txtbk[2], QString());
        QCOMPARE(w->txtbk[1]->text(), QString());
        typeInto(w->txtbk[1], QStringLiteral("1"));
        typeInto(w->txtbk[2], QStringLiteral("2"));
        keepScreenShot(w, QStringLiteral("userdb_DBMS_typed"));
        // Clearing the log lets the count and index below start from the save, whatever was said
        // before.
        sb.prompts.log.clear();
        sb.prompts.answer(QStringLiteral("zz"));  // not a letter: asked again
        sb.prompts.answer(QString());             // the current name
        w->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 3);
        QCOMPARE(sb.prompts.log[0].text,
                 QStringLiteral("Current file name is, \nA\nEnter new file name or press\nEnter to select current name."));
        // The order 3, 1, 2 gives Phone, Bus, Stop. Each item keeps its own size, row and column
        // as it moves, so only the order of the lines changes and the record length stays 13.
        QCOMPARE(fileBytes(QStringLiteral("SDF-A-FD.L26")),
                 QByteArray(" 13") + QByteArray(11, ' ') + " 3 \r\n" + "Phone" + QByteArray(62, ' ') + ",3  ,6 ,10\r\n" + "Bus"
                     + QByteArray(64, ' ') + ",4  ,4 ,10\r\n" + "Stop" + QByteArray(63, ' ') + ",6  ,5 ,10\r\n");
        // The data is rearranged with the structure, because both are saved under the same letter:
        // "R-1 Mill  555" is cut at 4 and 10 and put together again as "555", "R-1 ", "Mill  ".
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), QByteArray("555R-1 Mill  556R-2 Heron "));
        QVERIFY(w->frminpst->isVisible());
    }

    void saveUnderAnotherLetter() {
        Sandbox sb;
        writeBusDatabase(true);
        UserDatabaseStructure other;
        other.items = {{QStringLiteral("Other"), 2, 3, 1}};
        other.recordLength = 2;
        other.writeDefinitionForm(QStringLiteral("SDF-D-FD.L26"));
        auto* w = qobject_cast<FRMDBMS*>(open(QStringLiteral("FRMDBMS"), QStringLiteral("DBMS")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        // Both boxes name old item 2, so Stop appears twice, and the third box stays empty, which
        // leaves that position out. The new structure therefore has two items and a length of 6 +
        // 6 = 12.
        typeInto(w->txtbk[0], QStringLiteral("2"));
        typeInto(w->txtbk[1], QStringLiteral("2"));
        // The small letter is taken as D, which is in use, so a question about replacing it
        // follows. No leads back to the question for a letter, and E is free.
        sb.prompts.answer(QStringLiteral("d"));
        sb.prompts.answer(MsgNo); // keep D: asked again
        sb.prompts.answer(QStringLiteral("E"));
        w->sscsave->click();
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("The file D already exists. Are you sure you want to replace it?")));
        QCOMPARE(UserDatabaseStructure::read(QStringLiteral("SDF-D-FD.L26")).items[0].description, QStringLiteral("Other"));
        const UserDatabaseStructure e = UserDatabaseStructure::read(QStringLiteral("SDF-E-FD.L26"));
        QCOMPARE(e.recordLength, 12);
        QCOMPARE(e.items.size(), 2);
        // Saving under another letter writes a structure only. The new letter gets no data file,
        // and the data of A must stay byte for byte as it was.
        QVERIFY(!QFile::exists(QStringLiteral("SDFE.L26")));
        QVERIFY(w->frminpst->Option1[4]->isEnabled()); // offered at once
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), QByteArray("R-1 Mill  555R-2 Heron 556"));
    }

    // A letter free when the user chose it, whose structure another machine makes in the moment
    // before this one's takes the name: never replaced unasked; asked as a letter found taken.
    void anotherLetterMadeMeanwhileIsAskedAbout_data() {
        QTest::addColumn<int>("answer");
        // The answer is carried as an int, the type of the column, and goes to the prompts
        // unchanged.
        QTest::newRow("replace it") << int(MsgYes);
        QTest::newRow("keep it") << int(MsgNo);
    }
    void anotherLetterMadeMeanwhileIsAskedAbout() {
        QFETCH(int, answer);
        Sandbox sb;
        writeBusDatabase(true);
        auto* w = qobject_cast<FRMDBMS*>(open(QStringLiteral("FRMDBMS"), QStringLiteral("DBMS")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        typeInto(w->txtbk[0], QStringLiteral("2"));
        typeInto(w->txtbk[1], QStringLiteral("2"));
        // The hook is global and holds a reference to a local variable, so it has to go before
        // this function ends. The guard removes it on a failed check too, which returns early.
        const auto restore = qScopeGuard([] { setBeforeNamingHookForTests({}); });
        bool made = false;
        setBeforeNamingHookForTests([&made](const QString& path) {
            // The other machine's file is made only once. When the user agrees to replace it, the
            // name is taken a second time, and without this flag the hook could put the foreign
            // structure back again.
            if (made || !path.endsWith(QStringLiteral("SDF-F-FD.L26")))
                return;
            made = true;
            UserDatabaseStructure other;
            other.items = {{QStringLiteral("Other"), 2, 3, 1}};
            other.recordLength = 2;
            // The bytes are written with a plain QFile, so the foreign file appears without going
            // through the naming step that called this hook.
            QFile f(QFileInfo(path).absolutePath() + QStringLiteral("/SDF-F-FD.L26"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(other.definitionBytes()) > 0);
        });
        sb.prompts.answer(QStringLiteral("F"));
        sb.prompts.answer(answer);
        w->sscsave->click();
        // Shows that the hook really ran. Without it the test could pass on the No row or fail
        // elsewhere without the clash ever having happened.
        QVERIFY(made);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("The file F already exists. Are you sure you want to replace it?")));
        const UserDatabaseStructure f = UserDatabaseStructure::read(QStringLiteral("SDF-F-FD.L26"));
        // The two outcomes differ in name and in count: replaced, the file holds Stop twice; kept,
        // it holds the single item Other.
        QCOMPARE(f.items[0].description, answer == MsgYes ? QStringLiteral("Stop") : QStringLiteral("Other"));
        QCOMPARE(f.items.size(), answer == MsgYes ? 2 : 1);
    }

    // --- Design -------------------------------------------------------------------------------

    // An item box names its item in white on its blue, as readable as the page's own text: the
    // name once came out half transparent, pale blue on the blue.
    void designItemsAreReadable() {
        Sandbox sb;
        writeBusDatabase(false);
        auto* w = qobject_cast<FRMDBDR*>(open(QStringLiteral("FRMDBDR"), QStringLiteral("DBDR")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        w->show();
        QVERIFY(w->itemCount() > 0);
        // Items are numbered from 1 to itemCount(), and the box list is indexed the same way, so
        // entry 0 is not an item.
        for (int i = 1; i <= w->itemCount(); ++i) {
            const QImage shot = w->txtb[i]->grab().toImage();
            const QColor back(0, 0, 255);
            // One is the lowest contrast there can be, that of a colour with itself. The highest
            // value over all pixels is taken because the edges of letters are blended with the
            // background; only their solid strokes show the true text colour.
            double best = 1;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    best = std::max(best, contrastRatio(shot.pixelColor(x, y), back));
            QVERIFY2(best >= 4.5, qPrintable(QStringLiteral("item %1: %2").arg(i).arg(best)));
        }
        keepScreenShot(w, QStringLiteral("userdb_DBDR_items"));
    }

    void designPageAndItems() {
        Sandbox sb;
        writeBusDatabase(false);
        // With the page file gone the screen must start from an empty page: 17 lines of 80
        // characters, held as one text of 1360 blanks.
        QFile::remove(QStringLiteral("SDF-A-RD.L26"));
        auto* w = qobject_cast<FRMDBDR*>(open(QStringLiteral("FRMDBDR"), QStringLiteral("DBDR")));
        QVERIFY(w);
        QVERIFY(!w->sscsave->isEnabled());
        w->frminpst->SSCsn->click();
        QCOMPARE(w->txtbk->page(), QString(1360, u' '));
        QCOMPARE(w->itemCount(), 3);
        w->txtbk->setFocus();
        QTest::keyClicks(w->txtbk, QStringLiteral("Bus"));
        QTest::keyClick(w->txtbk, Qt::Key_Return); // no line breaks
        // Switches the page from text to line drawing. In that mode U puts the byte 0xC4 on the
        // page, while Z has no line of its own and is entered as it is.
        w->SSCGR->click();
        QCOMPARE(w->Lblitem->text(), QStringLiteral("Draw Lines"));
        w->txtbk->setFocus();
        QTest::keyClicks(w->txtbk, QStringLiteral("UZ"));
        w->Lblitem->setFocus();
        // A click on the label switches back just as the button does, and the next U is a plain
        // letter again. Together the keys give "Bus", 0xC4, "Z", "U" at the start of the saved
        // page.
        QTest::mouseClick(w->Lblitem, Qt::LeftButton);
        QCOMPARE(w->Lblitem->text(), QStringLiteral("Enter Text"));
        w->txtbk->setFocus();
        QTest::keyClicks(w->txtbk, QStringLiteral("U"));
        // Bus moved down a row and right; Stop by the spin buttons; Phone dropped on the page.
        QTest::keyClick(w->txtb[1], Qt::Key_Down);
        QTest::keyClick(w->txtb[1], Qt::Key_Right);
        QTest::mouseClick(w->txtb[2], Qt::LeftButton);
        // The spin buttons move the selected item, so the click on its box has to come first. Up
        // takes Stop from row 5 to 4 and left from column 10 to 9.
        QCOMPARE(w->selectedItem(), 2);
        w->SpinButton1Up->click();
        w->SpinButton2Left->click();
        // Pointed at the middle of a character cell, as a hand would.
        w->dropItem(3, w->mapping().toPixels(60 + 105 * 30 + 50, 90 + 210 * 12 - 500 + 100));
        QCOMPARE(w->box(3).row(), 12);
        QCOMPARE(w->box(3).column(), 30);
        keepScreenShot(w, QStringLiteral("userdb_DBDR_designed"));
        w->sscsave->click();
        QVERIFY(w->isUnloaded());
        const QByteArray page = fileBytes(QStringLiteral("SDF-A-RD.L26"));
        // A saved line is 80 characters and a two-byte line end, so the file is 17 * 82 = 1394
        // bytes.
        QCOMPARE(page.size(), 17 * 82);
        QCOMPARE(page.left(7), QByteArray("Bus\xC4ZU "));
        // This screen writes the structure in another layout than the definition and reorder
        // screens do: fields are parted by commas with no padding to a fixed width. Only the rows
        // and columns have changed; sizes, order and record length stay.
        QCOMPARE(fileBytes(QStringLiteral("SDF-A-FD.L26")),
                 QByteArray(" 13 , 3 \r\nBus, 4 , 5 , 11 \r\nStop, 6 , 4 , 9 \r\nPhone, 3 , 12 , 30 \r\n"));
    }

    // --- Entry ----------------------------------------------------------------------------------

    void enterTwoStudentsAndFill() {
        Sandbox sb;
        writeSchool();
        writeBusDatabase(false);
        // Queued before the screen opens, used when the letter is taken and the missing data file
        // counts as 0 students against 4 on the roster.
        sb.prompts.answer(MsgYes); // auto create
        auto* w = qobject_cast<FRMDBED*>(open(QStringLiteral("FRMDBED"), QStringLiteral("DBED")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        QCOMPARE(sb.prompts.texts(),
                 QStringList{QStringLiteral("SFDA is smaller ( 0) than STUDENT ( 4). Do you wish to auto create it? (YN)")});
        // Four students at 13 bytes each are written as blanks at once, before anything is
        // entered.
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), QByteArray(52, ' '));
        // The list has one entry ahead of the four students, so an entry's index is the student's
        // number.
        QCOMPARE(w->Cmbs->count(), 5);
        QCOMPARE(w->Cmbs->itemText(2), QStringLiteral("Oduya, Samuel"));
        QCOMPARE(w->LblMax->text(), QStringLiteral("max=4"));
        // Save waits for a student: the close box asks nothing and writes nothing.
        QVERIFY(!w->sscsave->isEnabled());
        typeInto(w->txtsren[0], QStringLiteral("2"));
        // The number takes effect on Return, not while it is typed.
        QTest::keyClick(w->txtsren[0], Qt::Key_Return);
        QCOMPARE(w->currentStudent(), 2);
        // The name is padded to 30 characters, here 13 and 17 blanks, which the comparison
        // includes.
        QCOMPARE(w->Lblwho->text(), QStringLiteral(" 2 - Oduya, Samuel") + QString(17, u' '));
        typeInto(w->txtb[1], QStringLiteral("R-7"));
        typeInto(w->txtb[2], QStringLiteral("Quarry"));
        keepScreenShot(w, QStringLiteral("userdb_DBED_student"));
        // The save writes the record of the student now shown, so it comes before the move to the
        // next one.
        w->sscsave->click();
        w->SSCNext->click();
        QCOMPARE(w->currentStudent(), 3);
        typeInto(w->txtb[3], QStringLiteral("557"));
        w->sscsave->click();
        // Students 1 and 4 are still blank. Student 2 has "R-7 ", "Quarry" and an empty Phone;
        // student 3 has ten blanks for Bus and Stop before the phone number.
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")),
                 QByteArray(13, ' ') + "R-7 Quarry   " + "          557" + QByteArray(13, ' '));
        // Auto-fill Stop with "Gate" over students 1 to 4, only where it is blank.
        w->SSCAF->click();
        QVERIFY(w->LblAF->isVisible());
        typeInto(w->txtb[2], QStringLiteral("Gate"));
        // In auto-fill the box supplies the value, and the click marks it as the item to fill.
        // Typing alone would leave nothing marked.
        QTest::mouseClick(w->txtb[2], Qt::LeftButton);
        QVERIFY(w->isMarked(2));
        w->SSCAFN->click();
        // The end of the range is already filled in with the highest student number.
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("4"));
        // The second choice limits the fill to blank entries, as the question below says. Student
        // 2 therefore keeps "Quarry", and student 3 gets "Gate" beside the phone number already
        // there.
        w->OPTPStyp[1]->click();
        sb.prompts.answer(MsgYes);
        w->SSCAF2->click();
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Fill Stop for students 1 to 4 in SDFA.L26 where they are blank?")));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("DONE")));
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")),
                 QByteArray("    Gate     ") + "R-7 Quarry   " + "    Gate  557" + "    Gate     ");
        keepScreenShot(w, QStringLiteral("userdb_DBED_filled"));
    }

    void addStudentPastTheFile() {
        Sandbox sb;
        writeSchool();
        writeBusDatabase(true);
        sb.prompts.answer(MsgNo); // no auto create: two students listed
        auto* w = qobject_cast<FRMDBED*>(open(QStringLiteral("FRMDBED"), QStringLiteral("DBED")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        // Refusing the auto create leaves the file at its two records, and the list follows the
        // file and not the roster of four.
        QCOMPARE(w->studentCount(), 2);
        QVERIFY(w->sscnn->isVisible());
        // Moves to the first number after the file's end. The name comes from the roster, but the
        // student is counted and listed only after the save.
        w->sscnn->click();
        QCOMPARE(w->currentStudent(), 3);
        QCOMPARE(w->Lblwho->text(), QStringLiteral(" 3 - Lisowski, Marta") + QString(15, u' '));
        typeInto(w->txtb[1], QStringLiteral("R-9"));
        w->sscsave->click();
        QCOMPARE(w->studentCount(), 3);
        QCOMPARE(w->Cmbs->count(), 4);
        // The first two records take 26 bytes, so what follows is the third alone, with the
        // untouched items written as blanks.
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")).mid(26), QByteArray("R-9          "));
    }

    // A record holding a control byte (a line end, a DEL) was written by no screen: showing it,
    // filling it and copying from it name it as damaged, and nothing of it is written back.
    void recordHoldingAControlByteIsNamed_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("control");
        // Three ways of reading a record are crossed with two kinds of control bytes, which makes
        // six rows.
        for (const char* how : {"shown", "filled", "copied from"}) {
            QTest::addRow("%s, line end", how) << QString::fromLatin1(how) << QByteArray("\r\n");
            QTest::addRow("%s, DEL", how) << QString::fromLatin1(how) << QByteArray("\x7F\x7F");
        }
    }
    void recordHoldingAControlByteIsNamed() {
        QFETCH(QString, how);
        QFETCH(QByteArray, control);
        Sandbox sb;
        writeSchool();
        writeBusDatabase(false);
        // Two control bytes stand in for two letters of Stop, so the second record is still 13
        // bytes long. Only its content is wrong; a record of another length would test something
        // else.
        const QByteArray data = QByteArray("R-1 Mill  555") + "R-2 He" + control + "n 556";
        sb.writeBytes(QStringLiteral("SDFA.L26"), data);
        const QString named = QStringLiteral("SDFA.L26 holds bytes that are no text in record 2: the file is damaged");
        sb.prompts.answer(MsgNo); // no auto create
        if (how == u"copied from") {
            writeShortDatabaseB();
            sb.writeBytes(QStringLiteral("SDFB.L26"), QByteArray(26, ' '));
            auto* w = qobject_cast<FRMDBTD*>(open(QStringLiteral("FRMDBTD"), QStringLiteral("DBTD")));
            QVERIFY(w);
            w->sourceLetters[0]->click();
            w->destinationLetters[1]->click();
            w->frminpst->SSCsn->click();
            // Source item 2 is Stop and destination item 1 is Name, so the damaged item itself is
            // what the run reads for student 2.
            w->CMBFR->setCurrentIndex(2);
            w->CMBto->setCurrentIndex(1);
            w->txtsren[0]->setText(QStringLiteral("1"));
            w->txtsren[1]->setText(QStringLiteral("2"));
            sb.prompts.answer(MsgYes);
            w->SSCEd->click();
            // The texts are joined before the search because the message may be part of a longer
            // one, and they are printed on failure to show what was said instead.
            QVERIFY2(sb.prompts.texts().join(u'\n').contains(named), qPrintable(sb.prompts.texts().join(u'\n')));
            // Student 1 copied; student 2 copied nothing from its damaged record.
            QCOMPARE(fileBytes(QStringLiteral("SDFB.L26")), QByteArray("Mill").leftJustified(52, ' '));
            QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), data.leftJustified(52, ' ')); // lengthened as asked
            return;
        }
        auto* w = qobject_cast<FRMDBED*>(open(QStringLiteral("FRMDBED"), QStringLiteral("DBED")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        if (how == u"shown") {
            typeInto(w->txtsren[0], QStringLiteral("2"));
            QTest::keyClick(w->txtsren[0], Qt::Key_Return);
            QVERIFY2(sb.prompts.texts().join(u'\n').contains(named), qPrintable(sb.prompts.texts().join(u'\n')));
            // Number 0 means no student is chosen. With that, Save stays disabled and the boxes
            // empty, so the damaged record cannot be overwritten from the screen.
            QCOMPARE(w->currentStudent(), 0);
            QVERIFY(!w->sscsave->isEnabled());
            for (int i = 1; i < w->txtb.size(); ++i)
                QCOMPARE(w->txtb[i]->text(), QString());
        } else {
            w->SSCAF->click();
            // The choice of blank entries only is not made here, so the fill replaces values:
            // student 1 goes from R-1 to R-5. Student 2 keeps its bytes, though its Bus is itself
            // readable.
            typeInto(w->txtb[1], QStringLiteral("R-5"));
            QTest::mouseClick(w->txtb[1], Qt::LeftButton);
            w->SSCAFN->click();
            sb.prompts.answer(MsgYes);
            w->SSCAF2->click();
            QVERIFY2(sb.prompts.texts().join(u'\n').contains(named), qPrintable(sb.prompts.texts().join(u'\n')));
            QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), QByteArray("R-5 Mill  555") + data.mid(13));
            return;
        }
        w->close();
        // Showing the record and closing the screen must leave the file unchanged, control bytes
        // included.
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), data);
    }

    void refusesAnUndesignedDatabase_data() {
        QTest::addColumn<QByteArray>("page");
        QTest::newRow("no report file") << QByteArray("<none>");
        // Sixteen lines of the right width, one short of the 17 a page needs, so the refusal
        // depends on the number of lines alone.
        QTest::newRow("16 lines") << QByteArray().append(16 * 82, ' ');
    }
    void refusesAnUndesignedDatabase() {
        QFETCH(QByteArray, page);
        Sandbox sb;
        writeSchool();
        writeBusDatabase(false);
        QFile::remove(QStringLiteral("SDF-A-RD.L26"));
        // The marker stands for no file at all. For the other row, the two bytes after each 80
        // characters become a line end, which makes the blanks into proper lines.
        if (page != "<none>") {
            for (int k = 0; k < 16; ++k)
                page.replace(k * 82 + 80, 2, "\r\n");
            sb.writeBytes(QStringLiteral("SDF-A-RD.L26"), page);
        }
        auto* w = qobject_cast<FRMDBED*>(open(QStringLiteral("FRMDBED"), QStringLiteral("DBED")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        QVERIFY(w->isUnloaded());
        QCOMPARE(sb.prompts.texts().last(),
                 QStringLiteral("You must first run the Design Report routine and save a design, then you can run this routine."));
        // The database is refused before any data file is created for it, so turning back leaves
        // no new file behind.
        QVERIFY(!QFile::exists(QStringLiteral("SDFA.L26")));
    }

    // --- Deletion -------------------------------------------------------------------------------

    void deleteEntriesOverARange() {
        Sandbox sb;
        writeSchool();
        writeBusDatabase(true);
        sb.prompts.answer(MsgNo);
        auto* w = qobject_cast<FRMDBED*>(open(QStringLiteral("FRMDBED"), QStringLiteral("DBDD")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        // Under the deletion code the entry boxes cannot be typed into; a click marks the item to
        // be blanked.
        QVERIFY(w->txtb[1]->isReadOnly());
        QTest::mouseClick(w->txtb[2], Qt::LeftButton);
        QVERIFY(w->isMarked(2));
        w->SSCAFN->click();
        QCOMPARE(w->OPTPStyp[0]->text(), QStringLiteral("Individual's Data"));
        // The third choice stands for a single student, so only the first number box counts.
        // Student 2 loses "Heron" while Bus and Phone keep their places in the record.
        w->optsren[2]->click();
        typeInto(w->txtsren[0], QStringLiteral("2"));
        sb.prompts.answer(MsgYes);
        w->SSCAF2->click();
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), QByteArray("R-1 Mill  555R-2       556"));
        keepScreenShot(w, QStringLiteral("userdb_DBDD_marked"));
        // "Complete file" with its question cancelled blanks no entry of the range.
        w->OPTPStyp[1]->click();
        w->CHKDF->setChecked(true);
        // Cancelling must stop the whole run. Item 2 is still marked from before, so a screen that
        // went on after the refusal could blank that entry for other students.
        sb.prompts.answer(MsgCancel);
        w->SSCAF2->click();
        QCOMPARE(fileBytes(QStringLiteral("SDFA.L26")), QByteArray("R-1 Mill  555R-2       556"));
        // The one DONE belongs to the first run; the cancelled one does not report itself
        // finished.
        QCOMPARE(sb.prompts.texts().count(QStringLiteral("DONE")), 1);
        // The close box asks nothing: nothing is there to save.
        w->close();
        QVERIFY(w->isUnloaded());
        QVERIFY(!sb.prompts.texts().contains(QStringLiteral("Do you wish to save your work?")));
    }

    void deleteFiles() {
        Sandbox sb;
        writeSchool();
        writeBusDatabase(true);
        sb.prompts.answer(MsgNo);
        auto* w = qobject_cast<FRMDBED*>(open(QStringLiteral("FRMDBED"), QStringLiteral("DBDD")));
        QVERIFY(w);
        w->frminpst->SSCsn->click();
        w->SSCAFN->click();
        w->OPTPStyp[1]->click();
        QVERIFY(w->PICDD->isVisible());
        QVERIFY(!w->Cmbs->isVisible());
        w->CHKDF->setChecked(true);
        w->CHKDR->setChecked(true);
        w->CHKDS->setChecked(true);
        // The first two answers go to the question about the data file and to its "File Deleted."
        // message. Each deletion needs a pair like this, while a refused one uses a single answer.
        sb.prompts.answer(MsgOk);
        sb.prompts.answer(MsgOk);
        sb.prompts.answer(MsgCancel); // the report file stays
        sb.prompts.answer(MsgOk);
        w->SSCAF2->click();
        // The first text is skipped: it is the auto create question from choosing the letter.
        const QStringList asked = sb.prompts.texts().mid(1);
        QCOMPARE(asked, (QStringList{"ARE YOU SURE YOU WANT TO DELETE SDFA.L26", "File Deleted.",
                                     "ARE YOU SURE YOU WANT TO DELETE SDFA.L26's Report file",
                                     "ARE YOU SURE YOU WANT TO DELETE SDFA.L26's Structure file", "File Deleted.", "DONE"}));
        QVERIFY(!QFile::exists(QStringLiteral("SDFA.L26")));
        QVERIFY(QFile::exists(QStringLiteral("SDF-A-RD.L26")));
        QVERIFY(!QFile::exists(QStringLiteral("SDF-A-FD.L26")));
        // Without its structure the letter is no database, so the screen has nothing left to work
        // on and closes.
        QVERIFY(w->isUnloaded());
        // The letter is no database now, on every screen.
        QVERIFY(!open(QStringLiteral("FRMDBDR"), QStringLiteral("DBDR")));
    }

    // --- Transfer -------------------------------------------------------------------------------

    void transferFromTheStudentDataFile() {
        Sandbox sb;
        FRMDBTD* w = openTransferWithShortItems(sb);
        QVERIFY(w);
        // The destination is set before the source to show that either order works. Both are A,
        // and copying between two items of one database is allowed.
        w->destinationLetters[0]->click();
        w->sourceLetters[0]->click();
        QCOMPARE(w->LBLTT->text(), QStringLiteral("You will be transferring from one item of SDFA to another"));
        // Entries 0 to 25 are the letters A to Z; entry 26 is the student data file.
        w->sourceLetters[26]->click();
        w->destinationLetters[1]->click();
        QCOMPARE(w->LBLTT->text(), QStringLiteral("You will be transferring from SDF to SDFB"));
        w->frminpst->SSCsn->click();
        QCOMPARE(sb.prompts.texts(),
                 (QStringList{"SDFB (max=0) is smaller than SDF (max=4).  Should I increase its size?"}));
        QCOMPARE(fileBytes(QStringLiteral("SDFB.L26")), QByteArray(52, ' '));
        QCOMPARE(w->maximum(), 4);
        // An entry reads as item number, name and size, and its index equals the item number.
        // Index 24 therefore picks item 24 in this and the following tests.
        QCOMPARE(w->CMBFR->itemText(24), QStringLiteral("24-Sex/1"));
        QCOMPARE(w->CMBto->itemText(2), QStringLiteral("2-Sex/3"));
        QVERIFY(!w->picstrend->isVisible());
        w->CMBFR->setCurrentIndex(24);
        w->CMBto->setCurrentIndex(2);
        QVERIFY(w->picstrend->isVisible());
        // Once both items are chosen the focus rests on SSCEx and not on SSCEd, the button that
        // starts the copy.
        QCOMPARE(QApplication::focusWidget(), w->SSCEx);
        // The range is entered backwards on purpose. The question names it in rising order, 2 to
        // 4.
        w->txtsren[0]->setText(QStringLiteral("4"));
        w->txtsren[1]->setText(QStringLiteral("2"));
        // Several students: asked once more, No the default, and No copies nothing.
        const QString question = QStringLiteral("Copy 24-Sex/1 of SDF.L26 into 2-Sex/3 of SDFB.L26 for students 2 to 4, "
                                                "replacing what it holds?");
        w->SSCEd->click();
        QCOMPARE(sb.prompts.texts().last(), question);
        // No answer was queued for the first click, so the question got its default. The file is
        // still blank, which shows that the default is No.
        QCOMPARE(fileBytes(QStringLiteral("SDFB.L26")), QByteArray(52, ' '));
        sb.prompts.answer(MsgYes);
        w->SSCEd->click();
        QCOMPARE(sb.prompts.texts().mid(sb.prompts.texts().size() - 2),
                 (QStringList{question, QStringLiteral("Transfer completed")}));
        // Student 1 lies outside the range and stays blank. In the others the ten blanks are the
        // untouched Name, followed by the letter and two blanks in Sex.
        QCOMPARE(fileBytes(QStringLiteral("SDFB.L26")), QByteArray(13, ' ') + "          M  " + "          F  " + "          M  ");
        // A second Begin with other items copies again; a long name is cut to its item.
        w->CMBFR->setCurrentIndex(1);
        w->CMBto->setCurrentIndex(1);
        // For one student Next moves and copies in a single step. From 4, the maximum, it goes
        // round to 1, whose name is cut to the ten characters of the item; the three blanks after
        // it are Sex.
        w->optsren[2]->click();
        typeInto(w->txtsren[0], QStringLiteral("4"));
        w->SSCNext->click(); // past the maximum: student 1
        QCOMPARE(fileBytes(QStringLiteral("SDFB.L26")).left(13), QByteArray("Whitcombe,   "));
        QCOMPARE(w->Cmbs->currentData().toInt(), 1); // the list follows the wrap
        keepScreenShot(w, QStringLiteral("userdb_DBTD_done"));
    }

    // Values longer than the item they go into are cut to it: a run's question says so and how
    // many, and one student's copy says what is kept, as every box that cuts a value does.
    void transferSaysWhatItCuts_data() {
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QByteArray>("copied");
        const QByteArray blank(13, ' ');
        // Only the first value that will be cut is quoted, with what becomes of it, and the number
        // counts all of them. The count covers the range alone, so student 1's long name is not in
        // it.
        QTest::newRow("several students, three cut")
            << 1 << 2 << 4
            << "Copy  1-Student Name/30 of SDF.L26 into 1-Name/10 of SDFB.L26 for students 2 to 4, replacing what it "
               "holds?  Name holds at most 10 characters: 3 values are longer and will be cut to it (\"Oduya, Samuel\" "
               "becomes \"Oduya, Sam\")."
            << blank + QByteArray("Oduya, Sam").leftJustified(13) + QByteArray("Lisowski, ").leftJustified(13)
                   + QByteArray("Tremayne, ").leftJustified(13);
        // The range is given as 4 to 1 and named as 1 to 4. A single letter fits, so the sentence
        // about cutting is missing altogether.
        QTest::newRow("several students, none longer")
            << 24 << 4 << 1
            << "Copy 24-Sex/1 of SDF.L26 into 1-Name/10 of SDFB.L26 for students 1 to 4, replacing what it holds?"
            << QByteArray("F").leftJustified(13) + QByteArray("M").leftJustified(13) + QByteArray("F").leftJustified(13)
                   + QByteArray("M").leftJustified(13);
        // One student is copied without a question; the message comes as a notice instead. The ten
        // characters kept end in the blank after the comma, and that blank is quoted too.
        QTest::newRow("one student") << 1 << 3 << 3
                                     << "Name: this box holds at most 10 characters; \"Lisowski, \" is kept."
                                     << blank + blank + QByteArray("Lisowski, ").leftJustified(13) + blank;
    }
    void transferSaysWhatItCuts() {
        QFETCH(int, source);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QString, said);
        QFETCH(QByteArray, copied);
        Sandbox sb;
        FRMDBTD* w = openTransferWithShortItems(sb);
        QVERIFY(w);
        w->sourceLetters[26]->click();
        w->destinationLetters[1]->click();
        w->frminpst->SSCsn->click();
        w->CMBFR->setCurrentIndex(source);
        w->CMBto->setCurrentIndex(1);
        w->txtsren[0]->setText(QString::number(first));
        w->txtsren[1]->setText(QString::number(last));
        // Remembers how many texts there were, so the question about lengthening B is not compared
        // with those of the copy.
        const qsizetype asked = sb.prompts.log.size();
        // Only a range asks for agreement. For one student the answer would go unused and could be
        // taken by a later prompt.
        if (first != last)
            sb.prompts.answer(MsgYes);
        w->SSCEd->click();
        QCOMPARE(sb.prompts.texts().mid(asked), (QStringList{said, QStringLiteral("Transfer completed")}));
        QCOMPARE(fileBytes(QStringLiteral("SDFB.L26")), copied);
    }

    // A run that stops part way (a write the error screen could not get past, or the structure
    // changed on another machine) names the student it stopped at, whichever way the range runs,
    // and the students before it keep what was copied.
    void transferStoppedPartWay_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("stopAt");
        QTest::addColumn<bool>("restructured");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QByteArray>("kept");
        // The two record images: ten blanks of Name, the letter, two blanks. Students 1 and 3 give
        // f, students 2 and 4 give m, so the kept bytes show exactly who was copied.
        const QByteArray blank(13, ' '), f("          F  "), m("          M  ");
        QTest::newRow("write fails, upwards")
            << 1 << 4 << 3 << false
            << "The transfer stopped at student 3: students 1 to 2 were copied, students 3 to 4 were not.  "
               "Begin again from student 3 to finish it."
            << f + m + blank + blank;
        // The copy runs in the direction the range was typed, unlike the question, which sorts it.
        // From 4 down to 1 with a stop at 2, students 4 and 3 are done, and "students 4 to 3"
        // keeps that direction.
        QTest::newRow("write fails, downwards")
            << 4 << 1 << 2 << false
            << "The transfer stopped at student 2: students 4 to 3 were copied, students 2 to 1 were not.  "
               "Begin again from student 2 to finish it."
            << blank + blank + f + m;
        // With one student on a side the wording changes to "student 4 was not", so this row
        // covers the singular of the uncopied part; the next row covers that of the copied part.
        QTest::newRow("write fails at the last student")
            << 2 << 4 << 4 << false
            << "The transfer stopped at student 4: students 2 to 3 were copied, student 4 was not.  "
               "Begin again from student 4 to finish it."
            << blank + m + f + blank;
        QTest::newRow("structure changed, downwards")
            << 4 << 1 << 3 << true
            << "The structure of database B was changed on another machine: its items no longer lie where this "
               "screen found them.  The transfer stopped at student 3: student 4 was copied, students 3 to 1 "
               "were not.  Open the screen again and begin from student 3 to finish it."
            << blank + blank + blank + m;
        QTest::newRow("structure changed before the first student")
            << 1 << 4 << 1 << true
            << "The structure of database B was changed on another machine: its items no longer lie where this "
               "screen found them.  The transfer stopped at student 1: no student was copied, students 1 to 4 "
               "were not.  Open the screen again and begin from student 1 to finish it."
            << blank + blank + blank + blank;
    }
    void transferStoppedPartWay() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, stopAt);
        QFETCH(bool, restructured);
        QFETCH(QString, said);
        QFETCH(QByteArray, kept);
        Sandbox sb;
        writeSchool();
        writeBusDatabase(true);
        const UserDatabaseStructure b = writeShortDatabaseB();
        // B already has four records of 13 bytes, as many as the student data file, so no question
        // about its length comes before the copy.
        sb.writeBytes(QStringLiteral("SDFB.L26"), QByteArray(52, ' '));
        auto* w = qobject_cast<FRMDBTD*>(open(QStringLiteral("FRMDBTD"), QStringLiteral("DBTD")));
        QVERIFY(w);
        w->sourceLetters[26]->click();
        w->destinationLetters[1]->click();
        w->frminpst->SSCsn->click();
        w->CMBFR->setCurrentIndex(24);
        w->CMBto->setCurrentIndex(2);
        w->txtsren[0]->setText(QString::number(first));
        w->txtsren[1]->setText(QString::number(last));
        // Just before the step for stopAt the file is put aside, as its bytes stand; what takes
        // its name is a folder no write reaches, or another machine's new structure.
        connect(w->Gauge1, &QProgressBar::valueChanged, w, [&](int c) {
            if (c != stopAt)
                return;
            // Renaming keeps what was copied so far readable under another name. Otherwise the
            // folder or the new file could not take this name, and the bytes could not be checked
            // afterwards.
            QVERIFY(QFile::rename(QStringLiteral("SDFB.L26"), QStringLiteral("SDFB.KEPT")));
            if (restructured) {
                UserDatabaseStructure other = b;
                // Sex grows from 3 to 4, so a record goes from 13 to 14 bytes and the file from 52
                // to 56. Writing on with the old places would put values across the borders of
                // records.
                other.items[1].size = 4;
                other.recordLength = 14;
                other.writeDefinitionForm(QStringLiteral("SDF-B-FD.L26"));
                sb.writeBytes(QStringLiteral("SDFB.L26"), QByteArray(56, ' '));
            } else {
                // A folder of that name exists but cannot be opened for writing as a file, so the
                // write fails on any platform without changing permissions.
                QVERIFY(QDir().mkdir(QStringLiteral("SDFB.L26")));
            }
        });
        sb.prompts.answer(MsgYes);
        w->SSCEd->click();
        // The click returns only when the run has ended, so the state can be checked straight
        // away.
        QVERIFY(!w->isRunning());
        QVERIFY(!sb.prompts.texts().contains(QStringLiteral("Transfer completed")));
        QCOMPARE(sb.prompts.texts().last(), said);
        QCOMPARE(sb.prompts.log.last().kind, QStringLiteral("message"));
        // The failed write itself was shown on the error screen first.
        QCOMPARE(std::any_of(sb.prompts.log.cbegin(), sb.prompts.log.cend(),
                             [](const ScriptedPrompts::Asked& a) { return a.kind == u"error"; }),
                 !restructured);
        QCOMPARE(fileBytes(QStringLiteral("SDFB.KEPT")), kept);
        // The button must work again after a stop, because the message tells the user to begin
        // again from that student.
        QVERIFY(w->SSCEd->isEnabled());
    }
};

// Makes the main function with the application object that widgets need. The class is declared in
// a source file, so its generated meta-object code is included after it, where the class is
// already known.
QTEST_MAIN(TestUserDatabaseScreens)
#include "tst_user_database_screens.moc"
