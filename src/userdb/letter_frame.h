#pragma once
// The frame every database screen opens on: the letters A to Z, a defined letter drawn red,
// "&Edit" and "&Quit", the prompt and the colour key; and the one scan of the 26 structure files
// that colours the letters and says when there is no database at all.
#include "shell/screen_base.h"
#include <QChar>
#include <QColor>
#include <QFrame>
#include <QVector>

class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qm {

inline const QColor kLetterDefined(255, 0, 0);
inline const QColor kLetterUndefined(128, 128, 128);

enum class LetterScan {
    ColourOnly,  // every letter stays usable, a defined one is drawn in the colour
    OnlyDefined, // only defined letters are enabled; the first in the alphabet ends selected
};
// Tries the letters Z down to A under the year code. Returns the first defined letter, or a null
// character when none is; then, with OnlyDefined, the message "You do not have any databases to
// modify" is shown.
QChar scanDatabaseLetters(const QVector<QRadioButton*>& buttons, const QString& yearCode, const QColor& definedColour,
                          LetterScan mode);

class DatabaseLetterFrame : public QFrame {
    Q_OBJECT
public:
    // editCaption: "&Edit"; prompt: "Select the database you wish to use.".
    explicit DatabaseLetterFrame(QWidget* parent, const QString& prompt = QStringLiteral("Select the database you wish to use."));
    QVector<QRadioButton*> Option1;
    QPushButton* SSCsn = nullptr;
    QPushButton* SSCExit = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QButtonGroup* letterGroup = nullptr;
    QGridLayout* letterGrid = nullptr; // the letters, 9 to a row
    QGridLayout* frameGrid = nullptr;  // logo, prompt, letters (row 1), key, buttons (row 3)
    // The letter selected (A when none is).
    QChar letter() const;
    void select(QChar letter);
signals:
    void letterClicked(QChar letter);
    void letterDoubleClicked(QChar letter);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// What the database screens share: the letter frame lying over the middle of the screen while
// it is shown, its logo answering as the screen's own, the caption set only under the screen's
// own option code.
class UserDatabaseScreen : public QepScreen {
    Q_OBJECT
public:
    DatabaseLetterFrame* frminpst = nullptr;
    QLabel* QEPPIX = nullptr;
    QFrame* sspcontrol = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QLabel* MhState4 = nullptr;

protected:
    UserDatabaseScreen(const QString& formName, QWidget* parent);
    void showLetters(bool on);
    // The screen's own code is running ("DBES"): its caption and settings apply.
    static bool running(const char16_t* code);
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void placeLetters();
    // The size that shows the letters whole with a margin.
    QSize lettersNeed() const;
    // Where the letters take nearly all of the screen, its page is covered while they show:
    // what would stand out around them are fragments.
    void coverPageUnderLetters();
    // The panel of Save and Quit (sspcontrol): the logo, Save, Quit (which leaves unchecked), the
    // buttons given, and the Insert key's state at its foot. Sets the four members named.
    void makeControlPanel(const QString& saveTip, const QString& quitTip, const QList<QPushButton*>& more = {});

private:
    QWidget* m_pageCover = nullptr;
};

} // namespace qm
