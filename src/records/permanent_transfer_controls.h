#pragma once
// What both record-card transfer screens are built from: the student range with the logo, the
// inactive-student question with Save and Quit, the progress row, and the differences frame's
// question, its "use" choice and its Continue, Skip and Quit buttons.
#include "records/data/permanent_transfers.h"
#include "shell/screen_base.h"

class QButtonGroup;
class QCheckBox;
class QEventLoop;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace qm {

class PermanentTransferScreen : public QepScreen {
    Q_OBJECT
public:
    using QepScreen::QepScreen;

    QLabel* Label3 = nullptr;
    QLineEdit* txtstart = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtendnu = nullptr;
    QLabel* lblwarn = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* sscsave = nullptr;
    QPushButton* sscquit = nullptr;
    QProgressBar* Gauge1 = nullptr;
    QLabel* lblname = nullptr;
    QLabel* lbldone = nullptr;
    QLabel* Image1 = nullptr;
    QFrame* frmdiffer = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CHKIgnor = nullptr;
    QRadioButton* optsd = nullptr;
    QRadioButton* optprc = nullptr;
    QPushButton* CMDCont = nullptr;
    QPushButton* CMDSKIP = nullptr;
    QPushButton* CMDQuit = nullptr;

    bool isRunning() const { return m_running; }
    bool isWaiting() const { return m_loop != nullptr; }
    // Questions asked since the screen opened.
    int questions() const { return m_questions; }
    const PermanentTransferSummary& summary() const { return m_summary; }

protected:
    // The opening for its own option code: the year, the caption "QEP - Permanent Record Card - "
    // and the title, and the student data file's record count in Label3. Gives that count, or
    // -1 under another option code.
    int openFor(const QString& optionCode, const QString& title);
    struct RunTexts {
        QString endNumber; // txtendnu's text until the load sets it
        QString saveTip;
        QString doneText;
        int nameStretch = 1; // lblname's and lbldone's share of the progress row
    };
    // The range, inactive and progress rows, added to the outer layout. Gives the progress row
    // for a screen that adds a label of its own.
    QHBoxLayout* buildRunControls(QVBoxLayout* outer, const RunTexts& texts);
    // The hidden differences frame with its question; gives the layout the screen fills with
    // its own view of the differences before finishDifferences adds the choice row and the
    // buttons and puts the frame under the rest.
    QVBoxLayout* beginDifferences(const QString& question);
    void finishDifferences(QVBoxLayout* outer, const QString& newCaption, const QString& recordCaption);
    // The closing text of a finished run: a run ended early says how many students were
    // transferred (what: "base data", "grades") and that the others were left.
    void showFinished(const QString& what);
    // The range's boxes before a run: each number in the file, and the start not past the end.
    bool rangeAccepted();
    // optsd and optprc, one choice of the two.
    QButtonGroup* m_useGroup = nullptr;

    QString m_year;
    bool m_running = false;
    bool m_stopping = false;
    bool m_continue = false;
    bool m_skip = false;
    QEventLoop* m_loop = nullptr;
    int m_questions = 0;
    PermanentTransferSummary m_summary;

private:
    QVBoxLayout* m_differencesBody = nullptr;
};

} // namespace qm
