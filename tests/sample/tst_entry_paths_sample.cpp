// Every editor of the main menu, on the sample school as shipped, opened as the office opens it
// and a record opened: each box it shows takes a value by every way text enters a box (typed,
// the paste keys, the context menu's Paste, the middle button, a drop) and is saved by every way
// Save is reached (its button, its access key, the close box's Yes). An impossible value is
// never saved, whatever the way: the folder stays as it was, the box keeps what was typed. A
// text past a box's room is cut with the cut said; a control character never stays in a box;
// Save lights at every change, and a cell that looks typed into when typed looks so when
// pasted into.
#include "app/register_all.h"
#include "attendance/data/day_date_calendar.h"
#include "books/book_list_editor.h"
#include "books/data/book_record.h"
#include "books/data/locker_record.h"
#include "books/locker_editor.h"
#include "sample_menu_start.h"
#include "shell/checked_entry.h"
#include "shell/grid_cells.h"
#include "shell/screen_base.h"
#include "test_support.h"
#include "paste_ways.h"
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QScrollBar>
#include <QContextMenuEvent>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <functional>

using namespace qm;
using namespace qm::test;

namespace {

const QString kDemo = QStringLiteral("demodata/");

// The ways text enters a box, and the ways Save is reached.
enum class Entry { Typed, PasteKeys, MenuPaste, MiddleButton, Drop };
enum class SaveBy { Button, AccessKey, CloseBoxYes };
const Entry kEntries[] = {Entry::Typed, Entry::PasteKeys, Entry::MenuPaste, Entry::MiddleButton, Entry::Drop};
const SaveBy kSaves[] = {SaveBy::Button, SaveBy::AccessKey, SaveBy::CloseBoxYes};

QString nameOf(Entry e) {
    switch (e) {
    case Entry::Typed: return QStringLiteral("typed");
    case Entry::PasteKeys: return QStringLiteral("paste keys");
    case Entry::MenuPaste: return QStringLiteral("context menu's Paste");
    case Entry::MiddleButton: return QStringLiteral("middle button");
    case Entry::Drop: return QStringLiteral("drop");
    }
    return {};
}

QString nameOf(SaveBy s) {
    switch (s) {
    case SaveBy::Button: return QStringLiteral("Save's button");
    case SaveBy::AccessKey: return QStringLiteral("Save's access key");
    case SaveBy::CloseBoxYes: return QStringLiteral("the close box's Yes");
    }
    return {};
}

// Questions answered as the office answers them: Yes to saving when the test closes the
// window so, the value a box had when a screen asks for a value again.
class OfficePrompts : public ScriptedPrompts {
public:
    bool yesToSave = false;
    QString inputAnswer;
    int message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) override {
        if (yesToSave && text == u"Do you wish to save your work?") {
            log.append({QStringLiteral("message"), text, title});
            return MsgYes;
        }
        return ScriptedPrompts::message(text, buttons, icon, title, defaultButton);
    }
    QString input(const QString& prompt, const QString& title, const QString&) override {
        log.append({QStringLiteral("input"), prompt, title});
        return inputAnswer;
    }
};

template <class W = QWidget>
W* child(QWidget* screen, const QString& name, int index = 0) {
    const QList<W*> all = screen->findChildren<W*>(name);
    return index < all.size() ? all[index] : nullptr;
}

// As the mouse presses it: the button takes the focus, then runs.
void press(QWidget* screen, const QString& name, int index = 0) {
    auto* b = child<QAbstractButton>(screen, name, index);
    if (!b || !b->isEnabled()) {
        qWarning("no button %s to press", qPrintable(name));
        return;
    }
    if (b->focusPolicy() & Qt::ClickFocus)
        b->setFocus(Qt::MouseFocusReason);
    b->click();
    QApplication::processEvents();
}

void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
}

