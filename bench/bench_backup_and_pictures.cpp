// The total backup of a whole 999-student school under All (every data file, the attendance
// day files, the payment journals, documents, the permanent-record folders, the alumni files)
// into a fresh folder; the pictures screen's Display of ten students' photographs; and its Apply
// Name copying photographs into a photo folder that holds 250, 1,000 and 4,000 already, paired
// with the same bytes read and written with fsync and rename by plain system calls into a
// folder that holds as many.
#include "app/register_all.h"
#include "bench_school.h"
#include "bench_support.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include "utilities/data/photo_names.h"
#include "utilities/data/total_backup.h"
#include "utilities/pictures_screen.h"
#include <QApplication>
#include <QDirIterator>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 40);
const int kDays = bench::schoolSize(185, 8);

// Walks the subfolders too. Hidden files are not counted, because the filter doesn't ask for them.
int filesUnder(const QString& folder) {
    int n = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++n;
    }
    return n;
}

// Stands in for the backup screen without anyone at it: every item counts as ticked, both
// questions are answered no, and whatever a user would have been asked or told is kept in trouble.
// The benchmark can then demand that trouble is empty, so a run that met a question can't pass as
// a good timing.
struct TickAllHost : TotalBackupHost {
    // The gauge starts at -1, a value that tells a run which never moved it from one that stopped
    // at 0.
    int lines = 0, lastGauge = -1;
    QStringList trouble;
    bool ticked(int) override { return true; }
    void progress(const QString&, const QString&) override { ++lines; }
    void gauge(int v) override { lastGauge = v; }
    void inUse(const QString& s) override { trouble << s; }
    bool askNewMedia(const QString&) override { trouble << QStringLiteral("new media"); return false; }
    bool askNotReady(const QString&) override { trouble << QStringLiteral("not ready"); return false; }
    void generalError(int n, int, const QString& d) override { trouble << QString::number(n) + d; }
    // As the screen does between files.
    bool events() override {
        QCoreApplication::processEvents();
        return true;
    }
};

// A school portrait as a photographer delivers it: 600 x 750, shaded.
void writePortrait(const QString& path, int seed, const char* format = "JPG") {
    QImage img(600, 750, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, 600, 750);
    // The remainders keep both colour parts in range whatever the seed, as long as it isn't
    // negative: red runs from 150 to 239 and green, below, from 70 to 189. Seed 20 gives 140 % 90
    // = 50, so red is 200.
    g.setColorAt(0, QColor(150 + seed * 7 % 90, 180, 210));
    g.setColorAt(1, QColor(60, 70 + seed * 11 % 120, 90));
    p.fillRect(img.rect(), g);
    p.setBrush(QColor(230, 190, 160));
    p.drawEllipse(QRect(180, 140, 240, 300));
    p.setBrush(QColor(40, 50, 110));
    // Reaches down to 880 in a picture 750 high; the painter cuts off what lies below the edge.
    p.drawEllipse(QRect(60, 480, 480, 400));
    // The painter has to let go of the image before it is saved.
    p.end();
    // Saving an image doesn't create folders, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    img.save(path, format, 90);
}
} // namespace

class BenchBackupAndPictures : public QObject {
    Q_OBJECT
private slots:
    // The display benchmark asks the registry for its screen by name, so the screens must be
    // registered before any test runs.
    void initTestCase() { registerAllScreens(); }

