#pragma once
// FRMDTRA: who attended a detention and for how many minutes, ten rows to a page of 500;
// Save charges the minutes to the students' entries and stays on screen with its report.
#include "detention/data/detention_attendance.h"
#include "shell/checked_entry.h"
#include "shell/screen_base.h"
#include <QDate>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qm {

class PagedGrid;

class FRMDTRA : public QepScreen {
    Q_OBJECT
public:
    static constexpr int Rows = 500;
    static constexpr int RowsPerPage = 10;
    static constexpr int CellsPerRow = 2;

    explicit FRMDTRA(QWidget* parent = nullptr);
    ~FRMDTRA() override;

    PagedGrid* grid() const { return m_grid; }
    QVector<QLabel*> lblstud;
    QComboBox* cmbs = nullptr;
    QLabel* lblsn = nullptr;
    QPushButton* SSCsn = nullptr;
    QLineEdit* TXTDate = nullptr;
    QToolButton* SPBDateUp = nullptr;
    QToolButton* SPBDateDown = nullptr;
    QCheckBox* CHKSkipP = nullptr;
    QPlainTextEdit* TXTnogo = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;

    void Apply();
    void SaveDetentionAttendance();
    void Quit();
    // The rows 1..last filled, the page on view stored first.
    QVector<ServedRow> filledRows();

    static void setToday(QDate (*today)());

protected:
    void load() override;
    void unload() override;

private:
    void rowShown(int screenRow, int row);
    QString nameOf(int student) const;
    // The student number and the minutes of a row, as the cells check them when typed.
    QVector<EntryCheck> rowChecks() const;
    // The date and every filled row, pages not on view too: the first refused is shown with
    // its message and the save does not run.
    bool entriesAcceptable();

    PagedGrid* m_grid = nullptr;
    QString YearCode;
    int StudentCount = 0;
    bool m_saved = false;
};

} // namespace qm
