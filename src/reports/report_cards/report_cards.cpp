/*
 * Turns student records into printed report cards, one at a time or over a range. A record is
 * unpacked into a field array, the course rows are printed while their marks feed the running
 * sums, and only then are the averages divided out and printed in the summary box. Detention
 * lines, messages and legends follow, the legends relying on effort codes noted during the rows.
 * ReportCardMarking holds the figures of one card and must be reset before its rows; CardScratch
 * outlives the card and keeps buffers and prepared lines for the next one.
 */
#include "reports/report_cards/report_cards.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "detention/data/detention_summary.h"
#include "reports/report_text.h"
#include "shell/globals.h"
#include <cmath>

namespace qm {

// --- Marking rules -------------------------------------------------------------------------

namespace {
// numericValue of a stored mark or count: blanks and digits, the usual case, are read here
// (blanks anywhere are skipped, as the runtime did); anything else goes to numericValue.
double cardNumber(QStringView t) {
    // Fifteen digits stay below 2^53, so within this limit the sum fits a qint64 and converts to
    // double exactly.
    if (t.size() > 15)
        return numericValue(t);
    qint64 v = 0;
    // " 92" gives 92, "9 2" also gives 92, and an empty or all-blank text gives 0. The first other
    // character, as in "B+ " or "92.5", hands the whole text to numericValue, so nothing read so
    // far is kept.
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            v = v * 10 + (u - u'0');
        else if (u != u' ')
            return numericValue(t);
    }
    return double(v);
}

// True only for two blanks side by side: "  9" has them, " 9 " does not. ApplyPassFail uses this
// to leave unfilled or one-character marks alone.
bool holdsTwoBlanks(QStringView t) {
    for (qsizetype i = 1; i < t.size(); ++i)
        if (t[i] == u' ' && t[i - 1] == u' ')
            return true;
    return false;
}
} // namespace

// A value that is not one of the four codes, an empty one included, becomes Other, and the marking
// methods then take their default branch.
ReportCardMarking::Scheme ReportCardMarking::schemeOf(int n) {
    const QString& v = item(n);
    if (v.size() != 2)
        return Scheme::Other;
    for (const auto& [name, scheme] : {std::pair{u"QV", Scheme::QV}, std::pair{u"YK", Scheme::YK}, std::pair{u"ZW", Scheme::ZW},
                                       std::pair{u"KX", Scheme::KX}})
        if (v == QStringView(name))
            return scheme;
    return Scheme::Other;
}

// The schemes are fixed here, so an item changed later affects only a marking object made
// afterwards. The tables are held by reference and must outlive the object.
ReportCardMarking::ReportCardMarking(const ReportTables& tables, int reportQuarter)
    : m_t(tables), m_quarter(reportQuarter), m_finalScheme(schemeOf(27)), m_averaging(schemeOf(30)), m_passFail(schemeOf(34)) {}

// The noted effort codes go along with the sums; otherwise the legend would explain codes of an
// earlier card. The quarter and the schemes stay.
void ReportCardMarking::reset() {
    QuarterWeight.fill(0);
    QuarterSum.fill(0);
    QuarterAverage.fill(0);
    FinalSum = FinalWeight = FinalAverage = TotalCredits = 0;
    m_asciiCodes.fill(0);
    m_otherCodes.clear();
}

void ReportCardMarking::noteOtherCode(QChar c) {
    if (!m_otherCodes.contains(c))
        m_otherCodes += c;
}

// Codes below 128 are found in two 64-bit words: "A" is 65, so it is bit 1 of word 1. Other
// characters are looked up in the string that noteOtherCode fills without duplicates.
bool ReportCardMarking::effortCodeSeen(QChar c) const {
    const char16_t u = c.unicode();
    return u < 128 ? (m_asciiCodes[u / 64] >> (u % 64)) & 1 : m_otherCodes.contains(c);
}

QString ReportCardMarking::NormaliseMark(const QString& mark) {
    // Most marks are three characters that stay as they are: no copy for them.
    if (mark.size() == 3 && !(mark[0] == u' ' && mark[1] == u' '))
        return mark;
    const QString m = leftIn(mark, 3);
    return m.startsWith(QStringLiteral("  ")) && m != QLatin1String("   ") ? m.right(2) + u' ' : m;
}

