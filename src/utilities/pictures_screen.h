#pragma once
// FRMPictures: photograph files tied to students and alumni by their names. The first tab
// renames or copies a chosen file into the photo folder under the person's photo name; the
// second shows the photos ten at a time in record order.
#include "shell/screen_base.h"
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace qm {

class FRMPictures : public QepScreen {
    Q_OBJECT
public:
    explicit FRMPictures(QWidget* parent = nullptr);

    std::vector<QRadioButton*> SSOType;
    QListWidget* cmbstudents = nullptr;
    QLabel *Label5 = nullptr, *lblpixname = nullptr;
    QTabWidget* SSTPIX = nullptr;
    QComboBox* DRBPix = nullptr;
    QListWidget *DLBPix = nullptr, *FLBPix = nullptr;
    QLabel *lblfolder = nullptr, *imgpix = nullptr, *lblpix = nullptr;
    // What the last Apply Name did: which file became which name.
    QLabel* lblapplied = nullptr;
    QPushButton *CMDapply = nullptr, *cmddelete = nullptr;
    std::vector<QLabel*> IMGPX, LBLSTNA;
    QLineEdit* txtpixno = nullptr;
    QScrollBar* HSCPixNo = nullptr;
    QPushButton *Cmddisplay = nullptr, *CMDEXIT = nullptr;
    QLabel* QEPPIX = nullptr;

    void LoadStudentList();
    void LoadAlumniList();
    // The name list's line `index` chosen (a click).
    void chooseLine(int index);
    // Shows a folder in the folder and file lists.
    void showFolder(const QString& folder);
    // The file list's entry chosen (a click).
    void chooseFile(const QString& name);
    void applyName();
    void deleteSelected();
    void display();
    // The double-clicks: on the chosen line, or on thumbnail i.
    void lineDoubleClicked();
    void thumbnailDoubleClicked(int i);
    int startNumber() const;
    void setStartNumber(int n);
    // The folder the file list shows.
    QString folder() const { return m_folder; }
    // The photo folder of the chosen kind.
    QString photoFolder() const;

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadKind(bool alumni);
    void enableRules();
    void clearCurrent();
    QString personPhotoBase(int n) const;
    void showOrDelete(const QString& name, const QString& caption, int thumbnail);
    bool m_alumni = false;
    QStringList m_names, m_keys; // per record n (index n - 1): the name, and the class or alumni code
    QString m_folder;
    QString m_current, m_proposed;
    int m_records = 0;
    int m_previousTab = 0;
};

} // namespace qm
