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
#include "editor_walk.h"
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

class TestEntryPathsSample : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { prepareEditorTests(); }
    void cleanup() { closeEditorsAfterTest(); }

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
            walk.prompts.inputAnswer = editor.cancelsAsking ? QString() : original;
            bool typedLook = false;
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
                    if (v.what == u"too long" && !said.contains(QStringLiteral("holds at most %1").arg(charactersText(room))))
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
                    const bool emptied = box->text().isEmpty() || (!box->inputMask().isEmpty() && box->displayText().remove(u'/').remove(u'_').trimmed().isEmpty());
                    if (box->text() != impossible && !(check && check->emptyWhenRefused && emptied))
                        faults << at + QStringLiteral(": the box holds \"%1\"").arg(box->text());
                    if (!QTest::qWaitFor([&] { return box && box->hasFocus(); }, 2000))
                        faults << at + QStringLiteral(": the box does not get the focus back");
                    else if (!emptied && box->selectedText() != box->text())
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
