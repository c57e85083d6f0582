// The class absence file of a day: entries read item by item whatever the lines (an entry over
// two lines, a quoted explanation holding commas, a partial last entry dropped), items kept in
// their widths, numbers by their value; a missing file is no entries, any other failure is not.
#include "attendance/data/class_absence_file.h"
#include "base/qep_error.h"
#include "test_support.h"

using namespace qm;
using namespace qm::test;

namespace {
// Gives empty bytes when the fixture cannot be opened. An empty absence file reads as a list
// without entries, so the test then fails where the entries are compared, not here.
QByteArray classFixtureBytes(const QString& name) {
    QFile f(fixturePath(QStringLiteral("attendance/fixtures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestClassAbsenceFile : public QObject {
    Q_OBJECT
private slots:
    void readsTheStoredFixture() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("data/ABS26/ClassAbs.7"), classFixtureBytes(QStringLiteral("ClassAbs.7")));
        // The folder ends in a backslash while the file was written with slashes: fileName has to
        // join the folder, the year 26 and day 7 into a name that reaches data/ABS26/ClassAbs.7.
        qep().DataPath = QStringLiteral("data\\");
        const auto got = ClassAbsenceFile::read(ClassAbsenceFile::fileName(qep().DataPath, QStringLiteral("26"), 7));
        QVERIFY(got);
        const QVector<ClassAbsenceEntry> expected{
            ClassAbsenceEntry::of(QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("left for dentist")),
            ClassAbsenceEntry::of(QStringLiteral("12"), QStringLiteral("004"), QStringLiteral("4"), QStringLiteral("bus late, again")),
            // Course and student on one line, code and explanation on the next.
            ClassAbsenceEntry::of(QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("walked out of lab")),
            ClassAbsenceEntry::of(QStringLiteral("1"), QStringLiteral("23"), QStringLiteral("1"), QStringLiteral("note from home, signed")),
            ClassAbsenceEntry::of(QStringLiteral("9"), QStringLiteral("5"), QStringLiteral("6"),
                                  QStringLiteral("this explanation runs well past its thirty characters")),
        };
        QCOMPARE(*got, expected);
        QCOMPARE(got->at(1).student(), 4);
        QCOMPARE(got->at(1).course(), 12);
        // A short explanation is filled with blanks to 30 characters. The one of the last entry is
        // longer and loses its end: the thirtieth character is the s of pas.
        QCOMPARE(got->at(1).Explanation, QStringLiteral("bus late, again").leftJustified(30));
        QCOMPARE(got->at(4).Explanation, QStringLiteral("this explanation runs well pas"));
    }

    void readsItemsAcrossLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines"); // canonical lines of the entries read
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("one entry, no final line end") << QByteArray("3,12,2,cut") << QStringList{QStringLiteral("3,12,2,cut")};
        QTest::newRow("trailing empty line drops nothing but itself")
            << QByteArray("3,12,2,cut\r\n\r\n") << QStringList{QStringLiteral("3,12,2,cut")};
        QTest::newRow("entry over two lines, LF ends") << QByteArray("3,12\n2,cut\n") << QStringList{QStringLiteral("3,12,2,cut")};
        QTest::newRow("two entries on one line") << QByteArray("3,12,2,a,4,7,6,b\r\n")
                                                 << QStringList{QStringLiteral("3,12,2,a"), QStringLiteral("4,7,6,b")};
        // Blanks around an unquoted item go, zeros within it stay: 003 is not shortened to 3, as
        // the item is kept as text.
        QTest::newRow("blanks and leading zeros") << QByteArray(" 003 ,  012,2, x\r\n") << QStringList{QStringLiteral("003,012,2,x")};
        // After the four items 3, 12, 2 and late, the item again would be the course of a second
        // entry. The bytes end before its student, so that entry is dropped.
        QTest::newRow("unquoted comma ends the explanation; the rest starts the next entry, which the end cuts short")
            << QByteArray("3,12,2,late, again\r\n") << QStringList{QStringLiteral("3,12,2,late")};
        QTest::newRow("partial last entry dropped") << QByteArray("3,12,2,cut\r\n4,5\r\n") << QStringList{QStringLiteral("3,12,2,cut")};
        // The widths are 3, 3, 1 and 30 characters, cut from the right: 1234 gives 123, 56789
        // gives 567, 24 gives 2, and the forty x give thirty.
        QTest::newRow("long items cut to their widths")
            << QByteArray("1234,56789,24,") + QByteArray(40, 'x') + "\r\n"
            << QStringList{QStringLiteral("123,567,2,") + QString(30, u'x')};
    }
    void readsItemsAcrossLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ClassAbs.3"), bytes);
        const auto got = ClassAbsenceFile::read(QStringLiteral("ClassAbs.3"));
        QVERIFY(got);
        // Comparing through line() leaves the padding out of the table: cut is held with 27 blanks
        // after it, but its line ends at the t.
        QStringList out;
        for (const ClassAbsenceEntry& e : *got)
            out << e.line();
        QCOMPARE(out, lines);
    }

