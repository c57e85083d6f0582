// The two sorts: the record file into name order (records without a name dropped, whole records
// moved, any number of them, a sort killed midway leaving the old file whole) and an individual
// record into line-letter order with the lines of no known letter after the lettered ones.
#include "records/data/permanent_individual_record.h"
#include "records/data/permanent_record.h"
#include "records/data/permanent_sorts.h"
#include "kill_run.h"
#include "test_support.h"
#include <QFile>
#include <QProcess>

using namespace qm;

namespace {
// A record whose every byte tells it apart: the name, a code, and its number in the last bytes.
QByteArray namedRecord(const QString& name, int tag) {
    PermanentRecord r;
    r.setText(PermanentRecord::Code, QStringLiteral("S97T%1").arg(tag, 3, 10, QLatin1Char('0')));
    r.setText(PermanentRecord::Name, name);
    r.setText(PermanentRecord::CollegeEntered, QStringLiteral("College %1").arg(tag));
    QByteArray raw = r.raw();
    // Four digits, such as 0007 for tag 7, go close to the end of the 512 bytes. A record that was
    // moved in part, or mixed with another, would no longer match.
    raw.replace(500, 4, QByteArray::number(tag).rightJustified(4, '0'));
    return raw;
}

// The records stand one behind the other without separators. The bytes are written directly, so
// the input does not depend on the record file class.
void writeRecords(const test::Sandbox& sb, const QList<QByteArray>& records) {
    QByteArray all;
    for (const QByteArray& r : records)
        all += r;
    sb.writeBytes(QStringLiteral("S97/PERMREC.S97"), all);
}

// Cuts the file every 512 bytes. A damaged length shows as a short last piece, which cannot equal
// a full record.
QList<QByteArray> recordsOf(const test::Sandbox& sb) {
    const QByteArray all = sb.readBytes(QStringLiteral("S97/PERMREC.S97"));
    QList<QByteArray> out;
    for (int at = 0; at < all.size(); at += 512)
        out << all.mid(at, 512);
    return out;
}

// A fixture that cannot be opened reads as empty. In lineSortFixture that does not pass unseen,
// because an empty file is reported as a name mismatch.
QByteArray fixture(const char* name) {
    QFile f(test::fixturePath(QStringLiteral("records/fixtures/permanent/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestPermanentSorts : public QObject {
    Q_OBJECT
private slots:
    void nameSortMovesWholeRecords() {
        test::Sandbox sb;
        const QByteArray brown = namedRecord(QStringLiteral("Brown, Alice"), 1);
        const QByteArray adams = namedRecord(QStringLiteral("Adams, Ruth"), 3);
        writeRecords(sb, {brown, namedRecord(QString(), 2), adams});
        const NameSortResult r = sortStudentNames(QString(), QStringLiteral("S97"));
        // records counts what was read and kept what was written back, so the difference is the
        // number of records dropped for want of a name.
        QCOMPARE(r.records, 3);
        QCOMPARE(r.kept, 2);
        QCOMPARE(recordsOf(sb), (QList<QByteArray>{adams, brown}));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("S97/TEMP.S97"))));
    }

    // The order column lists the old record numbers, from 1, in their new sequence. Numbers that
    // do not appear belong to dropped records.
    void nameSortOrder_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<int>>("order");
        // "Wetherby-Saltonstall" is exactly 20 characters long, so the first names lie beyond the
        // compared part. Both come before the others because a capital W has a lower byte value
        // than the small letters.
        QTest::newRow("first 20 characters agree: record 12 before 9")
            << QStringList{"a", "b", "c", "d", "e", "f", "g", "h", "Wetherby-Saltonstall, Ann", "j", "k", "Wetherby-Saltonstall, Bea"}
            << QList<int>{12, 9, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11};
        // The order is that of the byte values: Z is 90 and a is 97, so "adams" comes last. The
        // shorter "Adams" goes first because its padding blank, 32, is below the comma, 44.
        QTest::newRow("capitals before small letters; shorter before longer")
            << QStringList{"adams, Ruth", "Adams, Ruth", "Adams", "Zola, Emil"} << QList<int>{3, 2, 4, 1};
        // A first byte of 32 or less drops the record. An empty name is stored as 30 blanks, so
        // the same rule covers it.
        QTest::newRow("blank and control first characters are dropped")
            << QStringList{" Indented, Name", "Kept, One", QStringLiteral("\tTab, Name"), QString()} << QList<int>{2};
        // The first letter is byte 201 in Latin-1. Compared as a signed value it would be negative
        // and wrongly come before Z.
        QTest::newRow("bytes above 127 sort after letters")
            << QStringList{QStringLiteral("\u00c9mile, Jean"), QStringLiteral("Zabala, Ines")} << QList<int>{2, 1};
    }
    void nameSortOrder() {
        QFETCH(QStringList, names);
        QFETCH(QList<int>, order);
        QVector<QByteArray> stored;
        for (const QString& n : names)
            stored << n.toLatin1().leftJustified(30);
        // The qm:: prefix is needed: inside the class the plain name means this test function.
        QCOMPARE(QList<int>(qm::nameSortOrder(stored)), order);
    }

