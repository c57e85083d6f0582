// The attendance panel and the calendar editor, opened as the program opens them: the panel's
// boxes and buttons by the files that exist, its tasks and its return; the editor's grid by
// quarters, the new calendar, the date check, Ins and Del, the quarter ends, the focus moves,
// the edit limit, and the save that moves the day files and closes the editor.
#include "app/register_all.h"
#include "attendance/data/attendance_print_options.h"
#include "attendance/attendance_panel.h"
#include "attendance/calendar_editor.h"
#include "attendance_fixture.h"
#include "base/text_file.h"
#include "output/print_screen_frame.h"
#include "output/print_screen_hooks.h"
#include "shell/grid_cells.h"
#include "shell/dispatcher.h"
#include "shell/menu_fixture.h"
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QPointer>

using namespace qm;
using namespace qm::test;

namespace {
void yearItems() {
    setSchoolItems();
    qep().IdItems[3] = kYear;
    qep().IdItems[4] = QStringLiteral("99");
    qep().IdItems[46] = kYear;
    qep().IdItems[47] = QStringLiteral("99");
    qep().CurrentYearCode = kYear;
    qep().DataPath.clear();
}

FRMATED* openEditor(const char* code = "ATED") {
    qep().OptionCode = QString::fromLatin1(code);
    auto* w = qobject_cast<FRMATED*>(ScreenRegistry::show(QStringLiteral("FRMATED")));
    if (w) {
        QApplication::setActiveWindow(w);
        [[maybe_unused]] bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

void writeYear(const QList<int>& dayFiles = {}) {
    weekdayCalendar().write(QStringLiteral("DAYDATE.L98"));
    writeStudents(QStringLiteral("SDF.L98"), {studentBytes(1, QStringLiteral("Abbott, Rue"), patternDays(1)),
                                               studentBytes(2, QStringLiteral("Baird, Sol"), patternDays(2))});
    writeDayFiles(QStringLiteral("ABS98"), QStringLiteral("ABSTARDY."), dayFiles);
}

void touch(const QString& name) {
    QFile f(name);
    if (f.open(QIODevice::WriteOnly))
        f.write("x\r\n");
}
} // namespace

class TestAttendanceScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        registerAllScreens();
        setRetryWaitMilliseconds(0);
    }
    void init() { InsertMode::instance().set(false); }
    void cleanup() { closeAllScreens(); }

    // The program's registry plugs every attendance printout into the print screens that run it.
    void printoutsPluggedIntoPrintScreens() {
        QVERIFY(printScreenReport<CumulativeAttendanceOptions>(QStringLiteral("ATPC")));
        QVERIFY(printScreenReport<CalendarPrintoutOptions>(QStringLiteral("ATPD")));
        QVERIFY(printScreenReport<AbsenteeReportOptions>(QStringLiteral("ATPA")));
        QVERIFY(printScreenReport<AbsenteeReportOptions>(QStringLiteral("ATPACL")));
        QVERIFY(printScreenReport<AttendanceLettersOptions>(QStringLiteral("ATPL")));
    }

    // ---- The panel ----

