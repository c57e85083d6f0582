/*
 * Prints a student's progress for one quarter as a grid of courses, either inside a letter to the
 * parents or as a short screen view. For each student the progress record is read, the used course
 * slots are turned into blocks of ready-cut text, and one of two grid printers lays the blocks
 * out. ID item 45 picks the grid, while the caller's layout picks letter or view. The letter uses
 * the quarter of the run; the view searches the record for the latest one with entries.
 */
#include "reports/report_cards/progress_reports.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "records/data/progress_report_record.h"
#include "reports/report_card_fields.h"
#include "reports/report_text.h"
#include "shell/globals.h"

namespace qm {
namespace {

// The number a text begins with, rounded to a whole number.
int progressLeadingNumber(const QString& text) { return toInt16(numericValue(text)); }

// Indexed by progressStatusNumber. Each text is nine characters wide, and entry 0 carries the
// column rule that a status word would otherwise cover, so a blank status leaves the grid lines
// unbroken.
const char16_t* const kStatusHeadings[4] = {u"     │   ", u" Progress", u"Deficient", u" Failing "};
// Indexed by progressRatingNumber and built the same way: nine characters each, with the column
// rule in the blank entry.
const char16_t* const kRatingHeadings[5] = {u"  │      ", u"Excellent", u"  Good   ", u"  Fair   ", u"  Poor   "};
const char16_t* const kStatusCodes[4] = {u" ", u"P", u"D", u"F"};

// One course as the grids print it. The texts are prepared here once so that both grids can share
// them; status and ratings stay in their stored form because each grid translates them
// differently.
struct Block {
    QString subject;  // 12 characters
    // Kept uncut, since the full grid gives subject and teacher 33 characters together and the
    // coded grid gives the teacher 13.
    QString teacher;
    QString comment1; // 38 characters each
    QString comment2;
    ProgressEntry entry;
};

// A rating character of the coded layout: as stored, blank when it sorts before "1".
QString codedRating(const QString& r) {
    // The test is by character code, so a blank or "0" prints blank, while "3" and also "5" or a
    // letter print as stored. The full grid differs here: it shows a rating outside 1 to 4 as
    // blank.
    const QString c = leftIn(r, 1);
    return QString::compare(c, QStringLiteral("1"), Qt::CaseSensitive) < 0 ? QStringLiteral(" ") : c;
}

// The full layout's top and column headings, alike in both printouts.
void printFullGridHeading(bool closed) {
    // Without frame lines the top border is dropped, but the column headings still print.
    if (closed)
        PrintLineFixedPitch(QStringLiteral("┌───────") + QString(63, u' ') + QStringLiteral("───────┐"));
    PrintLineFixedPitch(QStringLiteral("│Subject       Teacher                 Status"));
    PrintLineFixedPitch(QStringLiteral("│ Comment:                               │Attitude/Attention  Quizzes/Tests"));
    PrintLineFixedPitch(QStringLiteral("│                                        │   │Class Preparation│      Homework"));
}

// Each course takes three lines, or four with the separator when closed is set. The rating words
// are wider than their columns, so they are staggered: attitude and quizzes go on the first
// comment line, class participation and homework on the second.
void printFullGrid(const QList<Block>& blocks, bool closed) {
    printFullGridHeading(closed);
    // The index needs no check here because progressRatingNumber returns 0 to 4 for any text.
    const auto rating = [](const QString& r) { return QString::fromUtf16(kRatingHeadings[progressRatingNumber(r)]); };
    for (const Block& b : blocks) {
        if (closed)
            PrintLineFixedPitch(QStringLiteral("├───────                                 │   │       │         │       │"));
        // A blank after the subject's field: a subject that fills it would run into the teacher.
        PrintLineFixedPitch(QStringLiteral("│ ") + leftIn(b.subject + u' ' + b.teacher, 33) + u' '
                            + QString::fromUtf16(kStatusHeadings[progressStatusNumber(b.entry.Status)])
                            + QStringLiteral("│       │         │       │"));
        PrintLineFixedPitch(QStringLiteral("│ ") + b.comment1 + QStringLiteral(" │ ") + rating(b.entry.AttitudeAttention)
                            + QStringLiteral(" │       ") + rating(b.entry.QuizzesTests) + QStringLiteral(" │"));
        PrintLineFixedPitch(QStringLiteral("│ ") + b.comment2 + QStringLiteral(" │   │     ") + rating(b.entry.ClassParticipation)
                            + QStringLiteral("   │     ") + rating(b.entry.Homework));
    }
    if (closed)
        PrintLineFixedPitch(QStringLiteral("└───────                                 ┴   ┴       ┴         ┴       ┴──────┘"));
}

// Each course takes two lines, or three with the separator. bottomAlways closes the grid even when
// the other frame lines are left out; the Quick View asks for that, the letter does not.
void printCodedGrid(const QList<Block>& blocks, bool closed, bool bottomAlways = false) {
    if (closed)
        PrintLineFixedPitch(QStringLiteral("┌─────────────┬────────────────────────────────────────┬───┬───┬───┬───┬───┐"));
    PrintLineFixedPitch(QStringLiteral("│Subject:     │ Comment:                               │Sta│A&A│CP │Q&T│Hw │"));
    PrintLineFixedPitch(QStringLiteral("│Teacher:     │                                        │   │   │   │   │   │"));
    const auto cell = [](const QString& code) { return u' ' + code + QStringLiteral(" │"); };
    for (const Block& b : blocks) {
        if (closed)
            PrintLineFixedPitch(QStringLiteral("├─────────────┼────────────────────────────────────────┼───┼───┼───┼───┼───┤"));
        // The cells must follow the order of the heading: status, attitude, class participation,
        // quizzes, homework. This is not the order in which the full grid prints them.
        PrintLineFixedPitch(u'│' + b.subject + QStringLiteral(" │") + b.comment1 + QStringLiteral("  │")
                            + cell(QString::fromUtf16(kStatusCodes[progressStatusNumber(b.entry.Status)]))
                            + cell(codedRating(b.entry.AttitudeAttention)) + cell(codedRating(b.entry.ClassParticipation))
                            + cell(codedRating(b.entry.QuizzesTests)) + cell(codedRating(b.entry.Homework)));
        PrintLineFixedPitch(u'│' + leftIn(b.teacher, 13) + u'│' + b.comment2 + QStringLiteral("  │   │   │   │   │   │"));
    }
    if (closed || bottomAlways)
        PrintLineFixedPitch(QStringLiteral("└─────────────┴────────────────────────────────────────┴───┴───┴───┴───┴───┘"));
}

// The used course slots of one quarter; compact when slot 12 holds a course (no frame lines).
QList<Block> progressBlocks(const ReportTables& t, const ReportCardFields& f, const ProgressReportRecord& p, int quarter,
                            bool& compact) {
    QList<Block> blocks;
    compact = false;
    for (int k = 1; k <= 12; ++k) {
        const int c = progressLeadingNumber(f[ReportCardFields::courseIndex(k)]);
        // Slot 12 alone decides, not the number of courses: a student with a single course in slot
        // 12 gets the compact form, and one with eleven courses in slots 1 to 11 does not.
        if (k == 12 && c > 0)
            compact = true;
        if (c == 0)
            continue;
        Block b;
        b.subject = leftIn(t.Courses.subject(c), 12);
        b.teacher = t.Courses.teacher(c);
        b.entry = p.entry(k, quarter);
        // The entry holds a comment number, and the text comes from the tables. It is split at a
        // fixed 38 characters, not at a word: a text of 50 characters gives 38 on the first line
        // and 12 on the second, and anything past 76 is dropped.
        const QString comment = t.comment(progressLeadingNumber(b.entry.CommentNo));
        b.comment1 = leftIn(comment.mid(0, 38), 38);
        b.comment2 = leftIn(comment.mid(38, 38), 38);
        blocks << b;
    }
    return blocks;
}

// The latest quarter with a rating or a comment in a used slot (the status alone does not
// count); quarter 1 when there is none.
int latestProgressQuarter(const ReportCardFields& f, const ProgressReportRecord& p) {
    // Searching backwards lets the first hit be the latest quarter. If quarters 1 and 3 have
    // ratings, the result is 3.
    for (int q = 4; q >= 1; --q)
        for (int k = 1; k <= 12; ++k) {
            // An empty slot is skipped even if its progress entry still holds ratings, because the
            // grid would not show them.
            if (progressLeadingNumber(f[ReportCardFields::courseIndex(k)]) == 0)
                continue;
            const ProgressEntry e = p.entry(k, q);
            for (const QString* v : {&e.AttitudeAttention, &e.ClassParticipation, &e.QuizzesTests, &e.Homework, &e.CommentNo})
                if (progressLeadingNumber(*v) != 0)
                    return q;
        }
    return 1;
}

void printQuickViewProgressReport(const ReportRun& run, const ReportCardFields& f, const ProgressReportRecord& p) {
    const ReportTables& t = *run.tables;
    // The quarter comes from the record and not from run.quarter, so the view can show another
    // quarter than the one set for the run.
    const int quarter = latestProgressQuarter(f, p);
    const QString date = leftIn(p.asOfDate(), 10);
    PrintLine(CenterIn80(u'\'' + item(3) + QStringLiteral("/'") + item(4) + QStringLiteral(" Quarter ") + QString::number(quarter)
                         + QStringLiteral(" Progress Report")));
    PrintLine(QString());
    PrintLine(leftIn(f[1], 30) + QStringLiteral("  ") + t.gradeName(f[3]) + QStringLiteral("  HR.") + leftIn(f[2], 3)
              + QStringLiteral("        Report as of ") + date);
    PrintLine(QString());
    bool compact = false;
    const QList<Block> blocks = progressBlocks(t, f, p, quarter, compact);
    // Any value of item 45 other than exactly "F" gives the coded grid, and the legend below
    // follows the same choice.
    const bool coded = item(45) != u"F";
    if (coded)
        printCodedGrid(blocks, !compact, true);
    else
        printFullGrid(blocks, !compact);
    PrintLine(QString(20, u' ') + QStringLiteral("As of ") + date + QStringLiteral(", Absents=") + QString::number(p.absenceTotal())
              + QStringLiteral(" and Tardies=") + QString::number(p.tardyTotal()) + u'.');
    if (coded) {
        PrintLine(QString());
        PrintLine(QStringLiteral("Legend: Sta=Status / P=Progress, D=Deficient, F=Failing"));
        PrintLine(QStringLiteral("   A&A=Attitude and Attention / CP=Class Participation / Q&T=Quizzes and Tests"));
        PrintLine(QStringLiteral("   Hw=Homework / 1=Excellent, 2=Good, 3=Fair, 4=Poor"));
    }
    // The view ends with a closing line and no page break, so it can stand among other output.
    printClosingTildes();
}

void printProgressReport(const ReportRun& run, const ReportCardFields& f, const ProgressReportRecord& p) {
    const ReportTables& t = *run.tables;
    const QString date = leftIn(p.asOfDate(), 10);
    PrintLine(CenterIn80(u'\'' + item(3) + QStringLiteral("/'") + item(4) + QStringLiteral(" Progress Report")));
    PrintLine(CenterIn80(item(1)));
    PrintLine(CenterIn80(item(12)));
    PrintLine(CenterIn80(t.SchoolCityLine));
    PrintLine(CenterIn80(item(11)));
    PrintLine(QString());
    PrintLine(leftIn(f[1], 30) + QStringLiteral("  ") + t.gradeName(f[3]) + QStringLiteral("  HR.") + leftIn(f[2], 3)
              + QStringLiteral("        Report as of ") + date);
    PrintLine(QString());
    PrintLine(QStringLiteral("Dear Parent/Guardian:  The purpose of this report is to inform you of your"));
    PrintLine(QStringLiteral("     child's present academic status.  If you have questions regarding this"));
    PrintLine(QStringLiteral("     evaluation, please contact the teacher of the course in question and/or"));
    PrintLine(QStringLiteral("     the Director of Guidance."));
    PrintLine(QString(45, u' ') + item(7));
    PrintLine(QString(45, u' ') + item(16));
    PrintLine(QString());
    // A trimmed message must sort after "!" to print, so an empty one or a lone "!" is left out.
    // Line feeds become carriage return and line feed pairs; just the first line gets the indent.
    if (QString::compare(run.message.trimmed(), QStringLiteral("!"), Qt::CaseSensitive) > 0)
        PrintLine(QStringLiteral("   ") + QString(run.message).replace(u'\n', QStringLiteral("\r\n")));

    bool compact = false;
    // The blocks must be built before a grid is printed, because this call also sets compact,
    // which decides on the frame lines.
    const QList<Block> blocks = progressBlocks(t, f, p, run.quarter, compact);
    if (item(45) == u"F")
        printFullGrid(blocks, !compact);
    else
        printCodedGrid(blocks, !compact);

    PrintLine(QString(20, u' ') + QStringLiteral("As of ") + date + QStringLiteral(", Absents=") + QString::number(p.absenceTotal())
              + QStringLiteral(" and Tardies=") + QString::number(p.tardyTotal()) + u'.');
    if (item(45) != u"F") {
        PrintLine(QString());
        PrintLine(QStringLiteral("Legend: Sta=Status / P=Progress/Passing, D=Deficient, F=Failing"));
        PrintLine(QStringLiteral("   A&A=Attitude and Attention / CP=Class Participation / Q&T=Quizzes and Tests"));
        PrintLine(QStringLiteral("   Hw=Homework / 1=Excellent, 2=Good, 3=Fair, 4=Poor"));
    }
    // Ends the page so that each student's letter starts on a new one.
    NewOutputPage();
}

} // namespace

// Looks at the first character: "d" gives 2, "3" gives 3, "7" falls outside and gives 0.
int progressStatusNumber(const QString& status) {
    const QString s = leftIn(status, 1);
    int v;
    if (s == u" ")
        v = 0;
    else if (s.compare(QStringLiteral("P"), Qt::CaseInsensitive) == 0)
        v = 1;
    else if (s.compare(QStringLiteral("D"), Qt::CaseInsensitive) == 0)
        v = 2;
    else if (s.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0)
        v = 3;
    else
        v = progressLeadingNumber(s);
    // The grids index tables of four entries with this result and make no check of their own, so
    // the range must hold here.
    return v >= 0 && v <= 3 ? v : 0;
}

// Reads the first character, so "12" counts as 1. The limit of 4 matches the five entries of the
// rating headings.
int progressRatingNumber(const QString& rating) {
    const int v = progressLeadingNumber(leftIn(rating, 1));
    return v >= 0 && v <= 4 ? v : 0;
}

void SPPP(ReportRun& run, ProgressLayout layout) {
    SetScreenWindowCaption(QStringLiteral("QEP - Progress Reports - ") + qep().ReportCardYearCode.str());
    forEachStudent(run, [&](int n, ReportCardFields& f) {
        // Record n of the progress file belongs to student n. Without a progress file the record
        // is built from empty bytes, and the report is still printed.
        const ProgressReportRecord p(run.progressFile ? run.progressFile->read(n) : QByteArray());
        if (layout == ProgressLayout::QuickView)
            printQuickViewProgressReport(run, f, p);
        else
            printProgressReport(run, f, p);
    });
}

} // namespace qm
