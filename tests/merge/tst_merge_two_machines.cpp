// Two machines writing new documents into one documents folder at the same moment: merged
// letters and reports to new documents, each machine a process of its own on a real disk (the
// saves flush to it). Every document of both is there, under names of its own, each holding the
// bytes its machine wrote, and each machine's count of what it wrote is true.
//   tst_merge_two_machines --letters <start folder> <first student> <count>
//   tst_merge_two_machines --reports <start folder> <tag> <count>
// are the machines: each prints "<path>\t<digest of the bytes written>" for each document and
// "written <n>".
#include "base/file_names.h"
#include "base/record_file.h"
#include "merge/data/merge_job.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "platform/word_document.h"
#include "sample/sample.h"
#include "shell/globals.h"
#include "students/data/student_data_record.h"
#include "sample_school_copy.h"
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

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

int writeLetters(const QString& start, int first, int count) {
    const QString data = QDir(start).filePath(sample::kDataFolderName) + u'/';
    MergeJobSettings s;
    s.dataFolder = data;
    s.docsFolder = data + QStringLiteral("DOCS");
    s.templatePath = data + QStringLiteral("DOCS/merge_letter.odt");
    s.yearCode = sample::kYear1;
    s.schoolLevel = QStringLiteral("H");
    s.alumniFolder = data;
    s.alumniYearCode = sample::kYear1;
    s.layout = MergeLayout::Letters;
    QList<int> students;
    {
        RecordFile sdf(StudentDataRecord::fileName(data, sample::kYear1), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n <= sdf.count() && students.size() < first + count; ++n)
            if (!StudentDataRecord(sdf.read(n)).isFree())
                students << n;
    }
    ScriptedPrompts prompts;
    MergeJob job(s, [](const QString& path) {
        tell(path);
        return true;
    });
    QString error;
    if (!job.start(&error))
        return std::printf("error %s\n", qPrintable(error)), 1;
    for (int n : students.mid(first, count))
        if (!job.mergeRecord(n, &error))
            return std::printf("error %s\n", qPrintable(error)), 1;
    if (!job.finish(&error))
        return std::printf("error %s\n", qPrintable(error)), 1;
    std::printf("written %d\n", int(job.documentsWritten().size()));
    return 0;
}

int writeReports(const QString& start, const QString& tag, int count) {
    QDir::setCurrent(start);
    qep().StartFolder = start;
    qep().DataPath = sample::kDataFolderName + u'\\';
    ScriptedPrompts prompts;
    int written = 0;
    for (int i = 1; i <= count; ++i) {
        OpenOutput(QString(), DeviceWordProcessor, 8.5, 11);
        PrintLine(QStringLiteral("%1 report %2").arg(tag).arg(i));
        CloseOutput();
        tell(outputState().OutputFileName);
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

    void newDocumentsOfTwoMachinesAtOnce_data() {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        const QString n = QString::number(kEach);
        QTest::newRow("letters and letters") << QStringList{QStringLiteral("--letters"), QStringLiteral("0"), n}
                                             << QStringList{QStringLiteral("--letters"), n, n};
        QTest::newRow("reports and reports") << QStringList{QStringLiteral("--reports"), QStringLiteral("one"), n}
                                             << QStringList{QStringLiteral("--reports"), QStringLiteral("two"), n};
        QTest::newRow("letters and reports") << QStringList{QStringLiteral("--letters"), QStringLiteral("0"), n}
                                             << QStringList{QStringLiteral("--reports"), QStringLiteral("two"), n};
    }
    void newDocumentsOfTwoMachinesAtOnce() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QTemporaryDir dir;
        test::copySampleSchool(dir.path());
        const QString docs = QDir(dir.path()).filePath(sample::kDataFolderName + QStringLiteral("/DOCS"));
        const int before = int(QDir(docs).entryList(QDir::Files | QDir::Hidden).size());
        QProcess a, b;
        for (auto [p, args] : {std::pair{&a, first}, std::pair{&b, second}}) {
            args.insert(1, dir.path());
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), args);
        }
        QHash<QString, QByteArray> written; // path, the bytes' digest
        for (QProcess* p : {&a, &b}) {
            QVERIFY(p->waitForFinished(120000));
            const QStringList lines = QString::fromLocal8Bit(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(p->exitCode() == 0 && !lines.isEmpty(), qPrintable(lines.join(u'\n')));
            QCOMPARE(lines.last(), QStringLiteral("written %1").arg(kEach));
            QCOMPARE(lines.size(), kEach + 1);
            for (const QString& line : lines.mid(0, kEach)) {
                const QString path = line.section(u'\t', 0, 0);
                QVERIFY2(!written.contains(path), qPrintable(path + QStringLiteral(" was written by both")));
                written.insert(path, line.section(u'\t', 1).toLatin1());
            }
        }
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            QVERIFY2(digestOf(it.key()) == it.value(), qPrintable(it.key() + QStringLiteral(" holds another's bytes")));
        QCOMPARE(int(QDir(docs).entryList(QDir::Files | QDir::Hidden).size()), before + 2 * kEach);
    }

private:
    static constexpr int kEach = 30;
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
