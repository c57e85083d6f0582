// The alumni files byte for byte (records, notes, the alpha list before and after re-places),
// the key rule, the name search over the alpha list and over the whole file, the gift logs and
// counters, and the locked saves of records, notes and gifts.
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumni_store.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/gift_logs.h"
#include "alumni/data/name_search.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "test_support.h"
#include <QDir>
#include <bit>

using namespace qm;
using test::Sandbox;

namespace {
// A fixture that cannot be opened comes back as an empty array, without a message of its own; a
// test sees it as a wrong size or as bytes that differ.
QByteArray fixture(const QString& name) {
    QFile f(test::fixturePath(QStringLiteral("alumni/fixtures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Alumni files holding the given (name, code) records and the alpha list the key rule gives
// them, sorted by key as the alpha-list utility leaves it.
void writeAlumni(const QString& folder, const QVector<QPair<QString, QString>>& people, bool withAlpha = true) {
    // Record numbers start at 1, so the person at index i becomes alumnus i + 1. The tests rely on
    // this when they expect numbers: the first name in the list is alumnus 1.
    RecordFile f(QDir(folder).filePath(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
    QVector<AlphaEntry> entries;
    for (int i = 0; i < people.size(); ++i) {
        AlumnusRecord r;
        // Both links are written as zero so that the record's bytes do not hang on what a fresh
        // AlumnusRecord holds in them.
        r.setNoteNo(0);
        r.setCrossRefNo(0);
        r.setText(AlumnusRecord::Name, people[i].first);
        r.setText(AlumnusRecord::Code, people[i].second);
        f.write(i + 1, r.raw());
        // The key is made from the same name and code that went into the record, so each entry
        // starts in step with its record. findStaleEntry breaks that link on purpose by changing
        // the record afterwards.
        entries << AlphaEntry::make(i + 1, alphaKeyOf(people[i].first, people[i].second).key);
    }
    if (!withAlpha)
        return;
    // The sort has to be stable: entries with the same key stay in record order. PETER BROWN,
    // PETER T BROWN and PETER BROWN, JR share the key "BROWN PETER ", and find() expects them in
    // the order of their records 2, 5 and 8.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AlphaEntry& a, const AlphaEntry& b) { return compareStored(a.key(), b.key()) < 0; });
    RecordFile a(QDir(folder).filePath(QStringLiteral("ALPHA.L26")), AlphaEntry::kLength);
    for (int i = 0; i < entries.size(); ++i)
        a.write(i + 1, entries[i].raw());
}

// The order of a list is compared by alumnus number, because the keys cannot tell the entries of
// an equal run apart: 2, 9 and 5 in the fixture are BROWN PETER alike.
QList<int> numbersOf(const QVector<AlphaEntry>& entries) {
    QList<int> out;
    for (const AlphaEntry& e : entries)
        out << e.alumnusNo();
    return out;
}

// Cuts the stored list into entries of 14 bytes without going through RecordFile, so replaceIn can
// be tried in memory on the same eight entries that replaceOnFile changes on disk.
QVector<AlphaEntry> fixtureAlpha() {
    const QByteArray all = fixture(QStringLiteral("ALPHA.L26"));
    QVector<AlphaEntry> out;
    for (qsizetype o = 0; o < all.size(); o += AlphaEntry::kLength)
        out << AlphaEntry(all.mid(o, AlphaEntry::kLength));
    return out;
}

// Keeps the order of the matches, which is part of what the tests check. An entry whose record
// lies past the end of the file gives an empty name here, as the last one in findStaleEntry does.
QStringList names(const AlphaFind& f) {
    QStringList out;
    for (const AlumnusMatch& m : f.matches)
        out << m.name;
    return out;
}
} // namespace

// QtTest runs each slot once, or once per row where a slot of the same name ending in _data
// exists. A test that writes files makes its own Sandbox, so no test needs another to have run
// first.
class TestAlumniData : public QObject {
    Q_OBJECT
private slots:
    // ---- The three layouts --------------------------------------------------------------

    void recordsFromFixture() {
        // The size is checked before the cutting, since left and mid would give short pieces of a
        // short file without complaint. The three records begin at bytes 0, 256 and 512.
        const QByteArray bytes = fixture(QStringLiteral("ALUMNI.L26"));
        QCOMPARE(bytes.size(), 3 * AlumnusRecord::kLength);
        const AlumnusRecord a(bytes.left(256)), b(bytes.mid(256, 256)), c(bytes.mid(512));
        QCOMPARE(a.code(), QStringLiteral("A71OLMAT"));
        QCOMPARE(a.text(AlumnusRecord::MaidenOrSpouse).trimmed(), QStringLiteral("KEMPLE [PETER]"));
        QCOMPARE(a.text(AlumnusRecord::Status), QStringLiteral("Bd "));
        QCOMPARE(a.text(AlumnusRecord::Giving2YearsBack), QStringLiteral("75.5  "));
        QCOMPARE(a.text(AlumnusRecord::Payment), QStringLiteral("125.5 "));
        // Record numbers: positive, zero, negative, the largest.
        QCOMPARE(a.noteNo(), 1);
        // Records 1 and 2 refer to each other, while record 3 carries the edge values: -1 shows
        // that the number is read with its sign, and 32767 is the largest a signed 16-bit number
        // holds.
        QCOMPARE(a.crossRefNo(), 2);
        QCOMPARE(b.crossRefNo(), 1);
        QCOMPARE(c.noteNo(), -1);
        QCOMPARE(c.crossRefNo(), 32767);
        QCOMPARE(c.text(AlumnusRecord::Payment), QStringLiteral("-25   "));
        QVERIFY(AlumnusRecord::layout().coversWholeRecord());

        // Every field written through the class gives the same bytes.
        for (const AlumnusRecord& r : {a, b, c}) {
            // The copy starts from a fresh record and gets its content through the 27 cell texts
            // alone. A field left out of the cells, or one that changed on its way through text,
            // would leave bytes that differ from the original.
            AlumnusRecord built;
            const QStringList cells = r.cellTexts();
            QCOMPARE(cells.size(), 27);
            built.setFromCells(cells);
            QCOMPARE(built.raw(), r.raw());
        }
        // The numbers go through the cells as plain text: cell 19 reads -1, the value noteNo gave
        // for this record above.
        QCOMPARE(c.cellTexts().value(19), QStringLiteral("-1"));
        QCOMPARE(a.cellTexts().value(0), QStringLiteral("A71OLMAT"));
        // A cell keeps the padding of its field, here the blanks up to 30 characters. Without them
        // the round trip above could not be told from one that trims.
        QCOMPARE(b.cellTexts().value(1), QStringLiteral("MR PETER OLSEN").leftJustified(30));
        // A zero byte ends a cell's text, as a text box shows it.
        QByteArray zeroCode = b.raw();
        // The code fills the first eight bytes of the record, so this zeroes the code and nothing
        // else. The cell must then be an empty string, not eight zero characters.
        zeroCode.replace(0, 8, QByteArray(8, '\0'));
        QCOMPARE(AlumnusRecord(zeroCode).cellTexts().value(0), QString());
    }

    void noteFromFixture() {
        const QByteArray bytes = fixture(QStringLiteral("ALUMNOTE.L26"));
        const AlumniNote n(bytes);
        // The first line is compared trimmed, the second whole: a line comes back at its full
        // width, so a blank one is 75 blanks and not an empty string.
        QCOMPARE(n.line(0).trimmed(), QStringLiteral("BOTH SERVE ON THE REUNION COMMITTEE."));
        QCOMPARE(n.line(1), QString(75, u' '));
        QCOMPARE(n.alumnusNo(), 1);
        QCOMPARE(n.crossRefNo(), 2);
        QCOMPARE(n.reserved().size(), 27);
        // The last reserved byte of the fixture is not zero. That is what gives the comparison
        // after the edit its force: had the reserved part been cleared, the bytes would differ.
        QCOMPARE(n.reserved().at(26), char(27));
        QVERIFY(AlumniNote::layout().coversWholeRecord());
        // A note written over what was read keeps the reserved bytes; a fresh buffer has zeros.
        AlumniNote edited = n;
        edited.setLine(1, QString());
        QCOMPARE(edited.raw(), bytes);
        AlumniNote fresh = AlumniNote::empty();
        fresh.setLine(0, QStringLiteral("BOTH SERVE ON THE REUNION COMMITTEE."));
        fresh.setLine(1, QString());
        fresh.setLine(2, QStringLiteral("PREFER ONE MAILING."));
        fresh.setAlumnusNo(1);
        fresh.setCrossRefNo(2);
        // The first 229 bytes are the three lines of 75, which make 225, and the two numbers of
        // two bytes each. The other 27 are the reserved part, checked by itself because a fresh
        // note has zeros where the fixture does not.
        QCOMPARE(fresh.raw().left(229), bytes.left(229));
        QCOMPARE(fresh.reserved(), QByteArray(27, '\0'));
    }

    void alphaEntryBytes() {
        const QByteArray bytes = fixture(QStringLiteral("ALPHA.L26"));
        // "ASHBURY TOM" has 11 characters and the key 12, so make has to add the blank. An entry
        // is 14 bytes long, which puts the second one at byte 14.
        QCOMPARE(AlphaEntry::make(4, QStringLiteral("ASHBURY TOM")).raw(), bytes.left(14));
        QCOMPARE(AlphaEntry(bytes.mid(14, 14)).key(), QStringLiteral("BROWN MARY  "));
        QVERIFY(AlphaEntry::layout().coversWholeRecord());
    }

    void classYearAndYearLabels() {
        // The date is fixed so that the results do not change as the years pass. With today in
        // 2026 the digits 05, 26 and 27 fall in the 2000s and 37 and 71 in the 1900s, so a class a
        // year ahead still counts as a coming one.
        const QDate today(2026, 3, 1);
        QCOMPARE(alumniClassYear(QStringLiteral("A26OLMA"), today), QStringLiteral("2026"));
        QCOMPARE(alumniClassYear(QStringLiteral("A27OLMA"), today), QStringLiteral("2027"));
        QCOMPARE(alumniClassYear(QStringLiteral("A37OLMA"), today), QStringLiteral("1937"));
        QCOMPARE(alumniClassYear(QStringLiteral("A71OLMA"), today), QStringLiteral("1971"));
        QCOMPARE(alumniClassYear(QStringLiteral("A05OLMA"), today), QStringLiteral("2005"));
        // The second argument counts years back from the two-digit year, and the count wraps below
        // zero: 00 less 1 is '99 and 00 less 4 is '96.
        QCOMPARE(alumniYearLabel(QStringLiteral("00"), 0), QStringLiteral("'00"));
        QCOMPARE(alumniYearLabel(QStringLiteral("00"), 1), QStringLiteral("'99"));
        QCOMPARE(alumniYearLabel(QStringLiteral("00"), 4), QStringLiteral("'96"));
        QCOMPARE(alumniYearLabel(QStringLiteral("26"), 3), QStringLiteral("'23"));
    }

    // ---- The key rule -------------------------------------------------------------------

    void alphaKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        // In these rows the code names the words to take: after the letter and two digits, BR
        // picks BROWN as the surname and PE picks PETER as the first name. Titles, middle initials
        // and JR stay out of the key, and an eighth character in the code does not change it.
        QTest::newRow("eight-character code") << "MR PETER A BROWN, JR" << "A65BRPEA" << "BROWN PETER " << true;
        QTest::newRow("seven-character code") << "MR PETER A BROWN, JR" << "A65BRPE" << "BROWN PETER " << true;
        QTest::newRow("initial in the code") << "MS MARY T OLSEN" << "A71OLMAT" << "OLSEN MARY  " << true;
        QTest::newRow("initial not in the code") << "MS MARY T OLSEN" << "A71OLMA" << "OLSEN MARY  " << true;
        // A short first word such as DE keeps the word after it, giving DE LUCA, while the four
        // letters of MACK in the next row stand alone and DONALD is dropped.
        QTest::newRow("two-word surname") << "MARY DE LUCA" << "A80DEMA" << "DE LUCA MARY" << true;
        QTest::newRow("long first word of a surname") << "JOHN MACK DONALD" << "A80MAJO" << "MACK JOHN   " << true;
        QTest::newRow("first name at the start") << "PETER BROWN" << "A65BRPE" << "BROWN PETER " << true;
        // The name is the wrong way round for the rule, so the surname is not found. The key is
        // still made, with a blank where the surname would stand, and found() tells the caller
        // that name and code disagree.
        QTest::newRow("last name first") << "BROWN PETER" << "A65BRPE" << " PETER      " << false;
        // The surname takes 10 characters and the blank one more, which leaves room for a single
        // letter of the first name in the 12.
        QTest::newRow("cut to twelve") << "CHRISTOPHER MACPHERSON" << "A90MACH" << "MACPHERSON C" << true;
        QTest::newRow("blank name") << "" << "A65BRPE" << "            " << false;
        // The comparison with the code tells capitals from small letters: BR does not match brown,
        // so the key is made of other words and counts as not found.
        QTest::newRow("small letters") << "mr peter brown" << "A65BRPE" << "peter mr    " << false;
        QTest::newRow("blanks around the name") << "   PETER BROWN  " << "A65BRPE" << "BROWN PETER " << true;
    }
    void alphaKey() {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(QString, key);
        QFETCH(bool, found);
        const AlphaKey k = alphaKeyOf(name, code);
        QCOMPARE(k.key, key);
        QCOMPARE(k.found(), found);
    }

    // The name/code message: its text, and once until the gate is re-armed.
    void alphaMessageOnceUntilRearmed() {
        QStringList shown;
        AlphaMessageGate gate([&](const QString& t) { shown << t; });
        // The key comes back even when the name and code disagree; the gate decides just whether
        // the message is shown. The calls for alumnus 3 and 4 both disagree, but the second finds
        // the gate closed. Alumnus 5 agrees and has nothing to report.
        QCOMPARE(alpha(3, QStringLiteral("BROWN PETER"), QStringLiteral("A65BRPE"), gate), QStringLiteral(" PETER      "));
        alpha(4, QStringLiteral("SMITH JANE"), QStringLiteral("A65BRPE"), gate);
        alpha(5, QStringLiteral("PETER BROWN"), QStringLiteral("A65BRPE"), gate);
        // The name is padded to 30 characters in the message, hence the 19 blanks after the 11 of
        // BROWN PETER.
        QCOMPARE(shown, QStringList{QStringLiteral("Error in name/code >> 3  A65BRPE   BROWN PETER") + QString(19, u' ')});
        gate.rearm();
        alpha(4, QStringLiteral("SMITH JANE"), QStringLiteral("A65BRPE"), gate);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(gate.timesShown(), 2);
    }

    // ---- Re-placing an entry ------------------------------------------------------------

    void replace_data() {
        QTest::addColumn<int>("alumnus");
        QTest::addColumn<QString>("oldKey");
        QTest::addColumn<QString>("newKey");
        QTest::addColumn<QList<int>>("order"); // empty: not found, nothing moved
        // The list: 4 ASHBURY TOM, 7 BROWN MARY, 2 9 5 BROWN PETER, 1 DE LUCA MARY, 3 OLSEN MARY, 6 WHITTAKER JO
        QTest::newRow("up") << 7 << "BROWN MARY" << "NORTH MARY" << QList<int>{4, 2, 9, 5, 1, 7, 3, 6};
        // The entry of alumnus 3 leaves the seventh place for the second, behind ASHBURY TOM, and
        // the five entries between move down by one. The others keep their order among themselves.
        QTest::newRow("down") << 3 << "OLSEN MARY" << "BAKER MARY" << QList<int>{4, 3, 7, 2, 9, 5, 1, 6};
        QTest::newRow("to the front") << 6 << "WHITTAKER JO" << "AARON JO" << QList<int>{6, 4, 7, 2, 9, 5, 1, 3};
        QTest::newRow("to the end") << 4 << "ASHBURY TOM" << "ZIMMER TOM" << QList<int>{7, 2, 9, 5, 1, 3, 6, 4};
        // An entry whose new key belongs in the place it already has counts as moved all the same,
        // since its key is rewritten. The order alone would not show that, so the test also looks
        // at the key.
        QTest::newRow("last stays last") << 6 << "WHITTAKER JO" << "YATES JO" << QList<int>{4, 7, 2, 9, 5, 1, 3, 6};
        // Three entries carry the old key, and the alumnus number picks the right one: 9 leaves
        // the middle of 2, 9, 5 and lands behind 5.
        QTest::newRow("the middle of equal keys") << 9 << "BROWN PETER" << "BROWN PETERS" << QList<int>{4, 7, 2, 5, 9, 1, 3, 6};
        QTest::newRow("the first of equal keys") << 2 << "BROWN PETER" << "BROWN PAT" << QList<int>{4, 7, 2, 9, 5, 1, 3, 6};
        // Where the entry lands among equal keys depends on the direction it comes from. Moving
        // towards the front it passes the whole run and stands before 2, 9 and 5; in the next row,
        // moving towards the end, it stands after them.
        QTest::newRow("down onto equal keys: before them") << 1 << "DE LUCA MARY" << "BROWN PETER" << QList<int>{4, 7, 1, 2, 9, 5, 3, 6};
        QTest::newRow("up onto equal keys: after them") << 7 << "BROWN MARY" << "BROWN PETER" << QList<int>{4, 2, 9, 5, 7, 1, 3, 6};
        // Both the number and the old key must match. Here alumnus 3 is in the list but under
        // OLSEN MARY; in the next row the key is there but belongs to 2, 9 and 5. Either way the
        // list stays as it was.
        QTest::newRow("old key missing") << 3 << "OLSEN MARK" << "BAKER MARY" << QList<int>{};
        QTest::newRow("another alumnus's key") << 8 << "BROWN PETER" << "ABBOT PETER" << QList<int>{};
    }
    void replace() {
        QFETCH(int, alumnus);
        QFETCH(QString, oldKey);
        QFETCH(QString, newKey);
        QFETCH(QList<int>, order);
        QVector<AlphaEntry> entries = fixtureAlpha();
        const QList<int> before = numbersOf(entries);
        // The keys are padded to 12 because stored keys have that width; the rows leave the blanks
        // out to stay readable.
        const auto outcome = AlphaList::replaceIn(entries, alumnus, oldKey.leftJustified(12), newKey.leftJustified(12));
        QCOMPARE(outcome == AlphaList::Replace::Moved, !order.isEmpty());
        QCOMPARE(numbersOf(entries), order.isEmpty() ? before : order);
        for (const AlphaEntry& e : entries)
            if (e.alumnusNo() == alumnus && !order.isEmpty())
                QCOMPARE(e.key(), newKey.leftJustified(12));
    }

    void replaceOnFile() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALPHA.L26"), fixture(QStringLiteral("ALPHA.L26")));
        const QString stored = sb.path(QStringLiteral("alpha.l26")); // any letter case finds the file
        // The calls build on each other: the second works on the list the first has left, so the
        // second fixture holds both moves.
        QCOMPARE(AlphaList::replace(stored, 9, QStringLiteral("BROWN PETER "), QStringLiteral("BROWN PETERS")), AlphaList::Replace::Moved);
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHA.L26")), fixture(QStringLiteral("ALPHA_after_up.L26")));
        QCOMPARE(AlphaList::replace(stored, 3, QStringLiteral("OLSEN MARY  "), QStringLiteral("BAKER MARY  ")), AlphaList::Replace::Moved);
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHA.L26")), fixture(QStringLiteral("ALPHA_after_down.L26")));
        // After the move before this one, alumnus 3 is stored as BAKER MARY. The same old key
        // therefore no longer matches, and the file must keep its bytes.
        QCOMPARE(AlphaList::replace(stored, 3, QStringLiteral("OLSEN MARY  "), QStringLiteral("ZED MARY    ")), AlphaList::Replace::NotFound);
        QCOMPARE(sb.readBytes(QStringLiteral("ALPHA.L26")), fixture(QStringLiteral("ALPHA_after_down.L26")));
        // A missing list cannot be corrected and is not made.
        QCOMPARE(AlphaList::replace(sb.path(QStringLiteral("ALPHA.L27")), 3, QStringLiteral("A"), QStringLiteral("B")),
                 AlphaList::Replace::NotFound);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALPHA.L27"))));
    }

    // ---- Find ---------------------------------------------------------------------------

    void find_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("one") << "whittaker" << QStringList{"JO WHITTAKER"};
        // The order is that of the keys, not of the names as written: BROWN MARY comes before
        // BROWN PETER, and the three with the same key follow in record order.
        QTest::newRow("equal prefixes") << "BROWN" << QStringList{"MARY BROWN", "PETER BROWN", "PETER T BROWN", "PETER BROWN, JR"};
        QTest::newRow("whole key") << "brown peter" << QStringList{"PETER BROWN", "PETER T BROWN", "PETER BROWN, JR"};
        QTest::newRow("below every key") << "AA" << QStringList{};
        QTest::newRow("above every key") << "ZZ" << QStringList{};
        // The text falls between BROWN and DE LUCA, inside the list but on no entry, unlike the
        // two rows before it, which miss at its ends.
        QTest::newRow("between keys") << "C" << QStringList{};
        // The typed text has 14 characters and a key 12, so no key can begin with it, although its
        // first 11 match three of them.
        QTest::newRow("longer than a key") << "BROWN PETER JR" << QStringList{};
        QTest::newRow("empty: every alumnus") << "" << QStringList{"TOM ASHBURY", "MARY BROWN", "PETER BROWN", "PETER T BROWN", "PETER BROWN, JR",
                                                             "MARY DE LUCA", "MARY OLSEN", "JO WHITTAKER"};
    }
    void find() {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        Sandbox sb;
        // The records are out of key order on purpose. Matches in key order can then come from the
        // alpha list but not from reading the alumni file from front to back.
        writeAlumni(sb.path(), {{"MARY DE LUCA", "A80DEMA"}, {"PETER BROWN", "A65BRPE"}, {"MARY OLSEN", "A71OLMA"},
                                {"TOM ASHBURY", "A50ASTO"}, {"PETER T BROWN", "A66BRPET"}, {"JO WHITTAKER", "A90WHJO"},
                                {"MARY BROWN", "A70BRMA"}, {"PETER BROWN, JR", "A90BRPE"}});
        RecordFile alpha(sb.path(QStringLiteral("ALPHA.L26")), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
        RecordFile alumni(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        AlphaMessageGate gate;
        // The names and codes written above agree, so nothing may be stale and the gate may not
        // have shown its message. A count above zero would mean the search had made a key wrongly.
        const AlphaFind f = findInAlphaList(&alpha, &alumni, findText(typed), gate, StaleEntries::EndScan);
        QCOMPARE(names(f), found);
        QVERIFY(!f.stale);
        QCOMPARE(gate.timesShown(), 0);
    }

    // Wherever the halving lands in a run of equal prefixes (its first, a middle or its last
    // entry), every entry of the run is found, in list order, and little else is read.
    void findLandsAnywhereInARun() {
        // These sizes give 160 lists, with the run at the front, at the end and in between, so
        // that the halving meets it at many different places.
        for (int before : {0, 1, 2, 3, 5, 9, 14, 40}) {
            for (int run : {1, 2, 3, 6, 11}) {
                for (int after : {0, 1, 4, 23}) {
                    Sandbox sb;
                    QVector<QPair<QString, QString>> people;
                    // The numbers are padded to four digits so that the order of the text is the
                    // order of counting. The people are thus in key order already, and record
                    // numbers equal places in the list.
                    for (int i = 0; i < before; ++i)
                        people << qMakePair(QStringLiteral("JOHN A%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("A00A0JO"));
                    for (int i = 0; i < run; ++i)
                        people << qMakePair(QStringLiteral("JOHN M%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("A00M0JO"));
                    for (int i = 0; i < after; ++i)
                        people << qMakePair(QStringLiteral("JOHN Z%1").arg(i, 4, 10, QChar(u'0')), QStringLiteral("A00Z0JO"));
                    writeAlumni(sb.path(), people);
                    RecordFile alpha(sb.path(QStringLiteral("ALPHA.L26")), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
                    RecordFile alumni(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
                    AlphaMessageGate gate;
                    const AlphaFind f = findInAlphaList(&alpha, &alumni, QStringLiteral("M"), gate, StaleEntries::EndScan);
                    // The cases are loops and not data rows, so QtTest cannot name the failing
                    // one; this text does it.
                    const QString where = QStringLiteral("%1 before, run of %2, %3 after").arg(before).arg(run).arg(after);
                    // The size comes first because the loop below indexes the matches up to run.
                    // With 5 entries before the run, its first match must be alumnus 6.
                    QVERIFY2(f.matches.size() == run, qPrintable(where));
                    for (int i = 0; i < run; ++i)
                        QVERIFY2(f.matches[i].number == before + i + 1, qPrintable(where));
                    const int n = before + run + after;
                    // The halving may cost about two reads per step, the run one read per entry,
                    // and 12 are to spare. For 40 before, a run of 11 and 23 after, there are 74
                    // entries and 7 steps, so the limit is 14 + 11 + 12 = 37. Reading from the
                    // front to the end of the run would take 51.
                    QVERIFY2(f.entriesRead <= 2 * int(std::bit_width(unsigned(n))) + run + 12, qPrintable(where));
                }
            }
        }
    }

    // An entry out of step with its record: the editor's search ends there; the print screens'
    // lists it and goes on, reporting each.
    void findStaleEntry() {
        Sandbox sb;
        writeAlumni(sb.path(), {{"PETER BROWN", "A65BRPE"}, {"PAT BROWN", "A65BRPA"}, {"PIA BROWN", "A65BRPI"}});
        {
            // Pat was renamed after the list was made; the list also points past the file's end.
            RecordFile alumni(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            // The code still fits the new name, so the record's key becomes BRUNO PAT without a
            // name/code error. The list keeps BROWN PAT, which sorts before PETER and PIA and is
            // thus the first entry the search meets.
            AlumnusRecord r(alumni.read(2));
            r.setText(AlumnusRecord::Name, QStringLiteral("PAT BRUNO"));
            r.setText(AlumnusRecord::Code, QStringLiteral("A65BRPA"));
            alumni.write(2, r.raw());
            RecordFile alpha(sb.path(QStringLiteral("ALPHA.L26")), AlphaEntry::kLength);
            alpha.write(4, AlphaEntry::make(9, QStringLiteral("BROWN ZED   ")).raw());
        }
        RecordFile alpha(sb.path(QStringLiteral("ALPHA.L26")), AlphaEntry::kLength, RecordFile::Mode::ReadOnly);
        RecordFile alumni(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        AlphaMessageGate gate;
        QList<int> reported;
        // PETER and PIA are in step, yet they are not listed, because the scan ends at the first
        // entry that is not. Entry 9 is not reached either, so 2 is the one number reported.
        const AlphaFind editor = findInAlphaList(&alpha, &alumni, QStringLiteral("BROWN"), gate, StaleEntries::EndScan,
                                                 [&](int n) { reported << n; });
        QVERIFY(editor.stale);
        QCOMPARE(names(editor), QStringList{}); // Pat, the run's first entry, is out of step
        QCOMPARE(reported, QList<int>{2});
        reported.clear();
        const AlphaFind print = findInAlphaList(&alpha, &alumni, QStringLiteral("BROWN"), gate, StaleEntries::ListAndGoOn,
                                                [&](int n) { reported << n; }, false);
        // The names come from the records, so Pat appears under the new name, in the place of the
        // old key. Entry 9 has no record behind it and is listed with an empty name.
        QCOMPARE(names(print), (QStringList{"PAT BRUNO", "PETER BROWN", "PIA BROWN", ""}));
        QCOMPARE(reported, (QList<int>{2, 9}));
    }

    // Null files stand for a year that has none: the result is empty and not stale, so a caller
    // can tell it from a list out of step.
    void findWithoutFiles() {
        AlphaMessageGate gate;
        const AlphaFind f = findInAlphaList(nullptr, nullptr, QStringLiteral("BROWN"), gate, StaleEntries::EndScan);
        QVERIFY(f.matches.isEmpty());
        QVERIFY(!f.stale);
    }

    void findOffered_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("alumni");
        QTest::addColumn<bool>("offered");
        // The limit of 400 alumni applies to a search that would list everyone. One blank counts
        // as empty text, two blanks do not, and a letter is offered whatever the size of the file.
        QTest::newRow("empty, 400") << "" << 400 << true;
        QTest::newRow("empty, 401") << "" << 401 << false;
        QTest::newRow("one blank, 401") << " " << 401 << false;
        QTest::newRow("two blanks, 401") << "  " << 401 << true;
        QTest::newRow("a letter, 30000") << "B" << 30000 << true;
    }
    void findOffered() {
        QFETCH(QString, typed);
        QFETCH(int, alumni);
        QFETCH(bool, offered);
        // The qm:: is needed: inside the class the plain name means this slot, which takes no
        // arguments.
        QCOMPARE(qm::findOffered(typed, alumni), offered);
    }

    // ---- The whole-file search ----------------------------------------------------------

    void wholeFileText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cut");
        // The text is cut at the first blank from the fifth character on. In BROWN PETER that is
        // the sixth; in DE LUCA MARY the blank at the third is passed over and the one at the
        // eighth cuts. This keeps short first words of a surname together with the next.
        QTest::newRow("last name first") << "BROWN PETER" << "BROWN";
        QTest::newRow("short first word") << "DE LUCA MARY" << "DE LUCA";
        QTest::newRow("three-letter first word") << "VAN DYKE MARY" << "VAN DYKE";
        QTest::newRow("one word") << "MACPHERSON" << "MACPHERSON";
        QTest::newRow("short") << "AB" << "AB";
        QTest::newRow("blank at the fifth") << "ABCD EF" << "ABCD";
        QTest::newRow("leading blank") << " SMITH JO" << " SMITH";
        QTest::newRow("empty") << "" << "";
    }
    void wholeFileText() {
        QFETCH(QString, text);
        QFETCH(QString, cut);
        QCOMPARE(wholeFileSearchText(text), cut);
    }

    void wholeFileSearch() {
        Sandbox sb;
        writeAlumni(sb.path(), {{"MR PETER BROWN", "A65BRPE"}, {"MRS ANN SMITH", "A70SMAN"}, {"MS JO BROWNING", "A71BRJO"},
                                {"mr tim brown", "A72BRTI"}},
                    false);
        {
            RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            AlumnusRecord r(f.read(2));
            // Alumnus 2 is a hit by this field alone, which shows that the search reads it as well
            // as the name.
            r.setText(AlumnusRecord::MaidenOrSpouse, QStringLiteral("BROWN [HAL]"));
            f.write(2, r.raw());
        }
        RecordFile alumni(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        QStringList asked;
        // Makes a fresh question callback and empties the list of questions, so each count below
        // belongs to one search. The callback owns its copy of the answers and uses them up in
        // order; once they run out it says No, which lets the search go on to the end.
        auto answering = [&](QList<HitAnswer> answers) {
            asked.clear();
            return [&asked, answers](const QString& q, int) mutable {
                asked << q;
                return answers.isEmpty() ? HitAnswer::No : answers.takeFirst();
            };
        };
        WholeFileSearch s = searchWholeFile(&alumni, QStringLiteral("BROWN"), answering({}));
        QVERIFY(s.noMatch());
        // The fourth record, mr tim brown, is not asked about because the search tells capitals
        // from small letters. The text in parentheses appears just for the record that has a
        // maiden or spouse name.
        QCOMPARE(asked, (QStringList{"MR PETER BROWN ( 1), is this the right name?",
                                     "MRS ANN SMITH (BROWN [HAL]) ( 2), is this the right name?",
                                     "MS JO BROWNING ( 3), is this the right name?"}));
        // The Yes to the second question ends the search, so the third hit is not asked about.
        s = searchWholeFile(&alumni, QStringLiteral("BROWN"), answering({HitAnswer::No, HitAnswer::Yes}));
        QCOMPARE(s.chosen, 2);
        QCOMPARE(asked.size(), 2);
        s = searchWholeFile(&alumni, QStringLiteral("BROWN"), answering({HitAnswer::Cancel}));
        // Stopping by Cancel is kept apart from finding nothing, though no alumnus is chosen in
        // either case.
        QVERIFY(s.cancelled && !s.noMatch());
        QCOMPARE(asked.size(), 1);
        // The empty text is in every record.
        searchWholeFile(&alumni, QString(), answering({}));
        QCOMPARE(asked.size(), 4);
    }

    // ---- Gift logs and counters ---------------------------------------------------------

    void logLines() {
        const GiftLogEntry e{12, QStringLiteral(" "), QStringLiteral("MR X"), QStringLiteral("?"), QStringLiteral("10/05/26")};
        // The number and the date stand bare and the three texts in quotes, which keeps a code of
        // one blank visible. The amount is text too, so a "?" can be logged and read back.
        QCOMPARE(GiftLog::lineText(e), QStringLiteral("12,\" \",\"MR X\",\"?\",10/05/26"));
        const GiftLogEntry back = GiftLog::parseLine(GiftLog::lineText(e));
        QCOMPARE(back.reference, 12);
        QCOMPARE(back.code, QStringLiteral(" "));
        QCOMPARE(back.name, QStringLiteral("MR X"));
        QCOMPARE(back.amount, QStringLiteral("?"));
        QCOMPARE(back.date, QStringLiteral("10/05/26"));
        QCOMPARE(GiftLog::dateText(QDate(2026, 1, 2)), QStringLiteral("01/02/26"));
        // The folder and the name are joined as they are, without a separator added, so the folder
        // passed in has to end with one.
        QCOMPARE(GiftLog::fileName(GiftLog::Payments, QStringLiteral("A\\"), QStringLiteral("26")), QStringLiteral("A\\payments.l26"));
    }

    void pledgeTotalsFile() {
        Sandbox sb;
        const QString path = sb.path(QStringLiteral("ALPLAMts.l26"));
        // The four texts start as x so that a value left over from before the read would show.
        PledgeTotals t{QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x")};
        QVERIFY(!PledgeTotals::read(path, t));
        // Blanks before an item are dropped, and an empty item between commas keeps its place:
        // without that, 250 would slide into the third total.
        sb.writeBytes(QStringLiteral("ALPLAMts.l26"), " 3, 1,, 250\r\n");
        QVERIFY(PledgeTotals::read(path, t));
        QCOMPARE(t.lineText(), QStringLiteral("3,1,,250"));
        // A line with two items in place of four is refused as a whole. The totals given to read
        // keep their old values and do not end up half replaced.
        sb.writeBytes(QStringLiteral("ALPLAMts.l26"), " 3, 1\r\n");
        PledgeTotals kept = t;
        QVERIFY(!PledgeTotals::read(path, kept));
        QCOMPARE(kept.lineText(), t.lineText());
        // Empty totals still give a full line of four items, hence three commas.
        PledgeTotals{}.write(path);
        QCOMPARE(sb.readBytes(QStringLiteral("ALPLAMts.l26")), QByteArray(",,,\r\n"));
    }

    void counters_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("sum");
        QTest::addColumn<int>("sign");
        // A caption keeps one place for the sign: a blank from zero up, a minus below it. The sign
        // column is that of the amount and not of the sum, so -25 onto 25 gives 0 with sign -1.
        QTest::newRow("first") << "" << "25" << " 25" << 1;
        QTest::newRow("from a blank caption") << " " << "10.5" << " 10.5" << 1;
        QTest::newRow("back to zero") << " 25" << "-25" << " 0" << -1;
        QTest::newRow("cents") << " 10.5" << ".25" << " 10.75" << 1;
        QTest::newRow("below zero") << " 5" << "-15" << "-10" << -1;
        // Empty text and text that is no number add nothing and have the sign 0, so countOn leaves
        // the number of entries alone for them.
        QTest::newRow("empty amount") << " 5" << "" << " 5" << 0;
        QTest::newRow("not a number") << " 5" << "abc" << " 5" << 0;
        // In binary floating point 0.1 + 0.2 comes to slightly more than 0.3, and the extra digits
        // would show in the caption. The sum also drops the zero before the point.
        QTest::newRow("no drift") << " 0.1" << "0.2" << " .3" << 1;
    }
    void counters() {
        QFETCH(QString, caption);
        QFETCH(QString, amount);
        QFETCH(QString, sum);
        QFETCH(int, sign);
        QCOMPARE(gift_counters::sumOn(caption, amount), sum);
        QCOMPARE(gift_counters::signOf(amount), sign);
    }

    void entryCounts() {
        // countOn takes the sign of an amount, not the amount: a gift adds one, a backed-out gift
        // takes one off, and a zero leaves the count. An empty caption counts as zero, and the
        // count may go below it.
        QCOMPARE(gift_counters::countOn(QString(), 1), QStringLiteral(" 1"));
        QCOMPARE(gift_counters::countOn(QStringLiteral(" "), 0), QStringLiteral(" 0"));
        QCOMPARE(gift_counters::countOn(QStringLiteral("3"), -1), QStringLiteral(" 2"));
        QCOMPARE(gift_counters::countOn(QStringLiteral(" 0"), -1), QStringLiteral("-1"));
    }

    void pledgeKinds_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pledge");
        QTest::addColumn<bool>("large");
        // U in either case and the question mark are stored as "?", R in either case as REF;
        // blanks around them do not matter. Other text stays as typed, numbers included.
        QTest::newRow("u") << "u" << "?" << false;
        QTest::newRow("question mark with blanks") << " ? " << "?" << false;
        QTest::newRow("U") << "U" << "?" << false;
        QTest::newRow("r") << "r" << "REF" << false;
        QTest::newRow("R with a blank") << "R " << "REF" << false;
        QTest::newRow("100") << "100" << "100" << false;
        // The limit lies above 100 and does not include it: 100 is not large, 100.01 is.
        QTest::newRow("100.01") << "100.01" << "100.01" << true;
        QTest::newRow("150") << "150" << "150" << true;
        QTest::newRow("empty") << "" << "" << false;
        QTest::newRow("a word") << "REF" << "REF" << false;
    }
    void pledgeKinds() {
        QFETCH(QString, typed);
        QFETCH(QString, pledge);
        QFETCH(bool, large);
        QCOMPARE(pledgeTextOf(typed), pledge);
        QCOMPARE(isLargePledge(typed), large);
    }

    void paymentSums_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("after"); // empty: does not fit
        // The stored text is the old payment and the result has to fit its six characters. It has
        // no leading blank, unlike a counter's caption, because that would cost a place.
        QTest::newRow("first payment") << "      " << "25" << "25";
        // A payment taken back in full leaves "0", not a blank field.
        QTest::newRow("backed out") << "25    " << "-25" << "0";
        QTest::newRow("empty amount") << "" << "" << "0";
        QTest::newRow("cents") << "25.5  " << "10.25" << "35.75";
        QTest::newRow("not a number") << "40" << "abc" << "40";
        QTest::newRow("six digits fit") << "999998" << "1" << "999999";
        QTest::newRow("seven digits do not") << "999999" << "1" << "";
        // The length of the text decides, not the size of the sum: 1234.51 is small but takes
        // seven characters. It is refused rather than rounded, as a stored payment must match what
        // was entered.
        QTest::newRow("cents that do not fit") << "1234.5" << ".01" << "";
        QTest::newRow("negative") << "" << "-99999" << "-99999";
    }
    void paymentSums() {
        QFETCH(QString, stored);
        QFETCH(QString, amount);
        QFETCH(QString, after);
        QCOMPARE(paymentAfter(stored, amount), after);
    }

    // ---- Locked saves -------------------------------------------------------------------

    // Another machine's change between showing and saving stays; only this screen's goes in.
    void saveMergesWithTheFile() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), fixture(QStringLiteral("ALUMNI.L26")));
        AlumniFiles files(sb.path() + u'/', QStringLiteral("26"));
        AlumnusSave save;
        save.number = 1;
        // The save holds both what was shown and what was edited. They differ in the city alone,
        // and that difference is what goes onto the record as it stands in the file at the time of
        // saving.
        save.shown = files.read(1);
        save.edited = save.shown;
        save.edited.setText(AlumnusRecord::City, QStringLiteral("TROY"));
        {
            // A second handle plays the other machine. It writes after the screen has read the
            // record and before the save, so writing the edited record whole would bring back the
            // old payment.
            RecordFile other(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            AlumnusRecord r(other.read(1));
            r.setText(AlumnusRecord::Payment, QStringLiteral("200"));
            other.write(1, r.raw());
        }
        AlumnusRecord written;
        QVERIFY(saveAlumnus(files, save, &written));
        const AlumnusRecord now = files.read(1);
        QCOMPARE(now.text(AlumnusRecord::City).trimmed(), QStringLiteral("TROY"));
        QCOMPARE(now.text(AlumnusRecord::Payment).trimmed(), QStringLiteral("200"));
        // The record handed back is the merged one, with the other machine's payment in it, so a
        // screen can show it without reading again.
        QCOMPARE(written.raw(), now.raw());
    }

    void newAlumniAndNotesTakeTheNextNumbers() {
        Sandbox sb;
        AlumniFiles files(sb.path() + u'/', QStringLiteral("26"));
        QCOMPARE(files.count(), 0);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.L26")))); // reading made nothing
        AlumnusSave a;
        a.isNew = true;
        a.number = 1;
        a.edited.setText(AlumnusRecord::Code, QStringLiteral("A65BRPE"));
        QVERIFY(saveAlumnus(files, a));
        AlumnusSave b = a;
        // The number of a new record is a guess until the save. saveAlumnus takes the next free
        // number in the file and puts it back into the save, so b asks for 1 and ends with 2.
        b.number = 1; // shown as 1 on a machine that had not seen the first
        QVERIFY(saveAlumnus(files, b));
        QCOMPARE(a.number, 1);
        QCOMPARE(b.number, 2);
        NoteSave n;
        n.isNew = true;
        n.shown = n.edited = AlumniNote::empty();
        // Saving the same NoteSave twice gives two notes, since isNew still stands; the number
        // taken is the returned value.
        QCOMPARE(saveNote(files, n), 1);
        QCOMPARE(saveNote(files, n), 2);
        QCOMPARE(files.noteCount(), 2);
    }

    // A new alumnus or note added after another machine replaced the file whole (a pack sort
    // or a restore) since this screen opened it: refused, nothing added to either copy.
    void newRecordRefusesAReplacedFile_data() {
        QTest::addColumn<bool>("note");
        QTest::newRow("alumnus") << false;
        QTest::newRow("note") << true;
    }
    void newRecordRefusesAReplacedFile() {
        QFETCH(bool, note);
        Sandbox sb;
        AlumniFiles files(sb.path() + u'/', QStringLiteral("26"));
        AlumnusSave a;
        a.isNew = true;
        a.edited.setText(AlumnusRecord::Code, QStringLiteral("A65BRPE"));
        NoteSave n;
        n.isNew = true;
        n.shown = n.edited = AlumniNote::empty();
        // These first saves make both files and have this AlumniFiles use them, so that the
        // replacement below happens behind its back.
        QVERIFY(saveAlumnus(files, a));
        QCOMPARE(saveNote(files, n), 1);
        const QString path = sb.path(note ? QStringLiteral("ALUMNOTE.L26") : QStringLiteral("ALUMNI.L26"));
        QVERIFY(QFile::exists(path));
        // The bytes are taken before the swap and compared with the file found under the name
        // after it, so the replacement must carry the same content and gain no record.
        const QByteArray before = sb.readBytes(QFileInfo(path).fileName());
        QVERIFY(test::replaceFileByRename(path));
        try {
            if (note)
                saveNote(files, n);
            else
                saveAlumnus(files, a);
            // QFAIL is reached just when the save went through; a refusal jumps past it to the
            // catch.
            QFAIL("the record went into a replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(sb.readBytes(QFileInfo(path).fileName()), before);
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.noteCount(), 1);
    }

    void fullFileTakesNoMore() {
        Sandbox sb;
        {
            RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            // One write at the highest number makes the file full without writing the records
            // before it, because the count follows the last record's place.
            f.write(AlumnusRecord::kMaxRecords, AlumnusRecord().raw());
        }
        AlumniFiles files(sb.path() + u'/', QStringLiteral("26"));
        AlumnusSave a;
        a.isNew = true;
        QVERIFY(!saveAlumnus(files, a));
        QCOMPARE(files.count(), AlumnusRecord::kMaxRecords);
    }

    void crossNoteLink() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), fixture(QStringLiteral("ALUMNI.L26")));
        AlumniFiles files(sb.path() + u'/', QStringLiteral("26"));
        QCOMPARE(linkCrossNote(files, 2, 1), CrossNote::Linked); // already the same note
        // The record already refers to note 1, and a link to another note does not overwrite it.
        // The answer tells the caller so, and the record still says 1.
        QCOMPARE(linkCrossNote(files, 2, 5), CrossNote::Other);
        QCOMPARE(files.read(2).noteNo(), 1);
        {
            RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            AlumnusRecord r(f.read(2));
            // A note number of zero means no note, so the same call that was refused before now
            // goes through.
            r.setNoteNo(0);
            f.write(2, r.raw());
        }
        QCOMPARE(linkCrossNote(files, 2, 5), CrossNote::Linked);
        QCOMPARE(files.read(2).noteNo(), 5);
    }

    // A payment whose sum does not fit, or whose log cannot be written, changes nothing.
    void giftRefusedOrUnloggedWritesNothing() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), fixture(QStringLiteral("ALUMNI.L26")));
        AlumniFiles files(sb.path() + u'/', QStringLiteral("26"));
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // Alumnus 1 has 125.5 stored, so adding 999999 gives 1000124.5, too long for the six
        // characters. The refusal comes before the log is touched, which is why no log file may
        // exist afterwards.
        GiftEntry e{1, QStringLiteral("999999"), QStringLiteral("A71OLMAT"), QStringLiteral("MS MARY T OLSEN"),
                    sb.path(QStringLiteral("payments.l26")), QStringLiteral("10/05/26")};
        GiftProgress p;
        QCOMPARE(enterPayment(files, e, p), GiftOutcome::DoesNotFit);
        e.amount = QStringLiteral("1234567");
        QCOMPARE(enterPledge(files, e, p), GiftOutcome::DoesNotFit);
        QVERIFY(!QFile::exists(e.logPath));
        e.amount = QStringLiteral("25");
        // A folder under the log's name makes opening the log fail, even for a user with full
        // rights, which a write-protected file would not ensure.
        e.logPath = sb.path(QStringLiteral("folder"));
        QDir().mkpath(e.logPath);
        try {
            enterPayment(files, e, p);
            QFAIL("a log that cannot be written must fail");
        } catch (const QepError& err) {
            QCOMPARE(err.step(), 1);
        }
        // The progress tells a caller how far the gift came. Neither part is done here, so
        // entering it again cannot count it twice.
        QVERIFY(!p.logged && !p.written);
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
        e.logPath = sb.path(QStringLiteral("payments.l26"));
        AlumnusRecord written;
        QCOMPARE(enterPayment(files, e, p, &written), GiftOutcome::Done);
        // 125.5 and 25 give 150.5, padded to the six characters of the field. The log line below
        // holds the 25 that was entered, not the new sum.
        QCOMPARE(written.text(AlumnusRecord::Payment), QStringLiteral("150.5 "));
        QCOMPARE(sb.readBytes(QStringLiteral("payments.l26")), QByteArray("1,\"A71OLMAT\",\"MS MARY T OLSEN\",\"25\",10/05/26\r\n"));
    }
};

// These tests need no window, so the main function made here starts a core application without the
// GUI and runs where there is no display.
QTEST_GUILESS_MAIN(TestAlumniData)
#include "tst_alumni_data.moc"