    void numbersByValue() {
        const auto e = ClassAbsenceEntry::of(QStringLiteral("012"), QStringLiteral(" 7 "), QStringLiteral("4"));
        QCOMPARE(e.course(), 12);
        QCOMPARE(e.student(), 7);
        QCOMPARE(ClassAbsenceEntry::of(QStringLiteral("abc"), QString(), QString()).course(), 0);
    }

    void missingFileOrFolderIsNoEntries() {
        Sandbox sb;
        // An empty result means there is no file. A file of zero bytes is told apart from it: that
        // gives a result holding an empty list.
        QVERIFY(!ClassAbsenceFile::read(QStringLiteral("ClassAbs.9")));
        QVERIFY(!ClassAbsenceFile::read(QStringLiteral("NOFOLDER\\ClassAbs.9")));
    }

    void unreadableFileIsAnError() {
        Sandbox sb;
        // A folder under the file's name exists but cannot be read as a file, whatever the rights
        // of the user running the test.
        QDir().mkpath(sb.path(QStringLiteral("ClassAbs.9")));
        try {
            ClassAbsenceFile::read(QStringLiteral("ClassAbs.9"));
            QFAIL("a folder in place of the file read as a day without entries");
        } catch (const QepError& e) {
            // With the number of a missing file, a caller could not tell a failed read from a day
            // without entries.
            QVERIFY(e.number() != err::FileNotFound);
        }
    }

    void writesTheCanonicalForm() {
        Sandbox sb;
        const QVector<ClassAbsenceEntry> entries{
            ClassAbsenceEntry::of(QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("2"), QStringLiteral("left for dentist")),
            ClassAbsenceEntry::of(QStringLiteral("12"), QStringLiteral("4"), QStringLiteral("4"), QStringLiteral("bus late, again")),
            ClassAbsenceEntry::of(QStringLiteral("1"), QStringLiteral("23"), QStringLiteral("1"), QStringLiteral("said \"ill\"")),
            ClassAbsenceEntry::of(QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("6")),
        };
        // Double quotes enclose an explanation that holds a comma, so double quotes typed inside
        // one are written as single quotes. The last entry has no explanation, and its line still
        // ends in a comma: without it a reader going item by item would take the next item for the
        // explanation.
        ClassAbsenceFile::write(QStringLiteral("ClassAbs.4"), entries);
        QCOMPARE(sb.readBytes(QStringLiteral("ClassAbs.4")),
                 QByteArray("3,12,2,left for dentist\r\n12,4,4,\"bus late, again\"\r\n1,23,1,\"said 'ill'\"\r\n5,6,6,\r\n"));
        const auto back = ClassAbsenceFile::read(QStringLiteral("ClassAbs.4"));
        QVERIFY(back);
        QCOMPARE(back->size(), 4);
        QCOMPARE(back->at(1), entries[1]);
        QCOMPARE(back->at(2).Explanation.trimmed(), QStringLiteral("said 'ill'"));
    }
};

QTEST_MAIN(TestClassAbsenceFile)
#include "tst_class_absence_file.moc"
