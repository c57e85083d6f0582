/*
 * Builds the lists and questions behind a transfer between data files. Both item lists pair a
 * numbered caption with the offset and size needed to cut the value out of a record, one from the
 * fixed student fields and one from a structure's items. The lengthening questions and the student
 * range are worked out from their arguments alone, with no state kept between calls.
 */
#include "userdb/data/transfer_items.h"
#include "students/data/student_data_record.h"

namespace qm {

QVector<TransferItem> studentDataTransferItems() {
    QVector<TransferItem> out;
    for (int f = 0; f < StudentDataRecord::kFieldCount - 1; ++f) {
        const auto field = StudentDataRecord::Field(f);
        const int size = StudentDataRecord::width(field);
        // The number is padded to two characters so that entries 1 to 9 line up with the later
        // ones.
        out.push_back({QString::number(f + 1).rightJustified(2, u' ') + u'-' + StudentDataRecord::caption(field) + u'/'
                           + QString::number(size),
                       StudentDataRecord::offset(field), size});
    }
    return out;
}

QVector<TransferItem> transferItemsOf(const UserDatabaseStructure& s) {
    QVector<TransferItem> out;
    const QVector<int> at = s.offsets();
    for (qsizetype i = 0; i < s.items.size(); ++i)
        out.push_back({QString::number(i + 1) + u'-' + s.items[i].description.trimmed() + u'/' + QString::number(s.items[i].size),
                       at[i], s.items[i].size});
    return out;
}

// Questions 0 and 1 measure each file against N, and 2 and 3 measure the files against each other.
// With N = 30, S = 25 and D = 28, question 0 offers to lengthen the source to 30; with the same
// counts, question 2 would offer 28 and question 3 would not be asked.
LengtheningQuestion lengtheningQuestion(int k, int N, int S, int D, const QString& sourceLetter, QChar destinationLetter) {
    const QString src = QStringLiteral("SDF") + sourceLetter;
    const QString dst = QStringLiteral("SDF") + destinationLetter;
    const auto smaller = [](const QString& a, int na, const QString& b, int nb) {
        return a + QStringLiteral(" (max=") + QString::number(na) + QStringLiteral(") is smaller than ") + b
               + QStringLiteral(" (max=") + QString::number(nb) + QStringLiteral(").  Should I increase its size?");
    };
    switch (k) {
    case 0:
        if (S < N)
            return {smaller(src, S, QStringLiteral("SDF"), N), true, N, true};
        break;
    case 1:
        if (D < N)
            return {smaller(dst, D, QStringLiteral("SDF"), N), false, N, true};
        break;
    case 2:
        if (S < D)
            return {smaller(src, S, dst, D), true, D, false};
        break;
    case 3:
        if (D < S)
            return {smaller(dst, D, src, S), false, S, false};
        break;
    default: break;
    }
    return {};
}

QVector<int> studentRange(int first, int last) {
    QVector<int> out;
    const int step = last < first ? -1 : 1;
    // The end test follows the append, so first equal to last gives one student, and s never steps
    // beyond last.
    for (int s = first;; s += step) {
        out << s;
        if (s == last)
            break;
    }
    return out;
}

} // namespace qm
