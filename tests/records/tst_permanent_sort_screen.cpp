// The sorting screen SD from the menu: a year without records, the name sort, the student panel's
// list and boxes, the line sort of one student or a range with its messages.
#include "app/register_all.h"
#include "permanent_fixture.h"
#include "records/permanent_screen_support.h"
#include "records/permanent_sort_screen.h"
#include "records/record_card_year_chooser.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace qm;
using namespace qm::test;

namespace {
using PR = PermanentRecord;

// Records of S97 out of name order; each individual record has its N line second.
void writeUnsorted(const QStringList& names) {
    // The empty data path makes file names relative to the current folder, which is the sandbox.
    // The year and item 2 are set before a screen opens, as the screen reads its year when it
    // comes up.
    ProgramState& st = qep();
    st.DataPath.clear();
    st.CurrentYearCode = QStringLiteral("97");
    st.setItem(2, QStringLiteral("SM"));
    PermanentRecordFile f;
    f.open(QString(), QStringLiteral("S97"));
    for (int i = 0; i < names.size(); ++i) {
        PermanentRecord r;
        r.setText(PR::Name, names[i]);
        // The first name gets code S97T1 and with it the file S97/T1.S97, the second S97T2, and so
        // on. A number therefore still tells which record it was after a sort has moved it.
        r.setText(PR::Code, QStringLiteral("S97T%1").arg(i + 1));
        f.write(i + 1, r);
        IndividualRecordFile ind = IndividualRecordFile::fromTemplate(names[i], QStringLiteral("Parent"));
        // The template ends with its N line. Moving it to second place leaves the name line first,
        // so the file is out of order but still recognised as the student's.
        ind.lines().move(ind.lineCount() - 1, 1);
        ind.write(PermanentRecordCode::storedPath(QString(), r.code()));
    }
}

// The first line is G10 in the unsorted files as well; what tells the two states apart is the last
// line, which is N after a sort alone.
bool isSorted(const QString& file) {
    const IndividualRecordFile f = IndividualRecordFile::read(file);
    return f.line(1).startsWith("G10") && f.lines().last().startsWith('N');
}

// Goes to the student panel with the option the screen opens with, the line sort. Returns null
// when the screen did not open, so the click is left out then.
FRMRCSD* beginLines() {
    auto* w = openScreen<FRMRCSD>("FRMRCSD", "RCSD");
    if (w)
        w->cmdbegin->click();
    return w;
}
} // namespace

class TestPermanentSortScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    // The screen is unloaded after each test, so the next one starts with empty number boxes and
    // the first panel.
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMRCSD"));
        QApplication::processEvents();
    }

    // Runs in two stages: without the class-year folder nothing may be made on disk, while with an
    // empty folder the same click reports again but leaves a record file there.
    void yearWithoutRecords() {
        Sandbox sb;
        qep().CurrentYearCode = QStringLiteral("97");
        qep().setItem(2, QStringLiteral("SM"));
        FRMRCSD* w = openScreen<FRMRCSD>("FRMRCSD", "RCSD");
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Permanent Record Card - Sort Data '97"));
        w->cmdbegin->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("No records found for 1997.")});
        QVERIFY(w->FRMopen->isVisible());
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("S97")))); // no folder is made
        QDir().mkpath(sb.path(QStringLiteral("S97")));
        w->cmdbegin->click();
        QCOMPARE(sb.prompts.log.size(), 2);
        QVERIFY(QFileInfo::exists(sb.path(QStringLiteral("S97/PERMREC.S97"))));
    }

    void nameSortFromTheScreen() {
        Sandbox sb;
        // The second record has no name, so three records go in and two must come out.
        writeUnsorted({QStringLiteral("Brown, Alice"), QString(), QStringLiteral("Adams, Ruth")});
        FRMRCSD* w = openScreen<FRMRCSD>("FRMRCSD", "RCSD");
        w->OPTSORTN->setChecked(true);
        w->cmdbegin->click();
        QCOMPARE(w->windowTitle(), QStringLiteral("Sort Student Names Routine"));
        QVERIFY(w->lbldone->isVisible());
        QVERIFY(!w->LBLDO->isVisible());
        QCOMPARE(recordCountOf(QStringLiteral("S97")), 2);
        QCOMPARE(recordOf(QStringLiteral("S97"), 1).name().trimmed(), QStringLiteral("Adams, Ruth"));
        // Brown was record 1 and keeps code S97T1 in second place, so the whole record moved and
        // not the name alone.
        QCOMPARE(recordOf(QStringLiteral("S97"), 2).code().trimmed(), QStringLiteral("S97T1"));
        w->CMDMMTER->click();
        QVERIFY(w->FRMopen->isVisible());
    }

    void listAndBoxes() {
        Sandbox sb;
        // The names are out of order on purpose; in sorted order the list could not show that it
        // follows the record numbers.
        writeUnsorted({QStringLiteral("Brown, Alice"), QStringLiteral("Adams, Ruth"), QStringLiteral("Cole, Ivo"), QStringLiteral("Dunn, Eve")});
        FRMRCSD* w = beginLines();
        QVERIFY(w->frminpst->isVisible());
        QCOMPARE(w->Cmbs->itemText(0), QStringLiteral("Brown, Alice")); // record order
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=4"));
        QVERIFY(!w->SSCsn->isEnabled());
        // With "Start with" and the end box empty, a pick fills both boxes.
        w->Cmbs->setCurrentIndex(2);
        QCOMPARE(w->txtstnu->text(), QStringLiteral("3"));
        QCOMPARE(w->TXTENDST->text(), QStringLiteral("3"));
        QVERIFY(w->SSCsn->isEnabled());
        // "End with": a pick without dropping the list down sets only the end box.
        w->OPTStart[1]->click();
        w->Cmbs->setCurrentIndex(3);
        QCOMPARE(w->txtstnu->text(), QStringLiteral("3"));
        QCOMPARE(w->TXTENDST->text(), QStringLiteral("4"));
        // A start number above the end box's is copied into it.
        w->OPTStart[0]->click();
        w->txtstnu->setFocus();
        w->txtstnu->clear();
        // The end box holds 4 at this point, so the typed 9 is above it and replaces it.
        QTest::keyClicks(w->txtstnu, QStringLiteral("9"));
        QCOMPARE(w->TXTENDST->text(), QStringLiteral("9"));
        QCOMPARE(w->Cmbs->currentIndex(), 0); // no record 9: the first entry
        // "Only one" shows Back and Next.
        QVERIFY(!w->SSCNEXT->isVisible());
        w->OPTStart[2]->click();
        QVERIFY(w->SSCNEXT->isVisible());
    }

    void lineSortOfARangeAndOfOne() {
        Sandbox sb;
        writeUnsorted({QStringLiteral("Brown, Alice"), QStringLiteral("Adams, Ruth"), QStringLiteral("Cole, Ivo"), QStringLiteral("Dunn, Eve")});
        FRMRCSD* w = beginLines();
        w->txtstnu->setFocus();
        // The start number goes in first. It is copied over a smaller end number, so the end box
        // is set last to make the range 2 to 3.
        QTest::keyClicks(w->txtstnu, QStringLiteral("2"));
        w->TXTENDST->setText(QStringLiteral("3"));
        w->SSCsn->click();
        QCOMPARE(w->windowTitle(), QStringLiteral("Sort Individuals' Records Routine"));
        QVERIFY(w->lbldone->isVisible());
        QVERIFY(w->CMDCont->isEnabled());
        const QStringList files{QStringLiteral("S97/T1.S97"), QStringLiteral("S97/T2.S97"), QStringLiteral("S97/T3.S97"),
                                QStringLiteral("S97/T4.S97")};
        // Comparing four truth values at once shows the sorted files and their untouched
        // neighbours on both sides. The extra brackets keep the commas in the braces from
        // splitting the macro's arguments.
        QCOMPARE((QList<bool>{isSorted(files[0]), isSorted(files[1]), isSorted(files[2]), isSorted(files[3])}),
                 (QList<bool>{false, true, true, false}));
        w->CMDCont->click();
        QVERIFY(w->frminpst->isVisible());
        // "Only one": Next on the last record sorts record 1.
        w->OPTStart[2]->click();
        // With four records, Next goes from 4 round to 1 and sorts the record it arrives at. File
        // 4 staying unsorted shows that the step comes before the sort.
        w->txtstnu->setText(QStringLiteral("4"));
        w->SSCNEXT->click();
        QCOMPARE(w->txtstnu->text(), QStringLiteral("1"));
        QVERIFY(isSorted(files[0]));
        QVERIFY(!isSorted(files[3]));
        QVERIFY(sb.prompts.log.isEmpty());
    }

    void lineSortMessages() {
        Sandbox sb;
        writeUnsorted({QStringLiteral("Brown, Alice"), QStringLiteral("Adams, Ruth"), QStringLiteral("Cole, Ivo")});
        // One cause for each message: record 2 loses its file, and record 3 gets a first line that
        // does not hold the student's name.
        QFile::remove(sb.path(QStringLiteral("S97/T2.S97")));
        IndividualRecordFile other = IndividualRecordFile::read(sb.path(QStringLiteral("S97/T3.S97")));
        other.lines()[0] = "N01 not the name line";
        other.write(sb.path(QStringLiteral("S97/T3.S97")));
        FRMRCSD* w = beginLines();
        w->txtstnu->setFocus();
        QTest::keyClicks(w->txtstnu, QStringLiteral("1"));
        w->TXTENDST->setText(QStringLiteral("3"));
        QTest::keyClick(w->txtstnu, Qt::Key_Return); // Enter in the start box sorts
        // Two messages mean the range went on after the first trouble: record 3 was still reached
        // once record 2 had been reported.
        QCOMPARE(sb.prompts.log.size(), 2);
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("T2.S97 of Adams, Ruth was not found")));
        // The message holds the name at its full 30 characters, so 21 blanks stand between "Cole,
        // Ivo" and the rest.
        QCOMPARE(sb.prompts.log[1].text, QStringLiteral("Mismatch in student name.\r\nCheck student ")
                                             + QStringLiteral("Cole, Ivo").leftJustified(30) + QStringLiteral("'s record."));
        // Reporting a lost file must not make an empty one in its place.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("S97/T2.S97"))));
        QVERIFY(isSorted(sb.path(QStringLiteral("S97/T1.S97"))));
    }
};

QTEST_MAIN(TestPermanentSortScreen)
#include "tst_permanent_sort_screen.moc"
