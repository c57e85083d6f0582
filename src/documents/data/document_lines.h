#pragma once
// A document as the print job holds it: its lines read and prepared (a blank that began a line
// and every typed line end turned into marks), the control lines with their layout commands,
// and the settings those commands set. Also the names under which documents, lists and rules
// are kept in the documents folder.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QDir;

namespace qm {

// The marks stand for what the typed text meant, not for characters: they are taken from the
// private-use area, which no document holds, so a real character 20 or "ÿ" prints as itself.
inline constexpr QChar kHardBreakMark = QChar(0xE014);   // a typed line end "\" or an empty line
inline constexpr QChar kLeadingBlankMark = QChar(0xE0FF); // a blank that stood first on a line

// MarkLoneBackslashes: a run of three backslashes stays, every other backslash becomes the hard
// break mark.
QString MarkLoneBackslashes(const QString& text);
// No255: the leading-blank mark becomes a blank.
QString No255(const QString& text);
// A control line: its second and third characters are backslashes.
bool isControlLine(const QString& line);

// Names in the documents folder. Every name typed or picked stays in that folder: a leading
// "DOCS\" is taken off, other folder parts and ".." are refused (empty result).
namespace docs_names {
// DataPath & "DOCS\".
QString folder(const QString& dataPath);
// The typed name upper-cased and kept inside the folder; "WORKING" when empty; extension
// appended when the name has no ".". Empty when the name leaves the folder.
QString fileName(const QString& typed, const QString& extension);
// The stored path of a name fileName gave.
QString path(const QString& dataPath, const QString& name);
// The folder's files with one of these extensions ("DOC"), in any letter case, sorted by name.
// Every editor opens the folder through this list, so it first finishes the new documents that
// a kill stopped as they took their names, and removes the temporary files of saves that were
// killed before they were done (those no save is still writing).
QStringList files(const QString& dataPath, const QStringList& extensions);
void removeLeftoverSaves(const QDir& folder);
} // namespace docs_names

struct CopySettingsSnapshot {
    int leftMargin = 1, rightMargin = 76, pageLength = 66, lineWidth = 75;
};

// The settings of the control lines.
struct DocumentLayout {
    int LeftMargin = 1;
    int RightMargin = 76;
    int LineWidth = 75;
    int PageLength = 66;
    int CopyFeed = 66;
    int LabelsAcross = 3;
    int LabelLines = 6;
    int LabelsDown = 10;
    int LabelWidth = 29;
    bool LabelsMode = false;
    int BlockStart = 1;
    int BlockEnd = 0;
    int BlockSignal = 0;
    CopySettingsSnapshot CopySettings;
    QString LastControlLine; // the text of the last control line handled
    // The settings a reading pass starts with (the label settings start once per job).
    void startReadingPass();
    void saveCopySettings();
    void restoreCopySettings();
};

// Applies one control line. lineNo: its stored line number; storedCount: the number of lines
// stored so far (0 while the first line is read, when LIST and LABELS set no block start).
// newPage runs for "FF".
void applyControlLine(DocumentLayout& layout, const QString& line, int lineNo, int storedCount,
                      const std::function<void()>& newPage);

// The document read for a job.
class DocumentLines {
public:
    static constexpr int kMaxLines = 500;
    enum class Outcome { Read, Empty, OnlyControlLine };

    // The reading pass over the file's lines. Raises QepError (damaged file) past 500 stored lines.
    Outcome read(const QStringList& fileLines, DocumentLayout& layout, const std::function<void()>& newPage,
                 const QString& shownName = QString());
    int count() const { return m_count; }
    // Entry i (1..count); entry 0 is 80 blanks; beyond the document the empty text.
    QString line(int i) const;
    // The distinct upper-case letters after "{", in order of first appearance.
    QString variableLetters() const;

private:
    QVector<QString> m_lines; // entry 0..500
    int m_count = 0;
};

// Reads a text file of the documents folder: valid UTF-8 (the codes sheet and other output
// saved there) as such, anything else as Windows-1252. Raises QepError 53 when missing, the
// damaged-file error for bytes that are not text. utf8 says which encoding was read.
QStringList readDocumentText(const QString& storedPath, bool* utf8 = nullptr);

} // namespace qm
