/*
 * Produces the alumni printouts: master list, labels, pledge cards, bills and statistics.
 * RunAlumniJob builds one AlumniWalk, which opens the year's files and branches on the option
 * code. Apart from statistics, the reports walk a range of record numbers or a sorted list, or
 * take one number typed directly, pass each record through SelectAlumnus and format what is left.
 * SelectAlumnus also sets the couple choice that decides whether a partner is skipped or printed
 * alongside. Label columns and pending export headings live in the job's AlumniReportState, so
 * they outlast a single run.
 */
#include "reports/alumni/alumni_reports.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/zip_list.h"
#include "base/field_format.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "codelists/data/code_list_file.h"
#include "output/data_export.h"
#include "output/output_layer.h"
#include "output/print_range.h"
#include "platform/prompts.h"
#include "shell/globals.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace qm {

using F = AlumnusRecord::Field;

namespace {

// A negative width gives an empty text, so callers may subtract lengths without checking the
// result first.
QString S(int n) { return QString(std::max(0, n), u' '); }
bool contains(const QString& s, const QString& part) { return s.contains(part); }
// Texts compare by their stored character codes.
bool below(const QString& a, const QString& b) { return compareStored(a, b) < 0; }
bool atOrAbove(const QString& a, const QString& b) { return compareStored(a, b) >= 0; }
// A field is blank when it sorts below " !" (its first two characters are blanks).
bool blankField(const QString& s) { return below(s, QStringLiteral(" !")); }
// A field has no address value when it sorts below "0".
bool noAddress(const QString& s) { return below(s, QStringLiteral("0")); }
double value(const QString& s) { return numericValue(s); }
// Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
int wholeNumber(const QString& s) { return toInt32(roundHalfEven(numericValue(s))); }
// Money is compared and summed as whole cents because products such as 0.29 * 100 fall just short
// of 29 in binary; rounding brings them back to 29.
qint64 cents(double v) { return qint64(std::llround(v * 100)); }

const QString& idItem(int n) { return qep().item(n); }

// "(" area ") " the first three digits "-" the last four: 14 characters, blank fields too.
QString phoneText(const QString& area, const QString& number) {
    return u'(' + area + QStringLiteral(") ") + number.left(3) + u'-' + number.mid(3, 4);
}
QString cityLine(const QString& text, const AlumnusRecord& a) {
    return text.trimmed() + QStringLiteral(", ") + a.text(F::State) + QStringLiteral("  ") + FormatZip(a.text(F::Zip));
}
QString R6(int n) { return FormatIntegerRight(n, QStringLiteral("##,###")); }
QString A6(const QString& amount) { return FormatTextField(amount.trimmed(), QStringLiteral("@@@@@@")); }
QString leftIn(const QString& s, int columns) { return FormatTextField(s, u'!' + QString(columns, u'@')); }
QString rightIn(const QString& s, int columns) { return FormatTextField(s, QString(columns, u'@')); }
// A note line as printed: bytes never written (zeros) print as blanks.
QString noteLine(const AlumniNote& note, int i) { return note.line(i).replace(QChar(0), u' '); }

// Holds the open files and running state of one job. It keeps references to the job and its state,
// so both must outlive it and the job's state pointer must be set before construction. It also
// writes to the job: a direct entry changes the format and the couple choice.
class AlumniWalk {
public:
    explicit AlumniWalk(AlumniJob& job) : m_job(job), m_state(*job.state) {}
    void run();

private:
    AlumnusRecord read(int n) const;
    AlumnusRecord readFrom(const RecordFile& f, int n) const;
    bool aborted() const { return qep().PrintAborted == -1; }
    void progress(int n) const {
        if (m_job.showProgress)
            m_job.showProgress(n);
    }
    // "Y" from SelectAlumnus means leave the record out. The call also refreshes m_choice, so
    // tests of m_choice that follow it see the couple choice of the current selection.
    bool rejected(const AlumnusRecord& a) { return SelectAlumnus(a, m_job.optionCode, m_job.sel, m_choice) == u"Y"; }
    int sequenceStart() const { return wholeNumber(m_job.sequenceStart); }
    int sequenceEnd() const { return wholeNumber(m_job.sequenceEnd); }
    // Each alumnus is one guarded step: retry, skip or give up the printout.
    void step(const std::function<void()>& f) { reportStep(1, f); }

    // Master list.
    void masterList();
    bool masterInRange(const AlumnusRecord& a, int card);
    bool masterEntry(const AlumnusRecord& a, int card);
    void masterFullEntry(const AlumnusRecord& a, int card);
    void masterExport(const AlumnusRecord& a, int card);
    void masterLine(const AlumnusRecord& a, int card);
    // Labels.
    void labels();
    void labelFor(const AlumnusRecord& a, int card, bool threeDigitTest);
    void labelExport(const AlumnusRecord& a, int card);
    void label(const AlumnusRecord& a, int card);
    void headingLabel(const QString& line);
    void placeInRow(const std::array<QString, 5>& lines);
    void printRow();
    void inkJetPageStart();
    bool labelsAcrossRows() const { return m_across == 2 || m_across == 3; }
    // Pledge cards.
    void pledgeCards();
    void pledgeCard(const AlumnusRecord& a, int card, bool fromSelection);
    QString partnerName(const AlumnusRecord& a) const;
    QString codeName(const AlumnusRecord& a) const;
    QString yearLabel(int back) const;
    void wideCard(const AlumnusRecord& a, int card);
    void narrowCard(const AlumnusRecord& a, int card);
    void narrowAddressBlock(const AlumnusRecord& a);
    // Bills.
    void bills();
    void bill(const AlumnusRecord& a, int card);
    // Statistics.
    void statistics();

