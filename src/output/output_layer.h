#pragma once
// The one output path of every report: a report hands the layer one line at a time and the
// layer sends it to the device the user chose on the print screen. While a report runs, pending
// window events run every 20 ms or so, so Cancel Printing, Pause and Quit act at once; the text
// file is written in blocks, all of it out before any question and at the end of the run.
//
// A run: OpenOutput, SetOutputFontName / SetOutputFontSize, PrintLine / PrintLineFixedPitch /
// OutputTab per line, NewOutputPage per page, CloseOutput. The report loops test
// qep().PrintAborted (-1 stops them). A line whose last character is "+" is continued: the
// "+" is dropped and the next call goes on on the same line.
//
// The shared state lives in qep() (OutputDevice, PrintAborted, OutputPaused, ActivePrintForm,
// PrintFontName/Size, ScreenFontName/Size); the layer's own is outputState().
//
// Print screens carry the output controls by name: the device options "optprint" (each button
// carries its index 0..4 in the dynamic property "index"), the frame "FrmFName" and the file
// name box "TXTFNAME" (a QLineEdit).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class QWidget;
class QImage;
class QPrinter;
class QSizeF;

namespace qm {

class QepError;

enum OutputDeviceCode : int {
    DevicePageView = 0,
    DeviceScreen = 1,
    DevicePaper = 2,
    DeviceTextFile = 3,
    DeviceWordProcessor = 4,
};

// The line the on-screen window gets at every page end (without its line end).
inline constexpr const char16_t* kPageBreakMarker = u"~~~PAGE BREAK~~~";
// The line the on-screen window's column commands write at a column shift.
inline constexpr const char16_t* kColumnBreakMarker = u"~~~COLUMN BREAK~~~";

// The layer's own state. Written only by the layer and the output windows.
struct OutputState {
    int16_t PageCount = 0;         // pages completed in the current run
    double PageWidth = 0;          // inches, as given to OpenOutput
    double PageHeight = 0;
    double ViewRatio = 0;          // screen inches per page inch of the page view
    QString OutputLineBuffer;      // the still open line of the screen window and the text file
    QString FileExistsAnswer;      // "A" add, "D" destroy and start over, "S" stop
    QString OutputFileName;        // the resolved name of the text file or document of the last run
};
OutputState& outputState();

// --- The output procedures ---------------------------------------------------------------

// Starts a run on the device (0..4). The file name matters only for the text file and the word
// processor; a name that is not absolute is taken inside DataPath. A text file that exists is
// asked about (the prompt "FRMQEPFP": add, destroy, stop); Stop ends the run before it writes.
void OpenOutput(const QString& fileName, int device, double pageWidth, double pageHeight);
void SetOutputFontName(const QString& fontName);
void SetOutputFontSize(double points);
void PrintLine(const QString& line);
// PrintLine with a fixed line step on paper; leaves the open-line buffer alone.
void PrintLineFixedPitch(const QString& line);
// A line a report prints again and again (a ruled line, a legend), with its UTF-8 made once:
// a text file takes those bytes rather than converting the line at each print.
class RepeatedLine {
public:
    RepeatedLine() = default;
    explicit RepeatedLine(const QString& text) : m_text(text), m_utf8(text.toUtf8()) {}
    const QString& text() const { return m_text; }
    const QByteArray& utf8() const { return m_utf8; }

private:
    QString m_text;
    QByteArray m_utf8;
};
void PrintLine(const RepeatedLine& line);
void PrintLineFixedPitch(const RepeatedLine& line);
// Moves to a character column of the open line.
void OutputTab(int column);
void NewOutputPage();
// An inline picture at the print position, at its size in points, its top at the line's top:
// drawn on the page view and on paper (a picture that does not fit below starts a new sheet),
// left out on the devices of text; the line grows to its height. A null image is drawn as a
// frame of that size.
void PrintPicture(const QImage& image, const QSizeF& points);
// On paper, lines of this run step a fixed number of points (forms printed at six lines to the
// inch take 12); OpenOutput goes back to the font's line height.
void SetOutputLineStep(double points);
// Paper rows placed by height (label stock): the page's height, as a whole number of twips, the
// printable height and the print position on the current page, all in points; nothing unless
// the run prints on paper.
struct PaperHeights {
    double page = 0;
    double printable = 0;
    double position = 0;
};
std::optional<PaperHeights> OutputPaperHeights();
// Prints the lines as one row whose first line stands at top (points, as the print position
// counts them) on paper, with no page end inside the row; on any other device the lines are
// printed as they come. Returns the height the row was placed at (-1 off paper).
double PrintPositionedRow(double top, const QStringList& lines);
// A report whose sheets must hold what a document's pages hold (a transcript's side on one
// sheet): from here to the end of the run, on paper and the page view, its fixed-pitch font
// takes the size a document gives it, the size at which 80 columns fit the printable width,
// rather than being narrowed at the size it was set to (and keeping that size's taller lines),
// and a sheet's first line stands at the top of the printable area, as a page's does.
void SetOutputPagesAsDocument();
// A report whose pages each hold one whole piece (a letter with its signatures): on paper and
// the page view, the run's font is made smaller, where it must be, until this many lines fit one
// sheet. The other devices are left as they are.
void SetOutputSheetLines(int lines);
// A label printout: from here to the end of the run each line is a row of labels side by side,
// at most this many characters wide. No line is wrapped on paper or the page view (the end of
// one label would land in the next row's first label): the font narrows until the row fits the
// printable width. A document's font is sized so the row fits between its margins.
void SetOutputLabelColumns(int columns);
// The running report writes data for other programs ("~"-separated lines): its text file gets
// no byte-order mark, which a csv reader would take for part of the first field. Called before
// the report's first line.
void MarkOutputAsDataExport();
// While it lives, a run that opens this text file adds to it without asking whether to: the
// file is an enclosing run's own (the auto load's passes print into the auto load's file). The
// runs inside do not say they printed to it; the enclosing run's CloseOutput says so once.
class SharedOutputFile {
public:
    explicit SharedOutputFile(const QString& path);
    ~SharedOutputFile();
    SharedOutputFile(const SharedOutputFile&) = delete;
    SharedOutputFile& operator=(const SharedOutputFile&) = delete;

private:
    QString m_was;
};
// Ends the run; a run that printed to paper, a file or the word processor says so once, the
// file's run naming the file.
void CloseOutput();
// Reports an output error that was not retried and ends the report: PrintAborted becomes -1,
// the device is closed without its "printed" message, and later lines of the run are dropped.
void FatalOutputError(const QepError& error);

// True between OpenOutput and CloseOutput of a run that was not ended by Stop or an error.
bool outputRunActive();

// --- Device choice, fonts and printer (the print screens' output controls) -------------------

// The Click of a print screen's optprint(index): renews the paper caption, shows or hides the
// page view, the screen window and the file-name frame, and proposes the file name.
void SelectOutputDevice(QWidget* printScreen, int index);
// The output file offered in the name box: the data folder's "DOCS" folder and the name, written
// with the separator of this system.
QString defaultOutputFileName(const QString& name = QStringLiteral("QEPOUT.DOC"));
// A print screen on view (first shown, grown by a panel, moved) keeps its output windows clear:
// a window offered to it while it loaded shows now; one it covers moves beside it again, or
// where there is no room, one that holds a report is raised over the least of it and an empty
// one waits for the first run. Windows it does not cover stay where they are.
void keepOutputWindowsClearOf(QWidget* printScreen);
// The printer dialog; choosing "print to file" alone asks for the file.
void PrinterSetupDialog(QWidget* window);
// The printer dialog for a print screen, then its paper caption is renewed.
void PrinterSetupForForm(QWidget* printScreen);
// The fixed-pitch font dialog for printed output: sets PrintFontName / PrintFontSize and the
// font of the device of the current or last run.
void ChooseOutputFont(QWidget* screen);

// The system printer every paper run and every printing window uses (a PDF file when it is set
// to print to one, or when the computer has no printer).
QPrinter& outputPrinter();
// The printer's device name ("PDF file" when it prints to a PDF file); the paper caption shows
// its first 15 characters.
QString PrinterDeviceName();
// Whether paper is a PDF file: it keeps no part-used sheet for a later run, so no question
// about ejecting one is asked.
bool PaperIsPdfFile();

// --- Leaving a print screen -----------------------------------------------------------------

// Closes every open file, deletes the alpha-order list, closes the output, discards the page
// view or the screen window when that device is chosen, closes the print screen and shows the
// panel or menu ReturnMenu names. While a report is still running under the screen, the report
// is stopped first and the screen closes as soon as it has returned.
void ClosePrintForm(QWidget* printScreen);

// --- The output windows as the print screens use them ---------------------------------------

// The on-screen text window FRMSCR. Shown before a run, an empty window stands only beside the
// print screen, never over it; a run shows and raises it at every start.
void ShowScreenWindow();
void HideScreenWindow();
void ClearScreenWindow();                           // empties scrtext and the column boxes
void SetScreenWindowCaption(const QString& caption);
void SetScreenTextBold(bool bold);
// Font of scrtext and of the column boxes, and the caption of its font menu.
void SetScreenWindowFont(const QString& fontName, double points);
void EnableScreenPrinterMenu();                     // the "&Printer" menu
QString ScreenWindowText();                         // the whole text, lines ending "\n"
int ScreenWindowWidth();
void SetScreenWindowWidth(int pixels);
bool screenWindowLoaded();

// The page view FRMPV.
void ShowPageView();
void HidePageView();
void ClearPageView();
// The print job's step before OpenOutput: the drawing keeps itself and fills the window.
void PreparePageViewForRun();
bool pageViewLoaded();

// For tests and the program's start: maps the old line-drawing font names to an installed
// fixed-pitch font with box-drawing glyphs.
void installLineDrawFontSubstitutions();

} // namespace qm
