#pragma once
// FRMSCCOU: the scheduling year's course list, ten courses a page. "SCEC" edits the courses
// (and starts a new list from last year's); "SCAS" edits only the number of sections of each
// course, then builds or updates the section set.
#include "scheduling/data/course_table.h"
#include "shell/screen_base.h"
#include <QVector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qm {

class FRMSCCOU : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSCCOU(QWidget* parent = nullptr);

    static constexpr int numberitems = CourseListTable::kShown;
    static constexpr int itemsperpg = CourseListTable::kRowsPerPage;
    static constexpr int itpr = CourseListTable::kCellsPerRow;

    QVector<QLineEdit*> txtbk; // 70 cells, cell = 7 x row + column
    QVector<QLabel*> lblbk;    // the "Ref #" of each row
    QVector<QLabel*> headers;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QPushButton* sscinsert = nullptr;
    QPushButton* sscdelete = nullptr;
    QPushButton* sscfirst = nullptr;
    QPushButton* ssclast = nullptr;
    QPushButton* sscback = nullptr;
    QPushButton* sscnext = nullptr;
    QFrame* sspcontrol = nullptr;
    QLabel* MhState4 = nullptr;
    // The edit-or-new panel of the course list.
    QFrame* PicEdKil = nullptr;
    QVector<QRadioButton*> optuse; // "&Edit list", "&New list"
    QPushButton* CMDContEC = nullptr;
    // The update-or-destroy panel of the section set.
    QFrame* picdesupd = nullptr;
    QPushButton* cmdupd = nullptr;
    QPushButton* cmsdes = nullptr;
    QPushButton* cmdcan = nullptr;

    CourseListTable& table() { return m_table; }
    int s = 0;       // page offset
    int curitem = 0; // current cell
    int enafirst = 0, enalast = 4;
    QString LastYearCode;
    QString SetMode;
    int NextSectionId = 0;
    bool listLoaded() const { return m_loaded; }
    bool isLocked(int cell) const;

    void First();
    void Last();
    void Back();
    void Next();
    void Insert();
    void Delete();
    void Save();
    void Quit();
    void ContinueEC();
    void LoadSectionCounts();

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool sectionMode() const { return m_sections; }
    void listLoad();
    bool startNewList();
    void pageStore();
    void pageDraw();
    void focusCell(int cell);
    void colorCell(int cell, const QColor& c);
    void cellFocused(int cell, Qt::FocusReason reason = Qt::OtherFocusReason);
    bool cellKey(int cell, QKeyEvent* e);
    void moveToCell(int cell);
    int firstEditableOfRow(int row) const;
    void applyTabOrder();

    CourseListTable m_table;
    bool m_sections = false;
    bool m_loaded = false;
    bool m_pageOnFocus = false;
};

} // namespace qm
