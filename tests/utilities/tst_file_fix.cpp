// File fix: the comma repairs and record checks as tables; the PASS 1 and PASS 2 report text
// over small damaged files against golden files; block by block saves, Quit and the window
// closed mid-run giving the file back; the file's own lock against another machine; and the
// screen opened through the registry for "UTFF".
#include "app/register_all.h"
#include "base/qep_error.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "detention/data/detention_lock.h"
#include "output/output_layer.h"
#include "shell/checked_entry.h"
#include "shell/globals.h"
#include "shell/grid_cells.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include "utilities/data/file_fix.h"
#include "utilities/file_fix_screen.h"
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QThread>
#include <cmath>
#include <cstdio>

using namespace qm;
using qm::test::closeAllScreens;
using qm::test::mapLineDrawFonts;

namespace {

// A damaged detention file: line 2 short of a comma, line 3 with two items too many.
const QByteArray kDamagedDetention = "4,L,60,late to class,1,09/20/26\r\n"
                                     "7,T,30,talking in class,2\r\n"
                                     "12,L,45,no homework,3,09/22/26,extra,more\r\n"
                                     "15,F,90,fight in the yard,1,09/23/26\r\n"
                                     "end,,,,,\r\n";

QStringList numbered(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral("%1,L,30,line %1,%2,09/%3/26").arg(i).arg(i % 9 + 1).arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
    return lines;
}

// Compares report text with a golden file; QM_WRITE_GOLDEN=1 writes it instead.
void compareGolden(const QStringList& lines, const QString& name) {
    const QString path = test::fixturePath(QStringLiteral("utilities/golden/") + name);
    const QByteArray text = lines.join(u'\n').toUtf8() + '\n';
    if (qEnvironmentVariableIsSet("QM_WRITE_GOLDEN")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        return;
    }
    QFile f(path);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(path));
    QCOMPARE(QString::fromUtf8(text), QString::fromUtf8(f.readAll()));
}

FileFixRun::Setup detentionSetup(const test::Sandbox& sb) {
    FileFixRun::Setup s;
    s.folder = sb.path() + u'/';
    s.fileName = QStringLiteral("DETNEW.L26");
    s.expectedCommas = 5;
    s.items = fileFixTable()[10].items;
    s.lockWaitMs = 50;
    return s;
}

QStringList dirFiles(const QString& path) { return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

// The other machine: holds the file's lock, and lets go ms milliseconds after a line on its
// input, so that a slow machine's opening of the screen cannot outlast the hold.
int holdLockChild(const QString& path, int ms) {
    FileLock lock(path, QStringLiteral("held"), FileLock::Kind::Exclusive, FileLock::Missing::MustExist, 5000);
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    QThread::msleep(ulong(ms));
    return 0;
}

void setSchoolItems(const test::Sandbox& sb) {
    ProgramState& s = qep();
    s.IdItems[3] = QStringLiteral("26");
    s.IdItems[4] = QStringLiteral("27");
    s.IdItems[9] = QStringLiteral("26");
    s.IdItems[38] = sb.path();
    s.IdItems[53] = sb.path(QStringLiteral("alum"));
    s.DataPath = sb.path() + u'/';
    s.AlumniPath = sb.path(QStringLiteral("alum")) + u'/';
    s.ReportCardYearCode = QStringLiteral("26");
    s.AlumniYearCode = QStringLiteral("26");
}

FRMUTFF1* openFileFix() {
    const MenuOption* row = nullptr;
    for (const MenuOption& o : menuOptions())
        if (QLatin1String(o.code) == u"UTFF" && o.form)
            row = &o;
    if (!row)
        return nullptr;
    qep().OptionCode = QStringLiteral("UTFF");
    auto* w = qobject_cast<FRMUTFF1*>(ScreenRegistry::show(QLatin1String(row->form)));
    if (w) {
        QApplication::setActiveWindow(w);
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

// The output windows (scrollable screen, preview) are top-level windows of their own.
bool outputWindowOnView() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->isVisible() && !qobject_cast<FRMUTFF1*>(t) && t->objectName() != u"FRMQEP")
            return true;
    return false;
}

void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
}

} // namespace

