/*
 * Prints a narrow label per student for the permanent record card, with final marks, credits, an
 * average and the year's absences and tardies. Each course slot yields one row and adds to running
 * totals, from which the average line is then made. ID items choose the columns, the weighting and
 * the form of the average. The course list is read afresh for the report card year into a private
 * copy of the tables, so the caller's tables stay unchanged.
 */
#include "reports/report_cards/record_card_labels.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "reports/report_card_fields.h"
#include "reports/report_text.h"
#include "shell/globals.h"
#include <cmath>

namespace qm {
namespace {

// Filled by labelRow over the twelve slots of one student; printLabel starts a new one for each
// label.
struct LabelTotals {
    float gradeSum = 0, gradeWeight = 0, creditTotal = 0;
    int rows = 0;
};

// The class average of the KX school: the mean of the non-zero quarter grades and class average.
void applyClassAverageRule(ReportCardFields& f, int b) {
    const double v[5] = {numericValue(f[b]), numericValue(f[b + 2]), numericValue(f[b + 4]), numericValue(f[b + 6]),
                         numericValue(f[b + 8])};
    // Grades of 80, 90, 0, 0 and an average of 85 give 255 / 3 = 85; the zeros do not pull the
    // mean down. With no grade at all the field keeps its text.
    int k = 0;
    double sum = 0;
    for (double x : v) {
        sum += x;
        if (x != 0)
            ++k;
    }
    if (k > 0)
        f[b + 8] = leftIn(lastChars(numberText(std::floor(float(sum / k) + 0.5)), 3), 3);
}

// Returns the finished row, or an empty text for an unused slot. It may also rewrite marks in f,
// and it adds to the totals as it goes, so it must run once per slot.
QString labelRow(const ReportRun& run, ReportCardFields& f, int s, LabelTotals& t) {
    const ReportTables& tables = *run.tables;
    const int b = ReportCardFields::markBase(s);
    const int c = int(toInt16(numericValue(f[ReportCardFields::courseIndex(s)])));
    if (c == 0)
        return {};
    // A course number outside the list prints an empty subject and gives no credit.
    QString row = u'│' + leftIn(tables.Courses.subject(c) + QString(12, u' '), 12) + u'│';
    ++t.rows;
    if (item(2) == u"KX")
        applyClassAverageRule(f, b);
    const float credits = tables.Courses.credit(c);
    // A reference into the fields: a mark replaced by P or F below is what gets printed, valued
    // and tested for credit from there on.
    QString& fa = f[b + 11];
    // Negative credits turn the final mark into pass or fail: with a pass mark of 65, 70 becomes P
    // and 60 becomes F. A mark with two adjoining blanks is left as it is.
    if (item(34) != u"YK" && item(34) != u"ZW" && credits < 0 && !fa.contains(QStringLiteral("  ")))
        fa = numericValue(fa) >= tables.PassMark && !fa.contains(u'F') ? QStringLiteral(" P ") : QStringLiteral(" F ");
    const float value = float(numericValue(fa));
    const QString& scheme = item(27);
    if (scheme == u"ZW") {
        row += leftIn(fa, 3) + u'│' + leftIn(f[b + 10], 3) + QStringLiteral("│   │   │");
        if (value != 0 && credits > 0) {
            // Half-weight for courses under one credit: 80 in a 0.5 credit course and 90 in a full
            // one give (80 + 180) / 3, about 86.7.
            const float w = credits < 1 ? 1.0f : 2.0f;
            t.gradeSum += w * value;
            t.gradeWeight += w;
        }
    } else {
        row += leftIn(f[b + 8], 3) + u'│' + leftIn(f[b + 9], 3) + u'│' + leftIn(f[b + 10], 3) + u'│' + leftIn(fa, 3) + u'│';
        // Here each non-zero mark counts alike, whatever its credits; the branch after it weights
        // by credits and leaves out courses without positive credits.
        if (scheme == u"KX") {
            if (value != 0) {
                t.gradeSum += value;
                t.gradeWeight += 1;
            }
        } else if (value != 0 && credits > 0) {
            t.gradeSum += credits * value;
            t.gradeWeight += credits;
        }
    }
    // A failed course earns no credits, but its mark has already gone into the average above.
    if (value < tables.PassMark && !tables.LetterGradeList.contains(leftIn(fa, 3)))
        return row + QStringLiteral("   │");
    // The sign of the credits just selects pass or fail marking, so the amount earned is the
    // absolute value.
    const float a = std::fabs(credits);
    t.creditTotal += a;
    return row + lastChars(QStringLiteral("   ") + numberText(double(a)), 3) + u'│';
}

// The average line by item 28; empty when the item names none.
QString averageLine(const LabelTotals& t) {
    // gradeWeight must not be zero; printLabel sees to that before the call.
    const double x = double(t.gradeSum) / double(t.gradeWeight);
    const auto A = [&](int decimals, int w) { return lastChars(QStringLiteral("   ") + formatHashes(x, decimals), w); };
    const QString C = lastChars(QStringLiteral("  ") + formatHashes(t.creditTotal, 2), 5);
    const QString& d = item(28);
    if (d == u"KX" || d == u"0 ")
        return QStringLiteral("         │Average ") + A(0, 3) + QStringLiteral("│ Crs. ") + C + u'│';
    if (d == u"1 " || d == u"ZW")
        return QStringLiteral("         │ Ave ") + A(1, 5) + QStringLiteral(" │ Crs. ") + C + u'│';
    if (d == u"YK" || d == u"2 ")
        return QStringLiteral("         │ Ave ") + A(2, 6) + QStringLiteral("│ Crs. ") + C + u'│';
    // This setting shows the credits and leaves the average blank.
    if (d == u"QV")
        return QStringLiteral("         │           │ Crs. ") + C + u'│';
    return {};
}

void printLabel(const ReportRun& run, ReportCardFields& f) {
    PrintLineFixedPitch(QStringLiteral("│ ") + leftIn(f[1], 30) + QStringLiteral(" │"));
    const QString years = QStringLiteral("│   ") + leftIn(item(3), 2) + u'-' + leftIn(item(4), 2);
    const QString midterm = leftIn(item(84), 3), final = leftIn(item(85), 3);
    // The headings must use the same item 27 test as labelRow, or they would stand over the wrong
    // marks.
    if (item(27) == u"ZW")
        PrintLineFixedPitch(years + QStringLiteral("    │FA │") + final + QStringLiteral("│   │SS │Crs│"));
    else
        PrintLineFixedPitch(years + QStringLiteral("    │CA │") + midterm + u'│' + final + QStringLiteral("│FA │Crs│"));
    PrintLineFixedPitch(QStringLiteral("├────────────┼───┼───┼───┼───┼───┤"));
    LabelTotals t;
    for (int s = 1; s <= 12; ++s) {
        const QString row = labelRow(run, f, s, t);
        if (!row.isEmpty())
            PrintLineFixedPitch(row);
    }
    PrintLineFixedPitch(QStringLiteral("└────────┬───┴───┴───┼───┴───┴───┤"));
    // With no mark counted, 0 over 1 gives an average of 0 in place of a division by zero.
    if (t.gradeWeight == 0) {
        t.gradeSum = 0;
        t.gradeWeight = 1;
    }
    const QString average = averageLine(t);
    if (!average.isEmpty())
        PrintLineFixedPitch(average);
    // Adds four neighbouring fields, so it relies on the quarters of a total being stored one
    // after the other.
    const auto total = [&](int first) {
        double sum = 0;
        for (int q = 0; q < 4; ++q)
            sum += numericValue(f[first + q]);
        return QString::number(toInt16(sum));
    };
    PrintLineFixedPitch(QStringLiteral("         │ Absent ") + rightIn(total(ReportCardFields::absenceIndex(1)), 3)
                        + QStringLiteral("│ Tardy ") + rightIn(total(ReportCardFields::tardyIndex(1)), 3) + QStringLiteral(" │"));
    // Filler lines give every label the same height, a label with twelve courses included.
    for (int i = t.rows; i <= 12; ++i)
        PrintLine(QString());
}

} // namespace

void PrintRecordCardLabels(ReportRun& run) {
    const ProgramState& g = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Permanent Record Cards - ") + g.CurrentYearCode.str());
    ReportTables tables = *run.tables;
    reportStep(1, [&] {
        qep().CurrentFileName = QStringLiteral("COURSE.L") + g.ReportCardYearCode.str();
        tables.Courses = readCourseTable(g.DataPath + qep().CurrentFileName);
    });
    tables.LetterGradeList = kLetterGradeList;
    // A second run with the same settings that points to the local tables. They live until this
    // function returns, which covers the whole loop over the students.
    ReportRun labelRun = run;
    labelRun.tables = &tables;
    forEachStudent(run, [&](int, ReportCardFields& f) { printLabel(labelRun, f); });
}

} // namespace qm
