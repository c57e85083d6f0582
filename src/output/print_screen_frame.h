#pragma once
// The frame every print screen shares: the device choice, the record-range panel, the print
// job around the report of the running option code, Cancel Printing, Exit, the menus and the
// logo. A print screen configures the frame, adds its own panels and runs its reports.
#include "output/print_range.h"
#include "shell/screen_base.h"
#include <array>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QMoveEvent;
class QShowEvent;
class QResizeEvent;
class QVBoxLayout;

namespace qm {

class PrintScreenFrame : public QepScreen {
    Q_OBJECT
public:
    // Where the print screens differ.
    struct Config {
        QString caption;                     // window caption
        int activePrintForm = 1;             // ActivePrintForm set by the load
        QString firstFontName = QStringLiteral("Arial"); // the font name set before PrintFontName
        double fontSize = 0;                 // 0: PrintFontSize
        bool disablePrintWhileRunning = false;
        double pageWidth = 8.5, pageHeight = 11;
        bool placeWindowFirst = true;        // window placement as the first step of the load, else the last
        // The record-range panel and its captions.
        bool hasRangePanel = true;
        QString rangePanelName = QStringLiteral("PicPrPl");
        std::array<QString, 3> rangeOptionCaptions{QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("One")};
        QString startCaption = QStringLiteral("start");
        QString oneCaption = QStringLiteral("print");
        QString endCaption = QStringLiteral("To");
        QString listCaption = QStringLiteral("Teachers");
        QString backName = QStringLiteral("SSCBACK"), nextName = QStringLiteral("SSCNEXT");
        QString endLabelName = QStringLiteral("LblEn"), maxLabelName = QStringLiteral("LblMx");
        bool hasMenus = true;
        // The print button, the device captions and the running counter's word.
        QString printCaption = QStringLiteral("&Print");
        std::array<QString, 5> deviceCaptions{QStringLiteral("page view"), QStringLiteral("screen"), QStringLiteral("paper"),
                                              QStringLiteral("file"), QStringLiteral("WORD")};
        QString progressWord = QStringLiteral("PRINTING");
        // A screen that runs its report once keeps Print disabled after the run.
        bool printAgainAfterRun = true;
        // "Printer Fonts" inside the File menu rather than a menu of its own.
        bool fontsInFileMenu = false;
        // The load empties the on-screen window and the page view (a pass driven after another
        // keeps the log that is there).
        bool clearWindowsOnLoad = true;
        // A report given up on an error still ends its document (what it printed is out).
        bool closeOutputOnAbandon = false;
    };

    explicit PrintScreenFrame(const Config& config, QWidget* parent = nullptr);
    ~PrintScreenFrame() override;

    // The frame's controls, named as the print screens name them.
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 5> optprint{};
    QGroupBox* FrmFName = nullptr;
    QLineEdit* TXTFNAME = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdexit = nullptr;
    QFrame* Frame2 = nullptr;
    QPushButton* CMDCANPR = nullptr;
    QLabel* lblprnum = nullptr;
    QFrame* rangePanel = nullptr;
    std::array<QRadioButton*, 3> optsren{};
    std::array<QLineEdit*, 2> txtsren{};
    QComboBox* Cmbs = nullptr;
    QPushButton* SSCBack = nullptr;
    QPushButton* SSCNext = nullptr;
    QLabel* lblsrn = nullptr;
    QLabel* lblenn = nullptr;
    QLabel* lblsr = nullptr;
    QLabel* lblen = nullptr;
    QLabel* lblmax = nullptr;
    QLabel* QEPPIX = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mnuprint = nullptr;
    QAction* mnuend = nullptr;
    QAction* mnufonts = nullptr;

    int printerflag = 0;   // the device of the last job
    // 1 while a document opened by an earlier Print is kept open for the next one (screens
    // whose keepOutputOpen() says so); a device click sets 0 so the next Print starts afresh.
    int OutputOpen = 0;
    int RecordCount = 0;   // the highest number Next steps to

    // The range as the boxes hold it.
    PrintRange range() const;
    // The index of the selected device button.
    int selectedDevice() const;
    // The counter's word ("PRINTING"), a line break and the number.
    void showProgress(int n);
    bool printing() const { return m_printing; }

    // The buttons of the screen, as the user presses them.
    void print();
    void cancelPrinting();
    // A click on optprint(index).
    void deviceClicked(int index);
    virtual void exitScreen();

protected:
    // The screen's own set-up for OptionCode (after the common steps of the load).
    virtual void setUp() {}
    // False keeps Print from starting (the screen has told the user why).
    virtual bool readyToPrint() { return true; }
    // Runs before the output is opened.
    virtual void beforeOutput() {}
    // True when the document stays open after this Print (ClosePrintForm finishes it).
    virtual bool keepOutputOpen() const { return false; }
    // After a device click, for state that lives with one document.
    virtual void deviceChosen() {}
    // The report of OptionCode; throws ReportAbandoned when the user gave up on an error.
    virtual void runReport() = 0;
    // The text a range label shows for list entry `index` (empty beyond the list).
    virtual QString rangeEntryName(int index) const;

    // Where a screen adds its panels, below the range panel.
    QVBoxLayout* panelArea() const { return m_panels; }
    // The range panel's own area, below its boxes (for the screen's check boxes).
    QVBoxLayout* rangeExtras() const { return m_rangeExtras; }
    const Config& config() const { return m_config; }

    // The range panel's behaviour.
    void selectRangeOption(int index);
    void rangeBoxFocus(int index);
    void refreshRangeNames();
    void pickFromList(int listIndex);

    void load() final;
    void queryUnload(bool& cancel, int reason) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildFrame();
    void renewPaperCaption();
    void endAbandonedOutput();
    Config m_config;
    QVBoxLayout* m_panels = nullptr;
    QVBoxLayout* m_rangeExtras = nullptr;
    bool m_printing = false;
    bool m_closing = false;
    bool m_activatedSinceShown = false;
};

// The frame with its range panel "picstrend" over the student list: "Start", "End" and "One",
// "starting #", "ending #" and "print #"; the window placed last.
PrintScreenFrame::Config studentRangeFrameConfig(const QString& caption, int activePrintForm);

} // namespace qm
