#pragma once
// The report-card printouts address the fields of one roster record by index (1..167), each
// text exactly as stored: 1 name, 2 homeroom, 3 grade code, 4..15 the course numbers of slots
// 1..12, 16..159 twelve marks per slot, 160..163 absences and 164..167 tardies of quarters 1..4.
#include <QByteArray>
#include <QString>
#include <array>

namespace qm {

class ReportCardFields {
public:
    static constexpr int kCount = 168; // element 0 is never written

    QString& operator[](int i) { return m_f[std::size_t(i)]; }
    const QString& operator[](int i) const { return m_f[std::size_t(i)]; }

    static constexpr int courseIndex(int slot) { return 3 + slot; }
    // First element of a slot's mark row (b); the marks follow in record order.
    static constexpr int markBase(int slot) { return 16 + 12 * (slot - 1); }
    static constexpr int absenceIndex(int quarter) { return 159 + quarter; }
    static constexpr int tardyIndex(int quarter) { return 163 + quarter; }

private:
    std::array<QString, kCount> m_f;
};

// Unpacks one ReportCardRecord (the 512 bytes of the record buffer) into the fields.
void CVSTUD(const QByteArray& recordBuffer, ReportCardFields& fields);

} // namespace qm
