#pragma once
// Fixed-width records: a layout is a table of fields (name, offset, width, kind) and a
// record is the raw bytes of one record with typed accessors over that table.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <initializer_list>

namespace qm {

enum class FieldKind : uint8_t {
    Text,    // fixed-width text, left-aligned, blank-padded
    Number,  // a number stored as text (read leniently)
    Int16,   // two-byte little-endian integer
    Int32,   // four-byte little-endian integer
    Single,  // four-byte little-endian IEEE single
};

struct FieldDef {
    QString name;
    int offset = 0;
    int width = 0;
    FieldKind kind = FieldKind::Text;
};

class RecordLayout {
public:
    RecordLayout(int length, std::initializer_list<FieldDef> fields);
    RecordLayout(int length, QVector<FieldDef> fields);

    int length() const { return m_length; }
    int fieldCount() const { return int(m_fields.size()); }
    const FieldDef& field(int i) const { return m_fields.at(i); }
    const QVector<FieldDef>& fields() const { return m_fields; }
    // Index of a field by name, -1 when the layout has none.
    int indexOf(const QString& name) const;
    // True when the fields lie inside the record and do not overlap; used by tests of each layout.
    bool isConsistent(QString* problem = nullptr) const;
    // True when the fields cover every byte of the record.
    bool coversWholeRecord() const;

private:
    int m_length;
    QVector<FieldDef> m_fields;
};

// Byte-level helpers shared by every record type.
namespace bytes {
QString text(const QByteArray& rec, int offset, int width);
// The same text written over out, reusing its buffer when out owns one large enough: a reader
// that unpacks record after record into the same strings allocates nothing for them.
void textInto(QString& out, const QByteArray& rec, int offset, int width);
void setText(QByteArray& rec, int offset, int width, const QString& value);
int16_t int16At(const QByteArray& rec, int offset);
void setInt16(QByteArray& rec, int offset, int16_t v);
int32_t int32At(const QByteArray& rec, int offset);
void setInt32(QByteArray& rec, int offset, int32_t v);
float singleAt(const QByteArray& rec, int offset);
void setSingle(QByteArray& rec, int offset, float v);
} // namespace bytes

class FixedRecord {
public:
    explicit FixedRecord(const RecordLayout& layout);
    FixedRecord(const RecordLayout& layout, QByteArray raw);

    const RecordLayout& layout() const { return *m_layout; }
    const QByteArray& raw() const { return m_raw; }
    // Takes bytes read from a file: a short buffer is blank-filled, a long one cut.
    void setRaw(const QByteArray& raw);
    void clear(); // all blanks

    QString text(int field) const;
    void textInto(int field, QString& out) const; // text(field) over out's own buffer
    QString text(const QString& name) const { return text(m_layout->indexOf(name)); }
    void setText(int field, const QString& value);
    void setText(const QString& name, const QString& value) { setText(m_layout->indexOf(name), value); }
    double number(int field) const;
    void setNumber(int field, double v);
    int16_t int16(int field) const;
    void setInt16(int field, int16_t v);
    int32_t int32(int field) const;
    void setInt32(int field, int32_t v);
    float single(int field) const;
    void setSingle(int field, float v);

    // Every field as text in layout order (binary fields as their number's plain text),
    // the form screens unpack into; pack() writes such a list back.
    QStringList unpack() const;
    void pack(const QStringList& values);

private:
    const RecordLayout* m_layout;
    QByteArray m_raw;
};

// Each file's record class is one FixedRecord over its own layout (Derived::layout()).
template <class Derived>
class TypedRecord {
public:
    TypedRecord() : m_rec(Derived::layout()) {}
    explicit TypedRecord(const QByteArray& raw) : m_rec(Derived::layout(), raw) {}
    const QByteArray& raw() const { return m_rec.raw(); }
    void setRaw(const QByteArray& raw) { m_rec.setRaw(raw); }
    FixedRecord& record() { return m_rec; }
    const FixedRecord& record() const { return m_rec; }
    void clear() { m_rec.clear(); }

protected:
    FixedRecord m_rec;
};

} // namespace qm
