/*
 * Builds the 20 lines of a grade box, 34 bytes each, and sets a new box beside the text already in
 * a record. The filled box takes its subjects and credits from the course table and its marks from
 * a copy of the report card, and gathers credit and average sums row by row for the summary lines
 * below. Frame columns are fixed at 1, 14, 18, 22, 26, 30 and 34 in the course rows and at 10, 22
 * and 34 in the summary, so text must be fitted to its cell before it is joined on.
 */
#include "records/data/permanent_grade_box.h"
#include "base/encoding.h"
#include "base/runtime_numbers.h"
#include "codelists/data/code_list_file.h"
#include "records/data/permanent_individual_record.h"
#include "students/data/report_card_record.h"
#include <cmath>

namespace qm {

namespace {
// The frame's code page 437 bytes.
constexpr char kH = char(0xC4), kV = char(0xBA), kTopL = char(0xD6), kTopR = char(0xB7), kBotL = char(0xD3),
               kBotR = char(0xBD), kTeeL = char(0xC7), kTeeR = char(0xB6), kCross = char(0xD7), kTeeDown = char(0xD2),
               kTeeUp = char(0xD0);
// The double frame of the differences view.
constexpr char kDH = char(0xCD), kDTopL = char(0xC9), kDTopR = char(0xBB), kDBotL = char(0xC8), kDBotR = char(0xBC),
               kDTeeDown = char(0xCB), kDTeeUp = char(0xCA);

QByteArray rep(char c, int n) { return QByteArray(n, c); }
QByteArray b(const char* s) { return QByteArray(s); }
QByteArray stored(const QString& s) { return toStored(s); }
QByteArray fit(QByteArray s, int width) {
    if (s.size() > width)
        s.truncate(width);
    else if (s.size() < width)
        s.append(QByteArray(width - s.size(), ' '));
    return s;
}
QByteArray lastBytes(const QByteArray& s, int n) { return s.size() <= n ? s : s.right(n); }
// The runtime's number text of a single-precision value.
QByteArray numText(float v) { return stored(numberText(double(v))); }
float valueOf(const QString& s) { return float(numericValue(s)); }

// Places a value into a cell of the summary lines without touching the frame: a text that would
// run into the frame first loses its leading blank, then its last characters.
void placeInCell(QByteArray& line, int column, QByteArray text, int width, int cellEnd) {
    // Room is counted in columns up to cellEnd. For " 12.25" at column 29 with width 6 and cell
    // end 33 it is 5; the six bytes are too many, so the blank goes and "12.25" fits whole.
    const int room = std::min(width, cellEnd - column + 1);
    if (std::min<qsizetype>(width, text.size()) > room && text.startsWith(' '))
        text.remove(0, 1);
    IndividualRecordFile::place(line, column, text, room);
}

// The frame lines are the same in every box: made once.
const QByteArray& topLine() {
    // A function-local static is built on the first call and lives on, so handing out a reference
    // is sound; boxes share its bytes until one is changed.
    static const QByteArray l = kTopL + rep(kH, 32) + kTopR;
    return l;
}
const QByteArray& ruleLine() {
    static const QByteArray l = [] {
        QByteArray r = kTeeL + rep(kH, 12);
        for (int i = 0; i < 5; ++i)
            r += kCross + rep(kH, 3);
        return r + kTeeR;
    }();
    return l;
}
const QByteArray& emptyRow() {
    static const QByteArray l = [] {
        QByteArray r = kV + rep(' ', 12);
        for (int i = 0; i < 5; ++i)
            r += kV + rep(' ', 3);
        return r + kV;
    }();
    return l;
}
const QByteArray& closingLine() {
    // Joins two grids: the tee at column 10 starts the narrower summary frame, the cross at column
    // 22 carries its middle bar on down, and the tees at 14, 18, 26 and 30 end course columns.
    static const QByteArray l = kBotL + rep(kH, 8) + kTeeDown + rep(kH, 3) + kTeeUp + rep(kH, 3) + kTeeUp + rep(kH, 3) + kCross
        + rep(kH, 3) + kTeeUp + rep(kH, 3) + kTeeUp + rep(kH, 3) + kTeeR;
    return l;
}
// s cut or blank-filled to width, added to out.
void appendFitted(QByteArray& out, const QByteArray& s, int width) {
    const int n = int(std::min<qsizetype>(s.size(), width));
    out.append(s.constData(), n);
    if (n < width)
        out.append(width - n, ' ');
}
QByteArray bottomLine() { return rep(' ', 9) + kBotL + rep(kH, 11) + kTeeUp + rep(kH, 11) + kBotR; }
QByteArray summaryLine(const QByteArray& left, const QByteArray& right) {
    return rep(' ', 9) + kV + fit(left, 11) + kV + fit(right, 11) + kV;
}
} // namespace

GradeBoxCourses::GradeBoxCourses(const QVector<CourseLine>& lines) {
    // Lines past the 500th are dropped. A course number is a line's position in the list, counted
    // from 1, so the order of the lines matters.
    const int n = int(std::min<qsizetype>(lines.size(), kLimit));
    m_subjects.resize(n);
    m_storedSubjects.resize(n);
    m_credits.resize(n);
    for (int i = 0; i < n; ++i) {
        m_subjects[i] = lines[i].subject;
        m_storedSubjects[i] = stored(lines[i].subject);
        m_credits[i] = valueOf(lines[i].credits);
    }
}

QString GradeBoxCourses::subject(int course) const { return course >= 1 && course <= m_subjects.size() ? m_subjects[course - 1] : QString(); }
QByteArray GradeBoxCourses::storedSubject(int course) const {
    return course >= 1 && course <= m_storedSubjects.size() ? m_storedSubjects[course - 1] : QByteArray();
}
float GradeBoxCourses::credits(int course) const { return course >= 1 && course <= m_credits.size() ? m_credits[course - 1] : 0.0f; }

int GradeBoxSettings::passMarkOf(const QString& item56) {
    const double v = numericValue(item56);
    return v > 0 ? int(toInt16(v)) : 65;
}

GradeBoxMarks GradeBoxMarks::fromRecord(const ReportCardRecord& r) {
    using F = ReportCardRecord::MarkField;
    GradeBoxMarks m;
    // The name stays in stored bytes and goes into the box unconverted, unlike the marks, which
    // are text and pass through stored().
    m.name = r.raw().left(30);
    for (int q = 1; q <= 4; ++q) {
        m.absences[q - 1] = r.absences(q);
        m.tardies[q - 1] = r.tardies(q);
    }
    m.gradeCode = r.gradeCode();
    for (int s = 1; s <= 12; ++s) {
        Slot& slot = m.rows[s - 1];
        slot.courseNo = r.courseNo(s);
        slot.q1 = r.mark(s, F::Q1Grade);
        slot.q2 = r.mark(s, F::Q2Grade);
        slot.q3 = r.mark(s, F::Q3Grade);
        slot.q4 = r.mark(s, F::Q4Grade);
        slot.ca = r.mark(s, F::ClassAverage);
        slot.se = r.mark(s, F::SchoolExam);
        slot.re = r.mark(s, F::RegentsExam);
        slot.fa = r.mark(s, F::FinalAverage);
    }
    return m;
}

namespace grade_box {

// Searched as one string by three-character mark, so the blanks are part of each entry. Three
// blanks in a row occur nowhere in it, which keeps a blank final mark from passing.
const QString kPassingLetters = QStringLiteral("  P  p A+ A- B+ B- C+ C- D+ D-  A  B  C  D  ");

int recordYearOfGradeCode(const QString& gradeCode) {
    const QString g = gradeCode.left(1);
    if (g.size() == 1 && QStringLiteral("9ABCabc").contains(g[0])) {
        // The place among the hex digits gives the year: "9" is 9 - 8 = 1 and "c" is 12 - 8 = 4.
        const int v = int(QStringLiteral("0123456789ABCDEF").indexOf(g[0].toUpper()));
        return v - 8;
    }
    if (g.size() == 1 && g[0] >= u'1' && g[0] <= u'4')
        return g[0].unicode() - u'0';
    return 0;
}

QList<QByteArray> filled(const GradeBoxMarks& marks, const GradeBoxCourses& courses, const GradeBoxSettings& s) {
    QList<QByteArray> box;
    box.reserve(IndividualRecordFile::kBoxLines);
    box << topLine();
    box << kV + b(" ") + fit(marks.name, 30) + b(" ") + kV;
    const int yy = int(numericValue(s.yearCode));
    // Twelve bytes, the width of the subject column. Adding 1001 keeps a leading zero through the
    // last two digits: "98" gives 1099 and '99, "99" gives 1100 and '00.
    const QByteArray years = b("  '") + fit(stored(s.yearCode), 2) + b("-'") + lastBytes(stored(numberText(yy + 1001)), 2) + b("   ");
    const bool zw = s.labelScheme == u"ZW";
    box << kV + years
            + (zw ? kV + b("FA ") + kV + b("RE ") + kV + b("   ") + kV + b("SS ") + kV + b("Crs") + kV
                  : kV + b("CA ") + kV + b("SE ") + kV + b("RE ") + kV + b("FA ") + kV + b("Crs") + kV);
    box << ruleLine();

    float sum = 0, weight = 0, total = 0;
    const bool passFailOn = s.passFail != u"YK" && s.passFail != u"ZW";
    for (const GradeBoxMarks::Slot& slot : marks.rows) {
        const int c = int(toInt16(numericValue(slot.courseNo)));
        const float cr = c != 0 ? courses.credits(c) : 0.0f;
        if (c == 0) {
            box << emptyRow();
            continue;
        }
        QByteArray row;
        row.reserve(34);
        row.append(kV);
        appendFitted(row, courses.storedSubject(c), 12);
        row.append(kV);
        QString ca = slot.ca, fa = slot.fa;
        if (s.schoolCode == u"KX") {
            // The stored class average counts as a fifth value, and zeros are left out: 80, 85, 0,
            // 0 and 0 give 165 / 2 = 82.5, shown as 83. With no value at all the stored text
            // stays.
            const float v[5] = {valueOf(slot.q1), valueOf(slot.q2), valueOf(slot.q3), valueOf(slot.q4), valueOf(ca)};
            int m = 0;
            float sum5 = 0;
            for (float x : v) {
                sum5 += x;
                if (x != 0)
                    ++m;
            }
            if (m > 0)
                ca = QString::fromLatin1(fit(lastBytes(numText(std::floor(sum5 / float(m) + 0.5f)), 3), 3));
        }
        // Negative credits mark a pass/fail course. With a pass mark of 65, " 70" becomes " P "
        // and " 60" becomes " F "; a mark holding an F fails whatever its number. Two blanks
        // together mean no mark or a lone right-set letter, which is left as it is.
        if (passFailOn && cr < 0 && !fa.contains(QStringLiteral("  ")))
            fa = valueOf(fa) >= float(s.passMark) && !fa.contains(u'F') ? QStringLiteral(" P ") : QStringLiteral(" F ");
        const float faValue = valueOf(fa);
        // Must follow the pass/fail change, because the letter put there decides: " P " is found
        // in the list, " F " is not.
        const bool passed = faValue >= float(s.passMark) || kPassingLetters.contains(fa.left(3));
        if (!zw) {
            for (const QString* cell : std::initializer_list<const QString*>{&ca, &slot.se, &slot.re, &fa}) {
                appendFitted(row, stored(*cell), 3);
                row.append(kV);
            }
            // Here each nonzero final mark weighs the same, whatever its credits.
            if (s.labelScheme == u"KX") {
                if (faValue != 0) {
                    sum += faValue;
                    weight += 1;
                }
            } else if (faValue != 0 && cr > 0) {
                // Weighted by credits: 90 at 1 credit and 75 at 0.5 give 127.5 / 1.5 = 85.
                // Pass/fail courses stay out because their credits are below 0.
                sum += cr * faValue;
                weight += cr;
            }
            if (passed) {
                // The sign only flags pass/fail, so the absolute value is what a passed course
                // earns.
                total += std::fabs(cr);
                row += lastBytes(numText(std::fabs(cr)), 3);
            }
        } else {
            for (const QString* cell : std::initializer_list<const QString*>{&fa, &slot.re}) {
                appendFitted(row, stored(*cell), 3);
                row.append(kV);
            }
            for (int blankCell = 0; blankCell < 2; ++blankCell) {
                row.append(3, ' ');
                row.append(kV);
            }
            if (faValue != 0 && cr > 0) {
                // Two weights only: a course under 1 credit counts once, any other twice.
                if (cr < 1) {
                    sum += faValue;
                    weight += 1;
                } else {
                    sum += 2 * faValue;
                    weight += 2;
                }
            }
            if (passed) {
                total += std::fabs(cr);
                // The blanks in front set a short number to the right: "1" becomes "  1".
                row += lastBytes(b("   ") + stored(plainNumberText(double(std::fabs(cr)))), 3);
            }
        }
        // A course not passed has no credit text and stops at byte 30. Filling up and then setting
        // byte 34 closes the frame for a credit text of any length.
        if (row.size() < 34)
            row.append(34 - row.size(), ' ');
        row.truncate(34);
        row[33] = kV;
        box << row;
    }
    box << closingLine();

    // The average line: the cells end at columns 21 and 33; the frame stays whole.
    const QString& d = s.decimals;
    QByteArray avg;
    if (d == u"KX" || d == u"0 ") {
        avg = summaryLine("Average", " Crs.");
        // With no weight the cell keeps just its label, which also avoids dividing by zero. Halves
        // round up here. IndividualRecordFile::yearAverage reads this cell back after removing
        // "Average" or "Ave", so the label and its place must agree with it.
        if (weight != 0)
            placeInCell(avg, 18, numText(std::floor(sum / weight + 0.5f)), 5, 21);
        placeInCell(avg, 29, numText(total), 6, 33);
    } else if (d == u"1 " || d == u"ZW" || d == u"YK" || d == u"2 ") {
        avg = summaryLine(" Ave", " Crs.");
        const int width = d == u"1 " || d == u"ZW" ? 6 : 7;
        placeInCell(avg, 15, weight != 0 ? numText(sum / weight) : b("0"), width, 21);
        placeInCell(avg, 28, numText(total), 6, 33);
    } else if (d == u"QV") {
        avg = summaryLine("", " Crs.");
        placeInCell(avg, 28, numText(total), 6, 33);
    } else {
        // Any other setting leaves both cells blank, but the line is still added to keep the count
        // at 20.
        avg = summaryLine("", "");
    }
    box << avg;

    float absent = 0, tardy = 0;
    for (int q = 0; q < 4; ++q) {
        absent += valueOf(marks.absences[q]);
        tardy += valueOf(marks.tardies[q]);
    }
    QByteArray att = summaryLine(" Absent", " Tardy");
    // Totals round halves to the even number, unlike the average: 2.5 shows as 2 and 3.5 as 4.
    placeInCell(att, 18, stored(numberText(roundHalfEven(absent))), 4, 21);
    placeInCell(att, 29, stored(numberText(roundHalfEven(tardy))), 4, 33);
    box << att;
    box << bottomLine();
    return box;
}

QList<QByteArray> blank(const QString& labelScheme, const QString& midtermLabel, const QString& finalLabel) {
    QList<QByteArray> box;
    box << topLine();
    box << kV + rep(' ', 32) + kV;
    // Labels are cut or filled to three bytes to keep the columns in line. The ZW heads have no
    // place for the midterm label.
    const QByteArray mid = fit(stored(midtermLabel), 3), fin = fit(stored(finalLabel), 3);
    if (labelScheme == u"ZW")
        box << kV + rep(' ', 12) + kV + b("FA ") + kV + fin + kV + b("   ") + kV + b("SS ") + kV + b("Crs") + kV;
    else
        box << kV + rep(' ', 12) + kV + b("CA ") + kV + mid + kV + fin + kV + b("FA ") + kV + b("Crs") + kV;
    box << ruleLine();
    for (int i = 0; i < 12; ++i)
        box << emptyRow();
    box << closingLine();
    box << summaryLine("Average", " Crs.");
    box << summaryLine("Absent", " Tardy");
    box << bottomLine();
    return box;
}

QByteArray differences(const QList<QByteArray>& newBox, const QList<QByteArray>& recordText) {
    QByteArray out = kDTopL + rep(kDH, 36) + kDTeeDown + rep(kDH, 36) + kDTopR + "\r\n";
    for (int i = 0; i < IndividualRecordFile::kBoxLines; ++i) {
        // value(i) gives an empty array past the end of a list, so a short list shows as blank
        // lines.
        const QByteArray n = fit(newBox.value(i), 34);
        QByteArray e = recordText.value(i).left(34);
        // A short record line is filled on its left, while the new box's line is filled on its
        // right; the comparison uses the filled texts.
        e = rep(' ', 34 - int(e.size())) + e;
        const char mark = e == n ? ' ' : '~';
        // The first mark is wrapped in a byte array because adding two chars would add their
        // numbers. The widths come to 1 + 36 + 1 + 36 + 1 = 75.
        out += kV + QByteArray(1, mark) + n + mark + kV + mark + e + mark + kV + "\r\n";
    }
    out += kDBotL + rep(kDH, 36) + kDTeeUp + rep(kDH, 36) + kDBotR;
    return out;
}

} // namespace grade_box
} // namespace qm
