/*
 * Summarizes the marks of the report-card year in four ways: an honor roll, a list of failing
 * marks, tracking sheets and a table of Regents results. PRPH loads the course table, opens the
 * roster and hands both to one of the four printers. Honor entries are built as text with a tag in
 * front, so that one sort both groups the levels and orders the names; the headings and the final
 * stripping depend on that layout. The failures run writes the record numbers that a later
 * tracking run reads, so failures must be printed first.
 */
#include "reports/lists/honours.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "reports/data/failures_list.h"
#include "reports/report_card_fields.h"
#include "reports/report_run.h"
#include "reports/report_tables.h"
#include "reports/report_text.h"
#include "reports/student_data_fields.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QList>
#include <algorithm>
#include <map>

namespace qm {

namespace {

// The files of the report-card year, each named before it is opened.
QString honoursFile(const QString& base) {
    // The shared current file name changes with each call, so it always tells which of these files
    // was named last.
    ProgramState& s = qep();
    s.CurrentFileName = base + s.ReportCardYearCode.str();
    return resolveFileName(s.DataPath + s.CurrentFileName);
}

QString name30(const QString& t) { return FormatTextField(t, QStringLiteral("!") + QString(30, u'@')); }

// The mark a summary reads in slot k: the final average for "Final", else the quarter's grade.
const QString& slotMark(const ReportCardFields& f, int k, int quarter) {
    // Quarters 1 to 4 sit two fields apart, each grade followed by a companion field, so quarter 3
    // reads b+4. Quarter 0 would land before the slot, which is why the callers turn it away
    // first. The result refers into f and lives no longer than f does.
    const int b = ReportCardFields::markBase(k);
    return quarter == 5 ? f[b + ReportCardRecord::FinalAverage] : f[b + 2 * (quarter - 1)];
}

int wholeMark(const QString& t) { return toInt16(numericValue(t)); }
int courseOf(const ReportCardFields& f, int k) { return toInt16(numericValue(f[ReportCardFields::courseIndex(k)])); }

void sayNoMarksForPre() {
    prompts().message(QStringLiteral("\"Pre\" has no marks to summarize. Choose a quarter or Final."), MsgButtons::Ok,
                      MsgIcon::Information, QStringLiteral("QEP"));
}

// ----- honour rules

enum class HonourRule { Threshold, Band, GradePoint };

// What the rule functions need besides the student. Item 24 chooses the rule, and item 26 chooses
// the levels inside the band rule. The course table is borrowed, so it must outlive the context.
struct RuleContext {
    HonourRule rule;
    QString item24, item26;
    int quarter;
    const CourseTable* courses;
    bool printAverages;
};

// A course with negative credit is left out of honors; one with zero credit still counts.
bool slotCounts(const RuleContext& c, const ReportCardFields& f, int k) { return c.courses->credit(courseOf(f, k)) >= 0; }

// Threshold rule: "H" for at most one mark below 90, "R" for more; a second mark below 85
// drops the student (for KX: no mark below 85 and one from 85 to 89 at most, with a mark
// below 75 or a second one below 85 dropping).
QString thresholdEntry(const RuleContext& c, const ReportCardFields& f) {
    const bool kx = c.item24 == u"KX";
    // With both limits at 0, the KX tests below never fire for a positive mark, so one loop serves
    // both schemes. A single mark of 80 shows the difference: ordinarily level becomes 1 and the
    // tag is "H", but under KX level jumps to 5 and the tag is "R".
    const int levelLimit = kx ? 85 : 0;
    const int failLimit = kx ? 75 : 0;
    bool graded = false;
    int failures = 0, level = 0;
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
        if (!slotCounts(c, f, k))
            continue;
        const int m = wholeMark(slotMark(f, k, c.quarter));
        // A mark that reads as zero, such as a blank, is no grade here. It neither counts against
        // the student nor makes the student graded.
        if (m == 0)
            continue;
        graded = true;
        // Setting 5 rather than adding 1 passes the limit at once, so a single KX mark below 75
        // drops the student, while 75 to 84 is allowed once.
        if (m < failLimit)
            failures = 5;
        else if (m < 85)
            ++failures;
        if (failures > 1)
            return {};
        if (m < levelLimit)
            level = 5;
        else if (m < 90)
            ++level;
    }
    if (!graded)
        return {};
    return (level < 2 ? QStringLiteral("H") : QStringLiteral("R")) + f[1];
}

// The first six characters of a number's runtime text followed by three blanks.
QString averageText(double v) { return (numberText(v, false) + QStringLiteral("   ")).left(6); }

QString bandEntry(const RuleContext& c, const ReportCardFields& f) {
    // Entry 0 is unused so that index 1 means the top band. The limit is the last usable band; for
    // Z2 it is 0, which turns off the test of single marks and leaves the average to decide.
    const std::array<int, 5> bands = c.item26 == u"ZW" ? std::array<int, 5>{0, 90, 85, 75, 70} : std::array<int, 5>{0, 90, 85, 80, 0};
    const int limit = c.item26 == u"ZW" ? 4 : c.item26 == u"YK" ? 3 : 0;
    int index = 1, sum = 0, count = 0;
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
        if (!slotCounts(c, f, k))
            continue;
        const int m = wholeMark(slotMark(f, k, c.quarter));
        if (m == 0)
            continue;
        if (limit > 0) {
            // The index only moves down, so after the loop it reflects the lowest mark. Under ZW,
            // 92, 88 and 76 take it from 1 to 2 to 3. A mark below the last band, 70 for ZW or 80
            // for YK, drops the student whatever the average.
            while (m < bands[std::size_t(index)]) {
                if (++index > limit)
                    return {};
            }
        }
        sum += m;
        ++count;
    }
    if (count == 0)
        return {};
    const double average = double(sum) / count;
    QString tag;
    if (c.item26 == u"ZW") {
        // Average and lowest band must both qualify, and a student who misses one level falls
        // through to the next. An average of 95 with one mark of 87 has index 2, so it gets "C"
        // and not "B". For 92, 88 and 76 the average is 85.33 and the index 3, which gives "D".
        if (average > 94.45 && index == 1)
            tag = QStringLiteral("B");
        else if (average > 89.45 && index < 3)
            tag = QStringLiteral("C");
        else if (average > 84.45 && index < 4)
            tag = QStringLiteral("D");
        else if (average > 79.95 && index < 5)
            tag = QStringLiteral("E");
        if (tag.isEmpty())
            return {};
        QString entry = tag + f[1];
        // The average goes behind the name, after a star, so it does not disturb the order by tag
        // and name. printHonors looks for that star when it splits the entry again.
        if (c.printAverages)
            entry += u'*' + averageText(average - 0.0000005);
        return entry;
    }
    if (c.item26 == u"YK") {
        // When no mark is below 90 the average needs no test. Otherwise 95, 95 and 86 average 92
        // with index 2 and give "H", while 95, 95 and 82 average 90.67 but have index 3 and give
        // "R".
        if (index == 1)
            tag = QStringLiteral("A");
        else if (average >= 90 && index <= 2)
            tag = QStringLiteral("H");
        else if (average >= 85 && index <= 3)
            tag = QStringLiteral("R");
        return tag.isEmpty() ? QString() : tag + f[1];
    }
    // Z2
    if (average >= 90)
        tag = QStringLiteral("H");
    else if (average >= 84.55)
        tag = QStringLiteral("R");
    else if (c.quarter == 5)
        tag = QStringLiteral("Z");
    if (tag.isEmpty())
        return {};
    // Grade and average stand before the name, so the sort orders by them first. The tag and the
    // grade are the two characters tagLength removes for Z2, leaving the average and the name to
    // print.
    return tag + f[3] + averageText(average) + QStringLiteral("  ") + f[1];
}

