#pragma once
// FRMDTEO: the old detention entries (served, or folded into a consolidated entry), five to a
// page of eight cells each, edited and saved whole. The table holds every entry read and 100
// empty ones for additions.
#include "detention/detention_entry_base.h"
#include <QVector>

class QComboBox;
class QLabel;
class QPushButton;

namespace qm {

class PagedGrid;

class FRMDTEO : public DetentionEntryBase {
    Q_OBJECT
public:
    static constexpr int RowsPerPage = 5;
    static constexpr int CellsPerRow = 8;

    explicit FRMDTEO(QWidget* parent = nullptr);
    ~FRMDTEO() override;

    QLabel* lblcount = nullptr;

    // The grid is made by the load, once the table's size is known.
    int ListCapacity = 100;
    int EntriesRead = 0;

    void Save();
    void Quit();

protected:
    void load() override;
    void unload() override;

private:
    void buildGrid();
    void rowShown(int screenRow, int row);

    QWidget* m_bar = nullptr;
    QString YearCode;
    QVector<QStringList> m_readEntries; // DETOLD.L as read, for the save's merge
};

} // namespace qm
