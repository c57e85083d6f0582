// The merge run without a screen: the target grid read into conditions and tested (relations,
// joins with no precedence, codes by their number), the name-order keys in Windows-1252 byte
// order, the range either way, the skips, lists, what is refused before the run, what reaches
// the word-processor side, the completion messages and the rule save, byte for byte.
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "documents/data/distribution_rule.h"
#include "merge/data/merge_run.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QTest>

using namespace qm;

namespace {

using F = StudentDataRecord::Field;

// Test input for one student. The braces in the tests fill it by position, so the order name,
// class, sex, district, city must hold. In the grids these are the codes D1, D23, D24, D9 and D4.
struct Student {
    QString name, cls, sex, district, city;
};

// Builds the raw record from an otherwise default StudentDataRecord, so a field not set here holds
// whatever a new record holds.
QByteArray studentRaw(const Student& s) {
    StudentDataRecord r;
    r.setText(F::StudentName, s.name);
    r.setText(F::Class, s.cls);
    r.setText(F::Sex, s.sex);
    r.setText(F::DistrictNo, s.district);
    r.setText(F::Parent1City, s.city);
    // The day string is filled on purpose: the D26 row of conditions_data compares with an empty
    // target and still passes, which shows that this "A" never reaches the conditions.
    r.setDayString(QStringLiteral("A"));
    return r.raw();
}

// Writes the list as records 1 to n. Record numbers start at 1, so students[0] is record 1, and
// the numbers expected in the tests are list index plus one.
void writeStudents(const QString& path, const QList<Student>& students) {
    RecordFile f(path, StudentDataRecord::kLength);
    for (int i = 0; i < students.size(); ++i)
        f.write(i + 1, studentRaw(students[i]));
}

// Turns rows written as "code|relation|target|join" into the 20 cells of the grid, row after row.
// Cell numbers follow from 4 * r + c: the join of row 2 is 4 * 1 + 3 = 7 and that of row 5 is 19,
// the numbers the tests expect back. Cells not given stay null strings. At most five rows fit,
// since a sixth would write past the array.
std::array<QString, 20> grid(const QStringList& rows) {
    std::array<QString, 20> g;
    for (int r = 0; r < rows.size(); ++r) {
        // split keeps empty parts, so "||zz|L" still puts zz in the third cell and "D2|0|B|" gives
        // an empty join.
        const QStringList cells = rows[r].split(u'|');
        for (int c = 0; c < 4 && c < cells.size(); ++c)
            g[std::size_t(4 * r + c)] = cells[c];
    }
    return g;
}

// The word-processor side as a test sees it: the records handed over, and where it stops.
struct FakeSide {
    // Record numbers in the order they were handed over, including the one at which the run was
    // stopped.
    QList<int> merged;
    bool started = false, finished = false;
    // Any negative value means the user never says No.
    int stopAfter = -1; // the user says No after this many records
    QString startError;
    // The lambdas hold a pointer to this object, so it must stay in place and outlive the run that
    // uses the steps.
    MergeSteps steps() {
        MergeSteps s;
        // The flag is set even when the start is then refused: it tells that the run got as far as
        // calling start, not that the start succeeded.
        s.start = [this](QString* e) {
            started = true;
            if (!startError.isEmpty())
                *e = startError;
            return startError.isEmpty();
        };
        // The number is noted before the answer is worked out. With stopAfter 2 the first call
        // sees a size of 1 and goes on, the second sees 2 and returns false, leaving two records
        // in the list.
        s.mergeRecord = [this](int n, QString*) {
            merged << n;
            return stopAfter < 0 || merged.size() < stopAfter;
        };
        s.finish = [this](QString*) {
            finished = true;
            return true;
        };
        return s;
    }
};

// Plays the user: it logs what the run says and asks, and answers from scripts. The lists yes,
// typed and replace are used up from the front, one entry per question, and when a list is empty a
// fixed answer that declines takes over.
struct Answers {
    QStringList messages, questions, inputs;
    QList<bool> yes;
    QStringList typed;
    QList<int> replace;
    QList<int> rangeSet;
    // Holds the cell numbers only, in the order of the calls; the text passed with them is
    // dropped.
    QList<int> cellsSetToL;
    QList<int> alumniRead;
    // Like the steps of FakeSide, these lambdas point back into this object, which has to live as
    // long as the run.
    MergeRunHooks hooks() {
        MergeRunHooks h;
        h.message = [this](const QString& t) { messages << t; };
        h.yesNo = [this](const QString& t) {
            questions << t;
            // With no script the answer is No, so a test that sets nothing never gets as far as
            // saving a rule.
            return yes.isEmpty() ? false : yes.takeFirst();
        };
        h.yesNoCancel = [this](const QString& t) {
            questions << t;
            // The numbers are the button codes used in ruleSave_data: 6 is Yes, 7 is No and 2 is
            // Cancel. Cancel is the answer when the script is used up, which keeps a repeated
            // question from looping for ever.
            return replace.isEmpty() ? 2 : replace.takeFirst();
        };
        h.input = [this](const QString& t) {
            inputs << t;
            return typed.isEmpty() ? QString() : typed.takeFirst();
        };
        // Keeps the last range only; an empty list means the run never set the range boxes.
        h.setRange = [this](int a, int b) { rangeSet = {a, b}; };
        h.setGridCell = [this](int c, const QString&) { cellsSetToL << c; };
        h.alumnusRead = [this](int n, const AlumnusRecord&) { alumniRead << n; };
        return h;
    }
};

} // namespace

