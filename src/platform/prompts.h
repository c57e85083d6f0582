#pragma once
// Every modal question of the program goes through this interface, so that tests answer
// them without a person and without blocking: message boxes, input boxes, the error screen
// and the program's other small modal choices.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QList>
#include <functional>

class QWidget;

namespace qm {

enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// The answers carry the numbers the screens test for (1 OK, 2 Cancel, 6 Yes, 7 No...).
enum MsgResult : int { MsgOk = 1, MsgCancel = 2, MsgAbort = 3, MsgRetry = 4, MsgIgnore = 5, MsgYes = 6, MsgNo = 7 };

// What the error screen shows: a text in its window, optionally a box with an empty prompt
// and a title, and a wait (the two-second retry of a file in use, or until Next Block).
struct ErrorScreenRequest {
    enum class Wait { None, Retry, NextBlock };
    QString text;
    QString boxTitle; // empty: no box
    Wait wait = Wait::None;
};

class Prompts {
public:
    virtual ~Prompts();
    // defaultButton: 0 for the first button, 1 the second, 2 the third.
    virtual int message(const QString& text, MsgButtons buttons = MsgButtons::Ok, MsgIcon icon = MsgIcon::None,
                        const QString& title = QStringLiteral("Quillmere"), int defaultButton = 0) = 0;
    // Cancel gives the empty text.
    virtual QString input(const QString& prompt, const QString& title = QStringLiteral("Quillmere"),
                          const QString& defaultText = {}) = 0;
    // An input box whose answer is not shown as it is typed (a code or password); Cancel gives
    // the empty text. By default the same as input().
    virtual QString inputSecret(const QString& prompt, const QString& title = QStringLiteral("Quillmere"));
    // Shows the error screen's text and box and waits as asked; returns false when the user
    // cancelled the wait (a file that stays in use can be given up).
    virtual bool errorScreen(const ErrorScreenRequest& request) = 0;
    // A small modal choice of the program's own (the file-exists prompt and the like):
    // id names the dialog, the result is the index of the button chosen, -1 when closed.
    virtual int choose(const QString& id, const QString& text, const QString& title, const QStringList& buttons) = 0;
};

// The implementation in use. Each call first runs the hook set below, so that work held back
// (the output file's block) is out before a question holds the program.
Prompts& prompts();
// One hook, run before every question; null removes it.
void setBeforeQuestion(void (*hook)());

// A choice that has a window of its own (the file-exists prompt and the like): the widget
// implementation of choose() shows it in place of a plain box. Same arguments and result.
using ChoiceDialog = std::function<int(const QString& text, const QString& title, const QStringList& buttons)>;
void setChoiceDialog(const QString& id, ChoiceDialog dialog);
// Installs the implementation; the program installs the window one at start, tests a scripted one.
void setPrompts(Prompts* p);

// The window a question stands over: the program's active window (other than `except`), else
// the one last active that is still on view; null when none is.
QWidget* questionOwner(const QWidget* except = nullptr);

// Message and input boxes on Qt's dialogs; the error screen as a plain box (the shell
// installs its own window for it).
class WidgetPrompts : public Prompts {
public:
    int message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString inputSecret(const QString& prompt, const QString& title) override;
    bool errorScreen(const ErrorScreenRequest& request) override;
    int choose(const QString& id, const QString& text, const QString& title, const QStringList& buttons) override;
};

// Answers from a queue, in order, and keeps a log of every question; an unanswered
// question takes the default (the default button, the default text, no cancel, -1).
class ScriptedPrompts : public Prompts {
public:
    struct Asked {
        QString kind; // "message", "input", "error", or the id of a choice
        QString text;
        QString title;
    };
    ScriptedPrompts();
    ~ScriptedPrompts() override;
    void answer(const QVariant& v) { m_answers.append(v); }
    QList<Asked> log;
    int pending() const { return int(m_answers.size()); }
    // Texts of the questions asked, in order.
    QStringList texts() const;

    int message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title, int defaultButton) override;
    QString input(const QString& prompt, const QString& title, const QString& defaultText) override;
    bool errorScreen(const ErrorScreenRequest& request) override;
    int choose(const QString& id, const QString& text, const QString& title, const QStringList& buttons) override;

private:
    QList<QVariant> m_answers;
    Prompts* m_previous = nullptr;
};

} // namespace qm
