#pragma once
// FRMASED ("ASES"): the after-school roster, one child at a time, picked by number or name or
// stepped to; the child's and parents' data, grade and homeroom, the days attended with their
// hours; a new child; and the transfer panel FrmTrans, which brings a student of the school
// into the screen as a new child, ready to be checked and saved.
#include "afterschool/data/after_school_student.h"
#include "base/record_file.h"
#include "shell/person_data_screen.h"
#include <QStringList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qm {

class StudentPickList;

class FRMASED : public PersonDataScreen {
    Q_OBJECT
public:
    explicit FRMASED(QWidget* parent = nullptr);
    ~FRMASED() override;

    // The transfer panel.
    QFrame* FrmTrans = nullptr;
    QLabel* Label30 = nullptr;
    QLabel* lblstfr = nullptr;
    QLineEdit* TXTfrom = nullptr;
    StudentPickList* CMBfrom = nullptr;
    StudentPickList* CMBto = nullptr;
    QLabel* lblmxfr = nullptr;
    QPushButton* SSCTrans = nullptr;
    QPushButton* SSCex = nullptr;
    QPushButton* SSCTRNS = nullptr; // on the choosing panel: over to the transfer panel

    int childCount() const { return m_childCount; }
    bool newChildPending() const { return m_newChild; }
    const AfterSchoolStudent& buffer() const { return m_buffer; }
    const QStringList& dayLabels() const { return m_dayLabels; }

    // The buttons' actions.
    void showChild();
    void addNewChild();
    void Save();
    void Quit();
    void Transfer();

protected:
    void load() override;
    void unload() override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool isEditing() const override { return m_editing; }
    void numberTyped() override;
    void gradeTyped() override;

private:
    void buildTransferPanel();
    void pick(int position);
    void pickSchoolStudent(int position);
    void showPicked(StudentPickList* list, int position, QPushButton* use, QLineEdit* numberBox);
    void schoolNumberTyped();
    void step(int delta);
    void CVSTU();
    void openForEditing();
    void showHours();
    bool writeChild(int& n, const AfterSchoolStudent& edited);
    int labelNumber() const;

    RecordFile m_file;
    QString m_year;
    int m_childCount = 0;
    int m_schoolCount = 0;
    int m_current = 0;
    int m_periods = 0;
    bool m_editing = false;
    bool m_newChild = false;
    bool m_backToTransfer = false;
    bool m_listDropped = false;
    AfterSchoolStudent m_buffer; // the record as read (or as a new child starts)
    QStringList m_dayLabels;
};

} // namespace qm
