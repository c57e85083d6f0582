#pragma once
// The three lists the detention entry screens pick from: students (sorted by name, each
// carrying its number), teachers (position = teacher number) and offenses (position = FNO).
#include "shell/student_list.h"
#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <QVector>

class QComboBox;
class QWidget;

namespace qm {

// An empty entry, then the fourteen offense list texts.
void fillOffenseList(QComboBox* cmbO);
// An empty entry, then one entry per item of the year's teachers file. A missing file says so
// ("You must create your TEACHER file.") and leaves the empty entry alone.
void fillDetentionTeacherList(QComboBox* CMBT, const QString& dataPath, const QString& yearCode);
// The student list's entries: the empty one carrying 0, then each roster name (blank ones too)
// carrying its student number, sorted by name as fillStudentList sorts them. The sort waits for
// the first look at an entry past the empty one: a screen opens showing none of them, and
// sorting a school's names was a third of its opening.
class RosterListModel : public QAbstractListModel {
    Q_OBJECT
public:
    RosterListModel(QStringList names, QObject* parent);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The roster name of a student number, empty for none: what the list shows for it.
    QString nameOf(int student) const;

private:
    void sortOnce() const;

    QStringList m_names;
    mutable QVector<int> m_order; // record indexes by name, once sorted
};

// An empty entry, then each roster name (blank ones too) with its number as item data, kept
// sorted by name. Gives the number of roster records.
int fillRosterList(QComboBox* Cmbs, const QString& dataPath, const QString& yearCode);
// The name the student list shows for a student number, empty for none.
QString rosterName(const QComboBox* Cmbs, int student);

} // namespace qm
