// The paged code-list editor without its widgets: the comma-field reading, the paging, the
// used-item tests, insert and delete, the key moves and the lines each list saves.
#include "codelists/data/code_list_engine.h"
#include "codelists/data/code_list_file.h"
#include "test_support.h"

using namespace qm;

namespace {
// Maps the list names used in the data tables to configurations, so a row can carry a plain string
// and the test builds the config from it. A name that matches none of the tests falls through to
// the ALEC list, which is how "alumni codes" is reached.
CodeListConfig configNamed(const QString& name) {
    if (name == u"courses")
        return courseListConfig();
    if (name == u"homerooms")
        return homeroomListConfig();
    if (name == u"comments")
        return commentListConfig();
    if (name == u"progress")
        return progressCommentConfig();
    if (name == u"parishes")
        return simpleListConfig(QStringLiteral("EEEP"));
    if (name == u"districts")
        return simpleListConfig(QStringLiteral("EEED"));
    if (name == u"book districts")
        return simpleListConfig(QStringLiteral("BKED"));
    if (name == u"teachers")
        return simpleListConfig(QStringLiteral("DTET"));
    return simpleListConfig(QStringLiteral("ALEC"));
}
// The first part of a progress comment takes 38 characters on its line, so a comment with only a
// second part is saved behind exactly this many blanks.
const QString k38 = QString(38, u' ');
} // namespace

