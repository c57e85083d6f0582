#pragma once
// What both detention entry editors are: a paged grid of entries, each screen row with the
// student, offense and teacher names its numbers stand for, and beside it the three lists
// whose pick Apply puts into the current entry.
#include "shell/screen_base.h"
#include <QVector>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace qm {

class PagedGrid;
struct EntryCheck;

class DetentionEntryBase : public QepScreen {
    Q_OBJECT
public:
    DetentionEntryBase(int cellsPerRow, QWidget* parent);

    PagedGrid* grid() const { return m_grid; }
    QVector<QLabel*> lblstud, lbloff, lblteach;
    QComboBox* Cmbs = nullptr;
    QComboBox* CMBT = nullptr;
    QComboBox* cmbO = nullptr;
    QLabel* lblsn = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* QEPPIX = nullptr;

    // nst: the student list's position of a student number.
    int nst(int student) const;
    // Puts the picked student, teacher or offense into the current entry.
    void Apply();

protected:
    // The two heading lines over the grid; the last heads span `lastSpan` columns.
    static void addGridHeadings(QGridLayout* g, QWidget* area, const QString& minutesHead, const QString& dateHead,
                                int lastSpan);
    // The offense letter filter, the entries in use, the names following typed numbers and Save
    // coming on with an edit.
    void wireGrid();
    // Sizes the grid's cells (`cellChars` characters each) in the fixed font and makes each
    // screen row's three name labels in `area`.
    void sizeCellsAndMakeNames(QWidget* area, const int* cellChars, int nameChars);
    // The three lists, then the picked item with Apply, into `side`.
    void addPickLists(QVBoxLayout* side, int pickedWidth, const QString& applyTip);
    void fitPickLists();
    // Tab from the page's last cell goes through the lists and Apply before Next (which turns
    // the page and comes back to the first cell), so the keyboard reaches them.
    void tabThroughPickLists();
    // The control bar under the grid, "sspcontrol": the logo, then Save and Quit made and laid
    // out in the order given (their tab order); `layout` takes what the screen adds after them.
    QFrame* makeControlBar(bool quitFirst, QHBoxLayout** layout = nullptr);
    // The checks of the six fields every entry begins with, for the lists as loaded; cells
    // check only what is typed into them, so entries read from the file show as they are.
    QVector<EntryCheck> entryChecks() const;
    void checkCells(const QVector<EntryCheck>& checks);
    // Every entry in use, the pages not on view too: the first refused field is named with its
    // entry and shown; false then.
    bool entriesAcceptable(const QVector<EntryCheck>& checks);
    // The names of a screen row's student, offense and teacher from the entry's fields.
    void showRowNames(int screenRow, const QStringList& fields);
    // After a save merged another machine's changes: the entries of this screen left out
    // because that machine had served or changed the entries they changed.
    static void tellNotApplied(const QString& shownFile, const QStringList& lines);

    PagedGrid* m_grid = nullptr;
    int StudentCount = 0;

private:
    void showTypedName(int cell);
    void pick(QComboBox* list, int index);

    int m_cellsPerRow;
};

} // namespace qm
