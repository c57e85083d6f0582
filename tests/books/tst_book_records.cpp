// The book list and locker records read from bytes laid out by hand, field by field.
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include <QTest>

using namespace qm;

namespace {
QByteArray padded(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }
} // namespace

class TestBookRecords : public QObject {
    Q_OBJECT
private slots:
    void bookFields() {
        const QByteArray raw = padded("Mathematics", 18) + padded("Shape and Proof", 33) + padded("Ravensworth", 20)
                               + padded("Harbor Press", 16) + padded("3rd", 4) + padded("42.50", 5)
                               + padded("HP-2231-07", 14) + QByteArray(18, 'x');
        QCOMPARE(raw.size(), BookRecord::kLength);
        const BookRecord b(raw);
        QCOMPARE(b.subject().trimmed(), QStringLiteral("Mathematics"));
        QCOMPARE(b.title().trimmed(), QStringLiteral("Shape and Proof"));
        QCOMPARE(b.author().trimmed(), QStringLiteral("Ravensworth"));
        QCOMPARE(b.publisher().trimmed(), QStringLiteral("Harbor Press"));
        QCOMPARE(b.edition(), QStringLiteral("3rd "));
        QCOMPARE(b.price(), QStringLiteral("42.50"));
        QCOMPARE(b.catalogReference().trimmed(), QStringLiteral("HP-2231-07"));
        QVERIFY(b.isInUse());

        BookRecord w;
        w.setField(BookRecord::Title, QStringLiteral("A title far longer than the thirty-three columns"));
        QCOMPARE(w.raw().size(), BookRecord::kLength);
        QCOMPARE(w.raw().mid(18, 33), QByteArray("A title far longer than the thirt"));
        QCOMPARE(w.raw().left(18), QByteArray(18, ' '));
    }

    void inUse_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("blank") << QByteArray(128, ' ') << false;
        QTest::newRow("title only") << QByteArray(18, ' ') + padded("Atlas", 110) << true;
        QTest::newRow("control first") << QByteArray(5, ' ') + QByteArray(1, '\x01') + QByteArray(122, 'A') << false;
        QTest::newRow("only the spare bytes") << QByteArray(110, ' ') + QByteArray(18, 'Z') << false;
    }
    void inUse() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, inUse);
        QCOMPARE(BookRecord(raw).isInUse(), inUse);
    }

    void lockerFields() {
        const QByteArray raw = padded("12", 4) + padded("731", 4) + padded("10-22-4", 8) + padded("31-5-17", 8)
                               + padded("", 8) + padded("KEY 88", 8) + padded("2-2-2", 8);
        QCOMPARE(raw.size(), LockerRecord::kLength);
        const LockerRecord l(raw);
        QCOMPARE(l.student(), 12);
        QCOMPARE(l.lockNo().trimmed(), QStringLiteral("731"));
        QCOMPARE(l.combination(1).trimmed(), QStringLiteral("10-22-4"));
        QCOMPARE(l.combination(2).trimmed(), QStringLiteral("31-5-17"));
        QCOMPARE(l.combination(3).trimmed(), QString());
        QCOMPARE(l.combination(4).trimmed(), QStringLiteral("KEY 88"));
        QCOMPARE(l.combination(5).trimmed(), QStringLiteral("2-2-2"));
        QCOMPARE(l.combination(6), QString());
        QVERIFY(l.isUsed());
        QVERIFY(!LockerRecord(QByteArray(48, ' ')).isUsed());
        QCOMPARE(LockerRecord::recordOfLocker(1), 2);
    }

    void activeSet_data() {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("set");
        QTest::newRow("one") << padded("1", 48) << 1;
        QTest::newRow("five") << padded("5", 48) << 5;
        QTest::newRow("blank") << QByteArray(48, ' ') << 0;
        QTest::newRow("zero") << padded("0", 48) << 0;
        QTest::newRow("six") << padded("6", 48) << 0;
        QTest::newRow("two digits") << padded("12", 48) << 0;
        QTest::newRow("right-aligned") << padded("   3", 48) << 3;
    }
    void activeSet() {
        QFETCH(QByteArray, header);
        QFETCH(int, set);
        QCOMPARE(LockerHeader(header).activeSet(), set);
    }

    void headerKeepsItsOtherBytes() {
        LockerHeader h(padded("2", 4) + QByteArray(44, 'q'));
        h.setActiveSet(4);
        QCOMPARE(h.raw(), QByteArray("4   ") + QByteArray(44, 'q'));
    }
};

QTEST_APPLESS_MAIN(TestBookRecords)
#include "tst_book_records.moc"
