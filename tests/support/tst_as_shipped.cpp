// The program as shipped: the sample school exactly as quillmere-sample wrote it (its folder
// items relative and backslashed), opened as a new user opens it from the launcher; every
// option of the main menu started through the dispatcher, every report of the print screens
// printed to a text file, every sub-menu panel ready. Nothing may say that a file does not
// exist, show the error screen, or print nothing where the sample has data.
#include "after_school_steps.h"
#include "app/register_all.h"
#include "base/file_names.h"
#include "afterschool/data/after_school_student.h"
#include "documents/frmprn6.h"
#include "launcher/launcher.h"
#include "output/output_layer.h"
#include "output/print_screen_frame.h"
#include "reports/frmprn1.h"
#include "reports/frmprn3.h"
#include "reports/frmprn10.h"
#include "reports/frmprn7.h"
#include "report_choices.h"
#include "sample_menu_start.h"
#include "sample_school_copy.h"
#include "shell/menu_fixture.h"
#include "shell/option_table.h"
#include "shell/panel_probe.h"
#include "shell/screen_registry.h"
#include "shell/start_up.h"
#include "students/data/report_card_record.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>

using namespace qm;
using namespace qm::test;

namespace {

bool isPrintScreen(const char* form) {
    return form && (QByteArray(form).startsWith("FRMPRN") || QByteArray(form) == "FRMprn9");
}

// The codes the menu shows, each once, with or without a print screen.
QStringList menuCodes(bool printScreens) {
    QStringList codes;
    for (const MenuOption& o : menuOptions()) {
        const QString code = QLatin1String(o.code);
        if (isPrintScreen(o.form) == printScreens && !codes.contains(code))
            codes << code;
    }
    return codes;
}

// What was asked that the row does not allow: any question but those matching one of the
// row's patterns and the notes that a report went out.
QStringList unexpected(const ScriptedPrompts& p, const QStringList& allowed) {
    QStringList patterns = allowed;
    patterns << QStringLiteral("^(Document printed to file .+\\.|Document printed\\.|\\s*\\d+ labels printed\\.)$");
    QStringList out;
    for (const ScriptedPrompts::Asked& a : p.log) {
        const bool ok = a.kind != u"error" && std::any_of(patterns.begin(), patterns.end(), [&](const QString& re) {
                            return QRegularExpression(re).match(a.text).hasMatch();
                        });
        if (!ok)
            out << QStringLiteral("[%1] %2").arg(a.kind, a.text);
    }
    return out;
}

QDate sampleToday() { return QDate(2026, 12, 7); }

int recordsIn(const QString& path, int length) { return int(QFileInfo(path).size() / length); }

} // namespace

class TestAsShipped : public QObject {
    Q_OBJECT
    std::unique_ptr<Sandbox> m_sandbox;
    FRMQEP* m_menu = nullptr;
    QByteArray m_function;

    // The sample school copied afresh for each test function, and the program started on it
    // as a new user starts it: no school file of its own, the launcher, "Use Sample Data".
    void startProgram() {
        if (m_function == QTest::currentTestFunction() && m_menu)
            return;
        closeAllScreens();
        m_sandbox.reset();
        m_sandbox = std::make_unique<Sandbox>();
        m_function = QTest::currentTestFunction();
        copySampleSchool(m_sandbox->path());
        qputenv("QM_SPLASH_MS", "0");
        auto* open = qobject_cast<qepopen*>(ScreenRegistry::load(QStringLiteral("qepopen")));
        QVERIFY(open && open->start());
        auto* launcher = qobject_cast<FrmDemo*>(ScreenRegistry::find(QStringLiteral("FrmDemo")));
        QVERIFY(launcher && launcher->isVisible());
        launcher->SSPUseSD->click();
        QApplication::processEvents();
        m_menu = menu();
        QVERIFY(m_menu && m_menu->isVisible());
        m_menu->ensureAllPagesBuilt();
        QVERIFY2(m_sandbox->prompts.log.isEmpty(), qPrintable(m_sandbox->prompts.texts().join(u'\n')));
    }
    Sandbox& sb() { return *m_sandbox; }
    QString demodata(const QString& name) const { return m_sandbox->path(QStringLiteral("demodata/") + name); }

