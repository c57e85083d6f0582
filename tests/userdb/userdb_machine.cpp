// Test helper: one machine working on a school-defined database while another does too.
//   userdb_machine save <folder> <letter> <student> <item> <value> <count>
//   userdb_machine fill <folder> <letter> <first> <last> <item> <value>
// "save" saves count edits of one item of one student as the entry screen does (the value
// followed by the round's number); "fill" fills one item over a range as Auto-fill does. A lock
// held by the other machine is waited out, as the error screen's retry does. Prints "done" or
// "error N".
#include "base/qep_error.h"
#include "userdb/data/user_database_store.h"
#include <QString>
#include <QThread>
#include <cstdio>
#include <functional>
#include <string>

using namespace qm;

namespace {
void retrying(const std::function<void()>& step) {
    for (int tries = 0;; ++tries) {
        try {
            step();
            return;
        } catch (const QepError& e) {
            if (e.number() != 70 || tries > 20000)
                throw;
            QThread::usleep(200);
        }
    }
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc < 8)
        return 2;
    const std::string what = argv[1];
    const QString folder = QString::fromLocal8Bit(argv[2]) + u'/';
    const QChar letter = QString::fromLocal8Bit(argv[3]).at(0);
    const QString year = QStringLiteral("26");
    try {
        const UserDatabaseStructure s = UserDatabaseStructure::read(UserDatabaseStructure::fileName(folder, letter, year));
        UserDatabaseRecords data;
        data.open(folder, letter, year, s);
        if (what == "save" && argc == 8) {
            const int n = std::stoi(argv[4]);
            const int item = std::stoi(argv[5]);
            const QString value = QString::fromLocal8Bit(argv[6]);
            const int count = std::stoi(argv[7]);
            for (int round = 1; round <= count; ++round) {
                const QStringList shown = data.items(n);
                QStringList edited = shown;
                edited[item - 1] = value + QString::number(round);
                QThread::usleep(300); // the office types
                retrying([&] { data.saveChanged(n, shown, edited); });
            }
        } else if (what == "fill" && argc == 8) {
            const int first = std::stoi(argv[4]), last = std::stoi(argv[5]);
            const int item = std::stoi(argv[6]);
            QVector<bool> marked(s.items.size(), false);
            marked[item - 1] = true;
            QStringList values;
            for (int i = 0; i < s.items.size(); ++i)
                values << QString::fromLocal8Bit(argv[7]);
            for (int n = first; n <= last; ++n)
                retrying([&] { data.fill(n, marked, values, false, n == first); });
        } else {
            return 2;
        }
    } catch (const QepError& e) {
        std::printf("error %d\n", e.number());
        return 1;
    }
    std::printf("done\n");
    return 0;
}
