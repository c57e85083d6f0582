#include "base/key_derivation.h"
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <dlfcn.h>
#include <mutex>

// The library is opened at the first derivation rather than with the program: nothing before the
// first window needs it, and loading it cost every start a few milliseconds.
namespace qm {
namespace {

#define QM_KDF_TEXT(x) #x
#define QM_KDF_SONAME(major) "libcrypto.so." QM_KDF_TEXT(major)

struct CryptoLibrary {
    std::mutex mutex;
    QByteArray fileName = QM_KDF_SONAME(OPENSSL_VERSION_MAJOR);
    void* handle = nullptr;
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;

    // Both functions, or neither when the library or one of them is missing.
    bool load() {
        if (pbkdf2 && sha256)
            return true;
        if (!handle)
            handle = ::dlopen(fileName.constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return false;
        pbkdf2 = reinterpret_cast<decltype(pbkdf2)>(::dlsym(handle, "PKCS5_PBKDF2_HMAC"));
        sha256 = reinterpret_cast<decltype(sha256)>(::dlsym(handle, "EVP_sha256"));
        if (pbkdf2 && sha256)
            return true;
        pbkdf2 = nullptr;
        sha256 = nullptr;
        return false;
    }
};

CryptoLibrary& library() {
    static CryptoLibrary lib;
    return lib;
}

} // namespace

bool keyDerivationAvailable() {
    CryptoLibrary& lib = library();
    const std::lock_guard<std::mutex> hold(lib.mutex);
    return lib.load();
}

void setKeyDerivationLibrary(const QByteArray& fileName) {
    CryptoLibrary& lib = library();
    const std::lock_guard<std::mutex> hold(lib.mutex);
    lib.fileName = fileName.isEmpty() ? QByteArray(QM_KDF_SONAME(OPENSSL_VERSION_MAJOR)) : fileName;
    lib.handle = nullptr; // an opened library stays loaded: the process may hold its functions
    lib.pbkdf2 = nullptr;
    lib.sha256 = nullptr;
}

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations, int keyLength) {
    if (iterations < 1 || keyLength < 1)
        return {};
    decltype(&PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&EVP_sha256) sha256 = nullptr;
    {
        CryptoLibrary& lib = library();
        const std::lock_guard<std::mutex> hold(lib.mutex);
        if (!lib.load())
            return {};
        pbkdf2 = lib.pbkdf2;
        sha256 = lib.sha256;
    }
    const EVP_MD* md = sha256();
    if (!md)
        return {};
    QByteArray key(keyLength, '\0');
    const int ok = pbkdf2(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                          iterations, md, keyLength, reinterpret_cast<unsigned char*>(key.data()));
    return ok == 1 ? key : QByteArray();
}

} // namespace qm