void type(QWidget* screen, const QString& name, const QString& text, bool enter = false) {
    QLineEdit* e = child<QLineEdit>(screen, name);
    if (!e) {
        qWarning("no box %s to type into", qPrintable(name));
        return;
    }
    typeInto(e, text);
    if (enter)
        QTest::keyClick(e, Qt::Key_Return);
    QApplication::processEvents();
}

void chooseRow(QWidget* screen, const QString& list, int row) {
    auto* l = child<QListWidget>(screen, list);
    if (!l || l->count() <= row) {
        qWarning("no row %d in %s", row, qPrintable(list));
        return;
    }
    l->setCurrentRow(row);
    emit l->itemClicked(l->item(row));
}

// The database letter frame's A, then its Edit.
void databaseA(QWidget* s) {
    if (auto* a = child<QRadioButton>(s, QStringLiteral("Option1")))
        a->click();
    press(s, QStringLiteral("SSCsn"));
}

QString schoolDay(int day) {
    return DayDateCalendar::read(kDemo + QStringLiteral("DAYDATE.L26")).dateOf(day).toString(QStringLiteral("MM-dd"));
}

// An editor of the menu: how its record is opened, the boxes that only choose what is edited,
// and values a box's own check refuses where the helper's does not wire one.
struct Editor {
    std::function<void(QWidget*)> open;
    QStringList choosers = {QStringLiteral("txtstnu"), QStringLiteral("TXTstnu"), QStringLiteral("txbalum")};
    QHash<QString, QString> ownImpossible; // box name -> a value its screen's own check refuses
    bool asksAgain = false;                // that check asks for the value until it is acceptable
    QString save;                          // the button that saves what the boxes hold, where not Save
    QStringList notLightingSave;           // boxes whose change alone leaves it off, as the screen says
};

const std::function<void(QWidget*)> kAsOpened = [](QWidget*) {};

// Student 2 chosen by number: Edit pressed where the screen has it, else Enter.
std::function<void(QWidget*)> studentNumber(const char* box = "txtstnu") {
    return [box](QWidget* s) {
        auto* edit = child<QAbstractButton>(s, QStringLiteral("SSCsn"));
        type(s, QLatin1String(box), QStringLiteral("2"), !(edit && edit->isVisible()));
        if (edit && edit->isVisible() && edit->isEnabled())
            press(s, QStringLiteral("SSCsn"));
    };
}