    void allBackupOfAWholeSchool() {
        test::Sandbox sb;
        const QString data = sb.path(QStringLiteral("data"));
        // The number of files written is kept as the measure for the copy further down.
        const int written = bench::writeWholeSchool(data, kStudents, kDays);
        TotalBackupSetup s;
        // The data, bills and alumni files all lie in one folder here, so the three paths are the
        // same.
        s.dataPath = s.billsPath = s.alumniPath = data + u'/';
        s.schoolYear1 = s.backupYearCode = s.alumniYearCode = QStringLiteral("26");
        s.schoolYear2 = QStringLiteral("27");
        s.schoolCode = QStringLiteral("HK");
        s.preset = BackupPreset::All;
        // Each round raises this for a destination of its own, so no round finds files already
        // copied. The host is renewed with it, and the checks after the loop therefore speak of
        // the last round only.
        int round = 0;
        TickAllHost host;
        TotalBackupResult r;
        QBENCHMARK {
            s.destination = sb.path(QStringLiteral("copy%1").arg(++round));
            s.driveText = s.destination;
            host = TickAllHost();
            TotalBackupRun run(s, host);
            r = run.run();
        }
        QCOMPARE(int(r.outcome), int(BackupOutcome::Completed));
        QVERIFY2(host.trouble.isEmpty(), qPrintable(host.trouble.join(u'\n')));
        QCOMPARE(host.lastGauge, 100);
        // Every file of the school is in the copy, once.
        const QString copy = sb.path(QStringLiteral("copy%1").arg(round));
        QCOMPARE(filesUnder(copy), written);
        // The count can't tell which files came over, so one from each of several folders is
        // looked up by name. The attendance file is that of the last day: with 185 days,
        // ABSTARDY.185.
        for (const QString& f : {QStringLiteral("ABS26/ABSTARDY.%1").arg(kDays), QStringLiteral("BILLS26/PAYMENTS.113"),
                                 QStringLiteral("H29/PERMREC.H29"), QStringLiteral("DOCS/Letter5.odt"), QStringLiteral("SDF.L26")})
            QVERIFY2(QFileInfo::exists(QDir(copy).filePath(f)), qPrintable(f));
        // One record of 512 bytes for each student: 999 students make 511,488 bytes.
        QCOMPARE(QFileInfo(QDir(copy).filePath(QStringLiteral("STUDENT.L26"))).size(), qint64(kStudents) * 512);
        qInfo().noquote() << QStringLiteral("backup: %1 files, %2 bytes").arg(written).arg(
            [&] {
                qint64 bytes = 0;
                QDirIterator it(copy, QDir::Files, QDirIterator::Subdirectories);
                while (it.hasNext())
                    bytes += QFileInfo(it.next()).size();
                return bytes;
            }());
    }

    void photosNamedIntoThePhotoFolder_data() {
        QTest::addColumn<int>("photos");
        // One row for each folder size, so that the timings show whether naming a photograph gets
        // slower as the folder grows.
        for (int n : bench::growthSizes())
            QTest::addRow("%d photos there", n) << n;
    }

    // A round names the photographs of a few newcomers, each copied from the folder it came in;
    // the names stay, and nothing else changes the photo folder. The floor writes into a folder
    // beside it that holds as many photographs.
    void photosNamedIntoThePhotoFolder() {
        QFETCH(int, photos);
        test::Sandbox sb;
        const QString camera = sb.path(QStringLiteral("camera")), pictures = sb.path(QStringLiteral("data/pictures")),
                      floorFolder = sb.path(QStringLiteral("floor"));
        const int each = bench::isShortRun() ? 3 : 20;
        for (int i = 1; i <= each; ++i)
            writePortrait(camera + QStringLiteral("/IMG_%1.JPG").arg(i), i);
        // Both folders get the same number of files under the same names, so that the size of the
        // folder weighs equally on the two sides of the comparison.
        bench::fillFolder(pictures, photos, QStringLiteral("27_Student%1_Sample.JPG"));
        bench::fillFolder(floorFolder, photos, QStringLiteral("27_Student%1_Sample.JPG"));
        // Comes after all the preparing writes and before the first paired round.
        bench::settleTheDisk();
        int round = 0;
        // Holds round by reference, so the names change with each round: photograph 5 of round 2
        // is 30_Newcomer2x5_Sample.JPG. The floor's names have no round in them and are used
        // again.
        const auto named = [&](int i) { return QStringLiteral("30_Newcomer%1x%2_Sample.JPG").arg(round).arg(i); };
        const auto floorOf = [&](int i) { return floorFolder + QStringLiteral("/30_Newcomer%1_Sample.JPG").arg(i); };
        const QByteArray what = QByteArray::number(each) + " photographs named into a folder of " + QByteArray::number(photos)
                                + " against their bytes read and written with fsync and rename";
        // The four callbacks are two pairs of preparation and work. The floor's files are removed
        // and then written; round is raised and then the photographs are named. Raising round
        // first is what makes every target name new.
        const bench::PairedTimes p = bench::runPaired(
            what.constData(), bench::pairedRounds(),
            [&] {
                // In the first round there is nothing to remove; the failed removal is ignored.
                for (int i = 1; i <= each; ++i)
                    QFile::remove(floorOf(i));
            },
            [&] {
                for (int i = 1; i <= each; ++i)
                    QVERIFY(bench::writeFlushedAndRenamed(floorOf(i), bench::readPlainly(camera + QStringLiteral("/IMG_%1.JPG").arg(i))));
            },
            [&] { ++round; },
            [&] {
                // The callback answers false to whatever it is asked, and each photograph must
                // come back as Copied; any other outcome fails the benchmark.
                for (int i = 1; i <= each; ++i)
                    QCOMPARE(int(applyPhotoName(camera, QStringLiteral("IMG_%1.JPG").arg(i), pictures, named(i),
                                                [](const QString&) { return false; })),
                             int(ApplyOutcome::Copied));
            });
        QCOMPARE(QFileInfo(pictures + u'/' + named(each)).size(), QFileInfo(camera + QStringLiteral("/IMG_%1.JPG").arg(each)).size());
        // Hidden files are counted too, so a leftover under a dot name would show. With 250
        // photographs at the start, 3 rounds of 20 must leave 310.
        QCOMPARE(QDir(pictures).entryList(QDir::Files | QDir::Hidden).size(), photos + round * each);
        bench::reportPerItem("photographs named into the photo folder (photos there)", photos, each, p);
    }

