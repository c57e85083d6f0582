// Class averages and final averages: one table over every scheme, the mid-term variant,
// rows of students without the course, the messages and the 62-65 warning.
#include "students/data/averages.h"
#include <QTest>

using namespace qm;

namespace {
// q1..q4, class average, school exam, Regents exam, final average; effort/conduct blank.
MarkCells row(const QStringList& v) {
    // Input positions map to cells 0, 2, 4 and 6 for the quarters, then 8, 9, 10 and 11 for class
    // average, school exam, Regents exam and final average. Cells 1, 3, 5 and 7 are effort and
    // conduct.
    MarkCells c;
    const int at[8] = {0, 2, 4, 6, 8, 9, 10, 11};
    // Every cell is first given blank text of its own column's form, so a row with fewer than
    // eight marks still has well-formed cells.
    for (int i = 0; i < 12; ++i)
        c[i] = marks::fixed(QString(), i);
    // A short list stops here at its own size, so L{"80", "90"} sets cells 0 and 2 only.
    for (int i = 0; i < 8 && i < v.size(); ++i)
        c[at[i]] = marks::fixed(v[i], at[i]);
    return c;
}
// The rows named "not taken" put this mark in all eight positions. Some schemes leave it standing,
// while others write over it.
const QString kNot = QString(3, QChar(0xF8));
} // namespace