    void nameSortKeepsEveryNamedRecord() {
        // More than the old table of 500 held; the entry of record 123 fetches record 123.
        test::Sandbox sb;
        QList<QByteArray> records;
        // The numbers fall from 999 to 360, all of three digits, so text order equals number order
        // and the sorted file is the input turned round.
        for (int i = 1; i <= 640; ++i)
            records << namedRecord(QStringLiteral("Student %1").arg(1000 - i), i);
        writeRecords(sb, records);
        QCOMPARE(sortStudentNames(QString(), QStringLiteral("S97")).kept, 640);
        const QList<QByteArray> sorted = recordsOf(sb);
        QCOMPARE(sorted.size(), 640);
        QCOMPARE(sorted.first(), records.last());
        // Turned round, record n stands at element 640 - n. Record 123, "Student 877", is
        // records[122] here and must be sorted[517] afterwards.
        QCOMPARE(sorted[640 - 123], records[122]);
    }

    void nameSortOfNoNamesLeavesAnEmptyFile() {
        test::Sandbox sb;
        // One record has an empty name and the other begins with a blank, so both are dropped. The
        // old work file is the size of eight records, and none of its bytes may turn up in the
        // result.
        writeRecords(sb, {namedRecord(QString(), 1), namedRecord(QStringLiteral(" late"), 2)});
        sb.writeBytes(QStringLiteral("S97/TEMP.S97"), QByteArray(4096, 'x')); // left by an interrupted sort
        QCOMPARE(sortStudentNames(QString(), QStringLiteral("S97")).kept, 0);
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMREC.S97")), QByteArray());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("S97/TEMP.S97"))));
    }

