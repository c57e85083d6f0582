// Grid cells: focus colours, overtype and insert, the keys that mark a cell typed, Save enabled;
// the drop-down width of a list, and the student lists filled in order with their numbers.
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/pick_list.h"
#include "shell/student_list.h"
#include "test_support.h"
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace qm;

namespace {
// A shown window with one QLineEdit per text and two buttons. The widgets are children of screen,
// so they go with it when the Grid goes. CellGrid receives the screen, the cells and a colour but
// not the buttons, so what the tests see happen to sscsave and SSCsn is reached through the
// screen.
struct Grid {
    QWidget screen;
    QPushButton* sscsave;
    QPushButton* SSCsn;
    QVector<QLineEdit*> txtbk;
    CellGrid* grid;
    explicit Grid(const QStringList& texts) {
        auto* lay = new QVBoxLayout(&screen);
        sscsave = new QPushButton(QStringLiteral("&Save"), &screen);
        sscsave->setObjectName(QStringLiteral("sscsave"));
        // Both buttons start disabled, so a later isEnabled() shows that the code under test
        // switched them on.
        sscsave->setEnabled(false);
        SSCsn = new QPushButton(QStringLiteral("&Edit"), &screen);
        SSCsn->setObjectName(QStringLiteral("SSCsn"));
        SSCsn->setEnabled(false);
        for (const QString& t : texts) {
            // The order of the texts gives the cell index: txtbk[i] is the cell that
            // currentIndex() reports as i.
            auto* c = new QLineEdit(t, &screen);
            lay->addWidget(c);
            txtbk << c;
        }
        lay->addWidget(sscsave);
        lay->addWidget(SSCsn);
        // Cyan is the resting colour: the tests expect a cell to return to it when the focus
        // leaves. The grid exists before the window is shown, so it is in place for the first
        // focus change.
        grid = new CellGrid(&screen, txtbk, cell_colors::Cyan);
        screen.show();
        // Qt moves the focus only within the active window. Without this step setFocus() would
        // merely note the wish, and no cell would be trimmed, selected or coloured.
        QApplication::setActiveWindow(&screen);
        (void)QTest::qWaitForWindowActive(&screen);
    }
    // Reads the palette's Text role, the colour by which a typed cell differs from an untouched
    // one.
    QColor textColor(int i) const { return txtbk[i]->palette().color(QPalette::Text); }
};
} // namespace