class TestAverages : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the three option texts, the student's position, the marks and then what must
    // come out. The values must be streamed in the order the columns are added, with the same
    // types.
    void schemes_data() {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("label"); // item 10
        QTest::addColumn<QString>("warn");  // item 36
        // The position appears in messages only: 16 gives "student # 16" in the row "qv 4.5 asks".
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("in"); // q1 q2 q3 q4 class sch reg final
        QTest::addColumn<QString>("classAverage");
        QTest::addColumn<QString>("finalAverage");
        QTest::addColumn<QStringList>("messages");
        using L = QStringList;

        // Standard scheme.
        QTest::newRow("std two quarters") << "" << "" << "" << 1 << L{"80", "90"} << " 85" << " 85" << L{};
        // With no quarter and no exam there is nothing to average, so the typed 77 and 88 stay.
        // Typed marks start at the left ("77 "), computed ones have a leading blank (" 85").
        QTest::newRow("std blank keeps both") << "" << "" << "" << 1 << L{"", "", "", "", "77", "", "", "88"} << "77 " << "88 " << L{};
        // (0 + 100) / 2 = 50. If 0 were taken for a blank, the result would be 100.
        QTest::newRow("std zero is a mark") << "" << "" << "" << 1 << L{"0", "100"} << " 50" << " 50" << L{};
        // P and A hold no number and do not enter the divisor, while 85A is read as 85, so the
        // average is 85 / 1.
        QTest::newRow("std letters left out") << "" << "" << "" << 1 << L{"P", "A", "85A"} << " 85" << " 85" << L{};
        // The digit makes A0 a numeric mark worth 0: (0 + 90) / 2 = 45.
        QTest::newRow("std A0 counts as 0") << "" << "" << "" << 1 << L{"A0", "90"} << " 45" << " 45" << L{};
        // The final is (80 + 90 + 70 + 100) / 4 = 85. The class average uses the quarters alone,
        // (80 + 90) / 2, which is also 85.
        QTest::newRow("std exams weigh as quarters") << "" << "" << "" << 1 << L{"80", "90", "", "", "", "70", "100"} << " 85" << " 85"
                                                   << L{};
        // The final is (80 + 100) / 2 = 90. Counting the class average of 80 as another mark would
        // give 87.
        QTest::newRow("std class average not in final") << "" << "" << "" << 1 << L{"80", "", "", "", "", "100"} << " 80" << " 90"
                                                       << L{};
        QTest::newRow("std one digit") << "" << "" << "" << 1 << L{"7"} << " 7 " << " 7 " << L{};
        QTest::newRow("std hundred fills") << "" << "" << "" << 1 << L{"100", "100"} << "100" << "100" << L{};
        // A scheme name without rules of its own falls back to the standard one. (80 + 91) / 2 =
        // 85.5 is written as 86.
        QTest::newRow("std other scheme name") << "AB" << "" << "" << 1 << L{"80", "91"} << " 86" << " 86" << L{};
        QTest::newRow("std not taken unchanged") << "" << "" << "" << 1 << L{kNot, kNot, kNot, kNot, kNot, kNot, kNot, kNot} << kNot
                                                << kNot << L{};
        // A mark too large to use spoils the whole computation: the 80 beside it is not averaged
        // alone, and both averages stay blank.
        QTest::newRow("std exponent out of range unchanged") << "" << "" << "" << 1 << L{"9E9", "80"} << "   " << "   " << L{};
        // Standard with a mid-term exam in the class-average column.
        QTest::newRow("mte mid-term counts") << "" << "MTE" << "" << 1 << L{"80", "90", "", "", "70", "100"} << "70 " << " 85" << L{};
        // The mid-term is enough without any quarter: (80 + 90) / 2 = 85, and the 80 stays in its
        // own column.
        QTest::newRow("mte no quarters") << "" << "MTE" << "" << 1 << L{"", "", "", "", "80", "90"} << "80 " << " 85" << L{};
        // In small letters the label has no effect: the typed 70 is replaced by (80 + 90) / 2 = 85
        // and stays out of the final, which would otherwise be 80.
        QTest::newRow("mte is case-sensitive") << "" << "mte" << "" << 1 << L{"80", "90", "", "", "70"} << " 85" << " 85" << L{};
        // "KQ": quarters count double in the final.
        QTest::newRow("kq quarters double") << "KQ" << "" << "" << 1 << L{"80", "90", "", "", "", "70"} << " 85" << " 82" << L{};
        // This scheme combined with MTE computes nothing, so both the mid-term 70 and the typed
        // final 55 stay as they were.
        QTest::newRow("kq mte keeps final") << "KQ" << "MTE" << "" << 1 << L{"80", "90", "", "", "70", "100", "", "55"} << "70 "
                                           << "55 " << L{};
        // "QV": letter grades from points.
        QTest::newRow("qv two quarters doubled") << "QV" << "MTE" << "" << 1 << L{"A", "A", "", "", "70", "B"} << "   " << " A "
                                                << L{};
        QTest::newRow("qv all A") << "QV" << "" << "" << 1 << L{"A", "A", "A", "A", "", "A"} << "   " << " A " << L{};
        // The final has no A+, even when every mark is one.
        QTest::newRow("qv all A+") << "QV" << "" << "" << 1 << L{"A+", "A+", "A+", "A+", "", "A+"} << "   " << " A " << L{};
        // With A as 4, B+ as 3.5 and B as 3 points, the sum is 4 + 4 + 4 + 3.5 + 3 = 18.5, which
        // is still below an A.
        QTest::newRow("qv 18.5 is B+") << "QV" << "" << "" << 1 << L{"A", "A", "A", "B+", "", "B"} << "   " << " B+" << L{};
        // Four D at 1 point and a "+" at 0.5 make 4.5. The cell gets F for the time being, and the
        // message leaves the choice between D and F to the user.
        QTest::newRow("qv 4.5 asks") << "QV" << "" << "" << 16 << L{"D", "D", "D", "D", "", "+"} << "   " << " F "
                                    << L{"Average for student # 16 is 4.5 manually enter a D or F when this routine ends."};
        // Here the sum is 1 + 1 + 1 + 0 + 0.5 = 3.5, an F with no question asked.
        QTest::newRow("qv 3.5 is F") << "QV" << "" << "" << 1 << L{"D", "D", "D", "F", "", "+"} << "   " << " F " << L{};
        QTest::newRow("qv small letters earn nothing") << "QV" << "" << "" << 1 << L{"a", "b", "c", "d"} << "   " << " F " << L{};
        // Unlike the standard scheme, an empty row is not left alone here: no points means F.
        QTest::newRow("qv blank row") << "QV" << "" << "" << 1 << L{} << "   " << " F " << L{};
        // One A is scaled to four quarters, 4 x 4 = 16 points. The missing exam adds nothing, so
        // the grade is B.
        QTest::newRow("qv one quarter to a year") << "QV" << "" << "" << 1 << L{"A"} << "   " << " B " << L{};
        // The three quarters make 12 points, scaled by 4/3 to 16. The exam's 4 brings the sum to
        // 20, an A.
        QTest::newRow("qv three quarters to a year") << "QV" << "" << "" << 1 << L{"A", "A", "A", "", "", "A"} << "   " << " A " << L{};
        QTest::newRow("qv not taken") << "QV" << "" << "" << 1 << L{kNot, kNot, kNot, kNot, kNot, kNot, kNot, kNot} << "   " << " F "
                                     << L{};
        // "ZW": a block of four quarters with the class average and school exam.
        QTest::newRow("zw two quarters and class average") << "ZW" << "" << "" << 1 << L{"80", "90", "", "", "85"} << "85 " << " 85"
                                                          << L{};
        // 80 + 90 + 85 = 255 is scaled by 4/3 to 340, and 340 / 4 = 85.
        QTest::newRow("zw three quarters to a year") << "ZW" << "" << "" << 1 << L{"80", "90", "85"} << "   " << " 85" << L{};
        // The quarter block keeps its weight of four even when empty: (0 + 85 + 90) / 6 = 29.2,
        // written as 29.
        QTest::newRow("zw no quarters") << "ZW" << "" << "" << 1 << L{"", "", "", "", "85", "90"} << "85 " << " 29" << L{};
        // The quarters give (0 + 80) x 2 / 4 = 40. Counting the two zeros in the class average and
        // exam cells would divide by 6 and give 27.
        QTest::newRow("zw quarter zero counts, exam zero skipped") << "ZW" << "" << "" << 1 << L{"0", "80", "", "", "0", "0"} << "0  "
                                                                  << " 40" << L{};
        // With the Regents 20 included, the final would be 340 / 5 = 68 and not 80.
        QTest::newRow("zw regents unused") << "ZW" << "" << "" << 1 << L{"80", "80", "80", "80", "", "", "20"} << "   " << " 80"
                                          << L{};
        QTest::newRow("zw blank keeps") << "ZW" << "" << "" << 1 << L{"", "", "", "", "", "", "", "71"} << "   " << "71 " << L{};
        QTest::newRow("zw not taken") << "ZW" << "" << "" << 1 << L{kNot, kNot, kNot, kNot, kNot, kNot, kNot, kNot} << kNot << kNot
                                     << L{};
        // "XH": a full year counts double.
        QTest::newRow("xh full year double") << "XH" << "" << "" << 1 << L{"80", "80", "90", "90", "", "70"} << "   " << " 83" << L{};
        // Less than a full year is scaled to four quarters, 255 x 4/3 = 340, and 340 / 4 = 85.
        QTest::newRow("xh three quarters to a year") << "XH" << "" << "" << 1 << L{"80", "90", "85"} << "   " << " 85" << L{};
        // The single quarter is scaled to four but not doubled: (80 x 4 + 90) / 5 = 82. Doubling
        // it as for a full year would give 81.
        QTest::newRow("xh one quarter") << "XH" << "" << "" << 1 << L{"80", "", "", "", "", "90"} << "   " << " 82" << L{};
        // "Q2": quarters and exams over five.
        QTest::newRow("q2 two quarters double") << "Q2" << "" << "" << 1 << L{"80", "90", "", "", "", "85"} << "   " << " 85" << L{};
        // The divisor stays five without an exam: 340 / 5 = 68.
        QTest::newRow("q2 four quarters") << "Q2" << "" << "" << 1 << L{"80", "90", "80", "90"} << "   " << " 68" << L{};
        // An empty row becomes 0 here. The 70 is cleared and not counted even under MTE, since 70
        // / 5 would give 14.
        QTest::newRow("q2 blank row") << "Q2" << "MTE" << "" << 1 << L{"", "", "", "", "70"} << "   " << " 0 " << L{};
        QTest::newRow("q2 not taken") << "Q2" << "" << "" << 1 << L{kNot, kNot, kNot, kNot, kNot, kNot, kNot, kNot} << "   " << " 0 "
                                     << L{};
        // The 62-65 warning.
        QTest::newRow("warn 63") << "" << "" << "ZW" << 3 << L{"63"} << " 63" << " 63" << L{"Student # 3 has an avarage of  63"};
        QTest::newRow("warn 64 zw") << "ZW" << "" << "ZW" << 1 << L{"64", "64", "64", "64"} << "   " << " 64"
                                   << L{"Student # 1 has an avarage of  64"};
        // Together with the rows for 63, 64 and 65 this fixes both limits as exclusive: 62 and 65
        // give no message.
        QTest::newRow("warn not 62") << "" << "" << "ZW" << 1 << L{"62"} << " 62" << " 62" << L{};
        QTest::newRow("warn not 65") << "" << "" << "ZW" << 1 << L{"65"} << " 65" << " 65" << L{};
        QTest::newRow("warn off") << "" << "" << "" << 1 << L{"63"} << " 63" << " 63" << L{};
        // The warning looks at the final cell even when nothing was computed. The text is quoted
        // as stored, so the blank follows the number in "64 ".
        QTest::newRow("warn on a kept final") << "ZW" << "" << "ZW" << 2 << L{"", "", "", "", "", "", "", "64"} << "   " << "64 "
                                             << L{"Student # 2 has an avarage of 64 "};
        // The points are (3 + 3) x 2 = 12, a C+. A letter final has no number to compare with the
        // limits.
        QTest::newRow("warn never for letters") << "QV" << "" << "ZW" << 1 << L{"B", "B"} << "   " << " C+" << L{};
    }
    void schemes() {
        QFETCH(QString, scheme);
        QFETCH(QString, label);
        QFETCH(QString, warn);
        QFETCH(int, position);
        QFETCH(QStringList, in);
        QFETCH(QString, classAverage);
        QFETCH(QString, finalAverage);
        QFETCH(QStringList, messages);
        MarkCells r = row(in);
        // The computation writes into r itself, so the input is copied first to show which cells
        // changed.
        const MarkCells before = r;
        const QStringList got = computeStudentAverages(r, position, {scheme, label, warn});
        QCOMPARE(r[marks::ClassAverage], classAverage);
        QCOMPARE(r[marks::FinalAverage], finalAverage);
        QCOMPARE(got, messages);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(r[c], before[c]); // quarter and effort/conduct cells are never touched
        QCOMPARE(r[marks::SchoolExam], before[marks::SchoolExam]);
        QCOMPARE(r[marks::RegentsExam], before[marks::RegentsExam]);
        // A second computation gives the same columns.
        MarkCells again = r;
        // This time the final cell is already filled, so a scheme that took its own result as
        // input would give another value.
        computeStudentAverages(again, position, {scheme, label, warn});
        QCOMPARE(again[marks::FinalAverage], finalAverage);
    }

    void numericMarks_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<int>("fnv");
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("hundred") << "100" << 1;
        QTest::newRow("leading blank") << " 85" << 1;
        QTest::newRow("letter") << "A" << 0;
        QTest::newRow("pass") << "P" << 0;
        QTest::newRow("blank") << "   " << 0;
        // This agrees with the row "std A0 counts as 0": a single digit makes the mark numeric,
        // even a zero after a letter.
        QTest::newRow("letter then zero") << "A0" << 1;
    }
    void numericMarks() {
        QFETCH(QString, mark);
        QFETCH(int, fnv);
        QCOMPARE(int(marks::FNV(mark)), fnv);
    }

    void averageTexts_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("85") << 85 << " 85";
        QTest::newRow("100") << 100 << "100";
        QTest::newRow("7") << 7 << " 7 ";
        // The text is three characters wide. Longer numbers keep their last three digits, while
        // shorter ones get a leading blank for the sign and are filled on the right, as in " 7 ".
        QTest::newRow("1234") << 1234 << "234";
        QTest::newRow("0") << 0 << " 0 ";
        QTest::newRow("-5") << -5 << "-5 ";
    }
    void averageTexts() {
        QFETCH(int, value);
        QFETCH(QString, text);
        QCOMPARE(marks::averageText(value), text);
    }
};

// The test class is declared in this source file, so the .moc file named after it must be included
// below for Q_OBJECT to link.
QTEST_MAIN(TestAverages)
#include "tst_averages.moc"
