/*
 * Judges whether bytes or a file can be records of alumni or of their notes, and hands out the
 * contents of those that pass. The length is tested first, then the records are walked in file
 * order, and last comes the one verdict that needs the whole file, that nothing was ever written.
 * A problem travels as text, empty for none, until a check or a reader throws it under the name to
 * be shown. The block reader passes on each block as soon as it is judged, so its caller can have
 * received blocks of a file that fails further on.
 */
#include "alumni/data/alumni_file_check.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "base/control_bytes.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include <QFile>
#include <QFileInfo>
#include <QVector>

namespace qm {

namespace {
// One length serves both kinds of file below, so the build must stop if they ever differ.
static_assert(AlumnusRecord::kLength == AlumniNote::kLength);
constexpr int kLength = AlumnusRecord::kLength;
constexpr int kMostRecords = AlumnusRecord::kMaxRecords;

struct Span {
    int offset, width;
};

// Where the text stands in a record of this kind. Fields of other kinds and those named "Reserved"
// are not judged.
QVector<Span> textSpans(AlumniFileKind kind) {
    const RecordLayout& layout = kind == AlumniFileKind::Alumni ? AlumnusRecord::layout() : AlumniNote::layout();
    QVector<Span> out;
    for (const FieldDef& f : layout.fields())
        if (f.kind == FieldKind::Text && f.name != u"Reserved")
            out.push_back({f.offset, f.width});
    return out;
}

// An empty file passes, as does one of exactly kMostRecords.
QString lengthProblem(qint64 size) {
    if (size % kLength != 0)
        return QStringLiteral("ends inside a record (%1 bytes, records of %2)").arg(size).arg(kLength);
    if (size / kLength > kMostRecords)
        return QStringLiteral("holds %1 records, more than the %2 an alumni file can hold").arg(size / kLength).arg(kMostRecords);
    return {};
}

// Whole records, in the order they stand in the file.
class RecordWalk {
public:
    explicit RecordWalk(AlumniFileKind kind) : m_spans(textSpans(kind)) {}

    // May be called for one piece of the file after another: the number and the written mark carry
    // on, so an error names the record's number in the file, from 1, and not its place in the
    // block.
    QString take(const char* data, qsizetype records) {
        for (qsizetype i = 0; i < records; ++i) {
            ++m_number;
            const auto* r = reinterpret_cast<const uchar*>(data + i * kLength);
            bool zero = true;
            for (int b = 0; b < kLength && zero; ++b)
                zero = r[b] == 0;
            if (zero)
                continue; // never written
            m_written = true;
            for (const Span& s : std::as_const(m_spans)) {
                // A text field is text throughout, or zero bytes throughout.
                const bool unset = r[s.offset] == 0;
                for (int b = s.offset; b < s.offset + s.width; ++b)
                    if (unset ? r[b] != 0 : r[b] == 0 || isControlByte(r[b]))
                        return QStringLiteral("holds bytes that are no text in record %1").arg(m_number);
            }
        }
        return {};
    }
    // Asked only after the last record. A file without records is not damaged, hence the test of
    // m_number.
    QString end() const { return m_number > 0 && !m_written ? QStringLiteral("holds nothing but zero bytes") : QString(); }

private:
    QVector<Span> m_spans;
    qint64 m_number = 0;
    bool m_written = false;
};
} // namespace

QString alumniFileProblem(const QByteArray& bytes, AlumniFileKind kind) {
    QString why = lengthProblem(bytes.size());
    if (!why.isEmpty())
        return why;
    RecordWalk walk(kind);
    // The length was found to be whole records, so the division drops no bytes.
    why = walk.take(bytes.constData(), bytes.size() / kLength);
    return why.isEmpty() ? walk.end() : why;
}

void checkAlumniBytes(const QByteArray& bytes, AlumniFileKind kind, const QString& shown) {
    const QString why = alumniFileProblem(bytes, kind);
    if (!why.isEmpty())
        throw damagedFile(shown, why);
}

void checkAlumniFile(const QString& storedPath, AlumniFileKind kind) {
    // With an empty callback the reader only checks; its errors carry the stored name.
    if (QFileInfo::exists(resolveFileName(storedPath)))
        readAlumniFileInBlocks(storedPath, kind, {}, storedPath);
}

void checkAlumniYear(const QString& alumniPath, const QString& yearCode) {
    checkAlumniFile(AlumnusRecord::fileName(alumniPath, yearCode), AlumniFileKind::Alumni);
    checkAlumniFile(AlumniNote::fileName(alumniPath, yearCode), AlumniFileKind::Notes);
}

QByteArray readAlumniFile(const QString& storedPath, AlumniFileKind kind, const QString& shown) {
    const QString name = shown.isEmpty() ? storedPath : shown;
    QFile f(resolveFileName(storedPath));
    if (!f.exists())
        throw QepError(err::FileNotFound, name);
    // Judged from the size alone, before readAll would bring an oversized file into memory.
    const QString why = lengthProblem(f.size());
    if (!why.isEmpty())
        throw damagedFile(name, why);
    if (!f.open(QIODevice::ReadOnly))
        throw QepError::fromFile(f);
    const QByteArray bytes = f.readAll();
    // readAll returns what it got even when reading failed, so the error has to be asked for
    // separately.
    if (f.error() != QFileDevice::NoError)
        throw QepError::fromFile(f);
    // This tests the length once more, now of the bytes really read, as the file may have changed
    // since its size was taken.
    checkAlumniBytes(bytes, kind, name);
    return bytes;
}

void readAlumniFileInBlocks(const QString& storedPath, AlumniFileKind kind, const AlumniBlock& each, const QString& shown) {
    const QString name = shown.isEmpty() ? storedPath : shown;
    QFile f(resolveFileName(storedPath));
    if (!f.exists())
        throw QepError(err::FileNotFound, name);
    // The file is closed when f goes out of scope, also when this throws.
    readAlumniFileInBlocks(f, kind, each, name);
}

void readAlumniFileInBlocks(QFile& f, AlumniFileKind kind, const AlumniBlock& each, const QString& shown) {
    QString why = lengthProblem(f.size());
    if (!why.isEmpty())
        throw damagedFile(shown, why);
    // A file the caller has opened is neither opened again nor rewound; the record numbers given
    // to the callback count from 1 at the place where it stands.
    if (!f.isOpen() && !f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw QepError::fromFile(f);
    RecordWalk walk(kind);
    // Small enough to stay on the heap the run reuses.
    QByteArray block(qsizetype(kLength) * 256, Qt::Uninitialized);
    for (int first = 1;;) {
        const qint64 got = f.read(block.data(), block.size());
        if (got < 0)
            throw QepError::fromFile(f);
        // A file that grew while it was read is judged by what was read whole.
        const qsizetype records = got / kLength;
        why = walk.take(block.constData(), records);
        if (!why.isEmpty())
            throw damagedFile(shown, why);
        if (records > 0 && each)
            each(QByteArrayView(block.constData(), records * kLength), first);
        first += int(records);
        // A short read is taken as the end. A file of exactly 256 records fills one block, then a
        // read of 0 bytes ends the loop without another call of the callback.
        if (got < block.size())
            break;
    }
    // Falls after the callback has had every block, so a file of zero bytes alone is refused only
    // here.
    why = walk.end();
    if (!why.isEmpty())
        throw damagedFile(shown, why);
}

} // namespace qm
