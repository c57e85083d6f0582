// The book list and locker records read from bytes laid out by hand, field by field; the
// tables the editors hold (load, in use, insert, delete, the active set, the holders) and their
// saves: the files written whole, the roster's locker field written under its lock, and a locker
// save beside another machine's grade saves.
#include "base/qep_error.h"
#include "base/record_file.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "books/data/locker_save.h"
#include "students/tst_grade_fixture.h"
#include "test_support.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
QByteArray padded(const QByteArray& text, int width) { return text.leftJustified(width, ' ', true); }

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

QByteArray fixture(const QString& name) {
    return readAll(QString::fromLocal8Bit(qgetenv("QM_SOURCE_DIR")) + QStringLiteral("/tests/books/fixtures/") + name);
}

// An entry carrying its original number at byte 4 (inside the in-use test of both files).
QByteArray numbered(int n, int length) { return QByteArray(4, ' ') + padded(QByteArray::number(n), length - 4); }

// The table's used entries as "position:original number", in order.
QString describe(const RecordTable& t) {
    QStringList out;
    for (int k = 1; k <= t.capacity(); ++k)
        if (t.isUsed(k))
            out << QStringLiteral("%1:%2").arg(k).arg(QString::fromLatin1(t.entry(k).mid(4, 4).trimmed()));
    return out.join(u',');
}

QByteArray lockerBytes(const QByteArray& student, const QByteArray& lock = "4100") {
    return padded(student, 4) + padded(lock, 4) + padded("1-2-3", 40);
}

// Six lockers, locks 4001 to 4006: students 11, 12 and 15 in lockers 1, 2 and 5; set 1.
LockerTable sixLockers() {
    LockerTable t;
    t.setHeader(padded("1", 48));
    const char* students[] = {"11", "12", "", "", "15", ""};
    for (int k = 1; k <= 6; ++k)
        t.setLocker(k, LockerRecord(lockerBytes(students[k - 1], QByteArray::number(4000 + k))));
    t.loadBytes(t.fileBytes(), QStringLiteral("LOCKERS.L26"));
    return t;
}

// Edits as an editor makes them, separated by ";": "3=21" gives locker 3 to student 21 ("3="
// frees it), "+2" inserts at locker 2, "-3" deletes locker 3, "set=4" makes set 4 active.
void edit(LockerTable& t, const QString& ops) {
    for (const QString& op : ops.split(u';', Qt::SkipEmptyParts)) {
        if (op.startsWith(u'+')) {
            t.insertAt(op.mid(1).toInt());
        } else if (op.startsWith(u'-')) {
            t.removeAt(op.mid(1).toInt());
        } else if (op.startsWith(QStringLiteral("set="))) {
            t.setHeader(padded(op.mid(4).toLatin1(), 48));
        } else {
            const int k = op.section(u'=', 0, 0).toInt();
            LockerRecord l = t.locker(k);
            l.setStudentNo(op.section(u'=', 1));
            t.setLocker(k, l);
        }
    }
}

// "set N" and each locker with a lock as "k:lock/student".
QString lockersOf(const LockerTable& t) {
    QStringList out{QStringLiteral("set ") + t.headerRecord().activeSetText().trimmed()};
    for (int k = 1; k <= t.capacity(); ++k)
        if (!t.locker(k).lockNo().trimmed().isEmpty())
            out << QStringLiteral("%1:%2/%3").arg(k).arg(t.locker(k).lockNo().trimmed(), t.locker(k).studentNo().trimmed());
    return out.join(u' ');
}

