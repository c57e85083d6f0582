#pragma once
// A slow key derivation for stored secrets (PBKDF2 with HMAC-SHA-256, RFC 8018, by OpenSSL),
// so a copied settings file does not give a code away to a quick guessing run.
#include <QByteArray>

namespace qm {

// Empty when the rounds or the length are below 1, or when OpenSSL refuses the derivation: an
// empty key matches no stored one.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

// Whether the derivation works here (OpenSSL's configuration can leave it out).
bool keyDerivationAvailable();

// Tests: the derivation is refused, as on a system whose OpenSSL leaves it out.
void setKeyDerivationRefused(bool refused);

} // namespace qm
