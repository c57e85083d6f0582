// The three files of a school-defined database and the work on them that no screen is needed
// for: the structure in both writers' line forms and its damaged lines, the definition screen's
// automatic layout, reordering and the conversion of the data to a new structure, a student's
// record saved, filled and lengthened under the locks, the transfer's item tables and
// questions, and the design grid's moves.
#include "base/safe_write.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include "userdb/data/design_grid.h"
#include "userdb/data/structure_edit.h"
#include "userdb/data/transfer_items.h"
#include "userdb/data/user_database.h"
#include "userdb/data/user_database_store.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {
// Four items whose sizes 10 + 2 + 8 + 25 make the record length of 45. The comma in the second
// description is deliberate: a comma separates the fields of a structure line, so both line forms
// have to store it as another character.
UserDatabaseStructure fourItems() {
    UserDatabaseStructure s;
    s.recordLength = 45;
    s.itemCount = 4;
    s.items = {{QStringLiteral("Bus route"), 10, 3, 12}, {QStringLiteral("Locker, row"), 2, 4, 12},
               {QStringLiteral("Allergy check"), 8, 9, 40}, {QStringLiteral("Pickup person"), 25, 5, 12}};
    return s;
}

// Builds a structure from sizes alone, for tests that care about bytes rather than places: each
// item lands on row 3, column 1. Sizes 4, 3 and 5 give a record of 12 bytes with the items at
// offsets 0, 4 and 7.
UserDatabaseStructure sized(const QList<int>& sizes) {
    UserDatabaseStructure s;
    for (int k = 0; k < sizes.size(); ++k)
        s.items << UserDatabaseItem{QStringLiteral("Item %1").arg(k + 1), sizes[k], 3, 1};
    // The length is summed from the items, so it has to follow the loop that adds them.
    s.recordLength = s.sizeSum();
    s.itemCount = int(s.items.size());
    return s;
}

// Rows typed into the definition screen: "description|size|row|column" each.
QVector<DefinitionRow> typedRows(const QStringList& rows) {
    // Fields left off the end of a typed row come out empty, so "A|8||72" is size 8, no row,
    // column 72. The last value of each row is its place in the list, counted from 1, because the
    // size is taken before the row is added.
    QVector<DefinitionRow> out;
    for (const QString& r : rows) {
        const QStringList f = r.split(u'|');
        out << DefinitionRow{f.value(0), f.value(1), f.value(2), f.value(3), int(out.size()) + 1};
    }
    // The list is filled up with untouched rows to 500, so the save also has to find where the
    // typed rows end.
    while (out.size() < 500)
        out << DefinitionRow{};
    return out;
}

// Lists the places as "row,column" pairs with a space between, so a whole layout is compared as
// one string, such as "3,1 3,32 5,1".
QString placed(const UserDatabaseStructure& s) {
    QStringList out;
    for (const UserDatabaseItem& i : s.items)
        out << QStringLiteral("%1,%2").arg(i.row).arg(i.column);
    return out.join(u' ');
}

// Puts both files of one database in place for year code 26. The structure is written by its bare
// file name and the data through the sandbox's path; the two meet in one folder because a Sandbox
// makes its folder the current one, so it must exist before this is called.
void writeDatabase(const Sandbox& sb, QChar letter, const UserDatabaseStructure& s, const QByteArray& data) {
    s.writeDefinitionForm(UserDatabaseStructure::fileName(QString(), letter, QStringLiteral("26")));
    sb.writeBytes(UserDatabaseData::shownName(letter, QStringLiteral("26")), data);
}
} // namespace

// Checks the database files byte by byte and the rules behind the screens without opening a
// screen. Tests that touch files start with their own Sandbox, write a small database, run one
// operation and compare the bytes left on disk. The slots ending in _data supply the rows for the
// test of the same name, so their column names and types must match what that test fetches. A
// second RecordFile or a separate process plays the other machine on the network.
class TestUserDatabaseFiles : public QObject {
    Q_OBJECT
private slots:
    // --- The structure file -----------------------------------------------------------------

