// The five scheduling tools' reports printed to a text file over a small scheduling year and
// compared byte for byte with their checked-in expected files (tests/scheduling/expected/tools;
// QM_UPDATE_EXPECTED=1 rewrites them: read them before checking them in). Beside them: the
// conflict tools without a matrix, Cancel between students, and gauges within 0 to 100.
#include "base/qep_error.h"
#include "output/output_layer.h"
#include "scheduling/conflict_reports.h"
#include "scheduling/free_periods_report.h"
#include "scheduling/multiple_courses_report.h"
#include "scheduling/what_meets_when_report.h"
#include "tool_fixture.h"

using namespace qm;
using namespace qm::test;

namespace {
QByteArray toolExpected(const QString& name) {
    QFile f(fixturePath(QStringLiteral("scheduling/expected/tools/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void runToolToFile(const QString& tool, const QStringList& a, const ScheduleToolRun& run) {
    OpenOutput(QStringLiteral("tool.txt"), DeviceTextFile, 8.5, 11);
    if (tool == u"STFP")
        FreePeriodsReport(run, a.value(0), a.value(1));
    else if (tool == u"STWW")
        WhatMeetsWhenReport(run, a.value(0), a.value(1), a.value(2), a.value(3));
    else if (tool == u"STMC")
        MultipleCoursesReport(run, a.mid(2), a.value(0), a.value(1));
    else if (tool == u"STCL")
        ConflictListReport(run);
    else
        ThreeWayConflictsReport(run);
    CloseOutput();
}
} // namespace

class TestToolReports : public QObject {
    Q_OBJECT
private slots:
    void golden_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("expected");
        // Free periods: ranges up, down and one; an empty last box counts down to 1; the wrap
        // after each free slot numbered a multiple of 13; a student with no free slot.
        QTest::newRow("free periods up") << "STFP" << QStringList{"1", "3"} << "" << "free_periods_up.txt";
        QTest::newRow("free periods down") << "STFP" << QStringList{"5", "3"} << "" << "free_periods_down.txt";
        QTest::newRow("free periods one") << "STFP" << QStringList{"4", "4"} << "" << "free_periods_one.txt";
        QTest::newRow("free periods last empty") << "STFP" << QStringList{"2", ""} << "" << "free_periods_last_empty.txt";
        QTest::newRow("free periods past the file") << "STFP" << QStringList{"7", "12"} << "" << "free_periods_past_file.txt";
        // What meets when: the wrap after the eighth section, a week part, days backwards,
        // no section file.
        QTest::newRow("meets when week") << "STWW" << QStringList{"1", "5", "1", "8"} << "" << "meets_when_week.txt";
        QTest::newRow("meets when part") << "STWW" << QStringList{"1", "2", "1", "1"} << "" << "meets_when_part.txt";
        QTest::newRow("meets when backwards") << "STWW" << QStringList{"2", "1", "1", "8"} << "" << "meets_when_backwards.txt";
        QTest::newRow("meets when no sections") << "STWW" << QStringList{"1", "1", "1", "3"} << "MASTERC.L98"
                                                << "meets_when_no_sections.txt";
        // Multiple courses: two courses, none typed (everyone), a course twice with junk boxes,
        // a range backwards, a course the list does not hold.
        QTest::newRow("multiple two") << "STMC" << QStringList{"1", "8", "2", "3"} << "" << "multiple_two.txt";
        QTest::newRow("multiple none") << "STMC" << QStringList{"1", "8"} << "" << "multiple_none.txt";
        QTest::newRow("multiple twice and junk") << "STMC" << QStringList{"1", "8", "9", "0", "x", "", "9"} << ""
                                                 << "multiple_twice.txt";
        QTest::newRow("multiple backwards") << "STMC" << QStringList{"5", "2", "2"} << "" << "multiple_backwards.txt";
        QTest::newRow("multiple unknown course") << "STMC" << QStringList{"1", "8", "2", "77", "2.5"} << ""
                                                 << "multiple_unknown.txt";
        // The conflict list (a row of exactly fourteen wraps) and three-way conflicts (the
        // counter runs on across a row's pairs); no course list names no course.
        QTest::newRow("conflict list") << "STCL" << QStringList{} << "" << "conflict_list.txt";
        QTest::newRow("conflict list no courses") << "STCL" << QStringList{} << "QEPCL.L98" << "conflict_list_no_courses.txt";
        QTest::newRow("three way") << "STTW" << QStringList{} << "" << "three_way.txt";
    }
    void golden() {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        QFETCH(QString, removed);
        QFETCH(QString, expected);
        Sandbox sb;
        writeToolSchool(sb);
        if (!removed.isEmpty())
            QFile::remove(sb.path(removed));
        QList<int> passes;
        QList<double> gauges;
        ScheduleToolRun run = toolRunOf(&passes);
        run.gauge = [&](double p) { gauges << p; };
        runToolToFile(tool, args, run);
        for (const double g : gauges)
            QVERIFY2(g >= 0 && g <= 100, qPrintable(QString::number(g)));
        // The tools create no file they read.
        if (!removed.isEmpty())
            QVERIFY(!QFile::exists(sb.path(removed)));
        const QByteArray got = sb.readBytes(QStringLiteral("tool.txt"));
        if (qEnvironmentVariableIsSet("QM_UPDATE_EXPECTED")) {
            QFile f(fixturePath(QStringLiteral("scheduling/expected/tools/") + expected));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(got);
        }
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(toolExpected(expected)));
    }

    void passesRunInRangeOrder_data() {
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<QList<int>>("passes");
        QTest::newRow("ten down to five") << QStringList{"10", "5"} << QList<int>{10, 9, 8, 7, 6, 5};
        QTest::newRow("four to nothing") << QStringList{"4", ""} << QList<int>{4, 3, 2, 1};
        QTest::newRow("equal") << QStringList{"3", "3"} << QList<int>{3};
        QTest::newRow("rounded") << QStringList{"1.5", "2.5"} << QList<int>{2};
    }
    void passesRunInRangeOrder() {
        QFETCH(QStringList, range);
        QFETCH(QList<int>, passes);
        Sandbox sb;
        writeToolSchool(sb);
        QList<int> seen;
        runToolToFile(QStringLiteral("STFP"), range, toolRunOf(&seen));
        QCOMPARE(seen, passes);
    }

    void matrixMissingIsTheRunsError_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("conflict list") << "STCL";
        QTest::newRow("three way") << "STTW";
    }
    void matrixMissingIsTheRunsError() {
        QFETCH(QString, tool);
        Sandbox sb;
        writeToolSchool(sb);
        QFile::remove(sb.path(QStringLiteral("MATRIX.L98")));
        OpenOutput(QStringLiteral("tool.txt"), DeviceTextFile, 8.5, 11);
        try {
            if (tool == u"STCL")
                ConflictListReport(toolRunOf());
            else
                ThreeWayConflictsReport(toolRunOf());
            QFAIL("no error");
        } catch (const QepError& e) {
            QCOMPARE(e.number(), int(err::FileNotFound));
            QCOMPARE(e.fileName(), QStringLiteral("MATRIX.L98"));
        }
        CloseOutput();
        QVERIFY(!QFile::exists(sb.path(QStringLiteral("MATRIX.L98"))));
        QVERIFY(sb.readBytes(QStringLiteral("tool.txt")).isEmpty());
    }

