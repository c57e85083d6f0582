// A new school from an empty folder, as the installed program starts one: "Use own data" on the
// ID file installed with the program, the school's own ID items, then its courses, students,
// grades, calendar and a payment written through the program's own record classes. Its report
// cards, bills and attendance letters, printed to a text file and to PDF from their print
// screens, carry the school's own names on every page and none of the sample school's, and each
// letter fills one page. A second school made by the same user keeps to its own folder; and
// on a school without files yet, no screen stands open after saying it needs one.
#include "after_school_steps.h"
#include "app/register_all.h"
#include "attendance/data/day_date_calendar.h"
#include "base/file_names.h"
#include "base/record_file.h"
#include "billing/data/account_store.h"
#include "billing/data/billing_files.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "billing/data/student_account.h"
#include "codelists/data/code_list_file.h"
#include "launcher/launcher.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/print_screen_frame.h"
#include "reports/frmprn2.h"
#include "reports/frmprn3.h"
#include "sample/sample.h"
#include "codelists/code_list_editor.h"
#include "platform/settings_store.h"
#include "sample_menu_start.h"
#include "shell/id_file.h"
#include "shell/id_file_editor.h"
#include "shell/main_menu.h"
#include "shell/option_table.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "test_support.h"
#include <QApplication>
#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace qm;
using namespace qm::test;

