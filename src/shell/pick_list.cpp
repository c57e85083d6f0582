/*
 * Keeps a combo box sorted by text, letter case aside, with a number behind each entry. Position 0
 * belongs to the empty entry: comparing, searching and refilling start at 1, so 0 can also mean
 * that a number was not found.
 */
#include "shell/pick_list.h"
#include "base/runtime_numbers.h"
#include "shell/student_list.h"
#include <algorithm>

namespace qm {

int StudentPickList::addSorted(const QString& text, int number) {
    int pos = count();
    // The strict comparison puts a text after its equals: "Adams" added to an empty entry, "adams"
    // and "Baker" goes to position 2.
    for (int i = 1; i < count(); ++i)
        if (QString::compare(text, itemText(i), Qt::CaseInsensitive) < 0) {
            pos = i;
            break;
        }
    if (count() == 0)
        pos = 0;
    insertItem(pos, text, number);
    return pos;
}

int StudentPickList::replaceSorted(const QString& text, int number) {
    if (const int pos = positionOf(number); pos > 0)
        removeItem(pos);
    return addSorted(text, number);
}

void StudentPickList::setSortedEntries(QVector<std::pair<QString, int>> entries) {
    sortByNameCaseBlind(entries);
    // Refilling would otherwise emit the box's own change signals while the list is half built.
    const QSignalBlocker quiet(this);
    if (count() > 1)
        model()->removeRows(1, count() - 1, rootModelIndex());
    appendListEntries(this, entries);
}

int StudentPickList::positionOf(int number, int last) const {
    const int end = last < 0 ? count() - 1 : std::min(last, count() - 1);
    for (int i = 1; i <= end; ++i)
        if (itemData(i).toInt() == number)
            return i;
    return 0;
}

int StudentPickList::numberAt(int position) const { return itemData(position).toInt(); }

void StudentPickList::showPopup() {
    emit droppedDown();
    QComboBox::showPopup();
}

QString freeRecordListText(int number) { return QStringLiteral("~") + numberText(number) + QStringLiteral(" blank"); }

} // namespace qm