float ReportCardMarking::LetterGradePoints(const QString& mark) {
    // The comparison is exact, blanks included, so each letter is listed in the places it can take
    // within three columns. A letter with a plus fills two columns and has only two places, hence
    // the null entries that the loop skips.
    static const struct { const char16_t* marks[3]; float points; } table[] = {
        {{u" A ", u"  A", u"A  "}, 4.0f}, {{u" B+", u"B+ ", nullptr}, 3.5f}, {{u" B ", u"  B", u"B  "}, 3.0f},
        {{u" C+", u"C+ ", nullptr}, 2.5f}, {{u" C ", u"  C", u"C  "}, 2.0f}, {{u" D+", u"D+ ", nullptr}, 1.5f},
        {{u" D ", u"  D", u"D  "}, 1.0f},
    };
    for (const auto& row : table)
        for (const char16_t* m : row.marks)
            if (m && mark == QStringView(m))
                return row.points;
    return 0.0f;
}

void ReportCardMarking::AccumulateQuarterMark(int q, const QString& mark, float cr) {
    // Pass/fail courses carry negative credits and courses outside the list carry none, so neither
    // touches the quarter averages.
    if (!(cr > 0))
        return;
    const auto i = std::size_t(q);
    const float v = float(cardNumber(mark));
    // Letter marks earn points; a numeric mark counts once, by its value below.
    if (m_averaging == Scheme::QV && v == 0 && mark != QLatin1String("   ")) {
        // A letter without points, such as " F ", still adds 1 to the weight and so lowers the
        // average: " A " and " F " give 4 / 2 = 2. Three blanks are not a mark and add nothing.
        QuarterWeight[i] += 1;
        QuarterSum[i] += LetterGradePoints(mark);
    }
    // Weighted by credits: 90 with 1 credit and 80 with 0.5 give (90 + 40) / 1.5, about 86.7. The
    // other schemes count numeric marks equally, which would give 85.
    if (m_averaging == Scheme::YK && v != 0) {
        QuarterWeight[i] += cr;
        QuarterSum[i] += cr * v;
    }
    if (m_averaging != Scheme::YK && v != 0) {
        QuarterWeight[i] += 1;
        QuarterSum[i] += v;
    }
}

QString ReportCardMarking::ApplyPassFail(const QString& fa, bool holdsCourse, float cr) const {
    // Only a held course with negative credits is converted, and only when its final average is
    // filled in. With a pass mark of 65, " 72" becomes " P " and " 60" becomes " F "; an F
    // anywhere in the text fails it whatever the number.
    if (m_passFail == Scheme::YK || m_passFail == Scheme::ZW || !holdsCourse || !(cr < 0) || holdsTwoBlanks(fa))
        return fa;
    return cardNumber(fa) >= m_t.PassMark && !fa.contains(u'F') ? QStringLiteral(" P ") : QStringLiteral(" F ");
}

void ReportCardMarking::AccumulateFinalAverage(const QString& fa, float cr) {
    const float v = float(cardNumber(fa));
    // Under ZW a course of less than one credit weighs 1 and a larger one 2: 90 at 0.5 credits and
    // 80 at 1 credit give (90 + 160) / 3, about 83.3. KX counts numeric averages once whatever the
    // credits, negative ones included. Otherwise the credits themselves are the weight.
    if (m_finalScheme == Scheme::ZW) {
        if (v != 0 && cr > 0) {
            const float w = cr < 1 ? 1.0f : 2.0f;
            FinalSum += w * v;
            FinalWeight += w;
        }
    } else if (m_finalScheme == Scheme::KX) {
        if (v != 0) {
            FinalSum += v;
            FinalWeight += 1;
        }
    } else if (v != 0 && cr > 0) {
        FinalSum += cr * v;
        FinalWeight += cr;
    }
}

bool ReportCardMarking::passed(const QString& fa) const {
    return cardNumber(fa) >= m_t.PassMark || (fa.size() == 3 && m_t.LetterGradeList.contains(fa));
}