// Grade-point rule (QV): letter marks earn points; an average of exactly 4 is "A ", of 3.5 or
// more "H ". An F, U or I drops the student.
QString gradePointEntry(const RuleContext& c, const ReportCardFields& f) {
    static const QStringList dropping = {QStringLiteral("  F"), QStringLiteral(" F "), QStringLiteral("  U"),
                                         QStringLiteral(" U "), QStringLiteral("  I"), QStringLiteral(" I ")};
    static const QString letters = QStringLiteral(" P p A+ A- B+ B- C+ C- D+ D-  A  B  C  D  ");
    int points = 0, count = 0;
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
        if (!slotCounts(c, f, k))
            continue;
        // Marks are compared as exactly three characters, so short ones are padded and long ones
        // cut. The position of the letter in the field therefore matters, and the lists hold both
        // the centred and the right-hand forms.
        const QString mark = slotMark(f, k, c.quarter).leftJustified(3, u' ', true);
        if (dropping.contains(mark))
            return {};
        // Blank and numeric marks are not found in the string, so they are passed over without
        // adding to the count that divides the points.
        if (!letters.contains(mark))
            continue;
        ++count;
        // Rounding after each addition makes the order of the marks matter. " B+" then " B " goes
        // 3.5 to 4, then 7, and averages 3.5, which is "H"; " B " then " B+" goes 3, then 6.5 to
        // 6, and averages 3, which earns nothing.
        double add = 0;
        if (mark == u" A " || mark == u"  A")
            add = 4;
        else if (mark == u" B+")
            add = 3.5;
        else if (mark == u" B " || mark == u"  B")
            add = 3;
        else if (mark == u" C+")
            add = 2.5;
        else if (mark == u" C " || mark == u"  C")
            add = 2;
        else if (mark == u" D+")
            add = 1.5;
        else if (mark == u" D " || mark == u"  D")
            add = 1;
        // The total is a whole number: halves go to the even neighbour.
        points = int(roundHalfEven(points + add));
    }
    if (count == 0)
        return {};
    const double gpa = double(points) / count;
    if (gpa == 4)
        return QStringLiteral("A ") + f[1];
    if (gpa >= 3.5)
        return QStringLiteral("H ") + f[1];
    return {};
}

