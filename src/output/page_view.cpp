/*
 * Keeps the texts and pictures of the current page in page points and paints them at the scale of
 * the target, the window's box or a printer page. The window holds its height at 1.3 times its
 * width, first lets the box fill it and then shrinks the box to the page's proportions; that order
 * matters, because fitting only ever works inside the box's present size. The menu steers a run
 * through shared state: one flag pauses it, another marks it as aborted. Printing paints the kept
 * page again and asks for no new drawing.
 */
#include "output/page_view.h"
#include "output/output_internal.h"
#include "output/output_layer.h"
#include "platform/prompts.h"
#include "shell/form_position.h"
#include "shell/globals.h"
#include "shell/paper_to_file.h"
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <algorithm>

namespace qm {
namespace {
// The page is laid out with the metrics of a 1200-dpi device, as fine as a printer's.
const QImage& layoutDevice() {
    // 47244 dots per metre times 0.0254 is 1200 dots per inch. The image is static, so the pointer
    // metricsDevice() hands out stays valid between calls.
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(47244);
        i.setDotsPerMeterY(47244);
        return i;
    }();
    return img;
}
} // namespace

PicPv::PicPv(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picpv"));
    setAutoFillBackground(false);
    // Qt then does not clear the background first, so paintPage has to cover the whole box, which
    // its white fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PicPv::setPageSize(double w, double h) {
    // Each side falls back by itself when zero or negative, which keeps the divisions by the page
    // size defined.
    m_pageW = w > 0 ? w : 8.5;
    m_pageH = h > 0 ? h : 11;
    update();
}

void PicPv::clearPage() {
    m_items.clear();
    m_pictures.clear();
    update();
}

QStringList PicPv::lineTexts() const {
    // A copy is sorted, as the order of m_items is the order of painting.
    QList<Item> sorted = m_items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Item& a, const Item& b) {
        // Baselines within 0.01 points count as one line, read from left to right; texts at the
        // same place keep the order they were drawn in.
        return a.baseline.y() < b.baseline.y() - 0.01 || (qAbs(a.baseline.y() - b.baseline.y()) <= 0.01 && a.baseline.x() < b.baseline.x());
    });
    QStringList out;
    double y = -1e9;
    double end = 0;
    for (const Item& it : sorted) {
        if (out.isEmpty() || qAbs(it.baseline.y() - y) > 0.01)
            out << it.text;
        else
            out.last() += (it.baseline.x() > end + 0.5 ? QStringLiteral(" ") : QString()) + it.text;
        y = it.baseline.y();
        end = it.baseline.x() + it.width;
    }
    return out;
}

// A page drawn line by line repaints a few times a second, not once a line.
void PicPv::scheduleUpdate() {
    // Further drawing within the 100 ms is covered by the repaint already due. The flag falls
    // before update(), so later drawing can start a new wait.
    if (m_updatePending)
        return;
    m_updatePending = true;
    QTimer::singleShot(100, this, [this] {
        m_updatePending = false;
        update();
    });
}

QList<QRectF> PicPv::pictureRects() const {
    QList<QRectF> out;
    for (const auto& p : m_pictures)
        out << p.first;
    return out;
}

QList<QPair<QPointF, QString>> PicPv::textPlaces() const {
    QList<QPair<QPointF, QString>> out;
    for (const Item& it : m_items)
        out.append({it.top, it.text});
    return out;
}

void PicPv::drawImage(const QRectF& rect, const QImage& image) {
    m_pictures.append({rect, image});
    scheduleUpdate();
}

const QPaintDevice* PicPv::metricsDevice() const { return &layoutDevice(); }

void PicPv::drawText(const QPointF& pos, const QString& text, const QFont& font) {
    const QFontMetricsF fm(font, &layoutDevice());
    // The painter places text by its baseline, the renderer by the top of the line. An ascent of
    // 150 units at 1200 dpi is 9 points, so a line with its top at 100 has its baseline at 109.
    const double ascent = fm.ascent() * 72.0 / layoutDevice().logicalDpiY();
    const double width = fm.horizontalAdvance(text) * 72.0 / layoutDevice().logicalDpiX();
    m_items.append({QPointF(pos.x(), pos.y() + ascent), pos, width, text, font});
    scheduleUpdate();
}

void PicPv::paintPage(QPainter& p, const QSizeF& size) const {
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    // The width alone sets the scale, so size should have the page's proportions: 8.5 inches are
    // 612 points, and 1224 pixels give a scale of 2.
    const double s = size.width() / (m_pageW * 72.0);
    p.save();
    p.scale(s, s);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pictures go first, so text lies over them in whatever order the two were drawn.
    for (const auto& [rect, image] : m_pictures) {
        if (image.isNull())
            p.drawRect(rect); // a picture that cannot be read still takes its place
        else
            p.drawImage(rect, image);
    }
    p.setPen(Qt::black);
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96;
    QFont last;
    bool first = true;
    for (const Item& it : m_items) {
        if (first || !(it.font == last)) {
            // At 96 dpi a 10-point font would be 13.3 units high; set to 7.5 points it is 10
            // units, which the scale then enlarges with the page.
            QFont f = it.font;
            // A font's size is given in points of the page; the painter counts in page points.
            f.setPointSizeF(it.font.pointSizeF() * 72.0 / dpi);
            p.setFont(f);
            last = it.font;
            first = false;
        }
        p.drawText(it.baseline, it.text);
    }
    p.restore();
}

