// The individual record editor's buffer: a save in each view replaces only that view's lines, as
// one block where its first line stood; untouched lines come back byte for byte, text beyond a
// view's last column stays, and insert, delete and the grade-box stamps keep every line.
#include "base/line_draw.h"
#include "records/data/permanent_edit_buffer.h"
#include "records/data/permanent_grade_box.h"
#include "test_support.h"

using namespace qm;

namespace {
QByteArray pad(const QByteArray& s, int n) { return s.leftJustified(n, ' ', true); }

// One student's record with a line of every kind, box bytes, Windows-1252 text and a note that
// runs past column 76.
QList<QByteArray> baseLines() {
    return {
        "G10 \"Adams, Ruth                   \",\"Mrs. Adams                    \"",
        pad("G11", 78),
        pad("G12  \xd6\xc4\xc4\xb7 box bytes", 78),
        "M01 Lost transcript replaced.",
        "W01 Chess Club                    XX    (club president)",
        "N01 Transfer student from Millbrook; this note runs past the view's last column and on.",
        "X01 06/12/97Regents Biology               88",
        "S01 05/30/98Harrowgate Merit Award",
        "T01 01/15/98Millbrook State College",
        "E01 PSAT 1140",
        "N02 Second note",
        "W02 Band                          X X ",
        "M02 Zo\xeb's note",
    };
}

int viewOf(char letter) {
    for (int i = 0; i < permanentEditViews().size(); ++i)
        if (permanentEditViews()[i].letter == letter)
            return i;
    return -1;
}

PermanentEditBuffer loaded(char letter, const QList<QByteArray>& lines = baseLines()) {
    PermanentEditBuffer b;
    b.load(IndividualRecordFile(lines), viewOf(letter));
    return b;
}

// Cell n of grid line (from 1) and column (from 0).
int cellOf(const PermanentEditBuffer& b, int line, int column) { return (line - 1) * b.cellsPerLine() + column + 1; }
} // namespace

class TestPermanentEditBuffer : public QObject {
    Q_OBJECT
private slots:
    void untouchedSaveIsByteExactInEveryView() {
        // The view's lines keep their bytes and come together where its first line stood.
        for (int v = 0; v < permanentEditViews().size(); ++v) {
            const char letter = permanentEditViews()[v].letter;
            QList<QByteArray> want, mine;
            for (const QByteArray& l : baseLines())
                if (l.at(0) == letter)
                    mine << l;
            for (const QByteArray& l : baseLines()) {
                if (letter == 'A' || l.at(0) != letter)
                    want << l;
                else if (l == mine.first())
                    want += mine;
            }
            PermanentEditBuffer b;
            b.load(IndividualRecordFile(baseLines()), v);
            QCOMPARE(b.saved().lines(), want);
        }
    }

    void allView() {
        PermanentEditBuffer b = loaded('A');
        QCOMPARE(b.cellsPerLine(), 4);
        QCOMPARE(b.cell(cellOf(b, 4, 0)), QStringLiteral("Lost transcript replaced."));
        QCOMPARE(b.cell(cellOf(b, 3, 0)), QStringLiteral(" ╓──╖ box bytes") + QString(57, u' '));
        b.setCell(cellOf(b, 4, 0), QStringLiteral("Lost transcript replaced 1997."));
        QList<QByteArray> want = baseLines();
        want[3] = pad("M01 Lost transcript replaced 1997.", 76);
        QCOMPARE(b.saved().lines(), want);
        // Lines blanked at the end are dropped; what stood past the last column keeps its line.
        for (int n = cellOf(b, 7, 0); n <= b.cellsLoaded(); ++n)
            b.setCell(n, QString());
        QCOMPARE(b.saved().lines(), want.mid(0, 6));
        for (int n = cellOf(b, 6, 0); n < cellOf(b, 7, 0); ++n)
            b.setCell(n, QString());
        QCOMPARE(b.saved().lines().last(), QByteArray(76, ' ') + want[5].mid(76));
        // Deleting every line empties the file.
        for (int i = 0; i < 13; ++i)
            b.deleteLine(1);
        QCOMPARE(b.saved().lineCount(), 0);
    }

