#pragma once
// FRMATED: the school calendar editor ("ATED"), and the after-school program's ("ASEC"). The
// days up to the fourth quarter's end as dated cells coloured by quarter, ten to a row; the
// quarter ends; Ins, Del, New Cal with its start-date frame, Save and Quit.
#include "attendance/calendar_model.h"
#include "shell/cell_board.h"
#include "shell/screen_base.h"
#include <QVector>
#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class FRMATED : public QepScreen {
    Q_OBJECT
public:
    explicit FRMATED(QWidget* parent = nullptr);
    ~FRMATED() override;

    BoardCells<QLineEdit> txtbk; // 190 date cells, cell k = school day k + 1
    BoardCells<QLabel> lblbk;    // their day numbers
    QVector<QLineEdit*> txtque; // quarter-end boxes 1 to 4 (element 0 unused)
    QPushButton* sscsave = nullptr;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QPushButton* sscnewc = nullptr;
    QPushButton* sscquit = nullptr;
    QFrame* FRMstart = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* txtstdat = nullptr;
    QPushButton* cmdstart = nullptr;
    QPushButton* cmdquit = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* MhState4 = nullptr;

    CalendarModel* model() const { return m_model.get(); }
    int currentCell() const { return m_current; }

    // The daily attendance screen's deletion of a day that had no school: the day's cell
    // becomes current, the day goes, the quarter ends at or after it come down by one, and
    // the calendar is saved. True when it was saved (the editor has then closed).
    bool deleteDayAndSave(int day);

    // The button actions.
    void Insert();
    void Delete();
    void NewCalendar();
    void Start();
    void Save();
    void Quit();

protected:
    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCells();
    void placeStartFrame();
    void colourGrid();
    void focusCell(int i);
    void cellFocused(int i);
    bool cellKey(int i, class QKeyEvent* e);
    void checkCell(int i);
    // Puts every quarter end right; false (and "Check quarters" said) when one had to be.
    bool checkQuarterBoxes();
    QColor cellColour(int i) const;
    void setBoxColour(int i, const QColor& colour);
    void enableSave() const;

    std::unique_ptr<CalendarModel> m_model;
    CellBoard* m_board = nullptr;
    int m_current = 0;
    bool m_checking = false;
    bool m_driven = false;
    bool m_closing = false;
};

} // namespace qm
