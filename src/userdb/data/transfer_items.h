#pragma once
// What the transfer screen copies from and to: the items of a database's structure and the
// fixed table of the student data file's fields, each as its list entry with its place in a
// record; the range of a transfer and the questions that offer to lengthen the data files.
#include "userdb/data/user_database.h"
#include <QString>
#include <QVector>

namespace qm {

struct TransferItem {
    QString text; // "3-Locker/4", " 1-Student Name/30"
    int offset = 0;
    int size = 0;
};

// The first 26 fields of the student data file (the enrollment date is not offered).
QVector<TransferItem> studentDataTransferItems();
QVector<TransferItem> transferItemsOf(const UserDatabaseStructure& s);

// The four lengthening questions, in order (0 to 3), for the counts of the moment: N students
// in the student data file, S in the source, D in the destination. Empty when question k is
// not asked. sourceLetter is empty for the student data file. lengthenSource and upTo say
// what a Yes lengthens, and to how many records.
struct LengtheningQuestion {
    QString text;
    bool lengthenSource = false;
    int upTo = 0;
    bool showsProgress = false;
};
LengtheningQuestion lengtheningQuestion(int k, int N, int S, int D, const QString& sourceLetter, QChar destinationLetter);

// The students a transfer or a fill runs over, in order: from first to last, downwards when
// last is below first.
QVector<int> studentRange(int first, int last);

} // namespace qm
