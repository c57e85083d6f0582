#pragma once
// What every screen does alike: its load and unload, the close question of its kind, the
// Save button as the unsaved-work flag, its window position under its option code, and the
// logo's click (notes), Ctrl-click (control panel), Alt-click (print the screen's image).
#include <QPointer>
#include <QSize>
#include <QWidget>

class QAbstractButton;
class QCloseEvent;
class QIcon;
class QKeyEvent;
class QLabel;
class QPixmap;
class QScrollArea;

namespace qm {

class QepScreen : public QWidget {
    Q_OBJECT
public:
    // The close question a screen answers its close box with.
    enum class ClosePrompt { None, AskSave, AskSaveExit, AskSaveQuit };
    // Why a screen closes: 0 the user's close box, 1 the program's own code.
    enum CloseReason { ReasonUser = 0, ReasonCode = 1 };

    explicit QepScreen(QWidget* parent = nullptr);
    ~QepScreen() override;

    // Runs the screen's load once (the registry calls it before the first show).
    void runLoad();
    bool isLoaded() const { return m_loaded; }
    // True once the screen has closed; a closed screen is reloaded by its next showing.
    bool isUnloaded() const { return m_unloaded; }
    // Closes the screen from code: no question is asked. Asked while the screen's close query
    // runs (a pressed Quit or Exit), it closes the screen once the query is done, whatever the
    // query's cancel flag says.
    void closeFromCode();

    // The screen's Save, Quit and Exit buttons, found by their names.
    QAbstractButton* saveButton() const;
    QAbstractButton* quitButton() const;
    QAbstractButton* exitButton() const;
    // The button that saves the work not yet saved, none when there is none: Save while it is
    // enabled. A screen whose typed value waits for a button of its own (an amount for its
    // Enter) names that button while the value waits.
    virtual QAbstractButton* unsavedWorkButton() const;

    // The logo: click, Ctrl-click, Alt-click and its context menu.
    void installLogo(QWidget* logo);
    QWidget* logo() const { return m_logo; }

    // The key its window position is kept under; empty: the running option code.
    QString positionKey() const;

protected:
    virtual void load() {}
    // The close query; the default asks by closePrompt().
    virtual void queryUnload(bool& cancel, int reason);
    virtual void unload() {}
    void setClosePrompt(ClosePrompt p) { m_prompt = p; }
    ClosePrompt closePrompt() const { return m_prompt; }
    // Screens that place themselves at a later step of their load turn this off.
    void setRestoresPositionOnLoad(bool on) { m_restoreOnLoad = on; }
    void setKeepsPosition(bool on) { m_keepsPosition = on; }
    // Service screens opened over any other keep their position under a key of their own, so
    // they do not overwrite the position of the screen beneath.
    void setPositionKey(const QString& key);

    // Back to choosing a record, after its Quit or Save. The focus goes to `chooser` first: a box
    // turned off while it has the focus hands it on to the next box, which lights up as the
    // focused cell and turns on the buttons of an open record (no chooser: a screen that turns
    // nothing off leaves the focus where it is). Then each box and label of `emptied` is
    // emptied, in that order, and each control of `off` turned off.
    void leaveRecord(QWidget* chooser, const QList<QWidget*>& emptied, const QList<QWidget*>& off);

    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepTextWhole();
    void growToShowText();
    QSize neededSize() const;
    QSize layoutNeed() const;
    void scrollInRoom(const QSize& room);

    QScrollArea* m_scroll = nullptr; // the screen's controls, once they need more room than the screen has

    ClosePrompt m_prompt = ClosePrompt::None;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_inQuery = false;
    bool m_closeRequested = false;
    bool m_restoreOnLoad = true;
    bool m_shownOnce = false;
    bool m_keepsPosition = true;
    int m_reason = ReasonUser;
    QWidget* m_logo = nullptr;
    QSize m_ownMinimum; // the screen's own minimum size while text holds it larger
};

// Keeps a screen from being deleted while its run waits with events running: a close during the
// run only stops it, and the screen goes once the run has returned.
class RunGuard {
public:
    explicit RunGuard(QepScreen* screen);
    ~RunGuard();
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
private:
    QPointer<QepScreen> m_screen;
    bool m_deleteOnClose;
};

// A window that may still be open when the application ends (a screen, a window kept for the
// run) is deleted as the application goes, so nothing of it outlives the program.
void deleteWithApplication(QWidget* window);

// Presses a button from code: runs its Click action exactly as a mouse click would.
void pressButton(QAbstractButton* button);

// The program's logo as a small picture, named as the screens name it ("QEPPIX", "Image1").
QLabel* makeLogo(QWidget* parent, const QString& name = QStringLiteral("QEPPIX"));
// The logo's picture at a given size in pixels.
QPixmap logoPixmap(int size);
// The logo as drawn at that size, never the ready-made picture: what that picture must equal.
QPixmap drawnLogoPixmap(int size);
// The logo at the sizes desktops show a program's windows with.
QIcon logoIcon();
// The logo's tip.
QString logoTip();

} // namespace qm
