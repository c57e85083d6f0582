// Photographs of the sample school: invented portraits drawn here (shapes and colours only, so
// no font is needed), for about a third of the students and of the alumni, under the names the
// pictures screen gives them, and the default picture shown where a photo is missing.
#include "alumni/data/alumni_photo.h"
#include "alumni/data/alumnus_record.h"
#include "base/record_file.h"
#include "sample/sample.h"
#include "students/data/student_data_record.h"
#include "students/data/student_photo.h"
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace qm::sample {

namespace {
// Both drawing functions place their shapes by fixed pixel coordinates for this canvas, centred on
// x = 60, so changing the size alone would crop or shift the figures instead of scaling them.
constexpr int kWidth = 120, kHeight = 150;

// Paints back to front, so each shape covers part of the one before: shirt, neck, face, hair,
// eyes, mouth. Every random choice advances the caller's generator, so adding, removing or
// reordering one changes all later portraits and which records get them.
QImage portrait(QRandomGenerator& rng) {
    static const QColor backgrounds[] = {QColor(160, 190, 220), QColor(200, 200, 170), QColor(180, 210, 180),
                                         QColor(210, 180, 190), QColor(190, 190, 200)};
    static const QColor skins[] = {QColor(250, 220, 190), QColor(225, 185, 150), QColor(190, 140, 100),
                                   QColor(140, 95, 65),   QColor(100, 70, 50)};
    static const QColor hair[] = {QColor(40, 30, 20), QColor(110, 70, 30), QColor(200, 160, 90), QColor(150, 60, 30),
                                  QColor(120, 120, 120)};
    static const QColor shirts[] = {QColor(30, 50, 120), QColor(120, 20, 30), QColor(40, 90, 50), QColor(90, 90, 90),
                                    QColor(220, 220, 230)};
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(backgrounds[rng.bounded(5)]);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(shirts[rng.bounded(5)]);
    // The ellipse runs down to y = 195, past the bottom edge at 150, so only its upper part shows,
    // as shoulders.
    p.drawEllipse(QRectF(10, 105, 100, 90));
    const QColor skin = skins[rng.bounded(5)];
    p.setBrush(skin);
    p.drawRect(QRectF(50, 88, 20, 22));
    // Widths run from 44 to 53; a width of 50 puts the face between x = 35 and 85.
    const int faceW = 44 + rng.bounded(10);
    p.drawEllipse(QRectF(60 - faceW / 2.0, 38, faceW, 58));
    p.setBrush(hair[rng.bounded(5)]);
    QPainterPath top;
    top.addEllipse(QRectF(60 - faceW / 2.0 - 3, 30, faceW + 6, 34 + rng.bounded(10)));
    QPainterPath face;
    // Cutting this ellipse out of the hair leaves a cap with sides. For a face 50 wide, the hair
    // spans x = 32 to 88 and the cut 39 to 81, starting 18 pixels below the hair's top.
    face.addEllipse(QRectF(60 - faceW / 2.0 + 4, 48, faceW - 8, 50));
    p.drawPath(top.subtracted(face));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(60 - 11, 62, 5, 4));
    p.drawEllipse(QRectF(60 + 6, 62, 5, 4));
    p.setPen(QPen(QColor(150, 60, 60), 2));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock; 200 to
    // 340 degrees passes through the bottom, which gives a smile.
    p.drawArc(QRectF(51, 74, 18, 10), 200 * 16, 140 * 16);
    return img;
}

// The default picture: a grey silhouette.
QImage silhouette() {
    QImage img(kWidth, kHeight, QImage::Format_RGB32);
    img.fill(QColor(225, 225, 225));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(160, 160, 160));
    p.drawEllipse(QRectF(35, 30, 50, 60));
    p.drawEllipse(QRectF(12, 98, 96, 90));
    return img;
}
} // namespace

void writePictures(const QString& dataFolder, const QString& alumniFolder) {
    // One generator serves both loops, so a change in the roster also alters the alumni portraits.
    QRandomGenerator rng = seeded(45);
    const QDir data(dataFolder);
    const QString students = data.filePath(QStringLiteral("pictures"));
    QDir().mkpath(students);
    // A PNG stream under the default picture's fixed name: the picture loader reads it by its
    // content.
    silhouette().save(QDir(students).filePath(QStringLiteral("rorovuv3.gif")), "PNG");

    const QString roster = data.filePath(StudentDataRecord::fileName(QString(), kYear1));
    if (QFileInfo(roster).isFile()) {
        RecordFile f(roster, StudentDataRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n <= f.count(); ++n) {
            const StudentDataRecord r(f.read(n));
            const QString base = studentPhotoBaseName(r.text(StudentDataRecord::Class), r.studentName());
            // The draw comes last so that skipped records use up no random number. An empty name,
            // or one starting with a blank or digit, sorts before "@" and is passed over.
            if (r.studentName() < QStringLiteral("@") || base.isEmpty() || rng.bounded(3) != 0)
                continue;
            portrait(rng).save(QDir(students).filePath(base + QStringLiteral(".JPG")), "JPG", 85);
        }
    }

    const QString alumni = QDir(alumniFolder).filePath(AlumnusRecord::fileName(QString(), kYear1));
    const QString alumPix = QDir(alumniFolder).filePath(QStringLiteral("alumPix"));
    QDir().mkpath(alumPix);
    // The format is named explicitly because Qt would otherwise go by the .gif suffix, which it
    // cannot write.
    silhouette().save(QDir(alumPix).filePath(QStringLiteral("rorovuv3.gif")), "PNG");
    if (QFileInfo(alumni).isFile()) {
        RecordFile f(alumni, AlumnusRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n <= f.count(); ++n) {
            const AlumnusRecord r(f.read(n));
            const QString base = alumnusPhotoBaseName(r.code(), r.name());
            if (r.isFree() || base.isEmpty() || rng.bounded(3) != 0)
                continue;
            portrait(rng).save(QDir(alumPix).filePath(base + QStringLiteral(".JPG")), "JPG", 85);
        }
    }
}

} // namespace qm::sample