// Every editor the menu opens, by option code; one row of an option table for each screen and
// each way the screen is opened that shows other boxes.
const QMap<QString, Editor>& editors() {
    static const QMap<QString, Editor> table = [] {
        QMap<QString, Editor> t;
        const auto add = [&t](const char* code, std::function<void(QWidget*)> open, const QStringList& choosers = {}) {
            Editor& e = t[QLatin1String(code)];
            e.open = std::move(open);
            e.choosers << choosers;
            return &e;
        };
        for (const char* c : {"ALEC", "BKED", "DTET", "EEED", "EEEP", "SPEC", "EEEC", "EEEE", "EEEF", "BKEB", "BKEL", "DTEN",
                              "DTRA", "DTEO", "BLEC", "SCED", "SCSC", "UTTF", "RCTB", "RCTG"})
            add(c, kAsOpened);
        Editor* calendar = add("ATED", kAsOpened);
        calendar->ownImpossible.insert(QStringLiteral("txtbk"), QStringLiteral("13-45"));
        calendar->asksAgain = true;
        add("ATEA", [](QWidget* s) {
            type(s, QStringLiteral("TXTDate"), schoolDay(5));
            press(s, QStringLiteral("SSCSTART"));
        });
        for (const char* c : {"ALEA", "ATES", "BLEI", "EEER", "SPES", "SCAR", "SCES"})
            add(c, studentNumber());
        add("DTAE", [](QWidget* s) { press(s, QStringLiteral("SSCSTART")); });
        t[QStringLiteral("DTRA")].choosers << QStringLiteral("TXTDate");
        // A payment is kept by Record, which the amount turns on; the comment goes with it.
        Editor* payments = add("BLEP", [](QWidget* s) {
            press(s, QStringLiteral("sscbegin"));
            studentNumber()(s);
        });
        payments->save = QStringLiteral("sscrecord");
        payments->notLightingSave << QStringLiteral("TXTComm");
        for (const char* c : {"SLME", "STMA"})
            add(c, [](QWidget* s) {
                type(s, QStringLiteral("TXTstnu"), QStringLiteral("2"));
                press(s, QStringLiteral("SSCSN"));
            });
        add("WPDL", [](QWidget* s) {
            child<QLineEdit>(s, QStringLiteral("txtFLNA"))->setText(QStringLiteral("HONOR.LSS"));
            press(s, QStringLiteral("SSCEDIT"));
        }, {QStringLiteral("txtFLNA")});
        // A class of the first teacher, its first quarter unlocked.
        const auto classList = [](QWidget* s) {
            chooseRow(s, QStringLiteral("flbteas"), 0);
            press(s, QStringLiteral("SSCsn"));
            chooseRow(s, QStringLiteral("lstcour"), 0);
            press(s, QStringLiteral("sscedits"));
            press(s, QStringLiteral("Check1_0"));
        };
        add("EEEG", classList);
        add("SPER", classList);
        for (const char* c : {"DBES", "DBMS"})
            add(c, databaseA);
        add("DBED", [](QWidget* s) {
            databaseA(s);
            type(s, QStringLiteral("txtsren"), QStringLiteral("2"), true);
        }, {QStringLiteral("txtsren")});
        add("SCAS", [](QWidget* s) { press(s, QStringLiteral("cmdupd")); });
        // A gift of the log kept: the amount is written by Enter.
        for (const char* c : {"ALEP", "ALEL"})
            add(c, [](QWidget* s) {
                press(s, QStringLiteral("OPTOLD"));
                press(s, QStringLiteral("SSCCONT"));
                studentNumber()(s);
            })->save = QLatin1String(c) == u"ALEP" ? QStringLiteral("cmbpayen") : QStringLiteral("cmbplen");
        add("WPER", [](QWidget* s) {
            child<QLineEdit>(s, QStringLiteral("txtFLNA"))->setText(QStringLiteral("GRADE8.RUL"));
            press(s, QStringLiteral("SSCsn"));
        }, {QStringLiteral("txtFLNA")});
        // The juniors' permanent records, the first of them opened.
        const auto juniors = [](QWidget* s) {
            if (auto* year = child<QScrollBar>(s, QStringLiteral("HSCYEAR")))
                year->setValue(2028);
            press(s, QStringLiteral("CMDedit"));
        };
        const auto firstJunior = [](QWidget* s) {
            if (auto* list = child<QComboBox>(s, QStringLiteral("Cmbs")))
                list->setCurrentIndex(0);
        };
        add("RCET", juniors);
        add("RCEB", [=](QWidget* s) {
            juniors(s);
            firstJunior(s);
            press(s, QStringLiteral("SSCsn"));
        });
        add("RCED", [=](QWidget* s) {
            juniors(s);
            firstJunior(s);
            press(s, QStringLiteral("OptFile"), 2);
            press(s, QStringLiteral("SSCsn"));
        });
        add("UTFF", [](QWidget* s) {
            if (auto* file = child<QRadioButton>(s, QStringLiteral("OptFile")))
                file->click();
            press(s, QStringLiteral("optprint"), 1);
            press(s, QStringLiteral("cmdprint"));
        });
        add("SCEC", [](QWidget* s) {
            press(s, QStringLiteral("optuse_0"));
            press(s, QStringLiteral("CMDContEC"));
        });
        return t;
    }();
    return table;
}