    // The after-school panel opened from the menu, and one of its buttons pressed.
    QWidget* startFromAfterSchoolPanel(const QString& button, const QString& form) {
        m_menu->selectTab(10);
        m_menu->Command1->click();
        QApplication::processEvents();
        QWidget* panel = ScreenRegistry::find(QStringLiteral("FRMASP"));
        auto* b = panel && panel->isVisible() ? panel->findChild<QPushButton*>(button) : nullptr;
        if (!b)
            return nullptr;
        b->click();
        QApplication::processEvents();
        QWidget* screen = ScreenRegistry::find(form);
        return screen && screen->isVisible() ? screen : nullptr;
    }
    // Back to the menu for the next row, the program's state as the screens left it.
    void backToMenu() {
        closeScreensKeepMenu();
        qep().ReturnMenu = 0;
        if (!m_menu->isVisible())
            m_menu->show();
        sb().prompts.log.clear();
    }

private slots:
    void initTestCase() {
        registerAllScreens();
        mapLineDrawFonts();
        // The sample school's day: the last on which every part of it has its entries (the
        // after-school hours, the attendance, the payments), whatever the machine's date.
        FRMPRN1::setToday(sampleToday());
        FRMPRN3::setToday(&sampleToday);
        FRMPRN10::setToday(&sampleToday);
    }
    void cleanupTestCase() {
        FRMPRN1::setToday(QDate());
        FRMPRN3::setToday(nullptr);
        FRMPRN10::setToday(nullptr);
        closeAllScreens();
        m_sandbox.reset();
        qunsetenv("QM_SPLASH_MS");
    }