// Has a side effect: a shown cell is added to TotalCredits, so call it once per course and card.
// Outside ZW, credits appear in quarter 4, or already in quarter 2 for a course below one credit:
// a passed 0.5-credit course shows at mid-year, a 1-credit course waits. The absolute value lets
// pass/fail courses, stored with negative credits, count as earned.
bool ReportCardMarking::CreditsCellShown(const QString& fa, float cr) {
    const float a = std::fabs(cr);
    bool shown = passed(fa);
    if (m_finalScheme != Scheme::ZW)
        shown = shown && (m_quarter == 4 || (m_quarter == 2 && a < 1));
    // The credits a card shows are the credits it totals, in either layout.
    if (shown)
        TotalCredits += a;
    return shown;
}

// Call this after the last course row and before reading an average. Marks of later quarters may
// have been summed too, but their averages stay at the zero set by reset. A zero weight gives 0
// instead of a division by zero.
void ReportCardMarking::FinishAverages() {
    FinalAverage = FinalWeight != 0 ? FinalSum / FinalWeight : 0.0f;
    for (int m = 1; m <= m_quarter; ++m) {
        const auto i = std::size_t(m);
        QuarterAverage[i] = QuarterWeight[i] != 0 ? QuarterSum[i] / QuarterWeight[i] : 0.0f;
    }
}

int ReportCardMarking::AverageDecimals() {
    const double v = numericValue(item(31));
    // Anything but exactly 0 or 1 means two decimals, so 3 does as well.
    return v == 0 ? 0 : v == 1 ? 1 : 2;
}

QString ReportCardMarking::formatAverage(double v) {
    const int d = AverageDecimals();
    // The blank after a whole number is part of the width; putAverage adds the same one, and the
    // two must stay alike.
    return d == 0 ? formatZeroPicture(v, 0) + u' ' : formatZeroPicture(v, d);
}

int ReportCardMarking::AttendanceTotal(const QString& q1, const QString& q2, const QString& q3, const QString& q4) {
    // The counts are added before the one conversion, so two halves make 1 instead of being
    // rounded quarter by quarter.
    return toInt32(cardNumber(q1) + cardNumber(q2) + cardNumber(q3) + cardNumber(q4));
}

// --- The card ------------------------------------------------------------------------------

namespace {

QString yearLine() { return u'\'' + item(3) + QStringLiteral("/'") + item(4) + QStringLiteral(" Report Card"); }

QString addressLine() {
    return item(12).trimmed() + QStringLiteral(", ") + item(13).trimmed() + QStringLiteral(", ") + item(14).trimmed()
        + QStringLiteral("  ") + item(15).trimmed() + QStringLiteral(" / ") + item(11).trimmed();
}

QString studentNumberField(int n) {
    // The four blanks hold the place of "#" and three digits, so the borders to the right in the
    // heading row do not move.
    if (item(39) != QLatin1String("Y"))
        return QStringLiteral("    ");
    return u'#' + leftIn(QString::number(n), 3);
}

// The school's three heading lines, made again only when an item they show has changed.
class SchoolHeading {
public:
    const std::array<RepeatedLine, 3>& lines() {
        // Must name every item that yearLine, addressLine and the layouts below read, or a changed
        // item would go on printing its old text. Adding one also means enlarging m_items, which
        // has one place per entry.
        static constexpr int kItems[] = {1, 3, 4, 11, 12, 13, 14, 15, 29};
        bool same = m_made;
        for (std::size_t i = 0; same && i < std::size(kItems); ++i)
            same = m_items[i] == item(kItems[i]);
        if (same)
            return m_lines;
        for (std::size_t i = 0; i < std::size(kItems); ++i)
            m_items[i] = item(kItems[i]);
        // With QV the order is year, item 1, address; otherwise item 1, year and an empty line.
        // Both make three lines, so the card starts at the same height.
        if (item(29) == QLatin1String("QV"))
            m_lines = {RepeatedLine(CenterIn80(yearLine())), RepeatedLine(CenterIn80(item(1))), RepeatedLine(CenterIn80(addressLine()))};
        else
            m_lines = {RepeatedLine(CenterIn80(item(1))), RepeatedLine(CenterIn80(yearLine())), RepeatedLine(QString())};
        m_made = true;
        return m_lines;
    }

private:
    bool m_made = false;
    std::array<QString, 9> m_items;
    std::array<RepeatedLine, 3> m_lines;
};

// What a run reuses from card to card: the unpacked fields, the row buffer, the school's
// heading, and the subject and teacher cells of each course as its rows begin
// ("│subject│teacher│").
struct CardScratch {
    ReportCardFields f;
    QString row;
    SchoolHeading school;
    // The table the cells were made from, compared by address only: changing names inside the same
    // table would leave old cells in use.
    const CourseTable* courses = nullptr;
    QVector<QString> courseCells;
    std::array<QString, 3> summary; // the average, absence and tardy lines
    // Zero matches no report quarter, so the first card makes its closing line.
    int closingQuarter = 0;
    RepeatedLine closing; // the box's last line, by quarter
    QVector<RepeatedLine> messageLines, commentLines; // the run's messages and comments, as last printed

