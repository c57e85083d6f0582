// The alumni utilities over a small alumni year: the alpha list with its code corrections, the
// zip list's groups and passes, the cross-reference pairing, the status list and reset, capitals
// and the move to the next year, pack and sort, the backup sets and their restore and import,
// the append of another alumni file; then their screens, opened through the registry
// as the menu opens them.
#include "alumni/alumni_append_screen.h"
#include "alumni/alumni_backup_screen.h"
#include "alumni/alumni_list_screens.h"
#include "alumni/alumni_restore_screen.h"
#include "alumni/alumni_year_screens.h"
#include "alumni/data/alpha_build.h"
#include "alumni/data/alumni_append.h"
#include "alumni/data/alumni_backup.h"
#include "alumni/data/alumni_pack_sort.h"
#include "alumni/data/alumni_restore.h"
#include "alumni/data/alumni_store.h"
#include "alumni/data/alumni_year.h"
#include "alumni/data/cross_references.h"
#include "alumni/data/status_codes.h"
#include "alumni/data/zip_list.h"
#include "app/register_all.h"
#include "base/encoding.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "output/output_layer.h"
#include "shell/destination_picker.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <chrono>
#include <thread>

using namespace qm;
using test::Sandbox;

namespace {
// One row of the test year in plain C strings, turned into a file record by recordOf. Row i of
// kYear becomes record i + 1, so the tests speak of records 1 to 9. Inserting or moving a row
// shifts those numbers and the expected results built on them.
struct Alumnus {
    const char* code;
    const char* name;
    const char* zip;
    const char* cross;
    const char* status;
    // The link to another record, kept as a record number beside the code in cross. Record 3
    // carries 7 without a cross code: crossReferenceRun shows such a link being cleared, while
    // fixCaps shows it being left alone.
    int crossNo;
};
// Mary and Peter Olsen name each other; record 4 is free; John Smith's and Anne Doyle's codes
// do not fit their names; jane doe is typed in small letters; record 9 has a one-word name.
const Alumnus kYear[] = {
    {"A71OLMAT", "MS MARY T OLSEN", "12345", "A70OLPE", "A", 0},
    {"A70OLPE", "MR PETER OLSEN", "123456789", "A71OLMAT", "AC", 0},
    {"A65BRPEA", "MR PETER A BROWN, JR", "", "", "D", 7},
    {"", "", "", "", "", 0},
    {"A80DEMA", "MARY DE LUCA", "54321", "A99ZZZZ", "ok", 0},
    {"A90XXJO", "JOHN SMITH", "00000", "", "DA", 0},
    {"C72ZZANB", "MS. ANNE B. DOYLE", "12345", "", "A", 0},
    {"A55DOJA", "jane doe", "", "", "", 0},
    {"A00SMJO", "SMITH", "54321", "", "", 0},
};

// Builds one fixed-width record from a row. The city is the same in each record and in mixed case,
// which gives fixCaps something to change and lets alphaBuild see that a code correction leaves
// the other fields alone. Record 4 gets the city too, so a record counts as free by its blank code
// and name, not by being blank throughout.
AlumnusRecord recordOf(const Alumnus& a) {
    AlumnusRecord r;
    r.setText(AlumnusRecord::Code, QLatin1String(a.code));
    r.setText(AlumnusRecord::Name, QLatin1String(a.name));
    r.setText(AlumnusRecord::Zip, QLatin1String(a.zip));
    r.setText(AlumnusRecord::CrossRefCode, QLatin1String(a.cross));
    r.setText(AlumnusRecord::Status, QLatin1String(a.status));
    r.setText(AlumnusRecord::City, QStringLiteral("Millbrook falls"));
    r.setCrossRefNo(a.crossNo);
    return r;
}

// Joins the raw records end to end, with no header between or before them, so record n starts at
// byte (n - 1) * 256. The year is the end of the file name: passing 99 makes ALUMNI.L99, which the
// append tests use as the chosen file beside the current ALUMNI.L26.
void writeRecords(const Sandbox& sb, const QVector<AlumnusRecord>& records, const QString& year = QStringLiteral("26")) {
    QByteArray all;
    for (const AlumnusRecord& r : records)
        all += r.raw();
    sb.writeBytes(QStringLiteral("ALUMNI.L") + year, all);
}

// Writes the nine records, 9 * 256 = 2304 bytes, and a three-line ALUMCODE.L26. No notes file is
// made, so a test that needs ALUMNOTE.L26 writes its own, and some tests depend on its being
// missing.
void writeYear(const Sandbox& sb) {
    QVector<AlumnusRecord> records;
    for (const Alumnus& a : kYear)
        records << recordOf(a);
    writeRecords(sb, records);
    sb.writeBytes(QStringLiteral("ALUMCODE.L26"), "Alumnus or alumna\r\nBoard member\r\nCurrent parent\r\n");
}

// Reads record n, counted from 1, through a handle opened for this one call. A fresh handle
// matters because several jobs put a new file in the place of the old one; a handle kept from
// before could still show the replaced copy.
AlumnusRecord onFile(int n, const QString& name = QStringLiteral("ALUMNI.L26")) {
    const RecordFile f(name, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    return AlumnusRecord(f.read(n));
}

// The expected bytes of an index file, made from record numbers and keys with the same
// AlphaEntry::make the program offers. A comparison with it therefore proves the order, the
// numbers and the keys, but not the byte layout of an entry.
QByteArray alphaBytes(const QList<QPair<int, QString>>& entries) {
    QByteArray out;
    for (const auto& [n, key] : entries)
        out += AlphaEntry::make(n, key).raw();
    return out;
}

// The entries of records first..last run together.
QString entries(int first, int last) {
    // An entry is 10000 plus the record number, which keeps it five digits wide so that entries
    // can stand together without separators: records 1 to 3 give 100011000210003.
    QString out;
    for (int i = first; i <= last; ++i)
        out += QString::number(10000 + i);
    return out;
}

// Spells out runs of equal zips, one string for each record in record order. {"12345", 9} followed
// by {"54321", 1} gives ten strings, and the tenth belongs to record 10.
QStringList zipsOf(const QList<QPair<QString, int>>& groups) {
    QStringList out;
    for (const auto& [zip, count] : groups)
        for (int i = 0; i < count; ++i)
            out << zip;
    return out;
}

// Pads both codes to the eight places they have in the record, because the pairing compares padded
// text. The arguments stand in the order record number, own code, code referred to.
CrossRefLine crossLine(int n, const char* code, const char* cross) {
    return {n, QString::fromLatin1(code).leftJustified(8), QString::fromLatin1(cross).leftJustified(8)};
}

// Decodes a printed text file as UTF-8. The status list draws a vertical bar after each status,
// and that sign would not survive being read as Latin-1.
QString textFile(const Sandbox& sb, const QString& name) { return QString::fromUtf8(sb.readBytes(name)); }
} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data feeds
// the rows of the slot named before it. Each job is first tested on its data classes with hooks in
// place of a user; the later tests press the buttons of the real screens and look at the same
// files. What tests share is the program-wide state behind qep(), the screen registry and the
// volume check, so these are set or put back around a test.
class TestAlumniUtilities : public QObject {
    Q_OBJECT

    template <class W>
    W* open(const QString& form, const QString& option) {
        // Sets the program-wide values a screen reads when it opens, then shows it by its
        // registered name. The option code matters where one form serves two jobs: FRMALUTS is Fix
        // Caps under LUFC and Move Year under LUMY. The result is null when no screen came up or
        // it is of another type than W, so callers check it before use.
        qep().AlumniPath.clear();
        qep().AlumniYearCode = QStringLiteral("26");
        qep().OptionCode = option;
        return qobject_cast<W*>(ScreenRegistry::show(form));
    }
    // Runs a list screen to the text file out.txt.
    static void runToFile(AlumniListScreen* w) {
        // The fourth output choice is the text file. It is picked before the name is typed and
        // Print is pressed last. The click returns when the run is over, so callers can look at
        // the files and the status line straight afterwards.
        w->optprint[3]->click();
        w->TXTFNAME->setText(QStringLiteral("out.txt"));
        w->cmdprint->click();
    }

private slots:
    // Runs once before the first test. The tests reach the screens by name through ScreenRegistry,
    // so the names have to be registered before any test calls open.
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        // Runs after each test, when the test's own Sandbox has already been destroyed. Each form
        // that a test may have opened is unloaded here so that the next test starts with a new
        // one; a test that opens a further form must add its name to this list.
        for (const char* f : {"FRMLUCA", "FRMLUCX", "FRMLUCZ", "FRMLURS", "FRMALUTS", "FRMLUPS", "FRMLUBK", "FRMLURB", "FRMLUAF", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        // Widgets given to deleteLater go away when their deferred-delete event is delivered. No
        // event loop need run between two tests, so those events are delivered by hand; otherwise
        // an old screen could live on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- Alpha list -----------------------------------------------------------------------

    void alphaOrder_data() {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("failed");
        QTest::addColumn<QList<int>>("order");
        QStringList same;
        for (int i = 0; i < 12; ++i)
            same << QStringLiteral("SAME");
        // Equal keys fall back to the record number compared as text, not as a number. Twelve
        // equal keys therefore come out as 1, 10, 11, 12, 2, and so on up to 9.
        QTest::newRow("equal keys: numbers as text") << same << QList<int>{} << QList<int>{1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9};
        // The keys are compared by character code, without regard to language. Blank is 0x20, the
        // digit 1 is 0x31, A is 0x41, Z is 0x5A, the bracket is 0x5B and small d is 0x64, which
        // turns the six keys exactly round: record 6 first, record 1 last.
        QTest::newRow("small letters and signs last")
            << QStringList{"doe jane", "[BRACKET", "ZORN AL", "ADAMS BO", "1ST", " LEAD"} << QList<int>{}
            << QList<int>{6, 5, 4, 3, 2, 1};
        // The record marked failed is left out and the others keep their own numbers: B, A, C with
        // record 2 failed gives 1, 3 and not 1, 2.
        QTest::newRow("failed records stay out") << QStringList{"B", "A", "C"} << QList<int>{2} << QList<int>{1, 3};
    }
    void alphaOrder() {
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, failed);
        QFETCH(QList<int>, order);
        // One flag for each record, all false to begin with. The rows name failed records by
        // number from 1, the vector counts from 0, hence the n - 1.
        QVector<bool> f(keys.size());
        for (int n : failed)
            f[n - 1] = true;
        QList<int> got;
        for (const AlphaEntry& e : AlphaListBuild::order(QVector<QString>(keys.begin(), keys.end()), f))
            got << e.alumnusNo();
        QCOMPARE(got, order);
    }

    void failedKeys_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("failed");
        // A key fails when the name gives no last name and first name to sort by. A code that does
        // not fit is another matter: JOHN SMITH with A90XXJO still gets a key, and the build then
        // asks about the code instead of leaving the record out.
        QTest::newRow("blank name") << QString() << QString() << true;
        QTest::newRow("one word") << "SMITH" << "A00SMJO" << true;
        QTest::newRow("bad code, two words") << "JOHN SMITH" << "A90XXJO" << false;
        QTest::newRow("fits") << "MS MARY T OLSEN" << "A71OLMAT" << false;
    }
    void failedKeys() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(bool, failed);
        QCOMPARE(alphaKeyOf(name, code).failed, failed);
    }

