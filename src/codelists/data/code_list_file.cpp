/*
 * Reads and writes a school year's small code lists as vectors of fixed-width items. A read passes
 * through CodeListFile::readLines, which refuses oversized files, then cuts the lines into items
 * and fits each text to its column width. A write turns each item back into a line, trimming the
 * padding a reader restores, and replaces the whole file through writeLines. The classes keep no
 * state between calls, so a change to one item means reading the list, altering the vector and
 * writing all of it back.
 */
#include "codelists/data/code_list_file.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include <QFileInfo>

namespace qm {

QStringList readCommaFields(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        out += splitInputFields(line);
    return out;
}

QVector<QStringList> readCommaItems(const QStringList& lines, int n, int maxItems) {
    QVector<QStringList> items;
    // With n at 0 the loop below would never advance, so such a call gives no items.
    if (n <= 0)
        return items;
    const QStringList fields = readCommaFields(lines);
    // The bound admits whole items only: 12 fields with n = 5 give items at 0 and 5, and fields 10
    // and 11 are left out.
    for (qsizetype i = 0; i + n <= fields.size(); i += n) {
        if (maxItems > 0 && items.size() >= maxItems)
            break;
        items.push_back(fields.mid(i, n));
    }
    return items;
}

// The last argument makes leftJustified cut as well as pad: at width 3, "12" becomes "12 " and
// "1234" becomes "123".
QString fitText(const QString& text, int width) { return text.leftJustified(width, u' ', true); }

QString CodeListFile::fileName(const QString& folder, const QString& baseName, const QString& yearCode) {
    return folder + baseName + yearCode;
}

namespace {
QepError damagedCodeList(const QString& storedPath, const QString& what) {
    return damagedFile(storedPath, what + QStringLiteral(", far more than a code list holds"));
}
} // namespace

QStringList CodeListFile::readLines(const QString& storedPath) {
    const QFileInfo fi(openablePath(storedPath));
    // The size is tested before anything is loaded. A missing file is not a file here, so it
    // passes on to readTextLines, which reports it.
    if (fi.isFile() && fi.size() > kMaxBytes)
        throw damagedCodeList(storedPath, QStringLiteral("holds %1 bytes").arg(fi.size()));
    QStringList l = readTextLines(storedPath);
    // Many very short lines can stay under the byte limit, so the count is tested as well; exactly
    // 32767 lines still pass.
    if (l.size() > kMaxLines)
        throw damagedCodeList(storedPath, QStringLiteral("holds %1 lines").arg(l.size()));
    return l;
}

QStringList CodeListFile::readLines(const QString& storedPath, int maxLines) {
    QStringList l = readLines(storedPath);
    // The cut comes after the full read, so the damage checks cover the whole file even when few
    // lines are wanted.
    if (maxLines > 0 && l.size() > maxLines)
        l = l.mid(0, maxLines);
    return l;
}

void CodeListFile::writeLines(const QString& storedPath, const QStringList& lines) { writeTextLines(storedPath, lines); }

CourseLine CourseLine::fromFields(const QStringList& f) {
    CourseLine c;
    // value() gives an empty text for an index past the end, so a short list yields blank fields.
    c.subject = fitText(f.value(0), kWidths[0]);
    c.teacher = fitText(f.value(1), kWidths[1]);
    c.credits = fitText(f.value(2), kWidths[2]);
    c.schedule = fitText(f.value(3), kWidths[3]);
    c.books = fitText(f.value(4), kWidths[4]);
    return c;
}

QString CourseLine::lineText() const {
    QStringList t;
    for (const QString& f : fields())
        t << f.trimmed();
    return t.join(u',');
}

QString CourseList::fileName(const QString& dataPath, const QString& yearCode) {
    return CodeListFile::fileName(dataPath, QStringLiteral("COURSE.L"), yearCode);
}

QVector<CourseLine> CourseList::read(const QString& storedPath) {
    QVector<CourseLine> out;
    for (const QStringList& item : readCommaItems(CodeListFile::readLines(storedPath), CourseLine::kFields, kLimit))
        out.push_back(CourseLine::fromFields(item));
    return out;
}

void CourseList::write(const QString& storedPath, const QVector<CourseLine>& courses) {
    QStringList lines;
    for (const CourseLine& c : courses)
        lines << c.lineText();
    CodeListFile::writeLines(storedPath, lines);
}

// The code keeps its padding while the name loses it: "9A" and "Smith   " give "9A ,Smith".
QString HomeroomLine::lineText() const { return fitText(homeroom, 3) + u',' + teacher.trimmed(); }

QString HomeroomList::fileName(const QString& dataPath, const QString& yearCode) {
    return CodeListFile::fileName(dataPath, QStringLiteral("HOMEROOM.L"), yearCode);
}

QVector<HomeroomLine> HomeroomList::read(const QString& storedPath) {
    QVector<HomeroomLine> out;
    // readCommaItems returns complete items only, so item[0] and item[1] exist.
    for (const QStringList& item : readCommaItems(CodeListFile::readLines(storedPath), 2, kLimit))
        out.push_back({fitText(item[0], 3), fitText(item[1], 8)});
    return out;
}

void HomeroomList::write(const QString& storedPath, const QVector<HomeroomLine>& items) {
    QStringList lines;
    for (const HomeroomLine& h : items)
        lines << h.lineText();
    CodeListFile::writeLines(storedPath, lines);
}

CommentLine CommentLine::fromLine(const QString& line) {
    // The comment starts at index 3, past the code and ") ": "A) Good work" gives "A" and "Good
    // work". A line of three characters or fewer gives a blank comment.
    return {fitText(line.left(1), 1), fitText(line.mid(3), 77)};
}

QString CommentLine::lineText() const { return fitText(code, 1) + QStringLiteral(") ") + comment.trimmed(); }

QString CommentList::fileName(const QString& dataPath, const QString& yearCode) {
    return CodeListFile::fileName(dataPath, QStringLiteral("COMMENTS.L"), yearCode);
}

QVector<CommentLine> CommentList::read(const QString& storedPath) {
    QVector<CommentLine> out;
    // Each line is one item and is not split at commas, so a comment may contain them.
    for (const QString& l : CodeListFile::readLines(storedPath, kLimit))
        out.push_back(CommentLine::fromLine(l));
    return out;
}

void CommentList::write(const QString& storedPath, const QVector<CommentLine>& items) {
    QStringList lines;
    for (const CommentLine& c : items)
        lines << c.lineText();
    CodeListFile::writeLines(storedPath, lines);
}

} // namespace qm
