#pragma once
// FRMSCED: every section as a row of a paged table, fifteen to a page, with the four details
// the placement uses besides the meeting grid: ideal and maximum size, room and teacher.
#include "scheduling/data/section_edits.h"
#include "shell/screen_base.h"
#include <QVector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class FRMSCED : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSCED(QWidget* parent = nullptr);

    static constexpr int kRowsPerPage = 15;
    static constexpr int kCellsPerRow = 4;

    QVector<QLineEdit*> txtbk; // 60 cells: 4r Ideal, 4r + 1 Max., 4r + 2 Room, 4r + 3 Teacher
    QVector<QLabel*> LBLCour;
    QLabel* lblpage = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscfirst = nullptr;
    QPushButton* sscback = nullptr;
    QPushButton* sscnext = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;

    int offset = 0;   // rows before the page
    int curitem = 0;  // current cell
    QString NextByFocus; // "YES" once a cell had the focus, "NO" after a mouse press on Next
    int tableRows() const { return int(m_values.size()); }
    int sectionCount() const { return m_sections; }
    const SectionDetails& rowValues(int row) const { return m_values[row - 1]; }

    void First();
    void Back();
    void Next();
    void Last();
    void Save();
    void Quit();

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void storePage();
    void showPage(bool asStored = false);
    int lastRow() const;
    void focusCell(int cell);
    void moveTo(int cell);
    bool cellKey(int cell, QKeyEvent* e);

    QList<QString> m_labels;
    QList<SectionDetails> m_values;
    QList<SectionDetails> m_read;
    int m_sections = 0;
};

} // namespace qm
