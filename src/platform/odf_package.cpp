#include "platform/odf_package.h"
#include <QBuffer>
#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>
#include <zlib.h>

namespace qm::odf {
namespace {

const QString kMimetype = QStringLiteral("mimetype");

// One deflate stream for the thread, reset for each entry, and one output buffer. A stream
// made and ended for each entry hands its quarter of a megabyte back to the system after
// every package, and a merge of a thousand letters spent its time faulting it in again. The
// settings are those the zip writer deflates with, so the bytes are the same.
class Deflater {
public:
    Deflater() { m_ok = deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK; }
    ~Deflater() {
        if (m_ok)
            deflateEnd(&m_z);
    }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The data deflated into out(), valid until the next call; false when zlib fails. `text`
    // is zlib's guess that the data is text, which the zip writer records in the entry.
    bool deflate(const QByteArray& data, bool& text) {
        if (!m_ok || deflateReset(&m_z) != Z_OK)
            return false;
        const uLong bound = deflateBound(&m_z, uLong(data.size()));
        if (m_out.size() < qsizetype(bound))
            m_out.resize(qsizetype(bound));
        m_z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
        m_z.avail_in = uInt(data.size());
        m_z.next_out = reinterpret_cast<Bytef*>(m_out.data());
        m_z.avail_out = uInt(m_out.size());
        if (::deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            return false;
        m_size = qsizetype(m_z.total_out);
        text = m_z.data_type == Z_TEXT;
        return true;
    }
    const char* out() const { return m_out.constData(); }
    qsizetype outSize() const { return m_size; }
    // A buffer grown for one large entry is not kept for the rest of the thread's life.
    void trim() {
        if (m_out.size() > (qsizetype(1) << 20))
            m_out = QByteArray();
    }

private:
    z_stream m_z{};
    bool m_ok = false;
    QByteArray m_out;
    qsizetype m_size = 0;
};

Deflater& threadDeflater() {
    static thread_local Deflater d;
    return d;
}

// An archive being written into a buffer. Data descriptors stay off: the buffer can be
// seeked, and some readers of the format refuse them on "mimetype".
class ZipWriter {
public:
    ZipWriter() : m_zip(&m_buffer) {
        m_zip.setDataDescriptorWritingEnabled(false);
        m_zip.setUtf8Enabled(true);
        m_ok = m_zip.open(QuaZip::mdCreate);
    }
    bool ok() const { return m_ok; }

    void add(const QString& name, const QByteArray& data, bool stored) {
        if (!m_ok)
            return;
        QuaZipNewInfo info(name);
        info.dateTime = QDateTime::currentDateTime();
        QuaZipFile f(&m_zip);
        if (stored) {
            m_ok = f.open(QIODevice::WriteOnly, info, nullptr, 0, 0, 0) && f.write(data) == data.size();
        } else {
            // Deflated here and written raw, so the zip writer starts no stream of its own.
            Deflater& d = threadDeflater();
            bool text = false;
            m_ok = d.deflate(data, text);
            if (m_ok) {
                info.uncompressedSize = quint64(data.size());
                info.internalAttr = text ? 1 : 0;
                const auto crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
                m_ok = f.open(QIODevice::WriteOnly, info, nullptr, crc, Z_DEFLATED, Z_DEFAULT_COMPRESSION, true)
                       && f.write(d.out(), d.outSize()) == d.outSize();
            }
            d.trim();
        }
        f.close();
        m_ok = m_ok && f.getZipError() == UNZ_OK;
    }

    // The entry as it is stored in the other archive, compressed bytes and all.
    void copyRaw(QuaZip& from) {
        if (!m_ok)
            return;
        QuaZipFileInfo64 info;
        int method = 0, level = 0;
        QuaZipFile in(&from);
        if (!from.getCurrentFileInfo(&info) || !in.open(QIODevice::ReadOnly, &method, &level, true)) {
            m_ok = false;
            return;
        }
        const QByteArray raw = in.readAll();
        QuaZipNewInfo copy(info);
        copy.extraLocal = in.getLocalExtraField();
        copy.uncompressedSize = info.uncompressedSize;
        in.close();
        QuaZipFile out(&m_zip);
        m_ok = raw.size() == qint64(info.compressedSize)
               && out.open(QIODevice::WriteOnly, copy, nullptr, info.crc, method, level, true)
               && out.write(raw) == raw.size();
        out.close();
        m_ok = m_ok && out.getZipError() == UNZ_OK;
    }

