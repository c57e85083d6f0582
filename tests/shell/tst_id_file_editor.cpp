// The ID-file editor and the change of school year: what they read, what they write, and
// what the running program and the main menu take from it.
#include "base/text_file.h"
#include "shell/change_year.h"
#include "shell/id_file.h"
#include "shell/id_file_editor.h"
#include "shell/screen_services.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"
#include "test_support.h"
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace qm;

namespace {

// The main menu as these screens see it: its caption and its four pairs of Year buttons.
class MenuStub : public QWidget {
public:
    // The object names are part of the fixture: findChild() matches letter case exactly, so
    // "Optscyr2" and "optscyr1" are spelled just as the tests and screens ask for them.
    MenuStub() {
        auto* lay = new QVBoxLayout(this);
        const char* pairs[4][2] = {{"optrcyr1", "optrcyr2"}, {"OPTBKYR1", "OPTBKYR2"}, {"optscyr1", "Optscyr2"}, {"OPTWPYR1", "OPTWPYR2"}};
        for (auto& p : pairs) {
            // Each pair gets its own group. All eight radio buttons share one parent, and without
            // groups Qt would let only one of the eight be ticked at a time.
            auto* group = new QButtonGroup(this);
            for (int i = 0; i < 2; ++i) {
                auto* b = new QRadioButton(this);
                b->setObjectName(QString::fromLatin1(p[i]));
                group->addButton(b);
                lay->addWidget(b);
            }
            // The first year of each pair starts ticked, so a test that needs a module on its
            // second year must call select() itself.
            group->buttons().first()->setChecked(true);
        }
    }
    // The result of findChild() is used unchecked, so the name must be one of the eight given in
    // the constructor.
    QString text(const char* name) const { return findChild<QRadioButton*>(QString::fromLatin1(name))->text(); }
    void select(const char* name) { findChild<QRadioButton*>(QString::fromLatin1(name))->setChecked(true); }
protected:
    // Counting the show events lets save() prove that the menu was really brought back and not
    // merely updated.
    void showEvent(QShowEvent*) override { ++shown; }
public:
    int shown = 0;
};

// Objects given to deleteLater() go only when the event loop comes round, which does not happen in
// the middle of a test function. The null receiver delivers the pending deletions of whatever
// object is waiting, so a lookup afterwards sees the screens truly gone.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Builds the 150 lines of an ID file. The list counts from 0 and the items from 1, so lines[2] is
// item 3 and lines[45] is item 46. The defaults make the current years (items 3 and 4) equal to
// the base years (items 46 and 47), 98 and 99.
QStringList idLines(const QString& first3 = QStringLiteral("98"), const QString& second = QStringLiteral("99")) {
    QStringList lines;
    // The list is filled to its full length first, because the assignments below need the
    // positions to exist.
    for (int n = 1; n <= 150; ++n)
        lines << QString();
    lines[0] = QStringLiteral("Hollowbrook School");
    lines[2] = first3;
    lines[3] = second;
    lines[8] = QStringLiteral("97");
    lines[37] = QStringLiteral("data\\");
    lines[45] = QStringLiteral("98");
    lines[46] = QStringLiteral("99");
    lines[119] = QStringLiteral("twenty characters ok");
    return lines;
}

// Puts the lines into the running program as items 1 to 150, without going through a file. The
// list must hold at least 150 entries, as idLines() makes it.
void useItems(const QStringList& lines) {
    for (int n = 1; n <= 150; ++n)
        qep().IdItems[n] = lines[n - 1];
    // The year code is kept apart from the items, so it has to be derived from item 3 by hand
    // here.
    qep().CurrentYearCode = yearCodeOf(lines[2]);
}

MenuStub* menu() {
    // The cast is unchecked. It holds because initTestCase() registers a maker for "FRMQEP" that
    // returns a MenuStub.
    return static_cast<MenuStub*>(ScreenRegistry::load(QStringLiteral("FRMQEP")));
}

// Opens the editor with the answer to its file name question already queued, since the question is
// asked while the screen is opening and the call would not return in between. An empty answer
// leads to QEP.DAT. The result is null when the editor did not stay open, as missingFile()
// expects.
FRMUTEI* openEditor(test::Sandbox& sb, const QString& answer) {
    sb.prompts.answer(answer);
    auto* w = qobject_cast<FRMUTEI*>(ScreenRegistry::show(QStringLiteral("FRMUTEI")));
    if (w) {
        // Focus changes reach the boxes only in an active window, and many tests below depend on
        // what a box does as it gains or loses focus.
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
    }
    return w;
}

} // namespace