// How many characters of an entry are its tag: the scheme of item 25 says, and for a scheme it
// does not list, the tag the rule gave (two for the grade-point rule, else one).
int tagLength(const QString& item25, HonourRule rule) {
    if (item25 == u"KX" || item25 == u"YK" || item25 == u"ZW")
        return 1;
    if (item25 == u"Z2" || item25 == u"QV")
        return 2;
    return rule == HonourRule::GradePoint ? 2 : 1;
}

void printSeparator(bool filter) {
    if (filter) {
        PrintLine(QString());
        PrintLine(QStringLiteral("*****"));
        PrintLine(QString());
    } else {
        NewOutputPage();
    }
}

// The state remembers the last heading across calls and must start at 0. A heading prints only
// when its state differs, so the roll must arrive grouped by tag. Tags that share a state, such as
// "H" and "C", belong to different schemes. A tag not in the table, such as "Z", prints no
// heading.
void printHeading(QChar first, int& state, bool filter) {
    struct Heading {
        char16_t tag;
        int state;
        bool separator; // a separator (else an empty line, or nothing for "B") before the caption
        const char* caption;
    };
    static const Heading headings[] = {{u'B', 1, false, "Principal's List"}, {u'A', 1, false, "Highest Honors"},
                                       {u'H', 2, false, "High Honors"},      {u'C', 2, true, "1st Honors"},
                                       {u'D', 3, true, "2nd Honors"},        {u'E', 4, true, "3rd Honors"},
                                       {u'R', 3, true, "Honors"}};
    for (const Heading& h : headings) {
        if (first != h.tag)
            continue;
        if (state == h.state)
            return;
        if (h.separator)
            printSeparator(filter);
        else if (h.tag != u'B')
            PrintLine(QString());
        PrintLine(QString::fromLatin1(h.caption));
        PrintLine(QString());
        state = h.state;
        return;
    }
}

// The student's counting marks of the quarter: marked those with a mark at all, lettered
// those of them that hold no number.
void countMarks(const RuleContext& c, const ReportCardFields& f, int& marked, int& lettered) {
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
        const QString mark = slotMark(f, k, c.quarter).trimmed();
        if (mark.isEmpty() || mark.contains(QChar(0xF8)) || !slotCounts(c, f, k))
            continue;
        ++marked;
        // A mark with the digit 0 in it is a number even though its value is zero, so "0" adds to
        // marked only, while "B+" adds to both counts.
        if (wholeMark(mark) == 0 && !mark.contains(u'0'))
            ++lettered;
    }
}

