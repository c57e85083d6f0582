/*
 * Prints the detention summaries, parent letters and teacher analysis from the year's text files,
 * and supplies the line readers and column helpers that the notices use too. DTPS loads the
 * teachers and opens the student file, then run.kind picks one routine. Each routine takes split
 * entry lines, skips those whose student number reads as 0 and prints through the output layer. In
 * both entry files field 0 is the student, 1 the offence code, 2 the minutes and 4 the teacher;
 * field 6, the minutes served, is used from the old entries alone.
 */
#include "detention/printouts/detention_summaries.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "output/output_layer.h"
#include "base/letter_names.h"
#include "shell/globals.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QHash>
#include <vector>

namespace qm {

namespace detention_print {
QString detentionLeft(const QString& text, int width) { return FormatTextField(text, u'!' + QString(width, u'@')); }
QString detentionRight(const QString& text, int width) { return FormatTextField(text, QString(width, u'@')); }
QString detentionDigits(int value, int width) { return FormatIntegerRight(value, QString(width, u'#')); }

// A line of either detention file split at its commas, each field trimmed, eight at least.
static QStringList entryFields(const QString& line) {
    QStringList f = line.split(u',');
    for (QString& s : f)
        s = s.trimmed();
    // Callers index fields 0 to 7 without checking, so a short or empty line must be padded here.
    // A line with more commas keeps its extra fields at the end.
    while (f.size() < kOldEntryFields)
        f << QString();
    return f;
}

// Stops at the first line whose first field is exactly "end", in small letters; whatever follows
// is ignored. The flag is cleared before reading, so a false result means the lines ran out with
// no closing line, which DTPN uses to decide how its last page ends.
QList<QStringList> detentionCurrentLines(const QString& storedPath, bool* closingLineSeen) {
    QList<QStringList> out;
    if (closingLineSeen)
        *closingLineSeen = false;
    for (const QString& line : readTextLines(storedPath)) {
        const QStringList f = entryFields(line);
        if (f[0] == u"end") {
            if (closingLineSeen)
                *closingLineSeen = true;
            break;
        }
        out << f;
    }
    return out;
}
// Line k of the teachers file is teacher k; a comma ends a name.
QStringList teacherNames(const QString& storedPath) {
    // The empty name in front makes the index equal the teacher number, and teacher 0 prints as
    // blank.
    QStringList names{QString()};
    for (const QString& line : readTextLines(storedPath))
        names << line.section(u',', 0, 0).trimmed();
    return names;
}

QList<QStringList> oldEntryLines(const QString& storedPath) {
    QList<QStringList> out;
    for (const QString& line : readTextLines(storedPath))
        out << entryFields(line);
    return out;
}

// The pieces of the second line add up to 76 columns: 9 blanks, 3 digits, "m ", 33 of text, a
// blank, 10 of teacher, a blank, 5 of date, "PD", 3 digits, " >" and 5 of date. A teacher number
// beyond the list gives an empty name, as value() checks the index.
QStringList pastOffenseLines(const QStringList& f, const QStringList& teachers) {
    const auto number = [](const QString& t) { return toInt32(numericValue(t)); };
    // The longest names (27 characters) leave no room in the line: they were cut to 8.
    return {OffenseName(FNO(f[1])), QString(9, u' ') + detentionDigits(number(f[2]), 3) + QStringLiteral("m ")
           + detentionLeft(f[3], 33) + u' ' + detentionLeft(teachers.value(number(f[4])), 10) + u' ' + detentionLeft(f[5], 5)
           + QStringLiteral("PD") + detentionDigits(number(f[6]), 3) + QStringLiteral(" >") + detentionLeft(f[7], 5)};
}
} // namespace detention_print


namespace {
using detention_print::oldEntryLines;
using detention_print::teacherNames;

// A stored field as numbers are read from the detention files; 32-bit so that a total past
// 16 bits prints rather than stopping the run.
int detentionNumber(const QString& s) { return toInt32(numericValue(s)); }


// Turns NULs into blanks for text that is printed at its stored length. Text that goes through
// detentionLeft needs no such step, because that helper cuts at the NUL.
QString rosterText(const QString& stored) {
    QString t = stored;
    t.replace(QChar(0), u' ');
    return t;
}

// Builds the year's file names and reports each one to run.openingFile as it does so; path()
// therefore belongs right before the file is opened. It keeps a reference to the run, which must
// outlive it.
struct SummaryFiles {
    const DetentionPrintRun& run;
    QString path(const QString& base) const {
        if (run.openingFile)
            run.openingFile(base + run.yearCode);
        return DataFileName(run.dataPath, base, run.yearCode);
    }
};


// Lists the whole current file, whatever range the run carries. The columns come to 77 with their
// bars, and the offence is shown by its code, not its name.
void printCurrentOffenses(const DetentionPrintRun& run, const SummaryFiles& files, RecordFile& roster, const QStringList& teachers) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Current Offenses Routine - ") + run.yearCode);
    for (const QStringList& f : detention_print::detentionCurrentLines(files.path(QStringLiteral("DETNEW.L")))) {
        const int s = detentionNumber(f[0]);
        if (s == 0)
            continue;
        if (qep().PrintAborted == -1)
            return;
        if (run.showProgress)
            run.showProgress(s);
        const ReportCardRecord r(s >= 1 ? roster.read(s) : QByteArray(ReportCardRecord::kLength, ' '));
        PrintLine(detention_print::detentionDigits(s, 3) + u'|' + detention_print::detentionLeft(r.name(), 26) + u'|' + detention_print::detentionLeft(r.homeroom(), 3) + u'|' + detention_print::detentionRight(f[1], 1) + u'|'
                  + detention_print::detentionDigits(detentionNumber(f[2]), 3) + QStringLiteral("m|") + detention_print::detentionLeft(f[3], 10) + u'|'
                  + detention_print::detentionLeft(teachers.value(detentionNumber(f[4])), 13) + u'|' + detention_print::detentionLeft(f[5], 10));
    }
}

void printPastOffenses(const DetentionPrintRun& run, const SummaryFiles& files, RecordFile& roster, const QStringList& teachers) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Past Offenses Routine - ") + run.yearCode);
    if (qep().PrintAborted == -1)
        return;
    // Past offenses are printed for one student, the first of the range; the rest of the range
    // plays no part.
    const int start = run.range.first();
    if (run.showProgress)
        run.showProgress(start);
    const ReportCardRecord r(start >= 1 ? roster.read(start) : QByteArray(ReportCardRecord::kLength, ' '));
    const QList<QStringList> lines = oldEntryLines(files.path(QStringLiteral("DETOLD.L")));
    PrintLine(numberText(start) + u' ' + rosterText(r.name()) + u' ' + rosterText(r.homeroom()));
    PrintLine(QString());
    for (const QStringList& f : lines) {
        // The second test keeps a start of 0 from matching the lines whose number reads as 0.
        if (detentionNumber(f[0]) != start || start == 0)
            continue;
        for (const QString& line : detention_print::pastOffenseLines(f, teachers))
            PrintLine(line);
    }
    for (int i = 0; i < 3; ++i)
        PrintLine(QString());
}

