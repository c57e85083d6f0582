// The output layer on the text file and the on-screen window: the bytes a report leaves in the
// file, the page marks in the window, continued lines and tabs, the file-exists answers, the
// "printed" message, output errors and the full window's Next Block.
#include "output/data_export.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "output/screen_window.h"
#include "print_screen_fixture.h"
#include "test_support.h"
#include <QAction>
#include <QFileInfo>
#include <QFontInfo>
#include <QPlainTextEdit>

using namespace qm;
using qm::test::Sandbox;
using qm::test::TestPrintScreen;

namespace {
const QString kMarker = QString::fromUtf16(kPageBreakMarker);

// Scripted answers whose Next Block wait presses the window's Next Block, as a user would.
class NextBlockPrompts : public ScriptedPrompts {
public:
    int nextBlocks = 0;
    bool errorScreen(const ErrorScreenRequest& r) override {
        const bool ok = ScriptedPrompts::errorScreen(r);
        if (r.wait == ErrorScreenRequest::Wait::NextBlock) {
            ++nextBlocks;
            screenWindow(false)->MnuNextBl->trigger();
        }
        return ok;
    }
};

} // namespace

class TestOutputLayer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        qm::test::useLineDrawFonts();
    }
    void cleanup() {
        discardScreenWindow();
        discardPageView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setScreenTextCapacity(4 * 1024 * 1024);
    }

    // The whole run of the test print screen to a file gives exactly the expected bytes.
    void textFileRunMatchesGolden() {
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        TestPrintScreen screen;
        screen.choose(DeviceTextFile);
        QCOMPARE(screen.TXTFNAME->text(), QStringLiteral("data/DOCS/QEPOUT.DOC"));
        QVERIFY(screen.FrmFName->isVisibleTo(&screen));
        screen.cmdprint->click();
        const QByteArray got = sb.readBytes(QStringLiteral("data/DOCS/QEPOUT.DOC"));
        QFile expected(qm::test::fixturePath(QStringLiteral("output/expected/report_file.txt")));
        QVERIFY(expected.open(QIODevice::ReadOnly));
        QCOMPARE(got, expected.readAll());
        QCOMPARE(test::printedToFileCount(sb.prompts.texts()), 1);
        QCOMPARE(outputState().PageCount, int16_t(2));
    }

    void lineContinuation_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("openLine");
        QTest::newRow("plus alone leaves the line open") << QStringList{QStringLiteral("+")} << QByteArray() << QString();
        QTest::newRow("empty line is a line end") << QStringList{QString()} << QByteArray("\r\n") << QString();
        QTest::newRow("double plus keeps one") << QStringList{QStringLiteral("ab++")} << QByteArray("ab+") << QStringLiteral("ab+");
        QTest::newRow("pieces join") << QStringList{QStringLiteral("a+"), QStringLiteral("b+"), QStringLiteral("c")} << QByteArray("abc\r\n")
                                     << QString();
        QTest::newRow("box characters stay UTF-8") << QStringList{QStringLiteral("┌─┐")} << QByteArray("\xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\r\n")
                                                   << QString();
        // Each piece is written as it stands: a pair split between two pieces is not joined.
        const QString high(QChar(0xD834)), low(QChar(0xDD1E));
        QTest::newRow("a pair split between pieces") << QStringList{u'a' + high + u'+', low} << (QByteArray("a") + high.toUtf8() + low.toUtf8() + "\r\n")
                                                     << QString();
        // Every width of UTF-8 character, each at its boundary, as Qt converts it.
        const QString widths = QStringLiteral("a\u007F\u0080é\u07FF\u0800€┤\uFFFF");
        QTest::newRow("one to three bytes") << QStringList{widths} << (widths.toUtf8() + "\r\n") << QString();
        QTest::newRow("a whole pair") << QStringList{u'x' + high + low + u'y'} << (u'x' + high + low + u'y').toUtf8() + "\r\n"
                                      << QString();
        QTest::newRow("a lone half after text") << QStringList{QStringLiteral("é┤") + low} << (QStringLiteral("é┤") + low).toUtf8() + "\r\n"
                                                << QString();
    }
    void lineContinuation() {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, openLine);
        Sandbox sb;
        OpenOutput(QStringLiteral("out.txt"), DeviceTextFile, 8.5, 11);
        for (const QString& l : lines)
            PrintLine(l);
        QCOMPARE(outputState().OutputLineBuffer, openLine);
        CloseOutput();
        QCOMPARE(sb.readBytes(QStringLiteral("out.txt")), bytes);
    }

    // An export row has as many fields as it is given, whatever they hold; a "+" at its end
    // stays its last character.
    void exportRowKeepsItsFields_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QStringList{QStringLiteral("A71"), QStringLiteral("OLSEN "), QString()} << QByteArray("A71~OLSEN ~\r\n");
        QTest::newRow("a tilde inside a field") << QStringList{QStringLiteral("12 Cedar~Court"), QStringLiteral("~NY~")}
                                                << QByteArray("12 Cedar Court~ NY \r\n");
        QTest::newRow("line ends inside a field") << QStringList{QStringLiteral("a\r\nb"), QStringLiteral("c\nd")} << QByteArray("a  b~c d\r\n");
        QTest::newRow("a plus at the end") << QStringList{QStringLiteral("x"), QStringLiteral("C+")} << QByteArray("x~C+\r\n");
    }
    void exportRowKeepsItsFields() {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, bytes);
        Sandbox sb;
        OpenOutput(QStringLiteral("out.txt"), DeviceTextFile, 8.5, 11);
        PrintExportRow(fields);
        CloseOutput();
        QCOMPARE(sb.readBytes(QStringLiteral("out.txt")), bytes);
    }

    void tabsOnFileAndWindow_data() {
        QTest::addColumn<int>("device");
        QTest::addRow("file") << int(DeviceTextFile);
        QTest::addRow("screen") << int(DeviceScreen);
    }
    void tabsOnFileAndWindow() {
        QFETCH(int, device);
        Sandbox sb;
        OpenOutput(QStringLiteral("tabs.txt"), device, 8.5, 11);
        OutputTab(10);
        PrintLine(QStringLiteral("X"));
        PrintLine(QStringLiteral("abcdef+"));
        OutputTab(4); // at or left of the open line: nothing
        PrintLine(QStringLiteral("g"));
        PrintLineFixedPitch(QStringLiteral("fixed+"));
        OutputTab(3); // fixed pitch pieces are not counted
        PrintLine(QStringLiteral("h"));
        CloseOutput();
        const QString expected = QStringLiteral("          X\nabcdefg\nfixed   h\n");
        if (device == DeviceTextFile)
            QCOMPARE(QString::fromUtf8(sb.readBytes(QStringLiteral("tabs.txt"))), QString(expected).replace(u'\n', QStringLiteral("\r\n")));
        else
            QCOMPARE(ScreenWindowText(), expected);
    }

    // Add, destroy, stop and the close box of the file-exists prompt.
    void existingFile_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<bool>("aborted");
        QTest::newRow("add") << 0 << QByteArray("old\r\nnew\r\n") << false;
        QTest::newRow("destroy") << 1 << QByteArray("new\r\n") << false;
        QTest::newRow("stop") << 2 << QByteArray("old\r\n") << true;
        QTest::newRow("close box") << -1 << QByteArray("old\r\n") << true;
    }
    void existingFile() {
        QFETCH(int, answer);
        QFETCH(QByteArray, after);
        QFETCH(bool, aborted);
        Sandbox sb;
        qep().DataPath = QStringLiteral("DATA\\");
        sb.writeBytes(QStringLiteral("DATA/report.txt"), "old\r\n");
        sb.prompts.answer(answer);
        OpenOutput(QStringLiteral("REPORT.TXT"), DeviceTextFile, 8.5, 11);
        QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("FRMQEPFP"));
        QVERIFY(sb.prompts.log.first().text.startsWith(QStringLiteral("CAUTION - FILE\r\n")));
        QVERIFY(sb.prompts.log.first().text.endsWith(QStringLiteral("\r\nALREADY EXISTS.\r\nDo you want to:")));
        QCOMPARE(qep().PrintAborted == -1, aborted);
        PrintLine(QStringLiteral("new"));
        CloseOutput();
        CloseOutput(); // the print screen's exit: no second message
        QCOMPARE(sb.readBytes(QStringLiteral("DATA/report.txt")), after);
        QCOMPARE(test::printedToFileCount(sb.prompts.texts()), aborted ? 0 : 1);
        QCOMPARE(outputState().FileExistsAnswer, QString(QStringLiteral("ADSS")[answer < 0 ? 3 : answer]));
    }

    // A run to a text file says it printed, naming the file, only when it printed a line; a
    // run that printed nothing (a list built, a choice missing) says nothing.
    void printedToFileNamesTheFile_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("there"); // the file is there, and the run adds to it
        QTest::newRow("lines") << QStringList{QStringLiteral("one"), QStringLiteral("two")} << false;
        QTest::newRow("an empty line") << QStringList{QString()} << false;
        QTest::newRow("lines added") << QStringList{QStringLiteral("one")} << true;
        QTest::newRow("nothing") << QStringList{} << false;
        QTest::newRow("nothing added") << QStringList{} << true;
    }
    void printedToFileNamesTheFile() {
        QFETCH(QStringList, lines);
        QFETCH(bool, there);
        Sandbox sb;
        if (there) {
            sb.writeBytes(QStringLiteral("out.txt"), "old\r\n");
            sb.prompts.answer(0);
        }
        OpenOutput(QStringLiteral("out.txt"), DeviceTextFile, 8.5, 11);
        for (const QString& line : lines)
            PrintLine(line);
        CloseOutput();
        const QString said = QStringLiteral("Document printed to file ") + QDir::toNativeSeparators(QFileInfo(QStringLiteral("out.txt")).absoluteFilePath()) + u'.';
        QCOMPARE(sb.prompts.texts().filter(QStringLiteral("Document printed")), lines.isEmpty() ? QStringList() : QStringList{said});
        if (there && lines.isEmpty())
            QCOMPARE(sb.readBytes(QStringLiteral("out.txt")), QByteArray("old\r\n"));
    }

    void fileNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("bare name goes into the data folder") << QStringLiteral("out.txt") << QStringLiteral("data/out.txt");
        QTest::newRow("sub-folder with backslash") << QStringLiteral("DOCS\\out.txt") << QStringLiteral("data/DOCS/out.txt");
        QTest::newRow("default name already in the data folder") << QStringLiteral("data\\DOCS\\QEPOUT.DOC")
                                                                 << QStringLiteral("data/DOCS/QEPOUT.DOC");
        QTest::newRow("absolute name as it is") << QStringLiteral("@abs/elsewhere.txt") << QStringLiteral("abs/elsewhere.txt");
    }
    void fileNames() {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        typed.replace(QStringLiteral("@"), sb.path() + u'/');
        OpenOutput(typed, DeviceTextFile, 8.5, 11);
        PrintLine(QStringLiteral("x"));
        CloseOutput();
        // A ".DOC" begins with the byte-order mark word processors need.
        const QByteArray mark = written.endsWith(QLatin1String(".DOC")) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
        QCOMPARE(sb.readBytes(written), mark + "x\r\n");
    }

    // A report printed to a file named like one of the program's data files used to be added
    // to that file (the roster); the name is refused and nothing is written.
    void dataFileNamesAreRefusedForOutput_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("device");
        QTest::newRow("roster") << QStringLiteral("STUDENT.L26") << int(DeviceTextFile);
        QTest::newRow("roster in a sub-folder of the data folder") << QStringLiteral("data\\student.l26") << int(DeviceTextFile);
        QTest::newRow("class list") << QStringLiteral("SMITH.G26") << int(DeviceTextFile);
        QTest::newRow("ID file, absolute") << QStringLiteral("@QEP.DAT") << int(DeviceTextFile);
        QTest::newRow("word processor") << QStringLiteral("COURSE.L26") << int(DeviceWordProcessor);
        QTest::newRow("payment journal") << QStringLiteral("BILLS26\\PAYMENTS.5") << int(DeviceTextFile);
        QTest::newRow("day file") << QStringLiteral("ABS26\\abstardy.12") << int(DeviceTextFile);
        QTest::newRow("class absence file") << QStringLiteral("ABS26\\ClassAbs.12") << int(DeviceTextFile);
        QTest::newRow("permanent record") << QStringLiteral("H30\\PERMREC.H30") << int(DeviceTextFile);
        QTest::newRow("individual record") << QStringLiteral("H30\\AbIm.H30") << int(DeviceTextFile);
    }
    void dataFileNamesAreRefusedForOutput() {
        QFETCH(QString, typed);
        QFETCH(int, device);
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        const QByteArray kept(512, 's');
        for (const char* name : {"data/STUDENT.L26", "data/SMITH.G26", "data/COURSE.L26", "QEP.DAT", "data/BILLS26/PAYMENTS.5",
                                 "data/ABS26/ABSTARDY.12", "data/ABS26/ClassAbs.12", "data/H30/PERMREC.H30", "data/H30/AbIm.H30"})
            sb.writeBytes(QLatin1String(name), kept);
        typed.replace(QStringLiteral("@"), sb.path() + u'/');
        OpenOutput(typed, device, 8.5, 11);
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        QVERIFY(!outputRunActive());
        PrintLine(QStringLiteral("a line of the report"));
        CloseOutput();
        QCOMPARE(sb.prompts.texts().value(0), typed + QStringLiteral(" is the name of one of the program's data files.  "
                                                                     "Please choose another file name for the report."));
        for (const char* name : {"data/STUDENT.L26", "data/SMITH.G26", "data/COURSE.L26", "QEP.DAT", "data/BILLS26/PAYMENTS.5",
                                 "data/ABS26/ABSTARDY.12", "data/ABS26/ClassAbs.12", "data/H30/PERMREC.H30", "data/H30/AbIm.H30"})
            QCOMPARE(sb.readBytes(QLatin1String(name)), kept);
    }

    // A name climbing out of the data folder is refused with the rule in the message.
    void namesClimbingOutAreRefused() {
        Sandbox sb;
        qep().DataPath = QStringLiteral("data\\");
        QDir().mkpath(sb.path(QStringLiteral("data")));
        const QString typed = QStringLiteral("..\\outside.txt");
        OpenOutput(typed, DeviceTextFile, 8.5, 11);
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        PrintLine(QStringLiteral("a line"));
        CloseOutput();
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("outside.txt"))));
        QVERIFY2(sb.prompts.texts().value(0).contains(QStringLiteral("never above it")), qPrintable(sb.prompts.texts().value(0)));
    }

    // A write that fails and is not retried ends the report, not the program. The line is held
    // in the run's block, so the failure comes when the run ends, in place of its message.
    void failingWriteEndsTheReport() {
        Sandbox sb;
        OpenOutput(QStringLiteral("/dev/full"), DeviceTextFile, 8.5, 11);
        QCOMPARE(qep().PrintAborted, int16_t(0));
        PrintLine(QStringLiteral("line"));
        CloseOutput();
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        QVERIFY(!outputRunActive());
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists() && !QFileInfo(QStringLiteral("/dev/full")).isFile());
        const QStringList texts = sb.prompts.texts();
        QVERIFY(std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(QStringLiteral("An error has occurred\r\nin routine")); }));
        QCOMPARE(test::printedToFileCount(texts), 0);
        const qsizetype asked = sb.prompts.log.size();
        PrintLine(QStringLiteral("more")); // dropped, no second error
        CloseOutput();
        QCOMPARE(sb.prompts.log.size(), asked);
    }

    void unopenableFileEndsTheRunQuietly() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("blocker"), "x");
        OpenOutput(sb.path(QStringLiteral("blocker/sub/out.txt")), DeviceTextFile, 8.5, 11);
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        PrintLine(QStringLiteral("dropped"));
        CloseOutput();
        QCOMPARE(test::printedToFileCount(sb.prompts.texts()), 0);
    }

    // A font that is not installed falls back to an installed fixed-pitch font without the
    // font error; the old line-drawing names map to one.
    void missingFontsFallBackToFixedPitch_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("old line-draw font") << QStringLiteral("MS LineDraw");
        QTest::newRow("old terminal font") << QStringLiteral("Terminal");
        QTest::newRow("font that no system has") << QStringLiteral("No Such Font 123");
    }
    void missingFontsFallBackToFixedPitch() {
        QFETCH(QString, name);
        Sandbox sb;
        const QString family = installedFontFamily(name);
        QVERIFY(!family.isEmpty());
        QFont f(family);
        QVERIFY(QFontDatabase::isFixedPitch(QFontInfo(f).family()) || QFontInfo(f).fixedPitch());
        OpenOutput(QString(), DeviceScreen, 8.5, 11);
        SetOutputFontName(name);
        CloseOutput();
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // The window gets one marker line per page, and a new run is appended to the old text.
    void screenWindowGetsPageMarks() {
        Sandbox sb;
        TestPrintScreen screen;
        screen.report = [] { qm::test::sampleReport(2, 1); };
        screen.cmdprint->click();
        const QStringList lines = ScreenWindowText().split(u'\n');
        QCOMPARE(lines.count(kMarker), 2);
        QCOMPARE(lines[0], QStringLiteral("REPORT CARD - Ada Quill"));
        QCOMPARE(lines[6], QStringLiteral("Homeroom:   7A"));
        QCOMPARE(lines[8], kMarker);
        screen.cmdprint->click();
        QCOMPARE(ScreenWindowText().split(u'\n').count(kMarker), 4);
        QCOMPARE(test::printedToFileCount(sb.prompts.texts()), 0);
    }

    // A full window waits for Next Block, which empties it; the line that did not fit opens the
    // next block.
    void fullWindowTakesNextBlock() {
        Sandbox sb;
        NextBlockPrompts prompts;
        setScreenTextCapacity(45);
        ShowScreenWindow();
        OpenOutput(QString(), DeviceScreen, 8.5, 11);
        for (int i = 0; i < 6; ++i)
            PrintLine(QStringLiteral("line %1 of the report").arg(i)); // 21 characters with its end
        CloseOutput();
        QCOMPARE(prompts.nextBlocks, 2);
        QCOMPARE(ScreenWindowText(), QStringLiteral("line 4 of the report\nline 5 of the report\n"));
        QVERIFY(prompts.texts().contains(QStringLiteral("Print screen filled.  Select Next Block to continue printing.")));
        QCOMPARE(qep().PrintAborted, int16_t(0));
        QVERIFY(screenWindow(false)->MnuNextBl->isVisible());
        QVERIFY(!screenWindow(false)->MnuNextBl->isEnabled());
    }

    // Without a Next Block (the wait gave up) the report ends instead of retrying for ever.
    void fullWindowWithoutNextBlockEndsTheReport() {
        Sandbox sb;
        setScreenTextCapacity(30);
        ShowScreenWindow();
        sb.prompts.answer(false);
        OpenOutput(QString(), DeviceScreen, 8.5, 11);
        PrintLine(QStringLiteral("first line of the report"));
        PrintLine(QStringLiteral("second line of the report"));
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        QCOMPARE(ScreenWindowText(), QStringLiteral("first line of the report\n"));
    }
};

QTEST_MAIN(TestOutputLayer)
#include "tst_output_layer.moc"
