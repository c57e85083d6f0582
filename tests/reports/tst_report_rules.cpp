// The rules under the report printouts: the field formatters, the marking rules of the report
// card, the message wrapping, the range, the progress codes, and the record layouts the
// printouts read (schedules, progress entries, detention entries).
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "records/data/progress_report_record.h"
#include "reports/data/report_card_message.h"
#include "reports/report_cards/progress_reports.h"
#include "reports/report_cards/report_cards.h"
#include "reports/report_text.h"
#include "scheduling/data/student_schedule.h"
#include "test_support.h"

using namespace qm;
using qm::test::Sandbox;

// Checks the report rules directly, without printing a report, by comparing results with values
// written out here. Many tests come in pairs: a slot ending in _data fills a table, and the slot
// of the same name runs once per row and fetches the columns by name. The marking tests share one
// path: a Sandbox is made, an item is set through qep(), a ReportCardMarking is built for a
// quarter and reset, marks go in, and return values or running totals are read. Marks are
// three-character strings, and credits of -1 stand for a pass/fail course. The record and file
// tests compare stored bytes, so a moved field or changed separator shows at once.
class TestReportRules : public QObject {
    Q_OBJECT
private slots:
    // The "got" column holds finished strings, so the formatters run while the table is being
    // built and the body only compares.
    void formatters_data() {
        QTest::addColumn<QString>("got");
        QTest::addColumn<QString>("want");
        // Zero has no digit to show under hashes: without decimals the result is empty, and with
        // one decimal it begins at the point.
        QTest::newRow("hashes of 0") << formatHashes(0, 0) << QString();
        QTest::newRow("hashes, one decimal") << formatHashes(0, 1) << QStringLiteral(".0");
        QTest::newRow("hashes, two decimals") << formatHashes(83.3333, 2) << QStringLiteral("83.33");
        // 70.5 lies exactly between two results; rounding half to even would print 70.
        QTest::newRow("hashes, half away from zero") << formatHashes(70.5, 0) << QStringLiteral("71");
        // Binary holds 0.25 and 84.625 exactly, so these two rows are true ties: half to even
        // would print 0.2 and 84.62.
        QTest::newRow("zero picture keeps a digit") << formatZeroPicture(0.25, 1) << QStringLiteral("0.3");
        QTest::newRow("zero picture, exact half up") << formatZeroPicture(84.625, 2) << QStringLiteral("84.63");
    }
    void formatters() {
        QFETCH(QString, got);
        QFETCH(QString, want);
        QCOMPARE(got, want);
    }

