#include "attendance/printouts/absentee_sorts.h"
#include "base/record_file.h"
#include "base/runtime_numbers.h"
#include <algorithm>

namespace qm {

namespace {
// An entry whose course has no number shows three blanks as its course.
void blankMissingCourses(AbsenteeList& list) {
    for (AbsenteeEntry& e : list)
        if (toInt32(numericValue(e.Course)) == 0)
            e.Course = QString(3, u' ');
}

template <class Key>
void sortByKeys(AbsenteeList& list, const QVector<Key>& keys) {
    QVector<int> order(list.size());
    for (int i = 0; i < order.size(); ++i)
        order[i] = i;
    // Stable, as the insertion sort it replaces: equal keys keep their order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    AbsenteeList sorted;
    sorted.reserve(list.size());
    for (const int i : order)
        sorted << list[i];
    list = sorted;
}
} // namespace

void SortNam(AbsenteeList& list, const RecordFile& studentData) {
    blankMissingCourses(list);
    // The raw bytes of the name: compared by character code, as stored.
    static const QByteArray last = QByteArray(3, char(0xDB)) + QByteArray(27, ' ');
    QVector<QByteArray> keys;
    keys.reserve(list.size());
    for (const AbsenteeEntry& e : list) {
        if (toInt32(numericValue(e.Course)) > 0) {
            const int n = toInt32(numericValue(e.Student));
            keys << (n >= 1 ? studentData.read(n).left(30) : QByteArray(30, ' '));
        } else {
            keys << last;
        }
    }
    sortByKeys(list, keys);
}

void SortCls(AbsenteeList& list, const QString& keyWord) {
    blankMissingCourses(list);
    QVector<int> keys;
    keys.reserve(list.size());
    for (const AbsenteeEntry& e : list) {
        if (keyWord == u"course")
            keys << toInt32(numericValue(e.Course));
        else if (keyWord == u"code")
            keys << toInt32(numericValue(e.Code));
        else
            keys << 0;
    }
    sortByKeys(list, keys);
}

} // namespace qm
