// The alumni editor as the office uses it, opened through the registry under "ALEA", "ALEP"
// and "ALEL": looking alumni up by number and name, editing, designations, notes shared with a
// linked alumnus, renames that move the alpha-list entry, new alumni, the cell rules, locks
// held elsewhere; then payments and pledges with their logs, counters and totals.
#include "alumni/alumni_editor.h"
#include "alumni/data/alpha_list.h"
#include "alumni/data/alumni_note.h"
#include "alumni/data/alumnus_record.h"
#include "alumni/data/gift_logs.h"
#include "app/register_all.h"
#include "base/record_file.h"
#include "shell/grid_cells.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using test::Sandbox;

namespace {
// One alumnus of the fixture. cross is the record number of the linked alumnus and note the number
// of a note record, 0 meaning none for both. A person's record number is the position in kPeople
// plus one, so the order of the rows matters: many tests below use the numbers 1 to 6 directly.
struct Person {
    const char* code;
    const char* name;
    const char* maiden;
    int cross;
    int note;
    const char* payment;
};
// Mary and Peter Olsen are linked both ways; Peter Brown has note 1.
const Person kPeople[] = {
    {"A71OLMAT", "MS MARY T OLSEN", "KEMPLE [PETER]", 2, 0, ""}, {"A70OLPE", "MR PETER OLSEN", "[MARY]", 1, 0, ""},
    {"A65BRPEA", "MR PETER A BROWN, JR", "", 0, 1, ""},         {"A80DEMA", "MARY DE LUCA", "", 0, 0, ""},
    {"A90MACH", "CHRISTOPHER MACPHERSON", "", 0, 0, "25"},       {"A65BRPA", "MR PAT BROWN", "", 0, 0, ""},
};

// The editor does not open without this list. The first letter of a description is the code letter
// that stands at the start of an alumnus's code, so the descriptions need different first letters.
void writeCodes(const Sandbox& sb) {
    sb.writeBytes(QStringLiteral("ALUMCODE.L26"), "Alumnus or alumna\r\nBoard member\r\nCurrent parent\r\nDeceased\r\n"
                                                   "Employee\r\nFormer faculty\r\nGrandparent\r\nHonorary member\r\n");
}

// The small school above, or extra more alumni after them, with its index and note.
void writeSchool(const Sandbox& sb, int extra = 0) {
    writeCodes(sb);
    // Records are numbered from 1, so n goes up before the write and the number of the first
    // alumnus is 1, the same number that cross and the index entries use.
    RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
    QVector<AlphaEntry> entries;
    int n = 0;
    // Writes the record and makes its index entry from the same name and number, so the index
    // starts in step with the file. A test that needs them out of step changes the record
    // afterwards.
    const auto add = [&](const QString& code, const QString& name, const QString& maiden, int cross, int note, const QString& pay) {
        AlumnusRecord r;
        r.setText(AlumnusRecord::Code, code);
        r.setText(AlumnusRecord::Name, name);
        r.setText(AlumnusRecord::MaidenOrSpouse, maiden);
        r.setText(AlumnusRecord::City, QStringLiteral("MILLBROOK FALLS"));
        r.setText(AlumnusRecord::Status, QStringLiteral("ok"));
        r.setText(AlumnusRecord::Payment, pay);
        r.setCrossRefNo(cross);
        r.setNoteNo(note);
        f.write(++n, r.raw());
        entries << AlphaEntry::make(n, alphaKeyOf(name, code).key);
    };
    for (const Person& p : kPeople)
        add(QLatin1String(p.code), QLatin1String(p.name), QLatin1String(p.maiden), p.cross, p.note, QLatin1String(p.payment));
    // The number is padded to four digits, so the names run from JOHN Z0000 upward. With extra =
    // 395 the last one is JOHN Z0394 and the file holds 6 + 395 = 401 alumni.
    for (int i = 0; i < extra; ++i)
        add(QStringLiteral("A00Z0JO"), QStringLiteral("JOHN Z%1").arg(i, 4, 10, QChar(u'0')), QString(), 0, 0, QString());
    // The index is kept in key order, compared the way stored keys are. The sort is stable, so
    // entries with equal keys stay in record number order. Pat Brown, record 6, comes before Peter
    // Brown, record 3, because PAT sorts before PETER.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const AlphaEntry& a, const AlphaEntry& b) { return compareStored(a.key(), b.key()) < 0; });
    RecordFile a(sb.path(QStringLiteral("ALPHA.L26")), AlphaEntry::kLength);
    for (int i = 0; i < entries.size(); ++i)
        a.write(i + 1, entries[i].raw());
    // Note 1 names alumnus 3, and row 3 of kPeople has note 1. Both sides of the link have to
    // agree, so a change in the order of kPeople needs a change here too.
    AlumniNote note = AlumniNote::empty();
    note.setLine(0, QStringLiteral("LIKES THE SPRING REUNION."));
    note.setAlumnusNo(3);
    RecordFile notes(sb.path(QStringLiteral("ALUMNOTE.L26")), AlumniNote::kLength);
    notes.write(1, note.raw());
}

// Reads a record back from the disk, not from the screen, to see what a save really wrote. The
// file is named without a path, so this works only while the test's Sandbox is the place where
// bare names are found.
AlumnusRecord onFile(int n) {
    RecordFile f(QStringLiteral("ALUMNI.L26"), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
    return AlumnusRecord(f.read(n));
}
int countOnFile(const QString& name, int length) {
    RecordFile f(name, length, RecordFile::Mode::ReadOnly);
    return f.count();
}
// The date in the form the gift logs write it, taken from GiftLog itself so that the expected logs
// follow its format.
QString today() { return GiftLog::dateText(QDate::currentDate()); }
// The expected log from the fixtures, with {DATE} replaced by today's date since the logs carry
// the day of entry. If the fixture cannot be opened the result is empty, and the comparison with a
// log that has lines then fails.
QByteArray expected(const QString& name) {
    QFile f(test::fixturePath(QStringLiteral("alumni/fixtures/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll().replace("{DATE}", today().toLatin1()) : QByteArray();
}
} // namespace

// Each test makes its own Sandbox, writes the files it needs and only then opens the editor, which
// reads them as it opens. Answers to questions are queued in sb.prompts before the click that
// raises them, because the click returns only after the question is dealt with. The messages shown
// collect in sb.prompts.log, so a test clears it before checking the next step alone.
class TestAlumniEditor : public QObject {
    Q_OBJECT

    FRMALEA* open(const QString& mode, const QString& year = QStringLiteral("26")) {
        // The screen takes its mode and year from these shared settings, not from arguments, so
        // they are set before show(). The year code is also the end of the file names: "26" goes
        // with ALUMNI.L26.
        qep().AlumniPath.clear();
        qep().AlumniYearCode = year;
        qep().OptionCode = mode;
        // The result is null when the editor gives up while opening, as it does without the code
        // list. Tests that expect a screen check the pointer or use it at once.
        auto* w = qobject_cast<FRMALEA*>(ScreenRegistry::show(QStringLiteral("FRMALEA")));
        if (w) {
            QApplication::setActiveWindow(w);
            // Focus moves and key handling depend on an active window, so this waits for it. The
            // result is not checked, and a timeout here does not fail the test by itself.
            [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
        }
        return w;
    }
    // setText() does not emit textEdited, which Qt keeps for changes made by the user, so the
    // signal is sent by hand before Enter asks for the record.
    static void showNumber(FRMALEA* w, int n) {
        w->txtstnu->setFocus();
        w->txtstnu->setText(QString::number(n));
        emit w->txtstnu->textEdited(w->txtstnu->text());
        QTest::keyClick(w->txtstnu, Qt::Key_Return);
    }
    // Types with key events, so the box's own filters and limits apply as they do for a user;
    // setText() would go round the key handling. The old text is selected first and the typing
    // replaces it. An empty text has no keys to send, so Backspace removes the selection.
    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }
    // Moves the focus to another cell, so that the cell just typed in loses it and applies what it
    // does on leaving, such as turning its text into capitals.
    static void leaveCell(FRMALEA* w) {
        w->txtbk[12]->setFocus();
        QApplication::processEvents();
    }
    // The log frame's Continue, with the current log or a new one.
    static void continueLog(FRMALEA* w, bool fresh = false) {
        (fresh ? w->OPTNEW : w->OPTOLD)->setChecked(true);
        w->SSCCONT->click();
    }
    // Shows alumnus n, types the amount and enters it with the given button, or with Enter when
    // there is none. The mode decides between the payment and the pledge box. A failed QVERIFY
    // here returns from this helper only; the calling test is marked as failed but goes on.
    static void enterAmount(FRMALEA* w, int n, const QString& amount, QPushButton* button = nullptr) {
        showNumber(w, n);
        QLineEdit* box = w->mode() == u"ALEP" ? w->txbpayam : w->txbplam;
        QVERIFY(box->isEnabled());
        typeInto(box, amount);
        if (button)
            button->click();
        else
            QTest::keyClick(box, Qt::Key_Return);
    }

private slots:
    // Once for the whole run, since open() and the checks on FRMLUCA reach the screens through the
    // registry by name.
    void initTestCase() { registerAllScreens(); }
    // Runs after each test, also after a failed one. The screens are unloaded by name because a
    // test may have left the editor for the alpha-list utility or the menu.
    void cleanup() {
        qep().ReturnMenu = 0;
        for (const char* f : {"FRMALEA", "FRMLUCA", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        // Deferred deletes wait for an event loop. Carrying them out here keeps a widget of this
        // test from living on into the next one, which has another Sandbox.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- Opening ------------------------------------------------------------------------

    void opensInTheLookupState() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Alumni Data '26"));
        // The blank in front belongs to the text: numbers are shown with the sign's place left
        // free, so 6 reads " 6". Many checks below depend on it.
        QCOMPARE(w->lblmax->text(), QStringLiteral(" 6"));
        QVERIFY(w->frminpst->isVisible());
        QVERIFY(!w->FRMLOG->isVisible());
        QVERIFY(w->sscfind->isEnabled());
        QVERIFY(!w->Cmbs->isEnabled());
        // No record is shown yet, so there is nothing to save, quit, follow or add a note to, and
        // the cells are closed too.
        for (QPushButton* b : {w->sscsave, w->SSCCROSS, w->sscquit, w->SSCNote})
            QVERIFY(!b->isEnabled());
        QVERIFY(!w->cmbd->isEnabled());
        QVERIFY(!w->txtbk[0]->isEnabled());
        // Honorary member is the eighth line of the code file and sits at index 8, so the codes
        // start at index 1 in the list.
        QCOMPARE(w->cmbd->itemText(8), QStringLiteral("H - Honorary member"));
        QCOMPARE((QStringList{w->lblyr->text(), w->lblyrb1->text(), w->lblyrb2->text(), w->lblyrb3->text(), w->lblyrb4->text()}),
                 (QStringList{"'26", "'25", "'24", "'23", "'22"}));
    }

    void yearZeroLabels() {
        Sandbox sb;
        // The code file has to carry the year's own ending, L00 here, or the editor would not
        // open. The years before 00 wrap round to 99, 98, 97 and 96 and do not turn negative.
        sb.writeBytes(QStringLiteral("ALUMCODE.L00"), "Alumnus\r\n");
        FRMALEA* w = open(QStringLiteral("ALEA"), QStringLiteral("00"));
        QVERIFY(w);
        QCOMPARE((QStringList{w->lblyrb1->text(), w->lblyrb2->text(), w->lblyrb3->text(), w->lblyrb4->text()}),
                 (QStringList{"'99", "'98", "'97", "'96"}));
    }

    // Opening creates nothing; the first save of a new alumnus makes the alumni file.
    void missingFilesReadAsEmpty() {
        Sandbox sb;
        writeCodes(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        QVERIFY(w);
        QCOMPARE(w->recordCount(), 0);
        // There is no index, so the search finds nothing and goes on to offer the whole file. The
        // queued No ends it there.
        typeInto(w->txbalum, QStringLiteral("BROWN"));
        sb.prompts.answer(int(MsgNo)); // no whole-file search
        w->sscfind->click();
        showNumber(w, 1);
        QVERIFY(!w->showingRecord());
        // Everything up to here only looked things up. The files are opened for reading in these
        // steps, and a lookup that created an empty one would show here.
        for (const char* f : {"ALUMNI.L26", "ALUMNOTE.L26", "ALPHA.L26", "payments.l26"})
            QVERIFY2(!QFile::exists(sb.path(QLatin1String(f))), f);
        // With no alumni on file the new one takes number 1.
        w->sscnn->click();
        typeInto(w->txtbk[0], QStringLiteral("A99NENE"));
        typeInto(w->txtbk[1], QStringLiteral("NED NEWMAN"));
        // A new alumnus is not entered in the index by the save; the question offers to rebuild
        // the list. No leaves ALPHA.L26 missing, and as no note was typed there is no note file
        // either.
        sb.prompts.answer(int(MsgNo)); // the alpha-list question
        w->sscsave->click();
        QCOMPARE(onFile(1).code().trimmed(), QStringLiteral("A99NENE"));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALPHA.L26"))));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALUMNOTE.L26"))));
    }

    // Without the alumni codes the editor says the file is needed and closes.
    void missingCodeListGivesUp() {
        Sandbox sb;
        // show() gives no screen back, and the registry has dropped it as well, so a later open
        // starts afresh.
        QVERIFY(!open(QStringLiteral("ALEA")));
        QVERIFY(sb.prompts.texts().value(0).contains(QStringLiteral("ALUMCODE.L26")));
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMALEA")));
    }

    // A control byte in an alumnus's text, below the blank or a DEL, was written by no screen:
    // the editor and the payment desk name the file as they open it, and nothing is written.
    void aControlByteInTheFileIsNamedAtOpen_data() {
        // Two control bytes in two modes make four rows. 0x01 stands for the bytes below the blank
        // and 0x7F is DEL, the one control byte above it in ASCII.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QByteArray>("control");
        for (const char* mode : {"ALEA", "ALEP"}) {
            QTest::addRow("%s, byte 1", mode) << QString::fromLatin1(mode) << QByteArray("\x01");
            QTest::addRow("%s, DEL", mode) << QString::fromLatin1(mode) << QByteArray("\x7F");
        }
    }
    void aControlByteInTheFileIsNamedAtOpen() {
        QFETCH(QString, mode);
        QFETCH(QByteArray, control);
        Sandbox sb;
        writeSchool(sb);
        QByteArray bytes = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // Record 5 starts after four whole records. The byte changed is the sixth of the name, the
        // T of CHRISTOPHER. One byte replaces one byte, so the later records stay where they were.
        bytes.replace(4 * AlumnusRecord::kLength + AlumnusRecord::layout().field(AlumnusRecord::Name).offset + 5, 1, control);
        sb.writeBytes(QStringLiteral("ALUMNI.L26"), bytes);
        // A QPointer turns null if the screen is deleted while it closes itself, so the test below
        // can ask whether there is still a desk to use.
        const QPointer<FRMALEA> w = open(mode);
        if (w && !w->isUnloaded() && mode == u"ALEP") { // a desk that opened takes a payment
            continueLog(w);
            enterAmount(w, 5, QStringLiteral("25"));
        }
        QCOMPARE(sb.prompts.log.value(0).kind, QStringLiteral("error"));
        QVERIFY2(sb.prompts.log.value(0).text.contains(QStringLiteral("ALUMNI.L26 holds bytes that are no text in record 5")),
                 qPrintable(sb.prompts.texts().join(u'\n')));
        // Comparing the whole file shows that neither the bad record nor a neighbour was
        // rewritten. The payments log must not exist either, not even as an empty file.
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), bytes);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("payments.l26"))));
    }

    // ---- Lookup -------------------------------------------------------------------------

    void showByNumber_data() {
        // The file holds six alumni, so 1 and 6 are the two ends of the valid range, and 0 and 7
        // are the first numbers outside it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("shown");
        QTest::newRow("first") << "1" << true;
        QTest::newRow("last") << "6" << true;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("negative") << "-2" << false;
        QTest::newRow("past the end") << "7" << false;
    }
    void showByNumber() {
        QFETCH(QString, typed);
        QFETCH(bool, shown);
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        w->txtstnu->setFocus();
        w->txtstnu->setText(typed);
        emit w->txtstnu->textEdited(typed);
        QTest::keyClick(w->txtstnu, Qt::Key_Return);
        QCOMPARE(w->showingRecord(), shown);
        // A number out of range is passed over without a message; the screen just stays in the
        // lookup state.
        QVERIFY(sb.prompts.texts().isEmpty());
        if (!shown)
            return;
        const int n = typed.toInt();
        // The cells show the fields at their full stored width: 8 characters for the code and 30
        // for the name, filled up with blanks.
        QCOMPARE(w->txtbk[0]->text(), QString::fromLatin1(kPeople[n - 1].code).leftJustified(8));
        QCOMPARE(w->txtbk[1]->text(), QString::fromLatin1(kPeople[n - 1].name).leftJustified(30));
        QVERIFY(w->txtbk[0]->isEnabled());
        QVERIFY(w->sscquit->isEnabled());
        QCOMPARE(w->SSCCROSS->isEnabled(), kPeople[n - 1].cross != 0);
        // The class year comes from the second and third characters of the code: A71OLMAT gives 71
        // and so 1971. The designation below comes from the first letter, A.
        QCOMPARE(w->lblclass->text(), QStringLiteral("19") + QString::fromLatin1(kPeople[n - 1].code).mid(1, 2));
        QCOMPARE(w->lbldes->text(), QStringLiteral("Alumnus or alumna"));
    }

    void findByName() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        // Typed in small letters while the index holds capitals, so the search has to ignore the
        // case. The hits are listed in index order, which puts record 6 before record 3.
        typeInto(w->txbalum, QStringLiteral("brown"));
        QTest::keyClick(w->txbalum, Qt::Key_Return);
        QVERIFY(w->Cmbs->isEnabled());
        QCOMPARE(w->Cmbs->count(), 2);
        QCOMPARE(w->Cmbs->itemText(0), QStringLiteral("MR PAT BROWN"));
        QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("MR PETER A BROWN, JR"));
        w->Cmbs->setFocus();
        QApplication::processEvents();
        // Setting the list's row from code does not send activated, so the test sends it as a
        // user's choice would. Row 1 is Peter Brown, and the choice fills in his number, 3; the
        // record itself is shown only by the button that follows.
        emit w->Cmbs->activated(1);
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 3"));
        QCOMPARE(w->txtstnu->text(), QStringLiteral("3"));
        QVERIFY(w->SSCsn->isEnabled());
        w->SSCsn->click();
        QVERIFY(w->showingRecord());
        // Record 3 has note 1, so its text appears with the record. The Note button adds a note to
        // an alumnus without one and is therefore hidden here.
        QCOMPARE(w->txtbk[FRMALEA::kNoteCell]->text().trimmed(), QStringLiteral("LIKES THE SPRING REUNION."));
        QVERIFY(!w->SSCNote->isVisible());
    }

    // Nothing in the index: the whole-file search, with its question for each hit.
    void findOffersTheWholeFile() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        // The index has this alumnus under OLSEN, so KEMPLE finds nothing there. Her former name
        // is in the record itself, which only the whole-file search reads.
        typeInto(w->txbalum, QStringLiteral("KEMPLE MARY"));
        sb.prompts.answer(int(MsgYes)); // search the whole file
        sb.prompts.answer(int(MsgYes)); // the first hit is the one
        w->sscfind->click();
        QCOMPARE(sb.prompts.texts(), (QStringList{"No match--Do you wish to do a total file search?\nIt may take several minutes. (YN)",
                                                  "MS MARY T OLSEN (KEMPLE [PETER]) ( 1), is this the right name?"}));
        QVERIFY(w->showingRecord());
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 1"));
        // full name Search: the typed part in capitals; No to every hit ends with NO MATCH.
        w->sscquit->click();
        sb.prompts.log.clear();
        // The first answer is text for the question about the name; the ones after it go to the
        // hits. PETER is in three records: in [PETER] beside Mary Olsen's former name, in Peter
        // Olsen's name and in Peter Brown's. So three No answers are queued, and NO MATCH follows
        // the last.
        sb.prompts.answer(QStringLiteral("peter"));
        for (int i = 0; i < 3; ++i)
            sb.prompts.answer(int(MsgNo));
        w->SSCFNS->click();
        QCOMPARE(sb.prompts.texts(), (QStringList{"Enter any part of your target name",
                                                  "MS MARY T OLSEN (KEMPLE [PETER]) ( 1), is this the right name?",
                                                  "MR PETER OLSEN ([MARY]) ( 2), is this the right name?",
                                                  "MR PETER A BROWN, JR ( 3), is this the right name?", "NO MATCH"}));
    }

    void findOnlyForShortFiles() {
        Sandbox sb;
        // In the six-alumni school Find is enabled with an empty box. With 401 alumni it waits
        // until something is typed, and emptying the box disables it again.
        writeSchool(sb, 395); // 401 alumni
        FRMALEA* w = open(QStringLiteral("ALEA"));
        QVERIFY(!w->sscfind->isEnabled());
        typeInto(w->txbalum, QStringLiteral("Z"));
        QVERIFY(w->sscfind->isEnabled());
        typeInto(w->txbalum, QString());
        QVERIFY(!w->sscfind->isEnabled());
        // Enter in the empty box still lists every alumnus.
        QTest::keyClick(w->txbalum, Qt::Key_Return);
        QCOMPARE(w->Cmbs->count(), 401);
    }

    // An index out of step: the message, the lookup state, then the whole-file offer.
    void staleIndexStopsFind() {
        Sandbox sb;
        writeSchool(sb);
        {
            // Only the alumni file is changed. The index still has BROWN PAT for record 6 while
            // the record now says BRAND, which is how the two look when the list was not rebuilt.
            // The block ends before the editor opens, so this file object is gone by then.
            RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            AlumnusRecord r(f.read(6));
            r.setText(AlumnusRecord::Name, QStringLiteral("MR PAT BRAND"));
            f.write(6, r.raw());
        }
        FRMALEA* w = open(QStringLiteral("ALEA"));
        typeInto(w->txbalum, QStringLiteral("BROWN"));
        // OK answers the error message, and No the offer of the whole-file search that comes after
        // it.
        sb.prompts.answer(int(MsgOk));
        sb.prompts.answer(int(MsgNo));
        w->sscfind->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("ERROR - You must run the CA (Create Alphabetic List Routine).  "
                                                             "There have been  changes since it was last created."));
        QCOMPARE(sb.prompts.texts().value(1).left(19), QStringLiteral("No match--Do you wi"));
        QVERIFY(!w->showingRecord());
    }

    // ---- Editing ------------------------------------------------------------------------

    void applyDesignation() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 1);
        // setCurrentIndex() alone does not send activated, the signal of a user's choice, so it is
        // sent by hand. The choice only shows the letter H; the code cell changes when Apply is
        // clicked.
        w->cmbd->setCurrentIndex(8);
        emit w->cmbd->activated(8);
        QCOMPARE(w->lblcono->text(), QStringLiteral("H"));
        QVERIFY(w->SSCapply->isEnabled());
        w->SSCapply->click();
        // Apply replaces the first letter of the code and keeps the rest: A71OLMAT becomes
        // H71OLMAT. The record on file changes only with the save.
        QCOMPARE(w->txtbk[0]->text().trimmed(), QStringLiteral("H71OLMAT"));
        QCOMPARE(w->lbldes->text(), QStringLiteral("Honorary member"));
        {
            // Its hue, as dark as it needs to read on the window.
            w->lbldes->ensurePolished();
            const QColor said = w->lbldes->palette().color(QPalette::WindowText);
            QVERIFY2(said.hue() == 0 && said.saturation() > 200
                         && test::contrastRatio(said, w->lbldes->palette().color(QPalette::Window)) >= 4.5,
                     qPrintable(said.name()));
        }
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QCOMPARE(onFile(1).code(), QStringLiteral("H71OLMAT"));
    }

    // A note added and saved takes the next note number; the linked alumnus without a note
    // gets the same one, and shows it.
    void noteSharedWithTheLinkedAlumnus() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 1);
        QVERIFY(w->SSCNote->isEnabled() && w->SSCNote->isVisible());
        // One note is on file, so the new one is number 2. The number shows in cell 19 at once,
        // before anything is saved.
        w->SSCNote->click();
        QCOMPARE(w->txtbk[19]->text(), QStringLiteral(" 2"));
        typeInto(w->txtbk[27], QStringLiteral("Both give in May."));
        w->sscsave->click();
        QCOMPARE(onFile(1).noteNo(), 2);
        QCOMPARE(onFile(2).noteNo(), 2);
        {
            RecordFile notes(QStringLiteral("ALUMNOTE.L26"), AlumniNote::kLength, RecordFile::Mode::ReadOnly);
            const AlumniNote n(notes.read(2));
            QCOMPARE(n.line(0).trimmed(), QStringLiteral("Both give in May."));
            // The note keeps the number of the alumnus it was written for and of the linked one, 1
            // and 2, while both alumni records point to note 2. The reserved bytes have to stay
            // zero.
            QCOMPARE(n.alumnusNo(), 1);
            QCOMPARE(n.crossRefNo(), 2);
            QCOMPARE(n.reserved(), QByteArray(27, '\0'));
        }
        showNumber(w, 2);
        QCOMPARE(w->txtbk[27]->text().trimmed(), QStringLiteral("Both give in May."));
        // The linked alumnus with a note of its own keeps it, with the message.
        w->sscquit->click();
        showNumber(w, 3);
        // The link goes one way: record 3 now points to 4. Record 4 had no note, so it is given
        // note 1, the one of record 3.
        typeInto(w->txtbk[26], QStringLiteral("4"));
        w->sscsave->click();
        QCOMPARE(onFile(4).noteNo(), 1);
        showNumber(w, 5);
        w->SSCNote->click();
        // Record 5 takes the next new note, number 3, and links to 4, which already has note 1.
        // The message says the note could not be shared, but the save goes on: 5 keeps its note 3
        // and 4 stays with note 1.
        typeInto(w->txtbk[27], QStringLiteral("Call first."));
        typeInto(w->txtbk[26], QStringLiteral("4"));
        sb.prompts.log.clear();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Unable to save cross note there is a note already tied to this item"});
        QCOMPARE(onFile(4).noteNo(), 1);
        QCOMPARE(onFile(5).noteNo(), 3);
    }

    void blankedNoteIsUnlinked() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 3);
        // A single blank replaces the text, and a note of nothing but blanks counts as empty. The
        // record's note number goes back to 0. The count of 1 shows that the note file is not
        // shortened, which would shift the numbers of later notes.
        typeInto(w->txtbk[27], QStringLiteral(" "));
        w->sscsave->click();
        QCOMPARE(onFile(3).noteNo(), 0);
        QCOMPARE(countOnFile(QStringLiteral("ALUMNOTE.L26"), AlumniNote::kLength), 1); // the note itself stays
    }

    // A new name moves the alumnus's entry in the index, and Find finds the new name.
    void renameMovesTheIndexEntry() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 6);
        typeInto(w->txtbk[1], QStringLiteral("MR PAT BRENNAN"));
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("You have changed the Alumn's name.\nI must correct its placement "
                                                             "in the Alpha list.\nPlease click OK and be patient"));
        // One message only. The code A65BRPA still fits, since BR and PA begin BRENNAN and PAT, so
        // the name/code message does not join it.
        QCOMPARE(sb.prompts.texts().size(), 1);
        const QVector<AlphaEntry> list = AlphaList::read(sb.path(QStringLiteral("ALPHA.L26")));
        QStringList keys;
        for (const AlphaEntry& e : list)
            keys << e.key();
        // A key is twelve characters, last name first, filled with blanks or cut: MACPHERSON C is
        // all that fits of Christopher Macpherson. Titles, the middle initial and JR are left out.
        // Six keys show that the old BROWN PAT entry is gone and not just joined by the new one.
        QCOMPARE(keys, (QStringList{"BRENNAN PAT ", "BROWN PETER ", "DE LUCA MARY", "MACPHERSON C", "OLSEN MARY  ", "OLSEN PETER "}));
        typeInto(w->txbalum, QStringLiteral("BREN"));
        w->sscfind->click();
        QCOMPARE(w->Cmbs->count(), 1);
        QCOMPARE(w->Cmbs->itemText(0), QStringLiteral("MR PAT BRENNAN"));
    }

    // A name the code's letters are not in: the message once when shown, and a save that
    // shows it again re-reads the record.
    void nameCodeMessage() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 4);
        // The code A80DEMA has DE for the last name and MA for the first. Without the DE, LUCA no
        // longer fits the code, though MARY still does.
        typeInto(w->txtbk[1], QStringLiteral("LUCA MARY"));
        w->sscsave->click();
        const QStringList t = sb.prompts.texts();
        // The name is shown at its full width of 30: LUCA MARY takes 9 characters, and 21 blanks
        // follow.
        QVERIFY(t.contains(QStringLiteral("Error in name/code >> 4  A80DEMA   LUCA MARY") + QString(21, u' ')));
        QCOMPARE(t.count(QStringLiteral("Error in name/code >> 4  A80DEMA   LUCA MARY") + QString(21, u' ')), 1);
        // The message is a warning and does not stop the save.
        QCOMPARE(onFile(4).name().trimmed(), QStringLiteral("LUCA MARY"));
        // Shown again, the message comes once more.
        sb.prompts.log.clear();
        showNumber(w, 4);
        QCOMPARE(sb.prompts.texts().size(), 1);
    }

    // A new alumnus takes the next number and asks for the alpha list every save of the visit.
    void newAlumnusAndTheAlphaListOffer() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        w->sscnn->click();
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 7"));
        QCOMPARE(w->txtbk[19]->text(), QStringLiteral("0"));
        QVERIFY(!w->SSCNote->isEnabled());
        // Typed in small letters and checked on file in capitals. leaveCell() is needed after the
        // name, because a cell turns its text into capitals when it loses the focus.
        typeInto(w->txtbk[0], QStringLiteral("a99nene"));
        typeInto(w->txtbk[1], QStringLiteral("ned newman"));
        leaveCell(w);
        sb.prompts.answer(int(MsgNo));
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Since you added an alumnus,\nyou must recreate your alphalist\n"
                                                 "RUN alumni utilities option CA\nDo you wish to run it now?"});
        QCOMPARE(onFile(7).name().trimmed(), QStringLiteral("NED NEWMAN"));
        // The alumni file holds seven records while the index still has six entries: No leaves the
        // list as it was until the utility is run.
        QCOMPARE(countOnFile(QStringLiteral("ALPHA.L26"), AlphaEntry::kLength), 6);
        QCOMPARE(w->lblmax->text(), QStringLiteral(" 7"));
        // Another save in the same visit asks again; Yes leaves for the alpha-list utility.
        showNumber(w, 5);
        typeInto(w->txtbk[4], QStringLiteral("troy"));
        leaveCell(w);
        sb.prompts.log.clear();
        sb.prompts.answer(int(MsgYes));
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0).left(26), QStringLiteral("Since you added an alumnus"));
        QCOMPARE(sb.prompts.texts().size(), 1);
        // The editor may be unloaded or only hidden when it hands over; both are accepted. The
        // change to record 5 has to be on file by then, which the last line checks.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMALEA")) || !ScreenRegistry::find(QStringLiteral("FRMALEA"))->isVisible());
        QWidget* alpha = ScreenRegistry::find(QStringLiteral("FRMLUCA"));
        QVERIFY(alpha && alpha->isVisible());
        QVERIFY(alpha->windowTitle().startsWith(QStringLiteral("QEP - Alumni - Create Alphabetic List '")));
        QCOMPARE(onFile(5).text(AlumnusRecord::City).trimmed(), QStringLiteral("TROY"));
    }

    void crossrefSavesAndShowsTheLinkedAlumnus() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 1);
        typeInto(w->txtbk[4], QStringLiteral("ALBANY"));
        // No click on Save: the button saves the change to record 1 itself before it shows record
        // 2. Without that the new city would be lost with the move.
        w->SSCCROSS->click();
        QCOMPARE(onFile(1).text(AlumnusRecord::City).trimmed(), QStringLiteral("ALBANY"));
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 2"));
        QCOMPARE(w->txtbk[1]->text().trimmed(), QStringLiteral("MR PETER OLSEN"));
    }

    // The cells' rules: Enter's order, capitals on leaving but for Status, a full cell moving
    // on, no dash in the phone numbers, whole numbers in the note and cross-reference cells.
    void cellRules() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 1);
        // Enter in cell 26 goes back to cell 1, the name, and not to the code in cell 0. From the
        // name it goes on to cell 2.
        w->txtbk[26]->setFocus();
        QTest::keyClick(w->txtbk[26], Qt::Key_Return);
        QVERIFY(w->txtbk[1]->hasFocus());
        QTest::keyClick(w->txtbk[1], Qt::Key_Return);
        QVERIFY(w->txtbk[2]->hasFocus());
        typeInto(w->txtbk[18], QStringLiteral("bd"));
        typeInto(w->txtbk[13], QStringLiteral("nurse"));
        leaveCell(w);
        QCOMPARE(w->txtbk[18]->text(), QStringLiteral("bd"));
        QCOMPARE(w->txtbk[13]->text(), QStringLiteral("NURSE"));
        // The dash is taken out with a message and the digits around it stay, so 555-12 becomes
        // 55512. Cell 7 is no phone number and keeps its dash in 5-1.
        typeInto(w->txtbk[8], QStringLiteral("555-12"));
        QCOMPARE(sb.prompts.texts(), QStringList{"SORRY, you cannot enter -'s"});
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("55512"));
        typeInto(w->txtbk[7], QStringLiteral("5-1"));
        QCOMPARE(w->txtbk[7]->text(), QStringLiteral("5-1"));
        // A text cell filled to its width keeps the focus: what is typed past its end is cut,
        // never run on into the next cell.
        const QString zip = w->txtbk[6]->text();
        // Cell 5 is two characters wide. The C is cut, and the zip code beside it is compared with
        // its text from before to show that nothing ran over.
        typeInto(w->txtbk[5], QStringLiteral("NYC"));
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("NY"));
        QVERIFY(w->txtbk[5]->hasFocus());
        QCOMPARE(w->txtbk[6]->text(), zip);
        // Letters never enter the number cells; a number out of range is refused at Save.
        typeInto(w->txtbk[19], QStringLiteral("x9"));
        QCOMPARE(w->txtbk[19]->text(), QStringLiteral("9"));
        // The box takes the digits as typed; the range is checked at Save. 40000 is above 32767,
        // the greatest number a signed 16-bit field holds.
        typeInto(w->txtbk[19], QStringLiteral("40000"));
        sb.prompts.log.clear();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Note Ref. #: enter a whole number from 0 to 32767."));
        // Status was changed to bd above but is still ok on file: a refused save writes none of
        // the cells, not just the wrong one.
        QCOMPARE(onFile(1).text(AlumnusRecord::Status).trimmed(), QStringLiteral("ok"));
        typeInto(w->txtbk[19], QStringLiteral("0"));
        // A link must lead to an alumnus on file. 9 is in range as a number, but the file holds
        // six.
        typeInto(w->txtbk[26], QStringLiteral("9"));
        sb.prompts.log.clear();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Cross Ref. No.: there is no alumnus 9; the alumni file holds 6."});
        typeInto(w->txtbk[26], QStringLiteral("2"));
        w->sscsave->click();
        const AlumnusRecord r = onFile(1);
        // Fields are stored filled with blanks to their width, so bd becomes three characters and
        // 55512 seven. Status keeps its small letters on file as well.
        QCOMPARE(r.text(AlumnusRecord::Status), QStringLiteral("bd "));
        QCOMPARE(r.text(AlumnusRecord::Position).trimmed(), QStringLiteral("NURSE"));
        QCOMPARE(r.text(AlumnusRecord::HomePhone), QStringLiteral("55512  "));
    }

    // "~" separates the fields of the data exports: a text cell refuses it as typed, and a
    // value pasted with one is refused at Save, the record on file unchanged.
    void tildeIsRefusedInTheTextCells() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 1);
        // The key for ~ is dropped while the rest goes in, so MAPLE and ST run together.
        typeInto(w->txtbk[AlumnusRecord::Address1], QStringLiteral("14 MAPLE~ST"));
        QCOMPARE(w->txtbk[AlumnusRecord::Address1]->text(), QStringLiteral("14 MAPLEST"));
        const AlumnusRecord before = onFile(1);
        w->txtbk[AlumnusRecord::City]->setFocus();
        w->txtbk[AlumnusRecord::City]->selectAll();
        // insert() puts the text in without key events, so the filter on typed keys does not see
        // the ~ and the check at Save has to find it.
        w->txtbk[AlumnusRecord::City]->insert(QStringLiteral("MILL~BROOK")); // as a paste puts it in
        sb.prompts.log.clear();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("City: this box does not take \"~\": it separates the fields of the data exports."));
        // The address typed before was valid, yet it is not on file either: the whole record is
        // compared, and the refused save changed none of it.
        QCOMPARE(onFile(1).raw(), before.raw());
    }

    // Another machine's change since the record was shown stays; a record locked elsewhere
    // waits on the error screen and is saved once it is free.
    void saveLosesNothingOfAnotherMachine() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 5);
        typeInto(w->txtbk[4], QStringLiteral("TROY"));
        {
            RecordFile other(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            AlumnusRecord r(other.read(5));
            // The screen read record 5 with a payment of 25. The file now says 75 while the screen
            // still has the old value.
            r.setText(AlumnusRecord::Payment, QStringLiteral("75"));
            other.write(5, r.raw());
        }
        QProcess holder;
        // A separate program holds record 5, as another machine would. Its first output is waited
        // for before the save, so that the save does not run ahead of the lock.
        holder.start(QStringLiteral(LOCK_HOLDER), {sb.path(QStringLiteral("ALUMNI.L26")), QStringLiteral("256"), QStringLiteral("5")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        // false ends the wait on the error screen. The save is then given up: the record stays on
        // the screen with the typed city, and the file keeps the old one.
        sb.prompts.answer(false); // the wait is given up
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Someone else is using the file ALUMNI.L26.  Please stand by."});
        QVERIFY(w->showingRecord());
        QCOMPARE(onFile(5).text(AlumnusRecord::City).trimmed(), QStringLiteral("MILLBROOK FALLS"));
        // The line and the closed channel let the holder finish, and the test waits for its end so
        // that the record is free before the second save.
        holder.write("\n");
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        // Nothing is typed again; the change kept on the screen is enough. The save goes by what
        // was changed here, TROY, and leaves the payment of 75 alone. Writing back everything
        // shown would have put 25 there.
        w->sscsave->click();
        QVERIFY(!w->showingRecord());
        QCOMPARE(onFile(5).text(AlumnusRecord::City).trimmed(), QStringLiteral("TROY"));
        QCOMPARE(onFile(5).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("75"));
    }

    void closeBoxAsks() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEA"));
        showNumber(w, 4);
        typeInto(w->txtbk[4], QStringLiteral("TROY"));
        sb.prompts.answer(int(MsgYes));
        w->close();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Do you wish to save your work?"));
        QCOMPARE(onFile(4).text(AlumnusRecord::City).trimmed(), QStringLiteral("TROY"));
    }

    // An amount typed and not yet entered is not dropped by the close box unasked: Yes enters
    // it, No leaves without it, Cancel keeps the screen with the amount still typed.
    void closeBoxAsksForATypedAmount_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("payment"); // the record's afterwards
        QTest::addColumn<QString>("pledge");
        QTest::addColumn<bool>("open");
        // Record 5 starts with a payment of 25 and no pledge. Yes adds the 30 to the payment, 25 +
        // 30 = 55, and sets the pledge to 30. After Yes the screen stays open, as it does after
        // Cancel; only No closes it.
        QTest::newRow("payment, Yes") << "ALEP" << int(MsgYes) << "55" << "" << true;
        QTest::newRow("payment, No") << "ALEP" << int(MsgNo) << "25" << "" << false;
        QTest::newRow("payment, Cancel") << "ALEP" << int(MsgCancel) << "25" << "" << true;
        QTest::newRow("pledge, Yes") << "ALEL" << int(MsgYes) << "25" << "30" << true;
        QTest::newRow("pledge, No") << "ALEL" << int(MsgNo) << "25" << "" << false;
    }
    void closeBoxAsksForATypedAmount() {
        QFETCH(QString, mode);
        QFETCH(int, answer);
        QFETCH(QString, payment);
        QFETCH(QString, pledge);
        QFETCH(bool, open);
        Sandbox sb;
        writeSchool(sb);
        // The fetched column named open hides the method in this function, so the method is called
        // through this.
        FRMALEA* w = this->open(mode);
        continueLog(w);
        showNumber(w, 5);
        QLineEdit* box = mode == u"ALEP" ? w->txbpayam : w->txbplam;
        typeInto(box, QStringLiteral("30"));
        sb.prompts.log.clear();
        sb.prompts.answer(answer);
        // No lets the screen close, and it may be deleted with that. The QPointer is null then, so
        // alive is tested before it is used.
        const QPointer<FRMALEA> alive(w);
        w->close();
        QCoreApplication::processEvents();
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Do you wish to save your work?"));
        QCOMPARE(onFile(5).text(AlumnusRecord::Payment).trimmed(), payment);
        QCOMPARE(onFile(5).text(AlumnusRecord::Pledge).trimmed(), pledge);
        QCOMPARE(alive && alive->isVisible(), open);
        if (answer == int(MsgCancel))
            QCOMPARE(box->text(), QStringLiteral("30"));
        // With nothing typed the close asks nothing.
        if (alive && alive->isVisible()) {
            sb.prompts.log.clear();
            // After Yes the amount is entered and the box may be closed to input; after Cancel it
            // still holds 30 and is emptied first. Either way no amount is left, and the second
            // close must not ask.
            if (box->isEnabled())
                typeInto(box, QString());
            w->close();
            QCOMPARE(sb.prompts.texts(), QStringList());
        }
    }

    // ---- Payments -----------------------------------------------------------------------

    // Payments add up in cents in the record, one log line each, the counters going with them;
    // a wrong payment is backed out by its negative.
    void paymentsAndTheirLog() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEP"));
        QVERIFY(w->FRMLOG->isVisible());
        QCOMPARE(w->LBLTYPE->text(), QStringLiteral("Alumni Payments"));
        QVERIFY(!w->frminpst->isEnabled());
        // The lookup is disabled until a log is chosen. Continue opens it and creates the log file
        // when there is none, but the button for a new alumnus stays off in this mode.
        continueLog(w);
        QVERIFY(!w->FRMLOG->isVisible());
        QVERIFY(!w->sscnn->isEnabled());
        QVERIFY(QFile::exists(sb.path(QStringLiteral("payments.l26"))));
        QVERIFY(!w->txbpayam->isEnabled());
        // Record 5 already has 25 on file, so the record goes to 50 while the counters show this
        // log alone: one payment, 25 in total. The stored text is filled up to six characters.
        enterAmount(w, 5, QStringLiteral("25"));
        QCOMPARE(onFile(5).text(AlumnusRecord::Payment), QStringLiteral("50    "));
        QCOMPARE(w->lblpayto->text(), QStringLiteral(" 25"));
        QCOMPARE(w->lblpayen->text(), QStringLiteral(" 1"));
        QVERIFY(!w->showingRecord());
        // The negative brings the record back to 25 and takes one off the count as well as 25 off
        // the total, so both return to 0.
        enterAmount(w, 5, QStringLiteral("-25"));
        QCOMPARE(onFile(5).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("25"));
        QCOMPARE(w->lblpayto->text(), QStringLiteral(" 0"));
        QCOMPARE(w->lblpayen->text(), QStringLiteral(" 0"));
        // An empty box entered is a payment of nothing: the record gets 0 in place of the blank
        // field, and the count does not go up.
        enterAmount(w, 4, QString());
        QCOMPARE(onFile(4).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("0"));
        QCOMPARE(w->lblpayen->text(), QStringLiteral(" 0"));
        // 12.50 is stored and shown as 12.5, without the closing zero.
        enterAmount(w, 1, QStringLiteral("12.50"));
        QCOMPARE(onFile(1).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("12.5"));
        QCOMPARE(w->lblpayto->text(), QStringLiteral(" 12.5"));
        QCOMPARE(sb.readBytes(QStringLiteral("payments.l26")), expected(QStringLiteral("payments.expected")));
        QVERIFY(sb.prompts.texts().isEmpty());
        QCOMPARE(onFile(1).name(), QString::fromLatin1(kPeople[0].name).leftJustified(30)); // nothing else changed
    }

    void paymentRefusals() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEP"));
        continueLog(w, true);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // A comma never gets into the box; a sum past six characters is refused.
        enterAmount(w, 5, QStringLiteral("999,990"));
        QCOMPARE(sb.prompts.texts().value(0).left(24), QStringLiteral("A payment of 999990 woul"));
        QVERIFY(w->txbpayam->isEnabled());
        typeInto(w->txbpayam, QStringLiteral("12x"));
        QCOMPARE(w->txbpayam->text(), QStringLiteral("12"));
        // The three decimals can be typed but not entered, since amounts are kept in cents.
        typeInto(w->txbpayam, QStringLiteral("1.234"));
        sb.prompts.log.clear();
        w->cmbpayen->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"Amount: enter an amount from -99999.00 to 999999.00."});
        // The refused amounts changed no record. The new log is there, because Continue made it,
        // but it is empty.
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
        QCOMPARE(sb.readBytes(QStringLiteral("payments.l26")), QByteArray());
        // A log that cannot be written: the error screen, and the record stays as it was.
        QFile::remove(sb.path(QStringLiteral("payments.l26")));
        // A directory under the log's name makes opening the log for writing fail. The record has
        // to stay as it was then, or a payment would be on file with no line in the log; the
        // counter stays empty too.
        QDir().mkpath(sb.path(QStringLiteral("payments.l26")));
        typeInto(w->txbpayam, QStringLiteral("10"));
        sb.prompts.log.clear();
        w->cmbpayen->click();
        QCOMPARE(sb.prompts.log.value(0).kind, QStringLiteral("error"));
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("Nothing was logged or saved for alumnus 5."));
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
        QCOMPARE(w->lblpayen->text(), QString());
    }

    // Full Edit after a payment opens every cell; Crossref. goes on to the linked alumnus.
    void paymentFollowUps() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEP"));
        continueLog(w);
        enterAmount(w, 1, QStringLiteral("10"), w->cmbpayfu);
        QVERIFY(!w->FRMPAY->isVisible());
        QVERIFY(w->txtbk[4]->isEnabled());
        // The payment is already on file when the cells open, and cell 25 shows the new value. The
        // later save of the city must therefore keep the 10.
        QCOMPARE(w->txtbk[25]->text().trimmed(), QStringLiteral("10"));
        typeInto(w->txtbk[4], QStringLiteral("TROY"));
        w->sscsave->click();
        QCOMPARE(onFile(1).text(AlumnusRecord::City).trimmed(), QStringLiteral("TROY"));
        QCOMPARE(onFile(1).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("10"));
        QVERIFY(!w->showingRecord());
        // 10 + 5 gives 15 on record 1, and the screen moves on to record 2 with an empty amount
        // box. Its Crossref. button is enabled because record 2 links back to 1.
        enterAmount(w, 1, QStringLiteral("5"), w->cmbpaycr);
        QCOMPARE(w->lblstn->text(), QStringLiteral(" 2"));
        QVERIFY(w->txbpayam->isEnabled() && w->txbpayam->text().isEmpty());
        QVERIFY(w->cmbpaycr->isEnabled());
        typeInto(w->txbpayam, QStringLiteral("7"));
        QTest::keyClick(w->txbpayam, Qt::Key_Return);
        QCOMPARE(onFile(1).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("15"));
        QCOMPARE(onFile(2).text(AlumnusRecord::Payment).trimmed(), QStringLiteral("7"));
        // Three payments in this visit over two alumni: 10 + 5 + 7 = 22.
        QCOMPARE(w->lblpayen->text(), QStringLiteral(" 3"));
        QCOMPARE(w->lblpayto->text(), QStringLiteral(" 22"));
        // Quit of the frame logs nothing and leaves the lookup.
        showNumber(w, 4);
        w->cmbqpay->click();
        QVERIFY(!w->showingRecord());
        QVERIFY(!w->sscnn->isEnabled());
        // Still three lines: quitting the frame of record 4 added none.
        QCOMPARE(GiftLog::read(sb.path(QStringLiteral("payments.l26"))).size(), 3);
    }

    // ---- Pledges ------------------------------------------------------------------------

    void pledgesCountersAndTotals() {
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(QStringLiteral("ALEL"));
        QCOMPARE(w->LBLTYPE->text(), QStringLiteral("Alumni.Pledges"));
        QCOMPARE(w->lblplent->text(), QStringLiteral(" "));
        QCOMPARE(w->lblplque->text(), QString());
        continueLog(w, true);
        // Choosing a new log does not make the totals file; it is first written with a pledge.
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("ALPLAMts.l26"))));
        // The letter u is entered as a pledge of unknown size and stored as ?. It has its own
        // counter, and the count of pledges with an amount stays blank. In the same way r becomes
        // REF and goes to the refusals.
        enterAmount(w, 1, QStringLiteral("u"));
        QCOMPARE(onFile(1).text(AlumnusRecord::Pledge).trimmed(), QStringLiteral("?"));
        QCOMPARE(w->lblplque->text(), QStringLiteral(" 1"));
        QCOMPARE(w->lblplent->text(), QStringLiteral(" "));
        enterAmount(w, 2, QStringLiteral("r"));
        QCOMPARE(onFile(2).text(AlumnusRecord::Pledge).trimmed(), QStringLiteral("REF"));
        QCOMPARE(w->lblplref->text(), QStringLiteral(" 1"));
        // A large pledge is confirmed: No leaves everything as it was, the box empty.
        sb.prompts.answer(int(MsgNo));
        enterAmount(w, 3, QStringLiteral("150"));
        QCOMPARE(sb.prompts.texts(), QStringList{"Are you sure you wanted to enter 150"});
        QVERIFY(w->txbplam->isEnabled() && w->txbplam->text().isEmpty());
        QCOMPARE(onFile(3).text(AlumnusRecord::Pledge).trimmed(), QString());
        typeInto(w->txbplam, QStringLiteral("150"));
        sb.prompts.answer(int(MsgYes));
        QTest::keyClick(w->txbplam, Qt::Key_Return);
        QCOMPARE(onFile(3).text(AlumnusRecord::Pledge).trimmed(), QStringLiteral("150"));
        sb.prompts.log.clear();
        enterAmount(w, 4, QStringLiteral("100"));
        QVERIFY(sb.prompts.texts().isEmpty());
        QCOMPARE(w->lblplent->text(), QStringLiteral(" 2"));
        QCOMPARE(w->lblpltot->text(), QStringLiteral(" 250"));
        // The four values are the pledges with an amount, the unknown ones, the refusals and the
        // total: 150 and 100 make two pledges and 250.
        QCOMPARE(sb.readBytes(QStringLiteral("ALPLAMts.l26")), QByteArray(" 2, 1, 1, 250\r\n"));
        // Full Edit asks nothing, even for a large pledge.
        enterAmount(w, 6, QStringLiteral("500"), w->cmbplful);
        QVERIFY(sb.prompts.texts().isEmpty());
        w->sscquit->click();
        QCOMPARE(onFile(6).text(AlumnusRecord::Pledge).trimmed(), QStringLiteral("500"));
        QCOMPARE(sb.readBytes(QStringLiteral("ALPLAMts.l26")), QByteArray(" 3, 1, 1, 750\r\n"));
        w->SSCExit->click();

        // The next visit goes on with the current log and its counters.
        w = open(QStringLiteral("ALEL"));
        continueLog(w);
        // Read back from the totals file, the counters have no blank in front. They gain one when
        // they are next counted up.
        QCOMPARE(w->lblplent->text(), QStringLiteral("3"));
        QCOMPARE(w->lblpltot->text(), QStringLiteral("750"));
        // The blanks around the ? are ignored. Only the second counter changes, and it alone is
        // written with a blank in front; the others go back as they were read: 3, 2,1,750.
        enterAmount(w, 5, QStringLiteral(" ? "));
        QCOMPARE(w->lblplque->text(), QStringLiteral(" 2"));
        QCOMPARE(sb.readBytes(QStringLiteral("ALPLAMts.l26")), QByteArray("3, 2,1,750\r\n"));
        QCOMPARE(sb.readBytes(QStringLiteral("pledges.l26")), expected(QStringLiteral("pledges.expected")));
        // reset, then Quit: the totals hold empty counters.
        w->cmdreset->click();
        showNumber(w, 4);
        w->cmbqpl->click();
        QCOMPARE(sb.readBytes(QStringLiteral("ALPLAMts.l26")), QByteArray(",,,\r\n"));
    }

    // In these modes the record's cells take no input: a click on one (Zip Code) does not turn
    // it white as if it did, and takes the focus from the amount box, so what is typed next and
    // Enter record nothing. An amount goes in from its own box, with Enter there; a large pledge
    // asks once more with No the default, so a second Enter alone records none.
    void keysGoWhereTheFocusShows_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("amount");
        QTest::newRow("payment") << "ALEP" << "50";
        QTest::newRow("pledge") << "ALEL" << "125";
    }
    void keysGoWhereTheFocusShows() {
        QFETCH(QString, mode);
        QFETCH(QString, amount);
        Sandbox sb;
        writeSchool(sb);
        FRMALEA* w = open(mode);
        continueLog(w, true);
        showNumber(w, 5);
        const bool payment = mode == u"ALEP";
        QLineEdit* box = payment ? w->txbpayam : w->txbplam;
        // Showing a record puts the focus in the amount box, which is why the click on the zip
        // code below matters: it has to take the focus away.
        QCOMPARE(QApplication::focusWidget(), box);
        const QByteArray before = sb.readBytes(QStringLiteral("ALUMNI.L26"));
        // The widget with the focus is looked up again for each key, as a key may move it. When
        // nothing has the focus the key goes to the window, as it would from a real keyboard.
        const auto typeAtTheFocus = [w](const QString& keys) {
            for (QChar c : keys) {
                QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : w;
                QTest::keyClick(at, c.toLatin1());
            }
        };
        const auto enter = [w] { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return); };

        QLineEdit* zip = w->txtbk[AlumnusRecord::Zip];
        const QString zipShown = zip->text();
        QTest::mouseClick(zip, Qt::LeftButton);
        QVERIFY(cellBackground(zip) != cell_colors::Focused);
        QVERIFY(QApplication::focusWidget() != box);
        typeAtTheFocus(amount);
        enter();
        // A second Enter, in case the first had raised a question that the second would answer.
        enter();
        QCOMPARE(zip->text(), zipShown);
        QCOMPARE(box->text(), QString());
        QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
        // The log exists, as Continue made it, and has to be empty.
        QCOMPARE(sb.readBytes(payment ? QStringLiteral("payments.l26") : QStringLiteral("pledges.l26")), QByteArray());

        // Typed into the amount box, with Enter there, it is entered; a large pledge only with a Yes.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        typeAtTheFocus(amount);
        QCOMPARE(box->text(), amount);
        enter();
        // No answer was queued for the first Enter, so the question ended with its default, No.
        // The box was emptied, so the amount is typed again before the Yes.
        if (!payment) {
            QCOMPARE(sb.prompts.texts(), QStringList{"Are you sure you wanted to enter 125"});
            QCOMPARE(sb.readBytes(QStringLiteral("ALUMNI.L26")), before);
            typeAtTheFocus(amount);
            sb.prompts.answer(int(MsgYes));
            enter();
        }
        // The payment is added to the 25 on file, 25 + 50 = 75. The pledge field was empty and
        // takes 125 as it is.
        QCOMPARE(onFile(5).text(payment ? AlumnusRecord::Payment : AlumnusRecord::Pledge).trimmed(),
                 payment ? QStringLiteral("75") : QStringLiteral("125"));
        QCOMPARE(GiftLog::read(sb.path(payment ? QStringLiteral("payments.l26") : QStringLiteral("pledges.l26"))).size(), 1);
    }

    // An empty code is logged as one blank in a pledge and as nothing in a payment.
    void emptyCodeInTheLogs() {
        Sandbox sb;
        writeSchool(sb);
        {
            RecordFile f(sb.path(QStringLiteral("ALUMNI.L26")), AlumnusRecord::kLength);
            QByteArray r = f.read(4);
            // The code is the first field, 8 bytes long. Zero bytes in it read as an empty code,
            // and the editor opens with them.
            r.replace(0, 8, QByteArray(8, '\0'));
            f.write(4, r);
        }
        FRMALEA* w = open(QStringLiteral("ALEL"));
        continueLog(w, true);
        enterAmount(w, 4, QStringLiteral("20"));
        QVERIFY(sb.readBytes(QStringLiteral("pledges.l26")).startsWith("4,\" \",\"MARY DE LUCA"));
        // The first screen is left before the second mode is opened, since the editor takes its
        // mode as it opens.
        w->SSCExit->click();
        w = open(QStringLiteral("ALEP"));
        continueLog(w, true);
        enterAmount(w, 4, QStringLiteral("20"));
        QVERIFY(sb.readBytes(QStringLiteral("payments.l26")).startsWith("4,\"\",\"MARY DE LUCA"));
    }
};

QTEST_MAIN(TestAlumniEditor)
#include "tst_alumni_editor.moc"
