/*
 * Reads and writes the fields of fixed-length records through a table of offsets, widths and
 * kinds. FixedRecord looks a field up in its layout and passes offset and width to the byte
 * helpers, which know nothing of kinds. Text goes through the stored encoding, binary numbers byte
 * by byte in little-endian order. setRaw and clear keep the buffer exactly as long as the layout,
 * and the integer and single helpers depend on that because they check no bounds.
 */
#include "base/record.h"
#include "base/encoding.h"
#include "base/qep_error.h"
#include "base/runtime_numbers.h"
#include <cstring>

namespace qm {

RecordLayout::RecordLayout(int length, std::initializer_list<FieldDef> fields)
    : m_length(length), m_fields(fields) {}
RecordLayout::RecordLayout(int length, QVector<FieldDef> fields)
    : m_length(length), m_fields(std::move(fields)) {}

int RecordLayout::indexOf(const QString& name) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return i;
    // The by-name accessors hand this result straight to field(), where -1 is no valid index, so
    // they need a name the layout has.
    return -1;
}

bool RecordLayout::isConsistent(QString* problem) const {
    // For each byte, the index of the field that claims it, or -1. A field at 0 of width 10 and
    // one at 8 of width 4 collide at byte 8.
    QVector<int> owner(m_length, -1);
    for (int i = 0; i < m_fields.size(); ++i) {
        const FieldDef& f = m_fields[i];
        // Tested before the bytes are marked, so the loop below stays inside owner.
        if (f.offset < 0 || f.width <= 0 || f.offset + f.width > m_length) {
            if (problem) *problem = QStringLiteral("field %1 outside the record").arg(f.name);
            return false;
        }
        for (int b = f.offset; b < f.offset + f.width; ++b) {
            if (owner[b] >= 0) {
                if (problem)
                    *problem = QStringLiteral("fields %1 and %2 overlap at byte %3").arg(m_fields[owner[b]].name, f.name).arg(b);
                return false;
            }
            owner[b] = i;
        }
    }
    return true;
}

bool RecordLayout::coversWholeRecord() const {
    int total = 0;
    for (const FieldDef& f : m_fields)
        total += f.width;
    // The sum alone proves nothing, as an overlap could hide a gap. Widths adding up to the
    // length, with no overlap and nothing outside, leave no byte uncovered.
    return total == m_length && isConsistent();
}

namespace bytes {
QString text(const QByteArray& rec, int offset, int width) {
    if (offset < 0 || offset >= rec.size())
        return QString(width, u' ');
    // A field running past the end gives only what is there: offset 8, width 4 in a 10-byte buffer
    // reads 2 bytes. One starting past the end gives a full width of blanks.
    const int w = std::min<int>(width, int(rec.size()) - offset);
    return fromStored(rec.constData() + offset, w);
}

void textInto(QString& out, const QByteArray& rec, int offset, int width) {
    // Writing in place pays only when out alone owns a buffer of enough room; otherwise text()
    // makes a new string.
    if (offset < 0 || offset >= rec.size() || !out.isDetached() || out.capacity() < width) {
        out = text(rec, offset, width);
        return;
    }
    const int w = std::min<int>(width, int(rec.size()) - offset);
    if (out.size() != w)
        out.resize(w);
    QChar* d = out.data();
    const auto* s = reinterpret_cast<const unsigned char*>(rec.constData()) + offset;
    for (int i = 0; i < w; ++i)
        d[i] = s[i] < 0x80 ? QChar(char16_t(s[i])) : fromStoredChar(s[i]);
}

void setText(QByteArray& rec, int offset, int width, const QString& value) {
    // Cut before encoding. The copy below has no bound of its own: it needs at most width bytes
    // from toStored, and offset + width inside the record.
    const QByteArray b = toStored(value.left(width));
    char* d = rec.data() + offset;
    std::memset(d, ' ', width);
    std::memcpy(d, b.constData(), b.size());
}

int16_t int16At(const QByteArray& rec, int o) {
    // Read as unsigned, so that a byte of 0x80 or more does not spread its sign over the other.
    // Bytes 2C 01 give 300.
    const auto* p = reinterpret_cast<const unsigned char*>(rec.constData()) + o;
    return static_cast<int16_t>(uint16_t(p[0]) | (uint16_t(p[1]) << 8));
}
void setInt16(QByteArray& rec, int o, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    rec[o] = char(u & 0xFF);
    rec[o + 1] = char(u >> 8);
}
int32_t int32At(const QByteArray& rec, int o) {
    const auto* p = reinterpret_cast<const unsigned char*>(rec.constData()) + o;
    return static_cast<int32_t>(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}
void setInt32(QByteArray& rec, int o, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        rec[o + i] = char((u >> (8 * i)) & 0xFF);
}
float singleAt(const QByteArray& rec, int o) {
    const uint32_t u = static_cast<uint32_t>(int32At(rec, o));
    float f;
    // Copies the bit pattern; a cast would convert the integer's value. 1.0 is stored as 00 00 80
    // 3F.
    std::memcpy(&f, &u, 4);
    return f;
}
void setSingle(QByteArray& rec, int o, float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    setInt32(rec, o, static_cast<int32_t>(u));
}
} // namespace bytes

namespace {
// The last guard behind the boxes: a line end, a tab or another byte from 1 to 31 written into a
// text field would leave a file that its own reader calls damaged ("holds bytes that are no
// text"), and would break the lines of every export. One the record already holds in that place
// is left as it was read; reserved bytes are not looked at, as the reader does not look at them.
void refuseControlCharacters(const FieldDef& f, const QByteArray& rec, const QString& value) {
    if (f.name.startsWith(QLatin1String("Reserved")) || f.name.startsWith(QLatin1String("Spare")))
        return;
    // Characters beyond the width are not checked, since setText cuts them off.
    const qsizetype n = std::min<qsizetype>(value.size(), f.width);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = value.at(i).unicode();
        if (c == 0 || c >= 32)
            continue;
        const qsizetype at = f.offset + i;
        if (at < rec.size() && uchar(rec.at(at)) == c)
            continue;
        constexpr int kInvalidArgument = 5;
        throw QepError(kInvalidArgument, QString(),
                       QStringLiteral("%1 holds a line end, a tab or another control character, which no record keeps: "
                                      "nothing was written.")
                           .arg(f.name));
    }
}
} // namespace