// Prints one letter on a page of its own from the student's data record and the school's items in
// the program state. The three totals are worked out by printLetters; the minutes are worded here
// by MinutesPhrase.
void printLetter(const DetentionPrintRun& run, const StudentDataRecord& d, int outstanding, int due, int served) {
    const ProgramState& s = qep();
    const QString ten(10, u' ');
    const QString today = run.today.toString(QStringLiteral("MM/dd/yy"));
    const QString first = Fname(d.studentName());
    PrintLine(CenterIn80(s.item(1)));
    PrintLine(CenterIn80(s.item(12)));
    PrintLine(CenterIn80(s.item(13).trimmed() + QStringLiteral(", ") + s.item(14).trimmed() + QStringLiteral("  ") + s.item(15).trimmed()));
    PrintLine(QString(32, u' ') + s.item(11));
    for (int i = 0; i < 4; ++i)
        PrintLine(QString());
    PrintLine(ten + today);
    for (int i = 0; i < 3; ++i)
        PrintLine(QString());
    PrintLine(ten + rosterText(d.text(StudentDataRecord::Parent1Name)));
    PrintLine(ten + rosterText(d.text(StudentDataRecord::Parent1Address)));
    // The city is trimmed so that the comma stands right after it; state and zip keep their stored
    // width.
    PrintLine(ten + d.text(StudentDataRecord::Parent1City).trimmed() + QStringLiteral(", ")
              + rosterText(d.text(StudentDataRecord::Parent1State)) + QStringLiteral("  ") + rosterText(d.text(StudentDataRecord::Parent1Zip)));
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(QStringLiteral("          Dear ") + d.text(StudentDataRecord::Parent1Name).trimmed() + u':');
    PrintLine(QString());
    PrintLine(QStringLiteral("          This is to inform you that as of ") + today + QStringLiteral(", ") + first + QStringLiteral(" has "));
    PrintLine(QString());
    QString served22 = QStringLiteral("          served ") + MinutesPhrase(served) + QStringLiteral(" of detention.  ");
    // Either figure above 0 calls for the second sentence, so an entry with 0 minutes is still
    // mentioned as a remaining offense.
    if (due > 0 || outstanding > 0) {
        PrintLine(served22 + first + QStringLiteral(" has "));
        PrintLine(QString());
        // There is no blank after "on" because numberText puts one before a number that is not
        // negative: 90 minutes on 2 entries read "1 hour and 30 minutes yet to serve on 2
        // remaining offenses."
        PrintLine(ten + MinutesPhrase(due) + QStringLiteral(" yet to serve on") + numberText(outstanding) + QStringLiteral(" remaining offense")
                  + (outstanding > 1 ? QStringLiteral("s.") : QStringLiteral(".")));
    } else {
        PrintLine(served22);
    }
    PrintLine(QString());
    PrintLine(QStringLiteral("          This record of infraction should be addressed.  If you have"));
    PrintLine(QString());
    PrintLine(QStringLiteral("          any questions, please contact ") + s.item(8).trimmed() + QStringLiteral(", "));
    PrintLine(QString());
    QString dean = ten + s.item(17).trimmed();
    // A second contact is named only when item 42 sorts after "A"; an empty or blank item sorts
    // below it and the sentence ends with item 17.
    if (s.item(42) > QStringLiteral("A"))
        dean += QStringLiteral(", or ") + s.item(42).trimmed() + QStringLiteral(", ") + s.item(43).trimmed() + QStringLiteral(", at school.");
    else
        dean += u'.';
    PrintLine(dean);
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(QStringLiteral("          Respectfully yours,"));
    for (int i = 0; i < 5; ++i)
        PrintLine(QString());
    PrintLine(ten + s.item(7));
    PrintLine(ten + s.item(16));
    NewOutputPage();
}

