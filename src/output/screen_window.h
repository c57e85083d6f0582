#pragma once
// The on-screen text window FRMSCR: a report arrives here as plain text that the user reads,
// edits, deals into two to four columns, marks with page breaks, prints and spell-checks.
#include <QMainWindow>
#include <QHash>
#include <QRect>
#include <array>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollBar;
class QTimer;

namespace qm {

class FRMSCR : public QMainWindow {
    Q_OBJECT
public:
    explicit FRMSCR(QWidget* parent = nullptr);

    QPlainTextEdit* scrtext = nullptr;
    std::array<QPlainTextEdit*, 5> TXTS{};
    std::array<QLabel*, 9> LBLSLine{};
    QScrollBar* VSc1 = nullptr;
    int ActiveColumnBox = 0;

    QMenu* mnuedit = nullptr;
    QAction *mnuundo = nullptr, *mnucut = nullptr, *mnucopy = nullptr, *mnupaste = nullptr, *mnuselall = nullptr, *mnudelete = nullptr, *mnuspell = nullptr;
    QAction *MNUsmaller = nullptr, *MNUFontName = nullptr, *MNUbigger = nullptr, *MNULessCol = nullptr;
    QMenu* mnucolumns = nullptr;
    QAction *MNUnewCol = nullptr, *Mnumulcol = nullptr, *mnudelallcol = nullptr;
    QAction *MNUNoCol = nullptr, *MNUContinue = nullptr;
    QMenu* mnuPage = nullptr;
    QAction *MnuNewPg = nullptr, *mnumulipg = nullptr, *mnudelallpg = nullptr;
    QMenu* mnuPrinter = nullptr;
    QAction *MnuSetPrint = nullptr, *mnuPrint = nullptr;
    QAction *MNUPause = nullptr, *MNUClear = nullptr, *MnuNextBl = nullptr, *MnuQuit = nullptr, *MNULock = nullptr;

    // The column count, read from the caption of MNUNoCol.
    int columnCount() const;
    // The box the Edit menu and the page functions act on.
    QPlainTextEdit* currentBox() const;

    // The output layer's append: the body, and a line end unless continued. Raises error 7 when
    // the window has no room for it.
    void appendOutput(const QString& body, bool lineEnd);
    // Report lines are gathered and go into the box a few times a second, so a long report
    // does not repaint the window line by line; anything that reads or edits the text first
    // takes in what is waiting.
    void flushOutput();
    void clearAll();
    // True while no report has written to the window since it was last emptied.
    bool holdsNothing() const;
    void setTextFont(const QString& family, double points);
    void setFontMenuCaption();
    void showNextBlock();

    // Menu actions.
    void smallerClick();
    void biggerClick();
    void fontNameClick();
    void lockClick();
    void editMenuOpening();
    void undoClick();
    void cutClick();
    void copyClick();
    void pasteClick();
    void selectAllClick();
    void deleteClick();
    void pauseClick();
    void quitClick();
    void nextBlockClick();
    void setupPrinterClick();
    // Columns and pages.
    void moreColumnsClick();
    void fewerColumnsClick();
    void insertColumnBreakClick();
    void multipleColumnsClick();
    void deleteAllColumnBreaksClick();
    void continueClick();
    void addPageBreakClick();
    void multiplePageBreaksClick();
    void removeAllPageBreaksClick();
    // Printing and spelling.
    void printClick();
    void spellingClick();

    void placeLineLabels();
    // Design places in twips; the window keeps them in proportion to its client area.
    void setDesignRect(QWidget* w, const QRect& twips);
    QRect designRect(QWidget* w) const;

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void relayout();
    void columnBoxChanged(int k);
    void scrollChanged(int value);
    void scrollGotFocus();
    void applyFontToAll();
    void setColumnCaption(int n);
    void placeText(bool narrow);
    void insertLineAt(QPlainTextEdit* box, int position, const QString& line);
    int askLineCount(const QString& question);
    QWidget* m_area = nullptr;
    void on(QAction* action, void (FRMSCR::*handler)());
    QHash<QWidget*, QRect> m_design;
    QString m_pending;
    QTimer* m_flushTimer = nullptr;
    bool m_dealing = false;
};

} // namespace qm