    void structureLineForms_data() {
        QTest::addColumn<bool>("designer");
        QTest::addColumn<QByteArray>("bytes");
        // This form has fixed widths: the description is filled to 67 characters, then come three
        // for the size and two each for row and column, each behind a comma. The comma typed in
        // "Locker, row" is stored as a backslash.
        QTest::newRow("definition screen") << false
            << QByteArray(" 45            4 \r\n"
                          "Bus route                                                          ,10 ,3 ,12\r\n"
                          "Locker\\ row                                                        ,2  ,4 ,12\r\n"
                          "Allergy check                                                      ,8  ,9 ,40\r\n"
                          "Pickup person                                                      ,25 ,5 ,12\r\n");
        // The same four items without padding: each number stands between single spaces, and the
        // description runs straight up to its comma.
        QTest::newRow("report designer") << true
            << QByteArray(" 45 , 4 \r\n"
                          "Bus route, 10 , 3 , 12 \r\n"
                          "Locker\\ row, 2 , 4 , 12 \r\n"
                          "Allergy check, 8 , 9 , 40 \r\n"
                          "Pickup person, 25 , 5 , 12 \r\n");
    }
    // Writes one structure in the form the row asks for, compares the bytes, then reads it back.
    // The reader is not told which form it gets, so both have to come back as the same items.
    void structureLineForms() {
        QFETCH(bool, designer);
        QFETCH(QByteArray, bytes);
        Sandbox sb;
        const UserDatabaseStructure s = fourItems();
        if (designer)
            s.writeDesignerForm(QStringLiteral("SDF-A-FD.L26"));
        else
            s.writeDefinitionForm(QStringLiteral("SDF-A-FD.L26"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-FD.L26")), bytes);
        const UserDatabaseStructure back = UserDatabaseStructure::read(QStringLiteral("SDF-A-FD.L26"));
        QCOMPARE(back.recordLength, 45);
        QCOMPARE(back.itemCount, 4);
        QCOMPARE(back.items.size(), 4);
        QCOMPARE(back.sizeSum(), 45);
        QCOMPARE(back.items[2].row, 9);
        QCOMPARE(back.items[2].column, 40);
        QCOMPARE(back.damagedLine, 0);
        // No structure was written for letter B: reading a missing file raises an error instead of
        // giving back an empty structure.
        QVERIFY_THROWS_EXCEPTION(QepError, UserDatabaseStructure::read(QStringLiteral("SDF-B-FD.L26")));
    }

    // A damaged line stops the reading before it and is named; nothing after it is taken.
    void damagedAndShortFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("untilEnd");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("damagedLine");
        const QByteArray good = "Bus, 4 , 3 , 1 \r\n";
        QTest::newRow("sound") << (" 8 , 2 \r\n" + good + good) << false << 2 << 0;
        QTest::newRow("short line") << (" 8 , 3 \r\n" + good + "Locker, 2 , 4\r\n" + good) << false << 1 << 3;
        QTest::newRow("letters for a size") << (" 8 , 2 \r\nBus, four , 3 , 1 \r\n" + good) << false << 0 << 2;
        // A fifth field damages the line just as a missing one does, which is why a comma inside a
        // description cannot be stored as it is.
        QTest::newRow("a comma too many") << (" 8 , 2 \r\n" + good + "Bus, 4 , 3 , 1 , 9\r\n") << false << 1 << 3;
        QTest::newRow("first line") << QByteArray("record length\r\n" + good) << false << 0 << 1;
        // Too few lines is not damage: the two items there are taken, and no line is named
        // although the heading says three.
        QTest::newRow("ends before its count") << (" 8 , 3 \r\n" + good + good) << false << 2 << 0;
        // This row and the next read the same bytes. Counted stops after the one item the heading
        // announces, while UntilEnd goes past that count and takes all three.
        QTest::newRow("counted") << (" 4 , 1 \r\n" + good + good + good) << false << 1 << 0;
        QTest::newRow("until the end") << (" 4 , 1 \r\n" + good + good + good) << true << 3 << 0;
        // The heading and the lines agree on 600 items, yet reading stops at 500, as many rows as
        // typedRows gives the definition screen. Reaching that limit is not reported as damage.
        QByteArray many = " 2400 , 600 \r\n";
        for (int k = 0; k < 600; ++k)
            many += good;
        QTest::newRow("600 lines") << many << true << 500 << 0;
        QTest::newRow("empty") << QByteArray() << true << 0 << 0;
    }
    void damagedAndShortFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, untilEnd);
        QFETCH(int, items);
        QFETCH(int, damagedLine);
        Sandbox sb;
        sb.writeBytes(QStringLiteral("SDF-A-FD.L26"), bytes);
        const UserDatabaseStructure s = UserDatabaseStructure::read(
            QStringLiteral("SDF-A-FD.L26"), untilEnd ? UserDatabaseStructure::Lines::UntilEnd : UserDatabaseStructure::Lines::Counted);
        QCOMPARE(s.items.size(), items);
        QCOMPARE(s.damagedLine, damagedLine);
        QCOMPARE(s.damageMessage(QStringLiteral("SDF-A-FD.L26")).isEmpty(), damagedLine == 0);
        if (damagedLine > 1)
            QVERIFY(s.damageMessage(QStringLiteral("SDF-A-FD.L26")).contains(QStringLiteral("at line %1").arg(damagedLine)));
    }

    // A letter is a database while its structure file holds something.
    void definedLetters() {
        Sandbox sb;
        // The file is written under a lower-case name and asked for by the capital letter A, so a
        // difference in case must not hide a database.
        fourItems().writeDefinitionForm(QStringLiteral("sdf-a-fd.l26"));
        // B has a structure file with nothing in it and C has none at all; neither counts as
        // defined. The last check asks for A under another year code, which is a different
        // database.
        sb.writeBytes(QStringLiteral("SDF-B-FD.L26"), QByteArray());
        QVERIFY(UserDatabaseStructure::isDefined(QString(), u'A', QStringLiteral("26")));
        QVERIFY(!UserDatabaseStructure::isDefined(QString(), u'B', QStringLiteral("26")));
        QVERIFY(!UserDatabaseStructure::isDefined(QString(), u'C', QStringLiteral("26")));
        QVERIFY(!UserDatabaseStructure::isDefined(QString(), u'A', QStringLiteral("27")));
    }

    // --- The definition screen's save ---------------------------------------------------------

    void automaticLayout_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("places");
        QTest::addColumn<int>("recordLength");
        // With nothing typed the save still yields one item, at row 3, column 1, with a record
        // length of 0.
        QTest::newRow("nothing typed") << QStringList{} << "3,1" << 0;
        // The next item starts one column after the end of the one before: 1 + 30 + 1 = 32. The
        // third would start at 63, and 63 + 30 passes 80, so it goes to column 1 two rows down. D
        // then starts at 32 and E at 32 + 5 + 1 = 38.
        QTest::newRow("along and down") << QStringList{"A|30", "B|30", "C|30", "D|5", "E|5"} << "3,1 3,32 5,1 5,32 5,38" << 100;
        QTest::newRow("past column 80 wraps") << QStringList{"A|8||72", "B|8"} << "3,72 5,1" << 16;
        // The limit lies at column plus size equal to 80. After the size 9 item at 62 the next
        // column is 72: size 8 makes 80 and stays, while size 9 in the next row makes 81 and
        // wraps.
        QTest::newRow("column 72 size 8 stays") << QStringList{"A|9||62", "B|8"} << "3,62 3,72" << 17;
        QTest::newRow("column 72 size 9 wraps") << QStringList{"A|9||62", "B|9"} << "3,62 5,1" << 18;
        // A blank row between two typed ones remains an item of size 0. It stands at column 12 and
        // moves the next item on by just the one separating column, to 13.
        QTest::newRow("a blank item between") << QStringList{"A|10", "||", "C|5"} << "3,1 3,12 3,13" << 15;
        // A typed row or column is kept and the missing half is worked out. C has row 12 and gets
        // column 31 + 10 + 1 = 42; D has column 40 and stays on C's row 12. B carries on from A's
        // typed place.
        QTest::newRow("typed places stay") << QStringList{"A|10|7|20", "B|10", "C|10|12|", "D|10||40"}
                                           << "7,20 7,31 12,42 12,40" << 40;
        // The last row that has a description ends the list. The size and place typed after it are
        // dropped, and its 5 bytes are not in the record length.
        QTest::newRow("a last item without a description") << QStringList{"A|10", "|5|9|9"} << "3,1" << 10;
        // Just the first 52 characters decide whether a row has a description. After 52 spaces the
        // text begins at character 53 and the row is dropped; in the next row the x is character
        // 52 and the item is kept.
        QTest::newRow("a description past column 52 only")
            << QStringList{"A|10", QString(52, u' ') + "late|5"} << "3,1" << 10;
        QTest::newRow("a description at column 52")
            << QStringList{"A|10", QString(51, u' ') + "x|5"} << "3,1 3,12" << 15;
    }
    // Whatever the rows, the record length must equal the sum of the sizes and there must be one
    // origin for each item, since the conversion pairs the two lists by position.
    void automaticLayout() {
        QFETCH(QStringList, rows);
        QFETCH(QString, places);
        QFETCH(int, recordLength);
        QVector<int> origins;
        const UserDatabaseStructure s = definitionSave(typedRows(rows), &origins);
        QCOMPARE(placed(s), places);
        QCOMPARE(s.recordLength, recordLength);
        QCOMPARE(s.recordLength, s.sizeSum());
        QCOMPARE(origins.size(), s.items.size());
    }

    void definitionSaveBytes() {
        Sandbox sb;
        // The single item of an empty screen is written with a blank size field, not a 0, although
        // its row and column are filled in.
        definitionSave(typedRows({})).writeDefinitionForm(QStringLiteral("SDF-A-FD.L26"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-FD.L26")),
                 QByteArray(" 0") + QByteArray(12, ' ') + " 1 \r\n" + QByteArray(67, ' ') + ",   ,3 ,1 \r\n");
        // The blank middle row gets its own line and is counted in the heading. Its column is 1 +
        // 8 + 1 = 10, and with a size of 0 the next item follows at 11.
        definitionSave(typedRows({"Route|8", "||", "Stop|24"})).writeDefinitionForm(QStringLiteral("SDF-B-FD.L26"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-B-FD.L26")),
                 QByteArray(" 32") + QByteArray(11, ' ') + " 3 \r\n" + "Route" + QByteArray(62, ' ') + ",8  ,3 ,1 \r\n" + QByteArray(67, ' ')
                     + ",   ,3 ,10\r\n" + "Stop" + QByteArray(63, ' ') + ",24 ,3 ,11\r\n");
        // Rows filled past 99 keep their first two digits, as the two-character field holds.
        QStringList many;
        // Two items of size 70 do not fit on one row, so each goes two rows below the last: index
        // k stands on row 3 + 2k. Index 48 is row 99, and index 49 would be 101, which is cut to
        // 10.
        for (int k = 0; k < 60; ++k)
            many << QStringLiteral("Item|70");
        const UserDatabaseStructure tall = definitionSave(typedRows(many));
        QCOMPARE(tall.items[48].row, 99);
        QCOMPARE(tall.items[49].row, 10);
    }

    void reorder_data() {
        // The numbers are old item numbers counted from 1, in their new order. One may be
        // repeated, which counts its size twice (3 + 3 = 6), or left out, which drops the item.
        QTest::addColumn<QVector<int>>("numbers");
        QTest::addColumn<QStringList>("descriptions");
        QTest::addColumn<int>("recordLength");
        QTest::newRow("3, 1, 2") << QVector<int>{3, 1, 2} << QStringList{"Item 3", "Item 1", "Item 2"} << 12;
        QTest::newRow("2, 2") << QVector<int>{2, 2} << QStringList{"Item 2", "Item 2"} << 6;
        QTest::newRow("1 alone") << QVector<int>{1} << QStringList{"Item 1"} << 4;
    }
    void reorder() {
        QFETCH(QVector<int>, numbers);
        QFETCH(QStringList, descriptions);
        QFETCH(int, recordLength);
        UserDatabaseStructure old = sized({4, 3, 5});
        // The third item gets a place of its own because sized() puts every item on the same one;
        // otherwise a lost row or column could not be told from a copied one.
        old.items[2].row = 9;
        old.items[2].column = 44;
        const UserDatabaseStructure s = reorderedStructure(old, numbers);
        QStringList d;
        for (const UserDatabaseItem& i : s.items)
            d << i.description;
        QCOMPARE(d, descriptions);
        QCOMPARE(s.recordLength, recordLength);
        if (numbers.first() == 3)
            QCOMPARE(s.items[0], old.items[2]); // rows and columns copied, not recomputed
    }

    // --- Conversion of the data to a new structure -------------------------------------------

    void conversion_data() {
        // Each origin is the number, from 1, of the old item that fills the new item at that
        // position; 0 marks a new item, which is filled with spaces. In the first row the sizes 4
        // + 2 + 3 + 5 make records of 14 bytes, with two spaces after each "AAAA" or "aaaa".
        QTest::addColumn<QList<int>>("newSizes");
        QTest::addColumn<QVector<int>>("origins");
        QTest::addColumn<QByteArray>("expected");
        // Two students of items "AAAA" "BBB" "CCCCC", the second record cut short.
        QTest::newRow("insert before item 2") << QList<int>{4, 2, 3, 5} << QVector<int>{1, 0, 2, 3}
                                              << QByteArray("AAAA  BBBCCCCCaaaa  bbbcc   ");
        QTest::newRow("delete item 1") << QList<int>{3, 5} << QVector<int>{2, 3} << QByteArray("BBBCCCCCbbbcc   ");
        // Values keep to the left: "AAAA" is cut to "AA" and "BBB" is filled to five. The short
        // second record has "cc" as its last item, which becomes "cc " at size 3.
        QTest::newRow("sizes changed") << QList<int>{2, 5, 3} << QVector<int>{1, 2, 3} << QByteArray("AABBB  CCCaabbb  cc ");
        QTest::newRow("reordered and repeated") << QList<int>{5, 4, 4} << QVector<int>{3, 1, 1}
                                                << QByteArray("CCCCCAAAAAAAAcc   aaaaaaaa");
    }
    // The input is 21 bytes, one record of 12 and one of 9, so the missing three bytes must be
    // read as spaces. The last check shows that the same structure with its items in their own
    // order needs no conversion.
    void conversion() {
        QFETCH(QList<int>, newSizes);
        QFETCH(QVector<int>, origins);
        QFETCH(QByteArray, expected);
        const UserDatabaseStructure old = sized({4, 3, 5});
        const UserDatabaseStructure fresh = sized(newSizes);
        QVERIFY(needsConversion(old, fresh, origins));
        QCOMPARE(convertRecords("AAAABBBCCCCCaaaabbbcc", old, fresh, origins), expected);
        QVERIFY(!needsConversion(old, old, {1, 2, 3}));
    }

    // The structure and the converted data are written together, under the data file's lock;
    // a structure changed since the screen read it is left as it is, and so is the data.
    void structureSaveConverts() {
        Sandbox sb;
        const UserDatabaseStructure old = sized({4, 3, 5});
        writeDatabase(sb, u'A', old, "AAAABBBCCCCCaaaabbbccccc");
        // These bytes are what the save compares the file on disk with, so they have to be taken
        // before anything else writes the structure.
        const QByteArray asRead = sb.readBytes(QStringLiteral("SDF-A-FD.L26"));
        StructureSave save;
        save.letter = u'A';
        save.yearCode = QStringLiteral("26");
        save.structureAsRead = asRead;
        save.newStructure = sized({5, 4});
        // New item 1 comes from old item 3 and new item 2 from old item 1, so records shrink from
        // 12 bytes to 9 and the old second item is lost.
        save.origins = {3, 1};
        save.structureBytes = save.newStructure.definitionBytes();
        save.convert = true;
        save.oldStructure = old;
        {
            // Another machine holds a student's record: the save waits for the error screen.
            RecordFile other(sb.path(QStringLiteral("SDFA.L26")), 12);
            other.lock(2);
            QVERIFY_THROWS_EXCEPTION(QepError, saveStructure(save));
            QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-FD.L26")), asRead);
        }
        // The lock ended with the block above, and the same request now goes through unchanged:
        // the failed attempt left nothing half done that would hinder a second one.
        QCOMPARE(saveStructure(save), StructureSaveOutcome::Saved);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")), QByteArray("CCCCCAAAAcccccaaaa"));
        QCOMPARE(sb.readBytes(QStringLiteral("SDF-A-FD.L26")), save.structureBytes);
        // Saved again from what the screen read first: the file changed since, nothing is written.
        save.newStructure = sized({1});
        // structureBytes is a separate copy and does not follow newStructure, so it is made again.
        // structureAsRead still holds the first bytes, which is what makes this save out of date.
        save.structureBytes = save.newStructure.definitionBytes();
        QCOMPARE(saveStructure(save), StructureSaveOutcome::ChangedElsewhere);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")), QByteArray("CCCCCAAAAcccccaaaa"));
        QVERIFY(sb.readBytes(QStringLiteral("SDF-A-FD.L26")) != save.structureBytes);
    }

    // --- A student's record ---------------------------------------------------------------------

    void studentCount_data() {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<int>("recordLength");
        QTest::addColumn<int>("count");
        QTest::newRow("whole") << qint64(120) << 12 << 10;
        // The count is length divided by record length, rounded to the nearest whole number, with
        // a half going to the even one: 30 / 12 = 2.5 gives 2 and 42 / 12 = 3.5 gives 4. A last
        // record cut short thus counts when more than half of it is there, as with 19 / 12.
        QTest::newRow("half rounds to even, down") << qint64(30) << 12 << 2;
        QTest::newRow("half rounds to even, up") << qint64(42) << 12 << 4;
        QTest::newRow("more than half") << qint64(19) << 12 << 2;
        QTest::newRow("empty") << qint64(0) << 12 << 0;
        QTest::newRow("999 long records") << qint64(999) * 9000 << 9000 << 999;
    }
    void studentCount() {
        QFETCH(qint64, length);
        QFETCH(int, recordLength);
        QFETCH(int, count);
        QCOMPARE(UserDatabaseData::studentCount(length, recordLength), count);
    }

    // A save writes only the items this screen changed, over the record as it is now.
    void saveWritesChangedItemsOnly() {
        Sandbox sb;
        const UserDatabaseStructure s = sized({4, 3, 5});
        writeDatabase(sb, u'A', s, "AAAABBBCCCCCaaaabbbccccc");
        UserDatabaseRecords data;
        data.open(QString(), u'A', QStringLiteral("26"), s);
        QCOMPARE(data.studentCount(), 2);
        // Keeps the values as they were before the other machine writes. saveChanged compares them
        // with the new ones to learn which items this screen changed.
        const QStringList shown = data.items(2);
        QCOMPARE(shown, (QStringList{"aaaa", "bbb", "ccccc"}));
        // Another machine saves the third item meanwhile.
        {
            RecordFile other(sb.path(QStringLiteral("SDFA.L26")), 12);
            other.write(2, "aaaabbbZZZZZ");
        }
        // Just the first item differs from what was shown, so "x" is written, filled to four
        // bytes. The third is handed over as the old "ccccc", yet the file must keep the other
        // machine's "ZZZZZ".
        QCOMPARE(data.saveChanged(2, shown, {"x", "bbb", "ccccc"}), UserDatabaseRecords::Outcome::Done);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")), QByteArray("AAAABBBCCCCCx   bbbZZZZZ"));
        // Student 0 lies before the file: nothing is written.
        QCOMPARE(data.saveChanged(0, shown, {"y", "y", "y"}), UserDatabaseRecords::Outcome::Done);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")).size(), 24);
        // A student past the end lengthens the file by that record.
        QCOMPARE(data.saveChanged(3, data.items(3), {"new", "", ""}), UserDatabaseRecords::Outcome::Done);
        // The file had 24 bytes, two records of 12. Student 3 is added as a whole record, with
        // spaces in the items left empty.
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")).mid(24), QByteArray("new         "));
        // A lock held elsewhere is the error screen's 70.
        QProcess holder;
        // The lock is held by a separate process. Its first output is waited for before the save
        // is tried, since otherwise the save might run before the lock is taken.
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("SDFA.L26")), "12", "1"});
        QVERIFY(holder.waitForReadyRead(20000));
        try {
            data.saveChanged(1, data.items(1), {"q", "", ""});
            QFAIL("saved under another machine's lock");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 70);
        }
        // The line end tells the holder to finish, and waiting for it keeps the process from
        // outliving the sandbox folder.
        holder.write("\n");
        QVERIFY(holder.waitForFinished(20000));
    }

    // A structure changed on another machine stops the save; a data file replaced by a
    // conversion is opened again.
    void saveSeesTheStructureAsItIsNow() {
        Sandbox sb;
        const UserDatabaseStructure s = sized({4, 3, 5});
        writeDatabase(sb, u'A', s, "AAAABBBCCCCC");
        UserDatabaseRecords data;
        data.open(QString(), u'A', QStringLiteral("26"), s);
        StructureSave save;
        save.letter = u'A';
        save.yearCode = QStringLiteral("26");
        save.structureAsRead = sb.readBytes(QStringLiteral("SDF-A-FD.L26"));
        // Swapping the first two items leaves the record at 12 bytes, so the length alone would
        // not betray the change; the save has to look at the structure itself.
        save.newStructure = sized({3, 4, 5});
        save.origins = {2, 1, 3};
        save.structureBytes = save.newStructure.definitionBytes();
        save.convert = true;
        save.oldStructure = s;
        QCOMPARE(saveStructure(save), StructureSaveOutcome::Saved);
        // The screen still works with the old layout, where bytes 1 to 4 are the first item.
        // Writing "XXXX" there would now run over "BBB" and into the next item, so the save
        // reports the change and the converted data stays as it is.
        QCOMPARE(data.saveChanged(1, {"AAAA", "BBB", "CCCCC"}, {"XXXX", "BBB", "CCCCC"}),
                 UserDatabaseRecords::Outcome::StructureChanged);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")), QByteArray("BBBAAAACCCCC"));
        UserDatabaseRecords fresh;
        fresh.open(QString(), u'A', QStringLiteral("26"), save.newStructure);
        // Opened with the new structure, the second item is the four bytes after "BBB"; "ZZ" is
        // filled to four and its neighbours are untouched.
        QCOMPARE(fresh.fill(1, {false, true, false}, {"", "ZZ", ""}, false, true), UserDatabaseRecords::Outcome::Done);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")), QByteArray("BBBZZ  CCCCC"));
    }

    void fillOverlays_data() {
        QTest::addColumn<bool>("blanksOnly");
        QTest::addColumn<QByteArray>("expected");
        // Student 1 has just the second item marked, student 2 the second and third. Overlaying
        // all replaces "BBB" and blanks "ccccc"; with blanks only, the one item written is student
        // 2's empty second, and "ccccc" stays because it already holds something. The "x" is not
        // written, as the first item is unmarked.
        QTest::newRow("overlay all") << false << QByteArray("AAAAnewCCCCCaaaanew     ");
        QTest::newRow("blanks only") << true << QByteArray("AAAABBBCCCCCaaaanewccccc");
    }
    void fillOverlays() {
        QFETCH(bool, blanksOnly);
        QFETCH(QByteArray, expected);
        Sandbox sb;
        const UserDatabaseStructure s = sized({4, 3, 5});
        writeDatabase(sb, u'A', s, "AAAABBBCCCCCaaaa   ccccc");
        UserDatabaseRecords data;
        data.open(QString(), u'A', QStringLiteral("26"), s);
        // The third item is marked with an empty box: it is blanked wherever it is filled.
        for (int n : studentRange(1, 2))
            data.fill(n, {false, true, n == 2}, {"x", "new", ""}, blanksOnly, n == 1);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")), expected);
    }

    void transferBytes() {
        Sandbox sb;
        const UserDatabaseStructure s = sized({3, 10});
        writeDatabase(sb, u'B', s, QByteArray());
        UserDatabaseRecords data;
        data.open(QString(), u'B', QStringLiteral("26"), s);
        // Records are 13 bytes, and the arguments are student, offset and size. "M" is filled to
        // three bytes and the long text cut to ten. The 15 spaces expected between them are the 12
        // left of record 1 and the first 3 of record 2.
        data.putBytes(1, 0, 3, "M", true);
        data.putBytes(2, 3, 10, "a value far too long", false);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFB.L26")), QByteArray("M") + QByteArray(15, ' ') + "a value fa");
        QCOMPARE(data.bytesAt(2, 3, 10), QByteArray("a value fa"));
        // Student 9 lies past the end of the file and reads as spaces, not as an error or a
        // shorter value.
        QCOMPARE(data.bytesAt(9, 0, 3), QByteArray("   "));
    }

    void lengthening() {
        Sandbox sb;
        const UserDatabaseStructure s = sized({4, 3, 5});
        writeDatabase(sb, u'A', s, "AAAABBBCCCCC");
        UserDatabaseRecords data;
        data.open(QString(), u'A', QStringLiteral("26"), s);
        // 64-bit lengths: far past the 32,767 bytes the old positions reached.
        QCOMPARE(data.lengthenTo(qint64(999) * 12), qint64(999 * 12 - 12));
        const QByteArray bytes = sb.readBytes(QStringLiteral("SDFA.L26"));
        QCOMPARE(bytes.size(), 999 * 12);
        QCOMPARE(bytes.left(12), QByteArray("AAAABBBCCCCC"));
        // The first record has no space in it, so a count of spaces equal to the bytes added
        // proves that the whole extension is blank.
        QCOMPARE(bytes.count(' '), 999 * 12 - 12);
        QCOMPARE(data.lengthenTo(12), qint64(0)); // never shortened, never rewritten
        QCOMPARE(data.studentCount(), 999);

        // The student data file grows by blank records under its record locks, and a record
        // another machine wrote first is left alone.
        RecordFile sdf(sb.path(QStringLiteral("SDF.L26")), StudentDataRecord::kLength);
        sdf.write(1, QByteArray("Whitcombe, Harriet"));
        // Unlike lengthenTo, this takes and returns a number of records: one is there, four are
        // wanted, three are added. Asking for four again adds none.
        QCOMPARE(StudentDataRecord::lengthen(sdf, 4), 3);
        QCOMPARE(sdf.count(), 4);
        QCOMPARE(sdf.read(4), QByteArray(512, ' '));
        QCOMPARE(StudentDataRecord::lengthen(sdf, 4), 0);

        // Replaced whole by another machine (a pack and sort) since it was opened here: the
        // blanks would go into the old copy, so none is written and the error says why.
        QVERIFY(test::replaceFileByRename(sdf.path()));
        try {
            StudentDataRecord::lengthen(sdf, 6);
            QFAIL("blanks went into a replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        // Both copies must still have four records, the new one under the file's name and the old
        // one held open here. Record 5, the first that would have been added, must not stay locked
        // after the error.
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.L26")).size(), 4 * 512);
        QCOMPARE(sdf.count(), 4);
        QVERIFY(!sdf.isLocked(5));
    }

    void removing() {
        Sandbox sb;
        // Just the data and structure files are made here, so the third removal meets a file that
        // does not exist and must pass without an error.
        writeDatabase(sb, u'A', sized({4}), "AAAA");
        removeDatabaseFile(QStringLiteral("SDFA.L26"), QStringLiteral("SDFA.L26"), true);
        removeDatabaseFile(QStringLiteral("SDF-A-FD.L26"), QStringLiteral("SDF-A-FD.L26"), false);
        removeDatabaseFile(QStringLiteral("SDF-A-RD.L26"), QStringLiteral("SDF-A-RD.L26"), false); // none there
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("SDFA.L26"))));
        QVERIFY(!UserDatabaseStructure::isDefined(QString(), u'A', QStringLiteral("26")));
    }

    void recordsAreCutBySize() {
        Sandbox sb;
        const UserDatabaseStructure s = fourItems();
        // The middle student is an empty string and still takes up a full record, so the file is 3
        // x 45 = 135 bytes and student 3 stays in place.
        UserDatabaseData::writeAll(QStringLiteral("SDFA.L26"),
                                   {QStringLiteral("Route 4   B2none    Gran Tilly"), QString(), QStringLiteral("Route 11  C7peanuts  Mr. Oduya")}, 45);
        QCOMPARE(sb.readBytes(QStringLiteral("SDFA.L26")).size(), 135);
        // Student 3 is bytes 91 to 135.
        const QStringList v = UserDatabaseData::cut(UserDatabaseData::readRecord(QStringLiteral("SDFA.L26"), 3, 45), s.items);
        // The cut goes by size alone and trims nothing: "peanuts " takes eight bytes, and the
        // second space before the name opens the last item, which is filled to its 25.
        QCOMPARE(v, (QStringList{QStringLiteral("Route 11  "), QStringLiteral("C7"), QStringLiteral("peanuts "),
                                 QStringLiteral(" Mr. Oduya") + QString(15, u' ')}));
        QCOMPARE(UserDatabaseData::readRecord(QStringLiteral("SDFA.L26"), 9, 45), QString(45, u' '));
    }

    // --- The designed page and its grid --------------------------------------------------------

    void designKeepsLineDrawingBytes() {
        Sandbox sb;
        // A page is 17 lines of 80 characters. The first has a corner, 78 horizontal lines and a
        // corner; the second has 1 + 6 + 72 + 1 characters.
        QByteArray page;
        page += QByteArray("\xDA") + QByteArray(78, '\xC4') + "\xBF\r\n";
        page += QByteArray("\xB3 Bus: ") + QByteArray(72, ' ') + "\xB3\r\n";
        for (int k = 3; k <= 17; ++k)
            page += QByteArray(80, ' ') + "\r\n";
        sb.writeBytes(QStringLiteral("SDF-A-RD.L26"), page);
        const QStringList lines = UserDatabaseReport::read(QStringLiteral("SDF-A-RD.L26"));
        QCOMPARE(lines.size(), 17);
        // The single bytes DA, C4 and B3 become the matching Unicode line characters when read,
        // and the write below must turn them back into the same bytes with the same line ends.
        QCOMPARE(lines[0].at(0), QChar(0x250C));
        QCOMPARE(lines[0].at(1), QChar(0x2500));
        QCOMPARE(lines[1].at(0), QChar(0x2502));
        UserDatabaseReport::write(QStringLiteral("copy"), lines);
        QCOMPARE(sb.readBytes(QStringLiteral("copy")), page);
        // A short report file is filled out to the page; a missing one is a blank page.
        sb.writeBytes(QStringLiteral("short"), "Name:\r\nNo line end");
        const QString p = UserDatabaseReport::readPage(QStringLiteral("short"));
        QCOMPARE(p.size(), 1360);
        QCOMPARE(p.mid(80, 11), QStringLiteral("No line end"));
        QCOMPARE(UserDatabaseReport::readPage(QStringLiteral("missing")), QString(1360, u' '));
    }

    void gridPlaces() {
        // Row r's box has its top at 210 r - 500, column c's left edge at 105 c, and back.
        for (int r : {2, 3, 10, 19, 25})
            QCOMPARE(design_grid::rowAt(design_grid::boxTop(r)), r);
        for (int c : {0, 1, 70, 80})
            QCOMPARE(design_grid::columnAt(design_grid::boxLeft(c)), c);
        // The top edge is (0 + 500) / 210 = 2.38, which is row 2, one above the page's first row
        // 3.
        QCOMPARE(design_grid::rowAt(0), 2);      // a box dropped at the window's top edge
        QCOMPARE(design_grid::columnAt(104), 0); // and just inside its left edge
        QCOMPARE(design_grid::rowAt(-500), 0);
        // Positions are rounded down and not towards zero: one unit above row 0 is row -1.
        QCOMPARE(design_grid::rowAt(-501), -1);
        // On screen, in cells of any size, the mapping goes there and back.
        const CharacterGridMapping m(QPoint(30, 40), 9, 17);
        // The page begins at row 3, column 1, so that box sits on the mapping's own corner. Ten
        // characters of 9 pixels make it 90 wide, and its height is one cell of 17.
        QCOMPARE(m.boxRect(DesignBox::at(3, 1, 10)), QRect(30, 40, 90, 17));
        QCOMPARE(m.boxRect(DesignBox::at(5, 11, 2)).topLeft(), QPoint(30 + 10 * 9, 40 + 2 * 17));
        const QPoint logical = m.toLogical(QPoint(30 + 7 * 9, 40 + 4 * 17));
        // Four cells down from the first row 3 is row 7, and seven cells right of the first column
        // 1 is column 8.
        QCOMPARE(design_grid::rowAt(logical.y()), 7);
        QCOMPARE(design_grid::columnAt(logical.x()), 8);
    }

    void itemMoves_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        // The steps travel through the table as int and are turned back into DesignStep in the
        // test.
        const int up = int(DesignStep::Up), down = int(DesignStep::Down), left = int(DesignStep::Left),
                  right = int(DesignStep::Right), none = int(DesignStep::None);
        // A box moves on rows 3 to 19 and columns 1 to 80 less its size, here 70, and a step past
        // one end comes in at the other: 71 becomes 1, 0 becomes 70, row 20 becomes 3 and row 2
        // becomes 19.
        QTest::newRow("key right past 80 - size") << "key" << 5 << 70 << 10 << right << 5 << 1;
        QTest::newRow("key left past 1") << "key" << 5 << 1 << 10 << left << 5 << 70;
        QTest::newRow("key down past 19") << "key" << 19 << 4 << 10 << down << 3 << 4;
        QTest::newRow("key up past 3") << "key" << 3 << 4 << 10 << up << 19 << 4;
        QTest::newRow("key on row 3 sideways") << "key" << 3 << 4 << 10 << right << 3 << 5;
        // A key press checks the place even when it moves nothing, so a box dropped on row 25
        // returns to row 3. With the up key it first reaches 24, which is still past 19, and ends
        // on row 3 too.
        QTest::newRow("any key brings a box back") << "key" << 25 << 4 << 10 << none << 3 << 4;
        QTest::newRow("key up from row 25") << "key" << 25 << 4 << 10 << up << 3 << 4;
        QTest::newRow("key left of column 0") << "key" << 9 << 0 << 10 << none << 9 << 70;
        // A spin step differs from a key: from row 25 it goes up to 24 and leaves the box below
        // the page, and a step to the right does not correct the row at all.
        QTest::newRow("spin up from row 25") << "spin" << 25 << 4 << 10 << up << 24 << 4;
        QTest::newRow("spin down past 19") << "spin" << 19 << 4 << 10 << down << 3 << 4;
        QTest::newRow("spin up past 3") << "spin" << 3 << 4 << 10 << up << 19 << 4;
        QTest::newRow("spin right past 80 - size") << "spin" << 9 << 70 << 10 << right << 9 << 1;
        QTest::newRow("spin left past 1") << "spin" << 9 << 1 << 10 << left << 9 << 70;
        QTest::newRow("spin right leaves the row alone") << "spin" << 25 << 4 << 10 << right << 25 << 5;
    }
    void itemMoves() {
        QFETCH(QString, how);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, size);
        QFETCH(int, step);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        // keyStep and spinStep change the box they are given, so each row starts from a new one.
        DesignBox b = DesignBox::at(row, column, size);
        if (how == u"key")
            keyStep(b, DesignStep(step));
        else
            spinStep(b, DesignStep(step));
        QCOMPARE(b.row(), toRow);
        QCOMPARE(b.column(), toColumn);
    }

    void drops_data() {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<bool>("onPage");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // A drop takes the cell under the pointer: (0 + 500) / 210 gives row 2, and 300 / 105 =
        // 2.86 gives column 2.
        QTest::newRow("background at the top edge") << QPoint(300, 0) << false << 2 << 2;
        QTest::newRow("background near the left edge") << QPoint(100, 1600) << false << 10 << 0;
        // The pointer is 60 right and 90 below the corner of row 8, column 12. Both are less than
        // a cell of 105 by 210, so the box lands in that cell.
        QTest::newRow("page") << QPoint(60 + 105 * 12, 90 + 210 * 8 - 500) << true << 8 << 12;
        // A drop is not held to the page: row 25 is kept as it is, and a later key step brings it
        // back, as itemMoves shows.
        QTest::newRow("below the page, unbounded") << QPoint(105 * 40, 210 * 25 - 500) << false << 25 << 40;
    }
    void drops() {
        QFETCH(QPoint, pointer);
        QFETCH(bool, onPage);
        QFETCH(int, row);
        QFETCH(int, column);
        DesignBox b = DesignBox::at(5, 5, 10);
        dropBox(b, pointer, onPage);
        QCOMPARE(b.row(), row);
        QCOMPARE(b.column(), column);
    }

    void drawLines_data() {
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<int>("byte");
        // The rows fit one run of codes: A to X give 176 to 199 and a to x give 200 to 223. U is
        // 20 letters after A, so 176 + 20 = 196; s is 18 after a, so 200 + 18 = 218. Letters past
        // X or x and digits stay themselves.
        QTest::newRow("U horizontal") << QChar(u'U') << 196;
        QTest::newRow("D vertical") << QChar(u'D') << 179;
        QTest::newRow("V cross") << QChar(u'V') << 197;
        QTest::newRow("s upper left") << QChar(u's') << 218;
        QTest::newRow("P upper right") << QChar(u'P') << 191;
        QTest::newRow("Q lower left") << QChar(u'Q') << 192;
        QTest::newRow("r lower right") << QChar(u'r') << 217;
        QTest::newRow("f double") << QChar(u'f') << 205;
        QTest::newRow("A first") << QChar(u'A') << 176;
        QTest::newRow("x last") << QChar(u'x') << 223;
        QTest::newRow("Z unchanged") << QChar(u'Z') << int('Z');
        QTest::newRow("y unchanged") << QChar(u'y') << int('y');
        QTest::newRow("digit unchanged") << QChar(u'7') << int('7');
    }
    void drawLines() {
        QFETCH(QChar, typed);
        QFETCH(int, byte);
        const QByteArray stored = UserDatabaseReport::bytesOf({QString(drawLinesCharacter(typed))});
        // The cast matters because these codes lie above 127 and would come out negative where
        // char is signed.
        QCOMPARE(int(static_cast<unsigned char>(stored.at(0))), byte);
        const QStringList legend = drawLinesLegend().split(QStringLiteral("\n\n"));
        // The legend is four groups with an empty line between them; the checks pin its first
        // entry, A, and its last, x.
        QCOMPARE(legend.size(), 4);
        QVERIFY(legend[0].startsWith(QStringLiteral(" A ") + drawLinesCharacter(u'A') + u' '));
        QVERIFY(legend[3].trimmed().endsWith(QStringLiteral("x ") + drawLinesCharacter(u'x')));
    }

    // --- The transfer's tables ------------------------------------------------------------------

    void transferLists() {
        const QVector<TransferItem> sdf = studentDataTransferItems();
        QCOMPARE(sdf.size(), 26);
        const auto entry = [&](int k) { return QStringLiteral("%1 %2 %3").arg(sdf[k].text).arg(sdf[k].offset).arg(sdf[k].size); };
        QCOMPARE(entry(0), QStringLiteral(" 1-Student Name/30 0 30"));
        QCOMPARE(entry(11), QStringLiteral("12-Social Sec. #/11 138 11"));
        QCOMPARE(entry(23), QStringLiteral("24-Sex/1 296 1"));
        QCOMPARE(entry(24), QStringLiteral("25-Bro's/Sister's/25 297 25"));
        // The offsets run on from one item to the next: 296 + 1 = 297 and 297 + 25 = 322. The last
        // item ends at 322 + 185 = 507, inside the 512-byte record.
        QCOMPARE(entry(25), QStringLiteral("26-attendance/185 322 185"));
        UserDatabaseStructure s = sized({8, 4});
        s.items[1].description = QStringLiteral("  Locker ");
        const QVector<TransferItem> items = transferItemsOf(s);
        // The spaces around the description are trimmed and the number is not padded here, unlike
        // " 1-Student Name" above. The offset of 8 is the size of the item before it.
        QCOMPARE(items[1].text, QStringLiteral("2-Locker/4"));
        QCOMPARE(items[1].offset, 8);
    }

    void lengtheningQuestions_data() {
        // N is the count of the student data file, S that of the source and D that of the
        // destination, whose letter is B. The digit before each expected text is the question's
        // index.
        QTest::addColumn<int>("N");
        QTest::addColumn<int>("S");
        QTest::addColumn<int>("D");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("destination without data")
            << 300 << 300 << 0 << ""
            << QStringList{"1:SDFB (max=0) is smaller than SDF (max=300).  Should I increase its size?",
                           "3:SDFB (max=0) is smaller than SDF (max=300).  Should I increase its size?"};
        // Question 0 compares source with student data file (120 < 300), 1 destination with
        // student data file (200 < 300) and 2 source with destination (120 < 200). Question 3,
        // destination against source, stays silent because 200 is not below 120.
        QTest::newRow("both short") << 300 << 120 << 200 << "A"
                                    << QStringList{"0:SDFA (max=120) is smaller than SDF (max=300).  Should I increase its size?",
                                                   "1:SDFB (max=200) is smaller than SDF (max=300).  Should I increase its size?",
                                                   "2:SDFA (max=120) is smaller than SDFB (max=200).  Should I increase its size?"};
        QTest::newRow("all even") << 300 << 300 << 300 << "A" << QStringList{};
        QTest::newRow("student data file short") << 64 << 64 << 100 << ""
                                                 << QStringList{"2:SDF (max=64) is smaller than SDFB (max=100).  Should I increase its size?"};
    }
    void lengtheningQuestions() {
        QFETCH(int, N);
        QFETCH(int, S);
        QFETCH(int, D);
        QFETCH(QString, source);
        QFETCH(QStringList, asked);
        QStringList got;
        // An empty text means that the question does not arise. The counts stay the same through
        // the loop, so each question is judged on the starting sizes and not on the answers before
        // it.
        for (int k = 0; k < 4; ++k) {
            const LengtheningQuestion q = lengtheningQuestion(k, N, S, D, source, u'B');
            if (!q.text.isEmpty())
                got << QString::number(k) + u':' + q.text;
        }
        QCOMPARE(got, asked);
        // Question 2 lengthens the source, and just up to the destination's 200 records, not to
        // the 300 of the student data file.
        const LengtheningQuestion third = lengtheningQuestion(2, 300, 120, 200, QStringLiteral("A"), u'B');
        QVERIFY(third.lengthenSource);
        QCOMPARE(third.upTo, 200);
        QVERIFY(!third.showsProgress);
    }

    void ranges_data() {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QVector<int>>("students");
        // Both ends belong to the range, and a first number above the last counts down: 10 to 5
        // gives six students, starting with 10.
        QTest::newRow("upwards") << 3 << 5 << QVector<int>{3, 4, 5};
        QTest::newRow("downwards") << 10 << 5 << QVector<int>{10, 9, 8, 7, 6, 5};
        QTest::newRow("one") << 7 << 7 << QVector<int>{7};
    }
    void ranges() {
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QVector<int>, students);
        QCOMPARE(studentRange(first, last), students);
    }
};

QTEST_MAIN(TestUserDatabaseFiles)
#include "tst_user_database_files.moc"