    // The caller must have checked that the table has course c, since c indexes the vector
    // directly. A null string marks a cell not made yet; a finished one holds at least its borders
    // and is never null. The reference lasts until another table replaces the cells.
    const QString& courseCell(const CourseTable& t, int c) {
        if (courses != &t) {
            courses = &t;
            courseCells = QVector<QString>(t.count + 1);
        }
        QString& cell = courseCells[c];
        if (cell.isNull()) {
            static const QString subject = QStringLiteral("!@@@@@@@@@@@@"), teacher = QStringLiteral("!@@@@@@@@@@@@@@");
            cell += u'│';
            appendTextField(cell, t.subject(c), subject);
            cell += u'│';
            appendTextField(cell, t.teacher(c), teacher);
            cell += u'│';
        }
        return cell;
    }
};

void printHeading(const ReportRun& run, CardScratch& scratch, int n, bool schoolHeading) {
    const ReportCardFields& f = scratch.f;
    if (schoolHeading)
        for (const RepeatedLine& line : scratch.school.lines())
            PrintLine(line);
    // 1 + 27 + 1 + 50 + 1 columns make the card 80 wide; the rows below must keep to the same
    // borders.
    static const RepeatedLine top(u'┌' + repeated(u'─', 27) + u'┬' + repeated(u'─', 50) + u'┐');
    PrintLineFixedPitch(top);
    {
        LineWriter line(scratch.row);
        line.put(u'│');
        line.leftIn(f[1], 27);
        line.put(u"│               Grades / Effort & Conduct          │");
        PrintLineFixedPitch(line.done());
    }
    LineWriter line(scratch.row);
    // The fields up to the first quarter add up to 5 + 3 + 1 + 9 + 2 + 4 + 4 = 28 columns, which
    // puts the next border under the ┬ of the top line.
    line.put(u"│HR. ");
    line.leftIn(f[2], 3);
    line.put(u' ');
    line.leftIn(run.tables->gradeName(f[3]), 9);
    line.put(u"  ");
    line.put(studentNumberField(n));
    line.put(u"    │1Q |E&C│2Q |E&C│3Q |E&C│4Q |EC│");
    static const QString examPicture = QStringLiteral("@@@");
    // These three labels head the fields at offsets 8, 9 and 10 of a course's marks; the final
    // average at offset 11 gets the fixed label that follows.
    for (const int i : {10, 84, 85}) {
        line.textField(item(i), examPicture);
        line.put(u'│');
    }
    line.put(item(27) == QLatin1String("ZW") && run.quarter < 4 ? u"Ave" : u"FA ");
    line.put(u"│Crs│");
    PrintLineFixedPitch(line.done());
    static const RepeatedLine underTop(QStringLiteral("├────────────┬──────────────┼───────┼───────┼───────┼──────┼───┼───┼───┼───┼───┤"));
    PrintLineFixedPitch(underTop);
}

// NormaliseMark over the field, which most marks leave as it is.
void normaliseMark(QString& mark) {
    if (mark.size() != 3 || (mark[0] == u' ' && mark[1] == u' '))
        mark = ReportCardMarking::NormaliseMark(mark);
}

void printCourseRows(const ReportRun& run, CardScratch& scratch, ReportCardMarking& marking) {
    const ReportTables& t = *run.tables;
    ReportCardFields& f = scratch.f;
    static const QString markPicture = QStringLiteral("@@@");
    for (int s = 1; s <= 12; ++s) {
        // A blank or zero course number marks an unused slot: it prints no row, yet its marks
        // still run through the same steps, where missing credits keep them out of the sums.
        const double courseNo = cardNumber(f[ReportCardFields::courseIndex(s)]);
        const bool holds = courseNo != 0;
        const int c = int(toInt16(courseNo));
        // A number outside the course list is an empty course without credits.
        const float cr = t.Courses.credit(c);
        const int b = ReportCardFields::markBase(s);
        LineWriter row(scratch.row); // one buffer for every row of the run
        if (holds) {
            // A number outside the list has empty cells of its own.
            if (t.Courses.has(c))
                row.put(scratch.courseCell(t.Courses, c));
            else
                row.put(u"│            │              │");
        }
        for (int q = 1; q <= 4; ++q) {
            // Marks and codes alternate from the base: quarter 1 uses offsets 0 and 1, quarter 3
            // offsets 4 and 5.
            const int g = b + 2 * (q - 1);
            normaliseMark(f[g]);
            if (holds) {
                QString& mark = f[g];
                // The field formatter leaves a mark cut at a NUL or blanked for a control
                // character, and the card's totals read the mark as it was left.
                if (mark.size() == 3 && mark[0] >= u' ' && mark[1] >= u' ' && mark[2] >= u' ')
                    row.put(mark); // what the three-place picture makes of three printable characters
                else if (mark.isEmpty() || mark.front() < u' ' || mark.contains(QChar(0)))
                    row.put(FormatTextField(mark, markPicture));
                else
                    row.textField(mark, markPicture);
                row.put(u'|');
                // The heading leaves three columns for the codes in quarters 1 to 3 and two in
                // quarter 4, so the width goes by quarter. The whole field is noted for the
                // legend, not just the part that fits the cell.
                row.leftIn(f[g + 1], t.EffortConductWidths[std::size_t(q)]);
                row.put(u'│');
                marking.noteEffortCodes(f[g + 1]);
            }
            // Must follow the printing of the cell, because formatting can change the mark in
            // place and the sums use the changed text.
            marking.AccumulateQuarterMark(q, f[g], cr);
        }
        normaliseMark(f[b + 8]);
        // The pass/fail rule has to see the mark before it is centred: "  9" has two adjacent
        // blanks and stays a mark, whereas " 9 " would be turned into a pass or fail. The result
        // is stored back because the cell, the final average and the credits all read it.
        f[b + 11] = ReportCardMarking::NormaliseMark(marking.ApplyPassFail(f[b + 11], holds, cr));
        if (!holds)
            continue;
        for (int k = 8; k <= 11; ++k) {
            row.leftIn(f[b + k], 3);
            row.put(u'│');
        }
        marking.AccumulateFinalAverage(f[b + 11], cr);
        if (marking.CreditsCellShown(f[b + 11], cr)) {
            // Credits in the 3-column cell: rounded to fewer decimals when they do not fit,
            // never cut (1.25 shows as 1.3, not as .25).
            const double credits = std::fabs(double(cr));
            char text[32];
            const int len = numberTextChars(credits, true, false, text);
            if (len <= 3) {
                row.blanks(3 - len);
                row.latin1(text, len);
            } else {
                QString shorter;
                // For 1.25, two decimals give four characters, one decimal gives "1.3", which
                // fits, and the loop stops. Zero decimals is the last try.
                for (int d = 2; d >= 0 && (shorter.isNull() || shorter.size() > 3); --d)
                    shorter = formatHashes(credits, d).trimmed();
                row.rightIn(shorter, 3);
            }
            row.put(u'│');
        } else {
            row.put(u"   │");
        }
        PrintLineFixedPitch(row.done());
    }
}

// A count's number right-aligned in three columns (a longer one kept whole).
void putNumberIn3(LineWriter& line, double v, bool single = true) {
    char text[32];
    const int len = numberTextChars(v, single, true, text);
    line.blanks(3 - len);
    line.latin1(text, len);
}

// An average as formatAverage prints it, right-aligned in six columns.
void putAverage(LineWriter& line, double v, int decimals) {
    // One place more than the picture needs, for the blank added to a whole number.
    std::array<char, kZeroPictureRoom + 1> text;
    int len = zeroPictureChars(v, decimals, text.data());
    // A negative length means the fast formatter produced no text, so the string version prints
    // the value.
    if (len < 0) {
        line.rightIn(ReportCardMarking::formatAverage(v), 6);
        return;
    }
    // 87 becomes "87 " and then three blanks are put before it, which keeps the six columns that "
    // 87.0" takes with one decimal.
    if (decimals == 0)
        text[std::size_t(len++)] = ' ';
    line.blanks(6 - len);
    line.latin1(text.data(), len);
}

void printSummaryBox(const ReportRun& run, CardScratch& scratch, ReportCardMarking& marking, bool spaced) {
    const ReportCardFields& f = scratch.f;
    const int Q = run.quarter;
    static const RepeatedLine boxEnd[2] = {
        RepeatedLine(QStringLiteral("└────────────┼──────────────┼───────┴───────┴───────┴──────┴───┴───┴───┴───┴───┘")),
        RepeatedLine(QStringLiteral("└────────────┼──────────────┼───────┴───────┴───────┴──────┴───┴───┴───┴───┴───┤"))};
    // In quarter 4 the totals continue the box to its right edge, so the line ends in ┤; earlier
    // the edge closes here with ┘.
    PrintLineFixedPitch(boxEnd[Q < 4 ? 0 : 1]);
    marking.FinishAverages();
    const int decimals = ReportCardMarking::AverageDecimals();
    // The three lines grow side by side in one pass over the quarters, so each needs a buffer of
    // its own.
    LineWriter s2(scratch.summary[0]), s3(scratch.summary[1]), s4(scratch.summary[2]);
    s2.put(u"             │  Average     │");
    s3.put(u"             │  Days Absent │  ");
    s4.put(u"             │  Days Tardy  │  ");
    for (int m = 1; m <= Q; ++m) {
        putAverage(s2, marking.QuarterAverage[std::size_t(m)], decimals);
        putNumberIn3(s3, cardNumber(f[ReportCardFields::absenceIndex(m)]));
        putNumberIn3(s4, cardNumber(f[ReportCardFields::tardyIndex(m)]));
        if (m < 4) {
            s2.put(u" |");
            s3.put(u"  |  ");
            s4.put(u"  |  ");
            continue;
        }
        // The same item that sets the decimals also decides whether the last cell holds the
        // credits or the final average.
        const bool credits = item(31) == QLatin1String("QV");
        s2.put(credits ? u"|total credits" : u"|final average");
        putAverage(s2, credits ? marking.TotalCredits : marking.FinalAverage, decimals);
        s2.put(u'│');
        // Reads four consecutive fields from the first quarter's, so the counts of a kind must lie
        // next to each other in quarter order.
        const auto total = [&](LineWriter& line, int first) {
            const int n = ReportCardMarking::AttendanceTotal(f[first], f[first + 1], f[first + 2], f[first + 3]);
            putNumberIn3(line, double(n), false);
            line.put(u" │");
        };
        s3.put(u" |total absent   ");
        total(s3, ReportCardFields::absenceIndex(1));
        s4.put(u" |total tardy    ");
        total(s4, ReportCardFields::tardyIndex(1));
    }
    if (scratch.closingQuarter != Q || scratch.closing.text().isNull()) {
        // In quarter 4 the line is 29 + 29 + 21 + 1 = 80 columns, matching the average line: 29
        // for the label, 3 x 8 for the first quarters, then 6 + 14 + 6 + 1.
        QString closing = QStringLiteral("             └──────────────┴") + repeated(u'─', 7 * Q + 1);
        if (Q == 4)
            closing += repeated(u'─', 21) + u'┘';
        scratch.closing = RepeatedLine(closing);
        scratch.closingQuarter = Q;
    }
    for (LineWriter* line : {&s2, &s3, &s4}) {
        PrintLineFixedPitch(line->done());
        if (Q == 4 && spaced)
            PrintLine(QString());
    }
    PrintLineFixedPitch(scratch.closing);
}

void printDetention(const ReportRun& run, int n) {
    if (!run.includeDetention)
        return;
    const QString& type = item(52);
    // Type 3 prints a blank to be filled in by hand and needs no figures, so it comes before the
    // check for a recorded summary.
    if (type == QLatin1String("3")) {
        PrintLine(QStringLiteral("_____Detentions"));
        return;
    }
    // A summary that is not recorded for this roster prints no detention lines.
    if (!run.detention || !run.detention->isRecorded())
        return;
    const DetentionCounts d = run.detention->counts(n);
    const QString date = run.detentionDate;
    if (type == QLatin1String("2")) {
        PrintLine(QString(24, u' ') + QStringLiteral("*** ") + QString::number(int(d.Outstanding) + int(d.Served))
                  + QStringLiteral(" detention(s) assigned as of ") + date + QStringLiteral(" ***"));
        return;
    }
    PrintLineFixedPitch(QStringLiteral("  │ Detention Summary │ Detentions outstanding ") + rightIn(QString::number(d.Outstanding), 3)
                        + QStringLiteral(" │ minutes due    ") + rightIn(QString::number(d.MinutesDue), 4) + QStringLiteral(" │"));
    // The left cell is 19 columns wide in the line above; here the fixed text takes 11, so the
    // borders meet only with a date of eight characters.
    PrintLineFixedPitch(QStringLiteral("  │   as of ") + date + QStringLiteral("  │") + QStringLiteral(" Detentions served     ")
                        + rightIn(QString::number(d.Served), 4) + QStringLiteral(" │ minutes served ")
                        + rightIn(QString::number(d.MinutesServed), 4) + QStringLiteral(" │"));
}

// A line of the run's own lists (messages, comments), its UTF-8 made again only when its text
// is not the one last printed there.
const RepeatedLine& listLine(QVector<RepeatedLine>& lines, qsizetype i, const QString& text) {
    // Growing the list can move its entries, so the returned reference is good only until the next
    // call; the callers print it at once.
    if (lines.size() <= i)
        lines.resize(i + 1);
    if (lines[i].text() != text)
        lines[i] = RepeatedLine(text);
    return lines[i];
}

void printLegends(const ReportRun& run, const ReportCardMarking& marking, CardScratch& scratch) {
    const ReportTables& t = *run.tables;
    PrintLine(QString());
    static const RepeatedLine codesHeading(QStringLiteral("The Effort & Conduct codes listed above are as follows:"));
    PrintLine(codesHeading);
    for (int i = 1; i <= t.CommentCount(); ++i) {
        const QString& line = t.CommentLines[i - 1];
        // The first character of a comment line is its code, and the line prints only if some
        // course row used it. Blanks in the code fields are noted as well, so lines starting with
        // a blank must be ruled out here.
        if (!line.isEmpty() && line.at(0) > u' ' && marking.effortCodeSeen(line.at(0)))
            PrintLine(listLine(scratch.commentLines, i - 1, line));
    }
    // Used as an index below: 0 picks the legend without the class average, 1 the one with it.
    const bool classAverage = item(10).left(2) == QLatin1String("CA");
    const QString& legend = item(32);
    const auto block = [](const RepeatedLine& a, const RepeatedLine& b) {
        PrintLine(QString());
        PrintLine(a);
        PrintLine(b);
    };
    const auto lines = [](const char16_t* a, const char16_t* b) {
        return std::array<RepeatedLine, 2>{RepeatedLine(QString::fromUtf16(a)), RepeatedLine(QString::fromUtf16(b))};
    };
    static const auto wx = lines(u"    A=96-100 / B+=92-95 / B=88-91 / C+=84-87 / C=80-83 / D+=76-79 / D=70-75", u"    F=below 70");
    static const auto qv = lines(u"    A=95-100 / B+=90-94 / B=85-89 / C+=80-84 / C=75-79 / D+=70-74 / D=65-69",
                                 u"    F=below 65 with some effort / U=below 65 with no effort");
    static const auto yk = lines(u"    S=satisfactory / U=unsatisfactory / H=honors / P=pass / F=fail", u"    *50=grade below 50 / INC=incomplete");
    // By the exam label: the class average's (CA) or the midterm's.
    static const std::array<RepeatedLine, 2> kq[2] = {
        lines(u"Additional codes: MTE-Midterm Exam, MTE-Midterm Exam,", u"                  FE-Final Exam, FA-Final Average, Crs-Credits"),
        lines(u"Additional codes: CA-Class Average, MTE-Midterm Exam,", u"                  FE-Final Exam, FA-Final Average, Crs-Credits")};
    static const std::array<RepeatedLine, 2> fourth[2] = {
        lines(u"Additional codes: MTE-Midterm Exam, SE-School Exam,", u"                  RE-Regents Exam, FA-Final Average, Crs-Credits"),
        lines(u"Additional codes: CA-Class Average, SE-School Exam,", u"                  RE-Regents Exam, FA-Final Average, Crs-Credits")};
    if (legend == QLatin1String("WX"))
        block(wx[0], wx[1]);
    if (legend == QLatin1String("QV"))
        block(qv[0], qv[1]);
    if (legend == QLatin1String("YK"))
        block(yk[0], yk[1]);
    if (legend == QLatin1String("KQ"))
        block(kq[classAverage][0], kq[classAverage][1]);
    // KQ has printed its own list of codes in any quarter. The other settings get this one in
    // quarter 4 only, after their grade legend if they have one.
    if (legend != QLatin1String("KQ") && run.quarter == 4)
        block(fourth[classAverage][0], fourth[classAverage][1]);
}

} // namespace

