#pragma once
// The line-drawing bytes of code page 437: stored pages and boxes were drawn with them in the
// old line-drawing font, while their text is Windows-1252. A line that mixes both is shown with
// the bytes 0xB0..0xDF as the lines and blocks they drew and every other byte as Windows-1252;
// that mapping is one to one, so a shown line converts back to the same bytes.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace qm {

// The character code page 437 gives a byte (bytes below 0x80 are ASCII).
QChar cp437Char(unsigned char byte);
// The code page 437 byte of a character, -1 when the code page has none.
int cp437Byte(QChar c);

// The shades, box-drawing characters and blocks of code page 437.
inline bool isLineDrawByte(unsigned char byte) { return byte >= 0xB0 && byte <= 0xDF; }

// A stored line as shown: line-drawing bytes as what they drew, other bytes as Windows-1252.
QString fromLineDrawBytes(const QByteArray& bytes);
QChar fromLineDrawByte(unsigned char byte);
// Back to bytes: a line-drawing character gives its code page 437 byte, anything else its
// Windows-1252 byte ('?' where there is none).
QByteArray toLineDrawBytes(const QString& text);

} // namespace qm
