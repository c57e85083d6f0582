// The sample school's photographs: the default picture, some students' and alumni's photos
// under the names the pictures screen and the picture window look them up by.
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include "sample/sample.h"
#include "shell/globals.h"
#include "shell/pictures.h"
#include "students/data/student_data_record.h"
#include "students/data/student_photo.h"
#include "test_support.h"
#include "sample_school_copy.h"
#include <QImageReader>

using namespace qm;

// Checks a copy of the sample school's picture folders against its record files. The student pass
// builds a photo's base name from each named record and, where the JPG exists, asks the picture
// lookup for it too. The alumni pass counts records that have a photo and compares the tally with
// the folder's contents.
class TestPicturesSample : public QObject {
    Q_OBJECT
private slots:
    void photographsOfStudentsAndAlumni() {
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        const QString pictures = sb.path(QStringLiteral("demodata/pictures"));
        // Reading decodes the image, so a file that is there but damaged fails as well.
        QVERIFY(!QImageReader(QDir(pictures).filePath(QStringLiteral("rorovuv3.gif"))).read().isNull());

        RecordFile sdf(sb.path(QStringLiteral("demodata/SDF.L26")), StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        int students = 0, withPhoto = 0;
        for (int n = 1; n <= sdf.count(); ++n) {
            const StudentDataRecord r(sdf.read(n));
            // Skips empty names and those starting with a blank, digit or other character below
            // "@" (0x40); "A" (0x41) passes.
            if (r.studentName() < QStringLiteral("@"))
                continue;
            ++students;
            const QString base = studentPhotoBaseName(r.text(StudentDataRecord::Class), r.studentName());
            if (!QFileInfo::exists(QDir(pictures).filePath(base + QStringLiteral(".JPG"))))
                continue;
            ++withPhoto;
            // The picture window finds the same file from the name as the screens show it.
            const PictureLookup found = findStudentPicture(r.studentName().trimmed(), pictures, QStringLiteral("JPG"),
                                                           QString::number(r.text(StudentDataRecord::Class).toInt() - 1));
            QCOMPARE(int(found.result), int(PictureLookup::Result::Photo));
        }
        // The division is whole: 23 students give 4, so 5 to 22 photos pass. With no students, 0 >
        // 0 fails, so an empty file cannot pass.
        QVERIFY(withPhoto > students / 5 && withPhoto < students);

        RecordFile alumni(sb.path(QStringLiteral("demodata/ALUMNI.L26")), AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        int alumniPhotos = 0;
        for (int n = 1; n <= alumni.count(); ++n) {
            const AlumnusRecord r(alumni.read(n));
            const QString base = alumnusPhotoBaseName(r.code(), r.name());
            // An empty base name would otherwise look for a file called just ".JPG".
            if (!base.isEmpty() && QFileInfo::exists(sb.path(QStringLiteral("demodata/alumPix/")) + base + QStringLiteral(".JPG")))
                ++alumniPhotos;
        }
        // Without this, no photos and an empty folder would agree below as 0 and 0.
        QVERIFY(alumniPhotos > 0);
        // A JPG no record names raises the folder's count; two records sharing one JPG raise the
        // tally.
        QCOMPARE(QDir(sb.path(QStringLiteral("demodata/alumPix"))).entryList({QStringLiteral("*.JPG")}, QDir::Files).size(), alumniPhotos);
        QVERIFY(!QImageReader(sb.path(QStringLiteral("demodata/alumPix/rorovuv3.gif"))).read().isNull());
    }
};

QTEST_MAIN(TestPicturesSample)
#include "tst_pictures_sample.moc"
