#pragma once
// FRMSCES: one section at a time, the slots of the week it meets in, its sizes, room and
// teacher. Each slot shows whether a course its students also request meets there ("S" a
// single-section course: a conflict; "M" one with more sections: perhaps one), and a list
// shows the sections already meeting in every slot.
#include "scheduling/data/scheduler_files.h"
#include "scheduling/data/section_edits.h"
#include "shell/screen_base.h"
#include <QVector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qm {

class FRMSCES : public QepScreen {
    Q_OBJECT
public:
    explicit FRMSCES(QWidget* parent = nullptr);

    QFrame* frminpst = nullptr;
    QComboBox* Cmbs = nullptr;
    QLineEdit* txtstnu = nullptr;
    QLabel* lblmax = nullptr;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCBack = nullptr;
    QPushButton* SSCNext = nullptr;
    QPushButton* SSCExit = nullptr;
    QWidget* gridArea = nullptr;
    QVector<QCheckBox*> CHKDP; // box k - 1 is slot k
    QVector<QLabel*> lblday;
    QLabel* lblper = nullptr;
    QLineEdit* txtpref = nullptr;
    QLineEdit* txtmaxsize = nullptr;
    QLineEdit* txtroom = nullptr;
    QLineEdit* txtteacher = nullptr;
    QPlainTextEdit* TXTConT = nullptr;
    QLabel* lblCinfo = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;

    int sectionCount() const { return m_count; }
    int currentSection() const { return m_current; }
    const ScheduleShape& shape() const { return m_shape; }
    const QString& slotMarksShown() const { return m_marks; }
    bool isEditing() const;

    void Edit();
    void Back();
    void Next();
    void Save();
    void Quit();
    void Exit();

protected:
    void load() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutGrid();
    void enableEditing(bool on);
    void numberTyped();

    ScheduleShape m_shape;
    int m_count = 0;
    int m_current = 1;
    bool m_pickFlag = false;
    SectionRecord m_open;
    MeetingGrid m_gridRead;
    SectionDetails m_detailsRead;
    QString m_marks;
};

} // namespace qm