// Another machine holding the lock of the roster's third student until told to let go.
bool holdThirdStudent(QProcess& holder, const QString& path) {
    holder.start(QStringLiteral(LOCK_HOLDER), {path, QStringLiteral("512"), QStringLiteral("3")});
    return holder.waitForStarted() && holder.waitForReadyRead(10000) && holder.readLine().trimmed() == "locked";
}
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
    void inUseByTable_data() {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<bool>("inUse");
        QTest::newRow("blank") << QByteArray(48, ' ') << false;
        QTest::newRow("student only") << padded("12", 48) << true;
        QTest::newRow("a combination only") << QByteArray(40, ' ') + padded("7-7-7", 8) << true;
        QTest::newRow("control character first") << QByteArray(3, ' ') + "\t" + padded("12", 44) << false;
        QTest::newRow("zero byte first") << QByteArray(1, '\0') + padded("12", 47) << false;
    }
    // The last used locker passes over entries whose first character is a control character.
    void inUseByTable() {
        QFETCH(QByteArray, raw);
        QFETCH(bool, inUse);
        LockerTable t;
        t.setLocker(2, LockerRecord(lockerBytes("1")));
        t.setEntry(7, raw);
        QCOMPARE(t.isUsed(7), inUse);
        QCOMPARE(t.lastUsed(), inUse ? 7 : 2);
        QCOMPARE(LockerTable().lastUsed(), 1);
        QCOMPARE(BookTable().lastUsed(), 1);
    }

    // Insert and delete at either end, in the middle and on full lists, on both lists.
    void insertDelete_data() {
        QTest::addColumn<bool>("lockers");
        QTest::addColumn<QList<int>>("used");
        QTest::addColumn<QString>("op");
        QTest::addColumn<int>("at");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");
        QTest::newRow("books: insert at 1") << false << QList<int>{1, 2} << "insert" << 1 << true << "2:1,3:2";
        QTest::newRow("books: insert before 12") << false << QList<int>{1, 12, 299} << "insert" << 12 << true << "1:1,13:12,300:299";
        QTest::newRow("books: insert at 300, blank") << false << QList<int>{1, 299} << "insert" << 300 << true << "1:1,299:299";
        QTest::newRow("books: insert, 300 in use") << false << QList<int>{1, 300} << "insert" << 5 << false << "1:1,300:300";
        QTest::newRow("books: delete 1") << false << QList<int>{1, 2, 300} << "delete" << 1 << true << "1:2,299:300";
        QTest::newRow("books: delete 12") << false << QList<int>{11, 12, 13, 300} << "delete" << 12 << true << "11:11,12:13,299:300";
        QTest::newRow("books: delete 300") << false << QList<int>{1, 300} << "delete" << 300 << true << "1:1";
        QTest::newRow("lockers: insert at 5") << true << QList<int>{4, 5, 1499} << "insert" << 5 << true << "4:4,6:5,1500:1499";
        QTest::newRow("lockers: insert, 1500 in use") << true << QList<int>{1, 1500} << "insert" << 1 << false << "1:1,1500:1500";
        QTest::newRow("lockers: insert at 1500, blank") << true << QList<int>{1499} << "insert" << 1500 << true << "1499:1499";
        QTest::newRow("lockers: delete 5 of 20") << true << QList<int>{4, 5, 6, 20} << "delete" << 5 << true << "4:4,5:6,19:20";
        QTest::newRow("lockers: delete 1500") << true << QList<int>{1, 1500} << "delete" << 1500 << true << "1:1";
    }
    void insertDelete() {
        QFETCH(bool, lockers);
        QFETCH(QList<int>, used);
        QFETCH(QString, op);
        QFETCH(int, at);
        QFETCH(bool, done);
        QFETCH(QString, after);
        BookTable books;
        LockerTable lockerTable;
        RecordTable& t = lockers ? static_cast<RecordTable&>(lockerTable) : books;
        for (int n : used)
            t.setEntry(n, numbered(n, t.recordLength()));
        if (op == u"insert")
            QCOMPARE(t.insertAt(at), done);
        else
            t.removeAt(at);
        QCOMPARE(describe(t), after);
    }

    // What Save writes: blank entries before the last in use kept, trailing ones dropped, the
    // header and the spare bytes as read; records beyond the table kept, in their places.
    void fileBytes_data() {
        QTest::addColumn<bool>("lockers");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("saved");
        const QByteArray book1 = padded("Mathematics", 110) + padded("spare", 18), blankBook(128, ' ');
        QTest::newRow("books: trailing blanks dropped") << false << book1 + blankBook + book1 + blankBook + blankBook
                                                        << book1 + blankBook + book1;
        QTest::newRow("books: missing") << false << QByteArray() << blankBook;
        QTest::newRow("books: a short last record") << false << book1 + QByteArray("Atlas") << book1 + padded("Atlas", 128);
        QByteArray beyond;
        for (int n = 0; n < 302; ++n)
            beyond += n == 301 ? padded("Book 302", 128) : n == 0 ? book1 : blankBook;
        QTest::newRow("books: 302 records") << false << beyond << beyond;
        const QByteArray header = padded("2   kept as read", 48);
        QTest::newRow("lockers") << true << header + lockerBytes("3") + QByteArray(48, ' ') + lockerBytes("") + QByteArray(48, ' ')
                                 << header + lockerBytes("3") + QByteArray(48, ' ') + lockerBytes("");
        QTest::newRow("lockers: missing") << true << QByteArray() << QByteArray(96, ' ');
        QTest::newRow("lockers: header only") << true << header << header + QByteArray(48, ' ');
    }
    void fileBytes() {
        QFETCH(bool, lockers);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, saved);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("LIST.L26"));
        if (!file.isEmpty())
            writeAll(path, file);
        BookTable books;
        LockerTable lockerTable;
        RecordTable& t = lockers ? static_cast<RecordTable&>(lockerTable) : books;
        t.load(path);
        QCOMPARE(QFile::exists(path), !file.isEmpty()); // reading creates nothing
        QCOMPARE(t.bytesRead(), file);
        QCOMPARE(t.fileBytes(), saved);
        QVERIFY(t.save(path, QStringLiteral("LIST.L26"), {}));
        QCOMPARE(readAll(path), saved);
        QCOMPARE(t.bytesRead(), saved);
    }

    // A file changed elsewhere since it was read is replaced only when the question says so.
    void saveAsksWhenChangedElsewhere() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("BOOK.L26"));
        writeAll(path, padded("Atlas", 128));
        BookTable t;
        t.load(path);
        BookRecord b = t.book(2);
        b.setField(BookRecord::Title, QStringLiteral("Mine"));
        t.setBook(2, b);
        writeAll(path, padded("Theirs", 128));
        int asked = 0;
        QVERIFY(!t.save(path, QStringLiteral("BOOK.L26"), [&] { return ++asked, false; }));
        QCOMPARE(asked, 1);
        QCOMPARE(readAll(path), padded("Theirs", 128));
        QVERIFY(t.save(path, QStringLiteral("BOOK.L26"), [&] { return ++asked, true; }));
        QCOMPARE(readAll(path).mid(128 + 18, 4), QByteArray("Mine"));
        // Unchanged since: no question.
        QVERIFY(t.save(path, QStringLiteral("BOOK.L26"), [&] { return ++asked, false; }));
        QCOMPARE(asked, 2);
    }

    void activeSetCycle_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("next");
        QTest::newRow("blank") << "" << 1;
        QTest::newRow("1") << "1" << 2;
        QTest::newRow("4") << "4" << 5;
        QTest::newRow("5") << "5" << 1;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("7") << "7" << 1;
        QTest::newRow("-3") << "-3" << 1;
        QTest::newRow("not a number") << "x" << 1;
        QTest::newRow("right-aligned") << "   2" << 3;
    }
    void activeSetCycle() {
        QFETCH(QString, stored);
        QFETCH(int, next);
        LockerTable t;
        t.setHeader(padded(stored.toLatin1(), 4) + padded("rest of the header", 44));
        QCOMPARE(t.cycleActiveSet(), next);
        QCOMPARE(t.header(), QByteArray::number(next) + "   " + padded("rest of the header", 44));
    }

    // Each student the lockers name, with the highest locker naming them; no one for 0 or text.
    void holders() {
        LockerTable t;
        t.setLocker(3, LockerRecord(lockerBytes("25")));
        t.setLocker(9, LockerRecord(lockerBytes("25")));
        t.setLocker(4, LockerRecord(lockerBytes("0")));
        t.setLocker(5, LockerRecord(lockerBytes("ab")));
        t.setLocker(6, LockerRecord(lockerBytes("7")));
        QCOMPARE(t.holders(), (QMap<int, int>{{7, 6}, {25, 9}}));
        t.clearStudents();
        QVERIFY(t.holders().isEmpty());
        QCOMPARE(t.locker(6).lockNo(), QStringLiteral("4100"));
        QCOMPARE(t.lastUsed(), 9);
    }

    // Save after another machine saved the locker file: the lockers this editor did not touch
    // (even those its inserts and deletes moved) take the other machine's entries, its own
    // changes win, and the lockers both changed are counted.
    void mergeWithAnotherMachine_data() {
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        QTest::addColumn<int>("conflicts");
        QTest::newRow("different lockers") << "3=21" << "4=22"
                                           << "set 1 1:4001/11 2:4002/12 3:4003/21 4:4004/22 5:4005/15 6:4006/" << 0;
        QTest::newRow("the same locker") << "3=21" << "3=22"
                                         << "set 1 1:4001/11 2:4002/12 3:4003/21 4:4004/ 5:4005/15 6:4006/" << 1;
        QTest::newRow("a locker freed there") << "3=21" << "1="
                                              << "set 1 1:4001/ 2:4002/12 3:4003/21 4:4004/ 5:4005/15 6:4006/" << 0;
        QTest::newRow("an insert here") << "+2" << "4=22"
                                        << "set 1 1:4001/11 3:4002/12 4:4003/ 5:4004/22 6:4005/15 7:4006/" << 0;
        QTest::newRow("a delete here of their locker") << "-3" << "3=22"
                                                       << "set 1 1:4001/11 2:4002/12 3:4004/ 4:4005/15 5:4006/" << 1;
        QTest::newRow("the active set here") << "set=4" << "2="
                                             << "set 4 1:4001/11 2:4002/ 3:4003/ 4:4004/ 5:4005/15 6:4006/" << 0;
    }
    void mergeWithAnotherMachine() {
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        QFETCH(int, conflicts);
        const LockerTable atOpen = sixLockers();
        LockerTable editor = atOpen, other = atOpen;
        edit(editor, mine);
        edit(other, theirs);
        LockerTable now;
        now.loadBytes(other.fileBytes(), QStringLiteral("LOCKERS.L26"));
        int both = -1;
        const LockerTable out = mergeLockers(editor, atOpen, now, &both);
        QCOMPARE(lockersOf(out), merged);
        QCOMPARE(both, conflicts);
    }

    // No student ends in two lockers: the one this editor gave them is asked about; Yes frees the
    // other, No gives the new one back its holder as read. Two lockers already in the file: the
    // higher is the one asked about.
    void oneLockerAStudent_data() {
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("holders");
        QTest::newRow("mine and theirs, Yes") << "3=21" << "4=21" << true << "21:4>3" << "1:11 2:12 3:21 5:15";
        QTest::newRow("mine and theirs, No") << "3=21" << "4=21" << false << "21:4>3" << "1:11 2:12 4:21 5:15";
        QTest::newRow("mine over a holder, Yes") << "1=15" << "" << true << "15:5>1" << "1:15 2:12";
        QTest::newRow("mine over a holder, No") << "2=11" << "" << false << "11:1>2" << "1:11 2:12 5:15";
        QTest::newRow("both from elsewhere, Yes") << "" << "6=12" << true << "12:2>6" << "1:11 5:15 6:12";
        QTest::newRow("both from elsewhere, No") << "" << "6=12" << false << "12:2>6" << "1:11 2:12 5:15";
    }
    void oneLockerAStudent() {
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(bool, yes);
        QFETCH(QString, asked);
        QFETCH(QString, holders);
        const LockerTable atOpen = sixLockers();
        LockerTable editor = atOpen, other = atOpen;
        edit(editor, mine);
        edit(other, theirs);
        LockerTable now;
        now.loadBytes(other.fileBytes(), QStringLiteral("LOCKERS.L26"));
        LockerTable out = mergeLockers(editor, atOpen, now, nullptr);
        QStringList questions;
        settleDoubleHolders(out, editor, atOpen, [&](int s, int from, int to) {
            questions << QStringLiteral("%1:%2>%3").arg(s).arg(from).arg(to);
            return yes;
        });
        QCOMPARE(questions.join(u' '), asked);
        QStringList held;
        for (int k = 1; k <= 6; ++k)
            if (out.locker(k).student() > 0)
                held << QStringLiteral("%1:%2").arg(k).arg(out.locker(k).student());
        QCOMPARE(held.join(u' '), holders);
    }

    void moveQuestion_data() {
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("question");
        QTest::newRow("F") << "F" << "Abbott, Ines already has locker 4102: move her to 4109?";
        QTest::newRow("m") << "m" << "Abbott, Ines already has locker 4102: move him to 4109?";
        QTest::newRow("none") << "" << "Abbott, Ines already has locker 4102: move them to 4109?";
        QTest::newRow("other") << "X" << "Abbott, Ines already has locker 4102: move them to 4109?";
    }
    void moveQuestion() {
        QFETCH(QString, sex);
        QFETCH(QString, question);
        QCOMPARE(lockerMoveQuestion(QStringLiteral("Abbott, Ines   "), sex.isEmpty() ? QChar() : sex.at(0), 4102, 4109), question);
    }

    // A locker file that is not one is named as damaged when it is read and when a save finds
    // it in place: nothing of it reaches the roster.
    void damagedLockerFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("damage");
        QRandomGenerator random(58);
        QByteArray noise(48 * 40, '\0');
        for (char& c : noise)
            c = char(random.bounded(256));
        const QByteArray good = padded("2", 48) + lockerBytes("1") + lockerBytes("3");
        QTest::newRow("random bytes") << noise << "holds a character that is not text in record 2";
        QTest::newRow("cut inside a record") << good.left(48 * 2 + 20) << "ends inside a record";
        QTest::newRow("a tab in a combination") << good.left(48 * 2 + 12) + '\t' + good.mid(48 * 2 + 13)
                                                << "holds a character that is not text in record 3";
        QTest::newRow("a control character as the active set") << QByteArray("\x02") + good.mid(1)
                                                              << "holds a character that is not text in record 1";
        QTest::newRow("zero bytes") << QByteArray(48 * 5, '\0') << "";
        QTest::newRow("letters of the code page") << padded("1", 48) + lockerBytes("1", "\xc9t\xe9") << "";
        QTest::newRow("the header's spare bytes") << padded("1", 4) + QByteArray(44, '\x01') + lockerBytes("1") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void damagedLockerFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, damage);
        QCOMPARE(lockerFileDamage(bytes), damage);
        QTemporaryDir dir;
        const QString lockers = dir.filePath(QStringLiteral("LOCKERS.L26"));
        const QString roster = dir.filePath(QStringLiteral("STUDENT.L26"));
        writeAll(roster, fixture(QStringLiteral("STUDENT.L26")));
        writeAll(lockers, bytes);
        LockerTable t;
        try {
            t.load(lockers);
            QVERIFY2(damage.isEmpty(), "a damaged locker file was read");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 321);
            QCOMPARE(e.description(), QStringLiteral("LOCKERS.L26 %1: the file is damaged").arg(damage));
        }
        // Read while it was good; the damaged file in its place by the time of the save.
        writeAll(lockers, padded("1", 48) + lockerBytes("3"));
        LockerTable editor;
        editor.load(lockers);
        edit(editor, QStringLiteral("2=1"));
        writeAll(lockers, bytes);
        LockerSaveHooks hooks;
        hooks.saveIntoChanged = [](int) { return true; };
        int number = 0;
        try {
            saveLockers(editor, lockers, QStringLiteral("LOCKERS.L26"), roster, hooks);
        } catch (const QepError& e) {
            number = e.number();
        }
        QCOMPARE(number, damage.isEmpty() ? 0 : 321);
        if (!damage.isEmpty()) {
            QCOMPARE(readAll(lockers), bytes);
            QCOMPARE(readAll(roster), fixture(QStringLiteral("STUDENT.L26")));
        }
    }

    // Only the locker field of a roster record changes; a former holder is blanked only while
    // the roster still holds the locker that named them; numbers beyond the roster are passed over.
    void rosterLockerNumbers() {
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("data"));
        const QString path = dir.filePath(QStringLiteral("data/student.l26"));
        writeAll(path, fixture(QStringLiteral("STUDENT.L26")));
        // At open lockers 3 and 5 named students 1 and 2 (and 9 named student 40, past the roster);
        // now student 3 holds locker 4 and student 2 still holds 5. The roster is named as the
        // ID file names it: a backslash after the folder, the file in capitals.
        const LockerSaveResult r = writeLockerNumbers(dir.path() + QStringLiteral("/data\\STUDENT.L26"),
                                                      {{2, 5}, {3, 4}, {40, 9}}, {{1, 3}, {2, 5}, {40, 9}}, LockerSaveHooks{});
        QCOMPARE(readAll(path), fixture(QStringLiteral("STUDENT.L26.saved")));
        QCOMPARE(r.rosterWritten, 2);
        QCOMPARE(r.blanked, 1);
        QVERIFY(!r.stopped);
        // A roster whose record holds another number than the locker it gave up keeps it.
        const LockerSaveResult again = writeLockerNumbers(path, {}, {{3, 9}}, LockerSaveHooks{});
        QCOMPARE(again.rosterWritten, 0);
        QCOMPARE(readAll(path), fixture(QStringLiteral("STUDENT.L26.saved")));
        // No roster: nothing written, none created.
        const QString none = dir.filePath(QStringLiteral("STUDENT.L27"));
        QCOMPARE(writeLockerNumbers(none, {{1, 1}}, {}, LockerSaveHooks{}).rosterWritten, 0);
        QVERIFY(!QFile::exists(none));
    }

    // A roster record locked on another machine: retried while the hook says so, else the
    // save stops and no record changes, those before it included.
    void rosterRecordInUse_data() {
        QTest::addColumn<bool>("waitForIt");
        QTest::newRow("retried until free") << true;
        QTest::newRow("given up") << false;
    }
    void rosterRecordInUse() {
        QFETCH(bool, waitForIt);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STUDENT.L26"));
        writeAll(path, fixture(QStringLiteral("STUDENT.L26")));
        QProcess holder;
        QVERIFY(holdThirdStudent(holder, path));
        int failures = 0;
        LockerSaveHooks hooks;
        hooks.retry = [&](const QepError& e) {
            ++failures;
            if (e.number() != 70 || !waitForIt)
                return false;
            holder.write("\n"); // the other machine lets go
            holder.waitForFinished(10000);
            return true;
        };
        const LockerSaveResult r = writeLockerNumbers(path, {{2, 5}, {3, 4}}, {{1, 3}, {2, 5}}, hooks);
        QCOMPARE(failures, 1);
        QCOMPARE(r.stopped, !waitForIt);
        QCOMPARE(test::readStudent(path, 1).lockerNo(), waitForIt ? QStringLiteral("    ") : QStringLiteral("3   "));
        QCOMPARE(test::readStudent(path, 3).lockerNo(), waitForIt ? QStringLiteral("4   ") : QStringLiteral("7   "));
        holder.write("\n");
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
    }

    // While the save waited on a record another machine held, that machine (a pack and sort)
    // replaced the roster whole: the numbers would go into the old copy, where record n may be
    // another student, so the save stops with the file-replaced error and writes nothing.
    void rosterReplacedWhileTheSaveWaited() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("STUDENT.L26"));
        writeAll(path, fixture(QStringLiteral("STUDENT.L26")));
        QProcess holder;
        QVERIFY(holdThirdStudent(holder, path));
        bool replaced = false;
        LockerSaveHooks hooks;
        hooks.retry = [&](const QepError&) {
            replaced = test::replaceFileByRename(path);
            holder.write("\n");
            holder.waitForFinished(10000);
            return true;
        };
        int number = 0;
        try {
            writeLockerNumbers(path, {{2, 5}, {3, 4}}, {{1, 3}, {2, 5}}, hooks);
        } catch (const QepError& e) {
            number = e.number();
        }
        QVERIFY(replaced);
        QCOMPARE(number, 75);
        QCOMPARE(readAll(path), fixture(QStringLiteral("STUDENT.L26")));
        holder.closeWriteChannel();
        holder.waitForFinished(10000);
    }

    // Two machines: one saving lockers round after round, the other saving one course's marks
    // for the same students, each answering its question either way. Both keep every change.
    void lockerSaveBesideGradeSave_data() {
        QTest::addColumn<QString>("answer");
        QTest::newRow("grade question answered Yes") << QStringLiteral("yes");
        QTest::newRow("grade question answered No") << QStringLiteral("no");
    }
    void lockerSaveBesideGradeSave() {
        QFETCH(QString, answer);
        QTemporaryDir dir;
        const QString roster = dir.filePath(QStringLiteral("STUDENT.L26"));
        const QString lockers = dir.filePath(QStringLiteral("LOCKERS.L26"));
        QVector<test::Student> students;
        for (int i = 1; i <= 10; ++i)
            students << test::Student{QStringLiteral("Student %1").arg(i), QStringLiteral("7A"), QStringLiteral("1"),
                                      {QStringLiteral("4")}};
        test::writeRoster(roster, students);
        const QString list = QStringLiteral("1,2,3,4,5,6,7,8,9,10");
        constexpr int kRounds = 80;
        QProcess lockerMachine, gradeMachine;
        lockerMachine.start(QStringLiteral(LOCKER_SAVE_HELPER), {lockers, roster, list, QString::number(kRounds)});
        gradeMachine.start(QStringLiteral(GRADE_SAVE_HELPER), {QStringLiteral("stress"), roster, QStringLiteral("4"), list,
                                                               QStringLiteral("0"), QString::number(kRounds), answer});
        for (QProcess* p : {&lockerMachine, &gradeMachine}) {
            QVERIFY(p->waitForStarted());
            QVERIFY(p->waitForFinished(240000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QStringList lockerOut = QString::fromLatin1(lockerMachine.readAll()).simplified().split(u' ');
        const QStringList gradeOut = QString::fromLatin1(gradeMachine.readAll()).simplified().split(u' ');
        QCOMPARE(lockerOut.value(0), QStringLiteral("rounds"));
        QCOMPARE(gradeOut.value(6), QStringLiteral("lost"));
        QCOMPARE(gradeOut.value(7), QStringLiteral("0"));
        for (int i = 0; i < 10; ++i) {
            const ReportCardRecord r = test::readStudent(roster, i + 1);
            QCOMPARE(r.lockerNo().trimmed(), QString::number(1 + (i + kRounds - 1) % 10));
            QCOMPARE(r.mark(1, ReportCardRecord::MarkField::Q1Grade).trimmed(), gradeOut.value(9));
        }
    }
};

QTEST_APPLESS_MAIN(TestBookRecords)
#include "tst_book_records.moc"
