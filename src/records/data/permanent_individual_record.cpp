#include "records/data/permanent_individual_record.h"
#include "base/control_bytes.h"
#include "base/runtime_numbers.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/text_file.h"
#include "records/data/permanent_record.h"
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qm {

namespace {
QByteArray padBytes(QByteArray b, int width) {
    if (b.size() > width)
        b.truncate(width);
    else if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}
} // namespace

IndividualRecordFile IndividualRecordFile::fromTemplate(const QString& name30, const QString& parent30) {
    // Every line after the identity is the same in each new record: made once, its bytes shared.
    static const QList<QByteArray> rest = [] {
        QList<QByteArray> lines;
        for (int rank = 11; rank <= 54; ++rank)
            lines << padBytes("G" + QByteArray::number(rank), 78);
        for (const char* l = kLetters + 1; *l; ++l)
            lines << padBytes(QByteArray(1, *l), 79);
        return lines;
    }();
    QByteArray identity;
    identity.reserve(69);
    identity += "G10 \"";
    identity += padBytes(toStored(name30), 30);
    identity += "\",\"";
    identity += padBytes(toStored(parent30), 30);
    identity += '"';
    QList<QByteArray> lines;
    lines.reserve(rest.size() + 1);
    lines << identity;
    lines += rest;
    return IndividualRecordFile(std::move(lines));
}

IndividualRecordFile IndividualRecordFile::fromBytes(const QByteArray& data) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    while (start < n) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) {
            lines << data.mid(start);
            break;
        }
        qsizetype stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        lines << data.mid(start, stop - start);
        start = end + 1;
    }
    return IndividualRecordFile(lines);
}

namespace {
bool isNonText(char c) { return (c == 0 || isControlByte(uchar(c))) && c != '\r' && c != '\n' && c != '\t'; }

// Whether a control or zero byte, other than a tab or a line end, is there. Eight bytes are
// tested at once; only a group holding a byte below the blank (a line end, mostly) or a DEL is
// looked at byte by byte.
bool holdsNonText(const QByteArray& data) {
    const char* p = data.constData();
    const qsizetype n = data.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 w;
        std::memcpy(&w, p + i, 8);
        const quint64 below = (w - 0x2020202020202020ULL) & ~w;
        const quint64 notDel = w ^ 0x7F7F7F7F7F7F7F7FULL; // a zero byte where w holds a DEL
        const quint64 del = (notDel - 0x0101010101010101ULL) & ~notDel;
        if (((below | del) & 0x8080808080808080ULL) == 0)
            continue;
        for (qsizetype j = i; j < i + 8; ++j)
            if (isNonText(p[j]))
                return true;
    }
    for (; i < n; ++i)
        if (isNonText(p[i]))
            return true;
    return false;
}

// The program ends every line it writes and writes text only: a file that stops inside a line
// or holds control bytes was cut short or overwritten.
void checkIndividualRecord(const QByteArray& data, const QString& storedPath) {
    if (!data.isEmpty() && !data.endsWith('\n'))
        throw damagedFile(storedPath, QStringLiteral("stops inside its last line"));
    if (holdsNonText(data))
        throw damagedFile(storedPath, QStringLiteral("holds bytes that are no text"));
}
} // namespace

namespace {
// The whole file in one read where its size says how much: the transfers read thousands.
QByteArray wholeFile(QFile& f) {
    QByteArray data = f.read(f.size());
    if (!f.atEnd())
        data += f.readAll();
    return data;
}
} // namespace

QByteArray IndividualRecordFile::readBytes(const QString& storedPath) {
    QFile f(openablePath(storedPath));
    if (!QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    const QByteArray data = wholeFile(f);
    checkIndividualRecord(data, storedPath);
    return data;
}

QByteArray IndividualRecordFile::readChecked(const QString& storedPath) {
    QFile f(openablePath(storedPath));
    errno = 0;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        const QepError e = QepError::fromFile(f);
        throw QepError(e.number(), storedPath);
    }
    if (QFileInfo(f).isDir())
        throw QepError(err::PathFileAccess, storedPath);
    const QByteArray data = wholeFile(f);
    if (f.error() != QFileDevice::NoError)
        throw QepError(err::DeviceIo, storedPath);
    checkIndividualRecord(data, storedPath);
    return data;
}

IndividualRecordFile IndividualRecordFile::read(const QString& storedPath) { return fromBytes(readChecked(storedPath)); }

IndividualRecordFile::Identity IndividualRecordFile::readIdentity(const QString& storedPath) {
    const QByteArray data = readChecked(storedPath);
    // The first line as fromBytes makes it: a whole file ends its last line, so one ends it.
    qsizetype stop = data.indexOf('\n');
    if (stop < 0)
        stop = data.size();
    else if (stop > 0 && data[stop - 1] == '\r')
        --stop;
    return identityOf(data.left(stop));
}