    void allViewBlankCodeTakesANeighboursCode() {
        // A single blank takes the next line's code; on the last loaded line, the previous one's.
        PermanentEditBuffer b = loaded('A', {"N01 a", "X01 b", "E01 c"});
        b.setCell(cellOf(b, 1, 1), QStringLiteral(" "));
        b.setCell(cellOf(b, 3, 1), QStringLiteral(" "));
        QCOMPARE(b.saved().lines(), (QList<QByteArray>{pad("X01 a", 76), "X01 b", pad("X01 c", 76)}));
    }

    void gradesViewKeepsWhatStandsPastItsColumn() {
        PermanentEditBuffer b = loaded('G');
        b.setCell(cellOf(b, 2, 0), QStringLiteral("Honors track"));
        QList<QByteArray> want = baseLines();
        want[1] = pad("G11 Honors track", 78); // 77 columns of the view and the 78th as it stood
        QCOMPARE(b.saved().lines(), want);
    }

    void activitiesView() {
        PermanentEditBuffer b = loaded('W');
        QCOMPARE(b.cellsPerLine(), 8);
        QCOMPARE(b.cell(cellOf(b, 1, 0)), QStringLiteral("Chess Club") + QString(20, u' '));
        b.setCell(cellOf(b, 1, 3), QStringLiteral("X")); // the junior year
        QList<QByteArray> want = baseLines();
        want[4] = "W01 Chess Club                    XXX   (club president)";
        want.move(11, 5); // the view's lines come together
        QCOMPARE(b.saved().lines(), want);
    }

    void notesViewGathersItsLinesAsOneBlock() {
        PermanentEditBuffer b = loaded('N');
        b.setCell(cellOf(b, 2, 0), QStringLiteral("Second note, revised"));
        QList<QByteArray> want = baseLines();
        want.removeAt(10);
        want.insert(6, pad("N02 Second note, revised", 76));
        QCOMPARE(b.saved().lines(), want);
    }

    void examsView() {
        PermanentEditBuffer b = loaded('X');
        QCOMPARE(b.cell(cellOf(b, 1, 2)), QStringLiteral("88"));
        b.setCell(cellOf(b, 1, 2), QStringLiteral("91"));
        QList<QByteArray> want = baseLines();
        want[6] = pad(pad("X01 06/12/97Regents Biology", 42) + "91", 72);
        QCOMPARE(b.saved().lines(), want);
    }

    void scholarshipsViewInsert() {
        PermanentEditBuffer b = loaded('S');
        QVERIFY(b.insertLine(1));
        b.setCell(cellOf(b, 1, 0), QStringLiteral("06/01/98"));
        b.setCell(cellOf(b, 1, 1), QStringLiteral("Rotary Scholarship"));
        QList<QByteArray> want = baseLines();
        want.insert(7, pad("S   06/01/98Rotary Scholarship", 62));
        QCOMPARE(b.saved().lines(), want);
    }

    void miscViewDelete() {
        PermanentEditBuffer b = loaded('M');
        b.deleteLine(1);
        QList<QByteArray> want = baseLines();
        want[3] = "M02 Zo\xeb's note"; // untouched: its bytes as they were
        want.removeLast();
        QCOMPARE(b.saved().lines(), want);
    }

    void testsViewAddsALine() {
        PermanentEditBuffer b = loaded('E');
        b.setCell(cellOf(b, 2, 0), QStringLiteral("SAT 1290"));
        QList<QByteArray> want = baseLines();
        want.insert(10, pad("E   SAT 1290", 76));
        QCOMPARE(b.saved().lines(), want);
    }

