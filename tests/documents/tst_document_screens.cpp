// The document print screen opened through the registry with its option codes, on the sample
// school: the panels Continue shows for a student and an alumni document, the rule pick filling
// the grid, the grid's rows and sequence boxes, a letter printed to a text file, labels asking
// the eject question only on paper, a name that leaves the documents folder refused, the view of
// a file. QM_SCREENSHOT_DIR keeps pictures of the screen and its output.
#include "app/register_all.h"
#include "documents/frmprn6.h"
#include "documents/frmwper.h"
#include "documents/frmwpdl.h"
#include "documents/frmwped.h"
#include "platform/settings_store.h"
#include "platform/word_document.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/screen_window.h"
#include "documents_sample.h"
#include "sample_school_copy.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QRadioButton>
#include <QScopeGuard>

using namespace qm;
using namespace qm::test;

namespace {
// Goes before a screen is shown, because the tests expect its lists to hold files of this sample,
// such as HONOR.LSS and GRADE8.RUL.
void sampleSchool(Sandbox& sb) { useDocumentsSample(sb.path()); }

// The option code is set before the screen is shown because one form serves two jobs: WPPD opens
// it for printing, WPVF as a viewer without the Continue button. Returns null when the registry
// hands back nothing or another type.
FRMPRN6* openPrn6(const QString& code) {
    qep().OptionCode = code;
    return qobject_cast<FRMPRN6*>(ScreenRegistry::show(QStringLiteral("FRMPRN6")));
}

// The output window and page view are dropped with the screen so that one test never reads text
// another left there. Widgets released with deleteLater are destroyed by the last call instead of
// lingering until some later event loop.
void closePrn6() {
    ScreenRegistry::unload(QStringLiteral("FRMPRN6"));
    discardScreenWindow();
    discardPageView();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Without QM_SCREENSHOT_DIR this returns before adjustSize, so an ordinary run keeps the window's
// size. With it, the window stays resized for the steps that follow.
void shot(QWidget* w, const QString& name) {
    const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w->adjustSize();
    w->grab().save(dir + u'/' + name + QStringLiteral(".png"));
}

// Types the name instead of picking it from the list, so the screen has to complete it itself:
// "letter" is enough to reach the student letter.
void chooseDocument(FRMPRN6* w, const QString& name) {
    w->txtFLNA->setText(name);
    w->SSCCont->click();
}

// Back to the menu while the sandbox still answers its questions.
void leaveRuleEditor(FRMWPER* w) {
    // Quit comes before the exit button. The editor's deferred deletion is then carried out before
    // FRMQEP, the menu that came back, is unloaded.
    w->Quit();
    w->SSCExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenRegistry::unload(QStringLiteral("FRMQEP"));
}

// Reads the file the text file choice, optprint[3], prints to. A file that can't be opened gives
// an empty string, so a count of "Dear " comes out as 0 and the comparison fails plainly.
QString outputFile(const Sandbox& sb) {
    QFile f(sb.path(QStringLiteral("demodata/DOCS/QEPOUT.DOC")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// Every test builds its own sandbox with the sample, sets the option code, shows a screen, works
// its widgets and then compares files, prompts and fields. Answers are queued before the call that
// asks, in the order of the questions, because Save and the print button ask from within the call.
// The option code, the registered screens and the output window outlive a test, so each has to be
// set or cleared again for the next.
class TestDocumentScreens : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test. The screens must be registered before they can be shown by
    // name, and the line drawing font is substituted before any of them is built.
    void initTestCase() {
        WordDocument::setDesktopEnabled(false);
        registerAllScreens();
        installLineDrawFontSubstitutions();
    }
    // Runs after each test and each data row, also when a failed check returned early. The test's
    // sandbox, a local of the test, is already gone by then, which is why tests that go back to
    // the menu unload FRMQEP themselves.
    void cleanup() {
        closePrn6();
        ScreenRegistry::unload(QStringLiteral("FRMWPER"));
        ScreenRegistry::unload(QStringLiteral("FRMWPDL"));
        ScreenRegistry::unload(QStringLiteral("FRMWPED"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // HONOR.LSS fills cells 0 to 6 with 3, 7, a gap, 12, 18, 25 and 31. The test fills the gap,
    // removes a stray entry and checks the saved file, where the position in the list is kept.
    void studentListEditor() {
        Sandbox sb;
        sampleSchool(sb);
        qep().OptionCode = QStringLiteral("WPDL");
        auto* w = qobject_cast<FRMWPDL*>(ScreenRegistry::show(QStringLiteral("FRMWPDL")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Distribution List '26"));
        // MatchFixedString ignores case, so the check holds however the file system spells the
        // name.
        QVERIFY(!w->File2->findItems(QStringLiteral("HONOR.LSS"), Qt::MatchFixedString).isEmpty());
        w->txtFLNA->setText(QStringLiteral("HONOR.LSS"));
        w->Edit();
        QVERIFY(!w->frminpst->isVisible());
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("3"));
        QCOMPARE(w->txtbk[2]->text(), QString());
        QVERIFY(!w->lblstud[0]->text().isEmpty());
        // A gap in the list has no number and so gets no student name beside it.
        QVERIFY(w->lblstud[2]->text().isEmpty());
        // A gap filled from the student list; Apply moves on to the next empty cell.
        w->currentCell = 2;
        const int pick = w->Cmbs->findData(QStringLiteral("40"));
        // findData gives -1 for a number that isn't in the list; the first entry, 0, is not
        // accepted either.
        QVERIFY(pick > 0);
        // Apply takes the number from lblsn, so setting that label stands in for a pick from the
        // list.
        w->lblsn->setText(w->Cmbs->itemData(pick).toString());
        w->Apply();
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("40"));
        QCOMPARE(w->lblstud[2]->text(), w->Cmbs->itemText(pick));
        // Cells 3 to 6 already hold 12, 18, 25 and 31, so the next empty cell after 2 is 7, not 3.
        QCOMPARE(w->currentCell, 7);
        // Typing overtypes; a comma, or anything else a record number never holds, is refused.
        w->txtbk[8]->setFocus();
        QTest::keyClicks(w->txtbk[8], QStringLiteral("5,x"));
        QCOMPARE(w->txtbk[8]->text(), QStringLiteral("5"));
        // Delete works on currentCell, which counts from 0. Pointing it at 8 removes the 5 just
        // typed and none of the numbers that are to be saved.
        w->currentCell = 8;
        w->Delete(); // entry 9 goes, the rest moves up
        QCOMPARE(w->txtbk[8]->text(), QString());
        // An empty answer to the name question accepts the current name, so the list goes back
        // into HONOR.LSS.
        sb.prompts.answer(QString());
        w->Save();
        // One number to a line, each ended by CR LF, with 40 in third place and no lines for the
        // unused cells after 31.
        QCOMPARE(sb.readBytes(QStringLiteral("demodata/DOCS/HONOR.LSS")), QByteArray("3\r\n7\r\n40\r\n12\r\n18\r\n25\r\n31\r\n"));
        // A finished save closes the editor. Gone from the registry and merely hidden both count
        // as closed.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMWPDL")) || !ScreenRegistry::find(QStringLiteral("FRMWPDL"))->isVisible());
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
    }

    void alumniListEditorFindsByName() {
        Sandbox sb;
        sampleSchool(sb);
        qep().OptionCode = QStringLiteral("WPDL");
        auto* w = qobject_cast<FRMWPDL*>(ScreenRegistry::show(QStringLiteral("FRMWPDL")));
        // Switches the editor from student to alumni lists: the file list now offers .LSA files
        // and Edit opens the alumni search panel.
        w->Option1[0]->setChecked(true);
        QVERIFY(!w->File2->findItems(QStringLiteral("DONORS.LSA"), Qt::MatchFixedString).isEmpty());
        w->txtFLNA->setText(QStringLiteral("NEWDONOR"));
        w->Edit();
        QVERIFY(w->PICALUM->isVisible());
        w->txbalum->setText(QStringLiteral("ashbury"));
        // The search ignores case: "ashbury" finds names kept in capitals.
        w->Find();
        QVERIFY(w->CMBALUM->count() >= 1);
        QVERIFY(w->CMBALUM->itemText(0).contains(QStringLiteral("ASHBURY")));
        w->lblsn->setText(w->CMBALUM->itemData(0).toString());
        w->currentCell = 0;
        w->Apply();
        QVERIFY(w->lblstud[0]->text().contains(QStringLiteral("ASHBURY")));
        shot(w, QStringLiteral("frmwpdl_alumni"));
        // A name without "." is saved with the alumni extension; a file saved meanwhile under
        // that name is not replaced without asking.
        sb.writeBytes(QStringLiteral("demodata/DOCS/NEWDONOR.LSA"), "9\r\n");
        // Two questions follow: the empty answer keeps the name NEWDONOR, which becomes
        // NEWDONOR.LSA, and No declines to replace the file written just above.
        sb.prompts.answer(QString());
        sb.prompts.answer(MsgNo);
        w->Save();
        QCOMPARE(sb.readBytes(QStringLiteral("demodata/DOCS/NEWDONOR.LSA")), QByteArray("9\r\n"));
        // The declined save leaves the entries in the editor, so a second Save under a free name
        // still writes the one number chosen.
        sb.prompts.answer(QStringLiteral("DONORS2"));
        w->Save();
        QCOMPARE(sb.readBytes(QStringLiteral("demodata/DOCS/DONORS2.LSA")), w->CMBALUM->itemData(0).toString().toLatin1() + "\r\n");
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
    }

    void documentEditor() {
        Sandbox sb;
        sampleSchool(sb);
        qep().OptionCode = QStringLiteral("WPED");
        auto* w = qobject_cast<FRMWPED*>(ScreenRegistry::show(QStringLiteral("FRMWPED")));
        QVERIFY(w);
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("QEP - Document '26")));
        // The typed name is upper-cased and gets .DOC. The sample has no text under it, so the
        // editor opens empty.
        w->txtFLNA->setText(QStringLiteral("memo"));
        w->Edit();
        QCOMPARE(qep().CurrentFileName, QStringLiteral("DOCS\\MEMO.DOC"));
        // The title names the document, not the folder it is kept in.
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Document '26 -- MEMO.DOC"));
        QVERIFY(w->TXTmulti->isVisible());
        QVERIFY(w->TXTmulti->toPlainText().isEmpty());
        w->TXTmulti->setFocus();
        // The leading blanks are there to be trimmed: the first saved line begins with "Dear".
        QTest::keyClicks(w->TXTmulti, QStringLiteral("   Dear {DS~},"));
        QTest::keyClick(w->TXTmulti, Qt::Key_Return);
        // Twenty times five characters make 100, more than one line holds, so the save has to
        // divide it.
        const QString words = QStringLiteral("word ").repeated(20);
        QTest::keyClicks(w->TXTmulti, words);
        QVERIFY(w->sscsave->isEnabled());
        QCoreApplication::processEvents();
        shot(w, QStringLiteral("frmwped_edit"));
        sb.prompts.answer(QString());
        w->Save();
        // The typed line end kept as "", blanks trimmed, the long line divided at the wrap column.
        const QByteArray saved = sb.readBytes(QStringLiteral("demodata/DOCS/MEMO.DOC"));
        const QList<QByteArray> lines = saved.split('\n');
        // Splitting at LF leaves the CR on each piece. The backslash before it marks a line end
        // the user typed, as opposed to one made by wrapping.
        QCOMPARE(lines.value(0), QByteArray("Dear {DS~},\\\r"));
        // Four pieces at least: the greeting, two lines of words, and the empty piece after the
        // last line end.
        QVERIFY2(lines.size() >= 4, saved.constData()); // two lines of words and the end
        // The 77 includes the CR, so a saved line has at most 76 characters of text.
        for (const QByteArray& l : lines)
            QVERIFY(l.size() <= 77);
        QCOMPARE(GetSetting(QStringLiteral("DOCS"), QStringLiteral("OLD1")), QStringLiteral("DOCS\\MEMO.DOC"));
        QVERIFY(w->frminpst->isVisible());
        // Open the sample letter, change it, save under a new name without "." and another
        // folder refused.
        w->txtFLNA->setText(QStringLiteral("LETTER.DOC"));
        w->Edit();
        QVERIFY(w->TXTmulti->toPlainText().contains(QStringLiteral("{DS~}")));
        sb.prompts.answer(QStringLiteral("..\\x"));
        // This OK closes the refusal of the name. The text stays open, so the next Save can use it
        // again.
        sb.prompts.answer(MsgOk);
        w->Save();
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("demodata/x"))));
        sb.prompts.answer(QStringLiteral("letter2"));
        w->Save();
        // Nothing was typed into the letter, so equal bytes show that opening and saving a
        // document keeps its marked line ends and its wrapped lines as they were.
        QCOMPARE(sb.readBytes(QStringLiteral("demodata/DOCS/LETTER2.DOC")), sb.readBytes(QStringLiteral("demodata/DOCS/LETTER.DOC")));
        // Saving LETTER2 moves MEMO from first to second place among the recent documents. It
        // moves one place only, so opening LETTER.DOC took none.
        QCOMPARE(GetSetting(QStringLiteral("DOCS"), QStringLiteral("OLD2")), QStringLiteral("DOCS\\MEMO.DOC"));
        w->SSCExit->click();
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
    }

    // The codes sheet beside the document and rule editors and on the print screen is a table
    // drawn with line characters: each of its lines stays one line, whatever the window's width.
    void codesSheetLinesStayWhole_data() {
        // Each row gives the registry name of a form and the option code that must be set before
        // it is shown. Rows run as separate calls, each with a sandbox of its own.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("document editor") << "FRMWPED" << "WPED";
        QTest::newRow("rule editor") << "FRMWPER" << "WPER";
        QTest::newRow("print screen") << "FRMPRN6" << "WPPD";
    }
    void codesSheetLinesStayWhole() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        Sandbox sb;
        sampleSchool(sb);
        qep().OptionCode = code;
        QWidget* w = ScreenRegistry::show(form);
        QVERIFY(w);
        // Closed while the sandbox still answers the menu that comes back, pass or fail.
        const auto close = qScopeGuard([&] {
            if (form == u"FRMPRN6")
                closePrn6();
            else
                ScreenRegistry::unload(form);
            ScreenRegistry::unload(QStringLiteral("FRMQEP"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        });
        // The three forms share no type that has the sheet as a member, so it is looked up by its
        // object name.
        auto* sheet = w->findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
        QVERIFY(sheet);
        sheet->show();
        const int lines = sheet->document()->blockCount();
        // Guards the loop below, which would pass on an empty sheet without having checked
        // anything.
        QVERIFY2(lines > 10, qPrintable(sheet->toPlainText()));
        // Starts at the narrowest width the form asks for, where wrapping is likeliest, then tries
        // two wider ones.
        for (int extra : {0, 200, 600}) {
            w->resize(w->minimumSizeHint().width() + extra, w->height());
            // Lets the resize reach the sheet's layout before its lines are counted.
            QCoreApplication::processEvents();
            int wrapped = 0;
            // Each line of the sheet is a text block of its own; a block whose layout has more
            // than one line has been wrapped.
            for (QTextBlock b = sheet->document()->begin(); b.isValid(); b = b.next())
                wrapped += b.layout() && b.layout()->lineCount() > 1 ? 1 : 0;
            QVERIFY2(wrapped == 0, qPrintable(QStringLiteral("%1 of %2 lines wrapped at width %3").arg(wrapped).arg(lines).arg(w->width())));
        }
    }

    void ruleEditorSaves() {
        Sandbox sb;
        sampleSchool(sb);
        qep().OptionCode = QStringLiteral("WPER");
        auto* w = qobject_cast<FRMWPER*>(ScreenRegistry::show(QStringLiteral("FRMWPER")));
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Distribution Rule '26"));
        QVERIFY(!w->File1->findItems(QStringLiteral("GRADE8.RUL"), Qt::MatchFixedString).isEmpty());
        w->txtFLNA->setText(QStringLiteral("grade8"));
        w->Edit();
        QVERIFY(w->editFace->isVisible());
        // The cells run four to a row: item, relation, value, join. Column c of row r, both from
        // 0, is txtbk[4 * r + c], so 16 to 19 are the fifth row.
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("D23"));
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("0"));
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("8"));
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("L"));
        // Typing: the join takes A, O, L only, upper-cased; a comma becomes a backslash; items upper-case.
        w->txtbk[3]->setFocus();
        w->txtbk[3]->selectAll();
        QTest::keyClicks(w->txtbk[3], QStringLiteral("a"));
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("A"));
        w->txtbk[3]->selectAll();
        // The A is selected when the blank is typed, so a refused key must also leave the selected
        // text in place.
        QTest::keyClicks(w->txtbk[3], QStringLiteral(" "));
        QCOMPARE(w->txtbk[3]->text(), QStringLiteral("A"));
        w->txtbk[16]->setFocus();
        QTest::keyClicks(w->txtbk[16], QStringLiteral("r1"));
        w->txtbk[17]->setFocus();
        QTest::keyClicks(w->txtbk[17], QStringLiteral("7"));
        w->txtbk[18]->setFocus();
        // The comma has to be turned into a backslash because commas separate the fields of a line
        // in the rule file.
        QTest::keyClicks(w->txtbk[18], QStringLiteral("Lane, M"));
        w->txtbk[19]->setFocus();
        QTest::keyClicks(w->txtbk[19], QStringLiteral("l"));
        QCOMPARE(w->txtbk[16]->text(), QStringLiteral("R1"));
        QCOMPARE(w->txtbk[18]->text(), QStringLiteral("Lane\\ M"));
        QVERIFY(w->sscsave->isEnabled());
        sb.prompts.answer(QString()); // the current name
        w->Save();
        // A saved row is 49 characters: item in 4, relation in 1 and join in 1, each followed by a
        // comma, which makes 9, then the value padded to 40. The join stands before the value
        // here, though the grid shows it after. Empty rows are written too, which keeps R1 in
        // fifth place.
        const QString blank = QStringLiteral("    , , ,") + QString(40, u' ');
        QCOMPARE(QString::fromLatin1(sb.readBytes(QStringLiteral("demodata/DOCS/GRADE8.RUL"))),
                 QStringList({QStringLiteral("D23 ,0,A,8").leftJustified(49), blank, blank, blank,
                              QStringLiteral("R1  ,7,L,Lane\\ M").leftJustified(49)})
                         .join(QStringLiteral("\r\n"))
                     + QStringLiteral("\r\n"));
        QVERIFY(w->frminpst->isVisible());
        // Saved on another machine since it was opened: asked, and No keeps the other's work.
        w->txtFLNA->setText(QStringLiteral("GRADE8.RUL"));
        w->Edit();
        // Written after Edit has read the rule, as another machine would do it, so the file no
        // longer matches what the editor opened.
        sb.writeBytes(QStringLiteral("demodata/DOCS/GRADE8.RUL"), "D9  ,0,L,3                                       \r\n");
        w->txtbk[2]->setText(QStringLiteral("9"));
        sb.prompts.answer(QString());
        // The empty answer above accepts the current name; this No answers the warning that the
        // file has changed since.
        sb.prompts.answer(MsgNo);
        w->Save();
        QVERIFY(sb.prompts.texts().last().contains(QStringLiteral("was saved on another machine")));
        QCOMPARE(sb.readBytes(QStringLiteral("demodata/DOCS/GRADE8.RUL")), QByteArray("D9  ,0,L,3                                       \r\n"));
        shot(w, QStringLiteral("frmwper_edit"));
        // A new name that exists is replaced only when the user says so.
        sb.prompts.answer(QStringLiteral("last"));
        sb.prompts.answer(MsgYes);
        w->Save();
        // The declined save kept the grid, so LAST.RUL gets both changes: the join A from the
        // first save and the 9 typed after reopening.
        QVERIFY(sb.readBytes(QStringLiteral("demodata/DOCS/LAST.RUL")).startsWith("D23 ,0,A,9"));
        // Leaving while the sandbox answers the menu's questions.
        w->SSCExit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMWPER")) || !ScreenRegistry::find(QStringLiteral("FRMWPER"))->isVisible());
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
    }

    // The grid's relation and join cells go through the shared entry checks: a character they
    // never hold is refused as typed, and a value put in by a paste is named before a save.
    void ruleEditorCellChecks_data() {
        // The number is the column within a row: 0 the item, 1 the relation, 3 the join. "kept" is
        // what the box shows after typing, empty when the key was refused.
        QTest::addColumn<int>("cell");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("relation digit") << 1 << QStringLiteral("7") << QStringLiteral("7");
        QTest::newRow("relation blank") << 1 << QStringLiteral(" ") << QStringLiteral(" ");
        QTest::newRow("relation letter") << 1 << QStringLiteral("x") << QString();
        QTest::newRow("relation comma") << 1 << QStringLiteral(",") << QString();
        QTest::newRow("join small a") << 3 << QStringLiteral("a") << QStringLiteral("A");
        QTest::newRow("join o") << 3 << QStringLiteral("O") << QStringLiteral("O");
        QTest::newRow("join last") << 3 << QStringLiteral("l") << QStringLiteral("L");
        QTest::newRow("join other letter") << 3 << QStringLiteral("x") << QString();
        // A join refuses a blank, while a relation takes one.
        QTest::newRow("join blank") << 3 << QStringLiteral(" ") << QString();
        QTest::newRow("join digit") << 3 << QStringLiteral("1") << QString();
        QTest::newRow("item stays free") << 0 << QStringLiteral("a5") << QStringLiteral("A5");
    }
    void ruleEditorCellChecks() {
        QFETCH(int, cell);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Sandbox sb;
        sampleSchool(sb);
        qep().OptionCode = QStringLiteral("WPER");
        auto* w = qobject_cast<FRMWPER*>(ScreenRegistry::show(QStringLiteral("FRMWPER")));
        QVERIFY(w);
        // A new name opens an empty grid, so the box shows only what the keys put there.
        w->txtFLNA->setText(QStringLiteral("fresh"));
        w->Edit();
        // Adding 4 picks the second row: column 3, the join, is txtbk[7].
        QLineEdit* box = w->txtbk[4 + cell];
        box->setFocus();
        // The number of prompts is compared before and after the typing, because a refused key
        // must be ignored without a message.
        const qsizetype asked = sb.prompts.log.size();
        QTest::keyClicks(box, typed);
        // Read before the editor is left, since its boxes go with it. The comparisons come after
        // leaving, so that a failing row still closes the editor while the sandbox can answer.
        const QString got = box->text();
        const qsizetype askedAfter = sb.prompts.log.size();
        leaveRuleEditor(w);
        QCOMPARE(got, kept);
        QCOMPARE(askedAfter, asked);
    }
    void ruleEditorRefusesPastedValues() {
        Sandbox sb;
        sampleSchool(sb);
        qep().OptionCode = QStringLiteral("WPER");
        auto* w = qobject_cast<FRMWPER*>(ScreenRegistry::show(QStringLiteral("FRMWPER")));
        QVERIFY(w);
        w->txtFLNA->setText(QStringLiteral("GRADE8"));
        w->Edit();
        const QByteArray before = sb.readBytes(QStringLiteral("demodata/DOCS/GRADE8.RUL"));
        struct Case {
            int cell;
            QString pasted;
            QString message;
        };
        const Case cases[] = {
            {1, QStringLiteral("x"), QStringLiteral("Relation: enter a whole number from 0 to 9.")},
            {3, QStringLiteral("Z"), QStringLiteral("Join: Z is not A (And), O (Or) or L (Last).")},
        };
        for (const Case& c : cases) {
            const QString was = w->txtbk[c.cell]->text();
            // setText goes past the key checks, as the test needs, but it also clears the modified
            // mark. That mark and the save button are set by hand to give the state an edit by the
            // user leaves.
            w->txtbk[c.cell]->setText(c.pasted);
            w->txtbk[c.cell]->setModified(true);
            w->sscsave->setEnabled(true);
            // One answer is enough: the cell check comes before the question for a name, so Save
            // stops at its message and writes nothing.
            sb.prompts.answer(MsgOk);
            w->Save();
            QCOMPARE(sb.prompts.texts().last(), c.message);
            QVERIFY(w->editFace->isVisible());
            QCOMPARE(sb.readBytes(QStringLiteral("demodata/DOCS/GRADE8.RUL")), before);
            // Put back so that the next case's message is about its own cell and not this one.
            w->txtbk[c.cell]->setText(was);
            QCoreApplication::processEvents();
        }
        leaveRuleEditor(w);
    }

    void studentLetterToFile() {
        Sandbox sb;
        sampleSchool(sb);
        FRMPRN6* w = openPrn6(QStringLiteral("WPPD"));
        QVERIFY(w);
        QVERIFY(w->File2->count() >= 6);
        QVERIFY(w->Text2->toPlainText().startsWith(QStringLiteral("        THIS DOCUMENT CONTAINS")));
        QVERIFY(!w->cmdprint->isEnabled());
        shot(w, QStringLiteral("frmprn6_choice"));
        chooseDocument(w, QStringLiteral("letter"));
        // Continue reads the kind of record from the document: S shows the range panel, A the
        // panel with the alumni numbers, and never both here.
        QCOMPARE(w->RecordKind, QStringLiteral("S"));
        QVERIFY(w->rangePanel->isVisible());
        QVERIFY(!w->PicInd->isVisible());
        QVERIFY(w->cmdprint->isEnabled());
        QVERIFY(w->Cmbs->count() > 100);
        // First and last of the range are both included: 1 to 3 gives three letters.
        w->txtsren[0]->setText(QStringLiteral("1"));
        w->txtsren[1]->setText(QStringLiteral("3"));
        // The output choices by index: 1 the screen, 2 paper, 3 a text file, 4 the word processor.
        w->optprint[3]->click();
        sb.prompts.answer(MsgOk); // Document printed.
        w->cmdprint->click();
        const QString text = outputFile(sb);
        QCOMPARE(text.count(QStringLiteral("Dear ")), 3);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Document printed.")));
        QVERIFY2(w->LBLMESS->text().startsWith(QStringLiteral("Total items printed 3")), qPrintable(w->LBLMESS->text()));
        shot(w, QStringLiteral("frmprn6_students"));
        // The same letter on paper, which without a printer is a PDF file in the documents folder.
        w->txtsren[1]->setText(QStringLiteral("1"));
        w->optprint[2]->click();
        sb.prompts.answer(MsgOk);
        w->cmdprint->click();
        const QStringList pdfs = QDir(sb.path(QStringLiteral("demodata/DOCS"))).entryList({QStringLiteral("*.PDF"), QStringLiteral("*.pdf")});
        QVERIFY2(!pdfs.isEmpty(), qPrintable(QDir(sb.path(QStringLiteral("demodata/DOCS"))).entryList().join(u' ')));
        const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            // QFile::copy does not overwrite, so the picture of an earlier run has to be removed
            // first.
            QFile::remove(dir + QStringLiteral("/letter.pdf"));
            QFile::copy(sb.path(QStringLiteral("demodata/DOCS/")) + pdfs.first(), dir + QStringLiteral("/letter.pdf"));
        }
    }

    void ruleLoadsIntoGrid() {
        Sandbox sb;
        sampleSchool(sb);
        FRMPRN6* w = openPrn6(QStringLiteral("WPPD"));
        chooseDocument(w, QStringLiteral("LETTER.DOC"));
        w->OPTtys[3]->click();
        QVERIFY(w->picrl->isVisible());
        QCOMPARE(w->LbLTyp->text(), QStringLiteral("Enter Rule name or Select from list."));
        // Called directly with a file name, in place of a click in the list. It fills the grid and
        // moves the choice on from OPTtys[3] to OPTtys[1].
        w->ruleOrListPicked(QStringLiteral("LAST.RUL"));
        QVERIFY(w->OPTtys[1]->isChecked());
        QVERIFY(w->Pictarget->isVisible());
        // The same four columns to a row as in the rule editor: LAST.RUL has B1 with relation 5
        // joined by A to D23 with value 6. The third row, from cell 8, stays empty.
        QCOMPARE(w->TxtTar[0]->text(), QStringLiteral("B1"));
        QCOMPARE(w->TxtTar[1]->text(), QStringLiteral("5"));
        QCOMPARE(w->TxtTar[3]->text(), QStringLiteral("A"));
        QCOMPARE(w->TxtTar[4]->text(), QStringLiteral("D23"));
        QCOMPARE(w->TxtTar[6]->text(), QStringLiteral("6"));
        QVERIFY(w->TxtTar[4]->isVisible());
        QVERIFY(w->TxtTar[8]->text().isEmpty());
        shot(w, QStringLiteral("frmprn6_grid"));
        // A first join of "l" hides rows 2-5; "seq" as the first target shows the sequence boxes.
        w->TxtTar[3]->setText(QStringLiteral("l"));
        QVERIFY(!w->TxtTar[4]->isVisible());
        QVERIFY(!w->chkseq->isVisible());
        w->TxtTar[2]->setText(QStringLiteral("seq"));
        QVERIFY(w->chkseq->isVisible());
        QVERIFY(w->TXTTarN[0]->isVisible());
    }

    void alumniDocumentAndSearch() {
        Sandbox sb;
        sampleSchool(sb);
        FRMPRN6* w = openPrn6(QStringLiteral("WPPD"));
        chooseDocument(w, QStringLiteral("ALUMNI.DOC"));
        QCOMPARE(w->RecordKind, QStringLiteral("A"));
        QVERIFY(w->PicInd->isVisible());
        QVERIFY(!w->rangePanel->isVisible());
        // The last number opens preset well above 10. It is cut to 2 below so that just two
        // letters are printed.
        QVERIFY(w->TxtSN[1]->text().toInt() > 10);
        w->TxtSN[1]->setText(QStringLiteral("2"));
        w->optprint[3]->click();
        sb.prompts.answer(MsgOk);
        w->cmdprint->click();
        QCOMPARE(outputFile(sb).count(QStringLiteral("Dear ")), 2);
        shot(w, QStringLiteral("frmprn6_alumni"));
    }

    // Three runs of four labels follow the count. The screen run leaves 4, the PDF run reaches 8
    // and sets it back to 0, and the run taken for a printer gives 4, which the answer No keeps.
    void labelsAskOnlyOnPaper() {
        Sandbox sb;
        sampleSchool(sb);
        FRMPRN6* w = openPrn6(QStringLiteral("WPPD"));
        chooseDocument(w, QStringLiteral("LABELS.DOC"));
        w->txtsren[1]->setText(QStringLiteral("4"));
        w->optprint[1]->click();
        sb.prompts.answer(MsgOk);
        w->cmdprint->click();
        // The list must contain the whole message, leading blank included, so a longer number
        // ending in 4 would not match.
        QVERIFY2(sb.prompts.texts().contains(QStringLiteral(" 4 labels printed.")), qPrintable(sb.prompts.texts().join(u'|')));
        QCOMPARE(w->PrintedItemCount, 4); // kept: only the eject question resets it
        // Paper that is a PDF file keeps no sheet: counted, never asked about ejecting it.
        w->optprint[2]->click();
        sb.prompts.answer(MsgOk);
        w->cmdprint->click();
        QVERIFY2(sb.prompts.texts().contains(QStringLiteral(" 8 labels printed.")), qPrintable(sb.prompts.texts().join(u'|')));
        QVERIFY(!sb.prompts.texts().join(u'|').contains(QStringLiteral("eject")));
        QCOMPARE(w->PrintedItemCount, 0);
        // A printer's paper asks, and No keeps the sheet and the count for the next run.
        setPdfPaperTakenForPrinter(true);
        w->optprint[2]->click();
        sb.prompts.answer(MsgNo);
        w->cmdprint->click();
        // The switch holds for the whole process, so it is put back straight after the click,
        // before a check can end the test.
        setPdfPaperTakenForPrinter(false);
        QVERIFY(sb.prompts.texts().contains(QStringLiteral(" 4 labels printed.\nDo you wish to eject\nthe page from your printer?")));
        QCOMPARE(w->PrintedItemCount, 4);
        QVERIFY(ScreenWindowText().contains(QStringLiteral("Brookfield")) || ScreenWindowText().size() > 100);
        const QString dir = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            if (QWidget* scr = screenWindow(false)) {
                scr->resize(900, 600);
                scr->show();
                QCoreApplication::processEvents();
                scr->grab().save(dir + QStringLiteral("/frmprn6_labels_output.png"));
            }
        }
    }

    void nameOutsideTheFolderIsRefused() {
        Sandbox sb;
        sampleSchool(sb);
        FRMPRN6* w = openPrn6(QStringLiteral("WPPD"));
        // The name points to the folder above the documents. The print button, disabled until a
        // document is accepted, has to stay so, and the user has to be told.
        chooseDocument(w, QStringLiteral("..\\QEPDEMO.DAT"));
        QVERIFY(!w->cmdprint->isEnabled());
        QVERIFY(sb.prompts.log.size() >= 1);
    }

    // Through the word processor a typed paragraph runs on as one paragraph until its hard
    // break, each letter's merged values in place, and the document is read back whole.
    void studentLetterToWordProcessor() {
        Sandbox sb;
        sampleSchool(sb);
        FRMPRN6* w = openPrn6(QStringLiteral("WPPD"));
        QVERIFY(w);
        chooseDocument(w, QStringLiteral("letter"));
        w->txtsren[0]->setText(QStringLiteral("1"));
        w->txtsren[1]->setText(QStringLiteral("2"));
        w->optprint[4]->click();
        // The name is given relative to the data folder, so the file is read back from
        // demodata/DOCS.
        w->TXTFNAME->setText(QStringLiteral("DOCS\\LETTERS.ODT"));
        sb.prompts.answer(MsgOk);
        w->cmdprint->click();
        const auto paragraphs = WordDocument::readParagraphs(sb.path(QStringLiteral("demodata/DOCS/LETTERS.ODT")));
        // Without a value the file could not be read back; the prompts shown on failure tell what
        // the screen said instead.
        QVERIFY2(paragraphs.has_value(), qPrintable(sb.prompts.texts().join(u'|')));
        QStringList dear, body;
        int pageStarts = 0;
        for (const WordDocument::Paragraph& p : *paragraphs) {
            const QString t = p.text().trimmed(); // the margin stands before each paragraph
            pageStarts += p.pageBreakBefore || t.startsWith(u'\f') ? 1 : 0;
            if (t.startsWith(QStringLiteral("Dear ")))
                dear << t;
            if (t.contains(QStringLiteral("The first quarter has ended")))
                body << t;
        }
        QCOMPARE(dear.size(), 2);
        QCOMPARE(dear[0], QStringLiteral("Dear Mr. Abernathy,"));
        QCOMPARE(body.size(), 2);
        for (const QString& t : body) {
            // "getting on." and "Homeroom" must stand in one paragraph with a single blank between
            // them.
            QVERIFY2(t.contains(QStringLiteral("getting on. Homeroom ")) && t.endsWith(QStringLiteral("so far this year.")), qPrintable(t));
            // No brace left means the codes were replaced by values; a double blank or a line feed
            // would betray a badly joined line.
            QVERIFY(!t.contains(u'{') && !t.contains(u'\n') && !t.contains(QStringLiteral("  ")));
        }
        QVERIFY2(body[0].contains(QStringLiteral("how Imogen is getting on")), qPrintable(body[0]));
        QVERIFY(pageStarts >= 1); // the second letter starts a page of its own
    }

    void viewFile() {
        Sandbox sb;
        sampleSchool(sb);
        FRMPRN6* w = openPrn6(QStringLiteral("WPVF"));
        QVERIFY(w);
        // There is no Continue step in the viewer: a selected file can be shown at once.
        QVERIFY(!w->SSCCont->isVisible());
        // The viewer opens small, beside the output window, not at the document screen's size:
        // no larger than its list, its device panel and their texts need.
        QCOMPARE(w->height(), std::max(206, w->minimumSizeHint().height()));
        QVERIFY(w->width() >= w->minimumSizeHint().width());
        QVERIFY(w->width() < 480);
        const auto items = w->File2->findItems(QStringLiteral("ROSTER.DOC"), Qt::MatchFixedString);
        QCOMPARE(items.size(), 1);
        w->File2->setCurrentItem(items.first());
        QVERIFY(w->cmdprint->isEnabled());
        w->optprint[1]->click();
        sb.prompts.answer(MsgOk);
        w->cmdprint->click();
        // Three backslashes and LIST once the escapes are read: the viewer shows the document's
        // command line as text instead of carrying it out.
        QVERIFY(ScreenWindowText().contains(QStringLiteral("\\\\\\LIST")));
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Document printed.")));
        shot(w, QStringLiteral("frmprn6_view"));
    }
};

// QTEST_MAIN supplies the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(TestDocumentScreens)
#include "tst_document_screens.moc"
