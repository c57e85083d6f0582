#pragma once
// The alumni master file ALUMNI.L of an alumni year: one 256-byte record per alumnus, record
// number = reference number. Text fields, except the two record numbers (two-byte integers).
// A record whose code is blank (sorts below "A") holds no alumnus.
#include "base/record.h"

namespace qm {

class AlumnusRecord : public TypedRecord<AlumnusRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 256;
    static constexpr int kFieldCount = 27;
    // Field k of the documents' "A"k codes is index k - 1.
    enum Field {
        Code, Name, Address1, Address2, City, State, Zip, HomeAreaCode, HomePhone, WorkAreaCode, WorkPhone,
        WorkExtension, Employer, Position, MaidenOrSpouse, CrossRefCode, Sex, MatchingGift, Status, NoteNo,
        GivingEarlier, Giving3YearsBack, Giving2YearsBack, Giving1YearBack, Pledge, Payment, CrossRefNo
    };

    static const RecordLayout& layout();
    // AlumniPath & "ALUMNI.L" & alumni year code.
    static QString fileName(const QString& alumniPath, const QString& yearCode);

    QString text(Field f) const { return m_rec.text(int(f)); }
    void setText(Field f, const QString& v) { m_rec.setText(int(f), v); }
    QString code() const { return text(Code); }
    QString name() const { return text(Name); }
    QString zip() const { return text(Zip); }
    int noteNo() const { return m_rec.int16(int(NoteNo)); }
    void setNoteNo(int n) { m_rec.setInt16(int(NoteNo), int16_t(n)); }
    int crossRefNo() const { return m_rec.int16(int(CrossRefNo)); }
    void setCrossRefNo(int n) { m_rec.setInt16(int(CrossRefNo), int16_t(n)); }

    bool isFree() const;
};

} // namespace qm
