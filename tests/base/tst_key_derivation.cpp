// The slow key derivation of stored secrets against published answers (PBKDF2-HMAC-SHA-256).
#include "base/key_derivation.h"
#include <QFile>
#include <QTest>

class TestKeyDerivation : public QObject {
    Q_OBJECT
private slots:
    // OpenSSL is a dependency the program is linked with, as packaging tools find it: it is in
    // the process from the start, before any derivation.
    void opensslIsLoadedWithTheProgram() {
        QFile maps(QStringLiteral("/proc/self/maps"));
        if (!maps.open(QIODevice::ReadOnly))
            QSKIP("No /proc/self/maps here.");
        QVERIFY(maps.readAll().contains("libcrypto.so"));
    }

    void knownAnswers_data() {
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<QByteArray>("salt");
        QTest::addColumn<int>("iterations");
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("one round, two blocks")
            << QByteArray("passwd") << QByteArray("salt") << 1
            << QByteArray::fromHex("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                                   "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
        QTest::newRow("80000 rounds")
            << QByteArray("Password") << QByteArray("NaCl") << 80000
            << QByteArray::fromHex("4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
                                   "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d");
    }
    void knownAnswers() {
        QFETCH(QByteArray, password);
        QFETCH(QByteArray, salt);
        QFETCH(int, iterations);
        QFETCH(QByteArray, key);
        QCOMPARE(qm::pbkdf2Sha256(password, salt, iterations, int(key.size())).toHex(), key.toHex());
        QCOMPARE(qm::pbkdf2Sha256(password, salt, iterations, 20), key.left(20)); // a shorter key is its start
    }
};

QTEST_MAIN(TestKeyDerivation)
#include "tst_key_derivation.moc"