bool IndividualRecordFile::isFree(const QString& storedPath) {
    const QFileInfo fi(resolveFileName(storedPath));
    return !fi.exists() || (fi.isFile() && fi.size() == 0);
}

QByteArray IndividualRecordFile::toBytes() const {
    QByteArray out;
    qsizetype size = 0;
    for (const QByteArray& l : m_lines)
        size += l.size() + 2;
    out.reserve(size);
    for (const QByteArray& l : m_lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

void IndividualRecordFile::write(const QString& storedPath) const {
    QSaveFile f(resolveFileName(storedPath));
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        const QepError e = QepError::fromFile(f);
        throw QepError(e.number(), storedPath);
    }
    const QByteArray data = toBytes();
    if (f.write(data) != data.size() || !f.commit()) {
        const int n = f.error() == QFileDevice::ResourceError ? err::DiskFull : err::DeviceIo;
        throw QepError(n, storedPath);
    }
}

void IndividualRecordFile::place(QByteArray& line, int column, const QByteArray& text, int width) {
    const int at = column - 1;
    if (at < 0 || at >= line.size())
        return;
    const int n = int(std::min<qsizetype>({qsizetype(width), text.size(), line.size() - at}));
    if (n > 0)
        std::memcpy(line.data() + at, text.constData(), size_t(n));
}

QByteArray IndividualRecordFile::boxTextAt(int year, int boxLine) const {
    return line(boxLineNumber(year, boxLine)).mid(boxColumn(year) - 1, kBoxWidth);
}

int IndividualRecordFile::yearAverage(int year) const {
    QByteArray cell = boxTextAt(year, 18).mid(10, 11).trimmed();
    for (const QByteArray& label : {QByteArray("Average"), QByteArray("Ave")})
        if (cell.startsWith(label)) {
            cell.remove(0, label.size());
            break;
        }
    return int(roundHalfEven(numericValue(QString::fromLatin1(cell))));
}

bool IndividualRecordFile::hasRoomForBox(int year) const {
    for (int b = 1; b <= kBoxLines; ++b) {
        const int n = boxLineNumber(year, b);
        if (n > m_lines.size())
            return false;
        const QByteArray& l = m_lines.at(n - 1);
        if (!l.startsWith('G') || l.size() < boxColumn(year) + kBoxWidth - 1)
            return false;
    }
    return true;
}

void IndividualRecordFile::placeBoxLine(int year, int boxLine, const QByteArray& text) {
    const int n = boxLineNumber(year, boxLine);
    if (n < 1 || n > m_lines.size())
        return;
    place(m_lines[n - 1], boxColumn(year), text, kBoxWidth);
}

int IndividualRecordFile::letterRank(const QByteArray& line) {
    if (line.isEmpty())
        return 0;
    const char* p = std::strchr(kLetters, line.at(0));
    return p && *p ? int(p - kLetters) + 1 : 0;
}

void IndividualRecordFile::sortLines() {
    std::stable_sort(m_lines.begin(), m_lines.end(), [](const QByteArray& a, const QByteArray& b) {
        const int ra = letterRank(a), rb = letterRank(b);
        if ((ra > 0) != (rb > 0))
            return ra > 0;
        if (ra != rb)
            return ra < rb;
        if (ra > 0)
            return QByteArrayView(a).sliced(1) < QByteArrayView(b).sliced(1);
        return a < b;
    });
}

void lockSavesOfRecordYear(PermanentRecordFile& year, const QString& storedPath) {
    const QFileInfo fi(resolveFileName(storedPath));
    const QString records = resolveFileName(fi.absolutePath() + QStringLiteral("/PERMREC.") + fi.suffix());
    if (fi.suffix().isEmpty() || !QFileInfo(records).isFile())
        return;
    try {
        year.file().open(records, PermanentRecord::kLength, RecordFile::Mode::ReadWriteExisting);
    } catch (const QepError&) {
        return; // a record file that cannot be opened to write: no transfer saves beside it either
    }
    year.lockSaves();
}

bool writeIfUnchanged(const QString& storedPath, const QByteArray& readBytes, const IndividualRecordFile& content,
                      const std::function<bool()>& ask) {
    {
        // Checked and written under the class year's save lock (when its record file is there),
        // so a transfer's save cannot come between; the question waits without it.
        PermanentRecordFile year;
        lockSavesOfRecordYear(year, storedPath);
        if (IndividualRecordFile::readBytes(storedPath) == readBytes) {
            content.write(storedPath);
            return true;
        }
    }
    if (!(ask && ask()))
        return false;
    content.write(storedPath);
    return true;
}

} // namespace qm
