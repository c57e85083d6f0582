/*
 * Reads, checks, rewrites and extends text files held as stored bytes. A read runs from
 * readStoredBytes through checkStoredText to splitStoredLines, so callers get lines from data that
 * passed the check. Rewrites go through writeFileWhole, while the two append functions write to
 * the end of the file itself. TextReader loads all lines when opened and then hands them out from
 * memory, so later changes on disk do not reach it. Errors are raised again under the stored name
 * the caller gave.
 */
#include "base/text_file.h"
#include "base/control_bytes.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

// Each line end closes a line and starts none: "a\n" gives one line, "a\n\n" gives "a" and an
// empty one. One CR before the LF is dropped; a CR elsewhere stays in the text.
QStringList splitStoredLines(const QByteArray& data) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    while (start < n) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) {
            lines << fromStored(data.constData() + start, n - start);
            break;
        }
        qsizetype stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        lines << fromStored(data.constData() + start, stop - start);
        start = end + 1;
    }
    return lines;
}

namespace {
// A folder where a file belongs is named in the message, whatever file it was.
QepError folderInPlaceOfFile(const QString& storedPath, const QString& path) {
    return QepError(err::PathFileAccess, storedPath, QStringLiteral("%1 is a folder, not a file").arg(QFileInfo(path).fileName()));
}
} // namespace

QByteArray readStoredBytes(const QString& storedPath) {
    const QString path = openablePath(storedPath);
    if (QFileInfo(path).isDir())
        throw folderInPlaceOfFile(storedPath, path);
    QFile f(path);
    // Cleared so that a number left by an earlier call cannot pass for the reason of this failure.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        QepError e = QepError::fromFile(f);
        throw QepError(e.number(), storedPath);
    }
    const QByteArray data = f.readAll();
    // readAll hands back what it got before a failure, so the error state must be asked or a short
    // file would look whole.
    if (f.error() != QFileDevice::NoError)
        throw QepError(err::DeviceIo, storedPath);
    return data;
}

namespace {
QStringList readStoredLines(const QString& storedPath, bool wholeLines);
} // namespace

QStringList readTextLines(const QString& storedPath) { return readStoredLines(storedPath, false); }
QStringList readWholeTextLines(const QString& storedPath) { return readStoredLines(storedPath, true); }

namespace {
QStringList readStoredLines(const QString& storedPath, bool wholeLines) {
    QByteArray data = readStoredBytes(storedPath);
    checkStoredText(data, storedPath);
    // The end mark goes before the whole-line test, or a file ending in CR LF and the mark would
    // seem to stop inside a line. An empty file passes that test.
    if (data.endsWith('\x1a'))
        data.chop(1);
    if (wholeLines && !data.isEmpty() && !data.endsWith('\n'))
        throw damagedFile(storedPath, QStringLiteral("stops inside its last line"));
    return splitStoredLines(data);
}
} // namespace

void checkStoredText(const QByteArray& data, const QString& storedPath) {
    // An old editor's end-of-file mark may close a text file. No line pads with zero bytes.
    const qsizetype end = data.endsWith('\x1a') ? data.size() - 1 : data.size();
    for (qsizetype i = 0; i < end; ++i) {
        // Taken unsigned: stored letters above 127 would be negative where char is signed.
        const uchar c = uchar(data[i]);
        if ((c == 0 || isControlByte(c)) && c != '\t' && c != '\r' && c != '\n' && c != '\f')
            throw damagedFile(storedPath, QStringLiteral("is not a text file"));
    }
}

QByteArray readCheckedTextBytes(const QString& storedPath) {
    const QByteArray data = readStoredBytes(storedPath);
    checkStoredText(data, storedPath);
    return data;
}

QepError damagedFile(const QString& storedPath, const QString& why) {
    // The file is named as the folder shows it: a screen that spells it otherwise found it all
    // the same, whatever its letter case.
    const QString name = resolveFileName(storedPath).section(u'/', -1);
    return QepError(err::InvalidFileFormat, storedPath, QStringLiteral("%1 %2: the file is damaged").arg(name, why));
}

QByteArray storedTextBytes(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines) {
        out += toStored(l);
        out += "\r\n";
    }
    return out;
}

// The old version is copied before the rewrite, so when the copy fails the file itself has not
// been touched. The copy's name drops the last extension: "A.B.TXT" is kept as "A.B.OLD".
void writeTextLines(const QString& storedPath, const QStringList& lines, bool keepOld) {
    const QString path = openablePath(storedPath);
    if (QFileInfo(path).isDir())
        throw folderInPlaceOfFile(storedPath, path);
    try {
        if (keepOld && QFileInfo(path).isFile()) {
            QFileInfo fi(path);
            const QString oldName = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".OLD"));
            QFile current(path);
            if (!current.open(QIODevice::ReadOnly))
                throw QepError(err::PathFileAccess, oldName);
            const QByteArray before = current.readAll();
            writeFileWhole(resolveFileName(oldName), before);
        }
        writeFileWhole(path, storedTextBytes(lines));
    } catch (const QepError& e) {
        // A failure on the .OLD copy is reported under the caller's file name too, with its own
        // number and description.
        throw QepError(e.number(), storedPath, e.description());
    }
}

