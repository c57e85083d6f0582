// The merge of the import files into the alumni year: which pairs are shown and which wait for a
// decision, what "A", "B" and the automatic pledge and payment rule leave, the notes, the
// comparison's layout, the range, another machine's change made while the run waited, the
// removal of the import; then the screen, opened through the registry on the sample school.
#include "alumni/alumni_restore_screen.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_import_file.h"
#include "alumni/data/alumni_merge.h"
#include "alumni/data/alumni_pack_sort.h"
#include "app/register_all.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "sample_school_copy.h"
#include "shell/destination_picker.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using test::Sandbox;

namespace {
// Both sides of most pairs start from this one record, so a test sets just the fields it wants to
// differ. Note number 0 stands for an alumnus without a note.
AlumnusRecord olsen() {
    AlumnusRecord r;
    r.setText(AlumnusRecord::Code, QStringLiteral("A71OLMAT"));
    r.setText(AlumnusRecord::Name, QStringLiteral("MS MARY T OLSEN"));
    r.setText(AlumnusRecord::City, QStringLiteral("MILLBROOK FALLS"));
    r.setText(AlumnusRecord::Pledge, QStringLiteral("100"));
    r.setText(AlumnusRecord::Payment, QStringLiteral("50"));
    r.setNoteNo(0);
    r.setCrossRefNo(0);
    return r;
}

AlumniNote noteOf(const char* line1, int alumnus = 1) {
    AlumniNote n = AlumniNote::empty();
    n.setLine(0, QLatin1String(line1));
    n.setLine(1, QStringLiteral("SECOND LINE"));
    n.setAlumnusNo(alumnus);
    n.setCrossRefNo(0);
    return n;
}

// Lays the raw records end to end with nothing between them, in vector order. Numbers on file
// start at 1, so element 0 of the vector is read back as record 1.
template <class R>
QByteArray joined(const QVector<R>& records) {
    QByteArray out;
    for (const R& r : records)
        out += r.raw();
    return out;
}

// Writes all four files even when a vector is empty, so a test without notes still gets its notes
// files, with no records in them. A test that needs the import to be absent must write the year's
// file itself, as missingImportIsReported does.
void writeFiles(const Sandbox& sb, const QVector<AlumnusRecord>& current, const QVector<AlumniNote>& currentNotes,
                const QVector<AlumnusRecord>& imported, const QVector<AlumniNote>& importedNotes) {
    sb.writeBytes(QStringLiteral("ALUMNI.L26"), joined(current));
    sb.writeBytes(QStringLiteral("ALUMNOTE.L26"), joined(currentNotes));
    sb.writeBytes(QStringLiteral("ALUMNI.IMP"), joined(imported));
    sb.writeBytes(QStringLiteral("ALUMNOTE.IMP"), joined(importedNotes));
}

// Opens the file anew on each call and read-only, so a test sees what the merge has put on disk
// and not what it still holds in memory. Call it after save.
AlumnusRecord onFile(int n) {
    const RecordFile f(QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    return AlumnusRecord(f.read(n));
}
AlumniNote noteOnFile(int n) {
    const RecordFile f(QStringLiteral("ALUMNOTE.L26"), AlumniNote::kLength, RecordFile::Mode::ReadOnly);
    return AlumniNote(f.read(n));
}

// Runs the merge over the range, answering every decision with choice; gives the pairs shown.
QVector<MergePair> runMerge(AlumniMerge& m, MergeChoice choice, int first = 1, int last = 32767) {
    QVector<MergePair> shown;
    m.onShow = [&](const MergePair& p) { shown << p; };
    m.begin(first, last);
    // advance runs on by itself over equal pairs and over pairs that are shown without a question,
    // and comes back as Waiting only for a decision. A refused decision leaves the run Waiting
    // (see anotherAlumnus), so callers that pass Imported must give both sides of a pair the same
    // code.
    while (m.advance() == AlumniMerge::State::Waiting)
        m.decide(choice);
    return shown;
}

// The kinds of difference the pairs test builds. They travel through the data table as int and are
// cast back for the switch there, so a new kind needs a branch in that switch and at least one
// row.
enum Case { Equal, PledgeOnly, PledgeLower, PledgeRefused, NameDiffers, NameAndPledgeLower, NameAndPledgeHigher, NoteNumberOnly,
            NoteOnlyInImport, SameNoteOtherLine };
} // namespace

// Each merge test follows the same order: write the files in a Sandbox, begin the range, alternate
// advance and decide until the state is Finished or Stopped, then save and read the files back.
// The screen tests drive the same merge object through the buttons and reach it with merge().
class TestAlumniMerge : public QObject {
    Q_OBJECT

private slots:
    // The screen tests open FRMLURB by its name, which the registry can resolve only after this
    // has run. Once is enough for all tests.
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        // Qt Test calls this after each test function and each data row, also after a failed one,
        // so a screen left open by an early return does not leak into the next test.
        for (const char* f : {"FRMLURB", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        // Objects released with deleteLater are destroyed only when their delete event is
        // delivered. No event loop runs between two tests, so the events are sent here by hand;
        // the null receiver means those of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Amounts compare as numbers; "?", "REF" and blanks by their characters.
    void autoRule_data() {
        // Qt Test finds this table by its name, the test's name with _data added, and runs the
        // test once for each row.
        QTest::addColumn<QString>("imported");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("taken");
        QTest::newRow("higher amount") << "150" << "100" << true;
        // Compared as text this would be taken, since "5" sorts after "1". As numbers 50 is below
        // 100 and the year's amount stays.
        QTest::newRow("lower amount, higher first digit") << "50" << "100" << false;
        QTest::newRow("cents") << "75.5" << "75.25" << true;
        // The import must be strictly greater. 50.00 equals 50 as a number, although as text the
        // point would sort after the blank that pads the shorter one.
        QTest::newRow("same amount written otherwise") << "50.00" << "50" << false;
        // A blank sorts before every digit, so an amount beats an empty field, and the next row
        // shows the reverse.
        QTest::newRow("amount over blank") << "25" << "" << true;
        QTest::newRow("blank over amount") << "" << "25" << false;
        // The letter R (code 82) sorts after the digit 1 (code 49), so a refusal replaces an
        // amount however large it is.
        QTest::newRow("refused over amount") << "REF" << "100" << true;
        // The question mark (code 63) lies between the digits (48 to 57) and the letters. It
        // therefore beats an amount and loses to REF, as the two rows below confirm.
        QTest::newRow("undisclosed over amount") << "?" << "100" << true;
        QTest::newRow("amount over undisclosed") << "100" << "?" << false;
        QTest::newRow("refused over undisclosed") << "REF" << "?" << true;
        QTest::newRow("both blank") << "" << "" << false;
    }
    void autoRule() {
        QFETCH(QString, imported);
        QFETCH(QString, current);
        QFETCH(bool, taken);
        // Both texts are padded with blanks to six characters, so an empty value is compared as
        // six blanks and not as a text of length zero.
        QCOMPARE(AlumniMerge::autoTakes(imported.leftJustified(6), current.leftJustified(6)), taken);
    }

    // One pair of each kind, with and without the automatic rule, answered "A" or "B".
    void pairs_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("autoFix");
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("notesDiffer");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pledge");
        QTest::addColumn<int>("noteNo");
        QTest::addColumn<QString>("noteLine");
        // The choice column holds these as int. A takes the import's copy, B keeps the year's.
        const int A = int(MergeChoice::Imported), B = int(MergeChoice::Original);
        const QString mary = QStringLiteral("MS MARY T OLSEN"), wed = QStringLiteral("MRS MARY T HALE");
        // Equal records are passed over without being shown, so there is neither a question nor a
        // change.
        QTest::newRow("equal") << int(Equal) << true << A << false << false << false << mary << "100" << 0 << "";
        // A difference in the pledge alone is shown but not asked about. The choice A in this row
        // is never used, and the year's 100 stays.
        QTest::newRow("pledge only, no auto") << int(PledgeOnly) << false << A << true << false << false << mary << "100" << 0 << "";
        // With the automatic rule on, 150 beats 100 and goes into the year's record, still without
        // a question.
        QTest::newRow("pledge only, auto") << int(PledgeOnly) << true << A << true << false << false << mary << "150" << 0 << "";
        QTest::newRow("lower pledge, auto") << int(PledgeLower) << true << A << true << false << false << mary << "100" << 0 << "";
        QTest::newRow("refused, auto") << int(PledgeRefused) << true << A << true << false << false << mary << "REF" << 0 << "";
        QTest::newRow("name, A") << int(NameDiffers) << false << A << true << true << false << wed << "100" << 0 << "";
        QTest::newRow("name, B") << int(NameDiffers) << false << B << true << true << false << mary << "100" << 0 << "";
        // The rule leaves the year's 100 because 50 is lower, but then A takes the import's
        // fields, its pledge included, so 50 ends up on file.
        QTest::newRow("A after auto: the import's pledge") << int(NameAndPledgeLower) << true << A << true << true << false << wed << "50" << 0 << "";
        // The rule acts before the question: 150 has already replaced 100 when B is given. B keeps
        // the year's name and does not undo the pledge.
        QTest::newRow("B after auto: auto's pledge") << int(NameAndPledgeHigher) << true << B << true << true << false << mary << "150" << 0 << "";
        // The same note stands at number 2 in the import and at number 1 in the year. The pair is
        // shown with notesDiffer set but not asked about, and the year's record keeps its number
        // 1.
        QTest::newRow("note number only") << int(NoteNumberOnly) << false << A << true << false << true << mary << "100" << 1 << "CALL FIRST";
        // A takes the name but not the note. The number 7 means a place in the import's notes
        // file, so copying it would point the year's record at a place in another file; it stays 0
        // and the year's notes file is unchanged.
        QTest::newRow("note only in the import, A") << int(NoteOnlyInImport) << false << A << true << true << true << wed << "100" << 0 << "";
        // notesDiffer goes by the note numbers, which are both 1 here, so it is false. The
        // different text is what brings the question, and A writes the import's text into the
        // year's note 1.
        QTest::newRow("same note, A") << int(SameNoteOtherLine) << false << A << true << true << false << mary << "100" << 1 << "CALL AFTER SIX";
        QTest::newRow("same note, B") << int(SameNoteOtherLine) << false << B << true << true << false << mary << "100" << 1 << "CALL FIRST";
    }
    void pairs() {
        QFETCH(int, kind);
        QFETCH(bool, autoFix);
        QFETCH(int, choice);
        QFETCH(bool, shown);
        QFETCH(bool, asked);
        QFETCH(bool, notesDiffer);
        QFETCH(QString, name);
        QFETCH(QString, pledge);
        QFETCH(int, noteNo);
        QFETCH(QString, noteLine);
        Sandbox sb;
        AlumnusRecord cur = olsen(), imp = olsen();
        QVector<AlumniNote> curNotes, impNotes;
        switch (Case(kind)) {
        case Equal: break;
        case PledgeOnly: imp.setText(AlumnusRecord::Pledge, QStringLiteral("150")); break;
        case PledgeLower: imp.setText(AlumnusRecord::Pledge, QStringLiteral("50")); break;
        case PledgeRefused: imp.setText(AlumnusRecord::Pledge, QStringLiteral("REF")); break;
        case NameDiffers: imp.setText(AlumnusRecord::Name, QStringLiteral("MRS MARY T HALE")); break;
        case NameAndPledgeLower:
            imp.setText(AlumnusRecord::Name, QStringLiteral("MRS MARY T HALE"));
            imp.setText(AlumnusRecord::Pledge, QStringLiteral("50"));
            break;
        case NameAndPledgeHigher:
            imp.setText(AlumnusRecord::Name, QStringLiteral("MRS MARY T HALE"));
            imp.setText(AlumnusRecord::Pledge, QStringLiteral("150"));
            break;
        case NoteNumberOnly:
            cur.setNoteNo(1);
            imp.setNoteNo(2);
            curNotes << noteOf("CALL FIRST");
            // The first note is there only to push CALL FIRST to number 2 in the import.
            impNotes << noteOf("OTHER") << noteOf("CALL FIRST");
            break;
        case NoteOnlyInImport:
            imp.setText(AlumnusRecord::Name, QStringLiteral("MRS MARY T HALE"));
            imp.setNoteNo(7);
            // Seven notes are written so that number 7, set above, exists in the import's notes
            // file.
            for (int i = 0; i < 7; ++i)
                impNotes << noteOf("IMPORTED NOTE");
            break;
        case SameNoteOtherLine:
            cur.setNoteNo(1);
            imp.setNoteNo(1);
            curNotes << noteOf("CALL FIRST");
            impNotes << noteOf("CALL AFTER SIX");
            break;
        }
        writeFiles(sb, {cur}, curNotes, {imp}, impNotes);
        // Taken before the run, so that the cases without a note in the year can prove below that
        // the whole notes file is unchanged.
        const QByteArray notesBefore = sb.readBytes(QStringLiteral("ALUMNOTE.L26"));
        AlumniMerge m(QString(), QStringLiteral("26"));
        m.autoFix = autoFix;
        const QVector<MergePair> pairs = runMerge(m, MergeChoice(choice));
        // Finished means that every pair in the range has been dealt with; the save is a separate
        // call that the caller makes afterwards.
        QCOMPARE(m.state(), AlumniMerge::State::Finished);
        m.save(false);
        QCOMPARE(pairs.size(), shown ? 1 : 0);
        // The list is empty for an equal pair, so its first element may be read only when a pair
        // was expected.
        if (shown) {
            QCOMPARE(pairs[0].ask, asked);
            QCOMPARE(pairs[0].notesDiffer, notesDiffer);
        }
        const AlumnusRecord after = onFile(1);
        QCOMPARE(after.name().trimmed(), name);
        QCOMPARE(after.text(AlumnusRecord::Pledge).trimmed(), pledge);
        QCOMPARE(after.noteNo(), noteNo); // never taken from the import
        if (noteNo > 0)
            QCOMPARE(noteOnFile(noteNo).line(0).trimmed(), noteLine);
        else
            QCOMPARE(sb.readBytes(QStringLiteral("ALUMNOTE.L26")), notesBefore);
        QVERIFY(QFile::exists(sb.path(QStringLiteral("ALUMNI.IMP"))));
    }

    // Two records of one number that hold different alumni (their codes differ, as when either
    // file was packed and sorted since the other was copied): the pair says so, the imported
    // copy cannot replace the year's, and the automatic rule takes nothing from it.
    void anotherAlumnus_data() {
        // This decides which alumnus the year's record 1 holds; the import's record 1 is A80DOJA
        // in every row.
        QTest::addColumn<QString>("yearCode"); // the year's record; empty: a free record
        QTest::addColumn<bool>("autoFix");
        QTest::addColumn<bool>("other");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pledge");
        QTest::newRow("another code") << "A71OLMAT" << false << true << "MS MARY T OLSEN" << "100";
        QTest::newRow("another code, auto") << "A71OLMAT" << true << true << "MS MARY T OLSEN" << "100";
        QTest::newRow("the same code, another name") << "A80DOJA" << false << false << "MR JOHN A DOE" << "500";
        QTest::newRow("a free record in the year") << "" << false << false << "MR JOHN A DOE" << "500";
    }
    void anotherAlumnus() {
        QFETCH(QString, yearCode);
        QFETCH(bool, autoFix);
        QFETCH(bool, other);
        QFETCH(QString, name);
        QFETCH(QString, pledge);
        Sandbox sb;
        AlumnusRecord cur = olsen(), imp = olsen();
        // A record whose code is empty counts as free. It holds no other alumnus, so the import
        // may fill it.
        cur.setText(AlumnusRecord::Code, yearCode);
        if (yearCode.startsWith(u"A80"))
            cur.setText(AlumnusRecord::Name, QStringLiteral("MR JOHN DOE"));
        imp.setText(AlumnusRecord::Code, QStringLiteral("A80DOJA"));
        imp.setText(AlumnusRecord::Name, QStringLiteral("MR JOHN A DOE"));
        // 500 is above the year's 100, so the automatic rule would take it if the codes agreed. In
        // the second row the 100 must stay although the rule is on.
        imp.setText(AlumnusRecord::Pledge, QStringLiteral("500"));
        writeFiles(sb, {cur}, {}, {imp}, {});
        AlumniMerge m(QString(), QStringLiteral("26"));
        m.autoFix = autoFix;
        m.begin(1, 1);
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        QCOMPARE(m.lastShown()->otherAlumnus, other);
        // The warning has to open the text when the codes differ and has to be missing otherwise,
        // which is why the result is compared with the flag and not just verified.
        QCOMPARE(m.lastShown()->text.startsWith(QStringLiteral("ANOTHER ALUMNUS: number 1 is A80DOJA in the import but A71OLMAT "
                                                                "in ALUMNI.L26.")),
                 other);
        // decide reports whether the choice was accepted. For another alumnus A is turned down.
        QCOMPARE(m.decide(MergeChoice::Imported), !other);
        if (other) {
            // A refused choice does not use up the question: the same pair still waits, and B is
            // then accepted for it.
            QCOMPARE(m.state(), AlumniMerge::State::Waiting);
            QVERIFY(m.decide(MergeChoice::Original));
        }
        QCOMPARE(m.advance(), AlumniMerge::State::Finished);
        m.save(false);
        QCOMPARE(onFile(1).name().trimmed(), name);
        QCOMPARE(onFile(1).text(AlumnusRecord::Pledge).trimmed(), pledge);
    }

    // The comparison of a pair: the two rules in columns 9 and 44, a line for each field that
    // differs (not the note number), and the notes block when the note numbers differ.
    void comparisonText() {
        Sandbox sb;
        AlumnusRecord cur = olsen(), imp = olsen();
        imp.setText(AlumnusRecord::Name, QStringLiteral("MRS MARY T HALE"));
        imp.setText(AlumnusRecord::Address1, QStringLiteral("41 QUARRY HILL RD"));
        // The import's record has note 1 and the year's has none, so the note numbers differ and
        // the notes block is added at the end of the text.
        imp.setNoteNo(1);
        writeFiles(sb, {cur}, {}, {imp}, {noteOf("NEW NOTE")});
        AlumniMerge m(QString(), QStringLiteral("26"));
        const QVector<MergePair> pairs = runMerge(m, MergeChoice::Original);
        QCOMPARE(pairs.size(), 1);
        const QString bar(QChar(0x2502));
        const QString expected =
            QStringLiteral("      A - data on Imported file            ") + bar + QStringLiteral("B - data on original ALUMNI.L26    \n\n")
            + QStringLiteral("Alum   1") + bar + QStringLiteral("MRS MARY T HALE").leftJustified(30) + QStringLiteral("    ") + bar
            + QStringLiteral("MS MARY T OLSEN").leftJustified(30) + QStringLiteral("     \n")
            + QStringLiteral("Name    ") + bar + u' ' + QStringLiteral("MRS MARY T HALE").leftJustified(33) + bar
            + QStringLiteral("MS MARY T OLSEN").leftJustified(33) + u'\n'
            + QStringLiteral("Address ") + bar + u' ' + QStringLiteral("41 QUARRY HILL RD").leftJustified(33) + bar + QString(33, u' ') + u'\n'
            + QStringLiteral("Note L1 ") + bar + u' ' + QStringLiteral("NEW NOTE").leftJustified(33) + bar + QString(33, u' ') + u'\n'
            + QStringLiteral("Note L2 ") + bar + u' ' + QStringLiteral("SECOND LINE").leftJustified(33) + bar + QString(33, u' ') + u'\n'
            + QStringLiteral("        ") + bar + u' ' + QStringLiteral("0").leftJustified(33) + bar + QString(33, u' ') + u'\n'
            + QStringLiteral("Import's note:\nNEW NOTE") + QString(67, u' ') + u'\n' + QStringLiteral("SECOND LINE") + QString(64, u' ')
            + QStringLiteral("\n\n\nALUMNI.L26's note:\n\n\n\n");
        // Comparing the texts as lists of lines lets a failure name the first line that differs,
        // instead of printing two long texts.
        QCOMPARE(pairs[0].text.split(u'\n'), expected.split(u'\n'));
        const QStringList lines = pairs[0].text.split(u'\n');
        for (int i : {2, 3, 4})
            QCOMPARE(lines[i].indexOf(bar), 8);
        // The search begins at position 9, just past the first rule, and so finds the second; 43
        // is column 44.
        for (int i : {0, 2, 3, 4})
            QCOMPARE(lines[i].indexOf(bar, 9), 43);
    }

    // A decision for one pair never carries over; a note two alumni share, merged for the first,
    // is compared as merged for the second; the range holds; nothing past the import's end is
    // taken, and alumni the import has beyond the year's end are added after free records.
    void runOverSeveralPairs() {
        Sandbox sb;
        QVector<AlumnusRecord> cur(4, olsen()), imp(4, olsen());
        for (int i = 0; i < 4; ++i) {
            // Each number gets the same code on both sides, so none of the first four pairs counts
            // as another alumnus.
            cur[i].setText(AlumnusRecord::Code, QStringLiteral("A71OLMA%1").arg(i));
            imp[i].setText(AlumnusRecord::Code, QStringLiteral("A71OLMA%1").arg(i));
        }
        imp[0].setText(AlumnusRecord::Name, QStringLiteral("MRS MARY T HALE"));    // asked: A
        imp[1].setText(AlumnusRecord::Payment, QStringLiteral("75"));               // shown, not asked
        // Records 3 and 4 both point at note 1, whose text differs between the year and the
        // import. Nothing else differs in these two pairs.
        cur[2].setNoteNo(1);
        cur[3].setNoteNo(1);
        imp[2].setNoteNo(1);
        imp[3].setNoteNo(1);
        // Records 5 to 7 exist only in the import, while the year ends at 4.
        imp.resize(7, olsen());
        imp[6].setText(AlumnusRecord::Code, QStringLiteral("A25ROTH"));
        imp[6].setText(AlumnusRecord::Name, QStringLiteral("MR THOMAS ROSSITER"));
        writeFiles(sb, cur, {noteOf("CALL FIRST")}, imp, {noteOf("CALL AFTER SIX")});
        AlumniMerge m(QString(), QStringLiteral("26"));
        QVector<int> shown;
        m.onShow = [&](const MergePair& p) { shown << p.number; };
        m.begin(1, 99);
        // The end asked for, 99, is cut to the import's 7 records, although the year has only 4.
        QCOMPARE(m.lastNumber(), 7);
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        m.decide(MergeChoice::Imported); // record 1
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        m.decide(MergeChoice::Imported); // record 3 and the note it shares with 4
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        m.decide(MergeChoice::Original); // record 5, past the year's end
        // Record 6 is answered B and record 7 A, so the year must grow by three records to hold a
        // single new alumnus.
        while (m.advance() == AlumniMerge::State::Waiting)
            m.decide(m.lastShown()->number == 7 ? MergeChoice::Imported : MergeChoice::Original);
        m.save(false);
        // 4 is missing from the list: the decision for 3 had already put the import's text into
        // the shared note, so pair 4 compared as equal.
        QCOMPARE(shown, (QVector<int>{1, 2, 3, 5, 6, 7}));
        QCOMPARE(onFile(1).name().trimmed(), QStringLiteral("MRS MARY T HALE"));
        // A payment of 75 is higher than 50, but this run does not turn the automatic rule on, so
        // the pair was only shown.
        QCOMPARE(onFile(2).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("50"));
        QCOMPARE(noteOnFile(1).line(0).trimmed(), QStringLiteral("CALL AFTER SIX"));
        RecordFile f(QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        QCOMPARE(f.count(), 7);
        // Numbers 5 and 6 were declined but must still exist, because a record's number is its
        // place in the file and number 7 cannot be written without them.
        QVERIFY(onFile(5).isFree());
        QVERIFY(onFile(6).isFree());
        QCOMPARE(onFile(7).name().trimmed(), QStringLiteral("MR THOMAS ROSSITER"));
        // The file must end on a whole record after it has grown; a remainder would mean a partly
        // written one.
        QCOMPARE(f.byteLength() % AlumnusRecord::kLength, 0);
    }

    void rangeAndItsEnd() {
        Sandbox sb;
        QVector<AlumnusRecord> cur(3, olsen()), imp(2, olsen());
        // The city differs in both imported records, so record 1 would be shown and changed too if
        // the start of the range were ignored.
        for (AlumnusRecord& r : imp)
            r.setText(AlumnusRecord::City, QStringLiteral("SALTMARSH"));
        writeFiles(sb, cur, {}, imp, {});
        AlumniMerge m(QString(), QStringLiteral("26"));
        // The range asks for 2 to 3, but the import has only 2 records, so pair 2 is the only one
        // compared.
        const QVector<MergePair> pairs = runMerge(m, MergeChoice::Imported, 2, 3);
        m.save(false);
        QCOMPARE(pairs.size(), 1);
        QCOMPARE(pairs[0].number, 2);
        QCOMPARE(onFile(1).text(AlumnusRecord::City).trimmed(), QStringLiteral("MILLBROOK FALLS"));
        QCOMPARE(onFile(2).text(AlumnusRecord::City).trimmed(), QStringLiteral("SALTMARSH"));
        QCOMPARE(onFile(3).name().trimmed(), QStringLiteral("MS MARY T OLSEN")); // past the import's end
    }

    // A payment another machine enters while the run waits stays; the user's choice takes the
    // other fields.
    void anotherMachinesChangeIsKept() {
        Sandbox sb;
        AlumnusRecord imp = olsen();
        imp.setText(AlumnusRecord::Name, QStringLiteral("MRS MARY T HALE"));
        imp.setText(AlumnusRecord::Payment, QStringLiteral("60"));
        writeFiles(sb, {olsen()}, {}, {imp}, {});
        AlumniMerge m(QString(), QStringLiteral("26"));
        m.begin(1, 1);
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        {
            // A second handle stands in for the other machine. The block closes it before the
            // decision is given, so its write is on disk by then.
            RecordFile other(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            AlumnusRecord r(other.read(1));
            r.setText(AlumnusRecord::Payment, QStringLiteral("150"));
            other.write(1, r.raw());
        }
        m.decide(MergeChoice::Imported);
        QCOMPARE(m.advance(), AlumniMerge::State::Finished);
        m.save(false);
        QCOMPARE(onFile(1).name().trimmed(), QStringLiteral("MRS MARY T HALE"));
        // Three values compete for this field: 50 when the pair was read, 60 in the import and 150
        // written meanwhile. The field changed on disk after it was read, so 150 wins over the
        // choice A, while the name, which nobody else touched, comes from the import.
        QCOMPARE(onFile(1).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("150"));
        QCOMPARE(m.keptByOthers(), 1);
    }

    // The alumni file replaced whole on another machine (a pack sort renumbers it) while the
    // run waited: the decisions would go into the old copy, so the save refuses, and changes
    // nothing, the import included.
    void aReplacedFileTakesNoDecisions() {
        Sandbox sb;
        AlumnusRecord imp = olsen();
        imp.setText(AlumnusRecord::City, QStringLiteral("SALTMARSH"));
        writeFiles(sb, {olsen()}, {}, {imp}, {});
        AlumniMerge m(QString(), QStringLiteral("26"));
        m.begin(1, 1);
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        // The snapshot is taken before the replacement, and the file under this name must still
        // match it after the refused save.
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        QVERIFY(test::replaceFileByRename(sb.path(QStringLiteral("ALUMNI.L26"))));
        m.decide(MergeChoice::Imported);
        QCOMPARE(m.advance(), AlumniMerge::State::Finished);
        try {
            // Removal of the import is requested on purpose: the refusal has to come before any
            // file is removed, or the decisions could not be made again.
            m.save(true);
            QFAIL("the decisions went into a replaced file");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 75);
        }
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
        QVERIFY(QFile::exists(sb.path(QStringLiteral("ALUMNI.IMP"))));
    }

    // Stopped while it waits, the decisions so far are written and no later pair is.
    void stoppedWhileWaiting() {
        Sandbox sb;
        QVector<AlumnusRecord> cur(3, olsen()), imp(3, olsen());
        for (AlumnusRecord& r : imp)
            r.setText(AlumnusRecord::City, QStringLiteral("SALTMARSH"));
        writeFiles(sb, cur, {}, imp, {});
        AlumniMerge m(QString(), QStringLiteral("26"));
        m.begin(1, 3);
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        m.decide(MergeChoice::Imported);
        QCOMPARE(m.advance(), AlumniMerge::State::Waiting);
        // Pair 2 is waiting and has no answer. After stop, advance gives Stopped instead of asking
        // again, and save may still be called to write the decision for pair 1.
        m.stop();
        QCOMPARE(m.advance(), AlumniMerge::State::Stopped);
        m.save(false);
        QCOMPARE(onFile(1).text(AlumnusRecord::City).trimmed(), QStringLiteral("SALTMARSH"));
        QCOMPARE(onFile(2).text(AlumnusRecord::City).trimmed(), QStringLiteral("MILLBROOK FALLS"));
    }

    void importRemovedOnlyWhenAsked_data() {
        QTest::addColumn<bool>("remove");
        QTest::newRow("kept") << false;
        QTest::newRow("removed") << true;
    }
    void importRemovedOnlyWhenAsked() {
        QFETCH(bool, remove);
        Sandbox sb;
        // The two records are equal, so the run finishes without a question and only the flag
        // given to save decides what becomes of the import.
        writeFiles(sb, {olsen()}, {}, {olsen()}, {noteOf("X")});
        AlumniMerge m(QString(), QStringLiteral("26"));
        runMerge(m, MergeChoice::Imported);
        m.save(remove);
        QCOMPARE(QFile::exists(sb.path(QStringLiteral("ALUMNI.IMP"))), !remove);
        QCOMPARE(QFile::exists(sb.path(QStringLiteral("ALUMNOTE.IMP"))), !remove);
        // Counting the records of an import that has been removed gives 0 and not an error.
        QCOMPARE(AlumniImportFile::count(QString()), remove ? 0 : 1);
    }

    void missingImportIsReported() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), olsen().raw());
        AlumniMerge m(QString(), QStringLiteral("26"));
        try {
            // The missing import is reported by begin, before any pair is read.
            m.begin(1, 10);
            QFAIL("no error");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 53);
        }
        // Looking for the import must not leave an empty file behind, which a later run would take
        // for an import without records.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.IMP"))));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNOTE.IMP"))));
    }

    // ---- The screen, on the sample school --------------------------------------------------

    void mergeScreen() {
        Sandbox sb;
        test::copySampleSchool(sb.path());
        // These settings are made before the screen is shown, because its labels are checked
        // straight after opening. The path ends in a slash so that file names can be added to it
        // directly.
        qep().AlumniPath = sb.path(QStringLiteral("demodata")) + u'/';
        qep().AlumniYearCode = QStringLiteral("26");
        qep().OptionCode = QStringLiteral("LURB");
        const QString folder = qep().AlumniPath;
        const int importCount = AlumniImportFile::count(folder);
        // Guards the sample data: with a small or empty import the checks below would prove
        // little.
        QVERIFY(importCount > 600);
        auto* w = qobject_cast<FRMLURB*>(ScreenRegistry::show(QStringLiteral("FRMLURB")));
        QVERIFY(w);
        QCOMPARE(w->Option1[1]->text(), QStringLiteral("Merge imported file with Alumni.L26"));
        QVERIFY(w->Option1[1]->isEnabled());
        QCOMPARE(w->Lblmax->text(), QString::number(importCount));
        QCOMPARE(w->TxtALEN->text(), QString::number(importCount));
        QVERIFY(!w->CmbAl->isEnabled());
        test::keepScreenShot(w, QStringLiteral("FRMLURB_open"));
        w->Option1[1]->click();
        QVERIFY(w->PicInd->isVisible());
        QVERIFY(w->ChkAutofix->isVisible());
        QVERIFY(!w->picker->txtpath->isVisible());

        // The name search: the year's alpha list, checked against the import's records.
        w->txbalum->setText(QStringLiteral("ROSSITER"));
        w->sscfind->click();
        QVERIFY(w->CmbAl->isEnabled());
        QVERIFY(w->CmbAl->count() > 0);
        for (int i = 0; i < w->CmbAl->count(); ++i)
            QVERIFY(w->CmbAl->itemText(i).contains(QStringLiteral("ROSSITER")));
        // Qt sends activated only when a user picks an item, not when code changes the selection,
        // so the signal is sent by hand. The item's data holds the alumnus number that must appear
        // in txtstnu.
        emit w->CmbAl->activated(0);
        QCOMPARE(w->txtstnu->text(), QString::number(w->CmbAl->itemData(0).toInt()));
        // Clears what the search may have prompted, so that the messages checked below come from
        // the merge run.
        sb.prompts.log.clear();

        w->ChkAutofix->setChecked(true);
        const QByteArray before = sb.readBytes(QStringLiteral("demodata/ALUMNI.L26"));
        w->cmdmmst->click();
        QVERIFY(!w->cmdmmst->isVisible());
        AlumniMerge* m = w->merge();
        QVERIFY(m);
        QCOMPARE(m->state(), AlumniMerge::State::Waiting);
        QVERIFY(w->CmdKeep[0]->isEnabled() && w->CmdKeep[1]->isEnabled());
        QVERIFY(w->TXTMERGE->toPlainText().startsWith(QStringLiteral("      A - data on Imported file")));
        test::keepScreenShot(w, QStringLiteral("FRMLURB_merge"));
        const int first = m->lastShown()->number;
        int decisions = 0;
        while (m->state() == AlumniMerge::State::Waiting) {
            // The question about the imported copy is put while the click on the last decision is
            // still being handled, so the answer must be waiting before the click.
            if (m->lastShown()->number == importCount)
                sb.prompts.answer(int(MsgYes)); // the last decision: then kill the imported copy
            w->CmdKeep[0]->click();
            ++decisions;
            // Keeps the loop from running forever if a click no longer moves the run to the next
            // pair.
            QVERIFY(decisions < 20);
        }
        // Here no one calls save: the screen does so itself after the last decision, which takes
        // the state past Finished to Saved.
        QCOMPARE(m->state(), AlumniMerge::State::Saved);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Should I kill the imported copy")));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral(
            "Notes do not match.  They must be entered manually.  Write it down and use (EA) Edit Alumni to enter it later.")));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("demodata/ALUMNI.IMP"))));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("demodata/ALUMNOTE.IMP"))));
        QVERIFY(sb.readBytes(QStringLiteral("demodata/ALUMNI.L26")) != before);
        QVERIFY(first >= 1);
        const RecordFile f(sb.path(QStringLiteral("demodata/ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        // The year's file now reaches as far as the import, and its last record is the import's
        // last alumnus, taken with A.
        QCOMPARE(f.count(), importCount);
        QCOMPARE(AlumnusRecord(f.read(importCount)).name().trimmed(), QStringLiteral("MR THOMAS ROSSITER"));
    }

    // After a pack and sort of the year's file its numbers hold other alumni than the import's:
    // the screen says so once, and only the original copy can be kept.
    void mergeAfterAPackAndSort() {
        Sandbox sb;
        test::copySampleSchool(sb.path());
        qep().AlumniPath = sb.path(QStringLiteral("demodata")) + u'/';
        qep().AlumniYearCode = QStringLiteral("26");
        qep().OptionCode = QStringLiteral("LURB");
        {
            // An alumnus dropped from the year (its code cleared), then the file packed: from
            // there on every number holds the next alumnus.
            RecordFile year(sb.path(QStringLiteral("demodata/ALUMNI.L26")), AlumnusRecord::kLength);
            // Record 2 lies near the start, so once it is packed away nearly all the numbers hold
            // a different alumnus from the import's.
            AlumnusRecord dropped(year.read(2));
            dropped.setText(AlumnusRecord::Code, QString());
            year.write(2, dropped.raw());
        }
        AlumniPackSort(qep().AlumniPath, QStringLiteral("26")).run();
        // Taken after the pack, because the merge must be measured against the renumbered file.
        const QByteArray packed = sb.readBytes(QStringLiteral("demodata/ALUMNI.L26"));
        auto* w = qobject_cast<FRMLURB*>(ScreenRegistry::show(QStringLiteral("FRMLURB")));
        QVERIFY(w);
        w->Option1[1]->click();
        w->ChkAutofix->setChecked(true);
        w->cmdmmst->click();
        AlumniMerge* m = w->merge();
        QVERIFY(m);
        QVector<int> others;
        // Stops after three pairs of different alumni, which is enough to show that the message is
        // not repeated. The limit of 60 ends the loop if such pairs do not turn up.
        for (int pair = 0; pair < 60 && others.size() < 3 && m->state() == AlumniMerge::State::Waiting; ++pair) {
            if (!m->lastShown()->otherAlumnus) {
                // A pair that is still the same alumnus is answered B, so it is passed without
                // taking the import's copy.
                w->CmdKeep[1]->click();
                continue;
            }
            others << m->lastShown()->number;
            if (others.size() == 1)
                test::keepScreenShot(w, QStringLiteral("FRMLURB_another_alumnus"));
            QVERIFY(!w->CmdKeep[0]->isEnabled());
            QVERIFY(w->CmdKeep[1]->isEnabled());
            QVERIFY(w->TXTMERGE->toPlainText().startsWith(QStringLiteral("ANOTHER ALUMNUS: number ")));
            w->CmdKeep[1]->click();
        }
        // Without this check the loop below could pass with nothing to compare.
        QVERIFY(!others.isEmpty());
        // Counts the messages over the whole run: exactly one is expected, even when several such
        // pairs were met.
        int said = 0;
        for (const QString& t : sb.prompts.texts())
            said += t.contains(QStringLiteral("the import cannot replace such a record")) ? 1 : 0;
        QCOMPARE(said, 1);
        w->CMDMMTER->click();
        // Neither the imported copy nor its pledge or payment went into another alumnus.
        const QByteArray after = sb.readBytes(QStringLiteral("demodata/ALUMNI.L26"));
        // Record n starts at byte (n - 1) * 256, so number 3 is bytes 512 to 767. The automatic
        // rule was on, so equal bytes also show that it took no pledge or payment.
        for (int n : others)
            QCOMPARE(after.mid((n - 1) * 256, 256), packed.mid((n - 1) * 256, 256));
    }

    // Quit while the run waits keeps what was decided and closes the screen; the import stays.
    void quitWhileWaiting() {
        Sandbox sb;
        test::copySampleSchool(sb.path());
        qep().AlumniPath = sb.path(QStringLiteral("demodata")) + u'/';
        qep().AlumniYearCode = QStringLiteral("26");
        qep().OptionCode = QStringLiteral("LURB");
        auto* w = qobject_cast<FRMLURB*>(ScreenRegistry::show(QStringLiteral("FRMLURB")));
        QVERIFY(w);
        w->Option1[1]->click();
        w->cmdmmst->click();
        QCOMPARE(w->merge()->state(), AlumniMerge::State::Waiting);
        const int first = w->merge()->lastShown()->number;
        // Read before the first decision, so the expected values come from the import itself and
        // not from what the merge has written.
        const AlumnusRecord imported(
            RecordFile(sb.path(QStringLiteral("demodata/ALUMNI.IMP")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly).read(first));
        // A search while the run waits reads the import on its own handle; the run goes on
        // writing the year's file.
        w->txbalum->setText(QStringLiteral("ROSSITER"));
        w->sscfind->click();
        QVERIFY(w->CmbAl->count() > 0);
        w->CmdKeep[0]->click();
        QCOMPARE(w->merge()->state(), AlumniMerge::State::Waiting);
        const int second = w->merge()->lastShown()->number;
        // The second pair has been shown but not decided. Its bytes are kept here to show that
        // quitting does not count as an answer.
        const QByteArray secondBefore =
            RecordFile(sb.path(QStringLiteral("demodata/ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly).read(second);
        w->CMDMMTER->click();
        QVERIFY(w->isUnloaded());
        const RecordFile f(sb.path(QStringLiteral("demodata/ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        // The first pair was answered A before the quit, so its address must be the import's.
        QCOMPARE(AlumnusRecord(f.read(first)).text(AlumnusRecord::Address1), imported.text(AlumnusRecord::Address1));
        QCOMPARE(f.read(second), secondBefore);
        QVERIFY(QFile::exists(sb.path(QStringLiteral("demodata/ALUMNI.IMP"))));
        // The question about the imported copy must not come up here, since the undecided pairs
        // still need the import.
        QVERIFY(!sb.prompts.texts().contains(QStringLiteral("Should I kill the imported copy")));
    }

    // Without an import the screen makes none, shows 0, and Start reports the missing file.
    void withoutAnImport() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), olsen().raw());
        qep().AlumniPath.clear();
        qep().AlumniYearCode = QStringLiteral("26");
        qep().OptionCode = QStringLiteral("LURB");
        auto* w = qobject_cast<FRMLURB*>(ScreenRegistry::show(QStringLiteral("FRMLURB")));
        QVERIFY(w);
        QCOMPARE(w->Lblmax->text(), QStringLiteral("0"));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.IMP"))));
        w->Option1[1]->click();
        // The screen found 0 records to merge, so an end number is typed in by hand before Start
        // is pressed.
        w->TxtALEN->setText(QStringLiteral("5"));
        w->cmdmmst->click();
        // The prompts are joined into one text, which is also printed when the check fails, so the
        // log shows what the screen said instead.
        QVERIFY2(sb.prompts.texts().join(u'|').contains(QStringLiteral("ALUMNI.IMP does not exist")), qPrintable(sb.prompts.texts().join(u'|')));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNI.IMP"))));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), olsen().raw());
    }
};

// Supplies main with the application object that the screen tests need for their widgets. The
// include after it brings in the meta-object code, which has to be compiled here because the class
// with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestAlumniMerge)
#include "tst_alumni_merge.moc"