// An empty roll is said on the page, with the reason, rather than printed as an empty file.
QString nobodyOnTheRoll(const RuleContext& c, int marked, int lettered) {
    const QString when = c.quarter == 5 ? QStringLiteral("the final averages") : QStringLiteral("quarter %1").arg(c.quarter);
    const QString head = QStringLiteral("No student is on the honor roll of ") + when + QStringLiteral(": ");
    // The causes are tried from the broadest down: no marks at all, then marks of a kind the rule
    // cannot read, and last marks that were read but fell short.
    if (marked == 0)
        return head + QStringLiteral("the roster holds no marks for ") + when + u'.';
    const QString scheme = QStringLiteral(" (ID item 24 \"%1\")").arg(c.item24.trimmed());
    switch (c.rule) {
    case HonourRule::GradePoint:
        if (lettered == 0)
            return head + QStringLiteral("the grade-point rule") + scheme
                   + QStringLiteral(" counts letter marks only, and every mark is a number.");
        return head + QStringLiteral("under the grade-point rule") + scheme
               + QStringLiteral(" nobody's letter marks average 3.5 points (\" A \" 4, \" B+\" 3.5, \" B \" 3) or more.");
    case HonourRule::Band:
        if (lettered == marked)
            return head + QStringLiteral("the band rule") + scheme + QStringLiteral(" counts numeric marks only, and every mark is a letter.");
        return head + QStringLiteral("under the band rule") + scheme + QStringLiteral(" nobody's marks reach the lowest honor band.");
    case HonourRule::Threshold:
        if (lettered == marked)
            return head + QStringLiteral("the rule") + scheme + QStringLiteral(" counts numeric marks only, and every mark is a letter.");
        return head + (c.item24 == u"KX" ? QStringLiteral("every student has a mark below 75 or two marks below 85.")
                                         : QStringLiteral("every student has two or more marks below 85."));
    }
    return head;
}

void printHonors(const HonorsOptions& o, const CourseTable& courses, RecordFile& roster) {
    if (o.quarter == 0) {
        sayNoMarksForPre();
        return;
    }
    const QString item24 = qep().item(24), item25 = qep().item(25), item26 = qep().item(26);
    RecordFile data;
    if (o.filter) {
        if (o.dataFile.trimmed() != u"Base") {
            prompts().message(QStringLiteral("Only the \"Base\" data file can filter students."), MsgButtons::Ok,
                              MsgIcon::Information, QStringLiteral("QEP"));
            return;
        }
        data.open(honoursFile(QStringLiteral("SDF.L")), StudentDataRecord::kLength);
    }
    RuleContext c{HonourRule::Threshold, item24, item26, o.quarter, &courses, o.printAverages};
    // Three ID items act together: 24 picks the rule, 26 the band levels and 25 the tag length and
    // the reversal. Any other value of item 24 keeps the threshold rule.
    if (item24 == u"QV")
        c.rule = HonourRule::GradePoint;
    else if (item24 == u"Z2" || item24 == u"YK" || item24 == u"ZW")
        c.rule = HonourRule::Band;
    // Without this stop, an unknown item 26 would run through the Z2 branch of bandEntry and get
    // its levels.
    if (c.rule == HonourRule::Band && item26 != u"ZW" && item26 != u"YK" && item26 != u"Z2") {
        prompts().message(QStringLiteral("The honor roll scheme \"%1\" of ID item 26 names no honor levels, so no honor roll "
                                         "was printed.")
                              .arg(item26.trimmed()),
                          MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
        return;
    }
    int item = 0;
    if (o.filter && c.rule == HonourRule::Threshold) {
        item = toInt16(numericValue(o.itemNumber));
        // The number indexes the student's data fields in the loop, so it is checked once here,
        // before any record is read.
        if (item < 0 || item >= StudentDataFields::kCount)
            throw QepError(9, QString(), QStringLiteral("Subscript out of range"));
    }

    QStringList roll;
    // What the rule had to go on, for the line that says why nobody is on the roll.
    int marked = 0, lettered = 0;
    const int count = roster.count();
    for (int n = 1; n <= count; ++n) {
        ReportCardFields f;
        CVSTUD(roster.read(n), f);
        if (o.filter && c.rule == HonourRule::Threshold) {
            // The same number n is used for both files, so the student data must hold its records
            // in the order of the roster. Students who do not match leave before countMarks and so
            // do not affect the reason given for an empty roll.
            StudentDataFields d;
            cvsdata(data.read(n), d);
            if (d[item].trimmed() != o.targetValue.trimmed())
                continue;
        }
        countMarks(c, f, marked, lettered);
        QString entry;
        switch (c.rule) {
        case HonourRule::Threshold:
            entry = thresholdEntry(c, f);
            break;
        case HonourRule::Band:
            entry = bandEntry(c, f);
            if (!entry.isEmpty())
                PrintLine(f[1]);
            break;
        case HonourRule::GradePoint:
            entry = gradePointEntry(c, f);
            if (!entry.isEmpty() && o.showAccepted)
                o.showAccepted(f[1]);
            break;
        }
        if (!entry.isEmpty())
            roll << entry;
    }
    roster.close();
    // The tag is the first character, so plain text order puts the levels together and then sorts
    // by what follows the tag. The comparison goes by character code, not by the user's language,
    // so capitals come before small letters.
    std::stable_sort(roll.begin(), roll.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });

    if (o.filter && !o.title.isEmpty()) {
        PrintLine(QStringLiteral("   ") + o.title);
        PrintLine(QString());
    }
    if (roll.isEmpty()) {
        PrintLine(nobodyOnTheRoll(c, marked, lettered));
        return;
    }
    // Reversed, the higher averages come first: within one tag and grade, 95 then stands ahead of
    // 91.
    if (item25 == u"Z2")
        std::reverse(roll.begin(), roll.end());
    const int strip = tagLength(item25, c.rule);
    const bool averages = item26 == u"ZW" && o.printAverages;
    int state = 0;
    for (const QString& entry : roll) {
        printHeading(entry.at(0), state, o.filter);
        const QString text = entry.mid(strip);
        if (averages) {
            const qsizetype star = text.indexOf(u'*');
            const QString before = star < 0 ? text : text.left(star);
            // The average comes back from text that was cut to six characters, so the added 0.01
            // leans it upward before it is shown with one decimal.
            const float average = float(numericValue(star < 0 ? QString() : text.mid(star + 1, 6)) + 0.01);
            PrintLine(name30(before) + QStringLiteral("   ") + FormatSingleRight(average, QStringLiteral("####.#")));
        } else {
            PrintLine(text);
        }
    }
}

