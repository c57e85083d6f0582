// The hours entry screen, opened through the registry with "ASEA": a new day's hours sorted
// by name and saved into the day file and the day strings; a day with a file, whose every
// shown row is written; hours shown whole and kept unless typed over; hours no character holds
// refused; a changed child number; lines that are no entries kept; the warning for a day
// without hours and the deletion of that day from the program's calendar.
#include "afterschool/hours_entry.h"
#include "afterschool_fixture.h"
#include "app/register_all.h"
#include "attendance/calendar_editor.h"
#include "shell/menu_fixture.h"
#include "shell/paged_grid.h"
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace qm;

namespace {
QDate g_today(1998, 9, 3); // program day 3

FRMASEA* openHours() {
    qep().OptionCode = QStringLiteral("ASEA");
    qep().ReturnMenu = 3;
    FRMATEA::setToday([] { return g_today; });
    auto* w = qobject_cast<FRMASEA*>(ScreenRegistry::show(QStringLiteral("FRMASEA")));
    if (w) {
        QApplication::setActiveWindow(w);
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

QLineEdit* cell(FRMASEA* w, int row, int column) { return w->grid()->txtbk[3 * row + column]; }

void typeIn(QLineEdit* e, const QString& text) {
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
}

QByteArray dayFile(const test::Sandbox& sb, int day) { return sb.readBytes(QStringLiteral("ASP98/ASPHOURS.%1").arg(day)); }
QChar dayChar(int child, int day) {
    RecordFile f(QStringLiteral("ASDF.L98"), AfterSchoolStudent::kLength, RecordFile::Mode::ReadOnly);
    return AfterSchoolStudent(f.read(child)).dayChar(day);
}
} // namespace

class TestAfterSchoolHours : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        test::mapLineDrawFonts();
        registerAllScreens();
    }
    void init() { g_today = QDate(1998, 9, 3); }
    void cleanup() {
        qep().ReturnMenu = 0;
        test::closeAllScreens();
    }

