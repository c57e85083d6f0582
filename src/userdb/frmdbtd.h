#pragma once
// FRMDBTD, "TD - Transfer Data": one item's value copied student by student, over a range,
// from an item of a database or a field of the student data file into an item of a database;
// first it offers to lengthen the data files so that they cover every student.
#include "base/record_file.h"
#include "userdb/data/transfer_items.h"
#include "userdb/data/user_database_store.h"
#include "userdb/letter_frame.h"
#include <QVector>
#include <array>

class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

#include "userdb/student_range.h"

namespace qm {


class FRMDBTD : public UserDatabaseScreen, public StudentRangeWidgets {
    Q_OBJECT
public:
    explicit FRMDBTD(QWidget* parent = nullptr);
    ~FRMDBTD() override;

    QVector<QRadioButton*> sourceLetters;      // Option1(0..25), then Option1(26) " SDF"
    QVector<QRadioButton*> destinationLetters; // Option1(100..125)
    QLabel* LBLTT = nullptr;
    QComboBox* CMBFR = nullptr;
    QComboBox* CMBto = nullptr;
    StudentRangePanel* picstrend = nullptr;
    QPushButton* SSCEd = nullptr;
    QPushButton* SSCEx = nullptr;
    QProgressBar* Gauge2 = nullptr;

    int maximum() const { return m_max; }
    bool isRunning() const { return m_running; }

protected:
    void load() override;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString sourceLetter() const; // empty for the student data file
    QChar destinationLetter() const;
    void letterClicked();
    void openSelection();
    bool lengthen(bool source, int upTo, bool progress);
    int sourceCount() const;
    void itemsChosen();
    void begin();
    void step(int delta);
    void leave();

    QVector<TransferItem> m_sourceItems, m_destinationItems;
    RecordFile m_sdf;
    UserDatabaseRecords m_source, m_destination;
    UserDatabaseStructure m_sourceStructure, m_destinationStructure;
    QString m_year;
    int m_students = 0; // N
    int m_max = 0;      // M
    bool m_running = false;
    bool m_stopping = false;
};

} // namespace qm
