/*
 * Turns a password and salt into a key through OpenSSL, with a process-wide switch that makes it
 * report itself unavailable and return an empty key.
 */
#include "base/key_derivation.h"
#include <openssl/evp.h>
#include <atomic>

namespace qm {
namespace {
std::atomic<bool> g_refused = false;
} // namespace

bool keyDerivationAvailable() { return !g_refused && EVP_sha256() != nullptr; }

void setKeyDerivationRefused(bool refused) { g_refused = refused; }

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    if (iterations < 1 || keyLength < 1 || !keyDerivationAvailable())
        return {};
    // Sized beforehand because OpenSSL writes keyLength bytes straight into this buffer.
    QByteArray key(keyLength, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                                     int(salt.size()), iterations, EVP_sha256(), keyLength, reinterpret_cast<unsigned char*>(key.data()));
    // OpenSSL returns 1 on success; otherwise the buffer is dropped, so its zero filling never
    // passes for a key.
    return ok == 1 ? key : QByteArray();
}

} // namespace qm
