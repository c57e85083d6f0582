// The office's typing on the screens of the after-school program, the books, the documents and
// the school's own databases, on the sample school as shipped, each screen opened as a user opens
// it: values a box refuses, a long name that stops at its box, a click that selects a filled
// cell, the database boxes' colours, the runs over many students, Start after a wrong date and a
// document name that names nothing.
#include "afterschool/after_school_data_screen.h"
#include "afterschool/after_school_panel.h"
#include "afterschool/data/after_school_student.h"
#include "afterschool/hours_entry.h"
#include "alumni/alumni_editor.h"
#include "alumni/data/alumnus_record.h"
#include "app/register_all.h"
#include "attendance/data/day_date_calendar.h"
#include "base/qep_error.h"
#include "base/record_file.h"
#include "books/book_list_editor.h"
#include "detention/old_entries_screen.h"
#include "documents/frmprn6.h"
#include "documents/frmwpdl.h"
#include "base/file_names.h"
#include "billing/data/packed_date.h"
#include "billing/data/payment_journal.h"
#include "reports/billing/billing_accounts.h"
#include "reports/billing/billing_printouts.h"
#include "reports/frmprn10.h"
#include "output/print_screen_frame.h"
#include "reports/frmprn3.h"
#include "reports/frmprn7.h"
#include "sample_menu_start.h"
#include "shell/checked_entry.h"
#include "shell/grid_cells.h"
#include "shell/option_table.h"
#include "shell/paged_grid.h"
#include "scheduling/manual_entry_screen.h"
#include "students/data/report_card_record.h"
#include "students/data/student_data_record.h"
#include "students/roster_editor.h"
#include "students/student_data_editor.h"
#include "test_support.h"
#include "userdb/data/user_database.h"
#include "userdb/frmdbed.h"
#include "userdb/frmdbes.h"
#include "userdb/letter_frame.h"
#include "utilities/course_transfer_screen.h"
#include <QClipboard>
#include <QLabel>
#include <QScreen>
#include <QSet>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace qm;
using namespace qm::test;

namespace {
const QString kDemo = QStringLiteral("demodata/");

template <class T>
T* shown(const char* form) {
    auto* w = qobject_cast<T*>(ScreenRegistry::find(QLatin1String(form)));
    if (w) {
        QApplication::setActiveWindow(w);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w);
    }
    return w;
}

template <class T>
T* fromMenu(const Sandbox& sb, const char* code, const char* form) {
    return startFromSampleMenu(sb.path(), QLatin1String(code)) ? shown<T>(form) : nullptr;
}

// The after-school panel, as the main menu opens it.
FRMASP* afterSchoolPanel(const Sandbox& sb) {
    copySampleSchool(sb.path());
    qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
    FRMQEP* m = loadMenu();
    if (!m)
        return nullptr;
    m->openPanel(3);
    return shown<FRMASP>("FRMASP");
}

void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, text);
}

// A school day of the after-school calendar and one of the school's, as "MM-DD".
QString afterSchoolDay(int day) {
    return DayDateCalendar::read(kDemo + QStringLiteral("DAYCDATE.L26")).dateOf(day).toString(QStringLiteral("MM-dd"));
}
QString schoolDay(int day) {
    return DayDateCalendar::read(kDemo + QStringLiteral("DAYDATE.L26")).dateOf(day).toString(QStringLiteral("MM-dd"));
}

// The hours of a day of the after-school program, the list shown.
FRMASEA* hoursOfDay(const Sandbox& sb, int day) {
    FRMATEA::setToday([] { return QDate(); });
    FRMASP* panel = afterSchoolPanel(sb);
    if (!panel)
        return nullptr;
    panel->CMDASEA->click();
    auto* hours = shown<FRMASEA>("FRMASEA");
    if (!hours)
        return nullptr;
    typeInto(hours->TXTDate, afterSchoolDay(day));
    hours->SSCSTART->click();
    return hours;
}

// The data of database A (bus routes) for student n, the page shown.
FRMDBED* busDataOf(const Sandbox& sb, const char* code, int n) {
    auto* w = fromMenu<FRMDBED>(sb, code, "FRMDBED");
    if (!w)
        return nullptr;
    w->frminpst->select(u'A');
    w->frminpst->SSCsn->click();
    if (n > 0) {
        typeInto(w->txtsren[0], QString::number(n));
        QTest::keyClick(w->txtsren[0], Qt::Key_Return);
    }
    return w;
}