void appendTextLines(const QString& storedPath, const QStringList& lines) {
    const QString path = openablePath(storedPath);
    if (QFileInfo(path).isDir())
        throw folderInPlaceOfFile(storedPath, path);
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QepError e = QepError::fromFile(f);
        throw QepError(e.number(), storedPath);
    }
    const QByteArray data = storedTextBytes(lines);
    // write may only fill Qt's buffer; flush is where a full disk or lost share shows, so both are
    // tested.
    if (f.write(data) != data.size() || !f.flush())
        throw QepError(err::DeviceIo, storedPath);
}

void appendTextLinesLocked(const QString& storedPath, const QStringList& lines) {
    const QString path = openablePath(storedPath);
    if (QFileInfo(path).isDir())
        throw folderInPlaceOfFile(storedPath, path);
    // Held until the function ends. The lock creates a missing file (the default of its Missing
    // argument), which is why the open below asks for no creation.
    const FileLock lock(storedPath, QFileInfo(path).fileName());
    // What a rewrite of the file that was killed left beside it goes with this save of it.
    settleCutShortSaves(path);
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw QepError::fromErrno(errno, storedPath);
    // Closing this descriptor leaves the lock in place, because the lock belongs to the FileLock's
    // own open file description.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        throw QepError::fromErrno(errno, storedPath);
    // The end is taken under the lock and after the settling above, which may have put bytes into
    // the file. It is both the place to write and the length to cut back to on failure.
    const off_t end = st.st_size;
    const QByteArray data = storedTextBytes(lines);
    qsizetype done = 0;
    while (done < data.size()) {
        // A write may take part of the bytes: with 60 of 100 written, the next turn goes on at end
        // + 60.
        const ssize_t w = ::pwrite(fd, data.constData() + done, size_t(data.size() - done), end + done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            // errno is saved before ftruncate can change it. A write of zero bytes counts as an
            // I/O error, since the loop would otherwise not move on.
            const int e = w < 0 ? errno : EIO;
            // No part of a line is left behind.
            [[maybe_unused]] const int cut = ::ftruncate(fd, end);
            throw e == ENOSPC ? QepError(err::DiskFull, storedPath) : QepError::fromErrno(e, storedPath);
        }
        done += w;
    }
    if (::fsync(fd) != 0) {
        const int e = errno;
        [[maybe_unused]] const int cut = ::ftruncate(fd, end);
        throw QepError::fromErrno(e, storedPath);
    }
}

// The line A, "B,C" ,D gives A then B,C then D. Text between a closing quote and the next comma is
// dropped, a quote that is not closed takes the rest of the line, and a comma at the end adds an
// empty field.
QStringList splitInputFields(const QString& line) {
    QStringList out;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        while (i < n && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        QString field;
        if (i < n && line[i] == u'"') {
            ++i;
            const qsizetype close = line.indexOf(u'"', i);
            if (close < 0) {
                field = line.mid(i);
                i = n;
            } else {
                field = line.mid(i, close - i);
                i = close + 1;
            }
            const qsizetype comma = line.indexOf(u',', i);
            i = comma < 0 ? n : comma;
        } else {
            const qsizetype comma = line.indexOf(u',', i);
            const qsizetype end = comma < 0 ? n : comma;
            field = line.mid(i, end - i);
            while (!field.isEmpty() && (field.back() == u' ' || field.back() == u'\t'))
                field.chop(1);
            i = end;
        }
        out << field;
        if (i >= n)
            break;
        ++i; // past the comma
    }
    return out;
}

TextReader::~TextReader() { close(); }

// The lines are read before m_open is set, so when the read raises its error the reader stays
// closed and unregistered.
void TextReader::open(const QString& storedPath) {
    close();
    m_path = storedPath;
    m_lines = readTextLines(storedPath);
    m_next = 0;
    m_pendingFields.clear();
    m_open = true;
    registerOpen();
}

// May be called again at no cost, as the destructor does after an explicit close. m_path stays, so
// a read after closing can still name the file.
void TextReader::close() {
    if (m_open) {
        m_open = false;
        m_lines.clear();
        m_pendingFields.clear();
        unregisterOpen();
    }
}

// Fields left over from a half-read line count as input still to come.
bool TextReader::atEnd() const { return m_pendingFields.isEmpty() && m_next >= m_lines.size(); }

// Moves to the next whole line; fields of the last line that readField has not given out yet are
// lost.
QString TextReader::readLine() {
    if (!m_open)
        throw QepError(err::BadFileName, m_path);
    m_pendingFields.clear();
    if (m_next >= m_lines.size())
        throw QepError(err::InputPastEnd, m_path);
    return m_lines[m_next++];
}

QString TextReader::readField() {
    if (!m_open)
        throw QepError(err::BadFileName, m_path);
    if (m_pendingFields.isEmpty()) {
        if (m_next >= m_lines.size())
            throw QepError(err::InputPastEnd, m_path);
        // splitInputFields gives at least one field even for an empty line, so the list is not
        // empty when takeFirst runs.
        m_pendingFields = splitInputFields(m_lines[m_next++]);
    }
    return m_pendingFields.takeFirst();
}

} // namespace qm
