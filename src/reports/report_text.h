#pragma once
// Text helpers of the printed reports: the small alignment rules the report texts repeat, over
// the field formatters every report shares.
#include "base/field_format.h"
#include <QString>
#include <algorithm>

namespace qm {

// Padded with blanks or cut to n characters.
QString leftIn(const QString& text, int n);
// Preceded by blanks to n characters; a longer text is kept whole.
QString rightIn(const QString& text, int n);
// The last n characters (the whole text when shorter).
QString lastChars(const QString& text, int n);
QString repeated(QChar c, int n);
// leftIn and rightIn added to the end of a line being built, without a string of their own.
void appendLeftIn(QString& out, QStringView text, int n);
void appendRightIn(QString& out, QStringView text, int n);

// A line written straight into a string's buffer, piece after piece, without the checks and
// growth steps of an append per piece: a report that writes many lines into the same string
// allocates once. The string holds the line once done() is called.
class LineWriter {
public:
    explicit LineWriter(QString& line, qsizetype room = 128) : m_line(line) {
        m_line.resize(room);
        m_begin = m_p = m_line.data();
        m_end = m_begin + room;
    }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void put(QChar c) {
        makeRoom(1);
        *m_p++ = c;
    }
    void put(QStringView s) {
        makeRoom(s.size());
        std::copy(s.begin(), s.end(), m_p);
        m_p += s.size();
    }
    void blanks(qsizetype n) {
        if (n <= 0)
            return;
        makeRoom(n);
        std::fill(m_p, m_p + n, QChar(u' '));
        m_p += n;
    }
    // As leftIn and rightIn.
    void leftIn(QStringView s, int n) {
        if (n <= 0)
            return;
        const qsizetype take = std::min<qsizetype>(s.size(), n);
        put(s.left(take));
        blanks(n - take);
    }
    void rightIn(QStringView s, int n) {
        blanks(n - s.size());
        put(s);
    }
    // As FormatTextField, the text left as it is.
    void textField(QStringView s, const QString& picture) {
        const TextFieldPieces p = textFieldPieces(s, picture);
        blanks(p.blanksBefore);
        put(p.text);
        blanks(p.blanksAfter);
    }
    // Latin-1 characters (number texts).
    void latin1(const char* s, int n) {
        makeRoom(n);
        for (int i = 0; i < n; ++i)
            *m_p++ = QChar(char16_t(static_cast<unsigned char>(s[i])));
    }
    qsizetype size() const { return m_p - m_begin; }
    // Cuts what was written back to n characters.
    void truncate(qsizetype n) { m_p = m_begin + std::min(n, size()); }
    const QString& done() {
        m_line.resize(size());
        return m_line;
    }

private:
    void makeRoom(qsizetype n) {
        if (m_end - m_p >= n)
            return;
        const qsizetype used = size();
        m_line.resize(2 * (used + n));
        m_begin = m_line.data();
        m_p = m_begin + used;
        m_end = m_begin + m_line.size();
    }
    QString& m_line;
    QChar* m_begin = nullptr;
    QChar* m_p = nullptr;
    QChar* m_end = nullptr;
};

// The "#" pictures ("###", "###.0", "##.00"): no digit for a whole part of 0, then the point
// and the decimals.
QString formatHashes(double v, int decimals);
// The "0" pictures ("##0", "##0.0", "##0.00"): at least one digit before the point.
QString formatZeroPicture(double v, int decimals);

} // namespace qm
