// Attendance on a full school (999 students): the calendar save that deletes one day and moves
// the later day files and every day string (100 day files), the save of a day of 500 rows; and
// the daily attendance screen and the next slowest screens to open (manual entry, progress
// entry for one student, course requests) opened at 250, 999 and 4,000 students, each against
// an empty window of its size, to show how their opening grows with the school; the other
// screens that opened slowest (manual adjustments, the calendar and locker editors, progress
// entry by class, the detention entry screens, the roster editor, the mail merge, the
// attendance letters' print screen, the after-school accounts) at 999.
#include "bench_support.h"
#include "afterschool/data/after_school_account.h"
#include "afterschool/data/after_school_student.h"
#include "base/safe_write.h"
#include "billing/data/billing_files.h"
#include "app/register_all.h"
#include "attendance/daily_attendance.h"
#include "shell/globals.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include "attendance/attendance_day.h"
#include "attendance/calendar_model.h"
#include "attendance/data/attendance_day_file.h"
#include "attendance/data/day_date_calendar.h"
#include "base/record_file.h"
#include "base/serial_dates.h"
#include "base/text_file.h"
#include "books/data/locker_record.h"
#include "detention/data/detention_entry.h"
#include "detention/data/detention_save.h"
#include "students/data/student_data_record.h"
#include "bench_school.h"
#include "codelists/data/code_list_file.h"
#include "records/data/progress_report_record.h"
#include "scheduling/placement_fixture.h"
#include "students/data/report_card_record.h"
#include <QComboBox>
#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {
const int kStudents = bench::schoolSize(999, 40);
const int kDayRows = std::min(500, kStudents / 2);
const QString kYear = QStringLiteral("98");
const char kCodes[] = "AAASSTTLGIEX";

void writeSchool(const QString& folder, int students = kStudents) {
    QRandomGenerator rng(1998);
    RecordFile sdf(folder + QStringLiteral("SDF.L98"), StudentDataRecord::kLength);
    for (int n = 1; n <= students; ++n) {
        StudentDataRecord r;
        r.setText(StudentDataRecord::StudentName, QStringLiteral("Student %1, Kim").arg(n, 3, 10, QLatin1Char('0')));
        QString days(185, u' ');
        for (int d = 0; d < 101; ++d)
            if (rng.bounded(100) < 4)
                days[d] = QLatin1Char(kCodes[rng.bounded(12)]);
        r.setDayString(days);
        sdf.write(n, r.raw());
    }
    DayDateCalendar cal;
    for (int n = fndn(98, 9, 1); cal.dates.size() < DayDateCalendar::kDaysInFile; ++n)
        if (fny(n) != u'S')
            cal.dates << fnro(n).left(2) + u'-' + fnro(n).mid(3, 2) + u'-' + QString::number(fnry(n) + 1900);
    cal.write(folder + QStringLiteral("DAYDATE.L98"));
    QDir().mkpath(folder + QStringLiteral("ABS98"));
    // 100 day files: every day to 101 but day 50, which had no school.
    for (int d = 1; d <= 101; ++d)
        if (d != 50)
            AttendanceDayFile::write(AttendanceDayFile::fileName(folder, kYear, d),
                                     {AttendanceEntry::of(1 + d % students, u'A'), AttendanceEntry::of(2 + d, u'T')});
}

