#pragma once
// Student photographs: found in the data folder's "pictures" folder by class code and name,
// and shown in the picture window FRMPix (the logo and "No Picture" when there is none).
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace qm {

// The name key of a photograph, from a name as the screens show it ("Last, First Middle"):
// before the comma, "_", up to 30 characters from two after it; blanks become "_", full stops
// go, and only characters safe in a file name are kept.
QString pictureNameKey(const QString& name);
// The class codes tried, in order: the next year's code plus 1 to 15, wrapping past 99
// ((year + k) mod 100), two digits each.
QStringList pictureClassCodes(const QString& nextYearCode);
// The picture type: ID item 81 when it holds one, else "JPG".
QString pictureFileType();
// The pictures folder: the data folder and "pictures".
QString picturesFolder();

struct PictureLookup {
    enum class Result { Photo, NoPicture, Unreadable };
    Result result = Result::NoPicture;
    QString path; // the photograph found (Photo)
};
// Looks for the student's photograph: under each class code, then without one. NoPicture when
// the folder is there and the file is not; Unreadable for a missing folder or a file that does
// not load as a picture.
PictureLookup findStudentPicture(const QString& name, const QString& folder, const QString& type,
                                 const QString& nextYearCode);

// The picture window: caption "QEP", the image IMGPix and the label LBLPIX under it. It hides
// itself as soon as another window takes the focus, and stays loaded for the run.
class FRMPix : public QWidget {
    Q_OBJECT
public:
    explicit FRMPix(QWidget* parent = nullptr);
    QLabel* IMGPix = nullptr;
    QLabel* LBLPIX = nullptr;
    // Sets the image; a picture that does not load leaves the image as it was (false).
    bool loadImage(const QString& path);
    void setImage(const QPixmap& image);
    const QPixmap& image() const { return m_image; }

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void scaleImage();
    QPixmap m_image;
};

// Finds the student's photograph and shows it in FRMPix with the name under it, or the logo
// with "No Picture" when there is none.
void ShowStudentPicture(const QString& name);
// Shows one photograph file in FRMPix with the caption under it; when the file does not exist,
// the logo with "No Picture"; a file that does not load leaves the image as it was.
void ShowPictureFile(const QString& path, const QString& caption);
// Hides FRMPix when it is loaded.
void HidePictureWindow();

} // namespace qm