    AlumniJob& m_job;
    AlumniReportState& m_state;
    // m_second is a second handle on the alumni file, used for partner names on pledge cards.
    RecordFile m_alumni, m_notes, m_alpha, m_second;
    int m_alumniCount = 0;
    // "I" treats each alumnus individually, "O" gives one entry per couple, and "B" prints both
    // partners together. It is empty until the first selection or until pledgeCards sets it.
    QString m_choice; // CrossRefChoice
    // Master list.
    QString m_partnerName, m_gift, m_previousGift;
    // True while the partner's line is being written straight after the lead's, which lets
    // masterLine carry over the gift mark.
    bool m_partnerFollows = false;
    // Labels.
    int m_across = 1;
    bool m_phone = false;
    // Counts labels on the current sheet. -1 means a new sheet whose two leading blank lines are
    // still due; inkJetPageStart prints them and moves the count to 0.
    int m_sheet = -1;
    // Bills.
    int m_billCount = 0;
    bool m_laser = false;
    int m_linesDown = 3;
    QString m_margin;
};

// There is no lower guard here, so the walks skip numbers below 1 before calling. The two numbers
// are set explicitly because a record filled with blanks would not hold zero in its numeric
// fields.
AlumnusRecord AlumniWalk::readFrom(const RecordFile& f, int n) const {
    // A position past the file is a free record: blank texts, numbers 0.
    if (n > f.count()) {
        AlumnusRecord r(QByteArray(AlumnusRecord::kLength, ' '));
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        return r;
    }
    return AlumnusRecord(f.read(n));
}

AlumnusRecord AlumniWalk::read(int n) const { return readFrom(m_alumni, n); }

// CurrentFileName is set before each open so that it names the file being opened. The alumni file
// is opened first for every option, and the line step is settled before any line is printed.
void AlumniWalk::run() {
    ProgramState& s = qep();
    const QString year = m_job.yearCode;
    s.CurrentFileName = QStringLiteral("ALUMNI.L") + year;
    m_alumni.open(AlumnusRecord::fileName(m_job.alumniPath, year), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    m_alumniCount = m_alumni.count();
    const QString& c = m_job.optionCode;
    // Cards and bills fill preprinted forms laid out at six lines to the inch.
    SetOutputLineStep(c == u"ALPP" || c == u"ALPB" ? 12 : 0);
    // Statistics print no note text, so they do without the notes file. Elsewhere it may stay
    // closed, which is why note readers test isOpen first.
    if (c != u"ALPS") {
        s.CurrentFileName = QStringLiteral("ALUMNOTE.L") + year;
        const QString notes = AlumniNote::fileName(m_job.alumniPath, year);
        // A year without notes has none to print.
        if (QFileInfo::exists(resolveFileName(notes)))
            m_notes.open(notes, AlumniNote::kLength, RecordFile::Mode::ReadOnly);
    }
    if (c == u"ALPS") {
        SetScreenWindowCaption(QStringLiteral("QEP - Print Statistics - ") + year);
        statistics();
    } else if (c == u"ALPL") {
        SetScreenWindowCaption(QStringLiteral("QEP - Print Labels - ") + year);
        labels();
    } else if (c == u"ALPM") {
        SetScreenWindowCaption(QStringLiteral("QEP - Print Master List - ") + year);
        masterList();
    } else if (c == u"ALPP") {
        SetScreenWindowCaption(QStringLiteral("QEP - Print Pledge Cards - ") + year);
        pledgeCards();
    } else if (c == u"ALPB") {
        SetScreenWindowCaption(QStringLiteral("QEP - Print Bills - ") + year);
        bills();
    }
}

// ---- Master list ------------------------------------------------------------------------

void AlumniWalk::masterList() {
    // Direct entry becomes a range of one number, forced to the full format and the individual
    // choice. Otherwise the title is printed first and the sequence limits are walked; a start of
    // 0 leaves only the title on the output.
    const bool direct = m_job.sel.checked(AlumniSelection::DirectEntry);
    // Before the title: the file must not begin with a byte-order mark.
    if ((m_job.format == 0 || direct) && m_job.exportLine)
        MarkOutputAsDataExport();
    int start = 0, end = 0;
    bool alphabetic = false;
    if (direct) {
        m_job.format = 0;
        // The number typed is the alumnus wanted, whichever couple choice the hidden panel holds.
        m_job.sel.crossRef = 0;
        start = end = wholeNumber(m_job.directNumber);
        if (start < 1)
            return;
    } else {
        if (m_job.alphabetic) {
            alphabetic = true;
            qep().CurrentFileName = QStringLiteral("ALPHA.L") + m_job.yearCode;
            m_alpha.open(AlphaList::fileName(m_job.alumniPath, m_job.yearCode), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
        }
        PrintLine(m_job.title);
        PrintLine(QString());
        start = sequenceStart();
        end = sequenceEnd();
        if (start == 0)
            return;
    }
    for (int pos = start; pos <= end; ++pos) {
        if (aborted())
            return;
        progress(pos);
        step([&] {
            m_partnerFollows = false;
            // In alphabetical order the limits count places in the list, not alumnus numbers. The
            // entry at a place supplies the number, and a place past the end gives 0, which is
            // skipped.
            int card = pos;
            if (alphabetic)
                card = pos <= m_alpha.count() ? AlphaEntry(m_alpha.read(pos)).alumnusNo() : 0;
            if (card < 1)
                return;
            AlumnusRecord a = read(card);
            int cross = a.crossRefNo();
            bool partnerRead = false;
            // A partner with a lower number has already had its turn at that number. For a couple
            // 12 and 40, 12 handles both and 40 is passed over here.
            const bool skipped = m_job.sel.crossRef != 0 && cross > 0 && cross < card;
            if (!skipped && !rejected(a) && masterEntry(a, card)) {
                if (m_job.format == 1 || m_job.format == 2) {
                    // In the one-line formats, a printed lead brings its partner along without a
                    // selection test of the partner, though masterEntry still applies the range
                    // test. With lead 12 and partner 40, 40 follows at once.
                    if (m_choice == u"B" && !m_partnerFollows && cross > 0) {
                        m_partnerFollows = true;
                        partnerRead = true;
                        masterEntry(read(cross), cross);
                    }
                }
            }
            // This covers a partner not yet handled: the lead was rejected or out of range, or the
            // format is not one of the two line formats. Here the partner must pass the selection
            // itself.
            if (!partnerRead && m_choice == u"B" && card < cross) {
                const AlumnusRecord partner = read(cross);
                if (!rejected(partner))
                    masterEntry(partner, cross);
            }
        });
    }
}

// Decides whether the pledge or payment falls in the requested range, and is true for everyone
// when the range box is off. It lives outside SelectAlumnus because the couples mode needs the
// partner's record to form a joint amount, and it leaves the partner's name in m_partnerName for
// masterLine.
bool AlumniWalk::masterInRange(const AlumnusRecord& a, int card) {
    const AlumniSelection& sel = m_job.sel;
    if (!sel.checked(AlumniSelection::RangeOrGaveBefore))
        return true;
    const F field = sel.onPayment ? F::Payment : F::Pledge;
    float amount = float(value(a.text(field)));
    const double min = value(sel.minText), max = value(sel.maxText);
    const bool undisclosed = contains(a.text(F::Pledge), QStringLiteral("?"));
    // The lower limit is included and the upper one is not: 25 to 50 takes 25 but not 50. A lower
    // limit of 0 instead admits amounts from 1 up, plus undisclosed pledges marked "?".
    const auto within = [&](float v) { return min != 0 ? (min <= v && v < max) : (undisclosed || (1 <= v && v < max)); };
    const int cross = a.crossRefNo();
    switch (sel.couples) {
    case 1:
        return cross == 0 && within(amount);
    // Only the lower-numbered partner passes, so a couple appears once. With own and partner
    // amounts of 40 and 70, the range is tested against 110.
    case 0: {
        if (cross == 0 || cross <= card)
            return false;
        const AlumnusRecord partner = read(cross);
        m_partnerName = partner.name();
        amount += float(value(partner.text(field)));
        return within(amount);
    }
    default:
        return within(amount);
    }
}

// The range test and the entry in the chosen format; true when the alumnus was printed.
bool AlumniWalk::masterEntry(const AlumnusRecord& a, int card) {
    if (!masterInRange(a, card))
        return false;
    if (m_job.format == 0 && m_job.exportLine)
        masterExport(a, card);
    else if (m_job.format == 0)
        masterFullEntry(a, card);
    else if (m_job.format == 3)
        PrintLine(a.name());
    else
        masterLine(a, card);
    return true;
}

void AlumniWalk::masterFullEntry(const AlumnusRecord& a, int card) {
    const auto t = [&](F f) { return a.text(f); };
    const QString hp = t(F::HomePhone), wp = t(F::WorkPhone);
    PrintLine(FormatIntegerRight(card, QStringLiteral("#####")) + u'-' + FormatIntegerRight(a.crossRefNo(), QStringLiteral("#####"))
              + QStringLiteral(" |") + t(F::Code) + QStringLiteral("  |") + t(F::Name) + QStringLiteral("   |") + t(F::Sex)
              + QStringLiteral("   |") + t(F::MaidenOrSpouse) + QStringLiteral("  |"));
    const int noteNo = a.noteNo();
    if (noteNo > 0)
        PrintLine(QStringLiteral("*"));
    PrintLine(QStringLiteral("      |") + t(F::Address1) + QStringLiteral("     |H (") + t(F::HomeAreaCode) + QStringLiteral(") ")
              + hp.left(3) + u'-' + hp.mid(3, 4) + QStringLiteral("     |W (") + t(F::WorkAreaCode) + QStringLiteral(") ") + wp.left(3)
              + u'-' + wp.mid(3, 4) + QStringLiteral("ext.") + t(F::WorkExtension) + QStringLiteral("     |") + t(F::MatchingGift));
    PrintLine(QStringLiteral("      |") + t(F::Address2) + QStringLiteral("     |") + t(F::Employer) + QStringLiteral("     |")
              + t(F::CrossRefCode));
    PrintLine(QStringLiteral("      |") + t(F::City) + u',' + t(F::State) + QStringLiteral("  ") + FormatZip(t(F::Zip))
              + QStringLiteral("     |") + t(F::Position) + QStringLiteral("     | status ") + t(F::Status));
    if (noteNo > 0) {
        // A note number past the file, or a missing notes file, gives a blank note, so the entry
        // still ends with its three note lines.
        const AlumniNote note(m_notes.isOpen() && noteNo <= m_notes.count() ? m_notes.read(noteNo)
                                                                            : QByteArray(AlumniNote::kLength, ' '));
        for (int i = 0; i < 3; ++i)
            PrintLine(QStringLiteral("   ") + noteLine(note, i));
    }
}

// Writes one delimited row whose 33 fields must stay in the order of the heading: code and three
// name parts, 18 record fields, note number, four giving totals, pledge, payment, reference number
// and three note lines. The pending flag is in the shared state, so the heading appears only
// before the first row.
void AlumniWalk::masterExport(const AlumnusRecord& a, int card) {
    if (m_state.ExportHeaderPending) {
        PrintExportHeading(QStringLiteral("Code~Last Name~first Name~Middle Name~Full Name~Address l1~Address l2~City~State~zip~H Area code~"
                                          "Home Phone~W Area Code~Work Phone~extension~employer~position~maiden Name/Spouse~cross Ref~Sex~"
                                          "Matching Gift~Status~Note~Yr1~yr2~yr3~yr4~pledge~Payment~reference #~note1~note2~note3"));
        m_state.ExportHeaderPending = false;
    }
    const AlphaKey k = alphaKeyOf(a.name(), a.code());
    // A name that gives no sort key is reported through the gate, when there is one; the row is
    // still exported.
    if (!k.found() && m_job.gate)
        m_job.gate->offer(alphaKeyMessage(card, a.code(), a.name()));
    QStringList fields{a.code(), k.last, k.first, k.middle};
    for (F f : {F::Name, F::Address1, F::Address2, F::City, F::State, F::Zip, F::HomeAreaCode, F::HomePhone, F::WorkAreaCode,
                F::WorkPhone, F::WorkExtension, F::Employer, F::Position, F::MaidenOrSpouse, F::CrossRefCode, F::Sex,
                F::MatchingGift, F::Status})
        fields << a.text(f);
    fields << numberText(a.noteNo());
    for (F f : {F::GivingEarlier, F::Giving3YearsBack, F::Giving2YearsBack, F::Giving1YearBack, F::Pledge, F::Payment})
        fields << a.text(f);
    fields << numberText(a.crossRefNo());
    const int noteNo = a.noteNo();
    const AlumniNote note(noteNo >= 1 && m_notes.isOpen() && noteNo <= m_notes.count() ? m_notes.read(noteNo)
                                                                                       : QByteArray(AlumniNote::kLength, ' '));
    // An alumnus without a note gets blanks of full line width, so the last three columns are
    // present in every row.
    for (int i = 0; i < 3; ++i)
        fields << (noteNo >= 1 ? noteLine(note, i) : QString(AlumniNote::kLineWidth, u' '));
    PrintExportRow(fields);
}

// Builds the one-line entry. The former gift mark is saved before it is cleared, so a partner
// printed directly after the lead starts from the lead's mark and replaces it only by reaching a
// level in its own right.
void AlumniWalk::masterLine(const AlumnusRecord& a, int card) {
    m_previousGift = m_gift;
    m_gift.clear();
    if (m_job.format == 2) {
        if (m_partnerFollows)
            m_gift = m_previousGift;
        const double paid = value(a.text(F::Payment));
        // The last limit reached wins, which relies on the limits rising. With the built-in limits
        // 10, 25, 50, 100, 200 and 1000, a payment of 60 passes the first three and is marked (3);
        // below 10 there is no mark.
        for (int i = 1; i <= 6; ++i)
            if (paid >= m_job.payRange[std::size_t(i)])
                m_gift = QStringLiteral(" (") + QString::number(i) + u')';
    }
    QString line = FormatIntegerRight(card, QStringLiteral("#####")) + u':' + FormatIntegerRight(a.crossRefNo(), QStringLiteral("#####"))
                 + QStringLiteral("  ") + a.code() + u' ' + a.text(F::CrossRefCode) + u' ' + a.name().trimmed() + m_gift;
    if (m_job.sel.couples == 0)
        line += u' ' + m_partnerName;
    else
        line += QStringLiteral(" - ") + a.text(F::MaidenOrSpouse).trimmed();
    PrintLine(line);
}

// ---- Labels -----------------------------------------------------------------------------

void AlumniWalk::labels() {
    const bool direct = m_job.sel.checked(AlumniSelection::DirectEntry);
    // Periods 0, 1 and 2 mean one, two or three labels across. Higher values give 0, the data
    // export, and period 4 adds the phone number to it.
    m_across = m_job.period <= 2 ? m_job.period + 1 : 0;
    m_phone = m_job.period == 4;
    // Direct entries keep the column from the previous run, so labels typed one at a time fill up
    // a shared row.
    if (!direct)
        m_state.LabelColumn = 0;
    // The export starts at 1, never -1, so inkJetPageStart cannot put blank lines into the data.
    m_sheet = m_across == 0 ? 1 : -1;
    if (m_across == 0)
        MarkOutputAsDataExport();
    if (direct) {
        const int n = wholeNumber(m_job.directNumber);
        // A number below 1 ends a series of direct entries: it prints the partly filled row, if
        // one is waiting.
        if (n < 1) {
            if (labelsAcrossRows() && m_state.LabelColumn > 0)
                printRow();
            return;
        }
        step([&] { labelFor(read(n), n, false); });
        return;
    }
    const int start = sequenceStart(), end = sequenceEnd();
    if (m_job.zipOrder) {
        qep().CurrentFileName = QStringLiteral("ZIPS.L") + m_job.yearCode;
        const ZipList zips = ZipList::read(ZipList::fileName(m_job.alumniPath, m_job.yearCode));
        const int answer = prompts().message(QStringLiteral("The ZIP code list was created ") + zips.builtOn
                                                 + QStringLiteral(".\nCreate a new list?"),
                                             MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("QEP - Alumni"));
        // Asking for a new list ends this run without labels. The marker file is written before
        // the rebuild is started.
        if (answer == MsgYes) {
            writeTextLines(zipListMarkerPath(), {QStringLiteral("CZ")});
            if (m_job.buildZipList)
                m_job.buildZipList();
            return;
        }
        QString lastKey = QStringLiteral("*");
        const double startZip = value(m_job.startZip), endZip = value(m_job.endZip);
        for (const QString& line : zips.lines) {
            const QString key = line.left(5);
            bool threeDigit = false;
            // A key such as "191**" stands for a whole three-digit section. With limits 19103 and
            // 19299, 191 lies between 191 and 192, so the line is kept, but its alumni may still
            // fall outside the limits and are tested one by one below.
            if (key.contains(QStringLiteral("**"))) {
                threeDigit = true;
                const double k3 = value(key);
                if (!(wholeNumber(m_job.startZip.left(3)) <= k3 && k3 <= wholeNumber(m_job.endZip.left(3))))
                    continue;
            } else {
                // The upper limit applies only when the first three characters have a numeric
                // value, so keys that start with letters are not cut off by it. The lower limit
                // applies to both kinds.
                if (value(key.left(3)) > 0 && compareStored(key, m_job.endZip) > 0)
                    continue;
                if (key == ZipList::kNoZip || below(key, m_job.startZip))
                    continue;
                inkJetPageStart();
            }
            // A heading label needs a new key and a line longer than 30 characters, that is, more
            // than five numbers after the key, unless the line starts with "ZIP". Further lines
            // with the same key get no second heading.
            if (key != lastKey && (line.startsWith(QStringLiteral("ZIP")) || line.size() > 30)) {
                lastKey = key;
                // Heading labels are laid out for label rows; an export has no place for them.
                if (m_across != 0)
                    headingLabel(line);
            }
            // After the five-character key come alumnus numbers in five columns each, stored with
            // 10000 added. For k = 2 the text starts at position 5, and "10234" there means
            // alumnus 234. The sequence limits still apply.
            for (int k = 2; k <= line.size() / 5; ++k) {
                progress(k);
                if (aborted()) {
                    m_state.LabelColumn = 0;
                    return;
                }
                inkJetPageStart();
                const int n = int(value(line.mid(5 * k - 5, 5))) - 10000;
                if (n < start || n > end || n < 1)
                    continue;
                step([&] {
                    const AlumnusRecord a = read(n);
                    // The selection runs here, ahead of the zip test, and labelFor is then told
                    // not to repeat it.
                    if (threeDigit) {
                        if (rejected(a))
                            return;
                        const double z = value(a.zip().left(5));
                        if (z < startZip || z > endZip)
                            return;
                    }
                    labelFor(a, n, threeDigit);
                });
            }
        }
    } else {
        for (int pos = start; pos <= end; ++pos) {
            if (aborted()) {
                m_state.LabelColumn = 0;
                return;
            }
            progress(pos);
            inkJetPageStart();
            if (pos < 1)
                continue;
            step([&] { labelFor(read(pos), pos, false); });
        }
    }
    // The last row may have empty columns. It must be printed before endRun, since nothing later
    // in this run would print it.
    if (labelsAcrossRows() && m_state.LabelColumn > 0)
        printRow();
    QCoreApplication::processEvents();
    LabelSheet::Style style;
    style.device = m_job.device;
    style.countTitle = QStringLiteral("QEP - Alumni");
    LabelSheet(m_state, style).endRun();
}

// selected: SelectAlumnus already ran (the three-digit section tests the zip after it).
void AlumniWalk::labelFor(const AlumnusRecord& a, int card, bool selected) {
    // With "O", the higher-numbered partner is dropped: of 12 and 40, which refer to each other,
    // only 12 gets a label.
    if (!selected && rejected(a))
        return;
    const int cross = a.crossRefNo();
    if (m_choice == u"O" && cross > 0 && cross < card)
        return;
    if (m_across == 0)
        labelExport(a, card);
    else
        label(a, card);
}

void AlumniWalk::labelExport(const AlumnusRecord& a, int card) {
    if (m_state.ExportHeaderPending) {
        PrintExportHeading(QStringLiteral("ALum#~Alum Code~Crossref#~Crossref Code~Alumnus~Address1~Address2~City~State~Zip")
                           + (m_phone ? QStringLiteral("~Phone") : QString()));
        m_state.ExportHeaderPending = false;
    }
    // The first four fields fill 20 columns, the fourth (under "Crossref Code") with blanks; a
    // long pair of numbers narrows it rather than cutting a field.
    QStringList fields{numberText(card).right(5), a.code(), numberText(a.crossRefNo()).right(5)};
    fields << S(20 - int(exportRow(fields).size()) - 1);
    fields << a.name() << a.text(F::Address1) << a.text(F::Address2) << a.text(F::City) << a.text(F::State) << FormatZip(a.zip());
    if (m_phone) {
        const QString hp = a.text(F::HomePhone);
        fields << QStringLiteral("  (") + a.text(F::HomeAreaCode) + QStringLiteral(") ") + hp.left(3) + u'-' + hp.mid(3, 4);
    }
    PrintExportRow(fields);
    ++m_state.LabelsPrinted;
}

// Prints one label directly, or hands five lines to the row buffer when several stand side by
// side. LabelsPrinted counts the label in either case, before the text has necessarily reached the
// paper.
void AlumniWalk::label(const AlumnusRecord& a, int card) {
    ++m_state.LabelsPrinted;
    ++m_sheet;
    const QString first = numberText(card) + u'-' + a.code() + u'-' + a.text(F::CrossRefCode) + u'-' + numberText(a.crossRefNo());
    const QString a2 = a.text(F::Address2), city = a.text(F::City);
    const QString zipPart = a.text(F::State) + u' ' + FormatZip(a.zip());
    if (m_across == 1) {
        PrintLine(first);
        PrintLine(a.name());
        PrintLine(a.text(F::Address1));
        // Without a second address line, a blank is printed at the end instead, so labels keep the
        // same height and the next one starts in its place.
        const bool second = atOrAbove(a2, QStringLiteral("!"));
        if (second)
            PrintLine(a2.trimmed());
        if (atOrAbove(city, QStringLiteral("1")))
            PrintLine(city.trimmed() + u'+');
        PrintLine(QStringLiteral(", ") + zipPart);
        PrintLine(QString());
        if (!second)
            PrintLine(QString());
    } else {
        std::array<QString, 5> lines{first, a.name(), a.text(F::Address1), a2, city.trimmed() + QStringLiteral(", ") + zipPart};
        // An absent second address line moves the city line up, leaving the gap at the bottom of
        // the label.
        if (below(a2, QStringLiteral("0"))) {
            lines[3] = lines[4];
            lines[4].clear();
        }
        placeInRow(lines);
    }
    // Ten labels down fill a sheet, so three across break after 30. That is a multiple of the row
    // width, which means the last row has already been printed by placeInRow.
    if (idItem(49) == u"J" && m_sheet == 10 * m_across) {
        NewOutputPage();
        m_sheet = -1;
    }
}

void AlumniWalk::headingLabel(const QString& line) {
    ++m_sheet;
    const QString text = S(10) + line.left(5);
    if (m_across == 1) {
        for (const QString& l : {QString(), QString(), text, QString(), QString(), QString()})
            PrintLine(l);
    } else {
        placeInRow({QString(), QString(), text, QString(), QString()});
    }
}

// Labels wait here until the row is full, because a printer line holds the same line of each
// label. Anything that ends a run must deal with a row that is only partly filled.
void AlumniWalk::placeInRow(const std::array<QString, 5>& lines) {
    m_state.LabelRow[std::size_t(m_state.LabelColumn)] = lines;
    ++m_state.LabelColumn;
    if (m_state.LabelColumn >= m_across)
        printRow();
}

// Prints the five lines of the waiting labels side by side and resets the column. The width
// reserved is 99 columns for three across and 86 for two. On paper whose heights are known, rows
// are placed at exact positions; on other devices they follow as ordinary lines.
void AlumniWalk::printRow() {
    // The widest row: three labels of 31, 31 and 32 columns after one blank and between two;
    // two labels, the first of 30 after one blank, 20 blanks and a city line of at most 35.
    SetOutputLabelColumns(m_across == 3 ? 1 + 31 + 2 + 31 + 2 + 32 : 1 + 30 + 20 + 35);
    // The leading empty line belongs to the positioned form only. The plain form skips it and
    // prints a blank afterwards, so a row is six lines either way.
    QStringList row{QString()};
    auto& r = m_state.LabelRow;
    for (std::size_t i = 0; i < 5; ++i) {
        if (m_across == 3)
            row << u' ' + leftIn(r[0][i], 31) + QStringLiteral("  ") + leftIn(r[1][i], 31) + QStringLiteral("  ") + r[2][i].left(32);
        else
            row << u' ' + leftIn(r[0][i], 30) + S(20) + r[1][i];
        // Cells are emptied as they are used, so a later row with fewer labels does not repeat old
        // text.
        for (auto& column : r)
            column[i].clear();
    }
    const std::optional<PaperHeights> paper = m_job.device == DevicePaper ? OutputPaperHeights() : std::nullopt;
    if (paper) {
        // A sheet that other lines of this document already wrote on: the rows start on the next.
        if (m_state.LabelRowsOnPage == 0 && paper->position > 0)
            NewOutputPage();
        // Rows are 72 points, or one inch, apart, measured from the top of the printable area. For
        // a page of 792 and a printable height of 756, the third row starts at 18 + 144 + 0.4 =
        // 162.4.
        const double top = (paper->page - paper->printable) / 2 + 72.0 * m_state.LabelRowsOnPage + 0.4;
        m_state.placedRowTops << PrintPositionedRow(top, row);
        ++m_state.LabelRowsOnPage;
        // The row count stays in the shared state, so a later run continues on the same sheet
        // until ten rows are reached.
        if (m_state.LabelRowsOnPage == 10) {
            m_state.LabelRowsOnPage = 0;
            NewOutputPage();
        }
    } else {
        for (const QString& l : row.mid(1))
            PrintLine(l);
        PrintLine(QString());
    }
    m_state.LabelColumn = 0;
}

void AlumniWalk::inkJetPageStart() {
    if (idItem(49) == u"J" && m_sheet == -1) {
        PrintLine(QString());
        PrintLine(QString());
        m_sheet = 0;
    }
}

// ---- Pledge cards -----------------------------------------------------------------------

void AlumniWalk::pledgeCards() {
    // The individual choice and couples mode 2, which filters nothing, are the settings for a
    // direct entry. They must be set before atPosition runs, as it reads both; a sequence run
    // replaces them from the selection further down.
    m_choice = QStringLiteral("I");
    int couplesMode = 2;
    qep().CurrentFileName = QStringLiteral("ALUMNI.L") + m_job.yearCode;
    m_second.open(AlumnusRecord::fileName(m_job.alumniPath, m_job.yearCode), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    const auto blankMessage = [](int n) {
        prompts().message(QStringLiteral("Alumnus ") + numberText(n) + QStringLiteral(" is blank"), MsgButtons::Ok, MsgIcon::Critical,
                          QStringLiteral("QEP"));
    };
    // Steps from the selection on; false when the alumnus was skipped.
    const auto fromSelection = [&](const AlumnusRecord& a, int card) {
        if (rejected(a))
            return;
        const int cross = a.crossRefNo();
        // Mode 1 keeps only alumni with a cross reference, mode 0 only those without one. Mode 2
        // passes both.
        if ((couplesMode == 1 && cross == 0) || (couplesMode == 0 && cross != 0))
            return;
        const bool contactTest = m_job.sel.checked(AlumniSelection::OweOrContact);
        const bool gaveTest = m_job.sel.checked(AlumniSelection::RangeOrGaveBefore);
        if (contactTest || gaveTest) {
            // On pledge cards the two boxes mean contact details and past giving. One box alone
            // drops an alumnus who fails its test. With both ticked, only someone who fails both
            // is dropped: a blank zip with an earlier gift of 25 still gets a card.
            bool noContact = false;
            const bool zipBlank = blankField(a.zip());
            const bool phonesBlank = blankField(a.text(F::HomePhone)) && blankField(a.text(F::WorkPhone));
            switch (m_job.sel.zipPhone) {
            case 0: noContact = zipBlank; break;
            case 1: noContact = phonesBlank; break;
            default: noContact = zipBlank && phonesBlank; break;
            }
            const double gifts = value(a.text(F::GivingEarlier)) + value(a.text(F::Giving3YearsBack))
                               + value(a.text(F::Giving2YearsBack)) + value(a.text(F::Giving1YearBack));
            const bool neverGave = gifts <= 0;
            if (contactTest && !gaveTest && noContact)
                return;
            if (contactTest && gaveTest && noContact && neverGave)
                return;
            if (!contactTest && gaveTest && neverGave)
                return;
        }
        pledgeCard(a, card, true);
    };
    const auto atPosition = [&](int pos) {
        AlumnusRecord a = read(pos);
        int card = pos;
        const int cross = a.crossRefNo();
        // The higher-numbered partner is left alone when couples are combined, as its turn came
        // with the lower number. A record with a blank code raises a message and gets no card.
        if (!(m_choice != u"I" && cross > 0 && cross < card)) {
            if (below(a.code(), QStringLiteral("!")))
                blankMessage(pos);
            else
                fromSelection(a, card);
        }
        return std::make_pair(a, card);
    };
    if (m_job.sel.checked(AlumniSelection::DirectEntry)) {
        const int pos = wholeNumber(m_job.directNumber);
        if (pos < 1)
            return;
        step([&] { atPosition(pos); });
        return;
    }
    // The selection's numbering is turned round here: its 0, couples, becomes mode 1, and its 1,
    // singles, becomes mode 0.
    couplesMode = m_job.sel.couples == 0 ? 1 : m_job.sel.couples == 1 ? 0 : 2;
    m_choice = m_job.sel.crossRef == 1 ? QStringLiteral("O") : m_job.sel.crossRef == 2 ? QStringLiteral("B") : QStringLiteral("I");
    int start = sequenceStart();
    if (start == 0)
        start = 1;
    const int end = sequenceEnd();
    for (int pos = start; pos <= end; ++pos) {
        if (aborted())
            return;
        progress(pos);
        if (pos < 1)
            continue;
        step([&] {
            auto [a, card] = atPosition(pos);
            // Follows references upward only, so the card number grows on each pass and the loop
            // must end. From 12 it goes to 40, and if 40 refers back to 12 it stops. A blank
            // partner is reported, and its own reference then decides whether to go on.
            while (m_choice == u"B" && card < a.crossRefNo()) {
                card = a.crossRefNo();
                a = read(card);
                if (below(a.code(), QStringLiteral("!"))) {
                    blankMessage(card);
                    continue;
                }
                fromSelection(a, card);
            }
        });
    }
}

QString AlumniWalk::partnerName(const AlumnusRecord& a) const {
    return readFrom(m_second, a.crossRefNo()).name().left(18);
}

// Letters map to list places by their position in the alphabet, so "A" is 1 and "Z" is 26. An
// empty code becomes -1 and fails the range test.
QString AlumniWalk::codeName(const AlumnusRecord& a) const {
    // A letter the table does not name gets no description; the card still prints.
    const int k = a.code().isEmpty() ? -1 : a.code().at(0).unicode() - 64;
    return k >= 0 && k < m_job.codeNames.size() ? m_job.codeNames.at(k) : QString();
}

// Adding 100 keeps two digits across a century: for year 2, four years back is 102 - 4 = 98, and
// one year back is 101, shown as "01".
QString AlumniWalk::yearLabel(int back) const {
    return QString::number(toInt32(value(idItem(9))) + 100 - back).right(2);
}

void AlumniWalk::pledgeCard(const AlumnusRecord& a, int card, bool) {
    if (idItem(66) == u"N")
        narrowCard(a, card);
    else
        wideCard(a, card);
}

// Fills a preprinted form, so text is placed by counting columns and lines. Address lines appear
// twice, once for each half of the card. Changing the width of one piece shifts everything to its
// right.
void AlumniWalk::wideCard(const AlumnusRecord& a, int card) {
    const auto t = [&](F f) { return a.text(f); };
    const QString home = phoneText(t(F::HomeAreaCode), t(F::HomePhone));
    const QString work = phoneText(t(F::WorkAreaCode), t(F::WorkPhone));
    const QString xcode = t(F::CrossRefCode);
    const bool hasXcode = atOrAbove(xcode, QStringLiteral("A"));
    const int cross = a.crossRefNo();
    for (int i = 0; i < 3; ++i)
        PrintLine(QString());
    PrintLine(S(118) + home);
    PrintLine(S(88) + QStringLiteral(" '") + yearLabel(0) + S(25) + work);
    PrintLine(atOrAbove(t(F::WorkExtension), QStringLiteral("!")) ? S(120) + t(F::WorkExtension) : QString());
    PrintLine(QString());
    if (hasXcode) {
        PrintLine(S(90) + xcode + u' ' + t(F::Pledge) + S(5) + u'>' + yearLabel(4) + u' ' + t(F::GivingEarlier));
    } else {
        PrintLine(QString());
        PrintLine(S(106) + u'>' + yearLabel(4) + u' ' + t(F::GivingEarlier));
    }
    if (hasXcode && cross != 0)
        PrintLine(S(83) + partnerName(a) + S(5) + u'\'' + yearLabel(3) + u' ' + t(F::Giving3YearsBack));
    else
        PrintLine(S(105) + QStringLiteral(" '") + yearLabel(3) + u' ' + t(F::Giving3YearsBack));
    PrintLine(S(79) + codeName(a).left(12) + S(6) + t(F::Code).mid(1, 2) + S(7) + u'\'' + yearLabel(2) + u' ' + t(F::Giving2YearsBack));
    PrintLine(S(83) + t(F::MaidenOrSpouse) + QStringLiteral("   '") + yearLabel(1) + u' ' + t(F::Giving1YearBack));
    PrintLine(S(11) + R6(card) + u'-' + t(F::Code) + u'-' + xcode + u'-' + numberText(cross) + S(5) + numberText(card) + u'-'
              + t(F::Code) + u'-' + R6(cross));
    PrintLine(S(11) + a.name() + S(34) + a.name());
    PrintLine(S(11) + t(F::Address1) + S(39) + t(F::Address1));
    const QString city = t(F::City), a2 = t(F::Address2);
    const QString twoBlanks = QStringLiteral("  ");
    if (atOrAbove(city, QStringLiteral("!"))) {
        PrintLine(S(11) + a2 + S(34) + a2);
        if (city.contains(twoBlanks)) {
            // The second copy starts 64 columns after the first, whatever the length of the city
            // line. A line of 64 or more gets no gap.
            const QString c = cityLine(city, a);
            PrintLine(S(11) + c + S(64 - int(c.size())) + c);
        } else {
            PrintLine(S(11) + city + S(34) + city);
        }
    } else {
        const QString c = cityLine(a2, a);
        PrintLine(S(11) + c + S(64 - int(c.size())) + c);
        if (!a2.contains(twoBlanks))
            PrintLine(QString());
    }
    // The matching-gift column shows the record's mark; an employer alone claims no match.
    if (compareStored(t(F::Employer), QStringLiteral("!")) > 0 || t(F::MatchingGift) == u"Y") {
        PrintLine(S(113) + t(F::Employer));
        PrintLine(QString());
        PrintLine(S(127) + t(F::MatchingGift));
        PrintLine(QString());
        PrintLine(QString());
    } else {
        for (int i = 0; i < 4; ++i)
            PrintLine(QString());
    }
}

// Prints exactly two lines in each case, so the text below stays in place on the form. Without a
// city, the second address line is taken as the city and gets the state and zip.
void AlumniWalk::narrowAddressBlock(const AlumnusRecord& a) {
    const QString city = a.text(F::City), a2 = a.text(F::Address2);
    const bool cityThere = atOrAbove(city, QStringLiteral("!")), a2There = atOrAbove(a2, QStringLiteral("!"));
    if (cityThere && a2There)
        PrintLine(S(11) + a2.trimmed());
    if (cityThere) {
        PrintLine(S(11) + cityLine(city, a));
        if (!a2There)
            PrintLine(QString());
    } else {
        PrintLine(a2There ? S(11) + cityLine(a2, a) : QString());
        PrintLine(QString());
    }
}

// Prints a card of 36 lines below the top margin, in two parts that repeat the reference and
// address, and ends with a page break. Optional values are replaced by blank lines rather than
// dropped, because the later lines must land on their printed boxes.
void AlumniWalk::narrowCard(const AlumnusRecord& a, int card) {
    const auto t = [&](F f) { return a.text(f); };
    const auto present = [](const QString& s) { return compareStored(s, QStringLiteral("!")) > 0; };
    const QString xcode = t(F::CrossRefCode);
    const bool hasXcode = atOrAbove(xcode, QStringLiteral("A"));
    const int cross = a.crossRefNo();
    const bool phonesBeside = idItem(75) == u"P";
    const QString home = phoneText(t(F::HomeAreaCode), t(F::HomePhone));
    const QString work = phoneText(t(F::WorkAreaCode), t(F::WorkPhone));
    // The number of lines to skip at the top comes from a setting, and 0 or no value means 9,
    // which makes 45 lines in all.
    int down = toInt32(value(idItem(67)));
    if (down == 0)
        down = 9;
    for (int i = 0; i < down; ++i)
        PrintLine(QString());
    const QString ref = S(11) + R6(card) + u'-' + t(F::Code) + (hasXcode ? u'-' + xcode + u'-' + numberText(cross) : QString());
    PrintLine(ref);
    PrintLine(S(11) + a.name());
    PrintLine(S(11) + t(F::Address1));
    narrowAddressBlock(a);
    for (int i = 0; i < 7; ++i)
        PrintLine(QString());
    PrintLine(ref);
    PrintLine(S(11) + a.name() + (phonesBeside && present(t(F::HomePhone)) ? S(16) + home : QString()));
    QString line16 = S(11) + t(F::Address1);
    if (phonesBeside) {
        if (present(t(F::WorkPhone)))
            line16 += S(21) + work;
        if (present(t(F::WorkExtension)))
            line16 += QStringLiteral(" x") + t(F::WorkExtension);
    }
    PrintLine(line16);
    narrowAddressBlock(a);
    PrintLine(QString());
    // Phones go either beside the address or in these three lines. The other branch prints three
    // blanks, so both layouts have equal height.
    if (!phonesBeside) {
        PrintLine(present(t(F::HomePhone)) ? S(62) + home : QString());
        PrintLine(present(t(F::WorkPhone)) ? S(62) + work : QString());
        PrintLine(present(t(F::WorkExtension)) ? S(62) + t(F::WorkExtension) : QString());
    } else {
        for (int i = 0; i < 3; ++i)
            PrintLine(QString());
    }
    PrintLine(QString());
    PrintLine(S(27) + xcode);
    PrintLine(hasXcode && cross != 0 ? S(27) + partnerName(a) : QString());
    PrintLine(S(27) + (codeName(a) + S(13)).left(13) + S(19) + QStringLiteral("thru '") + yearLabel(4) + u' ' + A6(t(F::GivingEarlier)));
    PrintLine(S(27) + t(F::Code).mid(1, 2) + S(35) + u'\'' + yearLabel(3) + u' ' + A6(t(F::Giving3YearsBack)));
    PrintLine(S(27) + t(F::MaidenOrSpouse) + S(17) + u'\'' + yearLabel(2) + u' ' + A6(t(F::Giving2YearsBack)));
    PrintLine(S(27) + t(F::Employer) + S(17) + u'\'' + yearLabel(1) + u' ' + A6(t(F::Giving1YearBack)));
    PrintLine(S(27) + t(F::MatchingGift));
    for (int i = 0; i < 6; ++i)
        PrintLine(QString());
    PrintLine(S(10) + a.name() + QStringLiteral(" <>") + R6(card) + u'-' + t(F::Code)
              + (hasXcode ? u'-' + xcode + u'-' + R6(cross) : QString()));
    NewOutputPage();
}

// ---- Bills ------------------------------------------------------------------------------

void AlumniWalk::bills() {
    // An "L" in the setting selects the laser form, and the numeric value of the same setting
    // gives its top margin in lines. Other forms use three lines and four more columns on the
    // left. The bill count starts at 0 so that the first bill prints the margin.
    const QString item77 = idItem(77);
    m_laser = item77.toUpper().contains(u'L');
    m_linesDown = m_laser ? toInt32(value(item77)) : 3;
    m_margin = m_laser ? QString() : S(4);
    m_billCount = 0;
    const auto withPartner = [&](const AlumnusRecord& a, int card) {
        const int cross = a.crossRefNo();
        const bool skipped = m_choice == u"B" && cross > 0 && cross < card;
        // rejectedFirst stays true for a skipped record; the sequence loop therefore looks at both
        // values before it bills the partner.
        bool rejectedFirst = true;
        if (!skipped) {
            rejectedFirst = rejected(a);
            if (!rejectedFirst)
                bill(a, card);
        }
        return std::make_pair(skipped, rejectedFirst);
    };
    if (m_job.sel.checked(AlumniSelection::DirectEntry)) {
        const int pos = wholeNumber(m_job.directNumber);
        if (pos < 1)
            return;
        step([&] { withPartner(read(pos), pos); });
        return;
    }
    int start = sequenceStart();
    if (start == 0)
        start = 1;
    const int end = sequenceEnd();
    for (int pos = start; pos <= end; ++pos) {
        if (aborted())
            return;
        progress(pos);
        QCoreApplication::processEvents();
        if (pos < 1)
            continue;
        step([&] {
            const AlumnusRecord a = read(pos);
            const auto [skipped, rejectedFirst] = withPartner(a, pos);
            const int cross = a.crossRefNo();
            // A rejected first entry keeps its partner's bill back too.
            if (!skipped && m_choice == u"B" && pos < cross && !rejectedFirst)
                bill(read(cross), cross);
        });
    }
}

// Prints one bill of 21 lines, or 20 when setting 50 is "D", counting the eight blank lines that
// follow it. Each optional line has a blank substitute, so that the next bill starts at the right
// place on the form.
void AlumniWalk::bill(const AlumnusRecord& a, int card) {
    const auto t = [&](F f) { return a.text(f); };
    // The top margin is printed only when the count is 0. Laser bills reset the count after each
    // page and so get it on each page; other forms get it once per run.
    if (m_billCount++ == 0)
        for (int i = 0; i < m_linesDown; ++i)
            PrintLine(QString());
    const QString date = m_job.today.toString(QStringLiteral("MM-dd-yyyy"));
    const QString rec = QString::number(card), partner = QString::number(a.crossRefNo());
    const QString pledge = t(F::Pledge), payment = t(F::Payment);
    const bool undisclosed = pledge.contains(u'?');
    const QString pledgeText = value(pledge) > 0 || undisclosed ? u'$' + pledge : QString();
    const QString paymentText = value(payment) > 0 ? u'$' + payment : QString();
    const float owed = float(value(pledge) - value(payment));
    // The owed amount whole: a long one pushes the rest of its line right.
    const QString owedText = owed > 0 ? u'$' + plainNumberText(double(owed)) : QString();
    const auto padTo = [](const QString& s, int n) { return s.leftJustified(n, u' '); };
    if (m_laser) {
        PrintLine(S(12) + date + S(5) + rightIn(rec, 5) + u'-' + t(F::Code) + u'-' + leftIn(partner, 4) + S(6) + date + u' '
                  + rightIn(rec, 5) + u'-' + t(F::Code) + u'-' + leftIn(partner, 4));
    } else {
        PrintLine(S(14) + date + S(10) + rec + u'-' + t(F::Code) + u'-' + partner + S(12) + date + S(3) + rec + u'-' + t(F::Code) + u'-'
                  + partner);
    }
    PrintLine(QString());
    if (m_laser)
        PrintLine(S(16) + leftIn(pledgeText, 10) + S(5) + leftIn(paymentText, 10) + S(3) + padTo(owedText, 6) + S(10) + padTo(owedText, 6));
    else
        PrintLine(S(20) + leftIn(pledgeText, 10) + S(5) + leftIn(paymentText, 10) + S(5) + owedText);
    PrintLine(QString());
    if (undisclosed) {
        static const char* const kOrdinals[] = {"2nd", "3rd", "4th", "5th"};
        // The period is held within 0 to 3 so that it cannot run past the table: 0 gives "2nd",
        // and anything above 3 gives "5th".
        const QString ordinal = QLatin1String(kOrdinals[std::clamp(m_job.period, 0, 3)]);
        PrintLine(QStringLiteral(" Thank you for your undisclosed pledge. Whatever you"));
        PrintLine(QStringLiteral(" can do for this, our ") + ordinal + QStringLiteral(" reminder, is appreciated."));
    } else {
        PrintLine(QString());
        PrintLine(QString());
    }
    if (idItem(54) == u"Y") {
        if (m_laser)
            PrintLine(S(32) + m_job.dueDate + S(4) + padTo(owedText, 6));
        else
            PrintLine(S(44) + m_job.dueDate + S(6) + owedText);
    } else {
        PrintLine(QString());
    }
    PrintLine(QString());
    if (idItem(50) != u"D")
        PrintLine(QString());
    PrintLine(m_margin + S(10) + a.name() + m_margin + S(16) + a.name());
    PrintLine(m_margin + S(10) + t(F::Address1));
    const QString a2 = t(F::Address2), city = t(F::City);
    const bool second = atOrAbove(a2, QStringLiteral("!"));
    if (second)
        PrintLine(m_margin + S(10) + a2.trimmed());
    PrintLine((atOrAbove(city, QStringLiteral("!")) ? m_margin + S(10) + city.trimmed() : QString()) + QStringLiteral(", ")
              + t(F::State) + S(3) + FormatZip(a.zip()));
    if (!second)
        PrintLine(QString());
    // Three bills fill a laser page. The page break then takes the place of the eight blank lines,
    // and the reset count makes the next bill print the top margin again.
    if (m_laser && m_billCount == 3) {
        m_billCount = 0;
        NewOutputPage();
    } else {
        for (int i = 0; i < 8; ++i)
            PrintLine(QString());
    }
}

// ---- Statistics -------------------------------------------------------------------------

void AlumniWalk::statistics() {
    // Reads each record of the file once, without SelectAlumnus; only the target code narrows the
    // tally. Entries 0 to 6 count amount bands, 8 zero amounts, 9 refusals, 10 undisclosed amounts
    // and 12 the total. Entries 13 and 14 of the pledge side count those who owe and those who
    // overpaid.
    const std::array<int, 8>& range = m_job.payRange;
    // Counts in entries 0-10 and 12-14 of each side; money in whole cents.
    std::array<int, 16> pledges{}, payments{};
    qint64 pledgedCents = 0, paidCents = 0, owedCents = 0, overCents = 0;
    const QString target = m_job.targetCode.trimmed();
    int column = 0;
    for (int n = 1; n <= m_alumniCount; ++n) {
        const AlumnusRecord a = read(n);
        const QString pledge = a.text(F::Pledge), payment = a.text(F::Payment);
        // A free record holds no alumnus to count.
        const bool tallied = !blankField(a.code()) && (target.isEmpty() || a.code().left(3).contains(target));
        if (tallied) {
            const double pv = value(pledge), qv = value(payment);
            // With the built-in limits, 150 lies between 100 and 200 and goes to band 4, while
            // 5000 goes to band 6. An amount below the first limit enters no band and adds nothing
            // to the total.
            const auto band = [&](double v, std::array<int, 16>& side) {
                for (std::size_t m = 0; m <= 6; ++m) {
                    // The top band takes every amount from its limit up.
                    if (range[m] <= v && (m == 6 || v < range[m + 1])) {
                        ++side[m];
                        ++side[12];
                    }
                }
            };
            band(pv, pledges);
            band(qv, payments);
            // The order matters: a "?" or "REF" is recognised before the zero test, so neither is
            // counted as not contacted. Only the undisclosed ones join the total in entry 12.
            const auto kind = [](const QString& s, double v, std::array<int, 16>& side) {
                if (s.contains(u'?')) {
                    ++side[10];
                    ++side[12];
                } else if (s.contains(QStringLiteral("REF"))) {
                    ++side[9];
                } else if (v == 0) {
                    ++side[8];
                }
            };
            pledgedCents += cents(pv);
            paidCents += cents(qv);
            kind(pledge, pv, pledges);
            kind(payment, qv, payments);
            // The balance is taken per alumnus, so one person's overpayment does not hide
            // another's debt. A pledge of 50 with 80 paid gives -3000 cents, and subtracting that
            // adds 3000 to the overpaid sum.
            const qint64 balance = cents(pv) - cents(qv);
            if (pledge.contains(u'?')) {
                // An undisclosed pledge owes an amount no one knows, and is never over paid.
                ++pledges[13];
            } else if (balance > 0) {
                ++pledges[13];
                owedCents += balance;
            } else if (balance < 0) {
                ++pledges[14];
                overCents -= balance;
            }
        }
        // This listing does not look at the target code, so it can show records that were left out
        // of the tally. Four entries make up a group, and the column count then starts again.
        if (m_job.tracking && compareStored(pledge + payment, S(8) + u'!') > 0) {
            QString entry = FormatIntegerRight(n, QStringLiteral("#####")) + u'>' + rightIn(pledge, 7) + u':' + leftIn(payment, 6);
            if (++column == 4) {
                column = 0;
                PrintLine(entry);
            } else {
                PrintLine(entry + u'+');
            }
        }
    }
    const auto count = [](int v) { return FormatSingleRight(float(v), QStringLiteral("##,###")); };
    // Cents become currency units only at this point, after the sums are complete.
    const auto money = [](qint64 c, const QString& picture) { return FormatSingleRight(float(double(c) / 100.0), picture); };
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(CenterIn80(m_job.title.trimmed()));
    PrintLine(CenterIn80(m_job.today.toString(QStringLiteral("MM-dd-yyyy"))));
    PrintLine(QString());
    PrintLine(QString());
    PrintLine(S(39) + QStringLiteral("Pledges") + S(13) + QStringLiteral("Paid"));
    PrintLine(QStringLiteral("          Total #").leftJustified(42, u' ') + count(pledges[12]) + S(14) + count(payments[12]));
    for (std::size_t m = 0; m <= 5; ++m)
        PrintLine(QStringLiteral("           $") + FormatIntegerRight(range[m], QStringLiteral("#,###")) + QStringLiteral(" but less than $")
                  + FormatIntegerRight(range[m + 1], QStringLiteral("##,###")) + S(8) + count(pledges[m]) + S(14) + count(payments[m]));
    PrintLine(QStringLiteral("           $") + FormatIntegerRight(range[6], QStringLiteral("#,###")) + QStringLiteral(" or more").leftJustified(30, u' ')
              + count(pledges[6]) + S(14) + count(payments[6]));
    PrintLine(QString());
    const QString pad47 = S(47);
    PrintLine((QStringLiteral("          Undisclosed") + pad47).left(47) + count(pledges[10]) + S(14) + count(payments[10]));
    PrintLine((QStringLiteral("          Refused") + pad47).left(47) + count(pledges[9]) + S(14) + count(payments[9]));
    PrintLine((QStringLiteral("          Not contacted") + pad47).left(47) + count(pledges[8]) + S(14) + count(payments[8]));
    PrintLine((QStringLiteral("          Total $s") + pad47).left(47) + money(pledgedCents, QStringLiteral("##,###")) + S(14)
              + money(paidCents, QStringLiteral("##,###")));
    PrintLine(QString());
    const QString big = QStringLiteral("####,###");
    const auto line55 = [](const QString& label) { return label.leftJustified(55, u' '); };
    // This is a net figure and need not equal owed minus overpaid: a payment on an undisclosed
    // pledge lowers it, but enters neither of the other two sums.
    PrintLine(line55(QStringLiteral("          Total $s pledged minus amount paid")) + money(pledgedCents - paidCents, big));
    PrintLine(line55(QStringLiteral("          Total # who still owe")) + FormatSingleRight(float(pledges[13]), big));
    PrintLine(line55(QStringLiteral("          Total $'s still owed")) + money(owedCents, big));
    PrintLine(line55(QStringLiteral("          Total # who over paid")) + FormatSingleRight(float(pledges[14]), big));
    PrintLine(line55(QStringLiteral("          Total $'s over paid")) + money(overCents, big));
}

} // namespace

// Returns "Y" to leave the record out and "N" to keep it. It also writes back: a direct entry sets
// the couple choice to 0, and a choice of 0, 1 or 2 is passed out as "I", "O" or "B". A direct
// entry bypasses the deceased, code, owing and status tests, but not the later range and address
// tests.
QString SelectAlumnus(const AlumnusRecord& a, const QString& optionCode, AlumniSelection& sel, QString& crossRefChoice) {
    using C = AlumniSelection;
    const bool direct = sel.checked(C::DirectEntry);
    if (direct)
        sel.crossRef = 0;
    if (sel.crossRef >= 0 && sel.crossRef <= 2)
        crossRefChoice = QString(QLatin1Char("IOB"[sel.crossRef]));
    const bool master = optionCode == u"ALPM", cards = optionCode == u"ALPP";
    if (!direct) {
        if (sel.checked(C::SkipDeceased) && a.text(F::Status).contains(u'D'))
            return QStringLiteral("Y");
        if (sel.checked(C::UseCode)) {
            const QString t = sel.codeText;
            const QString code = a.code();
            // A single letter must match the first character of the code; other text may appear
            // anywhere in it. "B" finds "B85" but not "AB1", while "85" finds "B85".
            if (t.size() == 1 && atOrAbove(t, QStringLiteral("A"))) {
                if (code.left(1) != t)
                    return QStringLiteral("Y");
            } else if (!code.contains(t)) {
                return QStringLiteral("Y");
            }
        }
        // Pledge cards use this same box for their contact test, so it is ignored for them here.
        // Elsewhere a fully paid pledge is left out, while an undisclosed one is kept because its
        // balance is unknown.
        if (!cards && sel.checked(C::OweOrContact)) {
            const QString pledge = a.text(F::Pledge);
            if (!pledge.contains(u'?') && cents(value(pledge)) - cents(value(a.text(F::Payment))) <= 0)
                return QStringLiteral("Y");
        }
        if (sel.checked(C::ByStatus)) {
            const bool has = a.text(F::Status).contains(sel.statusText.trimmed());
            // With statusEquals on, alumni who have the status are kept; with it off, those who
            // lack it are kept.
            if (sel.statusEquals != has)
                return QStringLiteral("Y");
        }
    }
    // Master lists and pledge cards apply their own meaning of the range box. For labels and
    // bills, the upper limit is excluded, and a lower limit of 0 keeps undisclosed pledges and
    // amounts from 1 up.
    if (!master && !cards) {
        if (sel.checked(C::RangeOrGaveBefore)) {
            const double amount = value(a.text(sel.onPayment ? F::Payment : F::Pledge));
            const double min = value(sel.minText), max = value(sel.maxText);
            if (min != 0) {
                if (amount < min || amount >= max)
                    return QStringLiteral("Y");
            } else if (!a.text(F::Pledge).contains(u'?') && (amount >= max || amount < 1)) {
                return QStringLiteral("Y");
            }
        }
        // A record is dropped only when both city and zip are missing, as either one may be enough
        // to deliver.
        if (noAddress(a.text(F::City)) && noAddress(a.zip()))
            return QStringLiteral("Y");
    }
    return QStringLiteral("N");
}

// Returns eight rising limits for the gift levels and statistics bands. If setting 68 is above 0,
// settings 68 to 73 replace entries 1 to 6, so all six should be filled in together; the first
// entry, 1, and the last, 10000, stay fixed.
std::array<int, 8> PayRange() {
    std::array<int, 8> r{1, 10, 25, 50, 100, 200, 1000, 10000};
    if (numericValue(qep().item(68)) > 0)
        for (int i = 1; i <= 6; ++i)
            r[std::size_t(i)] = toInt32(roundHalfEven(numericValue(qep().item(67 + i))));
    return r;
}

// Returns 28 names with places 1 to 26 standing for "A" to "Z", which is the index codeName
// computes. A list that cannot be read or has fewer than 26 lines is replaced as a whole, so names
// from the two sources are not mixed.
QStringList alumniCodeNames(const QString& alumniPath, const QString& yearCode) {
    QStringList names(28);
    try {
        const QStringList lines = CodeListFile::readLines(CodeListFile::fileName(alumniPath, QStringLiteral("ALUMCODE.L"), yearCode), 26);
        if (lines.size() >= 26) {
            for (int k = 1; k <= 26; ++k)
                names[k] = lines.at(k - 1);
            return names;
        }
    } catch (const QepError&) {
    }
    // The office's usual categories, for a year whose code list is missing or short.
    static const char* const kBuiltIn[28] = {"",        "Alumnus",     "Benefactor", "Class agent",  "Donor",      "Former staff",
                                              "Faculty", "Grandparent", "Friend",     "Company",      "Deleted",    "Kin of alumnus",
                                              "Clergy",  "Media",       "Church",     "Old student",  "Parent",     "Quarter sponsor",
                                              "Retired", "Staff",       "Trustee",    "Union",        "Volunteer",  "Widow or widower",
                                              "?",       "?",           "?",          "?"};
    for (int k = 0; k < 28; ++k)
        names[k] = QLatin1String(kBuiltIn[k]);
    return names;
}

// The job is taken by reference and may come back changed: a master list by direct entry sets its
// format to 0, and its couple choice too.
void RunAlumniJob(AlumniJob& job) {
    AlumniWalk walk(job);
    walk.run();
}

QString zipListMarkerPath() {
    // Without a start folder, the marker goes in the current directory.
    return QDir(qep().StartFolder.isEmpty() ? QDir::currentPath() : qep().StartFolder).filePath(QStringLiteral("QEP") + QChar(200));
}

} // namespace qm