    // Every option that opens a screen of its own (the print screens are the next test's),
    // and the after-school panel's steps that no option of the menu opens: the screen shows,
    // and says nothing but what the row asks and answers.
    void everyOptionStarts_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("panelButton"); // empty: the option on the menu
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("asks"); // patterns of the questions it may ask
        QTest::addColumn<QVariantList>("answers");
        const auto add = [](const QString& code, const QString& button, const QString& form, const QString& caption) {
            QStringList asks;
            QVariantList answers;
            if (form.isEmpty())
                asks << QStringLiteral("^\"%1\" is not part of this version").arg(QRegularExpression::escape(caption));
            if (code == u"BLEM" || code == u"ASEM") {
                asks << QStringLiteral("^Enter billing cycle number");
                answers << QStringLiteral("1");
            }
            if (code == u"UTEI")
                asks << QStringLiteral("^Enter file name$"); // the file in use is offered, and taken
            QTest::newRow(qPrintable(code)) << code << button << form << asks << answers;
        };
        for (const QString& code : menuCodes(false)) {
            const MenuOption* o = shownMenuRow(code);
            add(code, QString(), QLatin1String(o->form), QLatin1String(o->caption));
        }
        for (const auto& a : qm::test::kAfterSchoolSteps)
            add(QLatin1String(a.code), QLatin1String(a.button), QLatin1String(a.form), QString());
    }
    void everyOptionStarts() {
        QFETCH(QString, code);
        QFETCH(QString, panelButton);
        QFETCH(QString, form);
        QFETCH(QStringList, asks);
        QFETCH(QVariantList, answers);
        startProgram();
        for (const QVariant& a : answers)
            sb().prompts.answer(a);
        QWidget* screen = panelButton.isEmpty() ? startMenuOption(*m_menu, *shownMenuRow(code))
                                                : startFromAfterSchoolPanel(panelButton, form);
        const QString shown = screen ? screen->objectName() : QString();
        const QStringList said = unexpected(sb().prompts, asks);
        backToMenu();
        QVERIFY2(said.isEmpty(), qPrintable(said.join(u'\n')));
        QCOMPARE(shown, form);
    }

    // Every screen of the menu closed as the office closes it, the menu hidden beneath it: by
    // the window's close box and by its own Exit (or Quit). The menu is on view again, and the
    // program's event loop (Qt ends it when the last window closes) was never asked to end.
    void everyScreenClosesToTheMenu_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("byCloseBox");
        for (bool printScreens : {false, true})
            for (const QString& code : menuCodes(printScreens))
                if (shownMenuRow(code)->form)
                    for (bool box : {true, false})
                        QTest::newRow(qPrintable(code + (box ? QStringLiteral(" close box") : QStringLiteral(" exit")))) << code << box;
    }
    void everyScreenClosesToTheMenu() {
        QFETCH(QString, code);
        QFETCH(bool, byCloseBox);
        startProgram();
        auto* screen = qobject_cast<QepScreen*>(startMenuOption(*m_menu, *shownMenuRow(code)));
        if (!screen) {
            backToMenu();
            QSKIP("the option opens no screen of its own on the sample");
        }
        QAbstractButton* leave = nullptr;
        if (auto* p = qobject_cast<PrintScreenFrame*>(screen))
            leave = p->cmdexit;
        else
            leave = screen->exitButton() ? screen->exitButton() : screen->quitButton();
        if (!byCloseBox && !(leave && leave->isVisible() && leave->isEnabled())) {
            backToMenu();
            QSKIP("the screen has no Exit or Quit of its own");
        }
        QVERIFY(!m_menu->isVisible());
        QPointer<QepScreen> guard(screen);
        QTimer::singleShot(0, this, [&] {
            // Whatever the close asks (a save, a confirmation) takes its default answer.
            if (byCloseBox) {
                if (guard)
                    guard->close();
            } else {
                leave->click();
            }
            QTimer::singleShot(50, this, [] { QCoreApplication::exit(77); });
        });
        const int status = QApplication::exec();
        const QString shownAfter = [] {
            QStringList names;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->isWindow())
                    names << w->objectName();
            return names.join(u' ');
        }();
        const bool menuShown = m_menu->isVisible();
        // A close its question kept (answered by its default) leaves the screen as it was.
        const bool keptByAQuestion = guard && guard->isVisible() && !sb().prompts.log.isEmpty();
        const QString asked = sb().prompts.texts().join(u'|');
        backToMenu();
        QCOMPARE(status, 77);
        QVERIFY2(menuShown || keptByAQuestion, qPrintable(QStringLiteral("on view: %1; asked: %2").arg(shownAfter, asked)));
    }

    // Every report of the print screens, to a text file: something printed, nothing said
    // but that it was. A report that needs a choice gets one the sample offers
    // (report_choices.h); a question a report asks of the office is in the row.
    void everyReportPrints_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("panelButton"); // empty: the option on the menu
        QTest::addColumn<QString>("rangeOf");     // the roster a range must cover, when it has one
        QTest::addColumn<QStringList>("asks");
        QTest::addColumn<QVariantList>("answers");
        const auto add = [](const QString& code, const QString& form, const QString& button, const QString& rangeOf) {
            QStringList asks;
            QVariantList answers;
            if (code == u"WPPC") {
                // Printed to the codes file it proposes, over the one the sample ships.
                asks << QStringLiteral("^CAUTION - FILE");
                answers << 1;
            }
            if (code == u"ASPB")
                asks << QStringLiteral("Enter amount due$"); // the families billed by hand ("U"); nothing extra
            QTest::newRow(qPrintable(code + u' ' + form)) << code << form << button << rangeOf << asks << answers;
        };
        for (const QString& code : menuCodes(true)) {
            const MenuOption* o = shownMenuRow(code);
            const bool tuitionRange = code == u"BLPM" || code == u"BLPL" || code == u"BLPB" || code == u"BLPS";
            add(code, QString::fromLatin1(o->form), QString(), tuitionRange ? QStringLiteral("STUDENT.L26") : QString());
        }
        // The after-school program's printouts, from its panel.
        const struct {
            const char* code;
            const char* form;
            const char* button;
            bool range;
        } panel[] = {{"ASPC", "FRMPRN1", "CMDASPC", false}, {"ASPA", "FRMPRN1", "CMDASPA", false},
                     {"ASPD", "FRMPRN1", "CMDASPD", false}, {"ASPD", "FRMPRN7", "CMDASPS", false}, {"ASPE", "FRMPRN10", "CMDASPE", true},
                     {"ASPB", "FRMPRN10", "CMDASPB", true}, {"ASPL", "FRMPRN3", "CMDASPL", true},
                     {"ASPM", "FRMPRN3", "CMDASPM", true},  {"ASPT", "FRMPRN3", "CMDASPT", true},
                     {"ASPP", "FRMPRN3", "CMDASPP", false}};
        for (const auto& p : panel)
            add(QString::fromLatin1(p.code), QString::fromLatin1(p.form), QString::fromLatin1(p.button),
                p.range ? QStringLiteral("ASDF.L26") : QString());
        add(QStringLiteral("VIEW"), QStringLiteral("FRMprn9"), QString(), QString());
    }
    void everyReportPrints() {
        QFETCH(QString, code);
        QFETCH(QString, form);
        QFETCH(QString, panelButton);
        QFETCH(QString, rangeOf);
        QFETCH(QStringList, asks);
        QFETCH(QVariantList, answers);
        startProgram();
        QWidget* shown = nullptr;
        if (!panelButton.isEmpty()) {
            shown = startFromAfterSchoolPanel(panelButton, form);
        } else if (code == u"VIEW") {
            m_menu->selectTab(kQuickViewTab);
            m_menu->cmdmmst->click();
            QApplication::processEvents();
            shown = ScreenRegistry::find(form);
        } else {
            shown = startMenuOption(*m_menu, *shownMenuRow(code));
        }
        auto* p = qobject_cast<PrintScreenFrame*>(shown);
        QVERIFY2(p && p->isVisible(), qPrintable(sb().prompts.texts().join(u'\n')));
        QCOMPARE(p->objectName(), form);
        if (!rangeOf.isEmpty()) {
            const int roster = rangeOf.startsWith(u"AS") ? recordsIn(demodata(rangeOf), AfterSchoolStudent::kLength)
                                                         : recordsIn(demodata(rangeOf), ReportCardRecord::kLength);
            QCOMPARE(p->txtsren[1]->text().trimmed().toInt(), roster);
        }
        p->optprint[DeviceTextFile]->click();
        if (code != u"WPPC")
            p->TXTFNAME->setText(sb().path(code + form + QStringLiteral(".txt")));
        const QString out = resolveFileName(p->TXTFNAME->text());
        chooseWhatTheSampleOffers(code, p);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(p->cmdprint->isEnabled(), qPrintable(sb().prompts.texts().join(u'\n')));
        for (const QVariant& a : answers)
            sb().prompts.answer(a);
        p->cmdprint->click();
        QApplication::processEvents();
        // Exit ends a document kept open for the next Print (the labels).
        p->cmdexit->click();
        QApplication::processEvents();
        const QStringList said = unexpected(sb().prompts, asks);
        backToMenu();
        const qint64 bytes = QFileInfo(out).size();
        qInfo("%s (%s) printed %lld bytes", qPrintable(code), qPrintable(form), bytes);
        QVERIFY2(said.isEmpty(), qPrintable(said.join(u'\n')));
        QVERIFY(bytes > 0);
        if (code == u"WPPC") {
            // The codes file the sample ships is the one this option writes.
            QFile shipped(sampleSchoolMaster() + QStringLiteral("/demodata/DOCS/CODES.DOC")), printed(out);
            QVERIFY(shipped.open(QIODevice::ReadOnly) && printed.open(QIODevice::ReadOnly));
            QCOMPARE(printed.readAll(), shipped.readAll());
        }
    }

    // The sub-menu panels on the sample: every step's files are there, no area is red.
    void everyPanelIsReady_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("form");
        QTest::newRow("attendance") << 1 << QStringLiteral("SSCATSM") << QStringLiteral("FRMATT");
        QTest::newRow("books") << 2 << QStringLiteral("SSCBKSM") << QStringLiteral("FRMBOOK");
        QTest::newRow("billing") << 4 << QStringLiteral("SSCommand2") << QStringLiteral("FRMBILL");
        QTest::newRow("progress") << 7 << QStringLiteral("SSCSPSM") << QStringLiteral("FRMSTPRO");
        QTest::newRow("after school") << 10 << QStringLiteral("Command1") << QStringLiteral("FRMASP");
    }
    void everyPanelIsReady() {
        QFETCH(int, tab);
        QFETCH(QString, button);
        QFETCH(QString, form);
        startProgram();
        m_menu->selectTab(tab);
        auto* b = m_menu->findChild<QPushButton*>(button);
        QVERIFY(b);
        b->click();
        QApplication::processEvents();
        QWidget* panel = ScreenRegistry::find(form);
        QVERIFY(panel && panel->isVisible());
        QStringList red;
        for (QFrame* f : panel->findChildren<QFrame*>())
            if (!qobject_cast<QLabel*>(f) && f->autoFillBackground() && areaColour(f) == panel_colours::Red)
                red << f->objectName();
        const QStringList said = unexpected(sb().prompts, {});
        backToMenu();
        QVERIFY2(red.isEmpty(), qPrintable(red.join(u' ')));
        QVERIFY2(said.isEmpty(), qPrintable(said.join(u'\n')));
    }
};

QTEST_MAIN(TestAsShipped)
#include "tst_as_shipped.moc"
