#pragma once
// File fix: repairs the comma structure of the program's text files (a report of what was
// wrong, then a grid of the items to edit and save block by block) and checks the roster, the
// student data and the alumni files for stray characters.
#include "output/print_screen_frame.h"
#include <QVector>
#include <memory>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class CellGrid;
class FileFixRun;

class FRMUTFF1 : public PrintScreenFrame {
    Q_OBJECT
public:
    explicit FRMUTFF1(QWidget* parent = nullptr);
    ~FRMUTFF1() override;

    QPushButton* CMDStudent = nullptr;
    QPushButton* CMDSDF = nullptr;
    QPushButton* CMDALUM = nullptr;
    QLabel* lblprnu = nullptr;
    QGroupBox* frminpst = nullptr;
    QVector<QRadioButton*> OptFile; // 0..20
    QLineEdit* TxtDay = nullptr;
    QLabel* LblDay = nullptr;
    QLineEdit* Text1 = nullptr; // path
    QLabel* Label2 = nullptr;
    QLineEdit* Text2 = nullptr; // file name
    QLabel* lbltext2 = nullptr;
    QLineEdit* TxtFCom = nullptr; // commas
    QLabel* lbltext1 = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QPushButton* sscfirst = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QVector<QLineEdit*> txtbk;  // 0..79
    QVector<QLabel*> Lblitem;   // 1..8 (0 unused)

    int chosenRow() const { return m_row; }
    int viewOffset() const { return m_viewOffset; }
    int currentBox() const { return m_currentBox; }
    const FileFixRun* run() const { return m_run.get(); }

    // The buttons, as the user presses them.
    void chooseRow(int row);
    void recordCheck(int which); // 0 student, 1 student data, 2 alumni
    void save();
    void quit();
    void first();
    void back();
    void next();
    void last();
    void insertCell();
    void deleteCell();
    void exitScreen() override;

protected:
    void setUp() override;
    bool readyToPrint() override;
    bool keepOutputOpen() const override;
    void runReport() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshStart();
    void layOutGrid();
    void storePage();
    void showPage();
    void moveTo(int box);
    void setPagingButtons();
    int boxesPerPage() const;
    int itemsPerLine() const;
    void endRun();
    int m_row = -1;
    int m_viewOffset = 0;
    int m_currentBox = 0;
    bool m_started = false;
    QString m_dayName;
    QGridLayout* m_gridLayout = nullptr;
    CellGrid* m_cells = nullptr;
    std::unique_ptr<FileFixRun> m_run;
};

// How long Start waits for another machine's hold on the file before the error screen
// (tests shorten it).
void setFileFixLockWait(int ms);

} // namespace qm