namespace {

const QString kSchool = QStringLiteral("Fernbrook Day School");

// The ID items the office sets first. It has no third administrator: items 18 and 19 stay as
// "Use own data" left them.
const QMap<int, QString> kSchoolItems{
    {1, kSchool},
    {2, QStringLiteral("FD")},
    {7, QStringLiteral("Dr. Alma Quist")},
    {8, QStringLiteral("Mr. Jonas Ebbe")},
    {11, QStringLiteral("(555) 017-3300")},
    {12, QStringLiteral("9 Weir Road")},
    {13, QStringLiteral("Fernbrook")},
    {14, QStringLiteral("ME")},
    {15, QStringLiteral("04011")},
    {16, QStringLiteral("Head of School")},
    {17, QStringLiteral("Deputy Head")},
    {35, QStringLiteral("ZW")},
};

struct Pupil {
    const char* name;
    const char* parent;
    const char* grade;
    QList<int> absentDays;
};
const Pupil kPupils[] = {
    {"Aldous, Petra", "Aldous, Karin", "1", {2, 3, 9}},
    {"Brisco, Tam", "Brisco, Lee", "2", {5}},
    {"Cole, Ines", "Cole, Mara", "3", {}},
};

// The school's year: its codes (the report cards' courses and comments), roster with grades,
// student data with the days absent, calendar, billing codes and accounts, and one payment
// recorded as the payment screen records it. The data folder is the start folder, as "Use own
// data" leaves it.
void writeSchoolYear() {
    const QString yy = qep().item(3).left(2);
    CodeListFile::writeLines(QStringLiteral("COMMENTS.L") + yy, {QStringLiteral("A) Works with care"), QStringLiteral("B) Kind to others")});
    CodeListFile::writeLines(QStringLiteral("COURSE.L") + yy,
                             {QStringLiteral("Homeroom,Mr. Ebbe,0,Room 1,"), QStringLiteral("English,Ms. Varn,1,Per 1,"),
                              QStringLiteral("Geometry,Mr. Hale,1,Per 2,")});
    DayDateCalendar cal;
    for (QDate d(2026, 9, 8); cal.dates.size() < DayDateCalendar::kDaysInFile; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            cal.dates << d.toString(QStringLiteral("MM-dd-yyyy"));
    cal.write(DayDateCalendar::fileName(QString(), yy));

    RecordFile roster(ReportCardRecord::fileName(QString(), yy), ReportCardRecord::kLength);
    RecordFile data(StudentDataRecord::fileName(QString(), yy), StudentDataRecord::kLength);
    RecordFile accounts(StudentAccount::fileName(QString(), yy), StudentAccount::kLength);
    int n = 0;
    for (const Pupil& p : kPupils) {
        ++n;
        ReportCardRecord rc;
        rc.setName(QLatin1String(p.name));
        rc.setHomeroom(QStringLiteral("9A"));
        rc.setGradeCode(QLatin1String(p.grade));
        rc.setCourseNo(1, QStringLiteral("1"));
        rc.setCourseNo(2, QStringLiteral("2"));
        rc.setMarkRow(2, {QStringLiteral(" 88"), QStringLiteral("A"), QStringLiteral(" 84")});
        rc.setCourseNo(3, QStringLiteral("3"));
        rc.setMarkRow(3, {QStringLiteral(" 79"), QStringLiteral("B"), QStringLiteral(" 81")});
        rc.setAbsences(1, QString::number(p.absentDays.size()));
        roster.write(n, rc.raw());

        using F = StudentDataRecord;
        StudentDataRecord d;
        d.setText(F::StudentName, QLatin1String(p.name));
        d.setText(F::Parent1Name, QLatin1String(p.parent));
        d.setText(F::Parent1Address, QStringLiteral("%1 Birch Lane").arg(n * 10));
        d.setText(F::Parent1City, QStringLiteral("Fernbrook"));
        d.setText(F::Parent1State, QStringLiteral("ME"));
        d.setText(F::Parent1Zip, QStringLiteral("04011"));
        QString days(DayDateCalendar::kSchoolDays, u' ');
        for (int day : p.absentDays)
            days[day - 1] = u'A';
        d.setDayString(days);
        data.write(n, d.raw());

        StudentAccount a = StudentAccount::newAccount();
        a.setText(StudentAccount::BillingPlan, QStringLiteral("M"));
        a.setText(StudentAccount::BillTo, QStringLiteral("1"));
        a.setText(StudentAccount::TuitionCode, QStringLiteral("T"));
        a.setAmount(StudentAccount::Tuition, 360000);
        a.storeBalance();
        accounts.write(n, a.raw());
    }
    CodeListFile::writeLines(billing_files::TuitionCodes + yy,
                             {BillingCode{QStringLiteral("T"), QStringLiteral("3600.00"), QStringLiteral("Tuition")}.lineText()});
    const StudentAccount first(accounts.read(1));
    PaymentRequest pay;
    pay.studentNo = 1;
    pay.packedDate = int16_t(fnrn(QStringLiteral("10/01/26")));
    pay.amountText = QStringLiteral("300.00");
    pay.journalPath = PaymentJournal::fileName(QString(), yy, pay.packedDate);
    PaymentProgress progress;
    if (recordPayment(accounts, pay, first, first, progress) != PaymentOutcome::Recorded)
        qFatal("the payment found no free slot");
}

// The pages of a PDF as text, blank pages left out.
QStringList pdfPages(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(120000);
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    pages.removeIf([](const QString& page) { return page.trimmed().isEmpty(); });
    return pages;
}

using PrintRun = std::function<void(PrintScreenFrame*)>;

} // namespace

Q_DECLARE_METATYPE(PrintRun)

class TestNewSchool : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        installLineDrawFontSubstitutions();
        FRMPRN3::setToday([] { return QDate(2026, 11, 2); });
        sample::writeSampleIdFile(m_installed.filePath(QStringLiteral("QEPDEMO.DAT")));
        m_sample = readIdFile(m_installed.filePath(QStringLiteral("QEPDEMO.DAT"))).items;
    }

    void printoutsCarryTheSchoolsOwnNames_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("paper");
        QTest::addColumn<PrintRun>("setUp");
        QTest::addColumn<bool>("letters");
        const PrintRun cards = [](PrintScreenFrame* w) { static_cast<FRMPRN2*>(w)->optQrs[1]->click(); };
        const PrintRun bills = [](PrintScreenFrame*) {};
        const PrintRun letters = [](PrintScreenFrame* w) { static_cast<FRMPRN3*>(w)->TxtDtSum[0]->setText(QStringLiteral("0")); };
        for (const int device : {int(DeviceTextFile), int(DevicePaper)}) {
            for (const auto paper : {QPageSize::Letter, QPageSize::A4}) {
                if (device == DeviceTextFile && paper == QPageSize::A4)
                    continue;
                const QString on = device == DeviceTextFile       ? QStringLiteral("text")
                                   : paper == QPageSize::Letter ? QStringLiteral("PDF on Letter")
                                                                : QStringLiteral("PDF on A4");
                QTest::addRow("report cards, %s", qPrintable(on)) << "FRMPRN2" << "PRPR" << device << int(paper) << cards << false;
                QTest::addRow("bills, %s", qPrintable(on)) << "FRMPRN3" << "BLPB" << device << int(paper) << bills << false;
                QTest::addRow("attendance letters, %s", qPrintable(on)) << "FRMPRN3" << "ATPL" << device << int(paper) << letters << true;
            }
        }
    }
    void printoutsCarryTheSchoolsOwnNames() {
        QFETCH(QString, form);
        QFETCH(QString, code);
        QFETCH(int, device);
        QFETCH(int, paper);
        QFETCH(PrintRun, setUp);
        QFETCH(bool, letters);
        Sandbox sb;
        startNewSchool(sb);
        if (QTest::currentTestFailed())
            return;
        writeSchoolYear();

        qep().OptionCode = code;
        auto* w = qobject_cast<PrintScreenFrame*>(ScreenRegistry::load(form));
        QVERIFY2(w, qPrintable(sb.prompts.texts().join(u'|')));
        const QString pdf = sb.path(QStringLiteral("out.pdf"));
        if (device == DevicePaper) {
            outputPrinter().setOutputFormat(QPrinter::PdfFormat);
            outputPrinter().setOutputFileName(pdf);
            outputPrinter().setPageSize(QPageSize(QPageSize::PageSizeId(paper)));
        }
        w->optprint[size_t(device)]->click();
        if (device == DeviceTextFile)
            w->TXTFNAME->setText(QStringLiteral("out.txt"));
        setUp(w);
        w->cmdprint->click();
        ScreenRegistry::unload(form);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        outputPrinter().setPageSize(QPageSize(QPageSize::Letter));
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();

        const QString output = device == DevicePaper ? pdf : sb.path(QStringLiteral("out.txt"));
        // QM_SCREENSHOT_DIR keeps a copy to look at.
        if (const QString keep = qEnvironmentVariable("QM_SCREENSHOT_DIR"); !keep.isEmpty()) {
            const QString copy = QStringLiteral("%1/new_school_%2").arg(keep, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').remove(u','))
                + (device == DevicePaper ? QStringLiteral(".pdf") : QStringLiteral(".txt"));
            QFile::remove(copy);
            QFile::copy(output, copy);
        }
        const QStringList pages = device == DevicePaper ? pdfPages(pdf) : QStringList{QString::fromUtf8(sb.readBytes(QStringLiteral("out.txt")))};
        QVERIFY2(!pages.isEmpty() && !pages[0].trimmed().isEmpty(), qPrintable(sb.prompts.texts().join(u'|')));
        for (const QString& page : pages) {
            QVERIFY2(page.contains(kSchool), qPrintable(page));
            for (int n : {1, 7, 8, 11, 12, 13, 15, 16, 17, 18, 19, 42, 43, 60, 63}) {
                const QString& theirs = m_sample[size_t(n)];
                QVERIFY2(theirs.isEmpty() || !page.contains(theirs), qPrintable(QStringLiteral("item %1 of the sample: %2").arg(n).arg(theirs)));
            }
        }
        if (letters) {
            const QString all = pages.join(u'\f');
            QCOMPARE(all.count(QStringLiteral("Dear ")), 2); // the two pupils absent in the first quarter
            for (const QString& page : pages) {
                if (device == DevicePaper)
                    QCOMPARE(page.count(QStringLiteral("Dear ")), 1);
                QVERIFY(page.indexOf(QStringLiteral("Mr. Jonas Ebbe")) > page.indexOf(QStringLiteral("Sincerely,")));
                QVERIFY(page.indexOf(QStringLiteral("Deputy Head")) > page.indexOf(QStringLiteral("Sincerely,")));
            }
        }
    }

    // Two schools on one user account: the first saved its own folder as item 37, which the
    // user's settings keep. A second school made in another empty folder keeps to its own: its
    // ID file names none of the first's folders, the user is told which folder was not taken, and
    // the codes it saves are its own files; not a byte of the first school's changes.
    void aSecondSchoolKeepsToItsOwnFolder() {
        Sandbox sb;
        const QString one = sb.path(QStringLiteral("school one")), two = sb.path(QStringLiteral("school two"));
        QVERIFY(QDir().mkpath(one) && QDir().mkpath(two));
        QCOMPARE(makeSchoolIn(sb, one), QString());
        sb.prompts.answer(QStringLiteral("QEP.DAT")); // the file the editor opens
        qep().OptionCode = QStringLiteral("UTEI");
        auto* editor = qobject_cast<FRMUTEI*>(ScreenRegistry::show(QStringLiteral("FRMUTEI")));
        QVERIFY(editor);
        editor->txtbk[37]->setFocus();
        editor->txtbk[37]->selectAll();
        QTest::keyClicks(editor->txtbk[37], QDir::toNativeSeparators(one) + u'\\');
        sb.prompts.answer(QStringLiteral("QEP.DAT")); // the file it saves
        editor->sscsave->click();
        QVERIFY2(GetSetting(QStringLiteral("Where"), QStringLiteral("HD")) == one + u'\\', qPrintable(sb.prompts.texts().join(u'|')));
        writeSchoolYear(); // the first school's pupils, codes and accounts
        QApplication::processEvents();
        test::closeAllScreens();
        const QMap<QString, QByteArray> first = filesUnder(one);
        QVERIFY(first.contains(QStringLiteral("BILLCOMM.L26")));

        QCOMPARE(makeSchoolIn(sb, two), QString());
        QVERIFY2(sb.prompts.texts().last().contains(one + u'\\'), qPrintable(sb.prompts.texts().join(u'|')));
        const IdItemArray items = readIdFile(QDir(two).filePath(QStringLiteral("QEP.DAT"))).items;
        for (int n : {37, 38, 53, 55})
            QCOMPARE(items[size_t(n)], QString());
        for (int n : {83, 86})
            QCOMPARE(items[size_t(n)], QStringLiteral("docs\\"));
        // A billing code and a parish typed and saved through the school's menu.
        const struct {
            const char* code;
            const char* form;
            const char* typed;
            const char* file;
        } saves[] = {{"BLEC", "FRMBLEC", "T", "BILLCOMM.L26"}, {"EEEP", "FRMQEPPA", "St. Wendel", "PARISHES.L26"}};
        for (const auto& save : saves) {
            FRMQEP* menu = test::menu();
            const MenuOption* row = test::shownMenuRow(QLatin1String(save.code));
            QVERIFY(menu && row);
            auto* w = qobject_cast<CodeListScreen*>(test::startMenuOption(*menu, *row));
            QVERIFY2(w, save.form);
            w->txtbk[0]->setFocus();
            QTest::keyClicks(w->txtbk[0], QLatin1String(save.typed));
            w->sscsave->click();
            QApplication::processEvents();
            QVERIFY2(fileExists(QDir(two).filePath(QLatin1String(save.file))), save.file);
        }
        test::closeAllScreens();
        QCOMPARE(filesUnder(one), first);
    }

    // A new school's folder before its files are made: every option of the menu and each step
    // of the after-school panel. A screen whose load says that a file it needs is missing and
    // to reselect the routine is not left open behind the message with half its lists: the
    // menu, or the panel it came from, is on view again.
    void aScreenThatAsksToReselectCloses_data() {
        QTest::addColumn<int>("row"); // of the menu's options; -1: a step of the after-school panel
        QTest::addColumn<QString>("panelButton");
        QTest::addColumn<QString>("form");
        QStringList seen;
        for (int n = 0; n < int(menuOptions().size()); ++n) {
            const MenuOption& o = menuOptions()[size_t(n)];
            const QString form = QLatin1String(o.form), both = QLatin1String(o.code) + u' ' + form;
            if (o.form && !seen.contains(both)) {
                seen << both;
                QTest::newRow(qPrintable(both)) << n << QString() << form;
            }
        }
        for (const auto& a : qm::test::kAfterSchoolSteps)
            QTest::newRow(a.code) << -1 << QString::fromLatin1(a.button) << QString::fromLatin1(a.form);
    }
    void aScreenThatAsksToReselectCloses() {
        QFETCH(int, row);
        QFETCH(QString, panelButton);
        QFETCH(QString, form);
        if (!m_empty) {
            m_empty = std::make_unique<Sandbox>();
            startNewSchool(*m_empty);
            if (QTest::currentTestFailed())
                return;
        }
        FRMQEP* menu = test::menu();
        QVERIFY(menu);
        menu->ensureAllPagesBuilt();
        m_empty->prompts.log.clear();
        QString cameFrom = QStringLiteral("FRMQEP");
        if (row >= 0) {
            test::startMenuOption(*menu, menuOptions()[size_t(row)]);
        } else {
            menu->selectTab(10);
            menu->Command1->click();
            QApplication::processEvents();
            cameFrom = QStringLiteral("FRMASP");
            QWidget* panel = ScreenRegistry::find(cameFrom);
            auto* b = panel ? panel->findChild<QPushButton*>(panelButton) : nullptr;
            QVERIFY(b);
            b->click();
        }
        QApplication::processEvents();
        const QStringList said = m_empty->prompts.texts();
        const bool askedToReselect = !said.filter(QStringLiteral("reselect this routine")).isEmpty();
        QWidget* screen = ScreenRegistry::find(form);
        const bool screenOnView = screen && screen->isVisible();
        QWidget* back = ScreenRegistry::find(cameFrom);
        const bool backOnView = back && back->isVisible();
        test::closeScreensKeepMenu();
        qep().ReturnMenu = 0;
        if (!menu->isVisible())
            menu->show();
        if (askedToReselect) {
            QVERIFY2(!screenOnView, qPrintable(said.join(u'|')));
            QVERIFY2(backOnView, qPrintable(cameFrom));
        }
    }
    void cleanupTestCase() {
        test::closeAllScreens();
        m_empty.reset();
    }

private:
    std::unique_ptr<Sandbox> m_empty; // the school every option is started on

    // Every file under a folder, by its path inside it, with its bytes.
    static QMap<QString, QByteArray> filesUnder(const QString& folder) {
        QMap<QString, QByteArray> files;
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly))
                files.insert(QDir(folder).relativeFilePath(f.fileName()), f.readAll());
        }
        return files;
    }

    // The program started in an empty folder as installed, "Use own data", the school's menu.
    QString makeSchoolIn(Sandbox& sb, const QString& folder) {
        test::closeAllScreens();
        resetProgramState();
        QDir::setCurrent(folder);
        qep().StartFolder = folder;
        setInstalledDataFolder(m_installed.path());
        qputenv("QM_SPLASH_MS", "0");
        auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        const bool started = open && open->start();
        qunsetenv("QM_SPLASH_MS");
        auto* demo = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        if (!started || !demo)
            return QStringLiteral("the launcher did not open: ") + sb.prompts.texts().join(u'|');
        sb.prompts.answer(QStringLiteral("H"));
        demo->SSPUseOD->click();
        QApplication::processEvents();
        setInstalledDataFolder({});
        FRMQEP* menu = test::menu();
        if (!menu || !menu->isVisible())
            return QStringLiteral("the menu did not open: ") + sb.prompts.texts().join(u'|');
        menu->ensureAllPagesBuilt();
        return {};
    }

    // An empty start folder: the program as installed opens the launcher, "Use own data" makes
    // the school's ID file, the office sets its items, and the program starts again on them.
    void startNewSchool(Sandbox& sb) {
        setInstalledDataFolder(m_installed.path());
        qputenv("QM_SPLASH_MS", "0");
        auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        QVERIFY(open && open->start());
        auto* demo = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(demo);
        sb.prompts.answer(QStringLiteral("H"));
        demo->SSPUseOD->click();
        QApplication::processEvents();
        QVERIFY(ScreenRegistry::find(QStringLiteral("FRMQEP")));
        ScreenRegistry::unload(QStringLiteral("FRMQEP"));
        QApplication::processEvents();

        IdItemArray items = readIdFile(QStringLiteral("QEP.DAT")).items;
        for (auto it = kSchoolItems.begin(); it != kSchoolItems.end(); ++it)
            items[size_t(it.key())] = it.value();
        writeIdFile(QStringLiteral("QEP.DAT"), items);
        resetProgramState();
        qep().StartFolder = sb.path();
        open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        QVERIFY(open && open->start());
        qunsetenv("QM_SPLASH_MS");
        setInstalledDataFolder({});
        QCOMPARE(ScreenRegistry::find(QStringLiteral("FRMQEP"))->windowTitle(), QStringLiteral("Quillmere - ") + kSchool);
    }

    QTemporaryDir m_installed;
    IdItemArray m_sample;
};

QTEST_MAIN(TestNewSchool)
#include "tst_new_school.moc"
