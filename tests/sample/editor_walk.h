#pragma once
// The editors of the main menu as a test walks them on the sample school as shipped: how each is
// opened and its record chosen, the ways text enters a box and Save is reached, the questions
// answered as the office answers them, and the folder's state to tell what a step wrote.
#include "app/register_all.h"
#include "attendance/data/day_date_calendar.h"
#include "sample_menu_start.h"
#include "shell/checked_entry.h"
#include "shell/grid_cells.h"
#include "shell/screen_base.h"
#include "test_support.h"
#include "paste_ways.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <functional>
#include <sys/stat.h>

namespace qm::test {

// What a test of the sample's editors starts with, and what ends each of its functions: no
// screen left open, the menu to come back to and Insert as at the start.
inline void prepareEditorTests() {
    mapLineDrawFonts();
    registerAllScreens();
}
inline void closeEditorsAfterTest() {
    qep().ReturnMenu = 0;
    InsertMode::instance().set(false);
    closeAllScreens();
}

inline const QString kDemo = QStringLiteral("demodata/");

// The ways text enters a box, and the ways Save is reached.
enum class Entry { Typed, PasteKeys, MenuPaste, MiddleButton, Drop };
enum class SaveBy { Button, AccessKey, CloseBoxYes };
inline const Entry kEntries[] = {Entry::Typed, Entry::PasteKeys, Entry::MenuPaste, Entry::MiddleButton, Entry::Drop};
inline const SaveBy kSaves[] = {SaveBy::Button, SaveBy::AccessKey, SaveBy::CloseBoxYes};

inline QString nameOf(Entry e) {
    switch (e) {
    case Entry::Typed: return QStringLiteral("typed");
    case Entry::PasteKeys: return QStringLiteral("paste keys");
    case Entry::MenuPaste: return QStringLiteral("context menu's Paste");
    case Entry::MiddleButton: return QStringLiteral("middle button");
    case Entry::Drop: return QStringLiteral("drop");
    }
    return {};
}

inline QString nameOf(SaveBy s) {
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
    bool noToSave = false;
    QString inputAnswer;
    int message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) override {
        if ((yesToSave || noToSave) && text == u"Do you wish to save your work?") {
            log.append({QStringLiteral("message"), text, title});
            return yesToSave ? MsgYes : MsgNo;
        }
        return ScriptedPrompts::message(text, buttons, icon, title, defaultButton);
    }
    QString input(const QString& prompt, const QString& title, const QString&) override {
        log.append({QStringLiteral("input"), prompt, title});
        return inputAnswer;
    }
};

template <class W = QWidget>
inline W* child(QWidget* screen, const QString& name, int index = 0) {
    const QList<W*> all = screen->findChildren<W*>(name);
    return index < all.size() ? all[index] : nullptr;
}

