/*
 * Sorts student names without regard to case and puts them in combo boxes, each row carrying its
 * student number as item data. fillStudentList() sorts first, adds a blank row numbered 0 and then
 * appends the entries, so names start at row 1. studentListPosition() relies on that layout to get
 * from a number back to its row.
 */
#include "shell/student_list.h"
#include <QComboBox>
#include <QStandardItemModel>
#include <algorithm>
#include <string>
#include <vector>

namespace qm {

// Folds each text once into a key and sorts small items that point back to the entries, so the
// strings themselves move only at the end. The sort is stable: names that differ only in case keep
// the order they came in.
void sortByNameCaseBlind(QVector<std::pair<QString, int>>& entries) {
    std::vector<std::u16string> keys;
    keys.reserve(size_t(entries.size()));
    bool surrogates = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& text = entries[i].first;
        std::u16string key(size_t(text.size()), u'\0');
        for (qsizetype j = 0; j < text.size(); ++j) {
            char16_t c = text[j].unicode();
            if (c < 0x80) {
                // Plain ASCII letters are folded by arithmetic, which spares the Unicode lookup
                // for most names.
                if (c >= u'A' && c <= u'Z')
                    c += u'a' - u'A';
            } else {
                surrogates = surrogates || QChar::isSurrogate(c);
                c = QChar::toCaseFolded(c);
            }
            key[size_t(j)] = c;
        }
        keys.push_back(std::move(key));
    }
    if (surrogates) {
        // Folded a code unit at a time, a pair would not compare as the whole character does.
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
        });
        return;
    }
    // The first four folded units packed in one number settle most comparisons; a unit past the
    // end packs as 0, so equal heads (a shorter text among them) go on to the whole keys.
    struct Item {
        quint64 head;
        qsizetype at;
    };
    std::vector<Item> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        quint64 head = 0;
        // The first unit lands in the highest 16 bits, so comparing numbers compares texts: "Ab"
        // packs as 0x0061006200000000 and sorts before "abc", 0x0061006200630000.
        for (size_t j = 0; j < 4; ++j)
            head = head << 16 | (j < keys[i].size() ? quint64(keys[i][j]) : 0);
        order[i] = {head, qsizetype(i)};
    }
    std::stable_sort(order.begin(), order.end(), [&keys](const Item& a, const Item& b) {
        if (a.head != b.head)
            return a.head < b.head;
        // "Anna" and "Annabel" have equal heads; the whole keys put the shorter one first.
        return keys[size_t(a.at)] < keys[size_t(b.at)];
    });
    QVector<std::pair<QString, int>> sorted;
    sorted.reserve(entries.size());
    for (const Item& item : order)
        sorted.push_back(std::move(entries[item.at]));
    entries = std::move(sorted);
}


void fillStudentList(QComboBox* Cmbs, const QStringList& names) {
    QVector<std::pair<QString, int>> entries;
    entries.reserve(names.size());
    // Numbers start at 1, which leaves 0 for the blank row.
    for (int n = 1; n <= names.size(); ++n)
        entries.append({names[n - 1], n});
    fillStudentList(Cmbs, std::move(entries));
}

void fillStudentList(QComboBox* Cmbs, QVector<std::pair<QString, int>> entries) {
    sortByNameCaseBlind(entries);
    Cmbs->clear();
    Cmbs->addItem(QString(), 0);
    appendListEntries(Cmbs, entries);
    // Qt selects the first item added to an empty box; this leaves nothing chosen.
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
        // itemData() reads this role by default, so both ways of filling give the same result.
        item->setData(number, Qt::UserRole);
        items << item;
    }
    // One call announces a single insertion to the view, and the model takes ownership of the
    // items.
    model->invisibleRootItem()->appendRows(items);
}

int studentListPosition(const QComboBox* Cmbs, int count, int student) {
    // Row 0 is skipped, so a result of 0 means not found and points at the blank row. The second
    // bound covers a count larger than the list.
    for (int i = 1; i <= count && i < Cmbs->count(); ++i)
        if (Cmbs->itemData(i).toInt() == student)
            return i;
    return 0;
}

QString listEntry(const QComboBox* list, int position) {
    // A position of -1, as from a box with nothing chosen, gives an empty text.
    return position >= 0 && position < list->count() ? list->itemText(position) : QString();
}

} // namespace qm
