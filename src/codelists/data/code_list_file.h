#pragma once
// The small code files of one item per line, where the line number is the item's code
// (COURSE.L, PARISHES.L, DISTRICT.L, TEACHERS.L, ALUMCODE.L, PROGCOMM.L) or the item carries
// its code (HOMEROOM.L, COMMENTS.L). Readers of another subsystem go through these classes.
#include <QString>
#include <QStringList>
#include <QVector>

namespace qm {

// Comma-field reading: fields are taken one after another whatever the line ends; a field ends
// at a comma or at the end of its line; leading blanks are skipped; a field that begins with a
// double quote runs to the next one (the quotes are dropped); an empty line is one empty field.
QStringList readCommaFields(const QStringList& lines);
// Items of n fields each, read by that rule; an item the file ends in the middle of is dropped,
// and reading stops after maxItems items (0: no limit).
QVector<QStringList> readCommaItems(const QStringList& lines, int fieldsPerItem, int maxItems = 0);
// A text cut or blank-filled to a width.
QString fitText(const QString& text, int width);

class CodeListFile {
public:
    // Codes are 16-bit integers, so no list has more lines than this; a file with more, or
    // with far more bytes than such lines take, is damaged (QepError 321), and is reported
    // rather than read through.
    static constexpr int kMaxLines = 32767;
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;
    // Folder, base name, year code after the extension ("COURSE.L" and "98": COURSE.L98).
    static QString fileName(const QString& folder, const QString& baseName, const QString& yearCode);
    // Every line; QepError 53 when the file is missing, 321 when it is damaged.
    static QStringList readLines(const QString& storedPath);
    // At most maxLines lines (0: all).
    static QStringList readLines(const QString& storedPath, int maxLines);
    // Rewrites the file whole (CR LF line ends), through a temporary file.
    static void writeLines(const QString& storedPath, const QStringList& lines);
};

// One line of the course list: five comma fields.
struct CourseLine {
    static constexpr int kFields = 5;
    static constexpr int kWidths[kFields] = {12, 14, 4, 20, 20};
    QString subject, teacher, credits, schedule, books; // each fitted to its width
    static CourseLine fromFields(const QStringList& fields);
    QStringList fields() const { return {subject, teacher, credits, schedule, books}; }
    // The line as written: each field trimmed, joined by commas.
    QString lineText() const;
};

class CourseList {
public:
    static constexpr int kLimit = 500;
    static QString fileName(const QString& dataPath, const QString& yearCode);
    // Course k is element k - 1; QepError 53 when the file is missing.
    static QVector<CourseLine> read(const QString& storedPath);
    static void write(const QString& storedPath, const QVector<CourseLine>& courses);
};

// One line of the homeroom list: the homeroom code at its full 3 characters, a comma, and the
// teacher's last name (8 characters at most).
struct HomeroomLine {
    QString homeroom; // 3
    QString teacher;  // 8
    QString lineText() const;
};

class HomeroomList {
public:
    static constexpr int kLimit = 250;
    static QString fileName(const QString& dataPath, const QString& yearCode);
    static QVector<HomeroomLine> read(const QString& storedPath);
    static void write(const QString& storedPath, const QVector<HomeroomLine>& items);
};

// One effort and conduct comment: its code character, ") ", the comment.
struct CommentLine {
    QString code;    // 1
    QString comment; // 77
    static CommentLine fromLine(const QString& line);
    QString lineText() const;
};

class CommentList {
public:
    static constexpr int kLimit = 52;
    static QString fileName(const QString& dataPath, const QString& yearCode);
    static QVector<CommentLine> read(const QString& storedPath);
    static void write(const QString& storedPath, const QVector<CommentLine>& items);
};

// Names of the whole-line lists.
namespace code_list_names {
inline const QString Parishes = QStringLiteral("PARISHES.L");
inline const QString Districts = QStringLiteral("DISTRICT.L");
inline const QString Teachers = QStringLiteral("TEACHERS.L");
inline const QString AlumniCodes = QStringLiteral("ALUMCODE.L");
inline const QString ProgressComments = QStringLiteral("PROGCOMM.L");
} // namespace code_list_names

} // namespace qm