    std::optional<QByteArray> finish() {
        m_zip.close();
        if (!m_ok || m_zip.getZipError() != UNZ_OK)
            return std::nullopt;
        return m_buffer.data();
    }

private:
    QBuffer m_buffer;
    QuaZip m_zip;
    bool m_ok = false;
};

std::optional<QByteArray> readCurrent(QuaZip& zip) {
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = f.readAll();
    f.close();
    if (f.getZipError() != UNZ_OK)
        return std::nullopt; // a bad checksum shows at the close
    return data;
}

const QByteArray* findEntry(const Entries& entries, const QString& name) {
    for (const auto& e : entries)
        if (e.first == name)
            return &e.second;
    return nullptr;
}
} // namespace

std::optional<QStringList> entryNames(const QByteArray& package) {
    QBuffer buffer;
    buffer.setData(package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    QStringList names;
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile())
        names << zip.getCurrentFileName();
    if (zip.getZipError() != UNZ_OK)
        return std::nullopt;
    return names;
}

std::optional<QByteArray> readEntry(const QByteArray& package, const QString& name) {
    QBuffer buffer;
    buffer.setData(package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip) || !zip.setCurrentFile(name, QuaZip::csSensitive))
        return std::nullopt;
    return readCurrent(zip);
}

std::optional<QByteArray> newPackage(const Entries& entries) {
    ZipWriter out;
    if (const QByteArray* mime = findEntry(entries, kMimetype))
        out.add(kMimetype, *mime, true);
    for (const auto& [name, data] : entries)
        if (name != kMimetype)
            out.add(name, data, false);
    return out.finish();
}

std::optional<QByteArray> rewritePackage(const QByteArray& package, const Entries& replaced) {
    QBuffer buffer;
    buffer.setData(package);
    QuaZip zip(&buffer);
    if (!zip.open(QuaZip::mdUnzip))
        return std::nullopt;
    ZipWriter out;
    // "mimetype" first: copied as it is when it is stored uncompressed, else stored anew.
    if (const QByteArray* mime = findEntry(replaced, kMimetype)) {
        out.add(kMimetype, *mime, true);
    } else if (zip.setCurrentFile(kMimetype, QuaZip::csSensitive)) {
        QuaZipFileInfo64 info;
        if (zip.getCurrentFileInfo(&info) && info.method == 0) {
            out.copyRaw(zip);
        } else {
            const auto mime = readCurrent(zip);
            if (!mime)
                return std::nullopt;
            out.add(kMimetype, *mime, true);
        }
    }
    QSet<QString> written{kMimetype};
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        if (written.contains(name))
            continue; // a second entry of one name would shadow the first
        written.insert(name);
        if (const QByteArray* data = findEntry(replaced, name))
            out.add(name, *data, false);
        else
            out.copyRaw(zip);
    }
    if (zip.getZipError() != UNZ_OK)
        return std::nullopt;
    for (const auto& [name, data] : replaced)
        if (!written.contains(name)) {
            written.insert(name);
            out.add(name, data, false);
        }
    return out.finish();
}

std::optional<double> lengthInPoints(QStringView value) {
    static const QRegularExpression re(QStringLiteral("^\\s*([-+]?[0-9]*\\.?[0-9]+)\\s*(cm|mm|inch|in|pt|pc|px)?\\s*$"));
    const auto m = re.match(value.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const double v = m.captured(1).toDouble();
    const QStringView unit = m.capturedView(2);
    if (unit == u"cm")
        return v * 72 / 2.54;
    if (unit == u"mm")
        return v * 72 / 25.4;
    if (unit == u"in" || unit == u"inch")
        return v * 72;
    if (unit == u"pc")
        return v * 12;
    if (unit == u"px")
        return v * 0.75;
    return v;
}

} // namespace qm::odf