// Screens of the menu with a Save button that are no editor of typed values, and why.
const QMap<QString, QString>& notEditors() {
    static const QMap<QString, QString> table = {
        {QStringLiteral("LUFC"), QStringLiteral("a run: its Begin takes no typed value")},
        {QStringLiteral("LUMY"), QStringLiteral("a run: its Begin takes no typed value")},
        {QStringLiteral("UTCY"), QStringLiteral("a choice of two options")},
        {QStringLiteral("UTPS"), QStringLiteral("a run: its Begin takes no typed value")},
        {QStringLiteral("UTNY"), QStringLiteral("a run: its Begin takes no typed value")},
        {QStringLiteral("SCTD"), QStringLiteral("a run: its Save takes no typed value")},
        {QStringLiteral("BLZA"), QStringLiteral("a run: its Begin takes no typed value")},
        {QStringLiteral("EEEL"), QStringLiteral("a run: its Start takes no typed value")},
        {QStringLiteral("LUBK"), QStringLiteral("a backup: its one box names a folder")},
        {QStringLiteral("BLBB"), QStringLiteral("a backup: its one box names a folder")},
        {QStringLiteral("UTBK"), QStringLiteral("a backup: its one box names a folder")},
        {QStringLiteral("DBDD"), QStringLiteral("its boxes are marked by a click, never typed into")},
        {QStringLiteral("WPED"), QStringLiteral("a document's many lines in one text area, no field of a record")},
        {QStringLiteral("DBDR"), QStringLiteral("its boxes are marked by a click, never typed into")},
    };
    return table;
}

// Every file of the school's folders with its bytes' digest: what a save would change.
QMap<QString, QByteArray> folderState(const QString& root) {
    QMap<QString, QByteArray> state;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (rel.startsWith(QLatin1String(".settings")))
            continue;
        QFile f(path);
        state.insert(rel, f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                                      : QByteArray("unreadable"));
    }
    return state;
}

QStringList changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" (gone)");
    return changed;
}

bool holdsControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return (c.unicode() > 0 && c.unicode() < 32) || c.unicode() == 0x7F; });
}

// Puts the value into the box by the way given, over what the box held. False when the way is
// not there on this desktop (a middle-button paste needs the desktop's selection).
bool enter(QLineEdit* box, const QString& value, Entry how) {
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    switch (how) {
    case Entry::Typed:
        for (QChar c : value) {
            // A control character comes as a key's text all the same.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            if (c.unicode() >= 32 && c.unicode() != 0x7F)
                QTest::keyClick(box, c.toLatin1());
            else
                QCoreApplication::sendEvent(box, &press);
        }
        return true;
    case Entry::PasteKeys:
        QGuiApplication::clipboard()->setText(value);
        QTest::keySequence(box, QKeySequence::Paste);
        return true;
    case Entry::MenuPaste: {
        QGuiApplication::clipboard()->setText(value);
        if (!pasteByMenu(box))
            qWarning("no context menu with Paste on %s", qPrintable(box->objectName()));
        // The window is active again once its popup closes, as the desktop makes it.
        box->window()->activateWindow();
        QApplication::setActiveWindow(box->window());
        return true;
    }
    case Entry::MiddleButton:
        if (!QGuiApplication::clipboard()->supportsSelection())
            return false;
        QGuiApplication::clipboard()->setText(value, QClipboard::Selection);
        box->setText(QString());
        QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(2, box->height() / 2));
        return true;
    case Entry::Drop:
        box->setText(QString());
        dropText(box, value);
        return true;
    }
    return false;
}

// The most characters the box takes.
int roomOf(const QLineEdit* box) {
    int room = box->maxLength();
    if (const EntryCheck* c = entryCheckOf(box); c && c->kind == EntryCheck::Kind::Text && c->maxLength > 0)
        room = std::min(room, c->maxLength);
    return room;
}

