/*
 * Declares a screen whose public widgets are built once in the constructor and whose private state
 * is a list of text lines with a window of boxes moving over it. PageOffset + box index gives the
 * line index, and storePage and showPage carry text between the two.
 */
#pragma once
// FRMRCET, "ET - Enter/edit explanatory text": a class year's explanatory text, 25 lines of 70
// characters edited a page of ten lines at a time, saved, then written again to further class
// years chosen on the year panel.
#include "shell/screen_base.h"
#include <QStringList>
#include <QVector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class ClassYearChooser;

class FRMRCET : public QepScreen {
    Q_OBJECT
public:
    explicit FRMRCET(QWidget* parent = nullptr);
    ~FRMRCET() override;

    QFrame* FRMopen = nullptr;
    ClassYearChooser* chooser = nullptr;
    QPushButton* CMDedit = nullptr;
    QPushButton* CMDQUIT = nullptr;
    QPushButton* cmdsave = nullptr;
    QLabel* lblsave = nullptr;
    QLabel* Image1 = nullptr;
    QVector<QLineEdit*> txtbk;
    QLabel* Label4 = nullptr;
    QLabel* lblpage = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscfirst = nullptr;
    QPushButton* sscback = nullptr;
    QPushButton* sscnext = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QPushButton* sscquit = nullptr;
    QPushButton* sscsave = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;

    // Pages start at 0, 10 and 20; the last one holds only five lines.
    static constexpr int LineLimit = 25;
    static constexpr int PageSize = 10;
    const QStringList& lines() const { return ExplanatoryLines; }
    int pageOffset() const { return PageOffset; }
    int currentCell() const { return CurrentCell; }
    QString classYearKey() const { return m_key; }

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edit();
    void storePage();
    void showPage();
    void afterStep();
    void stepNext();
    void stepBack();
    void stepFirst();
    void stepLast();
    void insertLine();
    void deleteLine();
    void save();
    void duplicate();
    void clickCell(int i);
    void focusCell(int i);
    bool cellKey(int i, QKeyEvent* e);
    bool chooseYear();
    void setMessage();
    int visibleCells() const;

    // Holds LineLimit entries at all times, blank lines included.
    QStringList ExplanatoryLines;
    int PageOffset = 0;
    // Index of a box on the page, not of a line.
    int CurrentCell = 0;
    // Worked out afresh from the lines before a write or a jump to the end.
    int TextLineCount = 1;
    // YES when focus reaching sscnext may turn the page.
    QString CellFocusMark;
    QString m_year;  // the class year's two characters
    // Key of the year last accepted; save and duplicate write under it.
    QString m_key;
    int m_messageColor = 65280;
};

} // namespace qm
