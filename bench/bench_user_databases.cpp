// The school's own databases at full size: a database of 999 students with long records (40
// items, 2,000 characters each), filled over every student; an item of the student data file
// transferred into it for every student; and a structure save that converts the whole data file
// (an item inserted at the front, so every record moves).
#include "base/record_file.h"
#include "students/data/student_data_record.h"
#include "bench_support.h"
#include "test_support.h"
#include "userdb/data/structure_edit.h"
#include "userdb/data/transfer_items.h"
#include "userdb/data/user_database.h"
#include "userdb/data/user_database_store.h"

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 150);
const QString kYear = QStringLiteral("26");

UserDatabaseStructure longRecords() {
    UserDatabaseStructure s;
    for (int i = 1; i <= 40; ++i)
        s.items << UserDatabaseItem{QStringLiteral("Item %1").arg(i), 50, 3 + (i - 1) / 2 % 17, i % 2 ? 1 : 40};
    s.recordLength = s.sizeSum();
    s.itemCount = int(s.items.size());
    return s;
}
} // namespace

class BenchUserDatabases : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Sandbox> sb;
    UserDatabaseStructure structure;

    void writeData() {
        QStringList records;
        for (int n = 1; n <= kStudents; ++n)
            records << QStringLiteral("student %1 ").arg(n).repeated(150).left(structure.recordLength);
        UserDatabaseData::writeAll(UserDatabaseData::fileName(QString(), u'A', kYear), records, structure.recordLength);
        structure.writeDefinitionForm(UserDatabaseStructure::fileName(QString(), u'A', kYear));
    }

private slots:
    void initTestCase() {
        sb = std::make_unique<test::Sandbox>();
        structure = longRecords();
        writeData();
        RecordFile sdf(StudentDataRecord::fileName(QString(), kYear), StudentDataRecord::kLength);
        for (int n = 1; n <= kStudents; ++n) {
            StudentDataRecord r;
            r.clear();
            r.setText(StudentDataRecord::StudentName, QStringLiteral("Student %1, First").arg(n));
            r.setText(StudentDataRecord::Parent1City, QStringLiteral("Brackenridge"));
            sdf.write(n, r.raw());
        }
    }
    void cleanupTestCase() { sb.reset(); }

    // Auto-fill: five items of every student, each record under its lock.
    void autoFillEveryStudent() {
        UserDatabaseRecords data;
        data.open(QString(), u'A', kYear, structure);
        QVector<bool> marked(40, false);
        for (int i : {0, 9, 19, 29, 39})
            marked[i] = true;
        const QStringList values(40, QStringLiteral("filled"));
        QBENCHMARK {
            for (int n = 1; n <= kStudents; ++n)
                data.fill(n, marked, values, false, n == 1);
        }
        QCOMPARE(data.items(kStudents)[39].trimmed(), QStringLiteral("filled"));
    }

    // The transfer: the city of the student data file into item 3 of every student.
    void transferEveryStudent() {
        UserDatabaseRecords data;
        data.open(QString(), u'A', kYear, structure);
        RecordFile sdf(StudentDataRecord::fileName(QString(), kYear), StudentDataRecord::kLength);
        const TransferItem from = studentDataTransferItems()[3];
        const TransferItem to = transferItemsOf(structure)[2];
        QBENCHMARK {
            for (int n : studentRange(1, kStudents))
                data.putBytes(n, to.offset, to.size, sdf.read(n).mid(from.offset, from.size), n == 1);
        }
        QCOMPARE(data.items(kStudents / 2)[2].trimmed(), QStringLiteral("Brackenridge"));
    }

    // A structure saved over the data: a new item at the front moves every record's bytes; the
    // rounds insert it and delete it again by turns, so each one converts the whole file.
    void conversionOnStructureSave() {
        writeData();
        UserDatabaseStructure wider = structure;
        wider.items.prepend(UserDatabaseItem{QStringLiteral("New"), 8, 3, 1});
        wider.recordLength += 8;
        bool inserted = false;
        QBENCHMARK {
            StructureSave save;
            save.letter = u'A';
            save.yearCode = kYear;
            save.structureAsRead = fileBytesNow(UserDatabaseStructure::fileName(QString(), u'A', kYear));
            save.oldStructure = inserted ? wider : structure;
            save.newStructure = inserted ? structure : wider;
            if (!inserted)
                save.origins << 0;
            for (int i = 1; i <= 40; ++i)
                save.origins << (inserted ? i + 1 : i);
            save.structureBytes = save.newStructure.definitionBytes();
            save.convert = true;
            QCOMPARE(saveStructure(save), StructureSaveOutcome::Saved);
            inserted = !inserted;
        }
        QCOMPARE(QFile(UserDatabaseData::fileName(QString(), u'A', kYear)).size(),
                 qint64(kStudents) * (inserted ? 2008 : 2000));
    }
};

QTEST_GUILESS_MAIN(BenchUserDatabases)
#include "bench_user_databases.moc"
