/*
 * Prints transcripts for chosen students of one class year. openPermanentRecords opens the year's
 * record file and returns the names; printTranscripts then takes that open file through its
 * options and walks the chosen record numbers. For each student it reads the permanent record and
 * the individual record its code names, and only when both are in hand prints the first side with
 * the grades and, unless grades alone are wanted, a second side with ratings, tests and the
 * remaining entries.
 */
#include "reports/lists/transcripts.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/line_draw.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "shell/globals.h"
#include <QFileInfo>
#include <optional>

namespace qm {

namespace {
using TranscriptRec = PermanentRecord;

// The individual record's lines the transcript prints: the grade boxes are lines 2 to 45.
constexpr int kTranscriptGradeLines = 45;

QString transcriptRule(QChar c, int n) { return QString(n, c); }

// Characters from..to (from 1) of a stored line, as the line-drawing font showed them; fewer
// where the line ends sooner.
QString transcriptSlice(const QByteArray& line, int from, int to) {
    // Both ends are included: 5 to 34 becomes mid(4, 30). The cut is made on the stored bytes
    // before they are converted, so positions count bytes of the file.
    return fromLineDrawBytes(line.mid(from - 1, to - from + 1));
}

// The same slice blank-filled to its width, so that the columns after it stay in place on a
// line that was saved short.
QString transcriptColumn(const QByteArray& line, int from, int to) {
    // A line of 20 bytes asked for 5 to 34 gives bytes 5 to 20 and then blanks up to 30
    // characters.
    return transcriptSlice(line, from, to).leftJustified(to - from + 1, u' ');
}

// An unknown type gives an empty heading, which the caller leaves out. The W heading carries the
// titles of the four year columns, so its bars must stay in line with the W entries and the rule
// printed under the heading.
QString transcriptHeading(char type) {
    switch (type) {
    case 'W': return QStringLiteral("Activities and Awards               │Fr.│So.│Jr.│Sr.│");
    case 'X': return QStringLiteral("Examinations");
    case 'S': return QStringLiteral("Scholarships and Awards");
    case 'T': return QStringLiteral("Transcripts sent");
    case 'M': return QStringLiteral("Misc.");
    case 'N': return QStringLiteral("Notes");
    case 'E': return QStringLiteral("Tests");
    default: return {};
    }
}

// The printed text of a remaining entry; a line of another type prints none.
std::optional<QString> transcriptEntryText(char type, const QByteArray& line) {
    // Columns with something after them are blank-filled, while a closing free text is left at its
    // own length. In a W entry the lead, 30 characters of text and a blank put the next bar at
    // column 37, as in the heading.
    const QString lead = QStringLiteral("   │ ");
    const QString bar = QStringLiteral(" │ ");
    switch (type) {
    case 'W':
        return lead + transcriptColumn(line, 5, 34) + bar + transcriptColumn(line, 35, 35) + bar + transcriptColumn(line, 36, 36) + bar
            + transcriptColumn(line, 37, 37) + bar + transcriptColumn(line, 38, 38) + QStringLiteral(" │");
    case 'X':
        return lead + transcriptColumn(line, 5, 12) + bar + transcriptColumn(line, 13, 42) + QStringLiteral("│ ")
            + transcriptColumn(line, 43, 72) + QStringLiteral("│");
    case 'S':
    case 'T':
        return lead + transcriptColumn(line, 5, 12) + bar + transcriptSlice(line, 13, 62);
    case 'M':
    case 'N':
    case 'E':
        return lead + transcriptSlice(line, 5, 76);
    default:
        return std::nullopt;
    }
}

QString transcriptDiplomaWord(const QString& diploma) {
    if (diploma == u"R")
        return QStringLiteral("Regents");
    if (diploma == u"S")
        return QStringLiteral("School");
    if (diploma == u"L")
        return QStringLiteral("Local");
    // Any other code leaves a blank to fill in, so the line reads "Received a ______ diploma".
    return QStringLiteral("______");
}

// Item 64 above 0 moves the transcript down that many lines in place of the heading.
void printTranscriptHeading(const ProgramState& s, double item64) {
    if (item64 > 0) {
        for (int i = 0, n = toInt16(item64); i < n; ++i)
            PrintLine(QString());
        return;
    }
    PrintLine(CenterIn80(s.item(1)));
    PrintLine(CenterIn80(s.item(12).trimmed() + QStringLiteral(" /") + s.item(13).trimmed() + QStringLiteral(", ") + s.item(14).trimmed()
                         + QStringLiteral("  ") + s.item(15)));
    PrintLine(QString(14, u' ') + FormatTextField(s.item(11), u'!' + QString(16, u'@')) + QStringLiteral("                    CEEB No. ")
              + s.item(63));
    PrintLineFixedPitch(transcriptRule(u'═', 79));
}

void printTranscriptStudentLines(const TranscriptRec& r) {
    using R = TranscriptRec;
    const auto f = [&r](int field) { return r.text(field); };
    // One picture serves name, address and place so that the bar after each falls at column 32.
    // The short rule below gets there with 21 blanks and 10 dashes, and the parish line with 8 +
    // 20 + 3 characters.
    const QString name30 = u'!' + QString(30, u'@');
    PrintLineFixedPitch(FormatTextField(f(R::Name), name30) + QStringLiteral(" │Parent:  ") + f(R::Parent).trimmed());
    PrintLineFixedPitch(FormatTextField(f(R::Address), name30) + QStringLiteral(" │Phone #:  ") + f(R::Phone) + QStringLiteral("     Sex: ")
                        + f(R::Sex));
    const QString place = f(R::City).trimmed() + QStringLiteral(", ") + f(R::State) + QStringLiteral("  ") + f(R::ZipCode);
    PrintLineFixedPitch(FormatTextField(place, name30) + QStringLiteral(" │SS#: ") + f(R::SocialSecurityNo) + QStringLiteral("    Birth Date: ")
                        + f(R::BirthDate));
    PrintLineFixedPitch(QString(21, u' ') + transcriptRule(u'─', 10) + u'│' + transcriptRule(u'─', 10));
    PrintLineFixedPitch(QStringLiteral("Parish: ") + FormatTextField(f(R::Parish), u'!' + QString(20, u'@')) + QStringLiteral("   │Birth Place: ")
                        + f(R::BirthPlace));
    PrintLineFixedPitch(QString());
}

void printTranscriptSecondSide(const TranscriptRec& r) {
    using R = TranscriptRec;
    const auto f = [&r](int field) { return r.text(field); };
    PrintLineFixedPitch(u'┌' + transcriptRule(u'─', 36) + u'┐' + QStringLiteral(" Graduated:  ") + f(R::GraduationDate));
    PrintLineFixedPitch(QStringLiteral("│ YEAR │ AVERAGE │ RANK │ CLASS SIZE │ Received a ") + transcriptDiplomaWord(f(R::Diploma))
                        + QStringLiteral(" diploma"));
    // The average is cut to 5 characters because its column is 9 wide with two blanks on either
    // side; a longer one would push the bars after it out of the box.
    PrintLineFixedPitch(QStringLiteral("│Junior│  ") + f(R::JuniorAverage).left(5) + QStringLiteral("  │ ") + f(R::JuniorRank) + QStringLiteral("  │   ")
                        + f(R::JuniorTotal) + QStringLiteral("      │ College entered:  ") + f(R::CollegeEntered));
    PrintLineFixedPitch(QStringLiteral("│Senior│  ") + f(R::SeniorAverage).left(5) + QStringLiteral("  │ ") + f(R::SeniorRank) + QStringLiteral("  │   ")
                        + f(R::SeniorTotal) + QStringLiteral("      │ Date entered on:  ") + f(R::CollegeDate));
    PrintLineFixedPitch(u'└' + transcriptRule(u'─', 36) + u'┘');
    PrintLineFixedPitch(QString());
    PrintLineFixedPitch(transcriptRule(u'─', 35) + u'┬' + transcriptRule(u'─', 41));
    PrintLineFixedPitch(QStringLiteral("   Student description summary     │         New York State Regents"));
    PrintLineFixedPitch(QStringLiteral("      (high = 5 low = 1 )          │        Competency Examinations"));
    PrintLineFixedPitch(QStringLiteral("    made by ") + r.text(TranscriptRec::DescriptionYear) + QStringLiteral(" year teachers       │"));

    struct RatingLine {
        int rating;
        const char16_t* text;
        int testDate; // -1: no test on this line
    };
    // Each text holds the end of the left half and the start of the right half of a printed line.
    // The one-character rating goes in front and brings the bar to column 36, under the ┬ of the
    // rule above. The first row carries the titles of the test table in place of a test.
    static const RatingLine kRatings[8] = {
        {TranscriptRec::Participation, u"-Participation in discussion      │ EXAM               DATE     GRADE", -1},
        {TranscriptRec::ClassActivities, u"-Involvement in class activities  │ Mathematics       ", TranscriptRec::MathDate},
        {TranscriptRec::IndependentStudy, u"-Pursuit of independent study     │ Writing           ", TranscriptRec::WritingDate},
        {TranscriptRec::Evenness, u"-Evenness of Performance          │ Reading           ", TranscriptRec::ReadingDate},
        {TranscriptRec::QuestioningAttitude, u"-Critical & questioning attitude  │ Science           ", TranscriptRec::ScienceDate},
        {TranscriptRec::Understanding, u"-Depth of understanding           │ Global Studies    ", TranscriptRec::GlobalDate},
        {TranscriptRec::Responsibility, u"-Personal responsibility          │ US History & Gov. ", TranscriptRec::UsHistoryDate},
        {TranscriptRec::Consideration, u"-Consideration for others         │", -1},
    };
    for (const RatingLine& l : kRatings) {
        QString line = r.text(l.rating) + QString::fromUtf16(l.text);
        // Each test's grade field follows its date field.
        if (l.testDate >= 0)
            line += r.text(l.testDate) + QStringLiteral("   ") + r.text(l.testDate + 1);
        PrintLineFixedPitch(line);
    }
    PrintLineFixedPitch(transcriptRule(u'─', 35) + u'┴' + transcriptRule(u'─', 41));
}

// Entries print in file order and are not sorted, so a type that comes back after another one gets
// its heading again: W, W, S, W prints three headings.
void printTranscriptEntries(const IndividualRecordFile& file, TranscriptOptions::Content content) {
    // The blank as previous type makes the first printed entry get its heading and thin rule.
    // Starting the block at G means that a first entry of any other type also gets the double
    // rule.
    char block = 'G', previous = ' ';
    for (int n = kTranscriptGradeLines + 1; n <= file.lineCount(); ++n) {
        const QByteArray line = file.line(n);
        // Only bytes 5 to 64 decide whether an entry is blank. The test also guards the read of
        // the type below, since an empty line is skipped here before at(0) is reached.
        if (line.mid(4, 60).trimmed().isEmpty())
            continue;
        const char t = line.at(0);
        // Left out before block and previous change, so a skipped type prints no heading, and W
        // entries on both sides of a skipped T stay under one heading.
        if (content == TranscriptOptions::ExcludeSentAndNotes && (t == 'T' || t == 'N'))
            continue;
        if (t != block) {
            block = t;
            PrintLineFixedPitch(QString());
            PrintLineFixedPitch(transcriptRule(u'═', 80));
        }
        if (t != previous) {
            const QString heading = transcriptHeading(t);
            if (!heading.isEmpty())
                PrintLineFixedPitch(heading);
            // 3 dashes, the ┬ and 32 dashes make 36 characters, so the ┼ that starts the year
            // columns of W stands at column 37 under the heading's bar.
            PrintLineFixedPitch(QStringLiteral("───┬") + transcriptRule(u'─', 32) + (t == 'W' ? QStringLiteral("┼───┼───┼───┼───┤") : QString()));
        }
        if (const std::optional<QString> text = transcriptEntryText(t, line))
            PrintLineFixedPitch(*text);
        previous = t;
    }
}

// The student's individual record, named from the record's Code. A Code that would name a
// file outside the class year's folder is refused as a bad file name.
IndividualRecordFile openTranscriptIndividualRecord(const ProgramState& s, const TranscriptRec& r) {
    const QString code = r.code();
    const QString stored = PermanentRecordCode::storedPath(s.DataPath, code);
    // Set before the checks, so the shared name already points at this student's file when one of
    // them throws.
    qep().CurrentFileName = stored;
    if (!PermanentRecordCode::isUsable(code) || !staysInsideDataFolder(s.DataPath, stored))
        throw QepError(err::BadFileName, stored);
    IndividualRecordFile file = IndividualRecordFile::read(stored);
    if (file.lineCount() < kTranscriptGradeLines)
        throw QepError(err::InputPastEnd, stored, QStringLiteral("Input past end of file"));
    return file;
}

// The name printed at the end: the code's ninth character and the name, as the run's key of
// 32 characters (code and name) holds them from its ninth character on.
QString transcriptKeyName(const TranscriptRec& r) { return (r.code() + r.name()).left(32).mid(8, 30); }

void printTranscript(const ProgramState& s, const TranscriptOptions& o, const TranscriptRec& r, const IndividualRecordFile& file) {
    // Item 64 is used twice: above 0 it replaces the heading with blank lines, and at exactly 0 it
    // puts a page break between the two sides.
    const double item64 = numericValue(s.item(64));
    printTranscriptHeading(s, item64);
    printTranscriptStudentLines(r);
    for (int n = 2; n <= kTranscriptGradeLines; ++n)
        PrintLineFixedPitch(transcriptSlice(file.line(n), 5, 79));
    PrintLineFixedPitch(QStringLiteral("Entered: ") + r.text(TranscriptRec::EntranceDate) + QStringLiteral("     Last school attended: ")
                        + r.text(TranscriptRec::LastSchool));
    PrintLineFixedPitch(QStringLiteral("Withdrew: ") + r.text(TranscriptRec::WithdrawalDate) + QStringLiteral("    Transferred to: ")
                        + r.text(TranscriptRec::TransferredTo));
    if (o.content == TranscriptOptions::GradesOnly)
        return;
    if (item64 == 0)
        NewOutputPage();
    // Comes after the first side and its page break and before any line of the second, so the
    // sheet can be turned in between.
    if (o.pauseForSecondSide)
        prompts().message(QStringLiteral("Page one printed. Flip page."), MsgButtons::Ok, MsgIcon::Information, QStringLiteral("QEP"));
    printTranscriptSecondSide(r);
    printTranscriptEntries(file, o.content);
    PrintLineFixedPitch(QString());
    PrintLineFixedPitch(transcriptRule(u'═', 80));
    PrintLineFixedPitch(transcriptKeyName(r));
    PrintLineFixedPitch(transcriptRule(u'─', 80));
    PrintLineFixedPitch(CenterIn80(QStringLiteral("End of Transcript - printed on ") + o.printedOn));
    PrintLineFixedPitch(transcriptRule(u'═', 80));
    // Ends the sheet so that the next student's first side starts on a new one.
    NewOutputPage();
}
} // namespace

QStringList openPermanentRecords(PermanentRecordFile& file, const QString& dataPath, const QString& key) {
    ProgramState& s = qep();
    // Closing first means that the early return below leaves no file open, not the one of the
    // class year chosen before; printTranscripts then prints nothing.
    file.close();
    // Key "98" gives "98\PERMREC.98": the class year names both the folder and the extension.
    s.CurrentFileName = key + QStringLiteral("\\PERMREC.") + key;
    // Looking at a class year creates nothing: a folder without its record file has no students.
    if (QFileInfo(resolveFileName(PermanentRecordFile::folder(dataPath, key))).isDir()
        && !QFileInfo::exists(resolveFileName(PermanentRecordFile::storedName(dataPath, key))))
        return {};
    file.open(dataPath, key, false, RecordFile::Mode::ReadOnly);
    QStringList names;
    const int count = file.count();
    names.reserve(count);
    // Blank names are kept too, so the name at position i of the list belongs to record i + 1.
    for (int n = 1; n <= count; ++n)
        names << file.read(n).name().trimmed();
    return names;
}

void printTranscripts(const TranscriptOptions& o) {
    const ProgramState& s = qep();
    SetScreenWindowCaption(QStringLiteral("QEP - Print Transcripts - ") + s.ReportCardYearCode.str());
    if (!o.permanentRecords || !o.permanentRecords->isOpen())
        return;
    // Each side on one sheet, as in the word processor's document of the same run.
    SetOutputPagesAsDocument();
    for (const int n : o.range.numbers()) {
        // Looked at between students only, so a transcript that has begun is printed to its end.
        if (qep().PrintAborted == -1)
            return;
        TranscriptRec record;
        // Declared inside the loop so that it starts empty for each student; otherwise a skipped
        // student could be printed with the individual record of the one before.
        std::optional<IndividualRecordFile> file;
        // A record whose individual record is skipped on the error screen prints nothing.
        reportStep(4, [&] {
            // The record is assigned before the file is opened, so after a failure it may already
            // be filled. That is why the test below looks at file and not at record.
            record = o.permanentRecords->read(n);
            file = openTranscriptIndividualRecord(s, record);
        });
        if (file)
            printTranscript(s, o, record, *file);
    }
}

} // namespace qm
