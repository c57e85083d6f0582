#pragma once
// FRMDTEO: the old detention entries (served, or folded into a consolidated entry), five to a
// page of eight cells each, edited and saved whole. The table holds every entry read and 100
// empty ones for additions.
#include "shell/screen_base.h"
#include <QVector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;

namespace qm {

class PagedGrid;

class FRMDTEO : public QepScreen {
    Q_OBJECT
public:
    static constexpr int RowsPerPage = 5;
    static constexpr int CellsPerRow = 8;

    explicit FRMDTEO(QWidget* parent = nullptr);
    ~FRMDTEO() override;

    // Made by the load, once the table's size is known.
    PagedGrid* grid() const { return m_grid; }
    QVector<QLabel*> lblstud, lbloff, lblteach;
    QComboBox* Cmbs;
    QComboBox* CMBT;
    QComboBox* cmbO;
    QLabel* lblsn;
    QPushButton* SSCsn;
    QLabel* lblcount;
    QPushButton* sscsave;
    QPushButton* sscquit;
    QLabel* QEPPIX;

    int ListCapacity = 100;
    int EntriesRead = 0;

    int nst(int student) const;
    void Apply();
    void Save();
    void Quit();

protected:
    void load() override;
    void unload() override;

private:
    void buildGrid();
    void rowShown(int screenRow, int row);
    void keyReleasedInCell(int cell);
    void pick(QComboBox* list, int index);

    PagedGrid* m_grid = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QWidget* m_gridArea = nullptr;
    QWidget* m_bar = nullptr;
    QString YearCode;
    int StudentCount = 0;
};

} // namespace qm