// Adds up the minutes and entries per student first, then goes through the numbers in order, so
// the letters come out by student number and not in file order. An end below the start prints
// nothing.
void printLetters(const DetentionPrintRun& run, const SummaryFiles& files) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Detention Letter - ") + run.yearCode);
    RecordFile data(resolveFileName(files.path(QStringLiteral("SDF.L"))), StudentDataRecord::kLength);
    const int start = run.range.first();
    const int end = run.range.one ? start : run.range.last();
    if (end < start)
        return;
    // Both files read once: the totals of every student of the range.
    struct Totals {
        int outstanding = 0, due = 0, served = 0;
    };
    QHash<int, Totals> totals;
    for (const QStringList& f : detention_print::detentionCurrentLines(files.path(QStringLiteral("DETNEW.L")))) {
        const int s = detentionNumber(f[0]);
        // Current entries with code M count neither as outstanding nor as due. The old entries
        // below are not tested for it, so their served minutes count whatever the code.
        if (s < start || s > end || s == 0 || f[1] == u"M")
            continue;
        totals[s].outstanding += 1;
        totals[s].due += detentionNumber(f[2]);
    }
    for (const QStringList& f : oldEntryLines(files.path(QStringLiteral("DETOLD.L")))) {
        const int s = detentionNumber(f[0]);
        if (s >= start && s <= end && s != 0)
            totals[s].served += detentionNumber(f[6]);
    }
    int minimum[4];
    for (int k = 0; k < 4; ++k)
        minimum[k] = detentionNumber(run.minimums[std::size_t(k)]);
    for (int i = start; i <= end; ++i) {
        const Totals t = totals.value(i);
        // Reaching any one minimum is enough. With minimums of 3 entries, 120 due, 500 served and
        // 500 together, one entry of 130 minutes brings a letter through the second test. A
        // student without entries has totals of 0, so a minimum of 0 lets every number of the
        // range through to the record check.
        if (!(t.outstanding >= minimum[0] || t.due >= minimum[1] || t.served >= minimum[2] || t.due + t.served >= minimum[3]))
            continue;
        // Only numbers from 1 up are read from the file; a range that starts at 0 gets a record of
        // blanks instead.
        const StudentDataRecord d(i >= 1 ? data.read(i) : QByteArray(StudentDataRecord::kLength, ' '));
        // A free record is nobody to write to.
        if (d.isFree())
            continue;
        if (qep().PrintAborted == -1)
            return;
        if (run.showProgress)
            run.showProgress(i);
        printLetter(run, d, t.outstanding, t.due, t.served);
    }
}

