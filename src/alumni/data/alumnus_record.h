#pragma once
// The alumni master file ALUMNI.L of an alumni year: one 256-byte record per alumnus, record
// number = reference number. Text fields, except the two record numbers (two-byte integers).
// A record whose code is blank (sorts below "A") holds no alumnus.
#include "base/record.h"
#include <QDate>

namespace qm {

class AlumnusRecord : public TypedRecord<AlumnusRecord> {
public:
    using TypedRecord::TypedRecord;
    static constexpr int kLength = 256;
    static constexpr int kFieldCount = 27;
    // Record numbers are two-byte integers: no alumni file holds more.
    static constexpr int kMaxRecords = 32767;
    // Field k of the documents' "A"k codes is index k - 1; the editor shows it in cell k - 1.
    enum Field {
        Code, Name, Address1, Address2, City, State, Zip, HomeAreaCode, HomePhone, WorkAreaCode, WorkPhone,
        WorkExtension, Employer, Position, MaidenOrSpouse, CrossRefCode, Sex, MatchingGift, Status, NoteNo,
        GivingEarlier, Giving3YearsBack, Giving2YearsBack, Giving1YearBack, Pledge, Payment, CrossRefNo
    };

    static const RecordLayout& layout();
    // AlumniPath & "ALUMNI.L" & alumni year code.
    static QString fileName(const QString& alumniPath, const QString& yearCode);
    // The width of field f in the record (and of its cell in the editor).
    static int width(Field f);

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

    // The 27 cells of the editor: the text fields at their full width (cut at a zero byte, as a
    // text box shows them), the two record numbers as plain whole numbers.
    QStringList cellTexts() const;
    // The record the cells give: texts cut or blank-padded to their widths, the record numbers
    // read as whole numbers. Bytes of fields no cell covers stay as they are.
    void setFromCells(const QStringList& cells);
};

// The class year the code's characters 2-3 name (classYearText).
QString alumniClassYear(const QString& code, const QDate& today = QDate::currentDate());

// The year labels over the giving cells: "'" and the last two digits of the alumni year
// minus back (0 to 4 years), so the year 00 gives '99 to '96.
QString alumniYearLabel(const QString& yearCode, int back);

} // namespace qm
