// The sample school agrees with itself: every party its bills go to is on file, the
// after-school accounts match the roster so the office can pack and sort them, every child has a
// name, and the detention file ends as the detention screens leave it.
#include "afterschool/data/after_school_student.h"
#include "afterschool/data/pack_sort.h"
#include "base/record_file.h"
#include "base/text_file.h"
#include "detention/data/detention_entry.h"
#include "reports/billing/billing_accounts.h"
#include "sample/sample.h"
#include "sample_school_copy.h"
#include "test_support.h"

using namespace qm;

class TestSampleSchool : public QObject {
    Q_OBJECT
private slots:
    // A bill or label addressed to a parent the roster does not have prints a blank name
    // and a lone "," for the town.
    void everyBilledPartyIsOnFile_data() {
        QTest::addColumn<bool>("afterSchool");
        QTest::newRow("tuition") << false;
        QTest::newRow("after school") << true;
    }
    void everyBilledPartyIsOnFile() {
        QFETCH(bool, afterSchool);
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        const QString data = sb.path(sample::kDataFolderName) + u'/';
        std::unique_ptr<BillingAccounts> accounts;
        if (afterSchool)
            accounts = std::make_unique<AfterSchoolAccounts>(data, data, sample::kYear1, 4);
        else
            accounts = std::make_unique<TuitionAccounts>(data, data, sample::kYear1);
        int billed = 0, secondParents = 0;
        for (int n = 1; n <= accounts->count(); ++n) {
            const BillingAccount a = accounts->read(n);
            for (int copy : billToCopies(a.fields.billTo)) {
                const QStringList to = BuildBillToLines(QString::number(copy), a.studentRecord);
                const QString who = QStringLiteral("account %1 (%2), parent %3").arg(n).arg(a.name().trimmed()).arg(copy);
                QVERIFY2(!to.value(0).trimmed().isEmpty(), qPrintable(who + QStringLiteral(": no name")));
                QVERIFY2(!to.value(1).trimmed().isEmpty(), qPrintable(who + QStringLiteral(": no address")));
                QVERIFY2(!to.value(2).trimmed().isEmpty(), qPrintable(who + QStringLiteral(": no town")));
                ++billed;
                secondParents += copy == 2 ? 1 : 0;
            }
        }
        // Bills go out, and some of them to the second parent or to both.
        QVERIFY(billed > accounts->count() / 2);
        QVERIFY(secondParents > 0);
    }

    // "Clean File" of the after-school panel packs only a roster whose every child has an account.
    void afterSchoolFilesPackAndSort() {
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        const QString data = sb.path(sample::kDataFolderName) + u'/';
        const PackSortResult r = packAndSortAfterSchool(data, data, sample::kYear1);
        QVERIFY2(r.done(), qPrintable(QStringLiteral("%1 children, %2 accounts %3").arg(r.rosterCount).arg(r.accountsCount).arg(r.failure)));
        QCOMPARE(r.accountsCount, r.rosterCount);
        QVERIFY(r.kept > 30);
    }

    // Every child of the after-school roster has a name: a nameless one printed "[12 , ]" on
    // the labels.
    void everyAfterSchoolChildHasAName() {
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        const QString data = sb.path(sample::kDataFolderName) + u'/';
        const RecordFile roster(AfterSchoolStudent::fileName(data, sample::kYear1), AfterSchoolStudent::kLength,
                                RecordFile::Mode::ReadOnly);
        QVERIFY(roster.count() > 30);
        for (int n = 1; n <= roster.count(); ++n) {
            const AfterSchoolStudent child(roster.read(n));
            QVERIFY2(!child.isFree() && !child.studentName().trimmed().isEmpty(), qPrintable(QStringLiteral("child %1").arg(n)));
        }
    }

    void detentionFileEndsWithItsEndLine() {
        test::Sandbox sb;
        test::copySampleSchool(sb.path());
        const QStringList lines = readTextLines(sb.path(sample::kDataFolderName + QStringLiteral("/DETNEW.L") + sample::kYear1));
        QVERIFY(lines.size() > 10);
        QCOMPARE(lines.last(), kDetentionEndLine);
        QCOMPARE(lines.count(kDetentionEndLine), 1);
    }
};

QTEST_MAIN(TestSampleSchool)
#include "tst_sample_school.moc"
