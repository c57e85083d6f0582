#pragma once
// The four alumni list utilities, one configuration each of the print-screen frame: the alpha
// list FRMLUCA, the cross-references FRMLUCX, the zip list FRMLUCZ and the status codes FRMLURS.
// Each run is a widget-free class of alumni/data; the screen shows its phases and progress and
// lets Cancel stop it. Exit or the close box during a run stops the run and then leaves, so no
// file is closed under it.
#include "alumni/data/alumni_run.h"
#include "output/print_screen_frame.h"

class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;

namespace qm {

class AlumniListScreen : public PrintScreenFrame {
    Q_OBJECT
public:
    // Where the four screens differ.
    struct Kind {
        QString form, option, title, statusName, prompt, progressWord, cancelCaption, wordCaption;
        QString question, yes, no; // the question panel; empty: none
        bool twoGauges = false;
        bool exitLockedWhileRunning = false; // the cross-references
        bool startAgain = false;             // the status codes
    };
    AlumniListScreen(const Kind& kind, QWidget* parent = nullptr);

    QLabel* status = nullptr; // lblname, lbldone or lbltop
    QProgressBar* Gauge1 = nullptr;
    QProgressBar* Gauge2 = nullptr;
    QFrame* PICFBC = nullptr;
    QLabel* Label1 = nullptr;
    QRadioButton* OPTFBC = nullptr;
    QRadioButton* Option2 = nullptr;

    const Kind& kind() const { return m_kind; }
    QString yearCode() const { return m_year; }
    bool running() const { return m_running; }
    void exitScreen() override;

protected:
    void setUp() override;
    void runReport() final;
    void queryUnload(bool& cancel, int reason) override;
    // The screen's own steps of the load and its run.
    virtual void setUpOwn() {}
    virtual void work() = 0;
    // The hooks a run reports to: printout, phase in the status label, progress and Cancel,
    // the error screen around a failing step.
    AlumniRunHooks runHooks(QProgressBar* gauge);
    // Runs f as the screen's run (no output opened), for the status reset.
    void runWithoutOutput(const std::function<void()>& f);

private:
    void leaveAfterRun();
    Kind m_kind;
    QString m_year;
    bool m_running = false;
    bool m_exitAsked = false;
};

class FRMLUCA : public AlumniListScreen {
    Q_OBJECT
public:
    explicit FRMLUCA(QWidget* parent = nullptr);
protected:
    void setUpOwn() override;
    void work() override;
};

class FRMLUCX : public AlumniListScreen {
    Q_OBJECT
public:
    explicit FRMLUCX(QWidget* parent = nullptr);
protected:
    void work() override;
};

class FRMLUCZ : public AlumniListScreen {
    Q_OBJECT
public:
    explicit FRMLUCZ(QWidget* parent = nullptr);
    QLabel* lblbot = nullptr;
    QStringList designations() const { return m_designations; }
    void exitScreen() override;
protected:
    void setUpOwn() override;
    void work() override;
private:
    QStringList m_designations;
};

class FRMLURS : public AlumniListScreen {
    Q_OBJECT
public:
    explicit FRMLURS(QWidget* parent = nullptr);
    QFrame* Picture3 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* txtstart = nullptr;
    QLineEdit* txtend = nullptr;
    QFrame* Picture2 = nullptr;
    QLineEdit* TXTold = nullptr;
    QLineEdit* TXTnew = nullptr;
protected:
    void setUpOwn() override;
    bool readyToPrint() override;
    void work() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
private:
    void modeChosen();
    bool rangeOf(int& start, int& end);
};

void registerAlumniListScreens();

} // namespace qm