namespace {
// One card from its record, its fields unpacked over the run's scratch.
void printCard(ReportRun& run, int n, ReportCardLayout layout, CardScratch& scratch, const QByteArray& record) {
    ReportCardFields& f = scratch.f;
    CVSTUD(record, f);
    // Tested before anything is printed, so a skipped student leaves neither a partial card nor an
    // empty page.
    if (run.skipInactive && f[1].contains(u'@'))
        return;
    const bool quick = layout == ReportCardLayout::QuickView;
    ReportCardMarking marking(*run.tables, run.quarter);
    printHeading(run, scratch, n, !quick);
    marking.reset();
    printCourseRows(run, scratch, marking);
    printSummaryBox(run, scratch, marking, !quick);
    printDetention(run, n);
    if (!run.messageLines.isEmpty()) {
        PrintLine(QString());
        for (qsizetype i = 0; i < run.messageLines.size(); ++i)
            PrintLine(listLine(scratch.messageLines, i, run.messageLines[i]));
        PrintLine(QString());
    }
    printLegends(run, marking, scratch);
    if (quick)
        printClosingTildes();
    else
        NewOutputPage();
}
} // namespace

void PrintReportCard(ReportRun& run, int n, ReportCardLayout layout) {
    // A single card starts with fresh scratch, so its prepared lines are made anew.
    CardScratch scratch;
    printCard(run, n, layout, scratch, run.studentFile->read(n));
}

void PrintReportCards(ReportRun& run, ReportCardLayout layout) {
    SetScreenWindowCaption(QStringLiteral("QEP - Report Cards - ") + qep().ReportCardYearCode.str());
    // Shared by the whole range, so course cells, heading and legend lines are made once and
    // reused while their source stays the same.
    CardScratch scratch;
    for (const int n : run.range.numbers()) {
        // A false result ends the whole run, while an empty record below only passes over that one
        // student.
        if (!startStudent(run, n))
            return;
        reportStep(n, [&] {
            const QByteArray record = studentRecord(run, n);
            if (!record.isEmpty())
                printCard(run, n, layout, scratch, record);
        });
    }
}

} // namespace qm
