// The attendance printouts from their print screens, opened through the registry: the letters
// and lists' panels and captions on print screen 3 and a list printed from it; the month report,
// the calendar and the day's absentees printed from print screen 1 as the bodies print them.
#include "attendance_report_fixture.h"
#include "attendance/printouts/attendance_print_hooks.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "output/register_output.h"
#include "reports/frmprn1.h"
#include "reports/frmprn3.h"
#include "reports/register_reports.h"
#include "shell/screen_registry.h"
#include "test_support.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

class TestAttendanceLettersScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerOutputScreens();
        registerReportScreens();
        registerAttendancePrintouts();
        installLineDrawFontSubstitutions();
        FRMPRN3::setToday([] { return QDate(2026, 11, 2); });
    }
    void cleanup() {
        ScreenRegistry::unload(QStringLiteral("FRMPRN1"));
        ScreenRegistry::unload(QStringLiteral("FRMPRN3"));
        discardScreenWindow();
        discardPageView();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void printScreen1Printouts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ATPC months") << QStringLiteral("ATPC") << QStringLiteral("attendance_months_full.txt");
        QTest::newRow("ATPD calendar") << QStringLiteral("ATPD") << QStringLiteral("attendance_calendar.txt");
        QTest::newRow("ATPA names") << QStringLiteral("ATPA") << QStringLiteral("attendance_absentees_names.txt");
    }
    void printScreen1Printouts() {
        QFETCH(QString, code);
        QFETCH(QString, expected);
        Sandbox sb;
        writeAttendanceFixture();
        FRMPRN1::setToday(QDate(2026, 9, 9)); // school day 2
        qep().OptionCode = code;
        auto* w = qobject_cast<FRMPRN1*>(ScreenRegistry::load(QStringLiteral("FRMPRN1")));
        QVERIFY(w);
        if (qEnvironmentVariableIsSet("QM_SHOTS_DIR"))
            w->grab().save(qEnvironmentVariable("QM_SHOTS_DIR") + u'/' + code + QStringLiteral(".png"));
        w->optprint[DeviceTextFile]->click();
        w->TXTFNAME->setText(QStringLiteral("out.txt"));
        QVERIFY(w->cmdprint->isEnabled());
        w->cmdprint->click();
        QByteArray want;
        QFile f(fixturePath(QStringLiteral("attendance/expected/") + expected));
        if (f.open(QIODevice::ReadOnly))
            want = f.readAll();
        QByteArray got = sb.readBytes(QStringLiteral("data/out.txt"));
        if (code == u"ATPD") // the footer's date is the day it printed
            got = got.left(got.lastIndexOf("as of ")), want = want.left(want.lastIndexOf("as of "));
        QCOMPARE(QString::fromUtf8(got), QString::fromUtf8(want));
    }

    void panelsAndPrint() {
        Sandbox sb;
        writeAttendanceFixture();
        qep().OptionCode = QStringLiteral("ATPL");
        auto* w = qobject_cast<FRMPRN3*>(ScreenRegistry::load(QStringLiteral("FRMPRN3")));
        QVERIFY(w);
        QVERIFY(w->PicATPL->isVisibleTo(w));
        QVERIFY(w->PicDTMin->isVisibleTo(w));
        QVERIFY(w->OptPLSE[1]->isChecked());
        QVERIFY(!w->PicSE->isVisibleTo(w));
        QVERIFY(w->Optrange[1]->isChecked());
        QVERIFY(w->PICType->isVisibleTo(w));
        QCOMPARE(w->OPTPStyp[0]->text(), QStringLiteral("Parential Letter"));
        QCOMPARE(w->LabDTSum[2]->text(), QStringLiteral("minumum truancy"));
        QVERIFY(!w->TxtDtSum[4]->isVisibleTo(w));
        QCOMPARE(w->txtsren[1]->text(), QStringLiteral("8"));
        QCOMPARE(w->Cmbs->itemText(1), QStringLiteral("Abbott, Mara J"));

        w->chkicd->click();
        QVERIFY(w->TxtDtSum[7]->isVisibleTo(w));
        if (qEnvironmentVariableIsSet("QM_SHOTS_DIR"))
            w->grab().save(qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/ATPL.png"));
        w->Optrange[0]->click();
        QCOMPARE(w->LabDTSum[0]->text(), QStringLiteral("maximum absence"));
        QVERIFY(!w->PICType->isVisibleTo(w));
        w->OptPLSE[0]->click();
        QVERIFY(w->PicSE->isVisibleTo(w));
        w->OptPLSE[1]->click();

        // The less-than list of quarter 1 with class data, as the body's expected file has it.
        const QStringList limits{QStringLiteral("5"), QStringLiteral("99"), QStringLiteral("99"), QStringLiteral("99"),
                                 QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("99"), QStringLiteral("99")};
        for (int i = 0; i < 8; ++i)
            w->TxtDtSum[size_t(i)]->setText(limits[i]);
        w->optprint[DeviceTextFile]->click();
        w->TXTFNAME->setText(QStringLiteral("list.txt"));
        w->cmdprint->click();
        const QString got = QString::fromUtf8(sb.readBytes(QStringLiteral("data/list.txt")));
        QCOMPARE(got.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 4);
        QVERIFY(got.startsWith(QStringLiteral("Dunmore, Felix                 Ab=  1 Ta=  0 Tr=  0 Tx=  0 Cut Cl=  0")));
    }
};

QTEST_MAIN(TestAttendanceLettersScreen)
#include "tst_attendance_letters_screen.moc"
