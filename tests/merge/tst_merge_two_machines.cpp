// Two machines writing new documents into one documents folder at the same moment: merged
// letters and reports to new documents, each machine a process of its own on a real disk (the
// saves flush to it). Every document of both is there, under names of its own, each holding the
// bytes its machine wrote, and each machine's count of what it wrote is true. And every writer
// of a new file under a free name, with another machine taking that name as it is claimed.
//   tst_merge_two_machines --letters <start folder> <first student> <count>
//   tst_merge_two_machines --reports <start folder> <tag> <count>
// are the machines: each prints "<path>\t<digest of the bytes written>" for each document and
// "written <n>".
#include "base/file_names.h"
#include "base/safe_write.h"
#include "base/record_file.h"
#include "merge/data/merge_job.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "platform/word_document.h"
#include "sample/sample.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"
#include "fuse_share.h"
#include "sample_school_copy.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace qm;

namespace {

QByteArray digestOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex() : QByteArray("missing");
}

void tell(const QString& path) {
    std::printf("%s\t%s\n", qPrintable(QFileInfo(path).absoluteFilePath()), digestOf(path).constData());
    std::fflush(stdout);
}

// The merge of `count` students from the `first`'s on, letters or labels, each from the sample's
// template; each document written goes to `each`. Empty, or what went wrong.
QString merge(const QString& start, MergeLayout layout, int first, int count, const std::function<void(const QString&)>& each) {
    const QString data = QDir(start).filePath(sample::kDataFolderName) + u'/';
    MergeJobSettings s;
    s.dataFolder = data;
    s.docsFolder = data + QStringLiteral("DOCS");
    s.templatePath = data + (layout == MergeLayout::Letters ? QStringLiteral("DOCS/merge_letter.odt") : QStringLiteral("DOCS/merge_labels.odt"));
    s.yearCode = sample::kYear1;
    s.schoolLevel = QStringLiteral("H");
    s.alumniFolder = data;
    s.alumniYearCode = sample::kYear1;
    s.layout = layout;
    QList<int> students;
    {
        RecordFile sdf(StudentDataRecord::fileName(data, sample::kYear1), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n <= sdf.count() && students.size() < first + count; ++n)
            if (!StudentDataRecord(sdf.read(n)).isFree())
                students << n;
    }
    ScriptedPrompts prompts;
    MergeJob job(s, [&each](const QString& path) {
        each(path);
        return true;
    });
    QString error;
    if (!job.start(&error))
        return error;
    for (int n : students.mid(first, count))
        if (!job.mergeRecord(n, &error))
            return error;
    if (!job.finish(&error))
        return error;
    return {};
}

int writeLetters(const QString& start, int first, int count) {
    int written = 0;
    const QString error = merge(start, MergeLayout::Letters, first, count, [&written](const QString& path) {
        tell(path);
        ++written;
    });
    if (!error.isEmpty())
        return std::printf("error %s\n", qPrintable(error)), 1;
    std::printf("written %d\n", written);
    return 0;
}

// A report of one line to a new document: the document's path.
QString reportToANewDocument(const QString& start, const QString& line) {
    QDir::setCurrent(start);
    qep().StartFolder = start;
    qep().DataPath = sample::kDataFolderName + u'\\';
    OpenOutput(QString(), DeviceWordProcessor, 8.5, 11);
    PrintLine(line);
    CloseOutput();
    return outputState().OutputFileName;
}

int writeReports(const QString& start, const QString& tag, int count) {
    ScriptedPrompts prompts;
    int written = 0;
    for (int i = 1; i <= count; ++i) {
        tell(reportToANewDocument(start, QStringLiteral("%1 report %2").arg(tag).arg(i)));
        ++written;
    }
    std::printf("written %d\n", written);
    return 0;
}

} // namespace

