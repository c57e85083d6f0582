// The base data editor EB from the menu: the student list and number box, the 48 cells shown as
// stored, a save that writes only the fields changed here (another machine's change to the others
// stays), a lock held elsewhere waited for, a changed Code taking the individual record with it
// (refused when the name is taken or unsafe), the cell moves and the close question.
#include "access_keys.h"
#include "app/register_all.h"
#include "permanent_fixture.h"
#include "records/data/permanent_sorts.h"
#include "records/permanent_base_editor.h"
#include "records/permanent_screen_support.h"
#include "records/record_card_year_chooser.h"
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>

using namespace qm;
using namespace qm::test;

namespace {
using PR = PermanentRecord;

// Three students of S97 in transfer order, with individual records.
void writeRecords() {
    // The files go to the current folder, so a test creates its Sandbox before calling this.
    ProgramState& st = qep();
    st.DataPath.clear();
    st.CurrentYearCode = QStringLiteral("97");
    st.setItem(2, QStringLiteral("SM"));
    PermanentRecordFile f;
    f.open(QString(), QStringLiteral("S97"));
    // The names are not in alphabetical order, so a list position cannot pass for a record number:
    // Adams is first by name but is record 2.
    const char* names[][2] = {{"S97ZaLuA", "Zamora, Lucia A"}, {"S97AdRu", "Adams, Ruth"}, {"S97MaIv", "Marek, Ivo"}};
    for (int i = 0; i < 3; ++i) {
        PermanentRecord r;
        r.setText(PR::Code, QLatin1String(names[i][0]));
        r.setText(PR::Name, QLatin1String(names[i][1]));
        r.setText(PR::Address, QStringLiteral("%1 Orchard Ln").arg(i + 1));
        r.setText(PR::SeniorAverage, QStringLiteral("88.1234"));
        QByteArray raw = r.raw();
        raw.replace(500, 5, "tail!"); // bytes past the fields survive a save
        f.write(i + 1, PermanentRecord(raw));
        // The code decides the file name: S97AdRu is stored as S97/AdRu.S97, which the rename test
        // relies on.
        IndividualRecordFile::fromTemplate(QLatin1String(names[i][1]), QStringLiteral("Parent"))
            .write(PermanentRecordCode::storedPath(QString(), r.code()));
    }
}

// Accepts the class year the chooser starts with and so ends at the student list. The result is
// null if the screen did not open.
FRMRCEB* openEditorAtYear() {
    auto* w = openScreen<FRMRCEB>("FRMRCEB", "RCEB");
    if (w)
        w->CMDedit->click();
    return w;
}

// Starts from the student list. The number is typed key by key, so the box's own key handling and
// limits apply.
void openNumber(FRMRCEB* w, const char* n) {
    w->txtstnu->setFocus();
    w->txtstnu->clear();
    QTest::keyClicks(w->txtstnu, QString::fromLatin1(n));
    w->SSCsn->click();
}

// Events are processed between taking the focus and clearing, so whatever the screen queues on
// entering a cell is done before typing starts. Key clicks, unlike setText, respect the cell's
// length limit and count as user edits.
void typeOver(QLineEdit* cell, const QString& text) {
    cell->setFocus();
    QApplication::processEvents();
    cell->clear();
    QTest::keyClicks(cell, text);
}

// Whole record as it is on disk, including the bytes past the fields.
QByteArray rawRecord(int n) { return recordOf(QStringLiteral("S97"), n).raw(); }
} // namespace