class TestGridCells : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and before each data row. InsertMode is one
    // object for the whole process, so a row that ran with insert on would otherwise change how
    // the next one types.
    void init() { InsertMode::instance().set(false); }

    void focusColoursAndTrims() {
        Grid g({QStringLiteral("  Adams  "), QStringLiteral("Baker")});
        // Receiving the focus trims the text itself, not just its display: "  Adams  " becomes
        // "Adams", and the selection then covers the trimmed text.
        g.txtbk[0]->setFocus();
        QCOMPARE(g.txtbk[0]->text(), QStringLiteral("Adams"));
        QCOMPARE(g.txtbk[0]->selectedText(), QStringLiteral("Adams"));
        QCOMPARE(cellBackground(g.txtbk[0]), cell_colors::Focused);
        QCOMPARE(g.grid->currentIndex(), 0);
        QVERIFY(g.grid->focusFlag());
        // Moving on must undo the first cell's highlight as well as set the second's, so both
        // colours are checked.
        g.txtbk[1]->setFocus();
        QCOMPARE(cellBackground(g.txtbk[0]), cell_colors::Cyan);
        QCOMPARE(cellBackground(g.txtbk[1]), cell_colors::Focused);
        QCOMPARE(g.grid->currentIndex(), 1);
    }

    // Keys typed into a freshly entered cell (its whole text selected) or at a caret.
    void typing_data() {
        QTest::addColumn<bool>("insert");
        QTest::addColumn<int>("caret"); // -1: whole text selected as the focus left it
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        // Entering the cell selects all four letters, so a single X leaves just "X".
        QTest::newRow("overtype replaces the selection") << false << -1 << "X" << "X";
        // From caret 1, Z takes the place of B and Y that of C; A and D stay, giving "AZYD".
        QTest::newRow("overtype at caret") << false << 1 << "ZY" << "AZYD";
        // Caret 4 stands after D, where there is nothing to overtype, so the text grows.
        QTest::newRow("overtype past the end adds") << false << 4 << "EF" << "ABCDEF";
        // In insert mode the selection made by the focus is not replaced: X goes in front of the
        // old text.
        QTest::newRow("insert before old text") << true << -1 << "X" << "XABCD";
        QTest::newRow("insert at caret") << true << 2 << "Z" << "ABZCD";
    }
    void typing() {
        QFETCH(bool, insert);
        QFETCH(int, caret);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        // Has to follow init(), which has just switched insert off, and come before the keys are
        // sent.
        InsertMode::instance().set(insert);
        Grid g({QStringLiteral("ABCD")});
        g.txtbk[0]->setFocus();
        // Placing the caret also drops the selection that setFocus() made; -1 leaves that
        // selection alone.
        if (caret >= 0)
            g.txtbk[0]->setCursorPosition(caret);
        QTest::keyClicks(g.txtbk[0], keys);
        QCOMPARE(g.txtbk[0]->text(), text);
        // Typing has three effects: Save is enabled, the text takes the Typed colour and the font
        // turns bold.
        QVERIFY(g.sscsave->isEnabled());
        QCOMPARE(g.textColor(0), cell_colors::Typed);
        QVERIFY(g.txtbk[0]->font().bold());
    }

    // Save is enabled by any key; only some mark the text as typed.
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("enter") << int(Qt::Key_Return) << 0 << false << "ABCD";
        // Copying changes nothing in the cell, yet it enables Save like the other keys here; it
        // just doesn't mark the text as typed.
        QTest::newRow("ctrl+c") << int(Qt::Key_C) << int(Qt::ControlModifier) << false << "ABCD";
        // Escape marks the cell typed although the text stays "ABCD", so the mark follows the key
        // and not a comparison of texts.
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << true << "ABCD";
        // The whole text is selected from 0, but Backspace does not delete the selection; with no
        // character before position 0 nothing goes.
        QTest::newRow("backspace at start") << int(Qt::Key_Backspace) << 0 << true << "ABCD";
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, typed);
        QFETCH(QString, text);
        Grid g({QStringLiteral("ABCD")});
        // The untouched colour comes from the running style's palette, so it is read before any
        // key instead of being written as a constant.
        const QColor normalText = g.textColor(0);
        g.txtbk[0]->setFocus(); // whole text selected from 0
        QTest::keyClick(g.txtbk[0], Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(g.sscsave->isEnabled());
        QCOMPARE(g.txtbk[0]->text(), text);
        QCOMPARE(g.textColor(0), typed ? cell_colors::Typed : normalText);
    }

    // Backspace in overtype deletes the one character before the caret.
    void backspaceDeletesOne() {
        Grid g({QStringLiteral("ABCD")});
        g.txtbk[0]->setFocus();
        // Caret 3 stands between C and D, so Backspace takes C and D moves up: "ABD". Setting the
        // caret also ends the selection left by the focus.
        g.txtbk[0]->setCursorPosition(3);
        QTest::keyClick(g.txtbk[0], Qt::Key_Backspace);
        QCOMPARE(g.txtbk[0]->text(), QStringLiteral("ABD"));
    }

    void insertKeyTogglesAndShows() {
        Grid g({QStringLiteral("ABCD")});
        // The label starts at OVR because init() switched insert off; after that it has to follow
        // each toggle without being asked.
        QLabel* indicator = makeInsertModeIndicator(&g.screen);
        QCOMPARE(indicator->text(), QStringLiteral("OVR"));
        g.txtbk[0]->setFocus();
        QTest::keyClick(g.txtbk[0], Qt::Key_Insert);
        QVERIFY(InsertMode::instance().isOn());
        QCOMPARE(indicator->text(), QStringLiteral("INS"));
        QCOMPARE(g.txtbk[0]->text(), QStringLiteral("ABCD"));
        // Insert changes the mode, not the cell: unlike the keys in keys(), it leaves Save
        // disabled.
        QVERIFY(!g.sscsave->isEnabled());
        QTest::keyClick(g.txtbk[0], Qt::Key_Insert);
        QCOMPARE(indicator->text(), QStringLiteral("OVR"));
    }

    void leaveCellEnablesRecordButton() {
        Grid g({QStringLiteral("A"), QStringLiteral("B")});
        g.grid->setRecordButtonFlag(true);
        g.txtbk[0]->setFocus();
        // With the indexes 1 and 0, cell 0 goes back to Cyan and cell 1 takes the highlight.
        // SSCsn, disabled by Grid, comes on after the record button flag was set.
        LeaveCell(&g.screen, g.txtbk, cell_colors::Cyan, 1, 0, true);
        QCOMPARE(cellBackground(g.txtbk[0]), cell_colors::Cyan);
        QCOMPARE(cellBackground(g.txtbk[1]), cell_colors::Focused);
        QVERIFY(g.SSCsn->isEnabled());
        QCOMPARE(g.grid->currentIndex(), 0); // the focus change sets it, not the click
    }

    // White tells where the keys go: a cell that takes no typing never turns white, clicked or
    // given the focus; a click on a disabled cell leaves the highlight and the focus where they
    // were, and enables nothing.
    void onlyAnEditableCellTurnsWhite_data() {
        QTest::addColumn<QString>("state");
        QTest::newRow("disabled") << "disabled";
        QTest::newRow("read-only") << "read-only";
        QTest::newRow("editable") << "editable";
    }
    void onlyAnEditableCellTurnsWhite() {
        QFETCH(QString, state);
        Grid g({QStringLiteral("A"), QStringLiteral("50309")});
        g.grid->setRecordButtonFlag(true);
        QLineEdit* zip = g.txtbk[1];
        // Each row changes just one property: "disabled" leaves the cell writable, "read-only"
        // leaves it enabled, and "editable" leaves it as Grid made it.
        zip->setEnabled(state != u"disabled");
        zip->setReadOnly(state == u"read-only");
        g.txtbk[0]->setFocus();
        QTest::mouseClick(zip, Qt::LeftButton);
        const bool editable = state == u"editable";
        QCOMPARE(cellBackground(zip), editable ? cell_colors::Focused : cell_colors::Cyan);
        // A disabled widget cannot take the focus, so cell 0 keeps both focus and highlight. A
        // read-only cell does take the focus, and cell 0 goes back to Cyan although no cell is
        // highlighted then.
        QCOMPARE(QApplication::focusWidget(), state == u"disabled" ? g.txtbk[0] : zip);
        QCOMPARE(cellBackground(g.txtbk[0]), state == u"disabled" ? cell_colors::Focused : cell_colors::Cyan);
        QCOMPARE(g.SSCsn->isEnabled(), state != u"disabled");
        // The direct call must make the same choice as the click, so the expected colour is the
        // same as above.
        HighlightActiveField(zip);
        QCOMPARE(cellBackground(zip), editable ? cell_colors::Focused : cell_colors::Cyan);
    }

    // A click into the cell that has the focus selects its text, as a click into any other
    // cell does, so typing replaces it ("R-7" and "R-99" typed gave "R-7R-99"); a click into a
    // cell already wholly selected puts the caret where it points, and a drag keeps its part.
    void clickIntoTheFocusedCell_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("drag");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::newRow("caret at the end") << "caret" << false << "R-99" << "R-99";
        // Only "R" is selected beforehand. The click widens that to the whole text, so "R-99"
        // replaces all of "R-7" and not just its first letter.
        QTest::newRow("part selected") << "part" << false << "R-99" << "R-99";
        // The click ends the full selection and puts the caret after the 7, so 9 is added: "R-79".
        QTest::newRow("whole selected: the caret goes in") << "whole" << false << "9" << "R-79";
        // The drag covers just "R", so 9 replaces that one letter and "-7" stays.
        QTest::newRow("a drag keeps its selection") << "caret" << true << "9" << "9-7";
    }
    void clickIntoTheFocusedCell() {
        QFETCH(QString, before);
        QFETCH(bool, drag);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        Grid g({QStringLiteral("R-7"), QStringLiteral("B")});
        QLineEdit* cell = g.txtbk[0];
        cell->setFocus();
        const int y = cell->height() / 2;
        // Letter widths depend on the font, so the point is searched for: x grows until the cursor
        // position nearest to it is 1. The cell's width bounds the loop.
        int afterR = 0; // the first point past the middle of "R"
        while (afterR < cell->width() && cell->cursorPositionAt(QPoint(afterR, y)) < 1)
            ++afterR;
        if (before == u"caret")
            cell->setCursorPosition(3);
        else if (before == u"part")
            cell->setSelection(0, 1);
        else
            cell->selectAll();
        QVERIFY(cell->hasFocus());
        if (drag) {
            QTest::mousePress(cell, Qt::LeftButton, {}, QPoint(1, y));
            // The event states that the left button is held, because QLineEdit extends a selection
            // on a move only while that button is down.
            QMouseEvent move(QEvent::MouseMove, QPointF(afterR, y), cell->mapToGlobal(QPointF(afterR, y)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(cell, &move);
            QTest::mouseRelease(cell, Qt::LeftButton, {}, QPoint(afterR, y));
            // Checked after the release, which must not widen the dragged part to the whole text.
            QCOMPARE(cell->selectedText(), QStringLiteral("R"));
        } else {
            // Four pixels from the right edge lies beyond the short text, so a caret placed there
            // stands at its end.
            QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() - 4, y));
        }
        QTest::keyClicks(cell, typed);
        QCOMPARE(cell->text(), text);
    }

    void highlightAndRestore() {
        test::Sandbox sb;
        QWidget w;
        auto* box = new QLineEdit(QStringLiteral("text"), &w);
        // There is no CellGrid here. The box starts LightRed, so RestoreFieldColor() passes only
        // if it brings back the colour from before the highlight and not a fixed one.
        setCellBackground(box, cell_colors::LightRed);
        w.show();
        box->setFocus();
        QApplication::setActiveWindow(&w);
        HighlightActiveField(box);
        QCOMPARE(cellBackground(box), cell_colors::Focused);
        QCOMPARE(box->selectedText(), QStringLiteral("text"));
        RestoreFieldColor(box);
        QCOMPARE(cellBackground(box), cell_colors::LightRed);
    }

    void comboDropWidth() {
        QWidget w;
        auto* cmbs = new QComboBox(&w);
        cmbs->addItems({QStringLiteral("Al"), QStringLiteral("Abernathy-Wolcott, Christabel Maximiliana")});
        // The closed box is much narrower than the second name, so the list cannot get its width
        // from the box.
        cmbs->setFixedWidth(60);
        auto* empty = new QComboBox(&w);
        w.show();
        FitComboDropWidth(&w, cmbs);
        FitComboDropWidth(&w, empty);
        const int widest = QFontMetrics(cmbs->font()).horizontalAdvance(cmbs->itemText(1));
        // The press opens the list, and the expected minimum is the longest entry's width in the
        // combo's own font plus 25.
        QTest::mousePress(cmbs, Qt::LeftButton);
        QCOMPARE(cmbs->view()->minimumWidth(), widest + 25);
        cmbs->hidePopup();
        empty->setFocus();
        // Alt+Down opens a list without the mouse, so the width must be set on this path too. With
        // no entry to measure it is 35.
        QTest::keyPress(empty, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(empty->view()->minimumWidth(), 35);
        empty->hidePopup();
    }

    // A school's names are measured when the list is first pressed, before it drops down.
    void longListDropWidthAtFirstPress() {
        QWidget w;
        auto* cmbs = new QComboBox(&w);
        QStringList names;
        for (int n = 1; n <= 999; ++n)
            names << QStringLiteral("Student %1, Sample").arg(n);
        // Index 500 falls between "Student 500" and "Student 501", far from both ends, so
        // measuring just the first entries would miss the widest name.
        names.insert(500, QStringLiteral("Abernathy-Wolcott, Christabel Maximiliana"));
        cmbs->addItems(names);
        cmbs->setFixedWidth(60);
        w.show();
        FitComboDropWidth(&w, cmbs);
        const int widest = QFontMetrics(cmbs->font()).horizontalAdvance(names[500]);
        QTest::mousePress(cmbs, Qt::LeftButton);
        QCOMPARE(cmbs->view()->minimumWidth(), widest + 25);
        cmbs->hidePopup();
        // With the longest name gone, a second measurement would give a smaller width; the
        // unchanged value shows that the first one is kept.
        cmbs->setItemText(500, QStringLiteral("Al"));
        QTest::mousePress(cmbs, Qt::LeftButton); // measured once
        QCOMPARE(cmbs->view()->minimumWidth(), widest + 25);
        cmbs->hidePopup();
    }

    // Both student lists: the empty entry carrying 0, then the names in alphabetical order
    // without regard to case (equal names in record order), each carrying its number; nothing
    // chosen. The pick list's second filling replaces the first.
    void studentListsInOrderWithTheirNumbers() {
        // A name's number is its place here counted from 1: Brown 1, abbot 2, the empty name 3,
        // Abbot 4, Cole 5.
        const QStringList names{QStringLiteral("Brown, Tim"), QStringLiteral("abbot, Ann"), QStringLiteral(""),
                                QStringLiteral("Abbot, Ann"), QStringLiteral("Cole, Bo")};
        const QStringList order{QString(), QString(), QStringLiteral("abbot, Ann"), QStringLiteral("Abbot, Ann"),
                                QStringLiteral("Brown, Tim"), QStringLiteral("Cole, Bo")};
        // The leading 0 belongs to the added empty entry. The empty name, number 3, sorts next; 2
        // comes before 4 because the two names are equal apart from case and keep their record
        // order.
        const QList<int> numbers{0, 3, 2, 4, 1, 5};
        QComboBox plain;
        // An entry from an earlier use, which fillStudentList() has to clear.
        plain.addItem(QStringLiteral("left over"), 9);
        fillStudentList(&plain, names);
        StudentPickList pick;
        // The pick list's empty entry is added by hand, and it must outlast both calls of
        // setSortedEntries().
        pick.addItem(QString(), 0);
        pick.setSortedEntries({{QStringLiteral("Old"), 7}, {QStringLiteral("Older"), 8}});
        // Chooses "Older", which the second filling removes; the choice then has to fall back to
        // the empty entry at index 0.
        pick.setCurrentIndex(2);
        QVector<std::pair<QString, int>> entries;
        for (int n = 1; n <= names.size(); ++n)
            entries.append({names[n - 1], n});
        pick.setSortedEntries(entries);
        for (QComboBox* list : {static_cast<QComboBox*>(&plain), static_cast<QComboBox*>(&pick)}) {
            QStringList texts;
            QList<int> data;
            for (int i = 0; i < list->count(); ++i) {
                texts << list->itemText(i);
                data << list->itemData(i).toInt();
            }
            QCOMPARE(texts, order);
            QCOMPARE(data, numbers);
        }
        QCOMPARE(plain.currentIndex(), -1);
        QCOMPARE(pick.currentIndex(), 0);
        // Number 4 is "Abbot, Ann", which stands at index 3 of the sorted list.
        QCOMPARE(studentListPosition(&plain, 5, 4), 3);
    }
};

QTEST_MAIN(TestGridCells)
#include "tst_grid_cells.moc"
