/*
 * Lists the different status codes in a range of alumni records and replaces one code by another
 * over such a range. One pure rule works out the status a record would get; the counting of
 * changes and the rewriting both call it, so the number found beforehand and the records written
 * follow the same logic. Records are numbered from 1, and a range is cut to the file before use.
 * Both runs report through the hooks, which the caller sets before starting them. A missing file
 * counts as empty and is not created.
 */
#include "alumni/data/status_codes.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include <QFileInfo>

namespace qm {

namespace {
constexpr int kStatusWidth = 3;
} // namespace

StatusCodes::StatusCodes(const QString& alumniPath, const QString& yearCode)
    : m_alumni(AlumnusRecord::fileName(alumniPath, yearCode)) {}

// The length limit follows from reset(), which cuts the new code to the old one's length: "ABC" in
// place of "AB" would lose its C. It does not apply to "?", where the new code is ignored.
StatusCodes::Refusal StatusCodes::check(const QString& oldCode, const QString& newCode) {
    if (oldCode.isEmpty())
        return Refusal::NothingToReset;
    if (oldCode != u"?" && newCode.size() > oldCode.size())
        return Refusal::Longer;
    return Refusal::None;
}

QString StatusCodes::reset(const QString& status, const QString& oldCode, const QString& newCode) {
    // The replacement takes the old code's length, blanks filling it; "?" replaces by blanks.
    const QString with = oldCode == u"?" ? QString(kStatusWidth, u' ') : (newCode + QString(kStatusWidth, u' ')).left(oldCode.size());
    // Only the first occurrence changes: "ABA" with A reset to C gives "CBA".
    const qsizetype at = status.indexOf(oldCode);
    if (at >= 0) {
        QString out = status;
        // The status keeps its length: with "?" found at position 1 of a three-character status,
        // only two of the three blanks fit.
        out.replace(at, std::min<qsizetype>(with.size(), status.size() - at), with.left(status.size() - at));
        return out;
    }
    // The status holds no "?" itself, so it is cleared as a whole: "AD " becomes "D  " and "AB "
    // becomes three blanks.
    if (oldCode == u"?")
        return status.contains(u'D') ? QStringLiteral("D  ") : QString(kStatusWidth, u' ');
    return status;
}

QStringList StatusCodes::distinct(const QVector<AlumnusRecord>& records, int start, int end) {
    QStringList out;
    for (int i = std::max(start, 1); i <= std::min<int>(end, int(records.size())); ++i) {
        const QString s = records[i - 1].text(AlumnusRecord::Status);
        if (!out.contains(s))
            out << s;
    }
    return out;
}

int StatusCodes::count() const {
    const QString path = resolveFileName(m_alumni);
    if (!QFileInfo::exists(path))
        return 0;
    return RecordFile(path, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly).count();
}

int StatusCodes::changes(const QString& oldCode, const QString& newCode, int start, int end) const {
    const QString path = resolveFileName(m_alumni);
    if (!QFileInfo::exists(path))
        return 0;
    const QVector<AlumnusRecord> records = readAlumni(RecordFile(path, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly));
    int n = 0;
    for (int i = std::max(start, 1); i <= std::min<int>(end, int(records.size())); ++i) {
        const QString before = records[i - 1].text(AlumnusRecord::Status);
        n += reset(before, oldCode, newCode) != before ? 1 : 0;
    }
    return n;
}

RunEnd StatusCodes::list(int start, int end) {
    const QString path = resolveFileName(m_alumni);
    QVector<AlumnusRecord> records;
    // Without a file the records stay empty, and the run prints its two messages with no status
    // between them.
    if (QFileInfo::exists(path))
        records = readAlumni(RecordFile(path, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly));
    hooks.say(QStringLiteral("Listing Statuses"));
    for (const QString& s : distinct(records, start, end))
        hooks.line(s + QStringLiteral(" │"));
    hooks.say(QStringLiteral("Routine Completed"));
    return RunEnd::Done;
}

RunEnd StatusCodes::reset(const QString& oldCode, const QString& newCode, int start, int end) {
    const QString path = resolveFileName(m_alumni);
    if (!QFileInfo::exists(path)) {
        hooks.say(QStringLiteral("Routine Completed"));
        return RunEnd::Done;
    }
    RecordFile file(path, AlumnusRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    const QVector<AlumnusRecord> records = readAlumni(file);
    const int last = std::min<int>(end, int(records.size()));
    start = std::max(start, 1);
    hooks.say(QStringLiteral("Resetting ") + oldCode + QStringLiteral(" to ")
              + (oldCode == u"?" ? QString(kStatusWidth, u' ') : (newCode + QString(kStatusWidth, u' ')).left(oldCode.size())));
    for (int i = start; i <= last; ++i) {
        // A cancel stops before record i; the records already rewritten stay as they are.
        if (!hooks.go(i, last))
            return RunEnd::Cancelled;
        // Decided on the record as it stands under its lock, so a status another machine set
        // meanwhile is reset by the same rule.
        hooks.guarded([&] {
            const QString before = records[i - 1].text(AlumnusRecord::Status);
            if (reset(before, oldCode, newCode) == before)
                return;
            updateAlumnus(file, i, [&](AlumnusRecord& r) { r.setText(AlumnusRecord::Status, reset(r.text(AlumnusRecord::Status), oldCode, newCode)); });
        });
    }
    hooks.say(QStringLiteral("Routine Completed"));
    return RunEnd::Done;
}

} // namespace qm