// What the other screens read, for the same students: the schedules year (60 courses of three
// sections, each student with six requests), the roster, the course list and the progress reports.
void writeOtherScreensFiles(const QString& folder, int students) {
    static const char* const last[] = {"Abbot", "Brand", "Carver", "Dunmore", "Ellery", "Fitch", "Garrow", "Hale"};
    QList<PlacementCourse> courses;
    for (int c = 1; c <= 60; ++c) {
        PlacementCourse pc{QStringLiteral("C%1").arg(c, 3, 10, QLatin1Char('0')), {}};
        for (int k = 0; k < 3; ++k)
            pc.sections << PlacementSection{{1 + (c + k * 7) % 40}, QStringLiteral("30 "), QStringLiteral("25 "), 0};
        courses << pc;
    }
    QList<PlacementStudent> schedules;
    QFile::remove(folder + QStringLiteral("STUDENT.L98"));
    RecordFile roster(folder + QStringLiteral("STUDENT.L98"), ReportCardRecord::kLength);
    for (int n = 1; n <= students; ++n) {
        // Names in no order of their numbers, as a school's are.
        const QString name = QStringLiteral("%1, Student %2").arg(QLatin1String(last[(n * 5) % 8])).arg((n * 7919) % 10007);
        QList<int> requests;
        for (int k = 0; k < 6; ++k)
            requests << 1 + (n + k * 11) % 60;
        schedules << PlacementStudent{name, QStringLiteral("9"), requests, {}, QString()};
        ReportCardRecord r = bench::reportCardStudent(n);
        r.setName(name);
        roster.write(n, r.raw());
    }
    writePlacementYear(folder.chopped(1), courses, schedules);
    QVector<CourseLine> list;
    for (int c = 1; c <= 60; ++c)
        list << CourseLine::fromFields({QStringLiteral("Subject %1").arg(c), QStringLiteral("Teacher %1").arg(c % 25), QStringLiteral("1"),
                                        QString(), QString()});
    CourseList::write(folder + QStringLiteral("COURSE.L98"), list);
    bench::writeFiller(folder + QStringLiteral("PRREPORT.L98"), qsizetype(students) * ProgressReportRecord::kLength);
    // A locker for every student; 40 teachers; detention entries for one student in five, a
    // third of them with an entry served before.
    LockerTable lockers;
    LockerHeader header;
    header.setActiveSet(3);
    lockers.setHeader(header.raw());
    for (int k = 1; k <= std::min(students, LockerRecord::kMaxLockers); ++k) {
        LockerRecord l;
        l.setStudentNo(QString::number(k));
        l.setLockNo(QString::number(4000 + k));
        lockers.setLocker(k, l);
    }
    QVERIFY(lockers.save(folder + QStringLiteral("LOCKERS.L98"), QStringLiteral("LOCKERS.L98"), {}));
    QStringList teachers;
    for (int t = 1; t <= 40; ++t)
        teachers << QStringLiteral("Teacher %1").arg(t);
    writeTextLines(folder + QStringLiteral("TEACHERS.L98"), teachers);
    QVector<QStringList> entries;
    for (int n = 1; n <= students; n += 5)
        for (int k = 0; k <= n % 3; ++k)
            entries << fitFields({QString::number(n), QStringLiteral("LORS").mid(k, 1), QStringLiteral("30"), QStringLiteral("talking in class"),
                                  QString::number(1 + n % 40), QStringLiteral("09/%1/98").arg(10 + k)});
    const AddEntriesOutcome saved =
        mergeAndConsolidate(entries, {}, readDetentionRoster(folder + QStringLiteral("STUDENT.L98")), 2, QStringLiteral("09/30/98"));
    writeTextLines(folder + QStringLiteral("DETNEW.L98"), saved.newLines);
    writeTextLines(folder + QStringLiteral("DETOLD.L98"), saved.oldLines);
    // The after-school program: a child and an account for every student, its billing codes.
    QList<QByteArray> children, accounts;
    for (int n = 1; n <= students; ++n) {
        AfterSchoolStudent a = AfterSchoolStudent::newChild();
        a.setText(AfterSchoolStudent::StudentName, QStringLiteral("%1, Child %2").arg(QLatin1String(last[(n * 3) % 8])).arg(n));
        children << a.raw();
        AfterSchoolAccount acc = AfterSchoolAccount::newAccount();
        acc.setAmount(AfterSchoolAccount::HourlyRate, 550);
        accounts << acc.raw();
    }
    writeRecordsAtomically(AfterSchoolStudent::fileName(folder, kYear), children, AfterSchoolStudent::kLength);
    writeRecordsAtomically(AfterSchoolAccount::fileName(folder, kYear), accounts, AfterSchoolAccount::kLength);
    CodeListFile::writeLines(folder + billing_files::AfterSchoolCodes + kYear,
                             {BillingCode{QStringLiteral("D"), QStringLiteral("5.50"), QStringLiteral("Daily care")}.lineText(),
                              BillingCode{QStringLiteral("E"), QStringLiteral("40.00"), QStringLiteral("Enrolment")}.lineText()});
    // The documents folder the mail merge lists: a few letters.
    for (int k = 1; k <= 5; ++k)
        bench::writeFiller(folder + QStringLiteral("DOCS/Letter%1.odt").arg(k), 12000, k);
}
} // namespace