    // The hours list's order by the roster's stored names; rows without a child first.
    void hoursSort_data() {
        QTest::addColumn<QStringList>("numbers"); // the rows' numbers as held
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("by name, a small letter after the capitals") << QStringList{"1001", "1002", "1003"}
                                                                    << QStringList{"1003", "1002", "1001"};
        QTest::newRow("without a child (an empty row, one beyond the roster) first") << QStringList{"1002", "1000", "1003", "1009"}
                                                                << QStringList{"1000", "1009", "1003", "1002"};
        QTest::newRow("one name twice: by the number") << QStringList{"1005", "1004"} << QStringList{"1004", "1005"};
        QTest::newRow("a free record's blank name before the rows without a child")
            << QStringList{"1000", "1006"} << QStringList{"1006", "1000"};
        QTest::newRow("rows after the last child stay") << QStringList{"1001", "1003", "1000", "    "}
                                                        << QStringList{"1003", "1001", "1000", "    "};
    }
    void hoursSort() {
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, sorted);
        // Children 1 to 6: "abbott", "Marsh", "Chen", "Dale" twice, and a cleared name.
        const QStringList names{"abbott, Kim", "Marsh, Ivo", "Chen, Lily", "Dale, Ari", "Dale, Ari", ""};
        QVector<AttendanceRow> rows;
        for (const QString& n : numbers) {
            AttendanceRow r;
            r.number = n;
            r.code = u'#';
            r.numberAsRead = n;
            rows << r;
        }
        SortHoursList(rows, 6, [&](int n) { return names.value(n - 1).toLatin1().leftJustified(30, ' '); });
        QStringList got;
        for (const AttendanceRow& r : rows)
            got << r.number;
        QCOMPARE(got, sorted);
        // Each row's number as read went with it.
        for (const AttendanceRow& r : rows)
            if (r.number.trimmed().size() == 4 && r.number != u"1000")
                QCOMPARE(r.numberAsRead, r.number);
    }

    void newDaySortedAndSaved() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.2"), "1002|-\r\n");
        FRMASEA* w = openHours();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - After School Attendance '98"));
        QCOMPARE(w->LBLday->text(), QStringLiteral("09-03-1998 is day 3"));
        w->SSCSTART->click();
        QVERIFY(w->FRMWarn->isHidden());
        QVERIFY(w->newDay());
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - After School Attendance '98 -- 09-03-1998 Day 3"));
        typeIn(cell(w, 0, 0), QStringLiteral("3"));
        QCOMPARE(w->lblstud[0]->text(), QStringLiteral("Chen, Lily"));
        typeIn(cell(w, 0, 1), QStringLiteral("2.5"));
        typeIn(cell(w, 0, 2), QStringLiteral("late pick-up, 6:10"));
        typeIn(cell(w, 1, 0), QStringLiteral("1"));
        typeIn(cell(w, 1, 1), QStringLiteral("1.125"));
        w->sscsave->click();
        QVERIFY2(!ScreenRegistry::find(QStringLiteral("FRMASEA")), qPrintable(sb.prompts.texts().join(u'|')));
        // By name, ending at the last child; the typed comma became a backslash.
        QCOMPARE(dayFile(sb, 3), QByteArray("1001|(\r\n1003|-late pick-up\\ 6:10\r\n"));
        QCOMPARE(dayChar(1, 3), QChar(u'('));
        QCOMPARE(dayChar(3, 3), QChar(u'-'));
        QCOMPARE(dayChar(2, 3), QChar(u'(')); // not on the day: as it was
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMASP")));
    }

    // A day with a file: only the hours are open; every shown row is written; hours shown
    // whole and, untouched, kept as they were stored.
    void dayWithAFile() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.2"), "1002|-\r\n");
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.3"), "1002|Lten and a quarter\r\n1001|'\r\n1003|(\r\n");
        FRMASEA* w = openHours();
        w->SSCSTART->click();
        QVERIFY(!w->newDay());
        QVERIFY(!cell(w, 0, 0)->isEnabled());
        QVERIFY(cell(w, 0, 1)->isEnabled());
        QVERIFY(!cell(w, 0, 2)->isEnabled());
        QVERIFY(!w->grid()->sscinsert->isEnabled());
        QCOMPARE(cell(w, 0, 1)->text(), QStringLiteral("10.25"));
        QCOMPARE(cell(w, 2, 1)->text(), QStringLiteral("1.25"));
        QCOMPARE(cell(w, 0, 2)->text(), QStringLiteral("ten and a quarter"));
        typeIn(cell(w, 1, 1), QStringLiteral("3"));
        w->sscsave->click();
        // Three hours: code 47.
        QCOMPARE(dayFile(sb, 3), QByteArray("1002|Lten and a quarter\r\n1001|/\r\n1003|(\r\n"
                                            "1000|#\r\n1000|#\r\n1000|#\r\n1000|#\r\n1000|#\r\n1000|#\r\n1000|#\r\n"));
        QCOMPARE(dayChar(1, 3), QChar(u'/'));
        QCOMPARE(dayChar(2, 3), QChar(u'L'));
    }

    void hoursNoCharacterHolds() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.2"), "1002|-\r\n");
        FRMASEA* w = openHours();
        w->SSCSTART->click();
        typeIn(cell(w, 0, 0), QStringLiteral("2"));
        typeIn(cell(w, 0, 1), QStringLiteral("5x6.5"));
        QCOMPARE(cell(w, 0, 1)->text(), QStringLiteral("56.5")); // the letter refused as typed
        typeIn(cell(w, 0, 2), QStringLiteral("note"));
        QCOMPARE(sb.prompts.texts(), QStringList{QStringLiteral("Hours: enter a number from 0.000 to 24.000 with at most 3 decimals.")});
        w->sscsave->click();
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMASEA")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("ASP98/ASPHOURS.3")));
        // A whole day is the most: 24 hours, code 35 + 24 x 4.
        typeIn(cell(w, 0, 1), QStringLiteral("24"));
        w->sscsave->click();
        QCOMPARE(dayFile(sb, 3), QByteArray("1002|\x83note\r\n"));
        QCOMPARE(hoursCharCode(dayChar(2, 3)), 131);
    }

    // Another child typed over a row read from the file: the old child's day goes blank.
    void childChangedInARow() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.2"), "1002|-\r\n");
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.3"), "1001|'\r\n");
        {
            RecordFile f(QStringLiteral("ASDF.L98"), AfterSchoolStudent::kLength);
            AfterSchoolStudent a(f.read(1));
            a.setDayChar(3, u'\'');
            f.write(1, a.raw());
        }
        FRMASEA* w = openHours();
        w->SSCSTART->click();
        w->Check1[0]->click(); // the number column opened
        typeIn(cell(w, 0, 0), QStringLiteral("3"));
        w->sscsave->click();
        QCOMPARE(dayChar(1, 3), QChar(u' '));
        QCOMPARE(dayChar(3, 3), QChar(u'\''));
    }

    void keptLinesWrittenBack() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.2"), "1002|-\r\n");
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.3"), "1001|'\r\n10?3|(garbled\r\n");
        FRMASEA* w = openHours();
        w->SSCSTART->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QCOMPARE(sb.prompts.log.first().kind, QStringLiteral("error"));
        QVERIFY(sb.prompts.log.first().text.contains(QStringLiteral("line 2: \"10?3|(garbled\"")));
        QCOMPARE(w->keptLines().size(), 1);
        typeIn(cell(w, 0, 1), QStringLiteral("2"));
        w->sscsave->click();
        QVERIFY(dayFile(sb, 3).startsWith("1001|+\r\n1000|#\r\n"));
        QVERIFY(dayFile(sb, 3).endsWith("1000|#\r\n10?3|(garbled\r\n"));
    }

    // Day 2 has no hours: the warning; Ignore loads day 3 as it is; Edit Calendar deletes day 2
    // through the calendar editor and loads the chosen date, now day 2.
    void dayWithoutHoursDeleted() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.1"), "1001|'\r\n");
        sb.writeBytes(QStringLiteral("ASP98/ASPHOURS.3"), "1003|(\r\n");
        {
            RecordFile f(QStringLiteral("ASDF.L98"), AfterSchoolStudent::kLength);
            AfterSchoolStudent a(f.read(3));
            a.setDayChar(3, u'(');
            f.write(3, a.raw());
        }
        FRMASEA* w = openHours();
        w->SSCSTART->click();
        QVERIFY(w->FRMWarn->isVisible());
        QCOMPARE(w->lblwarn->text(),
                 QStringLiteral("WARNING: It does not appear that you took attendance on day 2.  If you did not have school on "
                                "that day, you should delete it from your calendar--NOW."));
        w->SSCignore->click();
        QVERIFY(w->FRMWarn->isHidden());
        QCOMPARE(cell(w, 0, 1)->text(), QStringLiteral("1.25"));
        w->Quit();
        w = openHours();
        w->SSCSTART->click();
        w->SSCEDcal->click();
        QCOMPARE(sb.prompts.texts().last(), QStringLiteral("The day has been deleted from your calendar"));
        QCOMPARE(w->dayText(), QStringLiteral("2"));
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("ASEA"));
        // Day 3's hours file is day 2's now, and so is the day string's character.
        QCOMPARE(dayFile(sb, 2), QByteArray("1003|(\r\n"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("ASP98/ASPHOURS.3")));
        QCOMPARE(dayChar(3, 2), QChar(u'('));
        QCOMPARE(cell(w, 0, 1)->text(), QStringLiteral("1.25"));
        const DayDateCalendar cal = DayDateCalendar::read(QStringLiteral("DAYCDATE.L98"));
        QCOMPARE(cal.dates.value(1), QStringLiteral("09-03-1998"));
    }

    void dateStepping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("spins"); // "up" or "down"
        QTest::addColumn<QString>("label");
        QTest::newRow("down from day 5") << "09-07" << QStringList{"down"} << "09-04-1998 is day 4";
        QTest::newRow("up from day 4 over the weekend") << "09-04" << QStringList{"up"} << "09-07-1998 is day 5";
        QTest::newRow("down from day 1: the last day") << "09-01" << QStringList{"down"}
                                                       << QStringLiteral("%1 is day 185").arg(test::afterSchoolDate(185));
        QTest::newRow("up from day 185: day 1") << test::afterSchoolDate(185).left(5) << QStringList{"up"} << "09-01-1998 is day 1";
    }
    void dateStepping() {
        QFETCH(QString, typed);
        QFETCH(QStringList, spins);
        QFETCH(QString, label);
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        FRMASEA* w = openHours();
        w->TXTDate->setText(typed);
        w->dateLeft();
        for (const QString& s : spins)
            (s == u"up" ? w->SPBDateUp : w->SPBDateDown)->click();
        QCOMPARE(w->LBLday->text(), label);
        QVERIFY(w->SSCSTART->isEnabled());
    }

    // A calendar none of whose dates lie in the school year: stepping gives up after a year.
    void steppingStopsAfterAYear() {
        test::Sandbox sb;
        test::writeAfterSchoolFixture();
        DayDateCalendar cal;
        for (int d = 1; d <= DayDateCalendar::kDaysInFile; ++d)
            cal.dates << QStringLiteral("01-01-1990");
        cal.write(QStringLiteral("DAYCDATE.L98"));
        FRMASEA* w = openHours();
        QCOMPARE(w->stepToSchoolDay(QStringLiteral("09-01")), 0);
        QCOMPARE(w->LBLday->text(), QStringLiteral("PLEASE ENTER DATE."));
        QVERIFY(!w->SSCSTART->isEnabled());
    }
};

QTEST_MAIN(TestAfterSchoolHours)
#include "tst_after_school_hours.moc"