    void studentZeroIsAnError() {
        Sandbox sb;
        writeToolSchool(sb);
        OpenOutput(QStringLiteral("tool.txt"), DeviceTextFile, 8.5, 11);
        QVERIFY_THROWS_EXCEPTION(QepError, FreePeriodsReport(toolRunOf(), QStringLiteral("0"), QStringLiteral("0")));
        CloseOutput();
    }

    void tooManyCoursesIsAnError() {
        Sandbox sb;
        writeToolSchool(sb);
        QList<QByteArray> courses;
        for (int c = 1; c <= 201; ++c)
            courses << CourseRecord().raw();
        writeRecords(sb.path(QStringLiteral("QEPCL.L98")), courses);
        OpenOutput(QStringLiteral("tool.txt"), DeviceTextFile, 8.5, 11);
        QVERIFY_THROWS_EXCEPTION(QepError, ConflictListReport(toolRunOf()));
        CloseOutput();
        QVERIFY(sb.readBytes(QStringLiteral("tool.txt")).isEmpty());
    }

    void cancelStopsBetweenPasses_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QList<int>>("passes");
        QTest::newRow("free periods") << "STFP" << QStringList{"1", "8"} << QList<int>{1, 2, 3};
        QTest::newRow("multiple courses") << "STMC" << QStringList{"1", "8"} << QList<int>{1, 2, 3};
        QTest::newRow("meets when") << "STWW" << QStringList{"1", "5", "1", "8"} << QList<int>{1, 2, 3};
        QTest::newRow("three way") << "STTW" << QStringList{} << QList<int>{2, 3, 4};
    }
    void cancelStopsBetweenPasses() {
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        QFETCH(QList<int>, passes);
        Sandbox sb;
        writeToolSchool(sb);
        QList<int> seen;
        ScheduleToolRun run = toolRunOf(&seen);
        // Cancel Printing pressed while the third pass prints.
        run.gauge = [&](double) {
            if (seen.size() == 3)
                qep().PrintAborted = -1;
        };
        runToolToFile(tool, args, run);
        QCOMPARE(seen.mid(0, 3), passes);
        QCOMPARE(seen.size(), 4); // the fourth pass sees the flag and stops
    }
};

QTEST_MAIN(TestToolReports)
#include "tst_tool_reports.moc"