// ----- failures and tracking

void printFailures(const HonorsOptions& o, const CourseTable& courses, RecordFile& roster) {
    if (o.quarter == 0) {
        sayNoMarksForPre();
        return;
    }
    const QString listPath = honoursFile(QStringLiteral("FAILURES.L"));
    const double highest = toInt16(numericValue(o.highestFailing));
    QList<int> listed;
    const int count = roster.count();
    for (int n = 1; n <= count; ++n) {
        ReportCardFields f;
        CVSTUD(roster.read(n), f);
        int failures = 0;
        for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
            const QString& mark = slotMark(f, k, o.quarter);
            const double v = numericValue(mark);
            // Zero is excluded because blank and letter marks read as zero; a failing letter has
            // to match one of the two "F" forms. With a highest failing mark of 64, a 64 is listed
            // and a 65 is not. Credit plays no part here, unlike in the honor rules.
            if (!(mark == u"  F" || mark == u" F " || (v != 0 && v <= highest)))
                continue;
            const int c = courseOf(f, k);
            PrintLine(name30(f[1]) + u' ' + FormatTextField(courses.subject(c), QStringLiteral("!") + QString(12, u'@'))
                      + QStringLiteral("  ") + FormatTextField(courses.teacher(c), QStringLiteral("!") + QString(14, u'@'))
                      + QStringLiteral("  ") + mark);
            ++failures;
        }
        // Two or more failures put the student on the saved list, by roster record number. Since
        // the list keeps numbers and not names, it fits only as long as the roster keeps its
        // order.
        if (failures > 1) {
            PrintLine(FailuresList::lineOf(n));
            listed << n;
        }
    }
    qep().CurrentFileName = QStringLiteral("FAILURES.L") + qep().ReportCardYearCode.str();
    // The list is written after the whole roster has been read, and also when it is empty, so it
    // stands for this run alone.
    FailuresList::write(listPath, listed);
}