    // A single character in the last position moves to the middle one, so later rules find it in a
    // fixed place. Marks with two characters, such as " 85" and "B+ ", keep their positions.
    void normaliseMark_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("letter right-aligned") << QStringLiteral("  A") << QStringLiteral(" A ");
        QTest::newRow("digit right-aligned") << QStringLiteral("  8") << QStringLiteral(" 8 ");
        QTest::newRow("blank stays blank") << QStringLiteral("   ") << QStringLiteral("   ");
        QTest::newRow("number unchanged") << QStringLiteral(" 85") << QStringLiteral(" 85");
        QTest::newRow("left letter unchanged") << QStringLiteral("B+ ") << QStringLiteral("B+ ");
    }
    void normaliseMark() {
        QFETCH(QString, mark);
        QFETCH(QString, normalised);
        QCOMPARE(ReportCardMarking::NormaliseMark(mark), normalised);
    }

    void letterGradePoints_data() {
        QTest::addColumn<QString>("mark");
        QTest::addColumn<float>("points");
        // A letter earns its points at each of the three positions, so a mark need not pass
        // through NormaliseMark first. The mark also names the row, which tells which position
        // failed.
        for (const char* m : {" A ", "  A", "A  "})
            QTest::newRow(m) << QString::fromLatin1(m) << 4.0f;
        QTest::newRow("B+") << QStringLiteral("B+ ") << 3.5f;
        QTest::newRow("D") << QStringLiteral("  D") << 1.0f;
        // The rows from here on are marks outside the scale. They give 0 rather than the points of
        // the nearest letter, so "A- " does not fall back to 4.
        QTest::newRow("minus grade") << QStringLiteral("A- ") << 0.0f;
        QTest::newRow("small letter") << QStringLiteral(" a ") << 0.0f;
        QTest::newRow("number") << QStringLiteral(" 85") << 0.0f;
    }
    void letterGradePoints() {
        QFETCH(QString, mark);
        QFETCH(float, points);
        QCOMPARE(ReportCardMarking::LetterGradePoints(mark), points);
    }

    // Quarter averages by item 30, over marks 90 and 80 (credits 1 and 1, or 1 and 0.5) and a
    // course without credits marked 50.
    void quarterAverages_data() {
        QTest::addColumn<QString>("item30");
        QTest::addColumn<float>("secondCredits");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<double>("average");
        // (90 + 80) / 2 = 85. The course without credits must stay out: counting its 50 would give
        // 220 / 3, about 73.3.
        QTest::newRow("standard") << QString() << 1.0f << QStringList{QStringLiteral(" 90"), QStringLiteral(" 80")} << 85.0;
        // The weighted sum is 90 + 40 = 130 over 1.5 credits, about 86.67, where the plain mean
        // would stay at 85.
        QTest::newRow("credit weighted") << QStringLiteral("YK") << 0.5f << QStringList{QStringLiteral(" 90"), QStringLiteral(" 80")}
                                         << (90.0 + 0.5 * 80.0) / 1.5;
        // Letters become points before averaging: (4 + 3.5) / 2 = 3.75.
        QTest::newRow("grade points") << QStringLiteral("QV") << 1.0f << QStringList{QStringLiteral(" A "), QStringLiteral("B+ ")} << 3.75;
        // A number counts once, by its value, beside a letter's points.
        QTest::newRow("grade points with a number") << QStringLiteral("QV") << 1.0f << QStringList{QStringLiteral(" A "), QStringLiteral(" 85")}
                                                    << (4.0 + 85.0) / 2.0;
    }
    void quarterAverages() {
        QFETCH(QString, item30);
        QFETCH(float, secondCredits);
        QFETCH(QStringList, marks);
        QFETCH(double, average);
        Sandbox sb;
        qep().setItem(30, item30);
        ReportTables t;
        ReportCardMarking m(t, 1);
        // The order matters: reset clears the sums, the accumulating calls add to them, and
        // QuarterAverage holds an average once FinishAverages has run.
        m.reset();
        m.AccumulateQuarterMark(1, marks[0], 1.0f);
        m.AccumulateQuarterMark(1, marks[1], secondCredits);
        m.AccumulateQuarterMark(1, QStringLiteral(" 50"), 0.0f);
        m.FinishAverages();
        // A quotient such as 130 / 1.5 has no exact binary form, and the credits are floats, so
        // the comparison allows a small difference.
        QVERIFY(qAbs(m.QuarterAverage[1] - average) < 1e-4);
    }

    void passFail_data() {
        QTest::addColumn<QString>("item34");
        QTest::addColumn<QString>("finalAverage");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<bool>("credits");
        QTest::newRow("pass") << QString() << QStringLiteral(" 70") << QStringLiteral(" P ") << true;
        QTest::newRow("fail") << QString() << QStringLiteral(" 60") << QStringLiteral(" F ") << false;
        QTest::newRow("F in the mark") << QStringLiteral("Q2") << QStringLiteral("70F") << QStringLiteral(" F ") << false;
        // A lone character is judged neither pass nor fail. It prints in its own position and
        // earns no credits.
        QTest::newRow("single character kept") << QString() << QStringLiteral("  8") << QStringLiteral("  8") << false;
        // Under YK the number is printed in place of P, yet the course still earns its credits:
        // what is printed and what is credited are separate decisions.
        QTest::newRow("YK keeps the mark") << QStringLiteral("YK") << QStringLiteral(" 70") << QStringLiteral(" 70") << true;
    }
    void passFail() {
        QFETCH(QString, item34);
        QFETCH(QString, finalAverage);
        QFETCH(QString, printed);
        QFETCH(bool, credits);
        Sandbox sb;
        qep().setItem(34, item34);
        ReportTables t;
        ReportCardMarking m(t, 4);
        m.reset();
        // The -1 passed as credits marks the course as pass/fail, here and in the credits check
        // below. The returned mark is the one to print, so the credits must be judged on it and
        // not on the average that went in.
        const QString fa = m.ApplyPassFail(finalAverage, true, -1.0f);
        QCOMPARE(fa, printed);
        // The returned mark is normalised first, so "  8" is judged as " 8 ".
        QCOMPARE(m.CreditsCellShown(ReportCardMarking::NormaliseMark(fa), -1.0f), credits);
        // A passed course with credits of -1 adds one whole credit to the total, not minus one.
        // The total is read after CreditsCellShown because that call does the adding.
        QCOMPARE(m.TotalCredits, credits ? 1.0f : 0.0f);
    }

    // Credits show at quarter 4, at quarter 2 below one credit, and at every quarter under ZW,
    // where they now count in the total too.
    void creditsCell_data() {
        QTest::addColumn<QString>("item27");
        QTest::addColumn<int>("quarter");
        QTest::addColumn<float>("credits");
        QTest::addColumn<bool>("shown");
        // The rows differ in quarter and credits while the mark stays a passing 80. One credit
        // shows at quarter 4 but not at quarter 2, a half credit shows at quarter 2 but not at
        // quarter 1, and ZW lifts the quarter limit.
        QTest::newRow("quarter 4") << QString() << 4 << 1.0f << true;
        QTest::newRow("quarter 2, whole credit") << QString() << 2 << 1.0f << false;
        QTest::newRow("quarter 2, half credit") << QString() << 2 << 0.5f << true;
        QTest::newRow("quarter 1") << QString() << 1 << 0.5f << false;
        QTest::newRow("ZW, quarter 1") << QStringLiteral("ZW") << 1 << 1.0f << true;
    }
    void creditsCell() {
        QFETCH(QString, item27);
        QFETCH(int, quarter);
        QFETCH(float, credits);
        QFETCH(bool, shown);
        Sandbox sb;
        qep().setItem(27, item27);
        ReportTables t;
        ReportCardMarking m(t, quarter);
        m.reset();
        QCOMPARE(m.CreditsCellShown(QStringLiteral(" 80"), credits), shown);
        // Deciding the cell also updates the total, so asking twice for one course would count it
        // twice. A hidden cell leaves the total at 0.
        QCOMPARE(m.TotalCredits, shown ? credits : 0.0f);
        // A failing mark hides the credits in each row, even where quarter and item would show
        // them.
        QCOMPARE(m.CreditsCellShown(QStringLiteral(" 50"), credits), false);
    }

    void finalAverage_data() {
        QTest::addColumn<QString>("item27");
        QTest::addColumn<double>("average");
        // Marks 80 (1 credit), 95 (0.5 credit), 70 on a course without credits, P on pass/fail.
        QTest::newRow("credit weighted") << QString() << (80.0 + 47.5) / 1.5;
        // A whole credit weighs 2 and a half credit weighs 1, so the sum is 160 + 95 = 255 over 3.
        // The course without credits still weighs nothing.
        QTest::newRow("ZW weights") << QStringLiteral("ZW") << (2 * 80.0 + 95.0) / 3.0;
        // Credits are ignored here, so the 70 counts as well: 245 / 3, about 81.67. The P stays
        // out, since the divisor is 3 and not 4.
        QTest::newRow("KX plain mean") << QStringLiteral("KX") << (80.0 + 95.0 + 70.0) / 3.0;
    }
    void finalAverage() {
        QFETCH(QString, item27);
        QFETCH(double, average);
        Sandbox sb;
        qep().setItem(27, item27);
        ReportTables t;
        ReportCardMarking m(t, 4);
        m.reset();
        m.AccumulateFinalAverage(QStringLiteral(" 80"), 1.0f);
        m.AccumulateFinalAverage(QStringLiteral(" 95"), 0.5f);
        m.AccumulateFinalAverage(QStringLiteral(" 70"), 0.0f);
        // This call must leave both sum and divisor alone; a P counted as zero would pull the
        // average down in each row.
        m.AccumulateFinalAverage(QStringLiteral(" P "), -1.0f);
        m.FinishAverages();
        QVERIFY(qAbs(m.FinalAverage - average) < 1e-4);
    }

    void averagePicture_data() {
        QTest::addColumn<QString>("item31");
        QTest::addColumn<QString>("printed");
        // Without decimals the text is padded to three characters, the width of a mark.
        QTest::newRow("blank") << QString() << QStringLiteral("85 ");
        QTest::newRow("one decimal") << QStringLiteral("1") << QStringLiteral("85.0");
        QTest::newRow("two decimals") << QStringLiteral("2") << QStringLiteral("85.00");
        QTest::newRow("QV has no decimals") << QStringLiteral("QV") << QStringLiteral("85 ");
    }
    void averagePicture() {
        QFETCH(QString, item31);
        QFETCH(QString, printed);
        Sandbox sb;
        qep().setItem(31, item31);
        QCOMPARE(ReportCardMarking::formatAverage(85), printed);
        // The total does not depend on item 31, so it must be the same in each row: 2 + 0 + 3 + 1
        // = 6, with the empty count read as zero.
        QCOMPARE(ReportCardMarking::AttendanceTotal(QStringLiteral("2 "), QString(), QStringLiteral(" 3"), QStringLiteral("1")), 6);
    }

    // Stored counts in the forms the runtime read: blanks anywhere, signs, an exponent, letters
    // after the digits, leading zeros.
    void attendanceTotals_data() {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<int>("total");
        // Blanks are skipped even between digits, so "1 2" reads as twelve and not as one.
        QTest::newRow("blank inside") << QStringList{QStringLiteral("1 2"), QString(), QString(), QString()} << 12;
        QTest::newRow("minus") << QStringList{QStringLiteral(" -3"), QStringLiteral("5"), QString(), QString()} << 2;
        // "1E1" is read as 1 times 10 to the first, so the sum is 4 + 10.
        QTest::newRow("plus and exponent") << QStringList{QStringLiteral("+4"), QStringLiteral("1E1"), QString(), QString()} << 14;
        // Reading stops at the first letter that cannot belong to a number: "7A" gives 7, and "A"
        // alone gives 0. With the 4 after the tab that makes 11.
        QTest::newRow("tab and letters") << QStringList{QStringLiteral("\t4"), QStringLiteral("7A"), QStringLiteral("A"), QStringLiteral("  ")} << 11;
        // Leading zeros do not switch to octal: "010" is ten, giving 7 + 10 + 1 + 2 = 20, where
        // octal would give 18.
        QTest::newRow("leading zeros") << QStringList{QStringLiteral("007"), QStringLiteral("010"), QStringLiteral(" 1"), QStringLiteral("2 ")} << 20;
    }
    void attendanceTotals() {
        QFETCH(QStringList, counts);
        QFETCH(int, total);
        QCOMPARE(ReportCardMarking::AttendanceTotal(counts[0], counts[1], counts[2], counts[3]), total);
    }

    void messageWrap_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<int>>("lengths");
        const QString words = QStringLiteral("word ").repeated(24).left(120);
        // Sixteen words take 16 * 4 + 15 = 79 characters, one over the limit of 78, so the first
        // line holds fifteen words in 74. The blank at the break is dropped, and the remaining 45
        // characters keep their trailing blank.
        QTest::newRow("120 characters with blanks") << words << QList<int>{74, 45};
        // Text without a blank cannot be broken, so it stays whole beyond the limit and an empty
        // line follows it.
        QTest::newRow("100 characters without a blank") << QString(100, u'x') << QList<int>{100, 0};
        QTest::newRow("short") << QStringLiteral("Hello") << QList<int>{5};
        QTest::newRow("empty") << QString() << QList<int>{};
        // Seven words fill 69 characters and an eighth would need 79. Two breaks drop two blanks:
        // 69 + 69 + 60 = 198 of the 200.
        QTest::newRow("200 characters") << QStringLiteral("abcdefghi ").repeated(20) << QList<int>{69, 69, 60};
    }
    void messageWrap() {
        QFETCH(QString, message);
        QFETCH(QList<int>, lengths);
        const QStringList lines = wrapMessageLines(message);
        QList<int> got;
        for (const QString& l : lines) {
            got << int(l.size());
            // A line over 78 characters is accepted when it holds no blank to break at.
            QVERIFY(l.size() <= 78 || !l.contains(u' '));
        }
        QCOMPARE(got, lengths);
    }

    void messageFileKeepsEveryLine() {
        Sandbox sb;
        // The empty third line matters: a reader or writer that skipped empty lines would join the
        // second and fourth paragraphs.
        const QString text = QStringLiteral("First line of the message\nSecond line\n\nFourth after a blank one");
        writeReportCardMessage(QStringLiteral("RCMESS.L26"), text);
        // Each line ends in CR LF in the file, the last one included. Reading turns them back into
        // plain line feeds and drops the final one, so the text survives the round trip unchanged.
        QCOMPARE(sb.readBytes(QStringLiteral("RCMESS.L26")),
                 QByteArray("First line of the message\r\nSecond line\r\n\r\nFourth after a blank one\r\n"));
        QCOMPARE(readReportCardMessage(QStringLiteral("RCMESS.L26")), text);
        // A message file that does not exist reads as an empty message and raises no error.
        QCOMPARE(readReportCardMessage(QStringLiteral("missing.L26")), QString());
    }

    void tables() {
        QCOMPARE(nextYearCodeOf(QStringLiteral("98")), QStringLiteral("99"));
        // Year codes have two digits and wrap at the century, so 99 is followed by 00 and not by
        // 100. The 05 below checks that the leading zero is kept.
        QCOMPARE(nextYearCodeOf(QStringLiteral("99")), QStringLiteral("00"));
        QCOMPARE(nextYearCodeOf(QStringLiteral("05")), QStringLiteral("06"));
        // The same index means different grades in the two tables: Freshman stands at 1 for "H"
        // and at 9 for "E". The names are padded to nine characters, so printed columns keep their
        // width.
        const auto high = reportGradeNames(QStringLiteral("H"));
        const auto elementary = reportGradeNames(QStringLiteral("E"));
        QCOMPARE(high[1], QStringLiteral("Freshman "));
        QCOMPARE(high[9], QStringLiteral("NO GRADE "));
        QCOMPARE(elementary[1], QStringLiteral("First    "));
        QCOMPARE(elementary[9], QStringLiteral("Freshman "));
        QCOMPARE(elementary[13], QStringLiteral("K        "));
        // A blank or zero pass mark is taken as not set and falls back to 65.
        QCOMPARE(passMarkOf(QString()), 65);
        QCOMPARE(passMarkOf(QStringLiteral("0")), 65);
        QCOMPARE(passMarkOf(QStringLiteral("70")), 70);
        // Letters continue the count after 9, and a small letter works too. A blank or a letter
        // outside the table gives index 0.
        QCOMPARE(gradeIndex(QStringLiteral("a")), 10);
        QCOMPARE(gradeIndex(QStringLiteral(" ")), 0);
        QCOMPARE(gradeIndex(QStringLiteral("G")), 0);
    }

    void courseTableLimits() {
        Sandbox sb;
        QStringList lines;
        // 500 courses are the most a table may hold, and they are numbered from 1, so course 500
        // must still be found.
        for (int i = 1; i <= 500; ++i)
            lines << QStringLiteral("Course %1,Teacher,1,,").arg(i);
        writeTextLines(QStringLiteral("COURSE.L26"), lines);
        const CourseTable t = readCourseTable(QStringLiteral("COURSE.L26"));
        QCOMPARE(t.count, 500);
        QCOMPARE(t.subject(500), QStringLiteral("Course 500"));
        // A number outside the table yields an empty subject or zero credits instead of reading
        // past the end, so callers may pass numbers straight from a record.
        QCOMPARE(t.subject(501), QString());
        QCOMPARE(t.credit(-3), 0.0f);
        // The 501st line makes the whole read fail; the extra course is not quietly dropped. A
        // missing file fails in the same way, unlike a missing message file.
        lines << QStringLiteral("One too many,,1,,");
        writeTextLines(QStringLiteral("COURSE.L26"), lines);
        QVERIFY_THROWS_EXCEPTION(QepError, readCourseTable(QStringLiteral("COURSE.L26")));
        QVERIFY_THROWS_EXCEPTION(QepError, readCourseTable(QStringLiteral("NONE.L26")));
    }

    void range_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("one");
        QTest::addColumn<QList<int>>("numbers");
        QTest::newRow("upwards") << QStringLiteral("3") << QStringLiteral("5") << false << QList<int>{3, 4, 5};
        QTest::newRow("downwards") << QStringLiteral("5") << QStringLiteral("3") << false << QList<int>{5, 4, 3};
        QTest::newRow("equal") << QStringLiteral("4") << QStringLiteral("4") << false << QList<int>{4};
        QTest::newRow("one ignores the end") << QStringLiteral("4") << QStringLiteral("9") << true << QList<int>{4};
        // Rounding half to even takes 2.5 to 2 and 3.5 to 4, so three numbers come out. Rounding
        // halves up would start at 3 and give two.
        QTest::newRow("half rounds to even") << QStringLiteral("2.5") << QStringLiteral("3.5") << false << QList<int>{2, 3, 4};
    }
    void range() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, one);
        QFETCH(QList<int>, numbers);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE((PrintRange{start, end, one}).numbers(), numbers);
    }

    void progressCodes_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("statusNumber");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<int>("ratingNumber");
        QTest::newRow("blank") << QStringLiteral(" ") << 0 << QStringLiteral(" ") << 0;
        QTest::newRow("small letters") << QStringLiteral("d") << 2 << QStringLiteral("4") << 4;
        QTest::newRow("digit in the table") << QStringLiteral("3") << 3 << QStringLiteral("1") << 1;
        // The two tables end at different places, so status and rating are bounded separately: 7
        // is beyond the first and 5 beyond the second, and both read as 0, the same as a blank.
        QTest::newRow("digits beyond the table read blank") << QStringLiteral("7") << 0 << QStringLiteral("5") << 0;
        QTest::newRow("other letters") << QStringLiteral("X") << 0 << QStringLiteral("A") << 0;
    }
    void progressCodes() {
        QFETCH(QString, status);
        QFETCH(int, statusNumber);
        QFETCH(QString, rating);
        QFETCH(int, ratingNumber);
        QCOMPARE(progressStatusNumber(status), statusNumber);
        QCOMPARE(progressRatingNumber(rating), ratingNumber);
    }

    void recordLayouts() {
        QString problem;
        // The layout writes its complaint into "problem", which becomes the failure message.
        QVERIFY2(StudentSchedule::layout().isConsistent(&problem), qPrintable(problem));
        QVERIFY(StudentSchedule::layout().coversWholeRecord());
        QVERIFY2(ProgressReportRecord::layout().isConsistent(&problem), qPrintable(problem));

        StudentSchedule s;
        s.setName(QStringLiteral("Ng, Farrah"));
        s.setRequest(3, QStringLiteral("117"));
        // A placement takes four bytes: the section number right-aligned in three, then its mark.
        // Places 1 and 2 lie side by side from byte 91, so together they read "  5e117m".
        s.placeRequest(1, 5, u'e');
        s.placeRequest(2, 117, u'm');
        // A mark without a number is a valid placement, and its section must read back as 0.
        s.setAssignment(4, QStringLiteral("   n"));
        s.setHomeroom(QStringLiteral("11C"));
        QCOMPARE(s.raw().mid(91, 8), QByteArray("  5e117m"));
        QCOMPARE(s.raw().mid(37, 3), QByteArray("117"));
        QCOMPARE(s.raw().mid(291, 3), QByteArray("11C"));
        QCOMPARE(s.assignedSection(1), 5);
        QCOMPARE(s.placementMark(2), QChar(u'm'));
        QCOMPARE(s.assignedSection(4), 0);
        QCOMPARE(s.requestedCourse(3), 117);
        QVERIFY(StudentSchedule().isFree());
        QVERIFY(!s.isFree());

        ProgressReportRecord p;
        QCOMPARE(ProgressReportRecord::entryOffset(3, 2), 107);
        // The entry fills seven bytes from 107: five single characters, then a comment number two
        // characters wide. The "7" is therefore padded with a blank and reads back as "7 ".
        p.setEntry(3, 2, ProgressEntry{QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                       QStringLiteral("4"), QStringLiteral("7")});
        QCOMPARE(p.raw().mid(107, 7), QByteArray("D12347 "));
        // The totals are 16-bit numbers with the low byte first: 12 is stored as 0c 00 and -1 as
        // ff ff. Two blanks read the same way would be 8224, which is why a fresh record needs its
        // own rule to give 0.
        p.setAbsenceTotal(12);
        p.setTardyTotal(-1);
        // The length must be given, because the bytes contain a zero at which a plain string
        // literal would end.
        QCOMPARE(p.raw().mid(380, 4), QByteArray("\x0c\x00\xff\xff", 4));
        QCOMPARE(p.entry(3, 2).CommentNo, QStringLiteral("7 "));
        // A record never stamped holds blanks where the totals go.
        QCOMPARE(ProgressReportRecord().absenceTotal(), int16_t(0));
    }

    void detentionLines() {
        // Blanks around the fields are dropped on reading and not written back, so a padded line
        // comes out shorter than it went in.
        const DetentionEntry e = DetentionEntry::fromLine(QStringLiteral("  7 ,T, 15 ,late to homeroom   ,2,10/02/26"));
        QCOMPARE(e.StudentNo, int16_t(7));
        QCOMPARE(e.Offense, QStringLiteral("T"));
        QCOMPARE(e.Minutes, int16_t(15));
        QCOMPARE(e.ExplanatoryText, QStringLiteral("late to homeroom"));
        QCOMPARE(e.line(), QStringLiteral("7,T,15,late to homeroom,2,10/02/26"));
        // The end line parses to student number 0, so a reader can recognise it without comparing
        // text.
        QCOMPARE(DetentionEntry::fromLine(kDetentionEndLine).StudentNo, int16_t(0));
        // The older form carries two more fields at the end, the minutes fulfilled and the date
        // attended.
        const OldDetentionEntry o = OldDetentionEntry::fromLine(QStringLiteral("5,M,0,x Consolidated,1,10/20/26,30,10/21/26"));
        QCOMPARE(o.MinutesFulfilled, int16_t(30));
        QCOMPARE(o.DateAttended, QStringLiteral("10/21/26"));
        // Offence letters match in either case. An unknown letter, more than one character and an
        // empty text all give 0.
        QCOMPARE(FNO(QStringLiteral("t")), int16_t(2));
        QCOMPARE(FNO(QStringLiteral("M")), int16_t(14));
        QCOMPARE(FNO(QStringLiteral("Q")), int16_t(0));
        QCOMPARE(FNO(QStringLiteral("TX")), int16_t(0));
        QCOMPARE(FNO(QString()), int16_t(0));
        QCOMPARE(offenseCodes().first().listText(), QStringLiteral("L-late for class 3 times >60"));
        QCOMPARE(offenseCodes().last().listText(), QStringLiteral("M-consolidation of offenses >?"));
    }
};

// The class is defined in a source file, so the moc output has to be included after it; otherwise
// its meta-object would be missing at link time.
QTEST_MAIN(TestReportRules)
#include "tst_report_rules.moc"