// Qt Test runs each private slot, and a slot ending in _data fills the table for the slot of the
// same name. Engines are built inside the tests, so no slot depends on another having run. The
// expected numbers share one scheme: items count from 1, s is the number of items before the page,
// row r shows item s + r + 1, and a cell is row * cellsPerRow + column. With five cells a row and
// s = 490, cell 45 is row 9, item 500.
class TestCodeListEngine : public QObject {
    Q_OBJECT
private slots:
    void commaFieldRule_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << QStringList{"a,b,c"} << QStringList{"a", "b", "c"};
        QTest::newRow("leading blanks skipped") << QStringList{"  a,   b"} << QStringList{"a", "b"};
        QTest::newRow("line end ends a field") << QStringList{"a,b", "c"} << QStringList{"a", "b", "c"};
        QTest::newRow("empty line is one field") << QStringList{"a", "", "b"} << QStringList{"a", "", "b"};
        // A comma separates fields and the line end closes the last one, so n commas give n + 1
        // fields. This is why a blank course of five fields is the line ",,,,".
        QTest::newRow("four commas are five fields") << QStringList{",,,,"} << QStringList{"", "", "", "", ""};
        QTest::newRow("trailing comma") << QStringList{"a,"} << QStringList{"a", ""};
        QTest::newRow("quoted keeps commas") << QStringList{"\"Smith, J\",x"} << QStringList{"Smith, J", "x"};
        // Quotes are what protect leading blanks; the same blanks unquoted are skipped, as in the
        // second row.
        QTest::newRow("quoted keeps blanks") << QStringList{"\"  lead\",y"} << QStringList{"  lead", "y"};
    }
    void commaFieldRule() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, fields);
        QCOMPARE(readCommaFields(lines), fields);
    }

    void commaItemsIgnoreLineEnds() {
        // Two fields an item, whatever the lines: EXTRA becomes item 2's homeroom.
        const QVector<QStringList> items = readCommaItems({"12,JONES,EXTRA", "SMITH"}, 2);
        // The line end closes EXTRA as the third field, so the stream is 12, JONES, EXTRA, SMITH
        // and is cut into pairs.
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0], (QStringList{"12", "JONES"}));
        QCOMPARE(items[1], (QStringList{"EXTRA", "SMITH"}));
        // A file that ends inside an item drops that item.
        QCOMPARE(readCommaItems({"a,b,c,d,e", "f,g,h"}, 5).size(), 1);
        // A line of four fields pulls its fifth from the next line.
        const QVector<QStringList> shifted = readCommaItems({"a,b,c,d", "e,f,g,h,i", "j"}, 5);
        // The three lines hold 4 + 5 + 1 = 10 fields, exactly two items of five, so nothing is
        // left over to drop.
        QCOMPARE(shifted.size(), 2);
        QCOMPARE(shifted[0].last(), QStringLiteral("e"));
        QCOMPARE(shifted[1], (QStringList{"f", "g", "h", "i", "j"}));
    }

    // One table over every list: paging to the end, Last, and the lines written back.
    void pagingAndSave_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<int>("nextPresses");
        QTest::addColumn<int>("finalS");
        QTest::addColumn<int>("rowsOnLastPage");
        QTest::addColumn<int>("lastS");
        QTest::addColumn<int>("lastCell");
        QTest::addColumn<QStringList>("saved");
        // The third course has only its fifth field filled and must still count as used: Last goes
        // to item 3, row 2, which is cell 2 * 5 = 10, and the line is saved.
        const QStringList courses{"English 9,Ashdown,1,Gr 9 Per 1,Voices", "Algebra I,Bellamy,1,,", ",,,,Atlas"};
        QTest::newRow("courses") << "courses" << courses << 49 << 490 << 10 << 0 << 10 << courses;
        // The codes are already three characters wide, so they come back unchanged. The third item
        // has a blank code, yet its second field alone keeps it in use.
        QTest::newRow("homerooms") << "homerooms" << QStringList{"9A ,Ashdown", "10B,Bellamy", "   ,Upshaw"} << 6 << 240 << 10
                                   << 0 << 4 << QStringList{"9A ,Ashdown", "10B,Bellamy", "   ,Upshaw"};
        QTest::newRow("comments") << "comments" << QStringList{"A) Excellent effort", "B) Good effort"} << 5 << 50 << 2 << 0 << 2
                                  << QStringList{"A) Excellent effort", "B) Good effort"};
        const QStringList progress{QStringLiteral("Works hard.").leftJustified(38) + "See me.",
                                   QStringLiteral("Late work.").leftJustified(38)};
        QTest::newRow("progress") << "progress" << progress << 9 << 90 << 9 << 0 << 2 << progress;
        QStringList parishes;
        for (int i = 1; i <= 25; ++i)
            parishes << QStringLiteral("Parish %1").arg(i);
        // A simple list shows 20 rows but steps by 10, so neighbouring pages overlap by half. Item
        // 25 is found with s = 20 on row 4 (20 + 4 + 1), not on the page at s = 10, which also
        // shows it.
        QTest::newRow("parishes") << "parishes" << parishes << 8 << 80 << 20 << 20 << 4 << parishes;
        QTest::newRow("districts") << "districts" << QStringList{"North", "South"} << 3 << 30 << 20 << 0 << 1
                                   << QStringList{"North", "South"};
        QTest::newRow("book districts") << "book districts" << QStringList{"East"} << 3 << 30 << 20 << 0 << 0 << QStringList{"East"};
        QTest::newRow("teachers") << "teachers" << QStringList{"Office", "Mr. Ashdown"} << 13 << 130 << 20 << 0 << 1
                                  << QStringList{"Office", "Mr. Ashdown"};
        // There are 26 items, so the page at s = 10 has room for only 16 of its 20 rows and the
        // other four are hidden.
        QTest::newRow("alumni codes") << "alumni codes" << QStringList{"Alumnus", "Board member"} << 1 << 10 << 16 << 0 << 1
                                      << QStringList{"Alumnus", "Board member"};
    }
    void pagingAndSave() {
        QFETCH(QString, list);
        QFETCH(QStringList, file);
        QFETCH(int, nextPresses);
        QFETCH(int, finalS);
        QFETCH(int, rowsOnLastPage);
        QFETCH(int, lastS);
        QFETCH(int, lastCell);
        QFETCH(QStringList, saved);
        CodeListEngine e(configNamed(list));
        e.loadLines(file);
        QVERIFY(!e.backEnabled());
        int presses = 0;
        // Next must become disabled by itself at the end of the list, or this loop would not
        // finish. Back is checked after every press, since any page but the first must allow it.
        while (e.nextEnabled()) {
            e.next();
            ++presses;
            QVERIFY(e.backEnabled());
        }
        QCOMPARE(presses, nextPresses);
        QCOMPARE(e.s, finalS);
        int shown = 0;
        // Counts the rows the engine reports as shown on the last page, because a list's size need
        // not fill it: comments end with items 51 and 52 only.
        for (int r = 0; r < e.config().itemsPerPage; ++r)
            shown += e.rowShown(r) ? 1 : 0;
        QCOMPARE(shown, rowsOnLastPage);
        e.back();
        QCOMPARE(e.s, finalS - e.config().pageStep);
        // last() both moves the page and returns the cell, so it has to run before s is compared
        // on the next line.
        QCOMPARE(e.last(), lastCell);
        QCOMPARE(e.s, lastS);
        // Paging and Last only move the view, so the lines saved here must still be those expected
        // from the file alone.
        QCOMPARE(e.saveLines(), saved);
    }

    void fileNamesAndYears() {
        QCOMPARE(courseListConfig().baseName, QStringLiteral("COURSE.L"));
        QCOMPARE(simpleListConfig(QStringLiteral("BKED")).year, CodeListConfig::Year::Books);
        QCOMPARE(simpleListConfig(QStringLiteral("EEED")).year, CodeListConfig::Year::ReportCard);
        QCOMPARE(simpleListConfig(QStringLiteral("EEED")).baseName, QStringLiteral("district.l"));
        QCOMPARE(simpleListConfig(QStringLiteral("ALEC")).folder, CodeListConfig::Folder::Alumni);
        QCOMPARE(progressCommentConfig().year, CodeListConfig::Year::Current);
        // The full name is the folder, the base name and the two-digit year joined with nothing
        // between them, so the folder must bring its own backslash.
        QCOMPARE(CodeListFile::fileName(QStringLiteral("data\\"), QStringLiteral("COURSE.L"), QStringLiteral("98")),
                 QStringLiteral("data\\COURSE.L98"));
    }

    void fieldsAreFittedToTheirWidths() {
        CodeListEngine e(courseListConfig());
        e.loadLines({"Intermediate Algebra,Mr. Bartholomew,1.25,P1,B"});
        QCOMPARE(e.item(1).value(0), QStringLiteral("Intermediat"  "e")); // 12 characters
        QCOMPARE(e.item(1).value(2), QStringLiteral("1.25"));
        // The cut is permanent: the text is shortened on loading, so saving writes the short form.
        // The second field keeps 14 characters, which turns "Bartholomew" into "Bartholome".
        QCOMPARE(e.saveLines(), QStringList{"Intermediate,Mr. Bartholome,1.25,P1,B"});
        // A line longer than a simple list's box width stays whole.
        CodeListEngine p(simpleListConfig(QStringLiteral("EEEP")));
        const QString longLine = QString(45, u'x');
        p.loadLines({longLine});
        QCOMPARE(p.saveLines(), QStringList{longLine});
    }

    // fileLines is more than the list can hold and held is the most it keeps. blankSave is what
    // remains when every item is blank: courses, homerooms and comments still write one blank
    // line, progress comments and alumni codes write none.
    void limitsAndBlankLists_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("fileLines");
        QTest::addColumn<int>("held");
        QTest::addColumn<QStringList>("blankSave");
        QTest::newRow("courses") << "courses" << 520 << 500 << QStringList{",,,,"};
        QTest::newRow("homerooms") << "homerooms" << 260 << 250 << QStringList{"   ,"};
        QTest::newRow("comments") << "comments" << 60 << 52 << QStringList{" ) "};
        QTest::newRow("progress") << "progress" << 120 << 99 << QStringList{};
        QTest::newRow("alumni codes") << "alumni codes" << 30 << 26 << QStringList{};
    }
    void limitsAndBlankLists() {
        QFETCH(QString, list);
        QFETCH(int, fileLines);
        QFETCH(int, held);
        QFETCH(QStringList, blankSave);
        const CodeListConfig c = configNamed(list);
        QStringList lines;
        for (int i = 1; i <= fileLines; ++i) {
            QStringList fields;
            // Every field gets a short non-blank text, x0 to x9, so that each item counts as used
            // and fits its width; otherwise the number of saved lines would not equal the number
            // held.
            for (int f = 0; f < c.cellsPerRow; ++f)
                fields << QStringLiteral("x%1").arg(i % 10);
            lines << (c.form == CodeListConfig::LineForm::CommentLine ? QStringLiteral("A) x") : fields.join(u','));
        }
        CodeListEngine e(c);
        QCOMPARE(e.loadLines(lines), held);
        QCOMPARE(e.saveLines().size(), held);
        // Items count from 1, so the loop includes held itself. One item left filled at the end
        // would keep all the lines before it in the save.
        for (int k = 1; k <= held; ++k)
            e.setItem(k, e.blankItem());
        QCOMPARE(e.saveLines(), blankSave);
    }

    void gapsAreSavedAsBlankLines() {
        CodeListEngine e(courseListConfig());
        // Items 4 to 6 are blank but G in item 7 is used, so the save runs to 7 and writes the
        // gaps. Dropping them would move G up to item 4 on the next load.
        e.loadLines({"A,,,,", "B,,,,", "C,,,,", ",,,,", ",,,,", ",,,,", "G,,,,"});
        QCOMPARE(e.saveLines().size(), 7);
        QCOMPARE(e.saveLines().value(4), QStringLiteral(",,,,"));
        CodeListEngine h(homeroomListConfig());
        h.loadLines({"1,A", "2,B", "3,C", ",", ",", ",", ",", ",", ",", "10,J"});
        // Index 3 is item 4. Its empty code is written as three blanks, so the line read as "," is
        // saved as "   ,".
        QCOMPARE(h.saveLines().value(3), QStringLiteral("   ,"));
        QCOMPARE(h.saveLines().size(), 10);
    }

    // loadMissing() stands for a list with no file yet. The course list then really holds
    // "Attendance" as item 1 and saves it, while the teacher list has nothing to save.
    void newListDefaults() {
        CodeListEngine c(courseListConfig());
        c.loadMissing();
        QCOMPARE(c.saveLines(), QStringList{"Attendance,,,,"});
        CodeListEngine t(simpleListConfig(QStringLiteral("DTET")));
        t.loadMissing();
        QCOMPARE(t.saveLines(), QStringList{}); // "Office" is only offered on the screen
    }

    void usedItemTests() {
        // Comments: with a blank code and 50 blank characters, the 51st decides alone.
        CodeListEngine c(commentListConfig());
        // The 51st character of this comment is the blank before "tail", so the item counts as
        // unused although text follows. In item 4 that position holds "!", which is enough.
        c.setItem(3, {QStringLiteral(" "), QString(50, u' ') + QStringLiteral(" tail")});
        c.setItem(4, {QStringLiteral(" "), QString(50, u' ') + QStringLiteral("!")});
        QVERIFY(!c.isUsedForSave(3));
        QVERIFY(c.isUsedForSave(4));
        QCOMPARE(c.findLastUsedItem(), 4);
        // Simple lists: Last and Insert look for text after " !", Save after 29 blanks and "!".
        CodeListEngine p(simpleListConfig(QStringLiteral("EEEP")));
        // The two tests disagree on this text. Its second character is a blank, which sorts below
        // the "!" of " !", so Last passes over it; its third is a letter where Save compares with
        // a blank, so Save keeps it.
        p.setItem(5, {QStringLiteral("  two blanks first")});
        QVERIFY(!p.isUsedForLast(5));
        QVERIFY(p.isUsedForSave(5));
        // With no item that passes the test for Last, the answer is 1 and not 0, so there is
        // always an item to go to.
        QCOMPARE(p.findLastUsedItem(), 1);
        QCOMPARE(p.lastItemToSave(), 5);
        // Saving strips the leading blanks, so this item would pass the test for Last once the
        // file is loaded again.
        QCOMPARE(p.saveLines().last(), QStringLiteral("two blanks first"));
        // Progress comments: an empty first part with a second part is in use.
        CodeListEngine s(progressCommentConfig());
        s.collectRow(7, {QString(), QStringLiteral("second only")});
        QCOMPARE(s.findLastUsedItem(), 7);
        QCOMPARE(s.saveLines().last(), k38 + QStringLiteral("second only"));
    }

    // A progress comment is one string that the screen shows as two boxes. It keeps the form it
    // was read in until collectRow() joins the boxes again, which pads the first part to 38
    // characters even if nothing was typed: 10 characters become 38.
    void progressLinesKeepTheirForm() {
        CodeListEngine e(progressCommentConfig());
        e.loadLines({QStringLiteral("short line")});
        QCOMPARE(e.cellTexts(1), (QStringList{"short line", ""}));
        QCOMPARE(e.saveLines(), QStringList{"short line"}); // not collected: as read
        e.collectRow(1, e.cellTexts(1));
        QCOMPARE(e.saveLines(), QStringList{QStringLiteral("short line").leftJustified(38)});
        e.collectRow(2, {QStringLiteral("Eleven char"), QStringLiteral("nineteen characters")});
        // 38 for the padded first part plus 19 for the second, which is not padded.
        QCOMPARE(e.item(2).value(0).size(), 57);
    }

    void insertAndDelete() {
        CodeListEngine e(courseListConfig());
        e.loadLines({"Attendance,,,,", "English,,,,", "Math,,,,"});
        e.insertAt(1);
        QCOMPARE(e.saveLines(), (QStringList{",,,,", "Attendance,,,,", "English,,,,", "Math,,,,"}));
        // The first delete removes the blank item just inserted and the second removes Attendance,
        // since the items below move up each time.
        e.deleteAt(1);
        e.deleteAt(1);
        QCOMPARE(e.saveLines(), (QStringList{"English,,,,", "Math,,,,"}));
        // An insert moves later items down by one, so with item 500 in use there is no room left
        // and canInsert() refuses for the whole list.
        e.setItem(500, {QStringLiteral("Last")});
        QVERIFY(!e.canInsert());
        e.curitem = 45; // row 9 of the last page
        e.s = 490;
        QVERIFY(!e.insertAllowedHere()); // the row of the last item
        // Row 8 is item 499. The answer is yes although canInsert() is still false: this test
        // looks only at the position, so the two checks are separate.
        e.curitem = 40;
        QVERIFY(e.insertAllowedHere());
        CodeListEngine p(simpleListConfig(QStringLiteral("ALEC")));
        p.s = 10;
        // Cell 15 with s = 10 is item 26, the last one. Unlike the course list, this list allows
        // an insert there.
        p.curitem = 15; // "Z"
        QVERIFY(p.insertAllowedHere());
    }

    // The cursor cell normally stays put when the page turns, but the last page may have fewer
    // rows. Row 9 at s = 90 would be comment 100, past the end at 99, so the cursor goes back to
    // row 8, cell 8 * 2 = 16.
    void nextMovesAPastTheEndCellBack() {
        CodeListEngine e(progressCommentConfig());
        e.s = 80;
        e.curitem = 19; // row 9: comment 90
        e.next();
        QCOMPARE(e.s, 90);
        QCOMPARE(e.curitem, 16); // first box of the row of comment 99
        CodeListEngine a(simpleListConfig(QStringLiteral("ALEC")));
        a.curitem = 18;
        a.next();
        QCOMPARE(a.curitem, 15); // the box of "Z"
    }

    // landsOn is the cell reached after any page turn, in the numbering of the new page; -1 means
    // the key does nothing.
    void keyMoves_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("s");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("cell");
        QTest::addColumn<int>("page"); // 0 none, 1 next, 2 back
        QTest::addColumn<int>("landsOn"); // -1 stays
        QTest::newRow("course enter in last cell") << "courses" << 0 << "enter" << 49 << 1 << 0;
        QTest::newRow("course down in bottom row") << "courses" << 0 << "down" << 47 << 1 << 2;
        // Up keeps the column: column 3 of the top row goes to column 3 of the previous page's
        // bottom row, 9 * 5 + 3 = 48.
        QTest::newRow("course up in top row") << "courses" << 10 << "up" << 3 << 2 << 48;
        QTest::newRow("course up on first page") << "courses" << 0 << "up" << 3 << 0 << -1;
        QTest::newRow("course enter on last page") << "courses" << 490 << "enter" << 49 << 0 << -1;
        // Box 19 is item 20. After Next s is 10, so item 21 stands in box 10 and not in box 0,
        // because the pages overlap.
        QTest::newRow("parishes enter in box 19") << "parishes" << 0 << "enter" << 19 << 1 << 10;
        QTest::newRow("parishes up in box 0") << "parishes" << 10 << "up" << 0 << 2 << 9;
        // Box 15 is item 26 and box 16 is hidden, so the cursor goes to box 0 of the same page.
        // The progress list differs: Enter in its last shown box stays where it is.
        QTest::newRow("alumni enter onto a hidden box") << "alumni codes" << 10 << "enter" << 15 << 0 << 0;
        QTest::newRow("progress enter in box 19") << "progress" << 0 << "enter" << 19 << 1 << 0;
        QTest::newRow("progress down in box 19") << "progress" << 0 << "down" << 19 << 1 << 1;
        QTest::newRow("progress up in box 1") << "progress" << 10 << "up" << 1 << 2 << 19;
        QTest::newRow("progress down into hidden row") << "progress" << 90 << "down" << 16 << 0 << -1;
        QTest::newRow("progress enter in box 17 last page") << "progress" << 90 << "enter" << 17 << 0 << -1;
        QTest::newRow("homeroom enter after item 250") << "homerooms" << 240 << "enter" << 19 << 0 << -1;
        // Homeroom pages step by 40, so the page before s = 240 starts at 200 and its bottom row
        // 39 holds item 240; column 1 there is cell 79.
        QTest::newRow("homeroom up on page 7") << "homerooms" << 240 << "up" << 1 << 2 << 79;
        QTest::newRow("comments down after comment 52") << "comments" << 50 << "down" << 2 << 0 << -1;
    }
    void keyMoves() {
        QFETCH(QString, list);
        QFETCH(int, s);
        QFETCH(QString, key);
        QFETCH(int, cell);
        QFETCH(int, page);
        QFETCH(int, landsOn);
        CodeListEngine e(configNamed(list));
        e.s = s;
        const KeyMove m = key == u"enter" ? e.enterMove(cell) : key == u"down" ? e.downMove(cell) : e.upMove(cell);
        QCOMPARE(int(m.page), page == 0 ? int(KeyMove::Page::None) : page == 1 ? int(KeyMove::Page::Next) : int(KeyMove::Page::Back));
        // The move only names the page turn, so the caller makes it. It must come before
        // landing(), which judges hidden boxes by the page then showing.
        if (m.page == KeyMove::Page::Next)
            e.next();
        else if (m.page == KeyMove::Page::Back)
            e.back();
        QCOMPARE(m.act ? e.landing(m.target) : -1, landsOn);
    }

    void pageLabels() {
        CodeListEngine h(homeroomListConfig());
        QCOMPARE(h.pageLabel(), QStringLiteral("Page  1"));
        h.s = 240;
        // 240 / 40 + 1 = 7: the number comes from the page step.
        QCOMPARE(h.pageLabel(), QStringLiteral("Page  7"));
        CodeListEngine a(simpleListConfig(QStringLiteral("ALEC")));
        a.s = 10;
        // Alumni rows are labelled by letter from the item number: row 0 at s = 10 is item 11, K,
        // and row 15 is item 26, Z.
        QCOMPARE(a.rowLabel(0), QStringLiteral("K"));
        QCOMPARE(a.rowLabel(15), QStringLiteral("Z"));
    }

    // The first character is the code, the next two are skipped unread, and the comment starts at
    // the fourth. "C-Careless" therefore loses "-C", and lineText() writes ") " in that place. An
    // empty line gives a blank code and still saves in the full form.
    void commentLinesSkipTwoCharacters() {
        const CommentLine c = CommentLine::fromLine(QStringLiteral("C-Careless"));
        QCOMPARE(c.code, QStringLiteral("C"));
        QCOMPARE(c.comment.trimmed(), QStringLiteral("areless"));
        QCOMPARE(c.lineText(), QStringLiteral("C) areless"));
        QCOMPARE(CommentLine::fromLine(QString()).lineText(), QStringLiteral(" ) "));
    }
};

// Supplies main(), which runs the slots. The .moc include after it is needed because a Q_OBJECT
// class is defined in this .cpp and not in a header.
QTEST_MAIN(TestCodeListEngine)
#include "tst_code_list_engine.moc"
