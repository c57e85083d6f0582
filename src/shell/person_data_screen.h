#pragma once
// What the two data screens of a person share, the student data editor and the after-school
// student data screen (their records lie alike up to the day string): the choosing frame with
// the number box and the alphabetical list; the 25 field boxes with their captions; the
// district and parish lists with Apply and the names of the codes; the grade and homeroom
// boxes; the attendance box; and the control bar with Save, Quit and the logo.
#include "shell/screen_base.h"
#include <QColor>
#include <QVector>
#include <array>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace qm {

class CellGrid;
class StudentPickList;

class PersonDataScreen : public QepScreen {
    Q_OBJECT
public:
    static constexpr int kBoxes = 25;

    QFrame* frminpst = nullptr;
    StudentPickList* Cmbs = nullptr;
    QLineEdit* txtstnu = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCNEXT = nullptr;
    QPushButton* SSCBACK = nullptr;
    QPushButton* sscnn = nullptr;
    QPushButton* SSCExit = nullptr;
    QLabel* lblmax = nullptr;
    QLabel* lblstn = nullptr;
    QVector<QLineEdit*> txtbk;
    QLabel* lbldistrict = nullptr;
    QLabel* lblparish = nullptr;
    QComboBox* cmbd = nullptr;
    QComboBox* cmbp = nullptr;
    QLabel* lblcono = nullptr;
    QPushButton* SSCapply = nullptr;
    QLineEdit* txtgr = nullptr;
    QLineEdit* txthr = nullptr;
    QLabel* lblgrade = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QPlainTextEdit* txtatt = nullptr;
    QLabel* lblattsm = nullptr;
    QLabel* QEPPIX = nullptr;
    QLabel* MhState4 = nullptr;

    bool gradeBoxesShown() const { return m_gradeBoxes; }

protected:
    // widths: the widths of the record's first 25 fields; restColor: a box's colour while it
    // does not have the focus.
    PersonDataScreen(const QString& formName, const std::array<int, kBoxes>& widths, const QColor& restColor,
                     QWidget* parent);
    ~PersonDataScreen() override;

    // Where a screen puts boxes of its own: the field form (rows 0 to 11, columns 0 to 8) and the
    // column beside the attendance box.
    QGridLayout* fieldForm() const { return m_form; }
    QVBoxLayout* attendanceSide() const { return m_attSide; }
    CellGrid* cellGrid() const { return m_grid; }

    // Whether a record is open for editing.
    virtual bool isEditing() const = 0;
    // A key typed in the number box.
    virtual void numberTyped() = 0;
    // The grade box changed: the screen shows the code's name.
    virtual void gradeTyped() = 0;

    // The text of a list's entry carrying the code, empty for none.
    QString listName(QComboBox* list, int number) const;
    // The lists' entries: an empty one, then each line trimmed and cut to 25 characters,
    // carrying its line number.
    static void fillCodeList(QComboBox* list, const QStringList& lines);
    // The names of the district and parish codes in their boxes, after a blank.
    void showCodeNames();
    // Apply: the code picked in a list goes into its box, its name beside, both in red.
    void applyPick();
    void setRestColor(QLineEdit* box);
    void setNamesColor(const QColor& c);
    void moveNext(int box);
    void showGradeBoxes(bool on);
    // Back to choosing: nothing of the person shown stays on view, and no box of it takes a key
    // until a person is opened again. The focus goes to chooser (as leaveRecord does).
    void leavePerson(QWidget* chooser, const QList<QWidget*>& alsoEmptied = {});
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_rest;
    QGridLayout* m_form = nullptr;
    QVBoxLayout* m_attSide = nullptr;
    CellGrid* m_grid = nullptr;
    bool m_gradeBoxes = false;
    QVector<QLabel*> m_gradeCaptions;
};

} // namespace qm