// A value the box's check refuses that fits the box, or none.
QString impossibleFor(const QLineEdit* box) {
    const EntryCheck* c = entryCheckOf(box);
    if (!c)
        return {};
    const int room = roomOf(box);
    const auto fits = [room](const QString& v) { return v.size() <= room ? v : QString(); };
    switch (c->kind) {
    case EntryCheck::Kind::Whole:
    case EntryCheck::Kind::Decimal: {
        const QString past = c->kind == EntryCheck::Kind::Whole ? QString::number(c->max + 1) : QString::number(c->max / 100 + 1);
        if (!fits(past).isEmpty() && c->max < 1000000)
            return past;
        if (c->min > 0)
            return QString::number(c->kind == EntryCheck::Kind::Whole ? c->min - 1 : 0);
        return c->min == 0 ? fits(QStringLiteral("-5")) : QString();
    }
    case EntryCheck::Kind::Date:
        return fits(c->monthDayOnly ? QStringLiteral("13/45") : QStringLiteral("13/45/26"));
    case EntryCheck::Kind::Code:
        return c->codes.contains(QStringLiteral("#")) ? QString() : QStringLiteral("#");
    case EntryCheck::Kind::Mark: return fits(QStringLiteral("8A"));
    case EntryCheck::Kind::Text: return {};
    }
    return {};
}

bool typable(const QLineEdit* box, const QString& value) {
    const EntryCheck* c = entryCheckOf(box);
    if (!c)
        return true;
    const bool number = c->kind == EntryCheck::Kind::Whole || c->kind == EntryCheck::Kind::Decimal;
    return std::all_of(value.begin(), value.end(), [&](QChar ch) { return entryAcceptsChar(*c, ch) || (number && ch == u'-'); });
}

// One run of the walk: a school, the menu, the editor opened again whenever a save closed it.
class Walk {
    Sandbox m_sb; // first: the prompts below answer in place of its own

public:
    Walk(const QString& code, const Editor& editor) : m_code(code), m_editor(editor) {
        copySampleSchool(m_sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        m_menu = loadMenu();
    }
    ~Walk() { closeAllScreens(); }

    QepScreen* open() {
        closeScreensKeepMenu();
        qep().ReturnMenu = 0;
        if (!m_menu)
            return nullptr;
        m_menu->show();
        m_screen = qobject_cast<QepScreen*>(startMenuOption(*m_menu, *shownMenuRow(m_code)));
        if (!m_screen)
            return nullptr;
        QApplication::setActiveWindow(m_screen);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(m_screen);
        if (qEnvironmentVariableIsSet("WALKDEBUG")) qDebug() << "opened" << active << QApplication::activeWindow() << m_screen;
        m_editor.open(m_screen);
        QApplication::processEvents();
        return m_screen;
    }
    QepScreen* screen() const { return m_screen; }
    bool isOpen() const { return m_screen && m_screen->isVisible(); }
    OfficePrompts prompts;
    QString root() const { return m_sb.path(); }
    QStringList faults;

    // The boxes the office types into, one of each kind of box the screen shows (a grid's
    // column is one kind), by their names and their checks.
    QList<QPointer<QLineEdit>> boxes() const {
        QList<QPointer<QLineEdit>> out;
        QSet<QString> kinds;
        for (QLineEdit* b : m_screen->findChildren<QLineEdit*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->isReadOnly() || m_editor.choosers.contains(b->objectName()) ||
                qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
                continue;
            const EntryCheck* c = entryCheckOf(b);
            const QString kind = b->objectName() + u'|' + (c ? c->field + u'|' + QString::number(int(c->kind)) : QString()) + u'|' +
                                 QString::number(roomOf(b));
            if (!kinds.contains(kind)) {
                kinds.insert(kind);
                out << b;
            }
        }
        return out;
    }

    // The box found again after the screen was opened anew: the same name, the same place.
    QLineEdit* again(const QString& name, int place) const {
        const QList<QLineEdit*> all = m_screen ? m_screen->findChildren<QLineEdit*>(name) : QList<QLineEdit*>();
        return place < all.size() ? all[place] : nullptr;
    }

private:
    QString m_code;
    Editor m_editor;
    FRMQEP* m_menu = nullptr;
    QPointer<QepScreen> m_screen;
};

// Back to what it held, as typing would put it back; a blank cell is left unmodified, as the
// screen showed it.
void restore(QLineEdit* box, const QString& original) {
    if (!box)
        return;
    box->setFocus();
    box->selectAll();
    if (original.isEmpty())
        box->setText(original);
    else
        box->insert(original);
    box->clearFocus();
    QApplication::processEvents();
}

QString where(const QString& code, const QLineEdit* box) {
    QString field;
    if (const EntryCheck* c = entryCheckOf(box))
        field = c->field;
    return code + u' ' + box->objectName() + (field.isEmpty() ? QString() : QStringLiteral(" (") + field + u')');
}

} // namespace

