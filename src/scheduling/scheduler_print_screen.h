#pragma once
// The frame of the scheduler's nine print screens (the auto load, the three placement passes
// and the five scheduling tools): the print-screen frame with Start, a gauge and a done label,
// the scheduling year the screen opened on, the week's shape, and how each kind of screen
// ends a run and leaves.
#include "output/print_screen_frame.h"

class QProgressBar;

namespace qm {

class SchedulerPrintScreen : public PrintScreenFrame {
    Q_OBJECT
public:
    enum class Kind {
        Tool,     // a scheduling tool: an error ends the run with its message; Cancel stops it between passes
        Pass,     // a placement pass: errors go to the error screen; driven by the auto load it leaves quietly
        AutoLoad, // the auto load: no gauge and no done label
    };
    struct Setup {
        QString form;           // "FRMSTFP"
        QString optionCode;     // "STFP"
        QString captionText;    // the caption before the year code
        Kind kind = Kind::Tool;
        bool fontsMenuOfItsOwn = false; // "Printer Fonts" on the menu bar rather than in File
        bool keepsLogOnOpen = false;    // the on-screen window keeps what an earlier pass printed
        bool captionWhateverTheCode = false; // year code and caption set even when driven
    };

    explicit SchedulerPrintScreen(const Setup& setup, QWidget* parent = nullptr);

    QProgressBar* Gauge1 = nullptr;
    QLabel* lbldone = nullptr;

    // The two-character scheduling year the screen opened on.
    const QString& yearCode() const { return m_yearCode; }
    // ID items 22 and 23 as read at the opening.
    int scheduleDays() const { return m_days; }
    int periodsPerDay() const { return m_periods; }
    const Setup& setup() const { return m_setup; }
    // Opened by the auto load rather than under its own option code.
    bool drivenByAutoLoad() const;
    // True when the last run ran to its end (not cancelled, no error). Exit, the menu's Exit and
    // the close box do nothing while a pass or the auto load runs.
    bool runCompleted() const { return m_completed; }

    void exitScreen() override;

protected:
    // The screen's own opening steps, after the common ones.
    virtual void openScreen() {}
    // The run between opening and closing the output.
    virtual void run() = 0;

    // The top of each pass of a tool's outer loop: false when Cancel Printing stopped the run;
    // otherwise shows "Processing" and the number.
    bool beginLoopPass(int n);
    // The gauge at a percentage, kept within 0 to 100; pending events run once.
    void showGauge(double percent);

private:
    static Config frameConfig(const Setup& setup);
    void setUp() final;
    void beforeOutput() final;
    void runReport() final;
    Setup m_setup;
    QString m_yearCode;
    int m_days = 0;
    int m_periods = 0;
    bool m_completed = false;
};

} // namespace qm
