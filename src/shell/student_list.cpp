#include "shell/student_list.h"
#include <QComboBox>
#include <QStandardItemModel>
#include <algorithm>

namespace qm {

void fillStudentList(QComboBox* Cmbs, const QStringList& names) {
    Cmbs->clear();
    Cmbs->addItem(QString(), 0);
    QVector<std::pair<QString, int>> sorted;
    sorted.reserve(names.size());
    for (int n = 1; n <= names.size(); ++n)
        sorted.append({names[n - 1], n});
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    appendListEntries(Cmbs, sorted);
    Cmbs->setCurrentIndex(-1);
}

void appendListEntries(QComboBox* list, const QVector<std::pair<QString, int>>& entries) {
    auto* model = qobject_cast<QStandardItemModel*>(list->model());
    if (!model) {
        for (const auto& [text, number] : entries)
            list->addItem(text, number);
        return;
    }
    // The items addItem would make, put in at once.
    QList<QStandardItem*> items;
    items.reserve(entries.size());
    for (const auto& [text, number] : entries) {
        auto* item = new QStandardItem(text);
        item->setData(number, Qt::UserRole);
        items << item;
    }
    model->invisibleRootItem()->appendRows(items);
}

int studentListPosition(const QComboBox* Cmbs, int count, int student) {
    for (int i = 1; i <= count && i < Cmbs->count(); ++i)
        if (Cmbs->itemData(i).toInt() == student)
            return i;
    return 0;
}

QString listEntry(const QComboBox* list, int position) {
    return position >= 0 && position < list->count() ? list->itemText(position) : QString();
}

} // namespace qm
