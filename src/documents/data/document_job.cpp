/*
 * Prints a document once for each record that passes the run's conditions. run reads the document,
 * opens the record files its variable letters call for, sets up the rule and the record list, and
 * hands each position of the range to visit. visit loads the record into m_values, tests it and
 * calls printCopy, which fills in the variables and passes each line to emitLine for wrapping and
 * output, or on to labelLine in label mode. EvaluateVariable works on m_ctx, which points at
 * m_values, so a record must be read before it is tested or printed. Text after a repeated block
 * is printed once, when the records are done.
 */
#include "documents/data/document_job.h"
#include "documents/data/docs_save.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/text_file.h"
#include "billing/data/student_account.h"
#include "codelists/data/code_list_file.h"
#include "documents/data/distribution_list.h"
#include "reports/data/alpha_order_list.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "userdb/data/user_database.h"

namespace qm {

DocumentOutput::~DocumentOutput() = default;

// A trailing "+" holds the line open for the next call: "ab+" and then "cd" give the single line
// "abcd". The "+" itself is not printed.
void TextDocumentOutput::printLine(const QString& text) {
    if (text.endsWith(u'+')) {
        m_open += text.chopped(1);
        m_isOpen = true;
        return;
    }
    lines << m_open + text;
    m_open.clear();
    m_isOpen = false;
}

void TextDocumentOutput::outputTab(int column) {
    // As the output layer's text file: blanks until the line holds `column` characters.
    if (m_open.size() < column)
        m_open = m_open.leftJustified(column, u' ');
    // Set even when no blank was added, so that newPage ends the line before its form feed.
    m_isOpen = true;
}

// An open line is finished first, which keeps the form feed an entry of its own in lines.
void TextDocumentOutput::newPage() {
    if (m_isOpen)
        printLine(QString());
    lines << QStringLiteral("\f");
}

QString TextDocumentOutput::text() const {
    QString t;
    for (const QString& l : lines)
        t += l + QStringLiteral("\r\n");
    return t;
}

namespace {
// The values index open and missing. UserV must follow UserU directly, because the user array is
// reached by which - UserU and the flags by UserU + k.
enum SourceId { Alumni, ReportCard, Billing, StudentData, UserU, UserV, SourceCount };
} // namespace

// open means that opening was tried, not that it worked; whether a file can be read is asked of
// the RecordFile itself.
struct DocumentJob::Sources {
    std::array<bool, SourceCount> open{};
    std::array<bool, SourceCount> missing{};
    RecordFile alumni, notes, roster, accounts, studentData;
    struct User {
        QChar letter;
        QString dataPath;
        int recordLength = 0;
        QVector<int> widths;
    };
    std::array<User, 2> user;
};

DocumentJob::DocumentJob(const DocumentJobSettings& settings, DocumentJobHooks hooks, DocumentOutput& out)
    : m_s(settings), m_h(std::move(hooks)), m_out(out), m_src(std::make_unique<Sources>()) {
    // The context keeps a pointer to this object's own values, so what readRecord unpacks later is
    // seen without being passed again.
    m_ctx.values = &m_values;
    m_ctx.idItem = m_h.idItem;
    m_ctx.manualEntry = m_h.manualEntry;
    m_ctx.nameCodeError = m_h.nameCodeError;
}

// Defined here because destroying m_src needs the full Sources type, which the header only
// declares.
DocumentJob::~DocumentJob() = default;

// Empty when fileName gives no usable name; run then ends with NoDocument.
QString DocumentJob::documentName() const {
    const QString name = docs_names::fileName(m_s.documentName, QStringLiteral(".DOC"));
    return name.isEmpty() ? QString() : QStringLiteral("DOCS\\") + name;
}

QString DocumentJob::documentPath() const { return m_s.dataPath + documentName(); }

QList<int> learnAlphabeticalOrder(const QString& dataPath, const QString& yearCode, const RecordFile& roster, int count) {
    return AlphaOrderList::build(AlphaOrderList::fileName(dataPath, yearCode), count,
                                 [&](int r) { return alphabeticalKey(ReportCardRecord(roster.read(r)).name(), r); });
}

// The sort key is five letters of the name and then the record number, which orders namesakes by
// record. Adding 1000 keeps the numbers at equal length up to record 8999, so that 2 and 10
// compare as 1002 and 1010 in the right order.
QString alphabeticalKey(const QString& rosterName, int recordNo) {
    const QString name = rosterName.leftJustified(30, u' ', true);
    // A name that is blank or begins with a digit sorts before "@" and takes ZZZZZ, which puts it
    // at the end. The padding above lets a short name still give five characters.
    const QString part = name < QStringLiteral("@") ? QStringLiteral("ZZZZZ") : name.left(5).toUpper();
    return part + numberText(recordNo + 1000);
}

// --- Sources -------------------------------------------------------------------------------

void DocumentJob::openSource(int which) {
    Sources& s = *m_src;
    if (s.open[which])
        return;
    // Set before the attempt, so a source is tried once per job and its missing file is reported
    // once, however often openSources runs.
    s.open[which] = true;
    auto openFile = [&](RecordFile& f, const QString& stored, int length) {
        if (!fileExists(stored)) {
            // Read only: a missing file gives no data, and is never made empty by the job.
            if (!s.missing[which] && m_h.message)
                m_h.message(QStringLiteral("The file ") + stored + QStringLiteral(" does not exist: its values print empty."));
            s.missing[which] = true;
            return;
        }
        f.open(openablePath(stored), length, RecordFile::Mode::ReadOnly);
    };
    switch (which) {
    case Alumni:
        openFile(s.alumni, AlumnusRecord::fileName(m_s.alumniPath, m_s.alumniYearCode), AlumnusRecord::kLength);
        // The notes file is optional: without it no message is shown, and readRecord clears the
        // note values.
        if (fileExists(AlumniNote::fileName(m_s.alumniPath, m_s.alumniYearCode)))
            s.notes.open(openablePath(AlumniNote::fileName(m_s.alumniPath, m_s.alumniYearCode)), AlumniNote::kLength,
                         RecordFile::Mode::ReadOnly);
        break;
    case ReportCard:
        openFile(s.roster, ReportCardRecord::fileName(m_s.dataPath, m_s.documentsYearCode), ReportCardRecord::kLength);
        break;
    case Billing:
        m_values.LoadBillingFieldNames();
        openFile(s.accounts, StudentAccount::fileName(m_s.billsPath, m_s.documentsYearCode), StudentAccount::kLength);
        break;
    case StudentData:
        m_values.LoadStudentDataFieldNames();
        openFile(s.studentData, StudentDataRecord::fileName(m_s.dataPath, m_s.documentsYearCode), StudentDataRecord::kLength);
        break;
    case UserU:
    case UserV: {
        Sources::User& u = s.user[which - UserU];
        const QChar which2 = which == UserU ? u'U' : u'V';
        const QChar letter = m_h.userDatabaseLetter ? m_h.userDatabaseLetter(which2) : QChar();
        // Without a letter the entry stays empty, and readRecord passes over this database.
        if (letter.isNull())
            return;
        u.letter = letter;
        const QString structure = UserDatabaseStructure::fileName(m_s.dataPath, letter, m_s.userDatabaseYearCode);
        const UserDatabaseStructure st = UserDatabaseStructure::read(structure);
        u.recordLength = st.recordLength;
        u.widths.clear();
        for (const UserDatabaseItem& item : st.items)
            u.widths << item.size;
        // Only the path is kept; readRecord fetches the data through it with the record length and
        // item widths taken from the structure.
        u.dataPath = UserDatabaseData::fileName(m_s.dataPath, letter, m_s.userDatabaseYearCode);
        break;
    }
    default: break;
    }
}

// An alumni letter rules out the other sources, so the function returns before the roster is
// opened. run calls it with first true for the document's own letters, which settles the list
// extension, and again with false once the rule's letters are added. The second call opens only
// what is new.
void DocumentJob::openSources(bool first) {
    if (m_letters.contains(u'A')) {
        m_alumni = true;
        if (first)
            m_listExtension = DistributionList::extension(true);
        openSource(Alumni);
        return;
    }
    openSource(ReportCard);
    if (first)
        m_listExtension = DistributionList::extension(false);
    // The billed parent's name and address come from the student data: B opens it too.
    if (m_letters.contains(u'B')) {
        openSource(Billing);
        openSource(StudentData);
    } else if (m_letters.contains(u'D'))
        openSource(StudentData);
    if (m_letters.contains(u'U'))
        openSource(UserU);
    if (m_letters.contains(u'V'))
        openSource(UserV);
}

// The same number n is used in each open source. A file that is not open, or n below 1, gives an
// empty record, so that the values of the record before are replaced and not printed again.
void DocumentJob::readRecord(int n) {
    Sources& s = *m_src;
    auto read = [n](const RecordFile& f) { return f.isOpen() && n >= 1 ? f.read(n) : QByteArray(); };
    if (s.open[Alumni]) {
        const AlumnusRecord a(read(s.alumni));
        m_values.UnpackAlumnusValues(a);
        // The note is found through the number held in the alumni record. Without one the values
        // are cleared, or the previous person's note would stay.
        if (a.noteNo() >= 1 && s.notes.isOpen())
            m_values.UnpackAlumniNoteValues(AlumniNote(s.notes.read(a.noteNo())));
        else
            m_values.clearAlumniNoteValues();
    }
    if (s.open[ReportCard])
        m_values.UnpackReportCardValues(ReportCardRecord(read(s.roster)));
    if (s.open[Billing])
        m_values.UnpackBillingValues(StudentAccount(read(s.accounts)));
    if (s.open[StudentData])
        m_values.UnpackStudentDataValues(StudentDataRecord(read(s.studentData)));
    for (int k = 0; k < 2; ++k) {
        const Sources::User& u = s.user[k];
        if (!s.open[UserU + k] || u.letter.isNull())
            continue;
        MergeValues::cutUserRecord(k == 0 ? m_values.UserFieldValuesU : m_values.UserFieldValuesV,
                                   UserDatabaseData::readRecord(u.dataPath, n, u.recordLength), u.widths);
    }
}

// Used for record 0 in place of readRecord. As in openSources, B brings the student data with it.
void DocumentJob::loadSampleCaptions() {
    if (m_letters.contains(u'B')) {
        m_values.LoadBillingFieldNames();
        m_values.LoadStudentDataFieldNames();
    } else if (m_letters.contains(u'D'))
        m_values.LoadStudentDataFieldNames();
    if (m_letters.contains(u'R'))
        m_values.LoadReportCardFieldNames(m_s.gradeCaptionE);
    if (m_letters.contains(u'A'))
        m_values.LoadAlumniFieldNames();
}

// --- Selection ------------------------------------------------------------------------------

bool DocumentJob::readGrid(DistributionRule& rule) {
    // The grid is a flat list of four cells a row: item, relation, target and join. The first row
    // is read by itself because only there does a target of SEQ ask for a sequence run.
    const auto& g = m_s.grid;
    rule.conditions.clear();
    RuleCondition c;
    c.Item = g[0].trimmed();
    c.Relation = toInt16(numericValue(g[1]));
    c.relationText = g[1].trimmed();
    c.Target = g[2].trimmed();
    if (c.Target.toUpper() == u"SEQ") {
        rule.sequenceStart = toInt16(numericValue(m_s.sequenceStart));
        rule.sequenceEnd = toInt16(numericValue(m_s.sequenceEnd));
        rule.insertSequenceNumber = m_s.insertSequenceNumber;
        // A sequence run has this one condition; the row's own join and the rows below it are not
        // read.
        c.Join = QStringLiteral("L");
        rule.conditions << c;
        return true;
    }
    c.Join = g[3].trimmed().toUpper();
    rule.conditions << c;
    // Row k starts at cell 4 * k - 4, so row 2 takes cells 4 to 7 and row 5 cells 16 to 19.
    // Reading stops after the row whose join is L.
    for (int k = 2; k <= 5 && rule.conditions.last().Join != u"L"; ++k) {
        RuleCondition r;
        r.Item = g[4 * k - 4].trimmed();
        r.Relation = toInt16(numericValue(g[4 * k - 3]));
        r.relationText = g[4 * k - 3].trimmed();
        r.Target = g[4 * k - 2].trimmed();
        const QString join = g[4 * k - 1];
        // An empty join cell counts as a blank, which like other unknown letters becomes L and
        // ends the conditions.
        const QChar first = join.isEmpty() ? QChar(u' ') : join[0];
        r.Join = (first == u'A' || first == u'O' || first == u'L') ? join.toUpper() : QStringLiteral("L");
        // The grid has five rows: the fifth ends the conditions whatever its join says.
        if (k == 5)
            r.Join = QStringLiteral("L");
        rule.conditions << r;
    }
    return true;
}

// A missing file gives a message and false. A damaged one throws from readForJob, and the error
// goes through run to its caller.
bool DocumentJob::readRule(DistributionRule& rule) {
    const QString name = docs_names::fileName(m_s.listOrRuleName, QStringLiteral(".RUL"));
    if (name.isEmpty() || !fileExists(docs_names::path(m_s.dataPath, name))) {
        if (m_h.message)
            m_h.message(QStringLiteral("Error!  File does not contain proper information"));
        return false;
    }
    rule = DistributionRule::readForJob(readDocumentText(docs_names::path(m_s.dataPath, name)), QStringLiteral("DOCS\\") + name);
    return true;
}

bool DocumentJob::readList() {
    if (m_s.listOrRuleName.trimmed().isEmpty()) {
        if (m_h.message)
            m_h.message(QStringLiteral("Enter List name or Select from list."));
        return false;
    }
    const QString name = docs_names::fileName(m_s.listOrRuleName, m_listExtension.isEmpty() ? QStringLiteral(".LSS") : m_listExtension);
    const QString path = name.isEmpty() ? QString() : docs_names::path(m_s.dataPath, name);
    if (path.isEmpty() || !fileExists(path)) {
        if (m_h.message)
            m_h.message(QStringLiteral("The distribution list ") + (name.isEmpty() ? m_s.listOrRuleName.trimmed() : name)
                        + QStringLiteral(" does not exist."));
        return false;
    }
    m_recordList = DistributionList::read(readDocumentText(path), DistributionList::kJobEntries);
    // With a list the range counts positions in the list, not record numbers, and it replaces the
    // range of the settings.
    m_rangeStart = 1;
    m_rangeEnd = int(m_recordList.size());
    return true;
}

void DocumentJob::buildRecordList() {
    // Without a list, alumni are taken by record number straight from the range, so no list is
    // needed.
    if (m_alumni)
        return;
    // A document without variables has opened nothing yet, and the roster is needed here for its
    // record count.
    openSource(ReportCard);
    const int n = qMin(m_src->roster.isOpen() ? ReportCardRecord::recordCount(m_src->roster) : 0, DistributionList::kJobEntries);
    m_recordList.clear();
    if (!m_s.alphaOrder) {
        for (int i = 1; i <= n; ++i)
            m_recordList << numberText(i);
        return;
    }
    if (m_h.status)
        m_h.status(QStringLiteral("Please be patient, I must first learn the order."));
    // The range will then pick places in the alphabet: if the list begins 003, 001, position 1
    // prints record 3.
    for (int r : learnAlphabeticalOrder(m_s.dataPath, m_s.documentsYearCode, m_src->roster, n))
        m_recordList << QStringLiteral("%1").arg(r, 3, 10, QChar(u'0'));
}

// The rule's items go through the same EvaluateVariable as the document's variables, so both see
// the record now in m_values.
bool DocumentJob::testRecord(int sequenceNumber) {
    return m_rule.accepts([this](const QString& item) { return EvaluateVariable(item, -1, m_ctx); }, sequenceNumber);
}

// Handles one position r of the range. For students and for lists r is a place in m_recordList,
// while for alumni without a list it is the record number. Each early return leaves the counts as
// they were.
void DocumentJob::visit(int r, int& printed) {
    if (m_h.progress)
        m_h.progress(r);
    m_currentR = r;
    m_ctx.loopRecord = r;
    int recordNo = r;
    const bool listMode = m_s.mode == DocumentJobSettings::UseList;
    // Position 0 outside a list prints a sample with captions for values. It reads no record, and
    // recordNo stays 0.
    if (r == 0 && !listMode) {
        loadSampleCaptions();
        m_sampleFlag = true;
        m_ctx.sample = true;
        m_ctx.recordListEntry = numberText(0);
    } else {
        m_sampleFlag = false;
        m_ctx.sample = false;
        if (!m_alumni || listMode) {
            // Also catches an empty list: its range 1 to 0 is walked backwards by run, and both 1
            // and 0 fall outside.
            if (r < 1 || r > m_recordList.size())
                return;
            m_ctx.recordListEntry = m_recordList[r - 1];
            recordNo = toInt16(roundHalfEven(numericValue(m_recordList[r - 1])));
        }
        if (recordNo < 1)
            return;
        readRecord(recordNo);
        if (!m_alumni) {
            const QString& name = m_values.ReportCardFieldValues[1];
            if (m_s.skipInactive && name.contains(u'@'))
                return;
            // Ten blanks and "!" sort after an empty name or one of blanks alone, while a name
            // that begins with a letter sorts later and is kept.
            if (m_s.skipBlankName && name <= QString(10, u' ') + u'!')
                return;
        }
    }
    if (!testRecord(m_sequenceNumber))
        return;
    // printed runs on through the whole job; m_sequenceItemCount starts again at each sequence
    // number. Both are put in the context before printing so that the document can show them.
    ++printed;
    ++m_sequenceItemCount;
    m_acceptedRecord = recordNo;
    m_accepted << recordNo;
    m_ctx.printedItemCount = printed;
    m_ctx.sequenceItemCount = m_sequenceItemCount;
    printCopy();
}

// --- Printing -------------------------------------------------------------------------------

void DocumentJob::printCopy() {
    // Prints the lines BlockStart to BlockEnd for the record now in m_values. Control lines change
    // the layout and print nothing themselves. Text left over from one line travels in carry to
    // the front of the next.
    DocumentLayout& l = m_layout;
    const auto newPage = [this] { m_out.newPage(); };
// A control line that sets BlockSignal to 2 has changed the block, so the pass begins again from
// the new BlockStart with an empty carry.
restart:
    QString carry;
    // A label must fill all its lines to keep the next one in place: with 6 label lines and a
    // block ending at 4, the pass runs to 6.
    if (l.LabelsMode && l.BlockEnd < l.LabelLines)
        l.BlockEnd = l.LabelLines;
    const int end = l.BlockEnd;
    const int last = m_doc.count();
    for (int i = l.BlockStart; i <= end; ++i) {
        const QString line = m_doc.line(i);
        if (isControlLine(line)) {
            applyControlLine(l, line, i, last, newPage);
            // BlockSignal 1 ends the copy at once, without restoring the copy settings and without
            // the page feed below.
            if (l.BlockSignal == 1)
                return;
            if (l.BlockSignal == 2) {
                m_listBlock = !l.LabelsMode;
                goto restart;
            }
            continue;
        }
        QString pending = carry + line;
        carry.clear();
        // A line shorter than the width takes in the next text line, so that short lines fill up
        // before wrapping. The ++i marks that line as used.
        if (pending.size() < l.LineWidth && i < last && !isControlLine(m_doc.line(i + 1)))
            pending += m_doc.line(++i);
        if (pending.startsWith(u' '))
            pending.remove(0, 1);
        QString out;
        // Each "{...}" is replaced from left to right. The search goes on only behind the closing
        // brace, so braces inside a value are not evaluated, and an opening brace without its
        // partner prints as it stands.
        for (;;) {
            const qsizetype open = pending.indexOf(u'{');
            const qsizetype close = open < 0 ? -1 : pending.indexOf(u'}', open);
            if (close < 0)
                break;
            out += pending.left(open);
            const QString var = pending.mid(open, close - open + 1);
            // Set again for each variable, because the text in front of it grows with the values
            // already put in.
            m_ctx.outputLineLength = int(out.size());
            m_ctx.documentLineNo = i;
            m_ctx.lineWidth = l.LineWidth;
            // The controls are what stands between the third character and the closing brace:
            // "{N1xyz}" gives "xyz", and "{N1}" gives none.
            const QString ctl = var.size() > 4 ? var.mid(3, var.size() - 4) : QString();
            out += ApplyControls(EvaluateVariable(var, 0, m_ctx), ctl);
            pending = pending.mid(close + 1);
        }
        out += pending;
        emitLine(out, carry, i);
    }
    l.restoreCopySettings();
    if (l.CopyFeed > 0)
        m_out.newPage();
}

// Prints the first part of an expanded line and leaves the rest in carry for printCopy to set
// before the next line. It goes round again when the rest cannot wait.
void DocumentJob::emitLine(QString out, QString& carry, int i) {
    DocumentLayout& l = m_layout;
    const int last = m_doc.count();
    for (;;) {
        // A typed line end and a hard break both end the line; the first one found within the
        // width cuts it, and the rest, other mark and all, is carried on.
        const qsizetype slash = out.indexOf(u'\\');
        const qsizetype hard = out.indexOf(kHardBreakMark);
        qsizetype cut = -1;
        for (qsizetype p : {slash, hard})
            if (p >= 0 && p < l.LineWidth && (cut < 0 || p < cut))
                cut = p;
        if (cut >= 0) {
            const bool hardBreak = cut == hard;
            QString rest = out.mid(cut + 1);
            if (rest.startsWith(u' '))
                rest.remove(0, 1);
            carry = rest;
            out = out.left(cut);
            if (hardBreak && m_out.wordDevice())
                out += QStringLiteral("\r\n");
        }
        if (out.size() >= l.LineWidth && out.size() > 1) {
            // Looks for a blank from two places past the width back to half of it, counting from
            // 1. With a width of 10, "aaaa bbbb cccc" breaks at the blank in place 10: "aaaa bbbb"
            // prints and " cccc" is carried. A part can thus be one character longer than the
            // width.
            const int half = int(roundHalfEven(l.LineWidth / 2.0));
            int b = 0;
            for (int pos = l.LineWidth + 2; pos >= half && pos >= 1; --pos)
                if (pos <= out.size() && out[pos - 1] == u' ') {
                    b = pos;
                    break;
                }
            if (b == 0)
                b = half - 1;
            // Without a blank the text is cut near half the width. The floor of 2 lets at least
            // one character leave on each round, so the loop comes to an end even at a tiny width.
            b = qMax(b, 2);
            carry = out.mid(b - 1) + carry;
            out = out.left(b - 1);
        }
        if (l.LabelsMode)
            labelLine(out);
        else if (m_out.wordDevice() && m_listBlock) {
            // A list's line is a paragraph of its own, as the text file's line is its own line.
            endWordParagraph();
            const bool ends = out.endsWith(QStringLiteral("\r\n"));
            m_out.printLine(QString(qMax(0, l.LeftMargin), u' ') + No255(ends ? out.chopped(2) : out) + QStringLiteral("\r\n"));
        } else if (m_out.wordDevice()) {
            // A word processor wraps the paragraph itself: the lines of one paragraph join with
            // one blank, where a margin between them would show as a gap mid-sentence.
            const bool ends = out.endsWith(QStringLiteral("\r\n"));
            QString body = No255(ends ? out.chopped(2) : out);
            body = m_wordRunOn ? u' ' + body.trimmed() : QString(qMax(0, l.LeftMargin), u' ') + body;
            if (!ends) {
                // The next piece brings its own single blank, so blanks left here would double the
                // gap.
                while (body.endsWith(u' '))
                    body.chop(1);
            }
            // A blank line does not start a run-on, so the line after it gets the margin again.
            m_wordRunOn = !ends && !body.trimmed().isEmpty();
            m_out.printLine(ends ? body + QStringLiteral("\r\n") : body);
        } else
            m_out.printLine(QString(qMax(0, l.LeftMargin), u' ') + No255(out));
        // The carry prints now if it already fills a line, or if no text line follows to take it
        // up: at the end of the document or before a control line.
        if (!carry.isEmpty() && (carry.size() >= l.LineWidth || i >= last || isControlLine(m_doc.line(i + 1)))) {
            out = carry;
            carry.clear();
            continue;
        }
        return;
    }
}

// Stores one line in the grid of labels instead of printing it, because labels side by side must
// print line by line across the row. Lines fill a label downwards, then the next column begins.
// With 3 lines and 2 across, the sixth line prints the row.
void DocumentJob::labelLine(const QString& text) {
    DocumentLayout& l = m_layout;
    const int lines = qMax(1, l.LabelLines), across = qMax(1, l.LabelsAcross);
    if (m_labels.size() < lines)
        m_labels.resize(lines);
    for (auto& row : m_labels)
        if (row.size() < across)
            row.resize(across);
    // The word processor's hard break is no part of the label's text: each row line ends anyway.
    const QString own = text.endsWith(QStringLiteral("\r\n")) ? text.chopped(2) : text;
    // One column less than the label's width is kept, which leaves a gap before the neighbour.
    if (m_labelColumn <= across)
        m_labels[m_labelLine - 1][m_labelColumn - 1] = No255(own).left(qMax(0, l.LabelWidth - 1));
    ++m_labelLine;
    if (m_labelLine > lines) {
        m_labelLine = 1;
        ++m_labelColumn;
        // The last record of the range prints a row that is not full. If that record is rejected,
        // flushLabels does it.
        if (m_labelColumn > across || m_currentR == m_rangeEnd)
            printLabelRow();
    }
}

// Closes a paragraph that emitLine left open, and does nothing when none is.
void DocumentJob::endWordParagraph() {
    if (m_wordRunOn)
        m_out.printLine(QStringLiteral("\r\n"));
    m_wordRunOn = false;
}

void DocumentJob::printLabelRow() {
    // m_labelColumn stands one past the last filled column here, so only columns below it print
    // and a short row leaves the others out.
    const DocumentLayout& l = m_layout;
    const int lines = qMax(1, l.LabelLines);
    const QString margin(qMax(0, l.LeftMargin), u' ');
    // The last label's text ends a column short of the tab after it.
    m_out.labelRows(qMax(0, l.LeftMargin) + l.LabelWidth * qMax(1, l.LabelsAcross) - 1);
    if (m_out.wordDevice())
        endWordParagraph();
    for (int k = 1; k <= lines && k <= m_labels.size(); ++k) {
        // The "+" keeps the output line open until the last printLine of the round, so that all
        // labels of the row share it.
        m_out.printLine(margin + u'+');
        for (int j = 1; j < m_labelColumn && j <= m_labels[k - 1].size(); ++j) {
            m_out.printLine(m_labels[k - 1][j - 1] + u'+');
            // With a width of 30 and a margin of 2, the second label starts after 32 characters.
            m_out.outputTab(l.LabelWidth * j + l.LeftMargin);
        }
        // In the word processor only a hard break ends the paragraph.
        m_out.printLine(m_out.wordDevice() ? QStringLiteral("\r\n") : QString());
    }
    // Emptied so that a shorter label in the next row does not show old text.
    for (auto& row : m_labels)
        row.fill(QString());
    m_labelColumn = 1;
}

void DocumentJob::flushLabels() {
    // A label begun and a row not yet full print at the end of the run.
    if (m_labelLine > 1) {
        // An unfinished label counts as a filled column, so printLabelRow, which stops before
        // m_labelColumn, includes it.
        m_labelLine = 1;
        ++m_labelColumn;
    }
    if (m_labelColumn > 1)
        printLabelRow();
}

// --- The job -------------------------------------------------------------------------------

DocumentJob::End DocumentJob::run(int& printed) {
    // Carries the job from the document's name to the closing message. printed is only added to,
    // so the caller sets where the count starts.
    const QString stored = documentName();
    if (stored.isEmpty() || !fileExists(m_s.dataPath + stored))
        return End::NoDocument;
    const auto newPage = [this] { m_out.newPage(); };
    const QStringList fileLines = readDocumentText(m_s.dataPath + stored);
    const DocumentLines::Outcome read = m_doc.read(fileLines, m_layout, newPage, stored);
    if (read == DocumentLines::Outcome::Empty) {
        if (m_h.message)
            m_h.message(QStringLiteral("This file is empty"));
        return End::Empty;
    }
    if (read == DocumentLines::Outcome::OnlyControlLine) {
        if (m_h.message)
            m_h.message(QStringLiteral("NO report present"));
        return End::NoReport;
    }
    // A first line holding LIST makes the whole document the block.
    const QString first = fileLines.value(0).toUpper();
    // Worked out once and kept, because m_listBlock changes during printing and is set back from
    // this at each sequence number.
    const bool wholeDocumentList = isControlLine(first) && first.contains(QStringLiteral("LIST")) && !first.contains(QStringLiteral("END"))
                                   && !m_layout.LabelsMode;
    m_letters = m_doc.variableLetters();
    if (!m_letters.isEmpty())
        openSources(true);
    if (m_letters.contains(u'D') || m_letters.contains(u'B') || m_letters.contains(u'A')) {
        // A name list that is missing or cannot be read gives no names, and the job goes on
        // without them.
        auto lines = [](const QString& path) {
            try {
                return fileExists(path) ? CodeListFile::readLines(path) : QStringList();
            } catch (const QepError&) {
                return QStringList();
            }
        };
        m_ctx.parishNames = lines(CodeListFile::fileName(m_s.dataPath, QStringLiteral("PARISHES.L"), m_s.documentsYearCode));
        m_ctx.districtNames = lines(CodeListFile::fileName(m_s.dataPath, QStringLiteral("DISTRICT.L"), m_s.documentsYearCode));
        m_ctx.alumniCategoryNames = lines(CodeListFile::fileName(m_s.alumniPath, QStringLiteral("ALUMCODE.L"), m_s.alumniYearCode));
    }

    // The conditions.
    m_rule = DistributionRule{};
    // A run without conditions still needs one, since the code below looks at conditions.first().
    // readGrid and readRule replace it.
    RuleCondition none;
    none.Relation = 7;
    none.Join = QStringLiteral("L");
    m_rule.conditions << none;
    const bool listMode = m_s.mode == DocumentJobSettings::UseList;
    switch (m_s.mode) {
    case DocumentJobSettings::NoTarget: break;
    case DocumentJobSettings::TargetCode: readGrid(m_rule); break;
    case DocumentJobSettings::UseRule:
        if (!readRule(m_rule))
            return End::NoRule;
        break;
    case DocumentJobSettings::UseList: m_rule.conditions.first().Item = QStringLiteral("DL"); break;
    }
    // The conditions may use a source the document does not: a document with only R variables and
    // a condition on D9 needs the student data as well.
    if (m_s.mode == DocumentJobSettings::TargetCode || m_s.mode == DocumentJobSettings::UseRule) {
        for (QChar c : m_rule.itemLetters())
            if (!m_letters.contains(c))
                m_letters += c;
        openSources(false);
    }
    // Settled only now, because an alumni item in the rule also makes this an alumni job, and
    // buildRecordList and visit choose their records by it.
    m_alumni = m_letters.contains(u'A');
    m_ctx.alumniDocument = m_alumni;
    if (listMode) {
        // A document without variables never reached openSources(true), so the extension for
        // students is taken.
        if (m_listExtension.isEmpty())
            m_listExtension = DistributionList::extension(false);
        if (!readList())
            return End::NoList;
    } else
        buildRecordList();

    int seqStart = 0, seqEnd = 0;
    // Only a grid with the single SEQ condition gives a sequence. In other runs start and end stay
    // 0, and the loop below runs once with number 0.
    if (m_s.mode == DocumentJobSettings::TargetCode && m_rule.conditions.size() == 1
        && m_rule.conditions.first().Target.toUpper() == u"SEQ") {
        seqStart = m_rule.sequenceStart;
        seqEnd = m_rule.sequenceEnd;
    }
    const int seqStep = seqStart > seqEnd ? -1 : 1;
    m_sequenceItemCount = 0;
    // The end is tested at the bottom so that it is included, and the step follows the direction:
    // 3 to 1 runs 3, 2, 1.
    for (int seq = seqStart;; seq += seqStep) {
        m_sequenceNumber = seq;
        // Control lines may have moved the block during the previous number, so each number starts
        // with the whole document.
        m_layout.BlockStart = 1;
        m_layout.BlockEnd = m_doc.count();
        m_listBlock = wholeDocumentList;
        // The number stands between two blank lines above and three below; a sequence of 0 to 0
        // has no such heading.
        if (m_rule.insertSequenceNumber && seqStart + seqEnd >= 1)
            for (const QString& s : {QString(), QString(), numberText(seq), QString(), QString(), QString()})
                m_out.printLine(s);
        // A list keeps the range that readList set.
        if (!listMode) {
            if (m_alumni) {
                m_rangeStart = toInt16(numericValue(m_s.alumniStart));
                m_rangeEnd = toInt16(numericValue(m_s.alumniEnd));
            } else {
                m_rangeStart = toInt16(numericValue(m_s.studentStart));
                m_rangeEnd = m_s.onlyOne ? m_rangeStart : toInt16(numericValue(m_s.studentEnd));
            }
        }
        const int span = m_rangeEnd - m_rangeStart;
        // The range may run backwards: 5 to 3 visits 5, 4, 3, and equal ends visit one record.
        const int step = span < 0 ? -1 : 1;
        for (int r = m_rangeStart; step > 0 ? r <= m_rangeEnd : r >= m_rangeEnd; r += step) {
            if (m_h.aborted && m_h.aborted())
                return End::Aborted;
            visit(r, printed);
        }
        // Comes before the layout changes below, because the waiting labels print by the current
        // settings.
        flushLabels();
        if (m_layout.LastControlLine.toUpper().contains(QStringLiteral("END")))
            m_layout.LabelsMode = false;
        m_layout.BlockStart = 1;
        if (m_layout.BlockEnd != m_doc.count()) {
            m_listBlock = false;
            m_layout.BlockStart = m_layout.BlockEnd + 2;
            m_layout.BlockEnd = m_doc.count();
            // Records rejected after the last accepted one have overwritten m_values, so the
            // accepted one is read again for the closing text.
            if (m_acceptedRecord >= 1)
                readRecord(m_acceptedRecord);
            printCopy();
            flushLabels();
        }
        if (seqStart != seqEnd && m_h.status)
            m_h.status(QStringLiteral("Sequence item ") + numberText(seq) + QStringLiteral(" has ") + numberText(m_sequenceItemCount)
                       + QStringLiteral(" items"));
        m_sequenceItemCount = 0;
        if (seq == seqEnd)
            break;
    }
    const QString total = QStringLiteral("Total items printed") + numberText(printed);
    // Only conditions typed in the grid and joined to more than one row are offered for saving; a
    // single one ending in L is not, and a rule already has its file.
    if (m_s.mode == DocumentJobSettings::TargetCode && m_rule.conditions.first().Join != u"L") {
        if (m_h.status)
            m_h.status(total);
        saveRuleQuestion();
    } else if (m_h.status)
        m_h.status(total + QStringLiteral("\nEnd of data"));
    return End::Printed;
}

void DocumentJob::saveRuleQuestion() {
    // Without the hooks to ask with, or on an answer other than 6 (Yes), nothing is saved.
    if (!m_h.question || !m_h.input || m_h.question(QStringLiteral("End of data. Save this rule?"), false) != 6)
        return;
    RuleSaveQuestions ask;
    ask.input = m_h.input;
    ask.replace = [this](const QString& q) { return m_h.question(q, true); };
    ask.refused = m_h.message;
    saveRuleAsked(m_s.dataPath, m_rule, ask);
}

} // namespace qm
