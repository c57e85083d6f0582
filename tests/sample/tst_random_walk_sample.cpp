// A seeded random walk over every editor of the main menu, on the sample school as shipped: steps
// drawn at random from what an office does (a click or Tab into a box, keys with and without
// Alt, Ctrl, Shift or Meta, a paste by every way, a drop into any box, Add new, Next, Back, Save
// by its button, its access key, Enter or the close box's Yes, Quit or the close box's No), with
// values drawn from impossible dates and numbers, text past a box's room, control characters,
// characters the files cannot hold and the separators of the files' lines. After every step no
// box holds what the files cannot hold; an access key whose button is off types nothing; a save
// that writes wrote no value its box's rule refuses; a refused save and a Quit leave the files
// byte for byte as they were.
//
// QM_WALK_SEED sets the seed (a failure prints it), QM_WALK_STEPS the steps for each editor,
// QM_WALK_EDITORS a comma-separated list of option codes to walk, or "all"; without it the seed
// draws QM_WALK_COUNT editors (3).
#include "base/encoding.h"
#include "editor_walk.h"
#include "shell/cell_board.h"
#include <QAbstractButton>
#include <QKeySequence>
#include <QRandomGenerator>

using namespace qm;
using namespace qm::test;

namespace {

// What the office puts into boxes, the awkward among it.
const QStringList& walkValues() {
    static const QStringList v = {
        QStringLiteral("13/45/26"), QStringLiteral("02/30/26"), QStringLiteral("10/05/26"), QStringLiteral("1/5/98"),
        QStringLiteral("12/25/2026"), QStringLiteral("13-45"), QStringLiteral("10-05"), QStringLiteral("-5"),
        QStringLiteral("99999"), QStringLiteral("4.555"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("77"),
        QStringLiteral("Wxyzabcdefghijklmnopqrstuvwxyzabcdefghijkl"), QStringLiteral("Smith, Ann"), QStringLiteral("555-1234"),
        QStringLiteral("A\x01" "B"), QStringLiteral("\x7f"), QStringLiteral("C\tD\r\nE"), QStringLiteral("日本"),
        QStringLiteral("Ω"), QStringLiteral("😀"), QStringLiteral("Cafe\u0301"), QStringLiteral("~x"), QStringLiteral("B+"),
        QStringLiteral("88A"), QStringLiteral("M"), QStringLiteral("Y"), QStringLiteral(" "), QString()};
    return v;
}

bool holdsUnstorable(const QString& text) { return !unstorableCharacters(text).isEmpty(); }

// The same number for a code in every run (qHash is seeded anew in each process).
quint64 codeNumber(const QString& code) {
    quint64 h = 0;
    for (QChar c : code)
        h = h * 131 + c.unicode();
    return h;
}

// A screen's value as a box's rule sees it: a masked date box holding only its separators is
// empty.
QString ruleText(const QLineEdit* box) {
    const QString t = box->text();
    if (!box->inputMask().isEmpty() && QString(t).remove(u'/').remove(u'-').trimmed().isEmpty())
        return {};
    return t;
}

struct Snapshot {
    QString name;
    QString text;
    EntryCheck check;
};

class RandomWalk {
public:
    RandomWalk(const QString& code, quint64 seed) : m_code(code), m_rng(seed), m_walk(code, editors()[code]) {}

    QStringList run(int steps) {
        if (!m_walk.open()) {
            m_faults << QStringLiteral("not opened; said ") + m_walk.prompts.texts().join(u'|');
            return m_faults;
        }
        answerQuestions();
        for (m_step = 1; m_step <= steps && m_faults.isEmpty(); ++m_step) {
            if (!m_walk.isOpen() && !reopen())
                break;
            step();
            QApplication::processEvents();
            if (m_walk.isOpen())
                checkBoxes();
        }
        return m_faults;
    }

private:
    QepScreen* screen() const { return m_walk.screen(); }
    int below(int n) { return n <= 0 ? 0 : int(m_rng.bounded(quint32(n))); }
    template <class T>
    const T& anyOf(const QList<T>& list) { return list[below(int(list.size()))]; }
    QString value() { return anyOf(walkValues()); }

    void fault(const QString& what) { m_faults << QStringLiteral("step %1 (%2): %3").arg(m_step).arg(m_doing, what); }

    // A question asking a value again is answered by a value its screen takes.
    void answerQuestions() {
        m_walk.prompts.inputAnswer =
            m_code == u"ATED" ? DayDateCalendar::read(kDemo + QStringLiteral("DAYDATE.L26")).dateOf(1).toString(QStringLiteral("MM-dd"))
                              : QString();
    }

    bool reopen() {
        m_doing = QStringLiteral("opening again");
        if (!m_walk.open()) {
            fault(QStringLiteral("not opened again; said ") + m_walk.prompts.texts().join(u'|'));
            return false;
        }
        answerQuestions();
        return true;
    }

    QList<QLineEdit*> boxes() const {
        QList<QLineEdit*> out;
        for (QLineEdit* b : screen()->findChildren<QLineEdit*>())
            if (b->isVisible() && b->isEnabled() && !b->isReadOnly() && b->window() == screen() &&
                !qobject_cast<QAbstractSpinBox*>(b->parentWidget()))
                out << b;
        return out;
    }

    QLineEdit* focusedBox() const {
        auto* b = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return b && boxes().contains(b) ? b : nullptr;
    }

    QAbstractButton* button(const QString& name) const {
        for (QAbstractButton* b : screen()->findChildren<QAbstractButton*>())
            if (b->objectName().compare(name, Qt::CaseInsensitive) == 0 && b->isVisible() && b->isEnabled())
                return b;
        return nullptr;
    }

    QAbstractButton* saveButton() const {
        return m_walk.editor().save.isEmpty() ? screen()->saveButton() : button(m_walk.editor().save);
    }

    bool accessKeyTaken(QChar letter) const {
        const QKeySequence access(QKeyCombination(Qt::AltModifier, Qt::Key(Qt::Key_A + (letter.toUpper().unicode() - u'A'))));
        for (QAbstractButton* b : screen()->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && b->shortcut() == access)
                return true;
        return false;
    }

    void step() {
        const int r = below(100);
        if (r < 15)
            focusBox();
        else if (r < 40)
            typeKeys();
        else if (r < 50)
            paste();
        else if (r < 65)
            drop();
        else if (r < 77)
            navigate();
        else if (r < 93)
            save();
        else
            quit();
    }

    void focusBox() {
        const QList<QLineEdit*> all = boxes();
        if (all.isEmpty())
            return;
        if (below(2) == 0) {
            QLineEdit* b = anyOf(all);
            m_doing = QStringLiteral("a click into ") + b->objectName();
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(b->width() / 2, b->height() / 2));
        } else {
            QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : screen();
            const bool back = below(4) == 0;
            m_doing = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
            QTest::keyClick(at, back ? Qt::Key_Backtab : Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        }
    }

    QLineEdit* boxToTypeInto() {
        if (QLineEdit* b = focusedBox())
            return b;
        const QList<QLineEdit*> all = boxes();
        if (all.isEmpty())
            return nullptr;
        QLineEdit* b = anyOf(all);
        b->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return focusedBox();
    }

    void typeKeys() {
        QLineEdit* box = boxToTypeInto();
        if (!box)
            return;
        const int mod = below(10);
        if (mod >= 6) {
            // Alt or Meta with a letter, Ctrl with a letter.
            const QChar letter = QChar(u'a' + below(26));
            const Qt::KeyboardModifier held = mod == 6 || mod == 7 ? Qt::AltModifier : mod == 8 ? Qt::MetaModifier : Qt::ControlModifier;
            m_doing = QStringLiteral("%1+%2 in %3")
                          .arg(held == Qt::AltModifier ? QStringLiteral("Alt") : held == Qt::MetaModifier ? QStringLiteral("Meta") : QStringLiteral("Ctrl"),
                               QString(letter), box->objectName());
            const QString before = box->text();
            const bool taken = held != Qt::ControlModifier && accessKeyTaken(letter);
            if (taken) {
                // A button's access key: a press of that button, checked as such.
                watchAsSave(letter == u's', [&] { QTest::keyClick(box, letter.toLatin1(), held); QTest::qWait(150); });
                return;
            }
            QPointer<QLineEdit> watched = box;
            QTest::keyClick(box, letter.toLatin1(), held);
            QApplication::processEvents();
            if (held != Qt::ControlModifier && watched && watched->text() != before)
                fault(QStringLiteral("the key typed \"%1\" into the box").arg(watched->text()));
            return;
        }
        const QString v = value();
        m_doing = QStringLiteral("typing \"%1\" into %2").arg(v.toHtmlEscaped(), box->objectName());
        QPointer<QLineEdit> at = box;
        for (qsizetype i = 0; i < v.size() && at && at->hasFocus(); ++i) {
            QString one(v[i]);
            if (v[i].isHighSurrogate() && i + 1 < v.size())
                one += v[++i];
            const bool shift = one.size() == 1 && one[0].isUpper();
            QKeyEvent press(QEvent::KeyPress, 0, shift || mod == 5 ? Qt::ShiftModifier : Qt::NoModifier, one);
            QKeyEvent release(QEvent::KeyRelease, 0, shift || mod == 5 ? Qt::ShiftModifier : Qt::NoModifier, one);
            if (one.size() == 1 && one[0].unicode() >= 32 && one[0].unicode() < 127)
                QTest::keyClick(at, one[0].toLatin1(), shift || mod == 5 ? Qt::ShiftModifier : Qt::NoModifier);
            else {
                QCoreApplication::sendEvent(at, &press);
                if (at)
                    QCoreApplication::sendEvent(at, &release);
            }
        }
        if (at && below(3) == 0) {
            m_doing += QStringLiteral(", Enter");
            QTest::keyClick(at, Qt::Key_Return);
        }
    }

    void paste() {
        QLineEdit* box = boxToTypeInto();
        if (!box)
            return;
        const QString v = value();
        const int way = below(3);
        if (way == 2 && !QGuiApplication::clipboard()->supportsSelection())
            return;
        m_doing = QStringLiteral("pasting \"%1\" into %2 by %3")
                      .arg(v.toHtmlEscaped(), box->objectName(), nameOf(way == 0 ? Entry::PasteKeys : way == 1 ? Entry::MenuPaste : Entry::MiddleButton));
        if (way == 0) {
            QGuiApplication::clipboard()->setText(v);
            QTest::keySequence(box, QKeySequence::Paste);
        } else if (way == 1) {
            QGuiApplication::clipboard()->setText(v);
            pasteByMenu(box);
            box->window()->activateWindow();
            QApplication::setActiveWindow(box->window());
        } else {
            QGuiApplication::clipboard()->setText(v, QClipboard::Selection);
            QTest::mouseClick(box, Qt::MiddleButton, {}, QPoint(2, box->height() / 2));
        }
    }

    void drop() {
        const QList<QLineEdit*> all = boxes();
        if (all.isEmpty())
            return;
        QLineEdit* box = anyOf(all);
        const QString v = value();
        m_doing = QStringLiteral("dropping \"%1\" into %2").arg(v.toHtmlEscaped(), box->objectName());
        dropText(box, v);
    }

    void navigate() {
        QList<QAbstractButton*> found;
        for (const char* name : {"sscnn", "SSCNEXT", "SSCBACK", "SSCsn", "sscfirst", "ssclast", "cmdnext", "cmdback"})
            if (QAbstractButton* b = button(QLatin1String(name)))
                found << b;
        if (found.isEmpty())
            return;
        QAbstractButton* b = anyOf(found);
        m_doing = QStringLiteral("pressing ") + b->objectName();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QList<Snapshot> changedBoxes() const {
        QList<Snapshot> out;
        for (QLineEdit* b : boxes())
            if (const EntryCheck* c = entryCheckOf(b); c && b->isModified())
                out << Snapshot{b->objectName(), ruleText(b), *c};
        return out;
    }

    // Runs a press that may save: a save that writes wrote no value its box's rule refuses, and
    // one refused wrote nothing.
    void watchAsSave(bool isSave, const std::function<void()>& press) {
        const QList<Snapshot> boxesBefore = changedBoxes();
        const QMap<QString, QByteArray> before = folderState(m_walk.root());
        const int asked = int(m_walk.prompts.log.size());
        press();
        QApplication::processEvents();
        const QStringList written = changedFiles(before, folderState(m_walk.root()));
        if (written.isEmpty() || !isSave)
            return;
        for (const Snapshot& s : boxesBefore) {
            EntryCheck rule = s.check;
            rule.typedOnly = false;
            const QString problem = entryProblem(s.text, rule);
            if (!problem.isEmpty())
                fault(QStringLiteral("%1 holding \"%2\" saved into %3; its rule says: %4").arg(s.name, s.text, written.join(u','), problem));
        }
        for (const QString& said : m_walk.prompts.texts().mid(asked))
            if (isRefusal(said))
                fault(QStringLiteral("refused (%1), yet %2 written").arg(said, written.join(u',')));
    }

    void save() {
        QAbstractButton* save = saveButton();
        if (!save || !save->isVisible())
            return;
        const int way = below(4);
        const bool closeBox = way == 3 && save == screen()->saveButton();
        if (!save->isEnabled() && !closeBox)
            return;
        m_doing = QStringLiteral("saving by ") +
                  (way == 0 ? QStringLiteral("its button") : way == 1 ? QStringLiteral("its access key") : way == 2 ? QStringLiteral("Enter") : QStringLiteral("the close box's Yes"));
        watchAsSave(true, [&] {
            switch (way) {
            case 0: QTest::mouseClick(save, Qt::LeftButton); break;
            case 1: {
                const QString caption = save->text();
                const qsizetype amp = caption.indexOf(u'&');
                QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : screen();
                if (amp >= 0 && amp + 1 < caption.size())
                    QTest::keyClick(to, caption.at(amp + 1).toLower().toLatin1(), Qt::AltModifier);
                QTest::qWait(150);
                break;
            }
            case 2:
                save->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (save->hasFocus())
                    QTest::keyClick(save, Qt::Key_Return);
                break;
            default:
                if (closeBox) {
                    m_walk.prompts.yesToSave = true;
                    screen()->close();
                    m_walk.prompts.yesToSave = false;
                } else {
                    QTest::mouseClick(save, Qt::LeftButton);
                }
            }
        });
    }

    void quit() {
        QAbstractButton* quit = screen()->quitButton();
        if (!quit || !quit->isVisible() || !quit->isEnabled())
            quit = screen()->exitButton();
        const bool closeBox = below(2) == 0;
        if (!closeBox && (!quit || !quit->isVisible() || !quit->isEnabled()))
            return;
        m_doing = closeBox ? QStringLiteral("the close box's No") : QStringLiteral("pressing ") + quit->objectName();
        const QMap<QString, QByteArray> before = folderState(m_walk.root());
        if (closeBox) {
            m_walk.prompts.noToSave = true;
            screen()->close();
            m_walk.prompts.noToSave = false;
        } else {
            QTest::mouseClick(quit, Qt::LeftButton);
        }
        QApplication::processEvents();
        const QStringList written = changedFiles(before, folderState(m_walk.root()));
        if (!written.isEmpty())
            fault(QStringLiteral("left without saving, yet %1 written").arg(written.join(u',')));
    }

    void checkBoxes() {
        for (QLineEdit* b : screen()->findChildren<QLineEdit*>()) {
            if (!b->isModified())
                continue;
            if (holdsControl(b->text()))
                fault(QStringLiteral("%1 holds a control character").arg(b->objectName()));
            if (holdsUnstorable(b->text()))
                fault(QStringLiteral("%1 holds \"%2\", which the files cannot hold").arg(b->objectName(), b->text()));
        }
    }

    QString m_code;
    QRandomGenerator m_rng;
    Walk m_walk;
    QStringList m_faults;
    int m_step = 0;
    QString m_doing;
};

// The same seed every run unless one is given, so that a run of the whole suite walks the same
// editors each time; longer and other walks take QM_WALK_SEED.
quint64 walkSeed() {
    static const quint64 seed = [] {
        bool ok = false;
        const quint64 given = qEnvironmentVariable("QM_WALK_SEED").toULongLong(&ok);
        return ok ? given : quint64(7);
    }();
    return seed;
}

} // namespace

class TestRandomWalkSample : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        prepareEditorTests();
        qInfo("walk seed %llu (QM_WALK_SEED)", static_cast<unsigned long long>(walkSeed()));
    }
    void cleanup() { closeEditorsAfterTest(); }