void printTrackingSheet(const ReportCardFields& f, const CourseTable& courses, int c, const std::array<QString, 6>& dates) {
    const QString bar = QStringLiteral(" │           │        │         │");
    PrintLine(name30(f[1]) + QStringLiteral("     ") + courses.subject(c));
    PrintLine(QStringLiteral("Homeroom ") + FormatTextField(f[2], QStringLiteral("!###")) + QString(23, u' ') + courses.teacher(c));
    PrintLine(QString());
    PrintLineFixedPitch(QStringLiteral(" date    │ test/quiz │ effort │ conduct │ comments"));
    for (const QString& d : dates) {
        PrintLineFixedPitch(QString(79, u'─'));
        PrintLineFixedPitch(FormatTextField(d, QStringLiteral("!@@@@@@@@")) + bar);
    }
    PrintLineFixedPitch(QString(79, u'─'));
    PrintLine(QStringLiteral(" A = excellent  S = satisfactory  I = improving  U = unsatisfactory"));
    // Each sheet ends its own page, so a student with five courses gets five pages.
    NewOutputPage();
}

void printTracking(const HonorsOptions& o, const CourseTable& courses, RecordFile& roster) {
    int start = toInt16(numericValue(o.trackStart));
    int end = toInt16(numericValue(o.trackEnd));
    // A bound of zero becomes 1 at either end, so with both at zero only roster record 1 can be
    // printed. The bounds are record numbers, not positions in the failures list.
    if (start == 0)
        start = 1;
    if (end == 0)
        end = 1;
    const QList<int> students = FailuresList::read(honoursFile(QStringLiteral("FAILURES.L")));
    for (const int n : students) {
        if (n < start || n > end)
            continue;
        if (qep().PrintAborted == -1)
            return;
        if (o.showProgress)
            o.showProgress(n);
        ReportCardFields f;
        CVSTUD(roster.read(n), f);
        for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
            const int c = courseOf(f, k);
            // A sheet is printed for each course the student has, not just for the failed ones;
            // slots with course number 0 are empty.
            if (c != 0)
                printTrackingSheet(f, courses, c, o.dates);
        }
    }
}

// ----- Regents summary

struct RegentsCounts {
    // By course, sex (0 none, 1 male, 2 female) and category (1..8).
    std::map<int, std::array<std::array<int, 9>, 3>> table;
    // Exams are counted one by one, students at most once per counter. A student with exams in
    // both groups is in januaryStudents and juneStudents, so those two can add up to more than
    // students.
    int exams = 0, january = 0, june = 0;
    int students = 0, januaryStudents = 0, juneStudents = 0;
    bool missingSex = false;
};

int sexOf(const QString& s) {
    if (s == u"M" || s == u"m")
        return 1;
    if (s == u"F" || s == u"f")
        return 2;
    return 0;
}

// The callers only ask whether the sum is zero, which means the student has no Regents mark to
// report.
int regentsSum(const ReportCardFields& f) {
    int sum = 0;
    for (int k = 1; k <= ReportCardRecord::kSlots; ++k)
        sum = toInt32(roundHalfEven(sum + numericValue(f[ReportCardFields::markBase(k) + ReportCardRecord::RegentsExam])));
    return sum;
}

// A name must start at or after "@" in character order, which letters do. An empty name, or one
// starting with a blank or a digit, marks a record to pass over.
bool occupied(const ReportCardFields& f) { return QString::compare(f[1], QStringLiteral("@"), Qt::CaseSensitive) >= 0; }

