#pragma once
// The record and list printouts address the fields of one student data record by index
// (1..26), each text exactly as stored, in record order: 1 the student's name, 2..8 the first
// parent, 9..12 district, religion, parish and social security number, 13 the birth date,
// 14..20 the second parent, 21..22 the emergency contact, 23 class, 24 sex, 25 brothers and
// sisters, 26 the day string. The enrollment date is not among them. The student data
// printouts use the same view a little wider: 0 the student number, 27 the enrollment date,
// 28 the after-school homeroom.
#include <QByteArray>
#include <QString>
#include <array>

namespace qm {

class StudentDataFields {
public:
    static constexpr int kCount = 27; // what cvsdata fills; element 0 is never written by it
    static constexpr int kSize = 29;  // with the printouts' elements 27 and 28

    QString& operator[](int i) { return m_f[std::size_t(i)]; }
    const QString& operator[](int i) const { return m_f[std::size_t(i)]; }
    // Element i, empty outside 0..26.
    QString value(int i) const { return i >= 0 && i < kCount ? m_f[std::size_t(i)] : QString(); }

private:
    std::array<QString, kSize> m_f;
};

// cvsdata: unpacks one StudentDataRecord (the 512 bytes of the record buffer) into the fields.
void cvsdata(const QByteArray& recordBuffer, StudentDataFields& fields);

} // namespace qm
