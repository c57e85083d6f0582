#pragma once
// What the output layer and its windows share inside this folder.
#include "output/page_renderer.h"
#include <QFont>
#include <QHash>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;

namespace qm {

class FRMPV;
class FRMSCR;

// The windows, made hidden when first referred to (create), else null when not loaded.
FRMPV* pageViewWindow(bool create = true);
FRMSCR* screenWindow(bool create = true);
// Discards a window with all its state, so that its next use starts afresh.
void discardPageView();
void discardScreenWindow();

// A print job on the system printer: page ends are kept back until something is drawn on the
// next page, so a run that ends with a page end prints no blank page.
class PaperJob : public PageSink {
public:
    PaperJob();
    ~PaperJob() override;
    // False when the printer cannot be started.
    bool begin();
    bool active() const;
    void end();
    const QPaintDevice* metricsDevice() const override;
    void drawText(const QPointF& pos, const QString& text, const QFont& font) override;
    void newPage() override;
    // Printable height and physical page height, in points.
    double printableHeight() const;
    double physicalHeight() const;
    bool pageHasContent() const { return m_pageHasContent; }

private:
    std::unique_ptr<QPainter> m_painter;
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

// The family to draw a font name with: the name itself (or the installed font it maps to), else
// the system's fixed-pitch font; empty when no fixed-pitch font is installed at all.
QString installedFontFamily(const QString& name);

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
