#pragma once
// FRMDBED: "ED - Enter/edit Data" (DBED) and "DD - Delete Data" (DBDD). A database's designed
// page with an entry box over each item where the design placed it; one student's items are
// edited and saved at a time, chosen items are filled over a range of students (Auto-fill), and
// in the delete mode chosen items are blanked over a range or the database's files removed.
#include "base/record_file.h"
#include "userdb/data/user_database.h"
#include "userdb/data/user_database_store.h"
#include "userdb/letter_frame.h"
#include <QVector>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

#include "userdb/student_range.h"

namespace qm {

class CharacterPage;

class FRMDBED : public UserDatabaseScreen, public StudentRangeWidgets {
    Q_OBJECT
public:
    explicit FRMDBED(QWidget* parent = nullptr);
    ~FRMDBED() override;

    QWidget* canvas = nullptr;
    CharacterPage* txtbk = nullptr;
    QVector<QLineEdit*> txtb; // txtb[0] holds no item
    QLabel* Lblwho = nullptr;
    QLabel* Lblitem = nullptr;
    QLabel* LblAF = nullptr;
    QPushButton* SSCAFN = nullptr;
    StudentRangePanel* picstrend = nullptr;
    QPushButton* SSCEd = nullptr;
    QPushButton* sscnn = nullptr;
    QPushButton* SSCAF = nullptr;
    QPushButton* SSCAF2 = nullptr;
    QFrame* PICType = nullptr;
    std::array<QRadioButton*, 2> OPTPStyp{};
    QFrame* PICDD = nullptr;
    QCheckBox* CHKDS = nullptr;
    QCheckBox* CHKDR = nullptr;
    QCheckBox* CHKDF = nullptr;
    QPushButton* SSCEx = nullptr;

    bool deleteMode() const { return m_deleteMode; }
    int currentStudent() const { return m_current; }
    int studentCount() const { return m_count; }
    bool isMarked(int item) const { return m_marks.value(item - 1); }
    const UserDatabaseStructure& structure() const { return m_structure; }
    const QString& rosterName() const { return m_rosterName; }

protected:
    void load() override;
    void unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // frmdbed.cpp: opening, the student list, one student.
    void openDatabase();
    bool readDesign();
    void layBoxes();
    // Boxes open to typing while a student is shown or values to fill are typed, closed (no
    // focus, no keys) while the range panel chooses.
    void openBoxes(bool open);
    bool chooseRoster();
    void offerAutoCreate();
    void buildStudentList();
    QString rosterName(int n);
    void step(int delta);
    void showStudent();
    void save();
    void quitStudent();
    void addStudent();
    void reopenAfterChange();
    void boxClicked(int item, bool toggles = true);
    void moveToBox(int item);
    bool boxKey(int item, QKeyEvent* e);
    void showRangePanel(bool on);
    void stopRuns();
    // frmdbed_runs.cpp: Auto-fill, and the delete mode's marking and running.
    void autoFill();
    void afterMarking();
    void runEntries();
    bool removeFiles();
    void completeFileChosen(bool complete);
    QString markedItemNames() const;
    // The second question of a fill or a deletion, naming the items and the students; No is the
    // default. False, with a word, when nothing is marked.
    bool runConfirmed(int first, int last);

    bool m_deleteMode = false;
    bool m_selectionMode = false;
    bool m_adding = false;
    bool m_added = false;
    bool m_fillMode = false;
    bool m_stopping = false;
    bool m_running = false;
    QString m_year;
    QChar m_letter = u'A';
    UserDatabaseStructure m_structure;
    QStringList m_design;
    QStringList m_shown; // the items of the student shown, as read
    QVector<bool> m_marks;
    UserDatabaseRecords m_data;
    RecordFile m_roster;
    QString m_rosterName;
    int m_current = 0;
    int m_count = 0;
    int m_currentBox = 0;
};

} // namespace qm
