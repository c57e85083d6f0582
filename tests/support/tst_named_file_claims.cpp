// Every writer of a file under a name that was free when it looked, or that a user typed, takes
// the name as it makes the file: two machines printing under one name both keep their report,
// or the second is asked, never told "printed" and lost; and on a disk without the atomic ways
// of taking a name, a writer killed before any step of its claim leaves no empty file under a
// name once the next save and the documents list have run.
//
// The machines are child processes of this program (--write), each writing one file as one of
// the writers does; the disk without the atomic ways is made by a preloaded shim
// (claim_shim.cpp), which also kills a child before a chosen system call.
#include "base/file_names.h"
#include "base/folder_listing.h"
#include "base/safe_write.h"
#include "documents/data/docs_save.h"
#include "documents/data/document_lines.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "platform/word_document.h"
#include "shell/globals.h"
#include "utilities/data/photo_names.h"
#include "test_support.h"
#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <cstdio>
#include <memory>
#include <vector>

using namespace qm;

namespace {

// --- The child: one writer ---------------------------------------------------------------------

// Says every message and question on its output; the file-exists question gets the answer of
// QM_CLAIM_ANSWER (1, destroy it and start over, when not given).
class SayingPrompts : public ScriptedPrompts {
public:
    explicit SayingPrompts(bool saying = true) : m_saying(saying) {}
    int message(const QString& text, MsgButtons b, MsgIcon i, const QString& title, int d) override {
        say("said: ", text);
        return ScriptedPrompts::message(text, b, i, title, d);
    }
    int choose(const QString& id, const QString& text, const QString& title, const QStringList& buttons) override {
        say("asked: ", text);
        ScriptedPrompts::choose(id, text, title, buttons);
        return qEnvironmentVariableIsSet("QM_CLAIM_ANSWER") ? qEnvironmentVariableIntValue("QM_CLAIM_ANSWER") : 1;
    }

private:
    void say(const char* what, const QString& text) const {
        if (!m_saying)
            return;
        std::printf("%s%s\n", what, qPrintable(text.simplified()));
        std::fflush(stdout);
    }
    bool m_saying;
};

// Kill runs side by side.
constexpr int kSideBySide = 4;

// With QM_CLAIM_HOLD set, the run waits before its end until that file exists.
void hold() {
    const QString go = qEnvironmentVariable("QM_CLAIM_HOLD");
    if (go.isEmpty())
        return;
    std::printf("holding\n");
    std::fflush(stdout);
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(go) && t.elapsed() < 60000)
        QThread::msleep(5);
}

void printLines(const QString& text, int count) {
    for (int i = 1; i <= count; ++i)
        PrintLine(QStringLiteral("%1, line %2").arg(text).arg(i));
}

// One writer, in the data folder given: the text it writes, the name it writes under (its own
// default when empty). True when it wrote.
bool writeAs(const QString& writer, const QString& folder, const QString& text, const QString& name) {
    QDir::setCurrent(folder);
    qep().StartFolder = folder;
    qep().DataPath = folder + u'/';
    WordDocument::setDesktopEnabled(false);
    const QString docs = QDir(folder).filePath(QStringLiteral("DOCS"));
    if (writer == u"text") {
        OpenOutput(name.isEmpty() ? QStringLiteral("REPORT.TXT") : name, DeviceTextFile, 8.5, 11);
        printLines(text, 40);
        hold();
        CloseOutput();
        return true;
    }
    if (writer == u"pdf") {
        QPrinter& printer = outputPrinter();
        usePdfPaper(printer);
        printer.setOutputFileName(QDir(docs).filePath(name.isEmpty() ? QStringLiteral("REPORT.PDF") : name));
        OpenOutput(QString(), DevicePaper, 8.5, 11);
        printLines(text, 5);
        hold();
        CloseOutput();
        return true;
    }
    if (writer == u"document" || writer == u"typed") {
        OpenOutput(writer == u"typed" ? QStringLiteral("LETTER.ODT") : QString(), DeviceWordProcessor, 8.5, 11);
        printLines(text, 5);
        CloseOutput();
        return true;
    }
    if (writer == u"merged") {
        WordDocument letter;
        int n = 1;
        return letter.openToFill(QDir(folder).filePath(QStringLiteral("TEMPLATE.ODT"))) == 0 && letter.fillReplace(QStringLiteral("{NAME}"), text, true) == 1
               && !letter.fillSaveAsNewDocument(docs, n).isEmpty();
    }
    if (writer == u"picture") {
        QDir().mkpath(QDir(folder).filePath(QStringLiteral("camera")));
        QFile source(QDir(folder).filePath(QStringLiteral("camera/IMG.JPG")));
        if (!source.open(QIODevice::WriteOnly) || source.write(text.toUtf8()) != text.toUtf8().size())
            return false;
        source.close();
        return applyPhotoName(QDir(folder).filePath(QStringLiteral("camera")), QStringLiteral("IMG.JPG"), QDir(folder).filePath(QStringLiteral("pictures")),
                              QStringLiteral("SMITH.JPG"), [](const QString&) { return true; })
               == ApplyOutcome::Copied;
    }
    if (writer == u"docs")
        return saveDocsFile(QDir(docs).filePath(QStringLiteral("NOTE.TXT")), QStringLiteral("NOTE.TXT"), text.toUtf8() + "\r\n", std::nullopt,
                            [](const QString&) { return true; });
    return false;
}