void countRegents(RecordFile& roster, RecordFile& data, RegentsCounts& r) {
    bool pairOpen = false;
    const int count = roster.count();
    for (int n = 1; n <= count; ++n) {
        ReportCardFields f;
        CVSTUD(roster.read(n), f);
        const StudentDataRecord d(data.read(n));
        if (!occupied(f) || regentsSum(f) == 0)
            continue;
        const int sex = sexOf(d.text(StudentDataRecord::Sex));
        if (sex == 0) {
            if (!r.missingSex)
                PrintLine(QStringLiteral("Error - The following student(s) do not have a designated sex. (Please fix the "
                                         "student's data file and rerun this routine.)")
                          + QString(15, u' '));
            r.missingSex = true;
            const QString text = FormatIntegerRight(n, QStringLiteral("   ### "))
                               + FormatTextField(f[1], QStringLiteral("!") + QString(29, u'@') + QStringLiteral("   "));
            // Names go two to a line: the first of a pair ends in "+" to hold the line open and
            // the second closes it.
            PrintLine(pairOpen ? text : text + u'+');
            pairOpen = !pairOpen;
        }
        bool any = false, jan = false, jun = false;
        for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
            const int b = ReportCardFields::markBase(k);
            const double v = numericValue(f[b + ReportCardRecord::RegentsExam]);
            if (!(v > 0))
                continue;
            ++r.exams;
            any = true;
            // Field b+6 is the fourth-quarter grade. If it reads as zero, the exam is counted as
            // January, whenever it was really taken.
            const bool juneExam = numericValue(f[b + 6]) != 0;
            if (juneExam) {
                ++r.june;
                jun = true;
            } else {
                ++r.january;
                jan = true;
            }
            // The ranges overlap between whole numbers, and the later test wins: 84.5 is first 3
            // and then 4. Adding 4 moves a June exam to the second half, so an 84 is category 3 in
            // January and 7 in June.
            int category = 0;
            if (v < 55)
                category = 1;
            if (v > 54 && v < 65)
                category = 2;
            if (v > 64 && v < 85)
                category = 3;
            if (v > 84)
                category = 4;
            if (juneExam)
                category += 4;
            // A course seen for the first time starts with zeros, since the map creates its entry
            // on access. Students without a sex go to row 0, which the table does not print,
            // though their exams are in the totals.
            r.table[courseOf(f, k)][std::size_t(sex)][std::size_t(category)] += 1;
        }
        r.students += any;
        r.januaryStudents += jan;
        r.juneStudents += jun;
    }
}

void printRegentsRow(const QString& group, const std::array<std::array<int, 9>, 3>& t) {
    QString line = FormatTextField(group, QStringLiteral("!@@@@@@@@@@@")) + QStringLiteral(" │");
    for (int cat = 1; cat <= 8; ++cat)
        line += FormatIntegerRight(t[1][std::size_t(cat)], QStringLiteral("###")) + u' '
              + FormatIntegerRight(t[2][std::size_t(cat)], QStringLiteral("###")) + (cat == 4 ? u'║' : u'│');
    PrintLineFixedPitch(line);
}