class TestMergeTwoMachines : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { WordDocument::setDesktopEnabled(false); }

    // Each machine a process; on a FUSE share each reaches the school through a mount of its
    // own, which passes its locks to the others or passes none.
    void newDocumentsOfTwoMachinesAtOnce_data() {
        QTest::addColumn<QList<QStringList>>("machines");
        QTest::addColumn<int>("share");
        const QString n = QString::number(kEach), n2 = QString::number(2 * kEach);
        const QStringList letters{QStringLiteral("--letters"), QStringLiteral("0"), n},
            moreLetters{QStringLiteral("--letters"), n, n}, reports{QStringLiteral("--reports"), QStringLiteral("one"), n},
            moreReports{QStringLiteral("--reports"), QStringLiteral("two"), n}, lastLetters{QStringLiteral("--letters"), n2, n};
        QTest::newRow("letters and letters") << QList<QStringList>{letters, moreLetters} << int(kOwnDisk);
        QTest::newRow("reports and reports") << QList<QStringList>{reports, moreReports} << int(kOwnDisk);
        QTest::newRow("letters and reports") << QList<QStringList>{letters, moreReports} << int(kOwnDisk);
        QTest::newRow("letters and reports, FUSE share passing locks") << QList<QStringList>{letters, moreReports} << int(kLocksPassed);
        QTest::newRow("letters and reports, FUSE share passing none") << QList<QStringList>{letters, moreReports} << int(kNoLocksPassed);
        QTest::newRow("three machines, FUSE share passing none")
            << QList<QStringList>{letters, moreReports, lastLetters} << int(kNoLocksPassed);
    }
    void newDocumentsOfTwoMachinesAtOnce() {
        QFETCH(QList<QStringList>, machines);
        QFETCH(int, share);
        QTemporaryDir dir;
        std::optional<test::FuseShare> fuse;
        if (share != kOwnDisk) {
            fuse.emplace(int(machines.size()), share == kLocksPassed ? test::FuseShare::Locks::Passed : test::FuseShare::Locks::NotPassed);
            if (!fuse->ok())
                QSKIP(qPrintable(fuse->whyNot()));
        }
        const QString school = fuse ? fuse->folder() : dir.path();
        test::copySampleSchool(school);
        const QString docs = QDir(school).filePath(sample::kDataFolderName + QStringLiteral("/DOCS"));
        const QStringList before = QDir(docs).entryList(QDir::Files | QDir::Hidden);
        std::vector<std::unique_ptr<QProcess>> running;
        for (qsizetype i = 0; i < machines.size(); ++i) {
            QStringList args = machines[i];
            args.insert(1, fuse ? fuse->machine(int(i) + 1) : school);
            running.push_back(std::make_unique<QProcess>());
            running.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            running.back()->start(QCoreApplication::applicationFilePath(), args);
        }
        QHash<QString, QByteArray> written; // the path on the server, the bytes' digest
        for (qsizetype i = 0; i < machines.size(); ++i) {
            QProcess* p = running[std::size_t(i)].get();
            QVERIFY(p->waitForFinished(120000));
            const QStringList lines = QString::fromLocal8Bit(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(p->exitCode() == 0 && !lines.isEmpty(), qPrintable(lines.join(u'\n')));
            QCOMPARE(lines.last(), QStringLiteral("written %1").arg(kEach));
            QCOMPARE(lines.size(), kEach + 1);
            for (const QString& line : lines.mid(0, kEach)) {
                QString path = line.section(u'\t', 0, 0);
                if (fuse)
                    path = fuse->folder() + path.mid(fuse->machine(int(i) + 1).size());
                QVERIFY2(!written.contains(path), qPrintable(path + QStringLiteral(" was written by two machines")));
                written.insert(path, line.section(u'\t', 1).toLatin1());
            }
        }
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            QVERIFY2(digestOf(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" holds another's bytes")));
        // Nothing else stays behind: no temporary, no name a share hides a removed open file under.
        QStringList others;
        for (const QString& name : QDir(docs).entryList(QDir::Files | QDir::Hidden))
            if (!before.contains(name) && !written.contains(docs + u'/' + name))
                others << name;
        QVERIFY2(others.isEmpty(), qPrintable(others.join(u' ')));
        QCOMPARE(written.size(), int(machines.size()) * kEach);
    }

    // Each writer of a new file under a name it chose as free, and another machine that makes a
    // file of that name (in that letter case or another) in the moment before the writer takes
    // it: the other's file stays as it was, and the writer's takes the next free name.
    void aNameTakenAsItIsClaimedGoesToTheNextFree_data() {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("otherCase");
        for (const char* writer : {"merged letter", "merged labels", "report to a new document", "paper to a file"})
            for (const bool otherCase : {false, true})
                QTest::addRow("%s, %s", writer, otherCase ? "other letter case" : "same letter case") << QString::fromLatin1(writer) << otherCase;
    }
    void aNameTakenAsItIsClaimedGoesToTheNextFree() {
        QFETCH(QString, writer);
        QFETCH(bool, otherCase);
        QTemporaryDir dir;
        test::copySampleSchool(dir.path());
        const QString docs = QDir(dir.path()).filePath(sample::kDataFolderName + QStringLiteral("/DOCS"));
        const int before = int(QDir(docs).entryList(QDir::Files | QDir::Hidden).size());
        QString theirs;
        const auto restore = qScopeGuard([] { setBeforeNamingHookForTests({}); });
        setBeforeNamingHookForTests([&](const QString& path) {
            if (!theirs.isEmpty() || QFileInfo(path).absolutePath() != docs)
                return;
            theirs = QDir(docs).filePath(otherCase ? QFileInfo(path).fileName().toLower() : QFileInfo(path).fileName());
            QFile f(theirs);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("theirs") == 6);
        });
        ScriptedPrompts prompts;
        QStringList written;
        if (writer == u"merged letter" || writer == u"merged labels") {
            const MergeLayout layout = writer == u"merged letter" ? MergeLayout::Letters : MergeLayout::Labels;
            const QString error = merge(dir.path(), layout, 0, 3, [&written](const QString& path) { written << path; });
            QVERIFY2(error.isEmpty(), qPrintable(error));
        } else if (writer == u"report to a new document") {
            written << reportToANewDocument(dir.path(), QStringLiteral("a report"));
        } else {
            QPrinter& printer = outputPrinter();
            const auto back = qScopeGuard([&printer] { printer.setOutputFileName(QString()); });
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QDir(docs).filePath(QStringLiteral("QEPPRINT.PDF")));
            QDir::setCurrent(dir.path());
            OpenOutput(QString(), DevicePaper, 8.5, 11);
            PrintLine(QStringLiteral("a printout"));
            CloseOutput();
            written << printer.outputFileName();
        }
        QVERIFY(!theirs.isEmpty());
        QFile t(theirs);
        QVERIFY(t.open(QIODevice::ReadOnly));
        QCOMPARE(t.readAll(), QByteArray("theirs"));
        QCOMPARE(written.size(), writer == u"merged letter" ? 3 : 1);
        for (const QString& path : std::as_const(written)) {
            QVERIFY2(QFileInfo(path).fileName().compare(QFileInfo(theirs).fileName(), Qt::CaseInsensitive) != 0, qPrintable(path));
            QVERIFY2(QFileInfo(path).size() > 6, qPrintable(path));
        }
        QCOMPARE(int(QDir(docs).entryList(QDir::Files | QDir::Hidden).size()), before + 1 + int(written.size()));
    }

private:
    static constexpr int kEach = 30;
    enum { kOwnDisk, kLocksPassed, kNoLocksPassed };
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc == 5 && (qstrcmp(argv[1], "--letters") == 0 || qstrcmp(argv[1], "--reports") == 0)) {
        WordDocument::setDesktopEnabled(false);
        const QString start = QString::fromLocal8Bit(argv[2]);
        return qstrcmp(argv[1], "--letters") == 0 ? writeLetters(start, QByteArray(argv[3]).toInt(), QByteArray(argv[4]).toInt())
                                                  : writeReports(start, QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt());
    }
    TestMergeTwoMachines t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_merge_two_machines.moc"