// The child: writer, folder, text and name as arguments.
int writeAsChild(int argc, char** argv) {
    QApplication app(argc, argv);
    SayingPrompts prompts;
    const bool done = writeAs(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]),
                              argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString());
    std::printf("%s\n", done ? "done" : "not done");
    return done ? 0 : 1;
}

// --- The machines ------------------------------------------------------------------------------

struct Child {
    Child(QString w, QString f, QString t, QString n = {}) : writer(std::move(w)), folder(std::move(f)), text(std::move(t)), name(std::move(n)) {}
    QString writer, folder, text, name;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess p;
    void start() {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        QStringList args{QStringLiteral("--write"), writer, folder, text};
        if (!name.isEmpty())
            args << name;
        p.start(QCoreApplication::applicationFilePath(), args);
    }
    // Its output until it ends; false when it did not end in time.
    bool finish() { return p.waitForFinished(120000); }
    QString out() { return QString::fromLocal8Bit(p.readAllStandardOutput()); }
    bool killed() const { return p.exitStatus() == QProcess::CrashExit; }
};

// The files of the folder by relative name, the saves' records left out.
QStringList filesIn(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = QDir(folder).relativeFilePath(it.next());
        if (!rel.contains(QStringLiteral(".qmsaves")))
            out << rel;
    }
    out.sort();
    return out;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What the text-file writer writes.
QByteArray reportBytes(const QString& text) {
    QByteArray b;
    for (int i = 1; i <= 40; ++i)
        b += QStringLiteral("%1, line %2\r\n").arg(text).arg(i).toUtf8();
    return b;
}

QString pdfText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A file as its writer leaves it whole: what it must hold, by its kind; empty when it is whole.
QString wholeness(const QString& path) {
    const QByteArray b = bytesOf(path);
    if (b.isEmpty())
        return QStringLiteral("empty");
    if (path.endsWith(QStringLiteral(".PDF"), Qt::CaseInsensitive))
        return b.startsWith("%PDF") && b.trimmed().endsWith("%%EOF") ? QString() : QStringLiteral("not a whole PDF");
    if (path.endsWith(QStringLiteral(".ODT"), Qt::CaseInsensitive))
        return WordDocument::readParagraphs(path) ? QString() : QStringLiteral("not a readable document");
    return QString();
}

} // namespace

