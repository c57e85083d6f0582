/*
 * Turns the lines of a day's hours file into entries and back. Reading passes each line through
 * the shape test and then to parse; a line that fails the test, or comes once the list is full, is
 * set aside with its line number. Writing puts the entries first and the set-aside lines after
 * them, so such a line from the middle of a file moves to its end at the next save.
 */
#include "afterschool/data/hours_day_file.h"
#include "base/control_bytes.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include <QFileInfo>

namespace qm {

namespace {
constexpr int kLongestHoursLine = 6 + HoursEntry::kExplanationWidth;

// Only 0 to 9 pass, not the digits of other scripts. Empty text passes too, so both callers test
// the length as well.
bool allDigits(QStringView s) {
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

int HoursEntry::childOfKey(const QString& key) {
    const QString k = key.left(4);
    if (k.size() != 4 || !allDigits(k))
        return 0;
    const int v = k.toInt();
    // "1012" names child 12; "1000" and "0999" both give 0, no child.
    return v > 1000 ? v - 1000 : 0;
}

QString HoursEntry::line() const {
    QString out = key.left(4).leftJustified(4, u' ') + u'|';
    if (!hoursChar.isNull() && hoursChar != u' ')
        out += hoursChar;
    return out + explanation.trimmed().left(kExplanationWidth);
}

HoursEntry HoursEntry::of(int child, QChar hoursChar, const QString& explanation) {
    HoursEntry e;
    e.key = QString::number(child + 1000);
    e.hoursChar = hoursChar;
    e.explanation = explanation.trimmed().left(kExplanationWidth);
    return e;
}

QString HoursDayFile::fileName(const QString& dataPath, const QString& yearCode, int day) {
    return dataPath + relativeName(yearCode, day);
}

QString HoursDayFile::relativeName(const QString& yearCode, int day) {
    return QStringLiteral("ASP") + yearCode + QStringLiteral("\\ASPHOURS.") + QString::number(day);
}

bool HoursDayFile::isEntryLine(const QString& line) {
    if (line.isEmpty())
        return true; // an empty row
    if (line.size() > kLongestHoursLine)
        return false;
    for (QChar c : line)
        if (c.isNull() || isControlCharacter(c))
            return false;
    const QStringView key = QStringView(line).left(4);
    // The key is all digits or all blanks; a mixture such as " 12 " is refused, because no child
    // could be read from it.
    if (key.size() < 4 || !(allDigits(key) || key.trimmed().isEmpty()))
        return false;
    // A line of just the key passes without its bar; parse then leaves the hours character null
    // and the comment empty.
    return line.size() == 4 || line.at(4) == u'|';
}

HoursEntry HoursDayFile::parse(const QString& line) {
    HoursEntry e;
    e.key = line.left(4).leftJustified(4, u' ');
    e.hoursChar = line.size() > 5 ? line.at(5) : QChar();
    e.explanation = line.mid(6, HoursEntry::kExplanationWidth);
    return e;
}

HoursDay HoursDayFile::ofLines(const QStringList& lines) {
    HoursDay day;
    for (int i = 0; i < lines.size(); ++i) {
        // An empty line counts as an entry too: it takes one of the 500 places, with a key of four
        // blanks.
        if (day.entries.size() < kMaxLines && isEntryLine(lines[i]))
            day.entries << parse(lines[i]);
        else
            day.kept << HoursKeptLine{i + 1, lines[i]};
    }
    return day;
}

std::optional<HoursDay> HoursDayFile::read(const QString& storedPath) {
    if (!QFileInfo::exists(resolveFileName(storedPath)))
        return std::nullopt;
    QStringList lines;
    try {
        lines = readTextLines(storedPath);
    } catch (const QepError& e) {
        // It is there, so whatever kept it from being read is no "file not found".
        if (e.number() != err::FileNotFound)
            throw;
        throw QepError(err::PathFileAccess, storedPath);
    }
    return ofLines(lines);
}

QByteArray HoursDayFile::bytesOf(const QVector<HoursEntry>& entries, const QVector<HoursKeptLine>& kept) {
    QByteArray out;
    for (const HoursEntry& e : entries)
        out += toStored(e.line()) + "\r\n";
    for (const HoursKeptLine& k : kept)
        out += toStored(k.text) + "\r\n";
    return out;
}

QString HoursDayFile::keptLinesMessage(const QString& relativeName, const QVector<HoursKeptLine>& kept) {
    if (kept.isEmpty())
        return {};
    QStringList parts;
    for (const HoursKeptLine& k : kept.mid(0, 5)) {
        QString shown = k.text.left(40);
        for (QChar& c : shown)
            if (c.isNull() || isControlCharacter(c))
                c = u'?';
        // The line's text goes in last, and the final message fills both its places in one call,
        // so a "%1" inside a kept line is not taken for a place to fill.
        parts << QStringLiteral("line %1: \"%2\"").arg(k.lineNumber).arg(shown);
    }
    if (kept.size() > 5)
        parts << QStringLiteral("and %1 more").arg(kept.size() - 5);
    return QStringLiteral("The hours file %1 holds lines that are not hours entries (%2).  They are kept as they are, "
                          "after the entries, and count for no child.")
        .arg(relativeName, parts.join(QStringLiteral(", ")));
}

} // namespace qm