class BenchAttendance : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString folder() const { return dir.path() + u'/'; }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        writeSchool(folder());
    }

    // Each round deletes day 50 and inserts it again: two saves, each moving 51 day files
    // and rewriting every day string under its lock.
    void calendarSaveDeleteThenInsert() {
        CalendarModel m(CalendarKind::Attendance, folder(), kYear);
        QVERIFY(m.load());
        QBENCHMARK {
            m.deleteDay(49);
            QVERIFY(m.save().saved);
            m.insertDay(49);
            QVERIFY(m.save().saved);
        }
    }

    // A new day of 500 students: sorted by code group and name, 500 day strings set under
    // their locks, the day file written.
    void daySaveOf500Rows() {
        QVector<AttendanceRow> rows(kDayRows);
        int round = 0;
        QBENCHMARK {
            const QChar code = (round++ % 2) ? u'A' : u'T'; // a change every round
            for (int k = 1; k <= kDayRows; ++k) {
                rows[k - 1] = AttendanceRow();
                rows[k - 1].number = QString::number(1000 + (k * 7) % kStudents + 1);
                rows[k - 1].code = k % 5 ? code : u'S';
            }
            const DaySaveResult r = SaveDayAttendance(rows, 120, true, folder() + QStringLiteral("SDF.L98"),
                                                      AttendanceDayFile::fileName(folder(), kYear, 120));
            QVERIFY(r.saved);
        }
    }

    // A screen opened through the registry and painted, its student list holding every
    // student, paired with an empty window of its size; at three sizes of school.
    void openScreens_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("list"); // a list of every student, or none
        QTest::addColumn<int>("students");
        const struct {
            const char* what;
            const char* form;
            const char* code;
            const char* list;
            bool growing; // also at 250 and 4,000 students
        } screens[] = {{"daily attendance", "FRMATEA", "ATEA", "Cmbs", true},
                       {"manual entry", "FRMSTMA", "SLME", "CMBS", true},
                       {"progress entry for one student", "FRMSPES", "SPES", "Cmbs", true},
                       {"course requests", "FRMSCAR", "SCAR", "Cmbs", true},
                       {"manual adjustments", "FRMSTMA", "STMA", "CMBS", false},
                       {"calendar editor", "FRMATED", "ATED", "", false},
                       {"locker editor", "FRMBKEL", "BKEL", "Cmbs", false},
                       {"progress entry by class", "FRMSPER", "SPER", "", false},
                       {"detention new entries", "FRMDETNEW", "DTAE", "Cmbs", false},
                       {"detention attendance", "FRMDTRA", "DTRA", "", false},
                       {"detention old entries", "FRMDTEO", "DTEO", "Cmbs", false},
                       {"roster editor", "FRMEEER", "EEER", "", false},
                       {"detention edit new entries", "FRMDETNEW", "DTEN", "Cmbs", false},
                       {"mail merge", "FRMMMerge", "WPMW", "Cmbs", false},
                       {"attendance letters print screen", "FRMPRN3", "ATPL", "Cmbs", false},
                       {"after-school accounts", "FRMASEB", "ASEB", "Cmbs", false}};
        for (const auto& sc : screens)
            for (int students : {bench::schoolSize(250, 20), bench::schoolSize(999, 40), bench::schoolSize(4000, 80)})
                if (sc.growing || students == bench::schoolSize(999, 40))
                    QTest::addRow("%s at %d students", sc.what, students)
                        << QString::fromLatin1(sc.form) << QString::fromLatin1(sc.code) << QString::fromLatin1(sc.list) << students;
    }

    void openScreens() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(QString, list);
        QFETCH(int, students);
        registerAllScreens();
        test::Sandbox sb;
        const QString school = sb.path(QStringLiteral("school/"));
        QDir().mkpath(school);
        writeSchool(school, students);
        writeOtherScreensFiles(school, students);
        ProgramState& s = qep();
        for (int item : {3, 46})
            s.setItem(item, kYear);
        for (int item : {4, 47})
            s.setItem(item, QStringLiteral("99"));
        s.setItem(22, QStringLiteral("5"));
        s.setItem(23, QStringLiteral("8"));
        s.setItem(41, QStringLiteral("H"));
        s.setItem(38, school);
        s.setItem(55, school);
        s.setItem(83, school + QStringLiteral("DOCS"));
        s.DataPath = school;
        s.CurrentYearCode = kYear;
        s.ReportCardYearCode = kYear;
        s.BooksYearCode = kYear;
        s.SchedulingYearCode = kYear;
        // The menu the screen returns to is there, hidden while the screen is open, as in the program.
        QWidget* menu = ScreenRegistry::show(QStringLiteral("FRMQEP"));
        QVERIFY(menu);
        QCoreApplication::processEvents();
        s.SchedulingYearCode = kYear; // the menu's Year buttons chose the next year
        sb.prompts.log.clear();
        // Only the opening is timed: each round's screen and window are closed before the next
        // round, outside the time taken.
        QPointer<QWidget> screen;
        std::unique_ptr<QWidget> empty;
        const auto closeBoth = [&] {
            empty.reset();
            if (!screen)
                return;
            if (!list.isEmpty()) {
                auto* names = screen->findChild<QComboBox*>(list);
                QVERIFY(names);
                QCOMPARE(names->count(), students + 1);
            }
            screen->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!ScreenRegistry::find(form));
            // The menu the closing brought back is painted now: left pending, its paint fell into
            // the next side's time (the empty window's, 2 to 4 ms of menu in every pair but the
            // mail merge's, whose closing painted the menu itself).
            bench::PaintWatch menuPainted;
            if (menu->isVisible())
                QVERIFY2(menuPainted.waitFor(menu), "the menu was not painted");
            QCoreApplication::processEvents();
        };
        const auto open = [&] {
            s.OptionCode = code;
            menu->hide();
            bench::PaintWatch watch;
            screen = ScreenRegistry::show(form);
            QVERIFY(screen);
            QVERIFY2(watch.waitFor(screen), "the screen was not painted");
        };
        open();
        QVERIFY(screen);
        const QSize size = screen->size(); // the size of the empty window
        closeBoth();
        QVERIFY2(sb.prompts.log.isEmpty(), qPrintable(sb.prompts.texts().join(u'|')));
        const QByteArray what = QByteArray(QTest::currentDataTag()) + " opened against an empty window of "
                                + QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
        bench::runPaired(
            what.constData(), bench::pairedRounds(), closeBoth,
            [&] {
                // As a screen opens: the menu goes and the window comes.
                menu->hide();
                bench::PaintWatch watch;
                empty = std::make_unique<QWidget>();
                empty->resize(size);
                empty->show();
                QVERIFY2(watch.waitFor(empty.get()), "the empty window was not painted");
            },
            closeBoth, open);
        closeBoth();
        QVERIFY2(sb.prompts.log.isEmpty(), qPrintable(sb.prompts.log.value(0).text));
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(BenchAttendance)
#include "bench_attendance.moc"
