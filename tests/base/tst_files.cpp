/*
 * Checks the file layer against real files in temporary folders: record files with their locks and
 * saves, text files, and the rules that turn stored names into paths. Most slots put exact bytes
 * on disk with writeRaw, act through the tested functions, and read the bytes back raw or through
 * the same functions. Expected failures arrive as QepError, and the tests compare its number and
 * often its text, which should name the file. The slots share one folder, so they keep apart by
 * file name; those that count folder entries or need a fresh file make a folder of their own. The
 * lock test also needs LOCK_HOLDER defined as the path of a helper program.
 */
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/open_files.h"
#include "base/qep_error.h"
#include "base/record.h"
#include "base/record_file.h"
#include "base/record_update.h"
#include "base/text_file.h"
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <QProcess>
#include <functional>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace qm;

// The folder `dir` lives as long as the test object, so files written by one slot are still there
// for the next. A new slot should use a name of its own, or remove the file first as
// readWriteAppend does.
class TestFiles : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString at(const QString& n) const { return dir.filePath(n); }
    // Opening for writing empties an existing file, so each data row starts from exactly the bytes
    // given. A failing QVERIFY here leaves only this helper: the test is marked failed, but its
    // caller goes on.
    static void writeRaw(const QString& path, const QByteArray& b) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // A file that cannot be opened gives an empty array, so a missing file and an empty one look
    // alike to the caller.
    static QByteArray readRaw(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void countIsWholeRecords_data() {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("three") << 3 * 16 << 3;
        // 57 bytes hold three records of 16 with 9 left over, and the leftover is not counted.
        QTest::newRow("partial tail") << 3 * 16 + 9 << 3;
        QTest::newRow("short") << 15 << 0;
    }
    void countIsWholeRecords() {
        QFETCH(int, bytes);
        QFETCH(int, count);
        const QString p = at(QStringLiteral("count.L"));
        writeRaw(p, QByteArray(bytes, 'x'));
        RecordFile f(p, 16);
        QCOMPARE(f.count(), count);
    }

    // Record numbers start at 1, and append() returns the number of the record it added. Shorter
    // data is filled with blanks to the record length and longer data is cut.
    void readWriteAppend() {
        const QString p = at(QStringLiteral("rw.L"));
        QFile::remove(p);
        RecordFile f(p, 8);
        QCOMPARE(f.count(), 0);
        QCOMPARE(f.append("AAAAAAAA"), 1);
        QCOMPARE(f.append("BB"), 2);
        // Twelve bytes go to a record of eight. The extra four must not spill into record 2, which
        // is read back next.
        f.write(1, "CCCCCCCCCCCC");
        QCOMPARE(f.read(1), QByteArray("CCCCCCCC"));
        QCOMPARE(f.read(2), QByteArray("BB      "));
        QCOMPARE(f.read(9), QByteArray(8, ' ')); // never written: blank
        f.close();
        // The file still ends after 16 bytes, so reading record 9 did not extend it.
        QCOMPARE(readRaw(p), QByteArray("CCCCCCCCBB      "));
    }

    // 1000 records of 8 bytes, each its number, then a part record; gives the whole records.
    static QByteArray writeNumberedRecords(const QString& p) {
        // The records run from ".......1" to "....1000", 8000 bytes in all. The four bytes of
        // "part" go to disk but not into the returned value, so callers can compare it directly
        // with the whole records they read.
        QByteArray bytes;
        for (int n = 1; n <= 1000; ++n)
            bytes += QByteArray::number(n).rightJustified(8, '.');
        writeRaw(p, bytes + "part");
        return bytes;
    }

    // Read in blocks: every whole record once, in order, whatever the block; a part record at
    // the end is none; the reader may stop.
    void readInBlocksGivesEveryRecordOnce_data() {
        QTest::addColumn<int>("block");
        QTest::newRow("one record") << 1;
        QTest::newRow("a block that does not divide the file") << 7;
        QTest::newRow("larger than the file") << 5000;
    }
    void readInBlocksGivesEveryRecordOnce() {
        QFETCH(int, block);
        // This folder hides the member of the same name and gives each row a fresh file.
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("F.L98"));
        const QByteArray bytes = writeNumberedRecords(p);
        const RecordFile f(p, 8, RecordFile::Mode::ReadOnly);
        QByteArray seen;
        int expectedFirst = 1;
        f.readInBlocks(
            [&](QByteArrayView b, int first) {
                // Returning false ends the reading. A block out of order therefore shows up below
                // as bytes missing from `seen`.
                if (first != expectedFirst)
                    return false;
                seen += b;
                // `first` is the record number of the block's first record, so the next block must
                // start as many records later as this one held.
                expectedFirst += int(b.size() / 8);
                return true;
            },
            block);
        QCOMPARE(seen, bytes);
        int calls = 0;
        f.readInBlocks([&](QByteArrayView, int) { return ++calls < 2; }, block);
        // The callback agrees once and then refuses, so two calls are the most there can be. The
        // division rounds up to the number of blocks: for 7 it is 1006 / 7 = 143, cut to 2; for
        // 5000 it is 5999 / 5000 = 1, as one block covers the file.
        QCOMPARE(calls, std::min(2, (1000 + block - 1) / block));
    }

    // Each record up to the last asked for, as read() gives it, across blocks, a part record
    // and the end of the file.
    void readEachGivesWhatReadGives_data() {
        QTest::addColumn<int>("last");
        QTest::newRow("none") << 0;
        QTest::newRow("across a block") << 300;
        QTest::newRow("every whole record") << 1000;
        // Record 1001 is "part" filled up with blanks, and record 1002 lies wholly past the end,
        // so it reads as eight blanks.
        QTest::newRow("the part record and past the end") << 1002;
    }
    void readEachGivesWhatReadGives() {
        QFETCH(int, last);
        QTemporaryDir dir;
        const QString p = dir.filePath(QStringLiteral("F.L98"));
        const QByteArray bytes = writeNumberedRecords(p);
        const RecordFile f(p, 8, RecordFile::Mode::ReadOnly);
        QList<QByteArray> seen, expected;
        f.readEach(last, [&](int n, const QByteArray& record) {
            // A failed comparison returns from the lambda only. The reading goes on, but the
            // failure is recorded and the record is missing from `seen`.
            QCOMPARE(n, int(seen.size()) + 1);
            seen << record;
        });
        for (int n = 1; n <= last; ++n)
            expected << f.read(n);
        QCOMPARE(seen, expected);
    }

    // Eleven bytes make one whole record and three stray bytes. count() ignores the strays,
    // read(2) fills them up with blanks, and append() takes record 2 as the next free one, so the
    // file ends at 16 bytes with the strays gone.
    void shortLastRecordIsNotAnEntityButReadsBlankFilled() {
        const QString p = at(QStringLiteral("short.L"));
        writeRaw(p, QByteArray("12345678abc"));
        RecordFile f(p, 8);
        QCOMPARE(f.count(), 1);
        QCOMPARE(f.read(2), QByteArray("abc     "));
        // Appending lands after the whole records, overwriting the stray bytes.
        QCOMPARE(f.append("ZZZZZZZZ"), 2);
        QCOMPARE(readRaw(p), QByteArray("12345678ZZZZZZZZ"));
    }

    // A missing file gives 53 when opened read-only. The default mode creates a missing file but
    // not a missing folder, which gives 76.
    void missingReadOnlyFileIs53() {
        try {
            RecordFile f(at(QStringLiteral("nothere.L")), 8, RecordFile::Mode::ReadOnly);
            QFAIL("no error");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
        }
        try {
            RecordFile f(at(QStringLiteral("nofolder/x.L")), 8);
            QFAIL("no error");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 76);
        }
    }

    void lockHeldByAnotherProcessIsRefusedWith70() {
        const QString p = at(QStringLiteral("lock.L"));
        writeRaw(p, QByteArray(3 * 16, ' '));
        QProcess holder;
        // The arguments repeat what this test uses itself: the same file, the record length 16 and
        // record 2.
        holder.start(QStringLiteral(LOCK_HOLDER), {p, QStringLiteral("16"), QStringLiteral("2")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        // Waiting for this line keeps the order right: the lock attempt below must not run before
        // the other process holds the record.
        QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

        RecordFile f(p, 16);
        try {
            f.lock(2);
            QFAIL("lock granted while held elsewhere");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 70);
        }
        // Records 1 and 3 lie directly on both sides of the held one, so a lock reaching even one
        // byte too far would be refused here.
        f.lock(1); // other records stay free
        f.lock(3);
        f.unlock(1);
        f.unlock(3);

        // The newline and the closed channel tell the helper to finish. Its exit is awaited before
        // record 2 is tried again, since until then the lock may still be held.
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(holder.exitCode(), 0);
        f.lock(2); // granted after release
        QVERIFY(f.isLocked(2));
        {
            // The plain lock is given up first, so that the lock seen inside the block is the one
            // RecordLock took. Leaving the block must release it, which the check after the brace
            // confirms.
            f.unlock(2);
            RecordLock scoped(f, 2);
            QVERIFY(f.isLocked(2));
        }
        QVERIFY(!f.isLocked(2));
    }

    // A record save on a file held open while another machine replaced it whole (renamed a
    // new one over its name) writes nothing into the old copy; a save that changes nothing
    // passes, so a caller can find the move itself and open the file again.
    void saveOnAReplacedFileWritesNothing() {
        const QString p = at(QStringLiteral("replaced.L"));
        // The old copy is filled with "o" and the new one with "n", so the checks below can tell
        // which of the two was read or written.
        writeRaw(p, QByteArray(2 * 16, 'o'));
        RecordFile f(p, 16);
        writeRaw(p + QStringLiteral(".new"), QByteArray(2 * 16, 'n'));
        // std::rename replaces an existing target here, which QFile::rename refuses to do. The
        // open `f` keeps the old file, while the name now leads to the new one.
        QCOMPARE(std::rename(QFile::encodeName(p + QStringLiteral(".new")).constData(), QFile::encodeName(p).constData()), 0);
        QVERIFY(!f.stillAtItsName());
        // A callback that returns false asks for no write, so the call just hands back the record
        // as it stands in the old copy.
        QVERIFY(updateRecordLocked(f, 1, [](QByteArray&) { return false; }) == QByteArray(16, 'o'));
        try {
            // Returning true asks for the write, and only then does the replaced file matter: the
            // save is refused with 75.
            updateRecordLocked(f, 1, [](QByteArray& r) { r = QByteArray(16, 'x'); return true; });
            QFAIL("a save went into the replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(f.read(1), QByteArray(16, 'o'));
        QCOMPARE(readRaw(p), QByteArray(2 * 16, 'n'));
        // The refusal must also release the lock that was taken for the save.
        QVERIFY(!f.isLocked(1));
    }

    void textLinesReadEveryEnding() {
        const QString p = at(QStringLiteral("lines.txt"));
        // The sample mixes CR LF, a bare LF, an empty line and a last line without an ending. The
        // byte E9 must come back as "é", so the text is stored one byte to a character.
        writeRaw(p, QByteArray("one\r\ntwo\nthr\xE9\r\n\r\nlast"));
        QCOMPARE(readTextLines(p), (QStringList{"one", "two", "thré", "", "last"}));
        // An old editor's end mark closes a text file; other control bytes make it no text file.
        writeRaw(p, QByteArray("x\r\n\x1a"));
        // The end mark adds no line of its own: the result is "x" alone, without an empty string
        // after it.
        QCOMPARE(readTextLines(p), QStringList{QStringLiteral("x")});
        // The length is given because the literal holds a zero byte, where a plain C string would
        // end after "a".
        writeRaw(p, QByteArray("a\0b\r\n", 5));
        try {
            readTextLines(p);
            QFAIL("read a file that is no text");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
            QVERIFY2(e.description().startsWith(QStringLiteral("lines.txt ")), qPrintable(e.description()));
        }
    }

    // The third argument asks for the previous content to be kept, under the same name with the
    // extension replaced by OLD. The new file gets CR LF after each line, the last included, and
    // "é" goes back to the single byte E9.
    void rewriteWritesCrLfAndKeepsOld() {
        const QString p = at(QStringLiteral("LIST.L"));
        writeRaw(p, "old\r\n");
        writeTextLines(p, {QStringLiteral("a"), QStringLiteral("é")}, true);
        QCOMPARE(readRaw(p), QByteArray("a\r\n\xE9\r\n"));
        QCOMPARE(readRaw(at(QStringLiteral("LIST.OLD"))), QByteArray("old\r\n"));
    }

    void failedRewriteLeavesOldFile() {
        const QString sub = at(QStringLiteral("ro"));
        QDir().mkpath(sub);
        const QString p = sub + QStringLiteral("/ID.DAT");
        writeRaw(p, "keep\r\n");
        // Without write permission no new file can be made in the folder, while the existing one
        // can still be found and read.
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
        bool raised = false;
        try {
            writeTextLines(p, {QStringLiteral("new")});
        } catch (const QepError&) {
            raised = true;
        }
        // The permissions are restored before any check that could leave the slot, because the
        // temporary folder could not be emptied otherwise. This is also why the error is only
        // noted in `raised` above.
        QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Permission bits do not hold root back, so the write would succeed and the check below
        // would fail for no fault of the code.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        QVERIFY(raised);
        QCOMPARE(readRaw(p), QByteArray("keep\r\n"));
    }

    // Fields outside quotes lose the blanks around them, while a comma inside quotes belongs to
    // the field. An empty line still counts as one empty field, and a comma at the end opens one
    // more.
    void inputFields_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("plain") << "12,Smith, John ,3" << QStringList{"12", "Smith", "John", "3"};
        QTest::newRow("quoted comma") << "\"Smith, John\",5" << QStringList{"Smith, John", "5"};
        QTest::newRow("empty line") << "" << QStringList{""};
        QTest::newRow("trailing comma") << "a," << QStringList{"a", ""};
        QTest::newRow("unclosed quote") << "\"abc" << QStringList{"abc"};
    }
    void inputFields() {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        QCOMPARE(splitInputFields(line), fields);
    }

    void readerRaises62PastEnd() {
        const QString p = at(QStringLiteral("r.txt"));
        writeRaw(p, "a,b\r\nc\r\n");
        TextReader r(p);
        // The reader enters itself in a list of open files for the whole process. The count is
        // exact, so files opened by earlier slots must be closed by now.
        QCOMPARE(open_files::count(), 1);
        QCOMPARE(r.readField(), QStringLiteral("a"));
        QCOMPARE(r.readField(), QStringLiteral("b"));
        // Reading "b" as the last field also used up its line end; otherwise this call would
        // return an empty rest of line instead of "c".
        QCOMPARE(r.readLine(), QStringLiteral("c"));
        QVERIFY(r.atEnd());
        try {
            r.readLine();
            QFAIL("no error");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 62);
        }
        // The list closes the file while the reader object is still alive, and the reader must
        // then report itself as closed.
        open_files::closeAll();
        QVERIFY(!r.isOpen());
    }

    void caseInsensitiveLookup() {
        QDir().mkpath(at(QStringLiteral("Abs26")));
        writeRaw(at(QStringLiteral("Abs26/AbsTardy.12")), "x");
        writeRaw(at(QStringLiteral("student.l26")), "y");
        // The backslashes act as folder separators, and both the folder and the file are matched
        // without regard to case. The result carries the spelling found on disk.
        QCOMPARE(resolveFileName(dir.path() + QStringLiteral("\\ABS26\\ABSTARDY.12")), at(QStringLiteral("Abs26/AbsTardy.12")));
        QCOMPARE(resolveFileName(dir.path() + QStringLiteral("/STUDENT.L26")), at(QStringLiteral("student.l26")));
        // A new file keeps the spelling given, inside the existing folder's own spelling.
        QCOMPARE(resolveFileName(dir.path() + QStringLiteral("/abs26/NEW.L")), at(QStringLiteral("Abs26/NEW.L")));
        QVERIFY(fileExists(dir.path() + QStringLiteral("/ABS26/abstardy.12")));
        // A folder of that name is there, but only a file counts.
        QVERIFY(!fileExists(dir.path() + QStringLiteral("/ABS26")));
    }

    // The sample school's folder items are relative and end in a backslash ("demodata\\"): a
    // record file opened under such a stored name, in any mode, is the file in the sub-folder,
    // and a missing one is made there, never as a file named with a backslash.
    void recordFileOpensStoredRelativeNames_data() {
        // The mode is carried as an int and cast back in the test.
        QTest::addColumn<int>("mode");
        QTest::newRow("read only") << int(RecordFile::Mode::ReadOnly);
        QTest::newRow("read write") << int(RecordFile::Mode::ReadWrite);
        QTest::newRow("existing only") << int(RecordFile::Mode::ReadWriteExisting);
    }
    void recordFileOpensStoredRelativeNames() {
        QFETCH(int, mode);
        QTemporaryDir start;
        const QString was = QDir::currentPath();
        // The current folder belongs to the whole process, so the old one is remembered and set
        // again before the last check.
        QVERIFY(QDir::setCurrent(start.path()));
        QDir().mkpath(QStringLiteral("DemoData"));
        writeRaw(QStringLiteral("DemoData/ALUMNI.L26"), QByteArray(20, 'a'));
        {
            RecordFile r(QStringLiteral("demodata\\alumni.l26"), 10, RecordFile::Mode(mode));
            QCOMPARE(r.count(), 2);
            // path() gives the name as the folders spell it, with forward slashes and still
            // relative.
            QCOMPARE(r.path(), QStringLiteral("DemoData/ALUMNI.L26"));
        }
        // Of the three modes only ReadWrite makes a missing file, so only that row tries it.
        if (RecordFile::Mode(mode) == RecordFile::Mode::ReadWrite) {
            RecordFile made(QStringLiteral("demodata\\NEW.L26"), 10);
            QVERIFY(QFileInfo::exists(QStringLiteral("DemoData/NEW.L26")));
        }
        // A name taken literally would leave a file called "demodata\NEW.L26" in the start folder
        // itself. The list is read before the current folder is changed back, since QDir() refers
        // to it.
        const QStringList top = QDir().entryList(QDir::Files);
        QDir::setCurrent(was);
        QVERIFY2(top.isEmpty(), qPrintable(top.join(u' ')));
    }

    // A run that keeps its folder listings finds every name as a lookup without them does,
    // the first in name order where two entries differ only in letter case.
    void lookupWithKeptListingsFindsTheSame() {
        QDir().mkpath(at(QStringLiteral("Kept/Year9")));
        for (const char* n : {"Kept/Year9/SMITH.K9", "Kept/Year9/smith.k9", "Kept/Year9/Jones.K9", "Kept/Apart", "Kept/Year9/ärger.k9",
                              "Kept/Year9/Ärger.K9"})
            writeRaw(at(QString::fromUtf8(n)), "x");
        const QStringList names{"\\KEPT\\YEAR9\\Smith.K9", "\\kept\\year9\\JONES.k9", "\\Kept\\Year9\\JONES.K9",
                                "\\KEPT\\YEAR9\\NEW.K9", "\\KEPT\\APART", "\\KEPT\\GONE\\X.K9", "\\Kept\\Year9\\smith.k9",
                                "\\KEPT\\YEAR9\\SMYTH.K9", QStringLiteral("\\kept\\year9\\ÄRGER.k9")};
        // These results come from lookups made before any FolderListingScope exists, and they are
        // the standard for the runs below.
        QStringList plain;
        for (const QString& n : names)
            plain << resolveFileName(dir.path() + n);
        // Listings are kept while this object lives. The second round repeats the names so that
        // they are also looked up with listings already in place.
        const FolderListingScope listings;
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < names.size(); ++i)
                QCOMPARE(resolveFileName(dir.path() + names[i]), plain[i]);
        QCOMPARE(plain[2], at(QStringLiteral("Kept/Year9/Jones.K9")));
        // "SMITH.K9" wins over "smith.k9" because capitals sort before small letters; the same
        // order puts "Ärger.K9" before "ärger.k9".
        QCOMPARE(plain[0], at(QStringLiteral("Kept/Year9/SMITH.K9")));
        // No such file exists, so the name keeps the spelling asked for, and the near match SMITH
        // must not be taken for it.
        QCOMPARE(plain[7], at(QStringLiteral("Kept/Year9/SMYTH.K9")));
        QCOMPARE(plain[8], at(QStringLiteral("Kept/Year9/Ärger.K9")));
    }

    void folderRule_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("folder");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("leading blank") << " D:\\DATA" << "";
        QTest::newRow("no backslash") << "D:\\DATA" << "D:\\DATA\\";
        QTest::newRow("backslash") << "D:\\DATA\\" << "D:\\DATA\\";
        QTest::newRow("trailing blanks") << "demodata\\  " << "demodata\\";
        QTest::newRow("bang alone") << "!" << "";
        QTest::newRow("unix") << "/srv/school/" << "/srv/school/";
    }
    void folderRule() {
        QFETCH(QString, item);
        QFETCH(QString, folder);
        QCOMPARE(folderFromItem(item), folder);
    }

    void dataFileName() {
        // The three parts are joined with nothing between them, so the folder must bring its own
        // closing separator, as folderFromItem gives it. A blank in the year code is kept: "0 "
        // ends the name as "L0 ".
        QCOMPARE(DataFileName(QStringLiteral("D:\\DATA\\"), QStringLiteral("STUDENT.L"), QStringLiteral("98")),
                 QStringLiteral("D:\\DATA\\STUDENT.L98"));
        QCOMPARE(DataFileName(QString(), QStringLiteral("COURSE.L"), QStringLiteral("0 ")), QStringLiteral("COURSE.L0 "));
        QVERIFY(isAbsoluteName(QStringLiteral("/tmp/x")));
        QVERIFY(!isAbsoluteName(QStringLiteral("demodata\\x")));
    }

    // safeFileNamePart drops the characters it does not accept and keeps the rest, so the
    // apostrophe, slashes and dots go. bareFileName instead rejects a name with a folder part by
    // giving an empty text, and otherwise trims the blanks around it.
    void safeNames() {
        QCOMPARE(safeFileNamePart(QStringLiteral("O'Brien/../x")), QStringLiteral("OBrienx"));
        QCOMPARE(bareFileName(QStringLiteral("../etc")), QString());
        QCOMPARE(bareFileName(QStringLiteral(" NOTES.TXT ")), QStringLiteral("NOTES.TXT"));
    }

    // A damaged folder item put a NUL into a name; where the name reached the system it was cut
    // there, and the file before the NUL (the ID file) was opened and written instead.
    void controlCharactersInNamesAreRefusedBeforeAnyOpen_data() {
        QTest::addColumn<QString>("tail");
        QTest::newRow("nul") << QStringLiteral("QEP.DAT") + QChar(0) + QStringLiteral("/SDF.L98");
        QTest::newRow("line feed") << QStringLiteral("QEP.DAT\n/SDF.L98");
        QTest::newRow("tab") << QStringLiteral("DATA\t/SDF.L98");
        QTest::newRow("delete") << QStringLiteral("SDF.L98") + QChar(0x7F);
    }
    void controlCharactersInNamesAreRefusedBeforeAnyOpen() {
        QFETCH(QString, tail);
        QTemporaryDir d;
        writeRaw(d.filePath(QStringLiteral("QEP.DAT")), "the ID file\r\n");
        const QString bad = d.path() + u'/' + tail;
        // Each opening is wrapped in a function so that it runs, and fails, inside the try block
        // of the loop below.
        const QList<std::function<void()>> opens{
            [&] { RecordFile f(bad, 512); f.write(1, QByteArray(512, 'x')); },
            [&] { RecordFile f(bad, 512, RecordFile::Mode::ReadWriteExisting); },
            [&] { readTextLines(bad); },
            [&] { writeTextLines(bad, {QStringLiteral("x")}); },
            [&] { appendTextLines(bad, {QStringLiteral("x")}); },
        };
        for (int i = 0; i < opens.size(); ++i) {
            // Zero stands for no error, so an opening that goes through fails the comparison with
            // 52.
            int number = 0;
            try {
                opens[i]();
            } catch (const QepError& e) {
                number = e.number();
            }
            QCOMPARE(number, 52);
        }
        // Hidden entries are listed too, so a temporary file left behind by a refused write would
        // also be found.
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"QEP.DAT"});
        QCOMPARE(readRaw(d.filePath(QStringLiteral("QEP.DAT"))), QByteArray("the ID file\r\n"));
    }

    void openingExistingOnlyCreatesNothing() {
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("SDF.L98"));
        try {
            RecordFile f(p, 1024, RecordFile::Mode::ReadWriteExisting);
            QFAIL("a missing file opened");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
        }
        QVERIFY(!QFile::exists(p));
        writeRaw(p, QByteArray(1024, ' '));
        RecordFile f(p, 1024, RecordFile::Mode::ReadWriteExisting);
        // This mode refuses to create a file, but an existing one may still grow: writing record 2
        // extends the file from one record to two.
        f.write(2, "second");
        QCOMPARE(f.count(), 2);
    }

    void folderInPlaceOfAFileIsNamed() {
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("QEP.DAT"));
        // This makes a folder that bears the file's name. Each way of opening must give 75 and
        // mention that name, whether it reads, writes or appends.
        QVERIFY(QDir().mkpath(p));
        const QList<std::function<void()>> opens{
            [&] { readTextLines(p); },
            [&] { writeTextLines(p, {QStringLiteral("x")}); },
            [&] { appendTextLines(p, {QStringLiteral("x")}); },
            [&] { RecordFile f(p, 512, RecordFile::Mode::ReadOnly); },
            [&] { RecordFile f(p, 512); },
        };
        for (const auto& open : opens) {
            try {
                open();
                QFAIL("a folder opened as a file");
            } catch (const QepError& e) {
                QCOMPARE(e.number(), 75);
                QVERIFY2(e.description().contains(QStringLiteral("QEP.DAT")), qPrintable(e.description()));
            }
        }
    }

    void damagedFileIsReportedNotRead() {
        QTemporaryDir d;
        const QString p = d.filePath(QStringLiteral("STUDENT.L98"));
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 32768 records of 512 bytes come to 16 MiB, given as a size only.
        QVERIFY(f.resize(qint64(32768) * 512)); // sparse: no time spent writing it
        f.close();
        RecordFile r(p, 512, RecordFile::Mode::ReadOnly);
        // The limit itself is still allowed: 32768 records pass a limit of 32768, and one less
        // raises 321.
        QCOMPARE(r.countAtMost(32768), 32768);
        try {
            r.countAtMost(32767);
            QFAIL("a damaged file counted");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 321);
            QVERIFY(e.description().contains(QStringLiteral("STUDENT.L98")));
        }
    }

    // A damaged text file is named as the folder spells it, whatever spelling the reader used.
    void damagedTextFileIsNamedAsTheFolderSpellsIt() {
        QTemporaryDir d;
        QFile f(d.filePath(QStringLiteral("ALUMCODE.L26")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The second line is a lone byte 01, which makes the whole file unreadable as text.
        f.write("Alumnus\r\n\x01\r\n");
        f.close();
        try {
            readTextLines(d.path() + QStringLiteral("\\alumcode.l26"));
            QFAIL("a damaged file read");
        } catch (const QepError& e) {
            QVERIFY2(e.description().startsWith(QStringLiteral("ALUMCODE.L26 is not a text file")), qPrintable(e.description()));
        }
    }

    // One rule judges a byte in a record's text field, a text file's line and a record file a
    // run rewrites whole: bytes 1 to 31 and DEL are damage. A zero byte pads old records (no
    // text file holds one), a tab and the line ends are a text file's own, and the bytes above
    // DEL are the stored encoding's characters. A field kept as read ("Reserved") holds anything.
    void controlBytesAreDamage_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("damagesRecord");
        QTest::addColumn<bool>("damagesText");
        QTest::newRow("zero") << 0x00 << false << true;
        QTest::newRow("1") << 0x01 << true << true;
        QTest::newRow("tab") << 0x09 << true << false;
        QTest::newRow("end mark inside") << 0x1A << true << true;
        QTest::newRow("31") << 0x1F << true << true;
        QTest::newRow("blank") << 0x20 << false << false;
        QTest::newRow("DEL") << 0x7F << true << true;
        QTest::newRow("euro") << 0x80 << false << false;
        QTest::newRow("255") << 0xFF << false << false;
    }
    void controlBytesAreDamage() {
        QFETCH(int, byte);
        QFETCH(bool, damagesRecord);
        QFETCH(bool, damagesText);
        // Turns an outcome into one text that QCOMPARE can check: empty when nothing was raised,
        // the description for InvalidFileFormat, and "error" with the number for others, so a
        // wrong kind of error shows in the failure message.
        const auto names = [](const std::function<void()>& read) -> QString {
            try {
                read();
                return {};
            } catch (const QepError& e) {
                return e.number() == int(err::InvalidFileFormat) ? e.description() : QStringLiteral("error %1").arg(e.number());
            }
        };
        // The tested byte stands in the middle of ordinary letters. The 3 passed next is simply
        // the record number to report, and it must come back in the message together with the file
        // name without its folder.
        const QByteArray record = QByteArray("Ada ") + char(byte) + "Lin";
        QCOMPARE(names([&] { checkRecordText(record, 3, at(QStringLiteral("X.L26"))); }),
                 damagesRecord ? QStringLiteral("X.L26 holds bytes that are no text in record 3: the file is damaged") : QString());

        const QString text = at(QStringLiteral("LIST.L26"));
        writeRaw(text, QByteArray("one\r\nAda ") + char(byte) + "Lin\r\n");
        QCOMPARE(names([&] { readTextLines(text); }),
                 damagesText ? QStringLiteral("LIST.L26 is not a text file: the file is damaged") : QString());
        // Reading the file as raw bytes must accept and refuse the same files as reading it as
        // lines.
        QCOMPARE(names([&] { readCheckedTextBytes(text); }).isEmpty(), !damagesText);

        // The layout splits eight bytes into Name at 0 to 3 and Reserved at 4 to 7. It is static
        // because the registered shape holds a pointer to it and the slot runs once for each row.
        static const RecordLayout layout(8, {{QStringLiteral("Name"), 0, 4, FieldKind::Text},
                                             {QStringLiteral("Reserved"), 4, 4, FieldKind::Text}});
        // A static initializer runs only the first time through, so the shape is registered once
        // and not again for each row.
        static const bool registered = [] {
            registerRecordFileShape({QStringLiteral("CTLTEST.L"), false, &layout});
            return true;
        }();
        Q_UNUSED(registered);
        QTemporaryDir own; // a file of its own: a check passed is not made again on a file of that size and time
        const QString records = own.filePath(QStringLiteral("CTLTEST.L26"));
        // The byte is put in twice: at offset 2, inside Name, and at offset 4, inside Reserved.
        // Only the first can count as damage. The record before it is sound, so the message must
        // say record 2.
        const QByteArray second = QByteArray("Ad") + char(byte) + QByteArray("a") + char(byte) + "xyz";
        writeRaw(records, QByteArray("Bo  0000") + second);
        QCOMPARE(names([&] { readCheckedRecordBytes(records); }),
                 damagesRecord ? QStringLiteral("CTLTEST.L26 holds bytes that are no text in record 2: the file is damaged") : QString());
        // Opening the file as a RecordFile must reach the same verdict, in the same words, as
        // reading its checked bytes.
        QCOMPARE(names([&] { RecordFile(records, 8, RecordFile::Mode::ReadOnly); }), names([&] { readCheckedRecordBytes(records); }));
        // In the reserved bytes alone it is kept as read.
        writeRaw(records, QByteArray("Bo  0000Ada ") + char(byte) + "xyz");
        // Here the byte stands only at offset 4, after the four characters of "Ada ", so even a
        // control byte passes and comes back unchanged.
        QCOMPARE(readCheckedRecordBytes(records), QByteArray("Bo  0000Ada ") + char(byte) + "xyz");
    }

    // The rows marked false sit close to the rule's edges. "LST" starts with L but goes on with
    // letters, "L98" has no dot, and a text file is not program data merely because it lies in a
    // class year folder. Case and a leading folder make no difference to the names that do match.
    void programDataFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("data");
        QTest::newRow("roster") << "STUDENT.L26" << true;
        QTest::newRow("roster lower case") << "student.l26" << true;
        QTest::newRow("student data in a folder") << "DOCS\\SDF.L98" << true;
        QTest::newRow("code list without year") << "COURSE.L" << true;
        QTest::newRow("calendar") << "DAYDATE.L98" << true;
        QTest::newRow("short year code") << "HOMEROOM.L9 " << true;
        QTest::newRow("class list") << "SMITH.G98" << true;
        QTest::newRow("ID file") << "qep.dat" << true;
        QTest::newRow("sample ID file") << "QEPDEMO.DAT" << true;
        QTest::newRow("day file in its folder") << "ABS26\\ABSTARDY.12" << true;
        QTest::newRow("class absence file, lower case") << "abs26/classabs.7" << true;
        QTest::newRow("day file set aside") << "ABS26\\ABSTARDY.12.DEL" << true;
        QTest::newRow("hours file") << "ASP26\\ASPHOURS.3" << true;
        QTest::newRow("payment journal") << "BILLS26\\PAYMENTS.5" << true;
        QTest::newRow("permanent record") << "H30\\PERMREC.H30" << true;
        QTest::newRow("individual record, lower case") << "h30/abim.h30" << true;
        QTest::newRow("kept previous version") << "COURSE.OLD" << true;
        QTest::newRow("comments notes") << "comments.QEP" << true;
        QTest::newRow("temporary file of a save") << "SDF.L26.qmset-ab12cd34-1" << true;
        QTest::newRow("alumni import") << "ALUMNI.IMP" << true;
        QTest::newRow("alumni notes import, lower case") << "demodata\\alumnote.imp" << true;
        QTest::newRow("record of a save") << "demodata\\.qmsaves\\ab12cd34.set" << true;
        // Inside the .qmsaves folder the folder alone decides, so even a .txt name counts as
        // program data.
        QTest::newRow("anything in the records folder") << "/school/.QMSAVES/notes.txt" << true;
        QTest::newRow("other import") << "GRADES.IMP" << false;
        QTest::newRow("report in a class year folder") << "H30\\LIST.TXT" << false;
        QTest::newRow("note") << "mynote" << false;
        QTest::newRow("report") << "DOCS\\QEPOUT.DOC" << false;
        QTest::newRow("log") << "run.log" << false;
        QTest::newRow("letters after L") << "SMITH.LST" << false;
        QTest::newRow("other dat") << "grades.dat" << false;
        QTest::newRow("no extension") << "L98" << false;
    }
    void programDataFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, data);
        QCOMPARE(isProgramDataFileName(name), data);
    }
};

// This main creates a core application without a graphical one, so the tests can run where there
// is no display.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