class TestFileFix : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
        setRetryWaitMilliseconds(0);
        setFileFixLockWait(100);
    }
    void init() { InsertMode::instance().set(false); }
    void cleanup() { closeAllScreens(); }

    void commaRepairs_data() {
        QTest::addColumn<int>("commas");
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("out");
        QTest::addColumn<QList<int>>("faulty");
        QTest::newRow("one short") << 2 << QStringList{"a,b"} << QStringList{"a,b,"} << QList<int>{1};
        QTest::newRow("two short") << 2 << QStringList{"a"} << QStringList{"a,,"} << QList<int>{1};
        QTest::newRow("too many, rest padded") << 2 << QStringList{"a,b,c,d"} << QStringList{"a,b,c", "d,,"} << QList<int>{1, 2};
        QTest::newRow("divided three times") << 1 << QStringList{"a,b,c,d,e,f,g"} << QStringList{"a,b", "c,d", "e,f", "g,"}
                                             << QList<int>{1, 2, 3, 4};
        QTest::newRow("right already") << 2 << QStringList{"a,b,c", ",,"} << QStringList{"a,b,c", ",,"} << QList<int>{};
        QTest::newRow("empty line") << 2 << QStringList{""} << QStringList{",,"} << QList<int>{1};
        QTest::newRow("commas inside quotes count") << 1 << QStringList{"\"x,y\""} << QStringList{"\"x,y\""} << QList<int>{};
        QTest::newRow("no commas expected") << 0 << QStringList{"a,b,c", "d"} << QStringList{"a,b,c", "d"} << QList<int>{};
        QTest::newRow("counter counts divided pieces") << 1 << QStringList{"a,b,c", "d"} << QStringList{"a,b", "c,", "d,"}
                                                       << QList<int>{1, 2, 3};
    }
    void commaRepairs() {
        QFETCH(int, commas);
        QFETCH(QStringList, in);
        QFETCH(QStringList, out);
        QFETCH(QList<int>, faulty);
        QStringList report;
        const CommaRepair r = repairCommas(in, commas, [&](const QString& l) { report << l; });
        QCOMPARE(r.lines, out);
        QCOMPARE(QList<int>(r.faultyLines.begin(), r.faultyLines.end()), faulty);
        QCOMPARE(report.contains(QStringLiteral("NO ERRORS FOUND in file structure.")), faulty.isEmpty());
    }

    void faultListReport() {
        QStringList report;
        repairCommas({"a,b", "a", "a,b,c"}, 2, [&](const QString& l) { report << l; });
        const int at = int(report.indexOf(QStringLiteral("Errors found in lines:  ")));
        QVERIFY(at >= 0);
        QCOMPARE(report.value(at + 1), QStringLiteral(" 1 /  2 / "));
    }

    void recordChecks_data() {
        QTest::addColumn<int>("recordLength");
        QTest::addColumn<int>("scanned");
        QTest::addColumn<QList<int>>("positions"); // 0-based positions in record 2
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("expected"); // "" when nothing is reported
        QTest::newRow("lowest code wins, not the leftmost") << 512 << 512 << QList<int>{3, 39} << QList<int>{123, 9}
                                                            << "Problem with entry 2\r\nCharacter  9  \t\r\nIn position  40";
        QTest::newRow("127 reported") << 512 << 512 << QList<int>{10} << QList<int>{127} << "Character  127  \x7f";
        QTest::newRow("200 reported") << 512 << 512 << QList<int>{0} << QList<int>{200}
                                       << QString::fromUtf8("Character  200  \xc3\x88\r\nIn position  1");
        QTest::newRow("255 passes") << 512 << 512 << QList<int>{5} << QList<int>{255} << "";
        QTest::newRow("0 passes") << 512 << 512 << QList<int>{5} << QList<int>{0} << "";
        QTest::newRow("alumni numbers unscanned") << 256 << 216 << QList<int>{216, 250} << QList<int>{1, 200} << "";
        QTest::newRow("alumni text scanned") << 256 << 216 << QList<int>{215} << QList<int>{31} << "In position  216";
    }
    void recordChecks() {
        QFETCH(int, recordLength);
        QFETCH(int, scanned);
        QFETCH(QList<int>, positions);
        QFETCH(QList<int>, codes);
        QFETCH(QString, expected);
        test::Sandbox sb;
        QByteArray bytes(recordLength * 3, ' ');
        for (int i = 0; i < positions.size(); ++i)
            bytes[recordLength + positions[i]] = char(codes[i]);
        sb.writeBytes(QStringLiteral("STUDENT.L26"), bytes);
        QStringList found;
        int progress = 0;
        RecordCharacterCheck({sb.path(QStringLiteral("STUDENT.L26")), QStringLiteral("STUDENT.L26"), recordLength, scanned},
                             [&](int r) { progress = r; }, [&](int r, const QString& m) { found << QString::number(r) + u':' + m; });
        QCOMPARE(progress, 3);
        if (expected.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'|')));
        } else {
            QCOMPARE(found.size(), 1);
            QVERIFY(found[0].startsWith(QStringLiteral("2:")));
            QVERIFY2(found[0].contains(expected), qPrintable(found[0]));
        }
    }

    void recordCheckMissingAndEmpty() {
        test::Sandbox sb;
        int seen = 0;
        const QString path = sb.path(QStringLiteral("SDF.L26"));
        RecordCharacterCheck({path, QStringLiteral("SDF.L26"), 512, 512}, [&](int) { ++seen; }, [&](int, const QString&) { ++seen; });
        QCOMPARE(seen, 0);
        QVERIFY(QFileInfo(path).isFile()); // the random open makes it, empty
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // A record file another machine makes between the look and the making is checked as it was
    // found, never emptied.
    void recordCheckKeepsAFileMadeMeanwhile() {
        test::Sandbox sb;
        const QString path = sb.path(QStringLiteral("SDF.L26"));
        const QByteArray theirs(1024, 'A');
        bool made = false;
        setBeforeNamingHookForTests([&](const QString& named) {
            if (made || !named.endsWith(QStringLiteral("SDF.L26")))
                return;
            made = true;
            sb.writeBytes(QStringLiteral("SDF.L26"), theirs);
        });
        const auto restore = qScopeGuard([] { setBeforeNamingHookForTests({}); });
        int records = 0;
        RecordCharacterCheck({path, QStringLiteral("SDF.L26"), 512, 512}, [&](int) { ++records; }, [](int, const QString&) {});
        QVERIFY(made);
        QCOMPARE(sb.readBytes(QStringLiteral("SDF.L26")), theirs);
        QCOMPARE(records, 2);
    }

    void tableFoldersAndNames() {
        std::array<QString, kIdItemCount + 1> items;
        items[3] = QStringLiteral("98");
        items[4] = QStringLiteral("99");
        items[9] = QStringLiteral("97");
        items[38] = QStringLiteral("C:\\DATA");
        items[53] = QStringLiteral(" C:\\ALUM\\ ");
        QCOMPARE(fileFixCaption(0, items.data()), QStringLiteral("Course.L98"));
        QCOMPARE(fileFixCaption(14, items.data()), QStringLiteral("Transl.L99"));
        QCOMPARE(fileFixCaption(16, items.data()), QStringLiteral("Pledges.L97"));
        QCOMPARE(fileFixCaption(18, items.data()), QStringLiteral("Abstardy.###"));
        QCOMPARE(fileFixFolder(18, items.data(), {}), QStringLiteral("C:\\DATA\\Abs98\\"));
        items[38] = QStringLiteral("C:\\DATA\\");
        QCOMPARE(fileFixFolder(18, items.data(), {}), QStringLiteral("C:\\DATA\\Abs98\\"));
        QCOMPARE(fileFixFolder(3, items.data(), {}), QStringLiteral("C:\\DATA\\"));
        QCOMPARE(fileFixFolder(17, items.data(), {}), QStringLiteral("C:\\ALUM\\"));
        QCOMPARE(fileFixFolder(20, items.data(), QStringLiteral("typed")), QStringLiteral("typed"));
        QCOMPARE(fileFixDayName(QStringLiteral("12")), QStringLiteral("ABStardy.12"));
        QCOMPARE(fileFixDayName(QStringLiteral("7")), QStringLiteral("ABStardy.7"));
        const QVector<FileFixItem> typed = fileFixTypedItems({10, 20, 60});
        QCOMPARE(typed[0].start, 1);
        QCOMPARE(typed[1].start, 12);
        QCOMPARE(typed[2].start, 1);
        QCOMPARE(typed[2].heading, QStringLiteral("ITEM 3"));
        const int lines[] = {500, 500, 333, 250, 200, 167, 143, 125};
        for (int i = 1; i <= 8; ++i)
            QCOMPARE(fileFixBlockLines(i), lines[i - 1]);
        for (int r = 0; r < 18; ++r)
            QCOMPARE(int(fileFixTable()[std::size_t(r)].items.size()), fileFixTable()[std::size_t(r)].commas + 1);
    }

    // The working names are È and » in UTF-8, and a leftover in another letter case is found.
    void workingNames() {
        test::Sandbox sb;
        QCOMPARE(fileFixWorkingCopyName().toUtf8(), QByteArray("TEMP\xc3\x88"));
        QCOMPARE(fileFixKeptOriginalName().toUtf8(), QByteArray("temp\xc2\xbb"));
        sb.writeBytes(QString::fromUtf8("temp\xc3\xa8"), "left");
        QCOMPARE(QFileInfo(fileFixWorkingPath(sb.path() + u'/', fileFixWorkingCopyName())).fileName(),
                 QString::fromUtf8("temp\xc3\xa8"));
    }

    // PASS 1 over the damaged detention file, the first block, Save: the golden report, the
    // repaired file, and the working files there until the save and gone after it.
    void pass1DamagedDetention() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("DETNEW.L26"), kDamagedDetention);
        QStringList report;
        FileFixRun run(detentionSetup(sb), [&](const QString& l) { report << l; });
        QCOMPARE(run.start(), FileFixRun::Start::Ready);
        compareGolden(report, QStringLiteral("file_fix_pass1_detention.txt"));
        QCOMPARE(dirFiles(sb.path()), (QStringList{"DETNEW.L26", fileFixWorkingCopyName(), fileFixKeptOriginalName()}));
        QCOMPARE(sb.readBytes(fileFixKeptOriginalName()), kDamagedDetention);
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), kDamagedDetention); // untouched until Save
        QCOMPARE(run.cell(1), QStringLiteral("4"));
        QCOMPARE(run.cell(12), QString()); // line 2's date was missing
        QCOMPARE(run.cell(19), QStringLiteral("extra"));
        QCOMPARE(run.cell(31), QStringLiteral("end"));
        run.setCell(12, QStringLiteral(" 09/21/26  "));
        QVERIFY(!run.saveBlock());
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")),
                 QByteArray("4,L,60,late to class,1,09/20/26\r\n7,T,30,talking in class,2,09/21/26\r\n"
                            "12,L,45,no homework,3,09/22/26\r\nextra,more,,,,\r\n15,F,90,fight in the yard,1,09/23/26\r\n"
                            "end,,,,,\r\n"));
        QCOMPARE(dirFiles(sb.path()), QStringList{"DETNEW.L26"});
    }

    // A 300-line detention file goes in two blocks of 167 and 133 lines. The file stays whole
    // as it was until the last block is saved, then holds both at once: never the first alone.
    void pass2TwoBlocks() {
        test::Sandbox sb;
        const QStringList lines = numbered(300);
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")), lines);
        const QByteArray before = sb.readBytes(QStringLiteral("DETNEW.L26"));
        QStringList report;
        FileFixRun run(detentionSetup(sb), [&](const QString& l) { report << l; });
        QCOMPARE(run.start(), FileFixRun::Start::Ready);
        QCOMPARE(run.lastUsedCell(true), 167 * 6);
        QVERIFY(run.saveBlock());
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), before);
        QVERIFY(QFile::exists(sb.path(fileFixKeptOriginalName())));
        QCOMPARE(run.lastUsedCell(true), 133 * 6);
        QCOMPARE(run.cell(1), QStringLiteral("168"));
        QVERIFY(!run.saveBlock());
        QCOMPARE(readTextLines(sb.path(QStringLiteral("DETNEW.L26"))), lines);
        compareGolden(report, QStringLiteral("file_fix_pass2_two_blocks.txt"));
        QCOMPARE(dirFiles(sb.path()), QStringList{"DETNEW.L26"});
    }

    // Quit after a block was saved puts the file back byte for byte.
    void quitRestoresAfterASave() {
        test::Sandbox sb;
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")), numbered(300));
        const QByteArray before = sb.readBytes(QStringLiteral("DETNEW.L26"));
        QStringList report;
        FileFixRun run(detentionSetup(sb), [&](const QString& l) { report << l; });
        QCOMPARE(run.start(), FileFixRun::Start::Ready);
        run.setCell(4, QStringLiteral("changed"));
        QVERIFY(run.saveBlock());
        run.quit();
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), before);
        QCOMPARE(dirFiles(sb.path()), QStringList{"DETNEW.L26"});
        QCOMPARE(report.last(), QString());
        QCOMPARE(report.value(report.size() - 2), QStringLiteral("NO CHANGES SAVED - ORIGINAL FILE RETRIEVED."));
    }

    void missingEmptyAndExisting() {
        test::Sandbox sb;
        QStringList report;
        {
            FileFixRun run(detentionSetup(sb), [&](const QString& l) { report << l; });
            QCOMPARE(run.start(), FileFixRun::Start::Missing);
        }
        QVERIFY(dirFiles(sb.path()).isEmpty());
        sb.writeBytes(QStringLiteral("DETNEW.L26"), "");
        {
            FileFixRun run(detentionSetup(sb), [&](const QString& l) { report << l; });
            QCOMPARE(run.start(), FileFixRun::Start::Empty);
        }
        QCOMPARE(report, (QStringList{"PASS 1", "File DETNEW.L26 is empty.", "Please use the appropriate create routine to create it."}));
        QCOMPARE(dirFiles(sb.path()), QStringList{"DETNEW.L26"});
        FileFixRun::Setup s = detentionSetup(sb);
        s.newFile = true;
        FileFixRun run(s, [](const QString&) {});
        QCOMPARE(run.start(), FileFixRun::Start::Exists);
    }

    // The working files of a run that never finished: when the file is still as that run found
    // it, they are its own and go, and the new run starts; when the file differs from the kept
    // original, the kept original is never overwritten and the run stops before it touches
    // anything.
    void leftoverOfAnEarlierRun_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("removed");
        QTest::newRow("the file as it was kept") << kDamagedDetention << true;
        QTest::newRow("the file cut since") << QByteArray("4,L,60,half,1,09/20/26\r\n") << false;
    }
    void leftoverOfAnEarlierRun() {
        QFETCH(QByteArray, file);
        QFETCH(bool, removed);
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("DETNEW.L26"), file);
        sb.writeBytes(fileFixKeptOriginalName(), kDamagedDetention);
        sb.writeBytes(fileFixWorkingCopyName(), "the earlier run's lines");
        FileFixRun run(detentionSetup(sb), [](const QString&) {});
        QCOMPARE(run.start(), removed ? FileFixRun::Start::Ready : FileFixRun::Start::Leftover);
        QCOMPARE(sb.readBytes(fileFixKeptOriginalName()), kDamagedDetention);
        if (removed) {
            QVERIFY(sb.readBytes(fileFixWorkingCopyName()) != "the earlier run's lines");
            run.quit();
            QCOMPARE(dirFiles(sb.path()), QStringList{"DETNEW.L26"});
        } else {
            QCOMPARE(dirFiles(sb.path()), (QStringList{"DETNEW.L26", fileFixWorkingCopyName(), fileFixKeptOriginalName()}));
        }
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), file);
    }

    // Delete pulls every later item back across line ends; Insert pushes them on and is refused
    // only when the last cell of the store is in use.
    void cellInsertAndDelete() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("HOMEROOM.L26"), "1A,SMITH\r\n2B,JONES\r\n");
        FileFixRun::Setup s = detentionSetup(sb);
        s.fileName = QStringLiteral("HOMEROOM.L26");
        s.expectedCommas = 1;
        s.items = fileFixTable()[2].items;
        FileFixRun run(s, [](const QString&) {});
        QCOMPARE(run.start(), FileFixRun::Start::Ready);
        run.deleteCell(1);
        QCOMPARE((QStringList{run.cell(1), run.cell(2), run.cell(3), run.cell(4)}), (QStringList{"SMITH", "2B", "JONES", ""}));
        QVERIFY(run.insertCell(1));
        QCOMPARE((QStringList{run.cell(1), run.cell(2), run.cell(3), run.cell(4)}), (QStringList{"", "SMITH", "2B", "JONES"}));
        run.setCell(1099, QStringLiteral("x"));
        QVERIFY(run.insertCell(5));
        QCOMPARE(run.cell(1100), QStringLiteral("x"));
        QVERIFY(!run.insertCell(5));
        QCOMPARE(run.cell(1100), QStringLiteral("x"));
        // Save's rule: two leading blanks and text within 52 characters is used; Insert's is not.
        run.setCell(1100, QString());
        run.setCell(1099, QStringLiteral("  y"));
        QCOMPARE(run.lastUsedCell(true), 1099);
        QCOMPARE(run.lastUsedCell(false), 4);
    }

    // A New File of three typed items, NEW.TXT in the sandbox.
    static FileFixRun::Setup newTextFileSetup(const test::Sandbox& sb) {
        FileFixRun::Setup s;
        s.folder = sb.path() + u'/';
        s.fileName = QStringLiteral("NEW.TXT");
        s.expectedCommas = 2;
        s.items = fileFixTypedItems({10, 20, 60});
        s.newFile = true;
        return s;
    }

    // A New File line left as it was is saved as commas only; Quit of a New File removes it.
    void newFile() {
        test::Sandbox sb;
        const FileFixRun::Setup s = newTextFileSetup(sb);
        {
            FileFixRun run(s, [](const QString&) {});
            QCOMPARE(run.start(), FileFixRun::Start::Ready);
            QCOMPARE(run.cell(3), QString(60, u' '));
            QVERIFY(!run.saveBlock());
        }
        QCOMPARE(sb.readBytes(QStringLiteral("NEW.TXT")), QByteArray(",,\r\n"));
        QFile::remove(sb.path(QStringLiteral("NEW.TXT")));
        FileFixRun run(s, [](const QString&) {});
        QCOMPARE(run.start(), FileFixRun::Start::Ready);
        run.quit();
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("NEW.TXT"))));
    }

    // A New File whose name another machine takes between the look and the making: the run
    // finds the file there, as when it was there first; its Quit leaves that file alone.
    void newFileMadeMeanwhileIsTheirs() {
        test::Sandbox sb;
        const FileFixRun::Setup s = newTextFileSetup(sb);
        bool made = false;
        setBeforeNamingHookForTests([&](const QString& named) {
            if (made || !named.endsWith(QStringLiteral("NEW.TXT")))
                return;
            made = true;
            sb.writeBytes(QStringLiteral("NEW.TXT"), "theirs,,\r\n");
        });
        const auto restore = qScopeGuard([] { setBeforeNamingHookForTests({}); });
        FileFixRun run(s, [](const QString&) {});
        QCOMPARE(run.start(), FileFixRun::Start::Exists);
        run.quit();
        QVERIFY(made);
        QCOMPARE(sb.readBytes(QStringLiteral("NEW.TXT")), QByteArray("theirs,,\r\n"));
    }

    // While the run holds the file, a detention save meets error 70; after Quit it goes through.
    // A run started while another machine holds the file meets 70 too.
    void runHoldsTheFilesLock() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("DETNEW.L26"), kDamagedDetention);
        const QString path = sb.path(QStringLiteral("DETNEW.L26"));
        {
            FileFixRun run(detentionSetup(sb), [](const QString&) {});
            QCOMPARE(run.start(), FileFixRun::Start::Ready);
            try {
                DetentionFilesLock other({{path, QStringLiteral("DETNEW.L26")}}, 50);
                QFAIL("the detention save got the file during a file fix");
            } catch (const QepError& e) {
                QCOMPARE(e.number(), 70);
            }
            run.quit();
            DetentionFilesLock other({{path, QStringLiteral("DETNEW.L26")}}, 50);
        }
        DetentionFilesLock held({{path, QStringLiteral("DETNEW.L26")}}, 50);
        FileFixRun run(detentionSetup(sb), [](const QString&) {});
        try {
            run.start();
            QFAIL("the file fix got a file another save holds");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), 70);
            QCOMPARE(e.fileName(), QStringLiteral("DETNEW.L26"));
        }
        QCOMPARE(dirFiles(sb.path()), QStringList{"DETNEW.L26"});
    }

    // The screen from "UTFF": the rows' start rules, then a run on the damaged detention file:
    // each box under its heading, a grid edit, paging by whole lines, Save.
    void screenEditAndSave() {
        test::Sandbox sb;
        setSchoolItems(sb);
        sb.writeBytes(QStringLiteral("DETNEW.L26"), kDamagedDetention);
        FRMUTFF1* w = openFileFix();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - File Fix"));
        QCOMPARE(w->OptFile[10]->text(), QStringLiteral("Detnew.L26"));
        w->chooseRow(18);
        QVERIFY(!w->cmdprint->isEnabled());
        QVERIFY(w->TxtDay->isVisible());
        w->TxtDay->setText(QStringLiteral("7"));
        QVERIFY(w->cmdprint->isEnabled());
        w->chooseRow(20);
        QVERIFY(!w->cmdprint->isEnabled());
        w->TxtFCom->setText(QStringLiteral("2"));
        QVERIFY(!w->cmdprint->isEnabled()); // the path is still empty
        w->Text1->setText(QStringLiteral("x/"));
        QVERIFY(!w->cmdprint->isEnabled()); // only a change of the commas tests again
        w->chooseRow(10);
        QVERIFY(w->cmdprint->isEnabled());
        test::keepScreenShot(w, QStringLiteral("file_fix_choose"));
        w->optprint[1]->click();
        w->cmdprint->click();
        QVERIFY(w->run() && w->run()->active());
        QVERIFY(w->sspcontrol->isVisible());
        QVERIFY(!w->frminpst->isVisible() && !w->CMDStudent->isVisible());
        QCOMPARE(w->Lblitem[6]->text(), QStringLiteral("date commit"));
        // Each box is under its heading, whatever the line.
        for (int b : {0, 5, 6, 11, 59})
            QCOMPARE(w->txtbk[b]->x(), w->Lblitem[b % 6 + 1]->x());
        QCOMPARE(w->txtbk[6]->text(), QStringLiteral("7"));
        QCOMPARE(w->txtbk[11]->text(), QString());
        // A cell's text can be read on its background (the dark teal left black text unseen).
        for (int b : {0, 6}) {
            const QPalette p = w->txtbk[b]->palette();
            QVERIFY2(test::contrastRatio(p.color(QPalette::Text), p.color(QPalette::Base)) >= 4.5, qPrintable(p.color(QPalette::Base).name()));
        }
        QVERIFY(ScreenWindowText().contains(QStringLiteral("Too many commas in line  3")));
        typeInto(w->txtbk[11], QStringLiteral("09/21/26"));
        test::keepScreenShot(w, QStringLiteral("file_fix_grid"));
        // Next moves ten whole lines: the first box shows line 11's first item (empty here).
        QVERIFY(isTypedCell(w->txtbk[11]));
        w->SSCNEXT->click();
        QCOMPARE(w->viewOffset(), 60);
        // The box now shows another line, which nobody typed.
        QVERIFY(!isTypedCell(w->txtbk[11]));
        w->SSCBACK->click();
        QCOMPARE(w->txtbk[11]->text(), QStringLiteral("09/21/26"));
        // Down from the last grid row turns the page and keeps the column.
        w->txtbk[55]->setFocus();
        QTest::keyClick(w->txtbk[55], Qt::Key_Down);
        QCOMPARE(w->viewOffset(), 60);
        QCOMPARE(w->currentBox(), 1);
        w->sscfirst->click();
        w->sscsave->click();
        QVERIFY(!w->isVisible());
        QVERIFY(!outputWindowOnView());
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")),
                 QByteArray("4,L,60,late to class,1,09/20/26\r\n7,T,30,talking in class,2,09/21/26\r\n"
                            "12,L,45,no homework,3,09/22/26\r\nextra,more,,,,\r\n15,F,90,fight in the yard,1,09/23/26\r\n"
                            "end,,,,,\r\n"));
        QCOMPARE(dirFiles(sb.path()).filter(QStringLiteral("temp"), Qt::CaseInsensitive), QStringList{});
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("File Repaired.")));
    }

    // Quit and the window closed mid-run both give the file back as it was.
    void screenQuitAndCloseRestore_data() {
        QTest::addColumn<bool>("closeWindow");
        QTest::newRow("Quit") << false;
        QTest::newRow("close box") << true;
    }
    void screenQuitAndCloseRestore() {
        QFETCH(bool, closeWindow);
        test::Sandbox sb;
        setSchoolItems(sb);
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")), numbered(300));
        const QByteArray before = sb.readBytes(QStringLiteral("DETNEW.L26"));
        FRMUTFF1* w = openFileFix();
        QVERIFY(w);
        w->chooseRow(10);
        w->optprint[1]->click();
        w->cmdprint->click();
        QVERIFY(w->run() && w->run()->active());
        typeInto(w->txtbk[3], QStringLiteral("changed"));
        w->sscsave->click(); // block 1 saved, block 2 shown
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("168"));
        QPointer<FRMUTFF1> screen(w);
        if (closeWindow)
            w->close();
        else
            w->sscquit->click();
        QApplication::processEvents();
        QVERIFY(!screen || !screen->isVisible());
        // The output window that served the run goes with the screen.
        QVERIFY(!outputWindowOnView());
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), before);
        QCOMPARE(dirFiles(sb.path()).filter(QStringLiteral("temp"), Qt::CaseInsensitive), QStringList{});
    }

    // Another machine holds the file when Start is pressed: the error screen names it, the
    // retry waits, and the run goes on once the other lets go.
    void screenWaitsForAnotherMachine() {
        test::Sandbox sb;
        setSchoolItems(sb);
        sb.writeBytes(QStringLiteral("DETNEW.L26"), kDamagedDetention);
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hold-lock"), sb.path(QStringLiteral("DETNEW.L26")), QStringLiteral("3000")});
        QVERIFY(other.waitForReadyRead(60000));
        FRMUTFF1* w = openFileFix();
        QVERIFY(w);
        w->chooseRow(10);
        w->optprint[1]->click();
        other.write("go\n");
        QVERIFY(other.waitForBytesWritten(60000));
        w->cmdprint->click();
        // The retry's wait runs the event loop, which may already have seen the other end.
        QVERIFY(other.state() == QProcess::NotRunning || other.waitForFinished(60000));
        QCOMPARE(other.exitStatus(), QProcess::NormalExit);
        QCOMPARE(other.exitCode(), 0);
        QVERIFY(w->run() && w->run()->active());
        QVERIFY2(sb.prompts.texts().filter(QStringLiteral("Someone else is using the file Detnew.L26")).size() >= 1,
                 qPrintable(sb.prompts.texts().join(u'\n')));
        w->sscquit->click();
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), kDamagedDetention);
    }

    // New File: each width asked and checked where it is typed, the items laid out from them,
    // the one line saved.
    void screenNewFile() {
        test::Sandbox sb;
        setSchoolItems(sb);
        FRMUTFF1* w = openFileFix();
        QVERIFY(w);
        w->chooseRow(19);
        w->Text1->setText(sb.path() + u'/');
        w->Text2->setText(QStringLiteral("NEW.TXT"));
        w->TxtFCom->setText(QStringLiteral("2"));
        QVERIFY(w->cmdprint->isEnabled());
        for (const QVariant& a : QVariantList{"10", "abc", MsgOk, "20", "60"})
            sb.prompts.answer(a);
        w->cmdprint->click();
        QVERIFY(w->run() && w->run()->active());
        const QStringList asked = sb.prompts.texts();
        QCOMPARE(asked.value(0), QStringLiteral("What is the maximum length of item 1(cannot exceed 80)"));
        QCOMPARE(asked.filter(QStringLiteral("What is the maximum length of item 2")).size(), 2); // asked again after "abc"
        QCOMPARE(w->Lblitem[3]->text(), QStringLiteral("ITEM 3"));
        QVERIFY(!w->Lblitem[4]->isVisible());
        typeInto(w->txtbk[0], QStringLiteral("first"));
        typeInto(w->txtbk[2], QStringLiteral("third"));
        w->sscsave->click();
        QCOMPARE(sb.readBytes(QStringLiteral("NEW.TXT")), QByteArray("first,,third\r\n"));
    }

    // PASS 1 on paper: the report is one document, closed with Quit's closing line.
    void pass1OnPaper() {
        test::Sandbox sb;
        setSchoolItems(sb);
        sb.writeBytes(QStringLiteral("DETNEW.L26"), kDamagedDetention);
        const QString pdf = sb.path(QStringLiteral("pass1.pdf"));
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
        outputPrinter().setOutputFileName(pdf);
        FRMUTFF1* w = openFileFix();
        QVERIFY(w);
        w->chooseRow(10);
        w->optprint[2]->click();
        w->cmdprint->click();
        QVERIFY(w->run() && w->run()->active());
        QVERIFY(!QFileInfo::exists(pdf) || QFileInfo(pdf).size() == 0); // the document stays open for Save or Quit
        w->sscquit->click();
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(sb.readBytes(QStringLiteral("DETNEW.L26")), kDamagedDetention);
        const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR");
        if (!keep.isEmpty())
            QFile::copy(pdf, keep + QStringLiteral("/file_fix_pass1.pdf"));
    }

    // The record check from its button: one message for the faulty record, then DONE.
    void screenRecordCheck() {
        test::Sandbox sb;
        setSchoolItems(sb);
        QByteArray bytes(512 * 2, 'A');
        bytes[512 + 39] = 9;
        sb.writeBytes(QStringLiteral("STUDENT.L26"), bytes);
        FRMUTFF1* w = openFileFix();
        QVERIFY(w);
        w->CMDStudent->click();
        QCOMPARE(sb.prompts.texts().size(), 2);
        QVERIFY(sb.prompts.texts()[0].startsWith(QStringLiteral("Problem with entry 2\r\nCharacter  9  \t\r\nIn position  40\r\n")));
        QCOMPARE(sb.prompts.texts()[1], QStringLiteral("DONE"));
        QVERIFY(!w->lblprnu->isVisible());
    }
};

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--hold-lock") == 0) {
        QCoreApplication app(argc, argv);
        return holdLockChild(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());
    }
    QApplication app(argc, argv);
    TestFileFix t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_file_fix.moc"
