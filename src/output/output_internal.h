#pragma once
// What the output layer and its windows share inside this folder.
#include "output/page_renderer.h"
#include <QFont>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class QFontDialog;
class QPainter;
class QPrinter;
class QWidget;

namespace qm {

class FRMPV;
class FRMSCR;
class PaperToFile;

// The windows, made hidden when first referred to (create), else null when not loaded.
FRMPV* pageViewWindow(bool create = true);
FRMSCR* screenWindow(bool create = true);
// Discards a window with all its state, so that its next use starts afresh.
void discardPageView();
void discardScreenWindow();

// The output window a run writes to, beside the print screen the run serves (or over the least
// of it) and raised over it, at every run.
void showRunWindow(QWidget* window);

// While it lives, the output windows shown stand beside this print screen (one still loading,
// not yet on view), not beside the window active at the time.
class ServedPrintScreen {
public:
    explicit ServedPrintScreen(QWidget* printScreen);
    ~ServedPrintScreen();
    ServedPrintScreen(const ServedPrintScreen&) = delete;
    ServedPrintScreen& operator=(const ServedPrintScreen&) = delete;

private:
    QWidget* m_before;
};

// A print job on the system printer: page ends are kept back until something is drawn on the
// next page, so a run that ends with a page end prints no blank page.
class PaperJob : public PageSink {
public:
    PaperJob();
    ~PaperJob() override;
    // False when the printer cannot be started.
    bool begin();
    bool active() const;
    // False when the printout could not be written.
    bool end();
    const QPaintDevice* metricsDevice() const override;
    void drawText(const QPointF& pos, const QString& text, const QFont& font) override;
    void newPage() override;
    void drawImage(const QRectF& rect, const QImage& image) override;
    double printableWidth() const override;
    QPointF sheetOrigin() const override;
    // Printable height and physical page height, in points.
    double printableHeight() const;
    double physicalHeight() const;
    bool pageHasContent() const { return m_pageHasContent; }

private:
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PaperToFile> m_file;
    int m_pendingPages = 0;
    bool m_pageHasContent = false;
    QFont m_lastFont;
    double m_ascent = 0;
    bool m_fontSet = false;
};

// The system printer's font and print position (the paper device and the windows' printing).
PageRenderer& systemPrinter();

// The dialogs the layer and its windows open; tests answer them without a person.
struct OutputDialogs {
    // The font chosen, or nothing when the dialog was cancelled.
    std::function<std::optional<QFont>(const QFont& initial, bool fixedPitchOnly, QWidget* parent)> chooseFont;
    // The printer dialog on the system printer; false when cancelled.
    std::function<bool(QWidget* parent)> printerSetup;
};
OutputDialogs& outputDialogs();
// The printer-font dialog as it opens: the stored font's installed family in its upright style.
QFontDialog* makeOutputFontDialog(const QFont& initial, bool fixedPitchOnly, QWidget* parent);
// The family's upright style of normal weight ("Book", "Regular"), else its first upright one.
QString uprightStyleOf(const QString& family);

// The family to draw a font name with: the name itself (or the installed font it maps to), else
// the system's fixed-pitch font; empty when no fixed-pitch font is installed at all.
QString installedFontFamily(const QString& name);

// What printers commonly leave unprinted at a sheet's edges; a new document's margins.
inline constexpr double kPaperMarginInches = 0.25;
// Makes the printer write PDF files on letter paper with the margin a printer keeps, so a PDF
// printed later on paper loses nothing at its edges.
void usePdfPaper(QPrinter& printer);
// Tests without a printer: paper that writes a PDF file is taken for a printer's paper, so the
// questions only a printer asks can be answered.
void setPdfPaperTakenForPrinter(bool on);
// The paper device without a printer writes PDF files: the name of the next one, from the name
// the printer holds (one chosen in the printer setup, or the one written last). A printout
// never replaces another: a name in use gets a number ("QEPPRINT-2.PDF").
QString nextPaperFileName(const QString& current);
// Paper to a PDF file: the next file started (nextPaperFileName) before the printer begins;
// none when the printer prints on paper. Finished once the printer has ended: the printout
// takes its name, or the next free one (false when it could not be written).
std::unique_ptr<PaperToFile> startPaperFile();
bool finishPaperFile(std::unique_ptr<PaperToFile>& file);
// The message of a printout that came out: on paper, or in the PDF file the printer names.
void sayPaperPrinted(bool written);
// The word processor's next new document ("DOCS\DOCUMENTn.ODT" in the data folder).
QString newDocumentName();
// After a run to the word processor: a name box still showing the new document's name it was
// given shows the next new document's.
void renewWordNameBox();
// The name is the new document's that a print screen's name box was given and still shows: the
// run makes a new document, under the next free number should another machine take that one.
bool isOfferedDocumentName(const QString& name);

// Counts the layer's calls that let events run; a print screen must not close under one.
int outputCallDepth();

// Milliseconds between event runs while a report prints (20); tests that act between two
// lines set 0, so events run after every line.
int eventSliceMilliseconds();
void setEventSliceMilliseconds(int ms);

// The on-screen window's text capacity in characters; a fuller window asks for Next Block.
int screenTextCapacity();
void setScreenTextCapacity(int characters);

} // namespace qm
