/*
 * Turns a text file of the documents folder into the prepared lines and layout settings a print
 * job works from. readDocumentText picks the encoding and splits the lines; DocumentLines::read
 * marks and stores them and applies a control line that opens the file. Control lines further down
 * are only stored by that pass, so their commands take effect when a caller hands them to
 * applyControlLine, which writes to the shared DocumentLayout. The docs_names functions turn typed
 * names into paths in the folder and list its files.
 */
#include "documents/data/document_lines.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringDecoder>

namespace qm {

// Four backslashes become three kept and one mark; two become two marks. As isControlLine looks
// for real backslashes, a line needs the run of three to count as a control line afterwards.
QString MarkLoneBackslashes(const QString& text) {
    QString s = text;
    for (qsizetype i = 0; i < s.size();) {
        if (s.mid(i, 3) == QStringLiteral("\\\\\\")) {
            i += 3;
            continue;
        }
        if (s[i] == u'\\')
            s[i] = kHardBreakMark;
        ++i;
    }
    return s;
}

QString No255(const QString& text) {
    QString s = text;
    s.replace(kLeadingBlankMark, u' ');
    return s;
}

bool isControlLine(const QString& line) { return line.size() >= 3 && line[1] == u'\\' && line[2] == u'\\'; }

namespace docs_names {
QString folder(const QString& dataPath) { return dataPath + QStringLiteral("DOCS\\"); }

// The prefix comes off before the checks, which would refuse its separator. With ".DOC" as
// extension, "docs\letter" gives "LETTER.DOC"; the extension must bring its own dot.
QString fileName(const QString& typed, const QString& extension) {
    QString name = typed.trimmed().toUpper();
    if (name.startsWith(QStringLiteral("DOCS\\")) || name.startsWith(QStringLiteral("DOCS/")))
        name = name.mid(5);
    if (name.isEmpty())
        name = QStringLiteral("WORKING");
    if (name.contains(u'\\') || name.contains(u'/') || name.contains(u':') || name == u"." || name.contains(QStringLiteral(".."))
        || hasControlCharacter(name))
        return QString();
    if (!name.contains(u'.'))
        name += extension;
    return name;
}

// Checks nothing: the empty name of a refusal would give the folder itself, so test for it first.
QString path(const QString& dataPath, const QString& name) { return folder(dataPath) + name; }

void removeLeftoverSaves(const QDir& dir) {
    // The safe-write layer's temporary names: the file's own name, ".qmtmp-" and a tag.
    const QString mark = QStringLiteral(".qmtmp-");
    QSet<QString> targets;
    for (const QString& f : dir.entryList({QStringLiteral("*") + mark + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::System))
        targets.insert(f.left(f.indexOf(mark)));
    for (const QString& t : std::as_const(targets))
        settleCutShortSaves(dir.filePath(t));
}

QStringList files(const QString& dataPath, const QStringList& extensions) {
    QStringList patterns;
    for (const QString& e : extensions)
        patterns << QStringLiteral("*.") + e;
    QDir dir(resolveFileName(folder(dataPath)));
    removeLeftoverSaves(dir);
    dir.setNameFilters(patterns);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList(QDir::Files);
}
} // namespace docs_names

void DocumentLayout::startReadingPass() {
    RightMargin = 76;
    LeftMargin = 1;
    PageLength = 66;
    CopyFeed = 66;
    LineWidth = 75;
    BlockSignal = 0;
}

// CopyFeed is not in the snapshot, so restoring leaves the current feed in force.
void DocumentLayout::saveCopySettings() { CopySettings = {LeftMargin, RightMargin, PageLength, LineWidth}; }

void DocumentLayout::restoreCopySettings() {
    LeftMargin = CopySettings.leftMargin;
    RightMargin = CopySettings.rightMargin;
    PageLength = CopySettings.pageLength;
    LineWidth = CopySettings.lineWidth;
}

namespace {
// The three characters after the command's "=", read as a number and rounded half to even.
int commandNumber(const QString& upper, const QString& command) {
    // Callers test for the command first: a missing one gives -1 here, and the number would be
    // read from the wrong place.
    const qsizetype at = upper.indexOf(command);
    return toInt16(roundHalfEven(numericValue(QStringView(upper).mid(at + command.size(), 3))));
}
} // namespace

// "LM=10 RM=66" sets LeftMargin 10, RightMargin 65 and LineWidth 55. BlockSignal tells the caller
// what the line did: 0 no block change, 1 block end, 2 block start.
void applyControlLine(DocumentLayout& l, const QString& line, int lineNo, int storedCount, const std::function<void()>& newPage) {
    const QString u = line.toUpper();
    l.LastControlLine = line;
    l.BlockSignal = 0;
    if (u.contains(QStringLiteral("LM=")))
        l.LeftMargin = commandNumber(u, QStringLiteral("LM="));
    if (u.contains(QStringLiteral("LP=")))
        l.PageLength = commandNumber(u, QStringLiteral("LP="));
    if (u.contains(QStringLiteral("RM=")))
        l.RightMargin = commandNumber(u, QStringLiteral("RM=")) - 1;
    if (u.contains(QStringLiteral("LF=")))
        l.CopyFeed = commandNumber(u, QStringLiteral("LF="));
    if (u.contains(QStringLiteral("FF")) && newPage)
        newPage();
    if (u.contains(QStringLiteral("END"))) {
        l.BlockEnd = lineNo - 1;
        l.BlockSignal = 1;
        return;
    }
    l.LineWidth = l.RightMargin - l.LeftMargin;
    const bool labels = u.contains(QStringLiteral("LABELS"));
    if (!labels && !u.contains(QStringLiteral("LIST")))
        return;
    // Comes after LF= is read, so it overrides a feed on the same line; the snapshot includes the
    // margins this line has just set.
    l.CopyFeed = 0;
    l.saveCopySettings();
    if (labels) {
        if (u.contains(QStringLiteral("LA=")))
            l.LabelsAcross = commandNumber(u, QStringLiteral("LA="));
        if (u.contains(QStringLiteral("LL=")))
            l.LabelLines = commandNumber(u, QStringLiteral("LL="));
        if (u.contains(QStringLiteral("LD=")))
            l.LabelsDown = commandNumber(u, QStringLiteral("LD="));
        if (u.contains(QStringLiteral("LW=")))
            l.LabelWidth = commandNumber(u, QStringLiteral("LW="));
        l.LabelsMode = true;
    }
    // On the first line BlockStart keeps its value, 1 by default. That is the entry the file's
    // second line gets, as an opening control line is not stored.
    if (storedCount > 0) {
        l.BlockStart = lineNo + 1;
        l.BlockSignal = 2;
    }
}

namespace {
// Marking comes before trimming, so a line of blanks keeps one mark and no prepared line ends up
// empty.
QString prepareLine(const QString& raw) {
    QString s = raw;
    if (s.startsWith(u' '))
        s[0] = kLeadingBlankMark;
    if (s.isEmpty())
        s = QString(kHardBreakMark);
    return MarkLoneBackslashes(s);
}

QString trimTrailing(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}
} // namespace

DocumentLines::Outcome DocumentLines::read(const QStringList& fileLines, DocumentLayout& layout,
                                           const std::function<void()>& newPage, const QString& shownName) {
    m_lines = QVector<QString>(kMaxLines + 2);
    // Counts as a full line below: after an opening control line the next line becomes entry 1 and
    // gets no blank in front.
    m_lines[0] = QString(80, u' ');
    m_count = 0;
    layout.startReadingPass();
    if (fileLines.isEmpty())
        return Outcome::Empty;
    const QString first = prepareLine(fileLines.first());
    if (isControlLine(first)) {
        layout.BlockSignal = 0;
        applyControlLine(layout, first, 1, 0, newPage);
    } else {
        m_lines[1] = trimTrailing(first);
        m_count = 1;
    }
    layout.saveCopySettings();
    for (qsizetype k = 1; k < fileLines.size(); ++k) {
        if (m_count >= kMaxLines)
            throw damagedFile(shownName, QStringLiteral("it holds more than 500 lines"));
        ++m_count;
        QString s = trimTrailing(prepareLine(fileLines[k]));
        // The blank keeps words apart when short lines are joined. The size includes the previous
        // line's own added blank, so 75 characters plus that blank make 76 and the next line gets
        // none. A control line with three backslashes is still recognised behind the blank.
        if (m_lines[m_count - 1].size() < 76)
            s.prepend(u' ');
        m_lines[m_count] = s;
    }
    return m_count == 0 ? Outcome::OnlyControlLine : Outcome::Read;
}

QString DocumentLines::line(int i) const { return i >= 0 && i < m_lines.size() ? m_lines[i] : QString(); }

QString DocumentLines::variableLetters() const {
    QString letters;
    for (int i = 1; i <= m_count; ++i) {
        const QString& s = m_lines[i];
        // Takes whatever character follows the brace, so "{#" adds "#"; a brace at the line's end
        // adds nothing. "{d02 {A05 {D11" gives "DA".
        for (qsizetype at = s.indexOf(u'{'); at >= 0 && at + 1 < s.size(); at = s.indexOf(u'{', at + 1)) {
            const QChar c = s[at + 1].toUpper();
            if (!letters.contains(c))
                letters += c;
        }
    }
    return letters;
}

QStringList readDocumentText(const QString& storedPath, bool* utf8) {
    QFile f(openablePath(storedPath));
    if (!f.exists())
        throw QepError(53, storedPath);
    if (!f.open(QIODevice::ReadOnly))
        throw QepError(70, storedPath);
    const QByteArray bytes = f.readAll();
    checkStoredText(bytes, storedPath);
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Has to be a QString: the decoder converts only when its result is turned into one, and
    // hasError below needs the conversion done.
    const QString asUtf8 = decode(bytes);
    bool nonAscii = false;
    for (char c : bytes)
        nonAscii = nonAscii || (static_cast<unsigned char>(c) >= 0x80);
    // Pure ASCII is reported as not UTF-8 and goes to splitStoredLines.
    const bool isUtf8 = nonAscii && !decode.hasError();
    if (utf8)
        *utf8 = isUtf8;
    if (!isUtf8)
        return splitStoredLines(bytes);
    QString text = asUtf8;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // The line end that closes the file leaves one empty piece, which is no line of its own; a
    // blank line before it stays.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace qm
