// Grade boxes: the filled box of the grade transfer under every ID-item variant (a fixture of
// whole boxes), the pass/fail rules, the cut decimals, values too wide for their cell, the
// grade code's year, the blank box of the editor and the side-by-side view of two boxes.
#include "base/line_draw.h"
#include "codelists/data/code_list_file.h"
#include "records/data/permanent_grade_box.h"
#include "test_support.h"
#include <QFile>
#include <QHash>

using namespace qm;

namespace {
GradeBoxCourses sampleCourses() {
    QVector<CourseLine> lines;
    const char* const rows[][2] = {{"Homeroom", "0"}, {"English 9", "1"}, {"Algebra I", ".5"},
                                   {"Phys Ed", "-1"}, {"Biology", "1.5"}, {"Art Studio", "1"}};
    for (const auto& r : rows)
        lines << CourseLine::fromFields({QLatin1String(r[0]), QStringLiteral("Teacher"), QLatin1String(r[1]), QString(), QString()});
    return GradeBoxCourses(lines);
}

// Marks chosen so that one box shows many cases: a course with no marks, one with only some
// columns filled, one with a makeup of nearly all, a pass/fail course, a final average below the
// pass mark of 65, and a letter grade.
GradeBoxMarks sampleMarks() {
    GradeBoxMarks m;
    m.name = QByteArray("SMITH, JOHN A").leftJustified(30);
    // The cells are two characters wide and the digit may stand on either side. The quarters add
    // up to 6 absences and, with two of them blank, 3 tardies.
    const char* abs[] = {"2 ", "1 ", "0 ", " 3"};
    const char* tar[] = {"1 ", "  ", "2 ", "  "};
    for (int q = 0; q < 4; ++q) {
        m.absences[q] = QLatin1String(abs[q]);
        m.tardies[q] = QLatin1String(tar[q]);
    }
    m.gradeCode = QStringLiteral("9");
    // Blanks all eight mark cells of a slot to their three-character width and returns a reference
    // into m, so the caller then sets only the marks it needs. Slots count from 0 but course
    // numbers from 1: slot 0 holds course "1".
    auto row = [&](int i, const char* c) -> GradeBoxMarks::Slot& {
        GradeBoxMarks::Slot& s = m.rows[i];
        s.courseNo = QLatin1String(c);
        for (QString* t : {&s.q1, &s.q2, &s.q3, &s.q4, &s.ca, &s.se, &s.re, &s.fa})
            *t = QStringLiteral("   ");
        return s;
    };
    row(0, "1");
    GradeBoxMarks::Slot& english = row(1, "2");
    english.q1 = QStringLiteral(" 88");
    english.q2 = QStringLiteral(" 92");
    english.se = QStringLiteral(" 85");
    english.fa = QStringLiteral(" 90");
    GradeBoxMarks::Slot& algebra = row(2, "3");
    algebra.q1 = QStringLiteral(" 78");
    algebra.q2 = QStringLiteral(" 82");
    algebra.ca = QStringLiteral(" 80");
    algebra.se = QStringLiteral(" 79");
    algebra.re = QStringLiteral(" 81");
    algebra.fa = QStringLiteral(" 80");
    row(3, "4").fa = QStringLiteral(" 70");
    GradeBoxMarks::Slot& biology = row(4, "5");
    biology.ca = QStringLiteral(" 62");
    biology.fa = QStringLiteral(" 60");
    row(5, "6").fa = QStringLiteral(" A+");
    // The last six of the twelve slots get a blank course number and so stand for unused rows.
    for (int i = 6; i < 12; ++i)
        row(i, "   ");
    return m;
}

// The fixture's boxes by variant, as bytes.
QHash<QString, QList<QByteArray>> fixtureBoxes() {
    // A line starting with "==" names a variant from its fourth character on; the lines below it
    // are that box's rows until the next heading. Empty lines and anything before the first
    // heading are skipped. If the file can't be opened the result is empty, and the size check in
    // filledBoxes fails.
    QFile f(test::fixturePath(QStringLiteral("records/fixtures/permanent/grade_boxes.txt")));
    QHash<QString, QList<QByteArray>> boxes;
    if (!f.open(QIODevice::ReadOnly))
        return boxes;
    QString current;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
        if (line.startsWith(u"=="))
            current = line.mid(3).trimmed();
        else if (!current.isEmpty() && !line.isEmpty())
            boxes[current] << toLineDrawBytes(line);
    }
    return boxes;
}

