#include "shell/student_list.h"
#include <QComboBox>
#include <algorithm>
#include <vector>

namespace qm {

void fillStudentList(QComboBox* Cmbs, const QStringList& names) {
    Cmbs->clear();
    Cmbs->addItem(QString(), 0);
    std::vector<std::pair<QString, int>> sorted;
    sorted.reserve(std::size_t(names.size()));
    for (int n = 1; n <= names.size(); ++n)
        sorted.emplace_back(names[n - 1], n);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [name, n] : sorted)
        Cmbs->addItem(name, n);
    Cmbs->setCurrentIndex(-1);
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