    void nameSortKilledMidwayLeavesAWholeFile() {
        test::Sandbox sb;
        QList<QByteArray> records;
        for (int i = 1; i <= 200; ++i)
            records << namedRecord(QStringLiteral("Pupil %1").arg(500 - i), i);
        writeRecords(sb, records);
        const QByteArray before = sb.readBytes(QStringLiteral("S97/PERMREC.S97"));
        // The sort runs in a process of its own so that it can die halfway without taking the test
        // along.
        QProcess helper;
        helper.setWorkingDirectory(sb.path());
        helper.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("sort"), QString(), QStringLiteral("S97"), QStringLiteral("100")});
        QVERIFY(helper.waitForFinished(30000));
        // Makes sure that the helper really was stopped. After a normal end the comparison below
        // would say nothing about an interrupted sort.
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMREC.S97")), before);
        // The next sort starts its work file afresh and finishes.
        QCOMPARE(sortStudentNames(QString(), QStringLiteral("S97")).kept, 200);
        QCOMPARE(recordsOf(sb).first(), records.last());
    }

    // A sort killed at any of its steps (under the save lock, while it writes, once the work
    // file is on the disk, once it is in place) leaves the record file as it was or wholly
    // sorted, never a record cut or lost; the next sort gives the sorted file.
    void nameSortKilledAtEveryStep() {
        QList<QByteArray> records;
        // Each seventh record has no name: 600 / 7 gives 85 of them, which leaves 515. The dropped
        // records also make the sorted file shorter than the old one, so the two states cannot be
        // mixed up.
        for (int i = 1; i <= 600; ++i)
            records << namedRecord(i % 7 ? QStringLiteral("Pupil %1").arg(900 - i) : QString(), i);
        QByteArray before;
        for (const QByteArray& r : records)
            before += r;
        // Each run gets a folder with the same input. A failed check in here returns from the
        // lambda alone.
        const auto prepare = [&](const QString& folder) {
            QDir().mkpath(folder + QStringLiteral("/S97"));
            QFile f(folder + QStringLiteral("/S97/PERMREC.S97"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(before) == before.size());
        };
        // A file that is gone reads as "missing", which equals neither the old nor the sorted
        // content, so a lost record file fails the comparison.
        const auto permrec = [](const QString& folder) {
            QFile f(folder + QStringLiteral("/S97/PERMREC.S97"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
        };
        test::KillRun run;
        run.program = QStringLiteral(PERMANENT_HELPER);
        // The last argument is far above the 600 records, so the helper does not stop by itself as
        // it does with 100 in the test before; the kill comes from KillRun.
        run.args = [](const QString&) { return QStringList{QStringLiteral("sort"), QString(), QStringLiteral("S97"), QStringLiteral("100000")}; };
        QTemporaryDir whole;
        prepare(whole.path());
        QString out;
        // Step 0 lets the helper finish. This run supplies both the sorted file to compare with
        // and, in its output, the number of steps there are to kill at.
        QVERIFY(!test::detail::runChild(run, whole.path(), 0, &out));
        const QByteArray after = permrec(whole.path());
        QCOMPARE(after.size(), qsizetype(515 * 512)); // the 85 records without a name are dropped
        // The number follows the last "steps " in the output, whose six characters are skipped.
        // Text that is no number gives 0 and fails the check below.
        const int total = out.mid(out.lastIndexOf(QStringLiteral("steps ")) + 6).trimmed().toInt();
        QVERIFY2(total >= 4, qPrintable(out));
        int sorted = 0;
        for (int n = 1; n <= total; ++n) {
            QTemporaryDir dir;
            prepare(dir.path());
            QVERIFY2(test::detail::runChild(run, dir.path(), n, &out), qPrintable(out));
            const QByteArray now = permrec(dir.path());
            // There is no third state: the file must be the old one or the sorted one, byte for
            // byte.
            QVERIFY2(now == before || now == after, qPrintable(QStringLiteral("killed at step %1 of %2").arg(n).arg(total)));
            sorted += now == after ? 1 : 0;
            // Whatever the kill left in the folder, a plain sort run afterwards must reach the
            // same result. An already sorted file has to come out unchanged.
            sortStudentNames(dir.path() + u'/', QStringLiteral("S97"));
            QCOMPARE(permrec(dir.path()), after);
        }
        // Both outcomes must occur. This proves that the steps lie on both sides of the moment the
        // sorted file takes the old one's place.
        QVERIFY(sorted > 0 && sorted < total);
    }

    void lineSortFixture() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("S97/ADRU.S97"), fixture("lines_unsorted.txt"));
        PermanentRecord r;
        r.setText(PermanentRecord::Code, QStringLiteral("S97ADRU"));
        r.setText(PermanentRecord::Name, QStringLiteral("Adams, Ruth"));
        const LineSortResult res = sortIndividualRecord(QString(), r);
        QCOMPARE(res.outcome, LineSortResult::Sorted);
        // The name is checked along with the sort, so the fixture's first line has to hold "Adams,
        // Ruth".
        QVERIFY(!res.nameMismatch);
        QCOMPARE(sb.readBytes(QStringLiteral("S97/ADRU.S97")), fixture("lines_sorted.txt"));
    }

    void lineSortKeepsGradeLinesFirst() {
        // Typed N, G, W, M, W; grade lines keep their rank order ahead of everything.
        IndividualRecordFile f = IndividualRecordFile::fromTemplate(QStringLiteral("Adams, Ruth"), QStringLiteral("Mrs. Adams"));
        QList<QByteArray>& lines = f.lines();
        lines.move(lines.size() - 1, 0); // the N line first
        // The empty and the indented line are put among the grade lines, so the sort has to take
        // them out from there and not merely leave them at the end.
        lines.insert(5, QByteArray());
        lines.insert(7, QByteArray("   indented"));
        lines << QByteArray("W00 Debate") << QByteArray("A01 typed in the all view");
        f.sortLines();
        for (int i = 0; i < 45; ++i)
            QCOMPARE(f.line(i + 1).left(3), QByteArray("G") + QByteArray::number(10 + i));
        QList<QByteArray> letters;
        for (int i = 46; i <= f.lineCount(); ++i)
            letters << f.line(i).left(3);
        // After the grades come the letters M, E, S, T, W, X and N, an order that is not
        // alphabetical. Lines without a known letter follow in the order they had, and A01 is
        // among them: A is a letter, but not one of the record's.
        QCOMPARE(letters, (QList<QByteArray>{"M  ", "E  ", "S  ", "T  ", "W  ", "W00", "X  ", "N  ", "", "   ", "A01"}));
    }

    void lineSortReports_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("mismatch");
        QTest::addColumn<QByteArray>("after");
        // An empty file counts as sorted, but it has no name line, so the mismatch is reported.
        QTest::newRow("empty file") << "S97ADRU" << QByteArray("") << int(LineSortResult::Sorted) << true << QByteArray("");
        // A wrong name does not stop the sort: the G10 line still moves in front of N1, and the
        // mismatch is reported beside it.
        QTest::newRow("another student's file")
            << "S97ADRU" << QByteArray("N1 x\r\nG10 \"Adams, Rita                   \"\r\n") << int(LineSortResult::Sorted) << true
            << QByteArray("G10 \"Adams, Rita                   \"\r\nN1 x\r\n");
        QTest::newRow("missing file") << "S97ADRU" << QByteArray() << int(LineSortResult::Missing) << false << QByteArray();
        // Without a usable code no file can be named, so the outcome is NoCode and the file in the
        // folder keeps its bytes. The row below gets the same answer for a code whose path would
        // lead out of the class-year folder.
        QTest::newRow("blank code") << "" << QByteArray("x\r\n") << int(LineSortResult::NoCode) << false << QByteArray("x\r\n");
        QTest::newRow("code leaving the folder") << "S97../x" << QByteArray("x\r\n") << int(LineSortResult::NoCode) << false
                                                 << QByteArray("x\r\n");
    }
    void lineSortReports() {
        QFETCH(QString, code);
        QFETCH(QByteArray, content);
        QFETCH(int, outcome);
        QFETCH(bool, mismatch);
        QFETCH(QByteArray, after);
        test::Sandbox sb;
        // The row is known by its tag because an empty and a null QByteArray compare equal, so the
        // content cannot tell the missing file from the empty one. A renamed row needs the same
        // change here.
        const bool missing = QByteArray(QTest::currentDataTag()) == "missing file";
        if (!missing)
            sb.writeBytes(QStringLiteral("S97/ADRU.S97"), content);
        else
            QDir().mkpath(sb.path(QStringLiteral("S97")));
        PermanentRecord r;
        r.setText(PermanentRecord::Code, code);
        r.setText(PermanentRecord::Name, QStringLiteral("Adams, Ruth"));
        const LineSortResult res = sortIndividualRecord(QString(), r);
        QCOMPARE(int(res.outcome), outcome);
        QCOMPARE(res.nameMismatch, mismatch);
        // The sort must neither remove a file nor make one where there was none.
        QCOMPARE(QFile::exists(sb.path(QStringLiteral("S97/ADRU.S97"))), !missing);
        if (!missing)
            QCOMPARE(sb.readBytes(QStringLiteral("S97/ADRU.S97")), after);
    }

    void lineSortKeepsMoreThan500Lines() {
        test::Sandbox sb;
        QByteArray content;
        // The lines run from N700 down to N001. Three digits with leading zeros make text order
        // equal to number order, so line n must be note n after the sort.
        for (int i = 700; i >= 1; --i)
            content += "N" + QByteArray::number(i).rightJustified(3, '0') + " note\r\n";
        sb.writeBytes(QStringLiteral("S97/ADRU.S97"), content);
        PermanentRecord r;
        r.setText(PermanentRecord::Code, QStringLiteral("S97ADRU"));
        sortIndividualRecord(QString(), r);
        const IndividualRecordFile f = IndividualRecordFile::read(sb.path(QStringLiteral("S97/ADRU.S97")));
        QCOMPARE(f.lineCount(), 700);
        QCOMPARE(f.line(1), QByteArray("N001 note"));
        QCOMPARE(f.line(700), QByteArray("N700 note"));
    }
};

QTEST_MAIN(TestPermanentSorts)
#include "tst_permanent_sorts.moc"