// Only the layout's address is kept, so the layout must outlive the record.
FixedRecord::FixedRecord(const RecordLayout& layout) : m_layout(&layout) { clear(); }
FixedRecord::FixedRecord(const RecordLayout& layout, QByteArray raw) : m_layout(&layout) { setRaw(raw); }

void FixedRecord::setRaw(const QByteArray& raw) {
    m_raw = raw.left(m_layout->length());
    if (m_raw.size() < m_layout->length())
        m_raw.append(QByteArray(m_layout->length() - m_raw.size(), ' '));
}

// Binary fields are blanked too, and do not read as zero: an Int16 of two blanks is 0x2020, or
// 8224.
void FixedRecord::clear() { m_raw = QByteArray(m_layout->length(), ' '); }

QString FixedRecord::text(int i) const {
    const FieldDef& f = m_layout->field(i);
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Number: return bytes::text(m_raw, f.offset, f.width);
    case FieldKind::Int16: return QString::number(int16(i));
    case FieldKind::Int32: return QString::number(int32(i));
    case FieldKind::Single: return plainNumberText(single(i));
    }
    return {};
}

void FixedRecord::textInto(int i, QString& out) const {
    const FieldDef& f = m_layout->field(i);
    if (f.kind == FieldKind::Text || f.kind == FieldKind::Number)
        bytes::textInto(out, m_raw, f.offset, f.width);
    else
        out = text(i);
}

void FixedRecord::setText(int i, const QString& value) {
    const FieldDef& f = m_layout->field(i);
    switch (f.kind) {
    case FieldKind::Text:
    case FieldKind::Number:
        // Checked before the write, so a refused value leaves the field's bytes as they were.
        refuseControlCharacters(f, m_raw, value);
        bytes::setText(m_raw, f.offset, f.width, value);
        break;
    case FieldKind::Int16: setInt16(i, toInt16(numericValue(value))); break;
    case FieldKind::Int32: setInt32(i, toInt32(numericValue(value))); break;
    case FieldKind::Single: setSingle(i, float(numericValue(value))); break;
    }
}

double FixedRecord::number(int i) const {
    const FieldDef& f = m_layout->field(i);
    switch (f.kind) {
    case FieldKind::Int16: return int16(i);
    case FieldKind::Int32: return int32(i);
    case FieldKind::Single: return single(i);
    default: return numericValue(text(i));
    }
}

void FixedRecord::setNumber(int i, double v) {
    const FieldDef& f = m_layout->field(i);
    switch (f.kind) {
    case FieldKind::Int16: setInt16(i, toInt16(v)); break;
    case FieldKind::Int32: setInt32(i, toInt32(v)); break;
    case FieldKind::Single: setSingle(i, float(v)); break;
    // Goes through setText, so digits beyond the field's width are cut off.
    default: setText(i, plainNumberText(v)); break;
    }
}

// These six accessors use the field's offset alone and ignore its kind and width; calling one on a
// field of another kind reads or overwrites whatever bytes lie there.
int16_t FixedRecord::int16(int i) const { return bytes::int16At(m_raw, m_layout->field(i).offset); }
void FixedRecord::setInt16(int i, int16_t v) { bytes::setInt16(m_raw, m_layout->field(i).offset, v); }
int32_t FixedRecord::int32(int i) const { return bytes::int32At(m_raw, m_layout->field(i).offset); }
void FixedRecord::setInt32(int i, int32_t v) { bytes::setInt32(m_raw, m_layout->field(i).offset, v); }
float FixedRecord::single(int i) const { return bytes::singleAt(m_raw, m_layout->field(i).offset); }
void FixedRecord::setSingle(int i, float v) { bytes::setSingle(m_raw, m_layout->field(i).offset, v); }

QStringList FixedRecord::unpack() const {
    QStringList out;
    out.reserve(m_layout->fieldCount());
    for (int i = 0; i < m_layout->fieldCount(); ++i)
        out << text(i);
    return out;
}

void FixedRecord::pack(const QStringList& values) {
    // A short list leaves the later fields as they were, and surplus values are ignored. Fields
    // are set in layout order, so when one is refused, those before it already hold their new
    // values.
    const int n = std::min<int>(values.size(), m_layout->fieldCount());
    for (int i = 0; i < n; ++i)
        setText(i, values[i]);
}

} // namespace qm
