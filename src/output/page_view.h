#pragma once
// The page view FRMPV: a report drawn page by page as it would come out of the printer.
#include "output/page_renderer.h"
#include <QMainWindow>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRectF>

class QAction;

namespace qm {

// The drawing box picpv: keeps what is drawn (in page points) and paints it scaled to its size.
class PicPv : public QWidget, public PageSink {
    Q_OBJECT
public:
    explicit PicPv(QWidget* parent = nullptr);
    void setPageSize(double widthInches, double heightInches);
    double pageWidth() const { return m_pageW; }
    double pageHeight() const { return m_pageH; }
    void clearPage();
    // The texts drawn on the page shown, top to bottom, one entry per line position.
    QStringList lineTexts() const;
    int itemCount() const { return int(m_items.size()); }
    // The pictures drawn on the page shown, in page points.
    QList<QRectF> pictureRects() const;
    // Each text drawn on the page shown and the top-left corner of its line, in page points.
    QList<QPair<QPointF, QString>> textPlaces() const;

    const QPaintDevice* metricsDevice() const override;
    void drawText(const QPointF& pos, const QString& text, const QFont& font) override;
    void newPage() override { clearPage(); }
    void drawImage(const QRectF& rect, const QImage& image) override;
    double printableWidth() const override { return m_pageW * 72; }
    // Paints the page at the given size (the window, or a printer page).
    void paintPage(QPainter& p, const QSizeF& size) const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Item {
        QPointF baseline; // points
        QPointF top;      // the line's top-left corner
        double width;     // points
        QString text;
        QFont font;
    };
    void scheduleUpdate();
    QList<Item> m_items;
    QList<QPair<QRectF, QImage>> m_pictures;
    bool m_updatePending = false;
    double m_pageW = 8.5;
    double m_pageH = 11;
};

class FRMPV : public QMainWindow {
    Q_OBJECT
public:
    explicit FRMPV(QWidget* parent = nullptr);
    PicPv* picpv = nullptr;
    QAction* mnuprint = nullptr;
    QAction* mnuquit = nullptr;
    QAction* mnupause = nullptr;
    QAction* mnunext = nullptr;

    // Load and Resize: the window 1.3 times as high as wide, the box filling it.
    void sizeToRule();
    // True while nothing is drawn on the page shown.
    bool holdsNothing() const { return picpv->itemCount() == 0 && picpv->pictureRects().isEmpty(); }
    // Fits the box to the page's proportions inside its present size; gives the view ratio.
    double fitToPage(double pageWidth, double pageHeight);

    void pauseClick();
    void printClick();
    void quitClick();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    bool m_sizing = false;
};

} // namespace qm