void printRegents(const HonorsOptions& o, CourseTable& courses, RecordFile& roster) {
    PrintLine(QStringLiteral("This is a total year to date summary of Regents Examinations."));
    PrintLine(QString());
    RecordFile data(honoursFile(QStringLiteral("SDF.L")), StudentDataRecord::kLength);
    RegentsCounts r;
    countRegents(roster, data, r);
    data.close();
    roster.close();

    // Subjects in order of a key of the subject and the course number, so that courses of one
    // subject stand together.
    QList<QPair<QString, int>> keyed;
    // Adding 1000 gives the numbers the same length up to course 8999, so text order equals number
    // order: 1009 sorts before 1012, where 9 would sort after 12.
    for (int c = 1; c <= courses.count; ++c)
        keyed << qMakePair(courses.subject(c).leftJustified(12, u' ', true) + numberText(c + 1000), c);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return QString::compare(a.first, b.first, Qt::CaseSensitive) < 0; });

    // This also ends the line if the last student without a sex was the first of a pair.
    PrintLine(QString());
    if (r.missingSex) {
        PrintLine(QStringLiteral("This table is inaccurate due to entries that do not have a designated sex."));
        PrintLine(QString());
    }
    PrintLineFixedPitch(QStringLiteral("            │ January (No 4th Quarter Grade)║ June (Has 4th Quarter Grade)  │"));
    PrintLineFixedPitch(QStringLiteral("Subject     │  0-54 │ 55-64 │ 65-84 │ 85-100║  0-54 │ 55-64 │ 65-84 │ 85-100│"));
    PrintLineFixedPitch(QStringLiteral("            │  M   F│  M   F│  M   F│  M   F║  M   F│  M   F│  M   F│  M   F│"));
    PrintLineFixedPitch(QStringLiteral("────────────┼───────┼───────┼───────┼───────╫───────┼───────┼───────┼───────┤"));

    using Totals = std::array<std::array<int, 9>, 3>;
    const auto allZero = [](const Totals& t) {
        for (int s = 1; s <= 2; ++s)
            for (int cat = 1; cat <= 8; ++cat)
                if (t[std::size_t(s)][std::size_t(cat)] != 0)
                    return false;
        return true;
    };
    QString group(12, u' ');
    Totals totals{};
    // Courses of one subject follow each other, so a running total is enough: it grows while the
    // 12-character name stays the same and is printed when the name changes. The blank starting
    // group keeps a row from printing before the first subject.
    for (const auto& [key, c] : keyed) {
        const auto it = r.table.find(c);
        if (it == r.table.end() || allZero(it->second))
            continue;
        const QString name = key.left(12);
        if (name == group) {
            for (int s = 1; s <= 2; ++s)
                for (int cat = 1; cat <= 8; ++cat)
                    totals[std::size_t(s)][std::size_t(cat)] += it->second[std::size_t(s)][std::size_t(cat)];
            continue;
        }
        if (!group.trimmed().isEmpty())
            printRegentsRow(group, totals);
        group = name;
        totals = it->second;
    }
    // The loop prints a group only when the next begins, so the last one is still held here. If no
    // course had results, the totals are zero and no row appears.
    if (!allZero(totals))
        printRegentsRow(group, totals);

    PrintLine(QString());
    PrintLine(QStringLiteral("This routine does not know when a Regents examination was taken."));
    PrintLine(QStringLiteral("The classifications are determined by the existence or not of a 4th Q grade."));
    PrintLine(QString());
    PrintLine(QStringLiteral("Total students that took at least 1 Regents Examination is ") + numberText(r.students));
    PrintLine(QStringLiteral("Total Regents Examinations written is") + numberText(r.exams));
    PrintLine(QString());
    PrintLine(QStringLiteral("Total students with no 4th Q grade that took at least 1 Regents Examination is ") + numberText(r.januaryStudents));
    PrintLine(QStringLiteral("Total Regents Examinations with no 4th Q grade written is") + numberText(r.january));
    PrintLine(QString());
    PrintLine(QStringLiteral("Total students with a 4th Q grade that took at least 1 Regents Examination is ") + numberText(r.juneStudents));
    PrintLine(QStringLiteral("Total Regents Examinations with a 4th Q grade written is") + numberText(r.june));

    if (!o.individualResults)
        return;
    courses = readCourseTable(honoursFile(QStringLiteral("COURSE.L")), 0);
    // The roster was closed after counting, so it is opened again for a second pass with the same
    // two tests for passing over a record.
    roster.open(honoursFile(QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
    PrintLine(QString());
    const int count = roster.count();
    for (int n = 1; n <= count; ++n) {
        ReportCardFields f;
        CVSTUD(roster.read(n), f);
        if (!occupied(f) || regentsSum(f) == 0)
            continue;
        for (int k = 1; k <= ReportCardRecord::kSlots; ++k) {
            const int b = ReportCardFields::markBase(k);
            const QString& exam = f[b + ReportCardRecord::RegentsExam];
            if (!(numericValue(exam) > 0))
                continue;
            PrintLine(f[1] + u' ' + courses.subject(courseOf(f, k)).leftJustified(12, u' ', true) + u' ' + exam
                      + (numericValue(f[b + 6]) == 0 ? QStringLiteral(" - Jan.") : QString()));
        }
    }
}

} // namespace

// The printers share one roster object and may close it, as the honor roll and the Regents table
// do, so nothing after the switch may rely on it being open. The course table is not const because
// the Regents printer loads it afresh.
void PRPH(const HonorsOptions& o) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Honors & Failures - ") + qep().ReportCardYearCode.str());
    // Every course line is read: a long course list is no reason to stop the summary.
    CourseTable courses = readCourseTable(honoursFile(QStringLiteral("COURSE.L")), 0);
    RecordFile roster(honoursFile(QStringLiteral("STUDENT.L")), ReportCardRecord::kLength);
    switch (o.kind) {
    case HonorsOptions::Honors:
        printHonors(o, courses, roster);
        break;
    case HonorsOptions::Failures:
        printFailures(o, courses, roster);
        break;
    case HonorsOptions::Tracking:
        printTracking(o, courses, roster);
        break;
    case HonorsOptions::Regents:
        printRegents(o, courses, roster);
        break;
    }
}

} // namespace qm
