#pragma once
// FRMDTRA: who attended a detention and for how many minutes, ten rows to a page of 500;
// Save charges the minutes to the students' entries and stays on screen with its report.
#include "detention/data/detention_attendance.h"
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
    QComboBox* cmbs;
    QLabel* lblsn;
    QPushButton* SSCsn;
    QLineEdit* TXTDate;
    QToolButton* SPBDateUp;
    QToolButton* SPBDateDown;
    QCheckBox* CHKSkipP;
    QPlainTextEdit* TXTnogo;
    QPushButton* sscsave;
    QPushButton* sscquit;
    QLabel* QEPPIX;
    QLabel* MhState4;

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

    PagedGrid* m_grid = nullptr;
    QString YearCode;
    bool m_saved = false;
};

} // namespace qm
