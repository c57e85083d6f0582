// The student roster editor FRMEEER on a small roster: finding a student by number and by the
// name list, editing and saving byte-exact, adding a student, and two writers on one record.
#include "app/register_all.h"
#include "base/record_file.h"
#include "sample/sample.h"
#include "shell/grid_cells.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "students/data/report_card_record.h"
#include "students/roster_editor.h"
#include "sample_school_copy.h"
#include "test_support.h"
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qm;

namespace {
ReportCardRecord student(const QString& name, const QString& homeroom, const QString& grade) {
    ReportCardRecord r;
    r.setName(name);
    r.setHomeroom(homeroom);
    r.setGradeCode(grade);
    r.setCourseNo(1, QStringLiteral("1"));
    r.setCourseNo(2, QStringLiteral("2"));
    r.setMark(2, ReportCardRecord::Q1Grade, QStringLiteral("88"));
    r.setMark(2, ReportCardRecord::Q1EffortConduct, QStringLiteral("AG"));
    r.setAbsences(1, QStringLiteral("3"));
    r.setMark(2, ReportCardRecord::FinalAverage, QStringLiteral(" 82")); // as the old program right-aligned it
    return r;
}

// A roster of four: record 3 free, record 4 with a locker and the reserved bytes set.
void writeRoster() {
    RecordFile f(QStringLiteral("STUDENT.L98"), 512);
    f.write(1, student(QStringLiteral("Zamora, Lucia"), QStringLiteral("9A"), QStringLiteral("1")).raw());
    f.write(2, student(QStringLiteral("Abernathy, Jada"), QStringLiteral("10B"), QStringLiteral("2")).raw());
    f.write(3, QByteArray(512, ' '));
    ReportCardRecord last = student(QStringLiteral("Moreau, Felix"), QStringLiteral("12C"), QStringLiteral("4"));
    last.setLockerNo(QStringLiteral("4711"));
    QByteArray raw = last.raw();
    raw[45] = '#';
    raw[301] = '$';
    f.write(4, raw);
    QFile c(QStringLiteral("COURSE.L98"));
    QVERIFY(c.open(QIODevice::WriteOnly));
    c.write("Homeroom,,0,,\r\nEnglish 9,Ashdown,1,P1,Voices\r\nAlgebra I,Bellamy,1,P2,\r\n");
}

QByteArray record(int n) {
    RecordFile f(QStringLiteral("STUDENT.L98"), 512, RecordFile::Mode::ReadOnly);
    return f.read(n);
}

// A prompt that lets the other machine give up its lock while the error screen waits.
class ReleasingPrompts : public ScriptedPrompts {
public:
    std::function<void()> onWait;
    bool errorScreen(const ErrorScreenRequest& r) override {
        const bool ok = ScriptedPrompts::errorScreen(r);
        if (onWait)
            onWait();
        return ok;
    }
};
} // namespace

class TestRosterEditor : public QObject {
    Q_OBJECT
    FRMEEER* open() {
        qep().DataPath.clear();
        qep().ReportCardYearCode = QStringLiteral("98");
        qep().setItem(41, QStringLiteral("H"));
        qep().OptionCode = QStringLiteral("EEER");
        auto* w = qobject_cast<FRMEEER*>(ScreenRegistry::show(QStringLiteral("FRMEEER")));
        if (w) {
            QApplication::setActiveWindow(w);
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
        }
        return w;
    }
    static void typeNumber(FRMEEER* w, const QString& n) {
        w->txtstnu->setFocus();
        w->txtstnu->clear();
        QTest::keyClicks(w->txtstnu, n);
    }
    static void typeInto(FRMEEER* w, int cell, const QString& text) {
        w->txtbk[cell]->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(w->txtbk[cell], text);
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() { ScreenRegistry::unload(QStringLiteral("FRMEEER")); }

    void loadListsStudentsAndCourses() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Student Roster '98"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=4"));
        QStringList entries;
        for (int i = 0; i < w->cmbs->count(); ++i)
            entries << w->cmbs->itemText(i);
        QCOMPARE(entries, (QStringList{"", "Abernathy, Jada", "Moreau, Felix", "Zamora, Lucia", "~ 3 blank"}));
        QCOMPARE(w->cmbt->count(), 4);
        QCOMPARE(w->cmbt->itemText(2), QStringLiteral("English 9    - Ashdown"));
        QVERIFY(!w->txtbk[0]->isEnabled());
        QVERIFY(!w->sscsave->isEnabled());
    }

