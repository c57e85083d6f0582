#pragma once
// The range panel (picstrend) of the entry and transfer screens: the student list, the start
// and end boxes with the names of their students, Start, End and One, Back and Next and the
// progress bar. A student chosen in the list fills the box of the option chosen; a number typed
// into the start box chooses its student; with One the end box follows the start box.
#include <QFrame>
#include <QStringList>
#include <array>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qm {

// The panel's widgets under the names the screens that hold the panel use for them too.
struct StudentRangeWidgets {
    QComboBox* Cmbs = nullptr;
    std::array<QLineEdit*, 2> txtsren{};
    std::array<QRadioButton*, 3> optsren{};
    QLabel* lblsr = nullptr;
    QLabel* lblen = nullptr;
    QLabel* lblsrn = nullptr;
    QLabel* lblenn = nullptr;
    QLabel* LblMax = nullptr;
    QPushButton* SSCBack = nullptr;
    QPushButton* SSCNext = nullptr;
    QProgressBar* Gauge1 = nullptr;
};

class StudentRangePanel : public QFrame, public StudentRangeWidgets {
    Q_OBJECT
public:
    // oneCaption: the start label's caption with One ("print #", "use #").
    StudentRangePanel(QWidget* parent, const QString& oneCaption);

    // Row 5 and on are the screens' own; their buttons go into this row.
    QGridLayout* grid = nullptr;
    QHBoxLayout* buttons = nullptr;

    // The list: a blank entry, then the names of students 1, 2, ...; "max=" and their count; the
    // boxes take the numbers 1 to the count.
    void setStudents(const QStringList& names);
    int count() const { return m_count; }
    int startNumber() const;
    int endNumber() const;
    bool isOne() const;
    // The student Back and Next step from: the start box's number when last chosen or typed.
    int current = 0;
    // A start number above this is refused as it is typed, with a beep.
    int typedLimit = 0;
    // Back and Next are offered with One.
    bool steppingOffered = true;

    void chooseOption(int k);
    void setStart(int n);
    void refreshNames();

signals:
    // A student was chosen in the list or typed into the start box.
    void chosen();
    // Enter or a double-click in the start box.
    void startConfirmed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listChosen(int position);
    void startTyped();
    void boxFocusRule(int box);

    QString m_oneCaption;
    int m_count = 0;
};

} // namespace qm
