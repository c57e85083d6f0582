// Two machines saving at once on one data folder: one adds entries, the other records who
// served. Whatever the timing, the files end as if one save ran after the other.
#include "base/record_file.h"
#include "base/text_file.h"
#include "detention/data/detention_attendance.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "students/data/report_card_record.h"
#include "test_support.h"
#include <QProcess>

using namespace qm;
using namespace qm::test;

namespace {
// Also passed to both helper processes, so the expected files and the real saves cover the same
// students.
constexpr int kStudents = 300;

// The lines of DETNEW.L26 and DETOLD.L26, compared as a pair because a save can change both.
struct Files {
    QStringList current, old;
    bool operator==(const Files&) const = default;
};

// Computes in memory what the helper's "add" should leave: 15 minutes per student merged into the
// current lines, with anything moved out appended to the old ones. The entries and dates must be
// the ones the helper uses, or the comparison in the test fails.
Files afterAdd(const Files& f, const QVector<DetentionRosterEntry>& roster) {
    QVector<QStringList> entries;
    for (int n = 1; n <= kStudents; ++n)
        entries << fitFields({QString::number(n), "T", "15", "late bus", "1", "10/19/26"});
    const AddEntriesOutcome o = mergeAndConsolidate(entries, f.current, roster, 99, "10/20/26");
    return {o.newLines, f.old + o.oldLines};
}

// The counterpart for "attend", with 60 minutes served per student. The lambda turns the 1-based
// student number into a 0-based roster index, and value() gives an empty entry when that is out of
// range.
Files afterAttend(const Files& f, const QVector<DetentionRosterEntry>& roster) {
    QVector<ServedRow> rows;
    for (int n = 1; n <= kStudents; ++n)
        rows.push_back({QString::number(n), "60"});
    const DetentionAttendanceOutcome o = applyDetentionAttendance(
        rows, f.current, "10/21/26", false, [&](int s) { return roster.value(s - 1).name.trimmed(); }, {});
    return {o.newLines, f.old + o.oldLines};
}
} // namespace

class TestDetentionTwoMachines : public QObject {
    Q_OBJECT
private slots:
    void addAndAttendAtOnce() {
        Sandbox sb;
        QVector<DetentionRosterEntry> roster;
        {
            // The enclosing block ends this object's lifetime before the helper processes start.
            RecordFile f(sb.path(QStringLiteral("STUDENT.L26")), ReportCardRecord::kLength);
            for (int n = 1; n <= kStudents; ++n) {
                ReportCardRecord r;
                r.setName(QStringLiteral("Student%1, Sam").arg(n, 3, 10, QChar(u'0')));
                r.setHomeroom(QStringLiteral("%1A ").arg(1 + n % 8));
                f.write(n, r.raw());
                roster.push_back({r.name(), r.homeroom()});
            }
        }
        Files start;
        for (int n = kStudents; n >= 1; --n)
            start.current << QStringLiteral("%1,L,60,late for class,1,09/01/26").arg(n);
        start.current << kDetentionEndLine;
        start.old << QStringLiteral("1,F,60,fight,2,09/01/26,60,09/05/26");
        writeTextLines(sb.path(QStringLiteral("DETNEW.L26")), start.current);
        writeTextLines(sb.path(QStringLiteral("DETOLD.L26")), start.old);

        const Files addFirst = afterAttend(afterAdd(start, roster), roster);
        const Files attendFirst = afterAdd(afterAttend(start, roster), roster);
        // If both orders led to the same files, accepting either result below would say nothing
        // about the order of the saves.
        QVERIFY(addFirst != attendFirst);

        QProcess a, b;
        a.start(QStringLiteral(DETENTION_SAVE_HELPER), {sb.path(), "add", QString::number(kStudents)});
        // Started before either process is waited for, so the two saves can overlap.
        b.start(QStringLiteral(DETENTION_SAVE_HELPER), {sb.path(), "attend", QString::number(kStudents)});
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        QVERIFY2(a.exitCode() == 0, a.readAllStandardOutput().constData());
        QVERIFY2(b.exitCode() == 0, b.readAllStandardOutput().constData());

        const Files got{readTextLines(sb.path(QStringLiteral("DETNEW.L26"))), readTextLines(sb.path(QStringLiteral("DETOLD.L26")))};
        QVERIFY2(got == addFirst || got == attendFirst, qPrintable(got.current.mid(0, 5).join(u'\n')));
        // Every minute is accounted for: 15 + 60 owed or served per student, plus the old line.
        int owed = 0, served = 0;
        // Field 2 is the minutes owed, field 6 the minutes served. The start holds 300 * 60 owed
        // and "add" brings 300 * 15, so 22500 must remain across the two files, and 22560 with the
        // old line. Splitting at commas works because no reason text here contains one.
        for (const QString& l : got.current)
            owed += l.startsWith(u"end") ? 0 : l.split(u',')[2].trimmed().toInt();
        for (const QString& l : got.old)
            served += l.split(u',')[6].trimmed().toInt();
        QCOMPARE(owed + served, kStudents * 75 + 60);
    }
};

QTEST_GUILESS_MAIN(TestDetentionTwoMachines)
#include "tst_detention_two_machines.moc"
