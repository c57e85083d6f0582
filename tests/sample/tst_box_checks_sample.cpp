// What reaches a box of the menu's editors, on the sample school as shipped, by an access key,
// a drop or a paste, and what Save and Quit then do with it: an access key is never a letter
// typed; a value dropped into a box without the focus is checked by Save as leaving the box
// checks it; a character the files cannot hold, or one the box refuses as typed, is said and
// kept out; Quit leaves whatever a box holds; and each editor with "Add new" takes one new
// record after another, every box of each.
#include "afterschool/after_school_data_screen.h"
#include "afterschool/after_school_panel.h"
#include "afterschool/hours_entry.h"
#include "attendance/daily_attendance.h"
#include "billing/data/student_account.h"
#include "editor_walk.h"
#include "shell/cell_board.h"
#include "shell/id_file_editor.h"
#include "students/data/report_card_record.h"
#include <QAbstractButton>
#include <QKeySequence>

using namespace qm;
using namespace qm::test;

namespace {

// A key's code for a letter or a digit.
Qt::Key keyOf(QChar c) { return Qt::Key(c.toUpper().unicode()); }

// Whether an enabled button of the window on view takes Alt with this letter.
bool letterPressesAButton(QWidget* window, QChar letter) {
    const QKeySequence access(QKeyCombination(Qt::AltModifier, keyOf(letter)));
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->shortcut() == access)
            return true;
    return false;
}

// The after-school panel, as the main menu opens it, and one of its screens by its button.
QWidget* afterSchoolScreen(const Walk& walk, const char* button, const char* form) {
    FRMQEP* m = walk.menu();
    if (!m)
        return nullptr;
    m->openPanel(3);
    auto* panel = qobject_cast<FRMASP*>(ScreenRegistry::find(QStringLiteral("FRMASP")));
    if (!panel)
        return nullptr;
    if (auto* b = panel->findChild<QAbstractButton*>(QLatin1String(button)))
        b->click();
    QApplication::processEvents();
    QWidget* w = ScreenRegistry::find(QLatin1String(form));
    if (w && w->isVisible()) {
        QApplication::setActiveWindow(w);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(w);
    }
    return w && w->isVisible() ? w : nullptr;
}

// Presses Save by the way given; the close box's Yes answered through the walk's questions.
void saveBy(Walk& walk, QAbstractButton* save, SaveBy how) {
    switch (how) {
    case SaveBy::Button:
        QTest::mouseClick(save, Qt::LeftButton);
        break;
    case SaveBy::AccessKey: {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : walk.screen();
        QTest::keyClick(to, Qt::Key_S, Qt::AltModifier);
        QTest::qWait(150); // the button shows its press for a moment before it clicks
        break;
    }
    case SaveBy::CloseBoxYes:
        walk.prompts.yesToSave = true;
        walk.screen()->close();
        walk.prompts.yesToSave = false;
        break;
    }
    QApplication::processEvents();
}

// A value each kind of box takes, fitting its room: what the office types into a new record.
QString acceptedValue(const QLineEdit* box, int n) {
    const int room = roomOf(box);
    const EntryCheck* c = entryCheckOf(box);
    if (c) {
        switch (c->kind) {
        case EntryCheck::Kind::Whole: return QString::number(std::clamp<qint64>(n + 1, std::max<qint64>(c->min, 0), c->max));
        case EntryCheck::Kind::Decimal: return QString::number(std::max<qint64>(c->min, 0) / 100 + n + 1);
        case EntryCheck::Kind::Date: return c->monthDayOnly ? QStringLiteral("10/0%1").arg(n + 1) : QStringLiteral("10/0%1/26").arg(n + 1);
        case EntryCheck::Kind::Code: return c->codes.value(std::min<int>(n + 1, int(c->codes.size()) - 1)).trimmed();
        case EntryCheck::Kind::Mark: return QStringLiteral("8%1").arg(n);
        case EntryCheck::Kind::Text: break;
        }
    }
    if (!box->inputMask().isEmpty())
        return {};
    return QStringLiteral("Q%1abcdefgh").arg(n).left(std::max(1, std::min(room, 6)));
}

} // namespace

Q_DECLARE_METATYPE(qm::test::SaveBy)
Q_DECLARE_METATYPE(qm::test::Entry)

