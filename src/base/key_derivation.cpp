#include "base/key_derivation.h"
#include <QCryptographicHash>
#include <cstring>

namespace qm {

namespace {
// HMAC-SHA-256 (RFC 2104) with the key's two pads prepared once: each round of the derivation
// then costs two hashes and no allocation.
class HmacSha256 {
public:
    static constexpr int kSize = 32;
    explicit HmacSha256(QByteArray key) {
        if (key.size() > kBlock)
            key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
        key.resize(kBlock, '\0');
        for (int i = 0; i < kBlock; ++i) {
            m_inner[i] = char(key[i] ^ 0x36);
            m_outer[i] = char(key[i] ^ 0x5c);
        }
    }
    // out = HMAC(key, a || b); out may not overlap a or b.
    void mac(QByteArrayView a, QByteArrayView b, char* out) {
        m_hash.reset();
        m_hash.addData(QByteArrayView(m_inner, kBlock));
        m_hash.addData(a);
        m_hash.addData(b);
        char inner[kSize];
        std::memcpy(inner, m_hash.resultView().data(), kSize);
        m_hash.reset();
        m_hash.addData(QByteArrayView(m_outer, kBlock));
        m_hash.addData(QByteArrayView(inner, kSize));
        std::memcpy(out, m_hash.resultView().data(), kSize);
    }

private:
    static constexpr int kBlock = 64;
    char m_inner[kBlock];
    char m_outer[kBlock];
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};
} // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    constexpr int kSize = HmacSha256::kSize;
    QByteArray key;
    if (iterations < 1 || keyLength < 1)
        return key;
    HmacSha256 hmac(password);
    for (quint32 block = 1; key.size() < keyLength; ++block) {
        const char index[4] = {char(block >> 24), char(block >> 16), char(block >> 8), char(block)};
        char u[kSize], next[kSize], t[kSize];
        hmac.mac(salt, QByteArrayView(index, 4), u);
        std::memcpy(t, u, kSize);
        for (int i = 1; i < iterations; ++i) {
            hmac.mac(QByteArrayView(u, kSize), {}, next);
            for (int j = 0; j < kSize; ++j)
                t[j] = char(t[j] ^ next[j]);
            std::memcpy(u, next, kSize);
        }
        key.append(t, kSize);
    }
    key.truncate(keyLength);
    return key;
}

} // namespace qm
