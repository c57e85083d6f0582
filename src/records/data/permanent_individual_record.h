#pragma once
// A student's individual record: a text file of typed lines (the line letter, a two-character
// rank, a control character, then the entry) in the class year's folder. Its grade lines carry
// boxes drawn with code page 437 bytes among Windows-1252 text, so the lines stay bytes and a
// line nobody changed is written back byte for byte.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace qm {

class PermanentRecordFile;

class IndividualRecordFile {
public:
    // The line letters in their sorted order.
    static constexpr char kLetters[] = "GMESTWXN";
    static constexpr int kGradeLines = 45;
    static constexpr int kTemplateLines = 52;
    static constexpr int kBoxLines = 20;
    static constexpr int kBoxWidth = 34;

    IndividualRecordFile() = default;
    explicit IndividualRecordFile(QList<QByteArray> lines) : m_lines(std::move(lines)) {}

    // The new student's record: the identity line (the name and the parent's name, each 30
    // characters in double quotes), 44 grade lines of ranks 11 to 54, one line of each other letter.
    static IndividualRecordFile fromTemplate(const QString& name30, const QString& parent30);
    // Lines of stored bytes: CR LF or LF ends a line; a missing last line end is fine.
    static IndividualRecordFile fromBytes(const QByteArray& bytes);
    // Reads the file; a missing one raises QepError 53.
    static IndividualRecordFile read(const QString& storedPath);
    // The two values of the identity line (see identityName) as read() would find them, with
    // read()'s errors: telling whose file a name is needs no more than that.
    struct Identity {
        QByteArray name, parent;
    };
    static Identity readIdentity(const QString& storedPath);
    // The two values as they stand in an identity line.
    static Identity identityOf(const QByteArray& firstLine) { return {firstLine.mid(5, 30), firstLine.mid(38, 30)}; }
    // The file's bytes, empty when it is missing.
    static QByteArray readBytes(const QString& storedPath);
    // Missing or empty: the name is free for a new student.
    static bool isFree(const QString& storedPath);

    const QList<QByteArray>& lines() const { return m_lines; }
    QList<QByteArray>& lines() { return m_lines; }
    int lineCount() const { return int(m_lines.size()); }
    // Line n from 1; empty past the end.
    QByteArray line(int n) const { return n >= 1 && n <= m_lines.size() ? m_lines.at(n - 1) : QByteArray(); }
    // Each line followed by CR LF.
    QByteArray toBytes() const;
    // Rewrites the file whole through a temporary file and a rename.
    void write(const QString& storedPath) const;

    // Columns 6-35 and 39-68 of line 1: the two quoted values of the identity line.
    QByteArray identityName() const { return identityOf(line(1)).name; }
    QByteArray identityParent() const { return identityOf(line(1)).parent; }

    // Overwrites the line's bytes from a column (from 1) with at most width bytes of the text;
    // the line never grows.
    static void place(QByteArray& line, int column, const QByteArray& text, int width);

    // Where box line b (1..20) of a high-school year (1..4) stands: the file line and column.
    static int boxLineNumber(int year, int boxLine) { return boxLine + (year <= 2 ? 2 : 23); }
    static int boxColumn(int year) { return year % 2 ? 6 : 43; }
    // The 34 bytes at the place of box line b (fewer where the line ends sooner).
    QByteArray boxTextAt(int year, int boxLine) const;
    // The year's average where the grade transfer puts it: the number in the average cell of
    // the year's box (box line 18, after its "Average" or "Ave" label), rounded half to even;
    // 0 when there is none. Fixed columns would read the second box's fraction (".666" of
    // 86.666) as its average.
    int yearAverage(int year) const;
    // True when every line of the year's box place is a grade line long enough to hold it.
    bool hasRoomForBox(int year) const;
    // Places box line b at its place (never lengthening the line).
    void placeBoxLine(int year, int boxLine, const QByteArray& text);

    // The first character's letter rank (1..8), 0 for any other first character.
    static int letterRank(const QByteArray& line);
    // The line order of the sort: lettered lines by letter then by the rest of the line, in byte
    // order; then every other line (blank and empty ones included) in byte order; equal lines
    // keep their order.
    void sortLines();

private:
    // The file's bytes, checked to be whole text; raises read()'s errors.
    static QByteArray readChecked(const QString& storedPath);

    QList<QByteArray> m_lines;
};

// Takes, through `year`, the save lock of the class year the individual record belongs to (the
// record file beside it), when that record file is there and can be opened to write; the lock
// goes when `year` closes. Raises QepError 70 when another machine's save keeps it.
void lockSavesOfRecordYear(PermanentRecordFile& year, const QString& storedPath);

// Writes new content unless the file changed since it was read: when its bytes differ from
// readBytes, ask decides (true replaces). Returns false when nothing was written.
bool writeIfUnchanged(const QString& storedPath, const QByteArray& readBytes, const IndividualRecordFile& content,
                      const std::function<bool()>& ask);

} // namespace qm