// The screens are made through the registry under their program names, so the code under test
// finds the stub menu as it would the real one. Tests that touch files or settings make a Sandbox
// first and use plain file names inside it. cleanup() runs after each test and each data row, so
// no screen passes from one to the next.
class TestIdFileEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        ScreenRegistry::add(QStringLiteral("FRMQEP"), [] { return new MenuStub; });
        ScreenRegistry::add(QStringLiteral("FRMUTEI"), [] { return new FRMUTEI; });
        ScreenRegistry::add(QStringLiteral("FRMUTCY"), [] { return new FRMUTCY; });
    }
    // Removes whatever a test left open, for instance the editor that closeAsks() keeps on
    // purpose. find() gives null for a screen already gone, and deleting null does nothing.
    // Deletions still pending are carried out last, before the next test starts.
    void cleanup() {
        for (const char* name : {"FRMUTEI", "FRMUTCY", "FRMQEP"})
            delete ScreenRegistry::find(QString::fromLatin1(name));
        flushDeletes();
    }

    // Items 20 and 87 have no caption, and the blank at the end of item 75's caption counts, as
    // the texts are compared whole.
    void captions() {
        QCOMPARE(idItemCaption(1), QStringLiteral("1) School Name"));
        QCOMPARE(idItemCaption(20), QString());
        QCOMPARE(idItemCaption(75), QStringLiteral("75) P places phone # near Name on ALPP "));
        QCOMPARE(idItemCaption(86), QStringLiteral("86) Default Alumni Word Document path"));
        QCOMPARE(idItemCaption(87), QString());
        QCOMPARE(idItemTip(10), QStringLiteral("MTE or CA - Controls whether MTE (Mid-term Exam), or CA (Class Average) label appears on Report Card"));
        QCOMPARE(idItemTip(74), QString());
        QCOMPARE(idItemMaxLength(1), 35);
        QCOMPARE(idItemMaxLength(37), 121);
        QCOMPARE(idItemMaxLength(83), 0);
        QCOMPARE(idItemMaxLength(120), 1);
        // Each caption must begin with its own number, such as "7)" for item 7. An entry left out
        // of the table or put in twice would shift the later ones and fail here.
        for (int n = 1; n <= 86; ++n)
            if (n != 20)
                QVERIFY2(idItemCaption(n).startsWith(QString::number(n) + u')'), qPrintable(idItemCaption(n)));
    }

    // The name is kept only if it already ends in the extension, small letters included. Another
    // extension is not replaced but added to, so "old.txt" becomes "old.txt.DAT".
    void fileNames_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "" << "QEP.DAT";
        QTest::newRow("no extension") << "old" << "old.DAT";
        QTest::newRow("small letters") << "old.dat" << "old.dat";
        QTest::newRow("other extension") << "old.txt" << "old.txt.DAT";
    }
    void fileNames() {
        QFETCH(QString, answer);
        QFETCH(QString, name);
        QCOMPARE(idFileNameFromAnswer(answer), name);
    }

    void loadShowsTheFile() {
        test::Sandbox sb;
        QStringList lines = idLines();
        lines[0] = QString(40, u'S'); // longer than its box allows: shown whole
        writeTextLines(QStringLiteral("old.DAT"), lines);
        FRMUTEI* w = openEditor(sb, QStringLiteral("old"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - QEP ID File - old.DAT"));
        QCOMPARE(w->txtbk[1]->text(), QString(40, u'S'));
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("98"));
        QCOMPARE(w->txtbk[120]->text(), QStringLiteral("twenty characters ok"));
        // Filling the boxes from the file must not count as an edit, or closing an untouched
        // editor would ask to save.
        QVERIFY(!w->sscsave->isEnabled());
        // Gaining focus is what puts the item's caption in the label and turns the box green.
        w->txtbk[38]->setFocus();
        QCOMPARE(w->lbldes->text(), QStringLiteral("38) Data Path"));
        QCOMPARE(cellBackgroundOf(w->txtbk[38]), QColor(0, 255, 0));
    }

    // A file that is not there: the error screen, and the editor goes back to the menu.
    // The first question offers the school file in use: on the sample school, Enter opens it.
    void offersTheFileInUse() {
        test::Sandbox sb;
        writeTextLines(QStringLiteral("QEPDEMO.DAT"), idLines());
        // This call settles which school file is in use, so it has to come before the editor is
        // shown and offers that name.
        QCOMPARE(readStartUpIdFile(), -1); // no QEP.DAT: the sample school's
        auto* w = qobject_cast<FRMUTEI*>(ScreenRegistry::show(QStringLiteral("FRMUTEI"))); // Enter: the default
        QVERIFY(w);
        QCOMPARE(sb.prompts.log.first().text, QStringLiteral("Enter file name"));
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - QEP ID File - QEPDEMO.DAT"));
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("Hollowbrook School"));
        // Opening the sample school's file must not create an ID file of the school's own.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("QEP.DAT"))));
    }

    void missingFile() {
        test::Sandbox sb;
        FRMUTEI* w = openEditor(sb, QStringLiteral("nothere"));
        // The failed editor leaves by a deferred deletion, so the registry is asked only after the
        // pending ones have run.
        flushDeletes();
        QVERIFY(!w);
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMUTEI")));
        QCOMPARE(sb.prompts.log.last().kind, QStringLiteral("error"));
        // The message names the file actually looked for, with the extension added to the typed
        // "nothere".
        QVERIFY(sb.prompts.log.last().text.contains(QStringLiteral("nothere.DAT")));
    }

    void typing() {
        test::Sandbox sb;
        writeTextLines(QStringLiteral("QEP.DAT"), idLines());
        FRMUTEI* w = openEditor(sb, QString());
        QLineEdit* box = w->txtbk[38];
        box->setFocus();
        box->clear();
        // Real key strokes are needed here: the comma turns into a backslash as it is typed.
        QTest::keyClicks(box, QStringLiteral("C:,DATA"));
        QCOMPARE(box->text(), QStringLiteral("C:\\DATA"));
        QVERIFY(w->sscsave->isEnabled());
        // Leaving a folder item ends it with a backslash; other items are left alone.
        w->txtbk[12]->setFocus();
        QCOMPARE(box->text(), QStringLiteral("C:\\DATA\\"));
        w->txtbk[12]->setText(QStringLiteral("12 Elm St"));
        w->txtbk[37]->setFocus();
        QCOMPARE(w->txtbk[12]->text(), QStringLiteral("12 Elm St"));
        // An emptied path item stays empty when it is left. No lone backslash may appear in it.
        w->txtbk[37]->clear();
        w->txtbk[1]->setFocus();
        QCOMPARE(w->txtbk[37]->text(), QString());
        // Typing stops at the item's limit; one-character items take one.
        w->txtbk[2]->setFocus();
        w->txtbk[2]->clear();
        QTest::keyClicks(w->txtbk[2], QStringLiteral("ABC"));
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("AB"));
        w->txtbk[100]->setFocus();
        QTest::keyClicks(w->txtbk[100], QStringLiteral("XY"));
        QCOMPARE(w->txtbk[100]->text(), QStringLiteral("X")); // full at the end of the text
        // With the cursor before the X, the box is still full, but a typed character now replaces
        // the one after the cursor instead of being refused.
        w->txtbk[100]->setCursorPosition(0);
        QTest::keyClicks(w->txtbk[100], QStringLiteral("Z"));
        QCOMPARE(w->txtbk[100]->text(), QStringLiteral("Z")); // overtyped
    }

    // The boxes form a ring of 150: going forward from the last reaches the first, and going up
    // from the first reaches the last.
    void moving_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("enter wraps") << 150 << int(Qt::Key_Return) << 1;
        QTest::newRow("up wraps") << 1 << int(Qt::Key_Up) << 150;
        QTest::newRow("down") << 149 << int(Qt::Key_Down) << 150;
        QTest::newRow("enter") << 37 << int(Qt::Key_Enter) << 38;
    }
    void moving() {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        test::Sandbox sb;
        writeTextLines(QStringLiteral("QEP.DAT"), idLines());
        FRMUTEI* w = openEditor(sb, QString());
        w->txtbk[from]->setFocus();
        QTest::keyClick(w->txtbk[from], Qt::Key(key));
        // The editor's own idea of the current box and Qt's focus are compared separately, since
        // one could move without the other.
        QCOMPARE(w->currentBox(), to);
        QCOMPARE(QApplication::focusWidget(), w->txtbk[to]);
        QCOMPARE(cellBackgroundOf(w->txtbk[from]), QColor(0, 255, 255));
        // Return and Enter count as an edit even when the text is unchanged, while the arrow keys
        // only move.
        QCOMPARE(w->sscsave->isEnabled(), key == Qt::Key_Return || key == Qt::Key_Enter);
    }

    // Save writes 150 lines, and the program and the menu follow the new items.
    void save() {
        test::Sandbox sb;
        writeTextLines(QStringLiteral("QEP.DAT"), idLines());
        useItems(idLines());
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().SchedulingYearCode = QStringLiteral("99");
        MenuStub* m = menu();
        // With the second scheduling year ticked, that module must follow item 4 while the report
        // cards follow item 3, so the checks below can tell the two apart.
        m->select("Optscyr2");
        FRMUTEI* w = openEditor(sb, QString());
        w->txtbk[1]->setText(QStringLiteral("Hollowbrook Academy"));
        w->txtbk[3]->setText(QStringLiteral("99"));
        w->txtbk[4]->setText(QStringLiteral("00"));
        // The blanks around the path are there to be trimmed: the stored setting must read
        // "/opt/quillmere\" without them.
        w->txtbk[37]->setText(QStringLiteral("  /opt/quillmere\\  "));
        w->txtbk[55]->setText(QStringLiteral("bills\\"));
        // Text set from code is not typed text, so the test enables Save itself.
        w->sscsave->setEnabled(true);
        // Save replaces the data path with item 38, and the save count belongs to the path in use
        // before that. The old path is kept so that the count can be looked up under it further
        // down.
        const QString savedFrom = qep().DataPath;
        QTest::mouseClick(w->sscsave, Qt::LeftButton); // the save box offers the file read
        flushDeletes();

        QCOMPARE(sb.prompts.log.last().text, QStringLiteral("Enter file name"));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMUTEI")));
        const QStringList written = readTextLines(QStringLiteral("QEP.DAT"));
        QCOMPARE(written.size(), 150);
        QCOMPARE(written[0], QStringLiteral("Hollowbrook Academy"));
        QCOMPARE(written[119], QStringLiteral("twenty characters ok"));
        // The last line is ended like the others, with a carriage return and a line feed.
        QVERIFY(sb.readBytes(QStringLiteral("QEP.DAT")).endsWith("\r\n"));
        QCOMPARE(qep().IdItems[1], QStringLiteral("Hollowbrook Academy"));
        QCOMPARE(QString(qep().CurrentYearCode), QStringLiteral("99"));
        QCOMPARE(QString(qep().ReportCardYearCode), QStringLiteral("99"));
        QCOMPARE(QString(qep().SchedulingYearCode), QStringLiteral("00"));
        QCOMPARE(qep().DataPath, QStringLiteral("data\\"));
        QCOMPARE(qep().BillsPath, QStringLiteral("bills\\"));
        QCOMPARE(GetSetting(QStringLiteral("Where"), QStringLiteral("HD")), QStringLiteral("/opt/quillmere\\"));
        qep().DataPath = savedFrom;
        QCOMPARE(storedSaveCount(), QStringLiteral("1")); // counted for the school in use when it was made
        qep().DataPath = QStringLiteral("data\\");
        QCOMPARE(m->windowTitle(), QStringLiteral("Quillmere - Hollowbrook Academy"));
        // The captions come from the new items: "99" reads 1999 and "00" reads 2000.
        QCOMPARE(m->text("optrcyr1"), QStringLiteral("1999"));
        QCOMPARE(m->text("OPTWPYR2"), QStringLiteral("2000"));
        QVERIFY(m->shown > 0);
    }

    // Saving under a typed name follows the load's rule; Cancel in the save box saves nothing.
    void saveNames() {
        test::Sandbox sb;
        writeTextLines(QStringLiteral("QEP.DAT"), idLines());
        useItems(idLines());
        FRMUTEI* w = openEditor(sb, QString());
        w->txtbk[1]->setText(QStringLiteral("Changed"));
        w->sscsave->setEnabled(true);
        // An empty answer means Cancel in the save box, although it opens QEP.DAT in the load box.
        sb.prompts.answer(QString()); // Cancel
        QTest::mouseClick(w->sscsave, Qt::LeftButton);
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMUTEI")));
        QCOMPARE(readTextLines(QStringLiteral("QEP.DAT"))[0], QStringLiteral("Hollowbrook School"));
        QCOMPARE(qep().IdItems[1], QStringLiteral("Hollowbrook School"));
        QCOMPARE(storedSaveCount(), QStringLiteral("0"));

        sb.prompts.answer(QStringLiteral("old"));
        QTest::mouseClick(w->sscsave, Qt::LeftButton);
        flushDeletes();
        QCOMPARE(readTextLines(QStringLiteral("old.DAT"))[0], QStringLiteral("Changed"));
        // The extension must have been added, as on loading: the file is old.DAT and no bare "old"
        // exists.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("old"))));
        QCOMPARE(readTextLines(QStringLiteral("QEP.DAT"))[0], QStringLiteral("Hollowbrook School"));
        QCOMPARE(qep().IdItems[1], QStringLiteral("Changed")); // the running program uses the edit
    }

    // Closing with unsaved edits asks; Cancel keeps them.
    void closeAsks() {
        test::Sandbox sb;
        writeTextLines(QStringLiteral("QEP.DAT"), idLines());
        FRMUTEI* w = openEditor(sb, QString());
        w->txtbk[5]->setFocus();
        // Return marks the editor as changed without altering a letter, which is enough to make
        // closing ask.
        QTest::keyClick(w->txtbk[5], Qt::Key_Return);
        sb.prompts.answer(int(MsgCancel));
        w->close();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Do you wish to save your work?"));
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMUTEI")));
        QVERIFY(w->sscsave->isEnabled());
    }

    // The scroll bar runs from 1984 to one year past the base year: base "98" gives 1999 and "26"
    // gives 2027. A blank base year counts as 2000 and so gives 2001. The value column holds the
    // year before the upper limit is applied.
    void changeYearLoad_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("label");
        QTest::newRow("98 of 98") << "98" << "98" << 1998 << 1999 << "1998  - 1999";
        QTest::newRow("before the minimum") << "83" << "98" << 1984 << 1999 << "1984  - 1985";
        QTest::newRow("blank base year") << "05" << "" << 2005 << 2001 << "2001  - 2002";
        QTest::newRow("after 2000") << "26" << "26" << 2026 << 2027 << "2026  - 2027";
    }
    void changeYearLoad() {
        QFETCH(QString, current);
        QFETCH(QString, base);
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(QString, label);
        test::Sandbox sb;
        QStringList lines = idLines(current);
        // Item 46 is the base year. It must be in place before the screen opens, because the
        // limits are worked out as it loads.
        lines[45] = base;
        useItems(lines);
        auto* w = qobject_cast<FRMUTCY*>(ScreenRegistry::show(QStringLiteral("FRMUTCY")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Change Year '") + current);
        QCOMPARE(w->HSCYEAR->minimum(), 1984);
        QCOMPARE(w->HSCYEAR->maximum(), maximum);
        // In the blank base year row 2005 lies above the maximum, so the bar stands at 2001 and
        // the label reads from there.
        QCOMPARE(w->HSCYEAR->value(), std::min(value, maximum));
        QCOMPARE(w->lblyear->text(), label);
        QVERIFY(w->sscsave->isEnabled()); // enabled as soon as it opens
        QVERIFY(w->Option2->isChecked());
    }

    // A temporary change moves only items 3 and 4, the years in use. A permanent one moves the
    // base years, items 46 and 47, along with them. For 1999 the second code rolls over to "00".
    void changeYearSave_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("permanent");
        QTest::addColumn<QStringList>("items"); // 3, 4, 46, 47 afterwards
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("temporary") << 1999 << false << QStringList{"99", "00", "98", "99"} << QStringList{"1999", "2000"};
        QTest::newRow("permanent") << 1999 << true << QStringList{"99", "00", "99", "00"} << QStringList{"1999", "2000"};
        QTest::newRow("back a year") << 1990 << false << QStringList{"90", "91", "98", "99"} << QStringList{"1990", "1991"};
    }
    void changeYearSave() {
        QFETCH(int, year);
        QFETCH(bool, permanent);
        QFETCH(QStringList, items);
        QFETCH(QStringList, captions);
        test::Sandbox sb;
        writeTextLines(QStringLiteral("qep.dat"), idLines()); // the name in any letter case is the ID file
        useItems(idLines());
        qep().SchedulingYearCode = QStringLiteral("99");
        MenuStub* m = menu();
        m->select("Optscyr2");
        auto* w = qobject_cast<FRMUTCY*>(ScreenRegistry::show(QStringLiteral("FRMUTCY")));
        w->HSCYEAR->setValue(year);
        QCOMPARE(w->lblyear->text(), QStringLiteral("%1  - %2").arg(year).arg(year + 1));
        (permanent ? w->Option1 : w->Option2)->setChecked(true);
        QTest::mouseClick(w->sscsave, Qt::LeftButton);
        flushDeletes();
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMUTCY")));
        const QStringList written = readTextLines(QStringLiteral("QEP.DAT"));
        QCOMPARE(written.size(), 150);
        QCOMPARE((QStringList{written[2], written[3], written[45], written[46]}), items);
        // The file and the running program must agree on the same four items.
        QCOMPARE((QStringList{qep().IdItems[3], qep().IdItems[4], qep().IdItems[46], qep().IdItems[47]}), items);
        QCOMPARE(QString(qep().CurrentYearCode), items[0]);
        QCOMPARE(QString(qep().ReportCardYearCode), items[0]);
        QCOMPARE(QString(qep().SchedulingYearCode), items[1]);
        QCOMPARE(m->text("optrcyr1"), captions[0]);
        QCOMPARE(m->text("Optscyr2"), captions[1]);
        // QDir matches these patterns without regard to letter case, so a second ID file written
        // beside qep.dat would raise the count to 2.
        QCOMPARE(QDir().entryList({"*.dat", "*.DAT"}, QDir::Files).size(), 1);
        QCOMPARE(storedSaveCount(), QStringLiteral("1"));
    }

    // On the sample school there is no QEP.DAT yet: Save makes one from the running items.
    void changeYearCreatesIdFile() {
        test::Sandbox sb;
        // The items exist only in the running program here, and no file is written beforehand. The
        // scroll bar is left alone, since Save is enabled from the start.
        useItems(idLines());
        auto* w = qobject_cast<FRMUTCY*>(ScreenRegistry::show(QStringLiteral("FRMUTCY")));
        QTest::mouseClick(w->sscsave, Qt::LeftButton);
        QCOMPARE(readTextLines(QStringLiteral("QEP.DAT"))[0], QStringLiteral("Hollowbrook School"));
    }

    // The scroll bar at 2075 gives item 3 "75" and captions 2075 and 2076 by the rule of 80.
    void yearCodes() {
        QCOMPARE(yearCodeOfYear(1999), QStringLiteral("99"));
        QCOMPARE(yearCodeOfYear(2000), QStringLiteral("00"));
        QCOMPARE(yearCodeOfYear(2075), QStringLiteral("75"));
        IdItemArray items;
        // With false the change is temporary, so item 46 stays as it was, which in a new array is
        // empty.
        setSchoolYearItems(items, 2075, false);
        QCOMPARE(items[3], QStringLiteral("75"));
        QCOMPARE(items[46], QString());
        QCOMPARE(fullYearBy80(items[3]), 2075);
    }

private:
    // A line edit paints its field in the palette's Base colour, so that is where the editor's
    // cell colours are read.
    static QColor cellBackgroundOf(QLineEdit* box) { return box->palette().color(QPalette::Base); }
};

// The boxes and screens are widgets, which need the QApplication this macro creates. The moc
// output is included after it because the test class with its Q_OBJECT is defined in a source
// file.
QTEST_MAIN(TestIdFileEditor)
#include "tst_id_file_editor.moc"