void PicPv::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintPage(p, QSizeF(size()));
}

FRMPV::FRMPV(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FRMPV"));
    setWindowTitle(QStringLiteral("Pre-view"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    picpv = new PicPv(central);
    auto add = [this](const char* name, const QString& caption) {
        QAction* a = menuBar()->addAction(caption);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    mnuprint = add("mnuprint", QStringLiteral("&Print"));
    mnuquit = add("mnuquit", QStringLiteral("&Quit"));
    mnupause = add("mnupause", QStringLiteral("P&ause"));
    mnunext = add("mnunext", QStringLiteral("&Next Page"));
    mnunext->setEnabled(false);
    connect(mnuprint, &QAction::triggered, this, &FRMPV::printClick);
    connect(mnuquit, &QAction::triggered, this, &FRMPV::quitClick);
    connect(mnupause, &QAction::triggered, this, &FRMPV::pauseClick);
    int w = 520;
    // On a low screen the window narrows so that its height fits: 725 pixels available give a
    // width of 500 and a height of 650.
    if (QScreen* s = QApplication::primaryScreen())
        w = std::min(w, int(s->availableGeometry().height() / 1.45));
    resize(w, int(w * 1.3));
    sizeToRule();
}

void FRMPV::sizeToRule() {
    // The resize below can bring resizeEvent back here; the flag stops that round.
    if (m_sizing)
        return;
    m_sizing = true;
    const int h = int(width() * 1.3 + 0.5);
    if (height() != h)
        resize(width(), h);
    // The box fills the window but for a narrow strip at the right, as the form's design had it.
    const QWidget* c = centralWidget();
    picpv->setGeometry(0, 0, std::max(1, c->width() - 100 / kTwipsPerPixel), std::max(1, c->height()));
    m_sizing = false;
}

double FRMPV::fitToPage(double pageWidth, double pageHeight) {
    const double dpiX = picpv->logicalDpiX();
    const double dpiY = picpv->logicalDpiY();
    // Both ratios compare the box in inches with the page, and the smaller one decides. A box of
    // 816 by 960 pixels at 96 dpi is 8.5 by 10 inches; for a page of 8.5 by 11 the height decides
    // with 0.91, and the width shrinks to 742. Both page sides must be above zero.
    const double heightRatio = picpv->height() / dpiY / pageHeight;
    const double widthRatio = picpv->width() / dpiX / pageWidth;
    double ratio;
    if (heightRatio < widthRatio) {
        ratio = heightRatio;
        picpv->resize(std::max(1, int(ratio * pageWidth * dpiX + 0.5)), picpv->height());
    } else {
        ratio = widthRatio;
        picpv->resize(picpv->width(), std::max(1, int(ratio * pageHeight * dpiY + 0.5)));
    }
    picpv->setPageSize(pageWidth, pageHeight);
    return ratio;
}

void FRMPV::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    if (isMaximized() || isMinimized())
        return;
    sizeToRule();
    const OutputState& st = outputState();
    // Without a page size yet, the box simply goes on filling the window.
    if (st.PageWidth > 0 && st.PageHeight > 0)
        fitToPage(st.PageWidth, st.PageHeight);
}

void FRMPV::pauseClick() {
    ProgramState& s = qep();
    if (s.OutputPaused == -1) {
        mnupause->setText(QStringLiteral("P&ause"));
        s.OutputPaused = 0;
    } else {
        mnupause->setText(QStringLiteral("&Continue"));
        s.OutputPaused = -1;
    }
    // The click that pauses stays in this loop while events are still handled. The next click runs
    // nested inside it, sets the flag to 0, and so ends the wait.
    while (qep().OutputPaused == -1)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void FRMPV::printClick() {
    QPrinter& printer = outputPrinter();
    // To a PDF file, the page is a printout of its own, under the next free name.
    std::unique_ptr<PaperToFile> file = startPaperFile();
    QPainter p;
    if (!p.begin(&printer)) {
        file.reset();
        prompts().message(QStringLiteral("The printer could not be started."), MsgButtons::Ok, MsgIcon::Exclamation,
                          QStringLiteral("QEP"));
        return;
    }
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The largest size of the page's proportions within the printable area: 4800 by 6000 dots and
    // a page of 8.5 by 11 give a width of 4636 at the full height.
    const double w = std::min(page.width(), page.height() * picpv->pageWidth() / picpv->pageHeight());
    picpv->paintPage(p, QSizeF(w, w * picpv->pageHeight() / picpv->pageWidth()));
    const bool ended = p.end();
    if (!file)
        return;
    // finishPaperFile is still called, with an empty pointer, and ended makes the reported result
    // a failure whatever it returns.
    if (!ended)
        file.reset();
    sayPaperPrinted(finishPaperFile(file) && ended);
}

// Only raises the flag; the window and its page stay as they are.
void FRMPV::quitClick() { qep().PrintAborted = -1; }

} // namespace qm