class TestPermanentBaseEditor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllScreens(); }
    // Qt Test runs this after each test function and data row, failed ones included. By then the
    // test's Sandbox is already destroyed, while the screen still exists and has to be unloaded so
    // that the next test gets a fresh one.
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMRCEB"));
        QApplication::processEvents();
    }

    void listsTheClassYear() {
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openScreen<FRMRCEB>("FRMRCEB", "RCEB");
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Permanent Record Card - Edit Base Data '97"));
        QVERIFY(w->FRMopen->isVisible());
        QVERIFY(!w->frminpst->isVisible());
        w->CMDedit->click();
        QVERIFY(w->frminpst->isVisible());
        QStringList entries;
        // Joins each name with the record number behind it, so one comparison covers both the
        // sorting and the link to the record.
        for (int i = 0; i < w->Cmbs->count(); ++i)
            entries << w->Cmbs->itemText(i) + u'/' + QString::number(w->Cmbs->numberAt(i));
        QCOMPARE(entries, (QStringList{"Adams, Ruth/2", "Marek, Ivo/3", "Zamora, Lucia A/1"}));
        QCOMPARE(w->lblmax->text(), QStringLiteral("max=3"));
        // A year without records: said so, nothing made, the year panel stays.
        cleanup();
        w = openScreen<FRMRCEB>("FRMRCEB", "RCEB");
        // The chooser takes the full year; 1998 leads to the key S98.
        w->chooser->HSCYEAR->setValue(1998);
        w->CMDedit->click();
        QCOMPARE(sb.prompts.texts(), QStringList{"There are no permanent records for the class of 1998"});
        // Merely looking for the records must not create the folder, or the year would seem to
        // exist the next time.
        QVERIFY(!QFileInfo::exists(sb.path(QStringLiteral("S98"))));
        QVERIFY(w->FRMopen->isVisible());
    }

    // Each Alt key of the screen answers: the list's Quit and the screen's Quit are both on show
    // while a student is chosen.
    void altKeysAreNotShared() {
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openEditorAtYear();
        QVERIFY(w);
        QVERIFY(w->frminpst->isVisible());
        QCOMPARE(clashingLiveAccessKeys(w), QString());
        // Opening a record changes which controls are on show, so the keys are compared again.
        openNumber(w, "2");
        QCOMPARE(clashingLiveAccessKeys(w), QString());
    }

    void opensRecordsAsStored() {
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openEditorAtYear();
        openNumber(w, "1");
        QVERIFY(!w->frminpst->isVisible());
        QCOMPARE(w->txtbk.size(), 48);
        // The cell keeps the padding of the stored field: 15 characters of name are filled up to
        // 30.
        QCOMPARE(w->txtbk[PR::Name]->text(), QStringLiteral("Zamora, Lucia A").leftJustified(30));
        QCOMPARE(w->txtbk[PR::SeniorAverage]->text(), QStringLiteral("88.1234")); // wider than its typed limit
        QVERIFY(!w->sscsave->isEnabled());
        w->sscquit->click();
        QVERIFY(w->frminpst->isVisible());
        // Next wraps from the last record to the first, Back from the first to the last.
        openNumber(w, "3");
        // Next and Back are pressed from the list and count from the record opened last: 3 goes on
        // to 1, and 1 goes back to 3.
        w->sscquit->click();
        w->SSCNext->click();
        QCOMPARE(w->currentRecord(), 1);
        w->sscquit->click();
        w->SSCBack->click();
        QCOMPARE(w->currentRecord(), 3);
        QCOMPARE(w->txtbk[PR::Name]->text().trimmed(), QStringLiteral("Marek, Ivo"));
        // A list pick shows the name at once and fills the number box.
        w->sscquit->click();
        w->Cmbs->showPopup();
        w->Cmbs->hidePopup();
        // Entry 0 is Adams, Ruth, so the box must show her record number 2 and not the list
        // position.
        w->Cmbs->setCurrentIndex(0);
        QCOMPARE(w->txtstnu->text(), QStringLiteral("2"));
        QCOMPARE(w->txtbk[PR::Name]->text(), QStringLiteral("Adams, Ruth"));
        // A number no record has beeps and opens nothing.
        openNumber(w, "9");
        QVERIFY(w->frminpst->isVisible());
    }

    void saveWritesTheChangedFieldsOnly() {
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openEditorAtYear();
        openNumber(w, "2");
        // Another machine changes a field after the record was opened here.
        PermanentRecordFile other;
        // A second file object stands for the other machine. Its change comes after the screen has
        // read record 2, so the screen's copy of the junior rank is out of date.
        other.open(QString(), QStringLiteral("S97"));
        PermanentRecord changed = other.read(2);
        changed.setText(PR::JuniorRank, QStringLiteral("12"));
        other.write(2, changed);
        typeOver(w->txtbk[PR::BirthPlace], QStringLiteral("Greyhaven, NY"));
        typeOver(w->txtbk[PR::LastSchool], QStringLiteral("St. Agnes, Coldwater"));
        QVERIFY(w->sscsave->isEnabled());
        // The expected record starts from the other machine's version and gets only the two edits.
        // Writing back the whole screen would restore the old blank rank, and losing the bytes
        // past the fields would show up too.
        QByteArray want = changed.raw();
        // The doubled backslash is one byte in the record, which makes 13 bytes here and 20 in the
        // next field.
        want.replace(PR::offset(PR::BirthPlace), 13, "Greyhaven\\ NY");
        want.replace(PR::offset(PR::LastSchool), 20, "St. Agnes\\ Coldwater"); // a typed comma is a backslash
        w->sscsave->click();
        QCOMPARE(rawRecord(2), want);
        QVERIFY(w->frminpst->isVisible());
        QVERIFY(!w->sscsave->isEnabled());
    }

    // A birth date is a date: "10/202/3" is named at Save with the student data editor's
    // message, and nothing is written; a good date is.
    void birthDateChecked_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("saved");
        // This has eight characters, just like a good date, so a check of the length alone would
        // let it through. The next row has the right form but names a day February lacks.
        QTest::newRow("10/202/3") << "10/202/3" << false;
        QTest::newRow("02/30/80") << "02/30/80" << false;
        QTest::newRow("04/12/81") << "04/12/81" << true;
    }
    void birthDateChecked() {
        QFETCH(QString, typed);
        QFETCH(bool, saved);
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openEditorAtYear();
        openNumber(w, "2");
        const QByteArray before = rawRecord(2);
        typeOver(w->txtbk[PR::BirthDate], typed);
        w->sscsave->click();
        if (saved) {
            QVERIFY(sb.prompts.texts().isEmpty());
            QCOMPARE(PermanentRecord(rawRecord(2)).text(PR::BirthDate), typed);
            return;
        }
        // value(0) gives an empty string when nothing was asked, so a missing message fails the
        // comparison instead of reading past the list.
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY."));
        QCOMPARE(rawRecord(2), before);
        // The refused entry still counts as an unsaved change and can be corrected and saved
        // again.
        QVERIFY(w->sscsave->isEnabled());
    }

    void typedLimitsAndMoves() {
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openEditorAtYear();
        openNumber(w, "1");
        QLineEdit* avg = w->txtbk[PR::JuniorAverage];
        avg->setFocus();
        QApplication::processEvents();
        avg->clear();
        // Seven digits are typed and five stay. The limit applies to typing only; a longer stored
        // value is still shown in full, as the senior average is in opensRecordsAsStored.
        QTest::keyClicks(avg, QStringLiteral("1234567"));
        QCOMPARE(avg->text(), QStringLiteral("12345"));
        QCOMPARE(w->LBLDesc->text(), QStringLiteral("Jr. Yr. Ave."));
        // The two ways out of the last cell differ: Return goes to Name and passes over Code,
        // while Down wraps round to Code.
        QTest::keyClick(w->txtbk[47], Qt::Key_Return);
        QVERIFY(w->txtbk[PR::Name]->hasFocus());
        // Return has moved the focus to Name, so it is put back before the next key.
        w->txtbk[47]->setFocus();
        QTest::keyClick(w->txtbk[47], Qt::Key_Down);
        QVERIFY(w->txtbk[PR::Code]->hasFocus());
        QTest::keyClick(w->txtbk[0], Qt::Key_Up);
        QVERIFY(w->txtbk[47]->hasFocus());
        QCOMPARE(w->LBLDesc->text(), QStringLiteral("Date Entered College"));
    }

    void changedCodeRenamesTheIndividualRecord_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        QTest::newRow("free name") << "S97AdRu1" << true << "";
        // This is the code of record 3, Marek, whose individual record file already exists.
        QTest::newRow("taken name") << "S97MaIv" << false << "belongs to another student";
        // Used as a file name, this would lead out of the class year's folder.
        QTest::newRow("unsafe") << "S97../x" << false << "cannot name an individual record file";
    }
    void changedCodeRenamesTheIndividualRecord() {
        QFETCH(QString, code);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        Sandbox sb;
        writeRecords();
        // Both the record and the individual file are kept for comparison, because a refused code
        // must leave the two unchanged together.
        const QByteArray before = rawRecord(2);
        const QByteArray file = sb.readBytes(QStringLiteral("S97/AdRu.S97"));
        FRMRCEB* w = openEditorAtYear();
        openNumber(w, "2");
        typeOver(w->txtbk[PR::Code], code);
        w->sscsave->click();
        if (saved) {
            QVERIFY(sb.prompts.log.isEmpty());
            // Codes are stored nine wide, so the eight characters of S97AdRu1 gain one space.
            QCOMPARE(recordOf(QStringLiteral("S97"), 2).code(), code.leftJustified(9));
            // The old name must be gone and the content identical under the new one: a rename,
            // neither a copy nor a new file from the template.
            QVERIFY(!QFile::exists(sb.path(QStringLiteral("S97/AdRu.S97"))));
            QCOMPARE(sb.readBytes(QStringLiteral("S97/AdRu1.S97")), file);
        } else {
            QCOMPARE(sb.prompts.log.size(), 1);
            QVERIFY(sb.prompts.log[0].text.contains(message));
            QCOMPARE(rawRecord(2), before);
            QCOMPARE(sb.readBytes(QStringLiteral("S97/AdRu.S97")), file);
            QVERIFY(!w->frminpst->isVisible()); // still on the record
        }
    }

    void sortedOnAnotherMachineIsNotOverwritten() {
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openEditorAtYear();
        openNumber(w, "1");
        // The sort moves Zamora from record 1 to record 3 while the screen still has her open as
        // number 1. Saving by number alone would put her birth place into Adams's record.
        sortStudentNames(QString(), QStringLiteral("S97")); // record 1 is Adams now
        const QByteArray sorted = sb.readBytes(QStringLiteral("S97/PERMREC.S97"));
        typeOver(w->txtbk[PR::BirthPlace], QStringLiteral("Greyhaven, NY"));
        w->sscsave->click();
        // The user is told once, and the whole file must stay as the sort left it.
        QCOMPARE(sb.prompts.log.size(), 1);
        QCOMPARE(sb.readBytes(QStringLiteral("S97/PERMREC.S97")), sorted);
    }

    void lockHeldElsewhereIsWaitedFor() {
        Sandbox sb;
        writeRecords();
        FRMRCEB* w = openEditorAtYear();
        openNumber(w, "3");
        QProcess transfer;
        transfer.setWorkingDirectory(sb.path());
        // The helper runs as a process of its own and finds the files through its working
        // directory, since the path passed to it is empty. It holds record 3 until it receives a
        // line.
        transfer.start(QStringLiteral(PERMANENT_HELPER), {QStringLiteral("hold"), QString(), QStringLiteral("S97"), QStringLiteral("3"),
                                                          QString::number(PR::Address), QStringLiteral("77 Quarry St")});
        QVERIFY(transfer.waitForReadyRead(10000));
        // Save may be pressed only after this word has arrived; otherwise the editor could write
        // before the lock is taken and no error would appear.
        QCOMPARE(transfer.readLine().trimmed(), QByteArray("locked"));
        // Lets go of the lock from inside the error screen, at the moment the editor reports that
        // it cannot get the record.
        class Release : public ScriptedPrompts {
        public:
            QProcess* p = nullptr;
            bool errorScreen(const ErrorScreenRequest& r) override {
                if (p) {
                    p->write("go\n");
                    // Waits for the helper to exit, so its address is written and its lock
                    // released before the editor tries again.
                    p->waitForFinished(10000);
                    // Cleared so that a second error would not signal a finished process; it would
                    // just be logged and fail the count below.
                    p = nullptr;
                }
                return ScriptedPrompts::errorScreen(r);
            }
        } prompts;
        prompts.p = &transfer;
        typeOver(w->txtbk[PR::CollegeEntered], QStringLiteral("Coldwater Institute"));
        w->sscsave->click();
        QCOMPARE(prompts.log.size(), 1);
        QCOMPARE(prompts.log[0].kind, QStringLiteral("error"));
        const PermanentRecord r = recordOf(QStringLiteral("S97"), 3);
        // Both changes must be there. The address was written after the editor had opened the
        // record, so a save from the editor's old copy would lose it.
        QCOMPARE(r.text(PR::Address).trimmed(), QStringLiteral("77 Quarry St"));
        QCOMPARE(r.text(PR::CollegeEntered).trimmed(), QStringLiteral("Coldwater Institute"));
    }

    void closingWithChangesAsks_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("open");
        // Yes saves but does not close: the editor stays open and returns to the student list.
        // Only No closes it.
        QTest::newRow("yes") << int(MsgYes) << true << true;
        QTest::newRow("no") << int(MsgNo) << false << false;
        QTest::newRow("cancel") << int(MsgCancel) << false << true;
    }
    void closingWithChangesAsks() {
        QFETCH(int, answer);
        QFETCH(bool, saved);
        QFETCH(bool, open);
        Sandbox sb;
        writeRecords();
        // Closing may delete the window, so a guarded pointer is held and tested before it is
        // used.
        QPointer<FRMRCEB> w = openEditorAtYear();
        openNumber(w, "1");
        typeOver(w->txtbk[PR::Sex], QStringLiteral("F"));
        // The answer is queued first because close() asks its question before it returns.
        sb.prompts.answer(answer);
        w->close();
        QApplication::processEvents();
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Do you wish to save your work?")});
        // The Sex field was never filled by writeRecords, so an unsaved record still has its
        // single space.
        QCOMPARE(recordOf(QStringLiteral("S97"), 1).text(PR::Sex), saved ? QStringLiteral("F") : QStringLiteral(" "));
        // A window that is deleted and one that is only unloaded both count as closed. A failed
        // comparison leaves the test here, so the check below does not touch a null pointer.
        QCOMPARE(!w.isNull() && !w->isUnloaded(), open);
        if (saved)
            QVERIFY(w->frminpst->isVisible());
    }
};

// The test class is declared in this .cpp file, so its generated moc code has to be included after
// it.
QTEST_MAIN(TestPermanentBaseEditor)
#include "tst_permanent_base_editor.moc"