    void walk_data() {
        QTest::addColumn<QString>("code");
        QStringList only = qEnvironmentVariable("QM_WALK_EDITORS").split(u',', Qt::SkipEmptyParts);
        if (only.isEmpty()) {
            // A walk through every editor takes a sanitized build many minutes: each run walks a
            // few drawn by its seed, so the runs together walk them all.
            QStringList all = editors().keys();
            // The record transfer asks about each difference in a window of its own, which the
            // walk does not answer.
            all.removeAll(QStringLiteral("RCTB"));
            QRandomGenerator pick(walkSeed());
            bool ok = false;
            const int count = qEnvironmentVariable("QM_WALK_COUNT").toInt(&ok);
            for (int n = ok ? count : 3; n > 0 && !all.isEmpty(); --n)
                only << all.takeAt(int(pick.bounded(quint32(all.size()))));
            qInfo("walking %s (QM_WALK_EDITORS; \"all\" for every editor)", qPrintable(only.join(u',')));
        }
        for (auto it = editors().begin(); it != editors().end(); ++it)
            if ((only == QStringList{QStringLiteral("all")} && it.key() != u"RCTB") || only.contains(it.key()))
                QTest::newRow(qPrintable(it.key())) << it.key();
    }
    void walk() {
        QFETCH(QString, code);
        bool ok = false;
        const int steps = qEnvironmentVariable("QM_WALK_STEPS").toInt(&ok);
        // Each editor's walk has a seed of its own, from the run's and its code.
        const quint64 seed = walkSeed() ^ codeNumber(code);
        const QStringList faults = RandomWalk(code, seed).run(ok ? steps : 25);
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("QM_WALK_SEED=%1 QM_WALK_EDITORS=%2\n").arg(walkSeed()).arg(code) +
                                              faults.join(u'\n')));
    }
};

QTEST_MAIN(TestRandomWalkSample)
#include "tst_random_walk_sample.moc"
