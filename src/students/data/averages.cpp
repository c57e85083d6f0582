/*
 * Works out a student's averages from a row of fixed-width text marks. The row is first brought to
 * its column widths and copied, then one scheme chosen by code reads the quarter and exam cells
 * and writes the class and final average cells. A scheme whose totals leave the 16-bit range
 * returns false, and the copy is put back, undoing any cell already written. Advice for the user
 * is returned as messages.
 */
#include "students/data/averages.h"
#include "base/runtime_numbers.h"
#include <cmath>

namespace qm {

namespace marks {

int width(int column) { return column == Q4EC ? 2 : 3; }

// Text is cut or padded on the right: in a three-wide column "85" gains one space and "1000"
// becomes "100".
QString fixed(const QString& text, int column) {
    const int w = width(column);
    QString s = text.left(w);
    if (s.size() < w)
        s += QString(w - s.size(), u' ');
    return s;
}

QString notTaken(int column) { return QString(width(column), QChar(0xF8)); }

// Only the first quarter's cell is looked at, so the marker there speaks for the whole row.
bool isNotTaken(const MarkCells& row) { return row[Q1].contains(QChar(0xF8)); }

// Tells whether a mark counts in the divisor. The search for a 0 digit lets a true zero count,
// while a blank, whose value is also zero, does not.
int16_t FNV(const QString& mark) { return (numericValue(mark) != 0.0 || mark.contains(u'0')) ? 1 : 0; }

QString averageText(double r) {
    const qint64 v = truncateToInt(r);
    // The leading space sets two-digit averages to the right: 85 gives " 85", while 100 loses the
    // space again to the cut at three characters.
    const QString t = (v < 0 ? QString() : QStringLiteral(" ")) + QString::number(v);
    return fixed(t.right(3), 0);
}

} // namespace marks

namespace {

using namespace marks;

// t / c + 0.5 with the fraction cut off towards zero.
double roundedAverage(double t, double c) { return std::trunc(t / c + 0.5); }

double value(const MarkCells& row, int column) { return numericValue(row[column]); }

// The points of a letter mark: A 4, B 3, C 2, D 1, "+" a half; capitals only.
float letterPoints(const QString& mark) {
    // Points add up per character found, so "B+" gives 3.5 and a mark with none of these
    // characters gives 0.
    float p = 0;
    if (mark.contains(u'A')) p += 4;
    if (mark.contains(u'B')) p += 3;
    if (mark.contains(u'C')) p += 2;
    if (mark.contains(u'D')) p += 1;
    if (mark.contains(u'+')) p += 0.5f;
    return p;
}

QString letterGrade(float points) {
    // The bounds are exclusive: exactly 18.5 is still a B+. Four quarters and an exam all marked B
    // total 15 points, which gives a B.
    if (points > 18.5f) return QStringLiteral(" A ");
    if (points > 16.0f) return QStringLiteral(" B+");
    if (points > 13.5f) return QStringLiteral(" B ");
    if (points > 11.0f) return QStringLiteral(" C+");
    if (points > 8.5f) return QStringLiteral(" C ");
    if (points > 6.0f) return QStringLiteral(" D+");
    if (points > 4.5f) return QStringLiteral(" D ");
    return QStringLiteral(" F ");
}

// Each scheme returns false when a total leaves the 16-bit range; the row is then left as it was.
bool standardScheme(MarkCells& row, bool kq, bool mte) {
    int n = 0;
    double s = 0;
    for (int q : {Q1, Q2, Q3, Q4}) {
        n += FNV(row[q]);
        s += value(row, q);
    }
    if (!fitsInt16(s))
        return false;
    // Without a mid-term this cell is computed: quarters of 80 and 90 give 170 / 2 = 85. With one,
    // the cell holds an entered mark and is only read.
    if (!mte && n != 0)
        row[ClassAverage] = averageText(roundedAverage(s, n));
    if (mte)
        n += FNV(row[ClassAverage]);
    const int k = FNV(row[SchoolExam]) + FNV(row[RegentsExam]);
    // With no mark to divide by, the final average stays as it was.
    if (n + k == 0)
        return true;
    const double exams = value(row, SchoolExam) + value(row, RegentsExam);
    double t = 0;
    int c = 0;
    // Quarters of 80 and 90 with an exam of 70 give 240 / 3 = 80. Under "KQ" each quarter weighs
    // double, so the same marks give 410 / 5 = 82.
    if (!kq) {
        t = s + exams + (mte ? value(row, ClassAverage) : 0.0);
        c = n + k;
    } else if (!mte) {
        t = 2 * s + exams;
        c = 2 * n + k;
    } else {
        return true; // "KQ" with a mid-term keeps its final average
    }
    if (!fitsInt16(t))
        return false;
    row[FinalAverage] = averageText(roundedAverage(roundHalfEven(t), c));
    return true;
}

// Scales the whole total of m numeric quarter marks to a year of four quarters.
double toFourQuarters(double t, int m) {
    // Three marks totalling 250 become 333; with four marks, or none, the total is unchanged.
    switch (m) {
    case 1: return 4 * t;
    case 2: return 2 * t;
    case 3: return roundHalfEven(t * 4.0 / 3.0);
    default: return t;
    }
}

bool quarterBlockScheme(MarkCells& row, bool fullYearDouble) {
    double sum = 0;
    int m = 0;
    for (int q : {Q1, Q2, Q3, Q4}) {
        sum += value(row, q);
        m += FNV(row[q]);
    }
    if (!fitsInt16(sum))
        return false;
    double t = roundHalfEven(sum);
    int c = 4;
    // Doubling makes the quarters outweigh the extra cells: four 80s and an exam of 90 give 730 /
    // 9, stored as 81, against 410 / 5 = 82 without it.
    if (fullYearDouble && m == 4) {
        t = 2 * t;
        c = 8;
    } else {
        t = toFourQuarters(t, m);
    }
    if (!fitsInt16(t))
        return false;
    for (int col : {int(ClassAverage), int(SchoolExam)}) {
        const double v = value(row, col);
        // Here a zero is treated like a blank and does not raise the divisor, unlike in the
        // standard scheme.
        if (v != 0) {
            t = roundHalfEven(t + v);
            ++c;
            if (!fitsInt16(t))
                return false;
        }
    }
    if (t != 0)
        row[FinalAverage] = averageText(roundedAverage(t, c));
    return true;
}

bool sumOverFiveScheme(MarkCells& row) {
    int n = 0;
    double s = 0;
    for (int q : {Q1, Q2, Q3, Q4}) {
        n += FNV(row[q]);
        s += value(row, q);
    }
    const double exams = value(row, SchoolExam) + value(row, RegentsExam);
    if (!fitsInt16(s) || !fitsInt16(2 * s + exams))
        return false;
    row[ClassAverage] = fixed(QString(), ClassAverage);
    // The final average cell briefly holds the quarter total, cut to its last three characters,
    // and is read back on the next line.
    row[FinalAverage] = fixed(numberText(s).right(3), FinalAverage);
    const double q = value(row, FinalAverage);
    // Two quarters are doubled to stand for four: 80 and 90 with an exam of 85 give (340 + 85) / 5
    // = 85.
    const int w = n == 2 ? 2 : 1;
    row[FinalAverage] = averageText(roundedAverage(w * q + exams, 5));
    return true;
}

void letterScheme(MarkCells& row, int position, QStringList& messages) {
    float points = 0;
    int16_t count = 0;
    for (int q : {Q1, Q2, Q3, Q4}) {
        points += letterPoints(row[q]);
        // Any text that is not blank counts as a quarter, so an F adds no points but still enters
        // the scaling below.
        if (fixed(row[q], q) != QLatin1String("   "))
            ++count;
    }
    // A part of the year counts as the whole year, as two quarters are doubled.
    if (count == 1)
        points *= 4;
    else if (count == 2)
        points *= 2;
    else if (count == 3)
        points = points * 4.0f / 3.0f;
    // Added after the scaling, so the exam keeps the weight of one quarter: two Bs and an exam A
    // give 12 + 4 = 16, a B.
    points += letterPoints(row[SchoolExam]);
    // This band gets an F from letterGrade, and the message leaves the choice between D and F to
    // the user.
    if (points > 3.5f && points <= 4.5f)
        messages << QStringLiteral("Average for student #") + numberText(position) + QStringLiteral(" is")
                        + numberText(double(points)) + QStringLiteral(" manually enter a D or F when this routine ends.");
    row[FinalAverage] = letterGrade(points);
    row[ClassAverage] = fixed(QString(), ClassAverage);
}

} // namespace

QStringList computeStudentAverages(MarkCells& row, int position, const AverageRules& rules) {
    QStringList messages;
    // Padding comes before the copy, so a restored row also has its full widths.
    for (int c = 0; c < 12; ++c)
        row[c] = fixed(row[c], c);
    const MarkCells before = row;
    const QString& scheme = rules.passFailScheme;
    const bool mte = rules.examOrAverageLabel == u"MTE";
    bool ok = true;
    if (scheme == u"QV")
        letterScheme(row, position, messages);
    else if (scheme == u"ZW")
        ok = quarterBlockScheme(row, false);
    else if (scheme == u"XH")
        ok = quarterBlockScheme(row, true);
    else if (scheme == u"Q2")
        ok = sumOverFiveScheme(row);
    else
        ok = standardScheme(row, scheme == u"KQ", mte);
    if (!ok)
        row = before; // marks too large for the runtime's whole totals
    if (rules.lowAverageWarning == u"ZW") {
        // Read after any restoring, so the warning concerns the average the row really holds;
        // whole averages of 63 and 64 raise it.
        const double f = value(row, FinalAverage);
        if (f > 62 && f < 65)
            messages << QStringLiteral("Student #") + numberText(position) + QStringLiteral(" has an avarage of ")
                            + row[FinalAverage];
    }
    return messages;
}

} // namespace qm