    void viewWithoutLinesAppendsOne() {
        QList<QByteArray> lines = baseLines();
        lines.removeAt(11);
        lines.removeAt(4); // no W lines
        PermanentEditBuffer b = loaded('W', lines);
        QCOMPARE(b.cellsLoaded(), 8);
        QList<QByteArray> want = lines;
        want << pad("W", 38);
        QCOMPARE(b.saved().lines(), want);
    }

    void codeChangedToAnotherLetterMovesTheLine() {
        PermanentEditBuffer b = loaded('T');
        b.setCell(cellOf(b, 1, 2), QStringLiteral("N"));
        const QList<QByteArray> lines = b.saved().lines();
        QCOMPARE(lines[8], pad("N01 01/15/98Millbrook State College", 62));
        PermanentEditBuffer again;
        again.load(IndividualRecordFile(lines), viewOf('T'));
        QCOMPARE(again.cell(cellOf(again, 1, 0)).trimmed(), QString()); // the view is empty now
    }

    void stampsLandOnTheGradeLines() {
        const QList<QByteArray> box = grade_box::blank(QString(), QStringLiteral("SE "), QStringLiteral("FE "));
        IndividualRecordFile tmpl = IndividualRecordFile::fromTemplate(QStringLiteral("Adams, Ruth"), QStringLiteral("Mrs. Adams"));
        PermanentEditBuffer b;
        b.load(tmpl, viewOf('G'));
        b.stampGradeBox(9, box);
        b.stampGradeBox(12, box);
        IndividualRecordFile saved = b.saved();
        QCOMPARE(saved.lineCount(), 52);
        for (int k = 1; k <= 20; ++k) {
            QCOMPARE(saved.boxTextAt(1, k), box[k - 1]);
            QCOMPARE(saved.boxTextAt(4, k), box[k - 1]);
            QCOMPARE(saved.boxTextAt(2, k), QByteArray(34, ' '));
            QCOMPARE(saved.line(k + 2).size(), 78); // the template's length, its last column kept
            QCOMPARE(saved.line(k + 2).left(4), tmpl.line(k + 2).left(4));
        }
        QCOMPARE(saved.line(1), tmpl.line(1));
        QCOMPARE(saved.line(46), tmpl.line(46));

        // With no G line the box fills new grid lines 3 to 22, appended under the view's letter.
        PermanentEditBuffer empty;
        empty.load(IndividualRecordFile({"N01 only a note"}), viewOf('G'));
        empty.stampGradeBox(9, box);
        const IndividualRecordFile fresh = empty.saved();
        QCOMPARE(fresh.lineCount(), 23);
        QCOMPARE(fresh.line(1), QByteArray("N01 only a note"));
        QCOMPARE(fresh.line(2), pad("G", 77));
        QCOMPARE(fresh.line(4), pad("G    " + box[0], 77));
        QCOMPARE(fresh.line(23), pad("G    " + box[19], 77));
    }

    void insertNeverDropsALine() {
        QList<QByteArray> many;
        for (int i = 1; i <= 300; ++i)
            many << "N" + QByteArray::number(i).rightJustified(3, '0') + " note";
        PermanentEditBuffer b = loaded('N', many);
        QVERIFY(b.capacity() >= 300 * 4 + 4);
        QCOMPARE(b.capacity() % b.pageSize(), 0);
        QCOMPARE(b.saved().lines(), many); // more lines than the old 1100 cells held
        while (b.insertLine(1)) {
        }
        QCOMPARE(b.lastFilledCell(), b.capacity()); // full: the next insert is refused
        b.setCell(1, QStringLiteral("first"));
        const QList<QByteArray> saved = b.saved().lines();
        QCOMPARE(saved.last(), QByteArray("N300 note"));
        QCOMPARE(saved.first(), pad("N   first", 76));
    }
};

QTEST_MAIN(TestPermanentEditBuffer)
#include "tst_permanent_edit_buffer.moc"
