/*
 * Puts modal questions to the installed Prompts object and turns the answers into the numbers
 * callers test for. prompts() first runs the hook, then hands out the installed object, or a
 * widget one of its own when none is installed. The widget version stands its dialogs over
 * questionOwner(), which falls back on a record of recently active windows kept up to date by a
 * focus signal. The scripted version installs itself while it lives, logs what is asked and draws
 * its answers from a queue. The installed pointer, the hook, the window list and the special
 * dialogs are function statics shared by the whole program.
 */
#include "platform/prompts.h"
#include <QApplication>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

namespace qm {
namespace {
// Returned by reference so that prompts() and setPrompts() work on one pointer. It does not own
// the object: whoever installs one keeps it alive while it is installed.
Prompts*& current() {
    static Prompts* p = nullptr;
    return p;
}

void (*&beforeQuestion())() {
    static void (*hook)() = nullptr;
    return hook;
}

// The order matters: defaultButton is an index into this list, so for YesNoCancel 1 means No.
QList<QMessageBox::StandardButton> buttonsOf(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok: return {QMessageBox::Ok};
    case MsgButtons::OkCancel: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MsgButtons::AbortRetryIgnore: return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case MsgButtons::YesNoCancel: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MsgButtons::YesNo: return {QMessageBox::Yes, QMessageBox::No};
    case MsgButtons::RetryCancel: return {QMessageBox::Retry, QMessageBox::Cancel};
    }
    return {QMessageBox::Ok};
}

int resultOf(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Ok: return MsgOk;
    case QMessageBox::Cancel: return MsgCancel;
    case QMessageBox::Abort: return MsgAbort;
    case QMessageBox::Retry: return MsgRetry;
    case QMessageBox::Ignore: return MsgIgnore;
    case QMessageBox::Yes: return MsgYes;
    case QMessageBox::No: return MsgNo;
    default: return MsgCancel;
    }
}

// The answer a box gives when it is closed without a button: Cancel where there is one.
int escapeResult(MsgButtons b) {
    switch (b) {
    case MsgButtons::Ok: return MsgOk;
    case MsgButtons::YesNo: return MsgNo;
    case MsgButtons::AbortRetryIgnore: return MsgAbort;
    default: return MsgCancel;
    }
}

// The index is clamped, so with YesNo a defaultButton of 5 becomes 1 and gives No (7), and a
// negative one gives the first button.
int defaultResult(MsgButtons b, int defaultButton) {
    const auto list = buttonsOf(b);
    return resultOf(list.value(std::clamp(defaultButton, 0, int(list.size()) - 1)));
}
} // namespace

Prompts::~Prompts() = default;
// ScriptedPrompts does not override this, so there a secret is logged as "input" and answered from
// the same queue.
QString Prompts::inputSecret(const QString& prompt, const QString& title) { return input(prompt, title, {}); }

// The hook runs on each call, whatever the caller then does with the object, so a hook that calls
// prompts() itself would start itself again. After setPrompts(nullptr) the next call goes back to
// the fallback.
Prompts& prompts() {
    if (auto hook = beforeQuestion())
        hook();
    if (!current()) {
        static WidgetPrompts fallback;
        current() = &fallback;
    }
    return *current();
}

void setPrompts(Prompts* p) {
    current() = p;
    questionOwner(); // from now on the window last active is known
}

namespace {
// The program's windows in the order they were last active, the latest last.
QList<QPointer<QWidget>>& activeWindows() {
    static QList<QPointer<QWidget>> list;
    return list;
}

// Moves the active window to the end of the list, so a window stands there once. Nothing changes
// when no window of the program is active, which keeps the last one known while the user is in
// another program.
void noteActiveWindow() {
    QWidget* w = QApplication::activeWindow();
    if (!w)
        return;
    auto& list = activeWindows();
    // A QPointer turns null when its widget is destroyed; those entries are dropped here.
    list.removeAll(nullptr);
    list.removeAll(w);
    list << w;
}
} // namespace

// The initializer of the static runs once, on the first call, and connects the focus signal; the
// QApplication must exist by then for the windows to be followed.
QWidget* questionOwner(const QWidget* except) {
    static const bool watching = [] {
        auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
        if (!app)
            return false;
        QObject::connect(app, &QGuiApplication::focusWindowChanged, app, [] { noteActiveWindow(); });
        noteActiveWindow();
        return true;
    }();
    Q_UNUSED(watching);
    if (QWidget* w = QApplication::activeWindow(); w && w != except)
        return w;
    const auto& list = activeWindows();
    // Walks back from the latest: with A then B in the list and B passed as except, A is the owner
    // if it is visible.
    for (auto it = list.crbegin(); it != list.crend(); ++it)
        if (QWidget* w = it->data(); w && w != except && w->isVisible())
            return w;
    return nullptr;
}
void setBeforeQuestion(void (*hook)()) { beforeQuestion() = hook; }

