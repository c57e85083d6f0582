// The individual record editor ED from the menu: the student and view chosen, the grid of each
// view shown and saved back byte for byte, an edit, insert, delete and a grade-box stamp saved,
// paging with the Tab onto Next, the control columns, a full buffer, a missing file, and two
// machines saving one record (the second asks).
#include "access_keys.h"
#include "app/register_all.h"
#include "base/line_draw.h"
#include "permanent_fixture.h"
#include "records/data/permanent_grade_box.h"
#include "records/permanent_record_editor.h"
#include "records/permanent_screen_support.h"
#include "shell/grid_cells.h"
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
using PR = PermanentRecord;

// The first 45 lines come from the template and eight follow, so index 45 is M01, 46 is W01 and 52
// is N02. The tests find their lines by these indexes, so a line added here shifts them. The two N
// lines stand apart, which lets the Notes view's save show that it gathers them.
QList<QByteArray> recordLines() {
    IndividualRecordFile t = IndividualRecordFile::fromTemplate(QStringLiteral("Adams, Ruth"), QStringLiteral("Mrs. Adams"));
    QList<QByteArray> lines = t.lines().mid(0, 45);
    lines << "M01 Lost transcript replaced."
          << "W01 Chess Club                    XX    (club president)"
          << "N01 Transfer student; this note runs past the view's last column and on to column 90."
          << "X01 06/12/97Regents Biology               88"
          << "S01 05/30/98Harrowgate Merit Award"
          << "T01 01/15/98Millbrook State College"
          << "E01 PSAT 1140"
          << "N02 Zo\xeb's note";
    return lines;
}

QString filePath() { return QStringLiteral("S97/AdRu.S97"); }

// Needs a Sandbox made before it: the data path is empty, so the S97 folder is relative and must
// fall inside the sandbox. Both students go into the year's record file, but only Adams, record 2,
// gets an individual file; missingFileOrCode relies on Brown having none.
void writeYear(const QList<QByteArray>& lines = recordLines()) {
    ProgramState& st = qep();
    st.DataPath.clear();
    st.CurrentYearCode = QStringLiteral("97");
    st.setItem(2, QStringLiteral("SM"));
    st.setItem(27, QString());
    st.setItem(84, QStringLiteral("SE "));
    st.setItem(85, QStringLiteral("FE "));
    PermanentRecordFile f;
    f.open(QString(), QStringLiteral("S97"));
    PermanentRecord other;
    other.setText(PR::Name, QStringLiteral("Brown, Alice"));
    other.setText(PR::Code, QStringLiteral("S97BrAl"));
    f.write(1, other);
    PermanentRecord r;
    r.setText(PR::Name, QStringLiteral("Adams, Ruth"));
    r.setText(PR::Code, QStringLiteral("S97AdRu"));
    f.write(2, r);
    IndividualRecordFile(lines).write(filePath());
}

// Takes the user's path: Edit, the view, the record number typed key by key, then the button that
// loads the student. It gives null only if the screen did not open; a student whose file is
// missing still gives the screen, so callers look at isEditing().
FRMRCED* openAt(int view, const char* number = "2") {
    auto* w = openScreen<FRMRCED>("FRMRCED", "RCED");
    if (!w)
        return nullptr;
    w->CMDedit->click();
    w->OptFile[view]->click();
    w->txtstnu->setFocus();
    w->txtstnu->clear();
    QTest::keyClicks(w->txtstnu, QString::fromLatin1(number));
    w->SSCsn->click();
    return w;
}

// Events are processed between the focus and the clearing, so that whatever the screen does on
// entering a cell is finished before the new text is typed.
void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QApplication::processEvents();
    box->clear();
    QTest::keyClicks(box, text);
}

QByteArray pad(const QByteArray& s, int n) { return s.leftJustified(n, ' ', true); }
} // namespace

class TestPermanentRecordEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    // Runs after each data row too. The registry and the insert mode outlive a test, so an open
    // screen or a changed mode would carry over into the next one.
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMRCED"));
        QApplication::processEvents();
        InsertMode::instance().set(false);
    }

    void everyViewShowsAndSavesItsLines_data() {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("line");    // the view's first line in the file
        QTest::addColumn<int>("columns"); // data columns on show
        // These are zero-based indexes into recordLines(): view 2 starts at 46, the W01 line, and
        // view 6 at 45, the M01 line. Both arrays follow the order of permanentEditViews().
        const int lines[] = {0, 0, 46, 47, 48, 49, 45, 50, 51};
        const int columns[] = {1, 1, 5, 1, 3, 2, 1, 2, 1};
        for (int v = 0; v < 9; ++v)
            QTest::newRow(permanentEditViews()[v].caption) << v << lines[v] << columns[v];
    }
    void everyViewShowsAndSavesItsLines() {
        QFETCH(int, view);
        QFETCH(int, line);
        QFETCH(int, columns);
        Sandbox sb;
        writeYear();
        const QByteArray before = sb.readBytes(filePath());
        FRMRCED* w = openAt(view);
        QVERIFY(w->isEditing());
        QVERIFY(!w->frminpst->isVisible());
        const PermanentEditColumn& first = permanentEditViews()[view].data.first();
        // The column's start counts from 1, so it is lowered by one for mid(). The box shows
        // line-drawing characters, hence the stored bytes are converted before they are compared.
        QCOMPARE(w->txtbk[0]->text(), fromLineDrawBytes(recordLines()[line].mid(first.start - 1, first.width)));
        int shown = 0;
        for (int b = 0; b < w->buffer().cellsPerLine(); ++b)
            shown += w->txtbk[b]->isVisible() ? 1 : 0;
        QCOMPARE(shown, columns);
        QCOMPARE(w->cmdg9->isVisible(), view <= 1);
        QVERIFY(w->chklcd->isVisible());
        w->sscsave->click();
        QVERIFY(w->frminpst->isVisible());
        // The two N lines come together in the Notes view; every other view writes the file as it was.
        QByteArray want = before;
        if (view == 3) {
            // N02 is the last line, index 52, and moves to 48, right behind N01 at 47; X01, S01,
            // T01 and E01 each slip down one place.
            QList<QByteArray> all = recordLines();
            all.move(all.size() - 1, 48);
            want = IndividualRecordFile(all).toBytes();
        }
        QCOMPARE(sb.readBytes(filePath()), want);
    }

    // Each Alt key answers, on the student list and on a record (the list's Quit and the
    // screen's Quit are both on show while a student is chosen).
    void altKeysAreNotShared() {
        Sandbox sb;
        writeYear();
        FRMRCED* w = openAt(0);
        QVERIFY(w);
        QCOMPARE(clashingLiveAccessKeys(w), QString());
        w->sscquit->click();
        QVERIFY(w->frminpst->isVisible());
        QCOMPARE(clashingLiveAccessKeys(w), QString());
    }

    void editInsertDeleteAndSave() {
        Sandbox sb;
        writeYear();
        FRMRCED* w = openAt(2); // activities: 8 cells a line
        QCOMPARE(w->buffer().cellsPerLine(), 8);
        typeInto(w->txtbk[3], QStringLiteral("X")); // the junior year of line 1
        w->txtbk[8]->setFocus(); // line 2
        QApplication::processEvents();
        w->sscinsert->click();
        typeInto(w->txtbk[8], QStringLiteral("Debate Team"));
        w->txtbk[0]->setFocus();
        QApplication::processEvents();
        w->sscinsert->click(); // a line before the first, then deleted again
        w->sscdelete->click();
        w->sscsave->click();
        QList<QByteArray> want = recordLines();
        // The X from box 3 lands in byte 37, next to those in 35 and 36, and the text from byte 41
        // on keeps its place. The inserted line takes the view's letter W with a blank number and
        // goes to index 47, behind W01 at 46.
        want[46] = "W01 Chess Club                    XXX   (club president)";
        want.insert(47, pad("W   Debate Team", 38));
        QCOMPARE(sb.readBytes(filePath()), IndividualRecordFile(want).toBytes());
    }

    void stampsAndControlColumns() {
        Sandbox sb;
        writeYear();
        FRMRCED* w = openAt(1);
        QVERIFY(!w->txtbk[1]->isVisible()); // the code column
        w->chklcd->click();
        QVERIFY(w->txtbk[1]->isVisible());
        QVERIFY(w->LBLWarn->isVisible());
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("G"));
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("10"));
        w->cmdg10->click();
        QCOMPARE(w->txtbk[8]->text().mid(38, 5), QStringLiteral("╓────"));
        w->sscsave->click();
        const IndividualRecordFile f = IndividualRecordFile::read(filePath());
        const QList<QByteArray> box = grade_box::blank(QString(), QStringLiteral("SE "), QStringLiteral("FE "));
        for (int k = 1; k <= 20; ++k) {
            QCOMPARE(f.boxTextAt(2, k), box[k - 1]);
            QCOMPARE(f.line(k + 2).size(), 78);
        }
        QCOMPARE(f.lineCount(), 53);
    }

    void pagingAndTheTabOntoNext() {
        Sandbox sb;
        QList<QByteArray> lines;
        for (int i = 1; i <= 25; ++i)
            lines << "N" + QByteArray::number(i).rightJustified(2, '0') + " note " + QByteArray::number(i);
        writeYear(lines);
        FRMRCED* w = openAt(3);
        QVERIFY(!w->SSCBACK->isEnabled());
        w->ssclast->click();
        QCOMPARE(w->pageStart(), 80);
        QCOMPARE(w->currentCell(), 16);
        QCOMPARE(w->txtbk[16]->text(), QStringLiteral("note 25"));
        w->sscfirst->click();
        QCOMPARE(w->pageStart(), 0);
        // Tab from the last data box of the page reaches Next, which turns the page.
        w->txtbk[0]->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(w->txtbk[36], Qt::LeftButton);
        QTest::keyClick(w->txtbk[36], Qt::Key_Tab);
        QApplication::processEvents();
        QCOMPARE(w->pageStart(), 40);
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("note 11"));
        QTest::mouseClick(w->SSCNEXT, Qt::LeftButton);
        QCOMPARE(w->pageStart(), 80);
        // Up from a page's first line turns back a page and lands on its tenth line, whose first
        // cell is box 9 * 4 = 36.
        QTest::keyClick(w->txtbk[0], Qt::Key_Up);
        QCOMPARE(w->pageStart(), 40);
        QVERIFY(w->txtbk[36]->hasFocus());
        // Enter on a page's last data box goes to its first when the control columns are hidden.
        QTest::keyClick(w->txtbk[36], Qt::Key_Return);
        QVERIFY(w->txtbk[0]->hasFocus());
        QCOMPARE(w->pageStart(), 40);
    }

    void fullBufferRefusesInsert() {
        Sandbox sb;
        QList<QByteArray> lines;
        for (int i = 1; i <= 280; ++i)
            lines << "N" + QByteArray::number(i % 100).rightJustified(2, '0') + " note " + QByteArray::number(i);
        writeYear(lines);
        FRMRCED* w = openAt(3);
        // 1160 cells at 4 a line are 290 lines, ten more than the 280 in the file. The ten inserts
        // below therefore pass without a message and the eleventh is refused.
        QCOMPARE(w->buffer().capacity(), 1160); // every line of the file, and whole pages
        for (int i = 0; i < 10; ++i)
            w->sscinsert->click();
        QVERIFY(sb.prompts.log.isEmpty());
        w->sscinsert->click();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("CAUTION - you cannot insert since\r\n your file is filled.")});
        w->sscsave->click();
        const IndividualRecordFile f = IndividualRecordFile::read(filePath());
        QCOMPARE(f.lineCount(), 290);
        QCOMPARE(f.lines().last(), QByteArray("N80 note 280"));
    }

    void missingFileOrCode() {
        Sandbox sb;
        writeYear();
        FRMRCED* w = openAt(0, "1"); // Brown has no individual record
        QVERIFY(!w->isEditing());
        QVERIFY(w->frminpst->isVisible());
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("BrAl.S97 of Brown, Alice was not found")));
        // A failed look-up must not leave an empty file behind, or the next one would find it.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("S97/BrAl.S97"))));
    }

    void secondSaveOfOneRecordAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("keep the first save") << int(MsgNo);
        QTest::newRow("replace it") << int(MsgYes);
    }
    // The order matters: the other process loads the file and waits, the screen loads the same
    // text, and only then does "go" let the other one write. Were it to write before openAt, the
    // screen would start from the new text and have nothing to ask about.
    void secondSaveOfOneRecordAsks() {
        QFETCH(int, answer);
        Sandbox sb;
        writeYear();
        QProcess other;
        // filePath() is relative, so the other process must run in the sandbox to reach the same
        // file.
        other.setWorkingDirectory(sb.path());
        other.start(QStringLiteral(PERMANENT_HELPER),
                    {QStringLiteral("edit"), filePath(), QStringLiteral("46"), QStringLiteral("M01 Saved on the other machine."), QStringLiteral("n")});
        QVERIFY(other.waitForReadyRead(10000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("loaded"));
        FRMRCED* w = openAt(6);
        typeInto(w->txtbk[0], QStringLiteral("Saved here."));
        other.write("go\n");
        QVERIFY(other.waitForFinished(10000));
        QCOMPARE(other.readAll().trimmed(), QByteArray("written"));
        // The answer is queued before the click because the question comes up while the click is
        // being handled.
        sb.prompts.answer(answer);
        w->sscsave->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log[0].text.contains(QStringLiteral("was changed on another machine")));
        const IndividualRecordFile f = IndividualRecordFile::read(filePath());
        QCOMPARE(f.line(46), answer == MsgYes ? pad("M01 Saved here.", 76) : QByteArray("M01 Saved on the other machine."));
        QCOMPARE(w->frminpst->isVisible(), answer == MsgYes);
        // After a save of its own the screen does not ask again.
        if (answer == MsgYes) {
            w->sscsave->click();
            QCOMPARE(sb.prompts.log.size(), 1);
        }
    }
};

QTEST_MAIN(TestPermanentRecordEditor)
#include "tst_permanent_record_editor.moc"
