#pragma once
// The error screen FRMTERR and the error protocol: a failing step's error number and the
// running option code become a message and a verdict in ErrorVerdict (70 retry, 80 warning
// given, 88 skip, 99 give up).
#include "base/qep_error.h"
#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace qm {

enum Verdict : int { VerdictNone = 0, VerdictRetry = 70, VerdictWarned = 80, VerdictSkip = 88, VerdictGiveUp = 99 };

// What the decision needs besides the error itself.
struct ErrorContext {
    QString optionCode;
    QString fileName;      // CurrentFileName
    QString printFontName;
    int activePrintForm = 0;
    int retryCount = 0;    // the font, automation and printer failures counted so far, this one included
    bool screenWindowEnabled = false;
    int yearScrollValue = 1998;
};

struct ErrorDecision {
    enum class Extra { None, RetryWait, NextBlockWait, FontDialog };
    QString text;
    QString boxTitle; // empty: no box
    Extra extra = Extra::None;
    int verdict = VerdictGiveUp;
    bool asksReselect = false; // the text tells the user to make the file and choose the option again
};

// The decision table, as a pure function.
ErrorDecision decideError(const QepError& e, const ErrorContext& ctx);
// The two report forms of the error screen.
QString shortErrorReport(const QepError& e, const QString& optionCode);
QString fullErrorReport(const QepError& e, const QString& optionCode);

// Links to the output windows that the error screen acts on; the output layer sets them.
struct ErrorScreenHooks {
    std::function<bool()> screenWindowEnabled;        // FRMSCR loaded and enabled
    std::function<void()> showNextBlock;              // make "Next Block" visible and enabled
    std::function<void(int printForm)> chooseOutputFont;
    std::function<int()> yearScrollValue;             // VSCYr of FRMPRN1
};
ErrorScreenHooks& errorScreenHooks();

// Shows the error screen for the failure, waits as the decision says, and returns the
// verdict (also left in ErrorVerdict). A wait the user cancels gives 99.
int showErrorScreen(const QepError& e);
// Hears, while it lives, whether the error screen told the user that a needed file is missing
// and to reselect the routine, or named a file this machine may not open as needed (75:
// read-only, no permission) and the step was left; where several live, the one made last hears
// it. A screen whose load meets either closes.
class ReselectNotice {
public:
    ReselectNotice();
    ~ReselectNotice();
    ReselectNotice(const ReselectNotice&) = delete;
    ReselectNotice& operator=(const ReselectNotice&) = delete;
    bool given() const { return m_given; }
    static void give();
private:
    bool m_given = false;
    ReselectNotice* m_outer;
};

// The count of font, automation and printer failures of this run.
int errorRetryCount();
void resetErrorRetryCount();
// How long the retry wait of a file in use lasts; tests shorten it.
void setRetryWaitMilliseconds(int ms);

// The window itself: caption "QEP - Error", the label Lbl1, and a Cancel button shown while
// it waits for a file in use. A message that asks to be acknowledged shows in this same window
// with its title, an icon beside the text and one OK button.
class FRMTERR : public QDialog {
    Q_OBJECT
public:
    explicit FRMTERR(QWidget* parent = nullptr);
    QLabel* Lbl1 = nullptr;
    QLabel* imgIcon = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;
    // Shows the text under the title with the icon and OK, and waits for OK.
    void showAndAcknowledge(const QString& text, const QString& title);
    // Shows the text and waits ms milliseconds letting events run; false when cancelled.
    bool showAndWait(const QString& text, int ms, bool cancellable);
    void place();
private:
    bool m_cancelled = false;
};

// The retry / skip / leave helper every screen uses around a numbered step.
enum class StepOutcome { Done, Skipped, Warned, Left };
struct StepPolicy {
    bool offerSkip = false;    // 88 goes on with the next step
    bool acceptWarning = false; // 80 goes on after the part that needed the file
};

template <class F>
StepOutcome runStep(int step, F&& f, StepPolicy policy = {}) {
    for (;;) {
        try {
            f();
            return StepOutcome::Done;
        } catch (QepError& e) {
            e.atStep(step);
            const int v = showErrorScreen(e);
            if (v == VerdictRetry)
                continue;
            if (v == VerdictSkip && policy.offerSkip)
                return StepOutcome::Skipped;
            if (v == VerdictWarned && policy.acceptWarning)
                return StepOutcome::Warned;
            return StepOutcome::Left;
        }
    }
}

} // namespace qm