QString busRecord(int n) {
    const UserDatabaseStructure s = UserDatabaseStructure::read(kDemo + QStringLiteral("SDF-A-FD.L26"));
    QFile f(kDemo + QStringLiteral("SDFA.L26"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll().mid((n - 1) * s.recordLength, s.recordLength));
}

// The screen's box the office types into, by the names the cases give.
enum class Box { BookPrice, BookTitle, Hours, EntryFormDate, ListEntry, StructureSize, StructureRow, StructureColumn, LettersEnd };

QLineEdit* openBox(const Sandbox& sb, Box which) {
    switch (which) {
    case Box::BookPrice:
    case Box::BookTitle: {
        auto* w = fromMenu<FRMBKEB>(sb, "BKEB", "FRMBKEB");
        return w ? w->txtbk[which == Box::BookPrice ? BookRecord::Price : BookRecord::Title] : nullptr;
    }
    case Box::Hours: {
        FRMASEA* w = hoursOfDay(sb, 3);
        return w ? w->grid()->txtbk[1] : nullptr;
    }
    case Box::EntryFormDate: {
        FRMASP* panel = afterSchoolPanel(sb);
        if (!panel)
            return nullptr;
        panel->CMDASPE->click();
        auto* w = shown<FRMPRN10>("FRMPRN10");
        return w ? w->TXTDate[0] : nullptr;
    }
    case Box::ListEntry: {
        auto* w = fromMenu<FRMWPDL>(sb, "WPDL", "FRMWPDL");
        if (!w)
            return nullptr;
        w->txtFLNA->setText(QStringLiteral("HONOR.LSS"));
        w->Edit();
        return w->txtbk[1];
    }
    case Box::LettersEnd: {
        auto* w = fromMenu<FRMPRN3>(sb, "ATPL", "FRMPRN3");
        return w ? w->txtsren[1] : nullptr;
    }
    case Box::StructureSize:
    case Box::StructureRow:
    case Box::StructureColumn: {
        auto* w = fromMenu<FRMDBES>(sb, "DBES", "FRMDBES");
        if (!w)
            return nullptr;
        w->frminpst->select(u'A');
        w->frminpst->SSCsn->click();
        return w->txtbk[which == Box::StructureSize ? 1 : which == Box::StructureRow ? 2 : 3];
    }
    }
    return nullptr;
}
// The day of the sample's tuition journals whose checks come to the most, and that total.
std::pair<QDate, Cents> biggestChecksDay() {
    std::pair<QDate, Cents> best{QDate(), 0};
    for (QDate d(2026, 8, 1); d < QDate(2027, 8, 1); d = d.addDays(1)) {
        const QString path = PaymentJournal::fileName(kDemo, QStringLiteral("26"), packedFndn(d.month(), d.day(), d.year() % 100));
        if (!QFileInfo::exists(resolveFileName(path)))
            continue;
        Cents checks = 0;
        for (const PaymentEntry& e : PaymentJournal::read(path))
            if (e.method() == u'K')
                checks += centsOfText(e.amountText());
        if (checks > best.second)
            best = {d, checks};
    }
    return best;
}

QString printedTo(FRMPRN3* w, const Sandbox& sb) {
    const QString out = sb.path(QStringLiteral("totals.txt"));
    QFile::remove(out);
    w->optprint[3]->click();
    w->TXTFNAME->setText(out);
    w->cmdprint->click();
    QFile f(out);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

Q_DECLARE_METATYPE(Box)

class TestOfficeEntrySample : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        mapLineDrawFonts();
        registerAllScreens();
    }
    void cleanup() {
        qep().ReturnMenu = 0;
        InsertMode::instance().set(false);
        closeAllScreens();
    }

    // What a box refuses: a character its kind never holds as it is typed (the box keeps what
    // it had), a value out of range when it is left (its message, the box keeps the focus).
    void typedValuesRefused_data() {
        QTest::addColumn<Box>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("book price, letters") << Box::BookPrice << "abc" << "54.95" << "";
        QTest::newRow("book price, below 0") << Box::BookPrice << "-5" << "-5"
                                             << "Price: this box takes no negative amount. Enter an amount from 0.00 to 999.99.";
        const QString title = QStringLiteral("The Complete Guide to Everything Worth Knowing");
        QTest::newRow("book title past its 33 characters")
            << Box::BookTitle << title << title.left(33)
            << QStringLiteral("Title: this box holds at most 33 characters; \"%1\" is kept.").arg(title.left(33));
        QTest::newRow("hours past a day") << Box::Hours << "25" << "25"
                                          << "Hours: enter a number from 0.000 to 24.000 with at most 3 decimals.";
        QTest::newRow("entry form, February 30") << Box::EntryFormDate << "02/30" << "02/30"
                                                 << "CAUTION: The date you enter for attendance date 1 must be in the form MM/DD.";
        QTest::newRow("list entry, letters") << Box::ListEntry << "31abc" << "31" << "";
        QTest::newRow("list entry past the roster") << Box::ListEntry << "999" << "999"
                                                    << "Student #: enter a whole number from 1 to 457.";
        QTest::newRow("item size past a line") << Box::StructureSize << "99" << "99" << "Size: enter a whole number from 0 to 80.";
        QTest::newRow("item row below the page") << Box::StructureRow << "99" << "99" << "Row: enter a whole number from 3 to 19.";
        QTest::newRow("item column past the page") << Box::StructureColumn << "81" << "81"
                                                   << "Col.: enter a whole number from 1 to 80.";
        QTest::newRow("letters' ending number past the roster") << Box::LettersEnd << "999" << "999"
                                                                << "Student number: enter a whole number from 1 to 457.";
    }
    void typedValuesRefused() {
        QFETCH(Box, box);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Sandbox sb;
        QLineEdit* e = openBox(sb, box);
        QVERIFY(e);
        const int asked = int(sb.prompts.log.size());
        typeInto(e, typed);
        QCOMPARE(e->text(), shown);
        e->clearFocus();
        const QStringList said = sb.prompts.texts().mid(asked);
        QCOMPARE(said.join(u'|'), message);
    }

    // Typing stops at a box's end: the rest of a long name never lands in the next box, and the
    // cut is said when the box is left.
    void longNameStopsAtTheBoxEnd_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("width");
        const QString name = QStringLiteral("Vanderbilt-Montgomery-Smythe, Alexandra Josephine");
        QTest::newRow("after-school student data") << "ASES" << name << 30;
        QTest::newRow("school student data") << "ATES" << name << 30;
        QTest::newRow("bus database") << "DBED" << QStringLiteral("R-7 and R-99") << 8;
        QTest::newRow("after-school hours note") << "ASEA" << QStringLiteral("Picked up early by the grandmother at three") << 30;
        QTest::newRow("alumni editor, City") << "ALEA City" << QStringLiteral("Saint-Jean-sur-Richelieu East") << 20;
        QTest::newRow("alumni editor, Name") << "ALEA Name" << name << 30;
        QTest::newRow("roster editor") << "EEER" << name << 30;
        QTest::newRow("manual entry") << "SLME" << name << 30;
    }
    void longNameStopsAtTheBoxEnd() {
        QFETCH(QString, screen);
        QFETCH(QString, typed);
        QFETCH(int, width);
        Sandbox sb;
        QLineEdit* box = nullptr;
        QLineEdit* next = nullptr;
        std::function<QString()> stored;
        if (screen == u"ASES" || screen == u"ATES") {
            PersonDataScreen* w = nullptr;
            if (screen == u"ASES") {
                FRMASP* panel = afterSchoolPanel(sb);
                QVERIFY(panel);
                panel->CMDASES->click();
                w = shown<FRMASED>("FRMASED");
            } else {
                w = fromMenu<PersonDataScreen>(sb, "ATES", "FRMEEED");
            }
            QVERIFY(w);
            typeInto(w->txtstnu, QStringLiteral("2"));
            QTest::keyClick(w->txtstnu, Qt::Key_Return);
            box = w->txtbk[0];
            next = w->txtbk[1];
        } else if (screen == u"DBED") {
            FRMDBED* w = busDataOf(sb, "DBED", 2);
            QVERIFY(w);
            box = w->txtb[1];
            next = w->txtb[2];
        } else if (screen.startsWith(u"ALEA")) {
            auto* w = fromMenu<FRMALEA>(sb, "ALEA", "FRMALEA");
            QVERIFY(w);
            typeInto(w->txtstnu, QStringLiteral("2"));
            QTest::keyClick(w->txtstnu, Qt::Key_Return);
            const int cell = screen.endsWith(u"City") ? AlumnusRecord::City : AlumnusRecord::Name;
            box = w->txtbk[cell];
            next = w->txtbk[cell + 1];
        } else if (screen == u"EEER") {
            auto* w = fromMenu<FRMEEER>(sb, "EEER", "FRMEEER");
            QVERIFY(w);
            typeInto(w->txtstnu, QStringLiteral("2"));
            QTest::keyClick(w->txtstnu, Qt::Key_Return);
            box = w->txtbk[0];
            next = w->txtbk[1];
        } else if (screen == u"SLME") {
            auto* w = fromMenu<FRMSTMA>(sb, "SLME", "FRMSTMA");
            QVERIFY(w);
            w->TXTstnu->setText(QStringLiteral("2"));
            w->ShowStudentSchedule();
            box = w->TXTStudent;
            next = w->TXTGRADE;
        } else {
            FRMASEA* w = hoursOfDay(sb, 3);
            QVERIFY(w);
            // A day already taken opens with its notes locked: the office unlocks them.
            if (w->Check1[2]->isChecked())
                w->Check1[2]->click();
            box = w->grid()->txtbk[2];
            next = w->grid()->txtbk[3];
        }
        QVERIFY(box && next);
        const QString nextBefore = next->text();
        typeInto(box, typed);
        QCOMPARE(box->text(), typed.left(width));
        QVERIFY(box->hasFocus());
        QCOMPARE(next->text(), nextBefore);
        box->clearFocus();
        QVERIFY2(sb.prompts.texts().join(u'|').contains(QStringLiteral("holds at most %1 characters").arg(width)),
                 qPrintable(sb.prompts.texts().join(u'|')));
    }

    // A line end pasted into a box (an address copied from a mail or a spreadsheet's cell) is
    // saved as a blank, however it was pasted: the record keeps one line, the file opens again
    // without a word, and the labels and exports keep one address to one family.
    void pastedLineEndSavedAsBlank_data() {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("stored");
        const QString mill = QStringLiteral("Mill Brook");
        QTest::newRow("student data, City, paste keys") << "ATES" << "keys" << mill;
        QTest::newRow("student data, City, as a paste inserts") << "ATES" << "insert()" << mill;
        QTest::newRow("alumni editor, City, paste keys") << "ALEA" << "keys" << mill;
        QTest::newRow("alumni editor, City, as a paste inserts") << "ALEA" << "insert()" << mill;
        QTest::newRow("roster editor, name, paste keys") << "EEER" << "keys" << mill;
        QTest::newRow("bus database, cut to its 8") << "DBED" << "keys" << QStringLiteral("Mill Bro");
    }
    void pastedLineEndSavedAsBlank() {
        QFETCH(QString, screen);
        QFETCH(QString, how);
        QFETCH(QString, stored);
        Sandbox sb;
        QepScreen* w = nullptr;
        QLineEdit* box = nullptr;
        std::function<QString()> onFile;
        if (screen == u"ATES") {
            auto* ed = fromMenu<PersonDataScreen>(sb, "ATES", "FRMEEED");
            QVERIFY(ed);
            typeInto(ed->txtstnu, QStringLiteral("2"));
            QTest::keyClick(ed->txtstnu, Qt::Key_Return);
            w = ed;
            box = ed->txtbk[3];
            onFile = [] {
                RecordFile f(StudentDataRecord::fileName(qep().DataPath, qep().ReportCardYearCode.str()), StudentDataRecord::kLength,
                             RecordFile::Mode::ReadOnly);
                checkRecordFileShape(f);
                return StudentDataRecord(f.read(2)).text(StudentDataRecord::Parent1City);
            };
        } else if (screen == u"ALEA") {
            auto* ed = fromMenu<FRMALEA>(sb, "ALEA", "FRMALEA");
            QVERIFY(ed);
            typeInto(ed->txtstnu, QStringLiteral("2"));
            QTest::keyClick(ed->txtstnu, Qt::Key_Return);
            w = ed;
            box = ed->txtbk[AlumnusRecord::City];
            onFile = [] {
                RecordFile f(AlumnusRecord::fileName(qep().AlumniPath, qep().AlumniYearCode.str()), AlumnusRecord::kLength,
                             RecordFile::Mode::ReadOnly);
                checkRecordFileShape(f);
                return AlumnusRecord(f.read(2)).text(AlumnusRecord::City);
            };
        } else if (screen == u"EEER") {
            auto* ed = fromMenu<FRMEEER>(sb, "EEER", "FRMEEER");
            QVERIFY(ed);
            typeInto(ed->txtstnu, QStringLiteral("2"));
            QTest::keyClick(ed->txtstnu, Qt::Key_Return);
            w = ed;
            box = ed->txtbk[0];
            onFile = [] {
                RecordFile f(ReportCardRecord::fileName(qep().DataPath, qep().ReportCardYearCode.str()), ReportCardRecord::kLength,
                             RecordFile::Mode::ReadOnly);
                checkRecordFileShape(f);
                return ReportCardRecord(f.read(2)).name();
            };
        } else {
            FRMDBED* ed = busDataOf(sb, "DBED", 2);
            QVERIFY(ed);
            w = ed;
            box = ed->txtb[1];
            onFile = [] { return busRecord(2); };
        }
        QVERIFY(w && box);
        const QString pasted = QStringLiteral("Mill\r\nBrook");
        box->setFocus();
        QApplication::processEvents();
        box->selectAll();
        if (how == u"keys") {
            QApplication::clipboard()->setText(pasted);
            QTest::keySequence(box, QKeySequence::Paste);
        } else {
            box->insert(pasted);
            // A key typed after it enables Save, as the paste keys do.
            QTest::keyClick(box, Qt::Key_Space);
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        QCOMPARE(box->text(), stored);
        QVERIFY(w->saveButton() && w->saveButton()->isEnabled());
        w->saveButton()->click();
        QApplication::processEvents();
        QString kept;
        try {
            kept = onFile();
        } catch (const QepError& e) {
            QFAIL(qPrintable(e.description()));
        }
        // The alumni editor puts a cell in capitals as it is left; a click of Save leaves none.
        QVERIFY2(kept.startsWith(stored, Qt::CaseInsensitive), qPrintable(kept));
        QVERIFY(!kept.contains(u'\r') && !kept.contains(u'\n'));
        for (const QString& said : sb.prompts.texts())
            QVERIFY2(!said.contains(QStringLiteral("no text")) && !said.contains(QStringLiteral("Error")), qPrintable(said));
    }

    // Every screen of the menu, every box it shows: a line end pasted in goes in as a blank, so
    // no box of any editor is left to write one into a record file. One school and one menu
    // serve every screen; each closes without saving before the next.
    void everyBoxTakesALineEndAsABlank() {
        Sandbox sb;
        copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* menu = loadMenu();
        QVERIFY(menu);
        QSet<QString> seen;
        QStringList kept;
        int screens = 0, boxes = 0;
        for (const MenuOption& o : menuOptions()) {
            const QByteArray form(o.form ? o.form : "");
            const QString code = QLatin1String(o.code);
            if (form.isEmpty() || form.startsWith("FRMPRN") || form == "FRMprn9" || seen.contains(code))
                continue;
            seen.insert(code);
            if (!startMenuOption(*menu, *shownMenuRow(code)))
                continue;
            ++screens;
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window == menu || !window->isVisible())
                    continue;
                for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
                    if (!box->isVisible() || !box->isEnabled() || box->isReadOnly())
                        continue;
                    ++boxes;
                    box->insert(QStringLiteral("Mill\r\nBrook"));
                    if (asOneLine(box->text()) != box->text())
                        kept << code + u' ' + box->objectName();
                }
            }
            closeScreensKeepMenu();
            qep().ReturnMenu = 0;
            menu->show();
        }
        QVERIFY2(kept.isEmpty(), qPrintable(kept.join(u'\n')));
        QVERIFY2(screens > 50 && boxes > 200, qPrintable(QStringLiteral("%1 screens, %2 boxes").arg(screens).arg(boxes)));
    }

    // A file a line end already reached (an older version saved it) is named with its record
    // when the editor opens it, and left as it is: nothing repairs it unseen.
    void fileHoldingALineEndIsNamed() {
        Sandbox sb;
        copySampleSchool(sb.path());
        const QString sdf = sb.path(kDemo + QStringLiteral("SDF.L26"));
        QByteArray bytes;
        {
            QFile f(sdf);
            QVERIFY(f.open(QIODevice::ReadOnly));
            bytes = f.readAll();
        }
        const int at = StudentDataRecord::kLength + StudentDataRecord::offset(StudentDataRecord::Parent1City) + 4;
        bytes[at] = '\r';
        bytes[at + 1] = '\n';
        {
            QFile f(sdf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* menu = loadMenu();
        QVERIFY(menu);
        if (QWidget* w = startMenuOption(*menu, *shownMenuRow(QStringLiteral("ATES")))) {
            auto* ed = qobject_cast<PersonDataScreen*>(w);
            QVERIFY(ed);
            typeInto(ed->txtstnu, QStringLiteral("2"));
            QTest::keyClick(ed->txtstnu, Qt::Key_Return);
        }
        const QString said = sb.prompts.texts().join(u'|');
        QVERIFY2(said.contains(QStringLiteral("SDF.L26")) && said.contains(QStringLiteral("holds bytes that are no text in record 2")),
                 qPrintable(said));
        QFile f(sdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), bytes);
    }

    // A date missing from the calendar: the message names the calendar of the screen's own
    // program, and a good date typed after it is started with the mouse alone.
    void startAfterAWrongDate_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("option");
        QTest::newRow("after-school hours") << "ASEA" << "Enter/Edit Calendar on the After School Program panel";
        QTest::newRow("daily attendance") << "ATEA" << "Select ED";
    }
    void startAfterAWrongDate() {
        QFETCH(QString, code);
        QFETCH(QString, option);
        Sandbox sb;
        FRMATEA::setToday([] { return QDate(); });
        FRMATEA* w = nullptr;
        QString good;
        if (code == u"ASEA") {
            FRMASP* panel = afterSchoolPanel(sb);
            QVERIFY(panel);
            panel->CMDASEA->click();
            w = shown<FRMASEA>("FRMASEA");
            good = afterSchoolDay(5);
        } else {
            w = fromMenu<FRMATEA>(sb, "ATEA", "FRMATEA");
            good = schoolDay(5);
        }
        QVERIFY(w);
        typeInto(w->TXTDate, QStringLiteral("07-04"));
        QTest::keyClick(w->TXTDate, Qt::Key_Return);
        QVERIFY(sb.prompts.texts().join(u'|').contains(option));
        QVERIFY(!w->SSCSTART->isEnabled());
        typeInto(w->TXTDate, good);
        QVERIFY(w->SSCSTART->isEnabled());
        QTest::mouseClick(w->SSCSTART, Qt::LeftButton);
        QVERIFY(!w->FRMDate->isVisible());
        QVERIFY2(w->windowTitle().endsWith(QStringLiteral(" Day 5")), qPrintable(w->windowTitle()));
    }

    // A print screen left with a wrong date in its box: Exit leaves at once, without the date's
    // caution.
    void exitAfterAWrongDate_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("typed");
        QTest::newRow("detention notices") << "DTPN" << "13/45/26";
        QTest::newRow("bills' due date") << "BLPB" << "02/30/26";
        QTest::newRow("entry form") << "ASPE" << "02/30";
    }
    void exitAfterAWrongDate() {
        QFETCH(QString, code);
        QFETCH(QString, typed);
        Sandbox sb;
        QPointer<PrintScreenFrame> w;
        QLineEdit* date = nullptr;
        if (code == u"ASPE") {
            date = openBox(sb, Box::EntryFormDate);
            w = date ? qobject_cast<PrintScreenFrame*>(date->window()) : nullptr;
        } else {
            auto* prn3 = fromMenu<FRMPRN3>(sb, code.toLatin1().constData(), "FRMPRN3");
            w = prn3;
            date = prn3 ? prn3->txtdueda : nullptr;
        }
        QVERIFY(w && date && date->isVisible());
        typeInto(date, typed);
        const int asked = int(sb.prompts.log.size());
        QTest::mouseClick(w->cmdexit, Qt::LeftButton);
        QCOMPARE(sb.prompts.texts().mid(asked), QStringList());
        QVERIFY(!w || !w->isVisible());
    }

    // A document name that names nothing: said in the office's words, and the choice stays.
    void unknownDocumentName() {
        Sandbox sb;
        auto* w = fromMenu<FRMPRN6>(sb, "WPPD", "FRMPRN6");
        QVERIFY(w);
        const int asked = int(sb.prompts.log.size());
        w->txtFLNA->setText(QStringLiteral("LETTR"));
        w->SSCCont->click();
        const QString said = sb.prompts.texts().mid(asked).join(u'|');
        QCOMPARE(said, QStringLiteral("There is no document LETTR.DOC in the documents folder.  Pick one from the list, or type its "
                                      "name again."));
        QVERIFY(w->frminpst->isVisible());
        QVERIFY(!w->cmdprint->isEnabled());
        w->File2->setCurrentItem(w->File2->findItems(QStringLiteral("LETTER.DOC"), Qt::MatchFixedString).value(0));
        emit w->File2->itemClicked(w->File2->currentItem());
        w->SSCCont->click();
        QVERIFY(!w->frminpst->isVisible());
        QVERIFY(w->cmdprint->isEnabled());
        QCOMPARE(w->windowTitle(), QStringLiteral("QEP - Print Document '26 -- LETTER.DOC"));
    }

    // A click into a filled cell selects it: typing replaces what it held ("1" over "2", where
    // the caret put at the click's end gave "21"). So does a click into the cell that already
    // has the focus, its caret after what was typed there.
    void clickSelectsTheCell_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("focused");
        QTest::newRow("distribution list") << "WPDL" << false;
        QTest::newRow("course transfer") << "UTTF" << false;
        QTest::newRow("bus database") << "DBED" << false;
        QTest::newRow("distribution list, the focused cell") << "WPDL" << true;
        QTest::newRow("course transfer, the focused cell") << "UTTF" << true;
        QTest::newRow("bus database, the focused cell") << "DBED" << true;
    }
    void clickSelectsTheCell() {
        QFETCH(QString, code);
        QFETCH(bool, focused);
        Sandbox sb;
        QLineEdit* cell = nullptr;
        if (code == u"WPDL") {
            QLineEdit* e = openBox(sb, Box::ListEntry);
            cell = e;
        } else if (code == u"UTTF") {
            auto* w = fromMenu<FRMUTTF>(sb, "UTTF", "FRMUTTF");
            QVERIFY(w);
            cell = w->txtbk[1];
        } else {
            FRMDBED* w = busDataOf(sb, "DBED", 2);
            QVERIFY(w);
            cell = w->txtb[1];
        }
        QVERIFY(cell);
        cell->setText(QStringLiteral("2"));
        if (focused) {
            cell->setFocus();
            QApplication::processEvents();
            cell->setCursorPosition(1);
            QVERIFY(cell->hasFocus());
        } else {
            cell->window()->setFocus();
            QApplication::processEvents();
        }
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(cell->width() - 4, cell->height() / 2));
        QTest::keyClicks(cell, QStringLiteral("1"));
        QCOMPARE(cell->text(), QStringLiteral("1"));
    }

    // Boxes are readable: what a box holds stands out from its colour, the blue of a plain
    // database box and the red of a marked one, the cyan of the grids' cells, each 4.5 to 1.
    void boxesReadable_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("contrast");
        QTest::newRow("edit data") << "DBED" << false << QColor(0, 0, 255) << 4.5;
        QTest::newRow("auto-fill, marked") << "AUTOFILL" << true << QColor(255, 0, 0) << 4.5;
        QTest::newRow("delete data, marked") << "DBDD" << true << QColor(255, 0, 0) << 4.5;
        QTest::newRow("old detention entries") << "DTEO" << false << QColor(cell_colors::Cyan) << 4.5;
        QTest::newRow("student data's items") << "PRPD" << false << QColor(cell_colors::Cyan) << 4.5;
    }
    void boxesReadable() {
        QFETCH(QString, code);
        QFETCH(bool, marked);
        QFETCH(QColor, colour);
        QFETCH(double, contrast);
        Sandbox sb;
        QLineEdit* box = nullptr;
        if (code == u"DTEO") {
            auto* w = fromMenu<FRMDTEO>(sb, "DTEO", "FRMDTEO");
            QVERIFY(w);
            box = w->grid()->txtbk[3];
            box->setText(QStringLiteral("late to class"));
        } else if (code == u"PRPD") {
            auto* w = fromMenu<FRMPRN7>(sb, "PRPD", "FRMPRN7");
            QVERIFY(w);
            w->OPTPStyp[0]->click();
            box = w->txtpar[3];
            box->setText(QStringLiteral("2A"));
        } else {
            FRMDBED* w = busDataOf(sb, code == u"DBDD" ? "DBDD" : "DBED", code == u"DBDD" ? 0 : 2);
            QVERIFY(w);
            box = w->txtb[2];
            if (code == u"AUTOFILL")
                w->SSCAF->click();
            if (marked) {
                box->setText(QStringLiteral("Heron Walk"));
                QTest::mouseClick(box, Qt::LeftButton);
                QVERIFY(w->isMarked(2));
            }
        }
        QVERIFY(box->isVisible());
        box->clearFocus();
        QVERIFY(!box->text().isEmpty());
        const QImage image = box->grab().toImage();
        const QColor back = image.pixelColor(image.width() - 2, image.height() / 2);
        if (marked) {
            QCOMPARE(back.hue(), colour.hue());
            QCOMPARE(back.saturation(), colour.saturation());
        } else {
            QCOMPARE(back, colour);
        }
        int ink = 0;
        for (int x = 0; x < image.width() / 2; ++x)
            for (int y = 0; y < image.height(); ++y)
                ink += contrastRatio(image.pixelColor(x, y), back) >= contrast ? 1 : 0;
        QVERIFY2(ink > 10, "the box's text does not stand out from its colour");
        keepScreenShot(box->window(), QStringLiteral("boxes_readable_") + code);
    }

    // A run over many students opens with the focus off the button that starts it and asks once
    // more, No the default, naming what goes; No leaves the file as it was.
    void runsOverManyStudents_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("question");
        QTest::newRow("delete data") << "DBDD" << "Blank Stop for students 1 to 457 in SDFA.L26?  What they hold is lost.";
        QTest::newRow("auto-fill") << "DBED" << "Fill Stop for students 1 to 457 in SDFA.L26, replacing what they hold?";
    }
    void runsOverManyStudents() {
        QFETCH(QString, code);
        QFETCH(QString, question);
        Sandbox sb;
        FRMDBED* w = busDataOf(sb, code == u"DBDD" ? "DBDD" : "DBED", 0);
        QVERIFY(w);
        if (code == u"DBED") {
            // The box that holds the focus when Auto-fill opens is not marked by it, and takes
            // none of the typing meant for the boxes the office marks.
            QTest::mouseClick(w->txtb[1], Qt::LeftButton);
            w->SSCAF->click();
            QVERIFY(!w->txtb[1]->hasFocus());
            QVERIFY(!w->isMarked(1));
            typeInto(w->txtb[2], QStringLiteral("Heron Walk"));
            // Enter moves on without marking the box it reaches; only a click marks.
            QTest::keyClick(w->txtb[2], Qt::Key_Return);
            QVERIFY(!w->isMarked(3));
        }
        QTest::mouseClick(w->txtb[2], Qt::LeftButton);
        QVERIFY(w->isMarked(2));
        w->SSCAFN->click();
        QCOMPARE(QApplication::focusWidget(), w->SSCEx);
        const QString before = busRecord(2);
        sb.prompts.log.clear();
        w->SSCAF2->click();
        QCOMPARE(sb.prompts.texts(), QStringList{question});
        QCOMPARE(busRecord(2), before);
        sb.prompts.answer(MsgYes);
        w->SSCAF2->click();
        QCOMPARE(busRecord(2).mid(8, 24).trimmed(), code == u"DBDD" ? QString() : QStringLiteral("Heron Walk"));
        QCOMPARE(busRecord(2).left(8), before.left(8));
    }

    // Every control lies where it can be read and reached: the database transfer's letters and
    // buttons inside its window, the page number and the "Ref. #" caption off the cells and
    // headings, the student number one line high, the panel placed whole on the screen, print
    // screen 10 leaving room for its output window on a 1600-pixel screen, whole names beside
    // print screen 6's range.
    void screensShowWhole_data() {
        QTest::addColumn<QString>("code");
        for (const char* c : {"DBTD", "DBES", "WPDL", "ASES", "ASP", "ASPB", "WPPD"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void screensShowWhole() {
        QFETCH(QString, code);
        Sandbox sb;
        const auto inside = [](const QWidget* w, const QWidget* screen) {
            return screen->rect().contains(QRect(w->mapTo(screen, QPoint(0, 0)), w->size()));
        };
        const auto within = [](const QWidget* w, const QWidget* screen) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
        if (code == u"DBTD") {
            QWidget* w = startFromSampleMenu(sb.path(), code);
            QVERIFY(w);
            auto* frame = w->findChild<DatabaseLetterFrame*>();
            QVERIFY(frame && frame->isVisible());
            QVERIFY(inside(frame->SSCsn, w) && inside(frame->SSCExit, w));
        } else if (code == u"DBES") {
            auto* w = fromMenu<FRMDBES>(sb, "DBES", "FRMDBES");
            QVERIFY(w);
            w->frminpst->select(u'A');
            w->frminpst->SSCsn->click();
            QLabel* heading = nullptr;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text() == u"Description")
                    heading = l;
            QVERIFY(heading && w->grid->lblpage->isVisible());
            QVERIFY(!within(w->grid->lblpage, w).intersects(within(heading, w)));
            QCOMPARE(w->grid->lblpage->text(), QStringLiteral("Page 1"));
        } else if (code == u"WPDL") {
            QLineEdit* first = openBox(sb, Box::ListEntry);
            QVERIFY(first);
            QWidget* w = first->window();
            auto* ref = w->findChild<QLabel*>(QStringLiteral("lblref"));
            QVERIFY(ref);
            QVERIFY(within(ref, w).bottom() < within(qobject_cast<FRMWPDL*>(w)->txtbk[0], w).top());
        } else if (code == u"ASES") {
            FRMASP* panel = afterSchoolPanel(sb);
            QVERIFY(panel);
            panel->CMDASES->click();
            auto* w = shown<FRMASED>("FRMASED");
            QVERIFY(w);
            QVERIFY(w->lblstn->height() <= w->lblstn->fontMetrics().height() + 10);
        } else if (code == u"ASP") {
            FRMASP* panel = afterSchoolPanel(sb);
            QVERIFY(panel);
            QVERIFY(panel->testAttribute(Qt::WA_Moved));
            const QRect area = panel->screen()->availableGeometry();
            QVERIFY(panel->geometry().top() >= area.top() && panel->geometry().bottom() <= area.bottom());
        } else if (code == u"ASPB") {
            FRMASP* panel = afterSchoolPanel(sb);
            QVERIFY(panel);
            panel->CMDASPB->click();
            auto* w = shown<FRMPRN10>("FRMPRN10");
            QVERIFY(w);
            // The output window opens 900 pixels wide where the screen has them (an 800-pixel
            // test screen narrows it): beside print screen 10 on a 1600-pixel screen.
            QVERIFY2(w->frameGeometry().width() + 900 <= 1600, qPrintable(QString::number(w->frameGeometry().width())));
        } else {
            auto* w = fromMenu<FRMPRN6>(sb, "WPPD", "FRMPRN6");
            QVERIFY(w);
            w->txtFLNA->setText(QStringLiteral("LETTER"));
            w->SSCCont->click();
            QCOMPARE(w->lblsr->text(), w->Cmbs->itemText(w->Cmbs->findData(1)));
            QVERIFY(w->lblsr->text().contains(u','));
        }
    }

    // A total prints in full, never as stars: the checks of the sample's busiest day, the
    // tuition code over the school, and the after-school hourly code as the money it billed.
    void totalsFitTheirFields() {
        Sandbox sb;
        auto* daily = fromMenu<FRMPRN3>(sb, "BLPD", "FRMPRN3");
        QVERIFY(daily);
        const auto [day, checks] = biggestChecksDay();
        QVERIFY2(checks > 9999999, "the sample has no day of checks past 99,999.99");
        daily->TXTpdDate->setText(day.toString(QStringLiteral("MM/dd/yy")));
        const QString list = printedTo(daily, sb);
        QVERIFY2(list.contains(moneyIn(checks, QStringLiteral("#,###,###.00"), 12) + QStringLiteral(" checks")), qPrintable(list));
        closeAllScreens();

        auto* stats = fromMenu<FRMPRN3>(sb, "BLPS", "FRMPRN3");
        QVERIFY(stats);
        const QString budget = printedTo(stats, sb);
        QVERIFY(budget.contains(QStringLiteral(" Total Amount ")));
        for (const QString& line : budget.split(QStringLiteral("\r\n")))
            QVERIFY2(!line.contains(u'*'), qPrintable(line));
        closeAllScreens();

        FRMASP* panel = afterSchoolPanel(sb);
        QVERIFY(panel);
        panel->CMDASPT->click();
        auto* afterSchool = shown<FRMPRN3>("FRMPRN3");
        QVERIFY(afterSchool);
        const QString hourly = printedTo(afterSchool, sb);
        Cents billed = 0;
        const AfterSchoolAccounts accounts(kDemo, kDemo, QStringLiteral("26"), 4);
        for (int n = 1; n <= accounts.count(); ++n) {
            const BillingAccount a = accounts.read(n);
            if (a.fields.tuitionCode == u"D")
                billed += a.tuitionCharge;
        }
        QVERIFY(billed > 0);
        QVERIFY2(hourly.contains(QStringLiteral(" billed  ") + moneyIn(billed, QStringLiteral("$#,###,###.00"), 13)
                                 + QStringLiteral(" Total Amount")),
                 qPrintable(hourly));
    }
};

QTEST_MAIN(TestOfficeEntrySample)
#include "tst_office_entry_sample.moc"
