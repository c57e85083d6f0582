#pragma once
// FRMDBDR, "DR - Design Report": a database's page of 17 lines of 80 characters, typed in place
// ("Draw Lines" turns letters into line-drawing characters), with the database's items as boxes
// laid over it, moved by their arrow keys, by the spin buttons and by dragging; Save writes the
// page and each item's row and column.
#include "userdb/data/design_grid.h"
#include "userdb/data/user_database.h"
#include "userdb/letter_frame.h"
#include <QVector>

class QFrame;
class QLineEdit;
class QPushButton;
class QRubberBand;
class QToolButton;

namespace qm {

class CharacterPage;

class FRMDBDR : public UserDatabaseScreen {
    Q_OBJECT
public:
    explicit FRMDBDR(QWidget* parent = nullptr);
    ~FRMDBDR() override;

    QWidget* canvas = nullptr;
    CharacterPage* txtbk = nullptr;
    QVector<QLineEdit*> txtb; // txtb[0] holds no item
    QPushButton* SSCGR = nullptr;
    QPushButton* SSCText = nullptr;
    QPushButton* SSCClr = nullptr;
    QLabel* Lblitem = nullptr;
    QLabel* lbldes = nullptr;
    QFrame* PicAdj = nullptr;
    QToolButton* SpinButton1Up = nullptr;
    QToolButton* SpinButton1Down = nullptr;
    QToolButton* SpinButton2Left = nullptr;
    QToolButton* SpinButton2Right = nullptr;

    bool drawingLines() const { return m_lines; }
    int selectedItem() const { return m_selected; }
    const DesignBox& box(int item) const { return m_boxes.at(item - 1); }
    int itemCount() const { return int(m_boxes.size()); }
    CharacterGridMapping mapping() const;
    // Drops item i at a point of the canvas, as releasing a drag there does.
    void dropItem(int item, QPoint canvasPoint);

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    void openDatabase();
    void setMode(bool lines);
    void save();
    void placeBoxes();
    void placeBox(int item);
    void spin(DesignStep step);
    bool boxEvent(int item, QEvent* event);

    QChar m_letter = u'A';
    QString m_year;
    bool m_lines = false;
    int m_selected = 0;
    int m_dragging = 0;
    QRubberBand* m_ghost = nullptr;
    QPoint m_grabOffset;
    UserDatabaseStructure m_structure;
    QVector<DesignBox> m_boxes;
    QByteArray m_structureAsRead, m_pageAsRead;
};

} // namespace qm
