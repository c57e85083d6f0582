// The pictures screen: photo names of students and alumni, the name list's lines, Apply Name's
// rename, copy and replace question, Display and the deletes, driven through the real screen.
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "app/register_all.h"
#include "base/record_file.h"
#include "base/safe_write.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include "utilities/data/photo_names.h"
#include "utilities/pictures_screen.h"
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>

using namespace qm;

namespace {
// Paints one flat colour, so that a later check can tell which picture is in place by reading a
// single pixel. A name ending in .gif gets PNG bytes, because Qt reads GIF but has no writer for
// it. A failed save ends this helper only; the calling test runs on.
void writePicture(const QString& path, QColor colour) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(40, 50, QImage::Format_RGB32);
    // A new QImage of a given size holds uninitialised pixels, so without the fill the colour
    // checks would read chance values.
    img.fill(colour);
    QVERIFY(img.save(path, path.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive) ? "PNG" : "JPG"));
}

// Each pair is class first, then name, and its place in the list decides its record number: the
// first pair becomes record 1. A pair of blanks makes a free record, which the name list shows as
// "~ 3 blank" when it stands third.
void writeStudents(const QString& path, const QList<QPair<QString, QString>>& classAndName) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    RecordFile f(path, StudentDataRecord::kLength);
    for (int i = 0; i < classAndName.size(); ++i) {
        StudentDataRecord r;
        r.setText(StudentDataRecord::StudentName, classAndName[i].second);
        r.setText(StudentDataRecord::Class, classAndName[i].first);
        f.write(i + 1, r.raw());
    }
}

// Works as writeStudents does, but the pair is alumni code first, then name. The code matters as
// much as the name, since the photo name is built from both.
void writeAlumni(const QString& path, const QList<QPair<QString, QString>>& codeAndName) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    RecordFile f(path, AlumnusRecord::kLength);
    for (int i = 0; i < codeAndName.size(); ++i) {
        AlumnusRecord r;
        r.setText(AlumnusRecord::Code, codeAndName[i].first);
        r.setText(AlumnusRecord::Name, codeAndName[i].second);
        f.write(i + 1, r.raw());
    }
}
} // namespace

// The tests go from the inside out: first the functions that build names and list lines, then
// applyPhotoName on real folders with the question answered by a lambda, then the screen itself
// with its prompts answered by the sandbox. The screen tests share the global program state and
// the screen registry, which is why cleanup unloads screens between them.
class TestPicturesScreen : public QObject {
    Q_OBJECT
    FRMPictures* open(test::Sandbox& sb) {
        // The program state has to be filled before the screen is shown, because the tests read
        // the finished name list straight after this call returns. Their data files must be
        // written before it too. The cast gives null if the registry returns no such screen.
        ProgramState& s = qep();
        s.DataPath = sb.path(QStringLiteral("data")) + u'/';
        s.AlumniPath = sb.path(QStringLiteral("alum")) + u'/';
        // Year 26 is what leads the screen to the SDF.L26 and ALUMNI.L26 files that the tests
        // write.
        s.ReportCardYearCode = s.AlumniYearCode = QStringLiteral("26");
        s.PictureFileType = QStringLiteral("JPG");
        s.OptionCode = QStringLiteral("UTPX");
        return qobject_cast<FRMPictures*>(ScreenRegistry::show(QStringLiteral("FRMPictures")));
    }

private slots:
    void initTestCase() { registerAllScreens(); }
    void cleanup() {
        for (const char* f : {"FRMPictures", "FRMPix", "FRMQEP"})
            ScreenRegistry::unload(QLatin1String(f));
        // Objects handed to deleteLater go only when their deferred-delete events are delivered,
        // and no event loop runs between two tests. Sending those events here keeps an old screen
        // from living on into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void studentNames_data() {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("middle initial") << "09" << "Ryan, Kate M." << "09_Ryan_Kate_M.JPG";
        // The dot after St goes and the blank inside the last name becomes an underscore, so "St.
        // Clair" ends as St_Clair.
        QTest::newRow("dotted last name") << "09" << "St. Clair, Ann" << "09_St_Clair_Ann.JPG";
        // A class of two blanks leaves nothing before the first underscore, while " 9" in the next
        // row loses only its blank and is not padded to 09.
        QTest::newRow("blank class") << "  " << "Ryan, Kate M." << "_Ryan_Kate_M.JPG";
        QTest::newRow("blank and 9") << " 9" << "Ryan, Kate M." << "9_Ryan_Kate_M.JPG";
        // The character after the comma is taken to be the blank and goes unread, so "Ryan,Kate"
        // loses its K. Without any comma, as in the next row, there is no photo name at all and
        // the result is empty.
        QTest::newRow("no blank after the comma") << "09" << "Ryan,Kate" << "09_Ryan_ate.JPG";
        QTest::newRow("no comma") << "09" << "Ryan Kate" << "";
        // Dots and slashes both go, so "../x" shrinks to x and a stored name cannot point outside
        // the photo folder.
        QTest::newRow("slashes dropped") << "09" << "../x, y/z" << "09_x_yz.JPG";
    }
    void studentNames() {
        QFETCH(QString, cls);
        QFETCH(QString, name);
        QFETCH(QString, file);
        // Padding to 30 characters imitates a fixed-length stored field; the expected file names
        // show that none of the trailing blanks may reach the result.
        QCOMPARE(studentPhotoName(cls, name.leftJustified(30), QStringLiteral("JPG")), file);
    }