    void findByNumberEditAndSaveByteExact() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        QCOMPARE(w->lblstn->text(), QStringLiteral("2"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Abernathy, Jada")); // the preview
        QTest::keyClick(w->txtstnu, Qt::Key_Return);
        QVERIFY(!w->frminpst->isVisible());
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("10B"));
        QCOMPARE(w->txtbk[27]->text(), QStringLiteral("88 ")); // slot 2, Q1 grade, as stored
        QCOMPARE(w->lblcour[1]->text(), QStringLiteral("English 9   "));
        QCOMPARE(w->lblcour[13]->text(), QStringLiteral(" Ashdown"));
        QCOMPARE(w->lblgrade->text(), QStringLiteral("Sophomore"));
        typeInto(w, 1, QStringLiteral("11A"));
        typeInto(w, 29, QStringLiteral("91"));   // slot 2, Q2 grade
        typeInto(w, 160, QStringLiteral("4"));   // absences, quarter 2
        QVERIFY(w->sscsave->isEnabled());
        const QByteArray before = record(2);
        w->sscsave->click();
        QVERIFY(w->frminpst->isVisible());
        QVERIFY(!w->sscsave->isEnabled());
        QByteArray expected = before;
        expected.replace(30, 3, "11A");
        expected.replace(302 + 6, 3, "91 ");
        expected.replace(35, 2, "4 ");
        QCOMPARE(record(2), expected);
        QCOMPARE(record(1), student(QStringLiteral("Zamora, Lucia"), QStringLiteral("9A"), QStringLiteral("1")).raw());
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")).size(), 4 * 512);
    }