// Qt Test calls the private slots, and a slot with a matching _data function runs once per row of
// its table. The settings helper stands above the slots so that it isn't taken for a test. Each
// test makes its own Sandbox, so no files pass from one to another.
class TestMergeRun : public QObject {
    Q_OBJECT

    MergeRunSettings studentSettings(const test::Sandbox& sb, int count) {
        MergeRunSettings s;
        // The closing slash matters, since the record file's path is made by plain joining on the
        // next line.
        s.dataPath = sb.path(QStringLiteral("data")) + u'/';
        s.recordFile = s.dataPath + QStringLiteral("SDF.L26");
        // The count is taken from the caller, not from the file, so it has to match the number of
        // students the test writes.
        s.fileRecordCount = count;
        // The default range is the whole file in rising order; tests that need another one
        // overwrite both ends afterwards.
        s.rangeStart = QStringLiteral("1");
        s.rangeEnd = QString::number(count);
        return s;
    }

private slots:
    // One student against the grid: relations, numeric or textual by the target, the joins
    // combining left to right with no precedence, codes by their number only.
    void conditions_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("district");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("passes");
        const QString n = QStringLiteral("SMITH, ANN");
        QTest::newRow("98 equals 98") << QStringList{"D23|0|98|L"} << n << "98" << "F" << "3" << "X" << true;
        // As text "098" and "98" differ, so this passes only because a target that is a number
        // makes the comparison numeric.
        QTest::newRow("098 is numeric") << QStringList{"D23|0|098|L"} << n << "98" << "F" << "3" << "X" << true;
        // In a numeric comparison an empty field counts as 0.
        QTest::newRow("target 0, empty field") << QStringList{"D9|0|0|L"} << n << "98" << "F" << "" << "X" << true;
        // The target alone decides: "0" makes the comparison numeric, and BATH then has the value
        // 0, so a field full of text equals it.
        QTest::newRow("target 0, text field") << QStringList{"D4|0|0|L"} << n << "98" << "F" << "" << "BATH" << true;
        QTest::newRow("case counts") << QStringList{"D24|0|M|L"} << n << "98" << "m" << "3" << "X" << false;
        QTest::newRow("empty relation is equal") << QStringList{"D24||F|L"} << n << "98" << "F" << "3" << "X" << true;
        // 98 is below 100 as a number, whereas as text "98" would come after "100" and the row
        // would fail.
        QTest::newRow("less, numeric") << QStringList{"D23|1|100|L"} << n << "98" << "F" << "3" << "X" << true;
        // The target T is no number, so the texts are compared: "SMITH, ANN" comes before "T".
        QTest::newRow("less, textual") << QStringList{"D1|1|T|L"} << n << "98" << "F" << "3" << "X" << true;
        QTest::newRow("6 target in value") << QStringList{"D4|6|ORLEANS|L"} << n << "98" << "F" << "3" << "NEW ORLEANS" << true;
        QTest::newRow("7 value in target") << QStringList{"D4|7|ORLEANS|L"} << n << "98" << "F" << "3" << "ORLEANS" << true;
        // Relation 7 looks for the field inside the target, the other way round from 6. NEW
        // ORLEANS is longer than ORLEANS and can't lie within it.
        QTest::newRow("7 longer value") << QStringList{"D4|7|ORLEANS|L"} << n << "98" << "F" << "3" << "NEW ORLEANS" << false;
        // Same field and target as the row for 6, with the opposite result; the next row sets 9
        // against 7 in the same way.
        QTest::newRow("8 fails where 6 holds") << QStringList{"D4|8|ORLEANS|L"} << n << "98" << "F" << "3" << "NEW ORLEANS" << false;
        QTest::newRow("9 holds where 7 fails") << QStringList{"D4|9|ORLEANS|L"} << n << "98" << "F" << "3" << "NEW ORLEANS" << true;
        QTest::newRow("6 empty target, field set") << QStringList{"D4|6||L"} << n << "98" << "F" << "3" << "BATH" << true;
        // An empty target is found in a field that holds something but not in an empty one. A bare
        // QString::contains would say yes to both, so the empty field needs its own treatment.
        QTest::newRow("6 empty target, empty field") << QStringList{"D4|6||L"} << n << "98" << "F" << "3" << "" << false;
        // A single row without a code tests nothing, whatever its target holds. In a grid of two
        // rows an empty code is refused instead, as gridReading_data shows.
        QTest::newRow("no code passes all") << QStringList{"||zz|L"} << n << "98" << "F" << "3" << "X" << true;
        // With a code present, an empty target is a real test: equal to empty, which only a blank
        // field meets.
        QTest::newRow("D1 empty target, named") << QStringList{"D1|0||L"} << n << "98" << "F" << "3" << "X" << false;
        QTest::newRow("D1 empty target, blank") << QStringList{"D1|0||L"} << "" << "98" << "F" << "3" << "X" << true;
        // X24 is read as field 24, the sex. The letter in front has no part in choosing the field.
        QTest::newRow("letter not looked at") << QStringList{"X24|0|F|L"} << n << "98" << "F" << "3" << "X" << true;
        // The field is read as empty although studentRaw fills the day string, so the comparison
        // with an empty target holds.
        QTest::newRow("day string not offered") << QStringList{"D26|0||L"} << n << "98" << "F" << "3" << "X" << true;
        QTest::newRow("M or F, M") << QStringList{"D24|0|M|O", "D24|0|F|L"} << n << "98" << "M" << "3" << "X" << true;
        QTest::newRow("M or F, F") << QStringList{"D24|0|M|O", "D24|0|F|L"} << n << "98" << "F" << "3" << "X" << true;
        QTest::newRow("M or F, X") << QStringList{"D24|0|M|O", "D24|0|F|L"} << n << "98" << "X" << "3" << "X" << false;
        // (class 98 or sex M) and district 3, strictly left to right.
        const QStringList noPrecedence{"D23|0|98|O", "D24|0|M|A", "D9|0|3|L"};
        // Class 97 fails the first row but sex M meets the second, so the pair joined by O holds;
        // district 4 is not 3, and the final A makes the whole false.
        QTest::newRow("left to right, 97 M 4") << noPrecedence << n << "97" << "M" << "4" << "X" << false;
        // Class 98 already meets the pair, so sex F does no harm, and district 3 then completes
        // it.
        QTest::newRow("left to right, 98 F 3") << noPrecedence << n << "98" << "F" << "3" << "X" << true;
        QTest::newRow("left to right, 97 F 3") << noPrecedence << n << "97" << "F" << "3" << "X" << false;
        QTest::newRow("and, both") << QStringList{"D23|0|98|A", "D24|0|F|L"} << n << "98" << "F" << "3" << "X" << true;
        QTest::newRow("and, one") << QStringList{"D23|0|98|A", "D24|0|F|L"} << n << "98" << "M" << "3" << "X" << false;
    }
    void conditions() {
        QFETCH(QStringList, rows);
        QFETCH(QString, name);
        QFETCH(QString, cls);
        QFETCH(QString, sex);
        QFETCH(QString, district);
        QFETCH(QString, city);
        QFETCH(bool, passes);
        test::Sandbox sb;
        MergeRunSettings s = studentSettings(sb, 1);
        s.target = MergeTargetType::TargetCode;
        s.grid = grid(rows);
        // passes() is called directly on raw bytes, so this test writes no record file and needs
        // no hooks.
        MergeRun run(s, {});
        MergeOrder o;
        // The order is put together by hand because prepare() isn't called: conditions and flag
        // both have to be set before passes(). 30 is the number of student fields a code may name.
        o.conditions = readTargetGrid(s.grid, false, 30);
        QCOMPARE(o.conditions.refusal, QString());
        o.testsConditions = true;
        QCOMPARE(run.passes(studentRaw({name, cls, sex, district, city}), o), passes);
    }

    // Reading the grid: which rows count, the joins set to "L", what is refused before the run.
    void gridReading_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("conditions");
        QTest::addColumn<QList<int>>("setToL");
        QTest::addColumn<QString>("refusal");
        // The L in the first row ends the reading, so the filled second row doesn't count.
        QTest::newRow("one row") << QStringList{"D1|0|A|L", "D2|0|B|A"} << 30 << 1 << QList<int>{} << "";
        QTest::newRow("row 2 ends at L") << QStringList{"D1|0|A|A", "D2|0|B|L", "D3|0|C|A"} << 30 << 2 << QList<int>{} << "";
        // A join that is none of A, O and L is taken as L, and its cell is reported so that the
        // screen can be set to match. Here that is cell 7, the join of row 2, and row 3 is no
        // longer reached.
        QTest::newRow("X becomes L") << QStringList{"D1|0|A|O", "D2|0|B|X", "D3|0|C|L"} << 30 << 2 << QList<int>{7} << "";
        QTest::newRow("empty join becomes L") << QStringList{"D1|0|A|A", "D2|0|B|"} << 30 << 2 << QList<int>{7} << "";
        // Joins are compared by case: a small o is not O, so it ends the conditions like any other
        // unknown letter.
        QTest::newRow("lower o becomes L") << QStringList{"D1|0|A|A", "D2|0|B|o", "D3|0|C|L"} << 30 << 2 << QList<int>{7} << "";
        QTest::newRow("five rows") << QStringList{"D1|0|A|A", "D2|0|B|A", "D3|0|C|O", "D4|0|D|A", "D5|0|E|L"} << 30 << 5
                                   << QList<int>{} << "";
        // An unknown join in the last row can be turned into L, since the conditions end there
        // anyway. The cell is 4 * 4 + 3 = 19.
        QTest::newRow("fifth X is L") << QStringList{"D1|0|A|A", "D2|0|B|A", "D3|0|C|O", "D4|0|D|A", "D5|0|E|X"} << 30 << 5
                                      << QList<int>{19} << "";
        // A and O are valid joins that call for a further row, and the grid has none after the
        // fifth. This is refused and the cell is left alone, unlike the unknown letter above.
        QTest::newRow("fifth joined A") << QStringList{"D1|0|A|A", "D2|0|B|A", "D3|0|C|O", "D4|0|D|A", "D5|0|E|A"} << 30 << 5
                                        << QList<int>{} << "The fifth row is the last condition: its join must be L.";
        QTest::newRow("fifth joined O") << QStringList{"D1|0|A|A", "D2|0|B|A", "D3|0|C|O", "D4|0|D|A", "D5|0|E|O"} << 30 << 5
                                        << QList<int>{} << "The fifth row is the last condition: its join must be L.";
        // The condition is still counted when its code is refused, so the expected size stays 1
        // beside the message.
        QTest::newRow("D31") << QStringList{"D31|0|A|L"} << 30 << 1 << QList<int>{} << "The code D31 in row 1 names no field: use D1 to D30.";
        // Rows are numbered from 1 in the messages, and the bad code is found although the row
        // before it is good.
        QTest::newRow("D0") << QStringList{"D1|0|A|A", "D0|0|A|L"} << 30 << 2 << QList<int>{}
                            << "The code D0 in row 2 names no field: use D1 to D30.";
        // A code without digits has no number to go by, so it is refused like one out of range.
        QTest::newRow("no number") << QStringList{"Q|0|A|L"} << 30 << 1 << QList<int>{} << "The code Q in row 1 names no field: use D1 to D30.";
        QTest::newRow("empty code of two") << QStringList{"D1|0|A|A", "|0|A|L"} << 30 << 2 << QList<int>{}
                                           << "Row 2 has no code: use D1 to D30.";
        // The upper limit comes from the field count handed in: with 32 the code A32 is good and
        // A33 is the first to be refused.
        QTest::newRow("A32 alumni") << QStringList{"A32|0||L"} << 32 << 1 << QList<int>{} << "";
        QTest::newRow("A33 alumni") << QStringList{"A33|0||L"} << 32 << 1 << QList<int>{} << "The code A33 in row 1 names no field: use A1 to A32.";
    }
    void gridReading() {
        QFETCH(QStringList, rows);
        QFETCH(int, fields);
        QFETCH(int, conditions);
        QFETCH(QList<int>, setToL);
        QFETCH(QString, refusal);
        const GridConditions g = readTargetGrid(grid(rows), false, fields);
        // This check has to come before the last one: it leaves the test when the count is wrong,
        // so last() isn't called on an empty list.
        QCOMPARE(g.rule.conditions.size(), conditions);
        QCOMPARE(g.joinsSetToL, setToL);
        QCOMPARE(g.refusal, refusal);
        // The last condition must carry L, even where a code was refused. For the refusals about
        // the fifth row the join is compared with itself, which leaves its value open.
        QCOMPARE(g.rule.conditions.last().Join, refusal.startsWith(u"The fifth") ? g.rule.conditions.last().Join : QStringLiteral("L"));
    }

    // Name order: upper case, free names last as "zzzzz", then the record number; byte order
    // of Windows-1252 (so "Œ" and "É" come after "Z", and after the "zzzzz" of free names too).
    void sortKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("key");
        // The key is the name in capitals padded to 30 places, a space, and the record number plus
        // 1000. The fixed width keeps the number out of the name comparison, and the added 1000
        // gives numbers up to 8999 four digits, so that text order is number order: 5 becomes 1005
        // and comes before 1012.
        QTest::newRow("upper") << "Smith, Ann" << 5 << QString("SMITH, ANN").leftJustified(30) + " 1005";
        QTest::newRow("blank") << "" << 12 << QString("zzzzz").leftJustified(30) + " 1012";
        // A name that starts with a digit counts as free, just like a blank one.
        QTest::newRow("digit") << "1 ABLE" << 3 << QString("zzzzz").leftJustified(30) + " 1003";
        // The at sign is kept. Its byte value lies just below that of "A", so such names come
        // before the letters.
        QTest::newRow("at sign stays") << "@GONE, AL" << 9 << QString("@GONE, AL").leftJustified(30) + " 1009";
        QTest::newRow("accented") << QString::fromUtf8("élan") << 1 << QString::fromLatin1("\xC9LAN").leftJustified(30) + " 1001";
        // A number above 999 still fits the four digits: 1200 becomes 2200.
        QTest::newRow("alumnus 1200") << "MR. ADAM BAKER" << 1200 << QString("MR. ADAM BAKER").leftJustified(30) + " 2200";
    }
    void sortKeys() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, key);
        QCOMPARE(nameSortKey(name, number), key);
        // The number must come back out of the key, since the sorted keys are what leads back to
        // the records.
        QCOMPARE(recordOfSortKey(key), number);
    }

    void alphaOrder() {
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data")));
        MergeRunSettings s = studentSettings(sb, 8);
        writeStudents(s.recordFile, {{"Zane, Al", "", "", "", ""},
                                     {"", "", "", "", ""},
                                     {"Smith, ann", "", "", "", ""},
                                     {QString::fromUtf8("Œster, Bo"), "", "", "", ""},
                                     {QString::fromUtf8("Élan, Cy"), "", "", "", ""},
                                     {"@Gone, Di", "", "", "", ""},
                                     {"SMITH, ANN", "", "", "", ""},
                                     {"Able, Ed", "", "", "", ""}});
        s.alphaOrder = true;
        MergeRun run(s, {});
        const MergeOrder o = run.prepare();
        QCOMPARE(o.refusal, QString());
        // By first byte: "@" is 40 hex, A 41, S 53, Z 5A, the z of the free name 7A, "Œ" 8C and
        // "É" C9. Records 3 and 7 have the same name once in capitals, so their numbers decide. In
        // Unicode order "É" would come before "Œ" and the last two would change places.
        QCOMPARE(o.walk, (QList<int>{6, 8, 3, 7, 1, 2, 4, 5}));
        // The range counts places in name order.
        s.rangeStart = QStringLiteral("2");
        s.rangeEnd = QStringLiteral("4");
        // Places 2 to 4 of the walk above hold records 8, 3 and 7; the range doesn't mean records
        // 2 to 4.
        QCOMPARE(MergeRun(s, {}).prepare().walk, (QList<int>{8, 3, 7}));
    }

    void range_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QList<int>>("walk");
        QTest::addColumn<QString>("refusal");
        const QString out = QStringLiteral("The range runs from position 1 to 6: enter starting and ending numbers within it.");
        QTest::newRow("up") << "2" << "4" << QList<int>{2, 3, 4} << "";
        // A start above the end is no error: the walk goes down.
        QTest::newRow("down") << "5" << "2" << QList<int>{5, 4, 3, 2} << "";
        QTest::newRow("one") << "3" << "3" << QList<int>{3} << "";
        QTest::newRow("whole") << "1" << "6" << QList<int>{1, 2, 3, 4, 5, 6} << "";
        // A range that touches a place outside the file is refused as a whole and not cut to fit,
        // so not even records 1 to 3 are merged.
        QTest::newRow("reaches 0") << "0" << "3" << QList<int>{} << out;
        QTest::newRow("down to 0") << "3" << "0" << QList<int>{} << out;
        QTest::newRow("not a number") << "x" << "3" << QList<int>{} << out;
        QTest::newRow("past the end") << "1" << "7" << QList<int>{} << out;
    }
    void range() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QList<int>, walk);
        QFETCH(QString, refusal);
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data")));
        MergeRunSettings s = studentSettings(sb, 6);
        // Six equal students will do, since only their numbers are checked.
        writeStudents(s.recordFile, QList<Student>(6, {"A, B", "", "", "", ""}));
        s.rangeStart = first;
        s.rangeEnd = last;
        FakeSide side;
        Answers a;
        const MergeRun::End end = MergeRun(s, a.hooks()).run(side.steps());
        QCOMPARE(side.merged, walk);
        if (refusal.isEmpty()) {
            QCOMPARE(end, MergeRun::End::Completed);
        } else {
            QCOMPARE(end, MergeRun::End::Refused);
            QCOMPARE(a.messages, QStringList{refusal});
            QVERIFY(!side.started); // reported before the run
        }
    }

    // Skips, target types and what reaches the word-processor side; the end messages; the
    // save question only after conditions of several rows.
    void runs_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("skipInactive");
        QTest::addColumn<bool>("skipBlank");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("print");
        QTest::addColumn<QList<int>>("merged");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("saveAsked");
        // Sex F or class 98: Bell and Dunn meet the first row, Cole the second, which gives
        // records 2, 3 and 5.
        const QStringList twoRows{"D24|0|F|O", "D23|0|98|L"};
        QTest::newRow("no target") << 0 << false << false << QStringList{} << false << QList<int>{1, 2, 3, 4, 5} << QStringList{} << false;
        // Record 3 is "Cole, @Gus": an at sign anywhere in the name, not just in front, marks it
        // as inactive.
        QTest::newRow("skip inactives") << 0 << true << false << QStringList{} << false << QList<int>{1, 2, 4, 5} << QStringList{} << false;
        // Record 4 holds only spaces, which counts as a blank name.
        QTest::newRow("skip blank") << 0 << false << true << QStringList{} << false << QList<int>{1, 2, 3, 5} << QStringList{} << false;
        // Records 3 and 4 drop out, so the message counts the three documents merged and not the
        // five records walked.
        QTest::newRow("both skips, print") << 0 << true << true << QStringList{} << true << QList<int>{1, 2, 5}
                                           << QStringList{"Routine completed.  3 documents printed."} << false;
        // A single condition brings no question about saving the rule, while two rows do, even
        // when nobody passes.
        QTest::newRow("one row") << 1 << false << false << QStringList{"D24|0|F|L"} << false << QList<int>{2, 5} << QStringList{} << false;
        QTest::newRow("two rows") << 1 << false << false << twoRows << false << QList<int>{2, 3, 5} << QStringList{} << true;
        QTest::newRow("none pass") << 1 << false << false << QStringList{"D24|0|Q|A", "D1|0|X|L"} << true << QList<int>{}
                                   << QStringList{"Routine completed, no entries found."} << true;
        QTest::newRow("rule as typed codes") << 3 << false << false << twoRows << false << QList<int>{2, 3, 5} << QStringList{} << true;
    }
    void runs() {
        QFETCH(int, target);
        QFETCH(bool, skipInactive);
        QFETCH(bool, skipBlank);
        QFETCH(QStringList, rows);
        QFETCH(bool, print);
        QFETCH(QList<int>, merged);
        QFETCH(QStringList, messages);
        QFETCH(bool, saveAsked);
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data")));
        MergeRunSettings s = studentSettings(sb, 5);
        writeStudents(s.recordFile, {{"Able, Ed", "97", "M", "1", ""},
                                     {"Bell, Flo", "97", "F", "1", ""},
                                     {"Cole, @Gus", "98", "M", "1", ""},
                                     {"   ", "96", "M", "1", ""},
                                     {"Dunn, Ida", "98", "F", "1", ""}});
        // The table holds plain numbers, cast here. Rows with 1 and 3 both test the grid, and
        // those with 0 take all records that aren't skipped.
        s.target = MergeTargetType(target);
        s.skipInactive = skipInactive;
        s.skipBlankName = skipBlank;
        s.grid = grid(rows);
        s.printLetters = print;
        FakeSide side;
        Answers a;
        MergeRun run(s, a.hooks());
        QCOMPARE(run.run(side.steps()), MergeRun::End::Completed);
        QCOMPARE(side.merged, merged);
        QCOMPARE(run.mergedCount(), merged.size());
        // finish is expected in each row, also when no record passed.
        QVERIFY(side.started && side.finished);
        QCOMPARE(a.messages, messages);
        // No answer is scripted, so the question gets No and nothing is saved.
        QCOMPARE(a.questions.contains(QStringLiteral("End of data. Save this rule?")), saveAsked);
    }

    // The user's No ends the run where it is: no end message, no rule offered.
    void stoppedRun() {
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data")));
        MergeRunSettings s = studentSettings(sb, 4);
        writeStudents(s.recordFile, QList<Student>(4, {"A, B", "98", "F", "1", ""}));
        s.target = MergeTargetType::TargetCode;
        // All four students meet both conditions, so only the user's No can end the run after two.
        // Two conditions and printing are both set because they would otherwise bring the save
        // question and the end message, whose absence is checked below.
        s.grid = grid({"D24|0|F|A", "D23|0|98|L"});
        s.printLetters = true;
        FakeSide side;
        side.stopAfter = 2;
        Answers a;
        QCOMPARE(MergeRun(s, a.hooks()).run(side.steps()), MergeRun::End::Stopped);
        QCOMPARE(side.merged, (QList<int>{1, 2}));
        QVERIFY(a.messages.isEmpty() && a.questions.isEmpty());
        // A start the word-processor side refuses is reported, and nothing is merged.
        FakeSide broken;
        broken.startError = QStringLiteral("LETTER.DOC is an old binary document.");
        Answers b;
        // A refused start ends as Failed, apart from Refused, which stands for faults found before
        // start is called.
        QCOMPARE(MergeRun(s, b.hooks()).run(broken.steps()), MergeRun::End::Failed);
        QCOMPARE(b.messages, QStringList{broken.startError});
        QVERIFY(broken.merged.isEmpty());
    }

    // A distribution list: its numbers in its order, the range boxes set to it, no test; the
    // faults of a list are reported before the run and record 0 is never read.
    void lists_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("alpha");
        QTest::addColumn<QList<int>>("merged");
        QTest::addColumn<QString>("refusal");
        // The blank line is passed over and "4,1" gives two numbers, so a comma parts entries as a
        // line end does.
        QTest::newRow("in list order") << QByteArray("5\r\n2\r\n\r\n4,1\r\n") << false << QList<int>{5, 2, 4, 1} << "";
        // The list still decides who is in: record 3 stays out, and the four listed are put in
        // name order, Cole Al, Cole Bo, Dunn, Tam.
        QTest::newRow("alpha") << QByteArray("5\r\n2\r\n4\r\n1\r\n") << true << QList<int>{1, 2, 5, 4} << "";
        // One bad entry refuses the whole list, so the good 3 before it isn't merged either.
        QTest::newRow("record 0") << QByteArray("3\r\n0\r\n") << false << QList<int>{}
                                  << "The distribution list KIDS.LSS holds \"0\", which is no student number from 1 to 5.";
        QTest::newRow("past the file") << QByteArray("3\r\n6\r\n") << false << QList<int>{}
                                       << "The distribution list KIDS.LSS holds \"6\", which is no student number from 1 to 5.";
        QTest::newRow("a word") << QByteArray("3\r\nBELL\r\n") << false << QList<int>{}
                                << "The distribution list KIDS.LSS holds \"BELL\", which is no student number from 1 to 5.";
        QTest::newRow("empty") << QByteArray("\r\n") << false << QList<int>{} << "The distribution list KIDS.LSS names no one.";
        // "not text" is a mark for lists() and not the message itself, of which only the beginning
        // is compared.
        QTest::newRow("not text") << QByteArray("3\r\n\x01\x02\x03") << false << QList<int>{} << "not text";
    }
    void lists() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, alpha);
        QFETCH(QList<int>, merged);
        QFETCH(QString, refusal);
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data/DOCS")));
        MergeRunSettings s = studentSettings(sb, 5);
        writeStudents(s.recordFile, {{"Cole, Al", "97", "M", "", ""},
                                     {"Cole, Bo", "", "", "", ""},
                                     {"Zed, Cy", "", "", "", ""},
                                     {"Tam, Di", "", "", "", ""},
                                     {"Dunn, Ed", "", "", "", ""}});
        sb.writeBytes(QStringLiteral("data/DOCS/KIDS.LSS"), bytes);
        s.target = MergeTargetType::UseList;
        // Typed in small letters, while the file and the messages have capitals: the name is put
        // in capitals before it is used.
        s.listName = QStringLiteral("kids.lss");
        s.alphaOrder = alpha;
        // A range that would cut the list short and turn it round. The whole list is merged in its
        // own order all the same, and the boxes are set to 1 and its length, for example 1 and 4.
        s.rangeStart = QStringLiteral("3");
        s.rangeEnd = QStringLiteral("1");
        // None of the five students has sex F, so testing this grid would leave nobody to merge.
        s.grid = grid({"D24|0|F|L"}); // a list tests nothing
        FakeSide side;
        Answers a;
        const MergeRun::End end = MergeRun(s, a.hooks()).run(side.steps());
        QCOMPARE(side.merged, merged);
        if (refusal.isEmpty()) {
            QCOMPARE(end, MergeRun::End::Completed);
            QCOMPARE(a.rangeSet, (QList<int>{1, int(merged.size())}));
        } else {
            QCOMPARE(end, MergeRun::End::Refused);
            QCOMPARE(a.messages.size(), 1);
            if (refusal == u"not text")
                QVERIFY2(a.messages.first().startsWith(QStringLiteral("The distribution list KIDS.LSS cannot be read")), qPrintable(a.messages.first()));
            else
                QCOMPARE(a.messages.first(), refusal);
            QVERIFY(!side.started);
        }
    }

    void listNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "NOBODY.LSS" << "The distribution list NOBODY.LSS does not exist.";
        // From the documents folder this path leads to the student file the test has written, so
        // the refusal comes from the form of the name and not from a missing file.
        QTest::newRow("parent folder") << "../SDF.L26" << "A list is kept in the documents folder: enter a name without a folder.";
        QTest::newRow("absolute") << "/etc/passwd" << "A list is kept in the documents folder: enter a name without a folder.";
        // There is no slash here, so the colon alone has to give the folder away.
        QTest::newRow("drive") << "C:KIDS.LSS" << "A list is kept in the documents folder: enter a name without a folder.";
        QTest::newRow("empty") << "  " << "Enter List name or Select from list.";
    }
    void listNames() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data/DOCS")));
        MergeRunSettings s = studentSettings(sb, 2);
        writeStudents(s.recordFile, QList<Student>(2, {"A, B", "", "", "", ""}));
        s.target = MergeTargetType::UseList;
        s.listName = typed;
        FakeSide side;
        Answers a;
        QCOMPARE(MergeRun(s, a.hooks()).run(side.steps()), MergeRun::End::Refused);
        QCOMPARE(a.messages, QStringList{message});
        // Nothing read is created.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/DOCS/NOBODY.LSS"))));
    }

    // The rule save: its questions and its two-line form, byte for byte.
    void ruleSave_data() {
        QTest::addColumn<bool>("lastExists");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<int>>("replace");
        QTest::addColumn<QString>("savedAs");
        QTest::addColumn<int>("replaceQuestions");
        // An empty answer stands for LAST.RUL, and with no such file there is nothing to ask
        // about.
        QTest::newRow("empty, new LAST") << false << QStringList{""} << QList<int>{} << "LAST.RUL" << 0;
        QTest::newRow("empty, LAST exists, Yes") << true << QStringList{""} << QList<int>{6} << "LAST.RUL" << 1;
        // LAST typed out replaces the existing file without a question, unlike the empty answer
        // above that leads to the same file.
        QTest::newRow("LAST typed replaces") << true << QStringList{"last"} << QList<int>{} << "LAST.RUL" << 0;
        QTest::newRow("name gets .RUL") << false << QStringList{"girls"} << QList<int>{} << "GIRLS.RUL" << 0;
        // No goes back to the name question instead of giving up, so a second typed answer is
        // used.
        QTest::newRow("No asks again") << true << QStringList{"", "girls.rul"} << QList<int>{7} << "GIRLS.RUL" << 1;
        QTest::newRow("Cancel saves nothing") << true << QStringList{""} << QList<int>{2} << "" << 1;
        // Both names with a folder are turned down and the name is asked for again, which makes
        // three inputs and no question about replacing.
        QTest::newRow("folder refused") << false << QStringList{"../girls", "C:\\x", "girls"} << QList<int>{} << "GIRLS.RUL" << 0;
    }
    void ruleSave() {
        QFETCH(bool, lastExists);
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, replace);
        QFETCH(QString, savedAs);
        QFETCH(int, replaceQuestions);
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("data/DOCS")));
        // Differs from what the run would write, so an untouched file can be told from a replaced
        // one.
        const QByteArray old("D1  ,0,L,OLD                                     \r\n");
        if (lastExists)
            sb.writeBytes(QStringLiteral("data/DOCS/LAST.RUL"), old);
        MergeRunSettings s = studentSettings(sb, 2);
        writeStudents(s.recordFile, {{"A, B", "98", "F", "", ""}, {"C, D", "97", "M", "", ""}});
        s.target = MergeTargetType::TargetCode;
        // Three cells to put right or keep: the small d, the empty relation and the unknown join
        // x. Neither student is both class 98 and sex M, so the rule is offered and saved after a
        // run that merged nobody.
        s.grid = grid({"d23|0|98|A", "D24||M|x"});
        FakeSide side;
        Answers a;
        // One Yes is enough for the save question; the question about replacing goes through the
        // other hook and its own script.
        a.yes = {true};
        a.typed = typed;
        a.replace = replace;
        MergeRun run(s, a.hooks());
        QCOMPARE(run.run(side.steps()), MergeRun::End::Completed);
        QCOMPARE(run.savedRule(), savedAs);
        // Equal counts show that each typed answer was used and that the name wasn't asked for
        // once more.
        QCOMPARE(a.inputs.size(), typed.size());
        QCOMPARE(a.inputs.first(), QStringLiteral("Save rule LAST.RUL or enter new name"));
        // The save question itself is in the same list, hence the one taken off.
        QCOMPARE(int(a.questions.size()) - 1, replaceQuestions);
        QCOMPARE(a.cellsSetToL, QList<int>{7});
        if (savedAs.isEmpty()) {
            QCOMPARE(sb.readBytes(QStringLiteral("data/DOCS/LAST.RUL")), old);
            return;
        }
        // Two lines per condition: code, relation and join, then the target alone. The code keeps
        // its small d, the relation has a space in front, the empty relation is written as 0 and
        // the x as L.
        QCOMPARE(sb.readBytes(QStringLiteral("data/DOCS/") + savedAs), QByteArray("d23, 0,A\r\n98\r\nD24, 0,L\r\nM\r\n"));
    }

    // Both forms of a rule file read alike: the editor's fixed-width lines and the run's two lines.
    void ruleForms() {
        // One line per condition, with the target as the fourth part, padded with spaces. The size
        // of 2 checked below shows that these two lines aren't taken as a single condition in the
        // two-line form.
        const DistributionRule editor = DistributionRule::readForJob(
            {QStringLiteral("D23 ,0,A,98                                      "), QStringLiteral("D24 ,0,L,M                                       ")},
            QStringLiteral("E.RUL"));
        const DistributionRule job = DistributionRule::readForJob(
            splitStoredLines("D23, 0,A\r\n98\r\nD24, 0,L\r\nM\r\n"), QStringLiteral("J.RUL"));
        QCOMPARE(editor.conditions.size(), 2);
        QCOMPARE(job.conditions.size(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(job.conditions[i].Item, editor.conditions[i].Item);
            QCOMPARE(job.conditions[i].Relation, editor.conditions[i].Relation);
            QCOMPARE(job.conditions[i].Join, editor.conditions[i].Join);
            QCOMPARE(job.conditions[i].Target, editor.conditions[i].Target);
        }
        // The loop only shows that both forms agree; this pins the value itself, without the
        // editor's padding.
        QCOMPARE(job.conditions[1].Target, QStringLiteral("M"));
    }

    // Alumni: their 32 condition fields, every record read shown to the name split (skipped
    // and free ones too), alpha order over every filled position.
    void alumni() {
        test::Sandbox sb;
        QDir().mkpath(sb.path(QStringLiteral("alum")));
        const QString file = sb.path(QStringLiteral("alum/ALUMNI.L26"));
        RecordFile f(file, AlumnusRecord::kLength);
        // Writes one alumnus at record n. The cross reference is always 0, which the check of
        // fields[26] below relies on.
        auto put = [&f](int n, const QString& code, const QString& name, const QString& sex, const QString& status, int note) {
            AlumnusRecord r;
            r.setText(AlumnusRecord::Code, code);
            r.setText(AlumnusRecord::Name, name);
            r.setText(AlumnusRecord::Sex, sex);
            r.setText(AlumnusRecord::Status, status);
            r.setNoteNo(note);
            r.setCrossRefNo(0);
            f.write(n, r.raw());
        };
        put(1, "A90BAAD", "MR. ADAM BAKER", "M", "D", 0);
        put(2, "A91ADAN", "MRS. ANN ADAMS", "F", "", 4);
        put(3, "", "", "", "", 0);
        put(4, "A88YOPA", "DR. PAUL YOUNG", "M", "", 0);
        // Leaves records 5 to 1199 unwritten, so the file holds a long gap between filled
        // positions.
        put(1200, "A95KEKE", "MR. KEN @KELLY", "M", "", 0);
        // Closed before the file is opened again for reading, so that the records are complete on
        // disk.
        f.close();
        const AlumnusRecord two(RecordFile(file, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly).read(2));
        const QStringList fields = alumnusConditionFields(two);
        QCOMPARE(fields.size(), 32);
        // The list counts from 0 and the codes from 1, so index 19 is A20, the note number.
        // Numbers come as plain text, while the name at index 1 keeps its padding to 30 places.
        QCOMPARE(fields[19], QStringLiteral("4"));
        QCOMPARE(fields[26], QStringLiteral("0"));
        QCOMPARE(fields[1], QStringLiteral("MRS. ANN ADAMS").leftJustified(30));

        MergeRunSettings s;
        s.source = MergeSource::Alumni;
        s.dataPath = sb.path(QStringLiteral("data")) + u'/';
        s.recordFile = file;
        s.fileRecordCount = 1200;
        s.rangeStart = QStringLiteral("1");
        // Counts places in name order, not record numbers: five positions are filled, so the range
        // takes them all, record 1200 included.
        s.rangeEnd = QStringLiteral("5");
        s.target = MergeTargetType::TargetCode;
        s.skipBlankName = true;
        s.skipInactive = true;
        s.alphaOrder = true;
        // Deceased or female; both rows look at the same alumnus.
        s.grid = grid({"A19|0|D|O", "A17|0|F|L"});
        FakeSide side;
        Answers a;
        QCOMPARE(MergeRun(s, a.hooks()).run(side.steps()), MergeRun::End::Completed);
        // Name order as held, title first: DR. PAUL YOUNG, MR. ADAM BAKER, MR. KEN @KELLY, MRS. ANN ADAMS.
        QCOMPARE(a.alumniRead, (QList<int>{4, 1, 1200, 2, 3}));
        // Record 1 is deceased and record 2 female. Of the rest, 4 meets neither condition, 1200
        // has an at sign in its name and 3 is blank.
        QCOMPARE(side.merged, (QList<int>{1, 2}));

        // A20 greater than 0: those with a note; a code beyond the fields is refused.
        s.grid = grid({"A20|2|0|L"});
        s.alphaOrder = false;
        // Without name order the range means record numbers again, so 1200 is out of reach. Of
        // records 1 to 4 only the second has a note, number 4.
        s.rangeEnd = QStringLiteral("4");
        FakeSide notes;
        QCOMPARE(MergeRun(s, a.hooks()).run(notes.steps()), MergeRun::End::Completed);
        QCOMPARE(notes.merged, QList<int>{2});
        s.grid = grid({"A33|0||L"});
        // Fresh answers, so that the list of messages holds this refusal alone.
        Answers refused;
        QCOMPARE(MergeRun(s, refused.hooks()).run(notes.steps()), MergeRun::End::Refused);
        QCOMPARE(refused.messages, QStringList{"The code A33 in row 1 names no field: use A1 to A32."});
    }
};

// The main function without a GUI application, so the tests run where there is no display.
QTEST_GUILESS_MAIN(TestMergeRun)
#include "tst_merge_run.moc"