// As the mouse presses it: the button takes the focus, then runs.
inline void press(QWidget* screen, const QString& name, int index = 0) {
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

inline void typeInto(QLineEdit* e, const QString& text) {
    e->setFocus();
    QApplication::processEvents();
    e->selectAll();
    QTest::keyClicks(e, text);
}

inline void type(QWidget* screen, const QString& name, const QString& text, bool enter = false) {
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

inline void chooseRow(QWidget* screen, const QString& list, int row) {
    auto* l = child<QListWidget>(screen, list);
    if (!l || l->count() <= row) {
        qWarning("no row %d in %s", row, qPrintable(list));
        return;
    }
    l->setCurrentRow(row);
    emit l->itemClicked(l->item(row));
}

// The database letter frame's A, then its Edit.
inline void databaseA(QWidget* s) {
    if (auto* a = child<QRadioButton>(s, QStringLiteral("Option1")))
        a->click();
    press(s, QStringLiteral("SSCsn"));
}

inline QString schoolDay(int day) {
    return DayDateCalendar::read(kDemo + QStringLiteral("DAYDATE.L26")).dateOf(day).toString(QStringLiteral("MM-dd"));
}

// An editor of the menu: how its record is opened, the boxes that only choose what is edited,
// and values a box's own check refuses where the helper's does not wire one.
struct Editor {
    std::function<void(QWidget*)> open;
    QStringList choosers = {QStringLiteral("txtstnu"), QStringLiteral("TXTstnu"), QStringLiteral("txbalum")};
    QHash<QString, QString> ownImpossible; // box name -> a value its screen's own check refuses
    bool asksAgain = false;                // that check asks for the value until it is acceptable
    bool cancelsAsking = false;            // a question asking the value again is cancelled: the value stays, refused
    QString save;                          // the button that saves what the boxes hold, where not Save
    QStringList notLightingSave;           // boxes whose change alone leaves it off, as the screen says
    // What its questions are answered (a file's name its opening asks for, a date asked again
    // until it is one), as the office answers them.
    std::function<QString()> answer = [] { return QString(); };
    int boxLimit = 0;                      // boxes of one kind under many names: this many stand for all
};

inline const std::function<void(QWidget*)> kAsOpened = [](QWidget*) {};

// Student 2 chosen by number: Edit pressed where the screen has it, else Enter.
inline std::function<void(QWidget*)> studentNumber(const char* box = "txtstnu") {
    return [box](QWidget* s) {
        auto* edit = child<QAbstractButton>(s, QStringLiteral("SSCsn"));
        type(s, QLatin1String(box), QStringLiteral("2"), !(edit && edit->isVisible()));
        if (edit && edit->isVisible() && edit->isEnabled())
            press(s, QStringLiteral("SSCsn"));
    };
}

// Every editor the menu opens, by option code; one row of an option table for each screen and
// each way the screen is opened that shows other boxes.
inline const QMap<QString, Editor>& editors() {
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
        calendar->answer = [] { return schoolDay(1); };
        add("ATEA", [](QWidget* s) {
            type(s, QStringLiteral("TXTDate"), schoolDay(5));
            press(s, QStringLiteral("SSCSTART"));
        });
        for (const char* c : {"ALEA", "ATES", "BLEI", "EEER", "SPES", "SCAR", "SCES"})
            add(c, studentNumber());
        // A payment's date asked again: the office cancels the question, and the cell is emptied.
        t[QStringLiteral("BLEI")].cancelsAsking = true;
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
        // The school's ID file, named as its opening asks; its 150 items are a few kinds of box.
        Editor* idFile = add("UTEI", kAsOpened);
        idFile->answer = [] { return QStringLiteral("QEPDEMO.DAT"); };
        idFile->boxLimit = 8;
        return t;
    }();
    return table;
}

// Screens of the menu with a Save button that are no editor of typed values, and why.
inline const QMap<QString, QString>& notEditors() {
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

// Every file of the school's folders with its bytes' digest: what a save would change. A file
// whose size, change time and inode are as they were when it was last read is not read again:
// hashing the whole school at every step was most of these tests' time. A file written again
// with the same bytes is read and keeps its digest.
inline QMap<QString, QByteArray> folderState(const QString& root) {
    struct Seen {
        qint64 size = -1, seconds = 0, nanoseconds = 0;
        quint64 inode = 0;
        QByteArray digest;
    };
    static QHash<QString, Seen> seen;
    QMap<QString, QByteArray> state;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        if (rel.startsWith(QLatin1String(".settings")))
            continue;
        struct stat st {};
        Seen now;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            now = {qint64(st.st_size), qint64(st.st_ctim.tv_sec), qint64(st.st_ctim.tv_nsec), quint64(st.st_ino), {}};
        Seen& known = seen[path];
        if (now.size < 0 || known.size != now.size || known.seconds != now.seconds || known.nanoseconds != now.nanoseconds ||
            known.inode != now.inode || known.digest.isEmpty()) {
            QFile f(path);
            now.digest = f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                                                      : QByteArray("unreadable");
            known = now;
            // The clock of change times is coarse: a file changed a moment ago may change again
            // within the same tick, so it is read again next time.
            const qint64 changedAt = now.seconds * 1000 + now.nanoseconds / 1000000;
            if (QDateTime::currentMSecsSinceEpoch() - changedAt < 100)
                known.size = -1;
        }
        state.insert(rel, known.digest);
    }
    return state;
}

inline QStringList changedFiles(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
    QStringList changed;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            changed << it.key() + QStringLiteral(" (gone)");
    return changed;
}

// Whether a message is one by which a box or its screen refuses a value. A cut said ("...; \"13/4\"
// is kept.") keeps what fits, and the save goes on with it.
inline bool isRefusal(const QString& said) {
    static const QRegularExpression r(QStringLiteral("Enter |CAUTION|this box|This box|cannot be stored|Check quarters|"
                                                     "Error in date format|SORRY|is not |takes no"));
    return r.match(said).hasMatch() && !said.endsWith(QStringLiteral("\" is kept."));
}

inline bool holdsControl(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return (c.unicode() > 0 && c.unicode() < 32) || c.unicode() == 0x7F; });
}

// Puts the value into the box by the way given, over what the box held. False when the way is
// not there on this desktop (a middle-button paste needs the desktop's selection).
inline bool enter(QLineEdit* box, const QString& value, Entry how) {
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
inline int roomOf(const QLineEdit* box) {
    int room = box->maxLength();
    if (const EntryCheck* c = entryCheckOf(box); c && c->kind == EntryCheck::Kind::Text && c->maxLength > 0)
        room = std::min(room, c->maxLength);
    return room;
}

// A value the box's check refuses that fits the box, or none.
inline QString impossibleFor(const QLineEdit* box) {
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

inline bool typable(const QLineEdit* box, const QString& value) {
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
        prompts.inputAnswer = m_editor.answer();
        m_screen = qobject_cast<QepScreen*>(startMenuOption(*m_menu, *shownMenuRow(m_code)));
        if (!m_screen)
            return nullptr;
        QApplication::setActiveWindow(m_screen);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(m_screen);
        m_editor.open(m_screen);
        QApplication::processEvents();
        return m_screen;
    }
    QepScreen* screen() const { return m_screen; }
    FRMQEP* menu() const { return m_menu; }
    const Editor& editor() const { return m_editor; }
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
            if (m_editor.boxLimit > 0 && out.size() >= m_editor.boxLimit)
                break;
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
inline void restore(QLineEdit* box, const QString& original) {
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

inline QString where(const QString& code, const QLineEdit* box) {
    QString field;
    if (const EntryCheck* c = entryCheckOf(box))
        field = c->field;
    return code + u' ' + box->objectName() + (field.isEmpty() ? QString() : QStringLiteral(" (") + field + u')');
}

} // namespace qm::test
