/*
 * Finds a student's photograph by trying file names in the pictures folder and shows it in a
 * window kept for the run. A lookup yields a result and, for a photograph, its path; one helper
 * turns that into image and caption, so the search by name and the display of a given file end the
 * same way. The window keeps the full-size image and draws a scaled copy whenever it is shown,
 * resized or given a new image.
 */
#include "shell/pictures.h"
#include "base/file_names.h"
#include "base/photo_name.h"
#include "base/runtime_numbers.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/screen_base.h"
#include "shell/screen_registry.h"
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace qm {

QString pictureNameKey(const QString& name) {
    // What follows the class code in the photo name, so every screen names a photo alike.
    const QString base = photoFileBaseName(QString(), name);
    // The lookup adds the underscore itself, after a class code or alone, so one left in front by
    // the empty class code is dropped here.
    return base.startsWith(u'_') ? base.mid(1) : base;
}

QStringList pictureClassCodes(const QString& nextYearCode) {
    const int year = toInt16(numericValue(nextYearCode));
    QStringList codes;
    // From code 98 this gives 99, 00, 01 and so on up to 13. Adding 100 before the second
    // remainder keeps a negative year in range: -5 + 1 gives 96.
    for (int k = 1; k <= 15; ++k)
        codes << QString::number(((year + k) % 100 + 100) % 100).rightJustified(2, u'0');
    return codes;
}

QString pictureFileType() {
    const QString t = qep().PictureFileType.trimmed();
    if (!t.isEmpty())
        return t;
    const QString item = qep().IdItems[81];
    // An empty item, or one of up to three blanks, does not sort after three blanks and so falls
    // back to JPG.
    return item > QStringLiteral("   ") ? item.trimmed() : QStringLiteral("JPG");
}

QString picturesFolder() { return resolveFileName(qep().DataPath + QStringLiteral("pictures")); }

PictureLookup findStudentPicture(const QString& name, const QString& folder, const QString& type,
                                 const QString& nextYearCode) {
    const QString key = pictureNameKey(name);
    auto loads = [](const QString& path) { return QImageReader(path).canRead(); };
    PictureLookup r;
    const QDir dir(folder);
    if (!key.isEmpty()) {
        for (const QString& code : pictureClassCodes(nextYearCode)) {
            const QString path = resolveFileName(dir.filePath(code + u'_' + key + u'.' + type));
            // A file that exists but cannot be read does not end the search: the next class code
            // is tried, and the first readable file wins.
            if (QFileInfo::exists(path) && loads(path)) {
                r.result = PictureLookup::Result::Photo;
                r.path = path;
                return r;
            }
        }
    }
    const QString last = resolveFileName(dir.filePath(u'_' + key + u'.' + type));
    // The folder is tested first: without it no file exists either, and the answer would be
    // NoPicture instead of Unreadable.
    if (!dir.exists()) {
        r.result = PictureLookup::Result::Unreadable;
    } else if (key.isEmpty() || !QFileInfo::exists(last)) {
        r.result = PictureLookup::Result::NoPicture;
    } else if (loads(last)) {
        r.result = PictureLookup::Result::Photo;
        r.path = last;
    } else {
        r.result = PictureLookup::Result::Unreadable;
    }
    return r;
}

FRMPix::FRMPix(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("FRMPix"));
    setWindowTitle(QStringLiteral("QEP"));
    auto* lay = new QVBoxLayout(this);
    IMGPix = new QLabel(this);
    IMGPix->setObjectName(QStringLiteral("IMGPix"));
    IMGPix->setAlignment(Qt::AlignCenter);
    IMGPix->setMinimumSize(120, 120);
    // Otherwise the label would ask for the size of its pixmap, and as the pixmap is scaled to the
    // label, the window would resist being made smaller.
    IMGPix->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    LBLPIX = new QLabel(QStringLiteral("NO PICTURE AVAILABLE"), this);
    LBLPIX->setObjectName(QStringLiteral("LBLPIX"));
    LBLPIX->setAlignment(Qt::AlignCenter);
    QFont f = LBLPIX->font();
    f.setBold(true);
    LBLPIX->setFont(f);
    lay->addWidget(IMGPix, 1);
    lay->addWidget(LBLPIX);
    // The picture it was designed with: a plain silhouette.
    QPixmap blank(160, 200);
    blank.fill(QColor(230, 230, 230));
    {
        QPainter p(&blank);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(170, 170, 170));
        p.drawEllipse(QRectF(50, 30, 60, 70));
        p.drawRoundedRect(QRectF(25, 110, 110, 100), 40, 40);
    }
    // Only stored here: the label has no laid-out size yet, so the first show or resize draws it.
    m_image = blank;
    resize(280, 340);
    // The window stays loaded for the run and goes with it.
    deleteWithApplication(this);
}

bool FRMPix::loadImage(const QString& path) {
    QPixmap pm;
    if (!pm.load(path))
        return false;
    setImage(pm);
    return true;
}

void FRMPix::setImage(const QPixmap& image) {
    m_image = image;
    scaleImage();
}

void FRMPix::scaleImage() {
    if (m_image.isNull())
        return;
    // Scaling starts from the stored image, not the shown copy, so repeated resizing does not blur
    // it further. The 160 by 200 silhouette in a 240 by 240 label becomes 192 by 240.
    IMGPix->setPixmap(m_image.scaled(IMGPix->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void FRMPix::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scaleImage();
}

void FRMPix::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    scaleImage();
}

void FRMPix::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Gone as soon as the user clicks anywhere else.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        hide();
}

namespace {
// Fills the picture window with what a lookup found and shows it beside the screen asking.
void showInPictureWindow(const PictureLookup& found, const QString& caption) {
    // Read before the picture window is activated below, while the asking screen is still the
    // active one.
    QWidget* owner = QApplication::activeWindow();
    auto* pix = qobject_cast<FRMPix*>(ScreenRegistry::load(QStringLiteral("FRMPix")));
    if (!pix)
        return;
    if (found.result == PictureLookup::Result::NoPicture) {
        // The school's logo picture, else the program's own: never the last student's photograph
        // over "No Picture".
        if (!pix->loadImage(resolveFileName(QDir(picturesFolder()).filePath(QStringLiteral("rorovuv3.gif")))))
            pix->setImage(logoPixmap(160));
        pix->LBLPIX->setText(QStringLiteral("No Picture"));
    } else {
        if (found.result == PictureLookup::Result::Photo)
            pix->loadImage(found.path);
        pix->LBLPIX->setText(caption);
        pix->IMGPix->setVisible(true);
    }
    // A picture window already on view stays where it is, and it is never placed beside itself.
    if (owner && owner != pix && !pix->isVisible())
        placeBeside(pix, owner);
    pix->show();
    pix->raise();
    pix->activateWindow();
}
} // namespace

void ShowStudentPicture(const QString& name) {
    showInPictureWindow(findStudentPicture(name, picturesFolder(), pictureFileType(), qep().NextYearCode), name);
}

void ShowPictureFile(const QString& path, const QString& caption) {
    PictureLookup found;
    const QString file = resolveFileName(path);
    // A folder under that name counts as no picture too.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        found.result = PictureLookup::Result::NoPicture;
    } else if (QImageReader(file).canRead()) {
        found.result = PictureLookup::Result::Photo;
        found.path = file;
    } else {
        found.result = PictureLookup::Result::Unreadable;
    }
    showInPictureWindow(found, caption);
}

void HidePictureWindow() {
    if (QWidget* pix = ScreenRegistry::find(QStringLiteral("FRMPix")))
        pix->hide();
}

} // namespace qm