    void panelByFiles_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QList<bool>>("green"); // calendar, parishes, districts, student data, below, day-to-day
        QTest::newRow("every file") << QStringList{"DAYDATE.L98", "PARISHES.L98", "DISTRICT.L98", "SDF.L98"}
                                    << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("no calendar") << QStringList{"parishes.l98", "DISTRICT.L98", "sdf.l98"}
                                     << QList<bool>{false, true, true, true, false, false};
        // The day-to-day box turns green only with its buttons.
        QTest::newRow("no student data") << QStringList{"DAYDATE.L98", "PARISHES.L98", "DISTRICT.L98"}
                                         << QList<bool>{true, true, true, false, false, false};
    }
    void panelByFiles() {
        QFETCH(QStringList, files);
        QFETCH(QList<bool>, green);
        Sandbox sb;
        yearItems();
        for (const QString& f : files)
            touch(f);
        auto* p = qobject_cast<FRMATT*>(showOptionScreen(QStringLiteral("FRMATT"), QStringLiteral("Attendance")));
        QVERIFY(p);
        QCOMPARE(p->windowTitle(), QStringLiteral("Quillmere - ATTENDANCE"));
        const QList<QFrame*> boxes{p->Shape2, p->Shape3, p->Shape4, p->Shape6, p->Shape5, p->Shape1};
        for (int i = 0; i < boxes.size(); ++i)
            QCOMPARE(FRMATT::boxColour(boxes[i]), green[i] ? QColor(0, 255, 0) : QColor(255, 0, 0));
        QCOMPARE(p->CMDATPD->isEnabled(), green[0]);
        for (QPushButton* b : {p->CMDATEA, p->CMDATPA, p->CMDATPC, p->CMDATPL, p->CMDPRPD})
            QCOMPARE(b->isEnabled(), green[5]);
        for (QPushButton* b : {p->CMDATED, p->CMDEEEP, p->CMDEEED, p->CMDATES, p->CMDRet})
            QVERIFY(b->isEnabled());
        QVERIFY(sb.prompts.log.isEmpty());
    }

    // The menu's Attendance button opens the panel; its tasks open their screens and the
    // panel comes back when they close; its close box goes back to the menu.
    void panelFromTheMenu() {
        Sandbox sb;
        yearItems();
        for (const char* f : {"DAYDATE.L98", "PARISHES.L98", "DISTRICT.L98"})
            touch(QLatin1String(f));
        writeYear();
        FRMQEP* m = loadMenu();
        QVERIFY(m);
        m->SSCATSM->click();
        auto* p = qobject_cast<FRMATT*>(ScreenRegistry::find(QStringLiteral("FRMATT")));
        QVERIFY(p && p->isVisible());
        QCOMPARE(qep().ReturnMenu, int16_t(1));
        QVERIFY(!m->isVisible());
        QCOMPARE(qep().ReportCardYearCode.str(), QStringLiteral("98")); // the menu's year buttons

        // The print buttons open their print screen under the report's code.
        p->CMDATPA->click();
        QCoreApplication::processEvents();
        auto* prn = qobject_cast<PrintScreenFrame*>(ScreenRegistry::find(QStringLiteral("FRMPRN1")));
        QVERIFY(prn && prn->isVisible());
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("ATPA"));
        prn->exitScreen();
        QCoreApplication::processEvents();
        p = qobject_cast<FRMATT*>(ScreenRegistry::find(QStringLiteral("FRMATT")));
        QVERIFY(p && p->isVisible());

        p->CMDATED->click();
        QCOMPARE(qep().OptionCode.str(), QStringLiteral("ATED"));
        FRMATED* e = qobject_cast<FRMATED*>(ScreenRegistry::find(QStringLiteral("FRMATED")));
        QVERIFY(e && e->isVisible());
        QVERIFY(!ScreenRegistry::find(QStringLiteral("FRMATT")));
        e->sscquit->click();
        QCoreApplication::processEvents();
        p = qobject_cast<FRMATT*>(ScreenRegistry::find(QStringLiteral("FRMATT")));
        QVERIFY(p && p->isVisible());

        p->close(); // the close box
        QCOMPARE(qep().ReturnMenu, int16_t(0));
        QVERIFY(m->isVisible());
    }

    // The attendance tab's options open the editor and the daily screen.
    void menuOptionsOpenTheScreens_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("code");
        QTest::newRow("ED") << 0 << "FRMATED" << "ATED";
        QTest::newRow("EA") << 2 << "FRMATEA" << "ATEA";
    }
    void menuOptionsOpenTheScreens() {
        QFETCH(int, index);
        QFETCH(QString, form);
        QFETCH(QString, code);
        Sandbox sb;
        yearItems();
        writeYear();
        FRMQEP* m = loadMenu();
        m->selectTab(1);
        m->option(QStringLiteral("OPTQEPAt"), index)->click();
        runOptionDispatcher(*m);
        QWidget* w = ScreenRegistry::find(form);
        QVERIFY(w && w->isVisible());
        QCOMPARE(qep().OptionCode.str(), code);
        QVERIFY(!m->isVisible());
        QVERIFY(sb.prompts.log.isEmpty());
        pressButton(qobject_cast<QepScreen*>(w)->quitButton() && qobject_cast<QepScreen*>(w)->quitButton()->isEnabled()
                        ? qobject_cast<QepScreen*>(w)->quitButton()
                        : qobject_cast<QepScreen*>(w)->exitButton());
        QCoreApplication::processEvents();
        QVERIFY(m->isVisible());
    }

    // ---- The calendar editor ----

    void editorShowsTheQuarters() {
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Day-Date Calendar '98"));
        if (qEnvironmentVariableIsSet("QM_SHOTS_DIR"))
            w->grab().save(qEnvironmentVariable("QM_SHOTS_DIR") + QStringLiteral("/ATED.png"));
        QCOMPARE(qep().CurrentFileName, QStringLiteral("DAYDATE.L"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("09-01"));
        QCOMPARE(w->txtque[4]->text(), QStringLiteral("180"));
        QVERIFY(!w->FRMstart->isVisible());
        QCOMPARE(cellBackground(w->txtbk[44]), QColor(255, 0, 0));
        QCOMPARE(cellBackground(w->txtbk[45]), QColor(255, 0, 255));
        QCOMPARE(cellBackground(w->txtbk[179]), QColor(255, 255, 0));
        QVERIFY(w->txtbk[179]->isVisible());
        QVERIFY(!w->txtbk[180]->isVisible());
        QVERIFY(!w->lblbk[180]->isVisible());
        QCOMPARE(w->lblbk[0]->text(), QStringLiteral("1"));
        QVERIFY(!w->sscsave->isEnabled());
        w->txtbk[3]->setFocus();
        QCOMPARE(cellBackground(w->txtbk[3]), QColor(192, 192, 255));
        QVERIFY(w->sscinsert->isEnabled() && w->sscdelete->isEnabled());
        QCOMPARE(w->txtbk[3]->selectedText(), QStringLiteral("09-04"));
    }

    // A click into a filled date cell selects the date, so a date typed replaces it whole
    // (overtyping from the click point made "06-2202").
    void editorClickSelectsTheDate() {
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->txtbk[0]->setFocus();
        QLineEdit* cell = w->txtbk[3];
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() - 3, cell->height() / 2));
        QVERIFY(cell->hasFocus());
        QCOMPARE(cell->selectedText(), QStringLiteral("09-04"));

        // A day nobody has reached yet is only drawn: the click makes its box and acts the same.
        CellBoard* board = w->txtbk.board();
        const int day50 = w->txtbk.boardIndex(49);
        QVERIFY(!board->madeWidget(day50));
        const QRect r = board->cellRect(day50);
        QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(r.right() - 3, r.center().y()));
        QVERIFY(board->madeWidget(day50));
        QCOMPARE(QApplication::focusWidget(), w->txtbk[49]);
        QCOMPARE(w->currentCell(), 49);
        QCOMPARE(w->txtbk[49]->selectedText(), QStringLiteral("11-09"));
        QCOMPARE(cellBackground(w->txtbk[49]), QColor(192, 192, 255));
        QCOMPARE(cellBackground(w->txtbk[3]), QColor(255, 0, 0));
    }

    // A date cell holds "MM-DD" and takes no more: a sixth key typed made "04-271".
    void editorCellTakesItsFiveCharacters_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a sixth key") << "04-271" << "04-27";
        QTest::newRow("a short date") << "4-27" << "4-27";
        QTest::newRow("a year typed after it") << "04/27/99" << "04/27";
    }
    void editorCellTakesItsFiveCharacters() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        QVERIFY(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QLineEdit* cell = w->txtbk[3];
        cell->setFocus();
        QTest::keyClicks(cell, typed);
        QCOMPARE(cell->text(), kept);
    }

    // No calendar: the frame asks for the first day; Start fills 190 weekdays; Save writes
    // the calendar byte for byte and makes the year's day-file folder.
    void newCalendarWhenThereIsNone() {
        Sandbox sb;
        yearItems();
        FRMATED* w = openEditor();
        QVERIFY(w->FRMstart->isVisible());
        QVERIFY(w->Label7->text().startsWith(QStringLiteral("A day-date calendar does not exist.")));
        QCOMPARE(w->txtstdat->text(), QStringLiteral("MM/DD"));
        QVERIFY(sb.prompts.log.isEmpty());
        QCOMPARE(w->txtque[1]->text(), QStringLiteral("45"));
        w->txtstdat->setText(QStringLiteral("09/03"));
        QTest::keyClick(w->txtstdat, Qt::Key_Return);
        QVERIFY(!w->FRMstart->isVisible());
        QCOMPARE(w->txtstdat->text(), QStringLiteral("09/03/98"));
        QCOMPARE(w->txtbk[2]->text(), QStringLiteral("09-07"));
        QVERIFY(QFileInfo(QStringLiteral("ABS98")).isDir());
        QVERIFY(w->sscsave->isEnabled());
        w->sscsave->click();
        QVERIFY(w->isUnloaded());
        QFile f(fixturePath(QStringLiteral("attendance/fixtures/new_calendar_98.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(sb.readBytes(QStringLiteral("DAYDATE.L98")), f.readAll());
    }

    // The start frame is shown while the editor loads, before the window has its size: it
    // still stands a third of the way in, over the grid, and follows a resize.
    void startFrameFollowsTheWindow() {
        Sandbox sb;
        yearItems();
        FRMATED* w = openEditor();
        QVERIFY(w->FRMstart->isVisible());
        const auto placed = [w] {
            return QPoint(qMax(0, (w->width() - w->FRMstart->width()) / 3), qMax(0, (w->height() - w->FRMstart->height()) / 3));
        };
        QCOMPARE(w->FRMstart->pos(), placed());
        w->resize(w->width() + 90, w->height() + 60);
        QCOMPARE(w->FRMstart->pos(), placed());
        w->Quit();
    }

    void newCalendarOverAnExistingOne() {
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        sb.prompts.answer(MsgCancel);
        w->sscnewc->click();
        QVERIFY(sb.prompts.texts().value(0).startsWith(QStringLiteral("CAUTION: Your calendar already exists.")));
        QVERIFY(!w->FRMstart->isVisible());
        QVERIFY(!w->model()->newCalendarStarted());
        sb.prompts.answer(MsgOk);
        w->sscnewc->click();
        QVERIFY(w->FRMstart->isVisible());
        QVERIFY(w->Label7->text().endsWith(QStringLiteral("click QUIT now.")));
        // A start that is no date is asked again; an empty answer ends it with nothing made.
        w->txtstdat->setText(QStringLiteral("13/01"));
        sb.prompts.answer(QString());
        w->cmdstart->click();
        QCOMPARE(sb.prompts.texts().value(2),
                 QStringLiteral("Error in date format.\nYou entered 13/01.\nPlease enter as MM/DD"));
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("09-01"));
        QVERIFY(!w->sscsave->isEnabled());
    }

    void dateCheckOnLeavingACell() {
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        w->txtbk[5]->setFocus();
        QTest::keyClicks(w->txtbk[5], QStringLiteral("9-5"));
        QVERIFY(w->sscsave->isEnabled());
        w->txtbk[6]->setFocus();
        QCOMPARE(w->txtbk[5]->text(), QStringLiteral("09-05"));
        QVERIFY(sb.prompts.log.isEmpty());
        // 2-29 of 1999 is no date: asked until a real one is given.
        w->txtbk[6]->setFocus();
        QTest::keyClicks(w->txtbk[6], QStringLiteral("2-29"));
        sb.prompts.answer(QStringLiteral("13-01"));
        sb.prompts.answer(QStringLiteral("3/1"));
        w->txtbk[7]->setFocus();
        QCOMPARE(sb.prompts.texts(), (QStringList{"Error in date format.\nYou entered 2-29.\nPlease enter as MM/DD",
                                                  "Error in date format.\nYou entered 13-01.\nPlease enter as MM/DD"}));
        QCOMPARE(w->txtbk[6]->text(), QStringLiteral("03-01"));
        QTest::keyClicks(w->txtbk[7], QStringLiteral("1,2"));
        QCOMPARE(w->txtbk[7]->text(), QStringLiteral("1\\2"));
    }

    // A date typed into a day and saved while the day still has the focus (Save's access key,
    // the close box's Yes) is checked as leaving the day checks it: asked again until it is a
    // date, and never saved as typed. Given its date again, the calendar is saved as it was.
    void dateCheckedHoweverSaveIsReached_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("access key") << "access key";
        QTest::newRow("close box") << "close box";
        QTest::newRow("button") << "button";
    }
    void dateCheckedHoweverSaveIsReached() {
        QFETCH(QString, how);
        Sandbox sb;
        yearItems();
        writeYear();
        const QByteArray calendar = sb.readBytes(QStringLiteral("DAYDATE.L98"));
        FRMATED* w = openEditor();
        QLineEdit* day = w->txtbk[5];
        const QString date = day->text();
        day->setFocus();
        day->selectAll();
        QTest::keyClicks(day, QStringLiteral("13-45"));
        QVERIFY(w->sscsave->isEnabled());
        if (how == u"close box")
            sb.prompts.answer(MsgYes);
        sb.prompts.answer(date);
        QPointer<FRMATED> guard(w);
        if (how == u"access key")
            QTest::keyClick(day, Qt::Key_S, Qt::AltModifier);
        else if (how == u"close box")
            w->close();
        else
            QTest::mouseClick(w->sscsave, Qt::LeftButton);
        QTRY_VERIFY(!guard || guard->isUnloaded());
        QVERIFY(sb.prompts.texts().contains(QStringLiteral("Error in date format.\nYou entered 13-45.\nPlease enter as MM/DD")));
        QCOMPARE(sb.readBytes(QStringLiteral("DAYDATE.L98")), calendar);
    }

    void insertAndDeleteCells() {
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        const QString last = w->model()->cells.last();
        w->txtbk[0]->setFocus();
        w->sscinsert->click();
        QCOMPARE(w->txtbk[0]->text(), QString());
        QCOMPARE(w->txtbk[1]->text(), QStringLiteral("09-01"));
        QVERIFY(!w->model()->cells.contains(last));
        QCOMPARE(QApplication::focusWidget(), w->txtbk[0]);
        sb.prompts.answer(QStringLiteral("08-31"));
        w->txtbk[1]->setFocus(); // the empty cell must take a date
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("08-31"));
        w->txtbk[0]->setFocus();
        w->sscdelete->click();
        w->sscdelete->click();
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("09-02"));
        // The insert dropped 24 May; Friday 21 May was then followed by Monday 24 and Tuesday 25.
        QCOMPARE(w->model()->cells.last(), QStringLiteral("05-25"));
        QCOMPARE(w->model()->editLog().size(), 3);
    }

    void fiftyFirstEditIsRefused() {
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        w->txtbk[100]->setFocus();
        for (int i = 0; i < 50; ++i)
            w->sscdelete->click();
        QVERIFY(sb.prompts.log.isEmpty());
        const QString cell = w->txtbk[100]->text();
        w->sscinsert->click();
        QCOMPARE(sb.prompts.log.size(), 1);
        QVERIFY(sb.prompts.texts().value(0).startsWith(QStringLiteral("No more than 50 days")));
        QCOMPARE(w->txtbk[100]->text(), cell);
        QCOMPARE(w->model()->editLog().size(), 50);
    }

    void quarterEnds() {
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        w->txtque[1]->setFocus();
        w->txtque[1]->selectAll();
        QTest::keyClicks(w->txtque[1], QStringLiteral("0"));
        QVERIFY(w->sscsave->isEnabled());
        QTest::keyClick(w->txtque[1], Qt::Key_Return);
        QCOMPARE(w->txtque[1]->text(), QStringLiteral("1"));
        QCOMPARE(sb.prompts.texts(), QStringList{"Check quarters"});
        QCOMPARE(cellBackground(w->txtbk[1]), QColor(255, 0, 255)); // day 2 is in quarter 2 now
        // A shorter year: the days after the fourth quarter disappear.
        w->txtque[1]->setText(QStringLiteral("40"));
        w->txtque[4]->setText(QStringLiteral("150"));
        w->txtque[4]->setFocus();
        w->txtbk[0]->setFocus();
        QCOMPARE(w->model()->quarterEnds[4], 150);
        QVERIFY(w->txtbk[149]->isVisible());
        QVERIFY(!w->txtbk[150]->isVisible());
    }

    void focusMoves_data() {
        QTest::addColumn<int>("q4");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Enter") << 180 << 7 << int(Qt::Key_Return) << 8;
        QTest::newRow("Enter from the last day") << 180 << 179 << int(Qt::Key_Return) << 0;
        QTest::newRow("Down") << 180 << 7 << int(Qt::Key_Down) << 17;
        QTest::newRow("Down past the end") << 180 << 175 << int(Qt::Key_Down) << 5;
        QTest::newRow("Up from the top") << 180 << 5 << int(Qt::Key_Up) << 175;
        QTest::newRow("Up, 185 days") << 185 << 3 << int(Qt::Key_Up) << 173;
        // A short year never puts the focus on a hidden cell.
        QTest::newRow("Down, short year") << 100 << 95 << int(Qt::Key_Down) << 5;
        QTest::newRow("Up, short year") << 100 << 3 << int(Qt::Key_Up) << 93;
        QTest::newRow("Up, short ragged year") << 96 << 8 << int(Qt::Key_Up) << 88;
    }
    void focusMoves() {
        QFETCH(int, q4);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Sandbox sb;
        yearItems();
        writeYear();
        FRMATED* w = openEditor();
        for (int q = 1; q <= 4; ++q)
            w->txtque[q]->setText(QString::number(q4 * q / 4));
        QTest::keyClick(w->txtque[4], Qt::Key_Return);
        QVERIFY(sb.prompts.log.isEmpty());
        w->txtbk[from]->setFocus();
        QTest::keyClick(w->txtbk[from], Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), w->txtbk[to]);
        QCOMPARE(w->currentCell(), to);
    }

    // Save moves the later day files and day strings, writes the calendar and closes.
    void saveMovesTheDayFiles() {
        Sandbox sb;
        yearItems();
        writeYear({1, 2, 3, 5, 6});
        qep().ReturnMenu = 0;
        FRMATED* w = openEditor();
        w->txtbk[3]->setFocus(); // day 4 had no school
        w->sscdelete->click();
        w->txtbk[0]->setFocus();
        w->sscinsert->click(); // a day before the first
        sb.prompts.answer(QStringLiteral("08-31"));
        w->txtbk[1]->setFocus();
        w->sscsave->click();
        QVERIFY(w->isUnloaded());
        QCOMPARE(dayFilesIn(QStringLiteral("ABS98"), QStringLiteral("ABSTARDY.")),
                 (QMap<int, int>{{2, 1}, {3, 2}, {4, 3}, {5, 5}, {6, 6}}));
        const QByteArray rec = readRecord(QStringLiteral("SDF.L98"), 1);
        const QString was = patternDays(1);
        QCOMPARE(fromStored(rec.mid(322, 6)), QStringLiteral(" ") + was.mid(0, 3) + was.mid(4, 2));
        const QStringList lines = readTextLines(QStringLiteral("DAYDATE.L98"));
        QCOMPARE(lines.mid(1, 5), (QStringList{"08-31-1998", "09-01-1998", "09-02-1998", "09-03-1998", "09-07-1998"}));
        QVERIFY(menu() && menu()->isVisible()); // back where it came from
    }

    // A school day dated on or before the day above it is named at Save; nothing is written
    // and the cell takes the focus.
    void daysOutOfOrderAreRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("before the day above")
            << "09-02" << "Day 6 (09-02) is not after day 5 (09-07): the school days go in date order.  Correct the date, or delete or insert a day.";
        QTest::newRow("the same as the day above")
            << "09-07" << "Day 6 (09-07) is not after day 5 (09-07): the school days go in date order.  Correct the date, or delete or insert a day.";
    }
    void daysOutOfOrderAreRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Sandbox sb;
        yearItems();
        writeYear();
        const QByteArray before = sb.readBytes(QStringLiteral("DAYDATE.L98"));
        FRMATED* w = openEditor();
        QCOMPARE(w->txtbk[4]->text(), QStringLiteral("09-07"));
        w->txtbk[5]->setFocus();
        w->txtbk[5]->selectAll();
        QTest::keyClicks(w->txtbk[5], typed);
        w->txtbk[6]->setFocus();
        w->sscsave->click();
        QCOMPARE(sb.prompts.texts(), QStringList{message});
        QVERIFY(!w->isUnloaded());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtbk[5]));
        QCOMPARE(sb.readBytes(QStringLiteral("DAYDATE.L98")), before);
    }

    // A day dated out of order past the fourth quarter's end, which the editor does not show,
    // is named at Save with the way to show it, and the fourth quarter's box takes the focus;
    // once that quarter reaches it, the day is corrected and saved. A cell past day 185, which
    // no quarter can reach and no lookup reads, does not hold the save.
    void aDayPastTheShownOnesCanBeCorrected() {
        Sandbox sb;
        yearItems();
        writeYear();
        DayDateCalendar c = weekdayCalendar();
        const QString own = c.dates[182].left(5);
        c.dates[182] = c.dates[180]; // day 183 dated as day 181
        c.dates[188] = c.dates[10];  // day 189, far out of order
        c.write(QStringLiteral("DAYDATE.L98"));
        FRMATED* w = openEditor();
        QVERIFY(!w->txtbk[182]->isVisible());
        w->txtbk[0]->setFocus();
        QTest::keyClicks(w->txtbk[0], w->txtbk[0]->text()); // an edit that changes nothing lights Save
        w->txtbk[1]->setFocus();
        w->sscsave->click();
        QVERIFY(!w->isUnloaded());
        QCOMPARE(sb.prompts.texts().last(),
                 QStringLiteral("Day 183 (%1) is not after day 182 (%2): the school days go in date order.  Correct the date, or "
                                "delete or insert a day.  Day 183 is past the 4th quarter's end (180) and not shown: raise the 4th "
                                "quarter's end to 183 to correct it.")
                     .arg(c.dates[180].left(5), c.dates[181].left(5)));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->txtque[4]));

        w->txtque[4]->selectAll();
        QTest::keyClicks(w->txtque[4], QStringLiteral("183"));
        QTest::keyClick(w->txtque[4], Qt::Key_Return);
        QVERIFY(w->txtbk[182]->isVisible());
        w->txtbk[182]->setFocus();
        QTest::keyClicks(w->txtbk[182], own);
        w->txtbk[181]->setFocus();
        w->sscsave->click();
        QVERIFY2(w->isUnloaded(), qPrintable(sb.prompts.texts().join(u'\n')));
        const QStringList lines = readTextLines(QStringLiteral("DAYDATE.L98"));
        QCOMPARE(lines.value(0), QStringLiteral(" 0 ,45,90,135,183"));
        QCOMPARE(lines.value(183), own + QStringLiteral("-1999"));
    }

    // A refused save says why and keeps the editor and its edits.
    void refusedSaveKeepsTheEditor() {
        Sandbox sb;
        yearItems();
        writeYear({185, 186});
        FRMATED* w = openEditor();
        w->txtbk[9]->setFocus();
        w->sscinsert->click();
        sb.prompts.answer(QStringLiteral("09-12"));
        w->txtbk[10]->setFocus();
        w->sscsave->click();
        QVERIFY(!w->isUnloaded());
        QVERIFY(sb.prompts.texts().last().contains(QStringLiteral("ABS98\\ABSTARDY.186")));
        QCOMPARE(w->model()->editLog().size(), 1);
        QVERIFY(w->sscsave->isEnabled());
    }

    void closeBoxAsks() {
        Sandbox sb;
        yearItems();
        writeYear();
        const QByteArray calendar = sb.readBytes(QStringLiteral("DAYDATE.L98"));
        FRMATED* w = openEditor();
        w->txtbk[0]->setFocus();
        w->sscdelete->click();
        sb.prompts.answer(MsgCancel);
        w->close();
        QVERIFY(!w->isUnloaded());
        sb.prompts.answer(MsgNo);
        w->close();
        QVERIFY(w->isUnloaded());
        QCOMPARE(sb.prompts.texts(), (QStringList{"Do you wish to save your work?", "Do you wish to save your work?"}));
        QCOMPARE(sb.readBytes(QStringLiteral("DAYDATE.L98")), calendar);
    }

    // The after-school calendar: its own file, caption and folder.
    void afterSchoolMode() {
        Sandbox sb;
        yearItems();
        weekdayCalendar().write(QStringLiteral("DAYCDATE.L98"));
        FRMATED* w = openEditor("ASEC");
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - After School Day-Date Calendar '98"));
        QCOMPARE(w->model()->kind(), CalendarKind::AfterSchool);
        QCOMPARE(w->txtbk[0]->text(), QStringLiteral("09-01"));
    }
};

QTEST_MAIN(TestAttendanceScreens)
#include "tst_attendance_screens.moc"
