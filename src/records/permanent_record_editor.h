#pragma once
// FRMRCED, "ED - Enter/edit Data": one student's individual record, one view at a time (a line
// letter, or all lines), in a paged grid of cells with insert, delete and blank grade-box stamps;
// Save replaces the view's lines as one block and asks first when another machine changed the
// file since it was read.
#include "records/data/permanent_edit_buffer.h"
#include "records/data/permanent_record.h"
#include "shell/screen_base.h"
#include <QVector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class ClassYearChooser;
class RecordCardStudentList;

class FRMRCED : public QepScreen {
    Q_OBJECT
public:
    explicit FRMRCED(QWidget* parent = nullptr);
    ~FRMRCED() override;

    static constexpr int kBoxes = 81;

    QFrame* FRMopen = nullptr;
    ClassYearChooser* chooser = nullptr;
    QPushButton* CMDedit = nullptr;
    QPushButton* CMDQUIT = nullptr;
    QFrame* frminpst = nullptr;
    QVector<QRadioButton*> OptFile;
    QLineEdit* txtstnu = nullptr;
    RecordCardStudentList* Cmbs = nullptr;
    QLabel* lblmax = nullptr;
    QPushButton* SSCNE = nullptr;
    QPushButton* SSCBK = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCExit = nullptr;
    QWidget* gridArea = nullptr;
    QVector<QLineEdit*> txtbk;
    QVector<QLabel*> Lblitem; // 1..5 the data columns, then code, rank, control
    QLabel* Lblsn = nullptr;
    QLabel* Lblstn = nullptr;
    QPlainTextEdit* TXTdif = nullptr;
    QCheckBox* chklcd = nullptr;
    QLabel* LBLWarn = nullptr;
    QPushButton* cmdg9 = nullptr;
    QPushButton* cmdg10 = nullptr;
    QPushButton* cmdg11 = nullptr;
    QPushButton* cmdg12 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* sscfirst = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;

    const PermanentEditBuffer& buffer() const { return m_buffer; }
    int pageStart() const { return PageStart; }
    int currentCell() const { return CurrentCell; }
    int recordCount() const { return m_count; }
    bool isEditing() const { return m_editing; }

protected:
    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void listClick(int position);
    void numberTyped();
    void stepStudent(int delta);
    void select();
    void layoutGrid();
    void copyPageBack();
    void fillPage();
    void stepNext();
    void stepBack();
    void stepFirst();
    void stepLast();
    void insertLine();
    void deleteLine();
    void stamp(int grade);
    void exposeLineage();
    void save();
    void quitEditing();
    void focusBox(int i);
    void clickBox(int i);
    void moveTo(int i);
    bool boxKey(int i, QKeyEvent* e);
    bool boxVisible(int i) const;
    int cellsPerLine() const { return m_buffer.cellsPerLine(); }
    int pageSize() const { return m_buffer.pageSize(); }

    PermanentRecordFile m_file;
    PermanentRecord m_record;  // read by the last Select: its Code names the file Save writes
    PermanentEditBuffer m_buffer;
    QByteArray m_readBytes;    // the file as Select read it
    QString m_key;
    int m_count = 0;
    int m_current = 0;
    int m_view = 0;
    int PageStart = 0;
    int CurrentCell = 0;
    bool m_listFlag = false;
    bool m_editing = false;
    QString CellFocusFlag;
};

} // namespace qm
