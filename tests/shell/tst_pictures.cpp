// Student photographs: the name key, the class codes tried, the lookup and the picture window.
#include "shell/pictures.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QImage>
#include <QLabel>

using namespace qm;

namespace {
// Saves JPEG data whatever the path's extension or letter case, creating the folder first. The 24
// by 32 size is what missingLogo() recognises a photograph by. A failed QVERIFY here leaves only
// this helper: the calling test is marked failed but runs on.
void writePicture(const QString& path, QColor color) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage img(24, 32, QImage::Format_RGB32);
    img.fill(color);
    QVERIFY(img.save(path, "JPG"));
}
} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ScreenRegistry::add(QStringLiteral("FRMPix"), [] { return new FRMPix; }); }

    // The comma itself leaves nothing and each blank inside the name becomes an underscore: the
    // one blank before the comma and three after it in "  Adams ,   John  " give the four
    // underscores in the middle of the key. Leading blanks count too, trailing ones do not.
    void nameKey_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("suffix and middle name") << "Last Jr., First Middle" << "Last_Jr_First_Middle";
        QTest::newRow("plain") << "Adams, John" << "Adams_John";
        // The key is what follows the class code in the data screens' photo name: the same rule.
        QTest::newRow("blanks around") << "  Adams ,   John  " << "__Adams____John";
        QTest::newRow("the field's trailing blanks") << QStringLiteral("Adams, John").leftJustified(30) << "Adams_John";
        // Without a comma the key is empty, even though the text has two words.
        QTest::newRow("no comma, no name") << "Adams John  " << "";
        // The limit is on the first name alone: 40 letters become 30, and "Ng_" comes on top of
        // them.
        QTest::newRow("first name cut at 30") << "Ng, " + QString(40, u'a') << "Ng_" + QString(30, u'a');
        QTest::newRow("apostrophe dropped") << "O'Brien, Sean" << "OBrien_Sean";
        QTest::newRow("accents kept") << QStringLiteral("Núñez, José") << QStringLiteral("Núñez_José");
        QTest::newRow("no folder parts") << "../../etc, passwd" << "etc_passwd";
        QTest::newRow("no separators") << "a/b\\c, d:e" << "abc_de";
    }
    void nameKey() {
        QFETCH(QString, name);
        QFETCH(QString, key);
        QCOMPARE(pictureNameKey(name), key);
    }

    // The codes are the 15 years after nextYear, modulo 100 and padded to two digits; an unset
    // year counts as 0. So "7" gives 08 to 22, and "99" starts at 00. An empty "all" column means
    // the full list is not compared.
    void classCodes_data() {
        QTest::addColumn<QString>("nextYear");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("all");
        QTest::newRow("unset") << "" << "01" << "15" << "";
        QTest::newRow("single digit") << "7" << "08" << "22" << "";
        QTest::newRow("wraps past 99") << "90" << "91" << "05" << "91 92 93 94 95 96 97 98 99 00 01 02 03 04 05";
        QTest::newRow("99") << "99" << "00" << "14" << "";
    }
    void classCodes() {
        QFETCH(QString, nextYear);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, all);
        const QStringList codes = pictureClassCodes(nextYear);
        QCOMPARE(codes.size(), 15);
        QCOMPARE(codes.first(), first);
        QCOMPARE(codes.last(), last);
        if (!all.isEmpty())
            QCOMPARE(codes.join(u' '), all);
        for (const QString& c : codes)
            QCOMPARE(c.size(), 2);
    }

    // A name ending in ":broken" stands for a file of that name holding plain text instead of an
    // image.
    void lookup_data() {
        QTest::addColumn<QStringList>("files"); // created in pictures/; "folder-missing" for none
        QTest::addColumn<QString>("nextYear");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("found");
        const int photo = int(PictureLookup::Result::Photo), none = int(PictureLookup::Result::NoPicture),
                  unreadable = int(PictureLookup::Result::Unreadable);
        // With no year set the codes run from 01 to 15, so 03 is met before 05 although 05 is
        // created first.
        QTest::newRow("lowest class code first") << QStringList{"05_Adams_John.JPG", "03_Adams_John.JPG"} << "" << photo
                                                 << "03_Adams_John.JPG";
        QTest::newRow("any letter case") << QStringList{"02_adams_john.jpg"} << "" << photo << "02_adams_john.jpg";
        QTest::newRow("without a class code") << QStringList{"_Adams_John.JPG"} << "" << photo << "_Adams_John.JPG";
        // From 98 the codes run 99, 00, 01, 02, so the match comes at the fourth, past the wrap.
        QTest::newRow("class code past 99") << QStringList{"02_Adams_John.JPG"} << "98" << photo << "02_Adams_John.JPG";
        QTest::newRow("outside the 15 codes") << QStringList{"16_Adams_John.JPG"} << "" << none << "";
        QTest::newRow("other student only") << QStringList{"03_Baker_Ann.JPG"} << "" << none << "";
        // A missing folder is Unreadable, not NoPicture; window() shows the difference, as the
        // image then stays as it was.
        QTest::newRow("no pictures folder") << QStringList{"folder-missing"} << "" << unreadable << "";
        QTest::newRow("unreadable file") << QStringList{"_Adams_John.JPG:broken"} << "" << unreadable << "";
    }
    void lookup() {
        QFETCH(QStringList, files);
        QFETCH(QString, nextYear);
        QFETCH(int, result);
        QFETCH(QString, found);
        test::Sandbox sb;
        const QString folder = sb.path(QStringLiteral("pictures"));
        // The folder is left uncreated for this row, since even an empty one would give a
        // different result.
        if (files.value(0) != u"folder-missing") {
            QDir().mkpath(folder);
            for (const QString& f : files) {
                if (f.endsWith(u":broken"))
                    sb.writeBytes(QStringLiteral("pictures/") + f.section(u':', 0, 0), "not a picture");
                else
                    writePicture(folder + u'/' + f, Qt::blue);
            }
        }
        const PictureLookup r = findStudentPicture(QStringLiteral("Adams, John"), folder, QStringLiteral("JPG"), nextYear);
        QCOMPARE(int(r.result), result);
        // In the rows without a photograph the path must be empty too, so that its file name
        // equals the empty "found".
        QCOMPARE(QFileInfo(r.path).fileName(), found);
    }

    // The window: the photograph with the name, or the logo with "No Picture".
    void window() {
        test::Sandbox sb;
        // The path ends in a backslash while the files below go to data/pictures, so the lookup
        // has to cope with either separator.
        qep().DataPath = QStringLiteral("data\\");
        writePicture(sb.path(QStringLiteral("data/pictures/04_Adams_John.JPG")), Qt::red);
        {
            QImage logo(20, 20, QImage::Format_RGB32);
            logo.fill(Qt::green);
            // Qt normally has no GIF writer, so the fallback puts PNG data under the .gif name;
            // loading it then depends on the content, not the extension.
            QVERIFY(logo.save(sb.path(QStringLiteral("data/pictures/rorovuv3.gif")), "GIF")
                    || logo.save(sb.path(QStringLiteral("data/pictures/rorovuv3.gif")), "PNG"));
        }
        ShowStudentPicture(QStringLiteral("Adams, John"));
        auto* pix = qobject_cast<FRMPix*>(ScreenRegistry::find(QStringLiteral("FRMPix")));
        QVERIFY(pix);
        QVERIFY(pix->isVisible());
        QCOMPARE(pix->windowTitle(), QStringLiteral("QEP"));
        QCOMPARE(pix->LBLPIX->text(), QStringLiteral("Adams, John"));
        // A threshold instead of an exact colour, because JPEG is lossy.
        QCOMPARE(pix->image().toImage().pixelColor(10, 10).red() > 200, true);

        ShowStudentPicture(QStringLiteral("Baker, Ann"));
        QCOMPARE(pix->LBLPIX->text(), QStringLiteral("No Picture"));
        QCOMPARE(pix->image().toImage().pixelColor(10, 10).green() > 200, true);
        QCOMPARE(ScreenRegistry::find(QStringLiteral("FRMPix")), pix); // one window for the run

        // No pictures folder at all: the name over the image it already held.
        qep().DataPath = QStringLiteral("elsewhere\\");
        ShowStudentPicture(QStringLiteral("Baker, Ann"));
        QCOMPARE(pix->LBLPIX->text(), QStringLiteral("Baker, Ann"));
        QCOMPARE(pix->image().toImage().pixelColor(10, 10).green() > 200, true);
        // Removes the one shared window, so the next test starts without the image held here.
        delete pix;
    }

    // Without the logo file the window shows the program's logo, not the last photograph.
    void missingLogo() {
        // DataPath is not set here: the photograph lies in pictures directly under the sandbox, so
        // the value window() left must no longer apply.
        test::Sandbox sb;
        writePicture(sb.path(QStringLiteral("pictures/04_Adams_John.JPG")), Qt::red);
        ShowStudentPicture(QStringLiteral("Adams, John"));
        auto* pix = qobject_cast<FRMPix*>(ScreenRegistry::find(QStringLiteral("FRMPix")));
        QCOMPARE(pix->image().size(), QSize(24, 32));
        ShowStudentPicture(QStringLiteral("Baker, Ann"));
        QCOMPARE(pix->LBLPIX->text(), QStringLiteral("No Picture"));
        // The size tells the images apart: 24 by 32 is the photograph, 160 by 160 the program's
        // own logo.
        QCOMPARE(pix->image().size(), QSize(160, 160));
        delete pix;
    }

    // Entry 81 of IdItems overrides the file type; an entry of blanks counts as unset and gives
    // JPG again.
    void pictureType() {
        test::Sandbox sb;
        QCOMPARE(pictureFileType(), QStringLiteral("JPG"));
        qep().IdItems[81] = QStringLiteral("PNG");
        QCOMPARE(pictureFileType(), QStringLiteral("PNG"));
        qep().IdItems[81] = QStringLiteral("   ");
        QCOMPARE(pictureFileType(), QStringLiteral("JPG"));
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
