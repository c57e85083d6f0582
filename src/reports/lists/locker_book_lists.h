#pragma once
// The books year's locker list (lockers alone, lockers with their students, or a notice per
// locker) and the book list as a ruled table.
#include <QString>
#include <functional>

namespace qm {

class RecordFile;

struct LockerListOptions {
    enum Mode { LockersOnly, StudentsAndLockers, Notices };
    Mode mode = Notices;
    QString first = QStringLiteral("1"); // "start with locker #"
    QString last;                        // "end with locker #"
    RecordFile* lockers = nullptr;       // LOCKERS.L, open for the screen's life
    std::function<void(int)> showProgress;
};

void PrintLockerList(const LockerListOptions& options);
// BKPB: the book list under the school's name and the school year.
void BKPB();
// "1998/1999 BOOK LIST" for a books year code; a code that is no number is the runtime's type
// mismatch (QepError 13).
QString bookListTitle(const QString& booksYearCode);

} // namespace qm