class TestEntryPathsSample : public QObject {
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

    // Every option of the menu whose screen has a Save is an editor of the walk below, or is
    // named as no editor of typed values.
    void everyEditorWalked() {
        Sandbox sb;
        copySampleSchool(sb.path());
        qep().IdItems = readIdFile(QStringLiteral("QEPDEMO.DAT")).items;
        setFoldersFromItems();
        FRMQEP* menu = loadMenu();
        QVERIFY(menu);
        QStringList missing;
        QSet<QString> seen;
        for (const MenuOption& o : menuOptions()) {
            const QString code = QLatin1String(o.code);
            if (!o.form || seen.contains(code))
                continue;
            seen.insert(code);
            auto* s = qobject_cast<QepScreen*>(startMenuOption(*menu, *shownMenuRow(code)));
            if (s && s->saveButton() && !editors().contains(code) && !notEditors().contains(code))
                missing << code + u' ' + QLatin1String(o.form);
            closeScreensKeepMenu();
            qep().ReturnMenu = 0;
            menu->show();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    }

    // The table of editors: each box of each, by every way in and every way to Save.
    void everyEditorChecksEveryWay_data() {
        QTest::addColumn<QString>("code");
        for (auto it = editors().begin(); it != editors().end(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void everyEditorChecksEveryWay() {
        QFETCH(QString, code);
        const Editor& editor = editors()[code];
        Walk walk(code, editor);
        QepScreen* screen = walk.open();
        QVERIFY2(screen, qPrintable(code + QStringLiteral(": not opened; said ") + walk.prompts.texts().join(u'|')));
        const auto saveOf = [&](QepScreen* s) {
            return editor.save.isEmpty() ? s->saveButton() : child<QAbstractButton>(s, editor.save);
        };
        // A screen whose Save is on from the start runs a job: its Save tells no unsaved work.
        const bool saveTellsWork = saveOf(screen) && !saveOf(screen)->isEnabled();
        const QList<QPointer<QLineEdit>> boxes = walk.boxes();
        if (boxes.isEmpty()) {
            QStringList shown;
            for (QWidget* w : screen->findChildren<QWidget*>())
                if (w->isVisible() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QListWidget*>(w)))
                    shown << w->objectName() + (w->isEnabled() ? QString() : QStringLiteral("(off)"))
                                 + (qobject_cast<QLineEdit*>(w) && qobject_cast<QLineEdit*>(w)->isReadOnly() ? QStringLiteral("(read only)") : QString());
            QFAIL(qPrintable(code + QStringLiteral(": no box to type into; shown: ") + shown.join(u' ') + u'\n' + walk.prompts.texts().join(u'|')));
        }
        QStringList& faults = walk.faults;
        for (const QPointer<QLineEdit>& found : boxes) {
            QPointer<QLineEdit> box = found;
            if (!box || !walk.isOpen())
                break;
            const QString name = box->objectName();
            const int place = int(walk.screen()->findChildren<QLineEdit*>(name).indexOf(box));
            const QString original = box->text();
            const int room = roomOf(box);
            const EntryCheck* check = entryCheckOf(box);
            const bool textual = !check || check->kind == EntryCheck::Kind::Text;
            QString impossible = editor.ownImpossible.value(name, impossibleFor(box));
            struct Value {
                QString what, text;
            };
            QVector<Value> values;
            // (A box with an input mask takes only what the mask lets in.)
            if (textual && room < 1000 && box->inputMask().isEmpty())
                values.push_back({QStringLiteral("too long"), QStringLiteral("Wxyzabcdefghijklmnopqrstuv").repeated(room / 26 + 1).left(room + 4)});
            values.push_back({QStringLiteral("a control character"), (textual ? QStringLiteral("A\x7f" "B\tC") : QStringLiteral("1\x7f" "2")).left(std::max(1, room))});
            if (!impossible.isEmpty() && !editor.asksAgain)
                values.push_back({QStringLiteral("impossible"), impossible});
            const QString boxName = where(code, box);
            walk.prompts.inputAnswer = original;
            bool typedLook = false;
            QElapsedTimer stepTimer;
            stepTimer.start();
            for (Entry how : kEntries) {
                for (const Value& v : values) {
                    if (!box || !walk.isOpen())
                        break;
                    if (how == Entry::Typed && (v.what == u"too long" && !check)) // a grid's cell moves on when full
                        continue;
                    if (how == Entry::Typed && !typable(box, v.text))
                        continue;
                    const QString at = boxName + QStringLiteral(", ") + v.what + QStringLiteral(", ") + nameOf(how);
                    QAbstractButton* save = saveTellsWork && !editor.notLightingSave.contains(name) ? saveOf(walk.screen()) : nullptr;
                    if (save)
                        save->setEnabled(false);
                    clearTypedMark(box);
                    const int asked = int(walk.prompts.log.size());
                    const QString before = box->text();
                    if (!enter(box, v.text, how))
                        continue;
                    QApplication::processEvents();
                    if (!box)
                        break;
                    const QString now = box->text();
                    if (holdsControl(now))
                        faults << at + QStringLiteral(": the box holds a control character");
                    // (The alumni editor puts a box in capitals as the menu takes the focus.)
                    if (v.what == u"too long" && now.compare(v.text.left(room), Qt::CaseInsensitive) != 0)
                        faults << at + QStringLiteral(": the box holds \"%1\"").arg(now);
                    // A box that picks a record at each keystroke empties itself of a number past
                    // the file's end, saying so.
                    const bool emptiedWithAWord = now.isEmpty() && int(walk.prompts.log.size()) > asked;
                    // A character the box's screen takes no part of is refused as it is typed.
                    const bool refusedAsTyped = how == Entry::Typed && now == before;
                    if (v.what == u"impossible" && now != v.text && !emptiedWithAWord && !refusedAsTyped)
                        faults << at + QStringLiteral(": the box holds \"%1\", not what was put in").arg(now);
                    if (now != before && save && !save->isEnabled())
                        faults << at + QStringLiteral(": Save stays off");
                    if (how == Entry::Typed)
                        typedLook = typedLook || isTypedCell(box);
                    else if (typedLook && now != before && !isTypedCell(box))
                        faults << at + QStringLiteral(": the cell does not look typed into");
                    box->clearFocus();
                    QApplication::processEvents();
                    const QString said = walk.prompts.texts().mid(asked).join(u'|');
                    if (qEnvironmentVariableIsSet("WALKDEBUG")) qDebug() << at << now << said << QApplication::activeWindow() << stepTimer.restart();
                    if (v.what == u"too long" && !said.contains(QStringLiteral("holds at most %1 characters").arg(room)))
                        faults << at + QStringLiteral(": the cut is not said (%1)").arg(said);
                    restore(box, original);
                    QApplication::processEvents();
                }
            }
            if (impossible.isEmpty())
                continue;
            // The impossible value, and each way to Save.
            for (SaveBy saveBy : kSaves) {
                if (!walk.isOpen()) {
                    walk.open();
                    box = walk.again(name, place);
                }
                if (!box || !walk.isOpen()) {
                    faults << boxName + QStringLiteral(": not found again to save by ") + nameOf(saveBy);
                    break;
                }
                QAbstractButton* save = saveOf(walk.screen());
                // The close box asks about the screen's own Save only.
                if (saveBy == SaveBy::CloseBoxYes && save != walk.screen()->saveButton())
                    continue;
                const QString at = boxName + QStringLiteral(", \"%1\" saved by ").arg(impossible) + nameOf(saveBy);
                const QMap<QString, QByteArray> before = folderState(walk.root());
                int asked = int(walk.prompts.log.size());
                enter(box, impossible, Entry::PasteKeys);
                QApplication::processEvents();
                // Refused as it went in (a box that picks a record at each keystroke, a code
                // cell that takes only its codes): nothing impossible is left to save.
                if (box->text() != impossible) {
                    if (int(walk.prompts.log.size()) == asked)
                        faults << at + QStringLiteral(": the box holds \"%1\" without a word").arg(box->text());
                    restore(box, original);
                    break;
                }
                asked = int(walk.prompts.log.size());
                if (save && !save->isEnabled())
                    faults << at + QStringLiteral(": Save stays off");
                const QPointer<QAbstractButton> pressed = save;
                switch (saveBy) {
                case SaveBy::Button:
                    if (save && save->isEnabled())
                        QTest::mouseClick(save, Qt::LeftButton);
                    break;
                case SaveBy::AccessKey: {
                    const QString caption = save ? save->text() : QString();
                    const int amp = int(caption.indexOf(u'&'));
                    QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : walk.screen();
                    if (amp >= 0 && amp + 1 < caption.size())
                        QTest::keyClick(to, caption.at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
                    QTest::qWait(150); // the button's press shows for a moment before it clicks
                    break;
                }
                case SaveBy::CloseBoxYes:
                    walk.prompts.yesToSave = true;
                    walk.screen()->close();
                    walk.prompts.yesToSave = false;
                    break;
                }
                QApplication::processEvents();
                if (qEnvironmentVariableIsSet("WALKDEBUG")) qDebug() << at << (box ? box->text() : "gone") << walk.prompts.texts().mid(asked) << QApplication::focusWidget() << QApplication::activeWindow();
                const QStringList changed = changedFiles(before, folderState(walk.root()));
                if (!changed.isEmpty())
                    faults << at + QStringLiteral(": written to ") + changed.join(QStringLiteral(", "));
                if (int(walk.prompts.log.size()) == asked && (saveBy != SaveBy::CloseBoxYes || walk.isOpen()))
                    faults << at + QStringLiteral(": nothing said");
                if (!walk.isOpen()) {
                    // A close box that asks nothing leaves without saving.
                    const bool askedToSave = walk.prompts.texts().mid(asked).contains(QStringLiteral("Do you wish to save your work?"));
                    if (!editor.asksAgain && (saveBy != SaveBy::CloseBoxYes || askedToSave))
                        faults << at + QStringLiteral(": the screen closed");
                    continue;
                }
                if (box && !editor.asksAgain) {
                    // (A box that empties itself of a refused number says so and keeps nothing.)
                    if (box->text() != impossible && !(check && check->emptyWhenRefused && box->text().isEmpty()))
                        faults << at + QStringLiteral(": the box holds \"%1\"").arg(box->text());
                    if (!QTest::qWaitFor([&] { return box && box->hasFocus(); }, 2000))
                        faults << at + QStringLiteral(": the box does not get the focus back");
                    else if (box->selectedText() != box->text())
                        faults << at + QStringLiteral(": the value is not selected");
                }
                restore(box, original);
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestEntryPathsSample)
#include "tst_entry_paths_sample.moc"
