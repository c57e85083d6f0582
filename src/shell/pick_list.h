#pragma once
// A list of students or children kept in alphabetical order of its texts, each entry carrying
// its number; it says when its drop-down opens. The data screens' "Students" lists.
#include <QComboBox>
#include <QVector>
#include <utility>

namespace qm {

class StudentPickList : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    // Inserts in alphabetical place (letter case aside, as the old sorted lists did).
    int addSorted(const QString& text, int number);
    // The entry carrying the number under this text, in its alphabetical place (a renamed
    // student moves); added when there was none. Its position.
    int replaceSorted(const QString& text, int number);
    // Replaces every entry after the first (the empty one) by these, sorted once into the
    // order addSorted gives them one by one (equal texts in the order given).
    void setSortedEntries(QVector<std::pair<QString, int>> entries);
    // The position of the first entry carrying the number, searching positions 1..last; 0 when none.
    int positionOf(int number, int last = -1) const;
    int numberAt(int position) const;
    void showPopup() override;
signals:
    void droppedDown();
};

// The text a list shows for a free record: "~", the number with its leading blank, " blank".
QString freeRecordListText(int number);

} // namespace qm