// The first number of the range is here a teacher, not a student; it picks the heading from the
// list and is matched against field 4 of both files.
void printTeacherAnalysis(const DetentionPrintRun& run, const SummaryFiles& files, RecordFile& roster) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Teacher Analysis - ") + run.yearCode);
    const int teacher = run.range.first();
    PrintLine(run.listEntries.value(teacher));
    PrintLine(QStringLiteral("Current Entries"));
    // One row layout for current and past entries, 79 columns wide. It shows the minutes given and
    // field 5, and does not show the minutes served of a past entry.
    auto line = [&](const QStringList& f) {
        const int s = detentionNumber(f[0]);
        const ReportCardRecord r(s >= 1 ? roster.read(s) : QByteArray(ReportCardRecord::kLength, ' '));
        PrintLine(detention_print::detentionDigits(s, 3) + QStringLiteral(" | ") + detention_print::detentionLeft(r.name(), 26) + QStringLiteral("| hr") + detention_print::detentionLeft(r.homeroom(), 3)
                  + QStringLiteral(" | ") + detention_print::detentionLeft(f[1], 1) + QStringLiteral(" | ") + detention_print::detentionDigits(detentionNumber(f[2]), 3) + QStringLiteral("m| ")
                  + detention_print::detentionLeft(f[3], 14) + QStringLiteral(" | ") + detention_print::detentionLeft(f[5], 10));
    };
    for (const QStringList& f : detention_print::detentionCurrentLines(files.path(QStringLiteral("DETNEW.L"))))
        if (detentionNumber(f[0]) != 0 && detentionNumber(f[4]) == teacher)
            line(f);
    PrintLine(QString());
    PrintLine(QStringLiteral("Past Entries"));
    for (const QStringList& f : oldEntryLines(files.path(QStringLiteral("DETOLD.L"))))
        if (detentionNumber(f[0]) != 0 && detentionNumber(f[4]) == teacher)
            line(f);
    for (int i = 0; i < 3; ++i)
        PrintLine(QString());
}
} // namespace

// Each part is added with a blank in front and the first blank is cut at the end. For 90, h is 1
// and r is 30: " 1 hour", " and" and " 30 minutes" join to "1 hour and 30 minutes"; 0 gives "0
// minutes". A negative number is worded as its positive with a minus before it.
QString MinutesPhrase(int minutes) {
    if (minutes < 0)
        return u'-' + MinutesPhrase(-minutes);
    const int h = minutes / 60;
    const int r = minutes - 60 * h;
    QString t;
    if (h > 1)
        t += numberText(h) + QStringLiteral(" hours");
    else if (h == 1)
        t += QStringLiteral(" 1 hour");
    // Needed only between two parts: 120 minutes read "2 hours" with nothing after.
    if (h > 0 && r > 0)
        t += QStringLiteral(" and");
    if (r > 1)
        t += numberText(r) + QStringLiteral(" minutes");
    else if (r == 1)
        t += QStringLiteral(" 1 minute");
    if (r == 0 && h == 0)
        t += QStringLiteral(" 0 minutes");
    return t.mid(1);
}

// Slots count from 1 and the code list from 0. The range check lets callers pass the result of FNO
// straight in and print an empty name for an unknown code.
QString OffenseName(int slot) {
    if (slot < 1 || slot > offenseCodes().size())
        return {};
    return offenseCodes().at(slot - 1).name.trimmed();
}

// Teachers and student file are prepared for every kind, though the letters use neither. A kind
// other than 1, 2 or 3 prints the current offenses.
void DTPS(const DetentionPrintRun& run) {
    SetScreenWindowCaption(QStringLiteral("QEP - Print Summaries - ") + run.yearCode);
    const SummaryFiles files{run};
    const QStringList teachers = teacherNames(files.path(QStringLiteral("TEACHERS.L")));
    RecordFile roster(resolveFileName(files.path(QStringLiteral("STUDENT.L"))), ReportCardRecord::kLength);
    switch (run.kind) {
    case 1: printPastOffenses(run, files, roster, teachers); break;
    case 2: printLetters(run, files); break;
    case 3: printTeacherAnalysis(run, files, roster); break;
    default: printCurrentOffenses(run, files, roster, teachers); break;
    }
}

} // namespace qm