int WidgetPrompts::message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) {
    QMessageBox box(questionOwner());
    box.setWindowTitle(title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const auto list = buttonsOf(buttons);
    QMessageBox::StandardButtons all;
    for (auto b : list)
        all |= b;
    box.setStandardButtons(all);
    // Clamped the same way as in defaultResult(), so the widget and the scripted prompts agree on
    // the default.
    box.setDefaultButton(list.value(std::clamp(defaultButton, 0, int(list.size()) - 1)));
    const int r = box.exec();
    // The result comes from the button clicked and not from exec(); with no button clicked,
    // standardButton() gives NoButton and the box counts as closed.
    const auto clicked = box.standardButton(box.clickedButton());
    if (clicked == QMessageBox::NoButton)
        return escapeResult(buttons);
    Q_UNUSED(r);
    return resultOf(clicked);
}

QString WidgetPrompts::input(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    // The prompt's label takes "&" for an access key; a name such as "Mr. & Mrs." keeps its "&".
    const QString shown = QString(prompt).replace(u'&', QStringLiteral("&&"));
    const QString t = QInputDialog::getText(questionOwner(), title, shown, QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString();
}

QString WidgetPrompts::inputSecret(const QString& prompt, const QString& title) {
    bool ok = false;
    const QString t = QInputDialog::getText(questionOwner(), title, prompt, QLineEdit::Password, QString(), &ok);
    return ok ? t : QString();
}

// With an empty boxTitle nothing appears, the text included. The wait is not carried out here, so
// the answer is true, meaning not cancelled.
bool WidgetPrompts::errorScreen(const ErrorScreenRequest& request) {
    if (!request.boxTitle.isEmpty())
        QMessageBox::warning(questionOwner(), request.boxTitle, request.text);
    return true;
}

namespace {
QHash<QString, ChoiceDialog>& choiceDialogs() {
    static QHash<QString, ChoiceDialog> d;
    return d;
}
} // namespace

void setChoiceDialog(const QString& id, ChoiceDialog dialog) { choiceDialogs()[id] = std::move(dialog); }

// A dialog registered for the id takes over; an id without one, or with an empty function, gets
// the plain box. The buttons are collected in the caller's order, so a button's position is the
// result, and indexOf() gives -1 when the clicked button is not among them.
int WidgetPrompts::choose(const QString& id, const QString& text, const QString& title, const QStringList& buttons) {
    if (const auto it = choiceDialogs().constFind(id); it != choiceDialogs().cend() && *it)
        return (*it)(text, title, buttons);
    QMessageBox box(questionOwner());
    box.setWindowTitle(title);
    box.setText(text);
    QList<QAbstractButton*> made;
    for (const QString& b : buttons)
        made << box.addButton(b, QMessageBox::AcceptRole);
    box.exec();
    return int(made.indexOf(box.clickedButton()));
}

// Reads current() and not prompts(), so installing neither runs the hook nor makes the fallback;
// m_previous may therefore be null.
ScriptedPrompts::ScriptedPrompts() : m_previous(current()) { setPrompts(this); }
// Puts the earlier object back only if this one is still installed, so nested ones must be
// destroyed in the reverse order of their making.
ScriptedPrompts::~ScriptedPrompts() {
    if (current() == this)
        setPrompts(m_previous);
}

QStringList ScriptedPrompts::texts() const {
    QStringList t;
    for (const Asked& a : log)
        t << a.text;
    return t;
}

// The answer is not checked against the buttons: a queued 6 comes back as 6 from an OK/Cancel box
// too.
int ScriptedPrompts::message(const QString& text, MsgButtons buttons, MsgIcon, const QString& title, int defaultButton) {
    log.append({QStringLiteral("message"), text, title});
    if (m_answers.isEmpty())
        return defaultResult(buttons, defaultButton);
    return m_answers.takeFirst().toInt();
}

QString ScriptedPrompts::input(const QString& prompt, const QString& title, const QString& defaultText) {
    log.append({QStringLiteral("input"), prompt, title});
    if (m_answers.isEmpty())
        return defaultText;
    return m_answers.takeFirst().toString();
}

// An answer that does not fit stays queued: with 6 and then false waiting, a Retry wait returns
// true and the 6 is left for the next message.
bool ScriptedPrompts::errorScreen(const ErrorScreenRequest& request) {
    log.append({QStringLiteral("error"), request.text, request.boxTitle});
    // Only a waiting error screen takes an answer, and only a true/false one: false cancels the wait.
    if (request.wait == ErrorScreenRequest::Wait::None || m_answers.isEmpty()
        || m_answers.first().typeId() != QMetaType::Bool)
        return true;
    return m_answers.takeFirst().toBool();
}

int ScriptedPrompts::choose(const QString& id, const QString& text, const QString& title, const QStringList&) {
    log.append({id, text, title});
    if (m_answers.isEmpty())
        return -1;
    return m_answers.takeFirst().toInt();
}

} // namespace qm
