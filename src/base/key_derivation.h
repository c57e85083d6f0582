#pragma once
// A slow key derivation for stored secrets (PBKDF2 with HMAC-SHA-256, RFC 8018, by OpenSSL),
// so a copied settings file does not give a code away to a quick guessing run.
#include <QByteArray>

namespace qm {

// Empty when the rounds or the length are below 1, or when OpenSSL's library cannot be loaded:
// an empty key matches no stored one.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength);

// Whether the derivation can run (its library loads and has what it needs).
bool keyDerivationAvailable();

// The library file the derivation loads at its next use; empty for OpenSSL's own. Tests name one
// that is not there to see the derivation fail closed.
void setKeyDerivationLibrary(const QByteArray& fileName);

} // namespace qm
