#pragma once
// The one rule for what no text the program writes holds: bytes 1 to 31 and DEL. Every reader
// that judges a record's text fields or a text file's lines asks it, so a byte one reader
// names as damage is damage to them all. A zero byte is not among them: old records pad with it.
#include <QChar>

namespace qm {

constexpr bool isControlByte(unsigned char c) { return (c != 0 && c < 0x20) || c == 0x7F; }

// The same for a character read from a stored file (its byte's character, as read).
constexpr bool isControlCharacter(QChar c) { return c.unicode() < 0x100 && isControlByte(static_cast<unsigned char>(c.unicode())); }

} // namespace qm
