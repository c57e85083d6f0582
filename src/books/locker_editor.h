#pragma once
// FRMBKEL: the locker editor. Ten lockers to a page: the holder's student number (with the
// student's name beside it), the lock number and five combinations; the columns can be locked
// so Enter skips them. Students are picked from the roster list and applied to the current
// locker; "Clear St. #'s" frees every locker; the active combination set is cycled by a click
// on its number. Save writes the locker file and each holder's locker number into the roster.
#include "books/data/locker_record.h"
#include "books/list_editor.h"
#include <QStringList>

class QCheckBox;
class QComboBox;

namespace qm {

// Enter's step from a column (0 to 6) with these columns unlocked: to the nearest unlocked
// column on its right, else to the first unlocked column of the next row, else to the same
// column of the next row.
int lockerEnterStep(const QVector<bool>& unlocked, int column);

class FRMBKEL : public ListEditorScreen {
    Q_OBJECT
public:
    explicit FRMBKEL(QWidget* parent = nullptr);

    QVector<QLabel*> lblstud;   // the holders' names
    QVector<QLabel*> lbllocker; // the lockers' numbers
    QVector<QCheckBox*> Check1; // column locks: "St #", "Lo #", "Co 1" to "Co 5"
    QComboBox* Cmbs = nullptr;
    QLabel* lblsn = nullptr;  // the number of the student picked
    QLabel* lblpage = nullptr;
    QLabel* Label3 = nullptr; // the active set; a click takes the next one
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCCLSN = nullptr;

    const LockerTable& lockers() const { return m_lockers; }
    // The name the list holds for a student number (blank for 0 and numbers outside the roster).
    QString studentName(int number) const;
    void applyColumnLocks();
    void Apply();
    void clearStudents();
    void nextActiveSet();

protected:
    void load() override;
    int enterTarget(int cell) const override;
    void refuseFullInsert() override;
    bool writeFiles() override;
    void rowShown(int row, int locker) override;
    void pageShown() override;
    void cellKeyReleased(int cell) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveOnAfterApply();
    // The student is about to take locker k: each other locker naming them is asked about
    // (the move frees it). False when the user keeps the student where they are.
    bool movedHere(int student, int k);
    // The lockers naming the student, the page as typed included, k left out.
    QList<int> lockersHolding(int student, int k) const;
    void studentTyped(int row);
    QChar sexOf(int student) const;

    LockerTable m_lockers;
    QVector<int> m_enterStep;
    int m_rosterCount = 0;
    QStringList m_names; // the roster's names, record n at n - 1, as the list holds them
    QString m_rosterPath;
    QString m_dataPath;
};

} // namespace qm
