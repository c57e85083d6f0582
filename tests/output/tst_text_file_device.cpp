// The text file device over long runs: the bytes of a run of many blocks, the old file kept
// until a run that starts it over has ended (also when the process dies mid-run), Cancel
// Printing between students, and the questions and output errors of a run shown with the
// lines printed before them already written.
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/print_screen_frame.h"
#include "output/register_output.h"
#include "shell/screen_registry.h"
#include "kill_run.h"
#include "test_support.h"
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace qm;
using qm::test::Sandbox;

namespace {
const QString kOld = QStringLiteral("old report\r\n");

// One student of a long report, printed as the reports print: a heading with a character
// outside the basic plane, a box-drawn table, a continued line with a tab, a fixed-pitch line,
// an empty line and a page end. The bytes the file must get are added to `expected` before
// each line is handed over, so at any question during the line they match what was printed.
void printStudent(int s, QByteArray& expected) {
    auto line = [&](const QString& text) {
        expected += text.toUtf8() + "\r\n";
        PrintLine(text);
    };
    line(QStringLiteral("Student %1 \U0001D11E report card").arg(s, 4));
    line(QStringLiteral("┌──────────┬──────┐"));
    for (int c = 0; c < 6; ++c)
        line(QStringLiteral("│Course %1  │ %2 │").arg(c, 2).arg(60 + (s * 7 + c * 11) % 40, 4));
    line(QStringLiteral("└──────────┴──────┘"));
    expected += "Homeroom:   7A\r\n";
    PrintLine(QStringLiteral("Homeroom:+"));
    OutputTab(12);
    PrintLine(QStringLiteral("7A"));
    expected += "ruled ═══\r\n";
    PrintLineFixedPitch(QStringLiteral("ruled ═══"));
    line(QString());
    NewOutputPage();
}

// A run of students 1..count; a line longer than a whole block in the middle.
QByteArray printStudents(int count) {
    QByteArray expected;
    for (int s = 1; s <= count && qep().PrintAborted != -1; ++s) {
        printStudent(s, expected);
        if (s == count / 2) {
            const QString wide(150000, u'─');
            expected += wide.toUtf8() + "\r\n";
            PrintLine(wide);
        }
    }
    return expected;
}

// Scripted answers that note, at every question, what the output file holds at that moment.
class FileWatchingPrompts : public ScriptedPrompts {
public:
    QString path;
    QList<QByteArray> onDisk; // at each question, in order
    int message(const QString& text, MsgButtons b, MsgIcon i, const QString& title, int d) override {
        note();
        return ScriptedPrompts::message(text, b, i, title, d);
    }
    bool errorScreen(const ErrorScreenRequest& r) override {
        note();
        return ScriptedPrompts::errorScreen(r);
    }
    int choose(const QString& id, const QString& text, const QString& title, const QStringList& buttons) override {
        note();
        return ScriptedPrompts::choose(id, text, title, buttons);
    }
    void note() {
        QFile f(path);
        onDisk << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>"));
    }
};

// A print screen whose report is the long one above, Cancel Printing pressed by a user while
// student `cancelAt` prints.
class LongReportScreen : public PrintScreenFrame {
public:
    LongReportScreen() : PrintScreenFrame(config()) { setObjectName(QStringLiteral("FRMPRNLONG")); }
    int students = 0;
    int cancelAt = 0;
    int started = 0;
    QByteArray expected;

protected:
    void runReport() override {
        for (int s = 1; s <= students && qep().PrintAborted != -1; ++s) {
            ++started;
            showProgress(s);
            if (s == cancelAt)
                QTimer::singleShot(0, CMDCANPR, &QPushButton::click);
            printStudent(s, expected);
        }
    }

private:
    static Config config() {
        Config c;
        c.caption = QStringLiteral("Long report");
        c.hasRangePanel = false;
        return c;
    }
};

// Pending events after every line while a test acts between two lines.
struct EventsEveryLine {
    int was = eventSliceMilliseconds();
    EventsEveryLine() { setEventSliceMilliseconds(0); }
    ~EventsEveryLine() { setEventSliceMilliseconds(was); }
};

// Output files may grow to `bytes`; a write beyond fails as on a full disk.
struct FileSizeLimit {
    rlimit was{};
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &was);
        rlimit now = was;
        now.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &was);
        std::signal(SIGXFSZ, SIG_DFL);
    }
};

