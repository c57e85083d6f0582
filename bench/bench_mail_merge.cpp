// The mail merge's word-processor side on a full school: a letter with every student
// placeholder and a photograph for each of 999 students, the same letter in alphabetical order
// for the students a two-row condition picks, then printed to a PDF, and the same students on a
// sheet of 30 address labels, written to one label document. The letters and the labels of 250,
// 1,000 and 4,000 students (the school grown past its 999 for the purpose) are paired with the
// floor, the same documents' bytes written by plain system calls, and given as the time per
// letter or label at each size. The letters once more with their folder on a share (bindfs, a
// FUSE file system) and the floor's on the same share. The short run uses a small school.
#include "bench_support.h"
#include "fuse_share.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "base/text_file.h"
#include "merge/data/merge_job.h"
#include "merge/data/merge_run.h"
#include "merge/merge_screen.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "platform/word_document.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QPrinter>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

namespace {
void writeTemplate(const QString& path, const QStringList& lines) {
    WordDocument doc;
    doc.fileCreate(path);
    for (const QString& line : lines) {
        WordDocument::Paragraph p;
        p.append(line, {});
        doc.appendParagraph(p);
    }
    QVERIFY(doc.fileSave());
}
} // namespace

class BenchMailMerge : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;
    int m_students = 0;
    int m_records = 0; // the records written: the school, or the largest size of the growth cases
    int m_round = 0;
    QStringList m_pickedLetters; // the two-condition run's letters, for the printing
    // What the merges of the growth cases wrote, by size, for their floors; each case runs
    // several times.
    QHash<int, QList<QByteArray>> m_letterBytes, m_labelBytes;
    QString m_docsParent; // where each round's documents folder goes: the data folder, or a share

    // The documents go to a folder of their own each round.
    MergeJobSettings jobSettings(MergeLayout layout, const QString& templateName) {
        MergeJobSettings s;
        s.dataFolder = m_data;
        s.docsFolder = QDir(m_docsParent.isEmpty() ? m_data : m_docsParent).filePath(QStringLiteral("DOCS%1").arg(++m_round));
        s.templatePath = QDir(m_data).filePath(templateName);
        s.yearCode = QStringLiteral("26");
        s.layout = layout;
        s.schoolLevel = QStringLiteral("H");
        return s;
    }

    // Merges the first `students` students (all of them by default).
    QStringList merge(MergeLayout layout, const QString& templateName, int students = 0) {
        MergeJob job(jobSettings(layout, templateName), [](const QString&) { return true; });
        QString error;
        bool ok = job.start(&error);
        for (int n = 1; ok && n <= (students > 0 ? students : m_students); ++n)
            ok = job.mergeRecord(n, &error);
        ok = ok && job.finish(&error);
        if (!ok)
            qWarning() << error;
        return ok ? job.documentsWritten() : QStringList();
    }

    static QList<QByteArray> bytesOf(const QStringList& paths) {
        QList<QByteArray> out;
        for (const QString& path : paths) {
            QFile f(path);
            out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return out;
    }

private slots:
    void initTestCase() {
        WordDocument::setDesktopEnabled(false);
        m_data = m_dir.path() + u'/';
        m_students = bench::schoolSize(999, 40);
        m_records = std::max(m_students, bench::growthSizes().last());
        RecordFile roster(m_data + QStringLiteral("STUDENT.L26"), ReportCardRecord::kLength);
        RecordFile sdf(m_data + QStringLiteral("SDF.L26"), StudentDataRecord::kLength);
        QDir().mkpath(m_data + QStringLiteral("pictures"));
        QImage photo(120, 150, QImage::Format_RGB32);
        photo.fill(QColor(160, 190, 220));
        const char* last[] = {"Marsh", "Abbot", "Lindqvist", "Okoro", "Brennan", "Fairweather", "Quill", "Dunmore"};
        for (int n = 1; n <= m_records; ++n) {
            const QString name = QStringLiteral("%1, Pat %2").arg(QLatin1String(last[(n * 7) % 8])).arg(n);
            const QString cls = QStringLiteral("%1").arg(6 + n % 7, 2, 10, QChar(u'0'));
            ReportCardRecord r;
            r.setName(name);
            r.setHomeroom(QStringLiteral("%1A").arg(n % 12 + 1));
            r.setGradeCode(QStringLiteral("9ABC").mid(n % 4, 1));
            roster.write(n, r.raw());
            StudentDataRecord d;
            d.setText(StudentDataRecord::StudentName, name);
            d.setText(StudentDataRecord::Parent1Name, QStringLiteral("Sam %1").arg(QLatin1String(last[(n * 7) % 8])));
            d.setText(StudentDataRecord::Parent1Address, QStringLiteral("%1 Mill Lane").arg(n));
            d.setText(StudentDataRecord::Parent1City, QStringLiteral("Brookfield"));
            d.setText(StudentDataRecord::Parent1State, QStringLiteral("LA"));
            d.setText(StudentDataRecord::Parent1Zip, QStringLiteral("70%1").arg(n % 1000, 3, 10, QChar(u'0')));
            d.setText(StudentDataRecord::DistrictNo, QString::number(n % 3));
            d.setText(StudentDataRecord::ParishNo, QString::number(n % 2));
            d.setText(StudentDataRecord::Class, cls);
            sdf.write(n, d.raw());
            if (n % 3 == 0)
                photo.save(m_data + QStringLiteral("pictures/%1_%2_Pat_%3.JPG").arg(cls, QLatin1String(last[(n * 7) % 8])).arg(n), "JPG");
        }
        writeTextLines(m_data + QStringLiteral("DISTRICT.L26"), {QStringLiteral("North"), QStringLiteral("South")});
        writeTextLines(m_data + QStringLiteral("PARISHES.L26"), {QStringLiteral("St. Anne")});
        writeTemplate(m_data + QStringLiteral("letter.odt"),
                      {QStringLiteral("{PName}"), QStringLiteral("{Address}"), QStringLiteral("{City}, {State} {Zip}"), QString(),
                       QStringLiteral("Dear {PName},"),
                       QStringLiteral("{SFName} ({SName}, class {Class}) is in the {Grade} class, homeroom {HR}, in {District} "
                                      "and {Parish}. Telephone {Phone}, born {Birth}, emergency {Econtact} {ECN}, {SSI}."),
                       QStringLiteral("{SmP}"), QStringLiteral("Yours sincerely,"), QStringLiteral("The Office")});
        writeTemplate(m_data + QStringLiteral("labels.odt"),
                      {QStringLiteral("{PName}"), QStringLiteral("{Address}"), QStringLiteral("{City}, {State} {Zip}")});
        WordDocument sheet;
        QCOMPARE(sheet.openToFill(m_data + QStringLiteral("labels.odt")), 0);
        sheet.fillMakeLabelSheet(10, 3);
        QVERIFY(sheet.fillSaveAs(m_data + QStringLiteral("labels.odt")));
    }

    void lettersOfEveryStudent() {
        QStringList written;
        QBENCHMARK_ONCE {
            written = merge(MergeLayout::Letters, QStringLiteral("letter.odt"));
        }
        QCOMPARE(written.size(), m_students);
    }

    void lettersAgainstWritingTheirBytes_data() {
        QTest::addColumn<int>("students");
        for (int n : bench::growthSizes())
            QTest::addRow("%d letters", n) << n;
    }

    // The floor: the letters' bytes, each flushed to the disk and renamed into place as a save
    // does, by plain system calls. Each round's letters go to a folder of their own, and the
    // floor's to another; the folders of the round before are removed, and what was written put
    // on the disk, outside the time taken. Every letter waits for the disk, so a run takes one
    // pair: the median is over the runs.
    void lettersAgainstWritingTheirBytes() {
        QFETCH(int, students);
        lettersPaired(students, m_data, "mail merge: letters");
    }

    void lettersOnAShareAgainstWritingTheirBytes_data() { lettersAgainstWritingTheirBytes_data(); }

    void lettersOnAShareAgainstWritingTheirBytes() {
        QFETCH(int, students);
        test::FuseShare share(1);
        if (!share.ok())
            QSKIP(qPrintable(share.whyNot()));
        m_docsParent = share.machine(1);
        const auto back = qScopeGuard([this] { m_docsParent.clear(); });
        lettersPaired(students, share.machine(1) + u'/', "mail merge on a share: letters");
    }

private:
    void lettersPaired(int students, const QString& floorParent, const char* row) {
        QList<QByteArray>& packages = m_letterBytes[students];
        if (packages.isEmpty())
            packages = bytesOf(merge(MergeLayout::Letters, QStringLiteral("letter.odt"), students));
        QCOMPARE(packages.size(), students);
        const QString bytes = floorParent + QStringLiteral("BYTES");
        QStringList written;
        const QByteArray what = QByteArray::number(students) + " letters merged against their bytes written with fsync and rename";
        const bench::PairedTimes p = bench::runPaired(
            what.constData(), bench::pairedRounds(1),
            [&] {
                QDir(bytes).removeRecursively();
                bench::settleTheDisk();
            },
            [&] {
                QDir().mkpath(bytes);
                for (qsizetype i = 0; i < packages.size(); ++i)
                    QVERIFY(bench::writeFlushedAndRenamed(bytes + QStringLiteral("/DOCUMENT%1.ODT").arg(i + 1), packages[i]));
            },
            [&] {
                if (!written.isEmpty())
                    QDir(QFileInfo(written.first()).absolutePath()).removeRecursively();
                bench::settleTheDisk();
            },
            [&] { written = merge(MergeLayout::Letters, QStringLiteral("letter.odt"), students); });
        QCOMPARE(written.size(), students);
        bench::reportPerItem(row, students, students, p);
    }

private slots:
    void labelsAgainstWritingTheirDocument_data() {
        QTest::addColumn<int>("students");
        for (int n : bench::growthSizes())
            QTest::addRow("%d labels", n) << n;
    }

    // The floor: the finished label document's bytes, flushed and renamed into place.
    void labelsAgainstWritingTheirDocument() {
        QFETCH(int, students);
        QList<QByteArray>& first = m_labelBytes[students];
        if (first.isEmpty())
            first = bytesOf(merge(MergeLayout::Labels, QStringLiteral("labels.odt"), students));
        QCOMPARE(first.size(), 1);
        const QByteArray document = first.value(0);
        const QString bytes = m_data + QStringLiteral("LABELBYTES");
        QDir().mkpath(bytes);
        QStringList written;
        const QByteArray what = QByteArray::number(students) + " labels merged against their document written with fsync and rename";
        const bench::PairedTimes p = bench::runPaired(
            what.constData(), bench::pairedRounds(), [&] { QFile::remove(bytes + QStringLiteral("/DOCUMENT1.ODT")); },
            [&] { QVERIFY(bench::writeFlushedAndRenamed(bytes + QStringLiteral("/DOCUMENT1.ODT"), document)); },
            [&] {
                if (!written.isEmpty())
                    QDir(QFileInfo(written.first()).absolutePath()).removeRecursively();
            },
            [&] { written = merge(MergeLayout::Labels, QStringLiteral("labels.odt"), students); });
        QCOMPARE(written.size(), 1);
        bench::reportPerItem("mail merge: labels", students, students, p);
    }

    // Classes below 10 in district 1, in name order; the rule is not saved.
    void lettersInNameOrderUnderTwoConditions() {
        MergeRunSettings r;
        r.dataPath = m_data;
        r.recordFile = m_data + QStringLiteral("SDF.L26");
        r.fileRecordCount = m_students;
        r.target = MergeTargetType::TargetCode;
        r.alphaOrder = true;
        r.rangeEnd = QString::number(m_students);
        const QStringList cells{QStringLiteral("D23"), QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("A"),
                                QStringLiteral("D9"),  QStringLiteral("0"), QStringLiteral("1"),  QStringLiteral("L")};
        for (int i = 0; i < cells.size(); ++i)
            r.grid[i] = cells[i];
        MergeRunHooks hooks;
        hooks.yesNo = [](const QString&) { return false; };
        MergeRun::End end = MergeRun::End::Failed;
        int merged = 0;
        QStringList written;
        QBENCHMARK_ONCE {
            MergeJob job(jobSettings(MergeLayout::Letters, QStringLiteral("letter.odt")), [](const QString&) { return true; });
            MergeRun run(r, hooks);
            end = run.run({[&](QString* e) { return job.start(e); }, [&](int n, QString* e) { return job.mergeRecord(n, e); },
                           [&](QString* e) { return job.finish(e); }});
            merged = run.mergedCount();
            written = job.documentsWritten();
        }
        QVERIFY(end == MergeRun::End::Completed);
        QVERIFY2(merged > 0 && merged < m_students / 4, qPrintable(QString::number(merged)));
        QCOMPARE(written.size(), merged);
        // The first letter goes to the first name in order: the Abbots come first.
        const auto first = WordDocument::readParagraphs(written.value(0));
        QVERIFY(first && !first->isEmpty());
        QVERIFY2(first->first().text().startsWith(QLatin1String("Sam Abbot")), qPrintable(first->first().text()));
        m_pickedLetters = written;
    }

    // Print, with no printer: the merged letters to one PDF, as a print run does, a letter a page.
    void pickedLettersPrintedToPdf() {
        QVERIFY(!m_pickedLetters.isEmpty());
        SettingsStore::setFolder(m_dir.filePath(QStringLiteral(".settings")));
        ScriptedPrompts prompts;
        const QString pdf = m_data + QStringLiteral("letters.pdf");
        outputPrinter().setOutputFormat(QPrinter::PdfFormat);
        outputPrinter().setOutputFileName(pdf);
        QBENCHMARK_ONCE {
            openMergedOutput(m_pickedLetters.first(), DevicePaper);
            for (qsizetype i = 0; i < m_pickedLetters.size(); ++i) {
                if (i > 0)
                    NewOutputPage();
                printMergedBody(m_pickedLetters[i]);
            }
            CloseOutput();
        }
        QFile printed(pdf);
        QVERIFY(printed.open(QIODevice::ReadOnly));
        const QString body = QString::fromLatin1(printed.readAll());
        QCOMPARE(body.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), m_pickedLetters.size());
    }

    void labelsOfEveryStudentToOneDocument() {
        QStringList written;
        QBENCHMARK_ONCE {
            written = merge(MergeLayout::Labels, QStringLiteral("labels.odt"));
        }
        QCOMPARE(written.size(), 1);
        const auto paragraphs = WordDocument::readParagraphs(written.value(0));
        QVERIFY(paragraphs);
        int labels = 0;
        for (const auto& p : *paragraphs)
            labels += p.text().startsWith(QLatin1String("Sam ")) ? 1 : 0;
        QCOMPARE(labels, m_students);
    }
};

// Every letter is flushed to the disk as it is written: on a busy disk the rounds of a thousand
// letters outlast QtTest's five minutes for a case, so the case is given longer unless the
// runner says otherwise.
int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "1800000");
    QApplication app(argc, argv);
    BenchMailMerge bench;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&bench, argc, argv);
}
#include "bench_mail_merge.moc"
