// The locker editor of a full school: 1500 lockers over a 999-student roster. Opening the
// editor (the roster's names sorted into the student list, the locker file, the first page),
// and the save: the locker file written whole and every holder's locker number written into
// the roster under its record lock, with each number changed and with none changed.
#include "app/register_all.h"
#include "base/record_file.h"
#include "books/data/locker_record.h"
#include "books/data/locker_save.h"
#include "books/locker_editor.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "students/data/report_card_record.h"
#include "bench_support.h"
#include "test_support.h"
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

using namespace qm;

namespace {
const int kStudents = bench::schoolSize(999, 150);
const QString kYear = QStringLiteral("98");

// Locker k is held by student k - shift (wrapping), for the first 999 lockers.
LockerTable lockersShifted(int shift) {
    LockerTable t;
    LockerHeader h;
    h.setActiveSet(3);
    t.setHeader(h.raw());
    for (int k = 1; k <= LockerRecord::kMaxLockers; ++k) {
        LockerRecord l;
        if (k <= kStudents)
            l.setStudentNo(QString::number(1 + (k - 1 + shift) % kStudents));
        l.setLockNo(QString::number(4000 + k));
        for (int c = 1; c <= LockerRecord::kCombinations; ++c)
            l.setCombination(c, QStringLiteral("%1-%2-%3").arg(k % 40).arg(c * 7 % 40).arg((k + c) % 40));
        t.setLocker(k, l);
    }
    return t;
}

void writeSchool(const QString& folder) {
    QRandomGenerator rng(1998);
    static const char* const last[] = {"Abbot", "Brand", "Carver", "Dunmore", "Ellery", "Fitch", "Garrow", "Hale"};
    QFile::remove(folder + QStringLiteral("STUDENT.L98"));
    RecordFile roster(folder + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
    for (int n = 1; n <= kStudents; ++n) {
        ReportCardRecord r;
        r.setName(QStringLiteral("%1, Student %2").arg(QLatin1String(last[rng.bounded(8)])).arg(n));
        r.setLockerNo(QString::number(n));
        roster.append(r.raw());
    }
    LockerTable t = lockersShifted(0);
    QVERIFY(t.save(folder + QStringLiteral("LOCKERS.L98"), QStringLiteral("LOCKERS.L98"), {}));
}
} // namespace

class BenchBooks : public QObject {
    Q_OBJECT
    test::Sandbox* sb = nullptr;
    int shift = 0; // QtTest may run a timed function again: the rounds go on from the last
    QString folder() const { return sb->path() + u'/'; }

private slots:
    void initTestCase() {
        sb = new test::Sandbox;
        registerAllScreens();
        writeSchool(folder());
    }
    // Closing a screen hands the program back to the menu, which reads the school anew: each
    // round names this school again.
    void useSchool() {
        ProgramState& s = qep();
        s.DataPath = folder();
        s.BooksYearCode = kYear;
    }
    void cleanupTestCase() { delete sb; }

    void openLockerEditor() {
        QBENCHMARK {
            useSchool();
            qep().OptionCode = QStringLiteral("BKEL");
            auto* w = qobject_cast<FRMBKEL*>(ScreenRegistry::show(QStringLiteral("FRMBKEL")));
            QVERIFY(w);
            QCOMPARE(w->Cmbs->count(), kStudents + 1);
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Every student moves to another locker: 999 roster records rewritten under their locks.
    void saveEveryNumberChanged() {
        QBENCHMARK {
            useSchool();
            LockerTable t;
            t.load(folder() + QStringLiteral("LOCKERS.L98"));
            LockerTable moved = lockersShifted(++shift);
            for (int k = 1; k <= LockerRecord::kMaxLockers; ++k)
                t.setEntry(k, moved.entry(k));
            const LockerSaveResult r = saveLockers(t, folder() + QStringLiteral("LOCKERS.L98"), QStringLiteral("LOCKERS.L98"),
                                                   folder() + QStringLiteral("STUDENT.L98"), {});
            QCOMPARE(r.rosterWritten, kStudents);
        }
    }

    // Nothing moved: the locker file rewritten and every holder's record read under its lock.
    void saveNothingChanged() {
        QBENCHMARK {
            useSchool();
            LockerTable t;
            t.load(folder() + QStringLiteral("LOCKERS.L98"));
            const LockerSaveResult r = saveLockers(t, folder() + QStringLiteral("LOCKERS.L98"), QStringLiteral("LOCKERS.L98"),
                                                   folder() + QStringLiteral("STUDENT.L98"), {});
            QCOMPARE(r.rosterWritten, 0);
        }
    }
};

QTEST_MAIN(BenchBooks)
#include "bench_books.moc"