// The child of the crash test: starts the file over, prints past several blocks and dies.
int dieWhileWriting(int argc, char** argv) {
    QApplication app(argc, argv);
    ScriptedPrompts answers;
    answers.answer(1); // destroy it and start over
    OpenOutput(qEnvironmentVariable("QM_DIE_WHILE_WRITING"), DeviceTextFile, 8.5, 11);
    printStudents(400);
    std::puts("printed");
    std::fflush(stdout);
    ::kill(::getpid(), SIGKILL);
    return 1;
}
// The child of the kill runs: starts the file over (or makes it), prints a report of many
// blocks, so the disk is handed its first ones while the rest is made, and ends the run.
int printWholeReport(int argc, char** argv) {
    QApplication app(argc, argv);
    ScriptedPrompts answers;
    answers.answer(1); // destroy it and start over
    OpenOutput(QString::fromLocal8Bit(argv[2]), DeviceTextFile, 8.5, 11);
    printStudents(2000);
    CloseOutput();
    std::printf("steps %d\n", saveStepsReached());
    return 0;
}
} // namespace

class TestTextFileDevice : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        installLineDrawFontSubstitutions();
        ScreenRegistry::add(QStringLiteral("FRMPRNLONG"), [] { return new LongReportScreen; });
    }
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMPRNLONG"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        discardScreenWindow();
        discardPageView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A run of many blocks leaves exactly the bytes of its lines, after the old ones when added.
    void longRunBytes_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QByteArray>("before");
        QTest::newRow("new file") << false << -1 << QByteArray();
        QTest::newRow("added to") << true << 0 << kOld.toUtf8();
        QTest::newRow("started over") << true << 1 << QByteArray();
    }
    void longRunBytes() {
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(QByteArray, before);
        Sandbox sb;
        if (exists) {
            sb.writeBytes(QStringLiteral("long.txt"), kOld.toUtf8());
            sb.prompts.answer(answer);
        }
        OpenOutput(QStringLiteral("long.txt"), DeviceTextFile, 8.5, 11);
        const QByteArray expected = printStudents(600);
        QVERIFY(expected.size() > 6 * 64 * 1024);
        CloseOutput();
        QCOMPARE(sb.readBytes(QStringLiteral("long.txt")), before + expected);
        QCOMPARE(test::printedToFileCount(sb.prompts.texts()), 1);
        // The folder holds the report and nothing left over from writing it.
        QCOMPARE(QDir(sb.path()).entryList(QDir::Files), QStringList{QStringLiteral("long.txt")});
    }

    // Every mix of ASCII and three-byte characters over eight places in a row (the lowest and
    // highest of them, box drawing, the euro), at several starts in the line, with a second
    // row that also holds a two- or four-byte character: each line's bytes are its UTF-8.
    void linesOfEveryMix() {
        Sandbox sb;
        OpenOutput(QStringLiteral("mix.txt"), DeviceTextFile, 8.5, 11);
        const char16_t wide[] = {u'\u0800', u'─', u'│', u'€', u'\uD7FF', u'\uE000', u'\uFFFD', u'\uFFFF'};
        const QString others[] = {QStringLiteral("é"), QStringLiteral("\U0001D11E"), QStringLiteral("ab")};
        QByteArray expected;
        for (int mix = 0; mix < 256; ++mix)
            for (int lead = 0; lead <= 3; lead += 3) {
                QString line(lead, u'>');
                for (int round = 0; round < 2; ++round)
                    for (int i = 0; i < 8; ++i)
                        line += mix >> i & 1 ? QChar(u'A' + i) : QChar(wide[(mix + i + round) % 8]);
                line.insert(lead + 8 + mix % 8, others[mix % 3]);
                line += QStringLiteral("end");
                expected += line.toUtf8() + "\r\n";
                PrintLineFixedPitch(line);
            }
        CloseOutput();
        QCOMPARE(sb.readBytes(QStringLiteral("mix.txt")), expected);
    }

    // Lines of every short length with a character of two, three or four bytes at every place,
    // and repeated lines given with their own UTF-8 (a continued one by its text): each line's
    // bytes are its text's UTF-8, wherever the ASCII around it starts and ends.
    void linesOfEveryShape() {
        Sandbox sb;
        OpenOutput(QStringLiteral("shapes.txt"), DeviceTextFile, 8.5, 11);
        QByteArray expected;
        for (const QString& other : {QStringLiteral("é"), QStringLiteral("─"), QStringLiteral("\U0001D11E")})
            for (int length = 0; length <= 20; ++length)
                for (int at = 0; at <= length; ++at) {
                    QString line;
                    for (int i = 0; i < length; ++i)
                        line += QChar(u'a' + (i + length) % 26);
                    line.insert(at, other);
                    expected += line.toUtf8() + "\r\n";
                    PrintLineFixedPitch(line);
                }
        const RepeatedLine ruled(QStringLiteral("├──┼──┤ ruled")), continued(QStringLiteral("Homeroom:+"));
        for (int i = 0; i < 3; ++i) {
            PrintLine(ruled);
            PrintLineFixedPitch(ruled);
            expected += "├──┼──┤ ruled\r\n├──┼──┤ ruled\r\n";
        }
        PrintLine(continued);
        PrintLine(QStringLiteral("7A"));
        expected += "Homeroom:7A\r\n";
        CloseOutput();
        QCOMPARE(sb.readBytes(QStringLiteral("shapes.txt")), expected);
    }

    // A text file named ".DOC" starts with a byte-order mark, so a word processor reads it as
    // UTF-8 and not as an old code page; any other name, a file added to and a data export
    // for other programs (which a csv reader would read the mark into) get none.
    void byteOrderMark_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("answer"); // to the file-exists question; -1 a new file
        QTest::addColumn<bool>("dataExport");
        QTest::addColumn<QByteArray>("start");
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("new .DOC") << "DOCS/QEPOUT.DOC" << -1 << false << bom;
        QTest::newRow("new .doc") << "letter.doc" << -1 << false << bom;
        QTest::newRow(".DOC started over") << "DOCS/QEPOUT.DOC" << 1 << false << bom;
        QTest::newRow(".DOC added to") << "DOCS/QEPOUT.DOC" << 0 << false << kOld.toUtf8();
        QTest::newRow("other name") << "report.txt" << -1 << false << QByteArray();
        QTest::newRow("data export") << "DOCS/QEPOUT.DOC" << -1 << true << QByteArray();
    }
    void byteOrderMark() {
        QFETCH(QString, name);
        QFETCH(int, answer);
        QFETCH(bool, dataExport);
        QFETCH(QByteArray, start);
        Sandbox sb;
        if (answer >= 0) {
            sb.writeBytes(name, kOld.toUtf8());
            sb.prompts.answer(answer);
        }
        OpenOutput(name, DeviceTextFile, 8.5, 11);
        if (dataExport)
            MarkOutputAsDataExport();
        PrintLine(QStringLiteral("Name~Grade"));
        PrintLine(QStringLiteral("Zoë Quill~7"));
        CloseOutput();
        QCOMPARE(sb.readBytes(name), start + QStringLiteral("Name~Grade\r\nZoë Quill~7\r\n").toUtf8());
    }

    // A process that dies while it starts a file over leaves the old file as it was.
    void deathMidRunKeepsTheOldFile() {
        Sandbox sb;
        sb.writeBytes(QStringLiteral("report.txt"), kOld.toUtf8());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QM_DIE_WHILE_WRITING"), sb.path(QStringLiteral("report.txt")));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY(child.readAllStandardOutput().contains("printed"));
        QCOMPARE(sb.readBytes(QStringLiteral("report.txt")), kOld.toUtf8());
    }

    // Killed after any block it wrote, while the disk takes the first ones, or on either side
    // of putting the file in place, a run leaves the folder as it was or with the whole new
    // file, and nothing beside it.
    void killedRunLeavesOldOrWholeFile_data() {
        QTest::addColumn<bool>("exists");
        QTest::newRow("started over") << true;
        QTest::newRow("new file") << false;
    }
    void killedRunLeavesOldOrWholeFile() {
        QFETCH(bool, exists);
        qm::test::KillRun run;
        run.program = QCoreApplication::applicationFilePath();
        run.args = [](const QString& folder) {
            return QStringList{QStringLiteral("--print-whole-report"), QDir(folder).filePath(QStringLiteral("report.txt"))};
        };
        run.prepare = [exists](const QString& folder) {
            QFile f(QDir(folder).filePath(QStringLiteral("report.txt")));
            if (exists)
                QVERIFY(f.open(QIODevice::WriteOnly) && f.write(kOld.toUtf8()) == kOld.size());
        };
        const qm::test::KillRunFigures fig = qm::test::killAtEveryStep(run);
        qInfo("%s", qPrintable(fig.summary()));
        QVERIFY2(fig.mixed == 0, qPrintable(fig.summary() + u' ' + fig.mixedFiles.join(QStringLiteral("; "))));
        // A step after each block written and the two around putting the file in place: only
        // the last finds it in place.
        QVERIFY2(fig.kills >= 10 && fig.before == fig.kills - 1 && fig.after == 1, qPrintable(fig.summary()));
    }

    // Cancel Printing stops the report between students: the file holds every student that
    // started, whole, and at Cancel's question what was printed before it is written (in the
    // file itself when adding; beside the untouched old file when starting over).
    void cancelBetweenStudents_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("visibleAtQuestion");
        QTest::newRow("added to") << 0 << true;
        QTest::newRow("started over") << 1 << false;
    }
    void cancelBetweenStudents() {
        QFETCH(int, answer);
        QFETCH(bool, visibleAtQuestion);
        Sandbox sb;
        FileWatchingPrompts watch;
        watch.path = sb.path(QStringLiteral("DOCS/QEPOUT.DOC"));
        sb.writeBytes(QStringLiteral("DOCS/QEPOUT.DOC"), kOld.toUtf8());
        EventsEveryLine everyLine;
        auto* w = dynamic_cast<LongReportScreen*>(ScreenRegistry::show(QStringLiteral("FRMPRNLONG")));
        QVERIFY(w);
        w->students = 500;
        w->cancelAt = 237;
        w->optprint[DeviceTextFile]->click();
        watch.answer(answer);
        w->cmdprint->click();

        QCOMPARE(w->started, 237);
        const QByteArray before = answer == 0 ? kOld.toUtf8() : QByteArray("\xEF\xBB\xBF"); // a ".DOC" started over
        QCOMPARE(sb.readBytes(QStringLiteral("DOCS/QEPOUT.DOC")), before + w->expected);
        QCOMPARE(watch.log.first().kind, QStringLiteral("FRMQEPFP"));
        QCOMPARE(watch.texts().mid(1), (QStringList{QStringLiteral("Printout terminated."),
                                                    QStringLiteral("Document printed to file ") + QDir::toNativeSeparators(watch.path) + u'.'}));
        // At the file-exists question the file was as it was; at Cancel's question the first
        // line of student 237 was out, the rest of that student not yet.
        QCOMPARE(watch.onDisk.at(0), kOld.toUtf8());
        const qsizetype heading = w->expected.indexOf("Student  237");
        const QByteArray printedAtCancel = w->expected.left(w->expected.indexOf("\r\n", heading) + 2);
        QVERIFY(printedAtCancel.size() > 64 * 1024);
        QCOMPARE(watch.onDisk.at(1), visibleAtQuestion ? before + printedAtCancel : kOld.toUtf8());
    }

    // The file-exists question comes before the run writes anything, with the file as it was;
    // a question the report asks in mid-run finds every line printed before it written.
    void questionsFindTheLinesWritten() {
        Sandbox sb;
        FileWatchingPrompts watch;
        watch.path = sb.path(QStringLiteral("added.txt"));
        sb.writeBytes(QStringLiteral("added.txt"), kOld.toUtf8());
        watch.answer(0);
        OpenOutput(QStringLiteral("added.txt"), DeviceTextFile, 8.5, 11);
        QCOMPARE(watch.log.first().kind, QStringLiteral("FRMQEPFP"));
        QByteArray expected;
        for (int s = 1; s <= 3; ++s)
            printStudent(s, expected);
        prompts().message(QStringLiteral("A question of the report"));
        QCOMPARE(watch.onDisk.last(), kOld.toUtf8() + expected);
        printStudent(4, expected);
        CloseOutput();
        QCOMPARE(watch.onDisk.last(), kOld.toUtf8() + expected); // at "Document printed to file"
    }

    // A write that fails (the disk is full) is shown while the report runs: before the next
    // question the report asks, or as the block that fails goes out, long before the end, and in
    // place of "Document printed to file". The report stops at once; a file being started over
    // keeps its old content.
    void outputErrorShownAtOnce_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("questionAt");
        QTest::newRow("added to, a question") << 0 << 150;
        QTest::newRow("started over, a question") << 1 << 150;
        QTest::newRow("added to, no question") << 0 << 0;
        QTest::newRow("started over, no question") << 1 << 0;
    }
    void outputErrorShownAtOnce() {
        QFETCH(int, answer);
        QFETCH(int, questionAt);
        constexpr int kLimit = 40 * 1024;
        constexpr int kStudents = 2000;
        Sandbox sb;
        sb.writeBytes(QStringLiteral("full.txt"), kOld.toUtf8());
        sb.prompts.answer(answer);
        int started = 0;
        {
            FileSizeLimit limit(kLimit);
            OpenOutput(QStringLiteral("full.txt"), DeviceTextFile, 8.5, 11);
            QByteArray expected;
            for (int s = 1; s <= kStudents && qep().PrintAborted != -1; ++s) {
                ++started;
                printStudent(s, expected);
                if (s == questionAt)
                    prompts().message(QStringLiteral("A question of the report"));
            }
            CloseOutput();
        }
        const QStringList texts = sb.prompts.texts();
        const qsizetype fatal =
            texts.indexOf(QRegularExpression(QStringLiteral("^An error has occurred\r\nin routine .*\r\nError number  57\r\n.*")));
        QVERIFY2(fatal > 0, qPrintable(texts.join(u'|')));
        QCOMPARE(sb.prompts.log.at(fatal - 1).kind, QStringLiteral("error"));
        QCOMPARE(test::printedToFileCount(texts), 0);
        QCOMPARE(qep().PrintAborted, int16_t(-1));
        if (questionAt) {
            QCOMPARE(texts.indexOf(QStringLiteral("A question of the report")), fatal + 1);
            QCOMPARE(started, questionAt);
        } else {
            QVERIFY2(started < kStudents / 4, qPrintable(QString::number(started)));
        }
        const QByteArray after = sb.readBytes(QStringLiteral("full.txt"));
        if (answer == 1)
            QCOMPARE(after, kOld.toUtf8());
        else
            QVERIFY(after.startsWith(kOld.toUtf8()) && after.size() <= kLimit);
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--print-whole-report") == 0)
        return printWholeReport(argc, argv);
    if (qEnvironmentVariableIsSet("QM_DIE_WHILE_WRITING"))
        return dieWhileWriting(argc, argv);
    QApplication app(argc, argv);
    TestTextFileDevice test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_text_file_device.moc"