    void findByNameListAndRename() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        const int pos = w->cmbs->findText(QStringLiteral("Zamora, Lucia"));
        emit w->cmbs->activated(pos);
        QCOMPARE(w->lblstn->text(), QStringLiteral("1"));
        QCOMPARE(w->txtstnu->text(), QStringLiteral("1"));
        w->SSCsn->click();
        typeInto(w, 0, QStringLiteral("Aaronson, Lucia"));
        w->sscsave->click();
        QCOMPARE(ReportCardRecord(record(1)).name().trimmed(), QStringLiteral("Aaronson, Lucia"));
        QCOMPARE(w->cmbs->itemText(1), QStringLiteral("Aaronson, Lucia"));
        QCOMPARE(w->cmbs->itemData(1).toInt(), 1);
        QCOMPARE(w->cmbs->findText(QStringLiteral("Zamora, Lucia")), -1);
    }

    void stepsWrapAndBadNumbersBeep() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("1"));
        w->SSCBack->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral("4"));
        QCOMPARE(w->txtbk[0]->text().trimmed(), QStringLiteral("Moreau, Felix"));
        w->sscquit->click();
        w->SSCNext->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral("1"));
        w->sscquit->click();
        typeNumber(w, QStringLiteral("9"));
        QCOMPARE(w->txtstnu->text(), QString()); // above the count: emptied, and said
        QVERIFY(!sb.prompts.texts().isEmpty());
        QVERIFY2(sb.prompts.texts().last().contains(QStringLiteral("from 1 to 4")), qPrintable(sb.prompts.texts().last()));
        typeNumber(w, QStringLiteral("a"));
        QCOMPARE(w->txtstnu->text(), QString()); // letters refused as typed
        typeNumber(w, QStringLiteral("0"));
        QCOMPARE(w->cmbs->currentIndex(), 0);
        w->SSCsn->click();
        QVERIFY(w->frminpst->isVisible()); // nothing opened
    }

    void freeRecordCanBeGivenAName() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("3"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("~ 3 blank"));
        w->SSCsn->click();
        typeInto(w, 0, QStringLiteral("Quennell, Ivo"));
        w->sscsave->click();
        QCOMPARE(ReportCardRecord(record(3)).name().trimmed(), QStringLiteral("Quennell, Ivo"));
        QCOMPARE(w->cmbs->findText(QStringLiteral("~ 3 blank")), -1);
        QVERIFY(w->cmbs->findText(QStringLiteral("Quennell, Ivo")) > 0);
    }

    // A new student starts from blanks: nothing of the record read last (at load, the last
    // record with its locker and reserved bytes) is carried into it.
    void newStudentStartsBlank() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        w->sscnn->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral("5"));
        typeInto(w, 0, QStringLiteral("Penrose, Amara"));
        typeInto(w, 1, QStringLiteral("9A"));
        typeInto(w, 2, QStringLiteral("1"));
        w->sscsave->click();
        ReportCardRecord expected;
        expected.setName(QStringLiteral("Penrose, Amara"));
        expected.setHomeroom(QStringLiteral("9A"));
        expected.setGradeCode(QStringLiteral("1"));
        QCOMPARE(record(5), expected.raw());
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=5"));
        QVERIFY(w->cmbs->findText(QStringLiteral("Penrose, Amara")) > 0);
        // A second one with the same name is still a new student.
        w->sscnn->click();
        typeInto(w, 0, QStringLiteral("Penrose, Amara"));
        w->sscsave->click();
        QCOMPARE(ReportCardRecord::recordCount(QFileInfo(QStringLiteral("STUDENT.L98")).size()), 6);
    }

    // Another machine saved marks into the record while it was open here: the save keeps them.
    void saveKeepsWhatAnotherMachineWrote() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        {
            RecordFile other(QStringLiteral("STUDENT.L98"), 512);
            RecordLock lock(other, 2);
            ReportCardRecord r(other.read(2));
            r.setMark(2, ReportCardRecord::Q2Grade, QStringLiteral("77"));
            r.setTardies(2, QStringLiteral("6"));
            other.write(2, r.raw());
        }
        typeInto(w, 1, QStringLiteral("11A"));
        w->sscsave->click();
        const ReportCardRecord r(record(2));
        QCOMPARE(r.homeroom(), QStringLiteral("11A"));
        QCOMPARE(r.mark(2, ReportCardRecord::Q2Grade), QStringLiteral("77 "));
        QCOMPARE(r.tardies(2), QStringLiteral("6 "));
        QCOMPARE(r.mark(2, ReportCardRecord::Q1Grade), QStringLiteral("88 "));
    }

    // A new student whose number another machine has given away meanwhile goes after the end.
    void newStudentNeverOverwritesAnotherNewStudent() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        w->sscnn->click();
        {
            RecordFile other(QStringLiteral("STUDENT.L98"), 512);
            other.write(5, student(QStringLiteral("Other, Machine"), QStringLiteral("9B"), QStringLiteral("1")).raw());
        }
        typeInto(w, 0, QStringLiteral("Penrose, Amara"));
        w->sscsave->click();
        QCOMPARE(ReportCardRecord(record(5)).name().trimmed(), QStringLiteral("Other, Machine"));
        QCOMPARE(ReportCardRecord(record(6)).name().trimmed(), QStringLiteral("Penrose, Amara"));
        QCOMPARE(w->cmbs->itemData(w->cmbs->findText(QStringLiteral("Penrose, Amara"))).toInt(), 6);
    }

    void lockHeldElsewhereIsRetried() {
        test::Sandbox sb;
        writeRoster();
        ReleasingPrompts p;
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        typeInto(w, 1, QStringLiteral("11A"));
        auto other = std::make_unique<RecordFile>(QStringLiteral("STUDENT.L98"), 512);
        other->lock(2);
        p.onWait = [&] { other->unlock(2); };
        w->sscsave->click();
        QCOMPARE(p.texts().value(0), QStringLiteral("Someone else is using the file STUDENT.L98.  Please stand by."));
        QCOMPARE(ReportCardRecord(record(2)).homeroom(), QStringLiteral("11A"));
        QVERIFY(w->frminpst->isVisible());
    }

    void lockNeverFreedKeepsTheWork() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        typeInto(w, 1, QStringLiteral("11A"));
        RecordFile other(QStringLiteral("STUDENT.L98"), 512);
        other.lock(2);
        sb.prompts.answer(false); // the user gives up waiting
        const QByteArray before = record(2);
        w->sscsave->click();
        QCOMPARE(record(2), before);
        QVERIFY(!w->frminpst->isVisible());
        QVERIFY(w->sscsave->isEnabled());
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("11A"));
    }

    // Counts take two characters: the cell holds what the field holds, nothing is cut later.
    void countCellsTakeTwoCharacters() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        for (int c = 159; c <= 166; ++c)
            QCOMPARE(w->txtbk[c]->maxLength(), 2);
        QCOMPARE(w->txtbk[15 + 7]->maxLength(), 2); // the fourth quarter's effort and conduct
        QCOMPARE(w->txtbk[2]->maxLength(), 1);
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        typeInto(w, 159, QStringLiteral("12"));
        QVERIFY(w->txtbk[160]->hasFocus()); // full: on to the next cell
        w->txtbk[163]->setFocus();
        for (QChar c : QStringLiteral("100")) // each key to the cell that has the focus then
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QCOMPARE(w->txtbk[163]->text(), QStringLiteral("10"));
        QCOMPARE(w->txtbk[164]->text(), QStringLiteral("0")); // the third digit is in plain view
        w->sscsave->click();
        const ReportCardRecord r(record(2));
        QCOMPARE(r.absences(1), QStringLiteral("12"));
        QCOMPARE(r.tardies(1), QStringLiteral("10"));
        QCOMPARE(r.tardies(2), QStringLiteral("0 "));
    }

    // A course cell takes a course of the list: a letter is refused as typed, a number past the
    // list where it is left, and neither reaches the roster.
    void courseCellsTakeCourseNumbers() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        const QByteArray before = record(2);
        typeInto(w, 5, QStringLiteral("s"));
        QVERIFY(!w->txtbk[5]->text().contains(u's'));
        w->txtbk[5]->selectAll();
        QTest::keyClicks(w->txtbk[5], QStringLiteral("9"));
        QVERIFY(w->sscsave->isEnabled());
        sb.prompts.log.clear();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Course #: enter a whole number from 0 to 3."});
        QCOMPARE(record(2), before);
        QCoreApplication::processEvents(); // the next click comes after the refused one has ended
        w->txtbk[5]->selectAll();
        QTest::keyClicks(w->txtbk[5], QStringLiteral("3"));
        w->sscsave->click();
        QCOMPARE(ReportCardRecord(record(2)).courseNo(3), QStringLiteral("3  "));
    }

    // A full name cell takes no more: what is typed past it goes nowhere, least of all over the
    // homeroom after it. The code cells still move on when the character that fills them is typed.
    void fullNameCellRefusesMore_data() {
        QTest::addColumn<bool>("newStudent");
        QTest::newRow("existing student") << false;
        QTest::newRow("new student") << true;
    }
    void fullNameCellRefusesMore() {
        QFETCH(bool, newStudent);
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        if (newStudent) {
            w->sscnn->click();
        } else {
            typeNumber(w, QStringLiteral("1"));
            w->SSCsn->click();
        }
        const QString homeroom = w->txtbk[1]->text();
        typeInto(w, 0, QStringLiteral("Vanderhoeven-Castellanos, Maximiliana"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("Vanderhoeven-Castellanos, Maxi"));
        QVERIFY(w->txtbk[0]->hasFocus());
        QCOMPARE(w->txtbk[1]->text(), homeroom);
        typeInto(w, 2, QStringLiteral("3"));
        QVERIFY(w->txtbk[3]->hasFocus()); // the grade code is full: on to the first course
    }

    // A click that brings a field the focus selects its text, as Tab and Enter do: typing then
    // replaces it instead of mixing old and new.
    void clickSelectsTheField() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        w->txtbk[5]->setFocus();
        QApplication::processEvents();
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("10B"));
        QTest::mouseClick(w->txtbk[1], Qt::LeftButton, {}, QPoint(4, w->txtbk[1]->height() / 2));
        QVERIFY(w->txtbk[1]->hasFocus());
        QCOMPARE(w->txtbk[1]->selectedText(), QStringLiteral("10B"));
        QTest::keyClicks(w->txtbk[1], QStringLiteral("9C"));
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("9C"));
        // A click into the field that has the focus selects it too; a second click puts the
        // caret in, to edit in place.
        QTest::mouseClick(w->txtbk[1], Qt::LeftButton, {}, QPoint(2, w->txtbk[1]->height() / 2));
        QCOMPARE(w->txtbk[1]->selectedText(), QStringLiteral("9C"));
        QTest::mouseClick(w->txtbk[1], Qt::LeftButton, {}, QPoint(2, w->txtbk[1]->height() / 2));
        QVERIFY(!w->txtbk[1]->hasSelectedText());
    }

    // A double-click on the name fills the program's own picture window: the photograph under
    // the first class code that has one, else the school's logo with "No Picture". The window is
    // left loaded, as a session leaves it, so the leak check at exit covers it.
    void doubleClickOnTheNameShowsThePhotograph() {
        test::Sandbox sb;
        writeRoster();
        auto photo = [](const QString& name, QColor color) {
            QDir().mkpath(QStringLiteral("pictures"));
            QImage img(24, 32, QImage::Format_RGB32);
            img.fill(color);
            QVERIFY(img.save(QStringLiteral("pictures/") + name, name.endsWith(QLatin1String(".gif")) ? "PNG" : "JPG"));
        };
        photo(QStringLiteral("07_Zamora_Lucia.JPG"), Qt::red);
        photo(QStringLiteral("02_Zamora_Lucia.JPG"), Qt::blue);
        photo(QStringLiteral("rorovuv3.gif"), Qt::green);
        qep().NextYearCode = QStringLiteral("00");
        auto middle = [](const FRMPix* pix) {
            const QImage img = pix->image().toImage();
            return img.pixelColor(img.width() / 2, img.height() / 2);
        };
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("1"));
        w->SSCsn->click();
        QTest::mouseDClick(w->txtbk[0], Qt::LeftButton);
        auto* pix = qobject_cast<FRMPix*>(ScreenRegistry::find(QStringLiteral("FRMPix")));
        QVERIFY(pix);
        QVERIFY(pix->isVisible());
        QCOMPARE(pix->LBLPIX->text(), w->txtbk[0]->text());
        QVERIFY(middle(pix).blue() > 200 && middle(pix).red() < 80);
        w->sscquit->click();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        QTest::mouseDClick(w->txtbk[0], Qt::LeftButton);
        QCOMPARE(pix->LBLPIX->text(), QStringLiteral("No Picture"));
        QVERIFY(middle(pix).green() > 200 && middle(pix).red() < 80);
    }

    void applyPlacesCourses() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        emit w->cmbt->activated(3);
        QCOMPARE(w->lblcono->text(), QStringLiteral("3"));
        w->SSCapply->click(); // no cell had the focus: the first empty slot
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("3"));
        QCOMPARE(w->lblcour[2]->text(), QStringLiteral("Algebra I   "));
        w->txtbk[8]->setFocus(); // the course cell of slot 6
        QApplication::processEvents();
        emit w->cmbt->activated(2);
        w->SSCapply->click();
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("2"));
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QCOMPARE(ReportCardRecord(record(2)).courseNo(3), QStringLiteral("3  "));
        QCOMPARE(ReportCardRecord(record(2)).courseNo(6), QStringLiteral("2  "));
    }

    // The grid's cells are made as the user reaches them: Tab, Backtab and Enter still run
    // through them in index order, a cell made earlier out of turn included.
    void keysRunThroughTheCellsInOrder() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        w->txtbk[100]; // made before its turn
        const auto focused = [] { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); };
        w->txtbk[2]->setFocus();
        QTest::keyClick(w->txtbk[2], Qt::Key_Tab);
        QCOMPARE(focused(), w->txtbk[3]);
        QTest::keyClick(focused(), Qt::Key_Backtab);
        QCOMPARE(focused(), w->txtbk[2]);
        w->txtbk[159]->setFocus();
        QTest::keyClick(w->txtbk[159], Qt::Key_Backtab);
        QCOMPARE(focused(), w->txtbk[158]);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w->txtbk[159]);
        w->txtbk[99]->setFocus();
        QTest::keyClick(w->txtbk[99], Qt::Key_Return);
        QCOMPARE(focused(), w->txtbk[100]);
        QTest::keyClick(focused(), Qt::Key_Tab);
        QCOMPARE(focused(), w->txtbk[101]);
    }

    // A cell reached with Tab is the grid's cell: white while it has the focus, its text trimmed
    // and selected, overtyped, marked as typed into; the cell left and the cells never reached
    // are in the grid's colour.
    void cellReachedWithTabKeepsTheGridsRules() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        w->txtbk[26]->setFocus();
        QTest::keyClick(w->txtbk[26], Qt::Key_Tab);
        QLineEdit* e = w->txtbk[27];
        QCOMPARE(QApplication::focusWidget(), e);
        QCOMPARE(e->selectedText(), QStringLiteral("88"));
        QCOMPARE(cellBackground(e), cell_colors::Focused);
        QCOMPARE(cellBackground(w->txtbk[26]), cell_colors::Cyan);
        QCOMPARE(cellBackground(w->txtbk[90]), cell_colors::Cyan);
        QVERIFY(!w->sscsave->isEnabled());
        QTest::keyClicks(e, QStringLiteral("7"));
        QCOMPARE(e->text(), QStringLiteral("7"));
        QVERIFY(isTypedCell(e));
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QCOMPARE(ReportCardRecord(record(2)).mark(2, ReportCardRecord::Q1Grade), QStringLiteral("7  "));
    }

    // A cell the user passes through shows its text trimmed while it has the focus, and keeps
    // its bytes when nothing was typed into it: a Final Ave. of " 82" is not rewritten "82 ".
    void visitedCellKeepsItsBytes_data() {
        QTest::addColumn<bool>("leftBeforeSave");
        QTest::newRow("left with Tab, then Save") << true;
        QTest::newRow("Save while it has the focus") << false;
    }
    void visitedCellKeepsItsBytes() {
        QFETCH(bool, leftBeforeSave);
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        typeInto(w, 160, QStringLiteral("4")); // something to save
        constexpr int kFinalAve = 15 + 12 + ReportCardRecord::FinalAverage; // slot 2
        QCOMPARE(w->txtbk[kFinalAve]->text(), QStringLiteral(" 82"));
        w->txtbk[kFinalAve - 1]->setFocus();
        QTest::keyClick(w->txtbk[kFinalAve - 1], Qt::Key_Tab);
        QLineEdit* e = w->txtbk[kFinalAve];
        QCOMPARE(QApplication::focusWidget(), e);
        QCOMPARE(e->text(), QStringLiteral("82")); // trimmed and selected while focused
        QCOMPARE(e->selectedText(), QStringLiteral("82"));
        if (leftBeforeSave) {
            QTest::keyClick(e, Qt::Key_Tab);
            QCOMPARE(e->text(), QStringLiteral(" 82"));
        }
        const QByteArray before = record(2);
        w->sscsave->click();
        QVERIFY(w->frminpst->isVisible());
        QByteArray expected = before;
        expected.replace(35, 2, "4 ");
        QCOMPARE(record(2), expected);
        QCOMPARE(ReportCardRecord(record(2)).mark(2, ReportCardRecord::FinalAverage), QStringLiteral(" 82"));
    }

    // A course number read from the roster that names no course of the list is refused at the
    // save though its cell was never visited.
    void courseNumberNeverVisitedIsChecked() {
        test::Sandbox sb;
        writeRoster();
        {
            RecordFile f(QStringLiteral("STUDENT.L98"), 512);
            ReportCardRecord r(f.read(2));
            r.setCourseNo(4, QStringLiteral("9"));
            f.write(2, r.raw());
        }
        const QByteArray before = record(2);
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        typeInto(w, 1, QStringLiteral("9C"));
        sb.prompts.log.clear();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Course #: enter a whole number from 0 to 3."});
        QCOMPARE(record(2), before);
        QTRY_COMPARE(QApplication::focusWidget(), w->txtbk[6]);
    }

    void gradeCodeShowsItsName() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("1"));
        w->SSCsn->click();
        typeInto(w, 2, QStringLiteral("c"));
        QCOMPARE(w->lblgrade->text(), QStringLiteral("ERROR"));
        QVERIFY(w->txtbk[3]->hasFocus()); // one character and on
    }

    void quitDropsButCloseAsks() {
        test::Sandbox sb;
        writeRoster();
        FRMEEER* w = open();
        typeNumber(w, QStringLiteral("2"));
        w->SSCsn->click();
        typeInto(w, 1, QStringLiteral("11A"));
        const QByteArray before = record(2);
        w->sscquit->click();
        QCOMPARE(record(2), before);
        QVERIFY(sb.prompts.log.isEmpty());
        w->SSCsn->click();
        typeInto(w, 1, QStringLiteral("11A"));
        sb.prompts.answer(MsgCancel);
        QCloseEvent e;
        e.setAccepted(true);
        QApplication::sendEvent(w, &e);
        QCOMPARE(sb.prompts.texts(), QStringList{"Do you wish to save your work?"});
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMEEER")));
    }

    // The sample school: a student found by the name list, edited and saved; one added.
    void sampleSchoolRoundTrip() {
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        qep().ReportCardYearCode = moduleYearCode(true);
        setFoldersFromItems();
        qep().OptionCode = QStringLiteral("EEER");
        auto* w = qobject_cast<FRMEEER*>(ScreenRegistry::show(QStringLiteral("FRMEEER")));
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        const QString path = QStringLiteral("demodata/STUDENT.L26");
        const QByteArray before = sb.readBytes(path);
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=") + QString::number(before.size() / 512));
        QVERIFY(w->cmbs->findText(QStringLiteral("~ 57 blank")) > 0);
        const int pos = w->cmbs->count() / 2;
        const int n = w->cmbs->itemData(pos).toInt();
        emit w->cmbs->activated(pos);
        w->SSCsn->click();
        QVERIFY(!w->lblcour[0]->text().trimmed().isEmpty()); // slot 1 names its course
        typeInto(w, 15 + 12 + 4, QStringLiteral("93")); // slot 2, third quarter
        w->sscsave->click();
        QByteArray expected = before;
        expected.replace((n - 1) * 512 + 302 + 12, 3, "93 ");
        QCOMPARE(sb.readBytes(path), expected);
        w->sscnn->click();
        typeInto(w, 0, QStringLiteral("Newcomer, Ada"));
        w->sscsave->click();
        QCOMPARE(sb.readBytes(path).size(), before.size() + 512);
    }

    // Opening the roster editor on a year without a roster creates none: the missing file is
    // warned about and the first student's save creates it.
    void openingCreatesNoRoster() {
        test::Sandbox sb;
        writeRoster();
        QFile::remove(QStringLiteral("STUDENT.L98"));
        FRMEEER* w = open();
        QVERIFY(w);
        QCOMPARE(sb.prompts.texts(),
                 QStringList{QStringLiteral("The file STUDENT.L does not exist and is used by this routine.  Please remember to create it.")});
        QVERIFY(!QFile::exists(QStringLiteral("STUDENT.L98")));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=0"));
        QCOMPARE(w->cmbs->count(), 1);
        w->sscnn->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral("1"));
        typeInto(w, 0, QStringLiteral("Newcomer, Ada"));
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("STUDENT.L98")).size(), 512);
        QCOMPARE(ReportCardRecord(record(1)).name().trimmed(), QStringLiteral("Newcomer, Ada"));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=1"));
    }

    // The list of a large roster is sorted once, into the order adding each name would give:
    // letter case aside, and equal names in student-number order.
    void largeRosterListsInOrder() {
        test::Sandbox sb;
        writeRoster();
        {
            RecordFile f(QStringLiteral("STUDENT.L98"), 512);
            for (int n = 5; n <= 999; ++n) {
                ReportCardRecord r;
                r.setName(n % 7 == 0 ? QStringLiteral("same, name") : QStringLiteral("Name%1, X").arg((n * 37) % 1000, 3, 10, QChar(u'0')));
                f.write(n, r.raw());
            }
            f.write(998, QByteArray(512, ' '));
            ReportCardRecord upper;
            upper.setName(QStringLiteral("SAME, NAME"));
            f.write(999, upper.raw());
        }
        FRMEEER* w = open();
        QVERIFY(w);
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=999"));
        QCOMPARE(w->cmbs->count(), 1000);
        for (int i = 2; i < w->cmbs->count(); ++i)
            QVERIFY(QString::compare(w->cmbs->itemText(i - 1), w->cmbs->itemText(i), Qt::CaseInsensitive) <= 0);
        const int first = w->cmbs->findText(QStringLiteral("same, name"));
        QCOMPARE(w->cmbs->numberAt(first), 7);
        QCOMPARE(w->cmbs->itemText(first + 1), QStringLiteral("same, name"));
        QCOMPARE(w->cmbs->numberAt(first + 1), 14);
        QCOMPARE(w->cmbs->itemText(w->nst(999)), QStringLiteral("SAME, NAME"));
        QCOMPARE(w->cmbs->itemText(w->nst(998)), QStringLiteral("~ 998 blank"));
    }

    void missingCourseListWarnsAndGoesOn() {
        test::Sandbox sb;
        writeRoster();
        QFile::remove(QStringLiteral("COURSE.L98"));
        FRMEEER* w = open();
        QVERIFY(w);
        QCOMPARE(sb.prompts.texts().value(0),
                 QStringLiteral("The file COURSE.L does not exist and is used by this routine.  Please remember to create it."));
        QCOMPARE(w->cmbt->count(), 0);
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=4"));
    }
};

QTEST_MAIN(TestRosterEditor)
#include "tst_roster_editor.moc"