// The settings are passed as texts because blanks count: decimals of "0 " and of "" are separate
// variants with different boxes.
GradeBoxSettings settings(const char* school, const char* l27, const char* i28, const char* i34, int pass, const char* year) {
    GradeBoxSettings s;
    s.schoolCode = QLatin1String(school);
    s.labelScheme = QLatin1String(l27);
    s.decimals = QLatin1String(i28);
    s.passFail = QLatin1String(i34);
    s.passMark = pass;
    s.yearCode = QLatin1String(year);
    return s;
}
} // namespace

// QFETCH and addColumn carry the struct in a QVariant, which needs this declaration, at global
// scope and ahead of its first use.
Q_DECLARE_METATYPE(GradeBoxSettings)

class TestPermanentGradeBox : public QObject {
    Q_OBJECT
private slots:
    // Each row's name is also the heading of its box in the fixture, so a new row needs a box of
    // the same name there.
    void filledBoxes_data() {
        QTest::addColumn<GradeBoxSettings>("s");
        QTest::newRow("usual") << settings("SM", "", "0 ", "", 65, "97");
        QTest::newRow("one_decimal") << settings("SM", "", "1 ", "", 65, "97");
        QTest::newRow("two_decimals") << settings("SM", "", "2 ", "", 65, "97");
        QTest::newRow("credits_only") << settings("SM", "", "QV", "", 65, "97");
        QTest::newRow("no_average") << settings("SM", "", "", "", 65, "97");
        QTest::newRow("zw") << settings("SM", "ZW", "ZW", "ZW", 65, "99");
        QTest::newRow("kx") << settings("KX", "KX", "KX", "", 65, "97");
        QTest::newRow("pass_fail_off") << settings("SM", "", "0 ", "YK", 65, "97");
        QTest::newRow("pass_mark_75") << settings("SM", "", "2 ", "", 75, "05");
    }
    void filledBoxes() {
        QFETCH(GradeBoxSettings, s);
        // Static, so the fixture is read once for all the rows.
        static const QHash<QString, QList<QByteArray>> expected = fixtureBoxes();
        const QList<QByteArray> box = grade_box::filled(sampleMarks(), sampleCourses(), s);
        const QList<QByteArray> want = expected.value(QString::fromLatin1(QTest::currentDataTag()));
        // Checked before the loop, so a missing or short fixture box stops the test here instead
        // of being indexed past its end.
        QCOMPARE(want.size(), 20);
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(box[i].size(), 34);
            // Both sides are turned from line-draw bytes into text, so a failure prints readable
            // frames.
            QCOMPARE(fromLineDrawBytes(box[i]), fromLineDrawBytes(want[i]));
        }
    }

    void averageColumnsAndCutDecimals() {
        // Two courses of credits 1 and .5 with 90 and 80: sum 130, weight 1.5.
        GradeBoxMarks m = sampleMarks();
        // All twelve course numbers are blanked first, so that only the courses set below count in
        // the average.
        for (int i = 0; i < 12; ++i)
            m.rows[i].courseNo = QStringLiteral("   ");
        m.rows[0].courseNo = QStringLiteral("2");
        m.rows[0].fa = QStringLiteral(" 90");
        m.rows[1].courseNo = QStringLiteral("3");
        m.rows[1].fa = QStringLiteral(" 80");
        // The lambda holds m by reference, so later calls see the marks changed in between. Index
        // 17 is the eighteenth line, the one with the average and the credit total.
        const auto line18 = [&](const char* l27, const char* i28) {
            return fromLineDrawBytes(grade_box::filled(m, sampleCourses(), settings("SM", l27, i28, "", 65, "97"))[17]);
        };
        // 130 / 1.5 is 86.666..., so "0 " rounds to 87, while "1 " and "2 " cut the digits to
        // 86.66 and 86.666 where rounding would end in a 7.
        QCOMPARE(line18("", "0 "), QStringLiteral("         ║Average 87 ║ Crs.  1.5 ║"));
        QCOMPARE(line18("", "1 "), QStringLiteral("         ║ Ave 86.66 ║ Crs. 1.5  ║"));
        QCOMPARE(line18("", "2 "), QStringLiteral("         ║ Ave 86.666║ Crs. 1.5  ║"));
        // ZW counts the course of one credit twice: (180 + 80) / 3.
        QCOMPARE(line18("ZW", "2 "), QStringLiteral("         ║ Ave 86.666║ Crs. 1.5  ║"));
        // KX counts every final average once: (90 + 80) / 2.
        QCOMPARE(line18("KX", "0 "), QStringLiteral("         ║Average 85 ║ Crs.  1.5 ║"));
        // The whole average rounds a half up (Int of x + .5); the year's absences round a half to even.
        m.rows[0].fa = QStringLiteral(" 87");
        // Both slots now have a course of 1 credit, so the average is (87 + 86) / 2 = 86.5.
        // Rounding up gives 87, where rounding a half to even would give 86.
        m.rows[1].courseNo = QStringLiteral("2");
        m.rows[1].fa = QStringLiteral(" 86");
        QCOMPARE(line18("", "0 "), QStringLiteral("         ║Average 87 ║ Crs.  2   ║"));
        // With every quarter blanked, the sums come only from the first two: 1 + .5 = 1.5
        // absences, shown as 2, and 3 + .5 = 3.5 tardies, shown as 4.
        for (int q = 0; q < 4; ++q)
            m.absences[q] = m.tardies[q] = QStringLiteral("  ");
        m.absences[0] = QStringLiteral("1.");
        m.absences[1] = QStringLiteral(".5");
        m.tardies[0] = QStringLiteral("3.");
        m.tardies[1] = QStringLiteral(".5");
        QCOMPARE(fromLineDrawBytes(grade_box::filled(m, sampleCourses(), settings("SM", "", "0 ", "", 65, "97"))[18]),
                 QStringLiteral("         ║ Absent 2  ║ Tardy 4   ║"));
        m.rows[1].courseNo = QStringLiteral("3");
        // No weight: "0 " places nothing, "1 " a 0.
        m.rows[0].fa = m.rows[1].fa = QStringLiteral("   ");
        // Both courses are still in their slots, but without a final average neither adds weight
        // or credits, hence the credit total of 0.
        QCOMPARE(line18("", "0 "), QStringLiteral("         ║Average    ║ Crs.  0   ║"));
        QCOMPARE(line18("", "1 "), QStringLiteral("         ║ Ave0      ║ Crs. 0    ║"));
    }

    void wideValuesKeepTheFrame() {
        // A credit total of 10.25 has a six-character number text; its cell has room for five.
        QVector<CourseLine> lines;
        // The two credits add up to 9.75 + .5 = 10.25. Both finals are 95, so the average is 95
        // whatever the weights, and only the credit cell is put to the test.
        lines << CourseLine::fromFields({QStringLiteral("Lab Science"), QString(), QStringLiteral("9.75"), QString(), QString()});
        lines << CourseLine::fromFields({QStringLiteral("Seminar"), QString(), QStringLiteral(".5"), QString(), QString()});
        GradeBoxMarks m = sampleMarks();
        for (int i = 0; i < 12; ++i)
            m.rows[i].courseNo = QStringLiteral("   ");
        m.rows[0].courseNo = QStringLiteral("1");
        m.rows[0].fa = QStringLiteral(" 95");
        m.rows[1].courseNo = QStringLiteral("2");
        m.rows[1].fa = QStringLiteral(" 95");
        const QList<QByteArray> box = grade_box::filled(m, GradeBoxCourses(lines), settings("SM", "", "0 ", "", 65, "97"));
        QCOMPARE(fromLineDrawBytes(box[17]), QStringLiteral("         ║Average 95 ║ Crs. 10.25║"));
        // Credits in the course row keep the last three characters of their number text.
        QCOMPARE(fromLineDrawBytes(box[4]).right(5), QStringLiteral("║.75║"));
        // A huge absence count stays inside its cell too.
        m.absences[0] = QStringLiteral("99");
        m.absences[1] = QStringLiteral("99");
        m.absences[2] = QStringLiteral("99");
        m.absences[3] = QStringLiteral("99.");
        // Four quarters of 99 make 396, which fills the cell up to the frame. The tardies are
        // still the 3 from sampleMarks.
        const QList<QByteArray> busy = grade_box::filled(m, GradeBoxCourses(lines), settings("SM", "", "0 ", "", 65, "97"));
        QCOMPARE(fromLineDrawBytes(busy[18]), QStringLiteral("         ║ Absent 396║ Tardy 3   ║"));
    }

    void passFail_data() {
        QTest::addColumn<QString>("fa");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("credits");
        // The pass mark is 65, so 70 passes and earns the credit, printed as 1 although the course
        // list has -1.
        QTest::newRow("pass") << " 70" << " P " << " 1 ";
        QTest::newRow("fail") << " 60" << " F " << "   ";
        // A mark with two blanks in a row is copied as it stands: it gets neither P nor F, and no
        // credit.
        QTest::newRow("two blanks in a row") << "  7" << "  7" << "   ";
        QTest::newRow("letter grade") << " A+" << " F " << "   ";
        // The F decides here, even though the digits after it are above the pass mark.
        QTest::newRow("marked F") << "F70" << " F " << "   ";
    }
    void passFail() {
        QFETCH(QString, fa);
        QFETCH(QString, cell);
        QFETCH(QString, credits);
        GradeBoxMarks m = sampleMarks();
        for (int i = 0; i < 12; ++i)
            m.rows[i].courseNo = QStringLiteral("   ");
        m.rows[0].courseNo = QStringLiteral("4"); // credits -1
        m.rows[0].fa = fa;
        const QString row = fromLineDrawBytes(grade_box::filled(m, sampleCourses(), settings("SM", "", "0 ", "", 65, "97"))[4]);
        // In a 34-column course row the final average takes columns 26 to 28 and the credits 30 to
        // 32, counted from 0, with a frame character at 29 between them.
        QCOMPARE(row.mid(26, 3), cell);
        QCOMPARE(row.mid(30, 3), credits);
        // A pass/fail course never counts in the average.
        QCOMPARE(fromLineDrawBytes(grade_box::filled(m, sampleCourses(), settings("SM", "", "0 ", "", 65, "97"))[17]).mid(10, 11),
                 QStringLiteral("Average    "));
    }

    // 9, A, B and C give years 1 to 4, as do the digits 1 to 4, and the row "b" shows that lower
    // case is accepted. Other codes, blank and empty ones included, give 0, meaning no year of the
    // record.
    void yearOfGradeCode_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("year");
        for (const auto& [c, y] : std::initializer_list<std::pair<const char*, int>>{
                 {"9", 1}, {"A", 2}, {"b", 3}, {"C", 4}, {"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 0}, {"8", 0},
                 {"D", 0}, {"F", 0}, {" ", 0}, {"", 0}, {"0", 0}})
            QTest::newRow(c[0] ? c : "empty") << QString::fromLatin1(c) << y;
    }
    void yearOfGradeCode() {
        QFETCH(QString, code);
        QFETCH(int, year);
        QCOMPARE(grade_box::recordYearOfGradeCode(code), year);
    }

    void blankBoxes() {
        // In the usual scheme the second and third arguments head the second and third mark
        // columns, between CA and FA.
        const QList<QByteArray> usual = grade_box::blank(QString(), QStringLiteral("MTE"), QStringLiteral("RE "));
        QStringList shown;
        for (const QByteArray& l : usual) {
            // The closing lines start with nine blanks in place of a frame, so they too are 34
            // bytes long.
            QCOMPARE(l.size(), 34);
            shown << fromLineDrawBytes(l);
        }
        QCOMPARE(shown[0], QStringLiteral("╓────────────────────────────────╖"));
        QCOMPARE(shown[1], QStringLiteral("║                                ║"));
        QCOMPARE(shown[2], QStringLiteral("║            ║CA ║MTE║RE ║FA ║Crs║"));
        QCOMPARE(shown[4], QStringLiteral("║            ║   ║   ║   ║   ║   ║"));
        QCOMPARE(shown[16], QStringLiteral("╙────────╥───╨───╨───╫───╨───╨───╢"));
        QCOMPARE(shown[17], QStringLiteral("         ║Average    ║ Crs.      ║"));
        QCOMPARE(shown[18], QStringLiteral("         ║Absent     ║ Tardy     ║"));
        QCOMPARE(shown[19], QStringLiteral("         ╙───────────╨───────────╜"));
        // Under ZW the headings change place: FA comes first, the third argument second, the next
        // column has no heading and SS is fourth. The "SE " passed in does not appear.
        const QList<QByteArray> zw = grade_box::blank(QStringLiteral("ZW"), QStringLiteral("SE "), QStringLiteral("FE "));
        QCOMPARE(fromLineDrawBytes(zw[2]), QStringLiteral("║            ║FA ║FE ║   ║SS ║Crs║"));
    }

    void differencesView() {
        const QList<QByteArray> box = grade_box::blank(QString(), QStringLiteral("SE "), QStringLiteral("FE "));
        QList<QByteArray> record = box;
        // Exactly 34 bytes, the frame bytes included, so this line differs from the box in its
        // text and not in its length.
        record[1] = QByteArray("\xba typed over the title line      \xba", 34);
        // A line that is too short is set against the right edge: 29 blanks and the 5 letters fill
        // the 34 columns.
        record[5] = QByteArray("short");
        const QStringList lines = fromLineDrawBytes(grade_box::differences(box, record)).split(QStringLiteral("\r\n"));
        // Twenty box lines plus a top and a bottom border. The last line has no CR LF after it, or
        // the split would give an empty 23rd entry.
        QCOMPARE(lines.size(), 22);
        for (const QString& l : lines)
            QCOMPARE(l.size(), 75);
        QCOMPARE(lines[0], QStringLiteral("╔") + QString(36, u'═') + QStringLiteral("╦") + QString(36, u'═') + QStringLiteral("╗"));
        QCOMPARE(lines[1], QStringLiteral("║ ╓────────────────────────────────╖ ║ ╓────────────────────────────────╖ ║"));
        // Box line k stands in output line k + 1 because of the top border. A line that differs
        // has a tilde on both sides of both halves; an equal one, like the frame line above it,
        // has blanks there.
        QCOMPARE(lines[2], QStringLiteral("║~║                                ║~║~║ typed over the title line      ║~║"));
        QCOMPARE(lines[6], QStringLiteral("║~║            ║   ║   ║   ║   ║   ║~║~") + QString(29, u' ') + QStringLiteral("short~║"));
        QCOMPARE(lines[21], QStringLiteral("╚") + QString(36, u'═') + QStringLiteral("╩") + QString(36, u'═') + QStringLiteral("╝"));
    }
};

QTEST_MAIN(TestPermanentGradeBox)
#include "tst_permanent_grade_box.moc"