    // The index of the small year, a proposed code taken, one typed and one refused; the
    // corrected code sorts under its new key.
    void alphaBuild() {
        // Runs the whole build over the nine records with a scripted user. Records 6, 7 and 8
        // bring up the question, in that order; 4 and 9 have no usable key and are reported
        // without one.
        Sandbox sb;
        writeYear(sb);
        sb.writeBytes(QStringLiteral("ALPHA.L26"), "old");
        AlphaListBuild b(QString(), QStringLiteral("26"));
        QStringList printed, asked;
        b.hooks.print = [&](const QString& l) { printed << l; };
        // One answer for each of the three questions: the proposed code for record 6, a code typed
        // in small letters for record 7, and an empty string for record 8, which stands for Cancel
        // and keeps the code on file.
        QStringList answers{QStringLiteral("A90SMJO"), QStringLiteral("c72doanb"), QString()};
        // Stores the prompt and the proposal one after the other, so question n, counted from 0,
        // is found at 2n and 2n + 1. The answers are used up from the front; a fourth question
        // would find the list empty and end the test run.
        b.askCode = [&](const QString& prompt, const QString& proposed) {
            asked << prompt << proposed;
            return answers.takeFirst();
        };
        QCOMPARE(b.run(), RunEnd::Done);
        // Seven entries for nine records. The keys turn the name round, drop titles and are twelve
        // places wide. Record 8 comes last although D sorts before O, because its name and so its
        // key are in small letters. The old content of the file is wholly replaced.
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHA.L26")),
                 alphaBytes({{3, "BROWN PETER "}, {5, "DE LUCA MARY"}, {7, "DOYLE ANNE  "}, {1, "OLSEN MARY  "},
                             {2, "OLSEN PETER "}, {6, "SMITH JOHN  "}, {8, "doe jane    "}}));
        // Codes come back padded to eight places. The code typed as c72doanb is stored in
        // capitals, and the empty answer leaves record 8 as it was, which is why the count of
        // corrected codes is 2 and not 3.
        QCOMPARE(onFile(6).code(), QStringLiteral("A90SMJO "));
        QCOMPARE(onFile(7).code(), QStringLiteral("C72DOANB"));
        QCOMPARE(onFile(8).code(), QStringLiteral("A55DOJA "));
        QCOMPARE(onFile(7).text(AlumnusRecord::City), QStringLiteral("Millbrook falls     "));
        QCOMPARE(b.corrected(), 2);
        // Items 2 and 3 belong to the second question, the one about record 7. The prompt shows
        // the name padded to its thirty places and gives the current code and the proposal, which
        // also comes separately as the second argument.
        QCOMPARE(asked.value(2), QStringLiteral("MS. ANNE B. DOYLE             \nCurrent code is C72ZZANB, proposed is C72B.AN.\n"
                                                "Click Cancel for Current, OK for Proposed or type a new code."));
        QCOMPARE(asked.value(3), QStringLiteral("C72B.AN"));
        const QString blank30(30, u' '), blank8(8, u' ');
        // Each report is followed by an empty line, and the reports stand in record order. Records
        // 4 and 9, which fail, use another wording than the three that led to a question. A record
        // is reported whatever the answer was, and with the code it had before the answer.
        QCOMPARE(printed, (QStringList{QStringLiteral("ERROR in 4") + blank8 + u' ' + blank30, QString(),
                                       QStringLiteral("Error in name/code >> 6  A90XXJO   JOHN SMITH                    "), QString(),
                                       QStringLiteral("Error in name/code >> 7  C72ZZANB  MS. ANNE B. DOYLE             "), QString(),
                                       QStringLiteral("Error in name/code >> 8  A55DOJA   jane doe                      "), QString(),
                                       QStringLiteral("ERROR in 9A00SMJO  SMITH                         "), QString()}));
    }

    void alphaCancelKeepsTheOldList() {
        Sandbox sb;
        writeYear(sb);
        sb.writeBytes(QStringLiteral("ALPHA.L26"), "old list");
        AlphaListBuild b(QString(), QStringLiteral("26"));
        // The step hook is called with the work done so far, and returning false is a Cancel. Here
        // it comes at step 5 of nine records, when part of the new list is already gathered; the
        // old list must still be there byte for byte.
        b.hooks.step = [](int done, int) { return done < 5; };
        QCOMPARE(b.run(), RunEnd::Cancelled);
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHA.L26")), QByteArray("old list"));
    }

    void alphaOfAMissingFileIsEmpty() {
        Sandbox sb;
        // A year without an alumni file counts as one with no records: the run ends normally with
        // an empty list. Looking for the file must not create it, which a file opened for writing
        // would do.
        AlphaListBuild b(QString(), QStringLiteral("26"));
        QCOMPARE(b.run(), RunEnd::Done);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L26"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHA.L26")), QByteArray());
    }

    // ---- Zip list -------------------------------------------------------------------------

    void zipRules_data() {
        QTest::addColumn<QStringList>("zips");
        QTest::addColumn<QStringList>("lines");
        // Ten records are needed for a zip to get a line of its own ahead of the ZIP_3 mark. Nine
        // records of 12345 stay below that, so they go after the mark under their first three
        // digits as 123**, and the single 54321 goes under 543**.
        QTest::newRow("nine: three-digit section")
            << zipsOf({{"12345", 9}, {"54321", 1}})
            << QStringList{"ZIP_3", "123**" + entries(1, 9), "543**10010"};
        QTest::newRow("ten: direct") << zipsOf({{"12345", 10}}) << QStringList{"12345" + entries(1, 10), "ZIP_3"};
        // A line holds at most 23 entries: 5 places for the zip and 23 * 5 for the entries make
        // 120. The next row has 24 records, so entry 10024 opens a second line with the zip
        // written again.
        QTest::newRow("a full line") << zipsOf({{"12345", 23}}) << QStringList{"12345" + entries(1, 23), "ZIP_3"};
        QTest::newRow("a full line and one more")
            << zipsOf({{"12345", 24}}) << QStringList{"12345" + entries(1, 23), "1234510024", "ZIP_3"};
        // Once ten records with a blank zip form a group of their own, other records without a
        // real zip, here 00000 and ABCDE, go under NOZIP too. Each different value keeps its own
        // line, so entries 11 and 12 are not added to the first line though it has room.
        QTest::newRow("NOZIP with a direct group")
            << zipsOf({{"", 10}, {"00000", 2}, {"ABCDE", 1}, {"12345", 1}})
            << QStringList{"NOZIP" + entries(1, 10), "NOZIP" + entries(11, 12), "NOZIP" + entries(13, 13), "ZIP_3", "123**10014"};
        // With fewer than ten blank zips there is no NOZIP part. The two blank ones are then left
        // out of the list altogether, while 00000 is handled like any other zip and lands under
        // 000**.
        QTest::newRow("no zips without a direct group")
            << zipsOf({{"", 2}, {"00000", 1}, {"12345", 1}}) << QStringList{"ZIP_3", "000**10003", "123**10004"};
        // Within one three-digit prefix, records stand together by their full zip, and the zips
        // follow in the order in which they were first met. Record 1 has 12399, so 12399 with
        // records 1 and 3 comes before 12311 with record 2, although 12311 is the smaller number.
        QTest::newRow("shared prefixes ordered by first entry")
            << QStringList{"12399", "12311", "12399"} << QStringList{"ZIP_3", "123**10001" + entries(3, 3), "123**10002"};
    }
    void zipRules() {
        QFETCH(QStringList, zips);
        QFETCH(QStringList, lines);
        // Only the lines are compared. The second argument is the date text, which is held apart
        // from them, so any string does here.
        QCOMPARE(ZipList::build(zips, QStringLiteral("d")).lines, lines);
    }

    void zipEntriesPastTheTwoByteRange() {
        // 22770 records make exactly 990 lines of 23, so index 989 is the last one and starts at
        // record 989 * 23 + 1 = 22748. Its highest entry is 10000 + 22770 = 32770, above the 32767
        // that a signed two-byte number can hold, so entries must be built in a wider type.
        const ZipList z = ZipList::build(zipsOf({{"12345", 22770}}), QStringLiteral("d"));
        QCOMPARE(z.lines.value(989), "12345" + entries(22748, 22770));
    }

    // A Cancel in any pass (reading, each direct zip, each digit) leaves the earlier list.
    void zipCancelInEveryPass() {
        // First counts how often a complete run calls the step hook, then repeats the run once for
        // each of those calls and cancels at that very one. That way no pass can be missed, even
        // if the number of steps changes.
        Sandbox sb;
        writeYear(sb);
        QVector<AlumnusRecord> more;
        for (const Alumnus& a : kYear)
            more << recordOf(a);
        // Twelve records of one zip, numbers 10 to 21, are enough for a direct line. Without them
        // the small year has no zip with ten records, and the pass over the direct zips would have
        // nothing to do.
        for (int i = 0; i < 12; ++i)
            more << recordOf({"A01ZZZZ", "ZED ZIP", "99999", "", "", 0});
        writeRecords(sb, more);
        int calls = 0;
        ZipListBuild counting(QString(), QStringLiteral("26"));
        // The comma expression counts the call and then returns true, which tells the run to go
        // on.
        counting.hooks.step = [&](int, int) { return ++calls, true; };
        QCOMPARE(counting.run(), RunEnd::Done);
        const QByteArray built = sb.readBytes(QStringLiteral("ZIPS.L26"));
        // Reading alone would account for about one call for each of the 21 records. More than two
        // calls beyond that shows that the later passes report their steps as well and can be
        // stopped.
        QVERIFY(calls > more.size() + 2);
        for (int stop = 1; stop <= calls; ++stop) {
            sb.writeBytes(QStringLiteral("ZIPS.L26"), "earlier");
            int k = 0;
            ZipListBuild z(QString(), QStringLiteral("26"));
            // Returns true for the first stop - 1 calls and false at call number stop. With stop
            // equal to calls the Cancel comes at the last step of the run, and even then the
            // earlier file has to stay.
            z.hooks.step = [&](int, int) { return ++k < stop; };
            QCOMPARE(z.run(), RunEnd::Cancelled);
            QCOMPARE(sb.readBytes(QStringLiteral("ZIPS.L26")), QByteArray("earlier"));
        }
        // Shows that the counted run did build the direct line for 99999, so the cancelled runs
        // went through that pass too.
        QVERIFY(built.contains("99999" + entries(10, 21).toLatin1()));
    }

    void zipListFileAndNoZipList() {
        Sandbox sb;
        writeYear(sb);
        ZipListBuild z(QString(), QStringLiteral("26"));
        // The designations are handed in by the caller in the order of the ALUMCODE file. In the
        // printed line the A of code A55DOJA appears as the first of them, followed by the 55 that
        // comes next in the code.
        z.designations = QStringList{"Alumnus or alumna", "Board member", "Current parent"};
        z.today = QDate(2026, 10, 30);
        QStringList printed;
        z.hooks.print = [&](const QString& l) { printed << l; };
        QCOMPARE(z.run(), RunEnd::Done);
        // The file starts with the date and has CR LF after each line. 123456789 of record 2 is
        // cut to its first five digits and so joins records 1 and 7 under 123**. Record 6 is
        // deceased and still listed, under 000**; being deceased only keeps a record out of the
        // printed report. Records 3, 4 and 8 have no zip and do not appear.
        QCOMPARE(sb.readBytes(QStringLiteral("ZIPS.L26")),
                 QByteArray("10/30/2026\r\nZIP_3\r\n000**10006\r\n123**100011000210007\r\n543**1000510009\r\n"));
        // Records 3 and 6 are deceased (a "D" anywhere in the status), record 4 has no code.
        QCOMPARE(printed, (QStringList{"These records do not have zip codes.", "", "",
                                       "8 >> Alumnus or alumna---55---" + QStringLiteral("jane doe").leftJustified(30) + u' '
                                           + QString(20, u' ')}));
        // With listNoZips off the report is dropped altogether, its heading included. The printed
        // lines are cleared first because the hook keeps adding to the same list.
        z.listNoZips = false;
        printed.clear();
        z.run();
        QVERIFY(printed.isEmpty());
    }

    // ---- Cross-references -----------------------------------------------------------------

    void pairing_data() {
        QTest::addColumn<QVector<CrossRefLine>>("lines");
        QTest::addColumn<QList<int>>("links"); // record, link, record, link ...
        // The unmatched list holds positions in the input counted from 0, whereas the links hold
        // record numbers. In the one-sided row below, 0 and 1 stand for records 1 and 2.
        QTest::addColumn<QList<int>>("unmatched");
        // Two records are linked when each names the other's code. In the one-sided row AAA names
        // BBB but BBB names CCC, so neither gets a link and both are reported.
        QTest::newRow("mutual") << QVector<CrossRefLine>{crossLine(1, "AAA", "BBB"), crossLine(2, "BBB", "AAA")}
                                << QList<int>{1, 2, 2, 1} << QList<int>{};
        QTest::newRow("one-sided") << QVector<CrossRefLine>{crossLine(1, "AAA", "BBB"), crossLine(2, "BBB", "CCC")}
                                   << QList<int>{} << QList<int>{0, 1};
        // A record that names its own code satisfies the rule with itself: record 4 is linked to 4
        // and is not reported as unmatched.
        QTest::newRow("self") << QVector<CrossRefLine>{crossLine(4, "AAA", "AAA")} << QList<int>{4, 4} << QList<int>{};
        // Records 2 and 3 share the code BBB and both name AAA. Both are linked to record 1, but
        // record 1 can hold one number, and the later match replaces the earlier: first 2, then 3.
        QTest::newRow("duplicates: the last overwrites")
            << QVector<CrossRefLine>{crossLine(1, "AAA", "BBB"), crossLine(2, "BBB", "AAA"), crossLine(3, "BBB", "AAA")}
            << QList<int>{1, 3, 2, 1, 3, 1} << QList<int>{};
        QTest::newRow("case counts") << QVector<CrossRefLine>{crossLine(1, "AAA", "bbb"), crossLine(2, "BBB", "AAA")}
                                     << QList<int>{} << QList<int>{0, 1};
    }
    void pairing() {
        QFETCH(QVector<CrossRefLine>, lines);
        QFETCH(QList<int>, links);
        QFETCH(QList<int>, unmatched);
        const CrossRefPairing p = pairCrossReferences(lines);
        QHash<int, int> expected;
        // The flat list is read two at a time, record and then link. The result is compared as a
        // hash because the pairing promises which record links to which, not an order.
        for (int i = 0; i + 1 < links.size(); i += 2)
            expected.insert(links[i], links[i + 1]);
        QCOMPARE(p.links, expected);
        QCOMPARE(QList<int>(p.unmatched.begin(), p.unmatched.end()), unmatched);
    }

    void crossReferenceRun() {
        Sandbox sb;
        writeYear(sb);
        CrossReferences c(QString(), QStringLiteral("26"));
        QStringList printed;
        c.hooks.print = [&](const QString& l) { printed << l; };
        QCOMPARE(c.run(), RunEnd::Done);
        // The list takes up records that have a cross-reference code: 1, 2 and 5. The numbers have
        // a blank on either side and the codes are padded to eight places, so the second and third
        // fields of a line have the same width throughout.
        QCOMPARE(sb.readBytes(QStringLiteral("CROSSREF.L26")),
                 QByteArray(" 1 ,A71OLMAT,A70OLPE \r\n 2 ,A70OLPE ,A71OLMAT\r\n 5 ,A80DEMA ,A99ZZZZ \r\n"));
        // Records 1 and 2 name each other and get each other's number. Record 5 names a code
        // nobody has, so it ends with 0 and is the one record reported.
        QCOMPARE(onFile(1).crossRefNo(), 2);
        QCOMPARE(onFile(2).crossRefNo(), 1);
        QCOMPARE(onFile(3).crossRefNo(), 0); // set by hand, cleared
        QCOMPARE(onFile(5).crossRefNo(), 0);
        QCOMPARE(printed, (QStringList{"NO CROSS MATCH 5 A80DEMA - A99ZZZZ", ""}));
        // A line that was written can be read back, the last code with its eight places. A line
        // with a fourth field is refused as a whole instead of having the surplus ignored.
        QCOMPARE(CrossRefLine::parse(QStringLiteral(" 2 ,A70OLPE ,A71OLMAT"))->crossRefCode, QStringLiteral("A71OLMAT"));
        QVERIFY(!CrossRefLine::parse(QStringLiteral("2,A,B,C")));
    }

    // ---- Status codes ---------------------------------------------------------------------

    void statusReset_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("oldCode");
        QTest::addColumn<QString>("newCode");
        QTest::addColumn<QString>("after");
        // Only the first occurrence of the old code is replaced: ACA becomes BCA and the second A
        // stays.
        QTest::newRow("first occurrence") << "ACA" << "A" << "B" << "BCA";
        // The status keeps its three places. Putting the one-character C for AB moves what follows
        // to the left, and blanks fill the end. The same filling makes an empty new code work as a
        // deletion in the next row.
        QTest::newRow("shorter code") << "AB " << "AB" << "C" << "C  ";
        QTest::newRow("emptied") << "A  " << "A" << "" << "   ";
        // A question mark as the old code means whatever is there. The whole status is cleared,
        // except that a D is kept, so that a general reset does not lose who is deceased: DA
        // becomes D, while AB becomes blank.
        QTest::newRow("? keeps D") << "DA " << "?" << "" << "D  ";
        QTest::newRow("? clears") << "AB " << "?" << "" << "   ";
        QTest::newRow("exact case") << "ab " << "A" << "B" << "ab ";
        QTest::newRow("not there") << "C  " << "A" << "B" << "C  ";
    }
    void statusReset() {
        QFETCH(QString, status);
        QFETCH(QString, oldCode);
        QFETCH(QString, newCode);
        QFETCH(QString, after);
        QCOMPARE(StatusCodes::reset(status, oldCode, newCode), after);
    }

    void statusRefusals() {
        // An empty old code is refused because it gives nothing to look for. A new code longer
        // than the old one is refused because it might not fit into the three places of the field.
        // A question mark with an empty new code is a valid request to clear.
        QCOMPARE(StatusCodes::check(QString(), QStringLiteral("A")), StatusCodes::Refusal::NothingToReset);
        QCOMPARE(StatusCodes::check(QStringLiteral("A"), QStringLiteral("AB")), StatusCodes::Refusal::Longer);
        QCOMPARE(StatusCodes::check(QStringLiteral("?"), QString()), StatusCodes::Refusal::None);
    }

    // The reset stays in the file however far the range runs; the list prints each status once.
    void statusRuns() {
        // First lists the statuses, then resets A to B from record 2 on, and looks at records
        // inside and outside the range.
        Sandbox sb;
        writeYear(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        StatusCodes codes(QString(), QStringLiteral("26"));
        QStringList printed;
        codes.hooks.print = [&](const QString& l) { printed << l; };
        codes.list(1, 9);
        // Each status is printed once, at the place where it first occurs. Record 7 repeats the A
        // of record 1, and records 8 and 9 repeat the blank status of record 4, so nine records
        // give six lines.
        QCOMPARE(printed, (QStringList{"A   │", "AC  │", "D   │", "    │", "ok  │", "DA  │"}));
        // The end of the range lies far past record 9. It has to be held to the records present,
        // because writing on to 30000 would lengthen the file; the size check after the run would
        // show that.
        QCOMPARE(codes.reset(QStringLiteral("A"), QStringLiteral("B"), 2, 30000), RunEnd::Done);
        const QByteArray after = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        QCOMPARE(after.size(), before.size());
        // Record 1 lies before the range and keeps its A, although it has the code being replaced.
        // Records 2, 6 and 7 lie within it: AC becomes BC, DA becomes DB and A becomes B.
        QCOMPARE(onFile(1).text(AlumnusRecord::Status), QStringLiteral("A  "));
        QCOMPARE(onFile(2).text(AlumnusRecord::Status), QStringLiteral("BC "));
        QCOMPARE(onFile(6).text(AlumnusRecord::Status), QStringLiteral("DB "));
        QCOMPARE(onFile(7).text(AlumnusRecord::Status), QStringLiteral("B  "));
        // Byte 2 * 256 is where record 3 starts. Its status D holds no A, so the whole record must
        // come through unchanged.
        QCOMPARE(after.mid(2 * 256, 256), before.mid(2 * 256, 256));
    }

    // ---- Capitals and move year -----------------------------------------------------------

    void fixCaps() {
        Sandbox sb;
        writeYear(sb);
        AlumniFixCaps(QString(), QStringLiteral("26")).run();
        QCOMPARE(onFile(8).name().trimmed(), QStringLiteral("JANE DOE"));
        QCOMPARE(onFile(1).text(AlumnusRecord::City).trimmed(), QStringLiteral("MILLBROOK FALLS"));
        // The status is left out of the change to capitals. Status codes are matched by exact
        // case, so turning ok into OK would make it another code.
        QCOMPARE(onFile(5).text(AlumnusRecord::Status), QStringLiteral("ok "));
        QCOMPARE(onFile(3).crossRefNo(), 7);
        // A year without notes is a normal case, and the run must not make an empty notes file
        // while looking for one.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNOTE.L26"))));
        // Capitals must not change the length of a text that sits in a fixed-width field. Full
        // Unicode capitals would turn ß into SS and push the rest along, so ß is kept while é
        // becomes É.
        QCOMPARE(storedCapitals(QStringLiteral("straße élan")), QStringLiteral("STRAßE ÉLAN"));
    }

    void nextYear_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("next");
        QTest::newRow("15") << "15" << "16";
        // The year is two digits and wraps: after 99 comes 00, not 100, and the result keeps both
        // digits.
        QTest::newRow("99") << "99" << "00";
        QTest::newRow("09") << "09" << "10";
    }
    void nextYear() {
        QFETCH(QString, year);
        QFETCH(QString, next);
        QCOMPARE(AlumniYearMove::nextYear(year), next);
    }

    void yearShift_data() {
        // earlier, 3 back, 2 back, 1 back, pledge, payment -> the same six after the move
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        // The sum for the earlier years is written as 0 even when there was nothing to add, while
        // the other blank fields stay blank.
        QTest::newRow("all blank") << QStringList{"", "", "", "", "", ""} << QStringList{"0", "", "", "", "", ""};
        // The amount from three years back is added to the earlier sum, 100 + 25.5 = 125.5. Then
        // 30 and 40 move one year back, the payment of 60 becomes last year's giving in place of
        // the pledged 50, and the pledge and payment fields are emptied for the new year.
        QTest::newRow("payment") << QStringList{"100", "25.5", "30", "40", "50", "60"} << QStringList{"125.5", "30", "40", "60", "", ""};
        // REF moves on as last year's entry as long as nothing was paid. In the next row a payment
        // of 50 was made all the same, and then the payment counts.
        QTest::newRow("refused, no payment") << QStringList{"", "", "", "", "REF", ""} << QStringList{"0", "", "", "REF", "", ""};
        QTest::newRow("refused, paid") << QStringList{"", "", "", "", "REF", "50"} << QStringList{"0", "", "", "50", "", ""};
        QTest::newRow("undisclosed, no payment") << QStringList{"", "", "", "", "?", ""} << QStringList{"0", "", "", "", "", ""};
        // A pledge of an amount does not count as giving. What moves on is the payment field, here
        // the 0 that was entered, and the pledged 100 is dropped.
        QTest::newRow("amount pledged, no payment") << QStringList{"", "", "", "", "100", "0"} << QStringList{"0", "", "", "0", "", ""};
        // An entry that is not a number counts as 0 in the sum, so the earlier 10 stays 10 and the
        // REF is gone after the move.
        QTest::newRow("REF three back counts 0") << QStringList{"10", "REF", "", "", "", ""} << QStringList{"10", "", "", "", "", ""};
    }
    void yearShift() {
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        // The fields must stand in the order of the six columns of the data rows. The same index
        // is used to fill the record and to check it after the move.
        const AlumnusRecord::Field fields[] = {AlumnusRecord::GivingEarlier, AlumnusRecord::Giving3YearsBack, AlumnusRecord::Giving2YearsBack,
                                               AlumnusRecord::Giving1YearBack, AlumnusRecord::Pledge, AlumnusRecord::Payment};
        AlumnusRecord r;
        for (int i = 0; i < 6; ++i)
            r.setText(fields[i], before[i]);
        // moveOn changes the record in place and returns false when the new sum does not fit its
        // field. None of these rows comes near that limit.
        QVERIFY(AlumniYearMove::moveOn(r));
        for (int i = 0; i < 6; ++i)
            QCOMPARE(r.text(fields[i]).trimmed(), after[i]);
    }

    void moveYear() {
        Sandbox sb;
        writeYear(sb);
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray(256, 'n'));
        // The list is found although its name is in small letters, and its copy gets the usual
        // capitals. On a file system that tells the two apart, a lookup by exact name would miss
        // it.
        sb.writeBytes(QStringLiteral("alpha.l26"), "alpha");
        // Next year's file is there already with 20 records against 9. If the move wrote over it
        // in place, eleven old records would remain at the end; the comparison of the whole file
        // below rules that out.
        sb.writeBytes(QStringLiteral("ALUMNI.L27"), QByteArray(20 * 256, 'x')); // longer than this year's
        sb.writeBytes(QStringLiteral("ALPHA.L27"), "stale");
        AlumniYearMove move(QString(), QStringLiteral("26"));
        QVERIFY(move.nextYearExists());
        // The caller passes the path and the complete new content of the ID file, so that the year
        // entry is changed as part of the same move as the data files.
        QVERIFY(move.run(sb.path(QStringLiteral("QEP.DAT")), "id\r\n").done);
        QByteArray expected;
        // The expected file is built with moveOn itself. The arithmetic is proved by yearShift;
        // here the question is whether each record went through it once and in order.
        for (const Alumnus& a : kYear) {
            AlumnusRecord r = recordOf(a);
            AlumniYearMove::moveOn(r);
            expected += r.raw();
        }
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L27")), expected);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.L27")), QByteArray(256, 'n'));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMCODE.L27")), sb.readBytes(QStringLiteral("ALUMCODE.L26")));
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHA.L27")), QByteArray("alpha"));
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), QByteArray("id\r\n"));
        QCOMPARE(onFile(1).code(), QStringLiteral("A71OLMAT")); // this year stays as it was
    }

    // A copy that cannot be made, or a giving sum too wide, stops the move with nothing written.
    void moveYearFailures() {
        Sandbox sb;
        writeYear(sb);
        // A folder with the name of the file to be written makes that copy impossible on any
        // platform. The failure concerns the codes file, so the alumni file must not have been put
        // in place before it is known.
        QDir(sb.path()).mkdir(QStringLiteral("ALUMCODE.L27"));
        sb.writeBytes(QStringLiteral("QEP.DAT"), "before\r\n");
        AlumniYearMove move(QString(), QStringLiteral("26"));
        QVERIFY_THROWS_EXCEPTION(QepError, move.run(sb.path(QStringLiteral("QEP.DAT")), "after\r\n"));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), QByteArray("before\r\n"));

        // The obstacle is taken away so that the second failure can come from the data alone.
        QDir(sb.path()).rmdir(QStringLiteral("ALUMCODE.L27"));
        AlumnusRecord rich = recordOf(kYear[0]);
        // The sum would be 999999 + 1 = 1000000, one digit more than the field takes.
        rich.setText(AlumnusRecord::GivingEarlier, QStringLiteral("999999"));
        rich.setText(AlumnusRecord::Giving3YearsBack, QStringLiteral("1"));
        writeRecords(sb, {recordOf(kYear[1]), rich});
        const AlumniYearMove::Outcome out = move.run(sb.path(QStringLiteral("QEP.DAT")), "after\r\n");
        // A sum too wide is not thrown as an error. It is reported in the outcome by the number of
        // the record, 2 here, so that the screen can name the alumnus to look at.
        QVERIFY(!out.done);
        QCOMPARE(out.tooWide, 2);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), QByteArray("before\r\n"));
    }

    // A year of several read blocks and a notes file longer than one copy block: every record
    // moved in order, the last short block too; a giving sum too wide in a later block still
    // leaves nothing behind.
    void moveYearInBlocks() {
        Sandbox sb;
        QVector<AlumnusRecord> year;
        QByteArray expected;
        // The earlier giving is the record's own number, and the other two amounts repeat with
        // periods of 97 and 13. A block moved twice, left out or put in the wrong place would
        // therefore show in the comparison.
        for (int i = 1; i <= 700; ++i) {
            AlumnusRecord r = recordOf(kYear[i % std::size(kYear)]);
            r.setText(AlumnusRecord::GivingEarlier, QString::number(i));
            r.setText(AlumnusRecord::Giving1YearBack, QString::number(i % 97));
            r.setText(AlumnusRecord::Payment, QString::number(i % 13));
            year << r;
            // year has taken its copy of the record by now, so moving r on changes the expected
            // result and not the file that is about to be written.
            QVERIFY(AlumniYearMove::moveOn(r));
            expected += r.raw();
        }
        writeRecords(sb, year);
        QByteArray notes;
        // The notes are a running count, so no two stretches of the file are alike and a block
        // copied to the wrong place would be noticed. They are cut to 782 * 256 = 200192 bytes, a
        // whole number of records.
        for (int i = 0; notes.size() < 782 * 256; ++i)
            notes += QByteArray::number(i) + ' ';
        notes.truncate(782 * 256);
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), notes);
        AlumniYearMove move(QString(), QStringLiteral("26"));
        QVERIFY(move.run(sb.path(QStringLiteral("QEP.DAT")), "id\r\n").done);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L27")), expected);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.L27")), notes);

        // The result of the first move is removed before the folder is listed. If the refused run
        // left an ALUMNI.L27 or a temporary file behind, the two listings would differ.
        QVERIFY(QFile::remove(sb.path(QStringLiteral("ALUMNI.L27"))));
        const QStringList before = QDir(sb.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        // Index 599 is record 600, well into the year, so blocks before it have been worked
        // through by the time the sum turns out too wide.
        year[599].setText(AlumnusRecord::GivingEarlier, QStringLiteral("999999"));
        year[599].setText(AlumnusRecord::Giving3YearsBack, QStringLiteral("1"));
        writeRecords(sb, year);
        QCOMPARE(move.run(sb.path(QStringLiteral("QEP.DAT")), "after\r\n").tooWide, 600);
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
        // The ID file still has the content given by the first move, which had succeeded.
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), QByteArray("id\r\n"));
    }

    // The format's two-byte record numbers reach 32,767 records: a year of that many is moved; one
    // record more is refused as damaged, as every other alumni job refuses it, with nothing
    // written and the ID file as it was.
    void moveYearWithinTheFormat_data() {
        QTest::addColumn<int>("records");
        QTest::newRow("32767 records") << 32767;
        QTest::newRow("32768 records") << 32768;
    }
    void moveYearWithinTheFormat() {
        QFETCH(int, records);
        Sandbox sb;
        QByteArray year;
        year.reserve(qsizetype(records) * AlumnusRecord::kLength);
        // 32767 records of 256 bytes are about 8 MB, built in memory and written in one go.
        // reserve avoids copying the growing array again and again.
        for (int i = 0; i < records; ++i)
            year += recordOf(kYear[i % std::size(kYear)]).raw();
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), year);
        sb.writeBytes(QStringLiteral("QEP.DAT"), "before\r\n");
        const QStringList before = QDir(sb.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        AlumniYearMove move(QString(), QStringLiteral("26"));
        // The row at the limit must move completely; a whole file of the right size is enough to
        // see that here, since the content is compared in the tests above. The other row goes on
        // to the refusal.
        if (records <= AlumnusRecord::kMaxRecords) {
            QVERIFY(move.run(sb.path(QStringLiteral("QEP.DAT")), "after\r\n").done);
            QCOMPARE(QFileInfo(sb.path(QStringLiteral("ALUMNI.L27"))).size(), year.size());
            return;
        }
        // The error is caught by hand because its number and its text both matter: the message
        // must name the file and the limit of 32767.
        try {
            move.run(sb.path(QStringLiteral("QEP.DAT")), "after\r\n");
            QFAIL("a file past the format's records was moved");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
            QVERIFY2(e.description().contains(QStringLiteral("ALUMNI.L26")) && e.description().contains(QStringLiteral("32767")),
                     qPrintable(e.description()));
        }
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), before);
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), QByteArray("before\r\n"));
    }

    // ---- Pack and sort --------------------------------------------------------------------

    void packOrder_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QList<int>>("order");
        // A code that starts below A, here a blank one and one with a digit, marks a record to be
        // dropped. The two others change places because ABC sorts before SMITH.
        QTest::newRow("codes below A dropped") << QStringList{"SMITH001", "ABC00001", "", "9XY00001"} << QList<int>{2, 1};
        // Record 1 gets the code B and so goes last. The nine others share one code and are
        // ordered by their old number as text, which puts 10 before 2.
        QStringList same(10, QStringLiteral("A70OLPE"));
        same[0] = QStringLiteral("B");
        QTest::newRow("equal codes: old numbers as text") << same << QList<int>{10, 2, 3, 4, 5, 6, 7, 8, 9, 1};
        // Capitals come before small letters by character code, at the first letter as well as at
        // later ones: Abc, then ZZZ, then abc.
        QTest::newRow("small letters after capitals") << QStringList{"abc", "ZZZ", "Abc"} << QList<int>{3, 2, 1};
        // The codes differ only in their last places. A70OLPA comes first, and A70OLPE precedes
        // A70OLPEB because the blank that fills its eighth place sorts before B.
        QTest::newRow("by the whole code") << QStringList{"A70OLPEB", "A70OLPE", "A70OLPA"} << QList<int>{3, 2, 1};
    }
    void packOrder() {
        QFETCH(QStringList, codes);
        QFETCH(QList<int>, order);
        QVector<AlumnusRecord> records;
        for (const QString& c : codes) {
            AlumnusRecord r;
            r.setText(AlumnusRecord::Code, c);
            records << r;
        }
        const QVector<int> got = AlumniPackSort::order(records);
        QCOMPARE(QList<int>(got.begin(), got.end()), order);
    }

    void packAndSort() {
        Sandbox sb;
        writeYear(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // Lists made before the pack. They name alumni by record number, so they point to the
        // wrong people once the records have moved.
        for (const char* f : {"ALPHA.L26", "ZIPS.L26", "CROSSREF.L26"})
            sb.writeBytes(QLatin1String(f), "list");
        AlumniPackSort pack(QString(), QStringLiteral("26"));
        // The run returns how many records the packed file has: nine less the free record 4.
        QCOMPARE(pack.run(), 8);
        QByteArray expected;
        // The old record numbers in the order of their codes: A00, A55, A65, A70, A71, A80, A90
        // and C72. The unpacked file stays behind as ALUMNI.OLD.
        for (int old : {9, 8, 3, 2, 1, 5, 6, 7})
            expected += before.mid((old - 1) * 256, 256);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), expected);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.OLD")), before);
        // Removing the lists is a step of its own and not part of run, which lets the screen ask
        // the user in between; packScreen tests both answers.
        pack.removeLists();
        for (const char* f : {"ALPHA.L26", "ZIPS.L26", "CROSSREF.L26"})
            QVERIFY(!QFile::exists(sb.path(QLatin1String(f))));
    }

    // A file of several blocks: runs of records that keep their order cross the edges of the
    // blocks read and written; a record past the first block that is damaged stops the run
    // with nothing changed.
    void packAndSortInBlocks() {
        Sandbox sb;
        QVector<AlumnusRecord> records;
        for (int i = 1; i <= 700; ++i) {
            AlumnusRecord r;
            // 1-230 and 301-700 scattered, 231-300 one run that keeps its order.
            const QString code = i <= 230 ? QStringLiteral("A%1").arg((i * 389) % 1000, 4, 10, QChar(u'0'))
                               : i <= 300 ? QStringLiteral("B%1").arg(i)
                                          : QStringLiteral("C%1").arg((i * 389) % 1000, 4, 10, QChar(u'0'));
            // Each fiftieth record outside the run gets a blank code, 4 before it and 8 after it,
            // and record 101 gets a code starting with a digit. Those are the 12 + 1 records that
            // the pack has to drop, leaving 687.
            r.setText(AlumnusRecord::Code, i % 50 == 0 && (i < 231 || i > 300) ? QString() : i == 101 ? QStringLiteral("1ABC") : code);
            r.setText(AlumnusRecord::Name, QStringLiteral("ALUMNUS %1").arg(i));
            records << r;
        }
        writeRecords(sb, records);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        const QVector<int> order = AlumniPackSort::order(records);
        QCOMPARE(order.size(), 700 - 12 - 1);
        // Of the 230 records before the run five are dropped: 50, 100, 101, 150 and 200. The run
        // therefore begins at position 225 of the new order and keeps its 70 records in sequence.
        QCOMPARE(order.mid(230 - 5, 70), [] { QVector<int> run; for (int i = 231; i <= 300; ++i) run << i; return run; }());
        QByteArray expected;
        for (int old : order)
            expected += before.mid(qsizetype(old - 1) * 256, 256);
        QCOMPARE(AlumniPackSort(QString(), QStringLiteral("26")).run(), int(order.size()));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), expected);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.OLD")), before);

        // The backup of the first pack is removed so that the folder listing below can show
        // whether the refused run made one.
        QVERIFY(QFile::remove(sb.path(QStringLiteral("ALUMNI.OLD"))));
        // The record writer refuses a control character: the damage is put in byte by byte, as a
        // file from elsewhere holds it.
        QByteArray bad = records[599].raw();
        // Eight bytes are replaced by eight, so the record keeps its length and the control
        // character is the only damage. Record 600 also has a blank code and would be dropped from
        // the packed file; its damage stops the run all the same.
        bad.replace(AlumnusRecord::layout().field(AlumnusRecord::Name).offset, 8, "BAD\x01NAME");
        records[599].setRaw(bad);
        writeRecords(sb, records);
        const QByteArray damaged = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        const QStringList files = QDir(sb.path()).entryList(QDir::Files | QDir::NoDotAndDotDot);
        try {
            AlumniPackSort(QString(), QStringLiteral("26")).run();
            QFAIL("a damaged file was packed");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 321);
            QVERIFY2(e.description().contains(QStringLiteral("record 600")), qPrintable(e.description()));
        }
        // The file and the list of names are both as before the run: no ALUMNI.OLD and no
        // half-written file is left.
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), damaged);
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), files);
    }

    void packStoppedBeforeItsRenames() {
        Sandbox sb;
        writeYear(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // A folder named ALUMNI.OLD stands where the old file should be moved to. The pack must
        // fail without having put the sorted file in place, because the old order would then be
        // kept nowhere.
        QDir(sb.path()).mkdir(QStringLiteral("ALUMNI.OLD"));
        QVERIFY_THROWS_EXCEPTION(QepError, AlumniPackSort(QString(), QStringLiteral("26")).run());
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
    }

    // ---- Backup ---------------------------------------------------------------------------

    void disksInSet_data() {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("units");
        QTest::addColumn<int>("disks");
        QTest::addColumn<QList<int>>("onEach");
        // A disk takes 1400 records for each unit of its capacity, so 4 units take 5600. Of 6000
        // records 400 are left for the second disk. With exactly 5600 the set is one disk, with no
        // empty disk after it.
        QTest::newRow("6000 on 1.44") << 6000 << 4 << 2 << QList<int>{5600, 400};
        QTest::newRow("6000 on 360") << 6000 << 1 << 5 << QList<int>{1400, 1400, 1400, 1400, 400};
        QTest::newRow("5600 on 1.44") << 5600 << 4 << 1 << QList<int>{5600};
        QTest::newRow("5601 on 720") << 5601 << 2 << 3 << QList<int>{2800, 2800, 1};
        QTest::newRow("empty") << 0 << 4 << 0 << QList<int>{};
    }
    void disksInSet() {
        QFETCH(int, records);
        QFETCH(int, units);
        QFETCH(int, disks);
        QFETCH(QList<int>, onEach);
        // The number of disks is worked out from the length of the file in bytes, the share of a
        // disk from the count of records; hence the 256 in one call and not in the other.
        QCOMPARE(AlumniBackupSlice::disksInSet(qint64(records) * 256, units), disks);
        QList<int> got;
        for (int n = 1; n <= disks; ++n)
            got << AlumniBackupSlice::recordsOn(n, units, records);
        QCOMPARE(got, onEach);
    }

    void diskIds_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint64>("sliceBytes");
        QTest::addColumn<bool>("usable");
        // The fields are the number of the disk, the number of disks in the set, the capacity in
        // units and the date. The rows below spoil one of them at a time.
        QTest::newRow("as written") << " 2 , 3 , 4 ,12/14/2026" << qint64(400 * 256) << true;
        // The slice may be as large as the capacity allows, 1400 records for one unit. One record
        // more, in the next row, cannot belong to such a disk.
        QTest::newRow("a full slice") << " 1 , 1 , 1 ,d" << qint64(1400 * 256) << true;
        QTest::newRow("slice too large") << " 1 , 1 , 1 ,d" << qint64(1401 * 256) << false;
        QTest::newRow("disk past the set") << " 3 , 2 , 4 ,d" << qint64(256) << false;
        QTest::newRow("disk 0") << " 0 , 2 , 4 ,d" << qint64(256) << false;
        QTest::newRow("capacity 5") << " 1 , 1 , 5 ,d" << qint64(256) << false;
        QTest::newRow("damaged") << "x, 1 , 4 ,d" << qint64(256) << false;
        QTest::newRow("short") << " 1 , 1 , 4" << qint64(256) << false;
        // The length of the slice and its digest may follow the date, and after them the same pair
        // for the notes. A label without them is still accepted, but a length has to come with its
        // digest, and the digest must have the right form.
        QTest::newRow("naming its slice") << " 1 , 1 , 4 ,d, 256 ,a94a8fe5ccb19ba61c4c0873d391e987982fbbd3" << qint64(256) << true;
        QTest::newRow("naming the notes too")
            << " 1 , 1 , 4 ,d, 256 ,a94a8fe5ccb19ba61c4c0873d391e987982fbbd3, 512 ,a94a8fe5ccb19ba61c4c0873d391e987982fbbd3"
            << qint64(256) << true;
        QTest::newRow("a digest that is none") << " 1 , 1 , 4 ,d, 256 ,xyz" << qint64(256) << false;
        QTest::newRow("a length without its digest") << " 1 , 1 , 4 ,d, 256" << qint64(256) << false;
    }
    void diskIds() {
        QFETCH(QString, line);
        QFETCH(qint64, sliceBytes);
        QFETCH(bool, usable);
        const std::optional<BackupDiskId> id = BackupDiskId::parse(line);
        // A label is unusable if it cannot be read at all or if problem finds something wrong with
        // it. problem is given only the length of the slice, so this test does not compare a
        // digest with any content.
        QCOMPARE(id && id->problem(sliceBytes).isEmpty(), usable);
        if (id && usable)
            QCOMPARE(id->text(), line);
    }

    // 3000 records on "360": three volumes swapped between slices, the notes on the last.
    void backupToVolumes() {
        Sandbox sb;
        QByteArray alumni;
        for (int i = 1; i <= 3000; ++i) {
            AlumnusRecord r;
            r.setText(AlumnusRecord::Code, QStringLiteral("A%1").arg(i));
            alumni += r.raw();
        }
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), alumni);
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray(512, 'n'));
        sb.writeBytes(QStringLiteral("d2/ALUMNI.D2"), QByteArray(9 * 256, 'o')); // an older set's slice, longer
        // What a killed backup of an earlier version left on the first volume.
        for (const char* left : {"d1/ALUMNI.D1.qmtmp-a1b2c3d4", "d1/DISK_ID.qmtmp-e5f6g7h8", "d1/ALUMNOTE.BAK.qmtmp-i9j0k1l2"})
            sb.writeBytes(QLatin1String(left), "left");
        AlumniBackup b(QString(), QStringLiteral("26"));
        b.today = QDate(2026, 12, 14);
        AlumniBackup::Volumes v;
        QList<int> placed;
        // Stands in for the user placing a volume. The backup asks for each disk by its number and
        // writes to the folder returned; a new folder for each number acts as a new volume.
        v.place = [&](int disk) {
            placed << disk;
            QDir(sb.path()).mkpath(QStringLiteral("d%1").arg(disk));
            return sb.path(QStringLiteral("d%1").arg(disk));
        };
        int asked = 0;
        // Only the second volume holds a slice of the same name, so the question comes up once in
        // the whole set.
        v.replaceSlice = [&](const QString&) { return ++asked, true; };
        QCOMPARE(b.toVolumes(1, v), AlumniBackup::End::Done);
        QCOMPARE(placed, (QList<int>{1, 2, 3}));
        QCOMPARE(asked, 1);
        // 3000 records are cut after 1400 and 2800, which leaves 200 for the third volume. The
        // notes go to the last volume only.
        QCOMPARE(sb.readBytes(QStringLiteral("d1/ALUMNI.D1")), alumni.left(1400 * 256));
        QCOMPARE(sb.readBytes(QStringLiteral("d2/ALUMNI.D2")), alumni.mid(1400 * 256, 1400 * 256));
        QCOMPARE(sb.readBytes(QStringLiteral("d3/ALUMNI.D3")), alumni.mid(2800 * 256));
        QCOMPARE(sb.readBytes(QStringLiteral("d3/ALUMNOTE.BAK")), QByteArray(512, 'n'));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("d1/ALUMNOTE.BAK"))));
        // Each label names the slice beside it, the last one the notes too.
        for (int disk = 1; disk <= 3; ++disk) {
            const QString d = QStringLiteral("d%1/").arg(disk);
            const QString line = QString::fromLatin1(sb.readBytes(d + QStringLiteral("DISK_ID")));
            QVERIFY(line.startsWith(QStringLiteral(" %1 , 3 , 1 ,12/14/2026, ").arg(disk)));
            const std::optional<BackupDiskId> id = BackupDiskId::parse(line.trimmed());
            // vouchesForSlice is given the actual bytes beside the label. The check for the notes
            // must succeed on disk 3 and fail on the others, whose labels say nothing about notes.
            QVERIFY(id && id->vouchesForSlice(sb.readBytes(d + AlumniBackupSlice::fileName(disk))));
            QCOMPARE(id->vouchesForNotes(QByteArray(512, 'n')), disk == 3);
        }
        // The listing shows that the three leftovers of an interrupted backup were removed from
        // the volume, which gives their space back to the slice.
        QCOMPARE(QDir(sb.path(QStringLiteral("d1"))).entryList(QDir::Files), (QStringList{"ALUMNI.D1", "DISK_ID"}));
        // No at the slice question stops the set there.
        v.replaceSlice = [](const QString&) { return false; };
        // The volumes now hold the slices of the first run, so the question comes up at the first
        // disk already, and No ends the set as stopped rather than as failed.
        QCOMPARE(b.toVolumes(1, v), AlumniBackup::End::Stopped);
    }

    void backupScreenToAFolder() {
        Sandbox sb;
        writeYear(sb);
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray(256, 'n'));
        auto* w = open<FRMLUBK>(QStringLiteral("FRMLUBK"), QStringLiteral("LUBK"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Backup Alumni '26"));
        // The picker starts on the folder entry, so the test only has to type a path. The folder
        // does not exist yet and is made by the backup.
        QCOMPARE(w->picker->Drive1->currentText(), DestinationPicker::folderEntryText());
        w->picker->txtpath->setText(sb.path(QStringLiteral("bak/alumni")));
        w->SSCSave->click();
        // isVisibleTo asks whether the label would show if the screen were shown, so the check
        // does not depend on a window actually being on a display.
        QVERIFY(w->lbldone->isVisibleTo(w));
        // A backup to a folder is not cut into slices: the alumni file is copied whole under the
        // name ALUMNI.BAK.
        QCOMPARE(sb.readBytes(QStringLiteral("bak/alumni/ALUMNI.BAK")), sb.readBytes(QStringLiteral("ALUMNI.L26")));
        QCOMPARE(sb.readBytes(QStringLiteral("bak/alumni/ALUMNOTE.BAK")), QByteArray(256, 'n'));
    }

    // A failing copy (the notes are missing) is no finished backup.
    void backupScreenFailingCopy() {
        // writeYear makes no notes file. The run has to name the missing ALUMNOTE file and must
        // not show the label that says the backup is done, although the alumni file could have
        // been copied.
        Sandbox sb;
        writeYear(sb);
        auto* w = open<FRMLUBK>(QStringLiteral("FRMLUBK"), QStringLiteral("LUBK"));
        QVERIFY(w);
        w->picker->txtpath->setText(sb.path(QStringLiteral("bak")));
        w->SSCSave->click();
        QVERIFY(!w->lbldone->isVisibleTo(w));
        QVERIFY(sb.prompts.texts().join(u' ').contains(QStringLiteral("ALUMNOTE")));
    }

    // Two volumes: the user swaps them at Continue; "not ready" answered Cancel goes back to
    // the screen with nothing written.
    void backupScreenToVolumes() {
        Sandbox sb;
        QByteArray alumni;
        for (int i = 1; i <= 1500; ++i)
            alumni += recordOf(kYear[0]).raw();
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), alumni);
        const QByteArray notes = QByteArray("notes").leftJustified(256, ' ');
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), notes);
        QDir(sb.path()).mkdir(QStringLiteral("stick"));
        bool mounted = false;
        // Replaces the program-wide test of whether a volume is in place, so that the test can
        // make the volume appear to be missing and then present. It is put back with an empty
        // function further down, since later tests use the same picker.
        DestinationPicker::setVolumeCheck([&mounted](const QString&) { return mounted; });
        auto* w = open<FRMLUBK>(QStringLiteral("FRMLUBK"), QStringLiteral("LUBK"));
        QVERIFY(w);
        w->picker->addVolume(QStringLiteral("STICK"), sb.path(QStringLiteral("stick")));
        w->picker->Drive1->setCurrentIndex(0);
        // The first choice is the smallest capacity, 1400 records, so the 1500 records need two
        // volumes.
        w->Option1[0]->click();
        QCOMPARE(w->disksInSet(), 2);
        QCOMPARE(w->lblnodis->text(), QStringLiteral("You will need  2 formated diskettes"));
        // Answers are queued before the click that leads to the question, because the click
        // returns only after the question has been dealt with.
        sb.prompts.answer(int(MsgCancel));
        w->SSCSave->click();
        QVERIFY(sb.prompts.texts().value(0).contains(QStringLiteral("is not ready")));
        QVERIFY(w->SSCSave->isEnabled());
        QVERIFY(QDir(sb.path(QStringLiteral("stick"))).isEmpty());
        mounted = true;
        // The click on Save does not return until both volumes are written, so the swap has to
        // happen during that call. A timer can do it, as the screen keeps handling events while it
        // waits for Continue.
        QTimer swap;
        connect(&swap, &QTimer::timeout, w, [&] {
            // Continue is usable only while the backup is waiting for the next volume. Most ticks
            // find it hidden or disabled and do nothing.
            if (!w->SSCommand1->isVisible() || !w->SSCommand1->isEnabled())
                return;
            // Renaming the folder and making an empty one under the old name acts like swapping
            // the stick: the path stays the same and what is found there is another volume.
            QDir(sb.path()).rename(QStringLiteral("stick"), QStringLiteral("disk1"));
            QDir(sb.path()).mkdir(QStringLiteral("stick"));
            w->SSCommand1->click();
        });
        swap.start(10);
        w->SSCSave->click();
        swap.stop();
        DestinationPicker::setVolumeCheck({});
        QVERIFY(w->lbldone->isVisibleTo(w));
        // The first volume has the first 1400 records; the second, still under the name stick, has
        // the other 100, its own label and the notes.
        QCOMPARE(sb.readBytes(QStringLiteral("disk1/ALUMNI.D1")), alumni.left(1400 * 256));
        QCOMPARE(sb.readBytes(QStringLiteral("stick/ALUMNI.D2")), alumni.mid(1400 * 256));
        QVERIFY(sb.readBytes(QStringLiteral("stick/DISK_ID")).startsWith(" 2 , 2 , 1 ,"));
        QCOMPARE(sb.readBytes(QStringLiteral("stick/ALUMNOTE.BAK")), notes);
    }

    // ---- Restore and import ---------------------------------------------------------------

    // A set of two volumes restored in either order over a longer file replaces it whole; the
    // notes come from the volume named.
    void restoreFromVolumes_data() {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("in order") << QList<int>{1, 2};
        QTest::newRow("second first") << QList<int>{2, 1};
    }
    void restoreFromVolumes() {
        QFETCH(QList<int>, order);
        Sandbox sb;
        QByteArray set;
        for (int i = 1; i <= 1500; ++i)
            set += recordOf(kYear[i % 9]).raw();
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), set);
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray(256, 'n'));
        AlumniBackup b(QString(), QStringLiteral("26"));
        AlumniBackup::Volumes v;
        v.place = [&](int disk) {
            QDir(sb.path()).mkpath(QStringLiteral("d%1").arg(disk));
            return sb.path(QStringLiteral("d%1").arg(disk));
        };
        QCOMPARE(b.toVolumes(1, v), AlumniBackup::End::Done);
        // The file to be replaced is 100 records longer than the set and has other content, so
        // writing the set over it in place would leave a tail of x.
        const QByteArray longer = QByteArray(1600 * 256, 'x');
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), longer);
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray(256, 'c'));
        AlumniRestore r(QString(), QStringLiteral("26"), AlumniRestore::Target::Restore);
        r.beginSet();
        // Disks may be added in any order, since each label says which slice it is. beginSet comes
        // before the first disk, and nothing reaches the files until finishSet finds the set
        // whole.
        for (int disk : order)
            r.addDisk(AlumniRestore::readDisk(sb.path(QStringLiteral("d%1").arg(disk))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), longer); // nothing written before the end
        // The argument is the volume the notes are read from, which is the last of the set even
        // when that one was added first.
        r.finishSet(sb.path(QStringLiteral("d2")));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), set);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.L26")), QByteArray(256, 'n'));
    }

    // A label from outside that does not fit, or a missing slice, is refused and nothing made.
    void restoreRefusals_data() {
        QTest::addColumn<QByteArray>("diskId");
        QTest::addColumn<int>("sliceRecords");
        QTest::addColumn<int>("error");
        QTest::newRow("damaged") << QByteArray("garbage\r\n") << 1 << int(err::InvalidFileFormat);
        QTest::newRow("disk past the set") << QByteArray(" 3 , 2 , 4 ,d\r\n") << 1 << int(err::InvalidFileFormat);
        QTest::newRow("capacity 9") << QByteArray(" 1 , 1 , 9 ,d\r\n") << 1 << int(err::InvalidFileFormat);
        QTest::newRow("oversized slice") << QByteArray(" 1 , 1 , 1 ,d\r\n") << 1401 << int(err::InvalidFileFormat);
        // The number and capacity of the disk decide where its slice goes. Six full disks of 5600
        // before it make 33600 records, so even a small seventh slice would lie past the 32767 the
        // format allows.
        QTest::newRow("past 32767 records") << QByteArray(" 7 , 7 , 4 ,d\r\n") << 10 << int(err::InvalidFileFormat);
        QTest::newRow("missing slice") << QByteArray(" 1 , 1 , 4 ,d\r\n") << 0 << int(err::FileNotFound);
        QTest::newRow("missing label") << QByteArray() << 1 << int(err::FileNotFound);
    }
    void restoreRefusals() {
        QFETCH(QByteArray, diskId);
        QFETCH(int, sliceRecords);
        QFETCH(int, error);
        Sandbox sb;
        if (!diskId.isEmpty())
            sb.writeBytes(QStringLiteral("disk/DISK_ID"), diskId);
        // The slice is named after the number in the label, so that a bad label and not a missing
        // slice is what gets refused. A label that cannot be read leaves 1.
        const int n = BackupDiskId::parse(QString::fromLatin1(diskId).trimmed()) ? BackupDiskId::parse(QString::fromLatin1(diskId).trimmed())->diskNo : 1;
        if (sliceRecords > 0)
            sb.writeBytes(QStringLiteral("disk/ALUMNI.D%1").arg(n), QByteArray(sliceRecords * 256, 'r'));
        QDir(sb.path()).mkpath(QStringLiteral("disk"));
        const auto before = QDir(sb.path(QStringLiteral("disk"))).entryList(QDir::Files);
        try {
            AlumniRestore::readDisk(sb.path(QStringLiteral("disk")));
            QFAIL("the disk was taken");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), error);
        }
        QCOMPARE(QDir(sb.path(QStringLiteral("disk"))).entryList(QDir::Files), before);
        // Reading a disk must not create the year's file, whatever the label says.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L26"))));
    }

    // Volumes that do not make one whole set are refused, and nothing is written: a label over
    // an older slice (a backup stopped between the two), notes of another backup, a disk of
    // another set, a missing disk, a slice short of a full disk before the last.
    void restoreRefusesVolumesThatDoNotMatch_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("label over an older slice") << "label over an older slice";
        QTest::newRow("notes of another backup") << "notes of another backup";
        QTest::newRow("disk of another set") << "disk of another set";
        QTest::newRow("a disk missing") << "a disk missing";
        QTest::newRow("a short slice before the last") << "a short slice before the last";
    }
    void restoreRefusesVolumesThatDoNotMatch() {
        QFETCH(QString, fault);
        Sandbox sb;
        // Makes a complete two-volume backup under the given prefix. The shift changes the records
        // as well as the letter that fills the notes, so two backups with different shifts have no
        // slice and no notes in common.
        const auto backUp = [&](const QString& prefix, int shift, const QDate& day) {
            QByteArray set;
            for (int i = 1; i <= 1500; ++i)
                set += recordOf(kYear[(i + shift) % 9]).raw();
            sb.writeBytes(QStringLiteral("ALUMNI.L26"), set);
            sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray(256, char('n' + shift)));
            AlumniBackup b(QString(), QStringLiteral("26"));
            b.today = day;
            AlumniBackup::Volumes v;
            v.place = [&](int disk) {
                QDir(sb.path()).mkpath(prefix + QString::number(disk));
                return sb.path(prefix + QString::number(disk));
            };
            QCOMPARE(b.toVolumes(1, v), AlumniBackup::End::Done);
        };
        // The order of the two calls matters: backUp also writes the current year, and the year
        // left on file must be the one belonging to the d volumes, because it is compared at the
        // end.
        backUp(QStringLiteral("june"), 1, QDate(2026, 6, 1));
        backUp(QStringLiteral("d"), 0, QDate(2026, 12, 14));
        const QByteArray year = sb.readBytes(QStringLiteral("ALUMNI.L26")), notes = sb.readBytes(QStringLiteral("ALUMNOTE.L26"));
        QStringList disks{QStringLiteral("d1"), QStringLiteral("d2")};
        if (fault == u"label over an older slice") {
            // The label of d1 stays and the slice beside it comes from the June set. It has the
            // right length and place in the set, so only the digest gives it away.
            sb.writeBytes(QStringLiteral("d1/ALUMNI.D1"), sb.readBytes(QStringLiteral("june1/ALUMNI.D1")));
        } else if (fault == u"notes of another backup") {
            sb.writeBytes(QStringLiteral("d2/ALUMNOTE.BAK"), sb.readBytes(QStringLiteral("june2/ALUMNOTE.BAK")));
        } else if (fault == u"disk of another set") {
            disks[1] = QStringLiteral("june2");
        } else if (fault == u"a disk missing") {
            disks.removeLast();
        } else {
            // Cut by hand, its label made to name it.
            const QByteArray cut = sb.readBytes(QStringLiteral("d1/ALUMNI.D1")).left(1399 * 256);
            // The slice loses its last record, and the label gets the new length and digest so
            // that the two agree. What remains to be noticed is that a disk before the last must
            // be full: with 1399 records instead of 1400, the second slice would not follow on
            // from the first.
            sb.writeBytes(QStringLiteral("d1/ALUMNI.D1"), cut);
            std::optional<BackupDiskId> id = BackupDiskId::parse(QString::fromLatin1(sb.readBytes(QStringLiteral("d1/DISK_ID"))).trimmed());
            QVERIFY(id);
            id->sliceBytes = cut.size();
            id->sliceDigest = BackupDiskId::digestOf(cut);
            sb.writeBytes(QStringLiteral("d1/DISK_ID"), id->text().toLatin1() + "\r\n");
        }
        AlumniRestore r(QString(), QStringLiteral("26"), AlumniRestore::Target::Restore);
        try {
            // Some faults show when a disk is added and others when the set is finished. All steps
            // are in one try block, so the test asks only that the set is refused with the right
            // error before anything is written.
            r.beginSet();
            for (const QString& d : disks)
                r.addDisk(AlumniRestore::readDisk(sb.path(d)));
            r.finishSet(sb.path(QStringLiteral("d2")));
            QFAIL("the volumes were restored");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::InvalidFileFormat));
        }
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), year);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.L26")), notes);
    }

    void importFromAFolder() {
        Sandbox sb;
        writeYear(sb);
        const QByteArray alumni = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        const QByteArray imported = recordOf(kYear[2]).raw();
        sb.writeBytes(QStringLiteral("bak/ALUMNI.BAK"), imported);
        sb.writeBytes(QStringLiteral("bak/ALUMNOTE.BAK"), QByteArray(256, 'i'));
        // An import goes to files of its own, ALUMNI.IMP and ALUMNOTE.IMP, and the current year
        // stays untouched. Restore is the target that replaces the year.
        AlumniRestore r(QString(), QStringLiteral("26"), AlumniRestore::Target::Import);
        QVERIFY(!r.targetExists());
        r.fromFolder(sb.path(QStringLiteral("bak")));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.IMP")), imported);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.IMP")), QByteArray(256, 'i'));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), alumni);
        // A missing note file is reported and nothing replaced.
        QFile::remove(sb.path(QStringLiteral("bak/ALUMNOTE.BAK")));
        AlumniRestore back(QString(), QStringLiteral("26"), AlumniRestore::Target::Restore);
        // The restore needs both files. Although ALUMNI.BAK is there, it must not be put in place
        // without its notes, because the records refer to notes by number.
        QVERIFY_THROWS_EXCEPTION(QepError, back.fromFolder(sb.path(QStringLiteral("bak"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), alumni);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("bak/ALUMNOTE.BAK"))));
    }

    // ---- Append ---------------------------------------------------------------------------

    void appendRange_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<int>>("appended"); // records of the chosen file, in order
        QTest::newRow("all") << 1 << 5 << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("a part") << 2 << 3 << QList<int>{2, 3};
        QTest::newRow("end below start") << 4 << 2 << QList<int>{};
        // A start of 0 and an end of 99 are drawn in to the five records present. That differs
        // from the row above, where the end lies before the start and nothing is added.
        QTest::newRow("held within the file") << 0 << 99 << QList<int>{1, 2, 3, 4, 5};
    }
    void appendRange() {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QList<int>, appended);
        Sandbox sb;
        writeYear(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        QVector<AlumnusRecord> grads;
        for (int i = 1; i <= 5; ++i) {
            // The graduates carry a cross-reference number of 3 and a note number of 4. Both count
            // records in the files they came from and would point to strangers here, so the append
            // has to set them to 0.
            AlumnusRecord r = recordOf({"A26GRAD", "NEW GRADUATE", "12345", "", "", 3});
            r.setText(AlumnusRecord::Name, QStringLiteral("GRADUATE %1").arg(i));
            r.setNoteNo(4);
            grads << r;
        }
        writeRecords(sb, grads, QStringLiteral("99"));
        // The chosen file lies in another folder, has a name in small letters and belongs to
        // another year. It is opened by the path given, so none of this may matter.
        sb.writeBytes(QStringLiteral("in/alumni.l27"), sb.readBytes(QStringLiteral("ALUMNI.L99")));
        const AlumniAppend::Outcome out = AlumniAppend::append(QStringLiteral("ALUMNI.L26"), sb.path(QStringLiteral("in/alumni.l27")), start, end);
        QCOMPARE(out.appended, int(appended.size()));
        QByteArray expected = before;
        for (int i : appended) {
            AlumnusRecord r = grads[i - 1];
            r.setNoteNo(0);
            r.setCrossRefNo(0);
            expected += r.raw();
        }
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), expected);
    }

    void appendRefusesToPass32767() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), QByteArray(32766 * 256, ' '));
        sb.writeBytes(QStringLiteral("ALUMNI.L99"), QByteArray(2 * 256, 'g'));
        // 32766 + 2 would be 32768 records, one too many. The append then adds none at all, not
        // the one that would fit; asked for a single record afterwards, it reaches 32767 and
        // succeeds.
        const AlumniAppend::Outcome out = AlumniAppend::append(QStringLiteral("ALUMNI.L26"), sb.path(QStringLiteral("ALUMNI.L99")), 1, 2);
        QVERIFY(out.tooMany);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), 32766 * 256);
        QCOMPARE(AlumniAppend::append(QStringLiteral("ALUMNI.L26"), sb.path(QStringLiteral("ALUMNI.L99")), 1, 1).appended, 1);
    }

    // A pack sort on another machine holds the file while this append waits for its lock, then
    // renames the packed file over it: the append refuses instead of adding to the old copy.
    void appendRefusesAFileReplacedWhileItWaited() {
        Sandbox sb;
        writeYear(sb);
        sb.writeBytes(QStringLiteral("ALUMNI.L99"), QByteArray(2 * AlumnusRecord::kLength, 'g'));
        const QString path = sb.path(QStringLiteral("ALUMNI.L26"));
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // This second handle plays the other machine. It holds the same lock that append takes
        // before it looks for the end of the file.
        RecordFile packer(path, AlumnusRecord::kLength);
        packer.lock(AlumniFiles::kAppendLock);
        bool replaced = false;
        // The delay gives the main thread time to open the file and wait for the lock. The file is
        // replaced before the lock is released, so when append gets the lock, its handle belongs
        // to a file that no longer has the name.
        std::thread other([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            replaced = test::replaceFileByRename(path);
            packer.unlock(AlumniFiles::kAppendLock);
        });
        // 0 stands for no error, so an append that went through would fail the comparison with the
        // expected number.
        int number = 0;
        try {
            AlumniAppend::append(QStringLiteral("ALUMNI.L26"), sb.path(QStringLiteral("ALUMNI.L99")), 1, 2);
        } catch (const QepError& e) {
            number = e.number();
        }
        // The thread writes replaced and uses packer, both locals of this test. It must have ended
        // before replaced is read or the function returns.
        other.join();
        QVERIFY(replaced);
        QCOMPARE(number, 75);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
        // packer still has the old copy open, so its count shows whether the records were added to
        // the file that was replaced.
        QCOMPARE(packer.count(), int(before.size() / AlumnusRecord::kLength)); // nor the old copy
    }

    // Alumni the current file has already (code and name alike, blanks aside) are named, and
    // left out when asked; free records are never taken for them.
    void appendNamesAlumniAlreadyThere() {
        Sandbox sb;
        writeYear(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        AlumnusRecord again = recordOf(kYear[1]);
        // Two blanks before the name do not make this a different alumnus. Record 4 of the chosen
        // file is the opposite case: the same name with another code counts as someone new.
        again.setText(AlumnusRecord::Name, QStringLiteral("  ") + again.name().trimmed());
        AlumnusRecord sameNameOtherCode = recordOf(kYear[0]);
        sameNameOtherCode.setText(AlumnusRecord::Code, QStringLiteral("A72OLMAT"));
        writeRecords(sb, {recordOf(kYear[0]), again, AlumnusRecord(), sameNameOtherCode}, QStringLiteral("99"));
        const QString chosen = sb.path(QStringLiteral("ALUMNI.L99"));
        // The numbers returned are those of the chosen file, also when the range does not start at
        // 1: from 2 on the answer is 2, not 1. The empty third record is not matched with the free
        // record 4 of the current file.
        QCOMPARE(AlumniAppend::alreadyThere(QStringLiteral("ALUMNI.L26"), chosen, 1, 4), (QVector<int>{1, 2}));
        QCOMPARE(AlumniAppend::alreadyThere(QStringLiteral("ALUMNI.L26"), chosen, 2, 4), (QVector<int>{2}));
        const AlumniAppend::Outcome out = AlumniAppend::append(QStringLiteral("ALUMNI.L26"), chosen, 1, 4, true);
        // Of four records the first two are left out. The empty one and the one with the new code
        // are added, as numbers 10 and 11.
        QCOMPARE(out.appended, 2);
        QCOMPARE(out.leftOut, 2);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), before.size() + 2 * 256);
        QCOMPARE(onFile(11).code(), QStringLiteral("A72OLMAT"));
    }

    // Files of several blocks: the range crosses the chosen file's first block, and those
    // already there stand in the current file's second.
    void appendInBlocks() {
        Sandbox sb;
        const auto alumnus = [](int i) {
            AlumnusRecord r;
            r.setText(AlumnusRecord::Code, QStringLiteral("A%1").arg(i, 5, 10, QChar(u'0')));
            r.setText(AlumnusRecord::Name, QStringLiteral("ALUMNUS %1").arg(i));
            r.setNoteNo(i);
            r.setCrossRefNo(i);
            return r;
        };
        QVector<AlumnusRecord> current, chosen;
        for (int i = 1; i <= 600; ++i)
            current << alumnus(i);
        // Chosen record c is current record 300 + c when c is odd, a new alumnus when even.
        for (int c = 1; c <= 600; ++c)
            chosen << alumnus(c % 2 ? 300 + c : 1000 + c);
        writeRecords(sb, current);
        writeRecords(sb, chosen, QStringLiteral("99"));
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        const QString chosenPath = sb.path(QStringLiteral("ALUMNI.L99"));
        QVector<int> there;
        QByteArray added;
        // The expected split of the range 200 to 450: the 50 odd numbers from 201 to 299 are there
        // already, and the other 201 of the 251 records are added with their note and
        // cross-reference numbers cleared.
        for (int c = 200; c <= 450; ++c) {
            if (c % 2 && 300 + c <= 600) {
                there << c;
                continue;
            }
            AlumnusRecord r = chosen[c - 1];
            r.setNoteNo(0);
            r.setCrossRefNo(0);
            added += r.raw();
        }
        QCOMPARE(AlumniAppend::alreadyThere(QStringLiteral("ALUMNI.L26"), chosenPath, 200, 450), there);
        const AlumniAppend::Outcome out = AlumniAppend::append(QStringLiteral("ALUMNI.L26"), chosenPath, 200, 450, true);
        QCOMPARE(out.leftOut, int(there.size()));
        // first is the number the first added record gets, one past the 600 present.
        QCOMPARE(out.first, 601);
        QCOMPARE(out.appended, int(added.size() / 256));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before + added);
    }

    void appendListsAndCandidates() {
        Sandbox sb;
        writeYear(sb);
        for (const char* f : {"in/ALUMNI.L25", "in/alumni.l24", "in/Alumni.L3", "in/ALUMNI.OLD", "in/ALUMNI.L255"})
            sb.writeBytes(QLatin1String(f), "x");
        // A candidate has an L and exactly two digits after the dot, in capitals or small letters.
        // ALUMNI.OLD, the single digit of L3 and the three digits of L255 are left out.
        QCOMPARE(AlumniAppend::candidates(sb.path(QStringLiteral("in"))), (QStringList{"ALUMNI.L25", "alumni.l24"}));
        const QStringList lines = AlumniAppend::listLines(sb.path(QStringLiteral("ALUMNI.L26")));
        // The heading takes index 0, so a line's index is its record number. Free records get a
        // line too, or the numbers after them would be off by one; nine records make ten lines.
        QCOMPARE(lines.value(0), QStringLiteral("New Alumni"));
        QCOMPARE(lines.value(1), QStringLiteral("MS MARY T OLSEN"));
        QCOMPARE(lines.value(4), QStringLiteral("~ 4 blank"));
        QCOMPARE(lines.size(), 10);
    }

    void appendScreen() {
        Sandbox sb;
        writeYear(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        sb.writeBytes(QStringLiteral("grads/ALUMNI.L27"), before.left(3 * 256));
        auto* w = open<FRMLUAF>(QStringLiteral("FRMLUAF"), QStringLiteral("LUAF"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quillmere - Alumni"));
        QCOMPARE(w->LBLALUMF->text(), QStringLiteral("Your current alumni file is ALUMNI.L26"));
        w->picker->txtpath->setText(sb.path(QStringLiteral("grads")));
        QCOMPARE(w->File1->count(), 1);
        w->File1->setCurrentRow(0);
        // The test calls the handler itself after setting the row, so that the choice is taken as
        // if the user had confirmed it.
        w->fileChosen();
        QVERIFY(w->CMDBegin->isVisibleTo(w));
        w->CMDBegin->click();
        QVERIFY(w->LBLwarn->text().endsWith(QStringLiteral(" has  3 alumni. Are you sure you wish to continue.")));
        QCOMPARE(w->CMDCont->text(), QStringLiteral("Step 5: Continue transfering alumnus 1 thru 3 to ALUMNI.L26"));
        w->optsren[0]->click();
        // Choosing by code does not send the activated signal, which Qt keeps for choices made by
        // the user, so the test sends it. With optsren[0] marked, the choice fills the start of
        // the range; index 2 is record 2.
        w->Cmbs->setCurrentIndex(2);
        emit w->Cmbs->activated(2);
        QCOMPARE(w->txtsren[0]->text(), QStringLiteral("2"));
        QCOMPARE(w->lblsr->text(), QStringLiteral("MR PETER OLSEN"));
        // Both are in the file already: named first; No adds them a second time.
        sb.prompts.answer(int(MsgNo));
        w->CMDCont->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("2 of these alumni are in ALUMNI.L26 already, with the same code and name:\n"
                                                              "   MR PETER OLSEN\n   MR PETER A BROWN, JR\n\nLeave them out?  Yes adds only "
                                                              "the others, No adds them a second time, Cancel adds nothing."));
        const int count = int(before.size() / 256);
        QCOMPARE(w->LBLwarn->text(), QStringLiteral("OPERATION COMPLETED\n2 alumni were added to ALUMNI.L26 as numbers %1 to %2.")
                                         .arg(count + 1)
                                         .arg(count + 2));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), before.size() + 2 * 256);
        QCOMPARE(onFile(10).name().trimmed(), QStringLiteral("MR PETER OLSEN"));
    }

    // The end of an append says what it added, and a run that added nobody says so and why.
    void appendSaysWhatItAdded_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        // The texts below contain %1 and %2 for the numbers given to the new records, which depend
        // on the length of the current file and are filled in by the test.
        QTest::addColumn<int>("answer"); // to the question about alumni already there; 0: none asked
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("said");
        QTest::newRow("one new, one there left out") << "2" << "3" << int(MsgYes) << 1
                                                     << "1 alumnus was added to ALUMNI.L26 as number %1.  1 in the file already was left out.";
        QTest::newRow("both, one a second time") << "2" << "3" << int(MsgNo) << 2 << "2 alumni were added to ALUMNI.L26 as numbers %1 to %2.";
        QTest::newRow("only one there, left out") << "2" << "2" << int(MsgYes) << 0
                                                  << "No alumni were added: every one chosen is in ALUMNI.L26 already.";
        QTest::newRow("end before start") << "3" << "2" << 0 << 0 << "No alumni were added: the chosen file has no alumni numbered 3 thru 2.";
        QTest::newRow("past the chosen file's end") << "5" << "9" << 0 << 0
                                                    << "No alumni were added: the chosen file has no alumni numbered 5 thru 9.";
    }
    void appendSaysWhatItAdded() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, answer);
        QFETCH(int, added);
        QFETCH(QString, said);
        Sandbox sb;
        writeYear(sb);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // The chosen file: the year's first three, the third a graduate the year lacks.
        QByteArray chosen = before.left(3 * 256);
        // The third record gets a new code and name, so the chosen file has two alumni the year
        // knows and one it does not.
        AlumnusRecord fresh(chosen.mid(2 * 256, 256));
        fresh.setText(AlumnusRecord::Code, QStringLiteral("A26QUHA"));
        fresh.setText(AlumnusRecord::Name, QStringLiteral("MS HANNA QUILLON"));
        chosen.replace(2 * 256, 256, fresh.raw());
        sb.writeBytes(QStringLiteral("grads/ALUMNI.L27"), chosen);
        auto* w = open<FRMLUAF>(QStringLiteral("FRMLUAF"), QStringLiteral("LUAF"));
        QVERIFY(w);
        w->picker->txtpath->setText(sb.path(QStringLiteral("grads")));
        w->File1->setCurrentRow(0);
        w->fileChosen();
        w->CMDBegin->click();
        w->optsren[0]->click();
        w->txtsren[0]->setText(start);
        w->txtsren[1]->setText(end);
        // An answer is queued only for rows that lead to a question. The number of prompts is
        // checked as well, because asking about alumni already there makes no sense when the range
        // is empty.
        if (answer)
            sb.prompts.answer(answer);
        w->CMDCont->click();
        QCOMPARE(sb.prompts.log.size(), answer ? 1 : 0);
        const int count = int(before.size() / 256);
        // The text has no number in it when nobody was added, one for a single alumnus and two for
        // a range. With nine records on file, a single one becomes number 10 and two become 10 to
        // 11.
        QCOMPARE(w->LBLwarn->text(), QStringLiteral("OPERATION COMPLETED\n") + (added == 0 ? said : added == 1 ? said.arg(count + 1)
                                                                                                : said.arg(count + 1).arg(count + added)));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")).size(), before.size() + added * 256);
        test::keepScreenShot(w, QStringLiteral("FRMLUAF_done_") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    }

    // ---- Screens --------------------------------------------------------------------------

    void screensOpen_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("caption");
        QTest::newRow("CA") << "FRMLUCA" << "LUCA" << "QEP - Alumni - Create Alphabetic List '26";
        QTest::newRow("CX") << "FRMLUCX" << "LUCX" << "QEP - Alumni -Create Crossreferencess '26";
        QTest::newRow("CZ") << "FRMLUCZ" << "LUCZ" << "QEP - Alumni - Create Zip Code List '26";
        // The zip list can also be asked for from the labels, under another option code, and has
        // to open as the same screen with the same caption.
        QTest::newRow("CZ from the labels") << "FRMLUCZ" << "ALPL" << "QEP - Alumni - Create Zip Code List '26";
        QTest::newRow("RS") << "FRMLURS" << "LURS" << "QEP - Alumni - Reset Status '26";
        QTest::newRow("FC") << "FRMALUTS" << "LUFC" << "QEP - Alumni Utility - Fix Caps '26";
        // One form serves both yearly utilities, and the option code decides which. The caption
        // for the move works out the year after 26 by itself.
        QTest::newRow("MY") << "FRMALUTS" << "LUMY" << "QEP - Alumni Utility - Move Year '26 to '27";
        QTest::newRow("PS") << "FRMLUPS" << "LUPS" << "QEP - Alumni - Pack and Sort '26";
    }
    void screensOpen() {
        QFETCH(QString, form);
        QFETCH(QString, option);
        QFETCH(QString, caption);
        Sandbox sb;
        writeYear(sb);
        // The base type QWidget is enough here, since one test covers five kinds of form. open
        // then finds any screen that came up at all.
        QWidget* w = open<QWidget>(form, option);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), caption);
        QVERIFY(sb.prompts.log.isEmpty());
        // The screens that run to a printer or file have a prompt and a Print button in common.
        // The cast gives null for the others, and they skip these checks.
        if (auto* list = qobject_cast<AlumniListScreen*>(w)) {
            QCOMPARE(list->status->text(), list->kind().prompt);
            QVERIFY(list->cmdprint->isEnabled());
        }
        test::keepScreenShot(w, form + u'-' + option);
    }

    void alphaScreenRun() {
        Sandbox sb;
        writeYear(sb);
        auto* w = open<FRMLUCA>(QStringLiteral("FRMLUCA"), QStringLiteral("LUCA"));
        QVERIFY(w);
        // The three answers meet the questions about records 6, 7 and 8, as in alphaBuild. They
        // are queued before the run because the questions come up during it; the empty one stands
        // for Cancel.
        sb.prompts.answer(QStringLiteral("A90SMJO"));
        sb.prompts.answer(QStringLiteral("C72DOANB"));
        sb.prompts.answer(QString());
        runToFile(w);
        QCOMPARE(w->status->text(), QStringLiteral("The alphabetic list has been created."));
        // A finished list cannot be started again from the same screen. Its index has seven
        // entries, without records 4 and 9.
        QVERIFY(!w->cmdprint->isEnabled());
        QVERIFY(w->Frame1->isVisibleTo(w));
        QCOMPARE(AlphaList::read(QStringLiteral("ALPHA.L26")).size(), 7);
        QVERIFY(textFile(sb, QStringLiteral("out.txt")).startsWith(QStringLiteral("ERROR in 4")));
        QCOMPARE(onFile(7).code(), QStringLiteral("C72DOANB"));
    }

    // A list built without a line to report prints nothing, and says no document was printed.
    void aRunThatPrintsNothingClaimsNoPrintout_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("option");
        QTest::newRow("alphabetic list") << "FRMLUCA" << "LUCA";
        QTest::newRow("cross-references") << "FRMLUCX" << "LUCX";
    }
    void aRunThatPrintsNothingClaimsNoPrintout() {
        QFETCH(QString, form);
        QFETCH(QString, option);
        Sandbox sb;
        // Two alumni whose codes fit their names, each the other's cross-reference.
        writeRecords(sb, {recordOf(kYear[0]), recordOf(kYear[1])});
        auto* w = open<AlumniListScreen>(form, option);
        QVERIFY(w);
        runToFile(w);
        QCOMPARE(textFile(sb, QStringLiteral("out.txt")), QString());
        // The file is empty, so a message that something was printed to it would be wrong. The
        // helper counts such messages among the prompts shown.
        QCOMPARE(test::printedToFileCount(sb.prompts.texts()), 0);
    }

    void crossScreenLocksExitWhileRunning() {
        Sandbox sb;
        writeYear(sb);
        auto* w = open<FRMLUCX>(QStringLiteral("FRMLUCX"), QStringLiteral("LUCX"));
        QVERIFY(w);
        // Starts true and turns false for good at the first gauge movement that finds Exit
        // enabled. Exit must be locked during the run and free again after it.
        bool exitDuringRun = true;
        connect(w->Gauge1, &QProgressBar::valueChanged, this, [&] { exitDuringRun = exitDuringRun && !w->cmdexit->isEnabled(); });
        runToFile(w);
        QVERIFY(exitDuringRun);
        QVERIFY(w->cmdexit->isEnabled());
        QCOMPARE(w->status->text(), QStringLiteral("Your crossreferences are created."));
        QCOMPARE(textFile(sb, QStringLiteral("out.txt")), QStringLiteral("NO CROSS MATCH 5 A80DEMA - A99ZZZZ\r\n\r\n"));
    }

    // Exit pressed while the run goes stops it; the screen leaves once the run has returned.
    void exitDuringARunStopsItFirst() {
        Sandbox sb;
        writeYear(sb);
        sb.writeBytes(QStringLiteral("ZIPS.L26"), "earlier");
        auto* w = open<FRMLUCZ>(QStringLiteral("FRMLUCZ"), QStringLiteral("LUCZ"));
        QVERIFY(w);
        // Leaving may delete the screen, so the raw pointer must not be used afterwards. QPointer
        // becomes null when the widget is destroyed.
        QPointer<FRMLUCZ> alive(w);
        // Presses Exit at the first gauge movement, in the middle of the run. The single-shot
        // connection keeps later movements from pressing it again.
        connect(w->Gauge1, &QProgressBar::valueChanged, w, [w] { w->cmdexit->click(); }, Qt::SingleShotConnection);
        runToFile(w);
        // The screen may still have to leave after the call has returned, so the check keeps
        // handling events until it is hidden or gone. The earlier zip list shows that the run was
        // stopped and not completed.
        QTRY_VERIFY(!alive || !alive->isVisible());
        QCOMPARE(sb.readBytes(QStringLiteral("ZIPS.L26")), QByteArray("earlier"));
    }

    void zipScreenListsDesignations() {
        Sandbox sb;
        writeYear(sb);
        auto* w = open<FRMLUCZ>(QStringLiteral("FRMLUCZ"), QStringLiteral("LUCZ"));
        QVERIFY(w);
        // The screen reads the designations from ALUMCODE.L26 by itself; in
        // zipListFileAndNoZipList they were handed in.
        QCOMPARE(w->designations().value(1), QStringLiteral("Board member"));
        runToFile(w);
        QCOMPARE(w->status->text(), QStringLiteral("The zip code list has been created."));
        QVERIFY(textFile(sb, QStringLiteral("out.txt")).contains(QStringLiteral("8 >> Alumnus or alumna---55---jane doe")));
        QVERIFY(sb.readBytes(QStringLiteral("ZIPS.L26")).contains("ZIP_3\r\n000**10006\r\n"));
    }

    void statusScreen() {
        Sandbox sb;
        writeYear(sb);
        auto* w = open<FRMLURS>(QStringLiteral("FRMLURS"), QStringLiteral("LURS"));
        QVERIFY(w);
        // The end of the range is set to the last record when the screen opens, so a reset without
        // further entries covers the whole file.
        QCOMPARE(w->txtend->text(), QStringLiteral(" 9"));
        QCOMPARE(w->Label6->text(), QStringLiteral("Start with alumnus: (max= 9)"));
        // Option2 switches from listing to resetting: the fields for the old and new code appear
        // and the output choices go away.
        w->Option2->click();
        QVERIFY(w->Picture2->isVisibleTo(w));
        QVERIFY(!w->Frame1->isVisibleTo(w));
        w->TXTold->setText(QStringLiteral("A"));
        w->TXTnew->setText(QStringLiteral("BC"));
        // Two characters for one are refused before the user is asked to confirm. The button stays
        // usable, so the entry can be corrected on the same screen.
        w->cmdprint->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("You cannot increase the number of characters"));
        QVERIFY(w->cmdprint->isEnabled());
        w->TXTnew->setText(QStringLiteral("B"));
        sb.prompts.answer(int(MsgYes));
        w->cmdprint->click();
        QCOMPARE(w->status->text(), QStringLiteral("Routine Completed"));
        QCOMPARE(onFile(2).text(AlumnusRecord::Status), QStringLiteral("BC "));
        QVERIFY(w->cmdprint->isEnabled());
        // Back to the list on the same screen, which now shows the changed statuses. Record 7
        // became B like record 1, so there are still six lines.
        w->OPTFBC->click();
        runToFile(w);
        QCOMPARE(textFile(sb, QStringLiteral("out.txt")), QStringLiteral("B   │\r\nBC  │\r\nD   │\r\n    │\r\nok  │\r\nDB  │\r\n"));
    }

    // Without the alumni file the status screen says it is needed and closes; nothing is made.
    void statusScreenWithoutAFile() {
        Sandbox sb;
        // open gives null because the screen closes itself while it is being opened. The message
        // naming the missing file is the only trace.
        QVERIFY(!open<FRMLURS>(QStringLiteral("FRMLURS"), QStringLiteral("LURS")));
        QVERIFY(sb.prompts.texts().value(0).contains(QStringLiteral("ALUMNI.L26")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L26"))));
    }

    void moveYearScreen() {
        Sandbox sb;
        writeYear(sb);
        QStringList id;
        // The ninth line of the ID file holds the alumni year. The other 149 are filled with
        // distinct text so that the comparison shows whether the move changed or lost any of them.
        for (int i = 1; i <= 150; ++i)
            id << (i == 9 ? QStringLiteral("26") : QStringLiteral("item %1").arg(i));
        sb.writeBytes(QStringLiteral("QEP.DAT"), (id.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        auto* w = open<FRMALUTS>(QStringLiteral("FRMALUTS"), QStringLiteral("LUMY"));
        QVERIFY(w);
        QVERIFY(w->lblwarn->isVisibleTo(w));
        sb.prompts.answer(int(MsgYes));
        w->sscsave->click();
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your Alumni year has been moved."));
        // The year in the running program changes along with the one on file, so the screens
        // opened next work on 27.
        QCOMPARE(qep().AlumniYearCode.str(), QStringLiteral("27"));
        id[8] = QStringLiteral("27");
        QCOMPARE(sb.readBytes(QStringLiteral("QEP.DAT")), (id.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        QVERIFY(!w->sscsave->isEnabled());
        QVERIFY(w->sscquit->isEnabled());
        // A second move asks before it replaces that year; Cancel writes nothing.
        qep().AlumniYearCode = QStringLiteral("26");
        // The first screen has finished its move and its button is disabled. It is unloaded so
        // that a new one opens for year 26 again.
        ScreenRegistry::unload(QStringLiteral("FRMALUTS"));
        const QByteArray next = sb.readBytes(QStringLiteral("ALUMNI.L27"));
        // This year's file is cut to one blank record, so a move that went through in spite of the
        // Cancel would change ALUMNI.L27 visibly.
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), QByteArray(256, ' '));
        w = open<FRMALUTS>(QStringLiteral("FRMALUTS"), QStringLiteral("LUMY"));
        // Yes agrees to the move, Cancel answers the question about replacing the year that is
        // there already.
        sb.prompts.answer(int(MsgYes));
        sb.prompts.answer(int(MsgCancel));
        w->sscsave->click();
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Routine aborted")));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L27")), next);
    }

    // A damaged notes file is named before the move asks its question, so nobody answers Yes to a
    // run that cannot be made.
    void moveYearScreenNamesDamagedNotesFirst() {
        Sandbox sb;
        writeYear(sb);
        // Five bytes are not a whole record of 256, so the file counts as damaged.
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray(5, 'x'));
        auto* w = open<FRMALUTS>(QStringLiteral("FRMALUTS"), QStringLiteral("LUMY"));
        QVERIFY(w);
        const QByteArray alumni = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        w->sscsave->click();
        // One prompt, and it is the error: the question whether to move the year was not asked.
        QCOMPARE(sb.prompts.log.size(), 1);
        QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("error"));
        QVERIFY2(sb.prompts.log.first().text.contains(QStringLiteral("ALUMNOTE.L26")), qPrintable(sb.prompts.log.first().text));
        QVERIFY(w->sscsave->isEnabled());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L27"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), alumni);
        // Mended, the year moves from the same screen: Begin was left to be pressed again.
        sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), QByteArray());
        // An empty notes file is a whole one with no records, so the check passes now and the
        // question is asked.
        sb.prompts.answer(int(MsgYes));
        w->sscsave->click();
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your Alumni year has been moved."));
        QVERIFY(!w->sscsave->isEnabled());
    }

    void fixCapsScreen() {
        Sandbox sb;
        writeYear(sb);
        auto* w = open<FRMALUTS>(QStringLiteral("FRMALUTS"), QStringLiteral("LUFC"));
        QVERIFY(w);
        QVERIFY(w->lbldirect->isVisibleTo(w));
        sb.prompts.answer(int(MsgYes));
        w->sscsave->click();
        // The screen asks for one confirmation and then changes the file itself; record 8 was
        // typed in small letters and shows it.
        QCOMPARE(w->lbldone->text(), QStringLiteral("Your Caps Have Been Fixed"));
        QCOMPARE(onFile(8).name().trimmed(), QStringLiteral("JANE DOE"));
    }

    void packScreen_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("listsGone");
        QTest::newRow("OK") << int(MsgOk) << true;
        QTest::newRow("Cancel") << int(MsgCancel) << false;
    }
    void packScreen() {
        QFETCH(int, answer);
        QFETCH(bool, listsGone);
        Sandbox sb;
        writeYear(sb);
        sb.writeBytes(QStringLiteral("ALUMNI.OLD"), "older");
        sb.writeBytes(QStringLiteral("ZIPS.L26"), "zips");
        auto* w = open<FRMLUPS>(QStringLiteral("FRMLUPS"), QStringLiteral("LUPS"));
        QVERIFY(w);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // Three questions come in turn: whether to pack, whether to replace the ALUMNI.OLD that is
        // there, and whether to remove the lists made from the old order. The rows vary the last
        // answer.
        sb.prompts.answer(int(MsgYes));
        sb.prompts.answer(int(MsgYes));
        sb.prompts.answer(answer);
        w->cmdmmst->click();
        QVERIFY(sb.prompts.texts().value(1).startsWith(QStringLiteral("The file ALUMNI.OLD exists in directory ")));
        QVERIFY(w->lbldone->isVisibleTo(w));
        // The older ALUMNI.OLD has been replaced by the file as it was before this pack. That
        // holds for both rows, because the question about the lists comes when the pack is already
        // done.
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.OLD")), before);
        QCOMPARE(QFile::exists(sb.path(QStringLiteral("ZIPS.L26"))), !listsGone);
        QVERIFY(!w->cmdmmst->isEnabled());
    }

    void packScreenEmptyFile() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), QByteArray());
        auto* w = open<FRMLUPS>(QStringLiteral("FRMLUPS"), QStringLiteral("LUPS"));
        QVERIFY(w);
        w->cmdmmst->click();
        // An empty file is refused at once: there is nothing to sort, and no ALUMNI.OLD is made
        // from it.
        QVERIFY(sb.prompts.texts().value(0).contains(QStringLiteral("holds no records")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.OLD"))));
    }

    // A damaged alumni file is named on the error screen before anything is asked or written.
    void packScreenDamagedFile() {
        Sandbox sb;
        writeYear(sb);
        // 1000 bytes are three whole records, 768 bytes, and 232 bytes of a fourth.
        const QByteArray cut = sb.readBytes(QStringLiteral("ALUMNI.L26")).left(1000);
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), cut);
        sb.writeBytes(QStringLiteral("ALUMNI.OLD"), "older");
        auto* w = open<FRMLUPS>(QStringLiteral("FRMLUPS"), QStringLiteral("LUPS"));
        QVERIFY(w);
        w->cmdmmst->click();
        // The error is the single prompt, so neither the start of the pack nor the replacing of
        // ALUMNI.OLD was asked about.
        QCOMPARE(sb.prompts.log.size(), 1);
        QCOMPARE(sb.prompts.log.value(0).kind, QStringLiteral("error"));
        QVERIFY(sb.prompts.log.value(0).text.contains(QStringLiteral("ALUMNI.L26 ends inside a record")));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), cut);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.OLD")), QByteArray("older"));
        QVERIFY(!w->lbldone->isVisibleTo(w));
    }

    // Restore from a folder through the screen; then an import from two volumes placed one
    // after the other, the notes from the last.
    void restoreScreen() {
        Sandbox sb;
        writeYear(sb);
        const QByteArray year = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // Two records in the reverse of their order in the year, so the backup cannot be taken for
        // the start of the current file.
        const QByteArray backup = recordOf(kYear[1]).raw() + recordOf(kYear[0]).raw();
        sb.writeBytes(QStringLiteral("bak/ALUMNI.BAK"), backup);
        sb.writeBytes(QStringLiteral("bak/ALUMNOTE.BAK"), QByteArray(256, 'n'));
        auto* w = open<FRMLURB>(QStringLiteral("FRMLURB"), QStringLiteral("LURB"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Alumni - Restore Backup / Merge, Import Routine'26"));
        QCOMPARE(w->Option1[0]->text(), QStringLiteral("Restore backup as Alumni.L26"));
        w->picker->txtpath->setText(sb.path(QStringLiteral("bak")));
        sb.prompts.answer(int(MsgYes)); // overwrite
        // This button only settles the target and asks about overwriting. The year must still be
        // unchanged after the Yes; the copying begins with SSCommand1.
        w->cmdmmst->click();
        QVERIFY(sb.prompts.texts().value(0).endsWith(QStringLiteral("ALUMNI.L26 already exists.  Are you sure you want to overwrite it (YN)")));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), year);
        w->SSCommand1->click();
        QCOMPARE(w->lblpath->text(), QStringLiteral("Files copied."));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), backup);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.L26")), QByteArray(256, 'n'));
    }

    void importScreenFromVolumes() {
        Sandbox sb;
        QByteArray set;
        for (int i = 1; i <= 1500; ++i)
            set += recordOf(kYear[i % 9]).raw();
        for (int disk = 1; disk <= 2; ++disk) {
            const QString d = QStringLiteral("d%1/").arg(disk);
            // These labels have the four basic fields and name neither length nor digest of the
            // slice, and the import accepts them.
            sb.writeBytes(d + QStringLiteral("DISK_ID"), QStringLiteral(" %1 , 2 , 1 ,12/14/2026\r\n").arg(disk).toLatin1());
            sb.writeBytes(d + AlumniBackupSlice::fileName(disk), disk == 1 ? set.left(1400 * 256) : set.mid(1400 * 256));
        }
        sb.writeBytes(QStringLiteral("d2/ALUMNOTE.BAK"), QByteArray(256, 'n'));
        QDir(sb.path()).mkdir(QStringLiteral("stick"));
        DestinationPicker::setVolumeCheck([](const QString&) { return true; });
        auto* w = open<FRMLURB>(QStringLiteral("FRMLURB"), QStringLiteral("LURB"));
        QVERIFY(w);
        w->picker->addVolume(QStringLiteral("STICK"), sb.path(QStringLiteral("stick")));
        w->picker->Drive1->setCurrentIndex(0);
        w->Option1[2]->click();
        w->cmdmmst->click();
        QVERIFY(w->SSCommand1->isEnabled());
        // Takes the present volume out by renaming it and puts volume d1 or d2 in its place. The
        // screen keeps reading the path stick and finds another disk there.
        const auto place = [&](int disk) {
            QDir(sb.path()).rename(QStringLiteral("stick"), QStringLiteral("was%1").arg(disk));
            QDir(sb.path()).rename(QStringLiteral("d%1").arg(disk), QStringLiteral("stick"));
        };
        place(1);
        sb.prompts.answer(int(MsgYes)); // disk # 1 of 2
        // With disk 1 alone the set is incomplete, so saying there are no more disks brings up the
        // message about disk 2. Nothing is written, and the button stays enabled for another try.
        sb.prompts.answer(int(MsgNo));  // no other disk: the set is not whole
        w->SSCommand1->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Disk # 1 was created on 12/14/2026.  There are 2 disks in this set.  Do you wish to continue?"));
        QVERIFY(sb.prompts.texts().value(2).startsWith(QStringLiteral("Disk 2 of this set has not been restored yet")));
        QVERIFY(w->SSCommand1->isEnabled());
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.IMP"))));
        // The first disk is not placed again: the screen kept it, and disk 2 alone completes the
        // set.
        place(2);
        sb.prompts.answer(int(MsgYes)); // disk # 2
        sb.prompts.answer(int(MsgNo));  // no other disk
        sb.prompts.answer(int(MsgYes)); // the notes, from this last disk
        w->SSCommand1->click();
        DestinationPicker::setVolumeCheck({});
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Operation completed")));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.IMP")), set);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.IMP")), QByteArray(256, 'n'));
        // There was no alumni file for the year, and an import must not create one.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L26"))));
    }
};

// Makes the QApplication that the widgets need and runs the slots of the class. The moc file is
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestAlumniUtilities)
#include "tst_alumni_utilities.moc"