class TestBoxChecksSample : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareEditorTests(); }
    void cleanup() { closeEditorsAfterTest(); }

    // An access key whose button is off, or that names no button, types nothing into the box or
    // cell that has the focus, in every editor, with Alt or with Meta; nothing is saved.
    void accessKeyTypesNothing_data() {
        QTest::addColumn<QString>("code");
        for (auto it = editors().begin(); it != editors().end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void accessKeyTypesNothing() {
        QFETCH(QString, code);
        Walk walk(code, editors()[code]);
        QVERIFY2(walk.open(), qPrintable(code + QStringLiteral(": not opened; said ") + walk.prompts.texts().join(u'|')));
        const QMap<QString, QByteArray> before = folderState(walk.root());
        QStringList faults;
        int tried = 0;
        for (const QPointer<QLineEdit>& box : walk.boxes()) {
            if (!box || !walk.isOpen() || tried == 3)
                continue;
            // Letters where the box takes them, digits in a box of numbers.
            const EntryCheck* check = entryCheckOf(box);
            const QString keys = !check || entryAcceptsChar(*check, u's') ? QStringLiteral("sbxz") : QStringLiteral("57");
            if (check && !entryAcceptsChar(*check, keys[0]))
                continue;
            ++tried;
            box->setFocus();
            QApplication::processEvents();
            box->selectAll();
            const QString was = box->text();
            QAbstractButton* save = walk.screen()->saveButton();
            const bool saveWas = save && save->isEnabled();
            for (QChar letter : keys) {
                if (letterPressesAButton(walk.screen(), letter))
                    continue;
                for (Qt::KeyboardModifier held : {Qt::AltModifier, Qt::MetaModifier}) {
                    QTest::keyClick(box, letter.toLatin1(), held);
                    QApplication::processEvents();
                    if (!box || !walk.isOpen()) {
                                faults << code + QStringLiteral(": the screen closed at ") + QKeySequence(QKeyCombination(held, keyOf(letter))).toString();
                        break;
                    }
                    if (box->text() != was)
                        faults << QStringLiteral("%1 %2: %3 with %4 typed \"%5\"")
                                      .arg(code, box->objectName(), QString(letter), held == Qt::AltModifier ? QStringLiteral("Alt") : QStringLiteral("Meta"),
                                           box->text());
                    if (save && save->isEnabled() != saveWas)
                        faults << QStringLiteral("%1 %2: %3 lit Save").arg(code, box->objectName(), QString(letter));
                }
            }
        }
        QVERIFY2(tried > 0, qPrintable(code + QStringLiteral(": no box to type into")));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(changedFiles(before, folderState(walk.root())), QStringList());
    }

    // A value dropped into a box that does not have the focus is checked by Save, reached by any
    // way, with the rule leaving the box applies: the files stay as they were, and it is said.
    void dropIntoABoxWithoutTheFocus_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("said");
        QTest::addColumn<SaveBy>("how");
        const QString caution = QStringLiteral("CAUTION: The date you enter must be in the form MM/DD/YY.");
        for (SaveBy how : kSaves) {
            QTest::addRow("calendar's first quarter end, %s", qPrintable(nameOf(how)))
                << "ATED" << "txtque" << "77" << "Check quarters" << how;
            QTest::addRow("account's Date Paid, %s", qPrintable(nameOf(how)))
                << "BLEI" << "txtbk_21" << "13/45/26" << "Error in date format,\nplease reenter (MM/DD/YY)" << how;
            QTest::addRow("student's Enrollment Date, %s", qPrintable(nameOf(how))) << "ATES" << "MEBenrdt" << "13/45/26" << caution << how;
        }
    }
    void dropIntoABoxWithoutTheFocus() {
        QFETCH(QString, code);
        QFETCH(QString, box);
        QFETCH(QString, dropped);
        QFETCH(QString, said);
        QFETCH(SaveBy, how);
        Walk walk(code, editors()[code]);
        QVERIFY(walk.open());
        walk.prompts.inputAnswer = QString(); // a question asking the date again is cancelled
        QLineEdit* target = child<QLineEdit>(walk.screen(), box);
        // An account's first empty payment slot.
        for (int c = 21; code == u"BLEI" && target && !target->text().isEmpty() && c < 61; c += 2)
            target = child<QLineEdit>(walk.screen(), QStringLiteral("txtbk_%1").arg(c));
        QVERIFY(target && target->isVisible() && target->isEnabled());
        const QMap<QString, QByteArray> before = folderState(walk.root());
        const QString was = target->text();
        QVERIFY(target != QApplication::focusWidget());
        QVERIFY(dropText(target, dropped));
        QVERIFY2(target->text() != was, qPrintable(target->text()));
        QVERIFY(target != QApplication::focusWidget());
        QAbstractButton* save = walk.screen()->saveButton();
        QVERIFY(save && save->isEnabled());
        const int asked = int(walk.prompts.log.size());
        saveBy(walk, save, how);
        QCOMPARE(changedFiles(before, folderState(walk.root())), QStringList());
        QVERIFY2(walk.prompts.texts().mid(asked).contains(said), qPrintable(walk.prompts.texts().mid(asked).join(u'|')));
    }

    // Each editor with "Add new" takes a new record after another, three in a row, each with
    // every box typed: each box takes its value, and each Save writes without a refusal. A
    // student added past the roster's end gets the homeroom and grade typed for it.
    void threeNewRecordsInARow_data() {
        QTest::addColumn<QString>("code");
        for (const char* c : {"ATES", "ALEA", "BLEI", "ASED"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void threeNewRecordsInARow() {
        QFETCH(QString, code);
        // Chosen nothing yet: Add new is the first press.
        Walk walk(code, Editor{kAsOpened});
        if (code == u"BLEI") {
            // The school's last three students have no account yet.
            QFile accounts(walk.root() + QStringLiteral("/demodata/SBL.L26"));
            QVERIFY(accounts.resize(accounts.size() - 3 * StudentAccount::kLength));
        }
        const auto open = [&]() -> QWidget* { return code == u"ASED" ? afterSchoolScreen(walk, "CMDASES", "FRMASED") : walk.open(); };
        QPointer<QWidget> screen = open();
        QVERIFY(screen);
        QStringList faults;
        for (int n = 0; n < 3; ++n) {
            // A screen that closes as it saves is opened again for the next.
            if (!screen || !screen->isVisible())
                screen = open();
            QVERIFY(screen);
            auto* add = child<QAbstractButton>(screen, QStringLiteral("sscnn"));
            QVERIFY2(add && add->isVisible() && add->isEnabled(), qPrintable(QStringLiteral("no Add new for record %1").arg(n + 1)));
            add->click();
            QApplication::processEvents();
            const QMap<QString, QByteArray> before = folderState(walk.root());
            const int asked = int(walk.prompts.log.size());
            QMap<QString, QString> typed;
            const QList<QLineEdit*> all = screen->findChildren<QLineEdit*>();
            // A box a screen makes anew while the keys go in counts as typed into no more.
            QList<QPointer<QLineEdit>> boxes(all.begin(), all.end());
            for (QLineEdit* box : boxes) {
                if (!box || !box->isVisible() || box->isReadOnly() || qobject_cast<QAbstractSpinBox*>(box->parentWidget()) ||
                    walk.editor().choosers.contains(box->objectName()) || box->objectName() == u"txtstnu" || box->objectName() == u"TXTfrom")
                    continue;
                const QString value = acceptedValue(box, n);
                if (value.isEmpty())
                    continue;
                const QString name = box->objectName() + u'#' + QString::number(box->property("index").toInt());
                if (!box->isEnabled()) {
                    faults << QStringLiteral("record %1: %2 takes no key").arg(n + 1).arg(name);
                    continue;
                }
                box->setFocus();
                QApplication::processEvents();
                box->selectAll();
                QTest::keyClicks(box, value);
                typed.insert(name, value);
                if (box->text().trimmed().compare(value, Qt::CaseInsensitive) != 0)
                    faults << QStringLiteral("record %1: %2 holds \"%3\", not \"%4\"").arg(n + 1).arg(name, box->text(), value);
            }
            keepScreenShot(screen, QStringLiteral("new-record-%1-%2").arg(code).arg(n + 1));
            const QString hr = typed.value(QStringLiteral("txthr#0")), grade = typed.value(QStringLiteral("txtgr#0"));
            const int number = child<QLabel>(screen, QStringLiteral("lblstn")) ? child<QLabel>(screen, QStringLiteral("lblstn"))->text().trimmed().toInt() : 0;
            QAbstractButton* save = child<QAbstractButton>(screen, QStringLiteral("sscsave"));
            QVERIFY(save);
            QTest::mouseClick(save, Qt::LeftButton);
            QApplication::processEvents();
            for (const QString& said : walk.prompts.texts().mid(asked))
                if (isRefusal(said))
                    faults << QStringLiteral("record %1: refused: %2").arg(n + 1).arg(said);
            if (changedFiles(before, folderState(walk.root())).isEmpty())
                faults << QStringLiteral("record %1: nothing written").arg(n + 1);
            // The roster's record of a student past its end holds the homeroom and grade typed.
            if (code == u"ATES" && !grade.isEmpty()) {
                RecordFile roster(walk.root() + QStringLiteral("/demodata/STUDENT.L26"), ReportCardRecord::kLength, RecordFile::Mode::ReadOnly);
                const ReportCardRecord r(number <= roster.count() ? roster.read(number) : QByteArray());
                if (r.homeroom().trimmed() != hr || r.gradeCode().trimmed().compare(grade, Qt::CaseInsensitive) != 0)
                    faults << QStringLiteral("record %1 (student %2): the roster holds homeroom \"%3\" and grade \"%4\"")
                                  .arg(n + 1).arg(number).arg(r.homeroom(), r.gradeCode());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // A character the files cannot hold is refused where it comes in, and said; the rest goes
    // in composed, a decomposed é as the é the files hold, and is saved so.
    void charactersTheFilesCannotHold_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("box");
        QTest::addColumn<Entry>("how");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QByteArray>("stored");
        const QString rhetoric = QStringLiteral("Rhetoric € 日本 😀 e\u0301 Ω");
        QTest::newRow("book title, pasted") << "BKEB" << "txtbk" << Entry::PasteKeys << rhetoric << QStringLiteral("Rhetoric €   é ")
                                            << QByteArray("Rhetoric \x80   \xE9 ");
        QTest::newRow("book title, by the menu") << "BKEB" << "txtbk" << Entry::MenuPaste << rhetoric << QStringLiteral("Rhetoric €   é ")
                                                 << QByteArray("Rhetoric \x80   \xE9 ");
        QTest::newRow("maiden name, dropped") << "ALEA" << "txtbk_14" << Entry::Drop << QStringLiteral("日本 Ωmega")
                                              << QStringLiteral(" mega") << QByteArray(" MEGA");
    }
    void charactersTheFilesCannotHold() {
        QFETCH(QString, code);
        QFETCH(QString, box);
        QFETCH(Entry, how);
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QFETCH(QByteArray, stored);
        Walk walk(code, editors()[code]);
        QVERIFY(walk.open());
        QLineEdit* target = child<QLineEdit>(walk.screen(), box);
        QVERIFY(target);
        const QMap<QString, QByteArray> before = folderState(walk.root());
        const int asked = int(walk.prompts.log.size());
        QVERIFY(enter(target, text, how));
        QApplication::processEvents();
        // (A cell given the focus again shows its text without its blanks at the ends.)
        QCOMPARE(target->text().trimmed(), kept.trimmed());
        const QStringList said = walk.prompts.texts().mid(asked);
        QVERIFY2(said.size() == 1 && said[0].contains(QStringLiteral("cannot be stored")), qPrintable(said.join(u'|')));
        QAbstractButton* save = walk.screen()->saveButton();
        QVERIFY(save && save->isEnabled());
        QTest::mouseClick(save, Qt::LeftButton);
        QApplication::processEvents();
        const QStringList changed = changedFiles(before, folderState(walk.root()));
        QVERIFY2(!changed.isEmpty(), qPrintable(walk.prompts.texts().join(u'|')));
        bool found = false;
        for (const QString& f : changed) {
            QFile file(walk.root() + u'/' + f);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            found = found || bytes.contains(stored);
            QVERIFY2(!bytes.contains("??"), qPrintable(f));
        }
        QVERIFY2(found, qPrintable(changed.join(u',')));
    }

    // A character a box refuses as typed is refused pasted too, and said: a dash in an
    // alumnus's phone; a comma where commas part the fields of a line becomes the backslash
    // a typed one becomes.
    void refusedAsTypedRefusedAsPasted_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("said");
        QTest::newRow("alumnus's home phone") << "ALEA" << "txtbk_8" << "555-1234" << "5551234" << "SORRY, you cannot enter -'s";
        QTest::newRow("alumnus's work phone") << "ALEA" << "txtbk_10" << "-" << "" << "SORRY, you cannot enter -'s";
        QTest::newRow("an ID file item") << "UTEI" << "txtbk7" << "Smith, Ann" << "Smith\\ Ann" << "";
    }
    void refusedAsTypedRefusedAsPasted() {
        QFETCH(QString, code);
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, said);
        for (Entry how : {Entry::PasteKeys, Entry::MenuPaste, Entry::Drop}) {
            Walk walk(code, editors()[code]);
            QVERIFY(walk.open());
            QLineEdit* target = child<QLineEdit>(walk.screen(), box);
            QVERIFY(target);
            const int asked = int(walk.prompts.log.size());
            QVERIFY(enter(target, pasted, how));
            QApplication::processEvents();
            QCOMPARE(target->text(), kept);
            QCOMPARE(walk.prompts.texts().mid(asked).join(u'|'), said);
        }
    }

    // Quit leaves what is open without saving, whatever a box holds: the refusal is said once,
    // as the box is left, and never again by Quit.
    void quitLeavesWhateverABoxHolds_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("quitButton");
        QTest::addColumn<QString>("how");
        for (const char* how : {"button", "access key"}) {
            QTest::addRow("roster's course, %s", how) << "EEER" << "txtbk" << "999" << "sscquit" << how;
            // (Its access key is the screen's Quit's too: two buttons, neither pressed by it.)
            if (QLatin1String(how) == u"button")
                QTest::addRow("alumnus's payment, %s", how) << "ALEP" << "txbpayam" << "-" << "cmbqpay" << how;
            QTest::addRow("after-school hours, %s", how) << "ASEA" << "txtbk" << "9999" << "sscquit" << how;
        }
        QTest::newRow("roster's course, the close box's No") << "EEER" << "txtbk" << "999" << "sscquit" << "close box";
        QTest::newRow("alumnus's payment, the close box's No") << "ALEP" << "txbpayam" << "-" << "cmbqpay" << "close box";
        QTest::newRow("after-school hours, the close box's No") << "ASEA" << "txtbk" << "9999" << "sscquit" << "close box";
    }
    void quitLeavesWhateverABoxHolds() {
        QFETCH(QString, code);
        QFETCH(QString, box);
        QFETCH(QString, refused);
        QFETCH(QString, quitButton);
        QFETCH(QString, how);
        Walk walk(code, code == u"ASEA" ? Editor{kAsOpened} : editors()[code]);
        QPointer<QWidget> screen;
        if (code == u"ASEA") {
            FRMATEA::setToday([] { return QDate(); });
            screen = afterSchoolScreen(walk, "CMDASEA", "FRMASEA");
            QVERIFY(screen);
            const QString day =
                DayDateCalendar::read(kDemo + QStringLiteral("DAYCDATE.L26")).dateOf(3).toString(QStringLiteral("MM-dd"));
            type(screen, QStringLiteral("TXTDate"), day);
            press(screen, QStringLiteral("SSCSTART"));
        } else {
            screen = walk.open();
        }
        QVERIFY(screen);
        // Every box of a board made, as a click would make it.
        for (CellBoard* board : screen->findChildren<CellBoard*>())
            for (int k = 0; k < board->count(); ++k)
                if (board->cellKind(k) == CellBoard::Kind::Box && board->isCellShown(k) && board->isCellEnabled(k))
                    board->widget(k);
        QLineEdit* target = nullptr;
        for (QLineEdit* e : screen->findChildren<QLineEdit*>(box)) {
            const EntryCheck* check = entryCheckOf(e);
            if (!target && e->isVisible() && e->isEnabled() && !e->isReadOnly() && check && !entryProblem(refused, *check).isEmpty())
                target = e;
        }
        QVERIFY2(target, qPrintable(box));
        const QMap<QString, QByteArray> before = folderState(walk.root());
        QVERIFY(enter(target, refused, Entry::PasteKeys));
        QCOMPARE(target->text(), refused);
        QPointer<QAbstractButton> quit = child<QAbstractButton>(screen, quitButton);
        QVERIFY(quit && quit->isEnabled());
        const int asked = int(walk.prompts.log.size());
        if (how == u"button") {
            QTest::mouseClick(quit, Qt::LeftButton);
        } else if (how == u"access key") {
            QTest::keyClick(target, Qt::Key_Q, Qt::AltModifier);
        } else {
            walk.prompts.noToSave = true;
            screen->close();
            walk.prompts.noToSave = false;
        }
        QApplication::processEvents();
        QTest::qWait(150);
        QStringList said = walk.prompts.texts().mid(asked);
        said.removeAll(QStringLiteral("Do you wish to save your work?"));
        QCOMPARE(said, QStringList());
        QVERIFY2(!screen || !quit || !quit->isVisible() || !quit->isEnabled() || !screen->isVisible(), "Quit left nothing");
        QCOMPARE(changedFiles(before, folderState(walk.root())), QStringList());
    }

    // A drop or paste past a box's room names the box and says what it would have held; a
    // date is refused whole, never cut into another date; a one-character box says "1
    // character".
    void pastPastTheRoomSaid_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("said");
        QTest::newRow("a student's sex") << "ATES" << "txtbk#23" << "Male" << "M" << "Sex: this box holds at most 1 character; \"M\" is kept.";
        QTest::newRow("a payment's date") << "BLEI" << "txtbk_21" << "01/05/2026" << ""
                                          << "Date Paid: this box holds at most 8 characters; \"01/05/2026\" does not fit and "
                                             "\"01/05/2026\" was not put in.";
        QTest::newRow("a calendar day") << "ATED" << "txtbk#0" << "12/25/26" << ""
                                        << "Day 1: this box holds at most 5 characters; \"12/25/26\" does not fit and \"12/25/26\" "
                                           "was not put in.";
        QTest::newRow("the school code") << "UTEI" << "txtbk2" << "ABCDEF" << "AB"
                                         << "School Code: this box holds at most 2 characters; \"AB\" is kept.";
    }
    void pastPastTheRoomSaid() {
        QFETCH(QString, code);
        QFETCH(QString, box);
        QFETCH(QString, dropped);
        QFETCH(QString, kept);
        QFETCH(QString, said);
        Walk walk(code, editors()[code]);
        QVERIFY(walk.open());
        const QStringList named = box.split(u'#');
        QLineEdit* target = nullptr;
        for (QLineEdit* e : walk.screen()->findChildren<QLineEdit*>(named[0]))
            if (named.size() == 1 || e->property("index").toInt() == named[1].toInt())
                target = target ? target : e;
        if (!target && code == u"ATED") // a day's box is made when it is reached
            if (auto* board = walk.screen()->findChild<CellBoard*>())
                target = qobject_cast<QLineEdit*>(board->widget(1));
        QVERIFY2(target, qPrintable(box));
        target->clear();
        const int asked = int(walk.prompts.log.size());
        QVERIFY(enter(target, dropped, Entry::Drop));
        QApplication::processEvents();
        QCOMPARE(target->text(), kept);
        QCOMPARE(walk.prompts.texts().mid(asked).join(u'|'), said);
    }

    // The ID file's editor: a drop is work to save, as typing is, and the close box asks.
    void idFileDropIsWorkToSave() {
        Walk walk(QStringLiteral("UTEI"), editors()[QStringLiteral("UTEI")]);
        QVERIFY(walk.open());
        auto* editor = qobject_cast<FRMUTEI*>(walk.screen());
        QVERIFY(editor);
        QVERIFY(!editor->sscsave->isEnabled());
        QVERIFY(dropText(editor->txtbk[7], QStringLiteral("Jo")));
        QVERIFY(editor->sscsave->isEnabled());
        walk.prompts.answer(MsgCancel);
        editor->close();
        QVERIFY(walk.prompts.texts().contains(QStringLiteral("Do you wish to save your work?")));
        QVERIFY(editor->isVisible());
    }
};

QTEST_MAIN(TestBoxChecksSample)
#include "tst_box_checks_sample.moc"
