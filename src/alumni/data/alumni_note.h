#pragma once
// The alumni notes ALUMNOTE.L of an alumni year: 256-byte records, record number = the
// alumnus's NoteNo. Three lines of text, the writer's reference number and cross-reference,
// and 27 reserved bytes no reader interprets. One note may serve two linked alumni.
#include "base/record.h"

namespace qm {

class AlumniNote : public TypedRecord<AlumniNote> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 256;
    static constexpr int kLineWidth = 75;
    static constexpr int kReservedOffset = 229;
    enum Field { Line1, Line2, Line3, AlumnusNo, CrossRefNo, Reserved };

    static const RecordLayout& layout();
    // AlumniPath & "ALUMNOTE.L" & alumni year code.
    static QString fileName(const QString& alumniPath, const QString& yearCode);
    // A note buffer before any note was read: every byte zero.
    static AlumniNote empty();

    QString line(int i) const { return m_rec.text(Line1 + i); }
    void setLine(int i, const QString& v) { m_rec.setText(Line1 + i, v); }
    int alumnusNo() const { return m_rec.int16(AlumnusNo); }
    void setAlumnusNo(int n) { m_rec.setInt16(AlumnusNo, int16_t(n)); }
    int crossRefNo() const { return m_rec.int16(CrossRefNo); }
    void setCrossRefNo(int n) { m_rec.setInt16(CrossRefNo, int16_t(n)); }
    QByteArray reserved() const { return raw().mid(kReservedOffset); }
};

} // namespace qm
