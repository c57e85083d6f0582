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

    QFrame* FRMopen;
    ClassYearChooser* chooser;
    QPushButton* CMDedit;
    QPushButton* CMDQUIT;
    QPushButton* cmdsave;
    QLabel* lblsave;
    QLabel* Image1;
    QVector<QLineEdit*> txtbk;
    QLabel* Label4;
    QLabel* lblpage;
    QLabel* Label1;
    QFrame* sspcontrol;
    QPushButton* sscfirst;
    QPushButton* sscback;
    QPushButton* sscnext;
    QPushButton* ssclast;
    QPushButton* sscinsert;
    QPushButton* sscdelete;
    QPushButton* sscquit;
    QPushButton* sscsave;
    QLabel* QEPPIX;
    QLabel* MhState4;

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

    QStringList ExplanatoryLines;
    int PageOffset = 0;
    int CurrentCell = 0;
    int TextLineCount = 1;
    QString CellFocusMark;
    QString m_year;  // the class year's two characters
    QString m_key;
    int m_messageColor = 65280;
};

} // namespace qm