class TestNamedFileClaims : public QObject {
    Q_OBJECT
private slots:
    // Two machines print under one typed name that neither found taken; one run lasts while the
    // other prints whole. The slow one, finding the name taken at its end, is asked what the
    // run's start asks about a file there: Add keeps both reports in the file, Destroy keeps
    // its own (the user chose so), Stop keeps the other's and says nothing printed. Under a
    // name in another letter case (another file on this disk, one file to a case-blind client)
    // it is asked the same. A printout to a PDF file takes the next free name instead.
    void twoMachinesPrintUnderOneName_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("otherName");
        QTest::addColumn<int>("answer");
        QTest::newRow("text, same name, add") << "text" << "CLASSLST.TXT" << 0;
        QTest::newRow("text, same name, destroy") << "text" << "CLASSLST.TXT" << 1;
        QTest::newRow("text, same name, stop") << "text" << "CLASSLST.TXT" << 2;
        QTest::newRow("text, other letter case, add") << "text" << "classlst.txt" << 0;
        QTest::newRow("pdf, same name") << "pdf" << "CLASSLST.PDF" << -1;
        QTest::newRow("pdf, other letter case") << "pdf" << "classlst.pdf" << -1;
    }
    void twoMachinesPrintUnderOneName() {
        QFETCH(QString, writer);
        QFETCH(QString, otherName);
        QFETCH(int, answer);
        QTemporaryDir dir, outside;
        const QString ours = writer == u"text" ? QStringLiteral("CLASSLST.TXT") : QStringLiteral("CLASSLST.PDF");
        const QString go = outside.filePath(QStringLiteral("go"));
        Child slow{writer, dir.path(), QStringLiteral("slow machine"), ours};
        slow.env.insert(QStringLiteral("QM_CLAIM_HOLD"), go);
        slow.env.insert(QStringLiteral("QM_CLAIM_ANSWER"), QString::number(answer));
        slow.start();
        QVERIFY(slow.p.waitForReadyRead(60000));
        QVERIFY(slow.p.canReadLine() || slow.p.waitForReadyRead(60000));
        QString slowOut = QString::fromLocal8Bit(slow.p.readLine());
        QVERIFY2(slowOut.startsWith(QStringLiteral("holding")), qPrintable(slowOut));
        Child quick{writer, dir.path(), QStringLiteral("quick machine"), otherName};
        quick.start();
        QVERIFY(quick.finish());
        const QString quickOut = quick.out();
        QVERIFY2(quickOut.contains(QStringLiteral("said: Document printed to ")), qPrintable(quickOut));
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(slow.finish());
        slowOut += slow.out();

        const QString docs = writer == u"text" ? dir.path() : dir.filePath(QStringLiteral("DOCS"));
        QStringList names = QDir(docs).entryList(QDir::Files);
        if (writer == u"pdf") {
            // Both printouts, each whole, each told by its own name.
            QCOMPARE(names.size(), 2);
            QStringList said;
            for (const QString& n : names) {
                const QString text = pdfText(QDir(docs).filePath(n));
                QVERIFY2(text.contains(u"slow machine") != text.contains(u"quick machine"), qPrintable(n));
                const QString& out = text.contains(u"slow machine") ? slowOut : quickOut;
                QVERIFY2(out.contains(QDir::toNativeSeparators(QDir(docs).filePath(n))), qPrintable(out));
            }
            return;
        }
        QVERIFY2(slowOut.contains(QStringLiteral("asked: CAUTION - FILE")), qPrintable(slowOut));
        QStringList held;
        for (const QString& n : names)
            held << QString::fromUtf8(bytesOf(QDir(docs).filePath(n)));
        const QString quickReport = QString::fromUtf8(reportBytes(QStringLiteral("quick machine")));
        const QString slowReport = QString::fromUtf8(reportBytes(QStringLiteral("slow machine")));
        const bool printed = slowOut.contains(QStringLiteral("said: Document printed to "));
        switch (answer) {
        case 0:
            QCOMPARE(held, QStringList{quickReport + slowReport});
            QVERIFY(printed);
            break;
        case 1:
            QCOMPARE(held, QStringList{slowReport});
            QVERIFY(printed);
            break;
        default:
            QCOMPARE(held, QStringList{quickReport});
            QVERIFY2(!printed, qPrintable(slowOut));
        }
        QCOMPARE(names.size(), 1);
        if (printed)
            QVERIFY2(slowOut.contains(QDir::toNativeSeparators(QDir(docs).filePath(names.first()))), qPrintable(slowOut));
    }

    // A writer on a disk without a rename that refuses to replace, hard links or files of no
    // name, killed before each system call its save makes on the file's names: once the next
    // save of that kind and the documents list have run, no file under a name is empty or
    // half, and the next save's file is whole.
    void killedClaimLeavesNoEmptyFile_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("watch"); // the text of the names it writes
        QTest::newRow("text file report") << "text" << "REPORT.TXT";
        QTest::newRow("PDF printout") << "pdf" << "REPORT";
        QTest::newRow("report to a new document") << "document" << "DOCUMENT";
        QTest::newRow("report to a document under a typed name") << "typed" << "LETTER.ODT";
        QTest::newRow("merged letter") << "merged" << "DOCUMENT";
        QTest::newRow("picture copied in") << "picture" << "SMITH.JPG";
        QTest::newRow("documents folder file under a typed name") << "docs" << "NOTE.TXT";
    }
    void killedClaimLeavesNoEmptyFile() {
        QFETCH(QString, writer);
        QFETCH(QString, watch);
        QTemporaryDir prepared;
        prepareFolder(prepared.path());
        auto child = [&](const QString& folder, const QString& text, int killAt) {
            auto c = std::make_unique<Child>(writer, folder, text);
            c->env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CLAIM_SHIM));
            c->env.insert(QStringLiteral("QM_SHIM_WATCH"), watch);
            if (killAt > 0)
                c->env.insert(QStringLiteral("QM_SHIM_KILL_AT"), QString::number(killAt));
            c->start();
            return c;
        };
        int calls = 0;
        {
            QTemporaryDir counted;
            copyFolder(prepared.path(), counted.path());
            auto c = child(counted.path(), QStringLiteral("first"), 0);
            QVERIFY(c->finish());
            const QString err = QString::fromLocal8Bit(c->p.readAllStandardError());
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("shim calls (\\d+)")).match(err);
            QVERIFY2(m.hasMatch() && c->out().contains(QStringLiteral("done")), qPrintable(err));
            calls = m.captured(1).toInt();
        }
        QVERIFY(calls > 0);
        // The kills run side by side; the next save runs here, on the same kind of disk.
        std::vector<std::unique_ptr<QTemporaryDir>> dirs;
        for (int first = 1; first <= calls; first += kSideBySide) {
            std::vector<std::unique_ptr<Child>> batch;
            for (int n = first; n < first + kSideBySide && n <= calls; ++n) {
                dirs.push_back(std::make_unique<QTemporaryDir>());
                copyFolder(prepared.path(), dirs.back()->path());
                batch.push_back(child(dirs.back()->path(), QStringLiteral("first"), n));
            }
            for (std::size_t i = 0; i < batch.size(); ++i) {
                QVERIFY(batch[i]->finish());
                QVERIFY2(batch[i]->killed(), qPrintable(QStringLiteral("not killed at %1 of %2").arg(first + int(i)).arg(calls)));
            }
        }
        skipNameClaimWaysForTests(2);
        const auto restore = qScopeGuard([was = QDir::currentPath()] {
            skipNameClaimWaysForTests(0);
            QDir::setCurrent(was);
        });
        for (int n = 1; n <= calls; ++n) {
            const QString folder = dirs[std::size_t(n - 1)]->path();
            {
                SayingPrompts quiet(false);
                QVERIFY2(writeAs(writer, folder, QStringLiteral("second"), QString()), qPrintable(QStringLiteral("killed at %1: the next save failed").arg(n)));
            }
            docs_names::files(folder + u'/', {QStringLiteral("ODT"), QStringLiteral("TXT"), QStringLiteral("PDF")});
            bool secondFound = false;
            for (const QString& rel : filesIn(folder)) {
                if (rel.contains(saveTemporaryMark()) || QFile(QDir(prepared.path()).filePath(rel)).exists())
                    continue;
                const QString path = QDir(folder).filePath(rel);
                const QString fault = wholeness(path);
                QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("killed at %1 of %2: %3 is %4").arg(n).arg(calls).arg(rel, fault)));
                secondFound = secondFound || containsText(path, QStringLiteral("second"));
            }
            QVERIFY2(secondFound, qPrintable(QStringLiteral("killed at %1: the next save's file is missing").arg(n)));
        }
        qInfo("%s: killed before each of %d calls", qPrintable(writer), calls);
    }

