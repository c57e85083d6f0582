// Pack and sort on the sample school as a new user meets it: started from the utilities tab,
// year 1, it runs to the end without any file being mended first and leaves every per-student
// file in the roster's new order.
#include "app/register_all.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "billing/data/student_account.h"
#include "platform/prompts.h"
#include "sample_menu_start.h"
#include "sample_school_copy.h"
#include "shell/globals.h"
#include "shell/id_file.h"
#include "shell/main_menu.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "students/class_list_screen.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include "utilities/data/pack_and_sort.h"
#include "utilities/pack_and_sort_screen.h"
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {

QStringList namesOf(const QString& path, int length, const std::function<QString(const QByteArray&)>& name) {
    RecordFile f(path, length, RecordFile::Mode::ReadOnly);
    QStringList out;
    for (int n = 1; n <= f.count(); ++n)
        out << name(f.read(n)).trimmed();
    return out;
}

} // namespace

class TestSampleYearEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
    }
    void cleanup() { closeAllScreens(); }

    void packAndSortTheSample() {
        Sandbox sb;
        const QPointer<FRMUTPS> w = qobject_cast<FRMUTPS*>(startFromSampleMenu(sb.path(), QStringLiteral("UTPS")));
        QVERIFY2(w, qPrintable(sb.prompts.texts().join(u'\n')));
        QVERIFY(w->OPTYR[0]->isChecked());

        const ProgramState& s = qep();
        const QString yy = s.item(3);
        const QString roster = resolveFileName(s.DataPath + QStringLiteral("STUDENT.L") + yy);
        const QString data = resolveFileName(StudentDataRecord::fileName(s.DataPath, yy));
        const QString accounts = resolveFileName(StudentAccount::fileName(s.BillsPath, yy));
        const auto rosterName = [](const QByteArray& r) { return ReportCardRecord(r).name(); };
        const auto dataName = [](const QByteArray& r) { return StudentDataRecord(r).studentName(); };
        const QStringList before = namesOf(roster, ReportCardRecord::kLength, rosterName);
        // The sample as written: the late enrolments stand at the end, out of order, and every
        // record has its student data and its account.
        QVERIFY(before.size() > 450);
        QVERIFY(before.last() < before.at(before.size() - 2));
        QCOMPARE(namesOf(data, StudentDataRecord::kLength, dataName), before);
        {
            RecordFile f(accounts, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
            QCOMPARE(f.count(), before.size());
        }
        int free = 0;
        for (const QString& n : before)
            free += n.isEmpty() ? 1 : 0;
        QVERIFY(free > 0);

        sb.prompts.answer(MsgYes); // pack and sort now?
        sb.prompts.answer(MsgOk);  // course listings will now be created
        w->sscsave->click();
        QApplication::processEvents();
        QVERIFY2(sb.prompts.texts().contains(QStringLiteral("Course listings will now be created!")),
                 qPrintable(sb.prompts.texts().join(u'\n')));
        QVERIFY(!w || !w->isVisible());
        auto* lists = qobject_cast<FRMEEEL*>(ScreenRegistry::find(QStringLiteral("FRMEEEL")));
        QVERIFY(lists && lists->isVisible());
        QCOMPARE(lists->yearCode(), yy);
        keepScreenShot(lists, QStringLiteral("utilities_UTPS_after_sample_run"));

        // The roster now runs in its sort order, free records gone; the other files follow it.
        const QStringList after = namesOf(roster, ReportCardRecord::kLength, rosterName);
        QCOMPARE(after.size(), before.size() - free);
        RecordFile packed(roster, ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
        for (int n = 1; n < packed.count(); ++n) {
            const QByteArray a = SortKey(packed.read(n), n).left(21), b = SortKey(packed.read(n + 1), n + 1).left(21);
            QVERIFY2(a <= b, qPrintable(QStringLiteral("%1: %2 before %3").arg(n).arg(after.at(n - 1), after.at(n))));
        }
        QStringList moved = before;
        moved.removeAll(QString());
        std::sort(moved.begin(), moved.end());
        QStringList sortedAfter = after;
        std::sort(sortedAfter.begin(), sortedAfter.end());
        QCOMPARE(sortedAfter, moved); // nobody lost, nobody added
        QCOMPARE(namesOf(data, StudentDataRecord::kLength, dataName), after);
        {
            RecordFile f(accounts, StudentAccount::kLength, RecordFile::Mode::ReadOnly);
            QCOMPARE(f.count(), after.size());
        }
        // A late freshman now stands among the freshmen in name order.
        const qsizetype late = after.indexOf(QStringLiteral("Achebe, Tobin"));
        QVERIFY(late > 0 && late < after.size() - 10);
    }
};

QTEST_MAIN(TestSampleYearEnd)
#include "tst_sample_year_end.moc"
