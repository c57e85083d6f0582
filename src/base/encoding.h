#pragma once
// The stored text encoding: data files hold Windows-1252, one byte per character.
// Only the record and text-file edges convert; nothing else does encoding.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qm {

QString fromStored(const char* data, qsizetype size);
inline QString fromStored(const QByteArray& bytes) { return fromStored(bytes.constData(), bytes.size()); }
// Characters Windows-1252 lacks become '?'. The text is composed first (composedText), and a text
// that composing made shorter is filled out with blanks to its length: a caller that sized a field
// by the text's length gets that many bytes.
QByteArray toStored(const QString& text);
char toStoredChar(QChar c);
QChar fromStoredChar(unsigned char b);
// Capitals by the stored encoding's own rule: a character whose capital Windows-1252 has takes
// it; one whose capital it lacks ("ß", "µ", "ƒ") stays as it is, so a text never changes its
// length or gains a "?". Every place that puts text in capitals goes through these.
QChar storedCapital(QChar c);
QString storedCapitals(const QString& text);
// Blanks (code 32) off both ends, as a stored field is trimmed: QString::trimmed() takes the
// no-break space (0xA0) and the control characters too, bytes of a field no one touched.
QString trimBlanks(const QString& text);
// Text composed (NFC): a letter and the combining accent after it become the one character, "e"
// and U+0301 the "é" the encoding has.
QString composedText(const QString& text);
// Whether the stored encoding holds the character.
bool isStorable(char32_t c);
// The characters of the composed text that the stored encoding cannot hold, each once, in their
// order ("日", "本", "😀"); empty when every one can be stored.
QStringList unstorableCharacters(const QString& text);
// The composed text without those characters.
QString storablePart(const QString& text);

} // namespace qm