private:
    // A data folder with its documents folder, a letter to merge and a picture folder.
    static void prepareFolder(const QString& folder) {
        QDir(folder).mkpath(QStringLiteral("DOCS"));
        QDir(folder).mkpath(QStringLiteral("pictures"));
        WordDocument::setDesktopEnabled(false);
        WordDocument letter;
        letter.fileCreate(QDir(folder).filePath(QStringLiteral("TEMPLATE.ODT")));
        letter.insert(QStringLiteral("Dear {NAME},"));
        QVERIFY(letter.fileSave());
    }
    static void copyFolder(const QString& from, const QString& to) {
        for (const QString& rel : filesIn(from)) {
            QDir(to).mkpath(QFileInfo(rel).path());
            QFile::copy(QDir(from).filePath(rel), QDir(to).filePath(rel));
        }
        QDir(to).mkpath(QStringLiteral("DOCS"));
        QDir(to).mkpath(QStringLiteral("pictures"));
    }
    static bool containsText(const QString& path, const QString& text) {
        if (path.endsWith(QStringLiteral(".PDF"), Qt::CaseInsensitive))
            return pdfText(path).contains(text);
        if (path.endsWith(QStringLiteral(".ODT"), Qt::CaseInsensitive)) {
            WordDocument d;
            return d.fileOpen(path) == 0 && d.text().contains(text);
        }
        return bytesOf(path).contains(text.toUtf8());
    }
};

int main(int argc, char** argv) {
    if (argc >= 5 && qstrcmp(argv[1], "--write") == 0)
        return writeAsChild(argc, argv);
    QApplication app(argc, argv);
    TestNamedFileClaims test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_named_file_claims.moc"