    // Display of ten students from the middle of the roster, nine with a photograph and one
    // shown with the default picture.
    void displayOfTenThumbnails() {
        test::Sandbox sb;
        const QString data = sb.path(QStringLiteral("data"));
        QDir().mkpath(data);
        RecordFile sdf(StudentDataRecord::fileName(data + u'/', QStringLiteral("26")), StudentDataRecord::kLength);
        for (int n = 1; n <= kStudents; ++n) {
            StudentDataRecord d;
            d.setText(StudentDataRecord::StudentName, QStringLiteral("Student%1, Sample").arg(n));
            d.setText(StudentDataRecord::Class, bench::classOfStudent(n));
            sdf.write(n, d.raw());
        }
        // With 999 students the ten shown are 499 to 508.
        const int start = kStudents / 2;
        const QString pictures = data + QStringLiteral("/pictures");
        // Holds PNG data in spite of its name, since Qt has no writer for GIF; its readers can
        // tell the format from the content. The student left out below has no photograph, and the
        // check for ten filled pictures relies on this file.
        writePortrait(pictures + QStringLiteral("/rorovuv3.gif"), 0, "PNG");
        // The file name is built from class, Student and number, and Sample, matching the name in
        // the student's record without its comma. The fifth of the ten is skipped: 503 when the
        // first is 499.
        for (int n = start; n < start + 10; ++n)
            if (n != start + 4)
                writePortrait(QStringLiteral("%1/%2_Student%3_Sample.JPG").arg(pictures, bench::classOfStudent(n)).arg(n), n);

        ProgramState& st = qep();
        st.DataPath = data + u'/';
        st.AlumniPath = data + u'/';
        st.ReportCardYearCode = st.AlumniYearCode = QStringLiteral("26");
        st.PictureFileType = QStringLiteral("JPG");
        st.OptionCode = QStringLiteral("UTPX");
        // The cast gives null if the registry returns no screen or one of another type, which the
        // next check catches.
        auto* w = qobject_cast<FRMPictures*>(ScreenRegistry::show(QStringLiteral("FRMPictures")));
        QVERIFY(w);
        w->setStartNumber(start);
        // The pictures are cleared in every round, so that those of the round before can't satisfy
        // the checks below. The clearing is part of the measured time.
        QBENCHMARK {
            for (QLabel* img : w->IMGPX)
                img->clear();
            w->display();
        }
        for (int i = 0; i < 10; ++i) {
            QVERIFY2(!w->IMGPX[size_t(i)]->pixmap().isNull(), qPrintable(QString::number(i)));
            // The label shows the class and then the name with its comma gone: "Student499,
            // Sample" reads "Student499 Sample".
            QCOMPARE(w->LBLSTNA[size_t(i)]->text(), QStringLiteral("%1 Student%2 Sample").arg(bench::classOfStudent(start + i)).arg(start + i));
        }
        // The screen goes while the sandbox with its pictures still exists.
        ScreenRegistry::unload(QStringLiteral("FRMPictures"));
    }
};

QTEST_MAIN(BenchBackupAndPictures)
#include "bench_backup_and_pictures.moc"