    void alumniNames_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        // The 82 comes from the second and third characters of the code, and its letters WI, PA
        // and R begin WINTERS, PAUL and R. of the name. The first of the two dots belongs to the
        // initial, the second to the extension.
        QTest::newRow("middle initial, two dots") << "A82WIPAR" << "MR. PAUL R. WINTERS" << "82_WINTERS_PAUL_R..JPG";
        QTest::newRow("suffix after a comma") << "A82WIPAR" << "MR. PAUL R. WINTERS, JR." << "82_WINTERS_PAUL_R..JPG";
        // In mixed case the name no longer agrees with the capitals WI and PA of the code. The
        // expected result is then a plainer split, "R. Winters" before "Mr. Paul", with the title
        // and the blanks kept.
        QTest::newRow("other case falls back") << "A82WIPAR" << "Mr. Paul R. Winters" << "82_R. Winters_Mr. Paul.JPG";
        QTest::newRow("two-word last name") << "B82VAPA " << "PAUL VAN DYKE" << "82_VAN DYKE_PAUL.JPG";
        QTest::newRow("empty name") << "A82WIPAR" << "" << "";
        // Only the slashes go here: "WI/../X" becomes WI..X. The dots may stay, since without a
        // slash they cannot lead to another folder.
        QTest::newRow("no slash survives") << "A82WIPA " << "PAUL WI/../X" << "82_WI..X_PAUL.JPG";
    }
    void alumniNames() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(alumnusPhotoName(code, name.leftJustified(30), QStringLiteral("JPG")), file);
    }

    void nameListLines_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("line");
        QTest::newRow("blank record") << 7 << QString(30, u' ') << "~ 7 blank";
        // The question mark comes just before @ in the character table. A stored name starting
        // below @ counts as a free record whatever follows, whereas @ itself, in the last row, is
        // kept as part of the line.
        QTest::newRow("below @") << 12 << "?unused" << "~ 12 blank";
        QTest::newRow("name trimmed") << 3 << QStringLiteral("Ryan, Kate M.").leftJustified(30) << "Ryan, Kate M.";
        QTest::newRow("inactive @ kept") << 4 << QStringLiteral("@Lee, Tom").leftJustified(30) << "@Lee, Tom";
    }
    void nameListLines() {
        QFETCH(int, n);
        QFETCH(QString, stored);
        QFETCH(QString, line);
        QCOMPARE(photoNameListLine(n, stored), line);
    }

    // Apply Name over a browsed folder and the photo folder.
    void applyName_data() {
        QTest::addColumn<bool>("fromPhotoFolder");
        QTest::addColumn<bool>("existing");
        QTest::addColumn<int>("answer"); // to the replace question; -1 none asked
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("sourceStays");
        QTest::addColumn<QString>("photoContent");
        QTest::newRow("rename in place") << true << false << -1 << int(ApplyOutcome::Renamed) << false << "new";
        QTest::newRow("copy in") << false << false << -1 << int(ApplyOutcome::Copied) << true << "new";
        QTest::newRow("replace Yes, rename") << true << true << 1 << int(ApplyOutcome::Renamed) << false << "new";
        QTest::newRow("replace Yes, copy") << false << true << 1 << int(ApplyOutcome::Copied) << true << "new";
        // KeptExisting leaves both files as they were: the new picture stays in the camera folder
        // and the photo folder still holds "old".
        QTest::newRow("replace No") << false << true << 0 << int(ApplyOutcome::KeptExisting) << true << "old";
    }
    void applyName() {
        QFETCH(bool, fromPhotoFolder);
        QFETCH(bool, existing);
        QFETCH(int, answer);
        QFETCH(int, outcome);
        QFETCH(bool, sourceStays);
        QFETCH(QString, photoContent);
        test::Sandbox sb;
        const QString photos = sb.path(QStringLiteral("data/pictures"));
        const QString from = fromPhotoFolder ? photos : sb.path(QStringLiteral("camera"));
        // writeBytes takes a path relative to the sandbox, so the root and the slash after it are
        // cut off: <root>/camera/IMG_0001.JPG becomes camera/IMG_0001.JPG.
        sb.writeBytes(QDir(from).filePath(QStringLiteral("IMG_0001.JPG")).mid(sb.path().size() + 1), "new");
        QDir().mkpath(photos);
        // The picture already there ends in .jpg while the name applied ends in .JPG. On a file
        // system that tells case apart, the question comes up only if the lookup ignores case.
        if (existing)
            sb.writeBytes(QStringLiteral("data/pictures/09_Ryan_Kate_M.jpg"), "old"); // another case
        int asked = 0;
        const ApplyOutcome r = applyPhotoName(from, QStringLiteral("IMG_0001.JPG"), photos, QStringLiteral("09_Ryan_Kate_M.JPG"),
                                              [&](const QString&) {
                                                  ++asked;
                                                  return answer == 1;
                                              });
        QCOMPARE(int(r), outcome);
        // An answer of -1 marks the rows in which nothing may be asked; in the others the question
        // must come exactly once.
        QCOMPARE(asked, answer < 0 ? 0 : 1);
        QCOMPARE(QFile::exists(QDir(from).filePath(QStringLiteral("IMG_0001.JPG"))), sourceStays);
        const QStringList inFolder = QDir(photos).entryList(QDir::Files);
        // Exactly one file may bear the name in either spelling. A replace that wrote the .JPG and
        // left the .jpg would pass unnoticed where case matters, if only the new name were looked
        // up. The content is then read under the name the folder really holds.
        QCOMPARE(inFolder.filter(QStringLiteral("ryan"), Qt::CaseInsensitive).size(), 1);
        QCOMPARE(QString::fromLatin1(sb.readBytes(QStringLiteral("data/pictures/") + inFolder.filter(QStringLiteral("Ryan"), Qt::CaseInsensitive).first())),
                 photoContent);
    }

    // A picture another machine puts under the proposed name in the moment before this one's
    // takes it is asked about as one there before: kept when the answer is No, replaced only on
    // Yes; by a rename in the photo folder and by a copy into it.
    void aPictureMadeMeanwhileIsAskedAbout_data() {
        QTest::addColumn<bool>("fromPhotoFolder");
        QTest::addColumn<bool>("replace");
        // Two loops of two give four rows, named "rename, replace" to "copy, keep".
        for (const bool inPlace : {true, false})
            for (const bool replace : {true, false})
                QTest::addRow("%s, %s", inPlace ? "rename" : "copy", replace ? "replace" : "keep") << inPlace << replace;
    }
    void aPictureMadeMeanwhileIsAskedAbout() {
        QFETCH(bool, fromPhotoFolder);
        QFETCH(bool, replace);
        test::Sandbox sb;
        const QString photos = sb.path(QStringLiteral("data/pictures"));
        const QString from = fromPhotoFolder ? photos : sb.path(QStringLiteral("camera"));
        sb.writeBytes(QDir(from).filePath(QStringLiteral("IMG_0001.JPG")).mid(sb.path().size() + 1), "new");
        QDir().mkpath(photos);
        const QString theirs = QDir(photos).filePath(QStringLiteral("09_Ryan_Kate_M.JPG"));
        // The guard is set up before the hook, so that a failed check, which returns early, still
        // removes it. The hook refers to local variables of this function and must not outlive
        // them.
        const auto restore = qScopeGuard([] { setBeforeNamingHookForTests({}); });
        bool made = false;
        setBeforeNamingHookForTests([&](const QString& path) {
            // Acts once, and only for the proposed name. Without the made flag the other machine's
            // picture would be written again when the name is taken after a Yes, and the replace
            // could not be seen to succeed.
            if (made || QFileInfo(path).fileName() != QFileInfo(theirs).fileName())
                return;
            made = true;
            QFile f(theirs);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("theirs") == 6);
        });
        int asked = 0;
        const ApplyOutcome r = applyPhotoName(from, QStringLiteral("IMG_0001.JPG"), photos, QStringLiteral("09_Ryan_Kate_M.JPG"), [&](const QString&) {
            ++asked;
            return replace;
        });
        QVERIFY(made);
        QCOMPARE(asked, 1);
        QCOMPARE(sb.readBytes(QStringLiteral("data/pictures/09_Ryan_Kate_M.JPG")), replace ? QByteArray("new") : QByteArray("theirs"));
        QCOMPARE(int(r), int(!replace ? ApplyOutcome::KeptExisting : fromPhotoFolder ? ApplyOutcome::Renamed : ApplyOutcome::Copied));
        // The source disappears in one row of the four, the rename answered Yes; a copy or a No
        // leaves it in place.
        QCOMPARE(QFile::exists(QDir(from).filePath(QStringLiteral("IMG_0001.JPG"))), !(replace && fromPhotoFolder));
    }

    void applyNameStaysInThePhotoFolder() {
        test::Sandbox sb;
        sb.writeBytes(QStringLiteral("camera/a.JPG"), "x");
        // The lambda says Yes to everything, so the refusal has to come from the name itself. Had
        // "../escape.JPG" been followed, the file would stand in the sandbox root, beside pics,
        // which is where the last check looks.
        const ApplyOutcome r = applyPhotoName(sb.path(QStringLiteral("camera")), QStringLiteral("a.JPG"), sb.path(QStringLiteral("pics")),
                                              QStringLiteral("../escape.JPG"), [](const QString&) { return true; });
        QCOMPARE(int(r), int(ApplyOutcome::Refused));
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("escape.JPG"))));
    }

    // The screen: the list, a line chosen, Apply Name from another folder, Display, the deletes.
    void screenLinksAndShows() {
        test::Sandbox sb;
        writeStudents(sb.path(QStringLiteral("data/SDF.L26")),
                      {{"09", "Ryan, Kate M."}, {"10", "Okafor, Dele"}, {"  ", ""}, {"11", "Brandt, Ilse"}});
        writePicture(sb.path(QStringLiteral("camera/IMG_0001.JPG")), Qt::red);
        // Plays the default picture, which Display shows for a student who has no photo, as the
        // second thumbnail below proves.
        writePicture(sb.path(QStringLiteral("data/pictures/rorovuv3.gif")), Qt::gray);
        FRMPictures* w = open(sb);
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Pictures"));
        QStringList lines;
        for (int i = 0; i < w->cmbstudents->count(); ++i)
            lines << w->cmbstudents->item(i)->text();
        // The empty line on top makes the row of a line equal to its record number, so
        // chooseLine(1) picks record 1, Ryan.
        QCOMPARE(lines, (QStringList{"", "Ryan, Kate M.", "Okafor, Dele", "~ 3 blank", "Brandt, Ilse"}));
        QVERIFY(!w->CMDapply->isEnabled() && !w->cmddelete->isEnabled());

        w->chooseLine(1);
        QCOMPARE(w->lblpixname->text(), QStringLiteral("09_Ryan_Kate_M.JPG"));
        w->showFolder(sb.path(QStringLiteral("camera")));
        w->chooseFile(QStringLiteral("IMG_0001.JPG"));
        QVERIFY(w->CMDapply->isEnabled());
        QVERIFY(!w->cmddelete->isEnabled()); // not in the photo folder
        w->CMDapply->click();
        QVERIFY(QFile::exists(sb.path(QStringLiteral("data/pictures/09_Ryan_Kate_M.JPG"))));
        QVERIFY(QFile::exists(sb.path(QStringLiteral("camera/IMG_0001.JPG"))));
        QVERIFY(w->lblpix->text().isEmpty());
        // The screen says which file became which name.
        QVERIFY2(w->lblapplied->text().startsWith(QStringLiteral("IMG_0001.JPG was copied to the photo folder"))
                     && w->lblapplied->text().endsWith(QStringLiteral(" as 09_Ryan_Kate_M.JPG.")),
                 qPrintable(w->lblapplied->text()));
        test::keepScreenShot(w, QStringLiteral("pictures_applied"));

        w->SSTPIX->setCurrentIndex(1);
        QCOMPARE(w->Label5->text(), QStringLiteral("Selected Start:"));
        // Starting at 1, thumbnail 0 shows record 1, so thumbnail 2 falls on the free third record
        // and thumbnail 4 on a fifth, where the file ends at four.
        w->setStartNumber(1);
        w->Cmddisplay->click();
        QCOMPARE(w->LBLSTNA[0]->text(), QStringLiteral("09 Ryan Kate M"));
        QCOMPARE(w->LBLSTNA[1]->text(), QStringLiteral("10 Okafor Dele"));
        QVERIFY(w->LBLSTNA[2]->text().isEmpty()); // a free record
        QVERIFY(w->LBLSTNA[4]->text().isEmpty());  // past the last record
        // JPEG does not keep colours exactly, so the check asks for a strong red and not for 255.
        QVERIFY(w->IMGPX[0]->pixmap().toImage().pixelColor(20, 20).red() > 200);
        QVERIFY(!w->IMGPX[1]->pixmap().isNull()); // the default picture
        test::keepScreenShot(w, QStringLiteral("pictures_display"));

        // Double-click a thumbnail: Yes, then Yes again, deletes the photo.
        sb.prompts.answer(MsgYes);
        // Both answers are queued before the double-click, because the questions are put while
        // that call is still running.
        sb.prompts.answer(MsgYes);
        w->thumbnailDoubleClicked(0);
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("data/pictures/09_Ryan_Kate_M.JPG"))));
        QCOMPARE(sb.prompts.texts().value(0), QStringLiteral("Would you like to delete this picture?"));
    }

    void replaceQuestionOverThePictureWindow_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("Yes") << int(MsgYes) << true;
        QTest::newRow("No") << int(MsgNo) << false;
        // Cancel has to count as No: only a clear Yes may overwrite a photo.
        QTest::newRow("Cancel") << int(MsgCancel) << false;
    }
    void replaceQuestionOverThePictureWindow() {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        test::Sandbox sb;
        writeStudents(sb.path(QStringLiteral("data/SDF.L26")), {{"09", "Ryan, Kate M."}});
        writePicture(sb.path(QStringLiteral("camera/new.JPG")), Qt::blue);
        writePicture(sb.path(QStringLiteral("data/pictures/09_Ryan_Kate_M.JPG")), Qt::green);
        FRMPictures* w = open(sb);
        w->chooseLine(1);
        w->showFolder(sb.path(QStringLiteral("camera")));
        w->chooseFile(QStringLiteral("new.JPG"));
        sb.prompts.answer(answer);
        w->CMDapply->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log.first().text.startsWith(QStringLiteral("CAUTION: There is already a picture named 09_Ryan_Kate_M.JPG.")));
        const QImage now(sb.path(QStringLiteral("data/pictures/09_Ryan_Kate_M.JPG")));
        // The old picture is pure green, with no blue in it, and the new one pure blue, so the
        // blue part of one pixel tells which file is on disk.
        QCOMPARE(now.pixelColor(20, 20).blue() > 200, replaced);
    }

    void alumniKindAndCloseBox() {
        test::Sandbox sb;
        writeAlumni(sb.path(QStringLiteral("alum/ALUMNI.L26")), {{"A82WIPAR", "MR. PAUL R. WINTERS"}, {"", ""}});
        FRMPictures* w = open(sb);
        w->SSOType[1]->click();
        // Nothing in the test makes alum/alumPix, so choosing the alumni kind must have made it.
        // The list then has three lines: the empty one and two records.
        QVERIFY(QFileInfo(sb.path(QStringLiteral("alum/alumPix"))).isDir());
        QCOMPARE(w->cmbstudents->count(), 3);
        QCOMPARE(w->cmbstudents->item(2)->text(), QStringLiteral("~ 2 blank"));
        w->chooseLine(1);
        QCOMPARE(w->lblpixname->text(), QStringLiteral("82_WINTERS_PAUL_R..JPG"));
        // The close box leaves as Exit does.
        w->close();
        QApplication::processEvents();
        // The order of the two conditions matters: if the registry no longer knows the screen, w
        // may point to a deleted object, and isVisible is then not called.
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMPictures")) || !w->isVisible());
    }

    void photoFolderThatCannotBeMadeSaysSoOnce() {
        test::Sandbox sb;
        // A plain file named pictures takes the place of the folder, so making the folder fails as
        // soon as the screen opens.
        sb.writeBytes(QStringLiteral("data/pictures"), "a file in the way");
        FRMPictures* w = open(sb);
        QVERIFY(w);
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.log.first().text.contains(QStringLiteral("cannot be made")));
    }
};

// Creates the QApplication that the widgets need and runs the private slots in turn. The .moc file
// included after it holds the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestPicturesScreen)
#include "tst_pictures_screen.moc"
